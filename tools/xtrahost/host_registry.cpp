/*
 * Keeps typed key and value entries for a simulated host and can make additions and writes fail on
 * demand. A registration goes through HostRegistrationCache, which has HostRegistry create an
 * entry with its own dictionary, remembers a borrowed pointer to that entry and gives the
 * dictionary to the caller to fill with Put. The registry owns the entries and must outlive the
 * cache, which holds a reference to it. Enumerate and Find read the same entries back.
 */
#include "tools/xtrahost/host_registry.h"

#include <cstdio>
#include <cstring>

namespace qor {

// ---- dictionary --------------------------------------------------------------------

const HostDict::Entry* HostDict::Find(const std::string& key) const {
  for (const Entry& e : entries_)
    if (e.key == key) return &e;
  return nullptr;
}

// Replaces an existing key in place, so a key occurs once in entries_, while writes_ logs each
// accepted write. A write refused by the checks or by the injected failure leaves no trace in
// either.
MoaError MOA_CALL HostDict::Put(MoaLong type, const void* data, MoaLong size, const char* key) {
  if (key == nullptr || (data == nullptr && size != 0) || size < 0) return kHostErrBadValue;
  if (!failingKey_.empty() && failingKey_ == key) return kHostErrInjected;
  Entry entry{key, type, {}};
  size_t bytes = static_cast<size_t>(size);
  // A CString is measured with its terminator, so "ab" stores 3 bytes; a type not listed here
  // stores none.
  if (size == 0 && data != nullptr) {
    // Size 0: the type's own size.
    if (type == kMoaDictType_CString) bytes = std::strlen(static_cast<const char*>(data)) + 1;
    else if (type == kMoaDictType_Integer) bytes = 4;
    else if (type == kMoaDictType_Bool) bytes = 1;
  }
  const auto* p = static_cast<const uint8_t*>(data);
  if (bytes > 0) entry.data.assign(p, p + bytes);
  writes_.push_back(entry);
  for (Entry& e : entries_)
    if (e.key == entry.key) {
      e = std::move(entry);
      return kMoaErrNone;
    }
  entries_.push_back(std::move(entry));
  return kMoaErrNone;
}

// The type must match exactly. The copy is cut to size without an error, so GetInfo is the way to
// learn the full length first.
MoaError MOA_CALL HostDict::Get(MoaLong type, void* buf, MoaLong size, const char* key) {
  if (key == nullptr || buf == nullptr || size < 0) return kHostErrBadValue;
  const Entry* e = Find(key);
  if (e == nullptr) return kHostErrNotFound;
  if (e->type != type) return kHostErrWrongType;
  size_t n = std::min(e->data.size(), static_cast<size_t>(size));
  if (n > 0) std::memcpy(buf, e->data.data(), n);
  return kMoaErrNone;
}

MoaError MOA_CALL HostDict::GetInfo(MoaLong* type, MoaLong* size, const char* key) {
  if (key == nullptr) return kHostErrBadValue;
  const Entry* e = Find(key);
  if (e == nullptr) return kHostErrNotFound;
  if (type) *type = e->type;
  if (size) *size = static_cast<MoaLong>(e->data.size());
  return kMoaErrNone;
}

std::string HostDict::Describe(const Entry& entry) {
  std::string out = entry.key;
  char text[64];
  switch (entry.type) {
    case kMoaDictType_CString: {
      std::string value(entry.data.begin(), entry.data.end());
      // Cuts at the first NUL, which drops the stored terminator.
      value = value.c_str();
      out += " (string):";
      if (value.find('\n') == std::string::npos) return out + " \"" + value + "\"";
      size_t start = 0;
      // "a\nb\n" gives two indented lines: after b, start is 4, the size of the text, so the final
      // newline adds no empty line.
      while (start < value.size()) {
        size_t end = value.find('\n', start);
        if (end == std::string::npos) end = value.size();
        out += "\n    " + value.substr(start, end - start);
        start = end + 1;
      }
      return out;
    }
    case kMoaDictType_Integer: {
      int32_t v = 0;
      std::memcpy(&v, entry.data.data(), std::min<size_t>(4, entry.data.size()));
      std::snprintf(text, sizeof text, " (integer): %d", v);
      return out + text;
    }
    case kMoaDictType_Bool:
      std::snprintf(text, sizeof text, " (boolean): 0x%02X", entry.data.empty() ? 0u : entry.data[0]);
      return out + text;
    default: {
      std::snprintf(text, sizeof text, " (%s, %zu bytes):", entry.type == kMoaDictType_Bytes ? "bytes" : "type",
                    entry.data.size());
      out += text;
      for (size_t i = 0; i < entry.data.size() && i < 32; ++i) {
        std::snprintf(text, sizeof text, " %02X", entry.data[i]);
        out += text;
      }
      if (entry.data.size() > 32) out += " ...";
      return out;
    }
  }
}

// ---- registry ----------------------------------------------------------------------

MoaError MOA_CALL HostRegistry::Enumerate(MoaRegistryEnumProc proc, MoaWord refCon) {
  if (proc == nullptr) return kHostErrBadValue;
  // Entries sit behind unique_ptr, so e stays valid if proc adds an entry, and the index loop then
  // reaches the new one too.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    // Only a result of exactly 1 stops the loop, and stopping early is still a success.
    if (proc(e.dict.get(), &e.classID, &e.iid, refCon) == 1) break;
  }
  return kMoaErrNone;
}

// Does not look for duplicates; Find returns the earliest entry of a pair. The returned reference
// survives growth of the vector because the dictionary has its own allocation.
HostDict& HostRegistry::Add(const MoaID& classID, const MoaID& iid) {
  auto entry = std::make_unique<Entry>();
  entry->classID = classID;
  entry->iid = iid;
  entry->dict = std::make_unique<HostDict>(router_);
  entries_.push_back(std::move(entry));
  return *entries_.back()->dict;
}

HostDict* HostRegistry::Find(const MoaID& classID, const MoaID& iid) const {
  for (const auto& e : entries_)
    if (e->classID == classID && e->iid == iid) return e->dict.get();
  return nullptr;
}

std::vector<std::pair<std::string, long>> HostRegistry::DictRefs() const {
  std::vector<std::pair<std::string, long>> out;
  for (const auto& e : entries_)
    out.emplace_back("IMoaDict of " + FormatMoaID(e->classID) + " " + FormatMoaID(e->iid), e->dict->Refs());
  return out;
}

// ---- registration cache ------------------------------------------------------------

MoaError MOA_CALL HostRegistrationCache::AddRegistryEntry(MoaDictHandle xtraDict, const MoaID* classID,
                                                          const MoaID* iid, IMoaDict** out) {
  if (classID == nullptr || iid == nullptr || out == nullptr) return kHostErrBadValue;
  *out = nullptr;
  // A wrong handle is only reported; the call goes on.
  if (xtraDict != XtraDictHandle()) router_.Problem("registration cache: the Xtra dictionary handle was not passed on");
  // After FailAddition(2) the first call counts down to 1 and succeeds, the second reaches 0 and
  // fails, and later ones succeed again.
  if (failAt_ > 0 && --failAt_ == 0) return kHostErrInjected;
  HostDict& dict = registry_.Add(*classID, *iid);
  if (!failingKey_.empty()) dict.FailPutOf(failingKey_);
  added_.push_back(registry_.Entries().back().get());
  *out = dict.Share();
  return kMoaErrNone;
}

} // namespace qor
