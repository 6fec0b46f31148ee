#pragma once
// The parts of a curtain wall: segments, frames, panels, junctions and accessories (host types 38 to
// 42). Each is an element of its own holding a copy of its host record; the curtain wall's memo record
// delivers them as arrays of entries, which the list memos (SegmentMemo, FrameMemo, PanelMemo,
// JunctionMemo, AccessoryMemo) read into owned part objects and write back. A segment also carries
// its contour (CurtainWallSegmentContour, in the memo's curtain-wall block) and its frames.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "elements/Element.h"
#include "elements/PolygonMemo.h"
#include "geometry/PolyEdge.h"
#include "shipping/Vector.h"

namespace kestrova {

class CurtainWallSegment;
class CurtainWallFrame;
class CurtainWallPanel;
class CurtainWallJunction;
class CurtainWallAccessory;

// The memo of one part kind of a curtain wall (or of a segment's frames): an owned list of parts, none
// until first read. The owning element answers fetch (its loadMemo) and getLink (its link, whose
// drawing the parts' links are made in).
template <class Part> class CurtainWallPartMemo : public Memo {
public:
    // The parts, owned: deleted with the list.
    class List : public Vector<Part> {
    public:
        List() = default;
        ~List() override;
    };

    CurtainWallPartMemo() = default;
    // Clones of the source's parts (a clone of another class is kept as a null entry) and its loaded flag.
    CurtainWallPartMemo(const CurtainWallPartMemo& other);
    CurtainWallPartMemo& operator=(const CurtainWallPartMemo& other);
    ~CurtainWallPartMemo() override;

    bool isValid() const override { return true; }
    // When the memo loaded and holds parts, the kind's handle becomes one entry per part (null when a
    // part gives no record); otherwise it keeps its value. True without parts or with the handle set.
    bool writeTo(MemoStore& store) override;
    // One new part per whole entry of the kind's handle; the memo counts as loaded.
    bool readFrom(MemoStore& store) override;
    virtual const ElementLink& getLink() const = 0;
    virtual std::uint64_t getMemoMask() const;

    // The part at the index, still the list's (loaded first): null when loading fails or there are no
    // parts; std::out_of_range "invalid vector<T> subscript" for an index not below the count.
    Part* getPart(std::uint32_t index);
    // The number of parts (loaded first; 0 without a list).
    std::size_t getPartCount();
    // Takes the part into the list (made when needed); the memo counts as loaded. Null is ignored.
    void addPart(Part* part);

    // Room for count parts; std::length_error "vector<T> too long" past the list's maximum.
    static void reserveParts(List& list, std::size_t count);

protected:
    // Clones of the parts (null for none).
    static std::unique_ptr<List> copyList(const List* from);

    std::unique_ptr<List> list;
};

class AccessoryMemo : public CurtainWallPartMemo<CurtainWallAccessory> {
public:
    using AccessoryList = List;
};

class FrameMemo : public CurtainWallPartMemo<CurtainWallFrame> {
public:
    using FrameList = List;
};

class JunctionMemo : public CurtainWallPartMemo<CurtainWallJunction> {
public:
    using JunctionList = List;
};

class PanelMemo : public CurtainWallPartMemo<CurtainWallPanel> {
public:
    using PanelList = List;
};

class SegmentMemo : public CurtainWallPartMemo<CurtainWallSegment> {
public:
    using SegmentList = List;
};

// A segment's contour: a closed polygon whose counts and handles live in the memo record's
// curtain-wall block (memo part 0x1000000), not in the record's own polygon handles.
class CurtainWallSegmentContour : public PolygonMemo {
public:
    // Marks the polygon closed and takes it.
    void setPolygon(CadPolygon* polygon) override;
    std::uint64_t getLoadMask() const override { return hostapi::memomask::CurtainWallContour; }
    // The counts go into the store's curtain-wall block.
    bool prepareStore(const PolygonCounts& counts, MemoStore& store) override;
    // The counts of the store's curtain-wall block (zero without one).
    PolygonCounts getSourceCounts(MemoStore& store) const override;
    bool allocateHandles(MemoStore& store, const PolygonCounts& counts, PolygonHandles& out) override {
        return allocateContourHandles(store, counts, out);
    }
    bool getHandles(MemoStore& store, const PolygonCounts& counts, PolygonHandles& out) override {
        return fetchContourHandles(store, counts, out);
    }
    // The arcs handle of the target block.
    bool allocateArcHandle(MemoStore& store, std::int32_t count, PolygonHandles& out) override;

    // New handles in the target block: vertex ids and coordinates (one more than the vertices), contour
    // ends (one more than the contours) and arcs (none without arcs); false without vertices or
    // contours. Then fetchContourHandles.
    bool allocateContourHandles(MemoStore& store, const PolygonCounts& counts, PolygonHandles& out);
    // The data of the source block's handles; false for empty counts, without a block or without its
    // coordinate or contour-end handle (or its arc handle when there are arcs).
    bool fetchContourHandles(MemoStore& store, const PolygonCounts& counts, PolygonHandles& out);
};

// What the five part classes share: the held record (header and the part of the kind) and the
// element operations answered from it.
class CurtainWallPart : public Element {
public:
    CurtainWallPart(const CurtainWallPart&) = default;
    CurtainWallPart& operator=(const CurtainWallPart&) = default;
    ~CurtainWallPart() override = default;

