/*
 * Checks that classes, properties and methods can be found by name at run time and used on live
 * objects. A probe component publishes properties of many kinds and two methods; its descendant
 * declares one property and one method again, so a test can see whose entry a lookup returned. The
 * tests first look at the class records themselves, then move values through the properties as
 * variants, ordinals, references or event handlers, and last call methods through the addresses
 * found. Refused access is tested as closely as accepted access, often with a check that the
 * object kept its old value.
 */
#include "platform/class_info.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/class_builder.h"
#include "platform/exceptions.h"
#include "platform/object.h"
#include "platform/object_registry.h"
#include "platform/variant.h"

namespace qor {
namespace {

// The order must match the names in kProbeColor, because properties carry the ordinal: writing 1
// has to give pcGreen, and ValueName(1) has to give "pcGreen".
enum class TProbeColor { pcRed, pcGreen, pcBlue };
// The Color property refers to this very object, not to a copy, and a test compares the addresses.
// It must therefore live as long as the class record that points to it.
const TEnumTypeInfo kProbeColor{"TProbeColor", {"pcRed", "pcGreen", "pcBlue"}};
const TEnumTypeInfo kProbeStyle{"TProbeStyle", {"psBold", "psItalic", "psUnderline"}};
using TProbeEvent = std::function<void(TObject* sender)>;

class TRttiProbe : public TComponent {
    QOR_CLASS(TRttiProbe, TComponent)
public:
    explicit TRttiProbe(TComponent* owner = nullptr) : TComponent(owner) {}

    int Count() const { return count_; }
    void SetCount(int value) { count_ = value; }
    int Doubled() const { return count_ * 2; }

    // The starting values matter to the tests: a refused write to Letter must leave 'a' behind,
    // and a refused write to Color must leave pcRed.
    char Letter = 'a';
    TProbeColor Color = TProbeColor::pcRed;
    bool Enabled = false;
    uint32_t Styles = 0;
    double Ratio = 0;
    std::string Title;
    Variant Data;
    TRttiProbe* Next = nullptr;
    int64_t Big = 0;
    TProbeEvent OnChange;

    // Published method: counts the call and names the object.
    void Ping(void* counter, void* text) {
        // Both arguments arrive untyped and unchecked, so the caller must pass a real int and a
        // real std::string. A null for either would be dereferenced.
        ++*static_cast<int*>(counter);
        *static_cast<std::string*>(text) = "ping " + Name();
    }

private:
    // Private, so the Count property has to go through the getter and setter, unlike the
    // properties bound straight to a public field.
    int count_ = 0;
};

// Each entry ties a published name to an accessor pair or a field. Doubled is given a getter
// alone, which is what makes it read-only. Ping is passed as a template argument, while Touch is a
// lambda that receives the object as its first parameter; callers use both in the same way, with
// the object and two untyped pointers.
QOR_IMPLEMENT_CLASS(TRttiProbe,
                    .IntegerProp("Count", &TRttiProbe::Count, &TRttiProbe::SetCount)
                    .IntegerProp("Doubled", &TRttiProbe::Doubled)
                    .CharProp("Letter", &TRttiProbe::Letter)
                    .EnumProp("Color", kProbeColor, &TRttiProbe::Color)
                    .BooleanProp("Enabled", &TRttiProbe::Enabled)
                    .SetProp("Styles", "TProbeStyles", kProbeStyle, &TRttiProbe::Styles)
                    .FloatProp("Ratio", &TRttiProbe::Ratio)
                    .StringProp("Title", &TRttiProbe::Title)
                    .VariantProp("Data", &TRttiProbe::Data)
                    .ObjectProp<TRttiProbe>("Next", &TRttiProbe::Next)
                    .Int64Prop("Big", &TRttiProbe::Big)
                    .EventProp("OnChange", "TProbeEvent", &TRttiProbe::OnChange)
                    .Method<&TRttiProbe::Ping>("Ping")
                    .Method("Touch", [](TObject* self, void* counter, void*) {
                        *static_cast<int*>(counter) += 10;
                        // The cast is unchecked and relies on the caller passing a TRttiProbe or a
                        // descendant. The 7 shows afterwards that the call reached the right
                        // object.
                        static_cast<TRttiProbe*>(self)->SetCount(7);
                    }));

// Inherits the Title field yet publishes Heading under that name, so an instance holds two strings
// and only the lookup decides which one "Title" reaches.
class TRttiProbeChild : public TRttiProbe {
    QOR_CLASS(TRttiProbeChild, TRttiProbe)
public:
    using TRttiProbe::TRttiProbe;

