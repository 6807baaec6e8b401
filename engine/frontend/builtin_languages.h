#pragma once
// Registers the languages whose grammars are compiled into the library.

namespace qor {

// Registers "PascalScript", "C++Script", "JScript" and "BasicScript" with the
// language registry. Safe to call more than once: each call registers the same
// texts again, which replaces them in place. The texts are copied only when asked for.
void RegisterBuiltinLanguages();

}  // namespace qor
