#pragma once
// What both qorscript commands take from the command line: the language, the script text
// and the units it uses.

#include <string>

#include "engine/runtime/script.h"

namespace qor::tools {

// The language to use: the one given (a full name, or pas, cpp, js, vb), which must be
// registered, or else the one the file's extension names (.pas PascalScript, .cpp C++Script,
// .js JScript, .vb BasicScript). False with a usage problem when there is none.
bool ChooseLanguage(const std::string& given, const std::string& file, std::string& language,
                    std::string& problem);

// The script text: standard input for "-", else the file. False, with "qorscript: FILE: "
// and the system's reason (such as "Is a directory") written to standard error, when the
// file cannot be read.
bool ReadScript(const std::string& file, std::string& source);

// Units named in uses clauses are read from the script file's folder, or else as named.
void ReadUnitsBeside(TfsScript& session, const std::string& file);

}  // namespace qor::tools
