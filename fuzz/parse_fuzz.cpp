// The grammar-driven parser on any text in the language the first byte selects: it raises
// nothing, an error comes with a position, a successful parse with a readable IL document.
// Used units come from the input's own text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/frontend/il_parser.h"
#include "engine/runtime/script.h"
#include "fuzz/fuzz_support.h"
#include "platform/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qor::fuzz::InitEngine();
  const qor::fuzz::LanguageInput input = qor::fuzz::SplitLanguageInput(data, size);
  qor::TfsScript session;
  // A used unit's text is the input itself, so that uses clauses reach the splice and
  // its cycles.
  session.OnGetUnit = [&input](qor::TfsScript*, const std::string&, std::string& text) {
    text.assign(input.Text);
  };
  qor::TfsILParser parser(&session);
  parser.LoadLanguage(input.Language);
  bool parsed;
  try {
    parsed = parser.ParseToIL(input.Text);
  } catch (const qor::Exception& error) {
    std::fprintf(stderr, "parse raised: %s\n", error.Message().c_str());
    std::abort();
  }
  // A parse that fails without a message (nothing to build) is a success of the compile.
  if (parsed && !session.ErrorMsg.empty()) std::abort();
  if (!session.ErrorMsg.empty() && session.ErrorPos.empty()) std::abort();
  if (parsed) {
    // The IL document is readable XML.
    qor::TfsXMLDocument again;
    again.LoadFromText(parser.ILDocument.SaveToText());
  }
  return 0;
}
