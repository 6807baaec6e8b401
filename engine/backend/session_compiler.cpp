#include "engine/backend/session_compiler.h"

#include <string>

#include "engine/backend/il_builder.h"
#include "engine/backend/sys_functions.h"
#include "engine/frontend/il_parser.h"
#include "engine/runtime/script.h"

namespace qor {

namespace {

// Builds the parsed IL document into the session, with the source texts the parser read.
void BuildParsedProgram(TfsScript& script, TfsILParser& parser) {
  TfsILBuilder builder(&script);
  builder.GrammarRoot = parser.GrammarRoot();
  builder.VarsMustBeDeclared = parser.VarsMustBeDeclared;
  builder.SetSourceText(parser.SourceTokenizer(""));
  for (const std::string& unit : parser.UsedUnits) {
    if (const TfsParser* source = parser.SourceTokenizer(unit)) builder.AddUnitText(unit, source);
  }
  builder.BuildProgram(parser.ILDocument.Root());
}

const bool installedAtStart = (InstallBackend(), true);

}  // namespace

void CompileSession(TfsScript& script) {
  TfsILParser parser(&script);
  parser.LoadLanguage(script.SyntaxType);
  if (parser.ParseToIL(script.LinesText())) BuildParsedProgram(script, parser);
}

void InstallBackend() {
  (void)installedAtStart;
  InstallCompileHook(&CompileSession);
  InstallBuiltinRTTIModule(CreateRTTIModule<TfsSysFunctions>);
}

}  // namespace qor
