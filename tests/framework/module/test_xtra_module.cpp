// A scripting Xtra for the framework's tests, loaded by the host simulator
// through its entry points. Its methods expose the framework's value, list,
// dictionary, handler and movie operations to the host.
#include <cstdio>
#include <string>

#include "framework/class_registry.h"
#include "framework/movie.h"
#include "platform/class_builder.h"
#include "platform/exceptions.h"
#include "tests/framework/module/test_xtra_ids.h"

namespace qor {

namespace {
// Counts runs of TTestScript::GetScriptInfo. Nothing here resets it, so scriptInfoCount reports
// the total since the module was loaded.
int gScriptInfoCalls = 0;
}

// A call from the host arrives as an index. The index picks a name declared in GetScriptInfo, and
// the name picks a member function from the table in QOR_IMPLEMENT_CLASS; whatever finds no
// function ends in DefaultCall. Item 0 of the argument list is the object itself ("me"), so script
// arguments start at 1. A method that leaves its result alone gives the host no value.
class TTestScript : public TVQScript {
  QOR_CLASS(TTestScript, TVQScript)
public:
  // The order of these declarations must match the Method enum in test_xtra_ids.h, because the
  // tests call by those indexes. With new and forget placed ahead, echo gets 2, add gets 4 and
  // leak, the last, gets 24. A declaration inserted in the middle shifts the index of every one
  // after it.
  static void GetScriptInfo(TVQScriptInfo& info) {
    ++gScriptInfoCalls;
    info.XtraName = "testXtra";
    IVQScriptFunctions& m = *info.Methods;
    // The type atNone prints no word, yet its separating space stays, so the table line reads
    // "echo object me,  value" with two spaces.
    m.AddMethod("echo", "")->AddArg("me", atObject)->AddArg("value", atNone);
    m.AddMethod("describe", "")->AddArg("me", atObject)->AddArg("value", atNone);
    // A non-empty description is appended to the table line after " -- ".
    m.AddMethod("add", "sum of two integers")->AddArg("me", atObject)->AddArg("a", atInteger)->AddArg("b", atInteger);
    m.AddMethod("fail", "")->AddArg("me", atObject);
    m.AddMethod("callHandler", "")->AddArg("me", atObject)->AddArg("handler", atSymbol);
    m.AddMethod("listGet", "")->AddArg("me", atObject)->AddArg("list", atList)->AddArg("index", atInteger);
    m.AddMethod("listSet", "")->AddArg("me", atObject)->AddArg("list", atList)->AddArg("index", atInteger);
    m.AddMethod("listAppend", "")->AddArg("me", atObject)->AddArg("list", atList);
    m.AddMethod("propGetByName", "")->AddArg("me", atObject)->AddArg("plist", atPropList)->AddArg("name", atString);
    m.AddMethod("propSetByName", "")->AddArg("me", atObject)->AddArg("plist", atPropList)->AddArg("name", atString);
    m.AddMethod("propName", "")->AddArg("me", atObject)->AddArg("plist", atPropList)->AddArg("index", atInteger);
    m.AddMethod("make", "")->AddArg("me", atObject)->AddArg("kind", atString);
    m.AddMethod("scriptInfoCount", "")->AddArg("me", atObject);
    // A star method gets "* " before its name in the table; a plus method gets "+ ".
    m.AddStarMethod("unhandled", "")->AddArg("me", atObject);
    // This name has no entry in the published table below, so a call to its index, 16, goes to
    // DefaultCall.
    m.AddPlusMethod("unpublished", "")->AddArg("me", atObject);
    m.AddMethod("dictPut", "")->AddArg("me", atObject)->AddArg("key", atString)->AddArg("text", atString);
    m.AddMethod("dictGet", "")->AddArg("me", atObject)->AddArg("key", atString);
    m.AddMethod("movieFrame", "")->AddArg("me", atObject);
    m.AddMethod("memberText", "")->AddArg("me", atObject)->AddArg("name", atString);
    m.AddMethod("setMemberText", "")->AddArg("me", atObject)->AddArg("name", atString)->AddArg("text", atString);
    m.AddMethod("liveObjects", "")->AddArg("me", atObject);
    m.AddMethod("codeError", "")->AddArg("me", atObject)->AddArg("message", atString);
    m.AddMethod("leak", "")->AddArg("me", atObject);
  }

