// The registry rows of the media kinds, the initializer, and the class
// kinds of the class-info table, with classes registered in this program.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/class_registry.h"
#include "platform/class_builder.h"
#include "tests/framework/xtra_fixture.h"

namespace qor {

namespace {
int gAssetInits = 0;
MoaWord gAssetWindow = 0;
bool gAssetInitHadSymbols = false;
int gStarted = 0;
int gClosing = 0;
} // namespace

class TTestAsset : public TVQAsset {
  QOR_CLASS(TTestAsset, TVQAsset)
public:
  static void GetAssetInfo(TVQAssetInfo& info) {
    info.SymbolName = "testAsset";
    info.DisplayName = "Test Asset";
    info.DisplayCategory = "Tests";
    info.Capabilities = 0xFF;
  }
  static void InitializeAssetClass(TVQInitializeClassInfo& info) {
    ++gAssetInits;
    gAssetWindow = info.WindowHandle;
    gAssetInitHadSymbols = info.Symbols != nullptr;
  }
};
QOR_IMPLEMENT_CLASS(TTestAsset, );

class TTestTransitionAsset : public TVQTransitionAsset {
  QOR_CLASS(TTestTransitionAsset, TVQTransitionAsset)
public:
  static void GetAssetInfo(TVQAssetInfo& info) {
    info.SymbolName = "wipe";
    info.DisplayName = "Wipe";
    info.DisplayCategory = "Transitions";
    info.IconBaseName = "Wipe";
    info.Capabilities = 0xFF;
    info.SafeForShockwave = 0;
  }
  static void GetTransitionInfo(TVQTransitionInfo& info) {
    info.FlagA = 1;
    info.FlagC = 1;
    info.FlagD = 1;
    info.DefaultDuration = 250;
    info.DefaultChunkSize = 5;
  }
};
QOR_IMPLEMENT_CLASS(TTestTransitionAsset, );

class TTestTool : public TVQTool {
  QOR_CLASS(TTestTool, TVQTool)
public:
  static void GetToolInfo(TVQToolInfo& info) {
    info.DisplayName = "My Tool";
    info.DisplayCategory = "Tools";
  }
};
QOR_IMPLEMENT_CLASS(TTestTool, );

class TTestPage : public TVQPropertyPage {
  QOR_CLASS(TTestPage, TVQPropertyPage)
public:
  static void GetPropertyPageInfo(TVQPropertyPageInfo& info) { info.AssetClass = &ClassRefOf<TTestAsset>(); }
};
QOR_IMPLEMENT_CLASS(TTestPage, );

class TTestInitializer : public TVQInitializer {
  QOR_CLASS(TTestInitializer, TVQInitializer)
public:
  void Started() override { ++gStarted; }
  void Closing() override { ++gClosing; }
};
QOR_IMPLEMENT_CLASS(TTestInitializer, );

class TTestSprite : public TVQSprite {
  QOR_CLASS(TTestSprite, TVQSprite)
};
QOR_IMPLEMENT_CLASS(TTestSprite, );

class TTestTransition : public TVQTransition {
  QOR_CLASS(TTestTransition, TVQTransition)
};
QOR_IMPLEMENT_CLASS(TTestTransition, );

// Registration that fails after everything was written.
class TFailingRegister : public TVQRegister {
  QOR_CLASS(TFailingRegister, TVQRegister)
public:
  bool CustomRegister() override { return false; }
};
QOR_IMPLEMENT_CLASS(TFailingRegister, );

namespace test {
namespace {

constexpr MoaID kAssetID = MoaIDFromText("7B000000-0000-0000-0000-000000000001");
constexpr MoaID kTransitionAssetID = MoaIDFromText("7B000000-0000-0000-0000-000000000002");
constexpr MoaID kToolID = MoaIDFromText("7B000000-0000-0000-0000-000000000003");
constexpr MoaID kPageID = MoaIDFromText("7B000000-0000-0000-0000-000000000004");
constexpr MoaID kInitializerID = MoaIDFromText("7B000000-0000-0000-0000-000000000005");
constexpr MoaID kSpriteID = MoaIDFromText("7B000000-0000-0000-0000-000000000006");
constexpr MoaID kTransitionID = MoaIDFromText("7B000000-0000-0000-0000-000000000007");
constexpr MoaID kRegisterID = MoaIDFromText("7B000000-0000-0000-0000-000000000008");

const bool gRegistered = [] {
  RegisterXtraClass<TTestAsset>(kAssetID);
  RegisterXtraClass<TTestTransitionAsset>(kTransitionAssetID);
  RegisterXtraClass<TTestTool>(kToolID);
  RegisterXtraClass<TTestPage>(kPageID);
  RegisterXtraClass<TTestInitializer>(kInitializerID);
  RegisterXtraClass<TTestSprite>(kSpriteID);
  RegisterXtraClass<TTestTransition>(kTransitionID);
  RegisterXtraClass<TFailingRegister>(kRegisterID);
  return true;
}();

class MediaClasses : public XtraFixture {
protected:
  void SetUp() override { AttachLinked(); }
  void TearDown() override {
    SetModuleBitmapFinder(nullptr);
    XtraFixture::TearDown();
  }
};

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> b) { return b; }
std::vector<uint8_t> Word(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

struct Key {
  std::string key;
  MoaLong type;
  std::vector<uint8_t> data;
};

std::vector<uint8_t> Text(const std::string& s) {
  std::vector<uint8_t> out(s.begin(), s.end());
  out.push_back(0);
  return out;
}

void ExpectKeys(const HostDict& dict, const std::vector<Key>& expected) {
  const auto& writes = dict.Writes();
  ASSERT_EQ(writes.size(), expected.size());
  for (size_t i = 0; i < writes.size(); ++i) {
    EXPECT_EQ(writes[i].key, expected[i].key) << i;
    EXPECT_EQ(writes[i].type, expected[i].type) << expected[i].key;
    EXPECT_EQ(writes[i].data, expected[i].data) << expected[i].key;
  }
}

TEST_F(MediaClasses, ClassInfoListsTheInterfacesOfEachKind) {
  std::vector<MoaClassInfoRecord> table;
  ASSERT_EQ(host->ClassInfo(table), kMoaErrNone);
  std::vector<std::pair<MoaID, MoaID>> expected = {
      {kAssetID, IMoaXtraObject::kIID},           {kAssetID, kIID_MoaAssetXtra},
      {kTransitionAssetID, IMoaXtraObject::kIID}, {kTransitionAssetID, kIID_MoaAssetXtra},
      {kToolID, IMoaXtraObject::kIID},            {kToolID, kIID_MoaToolXtra},
      {kPageID, IMoaXtraObject::kIID},            {kPageID, kIID_MoaPropertyPage},
      {kInitializerID, IMoaXtraObject::kIID},     {kInitializerID, IMoaInitNotify::kIID},
      {kInitializerID, IMoaCloseNotify::kIID},    {kSpriteID, IMoaXtraObject::kIID},
      {kSpriteID, kIID_MoaSpriteXtra},            {kTransitionID, IMoaXtraObject::kIID},
      {kTransitionID, kIID_MoaTransitionXtra},    {kRegisterID, IMoaXtraObject::kIID},
      {kRegisterID, IMoaRegister::kIID},
  };
  ASSERT_EQ(table.size(), expected.size());
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].classID, expected[i].first) << i;
    EXPECT_EQ(table[i].interfaceID, expected[i].second) << i;
  }
}

