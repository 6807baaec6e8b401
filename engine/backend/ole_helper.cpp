#include "engine/backend/ole_helper.h"

#include <array>
#include <cstdio>

#include "platform/exceptions.h"

namespace qor {

namespace {

// The system's text for the usual dispatch result codes.
std::string SystemMessage(int32_t code) {
  switch (code) {
    case DISP_E_UNKNOWNNAME:
      return "Unknown name.";
    case DISP_E_MEMBERNOTFOUND:
      return "Member not found.";
    case DISP_E_TYPEMISMATCH:
      return "Type mismatch.";
    case DISP_E_BADPARAMCOUNT:
      return "Invalid number of parameters.";
    case DISP_E_EXCEPTION:
      return "Exception occurred.";
    default:
      return "Unspecified error";
  }
}

}  // namespace

std::string OleErrorMessage(int32_t code, const std::string& member,
                            const DispatchException& info) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<uint32_t>(code));
  std::string message = "OLE error ";
  message += hex;
  message += ": ";
  message += member;
  message += ": ";
  message += SystemMessage(code);
  if (!info.source.empty()) message += "\r\nSource        ::  " + info.source;
  if (!info.description.empty()) message += "\r\nDescription ::  " + info.description;
  if (!info.helpFile.empty()) message += "\r\nHelp File     ::  " + info.helpFile;
  return message;
}

TfsOLEHelper::TfsOLEHelper(std::string memberName)
    : TfsCustomHelper(std::move(memberName), "", tcVariant) {}

Variant TfsOLEHelper::GetValue() {
  const int count = ParamCount();
  if (count > kMaxAutomationArgs) throw Exception("Too many arguments for automation call");
  std::array<Variant, kMaxAutomationArgs> args;
  for (int i = 0; i < count; ++i) args[static_cast<size_t>(i)] = Param(i)->Value;
  Variant result;
  InvokeMember(args.data(), count, &result, DISPATCH_METHOD);
  return result;
}

void TfsOLEHelper::SetValue(const Variant& value) {
  const int count = ParamCount();
  if (count + 1 > kMaxAutomationArgs) throw Exception("Too many arguments for automation call");
  std::array<Variant, kMaxAutomationArgs> args;
  for (int i = 0; i < count; ++i) args[static_cast<size_t>(i)] = Param(i)->Value;
  args[static_cast<size_t>(count)] = value;
  InvokeMember(args.data(), count + 1, nullptr, DISPATCH_PROPERTYPUT);
}

void TfsOLEHelper::InvokeMember(const Variant* args, int count, Variant* result, uint16_t kind) {
  if (!ParentValue.IsDispatch())
    throw EVariantTypeCastError("Could not convert variant of type (" +
                                VarTypeName(ParentValue.VType()) + ") into type (Dispatch)");
  IDispatch* object = ParentValue.AsDispatch();
  if (!object) throw EAccessViolation("Automation object is not assigned");

  int32_t dispId = DISPID_UNKNOWN;
  object->GetIDsOfNames(Name, &dispId);

  // The arguments in reverse order, the last one first.
  std::array<Variant, kMaxAutomationArgs> block;
  for (int i = 0; i < count; ++i)
    block[static_cast<size_t>(count - 1 - i)] = args[i];
  const int32_t putId = DISPID_PROPERTYPUT;
  const bool put = kind == DISPATCH_PROPERTYPUT;

  Variant* target = nullptr;
  if (NeedResult && !put && result) {
    result->Clear();
    target = result;
  }
  uint16_t flags = kind;
  if (target) flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

  DispatchException info;
  const int32_t code = object->Invoke(dispId, flags, block.data(), count, put ? &putId : nullptr,
                                      put ? 1 : 0, target, &info);
  if (code != DISP_S_OK) throw Exception(OleErrorMessage(code, Name, info));
}

}  // namespace qor
