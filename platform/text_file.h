#pragma once
// Reading whole text files.

#include <cstdint>
#include <string>

#include "platform/exceptions.h"

namespace qor {

QOR_DECLARE_EXCEPTION(EStreamError, Exception);
QOR_DECLARE_EXCEPTION(EFOpenError, EStreamError);

// The most bytes a unit's file may hold.
inline constexpr std::uintmax_t kMaxUnitFileSize = std::uintmax_t{16} << 20;

// The bytes of the file, unchanged (8-bit text, line breaks as stored).
// Raises EFOpenError "Cannot open file 'name'" when the file cannot be read.
std::string LoadTextFile(const std::string& fileName);

// The bytes of a regular file of at most maxSize bytes. Raises EFOpenError "Cannot open file
// 'name'" for anything else: a file that is missing or cannot be read, a directory, a device,
// a pipe, a larger file. Opening never waits (a pipe without a writer is refused at once).
std::string LoadRegularFile(const std::string& fileName, std::uintmax_t maxSize);

// The source text of a unit read from a file: LoadRegularFile with kMaxUnitFileSize.
inline std::string LoadUnitFile(const std::string& fileName) {
  return LoadRegularFile(fileName, kMaxUnitFileSize);
}

}  // namespace qor
