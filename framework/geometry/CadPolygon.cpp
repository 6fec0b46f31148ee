/*
 * Keeps a contour as a vector of owned vertices, with holes as further polygons, and measures,
 * edits, cleans and intersects it. A vertex's sweep describes the edge that arrives at it from the
 * vertex before, so edge k runs from vertex k - 1 to vertex k and edge n closes the contour at
 * vertex 0; wrapped indices make this work without special cases. Contour 0 is the outline and
 * contour h + 1 is hole h, in searches as in intersection tags. Intersections go through
 * intersectFigure, which takes its edges from a spatial index or visits them one by one, and
 * stamps edge and contour numbers into the list's filter.
 */
#include "geometry/CadPolygon.h"

#include "geometry/CadArc.h"
#include "geometry/Cube.h"
#include "geometry/EdgeStepper.h"
#include "geometry/Line.h"
#include "geometry/LinearEquation.h"
#include "geometry/Matrix3x3.h"
#include "geometry/Plane.h"
#include "geometry/PolyEdge.h"
#include "geometry/PolygonIndex.h"
#include "geometry/Rotater.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_set>

namespace kestrova {

namespace {

// This threshold separates straight edges from arcs in nearly all methods below; a sweep within it
// is treated as a chord.
bool isArcSweep(double sweep) {
    return std::fabs(sweep) > kTolerance;
}

// Every contour of a polygon: the outline first, then the holes in order.
template <class Polygon, class Visit> void forEachContour(Polygon& polygon, const Visit& visit) {
    // Goes one level deep: holes of holes are not visited. addHole strips them from what it is
    // given.
    visit(polygon);
    for (int i = 0; i < polygon.getHoleCount(); ++i)
        visit(*polygon.getHole(i));
}

} // namespace

// ---- PolyList --------------------------------------------------------------------------------

PolyList::iterator PolyList::getLargest() {
    // Starting from end() makes that the answer for an empty list, for null entries only and for
    // polygons without area. The strict comparison below keeps the first of several equally large
    // ones. Areas are net of holes.
    iterator best = end();
    double largest = 0.0;
    for (iterator it = begin(); it != end(); ++it) {
        double area = *it ? (*it)->getArea(true, false) : 0.0;
        if (area > largest) {
            largest = area;
            best = it;
        }
    }
    return best;
}

PolyList::const_iterator PolyList::getLargest() const {
    const_iterator best = end();
    double largest = 0.0;
    for (const_iterator it = begin(); it != end(); ++it) {
        double area = *it ? (*it)->getArea(true, false) : 0.0;
        if (area > largest) {
            largest = area;
            best = it;
        }
    }
    return best;
}

void PolyList::mergeNested(const PolyList& source) {
    *this = source;
    // A joined polygon goes to the result and not back to the work list, so another pass is needed
    // to test it against the rest. With C inside B inside A, listed as C, B, A, the first pass
    // joins B and C, and the second gives A the holes C and B. A merge turns two polygons into
    // one, so the passes come to an end.
    for (bool merged = true; merged;) {
        merged = false;
        std::list<CadPolygon*> work(begin(), end());
        // The qualified call empties the list of pointers without deleting any polygon; they live
        // on in work and are taken over one at a time by the unique_ptr below.
        std::list<CadPolygon*>::clear();
        while (!work.empty()) {
            std::unique_ptr<CadPolygon> first(work.front());
            work.pop_front();
            auto partner = work.begin();
            bool firstOuter = false;
            for (; partner != work.end(); ++partner) {
                if (!*partner || !first)
                    continue;
                firstOuter = first->containsPolygon(**partner, kTolerance);
                if (firstOuter || (*partner)->containsPolygon(*first, kTolerance))
                    break;
            }
            // Without a partner the polygon goes back unchanged. A null entry ends up here too,
            // since the search skips it, and stays in the list.
            if (partner == work.end()) {
                push_back(first.release());
                continue;
            }
            // Ownership is taken before the entry is erased, so both source polygons stay readable
            // while the joined one is built from copies, and are freed at the end of this round.
            std::unique_ptr<CadPolygon> second(*partner);
            work.erase(partner);
            const CadPolygon& outer = firstOuter ? *first : *second;
            const CadPolygon& inner = firstOuter ? *second : *first;
            auto* joined = new CadPolygon(outer);
            // The holes of the inner polygon become holes of the joined one, beside the inner
            // outline itself, which is added last and without holes of its own.
            for (int h = 0; h < inner.getHoleCount(); ++h)
                joined->addHole(new CadPolygon(*inner.getHole(h)));
            auto* outline = new CadPolygon(inner);
            delete outline->takeHoles();
            joined->addHole(outline);
            push_back(joined);
            merged = true;
        }
    }
}

// ---- construction ----------------------------------------------------------------------------

CadPolygon::CadPolygon(int vertexReserve, int holeReserve, bool closedFlag) : closed(closedFlag ? 1 : 0) {
    // Checked before the casts, because a negative count would turn into a huge unsigned size.
    if (vertexReserve < 0 || holeReserve < 0)
        throw std::length_error("");
    reserve(std::size_t(vertexReserve));
    if (holeReserve != 0)
        holes = new PolyVector(std::size_t(holeReserve));
}

CadPolygon::CadPolygon(const Cube& box, double angle) {
    // Taking the smaller and larger value per axis accepts a box with its corners in any order:
    // (4, 3) and (0, 1) give (0, 1), (4, 1), (4, 3), (0, 3). The contour runs counter-clockwise
    // and lies at the lower z.
    double x0 = std::min(box.min.getX(), box.max.getX()), x1 = std::max(box.min.getX(), box.max.getX());
    double y0 = std::min(box.min.getY(), box.max.getY()), y1 = std::max(box.min.getY(), box.max.getY());
    double z = std::min(box.min.getZ(), box.max.getZ());
    reserve(4);
    push_back(new PolyPoint(CadPoint(x0, y0, z), 0.0, 0));
    push_back(new PolyPoint(CadPoint(x1, y0, z), 0.0, 0));
    push_back(new PolyPoint(CadPoint(x1, y1, z), 0.0, 0));
    push_back(new PolyPoint(CadPoint(x0, y1, z), 0.0, 0));
    if (std::fabs(angle) > kTolerance) {
        ZRotater rotater;
        rotater.setAngle(angle, kTolerance);
        rotater.rotatePolygon(*this);
    }
}

// The holes are cloned so that the two destructors do not delete the same vector. The id index and
// the frozen count are not taken from the other polygon.
CadPolygon::CadPolygon(const CadPolygon& other)
    : Vector<PolyPoint>(other), holeFlag(other.holeFlag), closed(other.closed), lastVertexId(other.lastVertexId),
      holes(other.holes ? other.holes->clone() : nullptr) {}

CadPolygon& CadPolygon::operator=(const CadPolygon& other) {
    if (this == &other)
        return *this;
    // The index describes the vertices about to be replaced, so it goes first.
    index_.reset();
    // Cloned before anything is deleted, so an exception here leaves the old vertices and holes in
    // place. The old holes are deleted last, which also keeps other readable when it is one of
    // them.
    PolyVector* copy = other.holes ? other.holes->clone() : nullptr;
    Vector<PolyPoint>::operator=(other);
    holeFlag = other.holeFlag;
    closed = other.closed;
    lastVertexId = other.lastVertexId;
    delete holes;
    holes = copy;
    return *this;
}

namespace {
// Drops a contour's vertices: PolyPoint is final and its destructor does nothing, so the slots go
// back to the vertex pool in one step without a call per vertex.
void dropVertices(std::vector<PolyPoint*>& vertices) noexcept {
    for (PolyPoint* v : vertices)
        if (v)
            v->PolyPoint::~PolyPoint();
    // The slots go back in bulk after the explicit destructor calls; a delete per vertex above
    // would release the same memory twice. The vector has to be emptied afterwards, since its
    // pointers no longer refer to vertices and the base class destructor still runs on it.
    detail::givePointSlots(reinterpret_cast<void* const*>(vertices.data()), vertices.size());
    vertices.clear();
}
} // namespace

CadPolygon::~CadPolygon() {
    dropVertices(*this);
    delete holes;
    holes = nullptr;
}

CadPolygon* CadPolygon::clone() const {
    return new CadPolygon(*this);
}

// Starts from a full clone so that the piece takes over the flags and the last vertex id before
// the vertices and holes are dropped. The caller owns the result.
CadPolygon* CadPolygon::makeTemplate() const {
    CadPolygon* piece = clone();
    piece->deleteAll();
    piece->setHoles(nullptr);
    return piece;
}

// ---- arithmetic ------------------------------------------------------------------------------

CadPolygon CadPolygon::operator+(const CadPoint& offset) const {
    CadPolygon copy(*this);
    copy += offset;
    return copy;
}

CadPolygon& CadPolygon::operator+=(const CadPoint& offset) {
    forEachContour(*this, [&](CadPolygon& contour) {
        for (PolyPoint* v : contour)
            *v += offset;
    });
    return *this;
}

CadPolygon CadPolygon::operator-(const CadPoint& offset) const {
    CadPolygon copy(*this);
    copy -= offset;
    return copy;
}

CadPolygon& CadPolygon::operator-=(const CadPoint& offset) {
    forEachContour(*this, [&](CadPolygon& contour) {
        for (PolyPoint* v : contour)
            *v -= offset;
    });
    return *this;
}

CadPolygon CadPolygon::transformed(const Matrix3x3& matrix) const {
    CadPolygon copy(*this);
    copy.transform(matrix);
    return copy;
}

CadPolygon CadPolygon::operator*(double factor) const {
    CadPolygon copy(*this);
    copy *= factor;
    return copy;
}

// Recurses into the holes instead of using forEachContour, so a hole goes through the same mirror
// test for its own sweeps.
void CadPolygon::transform(const Matrix3x3& matrix) {
    for (PolyPoint* v : *this)
        v->transform(matrix);
    CadPoint yAxis(0.0, 1.0, 0.0), xAxis(1.0, 0.0, 0.0);
    yAxis.transform(matrix);
    xAxis.transform(matrix);
    // Detects a mirroring matrix by where the image of the x axis falls relative to the line from
    // the origin to the image of the y axis. Mirroring x sends (1, 0) to (-1, 0), across that
    // line, so a sweep of pi/2 must become -pi/2 or the arc would bulge to the wrong side. When no
    // line can be made, the sweeps stay.
    auto equation = LinearEquation::makeFromPoints(CadPoint(), yAxis);
    if (equation && equation->classifyPoint(xAxis, kTolerance) != position::Inside)
        for (PolyPoint* v : *this)
            v->sweep = -v->sweep;
    for (int i = 0; i < getHoleCount(); ++i)
        getHole(i)->transform(matrix);
}

CadPolygon& CadPolygon::operator*=(double factor) {
    forEachContour(*this, [&](CadPolygon& contour) {
        for (PolyPoint* v : contour)
            *v *= factor;
    });
    return *this;
}

CadPolygon CadPolygon::operator/(double factor) const {
    CadPolygon copy(*this);
    copy /= factor;
    return copy;
}

CadPolygon& CadPolygon::operator/=(double factor) {
    forEachContour(*this, [&](CadPolygon& contour) {
        for (PolyPoint* v : contour)
            *v /= factor;
    });
    return *this;
}

// ---- access ----------------------------------------------------------------------------------

CadPolygon* CadPolygon::getHole(int i) const {
    // Out of range throws, as does a polygon without a hole vector. The returned hole remains
    // owned by this polygon.
    if (!holes || i < 0 || std::size_t(i) >= holes->size())
        throw std::out_of_range("");
    return (*holes)[std::size_t(i)];
}

CadPolygon* CadPolygon::getContour(int n) {
    return n == 0 ? this : getHole(n - 1);
}
const CadPolygon* CadPolygon::getContour(int n) const {
    return n == 0 ? this : getHole(n - 1);
}

// The remainder takes the sign of the dividend in C++, hence the correction: with four vertices -1
// gives 3, 4 gives 0 and -5 gives 3. For an empty polygon the 0 returned is no usable index, so
// callers test for emptiness themselves.
int CadPolygon::wrapIndex(int i) const {
    int n = int(size());
    if (n == 0)
        return 0;
    int r = i % n;
    return r < 0 ? r + n : r;
}

CadPolygon::iterator CadPolygon::iteratorAt(int i) {
    return empty() ? end() : begin() + wrapIndex(i);
}
CadPolygon::const_iterator CadPolygon::iteratorAt(int i) const {
    return empty() ? end() : begin() + wrapIndex(i);
}

// Gives a modifiable vertex even from a const polygon, because the vector holds pointers. The
// reference survives insertions, which move pointers and not vertices.
PolyPoint& CadPolygon::vertexAt(int i) const {
    if (empty())
        throw std::out_of_range("");
    return *(*this)[std::size_t(wrapIndex(i))];
}

PolyPoint*& CadPolygon::vertexRefAt(int i) {
    if (empty())
        throw std::out_of_range("");
    return (*this)[std::size_t(wrapIndex(i))];
}

// Index 0 and index n name the same edge, from the last vertex to the first. An open contour gets
// it too, so loops over open contours have to leave it out.
PolyEdge CadPolygon::edgeEndingAt(int i) const {
    return PolyEdge(vertexAt(i - 1), vertexAt(i));
}

int CadPolygon::countVertices(bool outlineOnly) const {
    int n = int(size());
    // A polygon flagged as a hole answers for its own vertices only, whatever the argument says.
    if (outlineOnly || getFlag())
        return n;
    for (int i = 0; i < getHoleCount(); ++i)
        n += getHole(i)->getVertexCount();
    return n;
}

int CadPolygon::countArcs(bool outlineOnly) const {
    int n = 0;
    for (const PolyPoint* v : *this)
        n += isArcSweep(v->sweep) ? 1 : 0;
    if (!outlineOnly)
        for (int i = 0; i < getHoleCount(); ++i)
            n += getHole(i)->countArcs(true);
    return n;
}

// ---- measures --------------------------------------------------------------------------------

Cube* CadPolygon::getBounds() const {
    Cube box;
    return getBoundsInto(box) ? new Cube(box) : nullptr;
}

// Covers the outline only, since holes are not consulted. For an empty polygon it returns false
// and leaves the box as it was.
bool CadPolygon::getBoundsInto(Cube& box) const {
    if (empty())
        return false;
    const PolyPoint& first = vertexAt(0);
    box = Cube(first, first);
    int n = int(size());
    for (int b = 0; b < n; ++b) {
        const PolyPoint& v = vertexAt(b);
        if (isArcSweep(v.sweep)) {
            // The vertices alone would miss an arc's bulge: a half turn from (0, 0) to (2, 0)
            // reaches one unit away from the x axis. The arc's box covers its end point, which is
            // why the point is skipped; an arc without a box falls back to that point.
            if (auto arcBox = CadArc(vertexAt(b - 1), v).bounds()) {
                box.includeBox(*arcBox);
                continue;
            }
        }
        box.includePoint(v);
    }
    box.normalise();
    return true;
}

double CadPolygon::getPerimeter2D() const {
    double length = 0.0;
    int n = int(size());
    for (int i = 0; i + 1 < n; ++i)
        length += PolyEdge(vertexAt(i), vertexAt(i + 1)).getLength2D();
    // The wrap-around edge counts only for a closed contour.
    if (isClosed() && n > 0)
        length += PolyEdge(vertexAt(n - 1), vertexAt(0)).getLength2D();
    return length;
}

double CadPolygon::getPerimeter() const {
    double length = 0.0;
    int n = int(size());
    for (int i = 0; i + 1 < n; ++i)
        length += PolyEdge(vertexAt(i), vertexAt(i + 1)).getLength();
    if (isClosed() && n > 0)
        length += PolyEdge(vertexAt(n - 1), vertexAt(0)).getLength();
    return length;
}

int CadPolygon::getPointAtLength(double length, PolyPoint& out) const {
    int n = int(size());
    if (n == 0) {
        out = PolyPoint();
        return 0;
    }
    if (length <= kTolerance) {
        out = vertexAt(0);
        return 0;
    }
    if (length >= getPerimeter() - kTolerance) {
        out = vertexAt(n - 1);
        return n - 1;
    }
    // Subtracts edge lengths until nothing is left, then pulls the end of the current edge back by
    // the excess. With edges of 4 and 3 and a length of 5, the remainder goes to 1 and then to -2,
    // so the point lies 1 along the second edge and index 1, that edge's start, is returned.
    double remainder = length;
    for (int i = 0; i < n; ++i) {
        PolyEdge edge(vertexAt(i), vertexAt(i + 1));
        remainder -= edge.getLength();
        if (remainder <= kTolerance) {
            edge.extend(remainder);
            out = edge.end;
            out.id = vertexAt(i + 1).id;
            return i;
        }
    }
    out = vertexAt(n - 1);
    return n - 1;
}

double CadPolygon::getArea(bool withHoles, bool isSigned) const {
    if (!isValid(false, kTolerance))
        return 0.0;
    int n = int(size());
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const PolyPoint& v = vertexAt(i);
        // Shoelace sum over the chords, positive for a counter-clockwise contour. For the square
        // (0, 0), (2, 0), (2, 2), (0, 2) only the vertices with x = 2 contribute, 2 each, which
        // makes 4. An arc edge then adds the signed area between its chord and its curve.
        sum += 0.5 * v.getX() * (vertexAt(i + 1).getY() - vertexAt(i - 1).getY());
        if (isArcSweep(v.sweep))
            sum += edgeEndingAt(i).getSegmentArea(true);
    }
    // The sign is fixed before the holes are subtracted, and the holes count by absolute area, so
    // their direction does not matter. A net area within the tolerance, or below zero because the
    // holes outweigh the outline, is returned as 0.
    double sign = sum > 0.0 ? 1.0 : (sum < 0.0 ? -1.0 : 0.0);
    double a = std::fabs(sum);
    if (withHoles)
        for (int i = 0; i < getHoleCount(); ++i)
            a -= getHole(i)->getArea(false, false);
    if (a > kTolerance)
        return isSigned ? a * sign : a;
    return 0.0;
}

