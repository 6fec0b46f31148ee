#pragma once
// Wall: the host's wall (type 1). It keeps the header and the wall part of the host record and answers
// the element's attributes by part, its reference line (straight or curved), thickness, height and
// elevation, its plan polygon (the memo polygon of a polygonal wall, else the one of the host's relation
// record), the host's quantities, its windows and doors, and its connections to other walls.
#include <cstdint>
#include <memory>
#include <vector>

#include "elements/ConstructionProfile.h"
#include "elements/Element.h"
#include "elements/GableMemo.h"
#include "elements/IFCMemo.h"
#include "elements/PolygonMemo.h"
#include "geometry/PolyPoint.h"

namespace kestrova {

class Attribute;
class PolyEdge;

class Wall : public Element, public GableMemo, public PolygonMemo, public IFCMemo, public ConstructionProfile {
public:
    static constexpr std::int16_t TypeCode = 1;

    // One connection to another wall: that wall and the parts of both walls that meet, each 2 (the
    // begin), 8 (the end) or 4 (a side, or anywhere along the wall).
    class Relation {
    public:
        Relation(const ElementLink& wall, std::int32_t thisPart, std::int32_t otherPart)
            : wall(wall), thisPart(thisPart), otherPart(otherPart) {}
        Relation(const Relation&) = default;
        Relation& operator=(const Relation&) = default;
        virtual ~Relation() = default;

        ElementLink wall;
        std::int32_t thisPart = 0;
        std::int32_t otherPart = 0;
    };

    // A wall of the host's current defaults, not in the project yet.
    Wall();
    Wall(const hostapi::ElementRecord& record, const ElementLink& link);
    // The element, its gables, IFC data and record; the polygon memo starts empty, the relations absent.
    Wall(const Wall& other);
    Wall& operator=(const Wall&) = delete;
    ~Wall() override;

    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);
    // The floor plan's element of the element's link when it is a wall (the caller owns it), else null.
    static Wall* fromElement(const Element& element);
    // The thickness in the host's record of the wall of that Guid, read by Guid without making an element
    // (for a reader of many openings' walls); false when the host has no wall of that Guid.
    static bool readThickness(const Guid& guid, double& thickness);
    // The same read into the caller's spare record, kept for many such reads: the host fills its header
    // and the wall's part and leaves the other parts as they were.
    static bool readThickness(const Guid& guid, double& thickness, hostapi::ElementRecord& spare);

