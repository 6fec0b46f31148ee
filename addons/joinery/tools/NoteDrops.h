#pragma once
// Where a drop on a notes list falls. The host reports a 1-based row R (0: no row data; 0xFFFF: no drop)
// and a relation code: 2 drops into the gap before row R, any other code into the gap after it. R = 0 is
// the gap before the first row; a gap at or past the last row appends. Gaps count from 0 (before the
// first row) to the row count (after the last); the anchor of a reorder is the row just after the gap,
// the target of a move into a category the row just before it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace joinery {

struct NoteDrop {
    std::size_t gap = 0;
    // The row just after the gap; none past the last row.
    std::optional<std::size_t> anchor(std::size_t rowCount) const {
        return gap < rowCount ? std::optional<std::size_t>(gap) : std::nullopt;
    }
    // The row just before the gap; none before the first row.
    std::optional<std::size_t> target(std::size_t rowCount) const {
        return gap > 0 && gap - 1 < rowCount ? std::optional<std::size_t>(gap - 1) : std::nullopt;
    }
};

// The drop of the host's row and code over rowCount rows; none for 0xFFFF (no drop).
inline std::optional<NoteDrop> dropOnNotes(std::int32_t row, std::int16_t relation, std::size_t rowCount) {
    if (row == 0xFFFF || row < 0)
        return std::nullopt;
    std::size_t gap = row == 0 ? 0 : (relation == 2 ? std::size_t(row) - 1 : std::size_t(row));
    if (gap > rowCount)
        gap = rowCount;
    return NoteDrop{gap};
}

// The list with the dragged keys moved before the anchor, in their dragged order; at the end for a null
// anchor or one that was dragged itself.
template <class List, class Key> List reorderNotes(List list, const List& dragged, const Key& anchor) {
    for (const Key& key : dragged)
        if (auto found = std::find(list.begin(), list.end(), key); found != list.end())
            list.erase(found);
    auto place = std::find(list.begin(), list.end(), anchor);
    if (anchor.isNull() || std::find(dragged.begin(), dragged.end(), anchor) != dragged.end())
        place = list.end();
    list.insert(place, dragged.begin(), dragged.end());
    return list;
}

} // namespace joinery
