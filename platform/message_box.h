#pragma once
// The modal message box with a single OK button.

#include <cstdint>
#include <functional>
#include <string>

namespace qor {

using MessageBoxSink = std::function<void(const std::string& text, const std::string& title)>;

// Shows the text in a modal box titled with the title and returns when it is closed.
// When a sink is set, the sink receives the text and title instead. Without a sink, Windows
// shows the system's message box (owned by MessageBoxOwner() when there is one, else
// task-modal and centred on the screen); other systems show nothing.
void ShowMessageBox(const std::string& text, const std::string& title);

// Sets the sink (an empty function removes it) and returns the previous one.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

// The window that owns the boxes this thread shows (a window handle; 0 for none: the box
// is then task-modal and centred on the screen).
uintptr_t MessageBoxOwner() noexcept;

// Makes a window the owner of this thread's boxes while it lives, then restores the
// previous owner.
class TMessageBoxOwner {
 public:
  explicit TMessageBoxOwner(uintptr_t window) noexcept;
  ~TMessageBoxOwner();
  TMessageBoxOwner(const TMessageBoxOwner&) = delete;
  TMessageBoxOwner& operator=(const TMessageBoxOwner&) = delete;

 private:
  uintptr_t previous_;
};

}  // namespace qor
