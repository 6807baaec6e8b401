#pragma once
// String and number routines of the run-time library. Strings are 8-bit,
// positions 1-based.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/float_text.h"
#include "platform/text_compare.h"

namespace qor {

// Without leading and/or trailing characters of code <= 32.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Case mapping: ASCII letters plus Latin-1 192-222 <-> 224-254 (except 215, 247).
// Under the fixed default locale the Ansi forms map the same characters.
inline char AnsiUpperChar(char c) { return static_cast<char>(AnsiFoldUpper(static_cast<unsigned char>(c))); }
inline char AnsiLowerChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 192 && u <= 222 && u != 215)) return static_cast<char>(u + 32);
    return c;
}
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);

// Folds ASCII a-z only; < 0, 0, > 0 by the first differing codes, else by length.
int CompareText(std::string_view a, std::string_view b);

// Copy: index < 1 acts as 1; count <= 0 or index beyond the end gives ''.
std::string Copy(std::string_view s, int64_t index, int64_t count);
// 0 when absent or sub is empty.
int64_t Pos(std::string_view sub, std::string_view s);
// Nothing when index < 1, index > Length or count <= 0; count is clipped.
void Delete(std::string& s, int64_t index, int64_t count);
// index < 1 acts as 1, beyond the end appends.
void Insert(std::string_view source, std::string& s, int64_t index);

// The text rules of TryStrToInt, TryStrToInt64 and TryStrToFloat (float_text.h), which
// also gives FloatToStr and IntToStr.
// EConvertError "'S' is not a valid integer value".
int32_t StrToInt(const std::string& s);
int64_t StrToInt64(const std::string& s);
// EConvertError "'S' is not a valid floating point value".
double StrToFloat(const std::string& s);

// Uppercase hex of at least digits digits; negatives in two's complement of the argument's width.
std::string IntToHex(int32_t value, int digits);
std::string IntToHex(int64_t value, int digits);

// Halves to the even neighbour / toward zero. NaN, infinities and results
// beyond Int64 raise EInvalidOp "Invalid floating point operation".
int64_t Round(double x);
int64_t Trunc(double x);
double Int(double x);
double Frac(double x);

// The character of code i and 255 / the code of the first character (ERangeError when empty).
std::string Chr(int64_t i);
uint8_t Ord(std::string_view s);

// Pseudo-random numbers: seed := seed * 134775813 + 1 (mod 2^32), result seed / 2^32.
double Random();
void Randomize();
uint32_t RandSeed();
void SetRandSeed(uint32_t seed);

}  // namespace qor
