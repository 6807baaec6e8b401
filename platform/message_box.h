#pragma once
// The modal message box with a single OK button.

#include <functional>
#include <string>

namespace qor {

using MessageBoxSink = std::function<void(const std::string& text, const std::string& title)>;

// Shows the text in a modal box titled with the title and returns when it is closed.
// When a sink is set, the sink receives the text and title instead. Without a sink, Windows
// shows the system's message box (task-modal, centred on the screen); other systems
// show nothing.
void ShowMessageBox(const std::string& text, const std::string& title);

// Sets the sink (an empty function removes it) and returns the previous one.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

}  // namespace qor
