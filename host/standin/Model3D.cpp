/*
 * Builds 3D bodies from face lists and keeps them in a 1-based component list, which is answered
 * one record at a time or exported whole as a ModelerAPI model. Fixture bodies are appended with
 * their element's index range; bodies of other elements are made by the modeller when element info
 * or an export asks for them. A reader asks for an element's range, then reads a body record,
 * which selects the body, then that body's polygons, edges, vertices and vectors by index. The
 * part reads depend on that order, because they answer from the records kept for the last body
 * read.
 */
#include "standin/Model3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "standin/Host.h"

namespace standin {

namespace {

using hostapi::Coord3D;
using hostapi::Result;
namespace err = hostapi::err;
namespace component3d = hostapi::component3d;

// A zero vector comes back unchanged instead of being divided by its length, so a degenerate loop
// ends up with a zero normal rather than NaNs.
hostapi::Vector3D unit(const hostapi::Vector3D& v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0 ? hostapi::Vector3D{v.x / length, v.y / length, v.z / length} : v;
}

// Newell's normal of a vertex loop.
hostapi::Vector3D loopNormal(const std::vector<Coord3D>& vertices, const std::vector<std::int32_t>& loop) {
    // Summing over the edges uses the whole loop, so collinear or slightly non-planar corners do
    // no harm. The unit square (0,0), (1,0), (1,1), (0,1) at z = 0 sums to n.z = 2, twice its
    // area, and becomes (0, 0, 1); the reverse order gives (0, 0, -1).
    hostapi::Vector3D n;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Coord3D& a = vertices[std::size_t(loop[i])];
        const Coord3D& b = vertices[std::size_t(loop[(i + 1) % loop.size()])];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return unit(n);
}

// Directions must not be moved, so the translation entries 3, 7 and 11 are left out. The result is
// not normalised again: a matrix that scales also changes the length.
hostapi::Vector3D rotated(const hostapi::TransformMatrix& t, const hostapi::Vector3D& v) {
    return {t.tmx[0] * v.x + t.tmx[1] * v.y + t.tmx[2] * v.z, t.tmx[4] * v.x + t.tmx[5] * v.y + t.tmx[6] * v.z,
            t.tmx[8] * v.x + t.tmx[9] * v.y + t.tmx[10] * v.z};
}

} // namespace

// The matrix is three rows of four, with the translation last in each row (entries 3, 7 and 11).
Coord3D Body3D::transformed(const Coord3D& v) const {
    const double* m = transform.tmx;
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3], m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7],
            m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11]};
}

