#pragma once
// The hash of the engine's name tables: FNV-1a over the bytes of a text, either as they stand
// or folded to upper case (AnsiFoldUpper), for tables looked up without regard to case.

#include <cstdint>
#include <string_view>

#include "platform/text_compare.h"

namespace qor {

inline constexpr uint32_t kTextHashSeed = 2166136261u;

// The hash so far, with one more byte.
inline uint32_t TextHashStep(uint32_t hash, unsigned char c) noexcept { return (hash ^ c) * 16777619u; }

inline uint32_t TextHash(std::string_view text) noexcept {
    uint32_t hash = kTextHashSeed;
    for (char c : text) hash = TextHashStep(hash, static_cast<unsigned char>(c));
    return hash;
}

// TextHash of the text folded to upper case.
inline uint32_t FoldedTextHash(std::string_view text) noexcept {
    uint32_t hash = kTextHashSeed;
    for (char c : text) hash = TextHashStep(hash, AnsiFoldUpper(static_cast<unsigned char>(c)));
    return hash;
}

}  // namespace qor