    std::string Heading;

    // Hides the inherited Ping rather than overriding it, since neither is virtual. Which one runs
    // through the class record depends on the entry found. It adds 100 where the ancestor adds 1,
    // so the counter tells them apart. It is registered as "ping" in lower case and still replaces
    // "Ping", because method names ignore case.
    void Ping(void* counter, void* text) {
        *static_cast<int*>(counter) += 100;
        *static_cast<std::string*>(text) = "child ping";
    }
};

// Title is declared again, reaching another field; Ping is replaced.
QOR_IMPLEMENT_CLASS(TRttiProbeChild,
                    .StringProp("Title", &TRttiProbeChild::Heading)
                    .Method<&TRttiProbeChild::Ping>("ping"));

// A class counts as its own ancestor, the relation runs upwards only, and a null ancestor gives
// false instead of failing. TForm and TDataModule both descend from TComponent but not from each
// other.
TEST(ClassInfo, DescendsFrom) {
    const TClassInfo* child = TRttiProbeChild::StaticClassInfo();
    const TClassInfo* probe = TRttiProbe::StaticClassInfo();
    for (const TClassInfo* ancestor : {child, probe, TComponent::StaticClassInfo(),
                                       TPersistent::StaticClassInfo(), TObject::StaticClassInfo()})
        EXPECT_TRUE(child->InheritsFrom(ancestor)) << ancestor->Name();
    EXPECT_FALSE(probe->InheritsFrom(child));
    EXPECT_FALSE(child->InheritsFrom(TForm::StaticClassInfo()));
    EXPECT_FALSE(child->InheritsFrom(nullptr));
    EXPECT_FALSE(TForm::StaticClassInfo()->InheritsFrom(TDataModule::StaticClassInfo()));
    EXPECT_TRUE(TDataModule::StaticClassInfo()->InheritsFrom(TComponent::StaticClassInfo()));
    EXPECT_EQ(child->Parent(), probe);
    EXPECT_EQ(TObject::StaticClassInfo()->Parent(), nullptr);

    // Held through the root type on purpose: the name and the class record must come from the
    // object's real class, not from the type of the pointer.
    std::unique_ptr<TObject> object = std::make_unique<TRttiProbeChild>();
    EXPECT_EQ(object->ClassName(), "TRttiProbeChild");
    EXPECT_EQ(object->ClassInfo(), child);
    EXPECT_TRUE(object->InheritsFrom(probe));
}

// Lookup ignores case, and both an unknown name and an empty one give null.
TEST(ClassInfo, RegistryFindsClassesByNameWithoutCase) {
    struct Case {
        const char* name;
        const TClassInfo* expected;
    };
    const Case cases[] = {
        {"TObject", TObject::StaticClassInfo()},       {"tcomponent", TComponent::StaticClassInfo()},
        {"TFORM", TForm::StaticClassInfo()},           {"TDataModule", TDataModule::StaticClassInfo()},
        {"TPersistent", TPersistent::StaticClassInfo()}, {"trttiprobechild", TRttiProbeChild::StaticClassInfo()},
        {"TRttiProbe", TRttiProbe::StaticClassInfo()}, {"TNoSuchClass", nullptr},
        {"", nullptr},
    };
    // Compares addresses, so the registry has to hand back the same record that StaticClassInfo
    // returns and not an equal copy.
    for (const Case& c : cases) EXPECT_EQ(FindClassInfo(c.name), c.expected) << c.name;
}

TEST(ClassInfo, AllocatesInstances) {
    TComponent owner;
    // The new object is attached to the owner passed in and is freed with it, which is why the
    // test does not delete it.
    TObject* created = TRttiProbeChild::StaticClassInfo()->CreateInstance(&owner);
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), created);
    EXPECT_EQ(created->ClassName(), "TRttiProbeChild");
    EXPECT_EQ(static_cast<TComponent*>(created)->Owner(), &owner);

