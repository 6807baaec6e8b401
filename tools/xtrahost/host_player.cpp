/*
 * Answers the player, movie, cast and cast member interfaces from tables in memory. A lookup
 * starts at the movie, which turns a name or a 1-based number into a cast, and the cast does the
 * same for its members; an object found this way goes out with one added reference. Handler calls
 * made on the player or the movie meet in Dispatch, which records a call before running it.
 * Property tables hold their own references on values in the shared HostValues, so that store must
 * outlive these objects.
 */
#include "tools/xtrahost/host_player.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qor {

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A null name matches nothing, so searches by name end as not found instead of reading through it.
bool SameName(const std::string& a, const char* b) { return b != nullptr && Lower(a) == Lower(b); }

// Common ending of the lookups that hand out an interface: the caller gets one reference to
// release, and a null object becomes a null result with kHostErrNotFound.
template <class I>
MoaError ShareOut(HostCom<I>* object, I** out) {
  if (out == nullptr) return kHostErrBadValue;
  *out = object ? object->Share() : nullptr;
  return object ? kMoaErrNone : kHostErrNotFound;
}

} // namespace

std::string HandlerCall::Text() const {
  std::string text = name + "(";
  for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + args[i];
  return text + ")";
}

// ---- properties --------------------------------------------------------------------

MoaError HostProperties::Get(MoaMmSymbol prop, MoaMmValue* out) {
  if (out == nullptr) return kHostErrBadValue;
  auto it = props_.find(prop);
  if (it == props_.end()) return kHostErrNotFound;
  // The caller gets a reference of its own, so the value stays valid for it even if the property
  // is replaced later.
  values_.AddRef(it->second);
  *out = it->second;
  return kMoaErrNone;
}

MoaError HostProperties::Set(MoaMmSymbol prop, const MoaMmValue* v) {
  // The new value is referenced before the old one is released. Setting a property to the value it
  // already holds would otherwise drop the last reference and store a dead value.
  if (v == nullptr || values_.AddRef(*v) != kMoaErrNone) return kHostErrBadValue;
  auto it = props_.find(prop);
  if (it != props_.end()) {
    MoaMmValue old = it->second;
    it->second = *v;
    values_.Release(old);
  } else {
    props_.emplace(prop, *v);
  }
  return kMoaErrNone;
}

void HostProperties::Put(const std::string& name, MoaMmValue v) {
  // Set adds a reference for the table and the next line gives up the caller's, so a fresh value
  // with count 1 goes to 2 and back to 1.
  Set(values_.Symbol(name), &v);
  values_.Release(v);
}

const MoaMmValue* HostProperties::Find(const std::string& name) {
  auto it = props_.find(values_.Symbol(name));
  return it == props_.end() ? nullptr : &it->second;
}

void HostProperties::Clear() {
  // The table is emptied before the first release, so it never offers a value whose reference is
  // gone, and a second Clear, such as the destructor's, has nothing left to release.
  std::map<MoaMmSymbol, MoaMmValue> props = std::move(props_);
  props_.clear();
  for (const auto& [prop, value] : props) values_.Release(value);
}

// ---- cast members ------------------------------------------------------------------

HostCastMem::HostCastMem(HostServiceRouter& router, HostValues& values, HostHandles& handles, const std::string& name)
    : HostCom(router, "IMoaDrCastMem " + name), values_(values), handles_(handles), props_(values) {
  // GetMemberNumber reads the name back from this property, so a name changed through SetProp is
  // the one that is found afterwards.
  props_.Put("Name", values.NewString(name));
}

MoaError MOA_CALL HostCastMem::GetMedia(MoaDrMediaInfo* info) {
  if (info == nullptr) return kHostErrBadValue;
  auto it = media_.find(info->label);
  if (it == media_.end()) return kHostErrNotFound;
  // Every call makes a new handle with a copy of the bytes. The caller has to free it, or it stays
  // in the count of live handles.
  info->mediaData = reinterpret_cast<MoaWord>(handles_.NewHandleWith(it->second));
  return kMoaErrNone;
}

MoaError MOA_CALL HostCastMem::SetMedia(const MoaDrMediaInfo* info) {
  if (info == nullptr || info->mediaData == 0) return kHostErrBadValue;
  // The bytes are copied and the handle stays the caller's to free. A handle that is not live
  // yields no bytes, so the label then holds empty media.
  media_[info->label] = handles_.Bytes(reinterpret_cast<MoaHandle>(info->mediaData));
  lastOptions_ = info->options;
  return kMoaErrNone;
}

