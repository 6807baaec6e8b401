/*
 * Exercises variables, item lists and routines of the script runtime directly, building them by
 * hand and running native lambdas as statements. Tests on single items come first and cover type
 * names, defaults, read-only writes, list ownership and one-based character access. The routine
 * tests then fill the statement list of a routine's local session and call the routine.
 * Activations of one routine share the same local items, so a recursive call has to save them,
 * bind the argument, run, and restore them, even when the body throws. The fixture's Call helper
 * holds that order for the tests that pass arguments.
 */
#include "engine/runtime/variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/script.h"
#include "engine/runtime/statements.h"
#include "platform/exceptions.h"
#include "tests/engine/runtime/test_items.h"

namespace qor {
namespace {

using test::AddAction;
using test::Int;

TEST(ItemTypeText, FixedWordsAndNamesByCode) {
  struct Case {
    TfsTypeCode code;
    const char* text;
  };
  // Among these codes only tcClass and tcEnum echo the type name passed in; the rest give a fixed
  // word whatever that name is, and tcConstructor reads as Variant.
  const Case cases[] = {
      {tcInteger, "Integer"}, {tcBoolean, "Boolean"}, {tcFloat, "Extended"},
      {tcChar, "Char"},       {tcString, "String"},   {tcClass, "TMyClass"},
      {tcArray, "Array"},     {tcVariant, "Variant"}, {tcEnum, "TMyClass"},
      {tcConstructor, "Variant"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypeText(c.code, "TMyClass"), c.text) << int(c.code);
    // The member must agree with the free function for the same code and name.
    TfsVariable v("v", "TMyClass", c.code);
    EXPECT_EQ(v.TypeText(), c.text);
  }
}

TEST(Items, CreationDefaults) {
  TfsVariable v("myVar", "Integer", tcInteger);
  EXPECT_EQ(v.Name, "myVar");
  EXPECT_EQ(v.UpperName(), "MYVAR");
  // A new variable holds Null, which is distinct from an empty Variant; the string and routine
  // tests below depend on that difference.
  EXPECT_TRUE(v.Value.IsNull());
  EXPECT_TRUE(v.NeedResult);
  EXPECT_FALSE(v.ReadOnly);
  EXPECT_FALSE(v.IsMacro);
  EXPECT_EQ(v.HostMark, 0);
  EXPECT_EQ(v.RefItem, nullptr);
  EXPECT_EQ(v.ParamCount(), 0);
}

TEST(Items, ReadOnlyItemIgnoresSetValue) {
  TfsVariable c("c", "Integer", tcInteger);
  c.Value = Int(1);
  c.ReadOnly = true;
  // The write is dropped silently, with no exception to tell the caller. The flag is consulted at
  // each write, so clearing it makes the same call take effect.
  c.SetValue(Int(2));
  EXPECT_EQ(c.GetValue(), Int(1));
  c.ReadOnly = false;
  c.SetValue(Int(2));
  EXPECT_EQ(c.GetValue(), Int(2));
}

TEST(Items, RequiredParamsAreThoseNotOptional) {
  TfsVariable f("f", "", tcVariant);
  f.AddParam(std::make_unique<TfsParamItem>("a", false, false, "Integer", tcInteger));
  TfsParamItem* b =
      f.AddParam(std::make_unique<TfsParamItem>("b", true, true, "Integer", tcInteger));
  f.AddParam(std::make_unique<TfsParamItem>("c", false, false, "Integer", tcInteger));
  EXPECT_EQ(f.ParamCount(), 3);
  // Optional parameters are left out wherever they stand: b sits in the middle, yet both a and c
  // count, giving 2 of 3.
  EXPECT_EQ(f.RequiredParamCount(), 2);
  EXPECT_EQ(f.Param(1), b);
  EXPECT_TRUE(b->IsVarParam);
  EXPECT_TRUE(b->DefaultValue.IsNull());
}

TEST(ItemList, RemoveTakesOutWithoutFreeingAndClearFreesInOrder) {
  // Declared before the list and the removed item so that it outlives them, because their
  // destructors write to it.
  std::vector<std::string> freed;
  class TNoted : public TObject {
   public:
    TNoted(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~TNoted() override { log_.push_back(name_); }

   private:
    std::vector<std::string>& log_;
    std::string name_;
  };
  TfsItemList list;
  list.Add(std::make_unique<TNoted>(freed, "a"));
  const int bIndex = list.Add(std::make_unique<TNoted>(freed, "b"));
  // A null entry takes a slot like an object does, so removing b from a, b, null, c leaves a count
  // of 3.
  list.Add(nullptr);
  list.Add(std::make_unique<TNoted>(freed, "c"));
  // Remove passes ownership back to the caller, which keeps the object alive for the second,
  // failing lookup below.
  std::unique_ptr<TObject> b = list.Remove(list.Item(bIndex));
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Remove(b.get()), nullptr);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // No "b" appears because the test still holds that object; the null entry adds nothing to the
  // log.
  EXPECT_EQ(freed, (std::vector<std::string>{"a", "c"}));
}

// Lists growing past their first room keep their order through removals at either end and in
// the middle, and are usable again after Clear.
TEST(ItemList, GrowsAndRemovesInOrder) {
  TfsItemList list;
  std::vector<TObject*> added;
  for (int i = 0; i < 11; ++i) {
    auto item = std::make_unique<TObject>();
    added.push_back(item.get());
    EXPECT_EQ(list.Add(std::move(item)), i);
  }
  // The braced list copies the three pointers before the loop starts, so erasing from added does
  // not change which items are removed.
  for (TObject* gone : {added[0], added[10], added[5]}) {
    // The returned owner is a temporary, so the object is freed at the end of this statement;
    // afterwards gone serves only as an address to find in added.
    EXPECT_EQ(list.Remove(gone).get(), gone);
    added.erase(std::find(added.begin(), added.end(), gone));
  }
  ASSERT_EQ(list.Count(), static_cast<int>(added.size()));
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Item(i), added[static_cast<size_t>(i)]);
  EXPECT_EQ(list.Remove(nullptr), nullptr);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Remove(added[0]), nullptr);
  // Indexes start again at 0 after Clear.
  EXPECT_EQ(list.Add(nullptr), 0);
  EXPECT_EQ(list.Item(0), nullptr);
}

