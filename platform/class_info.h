#pragma once
// Class information: class names, ancestry, instance allocation, published properties
// (read and written by name) and published methods (looked up by name).
//
// A class describes itself once through TClassBuilder (platform/class_builder.h); the
// description is immutable afterwards and lives until the class library's use ends
// (TClassLibraryUse below).

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class TObject;
class TComponent;
class TClassInfo;
class Variant;

// Kinds of published properties.
enum TTypeKind : uint8_t {
    tkUnknown,
    tkInteger,      // 32-bit integer
    tkChar,         // 8-bit character
    tkEnumeration,  // ordinal of an enumeration type (Boolean included)
    tkFloat,        // floating point
    tkString,       // short string
    tkSet,          // set: bit mask, bit i = element of ordinal i
    tkClass,        // object reference
    tkMethod,       // event (method pointer)
    tkWChar,        // wide character
    tkLString,      // the engine's 8-bit string
    tkWString,      // wide string
    tkVariant,      // Variant
    tkInt64,        // 64-bit integer
};

inline bool IsCharKind(TTypeKind k) noexcept { return k == tkChar || k == tkWChar; }
inline bool IsStringKind(TTypeKind k) noexcept { return k == tkString || k == tkLString || k == tkWString; }
// Kinds read and written as an integer: the ordinal, the set's bits, the object reference.
inline bool IsOrdinalKind(TTypeKind k) noexcept {
    return k == tkInteger || k == tkChar || k == tkWChar || k == tkEnumeration || k == tkSet || k == tkClass ||
           k == tkInt64;
}

// An enumeration type: its name and its value names, ordinal 0 first.
struct TEnumTypeInfo {
    std::string Name;
    std::vector<std::string> Values;

    // The name of an ordinal; empty when out of range.
    std::string_view ValueName(int64_t ordinal) const noexcept;
    // The ordinal of a name (no case); -1 when absent.
    int ValueOf(std::string_view name) const noexcept;
};

// The type "Boolean" with the values False and True.
const TEnumTypeInfo& BooleanTypeInfo();

// An event value: the handler object the property holds (for example a std::function),
// opaque to everything but the class that declared the event.
using TMethodValue = std::any;

// A published method: called with the object and two opaque arguments whose meaning is
// agreed between the caller and the class (the Xtra framework passes its argument list and
// its call state).
using PublishedMethod = void (*)(TObject* self, void* arg1, void* arg2);

// Accessors of a property. Only those of the property's kind are set; a missing setter
// makes the property read-only.
struct TPropAccessors {
    // tkInteger, tkChar, tkWChar, tkEnumeration, tkSet, tkInt64: the ordinal value.
    std::function<int64_t(const TObject&)> GetOrd;
    std::function<void(TObject&, int64_t)> SetOrd;
    // tkClass: the object.
    std::function<TObject*(const TObject&)> GetObject;
    std::function<void(TObject&, TObject*)> SetObject;
    // tkFloat.
    std::function<double(const TObject&)> GetFloat;
    std::function<void(TObject&, double)> SetFloat;
    // string kinds.
    std::function<std::string(const TObject&)> GetStr;
    std::function<void(TObject&, const std::string&)> SetStr;
    // tkVariant.
    std::function<Variant(const TObject&)> GetVariant;
    std::function<void(TObject&, const Variant&)> SetVariant;
    // tkMethod.
    std::function<TMethodValue(const TObject&)> GetMethod;
    std::function<void(TObject&, const TMethodValue&)> SetMethod;
};

// A published property.
class TPropInfo {
public:
    TPropInfo(std::string name, TTypeKind kind, std::string typeName, TPropAccessors access);

    const std::string& Name() const noexcept { return name_; }
    TTypeKind Kind() const noexcept { return kind_; }
    // "Integer", "Char", "Double", "String", "Variant", "Int64"; the enumeration's or set's
    // type name; the class name of an object property; the event's type name.
    const std::string& TypeName() const;
    // Enumeration: its type. Set: the type of its elements. Else null.
    const TEnumTypeInfo* EnumType() const noexcept { return enumType_; }
    // Object property: the class of the property. Else null.
    const TClassInfo* PropClass() const;
    bool IsWritable() const noexcept;
    const TPropAccessors& Access() const noexcept { return access_; }

    // Used when the property is declared.
    void SetEnumType(const TEnumTypeInfo* type) noexcept { enumType_ = type; }
    void SetPropClass(const TClassInfo* (*classFn)()) noexcept { propClassFn_ = classFn; }

private:
    std::string name_;
    TTypeKind kind_;
    std::string typeName_;
    const TEnumTypeInfo* enumType_ = nullptr;
    const TClassInfo* (*propClassFn_)() = nullptr;  // resolved on use: classes may refer to themselves
    TPropAccessors access_;
};