void HostCastMem::PutMedia(const std::string& label, std::vector<uint8_t> bytes) {
  media_[values_.Symbol(label)] = std::move(bytes);
}

std::vector<uint8_t> HostCastMem::Media(const std::string& label) const {
  auto it = media_.find(values_.Symbol(label));
  return it == media_.end() ? std::vector<uint8_t>() : it->second;
}

// ---- casts -------------------------------------------------------------------------

HostCast::HostCast(HostServiceRouter& router, HostValues& values, HostHandles& handles, HostMovie& movie,
                   const std::string& name)
    : HostCom(router, "IMoaDrCast " + name), values_(values), handles_(handles), movie_(movie), props_(values) {
  props_.Put("name", values.NewString(name));
}

MoaError MOA_CALL HostCast::GetIndex(IMoaDrMovie* movie, MoaLong* out) {
  // Only the movie that owns this cast is accepted; the cast to the interface type makes both
  // sides the same kind of pointer.
  if (out == nullptr || movie != static_cast<IMoaDrMovie*>(&movie_)) return kHostErrBadValue;
  *out = movie_.IndexOf(this);
  return kMoaErrNone;
}

MoaError HostCast::Select(MoaLong number, MoaLong* out) const {
  if (out == nullptr) return kHostErrBadValue;
  // This check ends a walk over the members: with three members, stepping on from 3 asks for 4 and
  // gets kHostErrNotFound.
  if (!Valid(number)) return kHostErrNotFound;
  *out = number;
  return kMoaErrNone;
}

MoaError MOA_CALL HostCast::GetMemberNumber(const char* name, MoaLong* out) {
  if (out == nullptr) return kHostErrBadValue;
  // Members are tried in number order, so of two with the same name the lower number wins.
  for (size_t i = 0; i < members_.size(); ++i) {
    std::string memberName;
    const MoaMmValue* v = members_[i]->Props().Find("Name");
    if (v && values_.GetString(*v, memberName) && SameName(memberName, name)) {
      *out = static_cast<MoaLong>(i + 1);
      return kMoaErrNone;
    }
  }
  return kHostErrNotFound;
}

// Runs the name search for its result code alone and drops the number.
MoaError MOA_CALL HostCast::MemberOp17(const char* name) {
  MoaLong number = 0;
  return GetMemberNumber(name, &number);
}

HostCastMem& HostCast::AddMember(const std::string& name) {
  members_.push_back(std::make_unique<HostCastMem>(router_, values_, handles_, name));
  return *members_.back();
}

HostCastMem* HostCast::Member(MoaLong number) const {
  return Valid(number) ? members_[static_cast<size_t>(number - 1)].get() : nullptr;
}

// The name properties go too: afterwards members can still be reached by number but no longer by
// name.
void HostCast::ClearValues() {
  props_.Clear();
  for (auto& member : members_) member->Props().Clear();
}

// ---- movie -------------------------------------------------------------------------

HostMovie::HostMovie(HostServiceRouter& router, HostValues& values, HostHandles& handles, HostPlayer& player)
    : HostCom(router, "IMoaDrMovie"), values_(values), handles_(handles), player_(player), props_(values),
      movie2_(router) {
  props_.Put("frame", values.NewInteger(1));
}

MoaError MOA_CALL HostMovie::QueryInterface(const MoaID* iid, void** out) {
  // The second movie interface is answered here, by an object with its own count; other IDs take
  // the common path to the router.
  if (iid && out && *iid == IMoaDrMovie2::kIID) {
    *out = movie2_.Share();
    return kMoaErrNone;
  }
  return HostCom::QueryInterface(iid, out);
}

MoaError MOA_CALL HostMovie::CallHandler(MoaMmSymbol handler, MoaLong argCount, MoaMmValue* args, MoaMmValue* out) {
  return player_.Dispatch(handler, argCount, args, out);
}

MoaError MOA_CALL HostMovie::GetCastCount(MoaLong* count) {
  if (count == nullptr) return kHostErrBadValue;
  *count = static_cast<MoaLong>(casts_.size());
  return kMoaErrNone;
}

