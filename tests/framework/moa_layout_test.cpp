// The host interface declarations: identifiers, record layouts and the slot
// each operation occupies in its interface's table.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "framework/moa/moa.h"

namespace qor::test {
namespace {

TEST(MoaIDs, TextIsReadInTheWindowsLayout) {
  constexpr MoaID id = MoaIDFromText("{151A5780-32BD-11D0-8151-00AA005F3C08}");
  EXPECT_EQ(id.data1, 0x151A5780u);
  EXPECT_EQ(id.data2, 0x32BDu);
  EXPECT_EQ(id.data3, 0x11D0u);
  const uint8_t tail[8] = {0x81, 0x51, 0x00, 0xAA, 0x00, 0x5F, 0x3C, 0x08};
  EXPECT_EQ(std::memcmp(id.data4, tail, 8), 0);
  EXPECT_EQ(id, IMoaMmValue::kIID);
  const uint8_t bytes[16] = {0x80, 0x57, 0x1A, 0x15, 0xBD, 0x32, 0xD0, 0x11,
                             0x81, 0x51, 0x00, 0xAA, 0x00, 0x5F, 0x3C, 0x08};
  EXPECT_EQ(std::memcmp(&id, bytes, 16), 0) << "little-endian words, then the bytes";
}

TEST(MoaRecords, KeepTheFieldOrderWithPointerSizedWords) {
  constexpr size_t p = sizeof(void*);
  EXPECT_EQ(offsetof(MoaHostObject, callback), 2 * p);
  EXPECT_EQ(offsetof(MoaHostObject, allocator), 3 * p);
  EXPECT_EQ(offsetof(MoaHostObject, classID), 4 * p);
  EXPECT_EQ(offsetof(MoaHostObject, refCount), 5 * p);
  EXPECT_EQ(offsetof(MoaHostObject, framework), 6 * p);
  EXPECT_EQ(sizeof(MoaHostObject::refCount), 4u);
  EXPECT_EQ(offsetof(MoaCallRecord, methodIndex), 2 * p);
  EXPECT_EQ(offsetof(MoaCallRecord, result), 2 * p + 4);
  EXPECT_EQ(offsetof(MoaCallRecord, argCount), 2 * p + 12);
  EXPECT_EQ(offsetof(MoaCallRecord, args) % p, 0u);
  EXPECT_EQ(sizeof(MoaMmValue), 8u);
  EXPECT_EQ(sizeof(MoaClassInfoRecord), 40u);
}

// The slot of a virtual operation, read from its member pointer in the
// Itanium C++ ABI (GCC and Clang, MinGW included): 1 + the byte offset in
// the table.
template <class M>
long SlotOf(M member) {
  static_assert(sizeof(M) == 2 * sizeof(ptrdiff_t));
  ptrdiff_t words[2];
  std::memcpy(words, &member, sizeof words);
  return static_cast<long>((words[0] - 1) / static_cast<ptrdiff_t>(sizeof(void*)));
}

#if defined(__GNUC__) || defined(__clang__)
TEST(MoaSlots, OperationsSitInTheSlotsOfTheHostTables) {
  struct Case {
    const char* name;
    long slot;
    long expected;
  } cases[] = {
      {"QueryInterface", SlotOf(&IMoaUnknown::QueryInterface), 0},
      {"AddRef", SlotOf(&IMoaUnknown::AddRef), 1},
      {"Release", SlotOf(&IMoaUnknown::Release), 2},
      {"callback NewInstance", SlotOf(&IMoaHostCallback::NewInstance), 3},
      {"callback GetRegistry", SlotOf(&IMoaHostCallback::GetRegistry), 4},
      {"allocator Alloc", SlotOf(&IMoaHostAllocator::Alloc), 3},
      {"allocator Free", SlotOf(&IMoaHostAllocator::Free), 4},
      {"registry Enumerate", SlotOf(&IMoaHostRegistry::Enumerate), 5},
      {"StringToSymbol", SlotOf(&IMoaMmValue::StringToSymbol), 3},
      {"SymbolToString", SlotOf(&IMoaMmValue::SymbolToString), 4},
      {"ValueType", SlotOf(&IMoaMmValue::ValueType), 5},
      {"ValueAddRef", SlotOf(&IMoaMmValue::ValueAddRef), 6},
      {"ValueRelease", SlotOf(&IMoaMmValue::ValueRelease), 7},
      {"ValueToInteger", SlotOf(&IMoaMmValue::ValueToInteger), 8},
      {"ValueToSymbol", SlotOf(&IMoaMmValue::ValueToSymbol), 9},
      {"ValueToFloat", SlotOf(&IMoaMmValue::ValueToFloat), 10},
      {"ValueStringLength", SlotOf(&IMoaMmValue::ValueStringLength), 11},
      {"ValueToString", SlotOf(&IMoaMmValue::ValueToString), 12},
      {"ValueToPoint", SlotOf(&IMoaMmValue::ValueToPoint), 15},
      {"ValueToRect", SlotOf(&IMoaMmValue::ValueToRect), 16},
      {"IntegerToValue", SlotOf(&IMoaMmValue::IntegerToValue), 17},
      {"SymbolToValue", SlotOf(&IMoaMmValue::SymbolToValue), 18},
      {"FloatToValue", SlotOf(&IMoaMmValue::FloatToValue), 19},
      {"StringToValue", SlotOf(&IMoaMmValue::StringToValue), 20},
      {"PointToValue", SlotOf(&IMoaMmValue::PointToValue), 22},
      {"RectToValue", SlotOf(&IMoaMmValue::RectToValue), 23},
      {"AppendValueToList", SlotOf(&IMoaMmList::AppendValueToList), 4},
      {"CountElements", SlotOf(&IMoaMmList::CountElements), 5},
      {"GetValueByIndex", SlotOf(&IMoaMmList::GetValueByIndex), 6},
      {"SetValueByIndex", SlotOf(&IMoaMmList::SetValueByIndex), 7},
      {"AppendValueToPropList", SlotOf(&IMoaMmList::AppendValueToPropList), 9},
      {"GetValueByProperty", SlotOf(&IMoaMmList::GetValueByProperty), 10},
      {"SetValueByProperty", SlotOf(&IMoaMmList::SetValueByProperty), 11},
      {"GetPropertyNameByIndex", SlotOf(&IMoaMmList::GetPropertyNameByIndex), 12},
      {"player CallHandler", SlotOf(&IMoaDrPlayer::CallHandler), 5},
      {"player GetActiveMovie", SlotOf(&IMoaDrPlayer::GetActiveMovie), 6},
      {"player GetProp", SlotOf(&IMoaDrPlayer::GetProp), 13},
      {"player SetProp", SlotOf(&IMoaDrPlayer::SetProp), 14},
      {"movie GetProp", SlotOf(&IMoaDrMovie::GetProp), 3},
      {"movie CallHandler", SlotOf(&IMoaDrMovie::CallHandler), 8},
      {"movie GetCastCount", SlotOf(&IMoaDrMovie::GetCastCount), 9},
      {"movie GetCastMem", SlotOf(&IMoaDrMovie::GetCastMem), 17},
      {"movie TextToNumber", SlotOf(&IMoaDrMovie::TextToNumber), 21},
      {"movie NumberToText", SlotOf(&IMoaDrMovie::NumberToText), 22},
      {"movie CallWithWords", SlotOf(&IMoaDrMovie::CallWithWords), 26},
      {"movie2 Test", SlotOf(&IMoaDrMovie2::Test), 29},
      {"cast GetIndex", SlotOf(&IMoaDrCast::GetIndex), 5},
      {"cast GetMemberNumber", SlotOf(&IMoaDrCast::GetMemberNumber), 12},
      {"cast MemberOp17", SlotOf(&IMoaDrCast::MemberOp17), 17},
      {"member GetMedia", SlotOf(&IMoaDrCastMem::GetMedia), 5},
      {"member SetMedia", SlotOf(&IMoaDrCastMem::SetMedia), 6},
      {"dict Get", SlotOf(&IMoaDict::Get), 5},
      {"dict Put", SlotOf(&IMoaDict::Put), 6},
      {"dict GetInfo", SlotOf(&IMoaDict::GetInfo), 10},
      {"cache AddRegistryEntry", SlotOf(&IMoaRegistrationCache::AddRegistryEntry), 7},
      {"app info GetInfo", SlotOf(&IMoaAppInfo::GetInfo), 3},
      {"resources GetWindow", SlotOf(&IMoaResourceContext::GetWindow), 4},
      {"resources Begin", SlotOf(&IMoaResourceContext::Begin), 6},
      {"resources End", SlotOf(&IMoaResourceContext::End), 7},
      {"utilities PaletteIndexToRGB", SlotOf(&IMoaUtilities::PaletteIndexToRGB), 10},
      {"colour ValueToColor", SlotOf(&IMoaMmColor::ValueToColor), 3},
      {"colour ColorToValue", SlotOf(&IMoaMmColor::ColorToValue), 4},
      {"colour IndexToRGB", SlotOf(&IMoaMmColor::IndexToRGB), 6},
      {"opaque ValueToOpaque", SlotOf(&IMoaMmOpaque::ValueToOpaque), 3},
      {"opaque OpaqueToValue", SlotOf(&IMoaMmOpaque::OpaqueToValue), 4},
      {"handles NewHandle", SlotOf(&IMoaHandles::NewHandle), 3},
      {"handles FreeHandle", SlotOf(&IMoaHandles::FreeHandle), 5},
      {"handles GetSize", SlotOf(&IMoaHandles::GetSize), 6},
      {"handles Lock", SlotOf(&IMoaHandles::Lock), 8},
      {"handles Unlock", SlotOf(&IMoaHandles::Unlock), 9},
      {"stream Read", SlotOf(&IMoaStream::Read), 5},
      {"stream Write", SlotOf(&IMoaStream::Write), 7},
      {"Register", SlotOf(&IMoaRegister::Register), 3},
      {"Call", SlotOf(&IMoaMmXScript::Call), 3},
      {"script aux Op5", SlotOf(&IMoaMmXScriptAux::Op5), 5},
      {"xtra object Unused4", SlotOf(&IMoaXtraObject::Unused4), 4},
  };
  for (const Case& c : cases) EXPECT_EQ(c.slot, c.expected) << c.name;
}
#endif

} // namespace
} // namespace qor::test
