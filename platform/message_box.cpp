#include "platform/message_box.h"

#include <utility>

namespace qor {

// The system's own box; see message_box_win32.cpp and message_box_posix.cpp.
void ShowSystemMessageBox(const std::string& text, const std::string& title);

namespace {
MessageBoxSink& Sink() {
    static MessageBoxSink sink;
    return sink;
}
}  // namespace

void ShowMessageBox(const std::string& text, const std::string& title) {
    if (const MessageBoxSink& sink = Sink())
        sink(text, title);
    else
        ShowSystemMessageBox(text, title);
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) { return std::exchange(Sink(), std::move(sink)); }

}  // namespace qor
