#pragma once
// CadPolygon: an outline (a ring or an open chain of straight and arc edges) with optional holes,
// each hole a CadPolygon of its own. The sweep of the edge from vertex i-1 to vertex i sits on vertex
// i; vertex indices wrap modulo the vertex count. Contours are numbered 0 for the outline and k+1 for
// hole k. PolyVector holds a polygon's holes, PolyList the results of splits and Boolean operations.
#include "geometry/InterPoint.h"
#include "geometry/PolyPoint.h"
#include "geometry/Tolerance.h"
#include "shipping/List.h"
#include "shipping/Vector.h"

#include <climits>
#include <memory>
#include <new>
#include <vector>

namespace kestrova {

class CadArc;
class CadPolygon;
class Cube;
class CrossingLookup;
class EdgeIndex;
class Line;
class LinearEquation;
class Matrix3x3;
class Plane;
class PolyEdge;
class PolygonIndex;
struct RayFrame;

// Returned by searches that find nothing.
constexpr int kNotFound = INT_MAX;

class PolyVector : public Vector<CadPolygon> {
public:
    PolyVector() = default;
    explicit PolyVector(std::size_t reserve) : Vector<CadPolygon>(reserve) {}
    PolyVector(const PolyVector&) = default;
    PolyVector& operator=(const PolyVector&) = default;
    ~PolyVector() override = default;
    virtual PolyVector* clone() const { return new PolyVector(*this); }
    // Takes the polygon at a position out (the caller owns it) and erases the position.
    CadPolygon* take(std::size_t index) { return takeAt(index); }
};

class PolyList : public List<CadPolygon> {
public:
    PolyList() = default;
    PolyList(const PolyList&) = default;
    PolyList(PolyList&&) = default;
    PolyList& operator=(const PolyList&) = default;
    PolyList& operator=(PolyList&&) = default;
    ~PolyList() override = default;
    virtual PolyList* clone() const { return new PolyList(*this); }
    // The first polygon with the largest area (holes subtracted), or end() when none has an area.
    iterator getLargest();
    const_iterator getLargest() const;
    void append(CadPolygon* polygon) { push_back(polygon); }
    // Copies of the source's polygons, where of two polygons one lying inside the other become one:
    // the outer with the inner's holes and then the inner's outline as holes. Passes run until none
    // merges; an unmerged polygon keeps its place in the pass's order, a merged one goes to the end.
    void mergeNested(const PolyList& source);
};

// Checks vertex ids met one by one for "from 1 to the id counter, no two alike" with one mark per
// possible id. It fits only when the ids lie within a few times the vertex count; otherwise a sort decides
// (CadPolygon::hasUniqueVertexIds).
class VertexIdMarks {
public:
    VertexIdMarks(int last, std::size_t vertices)
        : last_(last), fits_(vertices > 0 && last > 0 && std::size_t(last) <= 8 * vertices + 64),
          seen_(fits_ ? std::size_t(last) + 1 : 0, 0) {}
    bool fits() const { return fits_; }
    // A missing vertex counts as id 0.
    void note(int id) {
        if (!unique_)
            return;
        if (id <= 0 || id > last_ || seen_[std::size_t(id)])
            unique_ = false;
        else
            seen_[std::size_t(id)] = 1;
    }
    bool unique() const { return unique_; }

private:
    int last_;
    bool fits_;
    bool unique_ = true;
    std::vector<unsigned char> seen_;
};

class CadPolygon : public Vector<PolyPoint> {
public:
    using iterator = Vector<PolyPoint>::iterator;
    using const_iterator = Vector<PolyPoint>::const_iterator;

    // No vertices; a hole vector is made only for a non-zero hole reserve. A negative reserve is a
    // std::length_error.
    explicit CadPolygon(int vertexReserve = 0, int holeReserve = 0, bool closed = true);
    // The closed counter-clockwise rectangle of the box's plan extent, rotated about z by the angle.
    CadPolygon(const Cube& box, double angle);
    CadPolygon(const CadPolygon& other);
    CadPolygon& operator=(const CadPolygon& other);
    ~CadPolygon() override;

