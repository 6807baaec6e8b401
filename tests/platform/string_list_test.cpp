/*
 * Tests a list of strings that can carry an object with each entry, along with the
 * case-insensitive comparison that orders and searches it. A sorted list chooses positions itself
 * and puts a new duplicate in front of its equals, while an unsorted one keeps the order of
 * insertion. The list also converts to and from line text and comma text. Setting either replaces
 * the former content, and many tests read the result back through StringsOf or by converting it
 * again. Table-driven cases pair an input with the exact entries or text expected.
 */
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/exceptions.h"
#include "platform/text_compare.h"

namespace qor {
namespace {

// Collects the entries by iterating, so these checks do not go through Strings() and its index
// test.
std::vector<std::string> StringsOf(const TStringList& list) {
    std::vector<std::string> result;
    for (const auto& e : list) result.push_back(e.Text);
    return result;
}

// Reduces a comparison result to -1, 0 or 1, since only its sign is compared and not its size.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(AnsiCompareText, FoldsAsciiAndLatin1) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Letters are compared as their upper case, then by code. So "z" counts as 'Z' 90 and comes
    // before "\xE0", which counts as 192. The codes 247 and 255 have no upper case here and are
    // compared as they stand, against 215 and 223.
    const Case cases[] = {
        {"abc", "ABC", 0},
        {"a", "B", -1},
        {"_", "a", 1},           // '_' 95 against 'A' 65
        {"ab", "abc", -1},
        {"", "", 0},
        {"", "a", -1},
        {"\xE9t\xE9", "\xC9T\xC9", 0},  // e acute
        {"\xE0", "\xC0", 0},
        {"\xFE", "\xDE", 0},     // thorn
        {"\xF7", "\xD7", 1},     // division sign is not the lower case of the multiplication sign
        {"\xFF", "\xDF", 1},     // y diaeresis stays as it is
        {"z", "\xE0", -1},       // Latin-1 letters after ASCII
        {"\xE0", "\xC1", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(AnsiCompareText(c.a, c.b)), c.sign) << c.a << " / " << c.b;
        // Swapping the arguments must flip the sign, or a sort built on the comparison would have
        // no consistent order.
        EXPECT_EQ(Sign(AnsiCompareText(c.b, c.a)), -c.sign) << c.b << " / " << c.a;
        EXPECT_EQ(AnsiSameText(c.a, c.b), c.sign == 0) << c.a << " / " << c.b;
    }
}

// 'a' is compared as 65 and "\x80" as 128. Where char is signed, the second would be -128 and sort
// first, so the codes have to be widened as unsigned.
TEST(AnsiCompareText, ComparesCodesAsUnsigned) {
    EXPECT_LT(AnsiCompareText("a", "\x80"), 0);
    EXPECT_GT(AnsiCompareText("\x80", "a"), 0);
}

// Gives each test a fresh list that is already sorted, and three objects whose addresses tell
// equal names apart. The objects are members of the fixture, so the list may refer to them but
// must not free them.
class SortedList : public ::testing::Test {
protected:
    void SetUp() override { list.SetSorted(true); }
    TStringList list;
    TObject first, second, third;
};

TEST_F(SortedList, KeepsNamesInCaseInsensitiveOrder) {
    // The literal "\xE9" "cho" is split because c is a hex digit and would otherwise be read as
    // part of the escape. The name sorts last, as 201 is above the code of any ASCII letter.
    for (const char* s : {"delta", "Alpha", "charlie", "BRAVO", "\xE9" "cho", "echo"}) list.Add(s);
    EXPECT_EQ(StringsOf(list),
              (std::vector<std::string>{"Alpha", "BRAVO", "charlie", "delta", "echo", "\xE9" "cho"}));
}

TEST_F(SortedList, DuplicateGoesInFrontAndIsFound) {
    list.AddObject("a", nullptr);
    list.AddObject("x", &first);
    list.AddObject("z", nullptr);
    // The list goes from a, x, z to a, X, x, z and then to a, x, X, x, z. Both additions return 1,
    // and the objects at 1 to 3 are third, second, first.
    EXPECT_EQ(list.AddObject("X", &second), 1);
    EXPECT_EQ(list.AddObject("x", &third), 1);

    int index = -1;
    ASSERT_TRUE(list.Find("x", index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.Objects(index), &third);
    EXPECT_EQ(list.Objects(2), &second);
    EXPECT_EQ(list.Objects(3), &first);
    EXPECT_EQ(list.IndexOf("X"), 1);
}

TEST_F(SortedList, RemovingTheNewestMakesTheOlderVisible) {
    list.AddObject("x", &first);
    list.AddObject("X", &second);
    int index;
    ASSERT_TRUE(list.Find("x", index));
    EXPECT_EQ(list.Objects(index), &second);
    // Find gives the front one of equal names, which is the latest added, so deleting at its index
    // uncovers the earlier one.
    list.Delete(index);
    ASSERT_TRUE(list.Find("X", index));
    EXPECT_EQ(list.Objects(index), &first);
    list.Delete(index);
    EXPECT_FALSE(list.Find("x", index));
    EXPECT_EQ(list.IndexOf("x"), -1);
}

// The list is b, d, d, f. A hit gives the first of equal names, so "D" gives 1. A miss gives the
// place where the name would go: 1 for "c", 3 for "e", and 4, the count, for "g".
TEST_F(SortedList, FindOfMissingNameGivesInsertionPoint) {
    for (const char* s : {"b", "d", "d", "f"}) list.Add(s);
    struct Case {
        const char* name;
        bool found;
        int index;
    };
    const Case cases[] = {{"a", false, 0}, {"b", true, 0}, {"c", false, 1}, {"D", true, 1},
                          {"e", false, 3}, {"F", true, 3}, {"g", false, 4}, {"", false, 0}};
    for (const Case& c : cases) {
        int index = -1;
        EXPECT_EQ(list.Find(c.name, index), c.found) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    }
}

// An empty name is a valid key that sorts before the others, and duplicates of it follow the same
// newest-first rule.
TEST_F(SortedList, EmptyNamesAreEntriesLikeOthers) {
    list.AddObject("", &first);
    list.AddObject("a", nullptr);
    list.AddObject("", &second);
    int index;
    ASSERT_TRUE(list.Find("", index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list.Objects(0), &second);
    EXPECT_EQ(list.Objects(1), &first);
}

TEST_F(SortedList, LatinOneNamesMatchAcrossCase) {
    list.AddObject("\xE9t\xE9", &first);
    int index;
    ASSERT_TRUE(list.Find("\xC9T\xC9", index));
    EXPECT_EQ(list.Objects(index), &first);
    // The multiplication sign is not found before or after the division sign is added. Their codes
    // lie 32 apart like a pair of letters, but they are not one.
    EXPECT_FALSE(list.Find("\xD7", index));
    list.AddObject("\xF7", &second);
    EXPECT_FALSE(list.Find("\xD7", index));
}

// In a sorted list the order decides the positions, so calls that place an entry by index raise.
// The last check shows that a refused call changes nothing.
TEST_F(SortedList, RefusesPositionalChanges) {
    list.Add("a");
    list.Add("b");
    EXPECT_THROW(list.Insert(0, "c"), EStringListError);
    EXPECT_THROW(list.SetString(0, "c"), EStringListError);
    EXPECT_THROW(list.Exchange(0, 1), EStringListError);
    EXPECT_EQ(StringsOf(list), (std::vector<std::string>{"a", "b"}));
}

TEST(StringList, SwitchingToSortedSortsStably) {
    TStringList list;
    TObject older, newer;
    list.AddObject("b", nullptr);
    list.AddObject("A", &older);
    list.AddObject("a", &newer);
    list.SetSorted(true);
    // Equal names keep their earlier order here, so "A" stays before "a". This differs from adding
    // to a list that is already sorted, where the later one would go in front.
    EXPECT_EQ(StringsOf(list), (std::vector<std::string>{"A", "a", "b"}));
    EXPECT_EQ(list.Objects(0), &older);
}

TEST(StringList, UnsortedKeepsInsertionOrder) {
    TStringList list;
    TObject object;
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.AddObject("a", &object), 1);
    list.Insert(0, "c");
    // The list holds three entries at this point, so index 3 equals the count and appends.
    list.Insert(3, "d");
    EXPECT_EQ(StringsOf(list), (std::vector<std::string>{"c", "b", "a", "d"}));
    EXPECT_EQ(list.IndexOf("A"), 2);
    EXPECT_EQ(list.IndexOfObject(&object), 2);
    int index;
    // Find works on an unsorted list as well, and a miss gives the count, here 4, as the index.
    EXPECT_FALSE(list.Find("zz", index));
    EXPECT_EQ(index, 4);
    // From c, b, a, d the exchange gives d, b, a, c; the next two steps give d, B, a, c and d, B,
    // c.
    list.Exchange(0, 3);
    list.SetString(1, "B");
    list.Delete(2);
    EXPECT_EQ(StringsOf(list), (std::vector<std::string>{"d", "B", "c"}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, BadIndexRaises) {
    TStringList list;
    list.Add("a");
    for (int bad : {-1, 1, 100}) {
        EXPECT_THROW(list.Strings(bad), EStringListError) << bad;
        EXPECT_THROW(list.Objects(bad), EStringListError) << bad;
        EXPECT_THROW(list.Delete(bad), EStringListError) << bad;
    }
    // With one entry, Insert accepts 0 and 1, because inserting at the count appends. 2 is the
    // first index it refuses, whereas reading and deleting already refuse 1.
    EXPECT_THROW(list.Insert(2, "x"), EStringListError);
    try {
        list.Strings(5);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
        EXPECT_STREQ(e.ClassName(), "EStringListError");
    }
}

TEST(StringList, TextJoinsWithCrLfAfterEachLine) {
    TStringList list;
    EXPECT_EQ(list.Text(), "");
    list.Add("a");
    list.Add("");
    list.Add("b");
    // The break follows each line, the last included, so an empty entry shows up as a bare "\r\n".
    EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
}

TEST(StringList, TextSplitsAtEveryLineBreakKind) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // Only CR followed by LF counts as a single break. "\n\r" is therefore two empty lines, and in
    // "a\r\r\nb" the first CR ends "a" while the CR LF after it ends an empty line. A break at the
    // very end closes the last line and does not start another.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"\r\n", {""}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n\r", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"x\r\n\r\n", {"x", ""}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetText(c.text);
        EXPECT_EQ(StringsOf(list), c.lines) << ::testing::PrintToString(c.text);
    }
}

TEST(StringList, TextReplacesWhatTheListHeld) {
    struct Case {
        std::vector<std::string> before;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{"old 1", "old 2", "old 3"}, "a\nb", {"a", "b"}},
        {{"x"}, "first line of some length\r\nsecond\rthird", {"first line of some length", "second", "third"}},
        {{"a", "b"}, "", {}},
        {{"kept as is", "b"}, "kept as is\nb", {"kept as is", "b"}},
    };
    TObject marker;
    for (const Case& c : cases) {
        TStringList list;
        // Each old entry carries an object, so a leftover would be noticed. Even an entry whose
        // text stays the same must lose its object when the text is set.
        for (const std::string& line : c.before) list.AddObject(line, &marker);
        list.SetText(c.text);
        EXPECT_EQ(StringsOf(list), c.lines) << ::testing::PrintToString(c.text);
        for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Objects(i), nullptr);
    }
}

