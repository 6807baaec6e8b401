/*
 * Holds the run-time side of class information: it merges each class's properties and methods with
 * its parent's into sorted lookup lists, keeps registered classes in a registry, and reads or
 * writes properties through stored accessors. A class must be built after its parent, because its
 * lists start as copies of the parent's lists of pointers. Access by name finds the property
 * first, then picks the typed accessor call from the property's kind. The registry owns the class
 * descriptions, and a count of users decides when it is freed.
 */
#include "platform/class_info.h"

#include <algorithm>
#include <unordered_map>

#include "platform/class_builder.h"
#include "platform/exceptions.h"
#include "platform/object.h"
#include "platform/object_registry.h"
#include "platform/text_compare.h"
#include "platform/variant.h"

namespace qor {

namespace {

bool NameLess(std::string_view a, std::string_view b) noexcept { return AnsiCompareText(a, b) < 0; }

// Binary search in a list of entries sorted by name (no case).
template <class Ptr>
Ptr FindSorted(const std::vector<Ptr>& list, std::string_view name, std::string_view (*nameOf)(Ptr)) noexcept {
    // The list must be sorted with the same NameLess, or the search can miss entries. lower_bound
    // gives the first entry not less than the name, which may be a different, greater name, so
    // equality is tested separately.
    auto it = std::lower_bound(list.begin(), list.end(), name,
                               [nameOf](Ptr entry, std::string_view key) { return NameLess(nameOf(entry), key); });
    if (it != list.end() && AnsiSameText(nameOf(*it), name)) return *it;
    return nullptr;
}

std::string_view PropName(const TPropInfo* p) { return p->Name(); }
std::string_view MethodName(const TMethodEntry* m) { return m->Name; }

// The ancestors' entries, overridden by this class's own entries of the same name, sorted.
template <class T, class NameFn>
std::vector<const T*> MergeSorted(const std::vector<const T*>& inherited, const std::vector<T>& own, NameFn nameOf) {
    // Copies pointers, not entries, so the parent's entries must outlive this list. With inherited
    // Caption and Width and own width and Align, the result is Align, Caption, width, where width
    // points to the own entry.
    std::vector<const T*> result = inherited;
    for (const T& entry : own) {
        // The search also covers own entries added earlier in this loop, so of two own entries
        // with the same name the later one wins.
        auto same = std::find_if(result.begin(), result.end(),
                                 [&](const T* e) { return AnsiSameText(nameOf(e), nameOf(&entry)); });
        if (same != result.end())
            *same = &entry;
        else
            result.push_back(&entry);
    }
    // Sorting waits until all entries are merged, since new ones are appended at the end.
    // FindSorted relies on this order.
    std::stable_sort(result.begin(), result.end(),
                     [nameOf](const T* a, const T* b) { return NameLess(nameOf(a), nameOf(b)); });
    return result;
}

[[noreturn]] void RaiseUnknownProperty(std::string_view name) {
    throw EPropertyError("Property " + std::string(name) + " does not exist");
}

[[noreturn]] void RaiseInvalidType(const TPropInfo& prop) {
    throw EPropertyError("Invalid property type: " + prop.TypeName());
}

[[noreturn]] void RaiseReadOnly(const TPropInfo& prop) {
    throw EPropertyError("Property " + prop.Name() + " is read-only");
}

template <class F>
const F& Getter(const TPropInfo& prop, const F& get) {
    // An empty accessor shows that the property is of another kind: GetFloatProp on an Integer
    // property finds no GetFloat and raises "Invalid property type: Integer".
    if (!get) RaiseInvalidType(prop);
    return get;
}

template <class F, class G>
const F& Setter(const TPropInfo& prop, const F& set, const G& get) {
    // The getter is tested first to tell two errors apart: no getter means the wrong kind for this
    // call, while a getter without a setter means a read-only property.
    if (!get) RaiseInvalidType(prop);
    if (!set) RaiseReadOnly(prop);
    return set;
}

const TPropInfo& PropByName(const TObject& object, std::string_view name) {
    const TPropInfo* prop = GetPropInfo(object, name);
    if (prop == nullptr) RaiseUnknownProperty(name);
    return *prop;
}

// The vector owns the descriptions and the map only points to them. A class whose name is
// registered again therefore stays alive for its descendants and for pointers already handed out.
struct ClassRegistry {
    std::vector<std::unique_ptr<TClassInfo>> classes;
    std::unordered_map<std::string, const TClassInfo*> byUpperName;
};

// Made on first use, freed when the last file using the class library is done
// (TClassLibraryUse): classes stay valid while the static objects of every such file,
// freed during exit in any order, are destroyed.
ClassRegistry* registryOfClasses = nullptr;
// Has a constant initial value, so it is already zero when the first TClassLibraryUse constructor
// runs, whatever the order in which files are initialized.
int classLibraryUsers = 0;

ClassRegistry& Registry() {
    // Classes register while static objects are being initialized, possibly before this file's
    // own, so the registry is made on demand.
    if (registryOfClasses == nullptr) registryOfClasses = new ClassRegistry;
    return *registryOfClasses;
}

std::string UpperName(std::string_view name) {
    std::string upper(name);
    // Goes through unsigned char so that codes 128 to 255 are not passed as negative numbers where
    // char is signed.
    for (char& c : upper) c = static_cast<char>(AnsiFoldUpper(static_cast<unsigned char>(c)));
    return upper;
}

}  // namespace

// ---- enumeration types

std::string_view TEnumTypeInfo::ValueName(int64_t ordinal) const noexcept {
    // The range is tested on the 64-bit value before the cast to size_t, so a negative ordinal
    // cannot turn into a large index.
    if (ordinal < 0 || ordinal >= static_cast<int64_t>(Values.size())) return {};
    return Values[static_cast<size_t>(ordinal)];
}

int TEnumTypeInfo::ValueOf(std::string_view name) const noexcept {
    for (size_t i = 0; i < Values.size(); ++i)
        if (AnsiSameText(Values[i], name)) return static_cast<int>(i);
    return -1;
}

const TEnumTypeInfo& BooleanTypeInfo() {
    // There is one object for the whole program, and SetPropValue recognizes Boolean properties by
    // its address. A separate type with the same values would be treated as an ordinary
    // enumeration.
    static const TEnumTypeInfo type{"Boolean", {"False", "True"}};
    return type;
}

// ---- properties

TPropInfo::TPropInfo(std::string name, TTypeKind kind, std::string typeName, TPropAccessors access)
    : name_(std::move(name)), kind_(kind), typeName_(std::move(typeName)), access_(std::move(access)) {}

const std::string& TPropInfo::TypeName() const {
    // Object properties are declared with an empty type name, so the name comes from the
    // property's class.
    if (const TClassInfo* cls = PropClass()) return cls->Name();
    return typeName_;
}

// Calls the stored function only when asked. Resolving it during declaration would re-enter the
// initialization of StaticClassInfo for a class with a property of its own type.
const TClassInfo* TPropInfo::PropClass() const { return propClassFn_ != nullptr ? propClassFn_() : nullptr; }

bool TPropInfo::IsWritable() const noexcept {
    return access_.SetOrd || access_.SetObject || access_.SetFloat || access_.SetStr || access_.SetVariant ||
           access_.SetMethod;
}

// ---- classes

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent, Allocator create,
                       std::vector<TPropInfo> properties, std::vector<TMethodEntry> methods)
    : name_(std::move(name)),
      parent_(parent),
      create_(create),
      ownProperties_(std::move(properties)),
      ownMethods_(std::move(methods)) {
    static const std::vector<const TPropInfo*> noProps;
    static const std::vector<const TMethodEntry*> noMethods;
    // Must use the member ownProperties_, not the moved-from parameter, because the list stores
    // addresses of its elements. The own vectors must never grow or be reassigned afterwards.
    propList_ = MergeSorted(parent_ ? parent_->propList_ : noProps, ownProperties_,
                            [](const TPropInfo* p) -> std::string_view { return p->Name(); });
    methodList_ = MergeSorted(parent_ ? parent_->methodList_ : noMethods, ownMethods_,
                              [](const TMethodEntry* m) -> std::string_view { return m->Name; });
}