Body3D Model3D::fromFaces(const std::vector<Coord3D>& vertices,
                          const std::vector<std::vector<std::vector<std::int32_t>>>& faces, bool solid) {
    Body3D body;
    body.vertices = vertices;
    body.status = solid ? 1 : 0;
    // The edges by their (low, high) vertex pair in an open-addressed table of 1-based edge numbers (0:
    // free), sized for every corner of every loop: an element's bodies are made anew for each model read.
    std::size_t corners = 0;
    for (const auto& face : faces)
        for (const auto& loop : face)
            corners += loop.size();
    // A power of two lets the probe wrap with a mask, and at least twice the corners keeps the
    // table at most half full, so a search is sure to meet a free slot and end. A cube has 24
    // corners, so the size goes 16, 32, 64 for its 12 edges.
    std::size_t slots = 16;
    while (slots < 2 * corners)
        slots *= 2;
    std::vector<std::int32_t> edgeOf(slots, 0);
    body.edges.reserve(corners);
    // Gives the slot that holds the pair's edge, or the free slot where it belongs. The caller
    // must store the new edge's number through the reference, or the next search for the pair
    // would miss it.
    auto edgeSlot = [&](std::int32_t low, std::int32_t high) -> std::int32_t& {
        const std::uint64_t hash =
            (std::uint64_t(std::uint32_t(low)) << 32 | std::uint32_t(high)) * 0x9E3779B97F4A7C15u;
        for (std::size_t at = std::size_t(hash >> 32) & (slots - 1);; at = (at + 1) & (slots - 1)) {
            std::int32_t& slot = edgeOf[at];
            if (slot == 0)
                return slot;
            const Body3D::Edge& edge = body.edges[std::size_t(slot - 1)];
            // The pair is 0-based while stored edges have 1-based vertices in the direction first
            // met, hence the + 1 and the comparison by low and high.
            if (std::min(edge.vertex1, edge.vertex2) == low + 1 && std::max(edge.vertex1, edge.vertex2) == high + 1)
                return slot;
        }
    };
    // Directions rounded to 1e-9, so that equal normals share one vector: hashed, since a curved body has
    // as many directions as faces.
    using Direction = std::tuple<long long, long long, long long>;
    struct DirectionHash {
        std::size_t operator()(const Direction& d) const {
            const std::uint64_t h = (std::uint64_t(std::get<0>(d)) * 0x9E3779B97F4A7C15u) ^
                                    (std::uint64_t(std::get<1>(d)) * 0xC2B2AE3D27D4EB4Fu) ^
                                    (std::uint64_t(std::get<2>(d)) * 0x165667B19E3779F9u);
            return std::size_t(h ^ (h >> 29));
        }
    };
    std::unordered_map<Direction, std::int32_t, DirectionHash> vectorOf;
    vectorOf.reserve(faces.size());
    // Rounding to integers also makes 0.0 and -0.0 the same key, which matters because the
    // opposite direction is looked up by negating the components.
    auto key = [](const hostapi::Vector3D& v) {
        return std::make_tuple(std::llround(v.x * 1e9), std::llround(v.y * 1e9), std::llround(v.z * 1e9));
    };
    body.polygons.reserve(faces.size());
    for (const auto& face : faces) {
        Body3D::Polygon polygon;
        // One separator goes between two contours, so their number is one less than the contours:
        // a square face with a square hole needs 4 + 4 + 1 = 9 entries.
        std::size_t entries = face.empty() ? 0 : face.size() - 1;
        for (const auto& loop : face)
            entries += loop.size();
        polygon.edges.reserve(entries);
        for (std::size_t c = 0; c < face.size(); ++c) {
            // Edge numbers start at 1, so 0 can't be mistaken for an edge.
            if (c > 0)
                polygon.edges.push_back(0);
            const auto& loop = face[c];
            for (std::size_t i = 0; i < loop.size(); ++i) {
                // The modulo closes the loop: the last corner is joined to the first, so a loop
                // must not repeat its first vertex at the end.
                const std::int32_t a = loop[i], b = loop[(i + 1) % loop.size()];
                const auto pair = std::minmax(a, b);
                std::int32_t& found = edgeSlot(pair.first, pair.second);
                if (found == 0) {
                    body.edges.push_back({a + 1, b + 1, 0, 1});
                    found = std::int32_t(body.edges.size());
                }
                const Body3D::Edge& edge = body.edges[std::size_t(found - 1)];
                // The sign tells whether the polygon runs along the stored edge or against it. In
                // a cube the bottom loop 0, 3, 2, 1 makes edge 4 from vertex 2 to vertex 1; the
                // side loop 0, 1, 5, 4 later walks it from 1 to 2 and so gets -4.
                polygon.edges.push_back(edge.vertex1 == a + 1 ? found : -found);
            }
        }
        // Just the outline counts here; a hole runs the other way and would subtract from the sum.
        const hostapi::Vector3D normal = loopNormal(vertices, face.front());
        // The same direction is tried before the opposite one, and a new vector is stored
        // unrounded. A cube's bottom makes vector 1 and its top takes -1, so its six faces share
        // three vectors.
        if (auto same = vectorOf.find(key(normal)); same != vectorOf.end()) {
            polygon.normal = same->second;
        } else if (auto opposite = vectorOf.find(key({-normal.x, -normal.y, -normal.z})); opposite != vectorOf.end()) {
            polygon.normal = -opposite->second;
        } else {
            body.vectors.push_back(normal);
            polygon.normal = std::int32_t(body.vectors.size());
            vectorOf.emplace(key(normal), polygon.normal);
        }
        body.polygons.push_back(std::move(polygon));
    }
    return body;
}

