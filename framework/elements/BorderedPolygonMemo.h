#pragma once
// BorderedPolygonMemo: a polygon memo whose edges carry the host's per-edge data: the edge trim (side
// kind and side angle), the edge kind (only where the owner says kinds travel with the polygon: a
// roof's, not a slab's) and the side surface. The data of the edge that starts at a vertex is a
// BuiltPoint the memo keeps beside the polygon for that vertex (vertices stay plain PolyPoints, which
// the polygon deletes without a virtual call); a vertex without one writes zeros.
#include "elements/PolygonMemo.h"
#include "elements/VertexData.h"
#include <cstdint>

namespace kestrova {

class BuiltPoint {
public:
    BuiltPoint() = default;
    BuiltPoint(const hostapi::EdgeTrim& trim, std::int32_t edgeKind, std::int32_t sideSurface)
        : trim(trim), edgeKind(edgeKind), sideSurface(sideSurface) {}
    bool operator==(const BuiltPoint& other) const {
        return trim.sideKind == other.trim.sideKind && trim.sideAngle == other.trim.sideAngle &&
               edgeKind == other.edgeKind && sideSurface == other.sideSurface;
    }

    std::int32_t getSideKind() const { return trim.sideKind; }
    double getSideAngle() const { return trim.sideAngle; }
    std::int16_t getSideSurfaceIndex() const { return std::int16_t(sideSurface & 0xFFFF); }
    std::uint8_t getSideSurfaceFlag() const { return std::uint8_t((sideSurface >> 16) & 0xFF); }

    hostapi::EdgeTrim trim;
    std::int32_t edgeKind = 0;
    std::int32_t sideSurface = 0; // index in bits 0 to 15, override flag in bits 16 to 23
};

class BorderedPolygonMemo : public PolygonMemo {
public:
    BorderedPolygonMemo() = default;
    // The copy's vertices get the edge data of the vertices they copy.
    BorderedPolygonMemo(const BorderedPolygonMemo& other);
    BorderedPolygonMemo& operator=(const BorderedPolygonMemo& other);
    ~BorderedPolygonMemo() override;

    // Whether edge kinds travel with the polygon.
    virtual bool hasEdgeKinds() const = 0;
    // Polygon and edge trims (9), with edge kinds 0x80000009.
    std::uint64_t getLoadMask() const override;
    // A plain vertex; its edge data is kept when the store holds trims, kinds or side surfaces (entries
    // past a handle's end read as zero).
    PolyPoint* makeVertex(MemoStore& store, int index, const CadPoint& point, int id, double angle) override;
    // Every vertex is made through makeVertex, so that its edge data is kept: the polygon memo may build
    // plain contours in one step only where this answers true.
    bool hasPlainVertices() const override { return false; }
    // False without a polygon; makes the per-edge handles the vertices' data needs (n + 1 entries).
    bool prepareStore(const PolygonCounts& counts, MemoStore& store) override;
    void vertexWritten(const PolyPoint& vertex, MemoStore& store, int index) override;
    bool readFrom(MemoStore& store) override;
    // Marks the polygon closed and takes it; the old vertices' edge data goes.
    void setPolygon(CadPolygon* polygon) override;

    // The edge data of a vertex of the polygon; null for a plain vertex.
    const BuiltPoint* getBuiltPoint(const PolyPoint& vertex) const;
    void setBuiltPoint(const PolyPoint& vertex, const BuiltPoint& data);
    void clearBuiltPoint(const PolyPoint& vertex) { edges.erase(vertex); }

private:
    struct Handles {
        hostapi::EdgeTrim* trims = nullptr;
        std::int32_t* kinds = nullptr;
        hostapi::EdgeSideSurface* surfaces = nullptr;
        std::size_t trimCount = 0, kindCount = 0, surfaceCount = 0;
        bool any() const { return trims || kinds || surfaces; }
    };
    static Handles handlesOf(char** trims, char** kinds, char** surfaces);
    Handles sourceHandles(MemoStore& store) const;
    Handles targetHandles(MemoStore& store) const;

    VertexData<BuiltPoint> edges;
    Handles reading;
    bool inRead = false;
};

} // namespace kestrova
