#include "platform/string_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/class_builder.h"
#include "platform/exceptions.h"
#include "platform/text_compare.h"

namespace qor {

QOR_IMPLEMENT_CLASS(TStringList,
                    .IntegerProp("Count", &TStringList::Count, ReadOnly)
                    .BooleanProp("Sorted", &TStringList::Sorted, &TStringList::SetSorted)
                    .StringProp("Text", &TStringList::Text, &TStringList::SetText)
                    .StringProp("CommaText", &TStringList::CommaText, &TStringList::SetCommaText));

namespace {

[[noreturn]] void RaiseSortedOperation() { throw EStringListError("Operation not allowed on sorted list"); }

bool IsBlank(char c) noexcept { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

TStringList::TStringList(TStringList&& other) noexcept
    : TPersistent(std::move(other)),
      entries_(std::move(other.entries_)),
      text_(std::move(other.text_)),
      wholeCount_(other.wholeCount_),
      whole_(other.whole_),
      sorted_(other.sorted_) {
    other.Clear();
}

TStringList& TStringList::operator=(TStringList&& other) noexcept {
    if (&other == this) return *this;
    TPersistent::operator=(std::move(other));
    entries_ = std::move(other.entries_);
    text_ = std::move(other.text_);
    wholeCount_ = other.wholeCount_;
    whole_ = other.whole_;
    sorted_ = other.sorted_;
    other.Clear();
    return *this;
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& TStringList::Strings(int index) const {
    CheckIndex(index);
    return Split()[static_cast<size_t>(index)].Text;
}

TObject* TStringList::Objects(int index) const {
    CheckIndex(index);
    return Split()[static_cast<size_t>(index)].Object;
}

void TStringList::SetString(int index, std::string text) {
    if (sorted_) RaiseSortedOperation();
    CheckIndex(index);
    Split()[static_cast<size_t>(index)].Text = std::move(text);
}

void TStringList::SetObject(int index, TObject* object) {
    CheckIndex(index);
    Split()[static_cast<size_t>(index)].Object = object;
}

void TStringList::SetSorted(bool sorted) {
    if (sorted && !sorted_) Sort();
    sorted_ = sorted;
}

void TStringList::Sort() {
    std::vector<Entry>& entries = Split();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return AnsiCompareText(a.Text, b.Text) < 0; });
}

// The first index whose name is not less than the text: in front of equal names.
int TStringList::InsertPosition(std::string_view text) const {
    const std::vector<Entry>& entries = Split();
    auto it = std::lower_bound(entries.begin(), entries.end(), text,
                               [](const Entry& e, std::string_view key) { return AnsiCompareText(e.Text, key) < 0; });
    return static_cast<int>(it - entries.begin());
}

int TStringList::Add(std::string text) { return AddObject(std::move(text), nullptr); }

int TStringList::AddObject(std::string text, TObject* object) {
    const int index = sorted_ ? InsertPosition(text) : Count();
    std::vector<Entry>& entries = Split();
    entries.insert(entries.begin() + index, Entry{std::move(text), object});
    return index;
}

void TStringList::AddStrings(const TStringList& other) {
    if (&other == this) {
        const TStringList copy(other);
        return AddStrings(copy);
    }
    for (const Entry& e : other.Split()) AddObject(e.Text, e.Object);
}

void TStringList::Insert(int index, std::string text) { InsertObject(index, std::move(text), nullptr); }

void TStringList::InsertObject(int index, std::string text, TObject* object) {
    if (sorted_) RaiseSortedOperation();
    if (index < 0 || index > Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    std::vector<Entry>& entries = Split();
    entries.insert(entries.begin() + index, Entry{std::move(text), object});
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    std::vector<Entry>& entries = Split();
    entries.erase(entries.begin() + index);
}

void TStringList::Exchange(int index1, int index2) {
    if (sorted_) RaiseSortedOperation();
    CheckIndex(index1);
    CheckIndex(index2);
    std::vector<Entry>& entries = Split();
    std::swap(entries[static_cast<size_t>(index1)], entries[static_cast<size_t>(index2)]);
}

bool TStringList::Find(std::string_view text, int& index) const {
    if (sorted_) {
        index = InsertPosition(text);
        return index < Count() && AnsiSameText(Split()[static_cast<size_t>(index)].Text, text);
    }
    const std::vector<Entry>& entries = Split();
    for (index = 0; index < Count(); ++index)
        if (AnsiSameText(entries[static_cast<size_t>(index)].Text, text)) return true;
    return false;
}

int TStringList::IndexOf(std::string_view text) const {
    int index;
    return Find(text, index) ? index : -1;
}

int TStringList::IndexOfObject(const TObject* object) const {
    const std::vector<Entry>& entries = Split();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Object == object) return static_cast<int>(i);
    return -1;
}

void TStringList::Clear() noexcept {
    entries_.clear();
    std::string().swap(text_);
    wholeCount_ = 0;
    whole_ = false;
}

std::vector<TStringList::Entry>& TStringList::Split() const {
    if (!whole_) return entries_;
    std::vector<Entry> entries(wholeCount_);
    const char* p = text_.data();
    for (Entry& e : entries) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', text_.data() + text_.size() - p));
        e.Text.assign(p, static_cast<size_t>(cr - p));
        p = cr + 2;
    }
    entries_ = std::move(entries);
    std::string().swap(text_);
    whole_ = false;
    return entries_;
}

std::string TStringList::Text() const {
    if (whole_) return text_;
    size_t size = 0;
    for (const Entry& e : entries_) size += e.Text.size() + 2;
    std::string result;
    result.reserve(size);
    for (const Entry& e : entries_) {
        result += e.Text;
        result += "\r\n";
    }
    return result;
}

// Each line ends at CR LF, LF or CR; the text is kept with CR LF after every line.
void TStringList::SetText(std::string_view text) {
    std::string joined;
    joined.reserve(text.size() + 2);
    size_t count = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* lf = nullptr;  // the first LF at or after p, or end
    while (p < end) {
        if (lf == nullptr || lf < p) {
            lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            if (lf == nullptr) lf = end;
        }
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(lf - p)));
        const char* q = cr != nullptr ? cr : lf;
        joined.append(p, static_cast<size_t>(q - p));
        joined += "\r\n";
        ++count;
        if (q == cr && q + 1 < end && q[1] == '\n') ++q;
        p = q + 1;
    }
    entries_.clear();
    text_ = std::move(joined);
    wholeCount_ = count;
    whole_ = count != 0;
    if (!whole_) std::string().swap(text_);
    if (sorted_) Sort();
}