    // With no owner nobody else frees the instance, so the caller has to take it over, here with a
    // unique_ptr.
    std::unique_ptr<TObject> plain(TObject::StaticClassInfo()->CreateInstance());
    EXPECT_EQ(plain->ClassName(), "TObject");
    std::unique_ptr<TObject> form(FindClassInfo("TForm")->CreateInstance(nullptr));
    EXPECT_EQ(form->ClassName(), "TForm");
}

// The list has 14 names: the probe's twelve plus Name and Tag from further up. Title is declared
// by both the probe and its child but must appear once.
TEST(ClassInfo, PropertyListIsSortedAndIncludesAncestors) {
    std::vector<std::string> names;
    for (const TPropInfo* p : TRttiProbeChild::StaticClassInfo()->PropList()) names.push_back(p->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Big", "Color", "Count", "Data", "Doubled", "Enabled", "Letter",
                                               "Name", "Next", "OnChange", "Ratio", "Styles", "Tag", "Title"}));
    // Title is the child's only own property, hence index 0. The lookup has to stop at this entry
    // and not go on to the ancestor's.
    EXPECT_EQ(TRttiProbeChild::StaticClassInfo()->FindProperty("title"),
              &TRttiProbeChild::StaticClassInfo()->OwnProperties()[0]);
}

TEST(ClassInfo, PropertyKindsAndTypeNames) {
    // Each row gives the expected kind, type name, enumeration record and writability of one
    // property. A Boolean is an enumeration with its own record, and Name shows that inherited
    // properties are described in the same way.
    struct Case {
        const char* name;
        TTypeKind kind;
        const char* typeName;
        const TEnumTypeInfo* enumType;
        bool writable;
    };
    const Case cases[] = {
        {"Count", tkInteger, "Integer", nullptr, true},
        {"Doubled", tkInteger, "Integer", nullptr, false},
        {"Letter", tkChar, "Char", nullptr, true},
        {"Color", tkEnumeration, "TProbeColor", &kProbeColor, true},
        {"Enabled", tkEnumeration, "Boolean", &BooleanTypeInfo(), true},
        {"Styles", tkSet, "TProbeStyles", &kProbeStyle, true},
        {"Ratio", tkFloat, "Double", nullptr, true},
        {"Title", tkLString, "String", nullptr, true},
        {"Data", tkVariant, "Variant", nullptr, true},
        {"Next", tkClass, "TRttiProbe", nullptr, true},
        {"Big", tkInt64, "Int64", nullptr, true},
        {"OnChange", tkMethod, "TProbeEvent", nullptr, true},
        {"Name", tkLString, "String", nullptr, true},
    };
    TRttiProbe probe;
    for (const Case& c : cases) {
        const TPropInfo* prop = GetPropInfo(probe, c.name);
        ASSERT_NE(prop, nullptr) << c.name;
        EXPECT_EQ(prop->Kind(), c.kind) << c.name;
        EXPECT_EQ(prop->TypeName(), c.typeName) << c.name;
        // An address comparison again: BooleanTypeInfo() has to return the same object on each
        // call for the Enabled row to hold.
        EXPECT_EQ(prop->EnumType(), c.enumType) << c.name;
        EXPECT_EQ(prop->IsWritable(), c.writable) << c.name;
    }
    EXPECT_EQ(GetPropInfo(probe, "Next")->PropClass(), TRttiProbe::StaticClassInfo());
    EXPECT_EQ(GetPropInfo(probe, "nosuch"), nullptr);
}

