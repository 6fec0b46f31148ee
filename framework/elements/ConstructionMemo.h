#pragma once
// ConstructionMemo: the skins of a composite structure and the contour lines between them (n skins,
// n + 1 lines: line i lies before skin i, line n after the last), moved through the skins and lines
// handles of an attribute definitions record. The Composite attribute derives from it.
#include <cstddef>

#include "elements/Memo.h"
#include "hostapi/Attributes.h"
#include "shipping/Vector.h"

namespace kestrova {

class ConstructionMemo : public Memo {
public:
    // One skin: the host's skin record, copied unchanged (its first member is the building material).
    struct Core {
        hostapi::CompositeSkin record;
        Core() = default;
        explicit Core(const hostapi::CompositeSkin& record) : record(record) {}
        Core* clone() const { return new Core(*this); }
    };
    // One contour line: the host's line record, copied unchanged.
    struct Edge {
        hostapi::CompositeLine record;
        Edge() = default;
        explicit Edge(const hostapi::CompositeLine& record) : record(record) {}
        Edge* clone() const { return new Edge(*this); }
    };
    class CoreList : public Vector<Core> {
    public:
        ~CoreList() override = default;
    };
    class EdgeList : public Vector<Edge> {
    public:
        ~EdgeList() override = default;
    };

    // Every part of the record.
    static constexpr std::uint64_t LoadMask = 0x7FFFFFBFFFFFFFull;

    ConstructionMemo() = default;
    ConstructionMemo(const ConstructionMemo& other);
    ConstructionMemo& operator=(const ConstructionMemo& other);
    ~ConstructionMemo() override;

    bool isValid() const override { return cores && edges; }
    bool writeTo(MemoStore& store) override;
    bool readFrom(MemoStore& store) override;
    virtual std::uint64_t getLoadMask() const { return LoadMask; }

    int getCoreCount();
    Core* getCore(int index);
    const Core* getCore(int index) const;
    int getEdgeCount();
    Edge* getEdge(int index);
    const Edge* getEdge(int index) const;
    // Replaces the entry (taking the core over) when the index is in the list; otherwise nothing.
    void setCore(int index, Core* core);
    // Replaces both lists (taken over) and marks the part loaded.
    void setLists(CoreList* newCores, EdgeList* newEdges);

private:
    void loadParts() const { const_cast<ConstructionMemo*>(this)->load(getLoadMask()); }
    CoreList* cores = nullptr;
    EdgeList* edges = nullptr;
};

} // namespace kestrova
