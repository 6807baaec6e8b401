#include <windows.h>

#include <string>

#include "platform/message_box.h"

namespace qor {

// A box with a single OK button. Owned by the thread's owner window when that is a window:
// modal to it and centred on it. Without one, task-modal and centred on the screen.
void ShowSystemMessageBox(const std::string& text, const std::string& title) {
    HWND owner = reinterpret_cast<HWND>(MessageBoxOwner());
    if (owner != nullptr && !IsWindow(owner)) owner = nullptr;
    const UINT modality = owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL | MB_TOPMOST;
    MessageBoxA(owner, text.c_str(), title.c_str(), MB_OK | MB_SETFOREGROUND | modality);
}

}  // namespace qor
