/*
 * Opens an Xtra library and fills in its five entry points, or gives nothing at all. The system
 * calls sit behind module_detail, which has one implementation for each platform.
 */
#include "tools/xtrahost/xtra_module.h"

namespace qor {

namespace {
template <class F>
bool Resolve(void* library, const char* name, F& out, std::string& error) {
  out = reinterpret_cast<F>(module_detail::FindExport(library, name));
  if (out == nullptr) error = std::string("the library does not export ") + name;
  return out != nullptr;
}
} // namespace

std::unique_ptr<XtraModule> XtraModule::Load(const std::string& path, std::string& error) {
  void* library = module_detail::OpenLibrary(path, error);
  if (library == nullptr) return nullptr;
  // From here the module owns the library, so the early return below closes it through the
  // destructor.
  std::unique_ptr<XtraModule> module(new XtraModule(library, path));
  XtraEntryPoints& e = module->entryPoints_;
  // The || stops at the first missing export, which is the one error names.
  if (!Resolve(library, "DllGetClassForm", e.getClassForm, error) ||
      !Resolve(library, "DllGetClassObject", e.getClassObject, error) ||
      !Resolve(library, "DllGetInterface", e.getInterface, error) ||
      !Resolve(library, "DllGetClassInfo", e.getClassInfo, error) ||
      !Resolve(library, "DllCanUnloadNow", e.canUnloadNow, error))
    return nullptr;
  return module;
}

XtraModule::~XtraModule() { module_detail::CloseLibrary(handle_); }

} // namespace qor