// Vertices 0 to 3 are the bottom square and 4 to 7 the top one in the same order, so vertex i + 4
// lies above vertex i. The face lists rely on this numbering.
Body3D Model3D::cube(const Coord3D& c, double s) {
    std::vector<Coord3D> v;
    for (double z : {0.0, s})
        for (auto [x, y] : {std::pair{0.0, 0.0}, {s, 0.0}, {s, s}, {0.0, s}})
            v.push_back({c.x + x, c.y + y, c.z + z});
    return fromFaces(v,
                     {{{0, 3, 2, 1}}, {{4, 5, 6, 7}}, {{0, 1, 5, 4}}, {{1, 2, 6, 5}}, {{2, 3, 7, 6}}, {{3, 0, 4, 7}}});
}

// Vertices 0 to 7 are the box, 8 to 11 the pocket's rim at height 4 and 12 to 15 its floor at
// height 2. The rim is the top face's second contour, listed in reverse as a hole, and the four
// pocket walls are wound to face into the pocket, which is outside the solid.
Body3D Model3D::boxWithPocket() {
    std::vector<Coord3D> v;
    for (double z : {0.0, 4.0})
        for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
            v.push_back({x, y, z});
    for (double z : {4.0, 2.0})
        for (auto [x, y] : {std::pair{1.0, 1.0}, {3.0, 1.0}, {3.0, 3.0}, {1.0, 3.0}})
            v.push_back({x, y, z});
    return fromFaces(v, {{{0, 3, 2, 1}},
                         {{4, 5, 6, 7}, {8, 11, 10, 9}},
                         {{0, 1, 5, 4}},
                         {{1, 2, 6, 5}},
                         {{2, 3, 7, 6}},
                         {{3, 0, 4, 7}},
                         {{8, 9, 13, 12}},
                         {{9, 10, 14, 13}},
                         {{10, 11, 15, 14}},
                         {{11, 8, 12, 15}},
                         {{12, 13, 14, 15}}});
}

// Needs at least two stacks, since the pole triangles are built on the first and the last ring.
// There are stacks - 1 rings, so 4 stacks and 6 slices give 2 + 3 * 6 = 20 vertices and 24 faces.
Body3D Model3D::sphere(double radius, std::int32_t stacks, std::int32_t slices) {
    // Vertex 0 the south pole, then the rings from south to north, the north pole last.
    std::vector<Coord3D> v{{0.0, 0.0, -radius}};
    for (std::int32_t i = 1; i < stacks; ++i) {
        const double phi = -std::numbers::pi / 2 + std::numbers::pi * i / stacks;
        for (std::int32_t j = 0; j < slices; ++j) {
            const double theta = 2 * std::numbers::pi * j / slices;
            v.push_back({radius * std::cos(phi) * std::cos(theta), radius * std::cos(phi) * std::sin(theta),
                         radius * std::sin(phi)});
        }
    }
    const std::int32_t north = std::int32_t(v.size());
    v.push_back({0.0, 0.0, radius});
    // Rings count from 1 because vertex 0 is the pole, and the modulo leads the last slice back to
    // the first: with 6 slices, ring(2, 6) is 1 + 6 + 0 = 7, the same as ring(2, 0).
    auto ring = [&](std::int32_t i, std::int32_t j) { return 1 + (i - 1) * slices + (j % slices); };
    std::vector<std::vector<std::vector<std::int32_t>>> faces;
    // The southern triangles take the ring backwards and the northern ones forwards, so that both
    // face outwards.
    for (std::int32_t j = 0; j < slices; ++j)
        faces.push_back({{0, ring(1, j + 1), ring(1, j)}});
    for (std::int32_t i = 1; i + 1 < stacks; ++i)
        for (std::int32_t j = 0; j < slices; ++j)
            faces.push_back({{ring(i, j), ring(i, j + 1), ring(i + 1, j + 1), ring(i + 1, j)}});
    for (std::int32_t j = 0; j < slices; ++j)
        faces.push_back({{ring(stacks - 1, j), ring(stacks - 1, j + 1), north}});
    Body3D body = fromFaces(v, faces);
    body.status = 3; // solid, curved
    return body;
}

