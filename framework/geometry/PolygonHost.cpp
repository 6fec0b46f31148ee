#include "geometry/PolygonHost.h"

#include "Src/Environment/HostServices.h"
#include "hostapi/ServiceTable.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace kestrova {

using hostapi::Polygon2DData;
using hostapi::Polygon2DList;

namespace {

constexpr int kIdSize = 4; // the per-vertex data: the 32-bit vertex id

hostapi::PolygonServices* library() {
    hostapi::ServiceTable* services = hostServices();
    return services ? services->polygons : nullptr;
}

void freeRecord(Polygon2DData& data) {
    if (hostapi::PolygonServices* lib = library())
        lib->freePolygon2DData(data);
    else
        data = Polygon2DData{};
}

bool isWellFormed(const Polygon2DData& d) {
    if (d.nVertices < 0 || d.nContours < 0 || d.nArcs < 0)
        return false;
    if (d.vertices.size() < std::size_t(d.nVertices) + 1 || d.contourEnds.size() < std::size_t(d.nContours) + 1 ||
        d.arcs.size() < std::size_t(d.nArcs) + 1)
        return false;
    if (d.vertexDataSize >= kIdSize &&
        d.vertexData.size() < (std::size_t(d.nVertices) + 1) * std::size_t(d.vertexDataSize))
        return false;
    int previous = 0;
    for (int c = 1; c <= d.nContours; ++c) {
        int end = d.contourEnds[std::size_t(c)];
        if (end < previous + 1 || end > d.nVertices)
            return false;
        previous = end;
    }
    return true;
}

// Converts every result record into a polygon for out (the valid ones), then frees the records.
void takeResults(Polygon2DList& results, PolyList& out) {
    for (Polygon2DData& record : results) {
        CadPolygon polygon(5, 0, true);
        if (fromPolygon2DData(record, polygon))
            out.append(new CadPolygon(polygon));
        freeRecord(record);
    }
    results.clear();
}

} // namespace

bool toPolygon2DData(const CadPolygon& polygon, Polygon2DData& data) {
    std::unique_ptr<CadPolygon> outline(polygon.clone());
    outline->orient(2, true, true);
    std::vector<const CadPolygon*> contours{outline.get()};
    if (!polygon.getFlag())
        for (int h = 0; h < polygon.getHoleCount(); ++h)
            contours.push_back(polygon.getHole(h));

    Polygon2DData record;
    record.vertices.assign(1, hostapi::Coord{});
    record.contourEnds.assign(1, 0);
    record.arcs.assign(1, hostapi::Polygon2DArc{});
    record.vertexDataSize = kIdSize;
    record.vertexData.assign(kIdSize, 0);
    record.polygonData.assign(kIdSize, 0);
    for (const CadPolygon* contour : contours) {
        int k = contour->getVertexCount();
        for (int i = 0; i <= k && k > 0; ++i) {
            const PolyPoint& v = contour->vertexAt(i);
            record.vertices.push_back(v.toCoord());
            ++record.nVertices;
            std::int32_t id = v.id;
            record.vertexData.resize(record.vertexData.size() + kIdSize);
            std::memcpy(record.vertexData.data() + std::size_t(record.nVertices) * kIdSize, &id, kIdSize);
            if (i > 0 && std::fabs(v.sweep) > kTolerance) {
                record.arcs.push_back({record.nVertices - 1, record.nVertices, v.sweep});
                ++record.nArcs;
            }
        }
        record.contourEnds.push_back(record.nVertices);
        ++record.nContours;
    }

    hostapi::PolygonServices* lib = library();
    if (lib)
        lib->initPolygon2DData(data);
    else
        data = Polygon2DData{};
    data.nVertices = record.nVertices;
    data.vertices = std::move(record.vertices);
    data.nContours = record.nContours;
    data.contourEnds = std::move(record.contourEnds);
    data.nArcs = record.nArcs;
    data.arcs = std::move(record.arcs);
    data.vertexDataSize = record.vertexDataSize;
    data.vertexData = std::move(record.vertexData);
    data.polygonData = std::move(record.polygonData);
    double inf = std::numeric_limits<double>::infinity();
    hostapi::Box box{inf, inf, -inf, -inf};
    if (lib) {
        lib->getBoundBox(data, box);
        lib->orientPolygon2DData(data);
    }
    data.status |= 7u;
    data.box = box;
    return true;
}

