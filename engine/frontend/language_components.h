#pragma once
// Components that stand for the built-in languages: each names a language whose grammar the
// language registry holds, so that its name is a valid SyntaxType. They carry no state.

#include <string_view>

#include "platform/object.h"

namespace qor {

class TfsPascal : public TComponent {
  QOR_CLASS(TfsPascal, TComponent)
public:
  static constexpr std::string_view kLanguage = "PascalScript";
  explicit TfsPascal(TComponent* owner = nullptr) : TComponent(owner) {}
};

class TfsCPP : public TComponent {
  QOR_CLASS(TfsCPP, TComponent)
public:
  static constexpr std::string_view kLanguage = "C++Script";
  explicit TfsCPP(TComponent* owner = nullptr) : TComponent(owner) {}
};

class TfsJScript : public TComponent {
  QOR_CLASS(TfsJScript, TComponent)
public:
  static constexpr std::string_view kLanguage = "JScript";
  explicit TfsJScript(TComponent* owner = nullptr) : TComponent(owner) {}
};

class TfsBasic : public TComponent {
  QOR_CLASS(TfsBasic, TComponent)
public:
  static constexpr std::string_view kLanguage = "BasicScript";
  explicit TfsBasic(TComponent* owner = nullptr) : TComponent(owner) {}
};

}  // namespace qor
