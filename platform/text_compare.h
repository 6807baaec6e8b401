#pragma once
// Case-insensitive comparison of 8-bit texts under the fixed default locale.

#include <string_view>

namespace qor {

// Upper-case fold used by the comparisons: ASCII a-z and Latin-1 224-254 (except 247).
inline unsigned char AnsiFoldUpper(unsigned char c) noexcept {
    if ((c >= 'a' && c <= 'z') || (c >= 224 && c <= 254 && c != 247)) return static_cast<unsigned char>(c - 32);
    return c;
}

// < 0, 0 or > 0: the first differing folded codes decide, else the length difference.
int AnsiCompareText(std::string_view a, std::string_view b) noexcept;

// True when the texts are equal without regard to letter case.
bool AnsiSameText(std::string_view a, std::string_view b) noexcept;

}  // namespace qor
