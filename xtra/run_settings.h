#pragma once
// The Xtra's run limits, from the settings file qorScript.ini in the folder the library was
// loaded from:
//
//   [qorScript]
//   Timeout=2.5        ; seconds a call's run may last
//   MaxSteps=1000000   ; statements, loop passes and calls a run may take
//   MaxMemoryMB=64     ; what a run's strings, arrays and objects may hold
//
// Section and key names are matched without case; lines starting with ';' or '#' are
// comments. A missing file, a missing key or a value that is not a positive number leaves
// that limit off.

#include <string>
#include <string_view>

#include "engine/runtime/run_budget.h"

namespace qor {

inline constexpr const char* kRunSettingsFileName = "qorScript.ini";

// The limits the text of a settings file sets.
TfsRunLimits ParseRunSettings(std::string_view text);
// The limits of the settings file at that path; none when it cannot be read or is not a
// regular file.
TfsRunLimits LoadRunSettings(const std::string& path);
// The folder holding the library this code was loaded from (with a trailing separator);
// empty when it cannot be found.
std::string LibraryFolder();

}  // namespace qor
