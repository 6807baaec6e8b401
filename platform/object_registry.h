#pragma once
// Object references as integers: the form in which host objects travel inside a Variant.
//
// A TObject holds a slot in a handle table from the first time its reference is asked for
// until it is freed. Its reference is a positive
// number below 2^31 made of the slot index and the slot's generation, so it survives a trip
// through a 32-bit Integer Variant on every build. A freed object's reference is refused
// from then on; a number that was never handed out is refused too. Lookups are O(1) and
// never touch the memory of a dead object. The table may be used from any thread.
//
// While a script compiles or runs, its object scope is current on the thread
// (platform/object_scope.h): ObjectToRef admits the object into it, and the lookups below
// refuse, as they refuse a stale number, the reference of a live object the script was
// never given and did not create.

#include <cstdint>

namespace qor {

class TObject;

// The reference of a live object; 0 for null.
int64_t ObjectToRef(const TObject* object);

// The live object of a reference; null for 0. A stale, made-up or unreachable number raises
// EAccessViolation "Invalid object reference".
TObject* RefToObject(int64_t ref);

// As RefToObject, but gives null instead of raising.
TObject* TryRefToObject(int64_t ref) noexcept;

// True when the number is the reference of a live (and reachable) object.
bool IsObjectRef(int64_t ref) noexcept;

// Number of objects alive.
int LiveObjectCount() noexcept;

namespace object_registry_detail {
// Called by TObject only: its first reference, the end of a registered object, and the
// birth and end of every object (for LiveObjectCount).
int32_t Register(TObject* object);
void Unregister(int32_t ref) noexcept;
void Born() noexcept;
void Died() noexcept;
// A number told apart from every other object's, ever (unlike the reference, which recurs
// after very many objects); 0 when the reference is no live object's.
uint64_t SerialOf(int64_t ref) noexcept;
// Called when the class library's use ends (TClassLibraryUse): the table is freed then, or
// when the last object left is freed.
void EndOfUse() noexcept;
}  // namespace object_registry_detail

}  // namespace qor
