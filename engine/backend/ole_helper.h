#pragma once
// A member of an automation object reached late-bound: each read or write is one call through
// the object's dispatch interface.

#include <cstdint>
#include <string>

#include "engine/runtime/helpers.h"
#include "platform/variant.h"

namespace qor {

// Most arguments one automation call passes.
inline constexpr int kMaxAutomationArgs = 64;

class TfsOLEHelper : public TfsCustomHelper {
 public:
  // A member of that name; type code tcVariant, empty type name. The builder adds one
  // nameless Variant parameter per argument written in the script.
  explicit TfsOLEHelper(std::string memberName);

  // Reads the property or calls the method with the parameters' values.
  Variant GetValue() override;
  // Assigns the property (the parameters' values, then the new value).
  void SetValue(const Variant& value) override;

  // One call through the parent value's dispatch interface; kind is DISPATCH_METHOD or
  // DISPATCH_PROPERTYPUT. Raises a run-time error when the object refuses the call.
  void InvokeMember(const Variant* args, int count, Variant* result, uint16_t kind);
};

// "OLE error XXXXXXXX: member: text", followed by the lines of the exception information.
std::string OleErrorMessage(int32_t code, const std::string& member,
                            const DispatchException& info);

}  // namespace qor