// Returns 2 for counter-clockwise and 1 for clockwise, with 0 for an invalid contour. A valid
// contour without area counts as 1.
int CadPolygon::getOrientation() const {
    if (!isValid(false, kTolerance))
        return 0;
    return getArea(false, true) > 0.0 ? 2 : 1;
}

double CadPolygon::getVertexAngle(int i) const {
    PolyEdge incoming = edgeEndingAt(i), outgoing = edgeEndingAt(i + 1);
    // Measures from the outgoing edge round to the reversed incoming one. In a counter-clockwise
    // square, tangents 0 and pi/2 give pi - pi/2 = pi/2. Going clockwise, tangents pi/2 and 0 give
    // 3pi/2, and the line below turns that into pi/2 again. The orientation is worked out anew
    // from all vertices at each call.
    double d = normalisedAngle(incoming.getEndTangent() + kPi - outgoing.getStartTangent());
    return getOrientation() == 1 ? kTwoPi - d : d;
}

bool CadPolygon::isSmoothAt(int i, double tolerance) const {
    if (!isValid(false, kTolerance))
        return false;
    return edgeEndingAt(i + 1).followsSmoothly(edgeEndingAt(i), tolerance);
}

// ---- searches --------------------------------------------------------------------------------

int CadPolygon::findVertexById(int id, int* contourOut) const {
    // The index is consulted only while the polygon is frozen. A hit there or in the outline
    // leaves contourOut as the caller set it; it is written only once the search moves past the
    // outline, with kNotFound or the number of the hole's contour.
    if (frozen_ > 0 && index_ && !index_->ids_.empty()) {
        auto it = index_->ids_.find(id);
        if (it != index_->ids_.end())
            return it->second;
        if (!contourOut)
            return kNotFound;
    }
    // Runs from the back, so of several vertices sharing an id the one with the highest index is
    // found.
    for (int i = int(size()) - 1; i >= 0; --i)
        if ((*this)[std::size_t(i)]->id == id)
            return i;
    if (contourOut) {
        *contourOut = kNotFound;
        for (int h = getHoleCount() - 1; h >= 0; --h) {
            int found = getHole(h)->findVertexById(id, nullptr);
            if (found != kNotFound) {
                *contourOut = h + 1;
                return found;
            }
        }
    }
    return kNotFound;
}

