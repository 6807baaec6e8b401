/*
 * Implements module_detail with the Windows loader, passing the HMODULE around as a plain pointer.
 */
#include <windows.h>

#include "tools/xtrahost/xtra_module.h"

namespace qor::module_detail {

void* OpenLibrary(const std::string& path, std::string& error) {
  // The A form reads the path in the process's ANSI code page, not as UTF-8.
  HMODULE library = LoadLibraryA(path.c_str());
  if (library == nullptr) error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
  return reinterpret_cast<void*>(library);
}

void* FindExport(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseLibrary(void* library) {
  if (library) FreeLibrary(static_cast<HMODULE>(library));
}

} // namespace qor::module_detail