// A published method entry.
struct TMethodEntry {
    std::string Name;
    PublishedMethod Code;
};

// Description of a class.
class TClassInfo {
public:
    // Creates an instance; a component gets the owner, other objects ignore it.
    // The caller owns the result unless the owner does.
    using Allocator = TObject* (*)(TComponent* owner);

    TClassInfo(std::string name, const TClassInfo* parent, Allocator create, std::vector<TPropInfo> properties,
               std::vector<TMethodEntry> methods);
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const std::string& Name() const noexcept { return name_; }
    const TClassInfo* Parent() const noexcept { return parent_; }
    // True when this class is the given one or descends from it.
    bool InheritsFrom(const TClassInfo* ancestor) const noexcept;

    Allocator Creator() const noexcept { return create_; }
    // A new instance; raises for a class without an allocator.
    TObject* CreateInstance(TComponent* owner = nullptr) const;

    // This class's own properties and methods, in declaration order.
    const std::vector<TPropInfo>& OwnProperties() const noexcept { return ownProperties_; }
    const std::vector<TMethodEntry>& OwnMethods() const noexcept { return ownMethods_; }

    // Every property of the class and its ancestors, sorted by name (no case); a property
    // that a descendant declares again appears once, as the descendant's.
    const std::vector<const TPropInfo*>& PropList() const noexcept { return propList_; }
    // A property by name (no case), through the ancestry; null when absent.
    const TPropInfo* FindProperty(std::string_view name) const noexcept;
    // A published method by name (no case), through the ancestry; null when absent.
    PublishedMethod FindMethod(std::string_view name) const noexcept;

private:
    std::string name_;
    const TClassInfo* parent_;
    Allocator create_;
    std::vector<TPropInfo> ownProperties_;
    std::vector<TMethodEntry> ownMethods_;
    std::vector<const TPropInfo*> propList_;     // sorted by name
    std::vector<const TMethodEntry*> methodList_;  // sorted by name
};

// Enters a class into the registry of classes by name and keeps it while the class library
// is in use (below). A later class of the same name hides the earlier one from FindClassInfo.
const TClassInfo* RegisterClassInfo(std::unique_ptr<TClassInfo> info);
// A registered class by name (no case); null when absent.
const TClassInfo* FindClassInfo(std::string_view name) noexcept;

namespace class_info_detail {
// Counts the source files that use the class library: one instance per file, made before
// that file's own static objects and destroyed after them. When the last one goes (program
// exit, or the unloading of the library that holds the code), the registry of classes is
// freed and so is the object handle table, at once when no object is left, else when the
// last one is freed.
class TClassLibraryUse {
public:
    TClassLibraryUse() noexcept;
    ~TClassLibraryUse();
    TClassLibraryUse(const TClassLibraryUse&) = delete;
    TClassLibraryUse& operator=(const TClassLibraryUse&) = delete;
};
static const TClassLibraryUse classLibraryUse;
}  // namespace class_info_detail

// Property access by property information. Each raises EPropertyError when the property's
// kind does not fit the call, or when writing a read-only property.
const TPropInfo* GetPropInfo(const TObject& object, std::string_view name) noexcept;
int64_t GetOrdProp(const TObject& object, const TPropInfo& prop);  // tkClass: the object reference
void SetOrdProp(TObject& object, const TPropInfo& prop, int64_t value);
TObject* GetObjectProp(const TObject& object, const TPropInfo& prop);
void SetObjectProp(TObject& object, const TPropInfo& prop, TObject* value);
double GetFloatProp(const TObject& object, const TPropInfo& prop);
void SetFloatProp(TObject& object, const TPropInfo& prop, double value);
std::string GetStrProp(const TObject& object, const TPropInfo& prop);  // character kinds: one character
void SetStrProp(TObject& object, const TPropInfo& prop, const std::string& value);
Variant GetVariantProp(const TObject& object, const TPropInfo& prop);
void SetVariantProp(TObject& object, const TPropInfo& prop, const Variant& value);
TMethodValue GetMethodProp(const TObject& object, const TPropInfo& prop);
void SetMethodProp(TObject& object, const TPropInfo& prop, const TMethodValue& value);

// Property access by name through Variant values: integer kinds and enumerations as their
// ordinal (Integer, or Int64 for tkInt64), sets as the bit mask (Integer), objects as the
// object reference (Integer), characters as a one-character string, floats as Double, string
// kinds as String, Variant unchanged. Event properties are reached through
// Get/SetMethodProp only. Raises EPropertyError for an unknown or unfit property.
Variant GetPropValue(const TObject& object, std::string_view name);
void SetPropValue(TObject& object, std::string_view name, const Variant& value);

}  // namespace qor
