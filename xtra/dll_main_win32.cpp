// The library's entry point on Windows. The C run-time's clean-up of per-thread data
// (destructors of thread keys, which its emulated thread-local storage uses) normally runs
// from TLS callbacks; Windows XP calls no TLS callbacks of a library loaded with
// LoadLibrary. So the library has no TLS directory at all and runs that clean-up from here.
// Unloading also gives back the C++ run-time's reserve for exceptions thrown out of memory,
// which it otherwise keeps for the process's life (19 KB each time the library is loaded).
#include <windows.h>

namespace __gnu_cxx {
// The C++ run-time's release of its process-long allocations (libstdc++).
void __freeres();
}  // namespace __gnu_cxx

extern "C" {

// The C run-time's handler of those events (mingw-w64's libmingw32; cdecl).
BOOL __cdecl __mingw_TLScallback(HANDLE module, DWORD reason, LPVOID reserved);

namespace {

void NTAPI StartThreadKeys(PVOID module, DWORD, PVOID reserved) {
  __mingw_TLScallback(module, DLL_PROCESS_ATTACH, reserved);
}

}  // namespace

// Called once by the run-time's start-up, after the static initialisers. Defining it here
// keeps the run-time's own version out, and with it the TLS directory that comes with it.
extern const PIMAGE_TLS_CALLBACK __dyn_tls_init_callback = &StartThreadKeys;

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  if (reason == DLL_THREAD_DETACH || reason == DLL_PROCESS_DETACH)
    __mingw_TLScallback(module, reason, reserved);
  if (reason == DLL_PROCESS_DETACH) __gnu_cxx::__freeres();
  return TRUE;
}

}  // extern "C"
