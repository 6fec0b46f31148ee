#pragma once
// PolyRoof: the host's roof of class 1, a contour (the Shelter's polygon) and a pivot polygon whose
// edges carry the roof's planes (PivotPolygonMemo, with the host's pivot-edge entry of each edge). The
// host decomposes it into single-plane roofs on request (once; the planes stay with the poly-roof, also
// over reload): PolyRoofConverter collects them in a PolyRoof::RoofList, from which plane count, plane
// access and the average pitch are answered.
#include <cstdint>

#include "elements/Roof.h"
#include "elements/VertexData.h"
#include "hostapi/ElementRoles.h"
#include "shipping/Vector.h"

namespace kestrova {

class Project;

// The pivot-edge entry of the edge that starts at a vertex of the pivot polygon.
class PivotPoint {
public:
    PivotPoint() = default;
    explicit PivotPoint(const hostapi::PivotEdge& entry) : entry(entry) {}
    const hostapi::PivotEdge& getEntry() const { return entry; }

    hostapi::PivotEdge entry;
};

class PivotPolygonMemo : public PolygonMemo {
public:
    PivotPolygonMemo() = default;
    // The copy's vertices keep their pivot-edge entries; the counts are copied.
    PivotPolygonMemo(const PivotPolygonMemo& other);
    PivotPolygonMemo& operator=(const PivotPolygonMemo& other);
    ~PivotPolygonMemo() override;

    // A memo on its own has no element to load from.
    void fetch(std::uint64_t, MemoStore*&) override {}
    std::uint64_t getLoadMask() const override { return hostapi::memomask::PivotPolygon; }
    // A plain vertex; its entry is kept when the store holds pivot edges (past their end: zero).
    PolyPoint* makeVertex(MemoStore& store, int index, const CadPoint& point, int id, double angle) override;
    // Every vertex is made through makeVertex, so that its entry is kept (see BorderedPolygonMemo).
    bool hasPlainVertices() const override { return false; }
    // False without a polygon; the pivot-edge handle (n + 1 entries) when a vertex has an entry.
    bool prepareStore(const PolygonCounts& counts, MemoStore& store) override;
    void vertexWritten(const PolyPoint& vertex, MemoStore& store, int index) override;
    // The pivot polygon's own counts.
    PolygonCounts getSourceCounts(MemoStore&) const override { return pivotCounts; }
    // The four pivot-polygon handles in place of the polygon's.
    bool allocateHandles(MemoStore& store, const PolygonCounts& counts, PolygonHandles& out) override;
    bool getHandles(MemoStore& store, const PolygonCounts& counts, PolygonHandles& out) override;
    bool readFrom(MemoStore& store) override;
    void setPolygon(CadPolygon* polygon) override;

    const PivotPoint* getPivotPoint(const PolyPoint& vertex) const { return pivots.find(vertex); }
    void setPivotPoint(const PolyPoint& vertex, const PivotPoint& point) { pivots.set(vertex, point); }
    const PolygonCounts& getPivotCounts() const { return pivotCounts; }
    void setPivotCounts(const PolygonCounts& value) { pivotCounts = value; }

private:
    VertexData<PivotPoint> pivots;
    PolygonCounts pivotCounts;
    hostapi::PivotEdge* readEntries = nullptr;
    std::size_t readCount = 0;
};

class PolyRoof : public Shelter, public PivotPolygonMemo {
public:
    // Owns its roofs.
    class RoofList : public Vector<Roof> {
    public:
        ~RoofList() override = default;
    };

    // The host's defaults of the roof type.
    PolyRoof();
    // The pivot counts come from the record.
    PolyRoof(const hostapi::ElementRecord& record, const ElementLink& link);
    // Without the plane list: the copy decomposes again when asked.
    PolyRoof(const PolyRoof& other);
    ~PolyRoof() override;

    PolyRoof* clone() const override { return new PolyRoof(*this); }
    // Roof records of class 1 (variation 1).
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // The header from the link, the roof part, the contour's and the pivot polygon's counts.
    hostapi::ElementRecord* makeHostRecord() const override;
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;
    // The contour's memo with the pivot polygon added (0x200000000 when it wrote coordinates).
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    int getPlaneCount() override;
    // Null past the planes; the plane stays the poly-roof's.
    Roof* getPlane(int index) override;
    // The planes' average pitch; 0 without planes.
    double getPitch() override;
    const CadPolygon* getPivotPolygon() const { return PivotPolygonMemo::getPolygon(); }
    CadPolygon* getPivotPolygon() { return PivotPolygonMemo::getPolygon(); }
    void setPivotPolygon(CadPolygon* polygon) { PivotPolygonMemo::setPolygon(polygon); }
    // Reads the record again (no memo); the planes stay.
    virtual void reload();
    // Asks the host for the planes once; true when there is at least one.
    bool decompose();

private:
    std::unique_ptr<RoofList> planes;
};

// The host's decomposer for a poly-roof: each generated roof part becomes a Roof in the list, its link
// in the project's floor plan; parts of other types are skipped.
class PolyRoofConverter : public hostapi::ElementDecomposer {
public:
    PolyRoofConverter(PolyRoof::RoofList& list, Project* project) : list(list), project(project) {}
    hostapi::Result generatePart(const hostapi::ElementPartId& id, const hostapi::ElementRecord& record,
                                 const hostapi::ElementMemo& memo) override;

private:
    PolyRoof::RoofList& list;
    Project* project;
};

} // namespace kestrova
