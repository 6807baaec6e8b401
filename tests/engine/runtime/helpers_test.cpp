/*
 * Drives the script engine's helper items by hand and checks what they read from and write to
 * their targets. The usual path is to point a helper at its target through ParentRef or
 * ParentValue, put indexes or arguments into its parameters, and then call GetValue or SetValue.
 * Array and string helpers change the variable behind ParentRef, property helpers reach fields of
 * a host object, and method helpers pass the call on to a C++ callback. Host objects travel inside
 * Variants as integer references, made by ObjectToRef and turned back by RefToObject. The property
 * and class tests share a fixture with two registered classes, while the others build their own
 * items.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/helpers.h"
#include "engine/runtime/script.h"
#include "platform/class_builder.h"
#include "platform/exceptions.h"
#include "platform/object_registry.h"

namespace qor {
namespace {

Variant Int(int32_t v) { return Variant(v); }

// Ownership of the new parameter passes to the helper, so the returned pointer is borrowed and
// must not be deleted.
TfsParamItem* IndexParam(TfsCustomVariable& helper, const std::string& name, bool optional) {
  return helper.AddParam(std::make_unique<TfsParamItem>(name, false, optional, "Integer", tcInteger));
}

// --- Array helper -----------------------------------------------------------------------

TEST(ArrayHelper, TwoDimensionalElementOfTheVariablesOwnArray) {
  TfsVariable v("v", "Variant", tcVariant);
  // Bounds come in low/high pairs, one pair per dimension: 0..2 by 0..3 gives 3 x 4 elements, and
  // {1, 2} is inside both ranges.
  v.Value = Variant::ArrayCreate({0, 2, 0, 3});
  // Taken before the write, so that a write through the helper that leaked into shared array
  // storage would show up in this copy.
  const Variant copyBefore = v.Value;
  TfsArrayHelper h("", "Variant", tcVariant);
  IndexParam(h, "i", false);
  IndexParam(h, "j", false);
  h.ParentRef = &v;
  h.Param(0)->SetValue(Int(1));
  h.Param(1)->SetValue(Int(2));
  h.SetValue(Variant("here"));
  EXPECT_EQ(v.Value.ArrayGet({1, 2}), Variant("here"));
  EXPECT_EQ(h.GetValue(), Variant("here"));
  EXPECT_TRUE(copyBefore.ArrayGet({1, 2}).IsEmpty());  // value semantics kept
  // Index 4 is one past the second dimension's high bound of 3, so the read must raise instead of
  // returning a neighbouring element.
  h.Param(1)->SetValue(Int(4));
  EXPECT_THROW(h.GetValue(), EVariantBadIndexError);
}

// One helper with a required and two optional indexes serves arrays of one to three dimensions.
// The array decides how many indexes count: with two dimensions, i = 1 and j = 2 select the
// element and k = 3 is ignored.
TEST(ArrayHelper, GeneralFormIndexesByTheArraysDimensions) {
  TfsArrayHelper h("__ArrayHelper", "", tcVariant);
  IndexParam(h, "i", false);
  IndexParam(h, "j", true);
  IndexParam(h, "k", true);
  for (int dims = 1; dims <= 3; ++dims) {
    std::vector<int32_t> bounds;
    // Adds the pair 1..3 for each dimension, so the indexes 1, 2 and 3 used below are in range
    // wherever they apply.
    for (int d = 0; d < dims; ++d) bounds.insert(bounds.end(), {1, 3});
    TfsVariable v("v", "Variant", tcVariant);
    v.Value = Variant::ArrayCreate(bounds);
    h.ParentRef = &v;
    // The indexes are set once per pass. SetValue has to leave them in place, because GetValue
    // reads the same element afterwards without setting them again.
    for (int k = 0; k < 3; ++k) h.Param(k)->SetValue(Int(k + 1));
    h.SetValue(Int(dims));
    std::vector<int32_t> index = {1, 2, 3};
    // Keeps as many leading indexes as the array has dimensions, for example {1, 2} when dims is
    // 2, since ArrayGet is given one index per dimension.
    index.resize(static_cast<size_t>(dims));
    EXPECT_EQ(v.Value.ArrayGet(index), Int(dims)) << dims;
    EXPECT_EQ(h.GetValue(), Int(dims)) << dims;
  }
}

// A parent that holds no array is not an error here: reading yields Null, and writing is silently
// dropped, leaving the 5 in place.
TEST(ArrayHelper, NoArrayReadsNullAndIsNotWritten) {
  TfsVariable v("v", "Variant", tcVariant);
  v.Value = Int(5);
  TfsArrayHelper h("", "", tcVariant);
  IndexParam(h, "i", false);
  h.ParentRef = &v;
  h.Param(0)->SetValue(Int(0));
  EXPECT_TRUE(h.GetValue().IsNull());
  h.SetValue(Int(9));
  EXPECT_EQ(v.Value, Int(5));
}

// --- String helper ----------------------------------------------------------------------

TEST(StringHelper, ReadsAndReplacesACharacterOfTheParentValue) {
  TfsVariable v("v", "Variant", tcVariant);
  v.Value = Variant("abc");
  // The constructor supplies the name, the type and the single index parameter, so no parameter
  // has to be added before Param(0) is used.
  TfsStringHelper h;
  EXPECT_EQ(h.Name, "__StringHelper");
  EXPECT_EQ(h.TypeCode, tcChar);
  EXPECT_EQ(h.RequiredParamCount(), 1);
  h.ParentRef = &v;
  h.ParentValue = v.Value;
  // Character positions count from 1, so index 2 of "abc" is "b".
  h.Param(0)->SetValue(Int(2));
  EXPECT_EQ(h.GetValue(), Variant("b"));
  // One character replaces one character: just the "X" of "XYZ" is used, and the length of the
  // text stays 3.
  h.SetValue(Variant("XYZ"));
  EXPECT_EQ(v.Value, Variant("aXc"));
}

TEST(StringHelper, IndexOutsideOrEmptyReplacementIsAnError) {
  TfsVariable v("v", "Variant", tcVariant);
  TfsStringHelper h;
  h.ParentRef = &v;
  h.ParentValue = Variant("abc");
  // The two nearest positions outside the valid range 1..3 of "abc"; reading and writing must both
  // refuse them.
  for (int index : {0, 4}) {
    h.Param(0)->SetValue(Int(index));
    EXPECT_THROW(h.GetValue(), ERangeError) << index;
    EXPECT_THROW(h.SetValue(Variant("x")), ERangeError) << index;
  }
  // The index is valid this time, so the error can come only from the replacement, which has no
  // first character to store.
  h.Param(0)->SetValue(Int(1));
  EXPECT_THROW(h.SetValue(Variant("")), ERangeError);
}

// --- Host classes and property helpers --------------------------------------------------

const TEnumTypeInfo& ColorType() {
  // A function-local static gives the enumeration one descriptor that lives until the program
  // ends, so the reference stays valid for the class registration. The ordinals follow the list:
  // ckRed is 0, ckGreen 1, ckBlue 2.
  static const TEnumTypeInfo type{"TColorKind", {"ckRed", "ckGreen", "ckBlue"}};
  return type;
}

// Host class with a field for each property kind under test. The fields are public so that the
// tests can compare them directly with what went through the helpers.
class TWidget : public TComponent {
  QOR_CLASS(TWidget, TComponent)
 public:
  explicit TWidget(TComponent* owner = nullptr) : TComponent(owner) {}
  int32_t Width = 0;
  char Letter = 'a';
  bool Visible = false;
  int Color = 0;
  int Style = 0;
  double Ratio = 0;
  std::string Caption;
  Variant Data;
  TWidget* Child = nullptr;
  int64_t Big = 0;
  int32_t Fixed = 3;
  // Published as an event below, yet it must not turn up among the script class's members.
  std::function<void()> OnClick;
};
// The order here differs from the name order in which the script class lists its members, so the
// member test can tell sorting from plain registration order. Name and Tag are not listed because
// they come from TComponent.
QOR_IMPLEMENT_CLASS(TWidget,
                    .IntegerProp("Width", &TWidget::Width)
                    .CharProp("Letter", &TWidget::Letter)
                    .BooleanProp("Visible", &TWidget::Visible)
                    .EnumProp("Color", ColorType(), &TWidget::Color)
                    .SetProp("Style", "TColorSet", ColorType(), &TWidget::Style)
                    .FloatProp("Ratio", &TWidget::Ratio)
                    .StringProp("Caption", &TWidget::Caption)
                    .VariantProp("Data", &TWidget::Data)
                    .ObjectProp<TWidget>("Child", &TWidget::Child)
                    .Int64Prop("Big", &TWidget::Big)
                    .IntegerProp("Fixed", &TWidget::Fixed, ReadOnly)
                    .EventProp("OnClick", "TNotifyEvent", &TWidget::OnClick));

// Adds no properties of its own, so whatever a script finds on it is inherited.
class TSpecialWidget : public TWidget {
  QOR_CLASS(TSpecialWidget, TWidget)
 public:
  explicit TSpecialWidget(TComponent* owner = nullptr) : TWidget(owner) {}
};
QOR_IMPLEMENT_CLASS(TSpecialWidget, );

// The Variant carries a reference number and not ownership, so the object has to outlive its use
// through the reference.
Variant RefOf(const TObject& o) { return Variant::FromInt64Fit(ObjectToRef(&o)); }

// Registers both classes anew for each test, the second naming the first as its ancestor.
struct ClassFixture : ::testing::Test {
  ClassFixture() {
    widgetClass = script.RegisterHostClass(TWidget::StaticClassInfo(), "TComponent");
    specialClass = script.RegisterHostClass(TSpecialWidget::StaticClassInfo(), "TWidget");
  }
  // Binds the member's helper to the given object and returns it. The helper belongs to the class
  // and is shared, so a later call with the same name rebinds it to another object. EXPECT is used
  // because ASSERT needs a function returning void.
  TfsCustomVariable* Prop(const char* name, const TObject& object) {
    TfsCustomVariable* member = widgetClass->FindMember(name);
    auto* helper = dynamic_cast<TfsCustomHelper*>(member);
    EXPECT_NE(helper, nullptr) << name;
    if (helper != nullptr) helper->ParentValue = RefOf(object);
    return member;
  }
  TfsScript script;
  TfsClassVariable* widgetClass;
  TfsClassVariable* specialClass;
};

TEST_F(ClassFixture, MembersArePropertyHelpersByKindInNameOrderWithoutEvents) {
  struct Case {
    const char* name;
    TfsTypeCode code;
    const char* typeName;
  };
  // Sorted by name. Several kinds share a type code and differ in type name alone: Int64 and
  // Integer are both tcInteger, and the set property is tcEnum like the enumeration.
  const Case expected[] = {
      {"Big", tcInteger, "Int64"},         {"Caption", tcString, "String"},
      {"Child", tcClass, "TWidget"},       {"Color", tcEnum, "TColorKind"},
      {"Data", tcVariant, "Variant"},      {"Fixed", tcInteger, "Integer"},
      {"Letter", tcChar, "Char"},          {"Name", tcString, "String"},
      {"Ratio", tcFloat, "Double"},        {"Style", tcEnum, "TColorSet"},
      {"Tag", tcInteger, "Integer"},       {"Visible", tcBoolean, "Boolean"},
      {"Width", tcInteger, "Integer"},
  };
  // Has to stop the test on a mismatch, because the loop uses the member count to index the
  // expected table.
  ASSERT_EQ(widgetClass->MemberCount(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < widgetClass->MemberCount(); ++i) {
    const Case& c = expected[i];
    TfsCustomVariable* m = widgetClass->Member(i);
    EXPECT_EQ(m->Name, c.name);
    EXPECT_EQ(m->TypeCode, c.code) << c.name;
    EXPECT_EQ(m->TypeName, c.typeName) << c.name;
    auto* helper = dynamic_cast<TfsPropertyHelper*>(m);
    ASSERT_NE(helper, nullptr) << c.name;
    EXPECT_EQ(helper->ClassRef, TWidget::StaticClassInfo());
    EXPECT_TRUE(helper->IsPublished);
  }
  // Lookup ignores case, as the "WIDTH" lookup in the next test shows, so the null here means that
  // the event is absent and not that it is spelled differently.
  EXPECT_EQ(widgetClass->FindMember("onclick"), nullptr);
  EXPECT_EQ(widgetClass->TypeCode, tcClass);
  EXPECT_EQ(widgetClass->TypeName, "TWidget");
  // The one optional parameter is what lets a class be called like a function, with an object to
  // cast or with nothing to allocate a new one.
  EXPECT_EQ(widgetClass->ParamCount(), 1);
  EXPECT_EQ(widgetClass->RequiredParamCount(), 0);
}

TEST_F(ClassFixture, MemberLookupGoesUpTheAncestors) {
  EXPECT_EQ(specialClass->MemberCount(), widgetClass->MemberCount());
  // Built outside the script and stripped of its members, so a hit can come only from the
  // ancestor, which is found by the name "TWidget" through Session. The result must be the very
  // item that the registered class holds.
  TfsClassVariable bare(TSpecialWidget::StaticClassInfo(), "TWidget");
  bare.Session = &script;
  bare.Members.Clear();
  EXPECT_EQ(bare.FindMember("WIDTH"), widgetClass->FindMember("Width"));
  EXPECT_EQ(bare.FindMember("Nothing"), nullptr);
}

TEST_F(ClassFixture, PropertiesReadByKind) {
  TWidget w;
  TWidget child;
  w.Width = 12;
  w.Letter = 'q';
  w.Visible = true;
  w.Color = 2;
  w.Style = 5;
  w.Ratio = 0.25;
  w.Caption = "cap";
  w.Data = Variant("d");
  w.Child = &child;
  // Needs more than 32 bits, so a read that went through a 32-bit integer would lose the value.
  w.Big = int64_t{1} << 40;
  struct Case {
    const char* name;
    Variant value;
  };
  const Case cases[] = {
      {"Width", Int(12)},         {"Letter", Variant("q")},    {"Visible", Variant(true)},
      {"Color", Int(2)},          {"Style", Int(5)},           {"Ratio", Variant(0.25)},
      {"Caption", Variant("cap")}, {"Data", Variant("d")},     {"Child", RefOf(child)},
      {"Big", Variant(int64_t{1} << 40)},
  };
  for (const Case& c : cases) {
    const Variant v = Prop(c.name, w)->GetValue();
    // The type is compared as well as the value, so a property delivered as another numeric kind
    // does not pass unnoticed.
    EXPECT_EQ(v.VType(), c.value.VType()) << c.name;
    EXPECT_EQ(v, c.value) << c.name;
  }
  w.Visible = false;
  EXPECT_EQ(Prop("Visible", w)->GetValue(), Variant(false));
}

TEST_F(ClassFixture, PropertiesWrittenByKind) {
  TWidget w;
  TWidget child;
  // Most of these writes need a conversion: the text "34" becomes 34, "xyz" gives its first
  // character, the integer 2 becomes 2.0 and the integer 7 becomes "7".
  Prop("Width", w)->SetValue(Variant("34"));
  Prop("Letter", w)->SetValue(Variant("xyz"));
  Prop("Ratio", w)->SetValue(Int(2));
  Prop("Caption", w)->SetValue(Int(7));
  Prop("Data", w)->SetValue(Variant(1.5));
  Prop("Child", w)->SetValue(RefOf(child));
  Prop("Color", w)->SetValue(Int(1));
  EXPECT_EQ(w.Width, 34);
  EXPECT_EQ(w.Letter, 'x');
  EXPECT_EQ(w.Ratio, 2.0);
  EXPECT_EQ(w.Caption, "7");
  EXPECT_EQ(w.Data, Variant(1.5));
  EXPECT_EQ(w.Child, &child);
  EXPECT_EQ(w.Color, 1);
  // The field starts out false, so writing true and then false shows that both values really
  // arrive.
  Prop("Visible", w)->SetValue(Variant(true));
  EXPECT_TRUE(w.Visible);
  Prop("Visible", w)->SetValue(Variant(false));
  EXPECT_FALSE(w.Visible);
  Prop("Fixed", w)->SetValue(Int(99));  // read-only property: left alone
  EXPECT_EQ(w.Fixed, 3);
  // An empty text has no first character to take, which is reported as a property error.
  EXPECT_THROW(Prop("Letter", w)->SetValue(Variant("")), EPropertyError);
}

// Null and reference 0 both mean "no object": reading gives Null, while writing raises. A nonzero
// number that belongs to no known object raises even when read.
TEST_F(ClassFixture, PropertyOfNoObject) {
  auto* width = dynamic_cast<TfsPropertyHelper*>(widgetClass->FindMember("Width"));
  width->ParentValue = Variant::Null();
  EXPECT_TRUE(width->GetValue().IsNull());
  width->ParentValue = Int(0);
  EXPECT_TRUE(width->GetValue().IsNull());
  EXPECT_THROW(width->SetValue(Int(1)), EAccessViolation);
  width->ParentValue = Int(123456789);  // never handed out
  EXPECT_THROW(width->GetValue(), EAccessViolation);
}

TEST_F(ClassFixture, ClassUsedAsFunctionCastsOrAllocates) {
  TWidget w;
  widgetClass->Param(0)->SetValue(RefOf(w));
  EXPECT_EQ(widgetClass->GetValue(), RefOf(w));
  // The call resets its argument to Null, so the next call without one allocates instead of
  // casting the earlier object again.
  EXPECT_TRUE(widgetClass->Param(0)->Value.IsNull());
  const Variant fresh = widgetClass->GetValue();
  TObject* created = RefToObject(fresh.AsInt64());
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->ClassInfo(), TWidget::StaticClassInfo());
  EXPECT_NE(created, &w);
  // The new instance belongs to the caller, so the test has to free it.
  delete created;
}

// --- Method helpers ---------------------------------------------------------------------

TEST(MethodHelper, DeclarationGivesNameTypeAndParameters) {
  TfsScript s;
  // Has to precede the parsing, because an unregistered type name would get the class type code.
  s.RegisterType("Integer", tcInteger);
  TfsMethodHelper h("macrofunction Twice(var A: Integer; B: Integer = 1): Integer", &s);
  EXPECT_EQ(h.Name, "Twice");
  EXPECT_EQ(h.UpperName(), "TWICE");
  EXPECT_EQ(h.TypeCode, tcInteger);
  EXPECT_TRUE(h.IsMacro);
  EXPECT_TRUE(h.ReadOnly);
  EXPECT_EQ(h.ParamCount(), 2);
  EXPECT_TRUE(h.Param(0)->IsVarParam);
  EXPECT_EQ(h.Syntax, "macrofunction Twice(var A: Integer; B: Integer = 1): Integer");
  // The argument 1 selects the first dimension; two parameters occupy elements 0..1, hence a high
  // bound of 1. A method without parameters gets no array at all.
  EXPECT_EQ(h.ParamArray.ArrayHighBound(1), 1);
  TfsMethodHelper none("procedure Nothing", &s);
  EXPECT_FALSE(none.ParamArray.IsArray());
}

// With neither callback set, a call is still allowed and yields 0.
TEST(MethodHelper, WithoutEventsTheResultIsZero) {
  TfsScript s;
  TfsMethodHelper h("function F: Integer", &s);
  EXPECT_EQ(h.GetValue(), Int(0));
}

TEST(MethodHelper, CallEventReadsAndWritesParametersThroughTheHelper) {
  TfsScript s;
  s.RegisterType("Integer", tcInteger);
  TfsMethodHelper h("procedure Swap(var A, B: Integer)", &s);
  // A marker that is never dereferenced. It differs from null, so finding null afterwards proves
  // that the callback ran and was given no object.
  TObject* seenInstance = reinterpret_cast<TObject*>(1);
  h.OnCall = [&](TObject* instance, const TClassInfo*, Variant&, TfsMethodHelper* caller,
                 const std::string& name) {
    seenInstance = instance;
    EXPECT_EQ(name, "SWAP");
    // Saved first because the next line overwrites parameter 0. The values 1 and 2 end up as 2 and
    // 1.
    const Variant a = caller->GetParam(0);
    caller->SetParam(0, caller->ParamValue(1));
    caller->SetParam(1, a);
    EXPECT_TRUE(caller->GetParam(2).IsEmpty());  // the set-value buffer
  };
  h.Param(0)->SetValue(Int(1));
  h.Param(1)->SetValue(Int(2));
  h.ParentValue = Variant::Null();
  h.GetValue();
  EXPECT_EQ(seenInstance, nullptr);
  EXPECT_EQ(h.Param(0)->Value, Int(2));
  EXPECT_EQ(h.Param(1)->Value, Int(1));
}

TEST(MethodHelper, ArrayCallEventCopiesReferenceParametersBack) {
  TfsScript s;
  s.RegisterType("Integer", tcInteger);
  TfsMethodHelper h("function Bump(var A: Integer; B: Integer): Integer", &s);
  h.OnCallArray = [](TObject*, const TClassInfo*, Variant& result, Variant& params,
                     const std::string&) {
    // The sum is taken before the elements are overwritten, so the result is 1 + 2 = 3.
    result = params.ArrayGet({0}) + params.ArrayGet({1});
    params.ArrayPut({0}, Int(100));
    params.ArrayPut({1}, Int(200));
  };
  h.Param(0)->SetValue(Int(1));
  h.Param(1)->SetValue(Int(2));
  EXPECT_EQ(h.GetValue(), Int(3));
  EXPECT_EQ(h.Param(0)->Value, Int(100));  // by reference: copied back
  EXPECT_TRUE(h.Param(1)->Value.IsEmpty());  // by value: emptied after the call
}

// The callback changes its array element to 5 and then throws. Copying back happens only after a
// normal return, so the parameter keeps its 1.
TEST(MethodHelper, ErrorOfTheEventPassesAndCopiesNothingBack) {
  TfsScript s;
  s.RegisterType("Integer", tcInteger);
  TfsMethodHelper h("procedure P(var A: Integer)", &s);
  h.OnCallArray = [](TObject*, const TClassInfo*, Variant&, Variant& params, const std::string&) {
    params.ArrayPut({0}, Int(5));
    throw EConvertError("bad");
  };
  h.Param(0)->SetValue(Int(1));
  EXPECT_THROW(h.GetValue(), EConvertError);
  EXPECT_EQ(h.Param(0)->Value, Int(1));
}

TEST(MethodHelper, MethodOfAClassGetsTheParentObject) {
  TfsScript s;
  TfsMethodHelper h("procedure Go", &s);
  h.ClassRef = TWidget::StaticClassInfo();
  TWidget w;
  TObject* seen = nullptr;
  const TClassInfo* seenClass = nullptr;
  h.OnCall = [&](TObject* instance, const TClassInfo* cls, Variant&, TfsMethodHelper*,
                 const std::string&) {
    seen = instance;
    seenClass = cls;
  };
  // The reference is resolved before the callback runs, so the callback receives the object itself
  // together with the class from ClassRef.
  h.ParentValue = RefOf(w);
  h.GetValue();
  EXPECT_EQ(seen, &w);
  EXPECT_EQ(seenClass, TWidget::StaticClassInfo());
}

}  // namespace
}  // namespace qor