int CadPolygon::findVertex(const CadPoint& point, int* contourOut, double tolerance) const {
    // Compares in plan and from the front, so the first of several coinciding vertices wins,
    // whatever their heights.
    for (int i = 0; i < int(size()); ++i)
        if (point.isEqual2D(*(*this)[std::size_t(i)], tolerance))
            return i;
    if (contourOut) {
        *contourOut = kNotFound;
        for (int h = getHoleCount() - 1; h >= 0; --h) {
            int found = getHole(h)->findVertex(point, nullptr, tolerance);
            if (found != kNotFound) {
                *contourOut = h + 1;
                return found;
            }
        }
    }
    return kNotFound;
}

// ---- validity --------------------------------------------------------------------------------

bool CadPolygon::isValid(bool checkSelfIntersection, double tolerance) const {
    int n = int(size());
    if (!isClosed())
        return n >= 2;
    // Two vertices enclose something only if at least one of the two edges between them is an arc.
    if (n <= 2)
        return n == 2 && (isArcSweep(vertexAt(0).sweep) || isArcSweep(vertexAt(1).sweep));
    if (!checkSelfIntersection)
        return true;
    std::unique_ptr<EdgeIndex> index;
    // The margin is twice what intersectFigure asks of an index at this tolerance, so the index is
    // accepted there.
    if (countVertices(false) >= 32 && EdgeIndex::canIndex(*this))
        index.reset(new EdgeIndex(*this, 8.0 * tolerance + 1e-9));
    // Each outline edge is intersected with all contours, so a hole that touches or crosses the
    // outline makes the polygon invalid. Edges of holes are not tested against one another.
    for (int k = n; k >= 1; --k) {
        PolyEdge edge = edgeEndingAt(k);
        List<InterPoint> points(IntersectionFilter(position::OnOrEnd, 0, 0),
                                IntersectionFilter(position::OnFigure, 0, 0));
        if (edge.isArc()) {
            CadArc arc = edge.toArc();
            intersectFigure(index.get(), nullptr, &arc, points, tolerance);
        } else {
            Line line = edge.toLine();
            intersectFigure(index.get(), &line, nullptr, points, tolerance);
        }
        // Every point but the joint with the edge before (which a collinear edge before does not
        // report) is a self-intersection.
        int before = k - 1 == 0 ? n : k - 1;
        // Edge 1 is preceded by the closing edge n. A point is excused only if it belongs to the
        // outline, to that preceding edge, and lies at the start of the current edge.
        const PolyPoint& start = vertexAt(k - 1);
        for (const InterPoint* q : points)
            if (!(q->firstTagB == 0 && q->firstTagA == before && q->CadPoint::isEqual2D(start, tolerance)))
                return false;
    }
    return true;
}

