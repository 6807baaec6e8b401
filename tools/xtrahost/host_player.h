// The simulated host's player: movie handlers (with a record of every call,
// and the "CodeError" and "RuntimeError" handlers defined from the start), player properties, and
// an active movie with casts and cast members.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/xtrahost/host_memory.h"
#include "tools/xtrahost/host_values.h"

namespace qor {

// One movie handler call as the host received it.
struct HandlerCall {
  std::string name;
  std::vector<std::string> args;  // as Lingo shows them
  // Stays false for a call that had no handler; such calls are recorded too.
  bool found = false;
  // "name(arg, arg)".
  std::string Text() const;
};

// A movie handler: reads the arguments (owned by the caller) and leaves a
// new value in result.
using MovieHandler = std::function<MoaError(HostValues&, const std::vector<MoaMmValue>& args, MoaMmValue& result)>;

// Properties held by a player, movie, cast or member.
class HostProperties {
public:
  // Only a reference to the store is kept, and the destructor releases values through it, so the
  // store must outlive this object.
  explicit HostProperties(HostValues& values) : values_(values) {}
  // Copying is barred because two tables would each release the same references.
  HostProperties(const HostProperties&) = delete;
  HostProperties& operator=(const HostProperties&) = delete;
  ~HostProperties() { Clear(); }

  // Adds a reference that the caller must release; kHostErrNotFound when the property was never
  // set.
  MoaError Get(MoaMmSymbol prop, MoaMmValue* out);
  // Takes its own reference and leaves the caller's alone, unlike Put. A value the store will not
  // reference is refused and the old one stays.
  MoaError Set(MoaMmSymbol prop, const MoaMmValue* v);
  // Takes over the caller's reference.
  void Put(const std::string& name, MoaMmValue v);
  // Returns a borrowed pointer with no added reference, null when unset; Clear makes it invalid.
  const MoaMmValue* Find(const std::string& name);
  void Clear();

private:
  HostValues& values_;
  std::map<MoaMmSymbol, MoaMmValue> props_;
};

// A cast member: properties plus media bytes by label. Media crosses the interface as handles but
// is stored as plain bytes, so no handle is held between calls.
class HostCastMem final : public HostCom<IMoaDrCastMem> {
public:
  HostCastMem(HostServiceRouter& router, HostValues& values, HostHandles& handles, const std::string& name);

  MoaError MOA_CALL GetProp(MoaMmSymbol prop, MoaMmValue* out) override { return props_.Get(prop, out); }
  MoaError MOA_CALL SetProp(MoaMmSymbol prop, const MoaMmValue* v) override { return props_.Set(prop, v); }
  MoaError MOA_CALL GetMedia(MoaDrMediaInfo* info) override;
  MoaError MOA_CALL SetMedia(const MoaDrMediaInfo* info) override;

  HostProperties& Props() { return props_; }
  void PutMedia(const std::string& label, std::vector<uint8_t> bytes);
  std::vector<uint8_t> Media(const std::string& label) const;
  // The options of the last SetMedia that succeeded, 0 before that; PutMedia does not change them.
  MoaLong LastOptions() const noexcept { return lastOptions_; }

private:
  HostValues& values_;
  HostHandles& handles_;
  HostProperties props_;
  std::map<MoaMmSymbol, std::vector<uint8_t>> media_;
  MoaLong lastOptions_ = 0;
};

// Declared ahead because a cast refers back to the movie that owns it.
class HostMovie;

// A cast that owns its members. A member's number is its position counted from 1, and as members
// are only ever added at the end, a number keeps its meaning for the life of the cast.
class HostCast final : public HostCom<IMoaDrCast> {
public:
  HostCast(HostServiceRouter& router, HostValues& values, HostHandles& handles, HostMovie& movie,
           const std::string& name);