TEST(ClassInfo, ReadsAndWritesEveryDataKindByName) {
    // The value written and the value read back may differ, since a write converts to the type of
    // the property. "12" becomes 12 in Count, "xyz" keeps only its first character in Letter, 5
    // becomes 1 in Enabled, and 7 becomes "7" in Title. The 1 << 40 row needs more than 32 bits,
    // so a narrowing step on the way would show.
    struct Case {
        const char* name;
        Variant written;
        Variant read;
        uint16_t readType;
    };
    const Case cases[] = {
        {"Count", Variant(41), Variant(41), varInteger},
        {"count", Variant("12"), Variant(12), varInteger},
        {"Letter", Variant("xyz"), Variant("x"), varString},
        {"Letter", Variant("\xE9"), Variant("\xE9"), varString},
        {"Color", Variant(2), Variant(2), varInteger},
        {"Enabled", Variant(true), Variant(1), varInteger},
        {"Enabled", Variant(5), Variant(1), varInteger},
        {"Enabled", Variant(false), Variant(0), varInteger},
        {"Styles", Variant(5), Variant(5), varInteger},
        {"Ratio", Variant(2.5), Variant(2.5), varDouble},
        {"Ratio", Variant(3), Variant(3.0), varDouble},
        {"Title", Variant("hello"), Variant("hello"), varString},
        {"Title", Variant(7), Variant("7"), varString},
        {"Data", Variant("any"), Variant("any"), varString},
        {"Data", Variant::Null(), Variant::Null(), varNull},
        {"Big", Variant(int64_t{1} << 40), Variant(int64_t{1} << 40), varInt64},
        {"Tag", Variant(-3), Variant(-3), varInteger},
        {"Name", Variant("Probe1"), Variant("Probe1"), varString},
    };
    for (const Case& c : cases) {
        // A fresh probe for each row keeps a value left by an earlier row from making a later one
        // pass.
        TRttiProbe probe;
        SetPropValue(probe, c.name, c.written);
        const Variant read = GetPropValue(probe, c.name);
        // The type is checked apart from the value: the integer 3 written to Ratio has to come
        // back as a double, and Data has to keep the type it was given.
        EXPECT_EQ(read.VType(), c.readType) << c.name;
        EXPECT_TRUE(read == c.read) << c.name << ": " << read.ToStr();
    }
}

// Looks at the C++ members after writing by name, so a getter and setter that merely agree with
// each other are not enough. Doubled has to follow Count, giving 18 for 9.
TEST(ClassInfo, WritesReachTheObject) {
    TRttiProbe probe;
    SetPropValue(probe, "Count", Variant(9));
    SetPropValue(probe, "Color", Variant(1));
    SetPropValue(probe, "Enabled", Variant(true));
    SetPropValue(probe, "Styles", Variant(6));
    SetPropValue(probe, "Letter", Variant("Q"));
    EXPECT_EQ(probe.Count(), 9);
    EXPECT_EQ(GetPropValue(probe, "Doubled").AsInteger(), 18);
    EXPECT_EQ(probe.Color, TProbeColor::pcGreen);
    EXPECT_TRUE(probe.Enabled);
    EXPECT_EQ(probe.Styles, 6u);
    EXPECT_EQ(probe.Letter, 'Q');
    // Now the other way round: the field is set directly and read through the typed accessors. A
    // character comes back from GetOrdProp as its ordinal.
    probe.Ratio = 0.25;
    EXPECT_EQ(GetFloatProp(probe, *GetPropInfo(probe, "Ratio")), 0.25);
    EXPECT_EQ(GetOrdProp(probe, *GetPropInfo(probe, "Letter")), 'Q');
}

