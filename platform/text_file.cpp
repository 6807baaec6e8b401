#include "platform/text_file.h"

#include <fstream>
#include <iterator>

#include "platform/exceptions.h"

namespace qor {

std::string LoadTextFile(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) throw EFOpenError("Cannot open file '" + fileName + "'");
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {  // a read error, such as reading a folder
        throw EFOpenError("Cannot open file '" + fileName + "'");
    }
    if (file.bad()) throw EFOpenError("Cannot open file '" + fileName + "'");
    return text;
}

}  // namespace qor