  // Puts the index into the text so that a test can tell which call came through, for example
  // "default 16" for unpublished. It replaces whatever an earlier method had written to the
  // result.
  void DefaultCall(MoaLong methodIndex, IVQArgList*, IVQValue* result) override {
    result->SetString("default " + std::to_string(methodIndex));
  }

  // The argument at 1, copied into the result.
  void echo(IVQArgList* args, IVQValue* result, bool&) {
    // An argument the host did not pass reads as a void value, not as null, so the kind can be
    // asked for without a check.
    VQPtr<IVQValue> v = args->GetItem(1);
    switch (v->GetKind()) {
      case vkInteger: result->SetInteger(v->GetInteger()); break;
      case vkFloat: result->SetFloat(v->GetFloat()); break;
      case vkString: result->SetString(v->GetString()); break;
      case vkPoint: result->SetPoint(v->GetPoint()); break;
      case vkRect: result->SetRect(v->GetRect()); break;
      case vkColor: result->SetColor(v->GetColor()); break;
      case vkSymbol: result->SetSymbol(v->GetSymbol()); break;
      case vkOpaque: result->SetOpaque(v->GetOpaque()); break;
      case vkList: result->SetList(v->GetList()); break;
      case vkPropList: result->SetPropList(v->GetPropList()); break;
      // A void argument, or a kind not listed above, leaves the result void.
      default: break;
    }
  }

  // Every view of the argument at 1 (and the argument count) as text.
  void describe(IVQArgList* args, IVQValue* result, bool&) {
    // Each getter is called whatever the kind is, so the text also shows what a value gives when
    // read as another type. An absent argument gives kind=0, int=0 and an empty text.
    VQPtr<IVQValue> v = args->GetItem(1);
    TVQPoint p = v->GetPoint();
    TVQRect r = v->GetRect();
    TVQOpaque o = v->GetOpaque();
    char text[512];
    // The size limit cuts an over-long text short instead of overrunning the buffer. The count is
    // that of the list, else that of the property list, else -1 when the value is neither. The
    // args figure includes "me", so a call without script arguments shows args=1.
    std::snprintf(text, sizeof text,
                  "kind=%d int=%d float=%g bool=%d sym=%d text=%s point=%d,%d rect=%d,%d,%d,%d color=%06X "
                  "opaque=%08X,%08X count=%d args=%d",
                  v->GetKind(), v->GetInteger(), v->GetFloat(), v->GetBoolean() ? 1 : 0, v->GetSymbol(),
                  v->GetString().c_str(), p.x, p.y, r.left, r.top, r.right, r.bottom, v->GetColor(), o.a, o.b,
                  v->GetList() ? v->GetList()->Count() : v->GetPropList() ? v->GetPropList()->Count() : -1,
                  args->Count());
    result->SetString(text);
  }

  void add(IVQArgList* args, IVQValue* result, bool&) {
    // A missing operand counts as 0: called with just 5, the method gives 5.
    result->SetInteger(args->GetItem(1)->GetInteger() + args->GetItem(2)->GetInteger());
  }

  void fail(IVQArgList*, IVQValue* result, bool&) {
    // The result is set before the throw so that a test can prove it is dropped: the host must
    // still see its own preset value, not 13.
    result->SetInteger(13);
    throw Exception("failed on purpose");
  }