TEST(StringList, TextFromTheListItself) {
    TStringList list;
    list.SetText("a line that is longer than a short one\nsecond\nthird");
    // The new text comes from the list being replaced, so it must be taken in before the old
    // entries are dropped or overwritten.
    list.SetText(list.Strings(0));
    EXPECT_EQ(StringsOf(list), (std::vector<std::string>{"a line that is longer than a short one"}));
    list.SetText("one\ntwo words here and some more\nthree");
    // Skips the four characters of "two " and passes the rest as a view, so the source may also
    // start inside an entry.
    list.SetText(std::string_view(list.Strings(1)).substr(4));
    EXPECT_EQ(StringsOf(list), (std::vector<std::string>{"words here and some more"}));
}

TEST(StringList, TextOfASortedListIsSorted) {
    TStringList list;
    list.SetSorted(true);
    list.Add("zz");
    list.SetText("c\nA\nb");
    EXPECT_EQ(StringsOf(list), (std::vector<std::string>{"A", "b", "c"}));
}

// A text set into the list reads back the same through every operation, whether an entry
// was asked for before or not.
TEST(StringList, TextSetActsAsItsLines) {
    // The lines are b, a, an empty one, c and d, with three kinds of line break. Text() gives them
    // back with "\r\n" throughout, so the results differ from this string even where nothing was
    // changed.
    const std::string text = "b\r\na\n\nc\rd";
    struct Case {
        const char* name;
        std::function<std::string(TStringList&)> operation;
        std::string expected;
    };
    // Each operation returns a string that mixes what it read, so one comparison covers several
    // calls. In the "Strings" case, entries 4, 2 and 0 are "d", "" and "b", which gives "db".
    const Case cases[] = {
        {"Text", [](TStringList& l) { return l.Text(); }, "b\r\na\r\n\r\nc\r\nd\r\n"},
        {"Count", [](TStringList& l) { return std::to_string(l.Count()) + (l.Empty() ? " empty" : ""); },
         "5"},
        {"Strings", [](TStringList& l) { return l.Strings(4) + l.Strings(2) + l[0]; }, "db"},
        {"Add",
         [](TStringList& l) {
             l.Add("e");
             return l.Text();
         },
         "b\r\na\r\n\r\nc\r\nd\r\ne\r\n"},
        {"Insert",
         [](TStringList& l) {
             l.Insert(0, "z");
             return l.Text();
         },
         "z\r\nb\r\na\r\n\r\nc\r\nd\r\n"},
        {"Delete",
         [](TStringList& l) {
             l.Delete(1);
             return l.Text();
         },
         "b\r\n\r\nc\r\nd\r\n"},
        {"IndexOf", [](TStringList& l) { return std::to_string(l.IndexOf("C")); }, "3"},
        {"Copy",
         [](TStringList& l) {
             const TStringList copy(l);
             // The source is cleared before the copy is read, so the copy must hold the lines by
             // itself.
             l.Clear();
             return copy.Strings(1) + copy.Text();
         },
         "ab\r\na\r\n\r\nc\r\nd\r\n"},
        {"Assign",
         [](TStringList& l) {
             TStringList other;
             other.Add("x");
             other.Assign(l);
             return std::to_string(other.Count()) + other.Text();
         },
         "5b\r\na\r\n\r\nc\r\nd\r\n"},
        {"Move",
         [](TStringList& l) {
             TStringList moved(std::move(l));
             // After the move the source is expected to read as an empty list, which adds "0" and
             // an empty text to the end of the result.
             return moved.Strings(4) + moved.Text() + std::to_string(l.Count()) + l.Text();  // NOLINT
         },
         "db\r\na\r\n\r\nc\r\nd\r\n0"},
        {"MoveAssign",
         [](TStringList& l) {
             TStringList moved;
             moved.Add("x");
             moved = std::move(l);
             return moved.Text() + std::to_string(l.Count()) + l.Text();  // NOLINT
         },
         "b\r\na\r\n\r\nc\r\nd\r\n0"},
        {"CommaText", [](TStringList& l) { return l.CommaText(); }, "b,a,,c,d"},
        {"Sorted",
         [](TStringList& l) {
             l.SetSorted(true);
             return l.Text();
         },
         "\r\na\r\nb\r\nc\r\nd\r\n"},
        {"Clear",
         [](TStringList& l) {
             l.Clear();
             return std::to_string(l.Count()) + (l.Empty() ? " empty" : "") + l.Text();
         },
         "0 empty"},
    };
    for (const Case& c : cases) {
        // Each operation runs on two fresh lists, one used straight after SetText and one after an
        // entry was read. The results must not depend on that.
        for (const bool askedFirst : {false, true}) {
            TStringList list;
            list.SetText(text);
            if (askedFirst) {
                EXPECT_EQ(list.Strings(0), "b");
            }
            EXPECT_EQ(c.operation(list), c.expected) << c.name << (askedFirst ? " after an entry" : "");
        }
    }
}