TEST_F(MediaClasses, RegistrationWritesEachKindsRowThenReportsTheFailedCustomStep) {
  std::vector<std::string> looked;
  SetModuleBitmapFinder([&](const std::string& name, std::vector<uint8_t>& data) {
    looked.push_back(name);
    if (name == "VQLIB_ICON") data = {1, 2, 3};
    if (name == "Wipe_BW") data = {4, 5};
    return !data.empty();
  });
  EXPECT_EQ(host->Register(), kMoaErrOutOfMemory) << "CustomRegister answered false";
  EXPECT_EQ(looked, (std::vector<std::string>{"VQLIB_ICON", "VQLIB_ICON_BW", "Wipe", "Wipe_BW"}));

  const auto& added = host->Cache().Added();
  ASSERT_EQ(added.size(), 7u);
  EXPECT_EQ(added[0]->classID, kRegisterID);
  EXPECT_EQ(added[0]->iid, IMoaRegister::kIID);

  EXPECT_EQ(added[1]->classID, kAssetID);
  EXPECT_EQ(added[1]->iid, kIID_MoaAssetXtra);
  ExpectKeys(*added[1]->dict, {{"symbolString", kMoaDictType_CString, Text("testAsset")},
                               {"displayNameString", kMoaDictType_CString, Text("Test Asset")},
                               {"displayCategoryString", kMoaDictType_CString, Text("Tests")},
                               {"actorType", kMoaDictType_Integer, Word(1)},
                               {"assetCaps", kMoaDictType_Bytes, Word(0x33B)},
                               {"colorIcon", kMoaDictType_Bytes, Bytes({1, 2, 3})},
                               {"safeForShockwave", kMoaDictType_Bool, Bytes({0xFF})}});

  EXPECT_EQ(added[2]->classID, kTransitionAssetID);
  EXPECT_EQ(added[2]->iid, kIID_MoaAssetXtra);
  ExpectKeys(*added[2]->dict, {{"symbolString", kMoaDictType_CString, Text("wipe")},
                               {"displayNameString", kMoaDictType_CString, Text("Wipe")},
                               {"displayCategoryString", kMoaDictType_CString, Text("Transitions")},
                               {"actorType", kMoaDictType_Integer, Word(2)},
                               {"assetCaps", kMoaDictType_Bytes, Word(0x3B)},
                               {"transitionCaps", kMoaDictType_Bytes, Word(3)},
                               {"transitionDefaultChunkSize", kMoaDictType_Integer, Word(5)},
                               {"transitionDefaultArea", kMoaDictType_Integer, Word(1)},
                               {"transitionDefaultDuration", kMoaDictType_Integer, Word(250)},
                               {"BWIcon", kMoaDictType_Bytes, Bytes({4, 5})},
                               {"safeForShockwave", kMoaDictType_Bool, Bytes({0})}});

  EXPECT_EQ(added[3]->classID, kToolID);
  EXPECT_EQ(added[3]->iid, kIID_MoaToolXtra);
  ExpectKeys(*added[3]->dict, {{"displayNameString", kMoaDictType_CString, Text("My Tool")},
                               {"displayCategoryString", kMoaDictType_CString, Text("Tools")},
                               {"alwaysEnabled", kMoaDictType_Integer, Word(0)}});
  ExpectKeys(*added[0]->dict, {{"VQRC_My Tool", kMoaDictType_Integer, Word(0)}});

  EXPECT_EQ(added[4]->classID, kPageID);
  EXPECT_EQ(added[4]->iid, kIID_MoaPropertyPage);
  ExpectKeys(*added[4]->dict, {{"VDLPath", kMoaDictType_CString, Text("member\ntestAsset")}});

  EXPECT_EQ(added[5]->classID, kInitializerID);
  EXPECT_EQ(added[5]->iid, IMoaInitNotify::kIID);
  EXPECT_EQ(added[6]->classID, kInitializerID);
  EXPECT_EQ(added[6]->iid, IMoaCloseNotify::kIID);
  EXPECT_TRUE(added[5]->dict->Writes().empty());
  EXPECT_TRUE(added[6]->dict->Writes().empty());
}

