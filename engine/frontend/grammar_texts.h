#pragma once
// The language grammar texts compiled into the library (generated source).
#include <string_view>

namespace qor {

struct EmbeddedGrammar {
  std::string_view file;  // file stem, e.g. "pascalscript"
  std::string_view text;  // the XML text
};

extern const EmbeddedGrammar kEmbeddedGrammars[];
extern const int kEmbeddedGrammarCount;

}  // namespace qor