namespace {

// The number of lines when every line of the text ends at CR LF (the last one too); 0 when
// some line ends otherwise or the text is empty.
size_t CrLfLineCount(std::string_view text) noexcept {
    if (text.size() < 2 || text[text.size() - 2] != '\r' || text.back() != '\n') return 0;
    size_t count = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(cr - p + 2)));
        if (lf != cr + 1) return 0;  // a lone LF before the CR, or a lone CR
        ++count;
        p = cr + 2;
    }
    return count;
}

}  // namespace

void TStringList::AdoptText(std::string&& text) {
    const size_t count = CrLfLineCount(text);
    if (count == 0) {
        const std::string taken = std::move(text);
        SetText(taken);
        return;
    }
    entries_.clear();
    text_ = std::move(text);
    wholeCount_ = count;
    whole_ = true;
    if (sorted_) Sort();
}

std::string TStringList::CommaText() const {
    const std::vector<Entry>& entries = Split();
    if (entries.size() == 1 && entries[0].Text.empty()) return "\"\"";
    std::string result;
    bool first = true;
    for (const Entry& e : entries) {
        if (!first) result += ',';
        first = false;
        const bool quote = std::any_of(e.Text.begin(), e.Text.end(),
                                       [](char c) { return IsBlank(c) || c == '"' || c == ','; });
        if (!quote) {
            result += e.Text;
            continue;
        }
        result += '"';
        for (char c : e.Text) {
            if (c == '"') result += '"';
            result += c;
        }
        result += '"';
    }
    return result;
}

void TStringList::SetCommaText(std::string_view text) {
    std::vector<std::string> items;
    size_t p = 0;
    const size_t n = text.size();
    auto skipBlanks = [&] {
        while (p < n && IsBlank(text[p])) ++p;
    };
    skipBlanks();
    while (p < n) {
        std::string item;
        if (text[p] == '"') {
            // Quoted: up to the closing quote, "" standing for one quote.
            ++p;
            while (p < n) {
                if (text[p] == '"') {
                    if (p + 1 < n && text[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const size_t start = p;
            while (p < n && !IsBlank(text[p]) && text[p] != ',') ++p;
            item.assign(text.substr(start, p - start));
        }
        items.push_back(std::move(item));
        skipBlanks();
        if (p < n && text[p] == ',') {
            if (p + 1 == n) items.emplace_back();  // a comma at the very end ends an empty item
            ++p;
            skipBlanks();
        }
    }
    Clear();
    for (std::string& item : items) Add(std::move(item));
}

void TStringList::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TStringList*>(&source);
    if (other == nullptr) return TPersistent::Assign(source);
    if (other == this) return;
    entries_ = other->entries_;
    text_ = other->text_;
    wholeCount_ = other->wholeCount_;
    whole_ = other->whole_;
    if (sorted_) Sort();
}

}  // namespace qor
