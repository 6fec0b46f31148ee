// The stand-in's body rules: there is no GDL interpreter, so a part's 3D script is played by a rule
// written here that makes the bodies of a placed element from its record and parameters.
#include "standin/BodyRules.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

struct Point {
    double x = 0.0, y = 0.0, z = 0.0;
};
Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point operator*(Point a, double f) {
    return {a.x * f, a.y * f, a.z * f};
}
double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Point cross(Point a, Point b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

using Face = std::vector<Point>; // counter-clockwise seen from outside

const PartParameter* find(const std::vector<PartParameter>& parameters, const char* name) {
    for (const PartParameter& p : parameters)
        if (p.name == name)
            return &p;
    return nullptr;
}
double valueOr(const std::vector<PartParameter>& parameters, const char* name, double fallback) {
    const PartParameter* p = find(parameters, name);
    return p && !p->values.empty() ? p->values[0] : fallback;
}
// The cell, 0 outside the grid.
double cell(const PartParameter* p, std::int32_t row, std::int32_t column) {
    if (!p || row < 0 || column < 0 || column >= std::max(p->columns, 1))
        return 0.0;
    const std::size_t at = std::size_t(row) * std::size_t(std::max(p->columns, 1)) + std::size_t(column);
    return at < p->values.size() ? p->values[at] : 0.0;
}

// The faces of the box, each counter-clockwise seen from outside.
std::vector<Face> box(Point lo, Point hi) {
    const Point c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<Face> out;
    for (const auto& f : faces)
        out.push_back({c[f[0]], c[f[1]], c[f[2]], c[f[3]]});
    return out;
}

// Removes the half the normal points to (through the point), closing the cut with a cap face.
void clip(std::vector<Face>& faces, Point through, Point normal) {
    const double eps = 1e-9;
    std::vector<Face> kept;
    std::vector<Point> section;
    for (const Face& face : faces) {
        Face out;
        for (std::size_t i = 0; i < face.size(); ++i) {
            const Point a = face[i], b = face[(i + 1) % face.size()];
            const double da = dot(a - through, normal), db = dot(b - through, normal);
            if (da <= eps)
                out.push_back(a);
            if ((da < -eps && db > eps) || (da > eps && db < -eps)) {
                const Point at = a + (b - a) * (da / (da - db));
                out.push_back(at);
                section.push_back(at);
            } else if (std::fabs(da) <= eps) {
                section.push_back(a);
            }
        }
        if (out.size() >= 3)
            kept.push_back(out);
    }
    faces = std::move(kept);
    // The cap: the section's points in order about their centre, counter-clockwise about the normal.
    std::vector<Point> cap;
    for (const Point& p : section)
        if (std::none_of(cap.begin(), cap.end(), [&](const Point& q) { return dot(p - q, p - q) < 1e-18; }))
            cap.push_back(p);
    if (cap.size() < 3)
        return;
    Point centre;
    for (const Point& p : cap)
        centre = centre + p * (1.0 / double(cap.size()));
    const Point u0 = std::fabs(normal.x) < 0.9 ? Point{1, 0, 0} : Point{0, 1, 0};
    const Point v = cross(normal, u0);
    const Point u = cross(v, normal);
    std::sort(cap.begin(), cap.end(), [&](const Point& a, const Point& b) {
        return std::atan2(dot(a - centre, v), dot(a - centre, u)) < std::atan2(dot(b - centre, v), dot(b - centre, u));
    });
    faces.push_back(cap);
}

// Rotations as the member's matrix uses them.
Point rotateX(Point p, double a) {
    return {p.x, p.y * std::cos(a) - p.z * std::sin(a), p.y * std::sin(a) + p.z * std::cos(a)};
}
Point rotateY(Point p, double a) {
    return {p.x * std::cos(a) + p.z * std::sin(a), p.y, -p.x * std::sin(a) + p.z * std::cos(a)};
}
Point rotateZ(Point p, double a) {
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a), p.z};
}

} // namespace

