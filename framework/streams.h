// Typed reading and writing on a host stream. Values are written as their
// little-endian memory image; a string is its length as a 16-bit word and
// then its bytes, without terminator.
#pragma once

#include <cstdint>
#include <string>

#include "framework/moa/moa_host.h"
#include "framework/vq_base.h"
#include "platform/exceptions.h"

namespace qor {

QOR_DECLARE_EXCEPTION(EVQStreamException, Exception);

class TVQReadStream final : public TVQInterfacedObject {
public:
  explicit TVQReadStream(IMoaStream* stream) : stream_(MoaPtr<IMoaStream>::Share(stream)) {}

  uint8_t ReadByte();
  // With raise set, a failure raises EVQStreamException "Could not read from stream".
  bool ReadBuffer(void* buffer, int32_t count, bool raise);
  double ReadFloat();
  int32_t ReadInteger();
  std::string ReadString();
  int16_t ReadWord();

private:
  ~TVQReadStream() override = default;
  MoaPtr<IMoaStream> stream_;
};

class TVQWriteStream final : public TVQInterfacedObject {
public:
  // A count-only writer never touches the stream; it only adds up sizes.
  TVQWriteStream(IMoaStream* stream, bool countOnly)
      : stream_(MoaPtr<IMoaStream>::Share(stream)), countOnly_(countOnly) {}

  int32_t TotalWritten() const noexcept { return total_; }
  bool WriteByte(uint8_t value);
  // With raise set, a failure raises EVQStreamException "Could not write to stream".
  bool WriteBuffer(const void* buffer, int32_t count, bool raise);
  bool WriteFloat(double value);
  bool WriteInteger(int32_t value);
  bool WriteString(const std::string& text);
  bool WriteWord(int16_t value);

private:
  ~TVQWriteStream() override = default;
  MoaPtr<IMoaStream> stream_;
  bool countOnly_;
  int32_t total_ = 0;
};

} // namespace qor
