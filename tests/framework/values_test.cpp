// Lingo values crossing the boundary: how each host type reads into a
// TVQValue, how each kind is written back, and lists, property lists and
// dictionaries used in place.
#include <gtest/gtest.h>

#include <cstdio>

#include "framework/values.h"
#include "tests/framework/xtra_fixture.h"

namespace qor::test {
namespace {

// Pads to six digits, so that 0x0000FF gives "0000FF", the form in which describe prints a colour.
std::string Hex6(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", v);
  return text;
}

TEST(ValueSetters, FillTheViewsOfTheirKind) {
  // Each row gives one setter and what the getters must then answer. A float's integer view drops
  // the fraction towards zero (-2.7 gives -2) and stops at the largest 32-bit integer (1e12 gives
  // 2147483647). 0.4 counts as false, because its integer view is 0.
  struct Case {
    void (*set)(TVQValue&);
    ValueKind kind;
    int32_t integer;
    double number;
    bool boolean;
  } cases[] = {
      {[](TVQValue& v) { v.SetBoolean(true); }, vkInteger, 1, 1.0, true},
      {[](TVQValue& v) { v.SetBoolean(false); }, vkInteger, 0, 0.0, false},
      {[](TVQValue& v) { v.SetInteger(-7); }, vkInteger, -7, -7.0, true},
      {[](TVQValue& v) { v.SetFloat(2.7); }, vkFloat, 2, 2.7, true},
      {[](TVQValue& v) { v.SetFloat(-2.7); }, vkFloat, -2, -2.7, true},
      {[](TVQValue& v) { v.SetFloat(0.4); }, vkFloat, 0, 0.4, false},
      {[](TVQValue& v) { v.SetFloat(1e12); }, vkFloat, 2147483647, 1e12, true},
      {[](TVQValue& v) { v.SetString("x"); }, vkString, 0, 0.0, false},
  };
  for (const Case& c : cases) {
    auto v = MakeVQ<TVQValue>();
    // The 99 makes leftovers visible: after SetString the integer view must be 0, not 99.
    v->SetInteger(99);  // every setter clears first
    c.set(*v);
    EXPECT_EQ(v->GetKind(), c.kind);
    EXPECT_EQ(v->GetInteger(), c.integer);
    EXPECT_DOUBLE_EQ(v->GetFloat(), c.number);
    EXPECT_EQ(v->GetBoolean(), c.boolean);
  }
}

TEST(ValueSetters, ClearValueDropsEveryView) {
  auto v = MakeVQ<TVQValue>();
  v->SetString("text");
  v->SetPoint({1, 2});
  EXPECT_EQ(v->GetString(), "") << "setting a point cleared the text";
  v->ClearValue();
  EXPECT_EQ(v->GetKind(), vkVoid);
  // A view that holds nothing answers its zero value, so the point {1, 2} must be gone and not
  // merely hidden by the void kind.
  EXPECT_EQ(v->GetPoint(), (TVQPoint{0, 0}));
}

using Values = XtraFixture;

// Passes one value of each host type to the Xtra's describe method and compares the start of the
// text it returns. A symbol reads as an integer with its number in the sym view as well. Host
// points and rectangles put the vertical coordinate first, so {20, 10} is described as 10,20 and
// {2, 1, 4, 3} as 1,2,3,4. Colour 5 is looked up in the host palette, while 0x1ABCDEF carries its
// own RGB in the low 24 bits.
TEST_F(Values, EachHostTypeReadsIntoItsKindAndViews) {
  IMoaMmXScript* s = NewScript();
  MoaMmSymbol foo = V().Symbol("foo");
  struct Case {
    MoaMmValue value;
    std::string expected;  // the start of describe's text
  } cases[] = {
      {V().NewInteger(-3), "kind=2 int=-3 float=-3 bool=1 sym=0 text= "},
      {V().NewSymbolValue(foo), "kind=2 int=" + std::to_string(foo) + " float=" + std::to_string(foo) +
                                    " bool=1 sym=" + std::to_string(foo) + " text= "},
      {V().NewFloat(2.7), "kind=4 int=2 float=2.7 bool=1"},
      {V().NewFloat(-2.7), "kind=4 int=-2 float=-2.7 bool=1"},
      {V().NewFloat(0.25), "kind=4 int=0 float=0.25 bool=0"},
      {V().NewString("abc"), "kind=3 int=0 float=0 bool=0 sym=0 text=abc "},
      {V().NewString(""), "kind=3 int=0 float=0 bool=0 sym=0 text= "},
      {V().NewPoint({20, 10}), "kind=6 int=0 float=0 bool=0 sym=0 text= point=10,20 "},
      {V().NewRect({2, 1, 4, 3}), "kind=5 int=0 float=0 bool=0 sym=0 text= point=0,0 rect=1,2,3,4 "},
      {V().NewColor(5), "kind=7 int=0 float=0 bool=0 sym=0 text= point=0,0 rect=0,0,0,0 color=" +
                            Hex6(HostPaletteRGB(5))},
      {V().NewColor(0x1ABCDEF), "kind=7 int=0 float=0 bool=0 sym=0 text= point=0,0 rect=0,0,0,0 color=ABCDEF"},
      {V().NewOpaque({0x11, 0x22}), "kind=9 int=0 float=0 bool=0 sym=0 text= point=0,0 rect=0,0,0,0 color=000000 "
                                    "opaque=00000011,00000022"},
      {V().NewList({}), "kind=10 "},
      {V().NewPropList({}), "kind=11 "},
      {V().NewObject(s), "kind=1 "},
      {V().NewVoid(), "kind=0 "},
      {MoaMmValue{}, "kind=0 "},
  };
  for (Case& c : cases) {
    std::string text = Call(s, test_xtra::kDescribe, {c.value});
    // Call returns the text as Lingo shows it, in quotes, so the comparison starts after the
    // opening quote. Only the length of the expected text is compared; the space that ends many of
    // the expectations proves that the last field has no further characters.
    EXPECT_EQ(text.substr(1, c.expected.size()), c.expected) << text;
  }
  Free(s);
}

// The test sends only the name of a kind; the Xtra makes the value itself, so this covers writing
// without relying on how values are read.
TEST_F(Values, EachKindIsWrittenBackAsItsHostType) {
  IMoaMmXScript* s = NewScript();
  struct Case {
    const char* kind;
    const char* lingo;
  } cases[] = {
      {"true", "1"},                  // a Boolean goes back as an integer
      {"false", "0"},
      {"float", "-2.75"},
      {"point", "point(10, 20)"},
      {"rect", "rect(1, 2, 3, 4)"},
      {"color", "rgb(18, 52, 86)"},   // the low 24 bits, marked as RGB
      {"symbol", "#madeSymbol"},
      {"opaque", "<Opaque DEADBEEF 00000007>"},
      {"string", "\"made\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Call(s, test_xtra::kMake, {V().NewString(c.kind)}), c.lingo) << c.kind;
  Free(s);
}

// Echo reads its argument and writes it back, so both directions must agree. The result need not
// have the host's original type: palette colour 9 returns as the RGB the palette gives for it, and
// 0x1102030 shows as 16, 32, 48.
TEST_F(Values, ValuesSurviveARoundTrip) {
  IMoaMmXScript* s = NewScript();
  struct Case {
    MoaMmValue value;
    std::string lingo;
  } cases[] = {
      {V().NewInteger(42), "42"},
      {V().NewFloat(1.5), "1.5"},
      {V().NewString("a b"), "\"a b\""},
      {V().NewPoint({-5, 7}), "point(7, -5)"},
      {V().NewRect({10, 20, 30, 40}), "rect(20, 10, 40, 30)"},
      {V().NewColor(0x1102030), "rgb(16, 32, 48)"},
      {V().NewColor(9), "rgb(" + std::to_string((HostPaletteRGB(9) >> 16) & 255) + ", " +
                            std::to_string((HostPaletteRGB(9) >> 8) & 255) + ", " +
                            std::to_string(HostPaletteRGB(9) & 255) + ")"},
      {V().NewSymbol("sym"), std::to_string(V().Symbol("sym"))},  // a symbol comes back as its number
      {V().NewOpaque({1, 2}), "<Opaque 00000001 00000002>"},
  };
  for (Case& c : cases) EXPECT_EQ(Call(s, test_xtra::kEcho, {c.value}), c.lingo);
  Free(s);
}

// Calls the host directly instead of through Call, which would release the result before its
// identity and reference count could be checked.
TEST_F(Values, AListComesBackAsTheSameHostList) {
  IMoaMmXScript* s = NewScript();
  MoaMmValue list = V().NewList({});
  MoaMmValue one = V().NewInteger(1);
  V().Append(list, one);
  V().Release(one);
  // The list now has two references: one is given up with the arguments below, the other is
  // released at the end of the test.
  V().AddRef(list);  // kept by the test beyond the call
  MoaMmValue result{};
  std::vector<MoaMmValue> args = {V().NewObject(s), list};
  ASSERT_EQ(host->CallMethod(s, test_xtra::kEcho, args, result), kMoaErrNone);
  EXPECT_EQ(result.word0, list.word0) << "the wrapped value itself";
  EXPECT_EQ(V().RefCount(list), 4) << "the test's two, the result's, and the wrapper the object's result value keeps";
  V().Release(result);
  // Counting down from 4: releasing the result leaves 3, the arguments 2, freeing the script 1,
  // and the test's last release ends the list.
  for (const MoaMmValue& a : args) V().Release(a);
  EXPECT_EQ(V().RefCount(list), 2) << "the object's result value keeps its list until the next call";
  Free(s);
  EXPECT_EQ(V().RefCount(list), 1);
  V().Release(list);
}

TEST_F(Values, ListsAreReadAndWrittenInPlaceFromZero) {
  IMoaMmXScript* s = NewScript();
  MoaMmValue a = V().NewInteger(10);
  MoaMmValue b = V().NewString("b");
  MoaMmValue list = V().NewList({a, b});
  V().Release(a);
  V().Release(b);
  // Call releases each argument it is given, so the list gets an extra reference per call to
  // outlive it. The list goes in front of the other arguments, and Call then puts the script
  // object before it.
  auto with = [&](MoaLong method, std::vector<MoaMmValue> more) {
    V().AddRef(list);
    more.insert(more.begin(), list);
    return Call(s, method, more);
  };
  // Indexes count from 0 here, unlike Lingo's own, so index 2 is already past the end of this list
  // of two.
  EXPECT_EQ(with(test_xtra::kListGet, {V().NewInteger(0)}), "10");
  EXPECT_EQ(with(test_xtra::kListGet, {V().NewInteger(1)}), "\"b\"");
  EXPECT_EQ(with(test_xtra::kListGet, {V().NewInteger(2)}), "\"<nil>\"") << "a host failure gives nil";
  // The result is not needed; the effect shows in the formatted list below, where 0.5 has replaced
  // the 10 at index 0.
  with(test_xtra::kListSet, {V().NewInteger(0), V().NewFloat(0.5)});
  with(test_xtra::kListAppend, {V().NewString("c")});
  EXPECT_EQ(V().Format(list), "[0.5, \"b\", \"c\"]");
  EXPECT_NE(with(test_xtra::kDescribe, {}).find("count=3"), std::string::npos);
  V().Release(list);
  Free(s);
}

TEST_F(Values, PropertyListsByNameIndexAndPosition) {
  IMoaMmXScript* s = NewScript();
  MoaMmValue prop = V().NewSymbol("width");
  MoaMmValue value = V().NewInteger(640);
  MoaMmValue plist = V().NewPropList({{prop, value}});
  V().Release(prop);
  V().Release(value);
  // As with plain lists, each call uses up one reference, so one is added first to keep the
  // property list alive for the next call.
  auto with = [&](MoaLong method, std::vector<MoaMmValue> more) {
    V().AddRef(plist);
    more.insert(more.begin(), plist);
    return Call(s, method, more);
  };
  // Names are matched as symbols, without regard to case: WIDTH finds #width.
  EXPECT_EQ(with(test_xtra::kPropGetByName, {V().NewString("WIDTH")}), "640");
  EXPECT_EQ(with(test_xtra::kPropGetByName, {V().NewString("height")}), "\"<nil>\"");
  with(test_xtra::kPropSetByName, {V().NewString("height"), V().NewInteger(480)});
  with(test_xtra::kPropSetByName, {V().NewString("width"), V().NewInteger(800)});
  EXPECT_EQ(V().Format(plist), "[#width: 800, #height: 480]") << "an absent property is added, a present one replaced";
  // Positions count from 0 as well; with two properties, 1 is the last and 2 is beyond the end.
  EXPECT_EQ(with(test_xtra::kPropName, {V().NewInteger(1)}), "\"height\"");
  EXPECT_EQ(with(test_xtra::kPropName, {V().NewInteger(2)}), "\"\"") << "empty text beyond the end";
  EXPECT_EQ(with(test_xtra::kListGet, {V().NewInteger(0)}), "\"<nil>\"") << "a property list is not a plain list";
  V().Release(plist);
  Free(s);
}

// The list wrappers used directly over the simulator's services.
TEST(ListWrappers, PropertyListItemsAreThePropertiesValues) {
  // Answers only the query for list services, and passes it on to the simulator's own values.
  // Other queries are refused.
  struct NoRouter : HostServiceRouter {
    MoaError QueryService(const MoaID& iid, void** out) override {
      if (iid == IMoaMmList::kIID) return values->ListServices()->QueryInterface(&IMoaUnknown::kIID, out);
      return kMoaErrNoInterface;
    }
    void Problem(const std::string& text) override { ADD_FAILURE() << text; }
    HostValues* values = nullptr;
  } router;
  HostValues values(router);
  // The router and the values need each other. HostValues takes the router when it is built, so
  // the pointer back can be set only afterwards, and no list service may be asked for before this
  // line.
  router.values = &values;
  {
    MoaMmValue k = values.NewSymbol("k");
    MoaMmValue v = values.NewString("v");
    MoaMmValue plist = values.NewPropList({{k, v}});
    auto wrapper = MakeVQ<TVQPropertyList>(values.ValueServices(), plist);
    EXPECT_EQ(values.RefCount(plist), 2) << "the wrapper holds a reference of its own";
    EXPECT_EQ(wrapper->Count(), 1);
    EXPECT_EQ(wrapper->GetItem(0)->GetString(), "v");
    // The list has one entry, so index 1 gives an empty pointer rather than a value of kind void.
    EXPECT_FALSE(wrapper->GetItem(1));
    EXPECT_EQ(wrapper->GetBySymbol(values.Symbol("K"))->GetString(), "v");
    auto number = MakeVQ<TVQValue>();
    number->SetInteger(5);
    // Only the value at the position changes; the key #k stays, as the formatted list shows.
    wrapper->SetItem(0, number.get());
    EXPECT_EQ(values.Format(plist), "[#k: 5]");
    // Dropping the wrapper must give back exactly the one reference it took, leaving the test's
    // own.
    wrapper.reset();
    EXPECT_EQ(values.RefCount(plist), 1);
    for (const MoaMmValue& x : {k, v, plist}) values.Release(x);
  }
  EXPECT_EQ(values.LiveCount(), 0u);
}

// Before registration the Xtra has no dictionary to open, and the method answers <nil>. Afterwards
// a missing key answers <absent>, and found text is put in brackets, so that an empty entry ("[]")
// can be told from a missing one.
TEST_F(Values, TheXtrasOwnRegistryDictionaryIsFoundAfterRegistration) {
  IMoaMmXScript* unregistered = NewScript();
  EXPECT_EQ(Call(unregistered, test_xtra::kDictGet, {V().NewString("k")}), "\"<nil>\"");
  Free(unregistered);

  // The script used afterwards is a new one, created when the registry entries already exist.
  ASSERT_EQ(host->Register(), kMoaErrNone);
  IMoaMmXScript* s = NewScript();
  EXPECT_EQ(Call(s, test_xtra::kDictGet, {V().NewString("k")}), "\"<absent>\"");
  EXPECT_EQ(Call(s, test_xtra::kDictPut, {V().NewString("k"), V().NewString("text")}), "0");
  EXPECT_EQ(Call(s, test_xtra::kDictGet, {V().NewString("k")}), "\"[text]\"");
  EXPECT_EQ(Call(s, test_xtra::kDictPut, {V().NewString("e"), V().NewString("")}), "0");
  EXPECT_EQ(Call(s, test_xtra::kDictGet, {V().NewString("e")}), "\"[]\"");
  // Looks at the same dictionary from the host's side, to check the stored bytes and not just what
  // the Xtra reads back. The four characters of "text" and the terminator make 5.
  HostDict* own = host->Registry().Find(test_xtra::kRegisterClassID, IMoaRegister::kIID);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(own->Find("k"), nullptr);
  EXPECT_EQ(own->Find("k")->data.size(), 5u) << "stored with its terminator";
  Free(s);
}

TEST(Dictionary, IntegerEntriesAndMissingKeys) {
  struct Router : HostServiceRouter {
    MoaError QueryService(const MoaID&, void**) override { return kMoaErrNoInterface; }
    void Problem(const std::string& text) override { ADD_FAILURE() << text; }
  } router;
  HostDict dict(router);
  {
    auto wrapper = MakeVQ<TVQDictionary>(&dict);
    EXPECT_FALSE(wrapper->KeyExists("n"));
    // A missing key reads as 0 or as empty text without an error, so only KeyExists can tell it
    // from a stored 0 or "".
    EXPECT_EQ(wrapper->GetIntegerEntry("n"), 0);
    EXPECT_EQ(wrapper->GetStringEntry("n"), "");
    EXPECT_EQ(wrapper->PutIntegerEntry("n", -12), kMoaErrNone);
    EXPECT_TRUE(wrapper->KeyExists("n"));
    EXPECT_EQ(wrapper->GetIntegerEntry("n"), -12);
    // The failed reads above must not have created entries: the one write recorded is the integer,
    // stored as four bytes.
    ASSERT_EQ(dict.Writes().size(), 1u);
    EXPECT_EQ(dict.Writes()[0].type, kMoaDictType_Integer);
    EXPECT_EQ(dict.Writes()[0].data.size(), 4u);
    EXPECT_EQ(dict.Refs(), 1);
  }
  // The wrapper held one reference during the block and must have returned it when it was
  // destroyed.
  EXPECT_EQ(dict.Refs(), 0);
}

} // namespace
} // namespace qor::test
