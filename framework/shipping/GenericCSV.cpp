/*
 * Hands out proxies through which each CSV record and field is written straight into nested
 * vectors. A proxy holds a pointer into its vector, so appending another row or field may move the
 * storage and leave earlier proxies dangling.
 */
#include "shipping/GenericCSV.h"

#include <map>

namespace kestrova {

Shipping* GenericCSVRow::createItem() {
    fields.emplace_back();
    return new CSVTypeProxy<String>(&fields.back());
}

Shipping* GenericCSVRow::makeItem(std::uint64_t index) {
    if (index >= fields.size())
        return nullptr;
    return new CSVTypeProxy<String>(&fields[static_cast<std::size_t>(index)]);
}

int GenericCSVRow::indexOf(const String& text) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}

Shipping* GenericCSV::createItem() {
    rows.emplace_back();
    return new CSVArrayProxy(&rows.back());
}

Shipping* GenericCSV::makeItem(std::uint64_t index) {
    if (index >= rows.size())
        return nullptr;
    return new CSVArrayProxy(&rows[static_cast<std::size_t>(index)]);
}

// Tallies rows by width and takes the commonest. Up to two rows with fewer than two fields are
// ignored; a third gives 0, as do four different widths. Widths 5, 5, 3, 1 tally as {3:1, 5:2} and
// give 5.
std::uint64_t GenericCSV::getColumnCount() const {
    std::map<std::uint64_t, std::uint64_t> tally;
    int shortRows = 0;
    for (const GenericCSVRow& row : rows) {
        if (row.fields.size() < 2) {
            if (++shortRows > 2)
                return 0;
            continue;
        }
        ++tally[row.fields.size()];
    }
    if (tally.empty() || tally.size() > 3)
        return 0;
    std::uint64_t best = 0;
    std::uint64_t bestTally = 0;
    for (const auto& [count, n] : tally) { // ascending counts: the first of equal tallies wins
        if (n > bestTally) {
            best = count;
            bestTally = n;
        }
    }
    return best;
}

} // namespace kestrova
