// The stand-in's named part behaviours: what a project file's library part (or a part text) names in
// "behaviour", run for the part's placed elements in place of the part's scripts (the stand-in runs no
// GDL).
#include "standin/LibraryParts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <strings.h>
#include <utility>

namespace standin {

namespace {

const PartParameter* findParameter(const std::vector<PartParameter>& parameters, const char* name) {
    for (const PartParameter& p : parameters)
        if (strcasecmp(p.name.c_str(), name) == 0)
            return &p;
    return nullptr;
}

double numberOf(const std::vector<PartParameter>& parameters, const char* name, double fallback) {
    const PartParameter* p = findParameter(parameters, name);
    return p && !p->values.empty() ? p->values.front() : fallback;
}

// The keynote schedule's layout: with "scheduleIsSplit" its rows ("noteGuid") stand in columns of
// ⌊columnLengthReal / 0.005 + 1e-6⌋ rows (at least one), 0.06 m wide each, 0.005 m a row; without it the
// schedule is A × B. Either box hangs from the position, its top-left corner.
void keynoteSchedule(std::vector<PartParameter>& parameters, PlacedElementRun& run) {
    constexpr double kColumnWidth = 0.06;
    constexpr double kRowHeight = 0.005;
    double width = numberOf(parameters, "A", 0);
    double height = numberOf(parameters, "B", 0);
    if (numberOf(parameters, "scheduleIsSplit", 0) != 0) {
        const double length = numberOf(parameters, "columnLengthReal", 0);
        const auto perColumn = std::max<long>(1, long(std::floor(length / kRowHeight + 1e-6)));
        const PartParameter* guids = findParameter(parameters, "noteGuid");
        const long rows = guids ? guids->rows : 0;
        const long columns = (rows + perColumn - 1) / perColumn;
        width = double(columns) * kColumnWidth;
        height = double(std::min(rows, perColumn)) * kRowHeight;
    }
    run.planBox = hostapi::Box{run.position.x, run.position.y - height, run.position.x + width, run.position.y};
}

PartParameter* findParameter(std::vector<PartParameter>& parameters, const char* name) {
    for (PartParameter& p : parameters)
        if (strcasecmp(p.name.c_str(), name) == 0)
            return &p;
    return nullptr;
}

void setGrid(std::vector<PartParameter>& parameters, const char* name, std::int32_t columns,
             std::vector<double> values) {
    PartParameter* p = findParameter(parameters, name);
    if (!p)
        return;
    p->array = true;
    p->columns = columns;
    p->rows = std::int32_t(values.size()) / columns;
    p->values = std::move(values);
}

// A door or window schedule object: when "kestShowDims" is among the changed names, its four corners
// are the hotspots (model coordinates, from the position P over A × B) and one dimension line comes per
// kind "kestShowDims" shows, in row order: rough opening and overall below over the bottom corners (at
// levels 2 and 1), the shape on the left over the left corners, the sash above over the top corners.
void scheduleObjectExchange(std::vector<PartParameter>& parameters, const std::vector<std::string>& changed,
                            const hostapi::Coord& position) {
    if (std::find(changed.begin(), changed.end(), "kestShowDims") == changed.end())
        return;
    const double a = numberOf(parameters, "A", 0);
    const double b = numberOf(parameters, "B", 0);
    const double x = position.x, y = position.y;
    setGrid(parameters, "kestDimensionHotspots", 2, {x, y, x + a, y, x, y + b, x + a, y + b});
    constexpr double kLines[4][7] = {
        {4, 0, 2, 0, 2, 1, 2}, {4, 0, 1, 0, 2, 1, 2}, {1, 0, 1, 0, 2, 1, 3}, {3, 0, 1, 0, 2, 3, 4}};
    std::vector<double> lines;
    const PartParameter* shown = findParameter(std::as_const(parameters), "kestShowDims");
    for (std::int32_t row = 0; shown && row < 4 && row < shown->rows; ++row)
        if (shown->value(row, 0) != 0)
            lines.insert(lines.end(), std::begin(kLines[row]), std::end(kLines[row]));
    setGrid(parameters, "kestDimensions", 7, std::move(lines));
}

// The page layout: "nPages" pages side by side, each "pageWidth" × "pageHeight" paper millimetres at
// 1:"pageScale", from the position.
std::optional<hostapi::Box> pageLayoutBox(const std::vector<PartParameter>& parameters,
                                          const hostapi::Coord& position) {
    const double f = numberOf(parameters, "pageScale", 1) / 1000;
    const double pages = std::max(1.0, numberOf(parameters, "nPages", 1));
    return hostapi::Box{position.x, position.y, position.x + pages * numberOf(parameters, "pageWidth", 0) * f,
                        position.y + numberOf(parameters, "pageHeight", 0) * f};
}

// Per page k: the page shifted k page widths to the right, the outer-margin rectangle inside it and the
// inner-margin rectangle inside that.
std::vector<hostapi::Box> pageLayoutOutlines(const std::vector<PartParameter>& parameters,
                                             const hostapi::Coord& position) {
    const double f = numberOf(parameters, "pageScale", 1) / 1000;
    const long pages = std::max(1L, long(numberOf(parameters, "nPages", 1)));
    const double width = numberOf(parameters, "pageWidth", 0) * f;
    const double height = numberOf(parameters, "pageHeight", 0) * f;
    auto inset = [&](const hostapi::Box& b, const char* side) {
        const std::string name(side);
        return hostapi::Box{b.xMin + numberOf(parameters, (name + "LeftMargin").c_str(), 0) * f,
                            b.yMin + numberOf(parameters, (name + "BottomMargin").c_str(), 0) * f,
                            b.xMax - numberOf(parameters, (name + "RightMargin").c_str(), 0) * f,
                            b.yMax - numberOf(parameters, (name + "TopMargin").c_str(), 0) * f};
    };
    std::vector<hostapi::Box> out;
    for (long k = 0; k < pages && k < 1000; ++k) {
        const double x = position.x + double(k) * width;
        const hostapi::Box page{x, position.y, x + width, position.y + height};
        const hostapi::Box outer = inset(page, "outer");
        out.insert(out.end(), {page, outer, inset(outer, "inner")});
    }
    return out;
}

} // namespace

NamedBehaviour LibraryParts::namedBehaviour(const std::string& name) {
    NamedBehaviour named;
    if (name == "keynoteSchedule")
        named.placed = &keynoteSchedule;
    else if (name == "scheduleObject")
        named.exchange = &scheduleObjectExchange;
    else if (name == "pageLayout") {
        named.box = &pageLayoutBox;
        named.outlines = &pageLayoutOutlines;
    }
    return named;
}

} // namespace standin
