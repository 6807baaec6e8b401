#include <windows.h>

#include "platform/text_file.h"

namespace qor {

namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) noexcept : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const noexcept { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

std::string LoadRegularFile(const std::string& fileName, std::uintmax_t maxSize) {
  const auto cannotOpen = [&fileName] {
    return EFOpenError("Cannot open file '" + fileName + "'");
  };
  const FileHandle file(CreateFileA(fileName.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) throw cannotOpen();
  // Devices (CON, NUL) and pipes are not disk files; a directory does not open this way.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) throw cannotOpen();
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw cannotOpen();
  }
  const std::uintmax_t size =
      (static_cast<std::uintmax_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > maxSize) throw cannotOpen();
  // The file may grow while it is read: no more than maxSize bytes are taken.
  std::string text;
  text.reserve(static_cast<size_t>(size));
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) throw cannotOpen();
    if (got == 0) break;
    if (text.size() + got > maxSize) throw cannotOpen();
    text.append(buffer, got);
  }
  return text;
}

}  // namespace qor
