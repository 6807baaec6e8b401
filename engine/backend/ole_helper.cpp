#include "engine/backend/ole_helper.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/automation.h"
#include "platform/exceptions.h"

namespace qor {

std::string OleErrorMessage(int32_t code, const std::string& member,
                            const DispatchException& info) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<uint32_t>(code));
  std::string message = "OLE error ";
  message += hex;
  message += ": ";
  message += member;
  message += ": ";
  message += OleErrorText(code);
  if (!info.source.empty()) message += "\r\nSource        ::  " + info.source;
  if (!info.description.empty()) message += "\r\nDescription ::  " + info.description;
  if (!info.helpFile.empty()) message += "\r\nHelp File     ::  " + info.helpFile;
  return message;
}

TfsOLEHelper::TfsOLEHelper(std::string memberName)
    : TfsCustomHelper(std::move(memberName), "", tcVariant) {}

namespace {

[[noreturn]] void RaiseTooManyArguments() {
  throw Exception("Too many arguments for an automation call (at most " +
                  std::to_string(kMaxAutomationArgs) + ")");
}

// Empties the helper's arguments and parent value when a call ends, however it ends: the
// member keeps no object (an argument or the object called) alive until its next call.
class CallRelease {
 public:
  explicit CallRelease(TfsOLEHelper& helper) noexcept : helper_(helper) {}
  ~CallRelease() {
    for (int i = 0; i < helper_.ParamCount(); ++i) helper_.Param(i)->Value.Clear();
    helper_.ParentValue.Clear();
  }
  CallRelease(const CallRelease&) = delete;
  CallRelease& operator=(const CallRelease&) = delete;

 private:
  TfsOLEHelper& helper_;
};

}  // namespace

Variant TfsOLEHelper::GetValue() {
  CallRelease release(*this);
  const int count = ParamCount();
  if (count > kMaxAutomationArgs) RaiseTooManyArguments();
  std::array<Variant, kMaxAutomationArgs> args;
  for (int i = 0; i < count; ++i) args[static_cast<size_t>(i)] = Param(i)->Value;
  Variant result;
  InvokeMember(args.data(), count, &result, DISPATCH_METHOD);
  return result;
}

void TfsOLEHelper::SetValue(const Variant& value) {
  CallRelease release(*this);
  const int count = ParamCount();
  if (count + 1 > kMaxAutomationArgs) RaiseTooManyArguments();
  std::array<Variant, kMaxAutomationArgs> args;
  for (int i = 0; i < count; ++i) args[static_cast<size_t>(i)] = Param(i)->Value;
  args[static_cast<size_t>(count)] = value;
  InvokeMember(args.data(), count + 1, nullptr, DISPATCH_PROPERTYPUT);
}

void TfsOLEHelper::InvokeMember(const Variant* args, int count, Variant* result, uint16_t kind) {
  if (count < 0 || count > kMaxAutomationArgs) RaiseTooManyArguments();
  // 1. The object, held for the length of the call.
  const Variant holder = Variant::FromDispatch(ParentValue.AsDispatch());
  IDispatch* object = holder.DispatchRef();
  if (!object) throw EAccessViolation("Automation object is not assigned");

  // 2. Its identifier for the name; an unknown name fails in Invoke.
  int32_t dispId = DISPID_UNKNOWN;
  object->GetIDsOfNames(Name.str(), &dispId);

  // 3. The arguments in reverse order, the last one first; a property put names its value.
  std::array<Variant, kMaxAutomationArgs> block;
  for (int i = 0; i < count; ++i) block[static_cast<size_t>(count - 1 - i)] = args[i];
  const bool put = kind == DISPATCH_PROPERTYPUT;
  const int32_t putId = DISPID_PROPERTYPUT;

  // 4, 5. A result is asked for only when it is needed; then a property may answer too.
  Variant* target = nullptr;
  uint16_t flags = kind;
  if (NeedResult && !put && result) {
    result->Clear();
    target = result;
    flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
  }

  // 6, 7.
  DispatchException info;
  const int32_t code = object->Invoke(dispId, flags, block.data(), count, put ? &putId : nullptr,
                                      put ? 1 : 0, target, &info);
  if (code != DISP_S_OK) throw Exception(OleErrorMessage(code, Name.str(), info));
}

}  // namespace qor
