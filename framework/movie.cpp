/*
 * Wraps the host's movie, cast and cast member interfaces in counted objects and moves values,
 * text and images across that boundary. Lookups start at the movie, which turns names and numbers
 * into casts and member references; a cast finds its members by going back through the owner's
 * current movie. Value services are fetched from the owner for each operation, and their absence
 * ends it with an empty or failing result. Media travels in host memory handles: bytes are copied
 * in or out under a lock, and images pass through the bitmap packing functions on the way.
 */
#include "framework/movie.h"

#include <cstring>

#include "framework/xtra_class.h"

namespace qor {

namespace {

// Yields 0 if the host leaves the output unwritten, since the result code is not examined.
MoaMmSymbol SymbolOf(IMoaMmValue* services, const char* name) {
  MoaMmSymbol s = 0;
  services->StringToSymbol(name, &s);
  return s;
}

// Host values for a call's arguments, released when the call is done.
class HostArgArray {
public:
  // With leadingEmpty, slot 0 stays a void value and the arguments move up by one: three arguments
  // give Count() 4, with the first at index 1. A null args counts as no arguments.
  HostArgArray(IMoaMmValue* services, IVQArgList* args, bool leadingEmpty) : services_(services) {
    int32_t count = args ? args->Count() : 0;
    size_t first = leadingEmpty ? 1 : 0;
    // Zeroed records are valid void values, so each slot is well formed before the host writes to
    // it. The vector reaches its full size here and does not grow later, so the pointer from
    // Data() stays valid during the call.
    values_.assign(first + static_cast<size_t>(count), MoaMmValue{});
    for (int32_t i = 0; i < count; ++i) WriteHostValue(services, *args->GetItem(i), values_[first + static_cast<size_t>(i)]);
  }
  // A copy would hold the same host references and release them a second time.
  HostArgArray(const HostArgArray&) = delete;
  HostArgArray& operator=(const HostArgArray&) = delete;
  ~HostArgArray() {
    for (MoaMmValue& v : values_) {
      // Each record is moved into a short-lived THostValue, whose scope ends with the loop pass
      // and gives up the reference there.
      THostValue held(services_);
      *held.out() = v;
    }
  }
  MoaLong Count() const { return static_cast<MoaLong>(values_.size()); }
  MoaMmValue* Data() { return values_.empty() ? nullptr : values_.data(); }

private:
  IMoaMmValue* services_;
  std::vector<MoaMmValue> values_;
};

// Builds a native value from the host record; the caller still owns the record and its reference.
VQPtr<IVQValue> ReadValue(IMoaMmValue* services, const MoaMmValue& value) {
  auto v = MakeVQ<TVQValue>();
  v->ReadHostValue(services, value);
  return v;
}

} // namespace

// ---- movie ---------------------------------------------------------------------

TVQMovie::TVQMovie(TVQClass* owner, IMoaDrMovie* movie)
    : owner_(owner), movie_(MoaPtr<IMoaDrMovie>::Share(movie)) {}

// Returns 0 when the services or the property cannot be had, so 0 means that no frame is known.
int32_t TVQMovie::CurrentFrame() const {
  MoaPtr<IMoaMmValue> services = owner_->GetValueServices();
  if (!services) return 0;
  // Services must be declared before the value that uses them: locals are destroyed in reverse
  // order, so the value goes first while the interface is still held. The other methods here
  // depend on the same order.
  THostValue value(services.get());
  if (movie_->GetProp(FrameSymbol(), value.out()) != kMoaErrNone) return 0;
  MoaLong frame = 0;
  services->ValueToInteger(&value.value(), &frame);
  return frame;
}

void TVQMovie::GoToFrame(int32_t frame) {
  MoaPtr<IMoaMmValue> services = owner_->GetValueServices();
  if (!services) return;
  THostValue value(services.get());
  services->IntegerToValue(frame, value.out());
  movie_->SetProp(FrameSymbol(), &value.value());
}

int32_t TVQMovie::TextToNumber(const std::string& text) const {
  MoaLong number = 0;
  if (movie_->TextToNumber(text.c_str(), &number) != kMoaErrNone) return 0;
  return number;
}

// The empty string stands for a host failure.
std::string TVQMovie::NumberToText(int32_t number) const {
  char text[64] = {};
  if (movie_->NumberToText(number, text, sizeof text) != kMoaErrNone) return {};
  // Guarantees termination even if the host fills all 64 bytes.
  text[63] = '\0';
  return text;
}

// Null means that the call could not be made or the host reported an error. A handler that returns
// nothing still yields a value object, read from the returned record.
VQPtr<IVQValue> TVQMovie::CallHandler(MoaMmSymbol handler, IVQArgList* args) {
  MoaPtr<IMoaMmValue> services = owner_->GetValueServices();
  if (!services) return nullptr;
  HostArgArray hostArgs(services.get(), args, false);
  THostValue returned(services.get());
  if (movie_->CallHandler(handler, hostArgs.Count(), hostArgs.Data(), returned.out()) != kMoaErrNone) return nullptr;
  return ReadValue(services.get(), returned.value());
}

// Unlike CallHandler, this keeps the host's code and reads the returned record even when that code
// is a failure, so callers must check the code and not just result. Only missing services leave
// result null.
MoaError TVQMovie::CallWithWords(MoaWord a, MoaWord b, VQPtr<IVQValue>& result, IVQArgList* args) {
  result.reset();
  MoaPtr<IMoaMmValue> services = owner_->GetValueServices();
  if (!services) return kMoaErrNoInterface;
  // Reserves the leading void slot, so the count given to the host is one more than the number of
  // arguments.
  HostArgArray hostArgs(services.get(), args, true);
  THostValue returned(services.get());
  MoaError rc = movie_->CallWithWords(a, b, hostArgs.Count(), hostArgs.Data(), returned.out(), 0);
  result = ReadValue(services.get(), returned.value());
  return rc;
}

// Takes over the reference the host returned with the cast. Callers must not release the pointer
// afterwards or use it except through the wrapper.
VQPtr<IVQCast> TVQMovie::WrapCast(IMoaDrCast* cast) {
  if (cast == nullptr) return nullptr;
  VQPtr<IVQCast> wrapped = MakeVQ<TVQCast>(owner_, cast);
  cast->Release();  // the wrapper holds its own reference
  return wrapped;
}

VQPtr<IVQCast> TVQMovie::CastByNumber(int32_t number) {
  IMoaDrCast* cast = nullptr;
  if (movie_->GetCastFromIndex(number, &cast) != kMoaErrNone) return nullptr;
  return WrapCast(cast);
}

VQPtr<IVQCast> TVQMovie::CastByName(const std::string& name) {
  IMoaDrCast* cast = nullptr;
  if (movie_->GetCastFromName(name.c_str(), &cast) != kMoaErrNone) return nullptr;
  return WrapCast(cast);
}

int32_t TVQMovie::CastCount() const {
  MoaLong count = 0;
  if (movie_->GetCastCount(&count) != kMoaErrNone) return 0;
  return count;
}

// Both by-name and by-number lookups end here. The wrapper shares the interface and keeps a copy
// of ref, so the local reference can lapse on return.
VQPtr<IVQCastMember> TVQMovie::MemberByRef(const MoaDrMemberRef& ref) {
  MoaPtr<IMoaDrCastMem> member;
  // Success with a null interface is also treated as not found.
  if (movie_->GetCastMem(&ref, member.put()) != kMoaErrNone || !member) return nullptr;
  return MakeVQ<TVQCastMember>(owner_, member.get(), ref);
}

VQPtr<IVQCastMember> TVQMovie::MemberByName(const std::string& name) {
  MoaDrMemberRef ref{};
  if (movie_->GetMemberRefFromName(name.c_str(), &ref) != kMoaErrNone) return nullptr;
  return MemberByRef(ref);
}

// Needs the host's second movie interface; a host without it gives false, the same answer as a
// failed test.
bool TVQMovie::Test(MoaLong a, MoaLong b) {
  MoaPtr<IMoaDrMovie2> movie2 = QueryHost<IMoaDrMovie2>(movie_.get());
  return movie2 && movie2->Test(a, b) == kMoaErrNone;
}

// Resolves the name to a cast index first, then fetches the cast by that index. The flag reaches
// the host as -1 or 0, not as 1 or 0.
VQPtr<IVQCast> TVQMovie::CastByNameAndFlag(const std::string& name, bool flag) {
  MoaLong number = 0;
  if (movie_->GetCastIndexFromName(name.c_str(), flag ? -1 : 0, &number) != kMoaErrNone) return nullptr;
  return CastByNumber(number);
}

VQPtr<IVQCast> TVQMovie::CastByNameAndPath(const std::string& name, const std::string& path) {
  MoaLong number = 0;
  if (movie_->GetCastIndexFromPath(name.c_str(), path.c_str(), &number) != kMoaErrNone) return nullptr;
  return CastByNumber(number);
}

bool TVQMovie::TestNumber(MoaLong number) { return movie_->TestCastIndex(number) == kMoaErrNone; }

// ---- cast ----------------------------------------------------------------------

TVQCast::TVQCast(TVQClass* owner, IMoaDrCast* cast) : owner_(owner), cast_(MoaPtr<IMoaDrCast>::Share(cast)) {}

// Looked up anew on each call, so the cast follows the owner's current movie. Null when there is
// none or it is not a TVQMovie.
TVQMovie* TVQCast::Movie() const { return dynamic_cast<TVQMovie*>(owner_->GetMovie()); }

// The index is relative to a movie, so the host needs the movie interface to answer. 0 stands for
// no movie or a failed query.
int32_t TVQCast::Number() const {
  TVQMovie* movie = Movie();
  MoaLong number = 0;
  if (movie == nullptr || cast_->GetIndex(movie->Host(), &number) != kMoaErrNone) return 0;
  return number;
}

std::string TVQCast::Name() const {
  MoaPtr<IMoaMmValue> services = owner_->GetValueServices();
  if (!services) return {};
  THostValue value(services.get());
  if (cast_->GetProp(SymbolOf(services.get(), "name"), value.out()) != kMoaErrNone) return {};
  return ReadValue(services.get(), value.value())->GetString();
}

bool TVQCast::SetName(const std::string& name) {
  MoaPtr<IMoaMmValue> services = owner_->GetValueServices();
  if (!services) return false;
  THostValue value(services.get());
  services->StringToValue(name.c_str(), value.out());
  return cast_->SetProp(SymbolOf(services.get(), "name"), &value.value()) == kMoaErrNone;
}

// The member reference pairs this cast's current number with the member number, for example {2,
// 15} for member 15 of cast 2. The number is asked for each time rather than stored.
VQPtr<IVQCastMember> TVQCast::MemberByNumber(int32_t member) {
  TVQMovie* movie = Movie();
  if (movie == nullptr) return nullptr;
  return movie->MemberByRef(MoaDrMemberRef{Number(), member});
}

int32_t TVQCast::MemberNumber(const std::string& name) const {
  MoaLong number = 0;
  if (cast_->GetMemberNumber(name.c_str(), &number) != kMoaErrNone) return 0;
  return number;
}

// Calls the host directly instead of MemberNumber, which would turn a failure into the number 0
// and hide it.
VQPtr<IVQCastMember> TVQCast::MemberByName(const std::string& name) {
  MoaLong number = 0;
  if (cast_->GetMemberNumber(name.c_str(), &number) != kMoaErrNone) return nullptr;
  return MemberByNumber(number);
}

// The sign of n picks the host call and its size the distance: 0 calls SelectFirstA, 2 calls
// SelectNextA(2) and -3 calls SelectPrevA(3). A failure gives 0.
int32_t TVQCast::SelectA(int32_t n) const {
  MoaLong out = 0;
  MoaError rc = n == 0 ? cast_->SelectFirstA(&out) : n < 0 ? cast_->SelectPrevA(-n, &out) : cast_->SelectNextA(n, &out);
  return rc == kMoaErrNone ? out : 0;
}

// Follows the same sign rule as SelectA, using the B group of host calls.
int32_t TVQCast::SelectB(int32_t n) const {
  MoaLong out = 0;
  MoaError rc = n == 0 ? cast_->SelectFirstB(&out) : n < 0 ? cast_->SelectPrevB(-n, &out) : cast_->SelectNextB(n, &out);
  return rc == kMoaErrNone ? out : 0;
}

// On success the member at position a is looked up afresh, so the result can be null even though
// the host operation worked.
VQPtr<IVQCastMember> TVQCast::MemberOp14(int32_t a, int32_t b) {
  if (cast_->MemberOp14(a, b) != kMoaErrNone) return nullptr;
  return MemberByNumber(a);
}

bool TVQCast::MemberOp15(int32_t a) { return cast_->MemberOp15(a) == kMoaErrNone; }

VQPtr<IVQCastMember> TVQCast::MemberOp16(int32_t a, IVQCastMember* member) {
  // A null member, or one of another implementation, reaches the host as a null interface.
  auto* wrapped = dynamic_cast<TVQCastMember*>(member);
  if (cast_->MemberOp16(a, wrapped ? wrapped->Host() : nullptr) != kMoaErrNone) return nullptr;
  return MemberByNumber(a);
}

bool TVQCast::MemberOp17(const std::string& name) { return cast_->MemberOp17(name.c_str()) == kMoaErrNone; }

// ---- cast member ---------------------------------------------------------------

TVQCastMember::TVQCastMember(TVQClass* owner, IMoaDrCastMem* member, const MoaDrMemberRef& ref)
    : owner_(owner), member_(MoaPtr<IMoaDrCastMem>::Share(member)), ref_(ref) {}

VQPtr<IVQValue> TVQCastMember::GetProperty(MoaMmSymbol symbol) const {
  MoaPtr<IMoaMmValue> services = owner_->GetValueServices();
  if (!services) return nullptr;
  THostValue value(services.get());
  if (member_->GetProp(symbol, value.out()) != kMoaErrNone) return nullptr;
  return ReadValue(services.get(), value.value());
}

// A null value skips the conversion, and the host is given the temporary as it was constructed.
// The temporary is released on return whether or not the host accepted the property.
bool TVQCastMember::SetProperty(MoaMmSymbol symbol, const IVQValue* value) {
  MoaPtr<IMoaMmValue> services = owner_->GetValueServices();
  if (!services) return false;
  THostValue temp(services.get());
  if (value) WriteHostValue(services.get(), *value, *temp.out());
  return member_->SetProp(symbol, &temp.value()) == kMoaErrNone;
}

std::string TVQCastMember::Name() const {
  MoaPtr<IMoaMmValue> services = owner_->GetValueServices();
  if (!services) return {};
  VQPtr<IVQValue> name = GetProperty(SymbolOf(services.get(), "Name"));
  return name ? name->GetString() : std::string();
}

bool TVQCastMember::SetName(const std::string& name) {
  MoaPtr<IMoaMmValue> services = owner_->GetValueServices();
  if (!services) return false;
  auto value = MakeVQ<TVQValue>();
  // Goes through a native value so that SetProperty does the conversion to a host value.
  value->SetString(name);
  return SetProperty(SymbolOf(services.get(), "Name"), value.get());
}

// Each call creates a new media object for this member.
VQPtr<TVQCastMemberMedia> TVQCastMember::Media() { return MakeVQ<TVQCastMemberMedia>(owner_, this); }

// ---- bitmaps -------------------------------------------------------------------

namespace {

constexpr size_t kBitmapHeaderSize = 40;

// Reads little-endian bytes one at a time, so p needs no alignment. The top byte is widened to
// unsigned first because shifting it by 24 as an int could reach the sign bit.
uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

} // namespace

// Converts a packed DIB (header, optional masks, palette, pixels) to 24 or 32 bits per pixel with
// rows stored bottom-up. Every check comes before the first write to out, so a rejected input
// leaves it unchanged.
bool UnpackBitmap(const uint8_t* data, size_t size, TVQBitmap& out) {
  if (data == nullptr || size < kBitmapHeaderSize) return false;
  uint32_t headerSize = ReadU32(data);
  int32_t width = static_cast<int32_t>(ReadU32(data + 4));
  int32_t height = static_cast<int32_t>(ReadU32(data + 8));
  uint16_t bits = ReadU16(data + 14);
  uint32_t compression = ReadU32(data + 16);
  uint32_t colorsUsed = ReadU32(data + 32);
  // A negative height marks a DIB whose first stored row is the top one.
  bool topDown = height < 0;
  if (topDown) height = -height;
  if (headerSize < kBitmapHeaderSize || headerSize > size || width <= 0 || height <= 0 || width > 65535 ||
      height > 65535)
    return false;
  if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32))) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;

  // At 8 bits or fewer, a zero colour count means the full palette: 256 entries at 8 bits, so with
  // a 40-byte header the pixels start at 40 + 1024 = 1064. Deeper formats may still carry a table
  // that has to be skipped.
  size_t paletteCount = bits <= 8 ? (colorsUsed ? colorsUsed : (1u << bits)) : colorsUsed;
  // Compression 3 puts three 4-byte channel masks ahead of the palette.
  size_t paletteOffset = headerSize + (compression == 3 ? 12 : 0);
  size_t pixelOffset = paletteOffset + paletteCount * 4;
  // Source rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 words,
  // so 12 bytes.
  size_t srcRow = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  // The offset is compared first so that the unsigned subtraction cannot wrap below zero.
  if (pixelOffset > size || srcRow * static_cast<size_t>(height) > size - pixelOffset) return false;
  const uint8_t* palette = data + paletteOffset;
  const uint8_t* pixels = data + pixelOffset;

  out.Width = width;
  out.Height = height;
  // 32-bit input keeps its fourth byte; the other depths become 24-bit, so dstPixel equals the
  // source pixel size wherever pixels are copied directly.
  out.BitsPerPixel = bits == 32 ? 32 : 24;
  size_t dstRow = static_cast<size_t>(out.RowBytes());
  out.Pixels.assign(dstRow * static_cast<size_t>(height), 0);
  size_t dstPixel = static_cast<size_t>(out.BitsPerPixel / 8);
  for (int32_t y = 0; y < height; ++y) {
    // Top-down input is read from its last row back, which puts the bottom row first in the
    // output.
    const uint8_t* src = pixels + srcRow * static_cast<size_t>(topDown ? height - 1 - y : y);
    uint8_t* dst = out.Pixels.data() + dstRow * static_cast<size_t>(y);
    for (int32_t x = 0; x < width; ++x, dst += dstPixel) {
      if (bits == 24 || bits == 32) {
        std::memcpy(dst, src + static_cast<size_t>(x) * (bits / 8), dstPixel);
      } else if (bits == 16) {
        uint16_t v = ReadU16(src + 2 * static_cast<size_t>(x));
        // Splits 5-5-5 pixels into blue, green and red. Shifting left by 3 scales 31 to 248, so
        // full intensity does not reach 255.
        dst[0] = static_cast<uint8_t>((v & 31) << 3);
        dst[1] = static_cast<uint8_t>(((v >> 5) & 31) << 3);
        dst[2] = static_cast<uint8_t>(((v >> 10) & 31) << 3);
      } else {
        size_t bit = static_cast<size_t>(x) * bits;
        // Pixels are packed from the high bits down. At 4 bits, x = 3 gives bit 12: byte 1, shift
        // 8 - 4 - 4 = 0, so the low nibble.
        unsigned index = (src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // An index beyond the palette leaves the pixel at the zero it was filled with. Three of
        // the entry's four bytes are copied, the fourth being no colour channel.
        if (index < paletteCount) std::memcpy(dst, palette + 4 * index, 3);
      }
    }
  }
  return true;
}

