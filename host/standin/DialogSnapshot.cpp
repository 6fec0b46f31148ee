// A picture of an open panel for people reading what a scenario did: drawn through the recording
// drawing context and rasterised by cairo like every other drawing of the stand-in.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "hostapi/Resources.h"
#include "standin/DialogManager.h"
#include "standin/ImageLibrary.h"
#include "standin/NativeContext.h"
#include "standin/Unicode.h"

namespace standin {

namespace {

// The UTF-16 units of a UTF-8 text (a byte that starts no character becomes U+FFFD).
hostapi::UniString utf16(const std::string& text) {
    // The first call has no buffer and only measures. Its result sizes the units, and the second
    // call fills them.
    Unicode unicode;
    hostapi::UniString out;
    const int bytes = int(text.size());
    out.units.resize(std::size_t(unicode.toUnicode(text.data(), bytes, 99, nullptr, 0)));
    unicode.toUnicode(text.data(), bytes, 99, out.units.data(), int(out.units.size()));
    return out;
}

// Also the largest icon edge: icons are cut to 16 by 16 pixels, and the text after one moves right
// by 18.
constexpr int RowHeight = 16;
constexpr int Indent = 14;

// The icon resource of the module as pixels, decoded once per snapshot; null when it has none.
const hostapi::HostImage* iconOf(const hostapi::ResourceModule* module, std::int16_t id,
                                 std::map<std::int16_t, std::unique_ptr<hostapi::HostImage>>& decoded) {
    if (!module || id == 0)
        return nullptr;
    auto found = decoded.find(id);
    if (found == decoded.end()) {
        // A failed search is stored too, as a null pointer, so an id without an icon is searched
        // for only once per snapshot.
        std::unique_ptr<hostapi::HostImage> image;
        // An entry that matches but yields no image does not end the search; a later entry with
        // the same id can still supply one.
        for (std::uint32_t i = 0; i < module->count && !image; ++i) {
            const hostapi::ResourceEntry& e = module->entries[i];
            if (e.type == hostapi::IconResourceType && e.id == id)
                image = decodeImage(e.data, e.size);
        }
        found = decoded.emplace(id, std::move(image)).first;
    }
    // The map keeps ownership, so the pointer is good for as long as the map lives; later
    // insertions do not move the image.
    return found->second.get();
}

// A user item's drawing into the snapshot at the item's place, inside its rectangle: each call moved by
// (dx, dy), a clearing as a white fill of the item.
void appendItemDrawing(RecordingContext& c, const DrawRecord& drawing, double l, double t, double r, double b) {
    c.ClipRect(l, t, r - l, b - t);
    auto& calls = c.record()->calls;
    // Each call is taken by copy because its arguments are shifted below, while the item's own
    // record must stay as it is.
    for (DrawCall call : drawing.calls) {
        std::vector<double>& a = call.args;
        if (call.name == "Clear") {
            c.FillRect(l, t, r - l, b - t, 255, 255, 255, 255);
            continue;
        }
        if (call.name == "ClipRect" || call.name == "ResetClip")
            continue; // the item's own clip would widen the item's
        const bool corners = call.name == "ArcTo";
        // These calls carry one point in their first two arguments. For FillRect the width and
        // height follow and must not be moved, whereas ArcTo has two points and needs both
        // shifted.
        const bool point =
            call.name == "MoveTo" || call.name == "LineTo" || call.name == "FillRect" || call.name == "DrawPlainText";
        // Calls of other names, and calls with too few arguments, are passed on unmoved; the size
        // tests keep the indexing within the arguments.
        if ((point && a.size() >= 2) || (corners && a.size() >= 4)) {
            a[0] += l;
            a[1] += t;
            if (corners) {
                a[2] += l;
                a[3] += t;
            }
        }
        calls.push_back(std::move(call));
    }
    c.ResetClip();
}

} // namespace

// False when the panel is not found, and then nothing is written; otherwise the outcome of
// writePng().
bool DialogManager::snapshot(std::int16_t panelId, const std::string& path) const {
    const std::shared_ptr<DrawRecord> drawn = snapshotDrawing(panelId);
    return drawn && writePng(*drawn, path);
}

// Builds the record in painting order, as later calls cover earlier ones: frame and title, the
// panel's own items, then the selected tab pages over their controls. Null when the panel is not
// found.
std::shared_ptr<DrawRecord> DialogManager::snapshotDrawing(std::int16_t panelId) const {
    const Panel* p = find(panelId);
    if (!p)
        return nullptr;
    auto drawn = std::make_shared<DrawRecord>();
    // Room for a 2 unit border and the 22 unit title bar: a panel of 300 by 200 gives 304 by 224,
    // and one of 10 by 10 is raised to the minimum and gives 44 by 44.
    drawn->width = std::max(p->width, 40) + 4;
    drawn->height = std::max(p->height, 20) + 24;
    RecordingContext c(drawn);
    hostapi::TextFont font;
    font.size = 11.0;
    // Frame and title bar.
    c.FillRect(0, 0, drawn->width, 22, 200, 200, 210, 255);
    c.SetForeColor(0, 0, 0, 255);
    c.SetLineWidth(1.0);
    // A line one unit wide centred on a half coordinate fills exactly one row of pixels; on a
    // whole coordinate it would be spread over two.
    c.MoveTo(0.5, 0.5);
    c.LineTo(drawn->width - 0.5, 0.5);
    c.LineTo(drawn->width - 0.5, drawn->height - 0.5);
    c.LineTo(0.5, drawn->height - 0.5);
    c.LineTo(0.5, 0.5);
    c.ClipRect(2, 0, drawn->width - 4, 22);
    c.DrawPlainText(utf16(p->title), font, 6, 15, 0);
    c.ResetClip();
    // Declared outside the lambdas so that trees and pop-ups, on the panel and on its tab pages,
    // share the decoded icons.
    std::map<std::int16_t, std::unique_ptr<hostapi::HostImage>> icons;
    // The items of a tree view inside its rectangle, as the user sees them: one row per item whose
    // parents are all expanded, indented by depth, a box with "+" or "-" before an item with children,
    // the item's icon, then its text in its colour and style.
    const auto drawTree = [&](const Panel& panel, const hostapi::DialogItem& i, double l, double t, double r,
                              double b) {
        const auto at = trees_.find({panel.id, i.id});
        if (at == trees_.end() || !i.visible)
            return;
        const TreeView& tree = at->second;
        double y = t + 2;
        // Depth-first walk with an explicit stack of item id and depth. Siblings are pushed in
        // reverse so that the first is popped first: with A (expanded, children A1 and A2) and B
        // at the top, the rows come out as A, A1, A2, B.
        std::vector<std::pair<std::int32_t, int>> stack;
        for (auto top = tree.top.rbegin(); top != tree.top.rend(); ++top)
            stack.emplace_back(*top, 0);
        // Only whole rows are drawn. In a rectangle 50 units high the rows start at 2, 18 and 34,
        // and the third ends exactly at the bottom edge.
        while (!stack.empty() && y + RowHeight <= b) {
            const auto [id, depth] = stack.back();
            stack.pop_back();
            // Relies on each id listed in top or in children having its entry in items.
            const TreeItem& item = tree.items.at(id);
            const double x = l + 3 + depth * Indent;
            // A row indented past the right edge draws nothing, but it still takes up its height
            // and its children are still visited.
            if (x + 12 < r) {
                c.SetForeColor(120, 120, 120, 255);
                if (!item.children.empty()) {
                    const double bx = x + 0.5, by = y + 4.5;
                    c.MoveTo(bx, by);
                    c.LineTo(bx + 8, by);
                    c.LineTo(bx + 8, by + 8);
                    c.LineTo(bx, by + 8);
                    c.LineTo(bx, by);
                    c.MoveTo(bx + 2, by + 4);
                    c.LineTo(bx + 6, by + 4);
                    // The horizontal stroke is there in both states; the vertical one turns the
                    // minus of an expanded item into a plus.
                    if (!item.expanded) {
                        c.MoveTo(bx + 4, by + 2);
                        c.LineTo(bx + 4, by + 6);
                    }
                }
                double textX = x + 12;
                if (const hostapi::HostImage* icon = iconOf(panel.module, item.icon, icons)) {
                    const hostapi::PixMap& px = icon->pixels;
                    for (int py = 0; py < std::min(px.height, RowHeight); ++py)
                        for (int pxl = 0; pxl < std::min(px.width, RowHeight); ++pxl) {
                            // Four bytes per pixel, rows without padding: with a width of 20,
                            // column 3 of row 2 starts at byte (2 * 20 + 3) * 4 = 172.
                            const std::uint8_t* rgba = &px.pixels[(std::size_t(py) * px.width + pxl) * 4];
                            // Transparency is reduced to yes or no: pixels with alpha below 128
                            // are left out and the others painted opaque. No clip is set here, so
                            // pixels beyond the right edge are skipped by hand.
                            if (rgba[3] >= 128 && textX + pxl < r)
                                c.FillRect(std::floor(textX) + pxl, std::floor(y) + py, 1, 1, rgba[0], rgba[1], rgba[2],
                                           255); // whole pixels
                        }
                    textX += RowHeight + 2;
                }
                if (textX < r) {
                    hostapi::TextFont itemFont = font;
                    // The item's style is compared as a whole value and not bit by bit: 48 gives
                    // 4, not 1 and 2 combined. Any other value gives plain text.
                    itemFont.style = item.style == 16 ? 1 : item.style == 32 ? 2 : item.style == 48 ? 4 : 0;
                    // Painted before the text, which it would otherwise cover. The width is held
                    // at zero when less than one unit is left.
                    if (item.selected)
                        c.FillRect(textX - 1, y + 1, std::max(0.0, r - textX - 1), RowHeight - 1, 200, 215, 240, 255);
                    // Only the upper byte of each 16-bit component is kept: 0x8000 becomes 0x80.
                    c.SetForeColor(std::uint8_t(item.colour[0] >> 8), std::uint8_t(item.colour[1] >> 8),
                                   std::uint8_t(item.colour[2] >> 8), 255);
                    c.DrawPlainText(utf16(item.text), itemFont, textX, y + 12, 0);
                }
            }
            y += RowHeight;
            // A collapsed item hides its whole subtree, even where items further down are marked
            // expanded.
            if (item.expanded)
                for (auto child = item.children.rbegin(); child != item.children.rend(); ++child)
                    stack.emplace_back(*child, depth + 1);
        }
    };
    // Draws a panel's items with the panel's origin at (dx, dy). The edges are pulled in by half a
    // unit: with dx = 2, an item from 10 to 50 is framed from 12.5 to 51.5.
    const auto drawItems = [&](const Panel& panel, double dx, double dy) {
        for (const auto& i : panel.items) {
            const double l = dx + i.rect.left + 0.5, t = dy + i.rect.top + 0.5;
            const double r = dx + i.rect.right - 0.5, b = dy + i.rect.bottom - 0.5;
            const std::uint8_t ink = i.enabled ? 0 : 160;
            if (!i.visible) {
                // Hidden items: corner marks only.
                c.SetForeColor(190, 190, 190, 255);
                c.MoveTo(l, t);
                c.LineTo(l + 4, t);
                c.MoveTo(r, b);
                c.LineTo(r - 4, b);
                continue;
            }
            // Set again for each item, because trees and user drawings leave their own colour
            // behind. Pop-up texts and labels below are drawn in this ink as well.
            c.SetForeColor(ink, ink, ink, 255);
            c.MoveTo(l, t);
            c.LineTo(r, t);
            c.LineTo(r, b);
            c.LineTo(l, b);
            c.LineTo(l, t);
            if (i.kind == hostapi::dgitem::TreeView) {
                drawTree(panel, i, l, t, r, b);
                continue;
            }
            // With no callback set, or when it returns null, the item falls through to the plain
            // label below.
            if (i.kind == hostapi::dgitem::UserItem && userItemDrawing)
                if (const std::shared_ptr<DrawRecord> drawing = userItemDrawing(panel.id, i.id)) {
                    // The added half makes the origin whole again, so the recorded coordinates
                    // keep their position relative to the pixel grid, one unit inside the frame.
                    appendItemDrawing(c, *drawing, l + 0.5, t + 0.5, r, b);
                    continue;
                }
            if (i.kind == hostapi::dgitem::PopUp) {
                // The chosen entry as set: its icon, then its text in its style.
                const auto at = popUps_.find({panel.id, i.id});
                // The selection counts from 1. With 0, or a number past the last entry, the item
                // gets the ordinary label instead.
                if (at != popUps_.end() && at->second.selected >= 1 &&
                    at->second.selected <= at->second.entries.size()) {
                    const PopUpEntry& entry = at->second.entries[at->second.selected - 1];
                    double textX = l + 3;
                    c.ClipRect(l + 1, t + 1, r - l - 2, b - t - 2);
                    if (const hostapi::HostImage* icon = iconOf(panel.module, entry.icon, icons)) {
                        const hostapi::PixMap& px = icon->pixels;
                        for (int py = 0; py < std::min(px.height, RowHeight); ++py)
                            for (int pxl = 0; pxl < std::min(px.width, RowHeight); ++pxl) {
                                const std::uint8_t* rgba = &px.pixels[(std::size_t(py) * px.width + pxl) * 4];
                                // The text position lies on a half coordinate; rounding it down
                                // puts each icon pixel on exactly one pixel of the picture.
                                if (rgba[3] >= 128)
                                    c.FillRect(std::floor(textX) + pxl, std::floor(t + 1) + py, 1, 1, rgba[0], rgba[1],
                                               rgba[2], 255);
                            }
                        textX += RowHeight + 2;
                    } else if (entry.icon < 0) {
                        // A host icon: a small filled mark in its place.
                        c.FillRect(textX, t + 4, 8, 8, 90, 90, 90, 255);
                        textX += 12;
                    }
                    hostapi::TextFont entryFont = font;
                    // Keeps the three lowest style bits: 9 becomes 1.
                    entryFont.style = entry.style & 7;
                    c.DrawPlainText(utf16(entry.text), entryFont, textX, t + 13, 0);
                    c.ResetClip();
                    continue;
                }
            }
            // Tabs show their page number in place of their text. Elsewhere a value other than
            // zero is appended with its fraction cut off: "Width" with 2.7 reads "Width [2]".
            std::string label = i.text;
            if (i.kind == hostapi::dgitem::TabControl || i.kind == hostapi::dgitem::SimpleTab)
                label = "page " + std::to_string(i.selectedPage);
            else if (i.value != 0.0)
                label += " [" + std::to_string(static_cast<long long>(i.value)) + "]";
            // The text stays inside the item's frame.
            c.ClipRect(l + 1, t + 1, r - l - 2, b - t - 2);
            c.DrawPlainText(utf16(label), font, l + 3, t + 13, 0);
            c.ResetClip();
        }
    };
    drawItems(*p, 2, 22);
    // The selected page of each tab control, inside the control's rectangle.
    for (const auto& tab : p->items) {
        // Pages count from 1. Items without pages fail the second test, so the kind of item need
        // not be checked.
        if (tab.selectedPage < 1 || std::size_t(tab.selectedPage) > tab.pages.size())
            continue;
        // A page is a panel of its own, placed 20 units below the control's top: a control at (10,
        // 30) puts the page's origin at (12, 72). Tab controls on that page show their label, but
        // their own pages are not drawn.
        if (const Panel* page = find(tab.pages[std::size_t(tab.selectedPage - 1)].panelId))
            drawItems(*page, 2 + tab.rect.left, 22 + tab.rect.top + 20);
    }
    return drawn;
}

} // namespace standin
