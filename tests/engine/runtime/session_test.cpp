/*
 * Exercises a script session as a name table that ignores case and continues in a parent chain:
 * items are added, shadowed, removed and cleared, and the Register methods fill the table with
 * types, constants, functions, classes and components. Host items, entered while HostMode is 1 or
 * by a loaded module, outlive Clear, which frees the script items. TTestModule is registered while
 * static variables are initialized, so the global session and sessions that call LoadRTTIModules
 * contain its entries. A pointer to an owned item is good only as long as the session, or whoever
 * took the item out, keeps it alive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/helpers.h"
#include "engine/runtime/script.h"
#include "engine/runtime/statements.h"
#include "platform/class_builder.h"
#include "platform/exceptions.h"
#include "platform/object_registry.h"
#include "platform/text_compare.h"
#include "platform/text_routines.h"

namespace qor {
namespace {

// Enters a Variant variable that the session owns. The returned pointer is borrowed and dangles
// once the item is cleared or the session ends.
TfsVariable* AddVar(TfsScript& s, const std::string& name, const Variant& value = Variant()) {
  auto v = std::make_unique<TfsVariable>(name, "Variant", tcVariant);
  v->Value = value;
  return s.AddItem(name, std::move(v));
}

// Registers two items of its own into the session it is created for.
class TTestModule : public TfsRTTIModule {
 public:
  // The session builds the module while loading, so these entries belong to the host: they carry
  // HostMark 1, survive Clear and go with UnloadRTTIModules.
  explicit TTestModule(TfsScript* script) : TfsRTTIModule(script) {
    script->RegisterType("TestModuleType", tcInteger);
    script->RegisterVariable("TestModuleVar", "Integer", Variant(int32_t{7}));
  }
};

// The comma expression runs the registration as a side effect of initializing the constant, ahead
// of the tests. The global session is created once, with its modules, so registration must not
// wait until a test body runs.
const bool testModuleRegistered =
    (RegisterRTTIModule(&CreateRTTIModule<TTestModule>), true);

TEST(SessionNames, NewestOfEqualNamesIsFoundAndRemovalUncoversTheOlder) {
  TfsScript s;
  TfsVariable* first = AddVar(s, "x");
  // "x" and "X" are equal names to the table. Both entries stay in it, and the newer one hides the
  // older.
  TfsVariable* second = AddVar(s, "X");
  EXPECT_EQ(s.Find("x"), second);
  EXPECT_EQ(s.Find("X"), second);
  EXPECT_EQ(s.IndexOfName("x"), 0);
  // RemoveItem hands ownership back. Holding the result keeps the item alive, so the pointer
  // comparison below is valid.
  std::unique_ptr<TObject> taken = s.RemoveItem(second);
  EXPECT_EQ(taken.get(), second);
  EXPECT_EQ(s.Find("x"), first);
}

TEST(SessionNames, TableStaysSortedWithoutRegardToCase) {
  TfsScript s;
  // "Alpha" is entered before "alpha". Equal names are ordered newest first, so the expected list
  // starts with "alpha".
  for (const char* name : {"delta", "Alpha", "charlie", "BRAVO", "alpha", "echo"}) AddVar(s, name);
  std::vector<std::string> names;
  for (int i = 0; i < s.ItemCount(); ++i) names.push_back(s.ItemName(i));
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Alpha", "BRAVO", "charlie", "delta", "echo"}));
  for (const char* name : {"ALPHA", "bravo", "Charlie", "DELTA", "Echo"})
    EXPECT_NE(s.Find(name), nullptr) << name;
  // A name that is shorter or longer than an entry by one letter must not match it.
  EXPECT_EQ(s.Find("alph"), nullptr);
  EXPECT_EQ(s.Find("alphas"), nullptr);
  EXPECT_EQ(s.Find("foxtrot"), nullptr);
}

// Many entries (the hashed lookup), duplicates and removals against a plain model: the
// newest live item of a name is found.
TEST(SessionNames, LargeTableAgreesWithAModelThroughInsertsAndRemovals) {
  TfsScript s;
  std::vector<std::pair<std::string, TfsVariable*>> model;  // in insertion order
  // A fixed seed makes each run produce the same sequence, so a failing step can be repeated. The
  // shift drops the low eight bits, whose period is short in this kind of generator, and the
  // result lies in 0 to 999.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 1000u; };
  // Searches from the back because the model is in insertion order, so the first hit is the newest
  // live item. A name without an entry gives null, as Find does.
  auto expected = [&model](const std::string& name) -> TfsVariable* {
    for (auto it = model.rbegin(); it != model.rend(); ++it)
      if (AnsiSameText(it->first, name)) return it->second;
    return nullptr;
  };
  for (int step = 0; step < 600; ++step) {
    const unsigned r = next();
    // There are only 150 suffixes for 600 steps, so duplicates are frequent: r = 152 and r = 302
    // both give "NAME2".
    const std::string name = (r % 2 ? "Name" : "NAME") + std::to_string(r % 150);
    if (r % 5 == 0 && !model.empty()) {
      // The victim may be any live entry, including an older duplicate hidden by a newer one.
      // Removing that must not change what Find returns.
      const size_t victim = r % model.size();
      // The returned owner is a temporary, so the item is freed here. The model drops its pointer
      // right after, before the next comparison.
      EXPECT_NE(s.RemoveItem(model[victim].second), nullptr);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(victim));
    } else {
      model.emplace_back(name, AddVar(s, name));
    }
    // Suffixes 150 to 159 are never entered, so some probes test a miss.
    const std::string probe = "name" + std::to_string(next() % 160);
    ASSERT_EQ(s.Find(probe), expected(probe)) << "step " << step << " " << probe;
  }
}

TEST(SessionNames, LatinOneLettersCompareWithoutCase) {
  TfsScript s;
  // The string holds one byte per letter. 0xE9 and 0xC9 are the small and capital é of Latin-1, so
  // folding ASCII letters alone would not match them.
  TfsVariable* v = AddVar(s, "\xE9t\xE9");  // été
  EXPECT_EQ(s.Find("\xC9T\xC9"), v);
}

TEST(SessionNames, ParentChainIsSearchedAfterTheSession) {
  // Locals are destroyed in reverse order, so the parents declared first outlive the sessions that
  // point to them.
  TfsScript global, instance, local;
  instance.Parent = &global;
  local.Parent = &instance;
  TfsVariable* g = AddVar(global, "g");
  TfsVariable* both = AddVar(global, "both");
  TfsVariable* mine = AddVar(instance, "both");
  EXPECT_EQ(local.Find("g"), g);
  // The search stops at the nearest session that has the name, so the instance's entry hides the
  // global one.
  EXPECT_EQ(local.Find("BOTH"), mine);
  EXPECT_EQ(global.Find("both"), both);
  EXPECT_EQ(local.FindLocal("g"), nullptr);
  EXPECT_EQ(local.Find("none"), nullptr);
}

TEST(SessionNames, EmptyNameNeverMatches) {
  TfsScript parent, s;
  s.Parent = &parent;
  // Nameless entries are legal, and modules are stored that way. A lookup with an empty name must
  // therefore fail on purpose, even though the table holds an entry with that name.
  s.AddItem("", std::make_unique<TfsVariable>("", "Variant", tcVariant));
  parent.AddItem("", std::make_unique<TfsVariable>("", "Variant", tcVariant));
  EXPECT_EQ(s.FindLocal(""), nullptr);
  EXPECT_EQ(s.Find(""), nullptr);
  EXPECT_TRUE(s.GetVariable("").IsNull());
  const int before = s.ItemCount();
  // No variable is created for an empty name, unlike for other unknown names.
  s.SetVariable("", Variant(int32_t{1}));
  EXPECT_EQ(s.ItemCount(), before);
}

TEST(SessionNames, AnEntryThatIsNoScriptItemHidesNothingBelowIt) {
  TfsScript parent, s;
  s.Parent = &parent;
  TfsVariable* p = AddVar(parent, "thing");
  // A statement is an object but not a script item. Lookup has to pass over it and go on to the
  // parent instead of stopping at the first equal name.
  s.AddItem("thing", std::make_unique<TfsStatement>(&s));
  EXPECT_EQ(s.FindLocal("thing"), nullptr);
  EXPECT_EQ(s.Find("thing"), p);
}

TEST(SessionNames, ReferencesAreNotFreedWithTheSession) {
  auto param = std::make_unique<TfsParamItem>("p", false, false, "Integer", tcInteger);
  {
    TfsScript s;
    // The session stores the pointer without owning it. Clear, RemoveItem and the destructor must
    // each leave the object alone.
    s.AddItemReference("p", param.get());
    EXPECT_EQ(s.Find("p"), param.get());
    s.Clear();
    EXPECT_EQ(s.ItemCount(), 0);
    s.AddItemReference("p", param.get());
    EXPECT_EQ(s.RemoveItem(param.get()), nullptr);  // taken out, still owned elsewhere
    // Entered once more so that the session still holds the reference when it is destroyed at the
    // end of the block.
    s.AddItemReference("p", param.get());
  }
  EXPECT_EQ(param->Name, "p");  // still alive
}

TEST(SessionNames, HostMarkFollowsHostMode) {
  TfsScript s;
  TfsVariable* plain = AddVar(s, "plain");
  // An item is stamped with the HostMode in force when it is entered. Setting the mode back to 0
  // later does not change the mark it already has.
  s.HostMode = 1;
  TfsVariable* host = AddVar(s, "host");
  s.HostMode = 0;
  EXPECT_EQ(plain->HostMark, 0);
  EXPECT_EQ(host->HostMark, 1);
}

TEST(SessionVariables, GetAndSetGoThroughTheChain) {
  TfsScript parent, s;
  s.Parent = &parent;
  TfsVariable* p = AddVar(parent, "shared", Variant(int32_t{1}));
  EXPECT_EQ(s.GetVariable("SHARED"), Variant(int32_t{1}));
  // The name resolves in the parent, so the value is written there.
  s.SetVariable("shared", Variant(int32_t{2}));
  EXPECT_EQ(p->Value, Variant(int32_t{2}));
  // Reading an unknown name gives Null and raises no error.
  EXPECT_TRUE(s.GetVariable("missing").IsNull());
}

TEST(SessionVariables, SetVariableOfAnUnknownNameCreatesAVariantVariableHere) {
  TfsScript parent, s;
  s.Parent = &parent;
  s.SetVariable("fresh", Variant(int32_t{5}));
  TfsCustomVariable* v = s.FindLocal("fresh");
  ASSERT_NE(v, nullptr);
  EXPECT_NE(dynamic_cast<TfsVariable*>(v), nullptr);
  EXPECT_EQ(v->TypeName, "Variant");
  EXPECT_EQ(v->Value, Variant(int32_t{5}));
  EXPECT_FALSE(v->ReadOnly);
  // The new variable goes into the session that was asked, not to the end of the chain.
  EXPECT_EQ(parent.FindLocal("fresh"), nullptr);
}

TEST(SessionClear, PerInstanceSessionIsEmptiedButKeepsItsSettings) {
  TfsScript parent, s;
  s.Parent = &parent;
  s.SyntaxType = "JScript";
  s.Lines.Add("x = 1;");
  AddVar(s, "a");
  // The nameless entry checks that Clear does not depend on names to find what it frees.
  AddVar(s, "");
  s.ProgramStatement->AddStatement(std::make_unique<TfsBreakStmt>(&s, TfsSourcePos{1, 1}));
  s.ErrorMsg = "m";
  s.SetErrorPos(TfsSourcePos{1, 2});
  s.ErrorUnit = "u";
  s.Clear();
  EXPECT_EQ(s.ItemCount(), 0);
  EXPECT_EQ(s.ProgramStatement->Count(), 0);
  EXPECT_EQ(s.ErrorMsg, "");
  EXPECT_EQ(s.ErrorPos, "");
  EXPECT_EQ(s.ErrorAt, TfsSourcePos{});
  EXPECT_EQ(s.ErrorUnit, "");
  // Syntax, source lines and parent are settings and not results of a compile, so they stay. A
  // caller can compile the same text again after Clear.
  EXPECT_EQ(s.SyntaxType, "JScript");
  EXPECT_EQ(s.Lines.Count(), 1);
  EXPECT_EQ(s.Parent, &parent);
}

TEST(SessionClear, ModulesAndTheirItemsSurvive) {
  TfsScript s;
  s.LoadRTTIModules();
  ASSERT_NE(s.FindLocal("TestModuleVar"), nullptr);
  // Taken before "later" is added, so the count covers just what the modules brought in.
  const int moduleEntries = s.ItemCount();
  AddVar(s, "later");
  s.Clear();
  EXPECT_EQ(s.ItemCount(), moduleEntries);
  EXPECT_NE(s.FindLocal("TestModuleVar"), nullptr);
  EXPECT_EQ(s.FindLocal("later"), nullptr);
}

// Host items among script items, some entered before the table was last sorted and some
// after; few and many (over the hashed-lookup and freed-list sizes). Clear keeps the host
// items, sorted and found, and frees the rest.
TEST(SessionClear, HostItemsStaySortedAndFoundWhereverTheyWereEntered) {
  for (int count : {3, 40}) {
    TfsScript s;
    std::vector<std::string> hostNames;
    for (int i = 0; i < count; ++i) {
      // The lookup makes the table sort itself halfway through, at i = 20 for 40 items. The later
      // entries are still unsorted when Clear has to merge what it keeps.
      if (i == count / 2) (void)s.IndexOfName("sort now");
      // Neither 3 nor 40 shares a factor with 7, so each suffix occurs once but out of order. For
      // 40 the sequence starts 0, 7, 14, 21, 28, 35, 2.
      const std::string suffix = std::to_string((i * 7) % count);
      s.HostMode = 1;
      AddVar(s, "Host" + suffix);
      hostNames.push_back("HOST" + suffix);
      s.HostMode = 0;
      AddVar(s, "script" + suffix);
      AddVar(s, "more" + suffix);
    }
    s.Clear();
    std::vector<std::string> names;
    // Both lists are compared in upper case, so a plain byte sort agrees with the table's order.
    // Digits sort as text there too: "HOST10" comes before "HOST2".
    for (int i = 0; i < s.ItemCount(); ++i) names.push_back(UpperCase(s.ItemName(i)));
    std::sort(hostNames.begin(), hostNames.end());
    EXPECT_EQ(names, hostNames) << count;
    for (int i = 0; i < count; ++i) {
      const std::string suffix = std::to_string(i);
      EXPECT_NE(s.Find("host" + suffix), nullptr) << count << " " << suffix;
      EXPECT_EQ(s.Find("script" + suffix), nullptr) << count << " " << suffix;
    }
    // The table must still accept and find new entries after Clear has thinned it out.
    AddVar(s, "afterwards");
    EXPECT_NE(s.Find("AFTERWARDS"), nullptr);
  }
}

TEST(SessionModules, LoadStampsItemsAndEntersTheInstanceNameless) {
  TfsScript s;
  s.LoadRTTIModules();
  EXPECT_TRUE(s.ModulesLoaded);
  EXPECT_EQ(s.HostMode, 0);
  EXPECT_EQ(s.FindLocal("TestModuleVar")->HostMark, 1);
  EXPECT_EQ(s.FindLocal("TestModuleType")->TypeCode, tcInteger);
  // The module instance is an entry without a name, so it cannot be looked up and has to be
  // searched for by index and type.
  int modules = 0;
  for (int i = 0; i < s.ItemCount(); ++i) {
    if (dynamic_cast<TTestModule*>(s.ItemObject(i)) != nullptr) {
      ++modules;
      EXPECT_EQ(s.ItemName(i), "");
      EXPECT_EQ(static_cast<TTestModule*>(s.ItemObject(i))->Script, &s);
    }
  }
  EXPECT_EQ(modules, 1);
  const int count = s.ItemCount();
  s.LoadRTTIModules();  // a second load does nothing
  EXPECT_EQ(s.ItemCount(), count);
}

TEST(SessionModules, UnloadRemovesModulesAndHostItemsOnly) {
  TfsScript s;
  s.LoadRTTIModules();
  AddVar(s, "own");
  s.UnloadRTTIModules();
  EXPECT_FALSE(s.ModulesLoaded);
  // "own" was added after loading, with HostMode back at 0, so it is no host item and is the one
  // entry that stays.
  EXPECT_EQ(s.ItemCount(), 1);
  EXPECT_NE(s.FindLocal("own"), nullptr);
}

TEST(SessionGlobal, IsCreatedOnceWithModulesAndClearKeepsThem) {
  TfsScript* g = GlobalSession();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(GlobalSession(), g);
  EXPECT_TRUE(g->ModulesLoaded);
  EXPECT_EQ(g->Parent, nullptr);
  ASSERT_NE(g->FindLocal("TestModuleVar"), nullptr);
  // HostMode is 0 again after loading, so this is a script item that Clear frees. That also leaves
  // the shared global session as other tests expect it.
  g->SetVariable("AddedLater", Variant(int32_t{1}));
  g->Clear();
  EXPECT_NE(g->FindLocal("TestModuleVar"), nullptr);
  EXPECT_EQ(g->FindLocal("AddedLater"), nullptr);
}

TEST(SessionRunLine, FirstHandlerUpTheChainGetsTheAskingSessionAsSender) {
  TfsScript instance, local;
  local.Parent = &instance;
  TfsScript* sender = nullptr;
  std::string unit, pos;
  int calls = 0;
  // The handler is set on the parent alone. The sender must still be the session whose
  // NotifyRunLine was called, since that tells a listener which scope is running.
  instance.OnRunLine = [&](TfsScript* s, const std::string& u, const std::string& p) {
    sender = s;
    unit = u;
    pos = p;
    ++calls;
  };
  local.NotifyRunLine("U", "3:4");
  EXPECT_EQ(sender, &local);
  EXPECT_EQ(unit, "U");
  EXPECT_EQ(pos, "3:4");
  EXPECT_EQ(calls, 1);
  TfsScript alone;
  alone.NotifyRunLine("", "1:1");  // no handler: nothing happens
}

TEST(SessionExecute, FlagsAreClearedBeforeAndAfterEvenOnError) {
  TfsScript s;
  // One flag is already up before the run and the break raises another during it. Both must be
  // down when Execute returns, or the next run would begin with a jump pending.
  s.ExitFlag = true;
  s.ProgramStatement->AddStatement(std::make_unique<TfsBreakStmt>(&s));
  s.Execute();
  EXPECT_FALSE(s.BreakFlag);
  EXPECT_FALSE(s.ExitFlag);
}

TEST(SessionLines, TextEndsEveryLineWithCrLf) {
  TfsScript s;
  EXPECT_EQ(s.LinesText(), "");
  s.Lines.Add("a");
  s.Lines.Add("");
  s.Lines.Add("b");
  // The last line gets its ending as well, and an empty line consists of the ending alone. A list
  // without lines gives an empty text.
  EXPECT_EQ(s.LinesText(), "a\r\n\r\nb\r\n");
}

TEST(SessionLines, PublishedPropertiesReachTheFields) {
  TfsScript s;
  EXPECT_EQ(s.ClassName(), "TfsScript");
  EXPECT_EQ(GetPropValue(s, "SyntaxType"), Variant("PascalScript"));
  SetPropValue(s, "SyntaxType", Variant("BasicScript"));
  EXPECT_EQ(s.SyntaxType, "BasicScript");
  TStringList lines;
  lines.Add("one");
  SetObjectProp(s, *GetPropInfo(s, "Lines"), &lines);
  EXPECT_EQ(s.Lines.Count(), 1);
  lines.Add("two");
  EXPECT_EQ(s.Lines.Count(), 1);  // assigning copies
}

// --- Registration ---------------------------------------------------------------------------

TEST(SessionRegister, ConstantsAndVariablesTakeTheTypeCodeOfTheirTypeName) {
  TfsScript s;
  // The types have to be registered first, because a type code is found by looking up the type
  // name. A name that is not found, such as TUnknownClass, is taken for a class.
  s.RegisterType("Integer", tcInteger);
  s.RegisterType("String", tcString);
  TfsCustomVariable* c = s.RegisterConstant("C", "Integer", Variant(int32_t{3}));
  TfsCustomVariable* v = s.RegisterVariable("V", "String", Variant("x"));
  TfsCustomVariable* u = s.RegisterVariable("U", "TUnknownClass", Variant());
  EXPECT_TRUE(c->ReadOnly);
  EXPECT_FALSE(v->ReadOnly);
  EXPECT_EQ(c->TypeCode, tcInteger);
  EXPECT_EQ(v->TypeCode, tcString);
  EXPECT_EQ(u->TypeCode, tcClass);
  EXPECT_EQ(c->Value, Variant(int32_t{3}));
  // Writing to a read-only item through SetValue is silently ignored: the value stays 3 and
  // nothing is thrown.
  c->SetValue(Variant(int32_t{4}));
  EXPECT_EQ(c->GetValue(), Variant(int32_t{3}));
}

TEST(SessionRegister, ANameThatAlreadyResolvesIsLeftUnchangedEvenInTheParent) {
  TfsScript parent, s;
  s.Parent = &parent;
  TfsCustomVariable* t = parent.RegisterType("T", tcFloat);
  TfsCustomVariable* c = parent.RegisterConstant("K", "", Variant(int32_t{1}));
  // The existing item is returned, even from the parent, and its type code is not touched. Callers
  // therefore cannot assume that the result has the type they asked for.
  EXPECT_EQ(s.RegisterType("t", tcInteger), t);
  EXPECT_EQ(t->TypeCode, tcFloat);
  EXPECT_EQ(s.RegisterConstant("K", "", Variant(int32_t{2})), c);
  // The check goes by name and not by kind: asking for a variable k returns the constant K.
  EXPECT_EQ(s.RegisterVariable("k", "", Variant(int32_t{2})), c);
  EXPECT_EQ(c->Value, Variant(int32_t{1}));
  EXPECT_EQ(s.ItemCount(), 0);
}

TEST(SessionRegister, EnumValuesCountUpAndSetValuesDouble) {
  struct Case {
    bool asSet;
    std::vector<int> values;
  };
  // Plain enum values count 0, 1, 2. Set values are single bits, 1, 2, 4, so that they can be
  // combined. The blank in "a, b,c" must not become part of a name.
  for (const Case& c : {Case{false, {0, 1, 2}}, Case{true, {1, 2, 4}}}) {
    TfsScript s;
    if (c.asSet)
      s.RegisterEnumSet("TFlags", "a, b,c");
    else
      s.RegisterEnum("TFlags", "a, b,c");
    TfsCustomVariable* type = s.FindLocal("TFlags");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->TypeCode, tcEnum);
    EXPECT_EQ(type->TypeName, "TFlags");
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
      TfsCustomVariable* item = s.FindLocal(names[i]);
      ASSERT_NE(item, nullptr) << names[i];
      EXPECT_EQ(item->Value, Variant(int32_t{c.values[static_cast<size_t>(i)]})) << names[i];
      EXPECT_TRUE(item->ReadOnly);
      EXPECT_EQ(item->TypeCode, tcEnum);
      EXPECT_EQ(item->TypeName, "TFlags");
    }
    // Three values plus the type itself.
    EXPECT_EQ(s.ItemCount(), 4);
  }
}

TEST(SessionRegister, FunctionsAreEnteredUnderTheirNameWithCategoryAndDescription) {
  TfsScript s;
  s.RegisterType("Integer", tcInteger);
  s.RegisterType("String", tcString);
  int calls = 0;
  TfsMethodHelper* f = s.RegisterFunction(
      "function IntToStr(i: Integer): String", "ctConv", "",
      [&](TObject*, const TClassInfo*, Variant& result, TfsMethodHelper* caller,
          const std::string& name) {
        // The handler is given the function's name in upper case, whatever its spelling in the
        // declaration.
        ++calls;
        EXPECT_EQ(name, "INTTOSTR");
        result = Variant(std::to_string(caller->GetParam(0).AsInteger()));
      });
  EXPECT_EQ(s.FindLocal("inttostr"), f);
  EXPECT_EQ(f->Category, "ctConv");
  // An empty description is replaced by the name as written in the header.
  EXPECT_EQ(f->Description, "IntToStr");
  EXPECT_EQ(f->TypeCode, tcString);
  EXPECT_TRUE(f->ReadOnly);
  // Arguments are written into the parameter items first. GetValue then runs the handler, which
  // reads them back through GetParam.
  f->Param(0)->SetValue(Variant(int32_t{42}));
  EXPECT_EQ(f->GetValue(), Variant("42"));
  EXPECT_EQ(calls, 1);
  // Functions are entered even if the name exists, so the newer one hides the older. The null
  // handler is harmless here because the function is not called.
  TfsMethodHelper* again = s.RegisterFunction("function IntToStr(i: Integer): String", "",
                                              "Other", nullptr);
  EXPECT_EQ(s.FindLocal("IntToStr"), again);  // no check for an existing name
  EXPECT_EQ(again->Description, "Other");
}

// A component class with a data module and form descendants for RegisterComponent.
class TTestPart : public TComponent {
  QOR_CLASS(TTestPart, TComponent)
 public:
  explicit TTestPart(TComponent* owner = nullptr) : TComponent(owner) {}
  int Width = 0;
};
class TTestModuleForm : public TDataModule {
  QOR_CLASS(TTestModuleForm, TDataModule)
 public:
  explicit TTestModuleForm(TComponent* owner = nullptr) : TDataModule(owner) {}
};
QOR_IMPLEMENT_CLASS(TTestPart, .IntegerProp("Width", &TTestPart::Width));
QOR_IMPLEMENT_CLASS(TTestModuleForm, );

TEST(SessionRegister, HostClassOnceAndWithTheAncestorsDefaultProperty) {
  TfsScript s;
  TfsClassVariable* base = s.RegisterHostClass(TComponent::StaticClassInfo(), "TPersistent");
  ASSERT_NE(base, nullptr);
  // Serves as the ancestor's default property. TTestPart names TComponent as its ancestor and must
  // take over the same pointer.
  TfsPropertyHelper marker("Marker", "Integer", tcInteger, nullptr);
  base->DefProperty = &marker;
  TfsClassVariable* part = s.RegisterHostClass(TTestPart::StaticClassInfo(), "TComponent");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->Session, &s);
  EXPECT_EQ(part->DefProperty, &marker);
  EXPECT_EQ(s.FindClass("ttestpart"), part);
  // A repeated class gives null, whereas a repeated type, constant or variable gives the existing
  // item.
  EXPECT_EQ(s.RegisterHostClass(TTestPart::StaticClassInfo(), "TComponent"), nullptr);
  s.RegisterVariable("NotAClass", "", Variant());
  EXPECT_EQ(s.FindClass("NotAClass"), nullptr);
}

TEST(SessionRegister, ComponentRegistersItsClassOwnedPartsAndItself) {
  // The session is declared before the module and so is destroyed after it. For that reason the
  // test ends with an explicit Clear.
  TfsScript s;
  TTestModuleForm module;
  module.SetName("Module1");
  // The module is the owner and frees its parts, so there is no delete here.
  auto* a = new TTestPart(&module);
  a->SetName("PartA");
  auto* b = new TTestPart(&module);
  b->SetName("PartB");
  s.RegisterComponent(&module);
  TfsClassVariable* cls = s.FindClass("TTestModuleForm");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->AncestorName, "TDataModule");
  TfsCustomVariable* pa = cls->FindMember("parta");
  ASSERT_NE(pa, nullptr);
  EXPECT_EQ(pa->TypeName, "TTestPart");
  // Objects are carried in variants as integer references; ObjectToRef and RefToObject convert
  // between the two.
  EXPECT_EQ(pa->GetValue(), Variant::FromInt64Fit(ObjectToRef(a)));
  EXPECT_NE(cls->FindMember("PartB"), nullptr);
  TfsCustomVariable* object = s.FindLocal("Module1");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->TypeName, "TTestModuleForm");
  EXPECT_EQ(RefToObject(object->Value.AsInt64()), &module);

  TTestPart loose;  // neither form nor data module: nothing at all
  loose.SetName("Loose");
  const int count = s.ItemCount();
  s.RegisterComponent(&loose);
  EXPECT_EQ(s.ItemCount(), count);
  s.Clear();  // frees the class items before the components go
}

}  // namespace
}  // namespace qor
