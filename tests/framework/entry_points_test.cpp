// The library's entry points as the host uses them: class discovery, the
// object record's life, and unloading.
#include <gtest/gtest.h>

#include "tests/framework/xtra_fixture.h"

namespace qor::test {
namespace {

using EntryPoints = XtraFixture;

TEST_F(EntryPoints, ClassInfoListsEachClassWithItsInterfacesThenAZeroRecord) {
  std::vector<MoaClassInfoRecord> table;
  ASSERT_EQ(host->ClassInfo(table), kMoaErrNone);
  struct Row {
    MoaID classID;
    MoaID iid;
  };
  const Row expected[] = {
      {test_xtra::kScriptClassID, IMoaXtraObject::kIID},
      {test_xtra::kScriptClassID, IMoaMmXScript::kIID},
      {test_xtra::kEmptyScriptClassID, IMoaXtraObject::kIID},
      {test_xtra::kEmptyScriptClassID, IMoaMmXScript::kIID},
      {test_xtra::kRegisterClassID, IMoaXtraObject::kIID},
      {test_xtra::kRegisterClassID, IMoaRegister::kIID},
  };
  ASSERT_EQ(table.size(), std::size(expected));
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].classID, expected[i].classID) << "record " << i;
    EXPECT_EQ(table[i].interfaceID, expected[i].iid) << "record " << i;
    EXPECT_EQ(table[i].classVersion, 1u);
    EXPECT_EQ(table[i].interfaceVersion, 1u);
  }
  EXPECT_EQ(host->Memory().LiveBlocks(), 0u) << "the host frees the table it was given";
}

TEST_F(EntryPoints, ClassInfoTableIsSizedForThreeRecordsPerClassPlusOne) {
  size_t before = host->Memory().TotalAllocations();
  MoaClassInfoRecord* table = nullptr;
  ASSERT_EQ(host->Xtra().getClassInfo(&host->Memory(), &table), kMoaErrNone);
  EXPECT_EQ(host->Memory().TotalAllocations(), before + 1);
  EXPECT_EQ(host->Memory().LiveBytes(), (3 * 3 + 1) * sizeof(MoaClassInfoRecord));
  host->Memory().Free(table);
}

TEST_F(EntryPoints, ClassInfoWithoutMemoryIsOutOfMemory) {
  host->Memory().FailNext(1);
  MoaClassInfoRecord* table = nullptr;
  EXPECT_EQ(host->Xtra().getClassInfo(&host->Memory(), &table), kMoaErrOutOfMemory);
  EXPECT_EQ(table, nullptr);
}

TEST_F(EntryPoints, ClassFormOfAnUnregisteredIDLeavesTheOutArgumentsAlone) {
  const MoaID unknown = MoaIDFromText("00000000-1111-2222-3333-444444444444");
  MoaUlong size = 77;
  auto create = reinterpret_cast<MoaCreateProc>(1);
  auto destroy = reinterpret_cast<MoaDestroyProc>(2);
  EXPECT_EQ(host->Xtra().getClassForm(&unknown, &size, &create, &destroy), kMoaErrClassNotFound);
  EXPECT_EQ(size, 77u);
  EXPECT_EQ(create, reinterpret_cast<MoaCreateProc>(1));
  EXPECT_EQ(destroy, reinterpret_cast<MoaDestroyProc>(2));
  void* iface = nullptr;
  EXPECT_EQ(host->NewInstance(unknown, IMoaMmXScript::kIID, &iface), kMoaErrClassNotFound);
  EXPECT_EQ(iface, nullptr);
}

TEST_F(EntryPoints, ClassFormOfARegisteredIDGivesTheRecordSizeAndProcedures) {
  MoaUlong size = 0;
  MoaCreateProc create = nullptr;
  MoaDestroyProc destroy = nullptr;
  ASSERT_EQ(host->Xtra().getClassForm(&test_xtra::kScriptClassID, &size, &create, &destroy), kMoaErrNone);
  EXPECT_EQ(size, sizeof(MoaHostObject));
  EXPECT_NE(create, nullptr);
  EXPECT_NE(destroy, nullptr);
}

TEST_F(EntryPoints, ClassObjectIsNeverOffered) {
  void* out = nullptr;
  EXPECT_EQ(host->Xtra().getClassObject(&test_xtra::kScriptClassID, &IMoaUnknown::kIID, &out),
            kMoaErrClassNotFound);
}

TEST_F(EntryPoints, CreateProcedureRefusesARecordOfAnUnknownClass) {
  MoaUlong size = 0;
  MoaCreateProc create = nullptr;
  MoaDestroyProc destroy = nullptr;
  ASSERT_EQ(host->Xtra().getClassForm(&test_xtra::kScriptClassID, &size, &create, &destroy), kMoaErrNone);
  const MoaID unknown = MoaIDFromText("0BADC0DE-0000-0000-0000-000000000000");
  MoaHostObject record{};
  record.callback = &host->Callback();
  record.allocator = &host->Memory();
  record.classID = &unknown;
  EXPECT_EQ(create(&record), kMoaErrClassNotFound);
  EXPECT_EQ(record.framework, nullptr);
  EXPECT_EQ(host->Memory().LiveBlocks(), 0u);
}

