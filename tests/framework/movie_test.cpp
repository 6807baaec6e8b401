// The player, movie, cast and cast member wrappers over the simulated host.
#include <gtest/gtest.h>

#include "framework/movie.h"
#include "framework/xtra_class.h"
#include "tests/framework/xtra_fixture.h"

namespace qor::test {
namespace {

const MoaID kSpriteID = MoaIDFromText("7B000000-0000-0000-0000-000000000006");  // a class of this program

using MovieThroughTheXtra = XtraFixture;

TEST_F(MovieThroughTheXtra, FrameIsReadAndWrittenAsTheFrameProperty) {
  IMoaMmXScript* s = NewScript();
  // The result is old frame * 1000 + new frame: 1 moves to 2. The second call starts where the
  // first one stopped, so it moves from 2 to 3 and gives 2003.
  EXPECT_EQ(Call(s, test_xtra::kMovieFrame), "1002");
  EXPECT_EQ(Call(s, test_xtra::kMovieFrame), "2003");
  Free(s);
}

TEST_F(MovieThroughTheXtra, MemberTextIsTheHandlesBytesWithoutTheTerminator) {
  HostCastMem& member = host->Player().Movie().AddCast("Internal").AddMember("greeting");
  // The stored media ends in a zero byte that must not show up in the text read back.
  member.PutMedia("Text", {'h', 'i', 0});
  IMoaMmXScript* s = NewScript();
  // The lookup ignores case, while the answer carries the member's own spelling.
  EXPECT_EQ(Call(s, test_xtra::kMemberText, {V().NewString("GREETING")}), "\"greeting:hi\"");
  EXPECT_EQ(Call(s, test_xtra::kMemberText, {V().NewString("nobody")}), "\"<nil>\"");
  EXPECT_EQ(Call(s, test_xtra::kSetMemberText, {V().NewString("greeting"), V().NewString("hello")}), "1");
  // Writing text puts the terminator back: five letters and a zero byte.
  EXPECT_EQ(member.Media("Text"), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', 0}));
  EXPECT_EQ(host->Handles().LiveHandles(), 0u) << "every handle freed";
  Free(s);
}

TEST_F(MovieThroughTheXtra, WithoutAPlayerThereIsNoMovie) {
  // Switched off before the script object is made, so the object never meets a player.
  host->DisableService(IMoaDrPlayer::kIID);
  IMoaMmXScript* s = NewScript();
  EXPECT_EQ(Call(s, test_xtra::kMovieFrame), "\"<nil>\"");
  Free(s);
}

// The wrappers used directly by an object of this program.
class Wrappers : public XtraFixture {
protected:
  // Creates an object of a class linked into this program, so the tests can call the framework's
  // protected-side helpers, such as GetMovie and NewArgList, without going through a script call.
  void SetUp() override {
    AttachLinked();
    ASSERT_EQ(host->NewInstance(kSpriteID, IMoaXtraObject::kIID, &iface), kMoaErrNone);
    // The host hands the interface over as a void pointer, so it must first be cast back to
    // exactly that interface type. Only then can the second cast adjust the address to the
    // TVQClass part of the object.
    object = static_cast<TVQClass*>(static_cast<IMoaXtraObject*>(iface));
  }
  void TearDown() override {
    // The instance has to go before the base class takes down the host that made it.
    host->ReleaseInstance(iface);
    XtraFixture::TearDown();
  }
  void* iface = nullptr;
  // The same object as iface, seen as its class. It holds no reference of its own and must not be
  // used once iface is released.
  TVQClass* object = nullptr;
};

TEST_F(Wrappers, CastsAndMembersByNumberAndName) {
  HostMovie& movie = host->Player().Movie();
  // Casts and members are numbered from 1 in the order they are added: "Internal" is cast 1,
  // "Shared" is cast 2, and "beta" is member 2 of "Shared".
  movie.AddCast("Internal").AddMember("one");
  HostCast& second = movie.AddCast("Shared");
  second.AddMember("alpha");
  second.AddMember("beta");
  IVQMovie* m = object->GetMovie();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->CastCount(), 2);
  VQPtr<IVQCast> cast = m->CastByName("shared");
  ASSERT_TRUE(cast);
  EXPECT_EQ(cast->Number(), 2);
  EXPECT_EQ(cast->Name(), "Shared");
  EXPECT_TRUE(cast->SetName("Library"));
  // A second wrapper for the same cast sees the new name, so the rename reached the host and not
  // just the first wrapper.
  EXPECT_EQ(m->CastByNumber(2)->Name(), "Library");
  EXPECT_FALSE(m->CastByNumber(3));
  EXPECT_EQ(m->CastByNameAndFlag("Internal", true)->Number(), 1);
  EXPECT_EQ(cast->MemberNumber("BETA"), 2);
  VQPtr<IVQCastMember> beta = cast->MemberByName("beta");
  ASSERT_TRUE(beta);
  EXPECT_EQ(beta->Name(), "beta");
  EXPECT_EQ(beta->Ref().cast, 2);
  EXPECT_EQ(beta->Ref().member, 2);
  EXPECT_TRUE(beta->SetName("gamma"));
  // The movie-wide search finds the new name, and the member has kept its number.
  EXPECT_EQ(m->MemberByName("gamma")->Ref().member, 2);
  // Steps through the members: 0 leads to the first, 1 to the second, and 2 gives 0 because
  // nothing follows.
  EXPECT_EQ(cast->SelectA(0), 1);
  EXPECT_EQ(cast->SelectA(1), 2);
  EXPECT_EQ(cast->SelectA(2), 0) << "no member after the last";
  EXPECT_EQ(cast->SelectB(-2), 1);
  EXPECT_TRUE(m->TestNumber(1));
  EXPECT_FALSE(m->TestNumber(9));
  EXPECT_TRUE(m->Test(4, 4));
  EXPECT_EQ(m->TextToNumber("123"), 123);
  EXPECT_EQ(m->NumberToText(-45), "-45");
}

TEST_F(Wrappers, MovieHandlerCallsAndPlayerProperties) {
  IVQMovie* m = object->GetMovie();
  ASSERT_NE(m, nullptr);
  VQPtr<IVQArgList> args = object->NewArgList();
  args->AddInteger(1);
  args->AddString("two");
  VQPtr<IVQValue> returned = m->CallHandler(host->Values().Symbol("CodeError"), args.get());
  // A handler that returns void still yields a value object, of kind void; a missing handler
  // yields a null pointer.
  ASSERT_TRUE(returned);
  EXPECT_EQ(returned->GetKind(), vkVoid);
  EXPECT_FALSE(m->CallHandler(host->Values().Symbol("missing"), args.get()));
  // The pointer still holds the void value of the earlier call, so the list found in it below must
  // come from this one.
  EXPECT_EQ(m->CallWithWords(1, 2, returned, args.get()), kMoaErrNone);
  ASSERT_TRUE(returned);
  ASSERT_EQ(returned->GetKind(), vkList);
  EXPECT_EQ(returned->GetList()->Count(), 2) << "the arguments after the empty first element";

  IVQPlayer* player = object->GetPlayer();
  ASSERT_NE(player, nullptr);
  MoaMmSymbol volume = host->Values().Symbol("volume");
  // A property that was never set reads as null, not as a void value.
  EXPECT_FALSE(player->GetProperty(volume));
  VQPtr<IVQValue> v = object->NewValue();
  v->SetInteger(7);
  EXPECT_EQ(player->SetProperty(volume, v.get()), kMoaErrNone);
  EXPECT_EQ(player->GetProperty(volume)->GetInteger(), 7);
}

TEST_F(Wrappers, ImagesTravelAsPackedBitmaps) {
  HostCastMem& member = host->Player().Movie().AddCast("Internal").AddMember("picture");
  VQPtr<IVQCastMember> m = object->GetMovie()->MemberByName("picture");
  ASSERT_TRUE(m);
  VQPtr<TVQCastMemberMedia> media = m->Media();

  TVQBitmap image;
  image.Width = 2;
  image.Height = 2;
  image.BitsPerPixel = 24;
  // Each row has 2 pixels * 3 bytes = 6 bytes, padded with two zeros to a multiple of four: 8
  // bytes, or 16 for both rows.
  image.Pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  ASSERT_TRUE(media->SetImage(image, false));
  std::vector<uint8_t> packed = member.Media("Image");
  // A 40-byte bitmap header followed by the 16 pixel bytes. The header fields are little-endian:
  // planes at 12, bits per pixel at 14 and horizontal pixels per metre at 24.
  ASSERT_EQ(packed.size(), 40u + 16u);
  EXPECT_EQ(packed[0], 40);
  EXPECT_EQ(packed[12] | (packed[13] << 8), 1) << "one plane";
  EXPECT_EQ(packed[14], 24);
  EXPECT_EQ(packed[24] | (packed[25] << 8), 5000);
  EXPECT_EQ(member.LastOptions(), 1);
  ASSERT_TRUE(media->SetImage(image, true));
  // The second argument of SetImage adds 65536 to the options, which are otherwise 1.
  EXPECT_EQ(member.LastOptions(), 65537);

  TVQBitmap back;
  ASSERT_TRUE(media->GetImage(back));
  EXPECT_EQ(back.Width, 2);
  EXPECT_EQ(back.Height, 2);
  EXPECT_EQ(back.BitsPerPixel, 24);
  EXPECT_EQ(back.Pixels, image.Pixels);
  EXPECT_EQ(host->Handles().LiveHandles(), 0u);
}

TEST(Bitmaps, PalettedImagesBecome24BitAndMalformedOnesAreRefused) {
  // 2 x 1, 8 bits, two palette entries.
  std::vector<uint8_t> dib(40, 0);
  // Writes a 32-bit field in little-endian order: 2 at offset 4 becomes the bytes 2, 0, 0, 0.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) dib[at + i] = uint8_t(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, 2);
  put32(8, 1);
  dib[12] = 1;
  dib[14] = 8;
  // The number of palette entries in use; the palette follows the header directly.
  put32(32, 2);
  // Four bytes per entry in the order blue, green, red, reserved.
  for (uint8_t b : {10, 20, 30, 0, 40, 50, 60, 0}) dib.push_back(b);
  // One row of two palette indexes, 1 then 0, padded to four bytes. The whole image is now 40 + 8
  // + 4 = 52 bytes.
  for (uint8_t b : {1, 0, 0, 0}) dib.push_back(b);
  TVQBitmap out;
  ASSERT_TRUE(UnpackBitmap(dib.data(), dib.size(), out));
  EXPECT_EQ(out.BitsPerPixel, 24);
  // Index 1 becomes 40, 50, 60 and index 0 becomes 10, 20, 30; two zeros pad the 6-byte row to 8.
  EXPECT_EQ(out.Pixels, (std::vector<uint8_t>{40, 50, 60, 10, 20, 30, 0, 0}));
  // Even a missing padding byte is enough for a refusal: 51 bytes where 52 are needed.
  EXPECT_FALSE(UnpackBitmap(dib.data(), dib.size() - 1, out)) << "pixels cut short";
  EXPECT_FALSE(UnpackBitmap(dib.data(), 39, out));
  // With a 4-byte row this height needs more bytes than 32 bits can count, so a size check that
  // wrapped round could wrongly accept it.
  put32(8, 0x7FFFFFFF);
  EXPECT_FALSE(UnpackBitmap(dib.data(), dib.size(), out));
}

} // namespace
} // namespace qor::test
