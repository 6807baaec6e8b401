/*
 * Builds compile message texts by copying a fixed wording, then appending quoted names or types or
 * filling its placeholder.
 */
#include "engine/frontend/compile_messages.h"

namespace qor {

std::string NameMessage(std::string_view message, std::string_view name) {
  std::string result(message);
  result += '\'';
  result += name;
  result += '\'';
  return result;
}

std::string FormatMessage(std::string_view message, std::string_view argument) {
  std::string result(message);
  const size_t at = result.find("%s");
  // Only the first %s is filled; without one the message returns unchanged and the argument is
  // dropped.
  if (at != std::string::npos) result.replace(at, 2, argument);
  return result;
}

std::string IncompatibleTypesMessage(std::string_view targetText, std::string_view sourceText) {
  std::string result(SIncompatibleTypes);
  result += ": '";
  result += targetText;
  result += "', '";
  result += sourceText;
  result += '\'';
  return result;
}

}  // namespace qor
