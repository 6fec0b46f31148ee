#include "standin/Modeller.h"

#include "standin/ElementDatabase.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ElementMemoParts.h"
#include "standin/Host.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace standin {

namespace {

using hostapi::Coord;
using hostapi::Coord3D;
using Contour = std::vector<Coord>;
using M = hostapi::ElementMemo;

double signedArea(const Contour& c) {
    double a = 0.0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const Coord& p = c[i];
        const Coord& q = c[(i + 1) % c.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2.0;
}

// The outline counter-clockwise, the holes clockwise, seen from above.
void orient(std::vector<Contour>& contours) {
    for (std::size_t k = 0; k < contours.size(); ++k)
        if ((signedArea(contours[k]) > 0.0) != (k == 0))
            std::reverse(contours[k].begin(), contours[k].end());
}

// The contours of a polygon memo: coordinate 0 a placeholder, each contour up to its end, its last
// coordinate repeating its first.
std::vector<Contour> contoursOf(const MemoParts& memo, char** M::*coordsMember, char** M::*endsMember) {
    const std::vector<Coord> coords = memo.get<Coord>(coordsMember);
    const std::vector<std::int32_t> ends = memo.get<std::int32_t>(endsMember);
    std::vector<Contour> contours;
    for (std::size_t k = 1; k < ends.size(); ++k) {
        const std::size_t from = std::size_t(ends[k - 1]) + 1;
        const std::size_t to = std::size_t(ends[k]);
        if (to >= coords.size() || to <= from + 1)
            continue;
        contours.emplace_back(coords.begin() + std::ptrdiff_t(from), coords.begin() + std::ptrdiff_t(to));
    }
    return contours;
}

// A prism between two height functions of the plan point: the top, the bottom and the plumb sides of
// every contour.
template <class Bottom, class Top> Body3D prism(std::vector<Contour> contours, const Bottom& bottom, const Top& top) {
    orient(contours);
    std::vector<Coord3D> vertices;
    std::vector<std::vector<std::int32_t>> below, above;
    std::vector<std::vector<std::vector<std::int32_t>>> faces;
    for (const Contour& c : contours) {
        const auto first = std::int32_t(vertices.size());
        const auto n = std::int32_t(c.size());
        for (const Coord& p : c)
            vertices.push_back({p.x, p.y, bottom(p)});
        for (const Coord& p : c)
            vertices.push_back({p.x, p.y, top(p)});
        std::vector<std::int32_t> up, down;
        for (std::int32_t i = 0; i < n; ++i) {
            up.push_back(first + n + i);
            down.push_back(first + n - 1 - i);
            const std::int32_t j = (i + 1) % n;
            faces.push_back({{first + i, first + j, first + n + j, first + n + i}});
        }
        above.push_back(up);
        below.push_back(down);
    }
    faces.push_back(above);
    faces.push_back(below);
    return Model3D::fromFaces(vertices, faces);
}

double storeyLevel(const ElementDatabase& db, std::int16_t index) {
    for (const StoreyEntry& s : db.registry().storeys)
        if (s.index == index)
            return s.level;
    return 0.0;
}

// A single-plane roof of its record over the plan contours, with holes for its skylights.
Body3D roofBody(const hostapi::ElementRecord& roof, std::vector<Contour> contours,
                const std::vector<hostapi::ElementRecord>& skylights, double level) {
    const hostapi::RoofRecord& r = roof.roof;
    const double angle = std::atan2(r.pivotEnd.y - r.pivotBegin.y, r.pivotEnd.x - r.pivotBegin.x);
    // The plane rises away from the pivot line on the side the side flag gives.
    const bool side = r.side != 0;
    const double e =
        (side && r.pitch > 1e-5) || (!side && r.pitch < -1e-5) ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    const double nx = std::sin(r.pitch) * std::cos(angle + e);
    const double ny = std::sin(r.pitch) * std::sin(angle + e);
    const double nz = std::cos(r.pitch);
    const double z0 = level + r.elevation;
    auto bottom = [&](const Coord& p) { return z0 - (nx * (p.x - r.pivotBegin.x) + ny * (p.y - r.pivotBegin.y)) / nz; };
    auto top = [&](const Coord& p) { return bottom(p) + r.thickness / nz; };
    for (const hostapi::ElementRecord& s : skylights) {
        const double a = s.opening.lengths[0], b = s.opening.lengths[1];
        const double c = std::cos(angle), si = std::sin(angle);
        const Coord o{s.opening.anchor.x, s.opening.anchor.y};
        auto at = [&](double u, double v) { return Coord{o.x + u * c - v * si, o.y + u * si + v * c}; };
        contours.push_back({at(0, 0), at(0, b), at(a, b), at(a, 0)});
    }
    return prism(std::move(contours), bottom, top);
}

} // namespace

std::vector<Body3D> Modeller::bodiesOf(const hostapi::Guid& element) const {
    const hostapi::ElementRecord* record = db_.stored(element);
    const MemoParts* memo = db_.memoParts(element);
    if (!record || !memo)
        return {};
    const double level = storeyLevel(db_, record->header.floorIndex);
    if (record->header.typeID == hostapi::elemtype::Slab) {
        std::vector<Contour> contours = contoursOf(*memo, &M::coords, &M::contourEnds);
        if (contours.empty())
            return {};
        const double top = level + record->slab.level + record->slab.topDistance;
        const double bottom = top - record->slab.thickness;
        return {prism(
            std::move(contours), [&](const Coord&) { return bottom; }, [&](const Coord&) { return top; })};
    }
    if (record->header.typeID != hostapi::elemtype::Roof)
        return {};
    if (record->roof.roofClass == 0) {
        std::vector<Contour> contours = contoursOf(*memo, &M::coords, &M::contourEnds);
        if (contours.empty())
            return {};
        std::vector<hostapi::Guid> guids;
        db_.connectedElements(element, hostapi::elemtype::Skylight, guids);
        std::vector<hostapi::ElementRecord> skylights;
        for (const hostapi::Guid& g : guids)
            if (const hostapi::ElementRecord* s = db_.stored(g))
                skylights.push_back(*s);
        return {roofBody(*record, std::move(contours), skylights, level)};
    }
    // A poly-roof: one body per plane of its decomposition, over the plane's polygon.
    class Planes : public hostapi::ElementDecomposer {
    public:
        Planes(Memory& memory, double level) : memory(memory), level(level) {}
        hostapi::Result generatePart(const hostapi::ElementPartId&, const hostapi::ElementRecord& part,
                                     const hostapi::ElementMemo& memo) override {
            MemoParts parts;
            readMemoRecord(memory, memo, hostapi::memomask::All, parts);
            std::vector<Contour> contours = contoursOf(parts, &M::coords, &M::contourEnds);
            if (!contours.empty())
                bodies.push_back(roofBody(part, std::move(contours), {}, level));
            return hostapi::err::NoError;
        }
        std::vector<Body3D> bodies;

    private:
        Memory& memory;
        double level;
    } planes(db_.memory(), level);
    db_.decompose(element, planes);
    return planes.bodies;
}

std::vector<hostapi::Guid> Modeller::elements() const {
    std::vector<hostapi::Guid> all;
    db_.listElements(hostapi::elemtype::Roof, all);
    db_.listElements(hostapi::elemtype::Slab, all);
    return all;
}

void setModellerOn(Host& host, bool on) {
    if (!on) {
        host.model3D().setModeller(nullptr, nullptr);
        return;
    }
    auto modeller = std::make_shared<Modeller>(elementAreas().elements);
    host.model3D().setModeller([modeller](const hostapi::Guid& guid) { return modeller->bodiesOf(guid); },
                               [modeller] { return modeller->elements(); });
}

} // namespace standin
