#pragma once
// Declaring class information in C++.
//
//   // header
//   class TButton : public TComponent {
//       QOR_CLASS(TButton, TComponent)
//   public:
//       explicit TButton(TComponent* owner = nullptr);
//       int Width() const; void SetWidth(int);
//       void Click(void* args, void* state);
//       std::string FCaption;
//       std::function<void(TObject*)> FOnClick;
//   };
//   // .cpp (inside the class's namespace)
//   QOR_IMPLEMENT_CLASS(TButton,
//       .IntegerProp("Width", &TButton::Width, &TButton::SetWidth)
//       .StringProp("Caption", &TButton::FCaption)
//       .EventProp("OnClick", "TNotifyEvent", &TButton::FOnClick)
//       .Method<&TButton::Click>("Click"))
//
// A getter is a data member, a const member function or a callable taking const T&.
// A setter is a member function taking one argument, a callable taking (T&, value), or
// omitted: then a data-member getter is also written, and any other getter is read-only.
// Pass ReadOnly to make a data member read-only. Callables receive the transport type
// of the kind (int64_t, char, double, const std::string&, const Variant&, P*, F).

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/class_info.h"
#include "platform/object.h"

namespace qor {

// Setter argument: write through the getter when it is a data member.
struct SameAsGetter {};
// Setter argument: the property cannot be written.
struct ReadOnlyTag {};
inline constexpr ReadOnlyTag ReadOnly{};

// Raises EInvalidCast "Invalid class typecast" (object properties given an object of the wrong class).
[[noreturn]] void RaiseInvalidPropertyObject();
// Raises EPropertyError for an event value of the wrong type.
[[noreturn]] void RaiseInvalidMethodValue(const std::string& propName);

namespace class_builder_detail {

template <class>
struct SetterArg;
template <class C, class R, class A>
struct SetterArg<R (C::*)(A)> {
    using type = std::remove_cvref_t<A>;
};
template <class C, class R, class A>
struct SetterArg<R (C::*)(A) noexcept> {
    using type = std::remove_cvref_t<A>;
};

template <class T, class G>
decltype(auto) Read(const T& obj, const G& get) {
    if constexpr (std::is_member_object_pointer_v<G>)
        return (obj.*get);
    else if constexpr (std::is_member_function_pointer_v<G>)
        return (obj.*get)();
    else
        return get(obj);
}

// The value type the setter stores.
template <class T, class G, class S>
struct StoredType {
    using type = std::remove_cvref_t<decltype(Read(std::declval<const T&>(), std::declval<const G&>()))>;
};

template <class T, class G, class S, class V>
void Write(T& obj, const G& get, const S& set, V&& value) {
    if constexpr (std::is_same_v<S, SameAsGetter>) {
        static_assert(std::is_member_object_pointer_v<G>, "a property without a setter needs a data-member getter");
        using F = std::remove_cvref_t<decltype(obj.*get)>;
        obj.*get = static_cast<F>(std::forward<V>(value));
    } else if constexpr (std::is_member_object_pointer_v<S>) {
        using F = std::remove_cvref_t<decltype(obj.*set)>;
        obj.*set = static_cast<F>(std::forward<V>(value));
    } else if constexpr (std::is_member_function_pointer_v<S>) {
        using A = typename SetterArg<S>::type;
        (obj.*set)(static_cast<A>(std::forward<V>(value)));
    } else {
        set(obj, std::forward<V>(value));
    }
}

template <class G, class S>
constexpr bool IsWritable() {
    if constexpr (std::is_same_v<S, ReadOnlyTag> || std::is_same_v<S, std::nullptr_t>)
        return false;
    else if constexpr (std::is_same_v<S, SameAsGetter>)
        return std::is_member_object_pointer_v<G>;
    else
        return true;
}

template <class T>
const TClassInfo* ParentInfo() {
    if constexpr (std::is_void_v<typename T::Inherited>)
        return nullptr;
    else
        return T::Inherited::StaticClassInfo();
}

template <class T>
TClassInfo::Allocator DefaultAllocator() {
    if constexpr (std::is_abstract_v<T>)
        return nullptr;
    else if constexpr (std::is_constructible_v<T, TComponent*>)
        return [](TComponent* owner) -> TObject* { return new T(owner); };
    else if constexpr (std::is_default_constructible_v<T>)
        return [](TComponent*) -> TObject* { return new T(); };
    else
        return nullptr;
}

}  // namespace class_builder_detail

template <class T>
class TClassBuilder {
public:
    explicit TClassBuilder(std::string name)
        : name_(std::move(name)),
          parent_(class_builder_detail::ParentInfo<T>()),
          create_(class_builder_detail::DefaultAllocator<T>()) {}

