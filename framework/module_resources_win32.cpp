// Bitmap resources of the module that holds this code.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qor::media_detail {

// Copies a named bitmap resource into data from the module containing this function, found by the
// function's own address, so a DLL searches itself rather than the process executable. The
// module's reference count is left unchanged, so no release is due. Failure leaves data untouched.
bool FindOwnModuleBitmap(const std::string& name, std::vector<uint8_t>& data) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(&FindOwnModuleBitmap), &module))
    return false;
  HRSRC resource = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(2));  // bitmap resources
  if (resource == nullptr) return false;
  HGLOBAL loaded = LoadResource(module, resource);
  DWORD size = SizeofResource(module, resource);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return false;
  data.resize(size);
  std::memcpy(data.data(), bytes, size);
  return true;
}

} // namespace qor::media_detail
