/*
 * Draws the elements of one database view as black line work into an image and returns the record
 * of that drawing. drawView goes over the store twice: the first pass picks the elements at home
 * in the view and joins their boxes into an extent, the second paints each by its type. Between
 * the two, the extent and the wanted width fix the scale and the image height. Painter takes model
 * coordinates and sends them through Mapping, so pixel sizes appear only in ticks, labels and
 * margins.
 */
#include "standin/ViewDrawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "hostapi/Unicode.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"

namespace standin {

namespace {

constexpr double kTick = 4.0;        // pixels each way of a dimension's tick
constexpr double kLabelPoints = 9.0; // the size of part names and distances

// Plan kinds all fold to 1, so an element of one plan kind is at home in a view of another and the
// guid is not looked at; other views need the same kind and the same guid.
bool isHome(const hostapi::ElementHeader& h, const DatabaseRef& view) {
    const auto planKind = [](std::int32_t kind) { return DatabaseRegistry::isPlanKind(kind) ? 1 : kind; };
    return planKind(h.homeDatabase.kind) == planKind(view.kind) &&
           (planKind(view.kind) == 1 || h.homeDatabase.databaseGuid == view.guid);
}

// A distance in metres with three decimals, whatever the locale.
std::string metres(double value) {
    char text[64];
    // Rounds to the third decimal: 1.23456 gives 1.235.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    return std::string(text, end.ptr);
}

hostapi::UniString uni(const std::string& utf8) {
    hostapi::UniString out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask strips the length marker from the lead byte. C3 A9 has length 2: C3 & 1F is 3,
        // and (3 << 6) | 29 makes E9. The input must be well-formed UTF-8, as only the end of the
        // string is checked.
        char32_t point = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + std::size_t(k) < utf8.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
        if (point >= 0x10000) {
            point -= 0x10000;
            out.units.push_back(char16_t(0xD800 + (point >> 10)));
            out.units.push_back(char16_t(0xDC00 + (point & 0x3FF)));
        } else {
            out.units.push_back(char16_t(point));
        }
        i += std::size_t(length);
    }
    return out;
}

// Model coordinates onto the image: the extent's top left at (margin, margin), y up.
struct Mapping {
    double x0 = 0, y1 = 0, scale = 1, margin = 0;
    // With the top left at (0, 3), scale 100 and margin 4.5, the model point (2, 2) lands at
    // (204.5, 104.5).
    hostapi::Coord operator()(hostapi::Coord c) const {
        return {margin + (c.x - x0) * scale, margin + (y1 - c.y) * scale};
    }
};

class Painter {
public:
    Painter(hostapi::NativeContext& context, const Mapping& map) : context_(context), map_(map) {}

    void line(hostapi::Coord a, hostapi::Coord b) {
        const hostapi::Coord p = map_(a), q = map_(b);
        context_.MoveTo(p.x, p.y);
        context_.LineTo(q.x, q.y);
    }
    void box(const hostapi::Box& b) {
        const hostapi::Coord corners[4] = {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
        context_.BeginPolygon(false);
        const hostapi::Coord first = map_(corners[0]);
        context_.MoveTo(first.x, first.y);
        // Runs to 4 so that i % 4 leads back to the first corner and the last side is drawn.
        for (int i = 1; i <= 4; ++i) {
            const hostapi::Coord p = map_(corners[i % 4]);
            context_.LineTo(p.x, p.y);
        }
        context_.EndPolygon();
    }
    // dx and dy are pixels added after the mapping, so a label keeps its distance at every scale.
    void text(const std::string& utf8, hostapi::Coord at, double points, double dx = 0, double dy = 0) {
        const hostapi::Coord p = map_(at);
        hostapi::TextFont font;
        font.size = points;
        context_.DrawPlainText(uni(utf8), font, p.x + dx, p.y + dy, 0.0);
    }
    void tick(hostapi::Coord at) {
        const hostapi::Coord p = map_(at);
        context_.MoveTo(p.x - kTick, p.y + kTick);
        context_.LineTo(p.x + kTick, p.y - kTick);
    }
    void arc(const hostapi::ArcRecord& a, bool circle) {
        const double rx = a.radius * map_.scale, ry = a.radius * a.ratio * map_.scale;
        const hostapi::Coord c = map_(a.origin);
        const double start = circle ? 0.0 : a.beginAngle + a.mainAxisAngle;
        const double sweep = circle ? 2 * M_PI : a.endAngle - a.beginAngle;
        // The sine is subtracted because image y runs down: a start angle of a quarter turn lies
        // above the centre. A circle ignores the record's angles and makes a full turn from 0.
        context_.MoveTo(c.x + rx * std::cos(start), c.y - ry * std::sin(start));
        context_.ArcTo(c.x - rx, c.y + ry, c.x + rx, c.y - ry, start, sweep);
    }

private:
    hostapi::NativeContext& context_;
    // Only a reference is held, so the mapping must outlive the painter.
    const Mapping& map_;
};

// points is a copy, so the sorting below leaves the stored order alone.
void drawDimension(Painter& paint, const hostapi::LinearDimensionRecord& line,
                   std::vector<hostapi::DimensionPoint> points) {
    if (points.empty())
        return;
    const hostapi::Coord d = line.direction;
    const double length = std::hypot(d.x, d.y);
    // Position along the dimension's direction; a direction of zero length would divide by zero,
    // so x serves instead.
    const auto along = [&](hostapi::Coord c) { return length > 0 ? (c.x * d.x + c.y * d.y) / length : c.x; };
    std::stable_sort(points.begin(), points.end(), [&](const auto& a, const auto& b) {
        return along(a.projection) < along(b.projection);
    });
    for (const hostapi::DimensionPoint& p : points) {
        paint.line(p.position, p.projection);
        paint.tick(p.projection);
    }
    paint.line(points.front().projection, points.back().projection);
    // Labels need neighbours in order: projections at x 0, 3 and 1 are sorted to 0, 1, 3 and give
    // 1.000 and 2.000, each near the middle of its gap. A single point gets no label.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const hostapi::Coord a = points[i - 1].projection, b = points[i].projection;
        paint.text(metres(std::hypot(b.x - a.x, b.y - a.y)), {(a.x + b.x) / 2, (a.y + b.y) / 2}, kLabelPoints, 2,
                   -3);
    }
}

} // namespace

