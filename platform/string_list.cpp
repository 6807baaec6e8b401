#include "platform/string_list.h"

#include <algorithm>
#include <cstring>
#include <functional>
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

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& TStringList::Strings(int index) const {
    CheckIndex(index);
    return entries_[static_cast<size_t>(index)].Text;
}

TObject* TStringList::Objects(int index) const {
    CheckIndex(index);
    return entries_[static_cast<size_t>(index)].Object;
}

void TStringList::SetString(int index, std::string text) {
    if (sorted_) RaiseSortedOperation();
    CheckIndex(index);
    entries_[static_cast<size_t>(index)].Text = std::move(text);
}

void TStringList::SetObject(int index, TObject* object) {
    CheckIndex(index);
    entries_[static_cast<size_t>(index)].Object = object;
}

void TStringList::SetSorted(bool sorted) {
    if (sorted && !sorted_) Sort();
    sorted_ = sorted;
}

void TStringList::Sort() {
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return AnsiCompareText(a.Text, b.Text) < 0; });
}

// The first index whose name is not less than the text: in front of equal names.
int TStringList::InsertPosition(std::string_view text) const noexcept {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), text,
                               [](const Entry& e, std::string_view key) { return AnsiCompareText(e.Text, key) < 0; });
    return static_cast<int>(it - entries_.begin());
}

int TStringList::Add(std::string text) { return AddObject(std::move(text), nullptr); }

int TStringList::AddObject(std::string text, TObject* object) {
    const int index = sorted_ ? InsertPosition(text) : Count();
    entries_.insert(entries_.begin() + index, Entry{std::move(text), object});
    return index;
}

void TStringList::AddStrings(const TStringList& other) {
    if (&other == this) {
        const TStringList copy(other);
        return AddStrings(copy);
    }
    for (const Entry& e : other.entries_) AddObject(e.Text, e.Object);
}

void TStringList::Insert(int index, std::string text) { InsertObject(index, std::move(text), nullptr); }

void TStringList::InsertObject(int index, std::string text, TObject* object) {
    if (sorted_) RaiseSortedOperation();
    if (index < 0 || index > Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    entries_.insert(entries_.begin() + index, Entry{std::move(text), object});
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    entries_.erase(entries_.begin() + index);
}

void TStringList::Exchange(int index1, int index2) {
    if (sorted_) RaiseSortedOperation();
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(entries_[static_cast<size_t>(index1)], entries_[static_cast<size_t>(index2)]);
}

bool TStringList::Find(std::string_view text, int& index) const noexcept {
    if (sorted_) {
        index = InsertPosition(text);
        return index < Count() && AnsiSameText(entries_[static_cast<size_t>(index)].Text, text);
    }
    for (index = 0; index < Count(); ++index)
        if (AnsiSameText(entries_[static_cast<size_t>(index)].Text, text)) return true;
    return false;
}

int TStringList::IndexOf(std::string_view text) const noexcept {
    int index;
    return Find(text, index) ? index : -1;
}

int TStringList::IndexOfObject(const TObject* object) const noexcept {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Object == object) return static_cast<int>(i);
    return -1;
}

std::string TStringList::Text() const {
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

void TStringList::SetText(std::string_view text) {
    if (text.empty()) {
        entries_.clear();
        return;
    }
    // A text inside one of the entries is copied first: the entries are overwritten below.
    const std::less_equal<const char*> notAfter;
    for (const Entry& e : entries_) {
        if (notAfter(e.Text.data(), text.data()) && notAfter(text.data(), e.Text.data() + e.Text.size())) {
            const std::string copy(text);
            SetText(copy);
            return;
        }
    }
    // Each line ends at CR LF, LF or CR. The lines are counted first, to make room once;
    // the entries there are reused, so that setting a text of similar lines allocates little.
    // Without a CR in the text, the lines end at the LFs, which memchr finds quickly.
    const bool lfOnly = std::memchr(text.data(), '\r', text.size()) == nullptr;
    auto forEachLine = [text, lfOnly](auto&& take) {
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p < end) {
            const char* q;
            if (lfOnly) {
                q = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
                if (q == nullptr) q = end;
            } else {
                q = p;
                while (q < end && *q != '\r' && *q != '\n') ++q;
            }
            take(std::string_view(p, static_cast<size_t>(q - p)));
            if (q < end && *q == '\r' && q + 1 < end && q[1] == '\n') ++q;
            p = q + 1;
        }
    };
    size_t count = 0;
    forEachLine([&count](std::string_view) { ++count; });
    try {
        entries_.resize(count);
        size_t i = 0;
        forEachLine([this, &i](std::string_view line) {
            Entry& e = entries_[i++];
            e.Text.assign(line);
            e.Object = nullptr;
        });
    } catch (...) {
        entries_.clear();
        throw;
    }
    if (sorted_) Sort();
}

std::string TStringList::CommaText() const {
    if (entries_.size() == 1 && entries_[0].Text.empty()) return "\"\"";
    std::string result;
    bool first = true;
    for (const Entry& e : entries_) {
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
    if (sorted_) Sort();
}

}  // namespace qor
