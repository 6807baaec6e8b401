// Every library function on awkward arguments: huge and negative numbers, NaN, infinities,
// odd format strings and masks, arrays of every shape, Null, objects of no use. Each call
// either answers or raises one of the platform's exceptions; nothing else escapes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/runtime/helpers.h"
#include "engine/runtime/script.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "platform/text_routines.h"

namespace qor {
namespace {

// Values are drawn by index for every parameter of every function, so a function gets kinds it was
// not written for as often as fitting ones. Order and count matter: with the fixed generator seed,
// inserting a value changes which arguments each later call receives.
std::vector<Variant> AwkwardValues() {
  std::vector<Variant> values = {
      Variant(), Variant::Null(), Variant(int32_t{0}), Variant(int32_t{-1}),
      Variant(int32_t{2147483647}), Variant(int32_t{-2147483647 - 1}),
      Variant(int64_t{9223372036854775807LL}), Variant(1e300), Variant(-1e300), Variant(0.5),
      Variant(std::nan("")), Variant(std::numeric_limits<double>::infinity()), Variant(""),
      Variant("%"), Variant("%*.*f"), Variant("%2147483647d"), Variant("%-*s"), Variant("%.*e"),
      Variant("0.00;;"), Variant("#,##0.00E+0000"), Variant("yyyymmddhhnnsszzzampm"),
      Variant("ddddddddmmmmmm"), Variant("!>LL-000;0;_"), Variant("\\"), Variant(";"),
      Variant("abc"), Variant(true), Variant(std::string(300, 'x')), Variant("3/5/2024"),
      Variant("$"), Variant("0x"), Variant("1e400"), Variant::FromWord(65535),
      Variant::ArrayCreate({0, 2}), Variant::ArrayCreate({-5, -1}),
      Variant::ArrayCreate({0, 1, 0, 1}), Variant::ArrayCreate({0, 0, 0, 0, 0, 0}),
      Variant::FromDate(-700000), Variant::FromDate(3e6), Variant::FromError(5),
      Variant::FromCurrencyScaled(INT64_MAX), Variant::FromDispatch(nullptr)};
  Variant mixed = Variant::ArrayCreate({0, 3});
  mixed.ArrayAt({0}) = Variant(int32_t{2000000000});
  mixed.ArrayAt({1}) = Variant("%");
  mixed.ArrayAt({2}) = Variant(1.5);
  mixed.ArrayAt({3}) = Variant::Null();
  values.push_back(mixed);
  return values;
}

TEST(SysRobustness, AwkwardArgumentsGiveValuesOrPlatformErrors) {
  // The empty sink swallows whatever a message function shows; the former one is kept so that
  // later tests get it back.
  MessageBoxSink previous = SetMessageBoxSink([](const std::string&, const std::string&) {});
  const uint32_t seed = RandSeed();
  TfsScript session;
  session.LoadRTTIModules();
  const std::vector<Variant> values = AwkwardValues();
  // A fixed seed makes mt19937 give the same numbers on each run, so a failure comes back with the
  // same arguments.
  std::mt19937 pick(12345);
  int functions = 0;
  for (int i = 0; i < session.ItemCount(); ++i) {
    auto* function = dynamic_cast<TfsMethodHelper*>(session.ItemVariable(i));
    if (!function || function->UpperName() == "RANDOMIZE") continue;
    ++functions;
    for (int round = 0; round < 400; ++round) {
      // Parameters are refilled before every call, so nothing a function stored in one carries
      // over into the next round.
      for (int p = 0; p < function->ParamCount(); ++p)
        function->Param(p)->Value = values[pick() % values.size()];
      try {
        // The result is dropped, because only the type of an escaping exception decides the test.
        function->GetValue();
      } catch (const Exception&) {
      } catch (const std::exception& e) {
        ADD_FAILURE() << function->Name << " let a " << typeid(e).name() << " escape: " << e.what();
      }
    }
  }
  // The count proves the loop really reached the library; adding or removing a function means
  // changing it.
  EXPECT_EQ(functions, 64);  // all but Randomize
  // Library calls may move the global random seed, so the value read at the start is put back.
  SetRandSeed(seed);
  SetMessageBoxSink(std::move(previous));
}

}  // namespace
}  // namespace qor
