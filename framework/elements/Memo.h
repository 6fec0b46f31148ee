#pragma once
// Memo: one variable-length part of an element or attribute (a polygon, a parameter list, composite
// skins, layer states, ...) that reads itself from, and writes itself into, the handles of a host
// record through a MemoStore. MemoStore hands each part the handle it needs, so that no part depends
// on the layout of the record: one accessor pair per handle member, in the record's order (a reading
// accessor giving the handle, a target accessor giving the address of the member to put a new handle
// in). A store answers only the pairs of its own record; every other accessor throws MemoryError.
#include <cstdint>

#include "Src/Environment/Memory.h"

namespace hostapi {
struct CurtainWallContour;
}

namespace kestrova {

class MemoStore;

class Memo {
public:
    Memo() = default;
    Memo(const Memo& other) = default;
    Memo& operator=(const Memo& other) = default;
    virtual ~Memo() = default;

    // Copies each value that differs between edited and previous (edited's) into this part.
    virtual void mergeChanges(const Memo& edited, const Memo& previous) {
        (void)edited;
        (void)previous;
    }
    // The part's data is complete and usable.
    virtual bool isValid() const = 0;
    // Fetches the part when it is not loaded or not valid; true when it is both afterwards.
    virtual bool load(std::uint64_t mask);
    // Fills the part from the host; may make a store and hand it back (the caller deletes it).
    virtual void fetch(std::uint64_t mask, MemoStore*& store) = 0;
    // Puts the part's data into the store's record as new handles; true on success.
    virtual bool writeTo(MemoStore& store) = 0;
    // Replaces the part's data by what the store's record holds; true on success.
    virtual bool readFrom(MemoStore& store) = 0;

    bool isLoaded() const { return loaded != 0; }
    void setLoaded(bool on) { loaded = on ? 1 : 0; }

protected:
    std::uint8_t loaded = 0;
};

// One accessor pair of a MemoStore: the handle read from the source record and the address of the
// member in the target record.
#define KESTROVA_MEMO_PAIR(name)                                                                                       \
    virtual char** get##name() const {                                                                                 \
        throwMemoryError();                                                                                            \
    }                                                                                                                  \
    virtual char*** target##name() {                                                                                   \
        throwMemoryError();                                                                                            \
    }

class MemoStore {
public:
    MemoStore() = default;
    MemoStore(const MemoStore&) = delete;
    MemoStore& operator=(const MemoStore&) = delete;
    virtual ~MemoStore() = default;

    KESTROVA_MEMO_PAIR(Coords)           // 1 polygon coordinates
    KESTROVA_MEMO_PAIR(ContourEnds)      // 2 sub-polygon ends
    KESTROVA_MEMO_PAIR(Arcs)             // 3 polygon arcs
    KESTROVA_MEMO_PAIR(VertexIds)        // 4 vertex ids
    KESTROVA_MEMO_PAIR(Parameters)       // 5 library-part parameters
    KESTROVA_MEMO_PAIR(Gables)           // 6
    KESTROVA_MEMO_PAIR(AfterGables)      // 7
    KESTROVA_MEMO_PAIR(Heights)          // 8 z per coordinate
    KESTROVA_MEMO_PAIR(MeshLevelCoords)  // 9
    KESTROVA_MEMO_PAIR(MeshLevelEnds)    // 10
    KESTROVA_MEMO_PAIR(DimensionPoints)  // 11
    KESTROVA_MEMO_PAIR(SplineDirections) // 12
    KESTROVA_MEMO_PAIR(TextContent)      // 13
    KESTROVA_MEMO_PAIR(LineStarts)       // 14
    KESTROVA_MEMO_PAIR(Windows)          // 15 windows of a wall
    KESTROVA_MEMO_PAIR(Doors)            // 16 doors of a wall
    KESTROVA_MEMO_PAIR(Picture)          // 17
    KESTROVA_MEMO_PAIR(Paragraphs)       // 18
    KESTROVA_MEMO_PAIR(DrawingData)      // 19
    KESTROVA_MEMO_PAIR(DashItems)        // 20 attribute definitions, first member
    KESTROVA_MEMO_PAIR(LineItems)        // 21
    KESTROVA_MEMO_PAIR(FillLines)        // 22
    KESTROVA_MEMO_PAIR(FillLengths)      // 23
    KESTROVA_MEMO_PAIR(Skins)            // 24 composite skins
    KESTROVA_MEMO_PAIR(Lines)            // 25 composite lines
    KESTROVA_MEMO_PAIR(LayerStates)      // 26 layer states of a combination
    KESTROVA_MEMO_PAIR(SectionSegments)  // 27
    // 28 the curtain-wall block: the target accessor makes the block on first use.
    virtual hostapi::CurtainWallContour* getCurtainWallContour() const { throwMemoryError(); }
    virtual hostapi::CurtainWallContour* targetCurtainWallContour() { throwMemoryError(); }
    KESTROVA_MEMO_PAIR(Segments)         // 29
    KESTROVA_MEMO_PAIR(Frames)           // 30
    KESTROVA_MEMO_PAIR(Panels)           // 31
    KESTROVA_MEMO_PAIR(Junctions)        // 32
    KESTROVA_MEMO_PAIR(Accessories)      // 33
    KESTROVA_MEMO_PAIR(Extra34)          // 34
    KESTROVA_MEMO_PAIR(Extra35)          // 35
    KESTROVA_MEMO_PAIR(Extra36)          // 36
    KESTROVA_MEMO_PAIR(Extra37)          // 37
    KESTROVA_MEMO_PAIR(EdgeKinds)        // 38
    KESTROVA_MEMO_PAIR(SideSurfaces)     // 39
    KESTROVA_MEMO_PAIR(PivotCoords)      // 40 pivot polygon
    KESTROVA_MEMO_PAIR(PivotContourEnds) // 41
    KESTROVA_MEMO_PAIR(PivotArcs)        // 42
    KESTROVA_MEMO_PAIR(PivotVertexIds)   // 43
    KESTROVA_MEMO_PAIR(PivotEdges)       // 44
    // The address of an embedded member of the target (no reading accessor).
    virtual void* targetEmbedded() { throwMemoryError(); }
    KESTROVA_MEMO_PAIR(Extra45) // 45
    KESTROVA_MEMO_PAIR(Bodies)  // 46
    KESTROVA_MEMO_PAIR(Extra47) // 47
};

#undef KESTROVA_MEMO_PAIR

} // namespace kestrova