  // Calls the handler named by the symbol at 1 with the arguments after it
  // (integers, floats and strings); the result is the handler's, or the
  // text "<nil>" when the call gave none.
  void callHandler(IVQArgList* args, IVQValue* result, bool&) {
    VQPtr<IVQArgList> list = NewArgList();
    // Items 0 and 1 are the object and the handler's symbol, so the handler's own arguments begin
    // at 2. For sum, 3, 4 the new list holds 3 and 4. An argument that is neither float nor string
    // is passed on as its integer reading.
    for (int32_t i = 2; i < args->Count(); ++i) {
      VQPtr<IVQValue> a = args->GetItem(i);
      if (a->GetKind() == vkFloat) list->AddFloat(a->GetFloat());
      else if (a->GetKind() == vkString) list->AddString(a->GetString());
      else list->AddInteger(a->GetInteger());
    }
    // Stays null unless the call delivers a value. A missing handler, a failing handler and an
    // absent player all leave it null.
    VQPtr<IVQValue> returned;
    CallHandler(list.get(), args->GetItem(1)->GetSymbol(), returned);
    // Keeps "no value came back" apart from "the handler returned void", which a plain copy would
    // blur. The null test has to come first, since the next branch reads the kind through the
    // pointer.
    if (!returned) result->SetString("<nil>");
    else if (returned->GetKind() == vkVoid) result->SetString("<void>");
    else Copy(*returned, result);
  }

  void listGet(IVQArgList* args, IVQValue* result, bool&) {
    IVQList* list = args->GetItem(1)->GetList();
    // A null list and a null item both end as "<nil>", so the caller cannot tell a wrong argument
    // from an index without an item.
    VQPtr<IVQValue> item = list ? list->GetItem(args->GetItem(2)->GetInteger()) : nullptr;
    if (item) Copy(*item, result);
    else result->SetString("<nil>");
  }

  void listSet(IVQArgList* args, IVQValue*, bool&) {
    // Takes the list at 1, the index at 2 and the new value at 3. The temporary holding the value
    // lives until the end of the full expression, so the raw pointer from get() is valid
    // throughout SetItem. With no list nothing happens, and the result stays void either way.
    if (IVQList* list = args->GetItem(1)->GetList()) list->SetItem(args->GetItem(2)->GetInteger(), args->GetItem(3).get());
  }

  void listAppend(IVQArgList* args, IVQValue*, bool&) {
    // As in listSet, the temporary keeps the value alive for the length of the call.
    if (IVQList* list = args->GetItem(1)->GetList()) list->Append(args->GetItem(2).get());
  }

  void propGetByName(IVQArgList* args, IVQValue* result, bool&) {
    IVQPropertyList* plist = args->GetItem(1)->GetPropList();
    // Without a property list the lookup is skipped, and the outcome is "<nil>", the same as for a
    // name that is not found.
    VQPtr<IVQValue> item = plist ? plist->GetByName(args->GetItem(2)->GetString()) : nullptr;
    if (item) Copy(*item, result);
    else result->SetString("<nil>");
  }

  void propSetByName(IVQArgList* args, IVQValue*, bool&) {
    // Silently does nothing when the argument is not a property list. No result is written in
    // either case.
    if (IVQPropertyList* plist = args->GetItem(1)->GetPropList())
      plist->SetByName(args->GetItem(2)->GetString(), args->GetItem(3).get());
  }

  void propName(IVQArgList* args, IVQValue* result, bool&) {
    IVQPropertyList* plist = args->GetItem(1)->GetPropList();
    // Here "<nil>" stands just for a missing property list; for any other case the text is
    // whatever GetPropName returns.
    result->SetString(plist ? plist->GetPropName(args->GetItem(2)->GetInteger()) : "<nil>");
  }

  // A result of the kind named at 1.
  void make(IVQArgList* args, IVQValue* result, bool&) {
    std::string kind = args->GetItem(1)->GetString();
    // The names are compared exactly, so "True" matches no branch and leaves the result void. The
    // tests pass "nothing" to get that void result on purpose.
    if (kind == "true") result->SetBoolean(true);
    else if (kind == "false") result->SetBoolean(false);
    else if (kind == "float") result->SetFloat(-2.75);
    else if (kind == "point") result->SetPoint({10, 20});
    else if (kind == "rect") result->SetRect({1, 2, 3, 4});
    else if (kind == "color") result->SetColor(0xFF123456u);
    else if (kind == "symbol") result->SetSymbol(GetSymbols()->SymbolOf("madeSymbol"));
    else if (kind == "opaque") result->SetOpaque({0xDEADBEEFu, 7});
    else if (kind == "string") result->SetString("made");
    // anything else: no result
  }