bool fromPolygon2DData(const Polygon2DData& data, CadPolygon& polygon) {
    polygon.deleteAll();
    polygon.setHoles(nullptr);
    if (!isWellFormed(data))
        return false;
    std::vector<double> sweeps(std::size_t(data.nVertices) + 1, 0.0);
    for (int a = 1; a <= data.nArcs; ++a) {
        const hostapi::Polygon2DArc& arc = data.arcs[std::size_t(a)];
        if (arc.endIndex >= 1 && arc.endIndex <= data.nVertices)
            sweeps[std::size_t(arc.endIndex)] = arc.arcAngle;
    }
    for (int c = 1; c <= data.nContours; ++c) {
        CadPolygon* contour = c == 1 ? &polygon : polygon.addHole(nullptr);
        for (int entry = data.contourEnds[std::size_t(c - 1)] + 2; entry <= data.contourEnds[std::size_t(c)]; ++entry) {
            std::int32_t id = 0;
            if (data.vertexDataSize >= kIdSize)
                std::memcpy(&id, data.vertexData.data() + std::size_t(entry) * std::size_t(data.vertexDataSize),
                            kIdSize);
            contour->push_back(new PolyPoint(data.vertices[std::size_t(entry)], sweeps[std::size_t(entry)], id));
        }
        contour->setClosed(true);
    }
    return polygon.isValid(false, kTolerance);
}

bool offsetEdge(const CadPolygon& polygon, PolyList& out, int edge, double distance, int contour) {
    const CadPolygon& ring = *polygon.getContour(contour);
    if (ring.getVertexCount() == 0)
        return !out.empty();
    CadPoint start = ring.vertexAt(edge - 1), end = ring.vertexAt(edge);
    Polygon2DData data;
    toPolygon2DData(polygon, data);
    int found = 0;
    for (int i = 1; i + 1 <= data.nVertices && found == 0; ++i) {
        CadPoint p(data.vertices[std::size_t(i)], 0.0), q(data.vertices[std::size_t(i + 1)], 0.0);
        if ((p.isEqual2D(start, kTolerance) && q.isEqual2D(end, kTolerance)) ||
            (p.isEqual2D(end, kTolerance) && q.isEqual2D(start, kTolerance)))
            found = i;
    }
    hostapi::PolygonServices* lib = library();
    if (found != 0 && lib) {
        Polygon2DList results;
        if (lib->offsetPolygon2DDataEdge(data, found, distance, results) == hostapi::err::NoError)
            takeResults(results, out);
        for (Polygon2DData& record : results)
            freeRecord(record);
    }
    freeRecord(data);
    return !out.empty();
}

bool resizeContour(const CadPolygon& polygon, PolyList& out, double distance) {
    Polygon2DData data;
    toPolygon2DData(polygon, data);
    if (hostapi::PolygonServices* lib = library()) {
        Polygon2DList results;
        if (lib->resizePolygon2DDataContour(data, 1, distance, results) == hostapi::err::NoError)
            takeResults(results, out);
        for (Polygon2DData& record : results)
            freeRecord(record);
    }
    freeRecord(data);
    return !out.empty();
}

bool CadPolygon::unify(const CadPolygon& other, PolyList& out) const {
    if (empty()) {
        out.append(other.clone());
        return true;
    }
    Polygon2DData first, second;
    if (!toPolygon2DData(*this, first) || !toPolygon2DData(other, second))
        return false;
    if (hostapi::PolygonServices* lib = library()) {
        Polygon2DList results;
        if (lib->unifyPolygon2DData(first, second, results) == hostapi::err::NoError)
            takeResults(results, out);
        for (Polygon2DData& record : results)
            freeRecord(record);
    }
    freeRecord(first);
    freeRecord(second);
    return !out.empty();
}

} // namespace kestrova
