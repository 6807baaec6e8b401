#pragma once
// The type name an item keeps: a handle on the one copy of that text the process keeps for
// every distinct type name (type names are few: the built-in types, and the classes and
// enumerations registered). A handle is a pointer: copying it copies nothing, and an item
// that has no type name keeps a null one.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qor {

class TfsTypeName {
 public:
  TfsTypeName() noexcept = default;
  TfsTypeName(std::string_view text) : text_(Intern(text)) {}  // NOLINT: a name is its text
  TfsTypeName(const std::string& text) : TfsTypeName(std::string_view(text)) {}  // NOLINT
  TfsTypeName(const char* text) : TfsTypeName(std::string_view(text)) {}         // NOLINT

  const std::string& str() const noexcept { return text_ ? *text_ : Empty(); }
  operator const std::string&() const noexcept { return str(); }  // NOLINT
  operator std::string_view() const noexcept { return str(); }    // NOLINT
  bool empty() const noexcept { return text_ == nullptr; }
  size_t size() const noexcept { return str().size(); }
  const char* c_str() const noexcept { return str().c_str(); }

  friend bool operator==(const TfsTypeName& a, const TfsTypeName& b) noexcept {
    return a.text_ == b.text_;
  }
  friend bool operator==(const TfsTypeName& a, std::string_view b) noexcept { return a.str() == b; }
  friend bool operator==(const TfsTypeName& a, const char* b) noexcept { return a.str() == b; }
  friend bool operator==(const TfsTypeName& a, const std::string& b) noexcept {
    return a.str() == b;
  }

 private:
  // The kept copy of the text (null for an empty text), made on its first use.
  static const std::string* Intern(std::string_view text);
  static const std::string& Empty() noexcept;

  const std::string* text_ = nullptr;
};

std::ostream& operator<<(std::ostream& out, const TfsTypeName& name);

}  // namespace qor
