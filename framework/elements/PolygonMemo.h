#pragma once
// PolygonMemo: the memo part between an element's plan polygon (a CadPolygon with holes, arcs, vertex
// ids and heights) and the polygon handles of a host memo record: one-based coordinates, contour ends
// with a leading 0, arcs on the edge that ends at their end index, vertex ids with the id counter in
// entry 0, optional heights. Each closed contour repeats its first coordinate as its last one.
// PolygonConstructor reads polygon handles that belong to someone else into a new CadPolygon.
#include <cstdint>
#include <memory>

#include "elements/Memo.h"
#include "geometry/CadPolygon.h"
#include "hostapi/Elements.h"

namespace kestrova {

// The host's polygon counts record: coordinates, contours, arcs.
struct PolygonCounts {
    std::int32_t coordinates = 0;
    std::int32_t contours = 0;
    std::int32_t arcs = 0;
    bool operator==(const PolygonCounts&) const = default;
};

// The data of the polygon handles and how many entries each handle holds (null and 0 when absent).
struct PolygonHandles {
    hostapi::Coord* coords = nullptr;
    std::int32_t* contourEnds = nullptr;
    hostapi::PolygonArc* arcs = nullptr;
    std::uint32_t* vertexIds = nullptr;
    double* heights = nullptr;
    std::size_t coordCount = 0, endCount = 0, arcCount = 0, idCount = 0, heightCount = 0;
};

class PolygonMemo : public Memo {
public:
    PolygonMemo() = default;
    PolygonMemo(const PolygonMemo& other);
    PolygonMemo& operator=(const PolygonMemo& other);
    ~PolygonMemo() override;

    void mergeChanges(const Memo&, const Memo&) override {}
    // A polygon is held and it is valid (open or closed, tolerance 1e-5).
    bool isValid() const override;
    bool load(std::uint64_t mask) override { return Memo::load(mask); }
    // New handles in the store's record, filled from the polygon.
    bool writeTo(MemoStore& store) override;
    // The polygon of the store's handles; false (no polygon) for missing or inconsistent data.
    bool readFrom(MemoStore& store) override;
    // Takes ownership; the part counts as loaded.
    virtual void setPolygon(CadPolygon* polygon);
    virtual CadPolygon* setPolygonCopy(const CadPolygon& polygon);
    virtual std::uint64_t getLoadMask() const { return hostapi::memomask::Polygon; }
    virtual PolyPoint* makeVertex(MemoStore& store, int index, const CadPoint& point, int id, double angle);
    // Whether the vertices carry nothing beyond the polygon handles: makeVertex makes the plain vertex of
    // its arguments and vertexWritten stores nothing. readFrom then builds each contour's vertices in one
    // step without calling makeVertex, and writeTo writes a closed polygon in one walk over its vertices,
    // allocating the arcs handle last and calling prepareStore after the walk. A subclass overriding
    // makeVertex or vertexWritten answers false (prepareStore then runs before any handle is made).
    virtual bool hasPlainVertices() const { return true; }
    // Subclasses write the counts into their host record.
    virtual bool prepareStore(const PolygonCounts& counts, MemoStore& store);
    // Subclasses store per-vertex data.
    virtual void vertexWritten(const PolyPoint& vertex, MemoStore& store, int index);
    virtual bool isClosed() const { return true; }
    virtual bool isOneBased() const { return true; }
    virtual bool skipsFirstCoordinate() const { return isClosed(); }
    virtual bool writesAllContours() const { return isClosed(); }
    virtual const PolygonCounts& getCounts() const { return counts; }
    // The counts to read with: subclasses take them from their host element record.
    virtual PolygonCounts getSourceCounts(MemoStore& store) const = 0;
    // New handles for the counts in the store's target record (a heights handle present is resized),
    // then getHandles.
    virtual bool allocateHandles(MemoStore& store, const PolygonCounts& counts, PolygonHandles& out);
    // The data of the store's handles; false without coordinates or contour ends, with arcs but no arcs
    // handle, or with a coordinate or contour count below 1.
    virtual bool getHandles(MemoStore& store, const PolygonCounts& counts, PolygonHandles& out);
    // A new arcs handle of count entries where allocateHandles puts it, into out's arcs (the one-walk
    // write makes the other handles first with no arcs). A subclass with plain vertices that overrides
    // allocateHandles overrides this too.
    virtual bool allocateArcHandle(MemoStore& store, std::int32_t count, PolygonHandles& out);
    virtual void releaseHandles(MemoStore&) {}

    // The polygon (loaded first); null when none. The memo keeps it.
    CadPolygon* getPolygon();
    const CadPolygon* getPolygon() const;
    // The counts the polygon writes; zero when there is no polygon. Gives the polygon unique vertex ids.
    void computeCounts(PolygonCounts& out);
    bool getHasVertexIds() const { return hasVertexIds != 0; }

protected:
    // The write of writeTo with prepareStore first and the counts of computeCounts.
    bool writeCounted(MemoStore& store);
    // The one-walk write of a closed polygon whose contours are all written.
    bool writeInOneWalk(MemoStore& store);
    // Whether the marked ids (of the given number of vertices) are unique, asking the polygon when the
    // marks do not fit.
    bool hasUniqueIds(const VertexIdMarks& marks, std::size_t vertices) const;

    std::unique_ptr<CadPolygon> polygon;
    PolygonCounts counts;
    std::uint8_t hasVertexIds = 0;
};

// A polygon from handles that stay with their owner.
class PolygonConstructor : public PolygonMemo {
public:
    void fetch(std::uint64_t, MemoStore*&) override {}
    PolygonCounts getSourceCounts(MemoStore&) const override { return source; }
    // The polygon of the three handles (the caller owns it); null when the data is inconsistent.
    CadPolygon* makePolygon(const PolygonCounts& counts, char** coords, char** contourEnds, char** arcs);

private:
    PolygonCounts source;
};

} // namespace kestrova