// Short lists, the commonest, through every way of filling and emptying them: null entries,
// removal of each entry, a miss, adding after a removal, and Clear freeing what is left.
TEST(ItemList, ShortListsKeepTheirEntries) {
  struct Case {
    const char* name;
    std::vector<bool> entries;  // true: an object, false: a null entry
    int removeAt;               // -1: remove an object not in the list
  };
  const Case cases[] = {
      {"one, removed", {true}, 0},
      {"one, miss", {true}, -1},
      {"null alone, miss", {false}, -1},
      {"two, first removed", {true, true}, 0},
      {"two, second removed", {true, true}, 1},
      {"null then object", {false, true}, 1},
      {"three, middle removed", {true, true, true}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counts destructor runs across the whole case, including the object freed by the removal.
    int freed = 0;
    class TCounted : public TObject {
     public:
      explicit TCounted(int& freed) : freed_(freed) {}
      ~TCounted() override { ++freed_; }

     private:
      int& freed_;
    };
    TfsItemList list;
    std::vector<TObject*> expected;
    for (bool isObject : c.entries) {
      std::unique_ptr<TObject> item;
      if (isObject) item = std::make_unique<TCounted>(freed);
      expected.push_back(item.get());
      EXPECT_EQ(list.Add(std::move(item)), static_cast<int>(expected.size()) - 1);
    }
    // Shares the counter but lives on the stack until the end of the iteration, so its own
    // destructor runs after the count has been checked.
    TCounted stranger(freed);
    if (c.removeAt < 0) {
      EXPECT_EQ(list.Remove(&stranger), nullptr);
    } else {
      TObject* gone = expected[static_cast<size_t>(c.removeAt)];
      // The removed object dies here with the temporary owner, which is the extra 1 in the final
      // sum.
      EXPECT_EQ(list.Remove(gone).get(), gone);
      expected.erase(expected.begin() + c.removeAt);
    }
    auto extra = std::make_unique<TCounted>(freed);
    expected.push_back(extra.get());
    list.Add(std::move(extra));
    ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < list.Count(); ++i)
      EXPECT_EQ(list.Item(i), expected[static_cast<size_t>(i)]);
    const int objects = static_cast<int>(
        std::count_if(expected.begin(), expected.end(), [](TObject* o) { return o != nullptr; }));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // For "three, middle removed", two objects remain and one is added, so Clear frees 3 and the
    // total is 4. For "null then object", only the added object remains beside the null, so the
    // total is 1 + 1 = 2.
    EXPECT_EQ(freed, objects + (c.removeAt >= 0 ? 1 : 0));
  }
}

