// Typed data on a host stream.
#include <gtest/gtest.h>

#include "framework/streams.h"
#include "tools/xtrahost/host_services.h"

namespace qor::test {
namespace {

// Stands in for a host's services: each query is refused, and a problem reported through it
// becomes a test failure.
struct Router : HostServiceRouter {
  MoaError QueryService(const MoaID&, void**) override { return kMoaErrNoInterface; }
  void Problem(const std::string& text) override { ADD_FAILURE() << text; }
};

// The order and types here must match the bytes in kSample and the reads in
// ReadingGivesBackWhatWasWritten; change the three together.
void WriteSample(TVQWriteStream& w) {
  w.WriteByte(0x7F);
  w.WriteWord(-2);
  w.WriteInteger(0x01020304);
  w.WriteFloat(1.5);
  w.WriteString("ab");
  w.WriteString("");
}

const std::vector<uint8_t> kSample = {
    0x7F,                                           // byte
    0xFE, 0xFF,                                     // word -2
    0x04, 0x03, 0x02, 0x01,                         // integer
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F, // 1.5
    0x02, 0x00, 'a', 'b',                           // "ab"
    0x00, 0x00,                                     // "": the length word only
};

TEST(Streams, ValuesAreWrittenAsTheirLittleEndianImage) {
  Router router;
  HostStream stream(router);
  {
    // The inner block destroys the writer before the reference count is checked. The total is 1 +
    // 2 + 4 + 8 + 4 + 2 = 21 bytes.
    auto w = MakeVQ<TVQWriteStream>(&stream, false);
    WriteSample(*w);
    EXPECT_EQ(w->TotalWritten(), static_cast<int32_t>(kSample.size()));
  }
  EXPECT_EQ(stream.Bytes, kSample);
  EXPECT_EQ(stream.Refs(), 0);
}

TEST(Streams, ACountOnlyWriterReportsTheSameSizeWithoutWriting) {
  Router router;
  HostStream stream(router);
  // The second argument makes the writer add up sizes only, so the stream must see no call at all.
  auto w = MakeVQ<TVQWriteStream>(&stream, true);
  WriteSample(*w);
  EXPECT_EQ(w->TotalWritten(), static_cast<int32_t>(kSample.size()));
  EXPECT_EQ(stream.Calls, 0);
  EXPECT_TRUE(stream.Bytes.empty());
}

TEST(Streams, ReadingGivesBackWhatWasWritten) {
  Router router;
  HostStream stream(router);
  stream.Bytes = kSample;
  auto r = MakeVQ<TVQReadStream>(&stream);
  EXPECT_EQ(r->ReadByte(), 0x7F);
  EXPECT_EQ(r->ReadWord(), -2);
  EXPECT_EQ(r->ReadInteger(), 0x01020304);
  EXPECT_EQ(r->ReadFloat(), 1.5);
  EXPECT_EQ(r->ReadString(), "ab");
  EXPECT_EQ(r->ReadString(), "");
  try {
    r->ReadByte();
    ADD_FAILURE() << "reading past the end must raise";
  } catch (const EVQStreamException& e) {
    EXPECT_EQ(e.Message(), "Could not read from stream");
  }
  uint8_t b = 0;
  // With false as the last argument a failed read is answered with false; the typed read above
  // raises for the same condition.
  EXPECT_FALSE(r->ReadBuffer(&b, 1, false));
}

TEST(Streams, ALongStringKeepsTheLow16BitsOfItsLength) {
  Router router;
  HostStream stream(router);
  auto w = MakeVQ<TVQWriteStream>(&stream, false);
  std::string text(70000, 'x');
  EXPECT_TRUE(w->WriteString(text));
  // 70000 is 0x11170, so the length word holds 0x1170 = 4464. Only that many characters follow it,
  // which keeps word and text consistent for the reader: 4466 bytes in the stream.
  ASSERT_EQ(stream.Bytes.size(), 2u + (70000u & 0xFFFFu));
  EXPECT_EQ(stream.Bytes[0] | (stream.Bytes[1] << 8), 70000 & 0xFFFF);
  auto r = MakeVQ<TVQReadStream>(&stream);
  EXPECT_EQ(r->ReadString().size(), 70000u & 0xFFFFu);
}

TEST(Streams, AFailedWriteRaisesAndDoesNotCount) {
  Router router;
  HostStream stream(router);
  auto w = MakeVQ<TVQWriteStream>(&stream, false);
  w->WriteByte(1);
  // The byte before this has gone through, so the total must stay at 1 through both failures
  // below, the raising one and the one that answers false.
  stream.WritesAllowed = 0;
  try {
    w->WriteInteger(5);
    ADD_FAILURE() << "a failed typed write must raise";
  } catch (const EVQStreamException& e) {
    EXPECT_EQ(e.Message(), "Could not write to stream");
  }
  EXPECT_FALSE(w->WriteBuffer("ab", 2, false));
  EXPECT_EQ(w->TotalWritten(), 1);
}

TEST(Streams, AStringWhoseBytesFailAnswersFalse) {
  // The length word is written (and counted); the bytes fail without raising.
  Router router;
  HostStream stream(router);
  // The single permitted write is spent on the two-byte length word, which leaves the total at 2
  // when the text is refused.
  stream.WritesAllowed = 1;
  auto w = MakeVQ<TVQWriteStream>(&stream, false);
  EXPECT_FALSE(w->WriteString("abc"));
  EXPECT_EQ(w->TotalWritten(), 2);
}

} // namespace
} // namespace qor::test
