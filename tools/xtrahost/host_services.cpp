/*
 * Answers general calls to the simulated host: application texts, the resource context, palette
 * colours, streams and object creation. Several of the objects also record how they are used,
 * through counters, a nesting depth and problem reports to the router. Begin and End of a resource
 * context must nest like brackets. A stream appends at its end but reads from Position, and its
 * writes can be made to fail.
 */
#include "tools/xtrahost/host_services.h"

#include <cstring>

#include "tools/xtrahost/host_registry.h"
#include "tools/xtrahost/host_values.h"

namespace qor {

namespace {
constexpr MoaWord kContextMarker = 0xC0DE;
}

MoaError MOA_CALL HostAppInfo::GetInfo(MoaLong item, char* buf, MoaLong size) {
  if (buf == nullptr || size <= 0) return kHostErrBadValue;
  buf[0] = '\0';
  if (item < 0 || item >= IMoaAppInfo::kItemCount) return kHostErrBadIndex;
  ++reads_;
  const std::string& text = Items[item];
  // One byte is kept for the terminator: size 4 turns "English" into "Eng".
  size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buf, text.data(), n);
  buf[n] = '\0';
  return kMoaErrNone;
}

MoaError MOA_CALL HostResourceContext::GetWindow(MoaLong* word, MoaWord* window) {
  if (word) *word = 0;
  if (window) *window = kWindow;
  return kMoaErrNone;
}

MoaError MOA_CALL HostResourceContext::Begin(MoaResourceContext* saved) {
  if (saved == nullptr) return kHostErrBadValue;
  *saved = {};
  saved->words[0] = kContextMarker;
  saved->words[1] = static_cast<MoaWord>(depth_);
  ++depth_;
  ++begins_;
  return kMoaErrNone;
}

// Two Begins save the depths 0 and 1. Restoring the first while depth_ is 2 is reported, because 1
// is expected then. A failed End leaves the depth as it was.
MoaError MOA_CALL HostResourceContext::End(const MoaResourceContext* saved) {
  if (saved == nullptr || saved->words[0] != kContextMarker || depth_ == 0 ||
      saved->words[1] != static_cast<MoaWord>(depth_ - 1)) {
    router_.Problem("resource context: restored a state it did not save");
    return kHostErrBadValue;
  }
  --depth_;
  return kMoaErrNone;
}

MoaError MOA_CALL HostUtilities::PaletteIndexToRGB(MoaLong index, MoaLong* rgb) {
  if (rgb == nullptr) return kHostErrBadValue;
  *rgb = static_cast<MoaLong>(HostPaletteRGB(index));
  return kMoaErrNone;
}

MoaError MOA_CALL HostStream::Read(void* buf, MoaLong count, MoaLong* actual) {
  ++Calls;
  if (actual) *actual = 0;
  if (count < 0 || (count > 0 && buf == nullptr)) return kHostErrBadValue;
  // Reads all of count or nothing. The unsigned subtraction relies on Position not passing
  // Bytes.size().
  if (Bytes.size() - Position < static_cast<size_t>(count)) return kHostErrBadIndex;
  std::memcpy(buf, Bytes.data() + Position, static_cast<size_t>(count));
  Position += static_cast<size_t>(count);
  if (actual) *actual = count;
  return kMoaErrNone;
}

MoaError MOA_CALL HostStream::Write(const void* buf, MoaLong count, MoaLong* actual) {
  ++Calls;
  if (actual) *actual = 0;
  // Counted down before the arguments are checked, so a malformed write uses up one as well; a
  // negative allowance does not run out.
  if (WritesAllowed == 0) return kHostErrInjected;
  if (WritesAllowed > 0) --WritesAllowed;
  if (count < 0 || (count > 0 && buf == nullptr)) return kHostErrBadValue;
  const auto* p = static_cast<const uint8_t*>(buf);
  Bytes.insert(Bytes.end(), p, p + count);
  if (actual) *actual = count;
  return kMoaErrNone;
}

MoaError MOA_CALL HostCallback::NewInstance(const MoaID* classID, const MoaID* iid, void** out) {
  if (classID == nullptr || iid == nullptr || out == nullptr) return kHostErrBadValue;
  return newInstance_(*classID, *iid, out);
}

IMoaHostRegistry* MOA_CALL HostCallback::GetRegistry() { return registry_.Share(); }

} // namespace qor
