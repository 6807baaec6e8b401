#pragma once
// A list of strings, each with an associated object.
//
// Names compare without regard to letter case (AnsiCompareText). A sorted list stays sorted
// on every insertion and accepts duplicates: a new entry whose name is already present goes
// in front of the entries of that name, and Find gives the lowest index among equal names,
// so the most recently added entry of a name is the one found. The list never owns its
// objects. A text set into an unsorted list is kept whole, its lines each followed by CR LF,
// until an entry is asked for: a source text that is only read back whole is never split.

#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace qor {

class TStringList : public TPersistent {
    QOR_CLASS(TStringList, TPersistent)
public:
    struct Entry {
        std::string Text;
        TObject* Object = nullptr;  // not owned
    };

    TStringList() = default;
    TStringList(const TStringList& other) = default;
    TStringList& operator=(const TStringList& other) = default;
    // The list moved from is left empty.
    TStringList(TStringList&& other) noexcept;
    TStringList& operator=(TStringList&& other) noexcept;

    int Count() const noexcept { return static_cast<int>(whole_ ? wholeCount_ : entries_.size()); }
    bool Empty() const noexcept { return Count() == 0; }

    // Entries by index; a bad index raises EListError "List index out of bounds (i)".
    const std::string& Strings(int index) const;
    TObject* Objects(int index) const;
    // Replacing a string of a sorted list raises EListError "Operation not allowed on sorted list".
    void SetString(int index, std::string text);
    void SetObject(int index, TObject* object);
    const std::string& operator[](int index) const { return Strings(index); }

    bool Sorted() const noexcept { return sorted_; }
    // Switching to sorted sorts the entries (stable: equal names keep their order).
    void SetSorted(bool sorted);

    // Adds an entry: at the end, or in a sorted list at its place in front of equal names.
    // Returns its index.
    int Add(std::string text);
    int AddObject(std::string text, TObject* object);
    void AddStrings(const TStringList& other);
    // Inserts at an index 0..Count; raises EListError for a sorted list or a bad index.
    void Insert(int index, std::string text);
    void InsertObject(int index, std::string text, TObject* object);
    // Removes an entry (the object is not freed).
    void Delete(int index);
    void Clear() noexcept;
    void Exchange(int index1, int index2);
    void Sort();

    // Sorted list: binary search. True when found, with index = the lowest index among equal
    // names; else false with index = the place where the name would be inserted.
    // Unsorted list: the first equal name, else false with index = Count.
    bool Find(std::string_view text, int& index) const;
    // Index of the first entry of that name (lowest), -1 when absent.
    int IndexOf(std::string_view text) const;
    int IndexOfObject(const TObject* object) const;

    // The lines, each followed by CR LF.
    std::string Text() const;
    // Replaces the entries by the lines of the text, split at CR LF, LF or CR; a line break
    // at the very end starts no further line.
    void SetText(std::string_view text);
    // The same, taking the text: one whose lines all end at CR LF is kept without a copy.
    void AdoptText(std::string&& text);

    // The entries separated by commas; an entry that contains a blank, a control character,
    // a comma or a double quote is written double-quoted, with "" for a quote. A list of one
    // empty entry gives "".
    std::string CommaText() const;
    // Replaces the entries by the items of the text: items are separated by commas and/or
    // blanks (control characters count as blanks); a double-quoted item may hold commas and
    // blanks, "" standing for one quote; an item between two commas may be empty.
    void SetCommaText(std::string_view text);

    void Assign(const TPersistent& source) override;

    const std::vector<Entry>& Entries() const { return Split(); }
    std::vector<Entry>::const_iterator begin() const { return Split().begin(); }
    std::vector<Entry>::const_iterator end() const { return Split().end(); }

private:
    void CheckIndex(int index) const;
    int InsertPosition(std::string_view text) const;
    // The entries, made from the whole text first when it is held.
    std::vector<Entry>& Split() const;

    mutable std::vector<Entry> entries_;  // empty while whole_
    mutable std::string text_;            // while whole_: the lines, each followed by CR LF
    mutable size_t wholeCount_ = 0;       // while whole_: the number of lines in text_
    mutable bool whole_ = false;
    bool sorted_ = false;
};

}  // namespace qor
