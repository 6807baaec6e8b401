#pragma once
// TDataModule1: the per-instance container of the scripting Xtra. It holds the instance's
// script session and the four language components, all owned by it and freed with it.

#include "engine/frontend/language_components.h"
#include "engine/runtime/script.h"
#include "platform/object.h"

namespace qor {

class TDataModule1 : public TDataModule {
  QOR_CLASS(TDataModule1, TDataModule)
public:
  explicit TDataModule1(TComponent* owner = nullptr);

  // The components of the module, owned by it.
  TfsScript* fsScript1;
  TfsPascal* fsPascal1;
  TfsCPP* fsCPP1;
  TfsJScript* fsJScript1;
  TfsBasic* fsBasic1;
};

}  // namespace qor