  MoaError MOA_CALL GetProp(MoaMmSymbol prop, MoaMmValue* out) override { return props_.Get(prop, out); }
  MoaError MOA_CALL SetProp(MoaMmSymbol prop, const MoaMmValue* v) override { return props_.Set(prop, v); }
  MoaError MOA_CALL GetIndex(IMoaDrMovie* movie, MoaLong* out) override;
  MoaError MOA_CALL SelectFirstA(MoaLong* out) override { return Select(1, out); }
  MoaError MOA_CALL SelectNextA(MoaLong from, MoaLong* out) override { return Select(from + 1, out); }
  MoaError MOA_CALL SelectPrevA(MoaLong from, MoaLong* out) override { return Select(from - 1, out); }
  // Begins at the last member, where SelectFirstA begins at 1. In an empty cast the count is 0,
  // which Select refuses.
  MoaError MOA_CALL SelectFirstB(MoaLong* out) override { return Select(MemberCount(), out); }
  MoaError MOA_CALL SelectNextB(MoaLong from, MoaLong* out) override { return Select(from + 1, out); }
  MoaError MOA_CALL SelectPrevB(MoaLong from, MoaLong* out) override { return Select(from - 1, out); }
  MoaError MOA_CALL GetMemberNumber(const char* name, MoaLong* out) override;
  // Checks only that the first number is in range and ignores the second. The failure here is
  // kHostErrBadIndex, where Select answers kHostErrNotFound.
  MoaError MOA_CALL MemberOp14(MoaLong a, MoaLong) override { return Valid(a) ? kMoaErrNone : kHostErrBadIndex; }
  MoaError MOA_CALL MemberOp15(MoaLong a) override { return Valid(a) ? kMoaErrNone : kHostErrBadIndex; }
  // The member object passed in is not used: nothing is copied from it and no reference is taken.
  MoaError MOA_CALL MemberOp16(MoaLong a, IMoaDrCastMem*) override {
    return Valid(a) ? kMoaErrNone : kHostErrBadIndex;
  }
  MoaError MOA_CALL MemberOp17(const char* name) override;

  HostCastMem& AddMember(const std::string& name);
  // Returns a borrowed pointer, without a reference, and null for a number out of range;
  // GetCastMem adds the reference when one goes to the Xtra.
  HostCastMem* Member(MoaLong number) const;
  MoaLong MemberCount() const { return static_cast<MoaLong>(members_.size()); }
  HostProperties& Props() { return props_; }
  void ClearValues();

private:
  bool Valid(MoaLong number) const { return number >= 1 && number <= MemberCount(); }
  MoaError Select(MoaLong number, MoaLong* out) const;

  HostValues& values_;
  HostHandles& handles_;
  HostMovie& movie_;
  HostProperties props_;
  // Held by pointer so that a member keeps its address when the vector grows, since the Xtra may
  // be holding interface pointers to it.
  std::vector<std::unique_ptr<HostCastMem>> members_;
};

class HostPlayer;

// A separate object with its own reference count, so references taken on this interface do not
// show in the movie's count.
class HostMovie2 final : public HostCom<IMoaDrMovie2> {
public:
  explicit HostMovie2(HostServiceRouter& router) : HostCom(router, "IMoaDrMovie2") {}
  MoaError MOA_CALL Test(MoaLong a, MoaLong b) override { return a == b ? kMoaErrNone : kHostErrNotFound; }
};

// The active movie: owns the casts, resolves names and numbers to casts and members, and passes
// handler calls on to the player, so both interfaces share one handler table and one record.
class HostMovie final : public HostCom<IMoaDrMovie> {
public:
  HostMovie(HostServiceRouter& router, HostValues& values, HostHandles& handles, HostPlayer& player);

