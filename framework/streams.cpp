/*
 * Moves integers, doubles and short texts between memory and a host stream as untagged bytes.
 * Typed reads go through ReadBuffer and typed writes through WriteBuffer, so the stream check, the
 * raising of errors and the byte total each sit in one place. Since no field carries a type mark,
 * a reader must ask for the same types in the same order as they were written.
 */
#include "framework/streams.h"

#include <cstring>
#include <type_traits>

namespace qor {

namespace {

template <class T>
void ToLittleEndian(T value, uint8_t (&bytes)[sizeof(T)]) {
  using U = std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint16_t>>;
  // Copying the bits into an unsigned integer of the same size lets doubles take the same path,
  // and shifting gives one byte order on any machine: int16_t 0x1234 becomes 34 12.
  U bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

template <class T>
T FromLittleEndian(const uint8_t (&bytes)[sizeof(T)]) {
  using U = std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint16_t>>;
  U bits = 0;
  // The inner cast widens the byte before the shift; as a plain int, a shift by 32 or more for an
  // 8-byte value would be undefined.
  for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
  T value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

} // namespace

// ---- reading ----------------------------------------------------------------------

bool TVQReadStream::ReadBuffer(void* buffer, int32_t count, bool raise) {
  bool ok = stream_ && stream_->Read(buffer, count, nullptr) == kMoaErrNone;
  if (!ok && raise) throw EVQStreamException("Could not read from stream");
  return ok;
}

uint8_t TVQReadStream::ReadByte() {
  uint8_t b = 0;
  ReadBuffer(&b, 1, true);
  return b;
}

int16_t TVQReadStream::ReadWord() {
  uint8_t bytes[2] = {};
  ReadBuffer(bytes, 2, true);
  return FromLittleEndian<int16_t>(bytes);
}

int32_t TVQReadStream::ReadInteger() {
  uint8_t bytes[4] = {};
  ReadBuffer(bytes, 4, true);
  return FromLittleEndian<int32_t>(bytes);
}

double TVQReadStream::ReadFloat() {
  uint8_t bytes[8] = {};
  ReadBuffer(bytes, 8, true);
  return FromLittleEndian<double>(bytes);
}

std::string TVQReadStream::ReadString() {
  // The word is signed but the length is not: 40000 arrives as -25536 and the cast restores it.
  uint16_t length = static_cast<uint16_t>(ReadWord());
  std::string text(length, '\0');
  if (length > 0) ReadBuffer(text.data(), length, true);
  return text;
}

// ---- writing ----------------------------------------------------------------------

bool TVQWriteStream::WriteBuffer(const void* buffer, int32_t count, bool raise) {
  // Count-only is tested first, so such a writer succeeds even with a null stream. The total grows
  // only on success.
  bool ok = countOnly_ || (stream_ && stream_->Write(buffer, count, nullptr) == kMoaErrNone);
  if (ok) total_ += count;
  else if (raise) throw EVQStreamException("Could not write to stream");
  return ok;
}

bool TVQWriteStream::WriteByte(uint8_t value) { return WriteBuffer(&value, 1, true); }

bool TVQWriteStream::WriteWord(int16_t value) {
  uint8_t bytes[2];
  ToLittleEndian(value, bytes);
  return WriteBuffer(bytes, 2, true);
}

bool TVQWriteStream::WriteInteger(int32_t value) {
  uint8_t bytes[4];
  ToLittleEndian(value, bytes);
  return WriteBuffer(bytes, 4, true);
}

bool TVQWriteStream::WriteFloat(double value) {
  uint8_t bytes[8];
  ToLittleEndian(value, bytes);
  return WriteBuffer(bytes, 8, true);
}

bool TVQWriteStream::WriteString(const std::string& text) {
  auto length = static_cast<uint16_t>(text.size() & 0xFFFFu);  // longer texts keep the low 16 bits
  WriteWord(static_cast<int16_t>(length));
  if (length == 0) return true;
  // A failure here returns false, while a failure of the length word above raises.
  return WriteBuffer(text.data(), length, false);
}

} // namespace qor
