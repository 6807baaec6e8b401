// The XML reader on any text: it loads or raises "Invalid file format", and a document that
// loaded saves to a text that loads back to the same tree. Encoding a text and decoding it
// gives the text back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/frontend/compile_messages.h"
#include "engine/frontend/xml_document.h"
#include "platform/exceptions.h"

namespace {

// Reads attributes the way the parser and builder do, by name from the raw text, on the
// first elements of the tree (walked without recursion).
void ReadAttributes(const qor::TfsXMLItem* root) {
  static const char* const names[] = {"text", "name", "pos", "pos1", "type", "", "a"};
  std::vector<const qor::TfsXMLItem*> pending{root};
  for (int visited = 0; !pending.empty() && visited < 1000; ++visited) {
    const qor::TfsXMLItem* item = pending.back();
    pending.pop_back();
    for (const char* name : names) {
      try {
        (void)item->Attribute(name);
      } catch (const qor::EConvertError&) {
        // a character reference that is not a number
      }
    }
    for (int i = 0; i < item->ChildCount(); ++i) pending.push_back(item->Child(i));
  }
}

// A name or attribute text without the blanks and slashes at its ends, which a saved text
// does not always give back (a name that ends in a slash, say).
std::string_view Core(std::string_view text) {
  auto edge = [](char c) { return static_cast<unsigned char>(c) <= 32 || c == '/'; };
  while (!text.empty() && edge(text.front())) text.remove_prefix(1);
  while (!text.empty() && edge(text.back())) text.remove_suffix(1);
  return text;
}

bool SameTree(const qor::TfsXMLItem* a, const qor::TfsXMLItem* b) {
  std::vector<std::pair<const qor::TfsXMLItem*, const qor::TfsXMLItem*>> pending{{a, b}};
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    if (Core(x->Name()) != Core(y->Name()) || Core(x->AttrText()) != Core(y->AttrText()) ||
        x->ChildCount() != y->ChildCount())
      return false;
    for (int i = 0; i < x->ChildCount(); ++i) pending.emplace_back(x->Child(i), y->Child(i));
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qor::TfsXMLDocument document;
  try {
    document.LoadFromText(text);
  } catch (const qor::Exception& error) {
    if (error.Message() != qor::SInvalidFileFormat) std::abort();
    return 0;
  }
  ReadAttributes(document.Root());
  // A document saves to a text that reads back to the same tree (blanks and slashes at the
  // ends of names and attribute texts aside), unless its root was read from an end tag or
  // from nothing.
  const std::string_view rootName = document.Root()->Name();
  if (!rootName.empty() && rootName[0] != '/') {
    qor::TfsXMLDocument again;
    again.LoadFromText(document.SaveToText());
    if (!SameTree(document.Root(), again.Root())) std::abort();
  }
  try {
    (void)qor::DecodeXMLText(text);
  } catch (const qor::EConvertError&) {
  }
  if (qor::DecodeXMLText(qor::EncodeXMLText(text)) != text) std::abort();
  return 0;
}