// Writes a 40-byte header followed by the pixel rows, uncompressed and without a palette. The
// height is stored as it stands, so positive heights declare the bottom-up order that UnpackBitmap
// produces.
std::vector<uint8_t> PackBitmap(const TVQBitmap& bitmap) {
  size_t imageSize = static_cast<size_t>(bitmap.RowBytes()) * static_cast<size_t>(bitmap.Height);
  std::vector<uint8_t> out;
  out.reserve(kBitmapHeaderSize + imageSize);
  PutU32(out, kBitmapHeaderSize);
  PutU32(out, static_cast<uint32_t>(bitmap.Width));
  PutU32(out, static_cast<uint32_t>(bitmap.Height));
  PutU16(out, 1);
  PutU16(out, static_cast<uint16_t>(bitmap.BitsPerPixel));
  PutU32(out, 0);
  PutU32(out, static_cast<uint32_t>(imageSize));
  PutU32(out, 5000);
  PutU32(out, 5000);
  PutU32(out, 0);
  PutU32(out, 0);
  out.insert(out.end(), bitmap.Pixels.begin(),
             bitmap.Pixels.begin() + static_cast<std::ptrdiff_t>(std::min(imageSize, bitmap.Pixels.size())));
  // Pixel data shorter than the header announces is padded with zeros; the insert above already
  // cut off any excess.
  out.resize(kBitmapHeaderSize + imageSize, 0);
  return out;
}

