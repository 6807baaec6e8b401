// The system's message box. The suite runs without a display: there the box cannot be
// shown and the call must return at once instead of waiting for a click that never comes
// (CTest's time limit catches a box that blocks).

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/message_box.h"

namespace qor {
namespace {

TEST(MessageBox, WithoutADisplayTheSystemBoxReturns) {
    if (std::getenv("DISPLAY")) GTEST_SKIP() << "a display is set: the box would wait for a click";
    SetMessageBoxSink({});
    ShowMessageBox("Undeclared identifier: 'y'", "qorScript");
    ShowMessageBox("", "");
}

}  // namespace
}  // namespace qor