// A text taken gives the lines a text set gives, whatever its line ends.
TEST(StringList, TextTakenReadsAsTextSet) {
    const char* const texts[] = {
        "",         "a",          "a\r\n",         "a\r\nb\r\n",   "a\r\nb",       "a\nb\r\n",
        "a\r\nb\n", "a\rb\r\n",   "\r\n\r\n",     "a\r\r\n",      "\r",           "\n\r\n",
        "x\r\n\r",  "one\r\ntwo\r\nthree\r\n",
    };
    for (const char* text : texts) {
        TStringList set;
        set.SetText(text);
        TStringList taken;
        taken.Add("before");
        // A temporary copy is handed over, and the entry "before" has to disappear just as it does
        // with SetText.
        taken.AdoptText(std::string(text));
        EXPECT_EQ(taken.Count(), set.Count()) << ::testing::PrintToString(text);
        EXPECT_EQ(taken.Text(), set.Text()) << ::testing::PrintToString(text);
        EXPECT_EQ(StringsOf(taken), StringsOf(set)) << ::testing::PrintToString(text);
    }
    TStringList sorted;
    sorted.SetSorted(true);
    // The sorted setting applies to adopted text as well: the lines come out in order, not as they
    // stood.
    sorted.AdoptText("c\r\nA\r\nb\r\n");
    EXPECT_EQ(StringsOf(sorted), (std::vector<std::string>{"A", "b", "c"}));
}