// --- String variables -------------------------------------------------------------------

TEST(StringVariable, StoresValuesAsStrings) {
  struct Case {
    Variant value;
    const char* text;
  };
  // The result is a string whatever type was written; an empty Variant becomes the empty text
  // instead of failing.
  const Case cases[] = {{Int(5), "5"}, {Variant(1.5), "1.5"}, {Variant(true), "True"},
                        {Variant("abc"), "abc"}, {Variant(), ""}};
  for (const Case& c : cases) {
    TfsStringVariable s("s", "String", tcString);
    s.SetValue(c.value);
    const Variant read = s.GetValue();
    EXPECT_EQ(read.VType(), varString) << c.text;
    EXPECT_EQ(read.StrRef(), c.text);
  }
}

TEST(StringVariable, NullHasNoStringForm) {
  TfsStringVariable s("s", "String", tcString);
  // Null fails at the write itself, not at a later read.
  EXPECT_THROW(s.SetValue(Variant::Null()), EVariantTypeCastError);
}

TEST(StringVariable, CharactersChangeInPlaceWithoutTouchingValuesReadBefore) {
  TfsStringVariable s("s", "String", tcString);
  s.SetValue(Variant("abc"));
  // Holds the value across the in-place edit below, which must not show through in it.
  const Variant before = s.GetValue();
  EXPECT_EQ(s.CharAt(1), 'a');
  // Positions count from 1, so index 2 replaces the b of "abc".
  s.SetCharAt(2, 'x');
  EXPECT_EQ(s.Text(), "axc");
  EXPECT_EQ(before.StrRef(), "abc");
  // The same rule in the other direction: editing the variable must not reach back into the
  // Variant it was assigned from.
  const Variant source("shared");
  s.SetValue(source);
  s.SetCharAt(1, 'S');
  EXPECT_EQ(source.StrRef(), "shared");
  EXPECT_EQ(s.Text(), "Shared");
}

TEST(StringVariable, IndexOutsideTheTextIsARangeError) {
  TfsStringVariable s("s", "String", tcString);
  // Empty text has no valid position, so even index 1 fails.
  EXPECT_THROW(s.CharAt(1), ERangeError);
  s.SetValue(Variant("ab"));
  // With two characters only 1 and 2 are valid; 0 and 3 are the nearest misses on each side.
  for (int index : {0, 3, -1}) {
    EXPECT_THROW(s.CharAt(index), ERangeError) << index;
    EXPECT_THROW(s.SetCharAt(index, 'x'), ERangeError) << index;
  }
}

TEST(StringVariable, ConstantKeepsItsText) {
  TfsStringVariable s("s", "String", tcString);
  s.SetValue(Variant("keep"));
  // Set after the first write, since a read-only variable would have ignored that one too.
  s.ReadOnly = true;
  s.SetValue(Variant("other"));
  EXPECT_EQ(s.Text(), "keep");
}

// --- Procedures -------------------------------------------------------------------------

struct ProcFixture : ::testing::Test {
  // Owns the routines made below and is the parent of their local sessions, so pointers to them
  // stay valid for the length of a test.
  TfsScript declaring;

  TfsProcVariable* MakeRoutine(const std::string& name, bool isFunction) {
    return declaring.AddItem(name, std::make_unique<TfsProcVariable>(name, isFunction, &declaring,
                                                                      "Integer", tcInteger));
  }
  static TfsParamItem* AddParam(TfsProcVariable* proc, const std::string& name) {
    TfsParamItem* p = proc->AddParam(
        std::make_unique<TfsParamItem>(name, false, false, "Integer", tcInteger));
    // The routine owns the parameter; the session receives only a plain pointer under the same
    // name.
    proc->LocalSession->AddItemReference(name, p);
    return p;
  }
  // The call as an access path makes it: save the locals of a running routine, bind the
  // argument, call, restore.
  static Variant Call(TfsProcVariable* proc, const Variant& argument) {
    TfsSavedLocals saved;
    // Read before the call starts: an outermost call finds it false and saves nothing, while a
    // call made from inside the running body finds it true.
    const bool recursive = proc->Executing;
    if (recursive) proc->SaveLocals(saved);
    Variant result;
    try {
      // This overwrites the parameter item the outer activation is still using, so the save has to
      // come first.
      proc->Param(0)->SetValue(argument);
      // The value is copied out before the restore, because the saved set includes the function's
      // result variable and restoring puts the outer one back.
      result = proc->GetValue();
    } catch (...) {
      // Without this, a caller that catches the error would go on with the failed call's values.
      if (recursive) TfsProcVariable::RestoreLocals(saved);
      throw;
    }
    if (recursive) TfsProcVariable::RestoreLocals(saved);
    return result;
  }
};

