// Automation objects by programmatic identifier: the registry of factories, creation,
// reference counts, the failure of unknown identifiers and the texts of result codes.
// On Windows the system's COM is reached the same way (Scripting.Dictionary).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/automation.h"
#include "platform/exceptions.h"

namespace qor {
namespace {

// Counts the live objects; answers one member, "Name" (id 7), with the name it was made with.
class TNamedObject final : public IDispatch {
 public:
  TNamedObject(std::string name, int* alive) : name_(std::move(name)), alive_(alive) { ++*alive_; }

  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  int32_t GetIDsOfNames(const std::string& name, int32_t* dispId) override {
    *dispId = name == "Name" ? 7 : DISPID_UNKNOWN;
    return *dispId == 7 ? DISP_S_OK : DISP_E_UNKNOWNNAME;
  }
  int32_t Invoke(int32_t dispId, uint16_t, Variant*, int, const int32_t*, int, Variant* result,
                 DispatchException*) override {
    if (dispId != 7) return DISP_E_MEMBERNOTFOUND;
    if (result) *result = Variant(name_);
    return DISP_S_OK;
  }

 private:
  ~TNamedObject() { --*alive_; }

  std::string name_;
  int* alive_;
  uint32_t refs_ = 1;
};

// The Name member of an object.
std::string NameOf(const Variant& object) {
  IDispatch* dispatch = object.AsDispatch();
  int32_t id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames("Name", &id), DISP_S_OK);
  Variant result;
  EXPECT_EQ(dispatch->Invoke(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, nullptr, 0, nullptr, 0,
                             &result, nullptr),
            DISP_S_OK);
  return result.AsString();
}

// The class name, message and code of the EOleSysError that creating the identifier raises.
std::string CreationFailure(const std::string& progId) {
  try {
    CreateOleObject(progId);
  } catch (const EOleSysError& e) {
    char code[16];
    std::snprintf(code, sizeof code, "%08X", static_cast<uint32_t>(e.ErrorCode()));
    return std::string(e.ClassName()) + " " + code + " " + e.Message();
  }
  return "created";
}

TEST(Automation, RegisteredFactoriesCreateObjects) {
  int alive = 0;
  RegisterAutomationFactory("Qor.First", [&alive] { return new TNamedObject("first", &alive); });
  RegisterAutomationFactory("Qor.Second", [&alive] { return new TNamedObject("second", &alive); });
  {
    const Variant first = CreateOleObject("Qor.First");
    const Variant again = CreateOleObject("QOR.first");  // identifiers ignore case
    const Variant second = CreateOleObject("Qor.Second");
    ASSERT_EQ(first.VType(), varDispatch);
    EXPECT_EQ(NameOf(first), "first");
    EXPECT_EQ(NameOf(again), "first");
    EXPECT_EQ(NameOf(second), "second");
    EXPECT_NE(first.AsDispatch(), again.AsDispatch()) << "each call makes a new object";
    EXPECT_EQ(alive, 3);
  }
  EXPECT_EQ(alive, 0) << "the Variants hold the only references";

  // A later registration replaces the factory; removing it makes the identifier unknown.
  RegisterAutomationFactory("qor.first", [&alive] { return new TNamedObject("replaced", &alive); });
  EXPECT_EQ(NameOf(CreateOleObject("Qor.First")), "replaced");
  EXPECT_TRUE(UnregisterAutomationFactory("QOR.FIRST"));
  EXPECT_FALSE(UnregisterAutomationFactory("Qor.First"));
  EXPECT_TRUE(UnregisterAutomationFactory("Qor.Second"));
  EXPECT_EQ(CreationFailure("Qor.First"), "EOleSysError 800401F3 Invalid class string");
  EXPECT_EQ(alive, 0);
}

TEST(Automation, FactoriesThatFail) {
  RegisterAutomationFactory("Qor.Null", [] { return static_cast<IDispatch*>(nullptr); });
  RegisterAutomationFactory("Qor.Empty", AutomationFactory());
  RegisterAutomationFactory("Qor.Throws", []() -> IDispatch* { throw EConvertError("bad"); });
  const std::string failed = "EOleSysError 80004005 " + OleErrorText(E_FAIL_CODE);
  EXPECT_EQ(CreationFailure("Qor.Null"), failed);
  EXPECT_EQ(CreationFailure("Qor.Empty"), failed);
  EXPECT_THROW(CreateOleObject("Qor.Throws"), EConvertError);
  for (const char* id : {"Qor.Null", "Qor.Empty", "Qor.Throws"}) UnregisterAutomationFactory(id);
}

TEST(Automation, UnknownIdentifiers) {
  for (const char* id : {"No.Such.Class", "", "{00000000-0000-0000-0000-000000000000}"}) {
    const std::string failure = CreationFailure(id);
    EXPECT_EQ(failure.rfind("EOleSysError ", 0), 0u) << id << ": " << failure;
  }
  EXPECT_EQ(CreationFailure("No.Such.Class"), "EOleSysError 800401F3 Invalid class string");
}

TEST(Automation, ErrorTexts) {
  struct Case {
    uint32_t code;
    const char* text;
  };
  const Case cases[] = {
      {0x80020003u, "Member not found"},
      {0x80020006u, "Unknown name"},
      {0x80020009u, "Exception occurred"},
      {0x8002000Eu, "Invalid number of parameters"},
      {0x800401F3u, "Invalid class string"},
      {0x80004005u, "Unspecified error"},
      {0x8FFF1234u, "Unknown error"},
  };
  for (const Case& c : cases) {
    const std::string text = OleErrorText(static_cast<int32_t>(c.code));
    // Without a full stop or line end at the end, whatever the system's wording.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '.');
    EXPECT_GT(static_cast<unsigned char>(text.back()), ' ');
#ifndef _WIN32
    EXPECT_EQ(text, c.text) << std::hex << c.code;
#endif
  }
}

#ifdef _WIN32
// The system's COM, through the same portable interface.
TEST(Automation, SystemDictionary) {
  const Variant dictionary = CreateOleObject("Scripting.Dictionary");
  IDispatch* object = dictionary.AsDispatch();
  int32_t add = 0, count = 0, item = 0, missing = 0;
  ASSERT_EQ(object->GetIDsOfNames("Add", &add), DISP_S_OK);
  ASSERT_EQ(object->GetIDsOfNames("count", &count), DISP_S_OK);
  ASSERT_EQ(object->GetIDsOfNames("Item", &item), DISP_S_OK);
  EXPECT_NE(object->GetIDsOfNames("Ad", &missing), DISP_S_OK);

  Variant args[2] = {Variant(int32_t{1}), Variant("a")};  // the last argument first
  ASSERT_EQ(object->Invoke(add, DISPATCH_METHOD, args, 2, nullptr, 0, nullptr, nullptr), DISP_S_OK);
  Variant result;
  ASSERT_EQ(object->Invoke(count, DISPATCH_METHOD | DISPATCH_PROPERTYGET, nullptr, 0, nullptr, 0,
                           &result, nullptr),
            DISP_S_OK);
  EXPECT_EQ(result, Variant(int32_t{1}));
  Variant key("a");
  ASSERT_EQ(object->Invoke(item, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &key, 1, nullptr, 0,
                           &result, nullptr),
            DISP_S_OK);
  EXPECT_EQ(result, Variant(int32_t{1}));

  // A property put carries the named argument; the value comes first in the block.
  Variant put[2] = {Variant("x"), Variant("b")};
  const int32_t putId = DISPID_PROPERTYPUT;
  ASSERT_EQ(object->Invoke(item, DISPATCH_PROPERTYPUT, put, 2, &putId, 1, nullptr, nullptr),
            DISP_S_OK);
  key = Variant("b");
  ASSERT_EQ(object->Invoke(item, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &key, 1, nullptr, 0,
                           &result, nullptr),
            DISP_S_OK);
  EXPECT_EQ(result.AsString(), "x");

  // Adding a key twice is the server's error, with its exception information.
  DispatchException info;
  const int32_t code = object->Invoke(add, DISPATCH_METHOD, args, 2, nullptr, 0, nullptr, &info);
  EXPECT_NE(code, DISP_S_OK);
}
#endif

}  // namespace
}  // namespace qor
