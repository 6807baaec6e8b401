#pragma once
// Helpers of the text, date and Variant tests.

#include <gtest/gtest.h>

#include <string>

#include "platform/exceptions.h"
#include "platform/locale.h"

namespace qor::testing {

// Restores the current locale settings when a test has changed them.
class LocaleGuard {
public:
    LocaleGuard() : saved_(CurrentFormatSettings()) {}
    ~LocaleGuard() { CurrentFormatSettings() = saved_; }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

    FormatSettings& settings() { return CurrentFormatSettings(); }

private:
    FormatSettings saved_;
};

// Runs call and expects it to raise className with exactly message.
template <typename Call>
void ExpectRaises(Call call, const char* className, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "expected " << className << " \"" << message << "\"";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.ClassName(), className);
        EXPECT_EQ(e.Message(), message);
    }
}

}  // namespace qor::testing
