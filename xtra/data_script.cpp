/*
 * Builds the script session and the language components as named children of one data module and
 * publishes them as read-only properties. The base class is constructed first, so the module can
 * already act as owner when the member initialisers run. The pointers are plain because ownership
 * lies with the module, so nothing here deletes them.
 */
#include "xtra/data_script.h"

#include <string>

#include "platform/class_builder.h"

namespace qor {

namespace {

// A new component owned by the module, under its name.
template <class T>
T* CreateOwned(TDataModule1* module, const std::string& name) {
  // Passing the module to the constructor is what ties the component's lifetime to it.
  T* component = new T(module);
  component->SetName(name);
  return component;
}

}  // namespace

TDataModule1::TDataModule1(TComponent* owner)
    : TDataModule(owner),
      fsScript1(CreateOwned<TfsScript>(this, "fsScript1")),
      fsPascal1(CreateOwned<TfsPascal>(this, "fsPascal1")),
      fsCPP1(CreateOwned<TfsCPP>(this, "fsCPP1")),
      fsJScript1(CreateOwned<TfsJScript>(this, "fsJScript1")),
      fsBasic1(CreateOwned<TfsBasic>(this, "fsBasic1")) {
  fsScript1->SyntaxType = "PascalScript";
}

QOR_IMPLEMENT_CLASS(TDataModule1,
                    .ObjectProp<TfsScript>("fsScript1", &TDataModule1::fsScript1, ReadOnly)
                    .ObjectProp<TfsPascal>("fsPascal1", &TDataModule1::fsPascal1, ReadOnly)
                    .ObjectProp<TfsCPP>("fsCPP1", &TDataModule1::fsCPP1, ReadOnly)
                    .ObjectProp<TfsJScript>("fsJScript1", &TDataModule1::fsJScript1, ReadOnly)
                    .ObjectProp<TfsBasic>("fsBasic1", &TDataModule1::fsBasic1, ReadOnly));

}  // namespace qor