void Model3D::setElementBodies(const hostapi::Guid& element, std::vector<Body3D> bodies) {
    ElementBodies entry;
    entry.guid = element;
    // The range is taken around the append. With no bodies, last ends one below first: elementInfo
    // passes over such an entry, yet it still counts as a fixture and keeps the modeller away from
    // the element.
    entry.first = std::int32_t(bodies_.size()) + 1;
    for (auto& b : bodies)
        bodies_.push_back(std::move(b));
    entry.last = std::int32_t(bodies_.size());
    elements_.push_back(entry);
}

void Model3D::setElementRecords(const hostapi::Guid& element, std::int32_t first, std::int32_t last,
                                std::vector<BodyRecords3D> bodies) {
    for (auto& b : bodies) {
        // The empty body holds the place in the list, so that the index under which the records
        // are filed is the body's component index and later bodies keep counting from there.
        bodies_.emplace_back();
        records_.emplace(std::int32_t(bodies_.size()), std::move(b));
    }
    recordElements_.push_back({element, first, last});
}

Result Model3D::elementInfo(const hostapi::Guid& element, hostapi::Element3DInfo& info) {
    // Ranges given with records are answered first and unchecked, so they may point past the
    // component list; readBody then refuses the indices that do.
    for (const auto& e : recordElements_)
        if (e.guid == element) {
            info.firstBody = e.first;
            info.lastBody = e.last;
            return err::NoError;
        }
    for (const auto& e : elements_)
        if (e.guid == element && e.last >= e.first) {
            info.firstBody = e.first;
            info.lastBody = e.last;
            return err::NoError;
        }
    // An element that has a fixture entry, even an empty one, is not handed to the modeller. For
    // the others the bodies are made anew at each call, so the range can differ from the one
    // answered before.
    if (modeller_ && !hasFixtureBodies(element))
        if (const ElementBodies* made = makeBodies(element)) {
            info.firstBody = made->first;
            info.lastBody = made->last;
            return err::NoError;
        }
    return err::NoData;
}

BodyRecords3D Model3D::records(const Body3D& b) {
    BodyRecords3D records;
    hostapi::BodyComponent& r = records.body;
    r.polygonCount = std::int32_t(b.polygons.size());
    r.edgeCount = std::int32_t(b.edges.size());
    r.vertexCount = std::int32_t(b.vertices.size());
    r.status = b.status;
    r.pen = b.pen;
    r.material = b.material;
    r.transform = b.transform;
    for (std::size_t i = 0; i < b.vertices.size(); ++i) {
        const Coord3D p = b.transformed(b.vertices[i]);
        // Narrowed before comparing, so the minimum and maximum are chosen among the float values
        // that the record really holds.
        const float x = float(p.x), y = float(p.y), z = float(p.z);
        if (i == 0 || x < r.xMin)
            r.xMin = x;
        if (i == 0 || y < r.yMin)
            r.yMin = y;
        if (i == 0 || z < r.zMin)
            r.zMin = z;
        if (i == 0 || x > r.xMax)
            r.xMax = x;
        if (i == 0 || y > r.yMax)
            r.yMax = y;
        if (i == 0 || z > r.zMax)
            r.zMax = z;
    }
    // The polygon edges of the body are the polygons' lists one after the other.
    for (const auto& p : b.polygons) {
        // Ranges are 1-based and inclusive, and the 0 separators count as entries. In the box with
        // a pocket the bottom takes 1 to 4, the top with its hole 5 to 13 and the next side 14 to
        // 17.
        const std::int32_t first = std::int32_t(records.polygonEdges.size()) + 1;
        records.polygons.push_back({first, first + std::int32_t(p.edges.size()) - 1, p.normal, p.status, p.material});
        for (std::int32_t edge : p.edges)
            records.polygonEdges.push_back({edge});
    }
    for (const Body3D::Edge& e : b.edges)
        records.edges.push_back({e.vertex1, e.vertex2, e.status, e.pen});
    // Vertices go out untransformed, unlike the box above; the reader applies the transformation
    // from the body record.
    for (const Coord3D& v : b.vertices)
        records.vertices.push_back({v.x, v.y, v.z});
    for (const hostapi::Vector3D& v : b.vectors)
        records.vectors.push_back({v.x, v.y, v.z});
    return records;
}