TEST_F(MediaClasses, AnAssetClassIsInitialisedOnceWithTheHostsServices) {
  int before = gAssetInits;
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(host->NewInstance(kAssetID, IMoaXtraObject::kIID, &first), kMoaErrNone);
  ASSERT_EQ(host->NewInstance(kAssetID, IMoaXtraObject::kIID, &second), kMoaErrNone);
  EXPECT_LE(gAssetInits - before, 1);
  EXPECT_EQ(gAssetInits, 1) << "once in the process";
  EXPECT_EQ(gAssetWindow, HostResourceContext::kWindow);
  EXPECT_TRUE(gAssetInitHadSymbols);
  host->ReleaseInstance(first);
  host->ReleaseInstance(second);
}

TEST_F(MediaClasses, AnInitializerKeepsOneMoreInstanceFromStartToClose) {
  void* iface = nullptr;
  ASSERT_EQ(host->NewInstance(kInitializerID, IMoaInitNotify::kIID, &iface), kMoaErrNone);
  int started = gStarted;
  int closing = gClosing;
  EXPECT_EQ(static_cast<IMoaInitNotify*>(iface)->InitNotify(0), kMoaErrNone);
  EXPECT_EQ(gStarted, started + 1);
  EXPECT_EQ(LiveObjects(), 2);
  void* closer = nullptr;
  ASSERT_EQ(static_cast<IMoaUnknown*>(iface)->QueryInterface(&IMoaCloseNotify::kIID, &closer), kMoaErrNone);
  EXPECT_EQ(static_cast<IMoaCloseNotify*>(closer)->CloseNotify(0), kMoaErrNone);
  static_cast<IMoaUnknown*>(closer)->Release();
  EXPECT_EQ(gClosing, closing + 1);
  EXPECT_EQ(LiveObjects(), 1) << "the kept instance is gone";
  host->ReleaseInstance(iface);
}

} // namespace
} // namespace test
} // namespace qor