    virtual CadPolygon* clone() const;
    virtual CadPolygon operator+(const CadPoint& offset) const;
    virtual CadPolygon& operator+=(const CadPoint& offset);
    virtual CadPolygon operator-(const CadPoint& offset) const;
    virtual CadPolygon& operator-=(const CadPoint& offset);
    virtual CadPolygon transformed(const Matrix3x3& matrix) const;
    virtual CadPolygon operator*(double factor) const;
    // Transforms every contour; a mirroring matrix negates the sweeps.
    virtual void transform(const Matrix3x3& matrix);
    virtual CadPolygon& operator*=(double factor);
    virtual CadPolygon operator/(double factor) const;
    virtual CadPolygon& operator/=(double factor);

    virtual int getVertexCount() const { return int(size()); }
    virtual int getLastVertexId() const { return lastVertexId; }
    virtual int getHoleCount() const { return holes ? int(holes->size()) : 0; }
    // std::out_of_range for an index outside the holes.
    virtual CadPolygon* getHole(int i) const;
    virtual PolyVector* getHoles() const { return holes; }

    // A new box owned by the caller (arcs included, holes not), or null without vertices.
    virtual Cube* getBounds() const;
    // The same box into the caller's, without an allocation; false (the box untouched) without vertices.
    bool getBoundsInto(Cube& box) const;
    virtual double getPerimeter2D() const;
    virtual double getPerimeter() const;
    // The point at a length along the outline from vertex 0; the result is the edge index.
    virtual int getPointAtLength(double length, PolyPoint& out) const;
    virtual double getArea(bool withHoles, bool isSigned) const;

    // Index of a vertex with the id (searching from the last) or at the point (from the first); with
    // contourOut also the holes, reporting the contour number. kNotFound when nothing matches.
    virtual int findVertexById(int id, int* contourOut = nullptr) const;
    virtual int findVertex(const CadPoint& point, int* contourOut, double tolerance) const;

    // This polygon for 0, else hole n - 1.
    virtual CadPolygon* getContour(int n);
    virtual const CadPolygon* getContour(int n) const;
    virtual iterator iteratorAt(int i);
    virtual const_iterator iteratorAt(int i) const;
    virtual int wrapIndex(int i) const;

    virtual bool getFlag() const { return holeFlag != 0; }
    virtual bool isClosed() const { return closed != 0; }
    virtual bool isValid(bool checkSelfIntersection, double tolerance) const;
    virtual int makeVertexId() { return ++lastVertexId; }
    virtual void setLastVertexId(int id) { lastVertexId = id; }
    virtual void setFlag(bool flag) { holeFlag = flag ? 1 : 0; }
    virtual void setClosed(bool value) { closed = value ? 1 : 0; }

    // Takes the hole (a new empty one for null): hole flag set, its holes deleted, its ids cleared.
    virtual CadPolygon* addHole(CadPolygon* hole);
    virtual void setHoles(PolyVector* newHoles);
    virtual void removeHole(int i);
    virtual CadPolygon* takeHole(int i);
    // Takes the vertex; refuses (deletes) it when an outline vertex equals it in plan within 1e-5.
    // Inserts before wrapIndex(index), or appends for kNotFound.
    virtual bool addVertex(PolyPoint* vertex, int index);
    virtual PolyVector* takeHoles();

    // direction 1 clockwise, 2 counter-clockwise.
    virtual void orient(int direction, bool withHoles, bool holesOpposite);
    virtual void reverse();
    virtual void clear(bool closedFlag, bool holeFlagValue);
    virtual void removeRedundantVertices(bool mergeContinuing, double tolerance);
    virtual void renumberVertices(bool all);
    virtual void flattenArcs();
    virtual void setElevation(double z);
    virtual void projectOntoPlane(const Plane& plane);

