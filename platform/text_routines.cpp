#include "platform/text_routines.h"

#include <chrono>
#include <cmath>
#include <cstdint>

#include "platform/exceptions.h"
#include "platform/thread_slot.h"

namespace qor {
namespace {

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

template <typename Map>
std::string MapChars(std::string_view s, Map map) {
    std::string result(s);
    for (char& c : result) c = map(c);
    return result;
}

[[noreturn]] void RaiseInvalidInteger(const std::string& s) {
    throw EConvertError("'" + s + "' is not a valid integer value");
}

std::string HexText(uint64_t bits, int minDigits, int maxDigits) {
    static const char digits[] = "0123456789ABCDEF";
    std::string result;
    while (bits != 0 || result.empty()) {
        result.insert(result.begin(), digits[bits & 15]);
        bits >>= 4;
        if (static_cast<int>(result.size()) == maxDigits) break;
    }
    if (static_cast<int>(result.size()) < minDigits) result.insert(0, minDigits - result.size(), '0');
    return result;
}

void CheckIntegral(double r) {
    // [-2^63, 2^63)
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) throw EInvalidOp(kMsgInvalidOp);
}

// The random seed is the thread's own: 0 until the thread sets it.
ThreadSlot& SeedSlot() {
    static ThreadSlot slot;
    return slot;
}

uint32_t Seed() { return static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(SeedSlot().Get())); }

void StoreSeed(uint32_t seed) {
    SeedSlot().Set(reinterpret_cast<void*>(static_cast<std::uintptr_t>(seed)));
}

}  // namespace

// ---- trimming and case ---------------------------------------------------

std::string Trim(std::string_view s) {
    size_t first = 0, last = s.size();
    while (first < last && IsTrimmed(s[first])) ++first;
    while (last > first && IsTrimmed(s[last - 1])) --last;
    return std::string(s.substr(first, last - first));
}

std::string TrimLeft(std::string_view s) {
    size_t first = 0;
    while (first < s.size() && IsTrimmed(s[first])) ++first;
    return std::string(s.substr(first));
}

std::string TrimRight(std::string_view s) {
    size_t last = s.size();
    while (last > 0 && IsTrimmed(s[last - 1])) --last;
    return std::string(s.substr(0, last));
}

std::string UpperCase(std::string_view s) { return MapChars(s, AnsiUpperChar); }
std::string LowerCase(std::string_view s) { return MapChars(s, AnsiLowerChar); }
std::string AnsiUpperCase(std::string_view s) { return MapChars(s, AnsiUpperChar); }
std::string AnsiLowerCase(std::string_view s) { return MapChars(s, AnsiLowerChar); }

int CompareText(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        int ca = static_cast<unsigned char>(AsciiUpper(a[i]));
        int cb = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (ca != cb) return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// ---- substrings ----------------------------------------------------------

std::string Copy(std::string_view s, int64_t index, int64_t count) {
    if (index < 1) index = 1;
    int64_t length = static_cast<int64_t>(s.size());
    if (index > length || count <= 0) return {};
    int64_t available = length - index + 1;
    return std::string(s.substr(static_cast<size_t>(index - 1),
                                static_cast<size_t>(count < available ? count : available)));
}

int64_t Pos(std::string_view sub, std::string_view s) {
    if (sub.empty()) return 0;
    size_t found = s.find(sub);
    return found == std::string_view::npos ? 0 : static_cast<int64_t>(found) + 1;
}

void Delete(std::string& s, int64_t index, int64_t count) {
    int64_t length = static_cast<int64_t>(s.size());
    if (index < 1 || index > length || count <= 0) return;
    int64_t available = length - index + 1;
    s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count < available ? count : available));
}

void Insert(std::string_view source, std::string& s, int64_t index) {
    if (index < 1) index = 1;
    size_t at = index > static_cast<int64_t>(s.size()) ? s.size() : static_cast<size_t>(index - 1);
    s.insert(at, source);
}

// ---- number text ---------------------------------------------------------

int32_t StrToInt(const std::string& s) {
    int32_t value;
    if (!TryStrToInt(s, value)) RaiseInvalidInteger(s);
    return value;
}

int64_t StrToInt64(const std::string& s) {
    int64_t value;
    if (!TryStrToInt64(s, value)) RaiseInvalidInteger(s);
    return value;
}

double StrToFloat(const std::string& s) {
    double value;
    if (!TryStrToFloat(s, value)) throw EConvertError("'" + s + "' is not a valid floating point value");
    return value;
}

std::string IntToHex(int32_t value, int digits) {
    return HexText(static_cast<uint32_t>(value), digits, 8);
}

std::string IntToHex(int64_t value, int digits) {
    return HexText(static_cast<uint64_t>(value), digits, 16);
}

// ---- maths ---------------------------------------------------------------

int64_t Round(double x) {
    if (!std::isfinite(x)) throw EInvalidOp(kMsgInvalidOp);
    double r = x - std::remainder(x, 1.0);  // IEEE remainder rounds halves to even
    CheckIntegral(r);
    return static_cast<int64_t>(r);
}

int64_t Trunc(double x) {
    double r = std::trunc(x);
    CheckIntegral(r);
    return static_cast<int64_t>(r);
}

double Int(double x) { return std::trunc(x); }

double Frac(double x) { return x - std::trunc(x); }

std::string Chr(int64_t i) { return std::string(1, static_cast<char>(i & 255)); }

uint8_t Ord(std::string_view s) {
    if (s.empty()) throw ERangeError(kMsgRangeError);
    return static_cast<uint8_t>(s[0]);
}

// ---- random --------------------------------------------------------------

double Random() {
    const uint32_t seed = Seed() * 134775813u + 1u;
    StoreSeed(seed);
    return seed / 4294967296.0;
}

void Randomize() {
    auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    StoreSeed(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
}

uint32_t RandSeed() { return Seed(); }

void SetRandSeed(uint32_t seed) { StoreSeed(seed); }

}  // namespace qor
