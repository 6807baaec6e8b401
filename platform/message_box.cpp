/*
 * Sends each message to one process-wide sink or, without one, to the system's box. The owner
 * window is kept per thread; nested TMessageBoxOwner objects save and restore it, so they must end
 * in reverse order on the thread that made them.
 */
#include "platform/message_box.h"

#include <utility>

namespace qor {

// The system's own box; see message_box_win32.cpp and message_box_posix.cpp.
void ShowSystemMessageBox(const std::string& text, const std::string& title);

namespace {
// Built on first use, so a sink can be set even during static initialisation.
MessageBoxSink& Sink() {
    static MessageBoxSink sink;
    return sink;
}

// One handle per thread, trivially destroyed.
thread_local uintptr_t ownerWindow = 0;
}  // namespace

void ShowMessageBox(const std::string& text, const std::string& title) {
    if (const MessageBoxSink& sink = Sink())
        sink(text, title);
    else
        ShowSystemMessageBox(text, title);
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) { return std::exchange(Sink(), std::move(sink)); }

uintptr_t MessageBoxOwner() noexcept { return ownerWindow; }

TMessageBoxOwner::TMessageBoxOwner(uintptr_t window) noexcept : previous_(ownerWindow) { ownerWindow = window; }

TMessageBoxOwner::~TMessageBoxOwner() { ownerWindow = previous_; }

}  // namespace qor