    // The curtain wall: its Guid from the held record (null when none), in this part's drawing.
    ElementLink getOwnerLink() const override;
    // A new record: the held one with the header refreshed from the link (with the storey).
    hostapi::ElementRecord* makeHostRecord() const override;
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }
    // Reads the record again from the host (the header alone when the host refuses).
    virtual void reload();

protected:
    CurtainWallPart(const ElementLink& link, const hostapi::ElementRecord& held) : Element(link), record(held) {}
    // The header and the part of the kind of a record.
    virtual hostapi::ElementRecord heldPart(const hostapi::ElementRecord& from) const = 0;
    virtual const hostapi::Guid& ownerGuid() const = 0;

    hostapi::ElementRecord record;
};

class CurtainWallSegment : public CurtainWallPart, public CurtainWallSegmentContour, public FrameMemo {
public:
    static constexpr std::int16_t TypeCode = hostapi::elemtype::CurtainWallSegment;

    // A new segment (no drawing, index 0) read from the host; a given polygon is closed and becomes
    // the contour.
    explicit CurtainWallSegment(CadPolygon* contour = nullptr);
    CurtainWallSegment(const hostapi::ElementRecord& record, const ElementLink& link);
    CurtainWallSegment(const hostapi::CurtainWallSegmentEntry& entry, Drawing* drawing);
    CurtainWallSegment(const CurtainWallSegment&) = default;
    ~CurtainWallSegment() override = default;

    CurtainWallSegment* clone() const override { return new CurtainWallSegment(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);
    const ElementLink& getLink() const override { return link; }

    CadPoint getPosition() const override;
    double getHeight() const override { return 0.0; }
    double getLength() const override { return 0.0; }
    // A new copy of the contour (loaded first); null without one.
    CadPolygon* getFootprint() const override;
    // The held record with the contour's counts recomputed.
    hostapi::ElementRecord* makeHostRecord() const override;
    // The contour (0x1000000) and the frames (0x4000000) that are not loaded, in one host request.
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;
    // The contour and the frames; the mask names the parts the record holds. Null when one fails.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;

    PolyPoint getEndPoint() const;
    double getOffset() const { return 0.0; }
    double getArcAngle() const { return 0.0; }
    PolyEdge getReferenceLine() const;

protected:
    hostapi::ElementRecord heldPart(const hostapi::ElementRecord& from) const override;
    const hostapi::Guid& ownerGuid() const override { return record.cwSegment.owner; }
};

class CurtainWallFrame : public CurtainWallPart {
public:
    static constexpr std::int16_t TypeCode = hostapi::elemtype::CurtainWallFrame;

    CurtainWallFrame(const hostapi::ElementRecord& record, const ElementLink& link);
    CurtainWallFrame(const hostapi::CurtainWallFrameEntry& entry, Drawing* drawing);
    CurtainWallFrame(const CurtainWallFrame&) = default;

    CurtainWallFrame* clone() const override { return new CurtainWallFrame(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    CadPoint getPosition() const override;
    double getHeight() const override { return 0.0; }
    double getLength() const override { return 0.0; }
    PolyPoint getEndPoint() const;
    PolyEdge getReferenceLine() const { return PolyEdge(getPosition(), getEndPoint()); }

protected:
    hostapi::ElementRecord heldPart(const hostapi::ElementRecord& from) const override;
    const hostapi::Guid& ownerGuid() const override { return record.cwFrame.owner; }
};

class CurtainWallPanel : public CurtainWallPart {
public:
    static constexpr std::int16_t TypeCode = hostapi::elemtype::CurtainWallPanel;

    CurtainWallPanel(const hostapi::ElementRecord& record, const ElementLink& link);
    CurtainWallPanel(const hostapi::CurtainWallPanelEntry& entry, Drawing* drawing);
    CurtainWallPanel(const CurtainWallPanel&) = default;

    CurtainWallPanel* clone() const override { return new CurtainWallPanel(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // The host's panel surface area.
    double getSurfaceArea() const override;
    double getRecordDouble() const { return record.cwPanel.value; }

protected:
    hostapi::ElementRecord heldPart(const hostapi::ElementRecord& from) const override;
    const hostapi::Guid& ownerGuid() const override { return record.cwPanel.owner; }
};

class CurtainWallJunction : public CurtainWallPart {
public:
    static constexpr std::int16_t TypeCode = hostapi::elemtype::CurtainWallJunction;

    CurtainWallJunction(const hostapi::ElementRecord& record, const ElementLink& link);
    CurtainWallJunction(const hostapi::CurtainWallJunctionEntry& entry, Drawing* drawing);
    CurtainWallJunction(const CurtainWallJunction&) = default;

    CurtainWallJunction* clone() const override { return new CurtainWallJunction(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

protected:
    hostapi::ElementRecord heldPart(const hostapi::ElementRecord& from) const override;
    const hostapi::Guid& ownerGuid() const override { return record.cwJunction.owner; }
};

class CurtainWallAccessory : public CurtainWallPart {
public:
    static constexpr std::int16_t TypeCode = hostapi::elemtype::CurtainWallAccessory;

    CurtainWallAccessory(const hostapi::ElementRecord& record, const ElementLink& link);
    CurtainWallAccessory(const hostapi::CurtainWallAccessoryEntry& entry, Drawing* drawing);
    CurtainWallAccessory(const CurtainWallAccessory&) = default;

    CurtainWallAccessory* clone() const override { return new CurtainWallAccessory(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

protected:
    hostapi::ElementRecord heldPart(const hostapi::ElementRecord& from) const override;
    const hostapi::Guid& ownerGuid() const override { return record.cwAccessory.owner; }
};

} // namespace kestrova