// ---- cast member media ---------------------------------------------------------

TVQCastMemberMedia::TVQCastMemberMedia(TVQClass* owner, TVQCastMember* member) : owner_(owner), member_(member) {}

MoaMmSymbol TVQCastMemberMedia::Symbol(const std::string& name) const {
  MoaPtr<IMoaMmValue> services = owner_->GetValueServices();
  return services ? SymbolOf(services.get(), name.c_str()) : 0;
}

MoaPtr<IMoaHandles> TVQCastMemberMedia::Handles() const { return QueryHost<IMoaHandles>(owner_->GetHostCallback()); }

// Asks the host for one medium by label and format. The word it returns may be a handle; GetText
// and GetImage free theirs after copying, so direct callers have to deal with ownership
// themselves. On failure data keeps its old value.
bool TVQCastMemberMedia::GetMedia(const std::string& label, const std::string& format, MoaWord& data) {
  MoaDrMediaInfo info{};
  info.label = Symbol(label);
  info.format = Symbol(format);
  if (member_->Host()->GetMedia(&info) != kMoaErrNone) return false;
  data = info.mediaData;
  return true;
}

bool TVQCastMemberMedia::SetMediaWithOptions(const std::string& label, const std::string& format, MoaWord data,
                                             MoaLong options) {
  MoaDrMediaInfo info{};
  info.label = Symbol(label);
  info.format = Symbol(format);
  info.mediaData = data;
  info.options = options;
  return member_->Host()->SetMedia(&info) == kMoaErrNone;
}

