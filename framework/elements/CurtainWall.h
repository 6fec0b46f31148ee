#pragma once
// CurtainWall: the host's curtain wall (type 37), a composite element whose segments, frames, panels,
// junctions and accessories the host delivers in the wall's memo record. It holds a copy of its host
// record and seven memo parts: the five part lists, the base polygon (memo part 1, always closed) and
// the IFC data. All but the IFC data load in one host request; a change writes back the polygon, the
// segments and the frames.
#include <memory>

#include "elements/CurtainWallParts.h"
#include "elements/Element.h"
#include "elements/IFCMemo.h"
#include "elements/PolygonMemo.h"
#include "geometry/PolyEdge.h"

namespace kestrova {

class Attribute;

class CurtainWall : public Element,
                    public AccessoryMemo,
                    public FrameMemo,
                    public JunctionMemo,
                    public PanelMemo,
                    public PolygonMemo,
                    public SegmentMemo,
                    public IFCMemo {
public:
    static constexpr std::int16_t TypeCode = hostapi::elemtype::CurtainWall;

    // A new curtain wall (no drawing, index 0) read from the host; a given polygon is closed and
    // becomes the base polygon.
    explicit CurtainWall(CadPolygon* polygon = nullptr);
    CurtainWall(const hostapi::ElementRecord& record, const ElementLink& link);
    // Copies of every memo part (the part lists clone their parts) and of the record.
    CurtainWall(const CurtainWall&) = default;
    CurtainWall& operator=(const CurtainWall&) = delete;
    ~CurtainWall() override = default;

    CurtainWall* clone() const override { return new CurtainWall(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);
    const ElementLink& getLink() const override { return link; }

    bool isUnflagged() const override { return record.curtainWall.flag == 0; }
    double getEdgeArea() const override;
    double getSurfaceArea() const override;
    Pen* getPen(int part) const override;
    LineStyle* getLineStyle(int part) const override;
    Pattern* getFill(int part) const override;
    // Part 0 sets the main pen and those of parts 6 and 8; codes without a pen change nothing.
    void setPen(const Attribute& pen, int part) override;
    void setFill(const Attribute&, int) override {}
    void setLineStyle(const Attribute& style, int part) override;
    // The start of the reference line.
    CadPoint getPosition() const override { return point(record.curtainWall.begin); }
    double getHeight() const override;
    double getLength() const override;

    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }
    // The held record with the header from the link and the base polygon's counts recomputed.
    hostapi::ElementRecord* makeHostRecord() const override;
    // Every memo part that is not loaded, in one host request: accessories, frames, junctions,
    // panels, base polygon, segments.
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;
    // The base polygon, the segments and the frames (never the panels, junctions or accessories); the
    // mask names the parts the record holds. Null (mask 0) when one of the three fails.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;

    // The base polygon: closed, its counts those of the held record.
    void setPolygon(CadPolygon* polygon) override;
    PolygonCounts getSourceCounts(MemoStore&) const override;

    // The host's curtain-wall quantities 1 to 8.
    double getQuantity1() const { return wallQuantity(0); }
    double getQuantity2() const { return wallQuantity(1); }
    double getQuantity3() const { return wallQuantity(2); }
    double getQuantity4() const { return wallQuantity(3); }
    double getQuantity5() const { return wallQuantity(4); }
    double getQuantity6() const { return wallQuantity(5); }
    double getQuantity7() const { return wallQuantity(6); }
    double getQuantity8() const { return wallQuantity(7); }
    double getRecordDouble() const { return record.curtainWall.recordDouble; }
    std::int32_t getRecordInt() const { return record.curtainWall.recordInt; }
    // The end of the reference line, which is always straight.
    PolyPoint getEndPoint() const { return PolyPoint(point(record.curtainWall.end), getArcAngle(), 0); }
    double getOffset() const { return 0.0; }
    double getArcAngle() const { return 0.0; }
    PolyEdge getReferenceLine() const { return PolyEdge(getPosition(), getEndPoint()); }
    // Reads the record again from the host (the header alone when the host refuses).
    virtual void reload();

private:
    static CadPoint point(const hostapi::Coord3D& p) { return CadPoint(p.x, p.y, p.z); }
    double wallQuantity(int index) const;

    hostapi::ElementRecord record;
};

} // namespace kestrova