TEST_F(ProcFixture, CreationMakesTheLocalSessionAndResult) {
  TfsProcVariable* f = MakeRoutine("F", true);
  TfsProcVariable* p = MakeRoutine("P", false);
  EXPECT_TRUE(f->ReadOnly);
  EXPECT_EQ(f->LocalSession->Parent, &declaring);
  EXPECT_EQ(f->LocalSession->Owner(), nullptr);
  TfsCustomVariable* result = f->LocalSession->FindLocal("result");
  ASSERT_NE(result, nullptr);
  // A function's RefItem is the result variable inside its own session; a procedure has neither,
  // and its session starts without items.
  EXPECT_EQ(f->RefItem, result);
  EXPECT_EQ(f->ResultVariable(), result);
  EXPECT_NE(dynamic_cast<TfsVariable*>(result), nullptr);
  EXPECT_EQ(result->TypeName, "Integer");
  EXPECT_EQ(result->TypeCode, tcInteger);
  EXPECT_EQ(p->RefItem, nullptr);
  EXPECT_EQ(p->LocalSession->ItemCount(), 0);
}

TEST_F(ProcFixture, FunctionWithoutResultYieldsEmptyAndProcedureYieldsNull) {
  TfsProcVariable* f = MakeRoutine("F", true);
  f->ResultVariable()->Value = Int(9);  // left over from an earlier call
  // The stale 9 must not leak out: the result is cleared before the body runs, so a body that
  // assigns nothing yields Empty.
  EXPECT_TRUE(f->GetValue().IsEmpty());
  TfsProcVariable* p = MakeRoutine("P", false);
  bool ran = false;
  AddAction(*p->LocalSession->ProgramStatement, [&] { ran = true; });
  EXPECT_TRUE(p->GetValue().IsNull());
  EXPECT_TRUE(ran);
  p->SetValue(Int(1));  // read-only: nothing happens
  EXPECT_TRUE(p->Value.IsNull());
}

TEST_F(ProcFixture, ExitEndsOnlyTheRoutine) {
  TfsProcVariable* f = MakeRoutine("F", true);
  TfsScript& local = *f->LocalSession;
  TfsStatement& body = *local.ProgramStatement;
  AddAction(body, [&] { f->ResultVariable()->SetValue(Int(1)); });
  body.AddStatement(std::make_unique<TfsExitStmt>(&local));
  AddAction(body, [&] { f->ResultVariable()->SetValue(Int(2)); });
  int after = 0;
  // Call binds parameter 0, so the parameter must exist by the time this statement runs; adding it
  // later in the test is enough because nothing runs before Execute.
  AddAction(*declaring.ProgramStatement, [&] { after = Call(f, Int(0)).AsInteger(); });
  AddAction(*declaring.ProgramStatement, [&] { after += 10; });
  f->AddParam(std::make_unique<TfsParamItem>("x", false, false, "Integer", tcInteger));
  declaring.Execute();
  // The exit skips the assignment of 2, so the call gives 1, and the next outer statement adds 10.
  // Had the exit spread to the declaring script, the value would have stayed 1.
  EXPECT_EQ(after, 11);
  EXPECT_FALSE(local.ExitFlag);
  EXPECT_FALSE(f->Executing);
}

TEST_F(ProcFixture, UnconsumedBreakStopsAtTheCall) {
  TfsProcVariable* p = MakeRoutine("P", false);
  TfsScript& local = *p->LocalSession;
  local.ProgramStatement->AddStatement(std::make_unique<TfsBreakStmt>(&local));
  p->GetValue();
  // A break with no loop to consume it is cleared when the call ends, and the calling script never
  // sees it.
  EXPECT_FALSE(local.BreakFlag);
  EXPECT_FALSE(declaring.BreakFlag);
}

