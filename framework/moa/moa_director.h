// Director interfaces: the player, the movie, casts and cast members.
#pragma once

#include "framework/moa/moa_values.h"

namespace qor {

// The player hands out movies, a movie hands out casts and cast members, and a cast refers back to
// a movie, so the types name each other in a circle. Only pointers to them are used, which is why
// these declarations are enough ahead of the definitions.
struct IMoaDrMovie;
struct IMoaDrCast;
struct IMoaDrCastMem;

// Obtained from the host callback.
struct IMoaDrPlayer : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("AC401B78-0000-FA7D-0000-0800072C6326");

  // Own slots start at 3, after the three of IMoaUnknown. Placeholders hold the unused numbers:
  // the two here put CallHandler at 5 and GetActiveMovie at 6. Removing or moving one would send
  // every later call to the wrong host function.
  QOR_MOA_PLACEHOLDER(3)
  QOR_MOA_PLACEHOLDER(4)
  // 5: calls a movie handler; on 0 the return value is in out.
  virtual MoaError MOA_CALL CallHandler(MoaMmSymbol handler, MoaLong argCount, MoaMmValue* args,
                                        MoaMmValue* out) = 0;
  virtual MoaError MOA_CALL GetActiveMovie(IMoaDrMovie** out) = 0;                    // 6
  QOR_MOA_PLACEHOLDER(7)
  QOR_MOA_PLACEHOLDER(8)
  QOR_MOA_PLACEHOLDER(9)
  QOR_MOA_PLACEHOLDER(10)
  QOR_MOA_PLACEHOLDER(11)
  QOR_MOA_PLACEHOLDER(12)
  virtual MoaError MOA_CALL GetProp(MoaMmSymbol prop, MoaMmValue* out) = 0;           // 13
  // GetProp and SetProp have the same signatures on the movie, cast and cast member, but sit at 13
  // and 14 here against 3 and 4 there, so a pointer of one type cannot stand in for another.
  virtual MoaError MOA_CALL SetProp(MoaMmSymbol prop, const MoaMmValue* v) = 0;       // 14

protected:
  // Protected, so outside code cannot delete through the interface; a reference is given up with
  // Release.
  ~IMoaDrPlayer() = default;
};

// Declares no kIID, so IMoaDrMovie::kIID would name the one inherited from IMoaUnknown. A movie is
// reached through GetActiveMovie instead.
struct IMoaDrMovie : IMoaUnknown {
  virtual MoaError MOA_CALL GetProp(MoaMmSymbol prop, MoaMmValue* out) = 0;           // 3
  virtual MoaError MOA_CALL SetProp(MoaMmSymbol prop, const MoaMmValue* v) = 0;       // 4
  QOR_MOA_PLACEHOLDER(5)
  QOR_MOA_PLACEHOLDER(6)
  QOR_MOA_PLACEHOLDER(7)
  virtual MoaError MOA_CALL CallHandler(MoaMmSymbol handler, MoaLong argCount, MoaMmValue* args,
                                        MoaMmValue* out) = 0;                         // 8
  virtual MoaError MOA_CALL GetCastCount(MoaLong* count) = 0;                         // 9
  virtual MoaError MOA_CALL GetCastFromIndex(MoaLong index, IMoaDrCast** out) = 0;    // 10
  virtual MoaError MOA_CALL GetCastFromName(const char* name, IMoaDrCast** out) = 0;  // 11
  QOR_MOA_PLACEHOLDER(12)
  virtual MoaError MOA_CALL GetCastIndexFromName(const char* name, MoaLong flag, MoaLong* out) = 0;  // 13
  // Both texts are plain char pointers, so a swapped name and path would still compile; the name
  // comes first.
  virtual MoaError MOA_CALL GetCastIndexFromPath(const char* name, const char* path,
                                                 MoaLong* out) = 0;                   // 14
  virtual MoaError MOA_CALL TestCastIndex(MoaLong index) = 0;                         // 15
  // A member is reached by name in two steps: this fills a MoaDrMemberRef, and GetCastMem turns
  // that into the member's interface.
  virtual MoaError MOA_CALL GetMemberRefFromName(const char* name, MoaDrMemberRef* out) = 0;  // 16
  virtual MoaError MOA_CALL GetCastMem(const MoaDrMemberRef* ref, IMoaDrCastMem** out) = 0;  // 17
  QOR_MOA_PLACEHOLDER(18)
  QOR_MOA_PLACEHOLDER(19)
  QOR_MOA_PLACEHOLDER(20)
  virtual MoaError MOA_CALL TextToNumber(const char* text, MoaLong* out) = 0;         // 21
  virtual MoaError MOA_CALL NumberToText(MoaLong number, char* buf, MoaLong size) = 0;  // 22
  QOR_MOA_PLACEHOLDER(23)
  QOR_MOA_PLACEHOLDER(24)
  QOR_MOA_PLACEHOLDER(25)
  // 26: element 0 of args stays empty.
  virtual MoaError MOA_CALL CallWithWords(MoaWord a, MoaWord b, MoaLong argCount, MoaMmValue* args,
                                          MoaMmValue* out, MoaWord word) = 0;

protected:
  ~IMoaDrMovie() = default;
};

