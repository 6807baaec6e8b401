#include "engine/runtime/type_name.h"

#include <memory>
#include <mutex>
#include <ostream>
#include <unordered_set>

#include "platform/spin_lock.h"

namespace qor {

namespace {

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const noexcept {
    return std::hash<std::string_view>()(text);
  }
};

// The kept texts. Freed when the program (or the library) is unloaded; the handles need no
// destruction, so none of them reads a freed text.
struct TypeNameTable {
  TSpinLock lock;
  std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
};

TypeNameTable& Table() {
  static TypeNameTable table;
  return table;
}

}  // namespace

const std::string* TfsTypeName::Intern(std::string_view text) {
  if (text.empty()) return nullptr;
  TypeNameTable& table = Table();
  std::lock_guard<TSpinLock> hold(table.lock);
  auto found = table.texts.find(text);
  if (found == table.texts.end()) found = table.texts.emplace(text).first;
  return &*found;
}

const std::string& TfsTypeName::Empty() noexcept {
  static const std::string empty;
  return empty;
}

std::ostream& operator<<(std::ostream& out, const TfsTypeName& name) {
  return out << name.str();
}

}  // namespace qor