bool TVQCastMemberMedia::SetMedia(const std::string& label, const std::string& format, MoaWord data) {
  return SetMediaWithOptions(label, format, data, 0);
}

// The handle is passed on without being copied or freed here, unlike in GetText and GetImage.
bool TVQCastMemberMedia::GetComposite(MoaHandle& handle) {
  MoaWord data = 0;
  if (!GetMedia("Composite", "moaHandle", data)) return false;
  handle = reinterpret_cast<MoaHandle>(data);
  return true;
}

bool TVQCastMemberMedia::SetComposite(MoaHandle handle) {
  return SetMedia("Composite", "moaHandle", reinterpret_cast<MoaWord>(handle));
}

// Returns a copy, so the bytes outlive the handle, which is unlocked but not freed. An empty
// result covers missing services, a null handle, a failed lock and an empty block alike.
std::vector<uint8_t> TVQCastMemberMedia::HandleBytes(MoaHandle handle) {
  MoaPtr<IMoaHandles> handles = Handles();
  if (!handles || handle == nullptr) return {};
  MoaLong size = handles->GetSize(handle);
  const auto* p = static_cast<const uint8_t*>(handles->Lock(handle));
  std::vector<uint8_t> bytes;
  if (p && size > 0) bytes.assign(p, p + size);
  handles->Unlock(handle);
  return bytes;
}

