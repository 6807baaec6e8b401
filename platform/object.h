#pragma once
// The root of the class library (TObject) and the component classes.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/class_info.h"

// Declares a class's class information; place it at the top of the class body.
// The class information itself is defined in the .cpp with QOR_IMPLEMENT_CLASS
// (platform/class_builder.h). Leaves the access at private.
#define QOR_CLASS(Class, ParentClass)                                               \
public:                                                                             \
    using Inherited = ParentClass;                                                  \
    static const ::qor::TClassInfo* StaticClassInfo();                              \
    const ::qor::TClassInfo* ClassInfo() const override { return StaticClassInfo(); } \
                                                                                    \
private:

namespace qor {

class TObject {
public:
    using Inherited = void;

    TObject();
    // A copy is a new object with a reference of its own.
    TObject(const TObject& other);
    TObject& operator=(const TObject&) noexcept { return *this; }
    virtual ~TObject();

    static const TClassInfo* StaticClassInfo();
    virtual const TClassInfo* ClassInfo() const { return StaticClassInfo(); }
    const std::string& ClassName() const { return ClassInfo()->Name(); }
    bool InheritsFrom(const TClassInfo* ancestor) const { return ClassInfo()->InheritsFrom(ancestor); }
    // The published method of that name (no case) of the object's class; null when absent.
    PublishedMethod MethodAddress(std::string_view name) const { return ClassInfo()->FindMethod(name); }

    // The object's reference (ObjectToRef). An object takes its slot in the handle table
    // when its reference is first asked for, so objects no one refers to cost no slot.
    int64_t Ref() const {
        const int32_t ref = ref_.load(std::memory_order_acquire);
        return ref != 0 ? ref : TakeRef();
    }

    // Objects allocated with new count their size against the current memory budget
    // (platform/memory_budget.h): over its limit the allocation raises EOutOfMemory.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;

private:
    int64_t TakeRef() const;

    mutable std::atomic<int32_t> ref_{0};
};

// Objects that can copy their state from another (Assign).
class TPersistent : public TObject {
    QOR_CLASS(TPersistent, TObject)
public:
    TPersistent() = default;
    // Copies the state of another object; the default raises EConvertError
    // "Cannot assign a X to a Y".
    virtual void Assign(const TPersistent& source);
};

// A named object that may own other components. Owned components are freed with their
// owner (after the owner's own destructor body), the last created first; a component freed
// earlier leaves its owner's list. A component given an owner must be allocated with new.
class TComponent : public TPersistent {
    QOR_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* owner = nullptr);
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    ~TComponent() override;

    const std::string& Name() const noexcept { return name_; }
    // Raises EComponentError for a text that is not an identifier, or when another
    // component of the owner has that name (no case). The empty name is always allowed.
    void SetName(const std::string& name);
    int Tag() const noexcept { return tag_; }
    void SetTag(int tag) noexcept { tag_ = tag; }

    TComponent* Owner() const noexcept { return owner_; }
    int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
    // Owned components in order of insertion; raises EListError for a bad index.
    TComponent* Components(int index) const;
    // The owned component of that name (no case); null when none (or for the empty name).
    TComponent* FindComponent(std::string_view name) const noexcept;

    // Takes ownership of a component (leaving its previous owner).
    void InsertComponent(TComponent* component);
    // Gives up ownership of a component: the caller owns it afterwards.
    void RemoveComponent(TComponent* component) noexcept;

private:
    TComponent* owner_ = nullptr;  // not owned
    std::string name_;
    int tag_ = 0;
    std::vector<std::unique_ptr<TComponent>> components_;
};

// A container of non-visual components.
class TDataModule : public TComponent {
    QOR_CLASS(TDataModule, TComponent)
public:
    explicit TDataModule(TComponent* owner = nullptr) : TComponent(owner) {}
};

// A form: a component container with a caption.
class TForm : public TComponent {
    QOR_CLASS(TForm, TComponent)
public:
    explicit TForm(TComponent* owner = nullptr) : TComponent(owner) {}

    const std::string& Caption() const noexcept { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }

private:
    std::string caption_;
};

}  // namespace qor