TEST_F(EntryPoints, CreateProcedureWithoutHostMemoryFailsCleanly) {
  MoaUlong size = 0;
  MoaCreateProc create = nullptr;
  MoaDestroyProc destroy = nullptr;
  ASSERT_EQ(host->Xtra().getClassForm(&test_xtra::kScriptClassID, &size, &create, &destroy), kMoaErrNone);
  MoaHostObject record{};
  record.callback = &host->Callback();
  record.allocator = &host->Memory();
  record.classID = &test_xtra::kScriptClassID;
  host->Memory().FailNext(-1);
  EXPECT_EQ(create(&record), kMoaErrOutOfMemory);
  host->Memory().FailNext(0);
  EXPECT_EQ(record.framework, nullptr);
  EXPECT_EQ(host->Xtra().canUnloadNow(), kMoaErrNone);
}

TEST_F(EntryPoints, InterfaceLookupAnswersOnlyTheClassInterfaces) {
  IMoaMmXScript* script = NewScript();
  ASSERT_NE(script, nullptr);
  MoaHostObject* record = host->RecordOf(script);
  struct Case {
    MoaID iid;
    MoaError expected;
  } cases[] = {
      {IMoaMmXScript::kIID, kMoaErrNone},         {IMoaMmXScriptAux::kIID, kMoaErrNone},
      {IMoaXtraObject::kIID, kMoaErrNone},        {IMoaUnknown::kIID, kMoaErrNone},
      {IMoaRegister::kIID, kMoaErrNoInterface},   {IMoaMmValue::kIID, kMoaErrNoInterface},
  };
  for (const Case& c : cases) {
    void* out = nullptr;
    EXPECT_EQ(host->Xtra().getInterface(record, 0, &c.iid, &out), c.expected) << FormatMoaID(c.iid);
    if (out) static_cast<IMoaUnknown*>(out)->Release();
  }
  Free(script);
}

TEST_F(EntryPoints, RecordCountsReferencesAndIsFreedWithTheLastRelease) {
  IMoaMmXScript* script = NewScript();
  MoaHostObject* record = host->RecordOf(script);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->refCount, 2) << "the record's own slot and the host's interface";
  EXPECT_NE(record->framework, nullptr);
  EXPECT_EQ(*record->classID, test_xtra::kScriptClassID);
  script->AddRef();
  EXPECT_EQ(record->refCount, 3);
  script->Release();
  EXPECT_EQ(record->refCount, 2);
  EXPECT_EQ(host->Memory().LiveBlocks(), 2u) << "the record and the object";
  script->Release();
  EXPECT_EQ(host->Memory().LiveBlocks(), 0u) << "the last release frees the object and its record";
  EXPECT_EQ(host->Xtra().canUnloadNow(), kMoaErrNone);
}

TEST_F(EntryPoints, DestroyWhileTheHostStillHoldsAnInterfaceKeepsTheObjectAlive) {
  MoaUlong size = 0;
  MoaCreateProc create = nullptr;
  MoaDestroyProc destroy = nullptr;
  ASSERT_EQ(host->Xtra().getClassForm(&test_xtra::kScriptClassID, &size, &create, &destroy), kMoaErrNone);
  auto* record = static_cast<MoaHostObject*>(host->Memory().Alloc(size));
  *record = MoaHostObject{};
  record->callback = &host->Callback();
  record->allocator = &host->Memory();
  record->classID = &test_xtra::kScriptClassID;
  ASSERT_EQ(create(record), kMoaErrNone);
  void* iface = nullptr;
  ASSERT_EQ(host->Xtra().getInterface(record, 0, &IMoaMmXScript::kIID, &iface), kMoaErrNone);
  destroy(record);
  EXPECT_EQ(record->framework, nullptr);
  EXPECT_EQ(record->refCount, 1);
  host->Memory().Free(record);  // the host may drop its record now
  EXPECT_EQ(host->Xtra().canUnloadNow(), kMoaErrObjectsAlive);
  static_cast<IMoaUnknown*>(iface)->Release();
  EXPECT_EQ(host->Xtra().canUnloadNow(), kMoaErrNone);
  EXPECT_EQ(host->Memory().LiveBlocks(), 0u);
}

TEST_F(EntryPoints, CanUnloadOnlyWhenNoObjectIsAlive) {
  EXPECT_EQ(host->Xtra().canUnloadNow(), kMoaErrNone);
  IMoaMmXScript* first = NewScript();
  IMoaMmXScript* second = NewScript();
  EXPECT_EQ(host->Xtra().canUnloadNow(), kMoaErrObjectsAlive);
  EXPECT_EQ(Call(first, test_xtra::kLiveObjects), "2");
  Free(first);
  EXPECT_EQ(host->Xtra().canUnloadNow(), kMoaErrObjectsAlive);
  Free(second);
  EXPECT_EQ(host->Xtra().canUnloadNow(), kMoaErrNone);
}

} // namespace
} // namespace qor::test
