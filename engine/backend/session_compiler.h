#pragma once
// Where the back end plugs into the layers below it: the session's Compile runs the matcher
// and the builder through the hook installed here, and the system library becomes the
// first RTTI module of every session. Installed when the program starts (the back end is
// linked whole for that); InstallBackend may also be called, any number of times.

namespace qor {

class TfsScript;

// Parses the session's Lines in its SyntaxType and builds the IL into the session; the
// outcome is left in ErrorMsg, ErrorPos and ErrorUnit. An unknown language raises.
void CompileSession(TfsScript& script);

// Installs CompileSession as the session's compile hook and the system library module.
void InstallBackend();

}  // namespace qor
