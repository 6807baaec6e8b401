#include <string>

namespace qor {

// No system message box here: without a sink, nothing is shown.
void ShowSystemMessageBox(const std::string&, const std::string&) {}

}  // namespace qor
