/*
 * Tests reading files into strings and the replaceable sink for message boxes. LoadTextFile
 * returns a file's bytes as they are, while LoadRegularFile and LoadUnitFile also refuse anything
 * that is not a regular file or is over a size limit. A refusal is an EFOpenError that names the
 * file. The tests work on files in the temporary folder, and the last one swaps sinks and puts the
 * former one back.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "platform/exceptions.h"
#include "platform/message_box.h"

namespace qor {
namespace {

TEST(TextFile, LoadsTheBytesUnchanged) {
    // The length is given because the data contains a zero byte; without it the string would end
    // there, after 17 of the 23 bytes.
    const std::string bytes("line 1\r\nline 2\n\xE9\xFF\x00tail\r", 23);
    const auto path = std::filesystem::temp_directory_path() / ("qor_text_file_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".txt");
    {
        // Binary mode keeps Windows from turning "\n" into "\r\n". The block closes the file, so
        // the data is written out before it is loaded.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    EXPECT_EQ(LoadTextFile(path.string()), bytes);
    { std::ofstream truncate(path, std::ios::binary); }
    // Opening the file for output again emptied it. An empty file gives an empty string and is not
    // an error.
    EXPECT_EQ(LoadTextFile(path.string()), "");
    std::filesystem::remove(path);
}

TEST(TextFile, MissingFileOrAFolderRaises) {
    for (const std::string& name : {std::string("/no/such/dir/unit.pas"), std::string(),
                                    std::filesystem::temp_directory_path().string()}) {
        try {
            LoadTextFile(name);
            FAIL() << name;
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file '" + name + "'");
            EXPECT_STREQ(e.ClassName(), "EFOpenError");
            // The ancestor is looked up by its name, so a handler for EStreamError covers this
            // error too.
            EXPECT_TRUE(e.InheritsFrom("EStreamError"));
        }
    }
}

// A unique path in the temporary folder.
std::filesystem::path TempPath(const std::string& stem) {
    // Only builds a name from the stem and the clock; creating and removing the file is up to the
    // caller.
    return std::filesystem::temp_directory_path() /
           (stem + "_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
}

// ADD_FAILURE does not leave the function, so the calling test goes on to its cleanup. Exceptions
// of other types are not caught here and fail the test.
void ExpectCannotOpen(const std::string& name, std::uintmax_t maxSize) {
    try {
        LoadRegularFile(name, maxSize);
        ADD_FAILURE() << name << " was read";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file '" + name + "'");
    }
}

TEST(TextFile, RegularFilesUpToTheLimitAreRead) {
    const auto path = TempPath("qor_regular_file");
    {
        std::ofstream out(path, std::ios::binary);
        out << "0123456789";
    }
    // The limit is inclusive: ten bytes pass with a limit of 10 and are refused with 9.
    EXPECT_EQ(LoadRegularFile(path.string(), 10), "0123456789");
    ExpectCannotOpen(path.string(), 9);
    std::filesystem::remove(path);
    ExpectCannotOpen(path.string(), 10);  // gone
}

// Units: a directory, a larger file, and (where the system has them) devices and pipes are
// refused without being read.
TEST(TextFile, UnitFilesAreRegularFilesOfAtMost16MB) {
    const auto folder = TempPath("qor_unit_folder");
    std::filesystem::create_directory(folder);
    ExpectCannotOpen(folder.string(), kMaxUnitFileSize);
    const auto big = folder / "big.pas";
    { std::ofstream out(big, std::ios::binary); }
    // Sets the size without writing 16 MB of data. Exactly the maximum is still read, and one byte
    // more is refused.
    std::filesystem::resize_file(big, kMaxUnitFileSize);
    EXPECT_EQ(LoadUnitFile(big.string()).size(), kMaxUnitFileSize);
    std::filesystem::resize_file(big, kMaxUnitFileSize + 1);
    try {
        LoadUnitFile(big.string());
        ADD_FAILURE() << "a file over 16 MB was read";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file '" + big.string() + "'");
    }
#if defined(_WIN32)
    for (const char* device : {"NUL", "CON"}) ExpectCannotOpen(device, kMaxUnitFileSize);
#else
    // /dev/zero never ends, and /dev/null reads as empty, so a size limit alone would not refuse
    // the latter: the kind of file has to be checked.
    for (const char* device : {"/dev/zero", "/dev/null"}) ExpectCannotOpen(device, kMaxUnitFileSize);
    const auto fifo = folder / "fifo";
    // If the pipe could not be made, the path would merely be missing and the refusal below would
    // prove nothing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ExpectCannotOpen(fifo.string(), kMaxUnitFileSize);  // no writer: it must not wait
#endif
    std::filesystem::remove_all(folder);
}

TEST(MessageBox, SinkReceivesTextAndTitle) {
    std::vector<std::pair<std::string, std::string>> shown;
    // The sink refers to the local vector, so it must be taken out before the test ends. Setting a
    // sink returns the one it replaces, which is kept for that.
    MessageBoxSink previous = SetMessageBoxSink(
        [&](const std::string& text, const std::string& title) { shown.emplace_back(text, title); });
    ShowMessageBox("Undeclared identifier: 'x'", "Director");
    ShowMessageBox("", "");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, "Undeclared identifier: 'x'");
    EXPECT_EQ(shown[0].second, "Director");

    // Swapping the former sink back in returns the one set above, which shows that the setter
    // hands over the sink it replaced.
    MessageBoxSink mine = SetMessageBoxSink(previous);
    ASSERT_TRUE(mine);
    SetMessageBoxSink(nullptr);
    ShowMessageBox("nobody listens", "t");  // no sink: shows nothing here, returns at once
    EXPECT_EQ(shown.size(), 2u);
    SetMessageBoxSink(previous);
}

}  // namespace
}  // namespace qor
