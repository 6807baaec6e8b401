#include <windows.h>

#include <string>

namespace qor {

// A task-modal box with a single OK button. Without an owner window the system centres it
// on the screen.
void ShowSystemMessageBox(const std::string& text, const std::string& title) {
    MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK | MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST);
}

}  // namespace qor
