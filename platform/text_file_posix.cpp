#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/text_file.h"

namespace qor {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const noexcept { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string LoadRegularFile(const std::string& fileName, std::uintmax_t maxSize) {
  const auto cannotOpen = [&fileName] {
    return EFOpenError("Cannot open file '" + fileName + "'");
  };
  // Without blocking, so that a pipe or device does not wait for input while it is opened.
  const FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) throw cannotOpen();
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      static_cast<std::uintmax_t>(info.st_size) > maxSize) {
    throw cannotOpen();
  }
  // The file may grow while it is read: no more than maxSize bytes are taken.
  std::string text;
  text.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw cannotOpen();
    if (got == 0) break;
    if (text.size() + static_cast<size_t>(got) > maxSize) throw cannotOpen();
    text.append(buffer, static_cast<size_t>(got));
  }
  return text;
}

}  // namespace qor
