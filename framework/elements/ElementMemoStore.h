#pragma once
// ElementMemoStore: the store between an element's memo parts and one host memo record. It owns the
// record it writes to (target) and, unless a user took the record away (released), disposes every
// handle of it through the host and frees it when it goes. Reads come from a source record, the
// target unless another one is given; a few members are always read from the target (section
// segments, the pivot polygon, the bodies and the last member). The curtain-wall block is made in the
// target on first use. Pairs 20 to 26 belong to attribute definitions and throw MemoryError here.
#include "elements/Memo.h"
#include "hostapi/Elements.h"

namespace kestrova {

#define KESTROVA_ELEMENT_PAIR(name, member, from)                                                                      \
    char** get##name() const override {                                                                                \
        return from->member;                                                                                           \
    }                                                                                                                  \
    char*** target##name() override {                                                                                  \
        return &targetRecord().member;                                                                                 \
    }

class ElementMemoStore : public MemoStore {
public:
    // Over the given record (owned from now on), or a new zero-filled one; reads come from readRecord
    // when given (not owned), else from the record.
    explicit ElementMemoStore(hostapi::ElementMemo* record = nullptr, const hostapi::ElementMemo* readRecord = nullptr);
    ElementMemoStore(const ElementMemoStore&) = delete;
    ElementMemoStore& operator=(const ElementMemoStore&) = delete;
    ~ElementMemoStore() override;

    hostapi::ElementMemo& getTarget() { return targetRecord(); }
    // False only for a view whose record nothing has asked for yet.
    bool hasTarget() const { return target != nullptr; }
    const hostapi::ElementMemo& getSource() const { return *source; }
    // Hands the record over to the caller; the store then neither disposes nor frees it.
    hostapi::ElementMemo* release();
    bool isReleased() const { return released != 0; }

    char** getCoords() const override { return source->coords; }
    // The first member: its address is the target record's.
    char*** targetCoords() override { return reinterpret_cast<char***>(&targetRecord()); }
    KESTROVA_ELEMENT_PAIR(ContourEnds, contourEnds, source)
    KESTROVA_ELEMENT_PAIR(Arcs, arcs, source)
    KESTROVA_ELEMENT_PAIR(VertexIds, vertexIds, source)
    KESTROVA_ELEMENT_PAIR(Parameters, params, source)
    KESTROVA_ELEMENT_PAIR(Gables, gables, source)
    KESTROVA_ELEMENT_PAIR(AfterGables, edgeTrims, source)
    KESTROVA_ELEMENT_PAIR(Heights, heights, source)
    KESTROVA_ELEMENT_PAIR(MeshLevelCoords, meshLevelCoords, source)
    KESTROVA_ELEMENT_PAIR(MeshLevelEnds, meshLevelEnds, source)
    KESTROVA_ELEMENT_PAIR(DimensionPoints, dimensionPoints, source)
    KESTROVA_ELEMENT_PAIR(SplineDirections, splineDirections, source)
    KESTROVA_ELEMENT_PAIR(TextContent, textContent, source)
    KESTROVA_ELEMENT_PAIR(LineStarts, lineStarts, source)
    KESTROVA_ELEMENT_PAIR(Windows, windows, source)
    KESTROVA_ELEMENT_PAIR(Doors, doors, source)
    KESTROVA_ELEMENT_PAIR(Picture, picture, source)
    KESTROVA_ELEMENT_PAIR(Paragraphs, paragraphs, source)
    KESTROVA_ELEMENT_PAIR(DrawingData, drawingData, source)
    KESTROVA_ELEMENT_PAIR(SectionSegments, sectionSegments, readTarget())
    hostapi::CurtainWallContour* getCurtainWallContour() const override { return source->curtainWallContour; }
    // Makes the zero-filled block in the target on first use (MemoryError when the host has no memory).
    hostapi::CurtainWallContour* targetCurtainWallContour() override;
    KESTROVA_ELEMENT_PAIR(Segments, cwSegments, source)
    KESTROVA_ELEMENT_PAIR(Frames, cwFrames, source)
    KESTROVA_ELEMENT_PAIR(Panels, cwPanels, source)
    KESTROVA_ELEMENT_PAIR(Junctions, cwJunctions, source)
    KESTROVA_ELEMENT_PAIR(Accessories, cwAccessories, source)
    KESTROVA_ELEMENT_PAIR(Extra34, extra34, source)
    KESTROVA_ELEMENT_PAIR(Extra35, extra35, source)
    KESTROVA_ELEMENT_PAIR(Extra36, extra36, source)
    KESTROVA_ELEMENT_PAIR(Extra37, extra37, source)
    KESTROVA_ELEMENT_PAIR(EdgeKinds, edgeKinds, source)
    KESTROVA_ELEMENT_PAIR(SideSurfaces, sideSurfaces, source)
    KESTROVA_ELEMENT_PAIR(PivotCoords, pivotCoords, readTarget())
    KESTROVA_ELEMENT_PAIR(PivotContourEnds, pivotContourEnds, readTarget())
    KESTROVA_ELEMENT_PAIR(PivotArcs, pivotArcs, readTarget())
    KESTROVA_ELEMENT_PAIR(PivotVertexIds, pivotVertexIds, readTarget())
    KESTROVA_ELEMENT_PAIR(PivotEdges, pivotEdges, source)
    void* targetEmbedded() override { return targetRecord().embedded; }
    KESTROVA_ELEMENT_PAIR(Extra45, extra45, source)
    KESTROVA_ELEMENT_PAIR(Bodies, bodies, readTarget())
    KESTROVA_ELEMENT_PAIR(Extra47, extra47, readTarget())

protected:
    struct View {};
    // A view reading readRecord: its own record is made only when something asks for it.
    ElementMemoStore(View, const hostapi::ElementMemo& readRecord) : target(nullptr), source(&readRecord) {}

private:
    hostapi::ElementMemo& targetRecord() {
        if (!target)
            target = new hostapi::ElementMemo;
        return *target;
    }
    // The record the target members are read from: a view's record not yet made reads as zero.
    const hostapi::ElementMemo* readTarget() const { return target ? target : &kNoRecord; }
    static const hostapi::ElementMemo kNoRecord;

    hostapi::ElementMemo* target;
    const hostapi::ElementMemo* source;
    std::uint8_t released = 0;
};

#undef KESTROVA_ELEMENT_PAIR

// Frees every handle and block of a memo record and leaves it zero (through the host when its element
// area is there); nothing else of the record is touched.
void disposeMemoRecord(hostapi::ElementMemo& record);

} // namespace kestrova
