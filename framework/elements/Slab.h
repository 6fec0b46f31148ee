#pragma once
// Slab: the host's slab (type 8): an outline with holes and per-edge trims and side surfaces (its
// BorderedPolygonMemo part, without edge kinds), pens, line type, structure (building material or
// composite), finishes of top, side and bottom, cut and cover fills, the fill orientation, thickness and
// the reference plane. Its elevation is that of its top: the host stores the reference plane's level and
// the distance from it up to the top, which it recomputes from the composite's cores on store.
#include <cstdint>

#include "elements/BorderedPolygonMemo.h"
#include "elements/Element.h"
#include "elements/IFCMemo.h"
#include "geometry/Vector3.h"

namespace kestrova {

class Slab : public Element, public BorderedPolygonMemo, public IFCMemo {
public:
    static constexpr std::int16_t SlabType = 8;

    // The host's defaults of the slab type.
    Slab();
    Slab(const hostapi::ElementRecord& record, const ElementLink& link);
    Slab(const Slab& other);
    Slab& operator=(const Slab&) = delete;
    ~Slab() override;

    Slab* clone() const override { return new Slab(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    double getArea() const override { return getTopArea(); }
    double getLowerArea() const override { return getBottomArea(); }
    double getEdgeArea() const override { return getSideArea(); }
    double getVolume() const override;
    double getGrossVolume() const override;
    // The faces of the slab's 3D model.
    double getSurfaceArea() const override { return getModelSurfaceArea(); }
    int getHoleCount() const override;
    double getHoleArea() const override;
    double getHolePerimeter() const override;
    FillSettings getFillSettings(bool second) const override;
    void setFillSettings(const FillSettings& settings, bool second) override;
    // 0, 1 the contour; 6, 8, 10 their pens; 11 and 12 the own cut-fill pens with flag A, else the first
    // and second pen of the building material or of the composite's first core (empty without cores).
    Pen* getPen(int part) const override;
    LineStyle* getLineStyle(int part) const override;
    // Top (0, 1, 6), side (5) and bottom (7): the override when its flag is set, else the building
    // material's finish, or for a composite the first core's (top) or last core's (bottom).
    Finish* getFinish(int part) const override;
    // 2 the cover fill; 0, 1 and 3 the cut fill (the composite, or the building material's fill).
    Pattern* getFill(int part) const override;
    Material* getMaterial(int part) const override;
    double getMaterialArea(std::int16_t materialIndex) const override;
    std::int32_t getStructureType() const override { return record.slab.structureKind; }
    void setPen(const Attribute& pen, int part) override;
    // Parts 0 and 3 take a composite only; part 2 any fill as the cover fill.
    void setFill(const Attribute& fill, int part) override;
    void setLineStyle(const Attribute& style, int part) override;
    void setFinish(const Attribute& finish, int part) override;
    void setStructureType(std::int32_t kind) override { record.slab.structureKind = kind; }
    CadPoint getPosition() const override;
    // The top: the reference plane's level plus the distance up to the top.
    double getElevation(bool absolute) const override;
    double getLength() const override { return getFootprintPerimeter(); }
    // The host's perimeter of the slab.
    double getFootprintPerimeter() const override;
    CadPolygon* getFootprint() const override;
    void setPosition(const CadPoint& point) override;
    // Sets the top (an absolute value relative to the home storey first): the reference plane's level
    // follows from the reference plane and, on the core faces, the composite's cores with bit 0x20.
    void setElevation(double top, bool absolute) override;
    // The header from the link, the slab part and the outline's counts.
    hostapi::ElementRecord* makeHostRecord() const override;
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;
    // Outline with edge trims and side surfaces; mask 1, 8 and 0x100000000 for the parts present.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }
    // Takes the header, the ID text and its own part.
    bool rereadHostRecord(hostapi::ElementServices& services, hostapi::ElementRecord& spare) override;
    double getQuantityA() const override;
    double getQuantityB() const override;
    double getQuantityC() const override;

    PolygonCounts getSourceCounts(MemoStore&) const override;
    bool hasEdgeKinds() const override { return false; }

    // ---- Own operations ----
    bool isFlagA() const { return record.slab.ownCutFillPens != 0; }
    bool isFlagB() const { return record.slab.flagB != 0; }
    // 257 when all three flags of the chosen fill settings are set, else 256.
    int getFillKind(bool second) const;
    bool getFillFlag2(bool second) const { return record.slab.fillSettings[second ? 1 : 0].flags[1] != 0; }
    bool getFillFlag3(bool second) const { return record.slab.fillSettings[second ? 1 : 0].flags[2] != 0; }
    // Whether the fill orientation is set, with its kind then.
    bool getFillOrientation(std::int32_t& kind) const;
    void setFlagA(bool on) { record.slab.ownCutFillPens = on ? 1 : 0; }
    void setFlagB(bool on) { record.slab.flagB = on ? 1 : 0; }
    void setFillFlags(bool on, bool second);
    void setFillFlag2(bool on, bool second) { record.slab.fillSettings[second ? 1 : 0].flags[1] = on ? 1 : 0; }
    void setFillFlag3(bool on, bool second) { record.slab.fillSettings[second ? 1 : 0].flags[2] = on ? 1 : 0; }
    // The orientation's origin and axes; the origin and zero vectors when no orientation is set.
    CadPoint getFillOrigin() const;
    Vector3 getFillAxisX() const;
    Vector3 getFillAxisY() const;
    std::int32_t getReferencePlane() const { return record.slab.referencePlane; }
    double getTopArea() const;
    double getBottomArea() const;
    double getSideArea() const;
    void setReferencePlane(std::int32_t location) { record.slab.referencePlane = location; }
    double getThickness() const { return record.slab.thickness; }
    double getTopOffset() const { return record.slab.topDistance; }
    void setThickness(double value) { record.slab.thickness = value; }
    // Reads the record again (no memo) and sets the memo flag.
    virtual void reload();

private:
    double slabQuantity(double hostapi::ElementQuantity::Slab::*member) const;

    hostapi::ElementRecord record;
};

} // namespace kestrova
