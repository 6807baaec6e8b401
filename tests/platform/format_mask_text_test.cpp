/*
 * Checks FormatMaskText, which lays the characters of a value into a mask. After the mask come two
 * optional fields split by semicolons: a flag telling whether the value already contains the
 * mask's literals, and a blank character. The tables run through ExpectMasks and cover the
 * defaults, case conversion, escapes, surplus input and locale separators.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/format.h"
#include "tests/platform/text_test_support.h"

namespace qor {
namespace {

using testing::LocaleGuard;

struct MaskCase {
    const char* mask;
    const char* value;
    const char* expected;
};

void ExpectMasks(std::initializer_list<MaskCase> cases) {
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " <- " + c.value);
        EXPECT_EQ(FormatMaskText(c.mask, c.value), c.expected);
    }
}

TEST(FormatMaskText, Table) {
    // Flag 0 means the value is bare data. Places left over print as spaces, not as the blank
    // character. A leading ! fills from the right, so "12" in three places becomes " 12"; when
    // literals are in the value, each group is padded by itself, as in " 1/ 2/03".
    ExpectMasks({
        {"(000) 000-0000;0;_", "5551234567", "(555) 123-4567"},
        {"(000) 000-0000;1;_", "(555) 123-4567", "(555) 123-4567"},
        {"000-000;0;_", "12", "12 -   "},
        {"!999;0;_", "12", " 12"},
        {">LL-000;0;_", "ab123", "AB-123"},
        {"00/00/0000;0;_", "05032024", "05/03/2024"},
        {"!99/99/00;1;_", "1/2/03", " 1/ 2/03"},
        {"cc-cc@cc;1;_", "12@3", "12-  @3 "},
    });
}

TEST(FormatMaskText, FieldsAndDefaults) {
    ExpectMasks({
        {"000-000", "123-456", "123-456"},      // no fields: literals already in the value
        {"000-000;0", "123456", "123-456"},     // blank field missing
        {"000-000;x;*", "12-4", "12 -4  "},     // any flag but 0 keeps the literals; blank unused
        {"", "anything", "anything"},           // empty mask
        {";0;_", "abc", "abc"},
    });
}

TEST(FormatMaskText, CaseConversionAndEscapes) {
    // > and < switch the case for what follows and <> switches conversion off. A backslash makes
    // the next character literal, even a semicolon that would otherwise end the mask, and an
    // underscore prints a space.
    ExpectMasks({
        {"<LLL;0", "ABC", "abc"},
        {">L<LL;0", "aBC", "Abc"},
        {">L<>LL;0", "aBc", "ABc"},
        {">cc;0", "\xE9\xE0", "\xC9\xC0"},
        {"\\(00\\);0", "12", "(12)"},
        {"0\\;0;0", "12", "1;2"},
        {"00_00;0", "1234", "12 34"},
        {"00\\0;0", "12", "120"},
    });
}

TEST(FormatMaskText, SurplusDataIsDropped) {
    // Filling from the left keeps the first characters and ! keeps the last. With literals in the
    // value this holds for each group: "123-4567" gives 12-45 or 23-67.
    ExpectMasks({
        {"000;0", "12345", "123"},
        {"!000;0", "12345", "345"},
        {"00-00;1", "123-4567", "12-45"},
        {"!00-00;1", "123-4567", "23-67"},
    });
}

TEST(FormatMaskText, SeparatorsComeFromTheLocale) {
    LocaleGuard locale;
    locale.settings().TimeSeparator = '.';
    locale.settings().DateSeparator = '-';
    ExpectMasks({
        {"00:00;0", "1230", "12.30"},
        {"00/00;0", "0503", "05-03"},
        {"!90:00;1", "9.30", " 9.30"},
    });
}

}  // namespace
}  // namespace qor
