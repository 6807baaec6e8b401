// Pins the current locale settings to the invariant ones before any test runs: on Windows
// they start as the user's, and the suites' expected texts are those of the invariant locale.

#include <gtest/gtest.h>

#include "platform/locale.h"

namespace {

class InvariantLocale : public ::testing::Environment {
public:
    void SetUp() override { qor::CurrentFormatSettings() = qor::DefaultFormatSettings(); }
};

[[maybe_unused]] ::testing::Environment* const invariantLocale =
    ::testing::AddGlobalTestEnvironment(new InvariantLocale);

}  // namespace
