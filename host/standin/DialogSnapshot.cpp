// A picture of an open panel for people reading what a scenario did: drawn through the recording
// drawing context and rasterised by cairo like every other drawing of the stand-in.
#include <memory>

#include "standin/DialogManager.h"
#include "standin/NativeContext.h"
#include "standin/Unicode.h"

namespace standin {

namespace {

// The UTF-16 units of a UTF-8 text (a byte that starts no character becomes U+FFFD).
hostapi::UniString utf16(const std::string& text) {
    Unicode unicode;
    hostapi::UniString out;
    const int bytes = int(text.size());
    out.units.resize(std::size_t(unicode.toUnicode(text.data(), bytes, 99, nullptr, 0)));
    unicode.toUnicode(text.data(), bytes, 99, out.units.data(), int(out.units.size()));
    return out;
}

} // namespace

bool DialogManager::snapshot(std::int16_t panelId, const std::string& path) const {
    const std::shared_ptr<DrawRecord> drawn = snapshotDrawing(panelId);
    return drawn && writePng(*drawn, path);
}

std::shared_ptr<DrawRecord> DialogManager::snapshotDrawing(std::int16_t panelId) const {
    const Panel* p = find(panelId);
    if (!p)
        return nullptr;
    auto drawn = std::make_shared<DrawRecord>();
    drawn->width = std::max(p->width, 40) + 4;
    drawn->height = std::max(p->height, 20) + 24;
    RecordingContext c(drawn);
    hostapi::TextFont font;
    font.size = 11.0;
    // Frame and title bar.
    c.FillRect(0, 0, drawn->width, 22, 200, 200, 210, 255);
    c.SetForeColor(0, 0, 0, 255);
    c.SetLineWidth(1.0);
    c.MoveTo(0.5, 0.5);
    c.LineTo(drawn->width - 0.5, 0.5);
    c.LineTo(drawn->width - 0.5, drawn->height - 0.5);
    c.LineTo(0.5, drawn->height - 0.5);
    c.LineTo(0.5, 0.5);
    c.ClipRect(2, 0, drawn->width - 4, 22);
    c.DrawPlainText(utf16(p->title), font, 6, 15, 0);
    c.ResetClip();
    const auto drawItems = [&](const std::vector<hostapi::DialogItem>& items, double dx, double dy) {
        for (const auto& i : items) {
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
            c.SetForeColor(ink, ink, ink, 255);
            c.MoveTo(l, t);
            c.LineTo(r, t);
            c.LineTo(r, b);
            c.LineTo(l, b);
            c.LineTo(l, t);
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
    drawItems(p->items, 2, 22);
    // The selected page of each tab control, inside the control's rectangle.
    for (const auto& tab : p->items) {
        if (tab.selectedPage < 1 || std::size_t(tab.selectedPage) > tab.pages.size())
            continue;
        if (const Panel* page = find(tab.pages[std::size_t(tab.selectedPage - 1)].panelId))
            drawItems(page->items, 2 + tab.rect.left, 22 + tab.rect.top + 20);
    }
    return drawn;
}

} // namespace standin
