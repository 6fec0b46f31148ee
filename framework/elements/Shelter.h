#pragma once
// Shelter: the common base of the host's roofs (type 9), the single-plane Roof and the PolyRoof. It
// holds a copy of the host record (header and roof part) and answers pens, line type, structure,
// finishes, cut fill, fill settings, elevation, thickness and the host's roof quantities from it; the
// roof polygon with its per-edge data is its BorderedPolygonMemo part (edge kinds included).
#include <cstdint>

#include "elements/BorderedPolygonMemo.h"
#include "elements/Element.h"
#include "elements/IFCMemo.h"

namespace kestrova {

class ElementLinkList;
class Roof;

class Shelter : public Element, public BorderedPolygonMemo, public IFCMemo {
public:
    Shelter(const hostapi::ElementRecord& record, const ElementLink& link);
    explicit Shelter(const ElementLink& link);
    Shelter(const Shelter& other);
    Shelter& operator=(const Shelter&) = delete;
    ~Shelter() override;

    static constexpr std::int16_t RoofType = 9;

    FillSettings getFillSettings(bool second) const override;
    void setFillSettings(const FillSettings& settings, bool second) override;
    double getArea() const override;
    double getLowerArea() const override;
    double getEdgeArea() const override;
    double getVolume() const override;
    double getGrossVolume() const override;
    // The faces of the roof's 3D model.
    double getSurfaceArea() const override { return getModelSurfaceArea(); }
    int getHoleCount() const override;
    double getHoleArea() const override;
    double getHolePerimeter() const override;
    // 0, 1 the contour; 5, 6, 8, 10 their pens; 11 and 12 the own cut-fill pens with flag A, else the
    // building material's first and second pen.
    Pen* getPen(int part) const override;
    LineStyle* getLineStyle(int part) const override;
    // Parts 0/1, 5 and 7: the override when its flag is set; otherwise the building material's finish.
    Finish* getFinish(int part) const override;
    // Parts 0, 1 and 3: the composite (index without its sign) or the building material's fill.
    Pattern* getFill(int part) const override;
    Material* getMaterial(int part) const override;
    double getMaterialArea(std::int16_t materialIndex) const override;
    std::int32_t getStructureType() const override { return record.roof.structureKind; }
    // Part 0: contour, part-10 and both own cut-fill pens; 1 the contour; 5, 6, 8, 10, 11, 12 that pen.
    void setPen(const Attribute& pen, int part) override;
    // Parts 0 and 3 take a composite only (plain fills follow the building material).
    void setFill(const Attribute& fill, int part) override;
    void setLineStyle(const Attribute& style, int part) override;
    void setFinish(const Attribute& finish, int part) override;
    void setStructureType(std::int32_t kind) override { record.roof.structureKind = kind; }
    // The roof polygon's first vertex at the absolute elevation; the origin without one.
    CadPoint getPosition() const override;
    double getElevation(bool absolute) const override;
    // A new copy of the roof polygon (the caller owns it); null without one.
    CadPolygon* getFootprint() const override;
    void setPosition(const CadPoint& point) override;
    // An absolute value is stored relative to the home storey; a relative one as it is.
    void setElevation(double value, bool absolute) override;
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;
    // The roof polygon with its edge trims, kinds and side surfaces; mask 1, 8, 0x80000000 and
    // 0x100000000 for the parts present. Null when the polygon does not write.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }
    // Takes the header, the ID text and its own part.
    bool rereadHostRecord(hostapi::ElementServices& services, hostapi::ElementRecord& spare) override;
    double getQuantityA() const override;
    double getQuantityB() const override;
    double getQuantityC() const override;
    double getQuantityD() const override;
    double getQuantityE() const override;

    // The polygon's counts: a single plane's or, for a poly-roof, the contour's.
    PolygonCounts getSourceCounts(MemoStore&) const override;
    bool hasEdgeKinds() const override { return true; }

    // ---- Own operations ----
    bool isFlagA() const { return record.roof.ownCutFillPens != 0; }
    bool isFlagB() const { return record.roof.flagB != 0; }
    // 513 when all three flags of the chosen fill settings are set, else 512.
    int getFillKind(bool second) const;
    bool getFillFlag2(bool second) const { return record.roof.fillSettings[second ? 1 : 0].flags[1] != 0; }
    bool getFillFlag3(bool second) const { return record.roof.fillSettings[second ? 1 : 0].flags[2] != 0; }
    std::int32_t getValueC() const { return record.roof.valueC; }
    void setFlagA(bool on) { record.roof.ownCutFillPens = on ? 1 : 0; }
    void setFlagB(bool on) { record.roof.flagB = on ? 1 : 0; }
    void setFillFlags(bool on, bool second);
    void setFillFlag2(bool on, bool second) { record.roof.fillSettings[second ? 1 : 0].flags[1] = on ? 1 : 0; }
    void setFillFlag3(bool on, bool second) { record.roof.fillSettings[second ? 1 : 0].flags[2] = on ? 1 : 0; }
    void setValueC(std::int32_t value) { record.roof.valueC = value; }
    virtual int getPlaneCount() = 0;
    virtual Roof* getPlane(int index) = 0;
    // The skylights the host connects to this roof, appended with the floor plan; nothing on a host error.
    void getSkylights(ElementLinkList& list) const;
    virtual double getThickness() const { return record.roof.thickness; }
    virtual void setThickness(double value) { record.roof.thickness = value; }
    double getTopArea() const { return getArea(); }
    double getBottomArea() const { return getLowerArea(); }
    double getSideArea() const { return getEdgeArea(); }
    double getQuantityF() const;
    double getQuantityG() const;
    double getQuantityH() const;
    double getQuantityI() const;
    double getQuantityJ() const;
    double getQuantityK() const;
    double getQuantityL() const;
    virtual double getPitch() = 0;

protected:
    double roofQuantity(double hostapi::ElementQuantity::Roof::*member) const;
    // The record of the link's element (no memo) with the memo flag set; zeros apart from the header
    // when the host refuses.
    void reloadRecord();
    // The header refreshed from the link and the roof part (counts not yet written).
    hostapi::ElementRecord* makeRecordCopy() const;

    hostapi::ElementRecord record;
};

} // namespace kestrova
