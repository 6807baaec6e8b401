// Registration: the entries and keys written into the host's registry.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "tests/framework/xtra_fixture.h"

namespace qor::test {
namespace {

// The line feeds are dropped, and one at the very end does not add an empty line: "a\nb\n" gives
// two lines, and an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Entry data includes its terminator. Returning through c_str() cuts the text at the first zero
// byte, so it can be compared with ordinary strings.
std::string StringKey(const HostDict::Entry& e) {
  std::string text(e.data.begin(), e.data.end());
  return text.c_str();
}

// The first line names the Xtra, so the method with index n stands at position n + 1: echo, index
// 2, is element 3. Spacing counts too: the two spaces before "value" come from an argument type
// that prints no word.
const std::vector<std::string> kTestXtraTable = {
    "xtra testXtra",
    "new object me",
    "forget object me",
    "echo object me,  value",
    "describe object me,  value",
    "add object me, integer a, integer b -- sum of two integers",
    "fail object me",
    "callHandler object me, symbol handler",
    "listGet object me, list list, integer index",
    "listSet object me, list list, integer index",
    "listAppend object me, list list",
    "propGetByName object me, proplist plist, string name",
    "propSetByName object me, proplist plist, string name",
    "propName object me, proplist plist, integer index",
    "make object me, string kind",
    "scriptInfoCount object me",
    "* unhandled object me",
    "+ unpublished object me",
    "dictPut object me, string key, string text",
    "dictGet object me, string key",
    "movieFrame object me",
    "memberText object me, string name",
    "setMemberText object me, string name, string text",
    "liveObjects object me",
    "codeError object me, string message",
    "leak object me",
};

using Registration = XtraFixture;

TEST_F(Registration, WritesTheRegisterEntryFirstThenEachScriptClassWithItsKeys) {
  ASSERT_EQ(host->Register(), kMoaErrNone);
  const auto& added = host->Cache().Added();
  ASSERT_EQ(added.size(), 3u);

  // The register class comes first although the module lists it last.
  EXPECT_EQ(added[0]->classID, test_xtra::kRegisterClassID);
  EXPECT_EQ(added[0]->iid, IMoaRegister::kIID);
  EXPECT_TRUE(added[0]->dict->Writes().empty());

  // The empty class gets the same two keys, in the same order, as the class with methods.
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(added[i]->iid, IMoaMmXScript::kIID);
    const auto& keys = added[i]->dict->Writes();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].key, "msgTable");
    EXPECT_EQ(keys[0].type, kMoaDictType_CString);
    EXPECT_EQ(keys[1].key, "safeForShockwave");
    EXPECT_EQ(keys[1].type, kMoaDictType_Bool);
    // The flag is stored as a single byte with all bits set, not as 1.
    EXPECT_EQ(keys[1].data, std::vector<uint8_t>{0xFF});
  }
  EXPECT_EQ(added[1]->classID, test_xtra::kScriptClassID);
  // The loop above has already checked that the first key written is the method table.
  EXPECT_EQ(Lines(StringKey(added[1]->dict->Writes()[0])), kTestXtraTable);
  EXPECT_EQ(added[2]->classID, test_xtra::kEmptyScriptClassID);
  EXPECT_EQ(StringKey(added[2]->dict->Writes()[0]), "") << "a class without methods registers an empty text";
  EXPECT_EQ(added[2]->dict->Writes()[0].data.size(), 1u) << "just the terminator";
}

TEST_F(Registration, TheMethodTableEndsEveryLineWithOneLineFeed) {
  ASSERT_EQ(host->Register(), kMoaErrNone);
  std::string text = host->MsgTable(test_xtra::kScriptClassID);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\r'), std::string::npos);
  // The text ends in a line feed, and no two stand together, so it holds no blank lines.
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

TEST_F(Registration, UnderAuthorwarePropertyListsPrintAsAny) {
  // The host has to be chosen before Register, because the type words are settled when the table
  // is written.
  Load("Authorware");
  ASSERT_EQ(host->Register(), kMoaErrNone);
  std::vector<std::string> lines = Lines(host->MsgTable(test_xtra::kScriptClassID));
  // Checked with ASSERT because the lines below index into the vector.
  ASSERT_EQ(lines.size(), kTestXtraTable.size());
  // Method 10 stands at position 11 behind the Xtra's own line; propName, method 12, is at 13.
  EXPECT_EQ(lines[11], "propGetByName object me, any plist, string name");
  EXPECT_EQ(lines[13], "propName object me, any plist, integer index");
  EXPECT_EQ(lines[8], kTestXtraTable[8]) << "other words stay";
}

TEST_F(Registration, StopsAtTheFirstFailingCacheEntry) {
  // The first addition, the register class, succeeds and the second, the first script class,
  // fails. Register must hand the host's error back unchanged.
  host->Cache().FailAddition(2);
  EXPECT_EQ(host->Register(), kHostErrInjected);
  ASSERT_EQ(host->Cache().Added().size(), 1u) << "earlier entries stay";
  EXPECT_EQ(host->Cache().Added()[0]->iid, IMoaRegister::kIID);
}

TEST_F(Registration, StopsAtTheFirstFailingKey) {
  host->Cache().FailPutOf("safeForShockwave");
  EXPECT_EQ(host->Register(), kHostErrInjected);
  const auto& added = host->Cache().Added();
  // The entry goes into the cache before its keys are written, so the class whose key failed is
  // still there, holding just its method table.
  ASSERT_EQ(added.size(), 2u) << "the second script class is not registered";
  ASSERT_EQ(added[1]->dict->Writes().size(), 1u);
  EXPECT_EQ(added[1]->dict->Writes()[0].key, "msgTable");
}

TEST_F(Registration, GetScriptInfoRunsForRegistrationAndOnceAtTheFirstInstance) {
  ASSERT_EQ(host->Register(), kMoaErrNone);
  IMoaMmXScript* first = NewScript();
  // One run for Register and one for the first instance. The second instance adds none, and both
  // objects report the same count because the counter belongs to the module.
  EXPECT_EQ(Call(first, test_xtra::kScriptInfoCount), "2");
  IMoaMmXScript* second = NewScript();
  EXPECT_EQ(Call(second, test_xtra::kScriptInfoCount), "2");
  EXPECT_EQ(Call(first, test_xtra::kScriptInfoCount), "2");
  Free(first);
  Free(second);
}

TEST_F(Registration, TheFirstInstanceReadsTheHostInformationAndBalancesTheResourceContext) {
  IMoaMmXScript* script = NewScript();
  EXPECT_EQ(host->AppInfo().Reads(), IMoaAppInfo::kItemCount);
  EXPECT_EQ(host->Resources().Begins(), 1) << "resources made current around the class's initialisation";
  // Each begin must have its matching end, or the module's resources would stay current after the
  // object was made.
  EXPECT_EQ(host->Resources().Depth(), 0);
  IMoaMmXScript* second = NewScript();
  // The host information and the resource context belong to the class's first use, so another
  // object leaves both counters as they were.
  EXPECT_EQ(host->AppInfo().Reads(), IMoaAppInfo::kItemCount) << "only on the first instance";
  EXPECT_EQ(host->Resources().Begins(), 1);
  Free(script);
  Free(second);
}

} // namespace
} // namespace qor::test