Result Model3D::readBody(hostapi::Component3D& c) {
    // A refused index leaves the body selected before in place, so part reads go on answering from
    // it.
    if (c.index < 1 || std::size_t(c.index) > bodies_.size())
        return err::BadParameter;
    // The records are built again just when another body is asked for or makeBodies has
    // overwritten bodies in the list; reading the same body twice costs no copy of its lists.
    if (c.index != currentBody_ || !currentKept_) {
        // Records given by setElementRecords win, as the entry in bodies_ is then a mere
        // placeholder.
        const auto given = records_.find(c.index);
        current_ = given != records_.end() ? given->second : records(bodies_[std::size_t(c.index - 1)]);
        // Must follow each change of current_: readPart checks indices against these counts and
        // not against the lists, so stale counts would let it read past a list's end.
        currentCounts_ = {current_.polygons.size(), current_.polygonEdges.size(), current_.edges.size(),
                          current_.vertices.size(), current_.vectors.size()};
        currentBody_ = c.index;
        currentKept_ = true;
    }
    c.body = current_.body;
    return err::NoError;
}

// A model is read one component at a time, so a read is kept small enough to be inlined into the
// request's handler. Before any body is read the current records are empty, so every part read is
// refused.
inline Result Model3D::readPart(hostapi::Component3D& c) {
    // The record of the 1-based index from the list of count records, or BadParameter past it.
    const auto take = [&c](const auto& list, std::size_t count, auto& record) {
        // Index 0 and negative ones wrap past every list.
        const std::size_t at = std::uint32_t(c.index) - 1u;
        if (at >= count)
            return err::BadParameter;
        // The whole record, padding included, in as few stores as its size allows: copied field by
        // field, a record of 14 bytes is written by two overlapping stores, and the caller's read of
        // a field spanning both waits until they reach the cache.
        static_assert(std::is_trivially_copyable_v<std::remove_reference_t<decltype(record)>>);
        std::memcpy(&record, list.data() + at, sizeof record);
        return err::NoError;
    };
    // Half of a model's reads are polygon edges.
    if (c.type == component3d::PolygonEdge) [[likely]]
        return take(current_.polygonEdges, currentCounts_.polygonEdges, c.polygonEdge);
    switch (c.type) {
    case component3d::Body:
        // The one case that changes which body the other reads address.
        return readBody(c);
    case component3d::Polygon:
        return take(current_.polygons, currentCounts_.polygons, c.polygon);
    case component3d::Edge:
        return take(current_.edges, currentCounts_.edges, c.edge);
    case component3d::Vertex:
        return take(current_.vertices, currentCounts_.vertices, c.vertex);
    case component3d::Vector:
        return take(current_.vectors, currentCounts_.vectors, c.vector);
    default:
        return err::BadParameter;
    }
}

Result Model3D::readComponent(hostapi::Component3D& c) {
    // Gives callers outside this source a function to link to, since readPart is inline and
    // defined here.
    return readPart(c);
}