std::shared_ptr<DrawRecord> drawView(Host& host, const DatabaseRef& view, std::int32_t width) {
    ElementDatabase& db = elementAreas().elements;
    const ElementStore& store = host.model().project.elements;
    std::vector<hostapi::Guid> shown;
    hostapi::Box extent;
    for (const auto& [guid, stored] : store.elements) {
        hostapi::Box3D b;
        // An element whose box cannot be had is left out of both the extent and the drawing.
        if (!isHome(stored.record.header, view) || db.elementBox(guid, b) != 0)
            continue;
        // The first box replaces the extent outright, so its initial value never widens the
        // result.
        extent = shown.empty() ? hostapi::Box{b.xMin, b.yMin, b.xMax, b.yMax}
                               : hostapi::Box{std::min(extent.xMin, b.xMin), std::min(extent.yMin, b.yMin),
                                              std::max(extent.xMax, b.xMax), std::max(extent.yMax, b.yMax)};
        shown.push_back(guid);
    }
    if (shown.empty() || width < 1)
        return nullptr;
    // The lower bound keeps the scale finite when everything lies on one vertical line or in one
    // point.
    const double spanX = std::max(extent.xMax - extent.xMin, 1e-6), spanY = std::max(extent.yMax - extent.yMin, 1e-6);
    Mapping map;
    // Half a pixel in, so that lines along the extent's edges cover whole pixels.
    map.margin = std::floor(std::max(4.0, 0.02 * width)) + 0.5;
    // The width rules and the height follows. For width 800 the margin is 16.5; a 10 by 5 extent
    // then gets scale (800 - 33) / 10 = 76.7 and height ceil(383.5 + 33) = 417.
    map.scale = (width - 2 * map.margin) / spanX;
    map.x0 = extent.xMin;
    map.y1 = extent.yMax;
    const auto height = std::int32_t(std::ceil(spanY * map.scale + 2 * map.margin));
    const std::unique_ptr<hostapi::NativeContext> context(elementAreas().drawing.createImageContext(width, height));
    context->SetForeColor(0, 0, 0, 255);
    context->SetLineWidth(1.0);
    Painter paint(*context, map);
    for (const hostapi::Guid& guid : shown) {
        // at() relies on the store being unchanged since the first pass; a missing guid would
        // throw.
        const StoredElement& stored = store.elements.at(guid);
        const hostapi::ElementRecord& r = stored.record;
        hostapi::Box3D b;
        db.elementBox(guid, b);
        const hostapi::Box box{b.xMin, b.yMin, b.xMax, b.yMax};
        switch (r.header.typeID) {
        case hostapi::elemtype::Object: {
            const NamedBehaviour named = host.library().inheritedBehaviour(r.object.libraryPartIndex);
            // A part that supplies its own outlines is drawn by them alone; otherwise its box is
            // drawn, with the part's name when the part is found.
            if (named.outlines) {
                for (const hostapi::Box& outline : named.outlines(stored.parameters, r.object.position))
                    paint.box(outline);
                break;
            }
            paint.box(box);
            if (const StoredPart* part = host.library().part(r.object.libraryPartIndex))
                paint.text(part->documentName, {box.xMin, box.yMax}, kLabelPoints, 2, kLabelPoints + 1);
            break;
        }
        case hostapi::elemtype::Dimension:
            drawDimension(paint, r.dimension.linear,
                          stored.memo.get<hostapi::DimensionPoint>(&hostapi::ElementMemo::dimensionPoints));
            break;
        case hostapi::elemtype::Text: {
            const std::vector<char> content = stored.memo.get<char>(&hostapi::ElementMemo::textContent);
            // The text ends at the first NUL, or with the content if there is none.
            const std::string text(content.begin(), std::find(content.begin(), content.end(), '\0'));
            // Size times drawing scale over 1000 is a model length, which map.scale turns into
            // pixels: size 2.5 at 100 and 76.7 pixels per unit gives about 19.2. Results under 6
            // are raised to 6.
            const double points = std::max(6.0, r.text.size * db.drawingScale / 1000 * map.scale);
            paint.text(text, r.text.location, points);
            break;
        }
        case hostapi::elemtype::Line:
            paint.line(r.line.begin, r.line.end);
            break;
        case hostapi::elemtype::Arc:
        case hostapi::elemtype::Circle:
            paint.arc(r.arc, r.header.typeID == hostapi::elemtype::Circle);
            break;
        case hostapi::elemtype::PolyLine: {
            const std::vector<hostapi::Coord> coords = stored.memo.get<hostapi::Coord>(&hostapi::ElementMemo::coords);
            // Entry 0 is not drawn: the first segment joins entries 1 and 2, so four entries make
            // two segments and fewer than three make none.
            for (std::size_t i = 2; i < coords.size(); ++i)
                paint.line(coords[i - 1], coords[i]);
            break;
        }
        default:
            // Other types show as their box, unless it has shrunk to a point.
            if (box.xMax > box.xMin || box.yMax > box.yMin)
                paint.box(box);
            break;
        }
    }
    // The record is fetched while the context still exists; the context is destroyed only after
    // the return value is made.
    return elementAreas().drawing.lastRecord();
}

} // namespace standin
