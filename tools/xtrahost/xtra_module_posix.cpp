/*
 * Implements module_detail with the dlopen family.
 */
#include <dlfcn.h>

#include "tools/xtrahost/xtra_module.h"

namespace qor::module_detail {

void* OpenLibrary(const std::string& path, std::string& error) {
  // RTLD_NOW makes unresolved symbols fail here, not at a later call; RTLD_LOCAL keeps the
  // library's symbols from libraries loaded afterwards.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* message = dlerror();
    error = message ? std::string(message) : "cannot load " + path;
  }
  return library;
}

void* FindExport(void* library, const char* name) { return dlsym(library, name); }

void CloseLibrary(void* library) {
  if (library) dlclose(library);
}

} // namespace qor::module_detail
