#pragma once
// Reading whole text files.

#include <string>

#include "platform/exceptions.h"

namespace qor {

QOR_DECLARE_EXCEPTION(EStreamError, Exception);
QOR_DECLARE_EXCEPTION(EFOpenError, EStreamError);

// The bytes of the file, unchanged (8-bit text, line breaks as stored).
// Raises EFOpenError "Cannot open file 'name'" when the file cannot be read.
std::string LoadTextFile(const std::string& fileName);

}  // namespace qor