TEST(StringList, TextRoundTrip) {
    TStringList list;
    list.SetText("line 1\nline 2\r\n\r\nline 4");
    TStringList again;
    // Text() writes "\r\n" for each break, so the second text differs from the first, but it must
    // split into the same four lines, the empty third one included.
    again.SetText(list.Text());
    EXPECT_EQ(StringsOf(again), StringsOf(list));
}

TEST(StringList, CommaTextSplitsAtCommasAndBlanks) {
    struct Case {
        std::string text;
        std::vector<std::string> items;
    };
    // Blanks and control characters separate items like commas do, but blanks around a comma add
    // no empty item. Two commas in a row do, and so does a comma at either end. A doubled quote
    // inside quotes is one quote, a closing quote ends the item even without a separator, and a
    // missing one lets the item run to the end.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"a,b,c", {"a", "b", "c"}},
        {"a b  c", {"a", "b", "c"}},
        {" a , b ", {"a", "b"}},
        {"a\tb\r\nc", {"a", "b", "c"}},
        {"\"a b\",c", {"a b", "c"}},
        {"\"a,b\"", {"a,b"}},
        {"\"x\"\"y\"", {"x\"y"}},
        {"\"\"", {""}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a", ""}},
        {"\"open", {"open"}},
        {"\"a\"b", {"a", "b"}},
        {"red, green ,blue", {"red", "green", "blue"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.Add("old");
        list.SetCommaText(c.text);
        EXPECT_EQ(StringsOf(list), c.items) << c.text;
    }
}

TEST(StringList, CommaTextQuotesWhereNeeded) {
    struct Case {
        std::vector<std::string> items;
        std::string text;
    };
    // A lone empty item is written as two quotes, since an empty text reads back as no items.
    // Among several items the commas already show it, so "a" and "" give "a,". Blanks, control
    // characters, commas and quotes make an item need quoting.
    const Case cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a", "b"}, "a,b"},
        {{"a b"}, "\"a b\""},
        {{"a,b"}, "\"a,b\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"a", ""}, "a,"},
        {{"", "a"}, ",a"},
        {{"\xE9t\xE9"}, "\xE9t\xE9"},
    };
    for (const Case& c : cases) {
        TStringList list;
        for (const auto& s : c.items) list.Add(s);
        EXPECT_EQ(list.CommaText(), c.text);
        TStringList back;
        back.SetCommaText(list.CommaText());
        EXPECT_EQ(StringsOf(back), c.items) << c.text;
    }
}

TEST(StringList, CommaTextIntoSortedList) {
    TStringList list;
    list.SetSorted(true);
    list.SetCommaText("c, B ,a,b");
    // The items go in one after another as with Add, so the later "b" ends up in front of the
    // equal "B".
    EXPECT_EQ(StringsOf(list), (std::vector<std::string>{"a", "b", "B", "c"}));
}

TEST(StringList, AssignAndAddStrings) {
    TStringList source;
    TObject object;
    source.AddObject("b", &object);
    source.Add("a");
    TStringList sorted;
    sorted.SetSorted(true);
    // Assign takes the entries with their objects but not the source's order: the target stays
    // sorted, and the object moves to index 1 along with "b".
    sorted.Assign(source);
    EXPECT_EQ(StringsOf(sorted), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(sorted.Objects(1), &object);
    // Adds the list to itself. Only the two entries present at the start are appended; a loop that
    // followed the growing count would never end.
    source.AddStrings(source);
    EXPECT_EQ(StringsOf(source), (std::vector<std::string>{"b", "a", "b", "a"}));
    // An object that is not a string list is refused at run time, with both class names in the
    // message.
    TComponent notAList;
    try {
        sorted.Assign(notAList);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TComponent to a TStringList");
    }
}

}  // namespace
}  // namespace qor