void Model3D::exportElement(const ElementBodies& e, const std::vector<Body3D>& bodies, ModelerAPI::Model& model) {
    ModelerAPI::Element element;
    element.guid = e.guid;
    // The range is inclusive and 1-based; an empty one (last below first) yields an element
    // without bodies.
    for (std::int32_t i = e.first; i <= e.last; ++i) {
        const Body3D& b = bodies[std::size_t(i - 1)];
        ModelerAPI::Body body;
        body.solid = (b.status & 1) != 0;
        body.curved = (b.status & 2) != 0;
        body.material = b.material;
        body.color = b.pen;
        for (std::size_t v = 0; v < b.vertices.size(); ++v) {
            // Exported vertices are already in their final place, whereas the component records
            // carry stored vertices and a matrix.
            const Coord3D p = b.transformed(b.vertices[v]);
            body.vertices.push_back({p.x, p.y, p.z});
            hostapi::Box3D& box = body.bounds;
            // The first vertex seeds the box; starting from zeros would wrongly pull the origin
            // into it.
            if (v == 0)
                box = {p.x, p.y, p.z, p.x, p.y, p.z};
            box.xMin = std::min(box.xMin, p.x), box.yMin = std::min(box.yMin, p.y);
            box.zMin = std::min(box.zMin, p.z), box.xMax = std::max(box.xMax, p.x);
            box.yMax = std::max(box.yMax, p.y), box.zMax = std::max(box.zMax, p.z);
        }
        // The model's vectors are the directions the polygons face: a negated component vector
        // becomes a vector of its own.
        std::map<std::int32_t, std::int32_t> vectorOf;
        for (std::size_t p = 0; p < b.polygons.size(); ++p) {
            const Body3D::Polygon& source = b.polygons[p];
            ModelerAPI::Polygon polygon;
            polygon.edges = source.edges;
            polygon.invisible = (source.status & 1) != 0;
            polygon.curved = (source.status & 2) != 0;
            polygon.complex = (source.status & 48) != 0;
            polygon.material = source.material;
            // The key is the signed index, so 1 and -1 make two entries: a cube's three stored
            // vectors become six exported ones.
            auto found = vectorOf.find(source.normal);
            if (found == vectorOf.end()) {
                hostapi::Vector3D n = b.vectors[std::size_t(std::abs(source.normal) - 1)];
                if (source.normal < 0)
                    n = {-n.x, -n.y, -n.z};
                n = rotated(b.transform, n);
                body.vectors.push_back({n.x, n.y, n.z});
                found = vectorOf.emplace(source.normal, std::int32_t(body.vectors.size())).first;
            }
            polygon.normalIndex = found->second;
            ModelerAPI::ConvexPolygon convex; // the outline, one normal per vertex
            for (std::int32_t entry : source.edges) {
                // The first 0 ends the outline, so holes are missing from the convex polygon,
                // while polygon.edges keeps the full list with its separators.
                if (entry == 0)
                    break;
                const Body3D::Edge& edge = b.edges[std::size_t(std::abs(entry) - 1)];
                // Takes the vertex where the polygon enters the edge. For entry -4 on an edge from
                // 2 to 1 that is vertex2, so 1.
                convex.vertices.push_back(entry > 0 ? edge.vertex1 : edge.vertex2);
                convex.normals.push_back(body.vectors[std::size_t(polygon.normalIndex - 1)]);
            }
            polygon.convex.push_back(std::move(convex));
            body.polygons.push_back(std::move(polygon));
        }
        for (std::size_t k = 0; k < b.edges.size(); ++k) {
            ModelerAPI::Edge edge;
            edge.vertex1 = b.edges[k].vertex1;
            edge.vertex2 = b.edges[k].vertex2;
            edge.invisible = (b.edges[k].status & 1) != 0;
            edge.curved = (b.edges[k].status & 2) != 0;
            edge.color = b.edges[k].pen;
            body.edges.push_back(edge);
        }
        // Each edge's first two polygons in polygon order.
        for (std::size_t p = 0; p < body.polygons.size(); ++p)
            for (std::int32_t entry : body.polygons[p].edges)
                if (entry != 0) {
                    ModelerAPI::Edge& edge = body.edges[std::size_t(std::abs(entry) - 1)];
                    // Polygon numbers start at 1, so 0 means no neighbour yet. The comparison with
                    // polygon1 keeps a polygon that uses an edge twice from becoming its own
                    // neighbour; a third polygon on the edge is not recorded.
                    if (edge.polygon1 == 0)
                        edge.polygon1 = std::int32_t(p + 1);
                    else if (edge.polygon2 == 0 && edge.polygon1 != std::int32_t(p + 1))
                        edge.polygon2 = std::int32_t(p + 1);
                }
        element.bodies.push_back(std::move(body));
    }
    model.elements.push_back(std::move(element));
}

