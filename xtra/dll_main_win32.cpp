// The library's entry point on Windows. The C run-time's clean-up of per-thread data
// (destructors of thread keys, which its emulated thread-local storage uses) normally runs
// from TLS callbacks; Windows XP calls no TLS callbacks of a library loaded with
// LoadLibrary. So the library has no TLS directory at all and runs that clean-up itself: at
// the end of each thread from DllMain, at unloading after the last static destructor.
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
  if (reason == DLL_THREAD_DETACH) __mingw_TLScallback(module, reason, reserved);
  return TRUE;
}

}  // extern "C"

namespace {

// Made before every other static object of the library, so destroyed after all of them:
// static destructors may still use thread-local data and the exception reserve.
struct RunTimeRelease {
  RunTimeRelease() = default;
  RunTimeRelease(const RunTimeRelease&) = delete;
  RunTimeRelease& operator=(const RunTimeRelease&) = delete;
  ~RunTimeRelease() {
    __mingw_TLScallback(nullptr, DLL_PROCESS_DETACH, nullptr);
    __gnu_cxx::__freeres();
  }
};

__attribute__((init_priority(101))) RunTimeRelease runTimeRelease;

}  // namespace