    TClassBuilder& Allocator(TClassInfo::Allocator create) {
        create_ = create;
        return *this;
    }

    // 32-bit integer property.
    template <class G, class S = SameAsGetter>
    TClassBuilder& IntegerProp(std::string name, G get, S set = {}) {
        return Ordinal(std::move(name), tkInteger, "Integer", get, set);
    }
    // 64-bit integer property.
    template <class G, class S = SameAsGetter>
    TClassBuilder& Int64Prop(std::string name, G get, S set = {}) {
        return Ordinal(std::move(name), tkInt64, "Int64", get, set);
    }
    // Character property (value type char; its ordinal is the code 0..255).
    template <class G, class S = SameAsGetter>
    TClassBuilder& CharProp(std::string name, G get, S set = {}) {
        namespace d = class_builder_detail;
        TPropAccessors a;
        a.GetOrd = [get](const TObject& o) -> int64_t {
            return static_cast<unsigned char>(d::Read(static_cast<const T&>(o), get));
        };
        if constexpr (d::IsWritable<G, S>())
            a.SetOrd = [get, set](TObject& o, int64_t v) {
                d::Write(static_cast<T&>(o), get, set, static_cast<char>(static_cast<unsigned char>(v)));
            };
        return Add(TPropInfo(std::move(name), tkChar, "Char", std::move(a)));
    }
    // Enumeration property (value type: an enum or integer holding the ordinal).
    template <class G, class S = SameAsGetter>
    TClassBuilder& EnumProp(std::string name, const TEnumTypeInfo& type, G get, S set = {}) {
        Ordinal(std::move(name), tkEnumeration, type.Name, get, set);
        props_.back().SetEnumType(&type);
        return *this;
    }
    // Boolean property: the enumeration "Boolean" (False 0, True 1).
    template <class G, class S = SameAsGetter>
    TClassBuilder& BooleanProp(std::string name, G get, S set = {}) {
        return EnumProp(std::move(name), BooleanTypeInfo(), get, set);
    }
    // Set property: the bit mask of the elements (bit i = element of ordinal i).
    template <class G, class S = SameAsGetter>
    TClassBuilder& SetProp(std::string name, std::string setTypeName, const TEnumTypeInfo& element, G get, S set = {}) {
        Ordinal(std::move(name), tkSet, std::move(setTypeName), get, set);
        props_.back().SetEnumType(&element);
        return *this;
    }
    // Floating-point property.
    template <class G, class S = SameAsGetter>
    TClassBuilder& FloatProp(std::string name, G get, S set = {}) {
        namespace d = class_builder_detail;
        TPropAccessors a;
        a.GetFloat = [get](const TObject& o) -> double {
            return static_cast<double>(d::Read(static_cast<const T&>(o), get));
        };
        if constexpr (d::IsWritable<G, S>())
            a.SetFloat = [get, set](TObject& o, double v) { d::Write(static_cast<T&>(o), get, set, v); };
        return Add(TPropInfo(std::move(name), tkFloat, "Double", std::move(a)));
    }
    // 8-bit string property.
    template <class G, class S = SameAsGetter>
    TClassBuilder& StringProp(std::string name, G get, S set = {}) {
        namespace d = class_builder_detail;
        TPropAccessors a;
        a.GetStr = [get](const TObject& o) -> std::string { return d::Read(static_cast<const T&>(o), get); };
        if constexpr (d::IsWritable<G, S>())
            a.SetStr = [get, set](TObject& o, const std::string& v) { d::Write(static_cast<T&>(o), get, set, v); };
        return Add(TPropInfo(std::move(name), tkLString, "String", std::move(a)));
    }
    // Variant property.
    template <class G, class S = SameAsGetter>
    TClassBuilder& VariantProp(std::string name, G get, S set = {}) {
        namespace d = class_builder_detail;
        using V = typename d::StoredType<T, G, S>::type;  // the Variant type, complete where used
        TPropAccessors a;
        a.GetVariant = [get](const TObject& o) -> V { return d::Read(static_cast<const T&>(o), get); };
        if constexpr (d::IsWritable<G, S>())
            a.SetVariant = [get, set](TObject& o, const V& v) { d::Write(static_cast<T&>(o), get, set, v); };
        return Add(TPropInfo(std::move(name), tkVariant, "Variant", std::move(a)));
    }
    // Object property holding a P (or null). Writing an object of another class raises
    // EInvalidCast.
    template <class P, class G, class S = SameAsGetter>
    TClassBuilder& ObjectProp(std::string name, G get, S set = {}) {
        namespace d = class_builder_detail;
        TPropAccessors a;
        a.GetObject = [get](const TObject& o) -> TObject* {
            return static_cast<P*>(d::Read(static_cast<const T&>(o), get));
        };
        if constexpr (d::IsWritable<G, S>())
            a.SetObject = [get, set](TObject& o, TObject* v) {
                P* typed = dynamic_cast<P*>(v);
                if (v != nullptr && typed == nullptr) RaiseInvalidPropertyObject();
                d::Write(static_cast<T&>(o), get, set, typed);
            };
        Add(TPropInfo(std::move(name), tkClass, std::string(), std::move(a)));
        props_.back().SetPropClass(&P::StaticClassInfo);
        return *this;
    }
    // Event property: its value is the handler object (F, for example a std::function).
    // Writing an empty TMethodValue clears the handler.
    template <class G, class S = SameAsGetter>
    TClassBuilder& EventProp(std::string name, std::string eventTypeName, G get, S set = {}) {
        namespace d = class_builder_detail;
        using F = typename d::StoredType<T, G, S>::type;
        TPropAccessors a;
        a.GetMethod = [get](const TObject& o) -> TMethodValue {
            return TMethodValue(F(d::Read(static_cast<const T&>(o), get)));
        };
        if constexpr (d::IsWritable<G, S>()) {
            std::string propName = name;
            a.SetMethod = [get, set, propName](TObject& o, const TMethodValue& v) {
                F handler{};
                if (v.has_value()) {
                    const F* given = std::any_cast<F>(&v);
                    if (given == nullptr) RaiseInvalidMethodValue(propName);
                    handler = *given;
                }
                d::Write(static_cast<T&>(o), get, set, std::move(handler));
            };
        }
        return Add(TPropInfo(std::move(name), tkMethod, std::move(eventTypeName), std::move(a)));
    }

