/*
 * Starts the writable settings as a copy, so changes leave the defaults intact.
 */
#include "platform/locale.h"

namespace qor {

FormatSettings& CurrentFormatSettings() {
    static FormatSettings settings = DefaultFormatSettings();
    return settings;
}

}  // namespace qor
