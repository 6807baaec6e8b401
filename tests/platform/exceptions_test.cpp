// Exception class names and ancestry.
#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qor {
namespace {

// Runs a table of exception classes through checks of name, ancestry, message, cloning and
// raising. A row holds a factory, the expected class name and the ancestors between that class and
// Exception. Classes() builds the table once, and NamesAndAncestry and CloneAndRaiseKeepTheClass
// both walk it, so a new row is covered by both. Both tests compare the message with "text", so a
// factory has to pass exactly that. The other tests cover name matching without case and the extra
// fields of EOleException.
struct ClassCase {
  std::function<std::unique_ptr<Exception>()> make;
  const char* name;
  std::vector<const char*> ancestors;  // excluding the class itself and Exception
};

// Serves classes that can be built from the text alone; EOleSysError and EOleException need more
// arguments and bring their own lambdas. The return converts to unique_ptr<Exception>, which
// compiles only if E derives from Exception.
template <typename E>
std::function<std::unique_ptr<Exception>()> Maker() {
  return [] { return std::make_unique<E>("text"); };
}

const std::vector<ClassCase>& Classes() {
  static const std::vector<ClassCase> classes = {
      {Maker<Exception>(), "Exception", {}},
      {Maker<EConvertError>(), "EConvertError", {}},
      {Maker<EVariantError>(), "EVariantError", {}},
      {Maker<EVariantTypeCastError>(), "EVariantTypeCastError", {"EVariantError"}},
      {Maker<EVariantOverflowError>(), "EVariantOverflowError", {"EVariantError"}},
      {Maker<EVariantInvalidOpError>(), "EVariantInvalidOpError", {"EVariantError"}},
      {Maker<EVariantBadIndexError>(), "EVariantBadIndexError", {"EVariantError"}},
      {Maker<EVariantNotAnArrayError>(), "EVariantNotAnArrayError", {"EVariantError"}},
      {Maker<EVariantArrayCreateError>(), "EVariantArrayCreateError", {"EVariantError"}},
      {Maker<EIntError>(), "EIntError", {"EExternal"}},
      {Maker<EDivByZero>(), "EDivByZero", {"EIntError", "EExternal"}},
      {Maker<ERangeError>(), "ERangeError", {"EIntError", "EExternal"}},
      {Maker<EIntOverflow>(), "EIntOverflow", {"EIntError", "EExternal"}},
      {Maker<EMathError>(), "EMathError", {"EExternal"}},
      {Maker<EZeroDivide>(), "EZeroDivide", {"EMathError", "EExternal"}},
      {Maker<EInvalidOp>(), "EInvalidOp", {"EMathError", "EExternal"}},
      {Maker<EOverflow>(), "EOverflow", {"EMathError", "EExternal"}},
      {Maker<EUnderflow>(), "EUnderflow", {"EMathError", "EExternal"}},
      {Maker<EAccessViolation>(), "EAccessViolation", {"EExternal"}},
      {Maker<EOutOfMemory>(), "EOutOfMemory", {"EHeapException"}},
      {Maker<EStringListError>(), "EStringListError", {"EListError"}},
      {Maker<EOleError>(), "EOleError", {}},
      {[] { return std::make_unique<EOleSysError>("text", -1); }, "EOleSysError", {"EOleError"}},
      {[] { return std::make_unique<EOleException>("text", -1, "src", "help", 0); },
       "EOleException",
       {"EOleSysError", "EOleError"}},
  };
  return classes;
}

TEST(Exceptions, NamesAndAncestry) {
  for (const ClassCase& c : Classes()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Exception> e = c.make();
    EXPECT_STREQ(e->ClassName(), c.name);
    EXPECT_EQ(e->Message(), "text");
    EXPECT_STREQ(e->what(), "text");
    EXPECT_TRUE(e->InheritsFrom(c.name));
    EXPECT_TRUE(e->InheritsFrom("Exception"));
    for (const char* ancestor : c.ancestors) EXPECT_TRUE(e->InheritsFrom(ancestor)) << ancestor;
    // No class descends from a class outside its own line.
    for (const ClassCase& other : Classes()) {
      // The class itself and Exception are skipped because both were already expected to match
      // above.
      if (std::string(other.name) == c.name || std::string(other.name) == "Exception") continue;
      bool isAncestor = false;
      // Wrapped in std::string so that characters are compared, not pointers. For the EIntError
      // row, EDivByZero is not listed as an ancestor, so InheritsFrom must say false: descent runs
      // one way only.
      for (const char* ancestor : c.ancestors) isAncestor |= std::string(ancestor) == other.name;
      EXPECT_EQ(e->InheritsFrom(other.name), isAncestor) << other.name;
    }
  }
}

TEST(Exceptions, NamesCompareWithoutCase) {
  EDivByZero e("Division by zero");
  EXPECT_TRUE(e.InheritsFrom("edivbyzero"));
  EXPECT_TRUE(e.InheritsFrom("EINTERROR"));
  EXPECT_TRUE(e.InheritsFrom("exception"));
  // One letter short of the real name, so a prefix match would be caught here.
  EXPECT_FALSE(e.InheritsFrom("EDivByZer"));
  EXPECT_FALSE(e.InheritsFrom(""));
}

TEST(Exceptions, CloneAndRaiseKeepTheClass) {
  for (const ClassCase& c : Classes()) {
    SCOPED_TRACE(c.name);
    // The original is a temporary that dies at the end of this statement, so the clone must not
    // depend on it afterwards.
    std::unique_ptr<Exception> clone = c.make()->Clone();
    EXPECT_STREQ(clone->ClassName(), c.name);
    EXPECT_EQ(clone->Message(), "text");
    try {
      clone->Raise();
      ADD_FAILURE() << "Raise returned";
    } catch (const Exception& e) {
      // The handler takes a reference, so this sees the thrown object's own class; a Raise that
      // threw a sliced Exception would report "Exception".
      EXPECT_STREQ(e.ClassName(), c.name);
    }
  }
  try {
    EZeroDivide("x").Raise();
  } catch (const EMathError& e) {
    EXPECT_STREQ(e.ClassName(), "EZeroDivide");
  }
}

TEST(Exceptions, AutomationDetails) {
  EOleException e("Server failed", -2147352567, "Excel", "help.chm", 7);
  EXPECT_EQ(e.ErrorCode(), -2147352567);
  EXPECT_EQ(e.Source(), "Excel");
  EXPECT_EQ(e.HelpFile(), "help.chm");
  EXPECT_EQ(e.HelpContext(), 7);
  std::unique_ptr<Exception> clone = e.Clone();
  auto* typed = dynamic_cast<EOleException*>(clone.get());
  // An assertion that stops the test, because typed is dereferenced next.
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->Source(), "Excel");
  Exception plain("a");
  plain.SetMessage("b");
  EXPECT_EQ(plain.Message(), "b");
}

}  // namespace
}  // namespace qor