    virtual bool isEqual(const CadPolygon& other, double tolerance) const;
    virtual InterPoint closestBoundaryPoint(const CadPoint& point, bool withHoles, double tolerance) const;
    virtual bool removeRepeatedVertices(double tolerance);
    virtual bool isEqual2D(const CadPolygon& other, double tolerance) const;
    virtual InterPoint closestBoundaryPoint2D(const CadPoint& point, bool withHoles, double tolerance) const;
    virtual bool removeRepeatedVertices2D(double tolerance);
    virtual bool isSmoothAt(int i, double tolerance) const;

    // 1 outside (a hole counts as outside), 4 on the boundary, 16 inside.
    virtual int classifyPoint(const CadPoint& point, double tolerance) const;
    // classifyPoint with the polygon's bounds (getBoundsInto) already worked out, for callers that
    // classify many points against the same unchanged polygon.
    int classifyPointWithin(const Cube& bounds, const CadPoint& point, double tolerance) const;
    virtual int intersectPolygon(const CadPolygon& other, List<InterPoint>& out, double tolerance) const;
    virtual int intersectEdge(const PolyEdge& edge, List<InterPoint>& out, double tolerance) const;
    virtual int intersectArc(const CadArc& arc, List<InterPoint>& out, double tolerance) const;
    virtual int intersectLine(const Line& line, List<InterPoint>& out, double tolerance) const;

    // The parts inside and outside the other polygon; either list may be null. False (the lists as
    // they were) when inconsistent crossing data stopped the tracing.
    virtual bool clip(const CadPolygon& other, PolyList* insideParts, PolyList* outsideParts, double tolerance) const;
    // Pieces right of the line's direction to rightParts, left of it to leftParts. False (the lists
    // as they were) when inconsistent crossing data stopped the tracing.
    virtual bool splitByLine(const LinearEquation& line, PolyList* rightParts, PolyList* leftParts,
                             double tolerance) const;
    // Simple pieces with the holes cut out: the number appended; 0 (nothing appended) when no change
    // was needed; -1 with a clone of the polygon appended when the tracing could not finish.
    virtual int splitIntoSimple(PolyList& out, double tolerance) const;
    virtual bool crossesInterior(const Line& segment, double tolerance) const;
    virtual bool containsPolygon(const CadPolygon& other, double tolerance) const;
    virtual bool containsPoint(const CadPoint& point, double tolerance) const;
    virtual bool overlaps(const CadPolygon& other, double tolerance) const;
    // 0 invalid, 1 clockwise, 2 counter-clockwise.
    virtual int getOrientation() const;

    // Appends count vertices, vertex k being make(k) (a PolyPoint), with their memory taken in one
    // step. A throwing make leaves the vertices made before it.
    template <class Make> void appendVertices(std::size_t count, Make&& make);

    int countVertices(bool outlineOnly) const;
    int countArcs(bool outlineOnly) const;
    // std::out_of_range on a polygon without vertices.
    PolyPoint& vertexAt(int i) const;
    PolyPoint*& vertexRefAt(int i);
    // The edge from vertex i - 1 to vertex i.
    PolyEdge edgeEndingAt(int i) const;
    double getVertexAngle(int i) const;
    int insertVertexAt(int startId, const CadPoint& point, double tolerance);
    int getMaxVertexId() const;
    // Every vertex of every contour has an id from 1 to the id counter and no two share one (a missing
    // vertex counts as id 0).
    bool hasUniqueVertexIds() const;

    // Both polygons change: the crossing points become vertices of both; the list keeps them.
    bool insertIntersections(CadPolygon& other, List<InterPoint>& points, double tolerance);
    bool isTouchingIntersection(const CadPolygon& other, const InterPoint& point, double tolerance) const;
    bool isTouchingVertex(int vertex, const LinearEquation& line, double tolerance) const;
    void getRunSidePoints(int afterVertex, int beforeVertex, PolyPoint& afterPoint, PolyPoint& beforePoint,
                          const LinearEquation& line, double tolerance) const;
    static CadPoint pointBesideVertex(const CadPolygon& contour, int vertex, int step);