// The new block belongs to the caller, who must pass it to FreeHandle, as SetText and SetImage do
// once the host call is over.
MoaHandle TVQCastMemberMedia::NewHandleWith(const void* data, size_t size) {
  MoaPtr<IMoaHandles> handles = Handles();
  if (!handles) return nullptr;
  MoaHandle handle = handles->NewHandle(static_cast<MoaLong>(size));
  if (handle == nullptr) return nullptr;
  if (void* p = handles->Lock(handle)) std::memcpy(p, data, size);
  handles->Unlock(handle);
  return handle;
}

void TVQCastMemberMedia::FreeHandle(MoaHandle handle) {
  if (handle == nullptr) return;
  if (MoaPtr<IMoaHandles> handles = Handles()) handles->FreeHandle(handle);
}

std::string TVQCastMemberMedia::GetText() {
  MoaWord data = 0;
  if (!GetMedia("Text", "moaHandle", data)) return {};
  auto handle = reinterpret_cast<MoaHandle>(data);
  std::vector<uint8_t> bytes = HandleBytes(handle);
  FreeHandle(handle);
  // SetText stores "abc" as 4 bytes, and dropping the last one restores it. The check matters
  // because pop_back on an empty vector is undefined.
  if (!bytes.empty()) bytes.pop_back();  // the terminator
  return std::string(bytes.begin(), bytes.end());
}

