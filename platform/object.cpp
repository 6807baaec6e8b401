/*
 * Implements the root object and the owning component tree. Construction and destruction keep the
 * live object count, while a handle slot is taken only when a reference is first asked for and
 * returned by the destructor. Heap allocation charges the current memory budget first. In the
 * tree, an owner's list holds the owning pointers and each child keeps a plain pointer back, so
 * insertion, removal and destruction must change both sides together.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/class_builder.h"
#include "platform/exceptions.h"
#include "platform/memory_budget.h"
#include "platform/object_registry.h"
#include "platform/text_compare.h"

namespace qor {

// ---- TObject

TObject::TObject() { object_registry_detail::Born(); }

// Delegating leaves ref_ at 0 and counts the birth, so the copy does not share the source's handle
// slot.
TObject::TObject(const TObject&) : TObject() {}

TObject::~TObject() {
    if (const int32_t ref = ref_.load(std::memory_order_acquire)) object_registry_detail::Unregister(ref);
    object_registry_detail::Died();
}

// Two threads may ask at once: the first slot stored wins, the other is given back.
int64_t TObject::TakeRef() const {
    const int32_t made = object_registry_detail::Register(const_cast<TObject*>(this));
    int32_t expected = 0;
    // On failure the exchange writes the winner's reference into expected: if another thread
    // stored 12 first, this one returns 12 after giving up its own slot.
    if (ref_.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) return made;
    object_registry_detail::Unregister(made);
    return expected;
}

// The size is given back to the budget current when the object is freed: what a run
// counts is what it allocated less what it freed.
void* TObject::operator new(std::size_t size) {
    const uint32_t charged = ChargeScriptMemory(size);
    try {
        return ::operator new(size);
    } catch (...) {
        // The charge was made before the allocation, so a failed allocation must hand it back or
        // the budget would stay short.
        ReleaseScriptMemory(charged);
        throw;
    }
}

void TObject::operator delete(void* object, std::size_t size) noexcept {
    if (CurrentMemoryBudget() != nullptr) ReleaseScriptMemory(static_cast<uint32_t>(size));
    ::operator delete(object);
}

QOR_IMPLEMENT_CLASS(TObject);

// ---- TPersistent

QOR_IMPLEMENT_CLASS(TPersistent);

void TPersistent::Assign(const TPersistent& source) {
    throw EConvertError("Cannot assign a " + source.ClassName() + " to a " + ClassName());
}

// ---- TComponent

namespace {

bool IsIdentifier(std::string_view name) noexcept {
    if (name.empty()) return false;
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!isLetter(name[0])) return false;
    return std::all_of(name.begin() + 1, name.end(), [&](char c) { return isLetter(c) || (c >= '0' && c <= '9'); });
}

}  // namespace

QOR_IMPLEMENT_CLASS(TComponent,
                    .StringProp("Name", &TComponent::Name, &TComponent::SetName)
                    .IntegerProp("Tag", &TComponent::Tag, &TComponent::SetTag));

TComponent::TComponent(TComponent* owner) {
    // The name is still empty here, so the duplicate check in InsertComponent cannot reject the
    // component.
    if (owner != nullptr) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // The last created first.
    while (!components_.empty()) {
        std::unique_ptr<TComponent> last = std::move(components_.back());
        components_.pop_back();
        // Cleared before last goes out of scope; otherwise the child's destructor would call
        // RemoveComponent on the owner being destroyed.
        last->owner_ = nullptr;
    }
    if (owner_ != nullptr) owner_->RemoveComponent(this);
}

void TComponent::SetName(const std::string& name) {
    if (name == name_) return;
    if (!name.empty() && !IsIdentifier(name)) throw EComponentError("'" + name + "' is not a valid component name");
    if (owner_ != nullptr && !name.empty()) {
        TComponent* other = owner_->FindComponent(name);
        // Finding the component itself is allowed, so changing only the case, as from edit1 to
        // Edit1, works.
        if (other != nullptr && other != this) throw EComponentError("A component named " + name + " already exists");
    }
    name_ = name;
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return components_[static_cast<size_t>(index)].get();
}

TComponent* TComponent::FindComponent(std::string_view name) const noexcept {
    // Several components may be unnamed, so an empty name identifies none of them.
    if (name.empty()) return nullptr;
    for (const auto& component : components_)
        if (AnsiSameText(component->name_, name)) return component.get();
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    if (component == nullptr || component->owner_ == this) return;
    if (!component->name_.empty() && FindComponent(component->name_) != nullptr)
        throw EComponentError("A component named " + component->name_ + " already exists");
    // Room is made before the old owner lets go: if this throws, the component still has its
    // owner, and the emplace_back below cannot fail for lack of memory.
    components_.reserve(components_.size() + 1);
    if (component->owner_ != nullptr) component->owner_->RemoveComponent(component);
    components_.emplace_back(component);
    component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component) noexcept {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const std::unique_ptr<TComponent>& c) { return c.get() == component; });
    // A component that is not in this list keeps its owner_ unchanged.
    if (it == components_.end()) return;
    (void)it->release();  // the caller owns it from now on
    components_.erase(it);
    component->owner_ = nullptr;
}

// ---- TDataModule, TForm

QOR_IMPLEMENT_CLASS(TDataModule);

QOR_IMPLEMENT_CLASS(TForm, .StringProp("Caption", &TForm::Caption, &TForm::SetCaption));

}  // namespace qor
