/*
 * Turns programmatic identifiers into automation objects and result codes into message texts. A
 * process-wide table of factories is asked first; an identifier missing there goes on to the
 * system half, which delivers an object or raises. Failure texts come from the system and, when
 * that yields nothing, from a fixed table of common codes. The factory table is shared without a
 * lock, so callers have to keep registration and lookup on different threads apart.
 */
#include "platform/automation.h"

#include <map>
#include <utility>

#include "platform/automation_internal.h"
#include "platform/exceptions.h"
#include "platform/text_routines.h"

namespace qor {

namespace {

// Factories by upper-cased identifier.
std::map<std::string, AutomationFactory>& Factories() {
  // Built on first use, so a static initializer in another source file can register a factory
  // before main.
  static std::map<std::string, AutomationFactory> factories;
  return factories;
}

// Drops trailing blanks, line ends and full stops, as the system's message texts carry them.
std::string TrimMessage(std::string text) {
  while (!text.empty()) {
    // As a signed char, bytes above 127 would be negative and would be cut off as blanks.
    const unsigned char last = static_cast<unsigned char>(text.back());
    if (last > ' ' && last != '.') break;
    text.pop_back();
  }
  return text;
}

}  // namespace

void RegisterAutomationFactory(const std::string& progId, AutomationFactory factory) {
  Factories()[UpperCase(progId)] = std::move(factory);
}

bool UnregisterAutomationFactory(const std::string& progId) {
  return Factories().erase(UpperCase(progId)) > 0;
}

Variant CreateOleObject(const std::string& progId) {
  const auto found = Factories().find(UpperCase(progId));
  if (found == Factories().end()) return CreateSystemOleObject(progId);
  IDispatch* object = found->second ? found->second() : nullptr;
  // An empty function and a factory that returns null both end here as E_FAIL.
  if (!object) throw EOleSysError(OleErrorText(E_FAIL_CODE), E_FAIL_CODE);
  Variant result = Variant::FromDispatch(object);  // takes its own reference
  // Gives back the factory's reference; without this the object would never be freed.
  object->Release();
  return result;
}

std::string OleErrorText(int32_t code) {
  std::string text = TrimMessage(SystemOleErrorText(code));
  if (text.empty()) text = TrimMessage(StandardOleErrorText(code));
  return text.empty() ? "Unknown error" : text;
}

std::string StandardOleErrorText(int32_t code) {
  struct Entry {
    uint32_t code;
    const char* text;
  };
  static const Entry kTexts[] = {
      {0x80004001u, "Not implemented"},
      {0x80004002u, "No such interface supported"},
      {0x80004003u, "Invalid pointer"},
      {0x80004004u, "Operation aborted"},
      {0x80004005u, "Unspecified error"},
      {0x8000FFFFu, "Catastrophic failure"},
      {0x80020001u, "Unknown interface"},
      {0x80020003u, "Member not found"},
      {0x80020004u, "Parameter not found"},
      {0x80020005u, "Type mismatch"},
      {0x80020006u, "Unknown name"},
      {0x80020007u, "No named arguments"},
      {0x80020008u, "Bad variable type"},
      {0x80020009u, "Exception occurred"},
      {0x8002000Au, "Out of present range"},
      {0x8002000Bu, "Invalid index"},
      {0x8002000Cu, "Unknown language"},
      {0x8002000Du, "Memory is locked"},
      {0x8002000Eu, "Invalid number of parameters"},
      {0x8002000Fu, "Parameter not optional"},
      {0x80020010u, "Invalid callee"},
      {0x80020011u, "Does not support a collection"},
      {0x80020012u, "Division by zero"},
      {0x80040154u, "Class not registered"},
      {0x800401F3u, "Invalid class string"},
      {0x80070005u, "Access is denied"},
      {0x8007000Eu, "Not enough storage is available to complete this operation"},
      {0x80070057u, "The parameter is incorrect"},
  };
  for (const Entry& entry : kTexts) {
    // Codes compare as unsigned: 0x80004005 arrives as -2147467259.
    if (entry.code == static_cast<uint32_t>(code)) return entry.text;
  }
  return {};
}

}  // namespace qor
