// What the host learns about the qorScript library before it creates anything: the
// class-info table and the registry entries with the method table.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/xtra/qorscript_host.h"
#include "xtra/xtra_ids.h"

namespace qor::test {
namespace {

using QorScriptRegistration = QorScriptHost;

TEST_F(QorScriptRegistration, ClassInfoListsTheScriptClassThenTheRegistrationClass) {
  const size_t bytesBefore = host->Memory().LiveBytes();
  MoaClassInfoRecord* table = nullptr;
  ASSERT_EQ(host->Xtra().getClassInfo(&host->Memory(), &table), kMoaErrNone);
  ASSERT_NE(table, nullptr);
  // Room for three records per class and the end record.
  EXPECT_EQ(host->Memory().LiveBytes() - bytesBefore, (3 * 2 + 1) * sizeof(MoaClassInfoRecord));

  struct Expected {
    MoaID classID;
    MoaID interfaceID;
  } const expected[] = {
      {kMyScriptClassID, IMoaXtraObject::kIID},
      {kMyScriptClassID, IMoaMmXScript::kIID},
      {kMyRegisterClassID, IMoaXtraObject::kIID},
      {kMyRegisterClassID, IMoaRegister::kIID},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    EXPECT_EQ(FormatMoaID(table[i].classID), FormatMoaID(expected[i].classID));
    EXPECT_EQ(FormatMoaID(table[i].interfaceID), FormatMoaID(expected[i].interfaceID));
    EXPECT_EQ(table[i].classVersion, 1u);
    EXPECT_EQ(table[i].interfaceVersion, 1u);
  }
  const MoaID zero{};
  EXPECT_TRUE(table[4].classID == zero && table[4].interfaceID == zero) << "the fifth record ends the table";
  host->Memory().Free(table);
}

TEST_F(QorScriptRegistration, WritesTheRegisterEntryThenTheScriptEntryWithItsKeys) {
  ASSERT_EQ(host->Register(), kMoaErrNone);
  const auto& added = host->Cache().Added();
  ASSERT_EQ(added.size(), 2u);

  EXPECT_EQ(FormatMoaID(added[0]->classID), FormatMoaID(kMyRegisterClassID));
  EXPECT_EQ(FormatMoaID(added[0]->iid), FormatMoaID(IMoaRegister::kIID));
  EXPECT_TRUE(added[0]->dict->Writes().empty());

  EXPECT_EQ(FormatMoaID(added[1]->classID), FormatMoaID(kMyScriptClassID));
  EXPECT_EQ(FormatMoaID(added[1]->iid), FormatMoaID(IMoaMmXScript::kIID));
  const auto& keys = added[1]->dict->Writes();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].key, "msgTable");
  EXPECT_EQ(keys[0].type, kMoaDictType_CString);
  EXPECT_EQ(keys[1].key, "safeForShockwave");
  EXPECT_EQ(keys[1].type, kMoaDictType_Bool);
  EXPECT_EQ(keys[1].data, std::vector<uint8_t>{0xFF});
}

TEST_F(QorScriptRegistration, MsgTableDeclaresTheFourMethodsLineByLine) {
  ASSERT_EQ(host->Register(), kMoaErrNone);
  const std::string text = host->MsgTable(kMyScriptClassID);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\r'), std::string::npos);

  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::vector<std::string> expected = {
      "xtra qorScript",
      "new object me",
      "forget object me",
      "runPas object me, string code, string returnVar",
      "runJS object me, string code, string returnVar",
      "runCPP object me, string code, string returnVar",
      "runVB object me, string code, string returnVar",
  };
  EXPECT_EQ(lines, expected);
  // The method indexes the tests use are the lines' positions after the first.
  ASSERT_EQ(lines.size(), static_cast<size_t>(kMethodCount) + 1);
  EXPECT_EQ(lines[kRunPas + 1].substr(0, 7), "runPas ");
  EXPECT_EQ(lines[kRunVB + 1].substr(0, 6), "runVB ");
}

TEST_F(QorScriptRegistration, NoObjectOutlivesItsLastReference) {
  EXPECT_EQ(host->Xtra().canUnloadNow(), kMoaErrNone);
  IMoaMmXScript* script = NewScript();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(host->Xtra().canUnloadNow(), kMoaErrObjectsAlive);
  Free(script);
  EXPECT_EQ(host->Xtra().canUnloadNow(), kMoaErrNone);
}

} // namespace
} // namespace qor::test