// ---- holes and vertices ----------------------------------------------------------------------

CadPolygon* CadPolygon::addHole(CadPolygon* hole) {
    if (!hole)
        hole = new CadPolygon(5, 0, true);
    hole->setFlag(true);
    // Deletes any holes the new hole brings along, which keeps the nesting one level deep.
    hole->setHoles(nullptr);
    // Ids from another polygon could clash with the ids here. Zero is the value renumberVertices
    // replaces.
    for (PolyPoint* v : *hole)
        v->id = 0;
    if (!holes)
        holes = new PolyVector(1);
    holes->push_back(hole);
    return hole;
}

void CadPolygon::setHoles(PolyVector* newHoles) {
    // Setting the vector already held must do nothing, since it would otherwise be deleted and
    // then kept. The polygon owns whatever it is given, and null removes the holes.
    if (newHoles == holes)
        return;
    delete holes;
    holes = newHoles;
}

void CadPolygon::removeHole(int i) {
    delete takeHole(i);
}

CadPolygon* CadPolygon::takeHole(int i) {
    if (!holes || i < 0 || std::size_t(i) >= holes->size())
        throw std::out_of_range("");
    CadPolygon* hole = holes->take(std::size_t(i));
    // With the last hole gone the vector goes too, so holes is null again. The caller owns the
    // returned hole.
    if (holes->empty()) {
        delete holes;
        holes = nullptr;
    }
    return hole;
}

PolyVector* CadPolygon::takeHoles() {
    PolyVector* taken = holes;
    holes = nullptr;
    return taken;
}

// A vertex that is not null belongs to the polygon from here on. When it coincides in plan with
// any existing vertex it is deleted, so the caller must not use it after false.
bool CadPolygon::addVertex(PolyPoint* vertex, int index) {
    if (!vertex)
        return false;
    for (const PolyPoint* v : *this)
        if (v->isEqual2D(*vertex, kTolerance)) {
            delete vertex;
            return false;
        }
    // Only kNotFound appends to a filled contour. Other indices wrap, so with four vertices index
    // 4 inserts at the front.
    if (index == kNotFound || empty())
        push_back(vertex);
    else
        insert(begin() + wrapIndex(index), vertex);
    return true;
}

