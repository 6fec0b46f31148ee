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

    virtual Pen* getPen(int part) const;
    virtual void setPen(const Attribute& pen, int part);
    virtual LineStyle* getLineStyle(int part) const;
    virtual void setLineStyle(const Attribute& style, int part);
    // The fill (the building material's for kind 1) for parts 0 and 1; null without one.
    virtual Pattern* getFill(int part) const;
    // Parts 0 and 1 take a fill index above 0.
    virtual void setFill(const Attribute& fill, int part);
    virtual TextStyle* getTextStyle(int part) const;
    virtual void setTextStyle(const TextStyle& style, int part);
    // The building material for kind 1, else an empty one.
    virtual Material* getMaterial(int part) const;
    // The number of holes of the outline.
    virtual int getFootprintCount() const;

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