    // Changes both polygons (orientation, inserted vertices, ids; the other loses its holes).
    void clipOutline(CadPolygon& other, PolyList* insideParts, PolyList* outsideParts, double tolerance);
    bool splitAtSelfIntersection(PolyList& out, double tolerance) const;
    bool isTouchingSplitPoint(const LinearEquation& line, const InterPoint& point, double tolerance) const;
    // Appends the contour's vertices from start + step on to the piece until it closes (true) or
    // reaches a crossing point (false, current at it); false with current at points.end() when a
    // whole turn meets neither.
    bool walkContour(int start, List<InterPoint>::iterator& current, int step, CadPolygon& piece,
                     List<InterPoint>& points, double tolerance) const;
    void adoptHoles(PolyList& holeList, double tolerance);

    // Through the host's polygon library (hostServices()->polygons).
    bool unify(const CadPolygon& other, PolyList& out) const;

protected:
    friend class PolygonIndex;
    // The intersections of a line or an arc with every contour, through the polygon's edge index
    // when one is given and both filters are set.
    int intersectFigure(const EdgeIndex* index, const Line* line, const CadArc* arc, List<InterPoint>& out,
                        double tolerance) const;
    int intersectPolygonWith(const CadPolygon& other, const EdgeIndex* otherIndex, List<InterPoint>& out,
                             double tolerance) const;
    // The classification index of an unchanged polygon (built on its second classification), or null.
    const PolygonIndex* classificationIndex() const;
    bool walkContourWith(int start, List<InterPoint>::iterator& current, int step, CadPolygon& piece,
                         List<InterPoint>& points, double tolerance, const CrossingLookup* lookup) const;
    friend class PolygonFreeze;
    // insertVertexAt with the search starting at the edge ending at vertex s.
    int insertVertexFrom(int s, const CadPoint& point, double tolerance);
    static bool classifiesWithIndex(double tolerance);
    // The ray direction of classifyPoint from the straight edges' directions modulo pi (sorted here).
    static double rayDirection(std::vector<double>& angles);
    // The parity count of classifyPoint along the ray: 16 for an odd number of crossings, else 1.
    int classifyByRay(const RayFrame& ray) const;
    // classifyPoint's plain path from the bounds test on.
    int classifyPlain(const Cube& bounds, const CadPoint& point, double tolerance) const;

    // An empty clone: same class, flags and id counter, no vertices and no holes.
    CadPolygon* makeTemplate() const;

    unsigned char holeFlag = 0;
    unsigned char closed = 1;
    int lastVertexId = 0;
    PolyVector* holes = nullptr;
    mutable std::unique_ptr<PolygonIndex> index_; // never copied; checked against the vertices
    mutable int frozen_ = 0;                      // while positive the polygon is known unchanged (PolygonFreeze)
};

template <class Make> void CadPolygon::appendVertices(std::size_t count, Make&& make) {
    const std::size_t old = size();
    resize(old + count);
    PolyPoint** slots = data() + old;
    try {
        detail::takePointSlots(reinterpret_cast<void**>(slots), count);
    } catch (...) {
        resize(old);
        throw;
    }
    std::size_t k = 0;
    try {
        // The slots are known in advance: each is fetched for writing a few vertices before it is made.
        constexpr std::size_t ahead = 8;
        for (; k < count; ++k) {
            if (k + ahead < count)
                __builtin_prefetch(slots[k + ahead], 1);
            ::new (static_cast<void*>(slots[k])) PolyPoint(make(k));
        }
    } catch (...) {
        detail::givePointSlots(reinterpret_cast<void* const*>(slots + k), count - k);
        resize(old + k);
        throw;
    }
}

// The side of b on which a's contour continues after the point: 16 inside, 1 outside, 0 none.
int classifyCrossing(const InterPoint& point, const CadPolygon& a, const CadPolygon& b, double tolerance);

} // namespace kestrova
