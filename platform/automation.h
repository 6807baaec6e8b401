#pragma once
// Creation of automation objects by programmatic identifier, and the system's texts for
// automation result codes.
//
// Identifiers are looked up among the registered factories first (hosts and tests fill
// them); on Windows an identifier no factory serves names a class of the system's COM.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/variant.h"

namespace qor {

// Makes a new object and hands it over with one reference (or returns null on failure).
using AutomationFactory = std::function<IDispatch*()>;

// Registers a factory under an identifier (no case), replacing an earlier one of that name.
void RegisterAutomationFactory(const std::string& progId, AutomationFactory factory);
// Removes the factory of that identifier; true when there was one.
bool UnregisterAutomationFactory(const std::string& progId);

// A new automation object for the identifier, as a Dispatch Variant. An identifier that
// names nothing raises EOleSysError "Invalid class string"; an object that cannot be
// created raises EOleSysError with the system's text for the failure.
Variant CreateOleObject(const std::string& progId);

// Result codes besides the dispatch codes of dispatch.h.
inline constexpr int32_t E_NOTIMPL_CODE = static_cast<int32_t>(0x80004001u);
inline constexpr int32_t E_NOINTERFACE_CODE = static_cast<int32_t>(0x80004002u);
inline constexpr int32_t E_FAIL_CODE = static_cast<int32_t>(0x80004005u);
inline constexpr int32_t CO_E_CLASSSTRING_CODE = static_cast<int32_t>(0x800401F3u);
inline constexpr int32_t REGDB_E_CLASSNOTREG_CODE = static_cast<int32_t>(0x80040154u);

// The system's message text for a result code, without a final full stop or line end;
// "Unknown error" when the system has none.
std::string OleErrorText(int32_t code);

}  // namespace qor