// A further movie interface, obtained from the movie.
struct IMoaDrMovie2 : IMoaUnknown {
  static constexpr MoaID kIID = MoaIDFromText("5B0D82A7-3257-11D0-A222-00A02453444C");

  // The placeholders for 3 to 28 bring Test to slot 29. The struct does not derive from
  // IMoaDrMovie, so a movie pointer must be queried with kIID, not cast.
  QOR_MOA_PLACEHOLDER(3)
  QOR_MOA_PLACEHOLDER(4)
  QOR_MOA_PLACEHOLDER(5)
  QOR_MOA_PLACEHOLDER(6)
  QOR_MOA_PLACEHOLDER(7)
  QOR_MOA_PLACEHOLDER(8)
  QOR_MOA_PLACEHOLDER(9)
  QOR_MOA_PLACEHOLDER(10)
  QOR_MOA_PLACEHOLDER(11)
  QOR_MOA_PLACEHOLDER(12)
  QOR_MOA_PLACEHOLDER(13)
  QOR_MOA_PLACEHOLDER(14)
  QOR_MOA_PLACEHOLDER(15)
  QOR_MOA_PLACEHOLDER(16)
  QOR_MOA_PLACEHOLDER(17)
  QOR_MOA_PLACEHOLDER(18)
  QOR_MOA_PLACEHOLDER(19)
  QOR_MOA_PLACEHOLDER(20)
  QOR_MOA_PLACEHOLDER(21)
  QOR_MOA_PLACEHOLDER(22)
  QOR_MOA_PLACEHOLDER(23)
  QOR_MOA_PLACEHOLDER(24)
  QOR_MOA_PLACEHOLDER(25)
  QOR_MOA_PLACEHOLDER(26)
  QOR_MOA_PLACEHOLDER(27)
  QOR_MOA_PLACEHOLDER(28)
  virtual MoaError MOA_CALL Test(MoaLong a, MoaLong b) = 0;                           // 29

protected:
  ~IMoaDrMovie2() = default;
};

struct IMoaDrCast : IMoaUnknown {
  virtual MoaError MOA_CALL GetProp(MoaMmSymbol prop, MoaMmValue* out) = 0;           // 3
  virtual MoaError MOA_CALL SetProp(MoaMmSymbol prop, const MoaMmValue* v) = 0;       // 4
  virtual MoaError MOA_CALL GetIndex(IMoaDrMovie* movie, MoaLong* out) = 0;           // 5
  // The A and B functions form two parallel sets of first, next and previous. Next and previous
  // take the position to go on from as an argument, so the caller carries it from call to call.
  virtual MoaError MOA_CALL SelectFirstA(MoaLong* out) = 0;                           // 6
  virtual MoaError MOA_CALL SelectNextA(MoaLong from, MoaLong* out) = 0;              // 7
  virtual MoaError MOA_CALL SelectPrevA(MoaLong from, MoaLong* out) = 0;              // 8
  virtual MoaError MOA_CALL SelectFirstB(MoaLong* out) = 0;                           // 9
  virtual MoaError MOA_CALL SelectNextB(MoaLong from, MoaLong* out) = 0;              // 10
  virtual MoaError MOA_CALL SelectPrevB(MoaLong from, MoaLong* out) = 0;              // 11
  virtual MoaError MOA_CALL GetMemberNumber(const char* name, MoaLong* out) = 0;      // 12
  QOR_MOA_PLACEHOLDER(13)
  virtual MoaError MOA_CALL MemberOp14(MoaLong a, MoaLong b) = 0;                     // 14
  // The digits in the MemberOp names are slot numbers, so they have to stay in step with the order
  // of declaration.
  virtual MoaError MOA_CALL MemberOp15(MoaLong a) = 0;                                // 15
  virtual MoaError MOA_CALL MemberOp16(MoaLong a, IMoaDrCastMem* member) = 0;         // 16
  virtual MoaError MOA_CALL MemberOp17(const char* name) = 0;                         // 17

protected:
  ~IMoaDrCast() = default;
};

struct IMoaDrCastMem : IMoaUnknown {
  virtual MoaError MOA_CALL GetProp(MoaMmSymbol prop, MoaMmValue* out) = 0;           // 3
  virtual MoaError MOA_CALL SetProp(MoaMmSymbol prop, const MoaMmValue* v) = 0;       // 4
  // GetMedia takes a record it can write to, SetMedia a const one. This interface has no gaps: its
  // four functions fill slots 3 to 6.
  virtual MoaError MOA_CALL GetMedia(MoaDrMediaInfo* info) = 0;                       // 5
  virtual MoaError MOA_CALL SetMedia(const MoaDrMediaInfo* info) = 0;                 // 6

protected:
  ~IMoaDrCastMem() = default;
};

} // namespace qor