// Cast numbers start at 1. FindCast's 0 for "no such cast" therefore gives null here, which
// ShareOut turns into kHostErrNotFound.
HostCast* HostMovie::Cast(MoaLong index) const {
  return index >= 1 && index <= static_cast<MoaLong>(casts_.size()) ? casts_[static_cast<size_t>(index - 1)].get()
                                                                     : nullptr;
}

MoaLong HostMovie::IndexOf(const HostCast* cast) const {
  for (size_t i = 0; i < casts_.size(); ++i)
    if (casts_[i].get() == cast) return static_cast<MoaLong>(i + 1);
  return 0;
}

MoaLong HostMovie::FindCast(const char* name) const {
  for (size_t i = 0; i < casts_.size(); ++i) {
    std::string castName;
    const MoaMmValue* v = casts_[i]->Props().Find("name");
    if (v && values_.GetString(*v, castName) && SameName(castName, name)) return static_cast<MoaLong>(i + 1);
  }
  return 0;
}

MoaError MOA_CALL HostMovie::GetCastFromIndex(MoaLong index, IMoaDrCast** out) { return ShareOut<IMoaDrCast>(Cast(index), out); }

MoaError MOA_CALL HostMovie::GetCastFromName(const char* name, IMoaDrCast** out) {
  return ShareOut<IMoaDrCast>(Cast(FindCast(name)), out);
}

MoaError MOA_CALL HostMovie::GetCastIndexFromName(const char* name, MoaLong, MoaLong* out) {
  if (out == nullptr) return kHostErrBadValue;
  *out = FindCast(name);
  return *out ? kMoaErrNone : kHostErrNotFound;
}

MoaError MOA_CALL HostMovie::GetCastIndexFromPath(const char* name, const char*, MoaLong* out) {
  return GetCastIndexFromName(name, 0, out);
}

MoaError MOA_CALL HostMovie::TestCastIndex(MoaLong index) { return Cast(index) ? kMoaErrNone : kHostErrNotFound; }

MoaError MOA_CALL HostMovie::GetMemberRefFromName(const char* name, MoaDrMemberRef* out) {
  if (out == nullptr) return kHostErrBadValue;
  for (size_t c = 0; c < casts_.size(); ++c) {
    MoaLong number = 0;
    // Casts are searched in order and the first hit wins; the third member of the second cast
    // comes out as {2, 3}.
    if (casts_[c]->GetMemberNumber(name, &number) == kMoaErrNone) {
      *out = {static_cast<MoaLong>(c + 1), number};
      return kMoaErrNone;
    }
  }
  return kHostErrNotFound;
}

MoaError MOA_CALL HostMovie::GetCastMem(const MoaDrMemberRef* ref, IMoaDrCastMem** out) {
  if (ref == nullptr) return kHostErrBadValue;
  HostCast* cast = Cast(ref->cast);
  return ShareOut<IMoaDrCastMem>(cast ? cast->Member(ref->member) : nullptr, out);
}

MoaError MOA_CALL HostMovie::TextToNumber(const char* text, MoaLong* out) {
  if (text == nullptr || out == nullptr) return kHostErrBadValue;
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  // strtol stops at the first character that is not part of a number, so "12abc" gives 12, while
  // "abc" consumes nothing and is refused.
  if (end == text) return kHostErrWrongType;
  *out = static_cast<MoaLong>(n);
  return kMoaErrNone;
}

MoaError MOA_CALL HostMovie::NumberToText(MoaLong number, char* buf, MoaLong size) {
  if (buf == nullptr || size <= 0) return kHostErrBadValue;
  // A small buffer gets a shortened but terminated text: 12345 with size 4 becomes "123", and the
  // call still succeeds.
  std::snprintf(buf, static_cast<size_t>(size), "%d", static_cast<int>(number));
  return kMoaErrNone;
}

MoaError MOA_CALL HostMovie::CallWithWords(MoaWord, MoaWord, MoaLong argCount, MoaMmValue* args, MoaMmValue* out,
                                           MoaWord) {
  if (out == nullptr || argCount < 1 || args == nullptr) return kHostErrBadValue;
  if (args[0].word0 != 0 || args[0].word1 != 0) router_.Problem("CallWithWords: element 0 is not empty");
  // Element 0 is not part of the result: argCount 3 gives a list of two values, and argCount 1 an
  // empty list.
  std::vector<MoaMmValue> items(args + 1, args + argCount);
  *out = values_.NewList(items);
  return kMoaErrNone;
}

