#pragma once
// Beam: the host's beam (type 3). It keeps the header and the beam part of the host record: a
// reference edge from its begin to its end point, curved by its arc angle and, when slanted, rising by
// its slant angle; five surfaces by part and a width that its material area is taken over. A beam has
// no plan polygon.
#include <cstdint>

#include "elements/ConstructionProfile.h"
#include "elements/Element.h"
#include "elements/GableMemo.h"
#include "elements/IFCMemo.h"
#include "geometry/PolyPoint.h"

namespace kestrova {

class Attribute;
class PolyEdge;

class Beam : public Element, public GableMemo, public IFCMemo, public ConstructionProfile {
public:
    static constexpr std::int16_t TypeCode = 3;

    // A beam of the host's current defaults, not in the project yet.
    Beam();
    Beam(const hostapi::ElementRecord& record, const ElementLink& link);
    // The element, its gables, IFC data and record.
    Beam(const Beam& other);
    Beam& operator=(const Beam&) = delete;
    ~Beam() override;

    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // ---- Element ----
    Beam* clone() const override { return new Beam(*this); }
    // The host's beam quantities, one member per request.
    double getQuantityA() const override;
    double getQuantityB() const override;
    double getSurfaceArea() const override;
    double getVolume() const override;
    double getQuantityC() const override;
    double getQuantityD() const override;
    Pen* getPen(int part) const override;
    LineStyle* getLineStyle(int part) const override;
    // Parts 0, 1, 2, 3, 5 and 7: the part's surface when overridden; else the building material's finish.
    Finish* getFinish(int part) const override;
    Pattern* getFill(int part) const override;
    ComplexProfile* getComplexProfile() const override;
    Material* getMaterial(int part) const override;
    // The material's volume over the beam's width (0 for a beam without width).
    double getMaterialArea(std::int16_t materialIndex) const override;
    std::int32_t getStructureType() const override { return record.beam.structureType; }
    void setPen(const Attribute& pen, int part) override;
    void setLineStyle(const Attribute& style, int part) override;
    // Parts 0 and 1 set all five surfaces; 2, 3, 5 and 7 their own; 6 that of parts 0 and 1.
    void setMaterial(const Attribute& surface, int part) override;
    void setComplexProfile(const ComplexProfile& profile) override;
    // The begin point at the absolute bottom elevation.
    CadPoint getPosition() const override;
    double getElevation(bool absolute) const override;
    double getHeight() const override { return record.beam.height; }
    // The 3D length of the reference edge.
    double getLength() const override;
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
    virtual double getBeamWidth() const { return record.beam.width; }
    // The end point at the absolute bottom elevation (raised by the slant over the plan length when
    // slanted), with the arc angle.
    virtual PolyPoint getEndPoint() const;
    // A new edge from the begin point to the end point (the caller owns it).
    virtual PolyEdge* getReferenceEdge() const;
    virtual double getBeamQuantity1() const;
    virtual double getBeamQuantity2() const;
    virtual double getBeamQuantity3() const;
    virtual double getBeamQuantity4() const;
    virtual double getBeamQuantity5() const;
    virtual double getBeamQuantity6() const;
    virtual void setBeamWidth(double value) { record.beam.width = value; }
    // The end point's plan position, then its z as the absolute elevation.
    virtual void setEndPoint(const CadPoint& point);
    virtual void setHeight(double value) { record.beam.height = value; }
    // The host's current default beam.
    virtual void loadDefaultRecord();

    std::int16_t getProfileCode() const override { return record.beam.profileCode; }
    // The gable memo loads through loadMemo.
    void fetch(std::uint64_t mask, MemoStore*& store) override;

private:
    double beamQuantity(double hostapi::ElementQuantity::Beam::*member) const;

    hostapi::ElementRecord record;
};

} // namespace kestrova
