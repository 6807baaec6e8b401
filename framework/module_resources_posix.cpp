// Libraries on this system carry no bitmap resources.
#include <cstdint>
#include <string>
#include <vector>

namespace qor::media_detail {

bool FindOwnModuleBitmap(const std::string&, std::vector<uint8_t>&) { return false; }

} // namespace qor::media_detail