  void scriptInfoCount(IVQArgList*, IVQValue* result, bool&) { result->SetInteger(gScriptInfoCalls); }

  // Writes a result and then clears the flag, which makes the dispatcher go on to DefaultCall. The
  // host therefore receives "default 15" and not "seen".
  void unhandled(IVQArgList*, IVQValue* result, bool& handled) {
    result->SetString("seen");
    handled = false;
  }

  void dictPut(IVQArgList* args, IVQValue* result, bool&) {
    IVQDictionary* dict = GetRegistryDictionary();
    // SetString returns void, so returning its call is just a short way to write the text and
    // leave.
    if (!dict) return result->SetString("<nil>");
    result->SetInteger(dict->PutStringEntry(args->GetItem(1)->GetString(), args->GetItem(2)->GetString()));
  }

  void dictGet(IVQArgList* args, IVQValue* result, bool&) {
    IVQDictionary* dict = GetRegistryDictionary();
    if (!dict) return result->SetString("<nil>");
    std::string key = args->GetItem(1)->GetString();
    // The brackets make an empty entry visible: it reads "[]", while a key that does not exist
    // reads "<absent>" and a missing dictionary "<nil>".
    result->SetString(dict->KeyExists(key) ? "[" + dict->GetStringEntry(key) + "]" : "<absent>");
  }

  void movieFrame(IVQArgList*, IVQValue* result, bool&) {
    IVQMovie* movie = GetMovie();
    if (!movie) return result->SetString("<nil>");
    int32_t frame = movie->CurrentFrame();
    movie->GoToFrame(frame + 1);
    // Packs the old frame and the frame read back after the move into one number: going from 1 to
    // 2 gives 1 * 1000 + 2 = 1002. Reading the frame again, instead of using frame + 1, proves
    // that the movie really moved.
    result->SetInteger(frame * 1000 + movie->CurrentFrame());
  }

  void memberText(IVQArgList* args, IVQValue* result, bool&) {
    IVQMovie* movie = GetMovie();
    // A missing movie and an unknown member both leave the pointer null and share the "<nil>"
    // answer.
    VQPtr<IVQCastMember> member = movie ? movie->MemberByName(args->GetItem(1)->GetString()) : nullptr;
    if (!member) return result->SetString("<nil>");
    // The name comes from the member, not from the argument, so a lookup of "GREETING" answers
    // with the stored spelling, "greeting:hi".
    result->SetString(member->Name() + ":" + member->Media()->GetText());
  }

  void setMemberText(IVQArgList* args, IVQValue* result, bool&) {
    IVQMovie* movie = GetMovie();
    VQPtr<IVQCastMember> member = movie ? movie->MemberByName(args->GetItem(1)->GetString()) : nullptr;
    // The && binds tighter than the ?:, so 0 covers a missing movie, an unknown member and a
    // refused text alike. The null check must stay on the left, as the right side goes through the
    // pointer.
    result->SetInteger(member && member->Media()->SetText(args->GetItem(2)->GetString()) ? 1 : 0);
  }

  void liveObjects(IVQArgList*, IVQValue* result, bool&) { result->SetInteger(LiveObjects()); }

  // Reports an error the way a script runner does: CodeError(3, 5, message).
  void codeError(IVQArgList* args, IVQValue*, bool&) {
    VQPtr<IVQArgList> list = NewArgList();
    list->AddInteger(3);
    list->AddInteger(5);
    list->AddString(args->GetItem(1)->GetString());
    // Receives whatever the handler returns and lets go of it at the end of the method; the host
    // gets no result from codeError.
    VQPtr<IVQValue> ignored;
    CallHandler(list.get(), GetSymbols()->SymbolOf("CodeError"), ignored);
  }