bool TVQCastMemberMedia::SetText(const std::string& text) {
  // The extra byte takes in the terminating zero that c_str() provides.
  MoaHandle handle = NewHandleWith(text.c_str(), text.size() + 1);
  if (handle == nullptr) return false;
  bool ok = SetMedia("Text", "moaHandle", reinterpret_cast<MoaWord>(handle));
  // Freed whether or not the host accepted the text.
  FreeHandle(handle);
  return ok;
}

bool TVQCastMemberMedia::GetImage(TVQBitmap& bitmap) {
  MoaWord data = 0;
  if (!GetMedia("Image", "winDIB", data)) return false;
  auto handle = reinterpret_cast<MoaHandle>(data);
  std::vector<uint8_t> bytes = HandleBytes(handle);
  // The handle can go before unpacking because bytes is a separate copy. If that copy is empty,
  // UnpackBitmap rejects it for being shorter than a header.
  FreeHandle(handle);
  return UnpackBitmap(bytes.data(), bytes.size(), bitmap);
}

bool TVQCastMemberMedia::SetImage(const TVQBitmap& bitmap, bool flag) {
  std::vector<uint8_t> packed = PackBitmap(bitmap);
  MoaHandle handle = NewHandleWith(packed.data(), packed.size());
  if (handle == nullptr) return false;
  // The flag only changes the options word sent with the image; the packed bytes are the same
  // either way.
  bool ok = SetMediaWithOptions("Image", "winDIB", reinterpret_cast<MoaWord>(handle), flag ? 65537 : 1);
  FreeHandle(handle);
  return ok;
}

} // namespace qor
