/*
 * Runs script texts for Lingo. The four published methods differ only in the language name they
 * pass to RunMethod, which reads the arguments, has RunScript run the code in the instance's
 * session and stores the value. Compile errors and run-time errors take separate ways to the
 * movie, but both end in CallMovieHandler.
 */
#include "xtra/my_script.h"

#include "engine/backend/script_runner.h"
#include "platform/app_title.h"
#include "platform/class_builder.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "xtra/lingo_result.h"
#include "xtra/run_settings.h"

namespace qor {

namespace {

constexpr const char* kXtraName = "qorScript";

// The declared methods, in order; each takes (me, code, returnVar).
constexpr const char* kMethodNames[] = {"runPas", "runJS", "runCPP", "runVB"};

// The text of an argument; an argument the caller did not pass reads as the empty text.
std::string ArgumentText(IVQArgList& args, int32_t index) {
  // Index 0 is "me", so the code is at 1 and the variable name at 2. A call with only the code has
  // a count of 2, and index 2 reads as empty.
  if (index >= args.Count()) return std::string();
  return args.GetItem(index)->GetString();
}

}  // namespace

TmyScript::TmyScript() : dataModule_(std::make_unique<TDataModule1>()) {
  const std::string folder = LibraryFolder();
  // Without a folder the session keeps the limits it was built with.
  if (!folder.empty()) dataModule_->fsScript1->Limits = LoadRunSettings(folder + kRunSettingsFileName);
}

TmyScript::~TmyScript() = default;

void TmyScript::GetScriptInfo(TVQScriptInfo& info) {
  info.XtraName = kXtraName;
  for (const char* name : kMethodNames)
    info.Methods->AddMethod(name, std::string())
        ->AddArg("me", atObject)
        ->AddArg("code", atString)
        ->AddArg("returnVar", atString);
}

void TmyScript::RunScript(const std::string& language, std::string_view code, const std::string& variableName,
                          Variant& result) {
  TfsRunReports reports;
  reports.ReportCodeError = [this](int line, int column, const std::string& message) {
    ReportCodeError(line, column, message);
  };
  reports.ShowError = [](const std::string& message) { ShowMessageBox(message, ApplicationTitle()); };
  // The boxes of this call (the compile error's, a script's ShowMessage) belong to the host's window.
  TMessageBoxOwner owner(HostWindow());
  // The qor:: is needed because the member function of the same name hides the free one. The
  // assignment happens only after a normal return.
  result = qor::RunScript(*dataModule_->fsScript1, language, code, variableName, reports).Result;
}

void TmyScript::ReportCodeError(int line, int column, const std::string& message) {
  CallMovieHandler("CodeError", line, column, message);
}

void TmyScript::CallMovieHandler(const char* handler, int line, int column, const std::string& message) {
  // The order line, column, message is what the movie's handler receives as its parameters.
  VQPtr<IVQArgList> args = NewArgList();
  args->AddInteger(line);
  args->AddInteger(column);
  args->AddString(message);
  VQPtr<IVQSymbolManager> symbols = GetSymbols();
  if (!symbols) return;
  // Without the handler's symbol there is nothing to call.
  const MoaMmSymbol symbol = symbols->SymbolOf(handler);
  if (symbol == 0) return;
  // The handler's own return value is not used.
  VQPtr<IVQValue> ignored;
  CallHandler(args.get(), symbol, ignored);
}

void TmyScript::ReportRuntimeError(int line, int column, const std::string& message) {
  CallMovieHandler("RuntimeError", line, column, message);
}

uintptr_t TmyScript::HostWindow() const {
  MoaPtr<IMoaResourceContext> resources = QueryHost<IMoaResourceContext>(GetHostCallback());
  MoaLong word = 0;
  MoaWord window = 0;
  if (!resources || resources->GetWindow(&word, &window) != kMoaErrNone) return 0;
  return static_cast<uintptr_t>(window);
}

void TmyScript::RunMethod(const std::string& language, IVQArgList& args, IVQValue& result) {
  // Both texts are read outside the try, so a failure while reading them is not reported to the
  // movie.
  const std::string code = ArgumentText(args, 1);
  const std::string variableName = ArgumentText(args, 2);
  Variant value;
  // An error the script did not catch goes to the movie, and the call returns no value.
  try {
    RunScript(language, code, variableName, value);
  } catch (const Exception& error) {
    // This clause has a position to pass on; the one below has none and reports 0, 0. Both
    // rethrow, which skips the storing of a value.
    ReportRuntimeError(error.Position().Line, error.Position().Column, error.Message());
    throw;
  } catch (const std::exception& error) {
    ReportRuntimeError(0, 0, error.what());
    throw;
  }
  // Also outside the try: a result that cannot be converted leaves as an exception without a call
  // to "RuntimeError".
  StoreLingoResult(value, result);
}

void TmyScript::runPas(IVQArgList* args, IVQValue* result, bool&) { RunMethod("PascalScript", *args, *result); }
void TmyScript::runJS(IVQArgList* args, IVQValue* result, bool&) { RunMethod("JScript", *args, *result); }
void TmyScript::runCPP(IVQArgList* args, IVQValue* result, bool&) { RunMethod("C++Script", *args, *result); }
void TmyScript::runVB(IVQArgList* args, IVQValue* result, bool&) { RunMethod("BasicScript", *args, *result); }

QOR_IMPLEMENT_CLASS(TmyScript,
                    .Method("runPas", VQPublishedMethod<&TmyScript::runPas>())
                    .Method("runJS", VQPublishedMethod<&TmyScript::runJS>())
                    .Method("runCPP", VQPublishedMethod<&TmyScript::runCPP>())
                    .Method("runVB", VQPublishedMethod<&TmyScript::runVB>()));

}  // namespace qor
