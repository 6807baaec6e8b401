// The scripting base: declaring methods, the method-table text, and the
// dispatch of a host call to a published method.
#include <gtest/gtest.h>

#include "framework/script.h"
#include "tests/framework/xtra_fixture.h"

namespace qor::test {
namespace {

// The name and kind of a method entry, without its description and arguments, so that whole method
// lists can be compared in one check.
struct Declared {
  std::string name;
  int32_t kind;
};

std::vector<Declared> Entries(const TVQScriptFunctions& list) {
  std::vector<Declared> out;
  for (int32_t i = 0; i < list.Count(); ++i) out.push_back({list.Item(i).Name, list.Item(i).Kind});
  return out;
}

// EXPECT_EQ needs this to compare vectors of Declared. PrintTo is found by GoogleTest through the
// type's namespace and makes a failed comparison readable as name/kind.
bool operator==(const Declared& a, const Declared& b) { return a.name == b.name && a.kind == b.kind; }
void PrintTo(const Declared& d, std::ostream* os) { *os << d.name << "/" << d.kind; }

TEST(ScriptFunctions, NewAndForgetAreAddedAheadOfTheFirstDeclarations) {
  // In every case new comes first and forget second. Declaring one of them by hand takes over its
  // place instead of adding a duplicate, the match ignores case, and the declared spelling is
  // kept, as "NEW" shows.
  struct Case {
    std::vector<std::string> declared;
    std::vector<Declared> expected;
  } cases[] = {
      {{"runPas"}, {{"new", kMethodNew}, {"forget", kMethodForget}, {"runPas", kMethodPlain}}},
      {{"new", "foo"}, {{"new", kMethodNew}, {"forget", kMethodForget}, {"foo", kMethodPlain}}},
      {{"NEW", "foo"}, {{"NEW", kMethodNew}, {"forget", kMethodForget}, {"foo", kMethodPlain}}},
      {{"forget"}, {{"new", kMethodNew}, {"forget", kMethodForget}}},
      {{"new", "forget", "a"}, {{"new", kMethodNew}, {"forget", kMethodForget}, {"a", kMethodPlain}}},
      {{"a", "b"}, {{"new", kMethodNew}, {"forget", kMethodForget}, {"a", kMethodPlain}, {"b", kMethodPlain}}},
  };
  for (const Case& c : cases) {
    auto list = MakeVQ<TVQScriptFunctions>();
    for (const std::string& name : c.declared) list->AddMethod(name, "");
    // The message reads the first declared name, so a case must declare at least one method.
    EXPECT_EQ(Entries(*list), c.expected) << "declaring " << c.declared.front();
  }
}

TEST(ScriptFunctions, KindsFollowTheDeclaringOperation) {
  auto list = MakeVQ<TVQScriptFunctions>();
  list->AddStarMethod("star", "");
  list->AddPlusMethod("plus", "");
  list->AddMethod("plain", "");
  EXPECT_EQ(Entries(*list), (std::vector<Declared>{{"new", kMethodNew},
                                                  {"forget", kMethodForget},
                                                  {"star", kMethodStar},
                                                  {"plus", kMethodPlus},
                                                  {"plain", kMethodPlain}}));
  // The kind decides the prefix: "* " for star, "+ " for plus, and none for plain methods. The
  // automatic new and forget receive "object me", while the declared methods show just the
  // arguments they were given, here none.
  EXPECT_EQ(list->MsgTable("x", false), "xtra x\nnew object me\nforget object me\n* star\n+ plus\nplain\n");
}

TEST(ScriptFunctions, TheQorScriptDeclarationsGiveItsMethodTable) {
  auto list = MakeVQ<TVQScriptFunctions>();
  for (const char* name : {"runPas", "runJS", "runCPP", "runVB"})
    list->AddMethod(name, "")->AddArg("me", atObject)->AddArg("code", atString)->AddArg("returnVar", atString);
  EXPECT_EQ(list->MsgTable("qorScript", false),
            "xtra qorScript\n"
            "new object me\n"
            "forget object me\n"
            "runPas object me, string code, string returnVar\n"
            "runJS object me, string code, string returnVar\n"
            "runCPP object me, string code, string returnVar\n"
            "runVB object me, string code, string returnVar\n");
}

TEST(ScriptFunctions, NewAndForgetArgumentsFollowObjectMe) {
  auto list = MakeVQ<TVQScriptFunctions>();
  // The argument is put behind the automatic "object me". The expected text has two spaces after
  // that comma, unlike the single space between ordinary arguments, and the match is exact.
  list->AddMethod("new", "makes one")->AddArg("size", atInteger);
  list->AddMethod("go", "");
  EXPECT_EQ(list->MsgTable("x", false),
            "xtra x\nnew object me,  integer size -- makes one\nforget object me\ngo\n");
}

TEST(ScriptFunctions, ArgumentWordsOfEveryTypeCode) {
  struct Case {
    int32_t code;
    const char* director;
    const char* authorware;
  } cases[] = {{0, "", ""},          {1, "object", "object"}, {2, "integer", "integer"}, {3, "string", "string"},
               {4, "float", "float"}, {5, "rect", "rect"},     {6, "point", "point"},     {7, "color", "color"},
               {8, "symbol", "symbol"}, {9, "", ""},           {10, "list", "list"},      {11, "proplist", "any"},
               {12, "", ""},          {-1, "", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(ArgTypeWord(c.code, false), c.director) << c.code;
    EXPECT_EQ(ArgTypeWord(c.code, true), c.authorware) << c.code;
  }
  // A list without declarations gives no text at all, not even the xtra line or the automatic new
  // and forget.
  EXPECT_TRUE(MakeVQ<TVQScriptFunctions>()->MsgTable("x", false).empty());
}

using Dispatch = XtraFixture;

TEST_F(Dispatch, AnIndexReachesThePublishedMethodOfTheDeclaredName) {
  IMoaMmXScript* s = NewScript();
  // The index leads to the declared name "add", which is then matched to the published "ADD"
  // without regard to case.
  EXPECT_EQ(Call(s, test_xtra::kAdd, {V().NewInteger(2), V().NewInteger(40)}), "42")
      << "published as ADD, declared as add";
  EXPECT_EQ(Call(s, test_xtra::kEcho, {V().NewString("abc")}), "\"abc\"");
  Free(s);
}

TEST_F(Dispatch, IndexesWithoutAPublishedMethodGoToDefaultCall) {
  IMoaMmXScript* s = NewScript();
  struct Case {
    MoaLong index;
    const char* result;
  } cases[] = {
      {test_xtra::kNew, "\"default 0\""},
      {test_xtra::kForget, "\"default 1\""},
      {test_xtra::kUnpublished, "\"default 16\""},
      {test_xtra::kMethodCount, "\"default 25\""},
      {test_xtra::kMethodCount + 100, "\"default 125\""},
      {-1, "\"default -1\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Call(s, c.index), c.result) << c.index;
  Free(s);
}

TEST_F(Dispatch, AMethodThatClearsHandledIsFollowedByDefaultCall) {
  IMoaMmXScript* s = NewScript();
  // The method had already written "seen"; DefaultCall runs afterwards on the same result and
  // replaces it.
  EXPECT_EQ(Call(s, test_xtra::kUnhandled), "\"default 15\"");
  Free(s);
}

TEST_F(Dispatch, AFailingMethodLeavesTheHostResultAsTheHostSetIt) {
  IMoaMmXScript* s = NewScript();
  // The method sets its result to 13 and then throws. The host keeps its preset, so the result is
  // handed over only after a method has ended normally.
  EXPECT_EQ(Call(s, test_xtra::kFail, {}, V().NewString("preset")), "\"preset\"");
  EXPECT_EQ(Call(s, test_xtra::kAdd, {V().NewInteger(1), V().NewInteger(2)}), "3") << "the object still works";
  Free(s);
}

TEST_F(Dispatch, AVoidResultWritesNothing) {
  IMoaMmXScript* s = NewScript();
  // "nothing" matches no kind in make, so the result stays void and the host's 7 must survive.
  // Without a preset the host sees void.
  EXPECT_EQ(Call(s, test_xtra::kMake, {V().NewString("nothing")}, V().NewInteger(7)), "7");
  EXPECT_EQ(Call(s, test_xtra::kMake, {V().NewString("nothing")}), "<Void>");
  Free(s);
}

TEST_F(Dispatch, AWrittenResultReplacesTheHostsPreset) {
  IMoaMmXScript* s = NewScript();
  EXPECT_EQ(Call(s, test_xtra::kAdd, {V().NewInteger(1), V().NewInteger(1)}, V().NewString("preset")), "2");
  Free(s);
}

TEST_F(Dispatch, WithoutValueServicesACallChangesNothing) {
  IMoaMmXScript* s = NewScript();
  // Disabled after the object exists, so it is the call itself that has to cope without the
  // service. The preset -1 shows that nothing was written.
  host->DisableService(IMoaMmValue::kIID);
  EXPECT_EQ(Call(s, test_xtra::kAdd, {V().NewInteger(1), V().NewInteger(1)}, V().NewInteger(-1)), "-1");
  Free(s);
}

TEST_F(Dispatch, WithoutListServicesListsReadAsEmpty) {
  // Disabled before the object is created, in contrast to the test above.
  host->DisableService(IMoaMmList::kIID);
  IMoaMmXScript* s = NewScript();
  MoaMmValue one = V().NewInteger(1);
  MoaMmValue list = V().NewList({one});
  V().Release(one);
  // The value is still recognised as a list (kind=10), but its one element cannot be reached, so
  // the count is 0, not -1 as for a value that is no list. The search covers just the start of the
  // text, since the argument count follows.
  EXPECT_NE(Call(s, test_xtra::kDescribe, {list}).find("kind=10 int=0 float=0 bool=0 sym=0 text= point=0,0 "
                                                       "rect=0,0,0,0 color=000000 opaque=00000000,00000000 count=0"),
            std::string::npos);
  Free(s);
}

TEST_F(Dispatch, EachCallStartsFromAVoidResult) {
  IMoaMmXScript* s = NewScript();
  EXPECT_EQ(Call(s, test_xtra::kMake, {V().NewString("string")}), "\"made\"");
  // The "made" of the previous call must not linger in the result.
  EXPECT_EQ(Call(s, test_xtra::kMake, {V().NewString("nothing")}), "<Void>");
  Free(s);
}

TEST_F(Dispatch, MissingArgumentsReadAsEmptyValues) {
  IMoaMmXScript* s = NewScript();
  // The absent second operand reads as 0, so 5 + 0 = 5.
  EXPECT_EQ(Call(s, test_xtra::kAdd, {V().NewInteger(5)}), "5");
  EXPECT_EQ(Call(s, test_xtra::kEcho), "<Void>");
  std::string described = Call(s, test_xtra::kDescribe);
  EXPECT_NE(described.find("kind=0 int=0"), std::string::npos) << described;
  EXPECT_NE(described.find("text= "), std::string::npos) << described;
  // The one argument counted is the object itself.
  EXPECT_NE(described.find("args=1"), std::string::npos) << described;
  Free(s);
}

TEST_F(Dispatch, CallHandlerPassesTheArgumentsInOrderAndReturnsTheHandlersValue) {
  host->Player().DefineHandler("sum", [](HostValues& v, const std::vector<MoaMmValue>& args, MoaMmValue& result) {
    MoaLong total = 0;
    for (const MoaMmValue& a : args) {
      MoaLong i = 0;
      // An argument that is not an integer is skipped, so the total covers just the integers.
      if (v.GetInteger(a, i)) total += i;
    }
    result = v.NewInteger(total);
    return kMoaErrNone;
  });
  IMoaMmXScript* s = NewScript();
  // The symbol picks the handler and is not passed on; the handler gets 3 and 4 and returns 7.
  EXPECT_EQ(Call(s, test_xtra::kCall, {V().NewSymbol("sum"), V().NewInteger(3), V().NewInteger(4)}), "7");
  // This handler returns void, which the module reports as "<void>", distinct from the "<nil>" of
  // a call that gave nothing.
  EXPECT_EQ(Call(s, test_xtra::kCall,
                 {V().NewSymbol("CodeError"), V().NewInteger(3), V().NewInteger(5), V().NewString("msg")}),
            "\"<void>\"");
  const auto& calls = host->Player().Calls();
  ASSERT_EQ(calls.size(), 2u);
  // The recorded call shows that order and types survive: two integers, then a string in quotes.
  EXPECT_EQ(calls[1].Text(), "CodeError(3, 5, \"msg\")");
  Free(s);
}

TEST_F(Dispatch, CallHandlerGivesNothingWhenTheHandlerIsMissingOrThereIsNoPlayer) {
  IMoaMmXScript* s = NewScript();
  EXPECT_EQ(Call(s, test_xtra::kCall, {V().NewSymbol("noSuchHandler"), V().NewInteger(1)}), "\"<nil>\"");
  Free(s);
  // The second script object is made without a player. CodeError does exist in the simulator, so
  // "<nil>" here comes from the missing player and not from an unknown name.
  host->DisableService(IMoaDrPlayer::kIID);
  s = NewScript();
  EXPECT_EQ(Call(s, test_xtra::kCall, {V().NewSymbol("CodeError")}), "\"<nil>\"");
  Free(s);
}

TEST_F(Dispatch, CallHandlerWithoutHostMemoryForTheArgumentsCallsNothing) {
  IMoaMmXScript* s = NewScript();
  size_t before = host->Player().Calls().size();
  // Set after the object has been created, so that the failing allocation falls into the call and
  // not into NewScript.
  host->Memory().FailNext(1);
  EXPECT_EQ(Call(s, test_xtra::kCall, {V().NewSymbol("CodeError"), V().NewInteger(1)}), "\"<nil>\"");
  // The handler must not run with an incomplete argument list; an unchanged call count proves that
  // it was not reached.
  EXPECT_EQ(host->Player().Calls().size(), before);
  Free(s);
}

TEST_F(Dispatch, AHandlerThatFailsStillHasItsValueReleased) {
  host->Player().DefineHandler("broken", [](HostValues& v, const std::vector<MoaMmValue>&, MoaMmValue& result) {
    // The handler stores a value and still reports an error. The caller then owns a value it may
    // not pass on, so it has to release it and answer as if nothing came back.
    result = v.NewString("left behind");
    return kHostErrInjected;
  });
  IMoaMmXScript* s = NewScript();
  EXPECT_EQ(Call(s, test_xtra::kCall, {V().NewSymbol("broken")}), "\"<nil>\"");
  Free(s);
}

TEST_F(Dispatch, TheAuxiliaryScriptInterfaceSucceedsAndDoesNothing) {
  IMoaMmXScript* s = NewScript();
  void* aux = nullptr;
  ASSERT_EQ(s->QueryInterface(&IMoaMmXScriptAux::kIID, &aux), kMoaErrNone);
  auto* ops = static_cast<IMoaMmXScriptAux*>(aux);
  // Starts at a value other than 0, so the check below proves that Op3 writes to it.
  MoaLong out = 99;
  EXPECT_EQ(ops->Op3(&out), kMoaErrNone);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(ops->Op4(5), kMoaErrNone);
  EXPECT_EQ(ops->Op5(5), kMoaErrNone);
  // Gives back the reference obtained from QueryInterface; the script's own reference is given up
  // separately by Free.
  ops->Release();
  Free(s);
}

} // namespace
} // namespace qor::test