// The start id is a hint for where to search first; 0 or an unknown id begins at vertex 0. Returns
// the id of the new or the touched vertex, and 0 when no edge holds the point.
int CadPolygon::insertVertexAt(int startId, const CadPoint& point, double tolerance) {
    if (empty())
        return 0;
    int s = 0;
    if (startId != 0) {
        int found = findVertexById(startId, nullptr);
        s = found == kNotFound ? 0 : found;
    }
    return insertVertexFrom(s, point, tolerance);
}

int CadPolygon::insertVertexFrom(int s, const CadPoint& point, double tolerance) {
    int n = int(size());
    if (n == 0)
        return 0;
    int target = kNotFound, touched = kNotFound, touchCode = 0;
    // Walks backwards from the edge ending at s, so where edges overlap the one met first is
    // split. An open contour has no edge ending at vertex 0.
    for (int k = 0; k < n; ++k) {
        int end = wrapIndex(s - k);
        if (!isClosed() && end == 0)
            continue;
        int code = edgeEndingAt(end).classifyPoint2D(point, tolerance);
        if (code == position::On) {
            target = end;
            break;
        }
        // Touching an end is only noted, because a later edge may still hold the point in its
        // interior, and that takes precedence.
        if (touched == kNotFound && (code == position::Start || code == position::End)) {
            touched = end;
            touchCode = code;
        }
    }
    if (target == kNotFound) {
        if (touched == kNotFound)
            return 0;
        return touchCode == position::Start ? vertexAt(touched - 1).id : vertexAt(touched).id;
    }
    PolyPoint& endVertex = vertexAt(target);
    // Cloning the end vertex carries over whatever else it holds; the id, the position and the
    // sweep are then replaced.
    PolyPoint* added = endVertex.clone();
    added->id = makeVertexId();
    added->x = point.getX();
    added->y = point.getY();
    added->z = point.getZ();
    added->sweep = 0.0;
    if (isArcSweep(endVertex.sweep)) {
        const PolyPoint& startVertex = vertexAt(target - 1);
        CadArc arc(startVertex, endVertex);
        // The first part runs from the start to the point in the direction of the original arc,
        // and the end vertex keeps the rest. A quarter turn split a third of the way along becomes
        // pi/6 and pi/3, so the sum is unchanged.
        CadArc part(arc.getCentre(), startVertex, point, endVertex.sweep < 0.0);
        added->sweep = part.getSweep();
        endVertex.sweep -= added->sweep;
    }
    // For the closing edge the target is 0, and the new vertex becomes the first one, which still
    // lies between the old last and the old first vertex.
    insert(begin() + target, added);
    return added->id;
}

int CadPolygon::getMaxVertexId() const {
    int best = 0;
    forEachContour(*this, [&](const CadPolygon& contour) {
        for (const PolyPoint* v : contour)
            best = std::max(best, v->id);
    });
    return best;
}

