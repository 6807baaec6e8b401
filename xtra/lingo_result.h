#pragma once
// How a script's result value becomes the Lingo value of a call.

#include "framework/values.h"
#include "platform/variant.h"

namespace qor {

// Stores the value into the call's result by its kind: Empty and Null as the empty string,
// strings as themselves, integer kinds as a 32-bit integer, Single, Double and Currency as a
// float, a date-time as its text, a Boolean through SetBoolean (an integer 1 or 0). Any other
// kind (arrays, objects, errors, ...) leaves the result untouched. A value that does not fit
// a 32-bit integer raises the conversion error.
void StoreLingoResult(const Variant& value, IVQValue& result);

}  // namespace qor