    // A published method given as a function.
    TClassBuilder& Method(std::string name, PublishedMethod code) {
        methods_.push_back(TMethodEntry{std::move(name), code});
        return *this;
    }
    // A published method given as a member function void (T::*)(void*, void*).
    template <auto Member>
    TClassBuilder& Method(std::string name) {
        return Method(std::move(name), [](TObject* self, void* arg1, void* arg2) {
            (static_cast<T*>(self)->*Member)(arg1, arg2);
        });
    }

    // Creates the class information and enters it into the registry of classes.
    const TClassInfo* Register() {
        return RegisterClassInfo(
            std::make_unique<TClassInfo>(std::move(name_), parent_, create_, std::move(props_), std::move(methods_)));
    }

private:
    template <class G, class S>
    TClassBuilder& Ordinal(std::string name, TTypeKind kind, std::string typeName, const G& get, const S& set) {
        namespace d = class_builder_detail;
        TPropAccessors a;
        a.GetOrd = [get](const TObject& o) -> int64_t {
            return static_cast<int64_t>(d::Read(static_cast<const T&>(o), get));
        };
        if constexpr (d::IsWritable<G, S>())
            a.SetOrd = [get, set](TObject& o, int64_t v) { d::Write(static_cast<T&>(o), get, set, v); };
        return Add(TPropInfo(std::move(name), kind, std::move(typeName), std::move(a)));
    }

    TClassBuilder& Add(TPropInfo prop) {
        props_.push_back(std::move(prop));
        return *this;
    }

    std::string name_;
    const TClassInfo* parent_;
    TClassInfo::Allocator create_;
    std::vector<TPropInfo> props_;
    std::vector<TMethodEntry> methods_;
};

}  // namespace qor

// Defines Class::StaticClassInfo with the builder calls given (each starting with ".") and
// enters the class into the registry of classes when the program starts.
#define QOR_IMPLEMENT_CLASS(Class, ...)                                                            \
    const ::qor::TClassInfo* Class::StaticClassInfo() {                                            \
        static const ::qor::TClassInfo* const info = ::qor::TClassBuilder<Class>(#Class) __VA_ARGS__ \
                                                         .Register();                              \
        return info;                                                                               \
    }                                                                                              \
    [[maybe_unused]] static const bool qorClassRegistered_##Class = (Class::StaticClassInfo(), true)