bool CadPolygon::hasUniqueVertexIds() const {
    std::size_t count = 0;
    forEachContour(*this, [&](const CadPolygon& contour) { count += contour.size(); });
    if (count == 0)
        return true;
    // The rule is that ids lie between 1 and lastVertexId without repeats. No vertex can satisfy
    // it while the counter is not positive.
    if (lastVertexId <= 0)
        return false;
    VertexIdMarks marks(lastVertexId, count);
    if (marks.fits()) {
        forEachContour(*this, [&](const CadPolygon& contour) {
            for (const PolyPoint* v : contour)
                marks.note(v ? v->id : 0);
        });
        return marks.unique();
    }
    // When the id range does not fit the marks, sorting gives the same answer: the ends show the
    // range and neighbours show the repeats. A null vertex counts as id 0 and fails. The count is
    // above zero here, so front and back exist.
    std::vector<int> ids;
    ids.reserve(count);
    forEachContour(*this, [&](const CadPolygon& contour) {
        for (const PolyPoint* v : contour)
            ids.push_back(v ? v->id : 0);
    });
    std::sort(ids.begin(), ids.end());
    return ids.front() > 0 && ids.back() <= lastVertexId && std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

void CadPolygon::renumberVertices(bool all) {
    // The counter is raised to the highest id in use before new ones are drawn, so they cannot
    // clash with ids that are kept.
    lastVertexId = std::max(getMaxVertexId(), 0);
    // Zero starts out as taken, so vertices without an id get one. With ids 3, 0, 3 in one contour
    // and all false, the last vertex keeps 3 and the other two get new ids.
    std::unordered_set<int> seen{0};
    forEachContour(*this, [&](CadPolygon& contour) {
        for (int i = int(contour.size()) - 1; i >= 0; --i) {
            PolyPoint* v = contour[std::size_t(i)];
            if (all || seen.count(v->id))
                v->id = makeVertexId();
            else
                seen.insert(v->id);
        }
    });
    // The holes receive the final counter as well, so that ids drawn from a hole start beyond
    // those already given out.
    for (int i = 0; i < getHoleCount(); ++i)
        getHole(i)->setLastVertexId(lastVertexId);
}

// ---- orientation -----------------------------------------------------------------------------

void CadPolygon::reverse() {
    // Reverses this contour only, without its holes.
    std::size_t n = size();
    if (n < 2)
        return;
    std::reverse(begin(), end());
    std::vector<double> sweeps(n);
    for (std::size_t j = 0; j < n; ++j)
        sweeps[j] = (*this)[j]->sweep;
    // A sweep belongs to the edge arriving at its vertex, so after the reversal it has to move to
    // that edge's other end and change sign. For A, B, C with sweeps a, b, c the new order C, B, A
    // gets -a, -c, -b. The copy is needed because the values move round by one place.
    for (std::size_t j = 0; j < n; ++j)
        (*this)[j]->sweep = -sweeps[(j + n - 1) % n];
}

void CadPolygon::orient(int direction, bool withHoles, bool holesOpposite) {
    auto orientContour = [](CadPolygon& contour, int target) {
        int n = contour.getVertexCount();
        if (contour.isClosed()) {
            if (n < 2)
                return;
            // Two vertices joined by straight edges have orientation 0, which matches no
            // direction, so without this exit they would be reversed on each call.
            if (n == 2 && !isArcSweep(contour.vertexAt(0).sweep) && !isArcSweep(contour.vertexAt(1).sweep))
                return;
        } else if (n < 2) {
            return;
        }
        if (contour.getOrientation() != target)
            contour.reverse();
    };
    orientContour(*this, direction);
    if (!withHoles)
        return;
    // Directions are the codes of getOrientation, 1 and 2, so the opposite of one is the other.
    int holeTarget = holesOpposite ? (direction == 1 ? 2 : 1) : direction;
    for (int i = 0; i < getHoleCount(); ++i)
        orientContour(*getHole(i), holeTarget);
}

// Sets both flags anew but does not itself reset lastVertexId.
void CadPolygon::clear(bool closedFlag, bool holeFlagValue) {
    dropVertices(*this);
    delete holes;
    holes = nullptr;
    setClosed(closedFlag);
    setFlag(holeFlagValue);
}

// ---- clean-up --------------------------------------------------------------------------------

namespace {
template <class Equal> bool removeRepeated(CadPolygon& polygon, const Equal& equal) {
    bool removed = false;
    forEachContour(polygon, [&](CadPolygon& contour) {
        if (contour.empty())
            return;
        // Starting from the last vertex also catches a first vertex that repeats it. It is copied
        // because the vertex itself may be deleted later in the loop. A contour whose points all
        // coincide ends up empty.
        CadPoint previous(contour.back()->getX(), contour.back()->getY(), contour.back()->getZ());
        for (std::size_t i = 0; i < contour.size();) {
            PolyPoint* v = contour[i];
            // Compares with the last vertex kept, not with the one just removed. With tolerance t
            // and points at 0, 0.6t and 1.2t along a line, the second goes and the third stays.
            // The sweep of a removed vertex goes with it.
            if (equal(*v, previous)) {
                delete v;
                contour.erase(contour.begin() + std::ptrdiff_t(i));
                removed = true;
            } else {
                previous = CadPoint(v->getX(), v->getY(), v->getZ());
                ++i;
            }
        }
    });
    return removed;
}
} // namespace

bool CadPolygon::removeRepeatedVertices(double tolerance) {
    return removeRepeated(*this, [&](const PolyPoint& v, const CadPoint& p) { return v.isEqual(p, tolerance); });
}

bool CadPolygon::removeRepeatedVertices2D(double tolerance) {
    return removeRepeated(*this, [&](const PolyPoint& v, const CadPoint& p) { return v.isEqual2D(p, tolerance); });
}

void CadPolygon::removeRedundantVertices(bool mergeContinuing, double tolerance) {
    if (empty())
        return;
    CadPoint previous(back()->getX(), back()->getY(), back()->getZ());
    // The range includes the size itself, so vertex 0 is looked at once more after its predecessor
    // may have changed. After a removal i stays, because the next vertex has moved into its place.
    // One vertex is kept in any case. Holes are not touched.
    for (int i = 0; i <= int(size()) && size() > 1;) {
        int r = wrapIndex(i), next = wrapIndex(i + 1);
        PolyPoint* v = (*this)[std::size_t(r)];
        bool repeated = v->isEqual2D(previous, tolerance);
        bool continuing = false;
        if (!repeated && mergeContinuing)
            continuing = PolyEdge(previous, *v).isCollinear2D(PolyEdge(*v, vertexAt(next)), tolerance);
        // The merged edge ends at the next vertex, which therefore takes the sum: arcs of pi/6 and
        // pi/3 become one of pi/2.
        if (continuing)
            vertexAt(next).sweep += v->sweep;
        if (continuing || repeated) {
            delete v;
            erase(begin() + r);
        } else {
            previous = CadPoint(v->getX(), v->getY(), v->getZ());
            ++i;
        }
    }
}

void CadPolygon::flattenArcs() {
    int n = int(size());
    // Going from the last edge down keeps the indices of the edges still to come valid while
    // points are inserted behind them.
    for (int b = n; b >= 1; --b) {
        PolyPoint& end = vertexAt(b);
        if (!isArcSweep(end.sweep))
            continue;
        const PolyPoint& start = vertexAt(b - 1);
        // Built before the sweep is cleared, since it needs the arc that the vertex still
        // describes.
        EdgeStepper stepper(start, end, true, false, 0.002);
        // Edge n ends at vertex 0, so its points belong at the back of the vector; those of other
        // edges go in front of their end vertex.
        std::size_t at = b == n ? size() : std::size_t(b);
        end.sweep = 0.0;
        if (stepper.isAtEnd()) {
            // Too small to step: the arc leaves its start point only.
            insert(begin() + std::ptrdiff_t(at), new PolyPoint(CadPoint(start), 0.0, 0));
            continue;
        }
        while (!stepper.isAtEnd()) {
            stepper.advance();
            insert(begin() + std::ptrdiff_t(at++), new PolyPoint(stepper.getPoint(), 0.0, 0));
        }
    }
}

void CadPolygon::setElevation(double z) {
    forEachContour(*this, [&](CadPolygon& contour) {
        for (PolyPoint* v : contour)
            v->z = z;
    });
}

void CadPolygon::projectOntoPlane(const Plane& plane) {
    forEachContour(*this, [&](CadPolygon& contour) {
        // Moves the vertex vertically onto the plane, not along its normal, so the plan shape
        // stays the same.
        for (PolyPoint* v : contour)
            v->z = plane.getZAt(*v, kTolerance);
    });
}

// ---- comparison ------------------------------------------------------------------------------

namespace {
// Compares vertex by vertex and hole by hole in stored order. The same square starting at another
// corner, or run the other way, is not equal.
template <class Equal> bool equalContours(const CadPolygon& a, const CadPolygon& b, const Equal& equal) {
    if (a.getHoleCount() != b.getHoleCount())
        return false;
    for (int c = a.getHoleCount(); c >= 0; --c) {
        const CadPolygon& p = *a.getContour(c);
        const CadPolygon& q = *b.getContour(c);
        if (p.size() != q.size())
            return false;
        for (int k = int(p.size()) - 1; k >= 0; --k)
            if (!equal(*p[std::size_t(k)], *q[std::size_t(k)]))
                return false;
    }
    return true;
}
} // namespace

bool CadPolygon::isEqual(const CadPolygon& other, double tolerance) const {
    return equalContours(*this, other, [&](const PolyPoint& p, const PolyPoint& q) { return p.isEqual(q, tolerance); });
}

bool CadPolygon::isEqual2D(const CadPolygon& other, double tolerance) const {
    return equalContours(*this, other,
                         [&](const PolyPoint& p, const PolyPoint& q) { return p.isEqual2D(q, tolerance); });
}

// ---- intersections ---------------------------------------------------------------------------

namespace {

// Offers every edge of every contour (edges from the last down to the first, then the holes from the
// last to the first) to a producer, with the edge's end vertex index and the contour number stamped
// into the polygon's own filter.
template <class Produce> int visitEdges(const CadPolygon& polygon, List<InterPoint>& out, const Produce& produce) {
    int count = 0;
    IntersectionFilter& own = out.ownFilter();
    int n = polygon.getVertexCount();
    if (n >= 2) {
        // Edge n closes the contour and exists only for a closed one.
        for (int k = polygon.isClosed() ? n : n - 1; k >= 1; --k) {
            own.tagA = k;
            count += produce(polygon.vertexAt(k - 1), polygon.vertexAt(k));
        }
    }
    // Hole numbers are added to the tag found on entry and that tag is put back afterwards, so a
    // caller's own numbering survives the recursion.
    int saved = own.tagB;
    for (int h = polygon.getHoleCount() - 1; h >= 0; --h) {
        own.tagB = saved + h + 1;
        count += visitEdges(*polygon.getHole(h), out, produce);
    }
    own.tagB = saved;
    return count;
}

} // namespace

namespace {

// A plan box holding every point of a figure, for the test that passes over a pair of an edge and a
// figure far apart without making the edge's arc.
struct Reach {
    double x0, y0, x1, y1;
};

// Coordinates and radii up to this size are rounded far below any tolerance, so that an arc made from
// its chord and sweep lies where the sagitta bound puts it.
constexpr double kModestSize = 1e6;

bool isModestSize(double v) {
    return std::fabs(v) <= kModestSize; // false for a number that is not finite
}

// The chord's box, for an arc grown by a bound of its sagitta: for a sweep s of at most a half turn the
// sagitta (L/2) tan(s/4) is at most L s / 2pi (tan x <= 4x/pi up to a quarter turn), and every point
// of the arc lies within it of the chord. False where that bound cannot be relied on: coordinates
// beyond the modest size, a sweep beyond a half turn or not finite, or a radius L / (2 sin(s/2)) that
// may pass the modest size (sin x >= 2x/pi up to a quarter turn).
bool chordReach(const CadPoint& a, const CadPoint& b, double sweep, Reach& reach) {
    if (!isModestSize(a.x) || !isModestSize(a.y) || !isModestSize(b.x) || !isModestSize(b.y))
        return false;
    double grow = 0.0;
    if (isArcSweep(sweep)) {
        double s = std::fabs(sweep);
        double chord = std::hypot(b.x - a.x, b.y - a.y);
        // Written as a negated comparison so that a sweep that is not a number is refused as well.
        if (!(s <= kPi) || chord * kPi > 2.0 * kModestSize * s)
            return false;
        // For a half turn over a chord of 2 this gives 1, exactly the radius. For a quarter turn
        // it gives 0.5, a little above the true sagitta of about 0.41.
        grow = chord * s / kTwoPi;
    }
    reach = {std::min(a.x, b.x) - grow, std::min(a.y, b.y) - grow, std::max(a.x, b.x) + grow,
             std::max(a.y, b.y) + grow};
    return true;
}

// The figure's reach grown by the distance within which the intersection producers keep a point of
// it (a point of an arc within the tolerance of its circle and within an arc length of the tolerance
// beyond its ends, of a segment within the tolerance of its line and ends: twice the tolerance at
// most), and by a margin for rounding. False where no such box holds: a figure out of plan, or one
// that chordReach refuses.
bool figureReach(const Line* line, const CadArc* arc, double tolerance, Reach& reach) {
    if (!(tolerance >= 0.0 && tolerance <= kModestSize))
        return false;
    if (line) {
        if (!chordReach(line->getStart(), line->getEnd(), 0.0, reach))
            return false;
    } else {
        const Vector3& n = arc->getNormal();
        // The box is a plan box, so the normal must be exactly along positive z, without
        // tolerance. A sweep over a half turn, a full circle included, is refused by chordReach.
        if (!(n.x == 0.0 && n.y == 0.0 && n.z > 0.0) || !isModestSize(arc->radius) || !isModestSize(arc->centre.x) ||
            !isModestSize(arc->centre.y) || !isArcSweep(arc->sweep) ||
            !chordReach(arc->getStartPoint(), arc->getEndPoint(), arc->sweep, reach))
            return false;
    }
    const double grow = 2.0 * tolerance + 1e-6;
    reach = {reach.x0 - grow, reach.y0 - grow, reach.x1 + grow, reach.y1 + grow};
    return true;
}

// Whether the edge lies beyond the figure's reach (grown by the same distance), so that no producer
// would keep a point of the pair; asked where the edge or the figure is an arc (two segments test
// their boxes in Line::intersectLine2D).
bool beyondReach(const PolyPoint& start, const PolyPoint& end, const Reach& figure, double tolerance) {
    Reach edge;
    // False means only that the pair cannot be ruled out, so the intersection is computed. The
    // comparisons below are strict, and boxes that just touch count as near.
    if (!chordReach(start, end, end.sweep, edge))
        return false;
    const double grow = 2.0 * tolerance + 1e-6;
    return edge.x1 + grow < figure.x0 || edge.x0 - grow > figure.x1 || edge.y1 + grow < figure.y0 ||
           edge.y0 - grow > figure.y1;
}

// The intersections of one polygon edge with a line or an arc; the polygon's edge is the first figure.
// With the figure's reach (a list that keeps points on both figures only), an edge beyond it makes no
// arc and no intersection.
int intersectEdgeWith(const PolyPoint& start, const PolyPoint& end, const Line* line, const CadArc* arc,
                      List<InterPoint>& out, double tolerance, const Reach* figure) {
    if (line) {
        if (!isArcSweep(end.sweep))
            return Line(start, end).intersectLine2D(*line, out, tolerance) ? 1 : 0;
        if (figure && beyondReach(start, end, *figure, tolerance))
            return 0;
        return CadArc(start, end).intersectLine2D(*line, out, tolerance);
    }
    if (figure && beyondReach(start, end, *figure, tolerance))
        return 0;
    if (isArcSweep(end.sweep))
        return CadArc(start, end).intersectArc2D(*arc, out, tolerance);
    // The straight edge has to be handed to the arc as its second figure, which reverses the
    // roles. Swapping the filters keeps the edge's tags with the edge, and the second toggle
    // restores the caller's state.
    out.toggleSwapped();
    int added = arc->intersectLine2D(Line(start, end), out, tolerance);
    out.toggleSwapped();
    return added;
}

} // namespace

int CadPolygon::intersectFigure(const EdgeIndex* index, const Line* line, const CadArc* arc, List<InterPoint>& out,
                                double tolerance) const {
    if (size() < 2)
        return 0;
    // The index hands out only the edges near the figure: it serves lists that keep only points on
    // both figures. A list that accepts other codes (points on the carriers beyond the figures) gets
    // the plain visit.
    auto onFiguresOnly = [&](int figure) {
        // A zero mask does not qualify either, so such lists get the plain visit.
        int mask = out.getFilter(figure).mask;
        return mask != 0 && (mask & ~position::OnFigure) == 0;
    };
    const bool onFigures = onFiguresOnly(0) && onFiguresOnly(1);
    // The index can miss an edge when the tolerance is large against the margin it was built with,
    // so then it is not used. One built with eight times the same tolerance passes.
    if (index && onFigures && 4.0 * tolerance <= index->margin()) {
        std::optional<Cube> box;
        if (line)
            box = Cube(line->getStart(), line->getEnd());
        else
            box = arc->bounds();
        // An arc without plan bounds cannot be looked up and falls through to the plain visit.
        if (box) {
            double m = index->margin();
            // The vector belongs to the index, so no other query that fills it may run on the same
            // index inside the loop below.
            std::vector<const EdgeIndex::Edge*>& candidates = index->results();
            index->query(std::min(box->min.getX(), box->max.getX()) - m, std::min(box->min.getY(), box->max.getY()) - m,
                         std::max(box->min.getX(), box->max.getX()) + m, std::max(box->min.getY(), box->max.getY()) + m,
                         candidates);
            IntersectionFilter& own = out.ownFilter();
            int saved = own.tagB, count = 0;
            for (const EdgeIndex::Edge* e : candidates) {
                const CadPolygon& contour = *getContour(e->contour);
                own.tagA = e->end;
                // Numbers contours as visitEdges does, outline first, so callers read the same
                // tags whichever path was taken.
                own.tagB = saved + e->contour;
                count += intersectEdgeWith(contour.vertexAt(e->end - 1), contour.vertexAt(e->end), line, arc, out,
                                           tolerance, nullptr);
            }
            own.tagB = saved;
            return count;
        }
    }
    // The index passed only edges whose boxes meet the figure's; the plain visit tests each edge's reach.
    Reach reach;
    // The reach may be used only for lists that keep points on both figures; for others a distant
    // edge can still contribute a point on its extended line or circle.
    const Reach* figure = onFigures && figureReach(line, arc, tolerance, reach) ? &reach : nullptr;
    return visitEdges(*this, out, [&](const PolyPoint& start, const PolyPoint& end) {
        return intersectEdgeWith(start, end, line, arc, out, tolerance, figure);
    });
}

int CadPolygon::intersectLine(const Line& line, List<InterPoint>& out, double tolerance) const {
    return intersectFigure(nullptr, &line, nullptr, out, tolerance);
}

int CadPolygon::intersectArc(const CadArc& arc, List<InterPoint>& out, double tolerance) const {
    return intersectFigure(nullptr, nullptr, &arc, out, tolerance);
}

int CadPolygon::intersectEdge(const PolyEdge& edge, List<InterPoint>& out, double tolerance) const {
    // The caller's tolerance decides here whether the edge counts as straight, not kTolerance as
    // in isArcSweep.
    if (std::fabs(edge.getSweep()) <= tolerance)
        return intersectLine(Line(edge.getStart(), edge.getEnd()), out, tolerance);
    return intersectArc(edge.toArc(), out, tolerance);
}

int CadPolygon::intersectPolygon(const CadPolygon& other, List<InterPoint>& out, double tolerance) const {
    if (size() < 2 || other.size() < 2)
        return 0;
    // The other polygon is the one indexed because it is searched once for each edge of this one.
    // The same index serves the holes of this polygon too.
    std::unique_ptr<EdgeIndex> index;
    if (other.countVertices(false) >= 32 && EdgeIndex::canIndex(other))
        index.reset(new EdgeIndex(other, 8.0 * tolerance + 1e-9));
    return intersectPolygonWith(other, index.get(), out, tolerance);
}

int CadPolygon::intersectPolygonWith(const CadPolygon& other, const EdgeIndex* otherIndex, List<InterPoint>& out,
                                     double tolerance) const {
    if (size() < 2 || other.size() < 2)
        return 0;
    int count = 0;
    // The reference is taken before the toggle, so it keeps naming this polygon's filter while the
    // other polygon stamps its edges into the opposite one.
    IntersectionFilter& own = out.ownFilter();
    out.toggleSwapped();
    int n = getVertexCount();
    for (int k = isClosed() ? n : n - 1; k >= 1; --k) {
        own.tagA = k;
        const PolyPoint& start = vertexAt(k - 1);
        const PolyPoint& end = vertexAt(k);
        if (isArcSweep(end.sweep)) {
            CadArc arc(start, end);
            count += other.intersectFigure(otherIndex, nullptr, &arc, out, tolerance);
        } else {
            Line line(start, end);
            count += other.intersectFigure(otherIndex, &line, nullptr, out, tolerance);
        }
    }
    // Switched back before the holes are visited, since the recursive call toggles for itself and
    // a second toggle on top would exchange the two polygons' tags.
    out.toggleSwapped();
    int saved = own.tagB;
    for (int h = getHoleCount() - 1; h >= 0; --h) {
        own.tagB = saved + h + 1;
        count += getHole(h)->intersectPolygonWith(other, otherIndex, out, tolerance);
    }
    own.tagB = saved;
    return count;
}

} // namespace kestrova