    // ---- Element ----
    Wall* clone() const override { return new Wall(*this); }
    std::int32_t getKindValue() const override { return record.wall.kindValue; }
    std::int32_t getFloorPlanDisplay() const override { return record.wall.floorPlanDisplay; }
    // On all relevant storeys: every storey the wall overlaps by more than the tolerance at both ends.
    bool isOnStorey(const Storey& storey, double tolerance) const override;
    bool isUnflagged() const override { return record.wall.allRelevantStoreys == 0; }
    // The host's wall quantities, one member per request.
    double getQuantityA() const override;
    double getQuantityB() const override;
    double getSurfaceArea() const override;
    double getVolume() const override;
    double getNetVolume() const override;
    double getQuantityHeightA() const override;
    double getQuantityHeightB() const override;
    double getQuantityC() const override;
    double getQuantityD() const override;
    // The holes of the plan polygon: their number and their summed perimeter.
    int getFootprintCount() const override;
    double getQuantityE() const override;
    // Parts 0 and 1 the contour, 5, 10, and the cut fill's 11 and 12 (the building material's first and
    // second pens unless the wall has its own cut-fill pens).
    Pen* getPen(int part) const override;
    LineStyle* getLineStyle(int part) const override;
    // Parts 0, 1 and 4 the first surface, 2 the second, 3 the third, when overridden; else the building
    // material's finish.
    Finish* getFinish(int part) const override;
    // Parts 0, 1 and 3: the composite of a composite wall, else the building material's fill.
    Pattern* getFill(int part) const override;
    ComplexProfile* getComplexProfile() const override;
    Material* getMaterial(int part) const override;
    // A basic wall: its area when the building material has the index, else 0.
    double getMaterialArea(std::int16_t materialIndex) const override;
    std::int32_t getStructureType() const override { return record.wall.structureType; }
    void setPen(const Attribute& pen, int part) override;
    // Parts 0 and 3 with a composite: the wall becomes a composite wall of it.
    void setFill(const Attribute& fill, int part) override;
    void setLineStyle(const Attribute& style, int part) override;
    // The surface of the part: the index with its override byte.
    void setMaterial(const Attribute& surface, int part) override;
    void setComplexProfile(const ComplexProfile& profile) override;
    void setStructureType(std::int32_t value) override { record.wall.structureType = value; }
    // The begin point at the absolute bottom elevation.
    CadPoint getPosition() const override;
    double getElevation(bool absolute) const override;
    double getHeight() const override { return record.wall.height; }
    // The plan length of the reference line: the chord, or the arc's length.
    double getLength() const override;
    // A new copy of the plan polygon; null when there is none.
    CadPolygon* getFootprint() const override;
    void setPosition(const CadPoint& point) override;
    void setElevation(double value, bool absolute) override;
    hostapi::ElementRecord* makeHostRecord() const override;
    // The gables and, for a polygonal wall, the memo polygon.
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }
    // Takes the header, the ID text and its own part.
    bool rereadHostRecord(hostapi::ElementServices& services, hostapi::ElementRecord& spare) override;

    // ---- own ----
    virtual bool hasOwnFillPens() const { return record.wall.ownCutFillPens != 0; }
    virtual bool getSecondFlag() const { return record.wall.secondFlag != 0; }
    virtual void setOwnFillPens(bool on) { record.wall.ownCutFillPens = on ? 1 : 0; }
    virtual void setSecondFlag(bool on) { record.wall.secondFlag = on ? 1 : 0; }
    // The number stored with setStoredNumber; 0 when none is.
    virtual std::int16_t getStoredNumber() const;
    virtual double getThickness() const { return record.wall.thickness; }
    // A trapezoid wall's own end thickness, else the thickness.
    virtual double getEndThickness() const;
    // The end point at the absolute bottom elevation, with the arc angle.
    virtual PolyPoint getEndPoint() const;
    // The radius of a curved wall's reference line (0 when straight).
    virtual double getRadius() const;
    virtual double getReferenceOffset() const { return record.wall.referenceOffset; }
    virtual double getReferenceOffset2() const { return record.wall.referenceOffset; }
    virtual double getFurtherLength() const { return record.wall.furtherLength; }
    virtual double getArcAngle() const { return record.wall.arcAngle; }
    // A new edge along the middle of the wall (the caller owns it).
    virtual PolyEdge* getCentreLine() const;
    virtual std::int32_t getGeometryKind() const { return record.wall.geometryKind; }
    virtual std::int32_t getFurtherCode() const { return record.wall.furtherCode; }
    virtual std::int32_t getCodeA() const { return record.wall.codeA; }
    virtual std::int32_t getCodeB() const { return record.wall.codeB; }
    // Appends a new link per window (door) of the wall, in the host's order.
    virtual void getWindows(ElementLinkList& list) const;
    virtual int getWindowCount() const;
    virtual void getDoors(ElementLinkList& list) const;
    virtual int getDoorCount() const;
    // The plan angle from the begin point to the end point, 0 to 2 pi.
    virtual double getDirection() const;
    virtual double getQuantityA2() const { return getQuantityA(); }
    virtual double getQuantityB2() const { return getQuantityB(); }
    virtual double getSurfaceArea2() const { return getSurfaceArea(); }
    virtual double getWallQuantity1() const;
    virtual double getWallQuantity2() const;
    virtual double getWallQuantity3() const;
    virtual double getWallQuantity4() const;
    virtual double getWallQuantity5() const;
    virtual double getWallQuantity6() const;
    virtual double getWallQuantity7() const;
    virtual double getWallQuantity8() const;
    virtual std::int32_t getWallQuantity9() const;
    virtual double getFurtherValueA() const { return record.wall.furtherValueA; }
    virtual double getFurtherValueB() const { return record.wall.furtherValueB; }
    virtual void setFurtherCode(std::int32_t value) { record.wall.furtherCode = value; }
    virtual void setThickness(double value) { record.wall.thickness = value; }
    virtual void setEndThickness(double value) { record.wall.endThickness = value; }
    // The end point's plan position, then its z as the absolute elevation.
    virtual void setEndPoint(const CadPoint& point);
    // Moves the begin (end) to the point's projection on the reference line or its circle; the arc
    // angle the wall has afterwards.
    virtual double moveBeginTo(const CadPoint& point);
    virtual double moveEndTo(const CadPoint& point);
    // The angle stored.
    virtual double setArcAngle(double value);
    virtual void setHeight(double value) { record.wall.height = value; }
    // The end point at that distance from the begin point in the wall's direction.
    virtual void setLength(double length);
    // Moves every window and door of the wall by the distance along it and writes each back. A link
    // that gives no window or door is skipped; false when an opening could not be read or written.
    virtual bool shiftOpenings(double distance);
    virtual void setFurtherLength(double value) { record.wall.furtherLength = value; }
    // Stores n (as a 16-bit value) and gives the value held.
    virtual std::int32_t setStoredNumber(std::int16_t n);
    // The host's current default wall; the relations are dropped.
    virtual void loadDefaultRecord();

    // ---- non-virtual ----
    bool isFlipped() const { return record.wall.flipped != 0; }
    // Where the reference line runs: 1 along the middle of the wall.
    std::int32_t getReferenceLineLocation() const { return record.wall.referenceLine; }
    void setReferenceLineLocation(std::int32_t location) { record.wall.referenceLine = location; }
    // The junction priority level: the stored priority is level x 100 + 4200; 0 when none is stored.
    std::int32_t getPriority() const;
    void setPriority(std::int32_t level) { record.wall.junctionPriority = level * 100 + 4200; }
    void setType(std::int32_t type) { record.wall.wallType = type; }
    // The reference line's offset from the wall's outside face, and the wall's own offset setting.
    double getOffsetFromOutside() const { return record.wall.referenceOffset; }
    void setOffset(double value) { record.wall.offset = value; }
    // The storey the wall's top is linked to (the plan's), or null when it is not linked.
    Storey* getTopLinkStorey() const;
    // Links the top to a storey above the home storey; any other storey, or none, unlinks it.
    void setTopLinkStorey(const Storey* storey);
    // The plan polygon (the memo keeps it); null when neither the memo nor the host's relation record
    // gives one.
    CadPolygon* getMemoPolygon();
    const CadPolygon* getMemoPolygon() const;
    // The connections to other walls, read from the host once; 0 and null when they cannot be read.
    // getRelation throws std::out_of_range past the end.
    int getRelationCount() const;
    const Relation* getRelation(int index) const;
    std::int16_t getProfileCode() const override { return record.wall.profileCode; }

    // ---- memo parts ----
    // Both memo parts load through loadMemo.
    void fetch(std::uint64_t mask, MemoStore*& store) override;
    // The counts of the wall record's memo polygon, or the relation record's while its handles are read.
    PolygonCounts getSourceCounts(MemoStore& store) const override;

private:
    double wallQuantity(double hostapi::ElementQuantity::Wall::*member) const;
    bool isPolygonal() const { return record.wall.geometryKind == 2; }
    // Reads the relation record; false when there is no project or drawing, or the host refuses.
    bool loadRelations() const;
    // The plan polygon from the relation record's handles.
    bool readRelationPolygon();
    void collectOpenings(std::uint64_t mask, ElementLinkList& list) const;

    hostapi::ElementRecord record;
    mutable std::unique_ptr<std::vector<Relation>> relations;
    // While the relation record's polygon is read: its store and counts.
    const MemoStore* relationStore = nullptr;
    PolygonCounts relationCounts;
};

} // namespace kestrova
