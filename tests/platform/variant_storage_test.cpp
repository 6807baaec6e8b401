// Shared strings and arrays: copy on write, bounds, index errors.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/variant.h"
#include "variant_test_support.h"

namespace qor {
namespace {

using variant_testing::CastMessage;
using variant_testing::ExpectRaises;
using variant_testing::SameVariant;

// Checks that strings and arrays in variants act as separate values although copies share storage
// until one is written. The tests copy a variant, write through one holder with MutableStr,
// ArrayAt or ArrayPut, and read the other to see that it kept its content; equal addresses show
// sharing. Further tests cover assignments whose source lies inside the target, typed elements,
// resizing, and the errors for bad indexes, non-arrays and impossible bounds.
TEST(VariantStrings, CopySharesUntilWritten) {
  Variant original(std::string(40, 'x'));
  Variant copy = original;
  EXPECT_EQ(&copy.StrRef(), &original.StrRef());
  copy.MutableStr() += "!";
  EXPECT_EQ(original.StrRef(), std::string(40, 'x'));
  EXPECT_EQ(copy.StrRef(), std::string(40, 'x') + "!");
  EXPECT_NE(&copy.StrRef(), &original.StrRef());

  // An unshared string is written in place.
  const std::string* before = &copy.StrRef();
  // The address compared is that of the string object, not of its characters, so it stays the same
  // even if the text has to grow.
  copy.MutableStr() += "?";
  EXPECT_EQ(&copy.StrRef(), before);
}

TEST(VariantStrings, AssignmentMoveAndSwap) {
  Variant a("first");
  Variant b("second");
  a = b;
  b.MutableStr() = "changed";
  EXPECT_EQ(a.StrRef(), "second");
  const Variant& alias = a;
  // Self-assignment through an alias. An assignment that released the old text before taking the
  // new one would lose it here.
  a = alias;
  EXPECT_EQ(a.StrRef(), "second");
  Variant moved = std::move(a);
  EXPECT_TRUE(a.IsEmpty());  // NOLINT(bugprone-use-after-move): moved-from is Empty
  EXPECT_EQ(moved.StrRef(), "second");
  swap(moved, b);
  EXPECT_EQ(moved.StrRef(), "changed");
  EXPECT_EQ(b.StrRef(), "second");
  b = Variant(5);
  EXPECT_EQ(b.VType(), varInteger);
  b.Clear();
  EXPECT_TRUE(b.IsEmpty());
}

TEST(VariantStrings, EmptyStringsAreDistinctValues) {
  Variant a("");
  Variant b = a;
  b.MutableStr() = "b";
  EXPECT_EQ(a.StrRef(), "");
  EXPECT_EQ(Variant(std::string()).StrRef(), "");
  // A null character pointer gives a variant of kind String, not Empty or Null.
  EXPECT_EQ(Variant(static_cast<const char*>(nullptr)).VType(), varString);
}

TEST(VariantStrings, ChangeTypeKeepsText) {
  Variant s("abc");
  Variant wide = s.ChangeType(varOleStr);
  EXPECT_EQ(wide.VType(), varOleStr);
  // Whether or not the two kinds share storage after the conversion, a write to one must not reach
  // the other.
  wide.MutableStr() = "changed";
  EXPECT_EQ(s.StrRef(), "abc");
}

TEST(VariantArrays, OneDimension) {
  // Bounds are inclusive, so {1, 3} makes three elements. Dimensions are numbered from 1 in the
  // bound queries.
  Variant a = Variant::ArrayCreate({1, 3});
  EXPECT_EQ(a.VType(), varArray | varVariant);
  EXPECT_TRUE(a.IsArray());
  EXPECT_EQ(a.ArrayDimCount(), 1);
  EXPECT_EQ(a.ArrayLowBound(1), 1);
  EXPECT_EQ(a.ArrayHighBound(1), 3);
  EXPECT_EQ(a.ArrayElemType(), varVariant);
  EXPECT_TRUE(a.ArrayGet({2}).IsEmpty());
  a.ArrayAt({3}) = Variant("three");
  EXPECT_EQ(a.ArrayGet({3}).StrRef(), "three");
  EXPECT_EQ(a.ArrayElements().size(), 3u);
  // Asking a non-array for its dimension count gives 0, so this call can serve as a test; the
  // bound queries raise instead.
  EXPECT_EQ(Variant(3).ArrayDimCount(), 0);
}

TEST(VariantArrays, ThreeDimensionsWithArbitraryBounds) {
  // Bounds come in low and high pairs, one per dimension: 3 times 3 times 2 gives the 18 elements
  // checked below.
  Variant a = Variant::ArrayCreate({-1, 1, 0, 2, 5, 6});
  ASSERT_EQ(a.ArrayDimCount(), 3);
  EXPECT_EQ(a.ArrayLowBound(1), -1);
  EXPECT_EQ(a.ArrayHighBound(2), 2);
  EXPECT_EQ(a.ArrayLowBound(3), 5);
  EXPECT_EQ(a.ArrayElements().size(), 18u);
  // Each index triple gets its own number, since j * 10 + k stays between 5 and 26. All elements
  // are written before any is read, so two triples mapped to one slot would show up as a wrong
  // value.
  auto code = [](int i, int j, int k) { return i * 100 + j * 10 + k; };
  for (int i = -1; i <= 1; ++i)
    for (int j = 0; j <= 2; ++j)
      for (int k = 5; k <= 6; ++k) a.ArrayAt({i, j, k}) = Variant(code(i, j, k));
  for (int i = -1; i <= 1; ++i)
    for (int j = 0; j <= 2; ++j)
      for (int k = 5; k <= 6; ++k) EXPECT_EQ(a.ArrayGet({i, j, k}).AsInteger(), code(i, j, k));
  const std::array<int32_t, 3> index = {1, 2, 6};
  EXPECT_EQ(a.ArrayGet(index).AsInteger(), code(1, 2, 6));
}

TEST(VariantArrays, CopyOnWrite) {
  Variant a = Variant::ArrayCreate({0, 2});
  a.ArrayAt({0}) = Variant(1);
  Variant b = a;
  EXPECT_EQ(&a.ArrayGet({0}), &b.ArrayGet({0}));
  b.ArrayAt({0}) = Variant(2);
  EXPECT_EQ(a.ArrayGet({0}).AsInteger(), 1);
  EXPECT_EQ(b.ArrayGet({0}).AsInteger(), 2);

  // Nested arrays are values too.
  Variant outer = Variant::ArrayCreate({0, 0});
  outer.ArrayAt({0}) = a;
  Variant outerCopy = outer;
  // Both levels must separate: the outer ArrayAt gives outerCopy its own elements, and the inner
  // one then splits the nested array from the copy that a and outer still share.
  outerCopy.ArrayAt({0}).ArrayAt({1}) = Variant("inner");
  EXPECT_TRUE(outer.ArrayGet({0}).ArrayGet({1}).IsEmpty());
  EXPECT_TRUE(a.ArrayGet({1}).IsEmpty());
  EXPECT_EQ(outerCopy.ArrayGet({0}).ArrayGet({1}).StrRef(), "inner");
}

TEST(VariantArrays, StoringAnArrayInItselfCopiesIt) {
  Variant a = Variant::ArrayCreate({0, 1});
  // The stored value is the array as it was before the call, so its element 0 is Empty. Storing
  // the live array instead would make it contain itself.
  a.ArrayPut({0}, a);
  EXPECT_TRUE(a.ArrayGet({0}).IsArray());
  EXPECT_TRUE(a.ArrayGet({0}).ArrayGet({0}).IsEmpty());
}

TEST(VariantArrays, AssigningAnElementToItsArray) {
  Variant a = Variant::ArrayCreate({0, 1});
  a.ArrayAt({0}) = Variant(std::string(40, 'e'));
  a = a.ArrayGet({0});  // the array dies while its element is copied
  EXPECT_EQ(a.StrRef(), std::string(40, 'e'));

  Variant b = Variant::ArrayCreate({0, 0});
  b.ArrayAt({0}) = Variant::ArrayCreate({1, 2});
  b.ArrayAt({0}).ArrayAt({2}) = Variant("inner");
  // The source lies inside the array that the assignment releases, so the element has to be taken
  // out before the old storage goes.
  b = std::move(b.ArrayAt({0}));
  EXPECT_EQ(b.ArrayLowBound(1), 1);
  EXPECT_EQ(b.ArrayGet({2}).StrRef(), "inner");

  Variant& alias = b;
  // The standard library leaves its own types in an unspecified state after a self-move; here the
  // array must survive.
  b = std::move(alias);
  EXPECT_TRUE(b.IsArray());
}

// Arrays nested a million deep (each the only element of the next) are freed without
// recursion; an inner array that something else still holds survives its holder.
TEST(VariantArrays, DeeplyNestedArraysAreFreedWithoutRecursion) {
  Variant kept = Variant::ArrayCreate({0, 1});
  kept.ArrayAt({1}) = Variant("inner");
  Variant nested = kept;
  for (int i = 0; i < 1000000; ++i) {
    Variant holder = Variant::ArrayCreate({0, 0});
    // Moving keeps each level with a single holder, so the Clear below has to free the whole chain
    // down to the array that kept shares.
    holder.ArrayAt({0}) = std::move(nested);
    nested = std::move(holder);
  }
  nested.Clear();
  EXPECT_TRUE(nested.IsEmpty());
  EXPECT_EQ(kept.ArrayGet({1}).AsString(), "inner");
  // A chain that ends in an array shared with another holder, freed from the top.
  Variant top = Variant::ArrayCreate({0, 0});
  top.ArrayAt({0}) = kept;
  // Assignment has to release the old array just as Clear does, and only drop one reference to the
  // inner one.
  top = Variant();
  EXPECT_EQ(kept.ArrayGet({1}).AsString(), "inner");
}

TEST(VariantArrays, TypedElements) {
  Variant a = Variant::ArrayCreate({0, 1}, varInteger);
  EXPECT_EQ(a.VType(), varArray | varInteger);
  EXPECT_EQ(VarTypeName(a.VType()), "Array Integer");
  // Elements of a typed array start as the zero value of their kind, not as Empty: 0, an empty
  // text, 0.0 or False.
  EXPECT_TRUE(SameVariant(a.ArrayGet({0}), Variant(0)));
  // ArrayPut converts to the element kind, so the text "12" is stored as the Integer 12.
  a.ArrayPut({1}, Variant("12"));
  EXPECT_TRUE(SameVariant(a.ArrayGet({1}), Variant(12)));
  ExpectRaises([&] { a.ArrayPut({1}, Variant("abc")); }, "EVariantTypeCastError",
               CastMessage("String", "Integer"));
  // The failed put left the previous element in place, so conversion has to succeed before
  // anything is overwritten.
  EXPECT_EQ(a.ArrayGet({1}).AsInteger(), 12);
  EXPECT_TRUE(SameVariant(Variant::ArrayCreate({0, 0}, varString).ArrayGet({0}), Variant("")));
  EXPECT_TRUE(SameVariant(Variant::ArrayCreate({0, 0}, varDouble).ArrayGet({0}), Variant(0.0)));
  EXPECT_TRUE(SameVariant(Variant::ArrayCreate({0, 0}, varBoolean).ArrayGet({0}), Variant(false)));
}

TEST(VariantArrays, Redim) {
  Variant a = Variant::ArrayCreate({0, 1, 1, 2});
  for (int i = 0; i <= 1; ++i)
    for (int j = 1; j <= 2; ++j) a.ArrayAt({i, j}) = Variant(i * 10 + j);
  const Variant before = a;
  // Only the high bound of the last dimension changes: 2 by 2 becomes 2 by 4. Old elements keep
  // their indexes and the new ones are Empty.
  a.ArrayRedim(4);
  EXPECT_EQ(a.ArrayHighBound(2), 4);
  for (int i = 0; i <= 1; ++i) {
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(a.ArrayGet({i, j}).AsInteger(), i * 10 + j);
    for (int j = 3; j <= 4; ++j) EXPECT_TRUE(a.ArrayGet({i, j}).IsEmpty());
  }
  // The earlier copy shared the storage, so resizing must not alter it.
  EXPECT_EQ(before.ArrayHighBound(2), 2);
  // With a low bound of 1, a high bound of 0 gives 0 - 1 + 1 = 0 elements, which is allowed. The
  // -1 below would give -1 elements and raises.
  a.ArrayRedim(0);  // no elements left
  EXPECT_EQ(a.ArrayElements().size(), 0u);
  EXPECT_THROW(a.ArrayGet({0, 1}), EVariantBadIndexError);
  EXPECT_THROW(a.ArrayRedim(-1), EVariantArrayCreateError);
}

TEST(VariantArrays, Errors) {
  const char* const bad = "Variant or safe array index out of bounds";
  Variant a = Variant::ArrayCreate({1, 3, 0, 1});
  ExpectRaises([&] { a.ArrayGet({0, 0}); }, "EVariantBadIndexError", bad);
  ExpectRaises([&] { a.ArrayGet({4, 0}); }, "EVariantBadIndexError", bad);
  ExpectRaises([&] { a.ArrayAt({1, 2}); }, "EVariantBadIndexError", bad);
  // The number of indexes must equal the number of dimensions; too few is an error just like too
  // many.
  ExpectRaises([&] { a.ArrayAt({1}); }, "EVariantBadIndexError", bad);
  ExpectRaises([&] { a.ArrayGet({1, 0, 0}); }, "EVariantBadIndexError", bad);
  ExpectRaises([&] { a.ArrayLowBound(3); }, "EVariantBadIndexError", bad);
  ExpectRaises([&] { a.ArrayHighBound(0); }, "EVariantBadIndexError", bad);

  const char* const notArray = "Variant is not an array";
  Variant scalar(5);
  ExpectRaises([&] { scalar.ArrayGet({0}); }, "EVariantNotAnArrayError", notArray);
  ExpectRaises([&] { scalar.ArrayAt({0}); }, "EVariantNotAnArrayError", notArray);
  ExpectRaises([&] { scalar.ArrayLowBound(1); }, "EVariantNotAnArrayError", notArray);
  ExpectRaises([&] { scalar.ArrayRedim(3); }, "EVariantNotAnArrayError", notArray);
  ExpectRaises([&] { Variant("x").ArrayElements(); }, "EVariantNotAnArrayError", notArray);

  const char* const create = "Error creating variant or safe array";
  ExpectRaises([] { Variant::ArrayCreate({1, -1}); }, "EVariantArrayCreateError", create);
  // Three numbers cannot form low and high pairs.
  ExpectRaises([] { Variant::ArrayCreate({0, 1, 0}); }, "EVariantArrayCreateError", create);
  ExpectRaises(
      [] {
        // Four dimensions are refused, while three are accepted in the test above.
        Variant::ArrayCreate({0, 1, 0, 1, 0, 1, 0, 1});
      },
      "EVariantArrayCreateError", create);
  ExpectRaises([] { Variant::ArrayCreate(std::span<const int32_t>()); }, "EVariantArrayCreateError",
               create);
  ExpectRaises([] { Variant::ArrayCreate({0, 1}, varNull); }, "EVariantArrayCreateError", create);
  ExpectRaises(
      [] {
        Variant::ArrayCreate({0, 1}, varArray | varVariant);
      },
      "EVariantArrayCreateError", create);
  ExpectRaises(
      [] {
        // This range has 2^32 elements. Counted in 32 bits it would wrap to 0 and pass for an
        // empty array, so the length needs wider arithmetic.
        Variant::ArrayCreate({INT32_MIN, INT32_MAX});
      },
      "EVariantArrayCreateError", create);
  ExpectRaises(
      [] {
        // Each dimension is acceptable alone, but 100000 cubed is 10^15 elements, so the product
        // must be checked as well.
        Variant::ArrayCreate({0, 99999, 0, 99999, 0, 99999});
      },
      "EVariantArrayCreateError", create);
  // A high bound one below the low bound makes a valid empty array, whereas {1, -1} above is two
  // below and raises.
  EXPECT_EQ(Variant::ArrayCreate({5, 4}).ArrayElements().size(), 0u);
}

}  // namespace
}  // namespace qor