HostCast& HostMovie::AddCast(const std::string& name) {
  casts_.push_back(std::make_unique<HostCast>(router_, values_, handles_, *this, name));
  return *casts_.back();
}

std::vector<std::pair<std::string, long>> HostMovie::Refs() const {
  // This class's Refs hides the inherited count, so the movie's own count has to be named through
  // HostCom.
  std::vector<std::pair<std::string, long>> out{{Name(), HostCom::Refs()}, {movie2_.Name(), movie2_.Refs()}};
  for (const auto& cast : casts_) {
    out.emplace_back(cast->Name(), cast->Refs());
    for (MoaLong m = 1; m <= cast->MemberCount(); ++m)
      out.emplace_back(cast->Member(m)->Name(), cast->Member(m)->Refs());
  }
  return out;
}

void HostMovie::ClearValues() {
  props_.Clear();
  for (auto& cast : casts_) cast->ClearValues();
}

// ---- player ------------------------------------------------------------------------

HostPlayer::HostPlayer(HostServiceRouter& router, HostValues& values, HostHandles& handles)
    : HostCom(router, "IMoaDrPlayer"), values_(values), props_(values), movie_(router, values, handles, *this) {
  // The movie's error report handlers: each records its call and returns void.
  for (const char* handler : {"CodeError", "RuntimeError"})
    DefineHandler(handler, [](HostValues& v, const std::vector<MoaMmValue>&, MoaMmValue& result) {
      result = v.NewVoid();
      return kMoaErrNone;
    });
}

void HostPlayer::DefineHandler(const std::string& name, MovieHandler handler) {
  handlers_[Lower(name)] = std::move(handler);
}

void HostPlayer::RemoveHandler(const std::string& name) { handlers_.erase(Lower(name)); }

MoaError HostPlayer::Dispatch(MoaMmSymbol handler, MoaLong argCount, const MoaMmValue* args, MoaMmValue* out) {
  // A null args is accepted with argCount 0. The early error returns, here and for a missing
  // handler, leave *out untouched.
  if (out == nullptr || argCount < 0 || (argCount > 0 && args == nullptr)) return kHostErrBadValue;
  HandlerCall call;
  // A number that is no known symbol is recorded as itself, such as "#57", so the call can still
  // be told apart in the record.
  call.name = values_.IsSymbol(handler) ? values_.SymbolName(handler) : "#" + std::to_string(handler);
  std::vector<MoaMmValue> argv(args, args + argCount);
  for (const MoaMmValue& a : argv) {
    // An all-zero value is let through as empty. A dead value is reported, but the call goes on.
    if ((a.word0 || a.word1) && !values_.IsLive(a)) router_.Problem("CallHandler " + call.name + ": argument is not a live value");
    // Arguments are kept as text, so the record stays readable after the caller releases the
    // values.
    call.args.push_back(values_.Format(a));
  }
  auto it = handlers_.find(Lower(call.name));
  call.found = it != handlers_.end();
  // Recorded before the handler runs, found or not, so calls made from inside a handler come after
  // the call that caused them.
  calls_.push_back(call);
  if (OnCall) OnCall(call);
  if (!call.found) return kHostErrNoHandler;
  // Runs a copy, so a handler may redefine or remove itself without destroying the function being
  // executed.
  MovieHandler run = it->second;
  MoaMmValue result{};
  MoaError rc = run(values_, argv, result);
  *out = result;
  return rc;
}

MoaError MOA_CALL HostPlayer::CallHandler(MoaMmSymbol handler, MoaLong argCount, MoaMmValue* args, MoaMmValue* out) {
  return Dispatch(handler, argCount, args, out);
}

MoaError MOA_CALL HostPlayer::GetActiveMovie(IMoaDrMovie** out) {
  if (out == nullptr) return kHostErrBadValue;
  *out = movie_.Share();
  return kMoaErrNone;
}

// Only values are released; the movie, its casts and their members stay, as do the handlers and
// the call record.
void HostPlayer::ClearValues() {
  props_.Clear();
  movie_.ClearValues();
}

} // namespace qor
