/*
 * Tests how components own one another: an owner lists its children in the order they were added,
 * frees them when it is destroyed, and keeps their names unique. A logging component writes its
 * name down on destruction, which makes the order of freeing visible. The remaining tests cover
 * search by name, moving a child between owners, index checks, and forms and data modules as
 * owners or children.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/object.h"
#include "platform/object_registry.h"

namespace qor {
namespace {

// Records its name in a log when freed.
class TLoggedComponent : public TComponent {
public:
    // The log is kept by reference, so it has to outlive each component that writes to it. The
    // tests declare it outside the block that holds the owner.
    TLoggedComponent(TComponent* owner, const std::string& name, std::vector<std::string>& log)
        : TComponent(owner), log_(log) {
        SetName(name);
    }
    // Runs before the TComponent destructor, so the name can still be read and an owner is logged
    // ahead of the children it frees.
    ~TLoggedComponent() override { log_.push_back(Name()); }

private:
    std::vector<std::string>& log_;
};

TEST(Component, OwnerKeepsChildrenInOrderAndFreesThem) {
    std::vector<std::string> log;
    // Numbers are kept instead of pointers, because after the block the pointers would dangle
    // while a reference can still be asked about.
    int64_t childRefs[3];
    {
        TLoggedComponent owner(nullptr, "Owner", log);
        // Created with plain new and not deleted here: passing the owner to the constructor hands
        // over the duty to free it.
        auto* a = new TLoggedComponent(&owner, "fsScript1", log);
        auto* b = new TLoggedComponent(&owner, "fsPascal1", log);
        auto* c = new TLoggedComponent(&owner, "fsCPP1", log);
        childRefs[0] = a->Ref();
        childRefs[1] = b->Ref();
        childRefs[2] = c->Ref();
        ASSERT_EQ(owner.ComponentCount(), 3);
        EXPECT_EQ(owner.Components(0), a);
        EXPECT_EQ(owner.Components(1), b);
        EXPECT_EQ(owner.Components(2), c);
        EXPECT_EQ(b->Owner(), &owner);
        EXPECT_TRUE(log.empty());
    }
    // The owner's own destructor body runs first, then the children go, the last created first.
    EXPECT_EQ(log, (std::vector<std::string>{"Owner", "fsCPP1", "fsPascal1", "fsScript1"}));
    for (int64_t ref : childRefs) EXPECT_FALSE(IsObjectRef(ref));
}

TEST(Component, NestedOwnersFreeTheWholeTree) {
    std::vector<std::string> log;
    {
        auto root = std::make_unique<TLoggedComponent>(nullptr, "Root", log);
        auto* middle = new TLoggedComponent(root.get(), "Middle", log);
        new TLoggedComponent(middle, "Leaf", log);
        new TLoggedComponent(root.get(), "Sibling", log);
    }
    // Root logs itself, then frees its children from the last to the first: Sibling, then Middle,
    // which in turn frees Leaf.
    EXPECT_EQ(log, (std::vector<std::string>{"Root", "Sibling", "Middle", "Leaf"}));
}

TEST(Component, ChildFreedFirstLeavesItsOwner) {
    TComponent owner;
    auto* first = new TComponent(&owner);
    auto* second = new TComponent(&owner);
    // A child that dies early has to take itself off the owner's list. Otherwise the owner would
    // free it a second time on its own destruction.
    delete first;
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), second);
}

TEST(Component, FindComponentByNameWithoutCase) {
    TDataModule module;
    auto* script = new TComponent(&module);
    script->SetName("fsScript1");
    auto* pascal = new TComponent(&module);
    pascal->SetName("fsPascal1");
    new TComponent(&module);  // unnamed

    struct Case {
        const char* name;
        TComponent* expected;
    };
    // The empty name must give null although one child has no name, and "fsScript" must not match
    // "fsScript1", since the whole name is compared.
    const Case cases[] = {{"fsScript1", script}, {"FSSCRIPT1", script}, {"fspascal1", pascal},
                          {"fsBasic1", nullptr}, {"", nullptr},         {"fsScript", nullptr}};
    for (const Case& c : cases) EXPECT_EQ(module.FindComponent(c.name), c.expected) << c.name;
}

TEST(Component, NamesMustBeIdentifiersAndUniqueWithinTheOwner) {
    TComponent owner;
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName("Button1");
    // Refused are a leading digit, a space, a hyphen and a byte outside ASCII.
    for (const char* bad : {"1abc", "a b", "a-b", "\xE9"}) EXPECT_THROW(b->SetName(bad), EComponentError) << bad;
    try {
        // Uniqueness ignores case, so this clashes with Button1. The message repeats the name as
        // it was asked for, not as the other component spells it.
        b->SetName("BUTTON1");
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "A component named BUTTON1 already exists");
    }
    a->SetName("button1");  // renaming itself in another case is fine
    b->SetName("_Button_2");
    // Clearing a name is allowed and is exempt from the identifier rule.
    b->SetName("");
    EXPECT_EQ(a->Name(), "button1");
    EXPECT_EQ(b->Name(), "");
}

TEST(Component, OwnershipMovesBetweenOwners) {
    TComponent first, second;
    auto* child = new TComponent(&first);
    child->SetName("Child");
    // Inserting a child that already has an owner moves it, so it leaves the first list and is not
    // freed twice.
    second.InsertComponent(child);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.FindComponent("child"), child);
    EXPECT_EQ(child->Owner(), &second);

    auto* clash = new TComponent(&first);
    clash->SetName("Child");
    // The second owner already has a Child. The refusal must come before the component leaves its
    // old owner, which goes on owning and freeing it.
    EXPECT_THROW(second.InsertComponent(clash), EComponentError);
    EXPECT_EQ(clash->Owner(), &first);

    second.RemoveComponent(child);
    EXPECT_EQ(child->Owner(), nullptr);
    EXPECT_EQ(second.ComponentCount(), 0);
    // After RemoveComponent no owner will free the child, so the test takes that over.
    std::unique_ptr<TComponent> free(child);
}

TEST(Component, ComponentsIndexIsChecked) {
    TComponent owner;
    new TComponent(&owner);
    // With one child, 0 is the only valid index; 1 is just past the end.
    EXPECT_THROW(owner.Components(1), EListError);
    EXPECT_THROW(owner.Components(-1), EListError);
}

TEST(Component, FormsAndDataModules) {
    TForm form;
    form.SetCaption("Hello");
    EXPECT_EQ(form.Caption(), "Hello");
    EXPECT_EQ(form.ClassName(), "TForm");
    EXPECT_TRUE(form.InheritsFrom(TComponent::StaticClassInfo()));
    EXPECT_FALSE(form.InheritsFrom(TDataModule::StaticClassInfo()));
    TDataModule module;
    EXPECT_EQ(module.ClassName(), "TDataModule");
    EXPECT_FALSE(module.InheritsFrom(TForm::StaticClassInfo()));
    // A form may own a data module although neither class descends from the other; being a
    // TComponent is enough.
    auto* onForm = new TDataModule(&form);
    EXPECT_EQ(form.Components(0), onForm);
}

}  // namespace
}  // namespace qor
