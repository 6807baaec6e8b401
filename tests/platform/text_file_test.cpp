#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/message_box.h"

namespace qor {
namespace {

TEST(TextFile, LoadsTheBytesUnchanged) {
    const std::string bytes("line 1\r\nline 2\n\xE9\xFF\x00tail\r", 23);
    const auto path = std::filesystem::temp_directory_path() / ("qor_text_file_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".txt");
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    EXPECT_EQ(LoadTextFile(path.string()), bytes);
    { std::ofstream truncate(path, std::ios::binary); }
    EXPECT_EQ(LoadTextFile(path.string()), "");
    std::filesystem::remove(path);
}

TEST(TextFile, MissingFileRaises) {
    for (const std::string& name : {std::string("/no/such/dir/unit.pas"), std::string()}) {
        try {
            LoadTextFile(name);
            FAIL() << name;
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file '" + name + "'");
            EXPECT_STREQ(e.ClassName(), "EFOpenError");
            EXPECT_TRUE(e.InheritsFrom("EStreamError"));
        }
    }
}

TEST(MessageBox, SinkReceivesTextAndTitle) {
    std::vector<std::pair<std::string, std::string>> shown;
    MessageBoxSink previous = SetMessageBoxSink(
        [&](const std::string& text, const std::string& title) { shown.emplace_back(text, title); });
    ShowMessageBox("Undeclared identifier: 'x'", "Director");
    ShowMessageBox("", "");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, "Undeclared identifier: 'x'");
    EXPECT_EQ(shown[0].second, "Director");

    MessageBoxSink mine = SetMessageBoxSink(previous);
    ASSERT_TRUE(mine);
    SetMessageBoxSink(nullptr);
    ShowMessageBox("nobody listens", "t");  // no sink: shows nothing here, returns at once
    EXPECT_EQ(shown.size(), 2u);
    SetMessageBoxSink(previous);
}

}  // namespace
}  // namespace qor
