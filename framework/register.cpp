#include "framework/register.h"

#include "framework/class_registry.h"
#include "platform/class_builder.h"

namespace qor {

QOR_IMPLEMENT_CLASS(TVQRegister, );

namespace {

// Writes the keys of one registry entry, stopping at the first failure.
class EntryWriter {
public:
  explicit EntryWriter(IMoaDict* dict) : dict_(dict) {}

  void String(const char* key, const std::string& text) {
    Put(kMoaDictType_CString, text.c_str(), 0, key);
  }
  void Integer(const char* key, int32_t value, MoaLong size = 4) { Put(kMoaDictType_Integer, &value, size, key); }
  void Bytes(const char* key, const void* data, MoaLong size) { Put(kMoaDictType_Bytes, data, size, key); }
  void Raw32(const char* key, uint32_t value) { Bytes(key, &value, 4); }
  void Boolean(const char* key, bool value) {
    uint8_t b = value ? 0xFF : 0;
    Put(kMoaDictType_Bool, &b, 1, key);
  }

  MoaError Result() const { return result_; }

private:
  void Put(MoaLong type, const void* data, MoaLong size, const char* key) {
    if (result_ != kMoaErrNone || dict_ == nullptr) return;
    result_ = dict_->Put(type, data, size, key);
  }

