#include "engine/backend/il_builder_support.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "engine/runtime/helpers.h"
#include "platform/exceptions.h"

namespace qor::il {

std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

std::string Lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The element nesting of a tree (the root counts 1), walked without recursion; limit + 1
// once it is deeper than limit.
int ElementDepth(const TfsXMLItem* root, int limit) {
  std::vector<std::pair<const TfsXMLItem*, int>> pending{{root, 1}};
  int deepest = 0;
  while (!pending.empty()) {
    const auto [item, depth] = pending.back();
    pending.pop_back();
    if (depth > limit) return limit + 1;
    deepest = std::max(deepest, depth);
    for (int i = 0; i < item->ChildCount(); ++i) pending.emplace_back(item->Child(i), depth + 1);
  }
  return deepest;
}

// Default initial value of a declared type code.
Variant DefaultValueOf(TfsTypeCode code) {
  switch (code) {
    case tcBoolean:
      return Variant(false);
    case tcChar:
    case tcString:
      return Variant(std::string());
    case tcInteger:
    case tcFloat:
    case tcClass:
      return Variant(int32_t{0});
    default:
      return Variant::Null();
  }
}

// A variable or a parameter: the items whose value may be read while building.
bool IsPlainValueItem(const TfsCustomVariable* item) {
  return (dynamic_cast<const TfsVariable*>(item) || dynamic_cast<const TfsParamItem*>(item)) &&
         !dynamic_cast<const TfsCustomHelper*>(item);
}

std::unique_ptr<TfsXMLItem> NewElement(std::string_view name, std::string_view text,
                                       const TfsSourcePos& pos) {
  auto item = std::make_unique<TfsXMLItem>();
  item->SetName(name);
  if (!text.empty()) item->SetText(text);
  if (!pos.Empty()) item->SetPos(pos);
  return item;
}

std::unique_ptr<TfsXMLItem> CopyOf(const TfsXMLItem* element) {
  auto copy = std::make_unique<TfsXMLItem>();
  copy->CopyFrom(element);
  return copy;
}

// "a.b[...]": the names of a path element, for messages. The hidden variable of a with
// statement (a name starting with a digit) is not shown.
std::string PathText(const TfsXMLItem& element) {
  std::string text;
  for (int i = 0; i < element.ChildCount(); ++i) {
    const TfsXMLItem* child = element.Child(i);
    if (!Is(child, IlKind::Node)) continue;
    std::string name = TextOf(child);
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    if (name == "[") {
      text += "[]";
      continue;
    }
    if (!text.empty()) text += '.';
    text += name;
  }
  return text;
}

}  // namespace qor::il
