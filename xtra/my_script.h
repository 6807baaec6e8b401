#pragma once
// TmyScript, the scripting Xtra "qorScript": Lingo calls runPas, runJS, runCPP or runVB with a
// script text and the name of a script variable; the Xtra compiles and runs the text in its
// own session and answers the variable's value.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/script.h"
#include "platform/variant.h"
#include "xtra/data_script.h"

namespace qor {

class TmyScript : public TVQScript {
  QOR_CLASS(TmyScript, TVQScript)
public:
  // The session's run limits come from the settings file beside the library
  // (xtra/run_settings.h).
  TmyScript();
  ~TmyScript() override;

  // Class operations.
  static void GetScriptInfo(TVQScriptInfo& info);
  static void InitializeClass(TVQInitializeClassInfo&) {}

  // Compiles the code in the language in this instance's session and runs it when it
  // compiled; a compile error goes to ReportCodeError and to a message box. Then result
  // receives the named variable's value (Null when nothing has that name). Run-time errors
  // leave as exceptions, result untouched.
  void RunScript(const std::string& language, std::string_view code, const std::string& variableName,
                 Variant& result);
  // Calls the movie handler "CodeError" with the line, the column and the message; nothing
  // when the host makes no symbol of the name.
  void ReportCodeError(int line, int column, const std::string& message);
  // The host's window (the resource context's); 0 when the host gives none.
  uintptr_t HostWindow() const;
  // Calls the movie handler "RuntimeError" with the line and the column of the statement that
  // raised (0, 0 when none is known) and the message.
  void ReportRuntimeError(int line, int column, const std::string& message);

  // The published methods: (me, code, returnVar).
  void runPas(IVQArgList* args, IVQValue* result, bool& handled);
  void runJS(IVQArgList* args, IVQValue* result, bool& handled);
  void runCPP(IVQArgList* args, IVQValue* result, bool& handled);
  void runVB(IVQArgList* args, IVQValue* result, bool& handled);

  TDataModule1& DataModule() const noexcept { return *dataModule_; }

private:
  // Runs the method's script; an uncaught run-time error goes to ReportRuntimeError and
  // leaves as an exception, so that the call returns no value.
  void RunMethod(const std::string& language, IVQArgList& args, IVQValue& result);

  void CallMovieHandler(const char* handler, int line, int column, const std::string& message);

  std::unique_ptr<TDataModule1> dataModule_;
};

}  // namespace qor
