// Base classes of the media Xtra kinds, as far as the class registry and
// registration know them: their kinds, their description records and the
// class operations that fill them. Their host-facing behaviour belongs to
// the media Xtras themselves.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/xtra_class.h"

namespace qor {

// Description of an asset class (all fields zeroed before the call, except
// the safe-for-Shockwave byte, preset to 1).
struct TVQAssetInfo {
  std::string SymbolName;
  std::string DisplayName;
  std::string DisplayCategory;
  std::string IconBaseName;
  uint8_t Capabilities = 0;  // bit field
  uint8_t SafeForShockwave = 1;
  std::vector<std::string> AuthorwareEvents;
};

// Description of a transition.
struct TVQTransitionInfo {
  int32_t Reserved = 0;       // not read by registration
  uint8_t FlagA = 0;          // default area is the changing area (with D)
  uint8_t FlagB = 0;
  uint8_t FlagC = 0;
  int32_t DefaultDuration = 0;
  int32_t DefaultChunkSize = 0;
  uint8_t FlagD = 0;
};

struct TVQToolInfo {
  std::string DisplayName;
  std::string DisplayCategory;
};

struct TVQClassRef;

struct TVQPropertyPageInfo {
  const TVQClassRef* AssetClass = nullptr;  // the asset class the page edits
  std::string Text;
};

class TVQAsset : public TVQClass {
  QOR_CLASS(TVQAsset, TVQClass)
public:
  static void GetAssetInfo(TVQAssetInfo&) {}
  // The asset kind's once-per-class initialisation.
  static void InitializeAssetClass(TVQInitializeClassInfo&) {}
};

class TVQTransitionAsset : public TVQAsset {
  QOR_CLASS(TVQTransitionAsset, TVQAsset)
public:
  static void GetTransitionInfo(TVQTransitionInfo&) {}
};

class TVQTransition : public TVQClass {
  QOR_CLASS(TVQTransition, TVQClass)
};

class TVQSprite : public TVQClass {
  QOR_CLASS(TVQSprite, TVQClass)
};

class TVQTool : public TVQClass {
  QOR_CLASS(TVQTool, TVQClass)
public:
  static void GetToolInfo(TVQToolInfo&) {}
};

class TVQPropertyPage : public TVQClass {
  QOR_CLASS(TVQPropertyPage, TVQClass)
public:
  static void GetPropertyPageInfo(TVQPropertyPageInfo&) {}
};

// An Xtra that the host notifies at start and at close: at start it has the
// host create one more instance of its own class and calls that instance's
// Started; at close it calls the kept instance's Closing.
class TVQInitializer : public TVQClass, public IMoaInitNotify, public IMoaCloseNotify {
  QOR_CLASS(TVQInitializer, TVQClass)
public:
  virtual void Started() {}
  virtual void Closing() {}

  QOR_VQ_FORWARD_UNKNOWN(TVQClass)
  MoaError MOA_CALL InitNotify(MoaWord) override;
  MoaError MOA_CALL CloseNotify(MoaWord) override;

protected:
  void* FindInterface(const MoaID& iid) override;
};

// Bitmap resources of the library's own module: the raw bytes of the named
// resource, or false when there is none.
bool FindModuleBitmap(const std::string& name, std::vector<uint8_t>& data);
// Replaces the lookup (nil restores the module's own).
using ModuleBitmapFinder = std::function<bool(const std::string&, std::vector<uint8_t>&)>;
void SetModuleBitmapFinder(ModuleBitmapFinder finder);

} // namespace qor
