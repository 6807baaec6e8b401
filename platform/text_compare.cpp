#include "platform/text_compare.h"

#include <algorithm>

namespace qor {

int AnsiCompareText(std::string_view a, std::string_view b) noexcept {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = AnsiFoldUpper(static_cast<unsigned char>(a[i]));
        const int cb = AnsiFoldUpper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool AnsiSameText(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AnsiFoldUpper(static_cast<unsigned char>(a[i])) != AnsiFoldUpper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace qor
