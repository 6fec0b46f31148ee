#pragma once
// Column: the host's column (type 2). It keeps the header and the column part of the host record: a
// core of the building material and a veneer around a rectangular or circular section, placed at its
// origin and turned by its rotation. The section is made into a polygon once and kept.
#include <cstdint>
#include <memory>

#include "elements/ConstructionProfile.h"
#include "elements/Element.h"
#include "elements/GableMemo.h"
#include "elements/IFCMemo.h"

namespace kestrova {

class Attribute;
class PolyEdge;

class Column : public Element, public GableMemo, public IFCMemo, public ConstructionProfile {
public:
    static constexpr std::int16_t TypeCode = 2;

    // A column of the host's current defaults, not in the project yet.
    Column();
    Column(const hostapi::ElementRecord& record, const ElementLink& link);
    // The element, its gables, IFC data and record; the section polygon is made again.
    Column(const Column& other);
    Column& operator=(const Column&) = delete;
    ~Column() override;

    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // ---- Element ----
    Column* clone() const override { return new Column(*this); }
    bool isOnStorey(const Storey& storey, double tolerance) const override;
    bool isUnflagged() const override { return record.column.allRelevantStoreys == 0; }
    // The veneer's area (also getQuantityB and getSurfaceArea).
    double getQuantityA() const override;
    double getQuantityB() const override { return getQuantityA(); }
    double getSurfaceArea() const override { return getQuantityA(); }
    // Core and veneer.
    double getVolume() const override { return getCoreVolume() + getVeneerVolume(); }
    double getNetVolume() const override;
    double getQuantityHeightA() const override;
    double getQuantityHeightB() const override;
    // The holes of the section polygon: their number, summed area and summed perimeter.
    int getFootprintCount() const override;
    double getQuantityC() const override;
    double getQuantityE() const override;
    Pen* getPen(int part) const override;
    LineStyle* getLineStyle(int part) const override;
    Finish* getFinish(int part) const override;
    // Parts 0, 1 and 3 the core material's fill, 2 the veneer material's.
    Pattern* getFill(int part) const override;
    ComplexProfile* getComplexProfile() const override;
    Material* getMaterial(int part) const override;
    double getMaterialVolume(std::int16_t materialIndex) const override;
    double getMaterialArea(std::int16_t materialIndex) const override;
    std::int32_t getStructureType() const override { return record.column.structureType; }
    void setPen(const Attribute& pen, int part) override;
    void setLineStyle(const Attribute& style, int part) override;
    void setMaterial(const Attribute& surface, int part) override;
    void setComplexProfile(const ComplexProfile& profile) override;
    void setStructureType(std::int32_t value) override { record.column.structureType = value; }
    // The origin at the absolute bottom elevation.
    CadPoint getPosition() const override;
    double getElevation(bool absolute) const override;
    double getHeight() const override { return record.column.height; }
    double getWidth() const override { return record.column.width; }
    double getDepth() const override { return record.column.depth; }
    double getLength() const override { return record.column.height; }
    // A new copy of the section polygon.
    CadPolygon* getFootprint() const override;
    void setPosition(const CadPoint& point) override;
    void setElevation(double value, bool absolute) override;
    hostapi::ElementRecord* makeHostRecord() const override;
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    // 2 when it holds gables.
    std::uint64_t heldMemoMask() const override;
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }
    // Takes the header, the ID text and its own part.
    bool rereadHostRecord(hostapi::ElementServices& services, hostapi::ElementRecord& spare) override;

    // ---- own ----
    virtual bool getColumnFlag() const { return record.column.columnFlag != 0; }
    // The veneer's building material of a basic column, else an empty one.
    virtual Material* getVeneerMaterial() const;
    virtual std::uint16_t getColumnCodeA() const { return record.column.codeA; }
    // A circular column of equal width and depth: its diameter; otherwise 0.
    virtual double getDiameter() const;
    virtual double getVeneerThickness() const { return record.column.veneerThickness; }
    virtual double getTotalWidth() const { return record.column.width + 2.0 * record.column.veneerThickness; }
    virtual double getTotalDepth() const { return record.column.depth + 2.0 * record.column.veneerThickness; }
    // A new straight edge through the origin across the depth (or the width), turned by the rotation.
    virtual PolyEdge* getAxisLine(bool acrossDepth) const;
    virtual double getRotation() const { return record.column.rotation; }
    virtual double getColumnValueA() const { return record.column.valueA; }
    virtual double getColumnValueB() const { return record.column.valueB; }
    virtual std::int16_t getColumnCodeB() const { return record.column.codeB; }
    virtual bool isCircular() const { return record.column.circular != 0; }
    bool isWrapped() const { return record.column.wrapping != 0; }
    std::int32_t getCoreAnchor() const { return record.column.coreAnchor; }
    std::int32_t getCoreType() const { return record.column.coreType; }
    // The angle of the column's direction, added to its rotation.
    double getDirectionAngle() const { return record.column.directionAngle; }
    virtual double getCoreVolume() const;
    virtual double getVeneerVolume() const;
    virtual double getCoreArea() const;
    virtual double getColumnQuantity1() const;
    virtual double getQuantityA2() const { return getQuantityA(); }
    virtual double getColumnQuantity2() const;
    virtual double getColumnQuantity3() const;
    virtual double getColumnQuantity4() const;
    virtual void setWidth(double value) { record.column.width = value; }
    virtual void setDepth(double value) { record.column.depth = value; }
    virtual void setVeneerThickness(double value) { record.column.veneerThickness = value; }
    virtual void setRotation(double value) { record.column.rotation = value; }
    virtual void setColumnValueA(double value) { record.column.valueA = value; }
    virtual void setColumnValueB(double value) { record.column.valueB = value; }
    virtual void setHeight(double value) { record.column.height = value; }
    virtual void setColumnCodeB(std::int16_t value) { record.column.codeB = value; }
    virtual void setCircular(bool on) { record.column.circular = on ? 1 : 0; }
    // The host's current default column.
    virtual void loadDefaultRecord();

    // ---- non-virtual ----
    // The section at the origin: a rectangle of the total size turned by value A and the rotation, or
    // the circle of a circular column (four quarter arcs). Made on first use and kept, unchanged by the
    // setters; the column keeps it.
    CadPolygon* getSectionPolygon();
    const CadPolygon* getSectionPolygon() const;
    std::int16_t getProfileCode() const override { return record.column.profileCode; }

    // The gable memo loads through loadMemo.
    void fetch(std::uint64_t mask, MemoStore*& store) override;

private:
    double columnQuantity(double hostapi::ElementQuantity::Column::*member) const;

    hostapi::ElementRecord record;
    mutable std::unique_ptr<CadPolygon> section;
};

} // namespace kestrova
