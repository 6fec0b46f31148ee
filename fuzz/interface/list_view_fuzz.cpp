// Byte-driven row operations on a list view (insert, delete, resize, select a row, with any positions and
// counts), each followed by the checks: the control's row count is the host's, at most one row is
// selected, and the control's selection is the host's.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "FuzzDialogs.h"
#include "interface/InterfacePanel.h"
#include "interface/ListViewControl.h"
#include "standin/DialogManager.h"

namespace {

using kestrova::ListViewControl;

// Rows stay below a few thousand, and the rows one input inserts in all are bounded, so that one input
// stays fast; so are edits of many rows before many others (the rows edited times the rows after them):
// an edit past that bound is left out, so that a list of thousands is still filled at its end, and
// edited at its front a few dozen rows at a time.
constexpr std::int32_t MaxRows = 3000;
constexpr std::int32_t MaxWork = 3000;
constexpr std::int64_t MaxMoves = 100000;

// The rows edited at a place times the rows after it.
std::int64_t movesAt(std::int32_t at, std::int32_t n, std::int32_t count) {
    return std::int64_t(std::max(n, 0)) * std::max(count - std::clamp(at, 0, count), 0);
}

void check(bool ok) {
    if (!ok)
        std::abort();
}

standin::DialogManager& manager() {
    return fuzzhost::dialogManager();
}

// A signed 16-bit number from two bytes, spread over a little past the rows either side.
std::int32_t numberOf(const std::uint8_t* bytes) {
    return std::int16_t(std::uint16_t(bytes[0] | bytes[1] << 8)) % (MaxRows + 50);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    standin::DialogManager& d = manager();
    if (size > 4096)
        return 0;
    d.reset();
    hostapi::DialogItem item;
    item.id = 3;
    item.kind = hostapi::dgitem::ListView;
    d.defineDialog(1, {item});
    kestrova::InterfacePanel panel(1);
    if (!panel.open())
        std::abort();
    auto* view = new ListViewControl(kestrova::ControlLink(3, &panel)); // the panel owns it
    view->createItem(panel); // as the panel's opening does for the controls it makes
    const std::int16_t id = panel.getPanelId();
    std::int32_t work = 0;
    std::int64_t moves = 0;
    for (std::size_t i = 0; i + 5 <= size && work <= MaxWork; i += 5) {
        const std::int32_t a = numberOf(data + i + 1), b = numberOf(data + i + 3);
        const std::int32_t c = view->getCount();
        switch (data[i] % 5) {
        case 0:
            if (std::max(a, c) + b <= MaxRows && moves + movesAt(a == -1 ? c : a, b, c) <= MaxMoves) {
                work += std::max(a - c, 0) + std::max(b, 0);
                moves += movesAt(a == -1 ? c : a, b, c);
                view->insertRows(a, b);
            }
            break;
        case 1:
            if (moves + movesAt(a, std::min(b, c), c) <= MaxMoves) {
                moves += movesAt(a, std::min(b, c), c);
                view->deleteRows(a, b);
            }
            break;
        case 2:
            if (a >= 0 && a <= MaxRows) {
                work += std::max(a - c, 0);
                check(view->resize(std::int16_t(a), 1));
            }
            break;
        case 3:
            view->selectRow((b & 1) != 0, std::int16_t(a));
            break;
        default:
            view->deselectAll();
            break;
        }
        check(view->getCount() == d.listItemCount(id, 3));
        const std::uint16_t first = d.listSelected(id, 3, 1);
        check(first == 0 || d.listSelected(id, 3, std::uint16_t(first + 1)) == 0);
        check(view->getSelected(0) == (first == 0 ? 0xFFFF : first - 1));
    }
    return 0;
}