  // Keeps a host value it never releases.
  void leak(IVQArgList*, IVQValue*, bool&) {
    MoaMmValue kept{};
    GetValueServices()->IntegerToValue(99, &kept);
  }

private:
  // Passes a value on for callHandler, listGet and propGetByName. Unlike echo it carries over just
  // these five kinds; the others, void included, come out as their kind number, so a void list
  // item reads "<kind 0>".
  static void Copy(const IVQValue& from, IVQValue* to) {
    switch (from.GetKind()) {
      case vkInteger: to->SetInteger(from.GetInteger()); break;
      case vkFloat: to->SetFloat(from.GetFloat()); break;
      case vkString: to->SetString(from.GetString()); break;
      case vkList: to->SetList(from.GetList()); break;
      case vkPropList: to->SetPropList(from.GetPropList()); break;
      default: to->SetString("<kind " + std::to_string(from.GetKind()) + ">"); break;
    }
  }
};

// Publishes the member functions under the names by which declared methods are looked up. The
// lookup ignores case: "ADD" serves the declaration "add". A declared name without an entry here
// still appears in the method table, but calls to it go to DefaultCall.
QOR_IMPLEMENT_CLASS(TTestScript,
                    .Method("echo", VQPublishedMethod<&TTestScript::echo>())
                    .Method("describe", VQPublishedMethod<&TTestScript::describe>())
                    .Method("ADD", VQPublishedMethod<&TTestScript::add>())
                    .Method("fail", VQPublishedMethod<&TTestScript::fail>())
                    .Method("callHandler", VQPublishedMethod<&TTestScript::callHandler>())
                    .Method("listGet", VQPublishedMethod<&TTestScript::listGet>())
                    .Method("listSet", VQPublishedMethod<&TTestScript::listSet>())
                    .Method("listAppend", VQPublishedMethod<&TTestScript::listAppend>())
                    .Method("propGetByName", VQPublishedMethod<&TTestScript::propGetByName>())
                    .Method("propSetByName", VQPublishedMethod<&TTestScript::propSetByName>())
                    .Method("propName", VQPublishedMethod<&TTestScript::propName>())
                    .Method("make", VQPublishedMethod<&TTestScript::make>())
                    .Method("scriptInfoCount", VQPublishedMethod<&TTestScript::scriptInfoCount>())
                    .Method("unhandled", VQPublishedMethod<&TTestScript::unhandled>())
                    .Method("dictPut", VQPublishedMethod<&TTestScript::dictPut>())
                    .Method("dictGet", VQPublishedMethod<&TTestScript::dictGet>())
                    .Method("movieFrame", VQPublishedMethod<&TTestScript::movieFrame>())
                    .Method("memberText", VQPublishedMethod<&TTestScript::memberText>())
                    .Method("setMemberText", VQPublishedMethod<&TTestScript::setMemberText>())
                    .Method("liveObjects", VQPublishedMethod<&TTestScript::liveObjects>())
                    .Method("codeError", VQPublishedMethod<&TTestScript::codeError>())
                    .Method("leak", VQPublishedMethod<&TTestScript::leak>()));

// A script class that declares nothing.
class TEmptyScript : public TVQScript {
  // Has no GetScriptInfo of its own, so its method table is registered as an empty text.
  QOR_CLASS(TEmptyScript, TVQScript)
};
// The empty second argument means that no methods are published.
QOR_IMPLEMENT_CLASS(TEmptyScript, );

namespace {
// The lambda runs once, while the module's static objects are initialised, so the classes are
// known before the host calls an entry point. The constant exists just to give that call a place
// to run.
const bool gRegistered = [] {
  RegisterXtraClass<TTestScript>(test_xtra::kScriptClassID);
  RegisterXtraClass<TEmptyScript>(test_xtra::kEmptyScriptClassID);
  // Listed last, yet the host's registry receives this class first; the two script classes follow
  // in the order given above.
  RegisterXtraClass<TVQRegister>(test_xtra::kRegisterClassID);
  return true;
}();
} // namespace

} // namespace qor
