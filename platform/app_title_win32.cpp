/*
 * Cuts the folder and the last extension from the module's path; a dot in first position stays, so
 * ".exe" is kept whole.
 */
#include <windows.h>

#include <array>
#include <string>

#include "platform/app_title.h"

namespace qor {

std::string ApplicationTitle() {
  std::array<char, MAX_PATH + 1> path{};
  const DWORD length = GetModuleFileNameA(nullptr, path.data(), MAX_PATH);
  std::string name(path.data(), length);
  name.erase(0, name.find_last_of("\\/:") + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace qor