void Model3D::exportModel(ModelerAPI::Model& model) {
    model.elements.clear();
    // Entries are copied by value because makeBodies may add to or erase from modelledElements_,
    // which would invalidate pointers to earlier entries. Elements given as records are not in
    // this list.
    std::vector<ElementBodies> exported(elements_.begin(), elements_.end());
    if (modeller_ && modelled_)
        for (const hostapi::Guid& guid : modelled_())
            if (!hasFixtureBodies(guid))
                if (const ElementBodies* made = makeBodies(guid))
                    exported.push_back(*made);
    // Runs after the modeller has finished: exportElement refers to bodies_, which makeBodies can
    // reallocate.
    for (const ElementBodies& e : exported)
        exportElement(e, bodies_, model);
    model.materials = materials_;
    model.textures = textures_;
    if (bounds_) {
        model.bounds = *bounds_;
    } else {
        bool first = true;
        hostapi::Box3D box;
        // Goes through the exported ranges and not the whole list, which may still hold bodies the
        // modeller has since replaced and placeholders for records.
        for (const ElementBodies& e : exported)
            for (std::int32_t i = e.first; i <= e.last; ++i) {
                const Body3D& b = bodies_[std::size_t(i - 1)];
                for (const hostapi::Coord3D& v : b.vertices) {
                    const hostapi::Coord3D p = b.transformed(v);
                    if (first) {
                        box = {p.x, p.y, p.z, p.x, p.y, p.z};
                        first = false;
                    }
                    box = {std::min(box.xMin, p.x), std::min(box.yMin, p.y), std::min(box.zMin, p.z),
                           std::max(box.xMax, p.x), std::max(box.yMax, p.y), std::max(box.zMax, p.z)};
                }
            }
        model.bounds = box;
    }
}

bool Model3D::hasFixtureBodies(const hostapi::Guid& element) const {
    // The entry alone decides, whatever its range.
    for (const auto& list : {&recordElements_, &elements_})
        for (const auto& e : *list)
            if (e.guid == element)
                return true;
    return false;
}

// Needs a modeller set, which both callers check, as calling an empty std::function throws. The
// pointer returned lasts until modelledElements_ next changes, so callers use or copy it at once.
const Model3D::ElementBodies* Model3D::makeBodies(const hostapi::Guid& element) {
    std::vector<Body3D> made = modeller_(element);
    auto it = std::find_if(modelledElements_.begin(), modelledElements_.end(),
                           [&](const ElementBodies& e) { return e.guid == element; });
    // The element loses its entry, but its earlier bodies stay in the list, since removing them
    // would shift the indices of the bodies after them.
    if (made.empty()) {
        if (it != modelledElements_.end())
            modelledElements_.erase(it);
        return nullptr;
    }
    // With the same count the bodies are replaced where they stand and the element keeps its
    // indices: two new bodies for the range 5 to 6 go to bodies_[4] and bodies_[5].
    if (it != modelledElements_.end() && std::size_t(it->last - it->first + 1) == made.size()) {
        for (std::size_t k = 0; k < made.size(); ++k)
            bodies_[std::size_t(it->first - 1) + k] = std::move(made[k]);
        // The current body may be one just overwritten. Part reads still answer from the old
        // records until a body record is read again, which then rebuilds them.
        currentKept_ = false;
        return &*it;
    }
    // With another count the new bodies go to the end of the list and the entry moves to them; the
    // old ones keep their places, so other elements' ranges stay valid.
    ElementBodies entry{element, std::int32_t(bodies_.size()) + 1, 0};
    for (auto& b : made)
        bodies_.push_back(std::move(b));
    entry.last = std::int32_t(bodies_.size());
    if (it != modelledElements_.end()) {
        *it = entry;
        return &*it;
    }
    modelledElements_.push_back(entry);
    return &modelledElements_.back();
}

