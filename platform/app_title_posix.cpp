/*
 * Returns what follows the last slash in the path of /proc/self/exe, or an empty string when
 * reading it fails.
 */
#include <unistd.h>

#include <array>
#include <string>

#include "platform/app_title.h"

namespace qor {

std::string ApplicationTitle() {
  std::array<char, 4096> path{};
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  std::string name(path.data(), static_cast<size_t>(length));
  name.erase(0, name.find_last_of('/') + 1);
  return name;
}

}  // namespace qor