bool TClassInfo::InheritsFrom(const TClassInfo* ancestor) const noexcept {
    // Compares descriptions by address, not by name. A null ancestor gives false, as the loop ends
    // before null is compared.
    for (const TClassInfo* c = this; c != nullptr; c = c->parent_)
        if (c == ancestor) return true;
    return false;
}

TObject* TClassInfo::CreateInstance(TComponent* owner) const {
    // The builder leaves the allocator null for abstract classes and for those constructible
    // neither from an owner nor without arguments.
    if (create_ == nullptr) throw Exception("Cannot create an instance of class " + name_);
    return create_(owner);
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const noexcept {
    return FindSorted(propList_, name, &PropName);
}

PublishedMethod TClassInfo::FindMethod(std::string_view name) const noexcept {
    const TMethodEntry* entry = FindSorted(methodList_, name, &MethodName);
    return entry != nullptr ? entry->Code : nullptr;
}

// ---- registry of classes

const TClassInfo* RegisterClassInfo(std::unique_ptr<TClassInfo> info) {
    ClassRegistry& registry = Registry();
    // The pointer is taken before the move empties info. Moving the unique_ptr does not move the
    // description, so the address stays valid.
    const TClassInfo* result = info.get();
    registry.classes.push_back(std::move(info));
    registry.byUpperName[UpperName(result->Name())] = result;
    return result;
}

const TClassInfo* FindClassInfo(std::string_view name) noexcept {
    // A lookup does not create the registry; before the first registration and after the release
    // it simply finds nothing.
    if (registryOfClasses == nullptr) return nullptr;
    const ClassRegistry& registry = *registryOfClasses;
    auto it = registry.byUpperName.find(UpperName(name));
    return it != registry.byUpperName.end() ? it->second : nullptr;
}

namespace class_info_detail {

TClassLibraryUse::TClassLibraryUse() noexcept { ++classLibraryUsers; }

TClassLibraryUse::~TClassLibraryUse() {
    // Only the last user goes further. From then on, pointers to registered class descriptions are
    // invalid.
    if (--classLibraryUsers != 0) return;
    delete registryOfClasses;
    registryOfClasses = nullptr;
    object_registry_detail::EndOfUse();
}

}  // namespace class_info_detail

// ---- property access by property information

const TPropInfo* GetPropInfo(const TObject& object, std::string_view name) noexcept {
    // The accessors made by TClassBuilder cast the object to the declaring class without a check,
    // so a property passed to the functions below must come from the object's own class or an
    // ancestor.
    return object.ClassInfo()->FindProperty(name);
}

int64_t GetOrdProp(const TObject& object, const TPropInfo& prop) {
    if (prop.Kind() == tkClass) return ObjectToRef(GetObjectProp(object, prop));
    return Getter(prop, prop.Access().GetOrd)(object);
}

void SetOrdProp(TObject& object, const TPropInfo& prop, int64_t value) {
    // Goes through SetObjectProp so that the class check in the builder's object setter also
    // applies to references.
    if (prop.Kind() == tkClass) return SetObjectProp(object, prop, RefToObject(value));
    const auto& set = Setter(prop, prop.Access().SetOrd, prop.Access().GetOrd);
    // Sets are left out because their EnumType describes the elements, not the mask: three
    // elements allow masks up to 7. For Boolean, with two values, only 0 and 1 pass.
    if (prop.Kind() == tkEnumeration && prop.EnumType() != nullptr &&
        (value < 0 || value >= static_cast<int64_t>(prop.EnumType()->Values.size())))
        throw ERangeError(kMsgRangeError);
    set(object, value);
}

TObject* GetObjectProp(const TObject& object, const TPropInfo& prop) {
    return Getter(prop, prop.Access().GetObject)(object);
}

void SetObjectProp(TObject& object, const TPropInfo& prop, TObject* value) {
    Setter(prop, prop.Access().SetObject, prop.Access().GetObject)(object, value);
}

double GetFloatProp(const TObject& object, const TPropInfo& prop) {
    return Getter(prop, prop.Access().GetFloat)(object);
}

void SetFloatProp(TObject& object, const TPropInfo& prop, double value) {
    Setter(prop, prop.Access().SetFloat, prop.Access().GetFloat)(object, value);
}

std::string GetStrProp(const TObject& object, const TPropInfo& prop) {
    if (IsCharKind(prop.Kind())) return std::string(1, static_cast<char>(GetOrdProp(object, prop)));
    return Getter(prop, prop.Access().GetStr)(object);
}

void SetStrProp(TObject& object, const TPropInfo& prop, const std::string& value) {
    if (IsCharKind(prop.Kind())) {
        if (value.empty()) throw EPropertyError("Property " + prop.Name() + " needs a character");
        // Only the first character is written. The unsigned cast keeps the ordinal within 0 to
        // 255, so byte 0xE9 is stored as 233 and not as -23.
        return SetOrdProp(object, prop, static_cast<unsigned char>(value[0]));
    }
    Setter(prop, prop.Access().SetStr, prop.Access().GetStr)(object, value);
}

Variant GetVariantProp(const TObject& object, const TPropInfo& prop) {
    return Getter(prop, prop.Access().GetVariant)(object);
}

void SetVariantProp(TObject& object, const TPropInfo& prop, const Variant& value) {
    Setter(prop, prop.Access().SetVariant, prop.Access().GetVariant)(object, value);
}

TMethodValue GetMethodProp(const TObject& object, const TPropInfo& prop) {
    return Getter(prop, prop.Access().GetMethod)(object);
}

void SetMethodProp(TObject& object, const TPropInfo& prop, const TMethodValue& value) {
    Setter(prop, prop.Access().SetMethod, prop.Access().GetMethod)(object, value);
}

// ---- property access by name through Variant values

Variant GetPropValue(const TObject& object, std::string_view name) {
    const TPropInfo& prop = PropByName(object, name);
    switch (prop.Kind()) {
        case tkInteger:
        case tkEnumeration:
        case tkSet:
        case tkClass:
            // The cast selects a 32-bit Variant; without it these kinds would produce an Int64
            // like the case below.
            return Variant(static_cast<int32_t>(GetOrdProp(object, prop)));
        case tkInt64:
            return Variant(GetOrdProp(object, prop));
        case tkChar:
        case tkWChar:
        case tkString:
        case tkLString:
        case tkWString:
            return Variant(GetStrProp(object, prop));
        case tkFloat:
            return Variant(GetFloatProp(object, prop));
        case tkVariant:
            return GetVariantProp(object, prop);
        default:
            RaiseInvalidType(prop);
    }
}

void SetPropValue(TObject& object, std::string_view name, const Variant& value) {
    const TPropInfo& prop = PropByName(object, name);
    switch (prop.Kind()) {
        case tkEnumeration:
            // Reduces the value to exactly 0 or 1, so it passes the range check in SetOrdProp.
            if (prop.EnumType() == &BooleanTypeInfo()) return SetOrdProp(object, prop, value.AsBoolean() ? 1 : 0);
            return SetOrdProp(object, prop, value.AsInteger());
        case tkInteger:
        case tkSet:
            return SetOrdProp(object, prop, value.AsInteger());
        case tkInt64:
            return SetOrdProp(object, prop, value.AsInt64());
        case tkClass:
            // An empty Variant clears the reference; other values are read as an object reference.
            return SetObjectProp(object, prop, value.IsEmpty() ? nullptr : RefToObject(value.AsInt64()));
        case tkChar:
        case tkWChar:
        case tkString:
        case tkLString:
        case tkWString:
            return SetStrProp(object, prop, value.AsString());
        case tkFloat:
            return SetFloatProp(object, prop, value.AsDouble());
        case tkVariant:
            return SetVariantProp(object, prop, value);
        default:
            // Reached for event properties, whose handlers have no Variant form here.
            RaiseInvalidType(prop);
    }
}

// ---- builder support

void RaiseInvalidPropertyObject() { throw EInvalidCast("Invalid class typecast"); }

void RaiseInvalidMethodValue(const std::string& propName) {
    throw EPropertyError("Invalid event handler for property " + propName);
}

}  // namespace qor