namespace {

// Out of the handler's way: a model is read one component per request, and the log is mostly off.
[[gnu::noinline]] void noteComponent(Request& r, const hostapi::Component3D& component) {
    r.args = std::to_string(component.type) + " " + std::to_string(component.index);
}

} // namespace

// A model is read one component per request: the handler is a plain function over the model, with
// the part reads inline.
Result Model3D::componentRequest(void* model, Request& r) {
    // The context is the model pointer handed over in install together with this handler.
    auto* component = static_cast<hostapi::Component3D*>(r.p1);
    if (!component)
        return err::BadParameter;
    if (r.logged)
        noteComponent(r, *component);
    return static_cast<Model3D*>(model)->readPart(*component);
}

// Takes the component straight from the first argument, with no Request and so no log text. Its
// null check and answer have to match componentRequest, as both serve the same code.
Result Model3D::componentDirect(void* model, hostapi::Family, std::uint32_t, void* p1, void*, void*) {
    auto* component = static_cast<hostapi::Component3D*>(p1);
    if (!component)
        return err::BadParameter;
    return static_cast<Model3D*>(model)->readPart(*component);
}

// The handlers keep a plain pointer to this model, so it must outlive their use by the dispatcher.
void Model3D::install(Host& host) {
    Dispatcher& d = host.dispatcher();
    d.add(hostapi::Family::Model3D, hostapi::code::Element3DInfo, [this](Request& r) -> Result {
        const auto* header = static_cast<const hostapi::ElementHeader*>(r.p1);
        auto* info = static_cast<hostapi::Element3DInfo*>(r.p2);
        if (!header || !info)
            return err::BadParameter;
        // Noted before the lookup, so the element is named in the request's arguments even when
        // the answer is NoData.
        r.args = hostapi::guidToText(header->guid);
        return elementInfo(header->guid, *info);
    });
    d.add(hostapi::Family::Model3D, hostapi::code::Component3D, &componentRequest, this, &componentDirect);
    d.add(hostapi::Family::Model3D, hostapi::code::ExportModel, [this](Request& r) -> Result {
        auto* model = static_cast<ModelerAPI::Model*>(r.p1);
        if (!model)
            return err::BadParameter;
        // A sight given must be the current one, with a reference held.
        if (r.p2 && (r.p2 != static_cast<void*>(this) || sightReferences_ == 0))
            return err::BadParameter;
        exportModel(*model);
        r.args = std::to_string(model->elements.size()) + " elements";
        return err::NoError;
    });
    // The sight is the model area itself: one object whose references are counted.
    d.add(hostapi::Family::Model3D, hostapi::code::CurrentSight, [this](Request& r) -> Result {
        auto** sight = static_cast<hostapi::Sight3D**>(r.p1);
        if (!sight)
            return err::BadParameter;
        // Requests only add up until a reset, while references also go down at each release.
        ++sightRequests_;
        ++sightReferences_;
        *sight = reinterpret_cast<hostapi::Sight3D*>(this);
        return err::NoError;
    });
    d.add(hostapi::Family::Model3D, hostapi::code::ReleaseSight, [this](Request& r) -> Result {
        // Here the argument is the sight itself, not a pointer to it as in the request above. The
        // count check refuses a surplus release, so references can't drop below zero.
        if (r.p1 != static_cast<void*>(this) || sightReferences_ == 0)
            return err::BadParameter;
        --sightReferences_;
        return err::NoError;
    });
}

// Component indices start at 1 again and a modeller has to be set anew, but the installed handlers
// stay in place. A sight obtained before no longer counts as held, so releasing it is refused.
void Model3D::reset() {
    bodies_.clear();
    modelledElements_.clear();
    modeller_ = nullptr;
    modelled_ = nullptr;
    elements_.clear();
    recordElements_.clear();
    records_.clear();
    rules_.clear();
    // The index, the records, their counts and the flag are cleared together; part reads are then
    // refused until a body is read.
    currentBody_ = 0;
    current_ = {};
    currentCounts_ = {};
    currentKept_ = false;
    materials_.clear();
    textures_.clear();
    bounds_.reset();
    sightRequests_ = 0;
    sightReferences_ = 0;
}

} // namespace standin
