// The process-wide class registry and the library's entry points.
//
// The five exports (DllGetClassForm, DllGetClassObject, DllGetInterface,
// DllGetClassInfo, DllCanUnloadNow) are defined in class_registry.cpp, the
// object that also defines RegisterXtraClass: an Xtra library that registers
// its classes links them in and exports them. A library that registers
// nothing at start can call qorFrameworkLinkExports() to the same end.
//
// Library start: the Xtra's own start code registers its classes in order,
// then TVQRegister under its own ID:
//
//   static const bool registered = [] {
//     RegisterXtraClass<TMyXtra>(kMyXtraClassID);
//     RegisterXtraClass<TVQRegister>(kMyRegisterClassID);
//     return true;
//   }();
#pragma once

#include <type_traits>
#include <vector>

#include "framework/media_bases.h"
#include "framework/register.h"
#include "framework/script.h"
#include "framework/xtra_class.h"

namespace qor {

inline constexpr size_t kClassRegistryCapacity = 50;

struct TVQClassEntry {
  const TVQClassRef* Class = nullptr;
  MoaID ClassID{};
  bool Initialized = false;
  VQPtr<TVQScriptFunctions> Methods;  // a script class's list for dispatch; nil before its first instance
};

// The registry, in registration order.
std::vector<TVQClassEntry>& ClassRegistry();

// Appends an entry; refuses (false) once the registry holds 50 classes.
bool RegisterXtraClass(const TVQClassRef& cls, const MoaID& classID);
// The first entry with this class ID, and its index; nil when none.
TVQClassEntry* FindClassByID(const MoaID& classID, int* index = nullptr);
// The ID of the entry holding exactly this class; all zeros when none.
MoaID FindIDByClass(const TClassInfo* cls);
// The ID of the registration class; nil before TVQRegister is registered.
const MoaID* RegisterClassID();

template <class T>
TVQClassRef MakeClassRef() {
  static_assert(std::is_base_of_v<TVQClass, T>, "framework classes descend from TVQClass");
  TVQClassRef ref;
  ref.Info = &T::StaticClassInfo;
  if constexpr (!std::is_abstract_v<T>) ref.Construct = &ConstructInHostMemory<T>;
  if constexpr (std::is_base_of_v<TVQScript, T>) {
    ref.GetScriptInfo = &T::GetScriptInfo;
    ref.InitializeClass = &T::InitializeClass;
  }
  if constexpr (std::is_base_of_v<TVQAsset, T>) {
    ref.GetAssetInfo = &T::GetAssetInfo;
    ref.InitializeAssetClass = &T::InitializeAssetClass;
  }
  if constexpr (std::is_base_of_v<TVQTransitionAsset, T>) ref.GetTransitionInfo = &T::GetTransitionInfo;
  if constexpr (std::is_base_of_v<TVQTool, T>) ref.GetToolInfo = &T::GetToolInfo;
  if constexpr (std::is_base_of_v<TVQPropertyPage, T>) ref.GetPropertyPageInfo = &T::GetPropertyPageInfo;
  return ref;
}

// The class reference of T, one per class.
template <class T>
const TVQClassRef& ClassRefOf() {
  static const TVQClassRef ref = MakeClassRef<T>();
  return ref;
}

template <class T>
bool RegisterXtraClass(const MoaID& classID) {
  return RegisterXtraClass(ClassRefOf<T>(), classID);
}

// The create and destroy procedures handed out by DllGetClassForm.
MoaError MOA_CALL CreateInstance(MoaHostObject* object);
MoaError MOA_CALL DestroyInstance(MoaHostObject* object);

} // namespace qor

// Referencing this function links the exports into a library.
extern "C" void qorFrameworkLinkExports();