// An object property travels in a variant as an integer reference, which is looked up again on
// writing. That lookup lets a dead reference or one to the wrong class be refused before the
// pointer is stored.
TEST(ClassInfo, ObjectPropertiesTravelAsReferences) {
    TRttiProbe probe, other;
    SetPropValue(probe, "Next", Variant(static_cast<int32_t>(ObjectToRef(&other))));
    EXPECT_EQ(probe.Next, &other);
    const Variant read = GetPropValue(probe, "Next");
    EXPECT_EQ(read.VType(), varInteger);
    EXPECT_EQ(RefToObject(read.AsInteger()), &other);
    EXPECT_EQ(GetObjectProp(probe, *GetPropInfo(probe, "Next")), &other);

    SetPropValue(probe, "Next", Variant(0));
    EXPECT_EQ(probe.Next, nullptr);
    EXPECT_EQ(GetPropValue(probe, "Next").AsInteger(), 0);
    // Puts an object back first, so that the empty variant on the next line has something to
    // clear. Both 0 and an empty variant mean no object.
    SetPropValue(probe, "Next", Variant(static_cast<int32_t>(other.Ref())));
    SetPropValue(probe, "Next", Variant());
    EXPECT_EQ(probe.Next, nullptr);

    int64_t stale;
    {
        TRttiProbe gone;
        // Only the number outlives the block. The object is destroyed at the closing brace, and
        // its reference must stop resolving from then on.
        stale = gone.Ref();
    }
    EXPECT_THROW(SetPropValue(probe, "Next", Variant(static_cast<int32_t>(stale))), EAccessViolation);
    EXPECT_THROW(SetPropValue(probe, "Next", Variant(424242)), EAccessViolation);
    TComponent wrongClass;
    // The object is alive, but it is a plain TComponent while Next needs a TRttiProbe, so the
    // error is a failed cast and not an access violation.
    EXPECT_THROW(SetPropValue(probe, "Next", Variant(static_cast<int32_t>(wrongClass.Ref()))), EInvalidCast);
    // Next was null before the three refused writes and must still be null, which shows that
    // checking comes before storing.
    EXPECT_EQ(probe.Next, nullptr);
}

TEST(ClassInfo, EventsHoldOpaqueHandlers) {
    TRttiProbe probe;
    const TPropInfo& onChange = *GetPropInfo(probe, "OnChange");
    TObject* seen = nullptr;
    // The lambda is wrapped in TProbeEvent first because any_cast matches the exact type held. A
    // bare lambda would be stored under its own closure type and would not be recognised as this
    // event.
    SetMethodProp(probe, onChange, TMethodValue(TProbeEvent([&](TObject* sender) { seen = sender; })));
    ASSERT_TRUE(probe.OnChange);
    probe.OnChange(&probe);
    EXPECT_EQ(seen, &probe);

    TMethodValue read = GetMethodProp(probe, onChange);
    auto* handler = std::any_cast<TProbeEvent>(&read);
    ASSERT_NE(handler, nullptr);
    seen = nullptr;
    (*handler)(nullptr);
    EXPECT_EQ(seen, nullptr);

    TRttiProbe copy;
    // The handler is copied, not tied to the probe it was read from. The copy still writes to the
    // same local variable, so seen must outlive both objects' use of it.
    SetMethodProp(copy, onChange, read);
    copy.OnChange(&copy);
    EXPECT_EQ(seen, &copy);

    // A value of another type is refused, while an empty one clears the event. Variants cannot
    // carry a handler at all, so the by-name calls below throw for reading and for writing.
    EXPECT_THROW(SetMethodProp(probe, onChange, TMethodValue(42)), EPropertyError);
    SetMethodProp(probe, onChange, TMethodValue());
    EXPECT_FALSE(probe.OnChange);
    EXPECT_THROW(GetPropValue(probe, "OnChange"), EPropertyError);
    EXPECT_THROW(SetPropValue(probe, "OnChange", Variant(1)), EPropertyError);
}

TEST(ClassInfo, RefusesUnfitAccess) {
    TRttiProbe probe;
    try {
        GetPropValue(probe, "Nope");
        // Reached only if the call above did not throw; FAIL then ends the whole test.
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "Property Nope does not exist");
    }
    try {
        SetPropValue(probe, "Doubled", Variant(1));
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "Property Doubled is read-only");
    }
    EXPECT_THROW(SetPropValue(probe, "Nope", Variant(1)), EPropertyError);
    // An empty string has no first character to store, so the write is refused instead of storing
    // a zero character.
    EXPECT_THROW(SetPropValue(probe, "Letter", Variant("")), EPropertyError);
    EXPECT_EQ(probe.Letter, 'a');
    // TProbeColor has the ordinals 0 to 2, so 3 is the first value past the end and -1 the last
    // one before the start.
    for (int bad : {-1, 3, 100}) EXPECT_THROW(SetPropValue(probe, "Color", Variant(bad)), ERangeError) << bad;
    EXPECT_EQ(probe.Color, TProbeColor::pcRed);
    // The typed accessors do not convert between kinds: a float is not read as an ordinal, nor a
    // string as a float. Text that is no number fails in the variant conversion instead, and so
    // raises another exception class.
    EXPECT_THROW(GetOrdProp(probe, *GetPropInfo(probe, "Ratio")), EPropertyError);
    EXPECT_THROW(GetFloatProp(probe, *GetPropInfo(probe, "Title")), EPropertyError);
    EXPECT_THROW(GetVariantProp(probe, *GetPropInfo(probe, "Count")), EPropertyError);
    EXPECT_THROW(SetPropValue(probe, "Count", Variant("abc")), EVariantTypeCastError);
}