std::vector<Body3D> timberBox(const hostapi::ElementRecord& record, const std::vector<PartParameter>& parameters,
                              double storeyLevel) {
    const double length = valueOr(parameters, "length", record.object.a);
    const double width = valueOr(parameters, "profWide", record.object.b);
    const double depth = valueOr(parameters, "profDeep", record.object.height);
    const Point offset{valueOr(parameters, "xOffset", 0.0), valueOr(parameters, "yOffset", 0.0),
                       valueOr(parameters, "zOffset", 0.0)};
    std::vector<Face> faces = box(offset, offset + Point{length, width, depth});

    const PartParameter* count = find(parameters, "numCuts");
    if (!count)
        count = find(parameters, "morvia_cutCount");
    const PartParameter* angles = find(parameters, "cutAngle");
    const PartParameter* offsets = find(parameters, "cutOffset");
    const int cuts = count && !count->values.empty() ? int(count->values[0]) : 0;
    for (int i = 0; i < cuts && i < 1000; ++i) {
        const double a1 = cell(angles, i, 0), a2 = cell(angles, i, 1);
        double d = cell(offsets, i, 0);
        const Point normal = rotateX({std::sin(a2), 0.0, std::cos(a2)}, a1);
        Point through = offset + Point{0.0, width / 2.0, depth / 2.0};
        if (std::fabs(std::sin(a2)) <= 1e-5) {
            through = through + normal * d;
        } else {
            if (std::sin(a2) > 1e-5)
                d = length - d;
            through.x += d;
        }
        clip(faces, through, normal);
    }
    if (faces.empty())
        return {};

    // Placed by the member's matrix: the stored swivel, the incline, x negated when mirrored, the
    // record's angle, then moved to the position.
    const double swivel = valueOr(parameters, "swivel", 0.0), incline = valueOr(parameters, "incline", 0.0);
    const bool mirrored = record.object.flags[3] != 0;
    const Point position{record.object.position.x, record.object.position.y, storeyLevel + record.object.level};
    std::vector<hostapi::Coord3D> vertices;
    std::vector<std::vector<std::vector<std::int32_t>>> indexed;
    for (const Face& face : faces) {
        std::vector<std::int32_t> contour;
        for (const Point& own : face) {
            Point p = rotateY(rotateX(own, swivel), incline);
            if (mirrored)
                p.x = -p.x;
            p = rotateZ(p, record.object.angle) + position;
            auto it = std::find_if(vertices.begin(), vertices.end(), [&](const hostapi::Coord3D& q) {
                return std::fabs(q.x - p.x) < 1e-9 && std::fabs(q.y - p.y) < 1e-9 && std::fabs(q.z - p.z) < 1e-9;
            });
            if (it == vertices.end()) {
                vertices.push_back({p.x, p.y, p.z});
                it = vertices.end() - 1;
            }
            contour.push_back(std::int32_t(it - vertices.begin()));
        }
        // A mirrored member's faces turn the other way.
        if (mirrored)
            std::reverse(contour.begin(), contour.end());
        indexed.push_back({contour});
    }
    return {Model3D::fromFaces(vertices, indexed)};
}

BodyRule namedBodyRule(const std::string& name) {
    if (name == "box")
        return &timberBox;
    return nullptr;
}

} // namespace standin

namespace standin {

void Model3D::setBodyRule(const std::string& nameOrFamily, BodyRule rule) {
    rules_[nameOrFamily] = std::move(rule);
}

bool Model3D::applyBodyRule(const hostapi::Guid& element, const hostapi::ElementRecord& record,
                            const std::vector<PartParameter>& parameters, const LibraryParts& library,
                            double storeyLevel) {
    auto& parts = const_cast<LibraryParts&>(library);
    const StoredPart* part = parts.part(record.object.libraryPartIndex);
    if (!part)
        return false;
    BodyRule rule;
    for (const std::string* key : {&part->documentName, &part->ownId})
        if (auto it = rules_.find(*key); !rule && it != rules_.end())
            rule = it->second;
    if (!rule)
        rule = namedBodyRule(part->body);
    // A rule of a family the part descends from: set by family, or named by an ancestor part.
    if (!rule && !part->ownId.empty()) {
        for (const auto& [key, r] : rules_)
            if (!rule && r && library.descends(part->ownId, key))
                rule = r;
        for (std::int32_t i = 1; !rule && i <= parts.count(); ++i)
            if (const StoredPart* other = parts.part(i); other != part && !other->body.empty() &&
                                                         !other->ownId.empty() &&
                                                         library.descends(part->ownId, other->ownId))
                rule = namedBodyRule(other->body);
    }
    if (!rule)
        return false;
    dropElement(element);
    std::vector<Body3D> bodies = rule(record, parameters, storeyLevel);
    if (!bodies.empty())
        setElementBodies(element, std::move(bodies));
    return true;
}

void Model3D::dropElement(const hostapi::Guid& element) {
    // The bodies stay in the component list; the element no longer answers them.
    std::erase_if(elements_, [&](const ElementBodies& e) { return e.guid == element; });
    std::erase_if(recordElements_, [&](const ElementBodies& e) { return e.guid == element; });
    // The modeller's bodies of an element that is gone are forgotten, and at the end of the list (an
    // element modelled last, such as a temporary one) taken off it: a long session of temporary elements
    // neither grows the list nor slows the search for an element's entry.
    const auto made = std::find_if(modelledElements_.begin(), modelledElements_.end(),
                                   [&](const ElementBodies& e) { return e.guid == element; });
    if (made == modelledElements_.end())
        return;
    if (made->first >= 1 && std::size_t(made->last) == bodies_.size()) {
        bodies_.resize(std::size_t(made->first - 1));
        currentKept_ = false; // an index taken off may come back with another body
    }
    modelledElements_.erase(made);
}

} // namespace standin
