/*
 * Compares class names without regard to ASCII case and turns a caught exception into the text
 * that reports it.
 */
#include "platform/exceptions.h"

#include <new>

namespace qor {

bool SameClassName(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// error must not be null, as std::rethrow_exception requires. Exception derives from
// std::exception, so its handler has to come first or the class name fallback would be lost.
std::string FailureMessage(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message().empty() ? std::string(e.ClassName()) : std::string(e.Message());
  } catch (const std::bad_alloc&) {
    return kMsgOutOfMemory;
  } catch (const std::exception& e) {
    const std::string message = e.what();
    return message.empty() ? "Exception" : message;
  }
}

}  // namespace qor