TEST(ClassInfo, DescendantRedeclaresAProperty) {
    TRttiProbeChild child;
    SetPropValue(child, "Title", Variant("heading"));
    EXPECT_EQ(child.Heading, "heading");
    EXPECT_EQ(child.Title, "");
    // Even through a reference to the base class, the lookup starts at the object's real class and
    // finds the redeclared Title, so it reads Heading.
    TRttiProbe& asBase = child;
    EXPECT_EQ(GetPropValue(asBase, "TITLE").AsString(), "heading");
    SetPropValue(child, "Count", Variant(3));
    EXPECT_EQ(child.Count(), 3);
}

// The counter runs through the whole test and shows which body ran: 1 after the probe's Ping, 101
// after the child's, 111 after Touch.
TEST(ClassInfo, PublishedMethodsAreFoundByNameThroughTheAncestry) {
    TRttiProbeChild child;
    child.SetName("Kid");
    TRttiProbe probe;
    probe.SetName("Base");
    int counter = 0;
    std::string text;

    PublishedMethod ping = probe.MethodAddress("PING");
    ASSERT_NE(ping, nullptr);
    // The address is not bound to an object, so the instance has to be passed again as the first
    // argument.
    ping(&probe, &counter, &text);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(text, "ping Base");

    PublishedMethod childPing = child.MethodAddress("ping");
    ASSERT_NE(childPing, nullptr);
    childPing(&child, &counter, &text);
    EXPECT_EQ(counter, 101);
    EXPECT_EQ(text, "child ping");

    PublishedMethod touch = TRttiProbeChild::StaticClassInfo()->FindMethod("touch");
    ASSERT_NE(touch, nullptr);
    // Touch is declared on the probe and found through the child. It ignores its third parameter,
    // so null is allowed here, which it would not be for Ping.
    touch(&child, &counter, nullptr);
    EXPECT_EQ(counter, 111);
    EXPECT_EQ(child.Count(), 7);

    EXPECT_EQ(child.MethodAddress("Pong"), nullptr);
    EXPECT_EQ(child.MethodAddress(""), nullptr);
    // The search goes up the ancestry and not down, so a method published by a descendant stays
    // unknown to TComponent.
    EXPECT_EQ(TComponent::StaticClassInfo()->FindMethod("Ping"), nullptr);
}

TEST(ClassInfo, FormAndComponentProperties) {
    TForm form;
    SetPropValue(form, "Caption", Variant("Main"));
    EXPECT_EQ(form.Caption(), "Main");
    EXPECT_EQ(GetPropValue(form, "caption").AsString(), "Main");
    SetPropValue(form, "Name", Variant("Form1"));
    EXPECT_EQ(form.Name(), "Form1");
    // The name starts with a digit and is refused by the component's own check. That exception has
    // to pass through the property call unchanged.
    EXPECT_THROW(SetPropValue(form, "Name", Variant("1bad")), EComponentError);
}

// An ordinal outside the range gives an empty name, and an unknown name gives -1, so neither
// lookup throws. Names are matched without case.
TEST(EnumTypeInfo, NamesAndOrdinals) {
    EXPECT_EQ(kProbeColor.ValueName(1), "pcGreen");
    EXPECT_EQ(kProbeColor.ValueName(3), "");
    EXPECT_EQ(kProbeColor.ValueName(-1), "");
    EXPECT_EQ(kProbeColor.ValueOf("PCBLUE"), 2);
    EXPECT_EQ(kProbeColor.ValueOf("pcPink"), -1);
    EXPECT_EQ(BooleanTypeInfo().Name, "Boolean");
    EXPECT_EQ(BooleanTypeInfo().ValueOf("true"), 1);
}

}  // namespace
}  // namespace qor