TEST_F(ProcFixture, ErrorInTheBodyRestoresTheMarkerAndFlags) {
  TfsProcVariable* p = MakeRoutine("P", false);
  TfsScript& local = *p->LocalSession;
  AddAction(*local.ProgramStatement, [&] {
    // Raised just before the throw, so it can only be cleared on the exception path.
    local.ContinueFlag = true;
    throw Exception("boom");
  });
  p->Executing = false;
  EXPECT_THROW(p->GetValue(), Exception);
  EXPECT_FALSE(p->Executing);
  EXPECT_FALSE(local.ContinueFlag);
}

TEST_F(ProcFixture, RecursiveFactorialKeepsEachActivationsLocals) {
  TfsProcVariable* fact = MakeRoutine("Fact", true);
  TfsParamItem* n = AddParam(fact, "n");
  TfsScript& local = *fact->LocalSession;
  // An ordinary local beside the parameter, to show that both survive the inner call.
  TfsVariable* keep = local.AddItem("keep", std::make_unique<TfsVariable>("keep", "Integer", tcInteger));
  std::vector<int> keptAfterCall;
  AddAction(*local.ProgramStatement, [&] {
    const int value = n->GetValue().AsInteger();
    if (value <= 1) {
      fact->ResultVariable()->SetValue(Int(1));
      // The innermost activation returns before the recording step, so n = 1 adds no entry.
      return;
    }
    keep->SetValue(Int(value * 100));
    const Variant inner = Call(fact, Int(value - 1));
    // The inner activation has written its own value to the same item by now, so the expected
    // number appears only if the restore worked.
    keptAfterCall.push_back(keep->GetValue().AsInteger());
    EXPECT_EQ(n->GetValue(), Int(value));
    fact->ResultVariable()->SetValue(Int(value) * inner);
  });
  EXPECT_EQ(Call(fact, Int(5)), Int(120));
  // Entries are added as the calls unwind, the deepest first: n = 2 records 200 and n = 5 records
  // 500 last.
  EXPECT_EQ(keptAfterCall, (std::vector<int>{200, 300, 400, 500}));
  EXPECT_FALSE(fact->Executing);
}

TEST_F(ProcFixture, RecursionRestoresLocalsWhenTheInnerCallFails) {
  TfsProcVariable* f = MakeRoutine("F", true);
  TfsParamItem* n = AddParam(f, "n");
  TfsScript& local = *f->LocalSession;
  TfsStringVariable* text =
      local.AddItem("text", std::make_unique<TfsStringVariable>("text", "String", tcString));
  bool sawOwnValues = false;
  AddAction(*local.ProgramStatement, [&] {
    if (n->GetValue().AsInteger() == 0) {
      // Overwrites the item the outer activation set to "outer"; the argument 0 has likewise
      // replaced its 1.
      text->SetValue(Variant("inner"));
      throw Exception("inner failed");
    }
    text->SetValue(Variant("outer"));
    try {
      Call(f, Int(0));
    } catch (const Exception&) {
      // Checked inside the handler, so the restore must be complete before the exception arrives
      // here.
      sawOwnValues = text->Text() == "outer" && n->GetValue() == Int(1);
    }
  });
  Call(f, Int(1));
  EXPECT_TRUE(sawOwnValues);
}

TEST_F(ProcFixture, SaveLocalsTakesVariablesAndParametersInNameOrder) {
  TfsProcVariable* f = MakeRoutine("F", true);
  TfsParamItem* b = AddParam(f, "b");
  TfsScript& local = *f->LocalSession;
  TfsVariable* a = local.AddItem("a", std::make_unique<TfsVariable>("a", "", tcVariant));
  // This unnamed item is neither a variable nor a parameter, so it must be left out of the saved
  // set.
  local.AddItem("", std::make_unique<test::TLambdaItem>([] { return Variant(); }));
  a->Value = Int(1);
  b->Value = Int(2);
  f->ResultVariable()->Value = Int(3);
  TfsSavedLocals saved;
  f->SaveLocals(saved);
  ASSERT_EQ(saved.size(), 3u);
  // The parameter b was added before a, so this order comes from the names and not from insertion.
  EXPECT_EQ(saved[0].first, a);
  EXPECT_EQ(saved[1].first, b);
  EXPECT_EQ(saved[2].first, f->ResultVariable());
  a->Value = Int(0);
  b->Value = Int(0);
  // Needs no routine, since each saved entry carries the item it belongs to.
  TfsProcVariable::RestoreLocals(saved);
  EXPECT_EQ(a->Value, Int(1));
  EXPECT_EQ(b->Value, Int(2));
}

}  // namespace
}  // namespace qor
