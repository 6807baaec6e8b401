// An Xtra library loaded the way the host loads it: by its file, through
// its five exported entry points.
#pragma once

#include <memory>
#include <string>

#include "framework/moa/moa_exports.h"

namespace qor {

struct XtraEntryPoints {
  DllGetClassFormProc getClassForm = nullptr;
  DllGetClassObjectProc getClassObject = nullptr;
  DllGetInterfaceProc getInterface = nullptr;
  DllGetClassInfoProc getClassInfo = nullptr;
  DllCanUnloadNowProc canUnloadNow = nullptr;

  bool Complete() const {
    return getClassForm && getClassObject && getInterface && getClassInfo && canUnloadNow;
  }
};

class XtraModule {
public:
  // Loads the library and resolves its exports; nil with a message when the
  // file does not load or an export is missing.
  static std::unique_ptr<XtraModule> Load(const std::string& path, std::string& error);
  XtraModule(const XtraModule&) = delete;
  XtraModule& operator=(const XtraModule&) = delete;
  ~XtraModule();

  const XtraEntryPoints& EntryPoints() const noexcept { return entryPoints_; }
  const std::string& Path() const noexcept { return path_; }

private:
  XtraModule(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}

  void* handle_;
  std::string path_;
  XtraEntryPoints entryPoints_;
};

namespace module_detail {
void* OpenLibrary(const std::string& path, std::string& error);
void* FindExport(void* library, const char* name);
void CloseLibrary(void* library);
} // namespace module_detail

} // namespace qor
