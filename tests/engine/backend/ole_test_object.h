#pragma once
// A test automation object that records every call it receives and answers a few members:
//   Visible, Value   properties (put needs the named property-put argument)
//   Quit             method without a result
//   Cells(r, c)      a new recorder sharing the log, named "Cells(r,c)"
//   Add(k, v), Count, Item(k)   a small dictionary; Item can also be assigned
//   Echo(a, ...)     the number of arguments
//   Fail             fails with exception information
// Unknown names get DISPID_UNKNOWN, which Invoke refuses with DISP_E_MEMBERNOTFOUND.
// RecorderTest makes it the object that "QorTest.Recorder" creates during a test.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation.h"
#include "platform/dispatch.h"
#include "platform/text_routines.h"
#include "platform/variant.h"

namespace qor::test {

class TTestAutomation final : public IDispatch {
 public:
  struct Call {
    std::string object;  // "root" or "Cells(r,c)"
    std::string member;  // the name given to GetIDsOfNames before the call
    int32_t dispId = 0;
    uint16_t flags = 0;
    std::vector<Variant> args;  // in block order: the last argument first; objects as "<object>"
    std::vector<int32_t> named;
    bool wantsResult = false;
  };
  struct Log {
    std::vector<Call> calls;
    int created = 0;
    int alive = 0;
  };

  // A new object with one reference, the caller's.
  static TTestAutomation* Create(std::shared_ptr<Log> log, std::string name = "root") {
    return new TTestAutomation(std::move(log), std::move(name));
  }

  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  int32_t GetIDsOfNames(const std::string& name, int32_t* dispId) override {
    lastName_ = name;
    const std::string upper = UpperCase(name);
    static const std::map<std::string, int32_t> kIds = {
        {"VISIBLE", 1}, {"QUIT", 2}, {"CELLS", 3}, {"VALUE", 4}, {"ADD", 5},
        {"COUNT", 6},   {"ITEM", 7}, {"ECHO", 8},  {"FAIL", 9},
    };
    const auto found = kIds.find(upper);
    *dispId = found == kIds.end() ? DISPID_UNKNOWN : found->second;
    return found == kIds.end() ? DISP_E_UNKNOWNNAME : DISP_S_OK;
  }

  int32_t Invoke(int32_t dispId, uint16_t flags, Variant* args, int argCount,
                 const int32_t* namedArgIds, int namedCount, Variant* result,
                 DispatchException* excep) override {
    Call call;
    call.object = name_;
    call.member = lastName_;
    call.dispId = dispId;
    call.flags = flags;
    // Objects are logged by a placeholder, so that the log keeps none of them alive.
    for (int i = 0; i < argCount; ++i)
      call.args.push_back(args[i].IsDispatch() ? Variant("<object>") : args[i]);
    call.named.assign(namedArgIds, namedArgIds + namedCount);
    call.wantsResult = result != nullptr;
    log_->calls.push_back(call);

    const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
    if (put && (namedCount != 1 || namedArgIds[0] != DISPID_PROPERTYPUT))
      return DISP_E_PARAMNOTFOUND_CODE;
    auto answer = [&](const Variant& value) {
      if (result) *result = value;
      return DISP_S_OK;
    };
    switch (dispId) {
      case 1:
      case 4: {
        Variant& slot = dispId == 1 ? visible_ : value_;
        if (put) {
          slot = args[0];
          return DISP_S_OK;
        }
        return answer(slot);
      }
      case 2:
        return DISP_S_OK;
      case 3: {
        if (argCount != 2) return DISP_E_BADPARAMCOUNT;
        const std::string child =
            "Cells(" + args[1].AsString() + "," + args[0].AsString() + ")";
        TTestAutomation* cell = Create(log_, child);
        Variant value = Variant::FromDispatch(cell);
        cell->Release();
        return answer(value);
      }
      case 5:
        if (argCount != 2) return DISP_E_BADPARAMCOUNT;
        items_[args[1].AsString()] = args[0];
        return DISP_S_OK;
      case 6:
        return answer(Variant(static_cast<int32_t>(items_.size())));
      case 7: {
        if (put) {
          if (argCount != 2) return DISP_E_BADPARAMCOUNT;
          items_[args[1].AsString()] = args[0];
          return DISP_S_OK;
        }
        if (argCount != 1) return DISP_E_BADPARAMCOUNT;
        const auto found = items_.find(args[0].AsString());
        return answer(found == items_.end() ? Variant() : found->second);
      }
      case 8:
        return answer(Variant(argCount));
      case 9:
        if (excep) {
          excep->source = "TestServer";
          excep->description = "It broke";
          excep->helpFile = "help.hlp";
          excep->code = 1001;
        }
        return DISP_E_EXCEPTION;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

  static constexpr int32_t DISP_E_PARAMNOTFOUND_CODE = static_cast<int32_t>(0x80020004u);

 private:
  TTestAutomation(std::shared_ptr<Log> log, std::string name)
      : log_(std::move(log)), name_(std::move(name)) {
    ++log_->created;
    ++log_->alive;
  }
  ~TTestAutomation() { --log_->alive; }

  std::shared_ptr<Log> log_;
  std::string name_;
  std::string lastName_;
  uint32_t refs_ = 1;
  Variant visible_ = Variant(false);
  Variant value_;
  std::map<std::string, Variant> items_;
};

// Registers the recorder under kRecorderProgId for each test, all sharing log_; after the test
// every recorder must have been released.
inline constexpr const char* kRecorderProgId = "QorTest.Recorder";

class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAutomationFactory(kRecorderProgId, [log = log_] { return TTestAutomation::Create(log); });
  }
  void TearDown() override {
    UnregisterAutomationFactory(kRecorderProgId);
    EXPECT_EQ(log_->alive, 0) << "an automation object was not released";
  }

  std::shared_ptr<TTestAutomation::Log> log_ = std::make_shared<TTestAutomation::Log>();
};

}  // namespace qor::test
