// Positions as the IL and ErrorPos write them, read back strictly.
#include "engine/frontend/source_pos.h"

#include <gtest/gtest.h>

#include <string>

namespace qor {
namespace {

TEST(SourcePos, TextsReadBackToTheirPositions) {
  struct Case {
    const char* text;
    int32_t line;
    int32_t column;
  };
  // A column may be negative but a line may not: "7:-2" reads back here, while "-1:2" is refused
  // below.
  const Case cases[] = {{"1:1", 1, 1}, {"12:345", 12, 345}, {"0:0", 0, 0}, {"7:-2", 7, -2}};
  for (const Case& c : cases) {
    TfsSourcePos pos;
    ASSERT_TRUE(ParseSourcePos(c.text, pos)) << c.text;
    EXPECT_EQ(pos, (TfsSourcePos{c.line, c.column})) << c.text;
    EXPECT_EQ(SourcePosText(pos), c.text);
  }
}

TEST(SourcePos, OtherTextsAreNoPositionAndLeaveItAlone) {
  // 1234567890 would fit an int32_t, so its refusal is not a matter of overflow.
  for (const char* text : {"", "12", ":", "1:", ":2", "x:1", "1:y", "1:2:3", " 1:2", "1:2 ", "-1:2",
                           "1:--2", "1234567890:1"}) {
    // Starts from 4:5 so that a partial write shows, for example a line stored from "1:y" before
    // its column fails.
    TfsSourcePos pos{4, 5};
    EXPECT_FALSE(ParseSourcePos(text, pos)) << text;
    EXPECT_EQ(pos, (TfsSourcePos{4, 5})) << text;
  }
}

}  // namespace
}  // namespace qor