  IMoaDict* dict_;
  MoaError result_ = kMoaErrNone;
};

MoaError AddEntry(IMoaRegistrationCache* cache, MoaDictHandle xtraDict, const TVQClassEntry& entry, const MoaID& iid,
                  MoaPtr<IMoaDict>& dict) {
  return cache->AddRegistryEntry(xtraDict, &entry.ClassID, &iid, dict.put());
}

TVQAssetInfo AssetInfoOf(const TVQClassRef& cls) {
  TVQAssetInfo info;
  if (cls.GetAssetInfo) cls.GetAssetInfo(info);
  return info;
}

uint32_t CommonAssetCaps(uint8_t caps) {
  uint32_t word = 0;
  if (caps & 0x01) word |= 2;
  if (caps & 0x02) word |= 1;
  if (caps & 0x04) word |= 8;
  if (caps & 0x08) word |= 0x30;
  return word;
}

uint32_t AssetCaps(uint8_t caps) {
  uint32_t word = CommonAssetCaps(caps);
  if (caps & 0x10) word |= 0x200;
  if (caps & 0x40) word |= 0x100;
  return word;
}

void WriteNames(EntryWriter& out, const TVQAssetInfo& info) {
  out.String("symbolString", info.SymbolName);
  out.String("displayNameString", info.DisplayName);
  out.String("displayCategoryString", info.DisplayCategory);
}

void WriteIcons(EntryWriter& out, const TVQAssetInfo& info) {
  std::string color = info.IconBaseName.empty() ? "VQLIB_ICON" : info.IconBaseName;
  std::string blackWhite = info.IconBaseName.empty() ? "VQLIB_ICON_BW" : info.IconBaseName + "_BW";
  std::vector<uint8_t> bitmap;
  if (FindModuleBitmap(color, bitmap)) out.Bytes("colorIcon", bitmap.data(), static_cast<MoaLong>(bitmap.size()));
  bitmap.clear();
  if (FindModuleBitmap(blackWhite, bitmap)) out.Bytes("BWIcon", bitmap.data(), static_cast<MoaLong>(bitmap.size()));
}

MoaError WriteScriptEntry(IMoaDict* dict, const TVQClassRef& cls) {
  TVQScriptInfo info;
  info.Flags = 1;
  info.Methods = MakeVQ<TVQScriptFunctions>();
  try {
    if (cls.GetScriptInfo) cls.GetScriptInfo(info);
  } catch (...) {
  }
  std::string text = info.Methods ? info.Methods->GetMsgTable(info.XtraName) : std::string();
  if (text.empty()) text = info.MsgTable;
  EntryWriter out(dict);
  out.String("msgTable", text);
  out.Boolean("safeForShockwave", info.Flags != 0);
  return out.Result();
}

MoaError WriteAssetEntry(IMoaDict* dict, const TVQClassRef& cls) {
  TVQAssetInfo info = AssetInfoOf(cls);
  EntryWriter out(dict);
  WriteNames(out, info);
  out.Integer("actorType", 1);
  out.Raw32("assetCaps", AssetCaps(info.Capabilities));
  WriteIcons(out, info);
  out.Boolean("safeForShockwave", info.SafeForShockwave != 0);
  return out.Result();
}

MoaError WriteTransitionAssetEntry(IMoaDict* dict, const TVQClassRef& cls) {
  TVQAssetInfo info = AssetInfoOf(cls);
  TVQTransitionInfo transition;
  if (cls.GetTransitionInfo) cls.GetTransitionInfo(transition);
  uint32_t transitionCaps = (transition.FlagA ? 1 : 0) | (transition.FlagB ? 4 : 0) | (transition.FlagC ? 2 : 0);
  EntryWriter out(dict);
  WriteNames(out, info);
  out.Integer("actorType", 2);
  out.Raw32("assetCaps", CommonAssetCaps(info.Capabilities));
  out.Raw32("transitionCaps", transitionCaps);
  out.Integer("transitionDefaultChunkSize", transition.DefaultChunkSize, 0);
  out.Integer("transitionDefaultArea", transition.FlagA && transition.FlagD ? 1 : 0, 0);
  out.Integer("transitionDefaultDuration", transition.DefaultDuration, 0);
  WriteIcons(out, info);
  out.Boolean("safeForShockwave", info.SafeForShockwave != 0);
  return out.Result();
}

MoaError WritePropertyPageEntry(IMoaDict* dict, const TVQClassRef& cls) {
  TVQPropertyPageInfo info;
  if (cls.GetPropertyPageInfo) cls.GetPropertyPageInfo(info);
  std::string symbol = info.AssetClass ? AssetInfoOf(*info.AssetClass).SymbolName : std::string();
  EntryWriter out(dict);
  out.String("VDLPath", "member\n" + symbol);
  return out.Result();
}

} // namespace

void* TVQRegister::FindInterface(const MoaID& iid) {
  if (iid == IMoaRegister::kIID) return static_cast<IMoaRegister*>(this);
  return TVQClass::FindInterface(iid);
}

MoaError MOA_CALL TVQRegister::Register(IMoaRegistrationCache* cache, MoaDictHandle xtraDict) {
  if (cache == nullptr) return kMoaErrNoInterface;
  try {
    return RegisterAll(cache, xtraDict);
  } catch (const std::bad_alloc&) {
    return kMoaErrOutOfMemory;
  } catch (...) {
    return kMoaErrFailure;
  }
}

MoaError TVQRegister::RegisterAll(IMoaRegistrationCache* cache, MoaDictHandle xtraDict) {
  const std::vector<TVQClassEntry>& entries = ClassRegistry();
  for (const TVQClassEntry& entry : entries) {
    if (entry.Class->Kind() != TVQClassKind::Register) continue;
    MoaPtr<IMoaDict> dict;
    if (MoaError rc = AddEntry(cache, xtraDict, entry, IMoaRegister::kIID, dict)) return rc;
  }
  for (const TVQClassEntry& entry : entries) {
    MoaPtr<IMoaDict> dict;
    MoaError rc = kMoaErrNone;
    switch (entry.Class->Kind()) {
      case TVQClassKind::Initializer:
        rc = AddEntry(cache, xtraDict, entry, IMoaInitNotify::kIID, dict);
        if (rc == kMoaErrNone) rc = AddEntry(cache, xtraDict, entry, IMoaCloseNotify::kIID, dict);
        break;
      case TVQClassKind::PropertyPage:
        rc = AddEntry(cache, xtraDict, entry, kIID_MoaPropertyPage, dict);
        if (rc == kMoaErrNone) rc = WritePropertyPageEntry(dict.get(), *entry.Class);
        break;
      case TVQClassKind::TransitionAsset:
        rc = AddEntry(cache, xtraDict, entry, kIID_MoaAssetXtra, dict);
        if (rc == kMoaErrNone) rc = WriteTransitionAssetEntry(dict.get(), *entry.Class);
        break;
      case TVQClassKind::Asset:
        rc = AddEntry(cache, xtraDict, entry, kIID_MoaAssetXtra, dict);
        if (rc == kMoaErrNone) rc = WriteAssetEntry(dict.get(), *entry.Class);
        break;
      case TVQClassKind::Script:
        rc = AddEntry(cache, xtraDict, entry, IMoaMmXScript::kIID, dict);
        if (rc == kMoaErrNone) rc = WriteScriptEntry(dict.get(), *entry.Class);
        break;
      case TVQClassKind::Tool: {
        rc = AddEntry(cache, xtraDict, entry, kIID_MoaToolXtra, dict);
        if (rc != kMoaErrNone) break;
        TVQToolInfo info;
        if (entry.Class->GetToolInfo) entry.Class->GetToolInfo(info);
        EntryWriter out(dict.get());
        out.String("displayNameString", info.DisplayName);
        out.String("displayCategoryString", info.DisplayCategory);
        out.Integer("alwaysEnabled", 0);
        rc = out.Result();
        if (rc == kMoaErrNone)
          if (IVQDictionary* own = GetRegistryDictionary()) rc = own->PutIntegerEntry("VQRC_" + info.DisplayName, 0);
        break;
      }
      case TVQClassKind::Register:
      case TVQClassKind::Transition:
      case TVQClassKind::Sprite:
      case TVQClassKind::Other:
        break;
    }
    if (rc != kMoaErrNone) return rc;
  }
  return CustomRegister() ? kMoaErrNone : kMoaErrOutOfMemory;
}

} // namespace qor
