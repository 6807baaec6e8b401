#pragma once
// The title of the running application, as message boxes show it.

#include <string>

namespace qor {

// The file name of the program without folder and extension ("Director" for Director.exe).
std::string ApplicationTitle();

}  // namespace qor
