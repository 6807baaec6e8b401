/*
 * Builds the shared read-only settings from the struct's member defaults on first call.
 */
#include "platform/locale.h"

namespace qor {

const FormatSettings& DefaultFormatSettings() {
    static const FormatSettings settings;
    return settings;
}

}  // namespace qor