  MoaError MOA_CALL QueryInterface(const MoaID* iid, void** out) override;
  MoaError MOA_CALL GetProp(MoaMmSymbol prop, MoaMmValue* out) override { return props_.Get(prop, out); }
  MoaError MOA_CALL SetProp(MoaMmSymbol prop, const MoaMmValue* v) override { return props_.Set(prop, v); }
  MoaError MOA_CALL CallHandler(MoaMmSymbol handler, MoaLong argCount, MoaMmValue* args, MoaMmValue* out) override;
  MoaError MOA_CALL GetCastCount(MoaLong* count) override;
  MoaError MOA_CALL GetCastFromIndex(MoaLong index, IMoaDrCast** out) override;
  MoaError MOA_CALL GetCastFromName(const char* name, IMoaDrCast** out) override;
  MoaError MOA_CALL GetCastIndexFromName(const char* name, MoaLong flag, MoaLong* out) override;
  MoaError MOA_CALL GetCastIndexFromPath(const char* name, const char* path, MoaLong* out) override;
  MoaError MOA_CALL TestCastIndex(MoaLong index) override;
  MoaError MOA_CALL GetMemberRefFromName(const char* name, MoaDrMemberRef* out) override;
  MoaError MOA_CALL GetCastMem(const MoaDrMemberRef* ref, IMoaDrCastMem** out) override;
  MoaError MOA_CALL TextToNumber(const char* text, MoaLong* out) override;
  MoaError MOA_CALL NumberToText(MoaLong number, char* buf, MoaLong size) override;
  MoaError MOA_CALL CallWithWords(MoaWord a, MoaWord b, MoaLong argCount, MoaMmValue* args, MoaMmValue* out,
                                  MoaWord word) override;

  HostCast& AddCast(const std::string& name);
  // The cast's number from 1, found by comparing addresses, or 0 when the movie does not own it.
  MoaLong IndexOf(const HostCast* cast) const;
  HostCast* Cast(MoaLong index) const;
  HostProperties& Props() { return props_; }
  // Name and outstanding references for the movie, its second interface, then each cast followed
  // by its members; a count above 0 is a reference not yet released.
  std::vector<std::pair<std::string, long>> Refs() const;
  void ClearValues();

private:
  MoaLong FindCast(const char* name) const;

  HostValues& values_;
  HostHandles& handles_;
  // Bound while the player is still being constructed, so the movie's constructor may store it but
  // must not call it.
  HostPlayer& player_;
  HostProperties props_;
  HostMovie2 movie2_;
  std::vector<std::unique_ptr<HostCast>> casts_;
};

// Owns the handler table, the call record and the one movie. Handler names are lower-cased when
// defined, removed and called, so their case does not matter.
class HostPlayer final : public HostCom<IMoaDrPlayer> {
public:
  HostPlayer(HostServiceRouter& router, HostValues& values, HostHandles& handles);

  MoaError MOA_CALL CallHandler(MoaMmSymbol handler, MoaLong argCount, MoaMmValue* args, MoaMmValue* out) override;
  MoaError MOA_CALL GetActiveMovie(IMoaDrMovie** out) override;
  MoaError MOA_CALL GetProp(MoaMmSymbol prop, MoaMmValue* out) override { return props_.Get(prop, out); }
  MoaError MOA_CALL SetProp(MoaMmSymbol prop, const MoaMmValue* v) override { return props_.Set(prop, v); }

  // Replaces a handler of the same name, which is how a caller can put its own in place of the
  // predefined "CodeError" or "RuntimeError".
  void DefineHandler(const std::string& name, MovieHandler handler);
  void RemoveHandler(const std::string& name);
  // Grows with each dispatched call until ClearCalls; the reference shows later calls as well.
  const std::vector<HandlerCall>& Calls() const noexcept { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // Called with every handler call as it arrives.
  std::function<void(const HandlerCall&)> OnCall;

  HostMovie& Movie() { return movie_; }
  const HostMovie& Movie() const { return movie_; }
  HostProperties& Props() { return props_; }
  // Releases the values the player, its movie, casts and members hold.
  void ClearValues();

  // Runs a handler call; shared by the player and the movie.
  MoaError Dispatch(MoaMmSymbol handler, MoaLong argCount, const MoaMmValue* args, MoaMmValue* out);

private:
  HostValues& values_;
  HostProperties props_;
  std::map<std::string, MovieHandler> handlers_;  // by lower-case name
  std::vector<HandlerCall> calls_;
  // Declared last, so it is destroyed before the tables above, and its own properties are released
  // at that point.
  HostMovie movie_;
};

} // namespace qor
