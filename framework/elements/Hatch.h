#pragma once
// Hatch: the host's hatch (type 18), a filled outline with holes in a polygon memo (mask 1). A hatch
// of kind 1 takes its fill and fill pens from its building material unless its override flags name
// its own pens. Part codes: 0 and 1 contour (0 also sets fill and background pens), 6 fill pen, 8
// fill background pen.
#include "elements/DraftingLines.h"

namespace kestrova {

class Material;
class Pattern;
class TextStyle;

class Hatch : public DraftingPolygon {
public:
    Hatch(const hostapi::ElementRecord& record, const ElementLink& link);
    // A new hatch; the polygon (may be null) is closed and becomes its outline (ownership passes).
    explicit Hatch(CadPolygon* polygon = nullptr);
    Hatch* clone() const override { return new Hatch(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    bool isClosed() const override { return true; }
    // Closes the polygon before taking it.
    void setPolygon(CadPolygon* polygon) override;

    Pen* getPen(int part) const override;
    void setPen(const Attribute& pen, int part) override;
    LineStyle* getLineStyle(int part) const override;
    void setLineStyle(const Attribute& style, int part) override;
    // The fill (the building material's for kind 1) for parts 0 and 1; null without one.
    Pattern* getFill(int part) const override;
    // Parts 0 and 1 take a fill index above 0.
    void setFill(const Attribute& fill, int part) override;
    TextStyle* getTextStyle(int part) const override;
    void setTextStyle(const TextStyle& style, int part) override;
    // The building material for kind 1, else an empty one.
    Material* getMaterial(int part) const override;
    // The number of holes of the outline.
    int getFootprintCount() const override;
    // The host's hatch quantities, each asked alone (0 when the host fails): the area, the holes'
    // perimeter and the holes' area.
    double getModelSurfaceArea() const override;
    double getQuantityE() const override;
    double getQuantityC() const override;

    virtual bool isHatchFlag() const { return record.hatch.hatchFlag; }
    virtual void setHatchFlag(bool on) { record.hatch.hatchFlag = on; }
    virtual void loadDefaultRecord();

protected:
    void copyPart(const hostapi::ElementRecord& from, hostapi::ElementRecord& to) const override {
        to.hatch = from.hatch;
    }
    hostapi::PolygonCountsRecord& polygonCounts() override { return record.hatch.polygon; }
    const hostapi::PolygonCountsRecord& polygonCounts() const override { return record.hatch.polygon; }

private:
    bool fromMaterial(std::uint8_t ownFlag) const {
        return record.hatch.hatchKind == 1 && !(record.hatch.overrideFlags & ownFlag);
    }
};

} // namespace kestrova
