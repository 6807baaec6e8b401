// Variant conversions from text, arithmetic and comparison of texts, and Format,
// FormatFloat, FormatDateTime and FormatMaskText with format strings from the input. Every
// failure must be one of the platform's exceptions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/date_time.h"
#include "platform/exceptions.h"
#include "platform/float_text.h"
#include "platform/format.h"
#include "platform/text_routines.h"
#include "platform/variant.h"

namespace {

using qor::Variant;

constexpr uint16_t kKinds[] = {
    qor::varEmpty,   qor::varNull,     qor::varSmallint, qor::varInteger, qor::varSingle,
    qor::varDouble,  qor::varCurrency, qor::varDate,     qor::varOleStr,  qor::varBoolean,
    qor::varVariant, qor::varShortInt, qor::varByte,     qor::varWord,    qor::varLongWord,
    qor::varInt64,   qor::varStrArg,   qor::varString,   qor::varError};

// Swallows the platform's exceptions only; anything else escapes to the fuzzer and ends the run as
// a finding. Callers wrap single steps, so one failing conversion does not keep the next from
// running.
template <class F>
void Guarded(F&& step) {
  try {
    step();
  } catch (const qor::Exception&) {
  }
}

void Conversions(const std::string& text) {
  const Variant v(text);
  Guarded([&] { (void)v.AsInteger(); });
  Guarded([&] { (void)v.AsInt64(); });
  Guarded([&] { (void)v.AsDouble(); });
  Guarded([&] { (void)v.AsSingle(); });
  Guarded([&] { (void)v.AsCurrencyScaled(); });
  Guarded([&] { (void)v.AsBoolean(); });
  Guarded([&] { (void)v.AsDate(); });
  for (uint16_t kind : kKinds) {
    Guarded([&] {
      const Variant converted = v.ChangeType(kind);
      (void)converted.ToStr();
    });
  }
  // These calls stand outside Guarded, so even a platform exception from them counts as a failure:
  // bad text has to be reported through their result.
  double value;
  (void)qor::TryStrToFloat(text, value);
  (void)qor::TryStrToDate(text, value);
  (void)qor::TryStrToTime(text, value);
  (void)qor::TryStrToDateTime(text, value);
  int64_t integer;
  (void)qor::TryStrToInt64(text, integer);
}

// The low four bits of op choose the operation and the top bit decides whether b stays text. So
// 0x83 divides text by text, while 0x03 first converts b to a double; if that conversion raises,
// Guarded ends the step before the division.
void Arithmetic(const std::string& a, const std::string& b, uint8_t op) {
  const Variant x(a);
  Guarded([&] {
    const Variant y = (op & 0x80) != 0 ? Variant(b) : Variant(b).ChangeType(qor::varDouble);
    switch (op & 0x0f) {
      case 0: (void)(x + y); break;
      case 1: (void)(x - y); break;
      case 2: (void)(x * y); break;
      case 3: (void)(x / y); break;
      case 4: (void)qor::VarIntDiv(x, y); break;
      case 5: (void)qor::VarMod(x, y); break;
      case 6: (void)qor::VarShl(x, y); break;
      case 7: (void)qor::VarShr(x, y); break;
      case 8: (void)qor::VarAnd(x, y); break;
      case 9: (void)qor::VarOr(x, y); break;
      case 10: (void)qor::VarXor(x, y); break;
      case 11: (void)qor::VarNot(x); break;
      case 12: (void)qor::VarNeg(x); break;
      case 13: (void)qor::VarCompare(x, y); break;
      default: (void)(x == y); break;
    }
  });
}

// Reads the kind first and then just the bytes that kind needs, so the next argument starts where
// this one ended; past the end of input the kind is 0 and the argument an integer 0.
qor::FormatArg ReadArg(qor::fuzz::ByteReader& in) {
  switch (in.Byte() % 7) {
    case 0: return qor::FormatArg(static_cast<int32_t>(in.U32()));
    case 1: return qor::FormatArg(static_cast<int64_t>(uint64_t{in.U32()} << 32 | in.U32()));
    case 2: return qor::FormatArg(in.Double());
    case 3: return qor::FormatArg(in.Text(64));
    case 4: return qor::FormatArg((in.Byte() & 1) != 0);
    case 5: return qor::FormatArg::FromVariant(Variant(in.Text(64)));
    default: return qor::FormatArg::FromVariant(Variant(in.Double()));
  }
}

// The same text serves as format for four routines, and the 0 to 5 arguments are chosen
// independently of what it asks for, so missing, surplus and mistyped arguments can all occur.
void Formats(qor::fuzz::ByteReader& in) {
  const std::string format = in.Text(255);
  std::vector<qor::FormatArg> args;
  for (int count = in.Byte() % 6; count > 0; --count) args.push_back(ReadArg(in));
  Guarded([&] { (void)qor::Format(format, args); });
  const double value = in.Double();
  Guarded([&] { (void)qor::FormatFloat(format, value); });
  Guarded([&] { (void)qor::FormatDateTime(format, value); });
  Guarded([&] { (void)qor::FormatMaskText(format, in.Text(64)); });
  Guarded([&] { (void)qor::FloatToStr(value); });
  Guarded([&] { (void)qor::DateTimeToStr(value); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qor::fuzz::ByteReader in(data, size);
  // Empty input reads as 0 here and runs Conversions on an empty text.
  switch (in.Byte() % 3) {
    case 0:
      Conversions(in.Text(255));
      break;
    case 1: {
      const uint8_t op = in.Byte();
      // Read in its own statement, since C++ does not fix the order in which call arguments are
      // evaluated and the same input must give the same pair on every build.
      const std::string a = in.Text(64);
      Arithmetic(a, in.Text(64), op);
      break;
    }
    default:
      Formats(in);
      break;
  }
  return 0;
}
