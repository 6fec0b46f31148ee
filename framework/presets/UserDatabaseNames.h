#pragma once
// What every user database shares beneath its template: the numbering of names by their trailing digit
// run (any length of run), and the order of the sorted record lists (stable, by the lower-case names).
#include "Src/Environment/String.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::userdb {

inline std::string_view bytesOf(const String& text) {
    return std::string_view(text.getText(), static_cast<std::size_t>(text.getByteLength()));
}

// A text split before its trailing run of decimal digits: "Note 07" is "Note " and "07". A text of
// digits only has an empty base; a text that ends in no digit has an empty run. Digits are single
// bytes in UTF-8, so the split works on bytes and never cuts a character.
struct NameParts {
    std::string_view base;
    std::string_view digits;
};
NameParts splitName(std::string_view text);

// Whether every byte is a decimal digit (an empty text is).
bool allDigits(std::string_view text);

// The order of digit runs by their value, of any length; leading zeros do not count.
int compareDigits(std::string_view a, std::string_view b);
struct DigitLess {
    bool operator()(const std::string& a, const std::string& b) const { return compareDigits(a, b) < 0; }
};

// The largest value among the digit runs offered, starting at 0.
class DigitMaximum {
public:
    void offer(std::string_view digits) {
        if (compareDigits(digits, max_) > 0)
            max_.assign(digits);
    }
    std::string_view get() const { return max_; }

private:
    std::string max_;
};

// base followed by (value of the digit run + 1), padded on the left with "0" to width.
String numberedName(std::string_view base, std::string_view maxDigits, std::size_t width);

// The lower-case form of a name, as String::toLower gives it: a text of plain ASCII maps its letters
// A to Z itself (the host's mapping of those characters), any other text goes to the host.
String lowerName(const String& name);

// Sorts items stably: those without a record first, then by lower-case name (lowerName, then
// operator<). Each name is lower-cased once. hasRecord(item) and nameOf(item) read an item.
template <class Item, class HasRecord, class NameOf>
void sortByLowerName(std::vector<Item>& items, HasRecord hasRecord, NameOf nameOf) {
    struct Slot {
        const String* lower; // null: no record
        std::size_t index;
    };
    std::vector<String> lowered; // reserved whole, so the slots' pointers stay put
    lowered.reserve(items.size());
    std::vector<Slot> slots;
    slots.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (hasRecord(items[i])) {
            lowered.push_back(lowerName(nameOf(items[i])));
            slots.push_back({&lowered.back(), i});
        } else {
            slots.push_back({nullptr, i});
        }
    }
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
        if (!a.lower || !b.lower)
            return !a.lower && b.lower;
        return *a.lower < *b.lower;
    });
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (const Slot& slot : slots)
        sorted.push_back(std::move(items[slot.index]));
    items.swap(sorted);
}

} // namespace kestrova::userdb
