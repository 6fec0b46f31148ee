#pragma once
// Opening: the base of the library-part elements cut into a host element (doors and windows in walls,
// skylights in roofs and shells). It answers pens, line type, surface material and cut fill by part,
// width and height, the placement flags and the library part from the opening part of the host record
// that its subclass holds.
//
// Part codes: 0 the whole element, 1 the contour, 3 the cut fill; for pens 6 and 11 the cut fill pen,
// 8 and 12 its background pen, 10 the pen of part 10.
#include <cstdint>

#include "elements/ComponentElem.h"
#include "elements/IFCMemo.h"

namespace kestrova {

class Opening : public ComponentElem, public IFCMemo {
public:
    Opening(const ElementLink& link, const ComponentLink& part);
    // The record is the subclass's to read.
    Opening(const hostapi::ElementRecord& record, const ElementLink& link, const ComponentLink& part);
    Opening(const Opening& other);
    ~Opening() override;

    // ---- Element ----
    // New attributes the caller owns: an empty one (index 0) for a part the opening has not.
    Pen* getPen(int part) const override;
    LineStyle* getLineStyle(int part) const override;
    Finish* getFinish(int part) const override;
    // Parts 0, 1 and 3: the cut fill (a new Fill), null when it has none; other parts null.
    Pattern* getFill(int part) const override;
    // Part 0 sets the contour, part-10 and both cut fill pens; 1 the contour pen.
    void setPen(const Attribute& pen, int part) override;
    // Parts 0 and 3, for a fill of an index above 0.
    void setFill(const Attribute& fill, int part) override;
    void setLineStyle(const Attribute& style, int part) override;
    void setFinish(const Attribute& finish, int part) override;
    double getHeight() const override { return getOpeningHeight(); }
    double getWidth() const override { return getOpeningPart().width; }
    // An opening is placed by its host element.
    void setPosition(const CadPoint&) override {}
    void setElevation(double, bool) override {}

    // ---- ComponentElem ----
    // The part's index goes into the opening part too.
    void setComponent(const ComponentLink& link, bool resetSizes, bool keepValues) override;

    // ---- own ----
    virtual ElementLink getSecondLink() const { return ElementLink(); }
    // The three placement flags and a fourth flag.
    virtual bool isFlagA() const { return getOpeningPart().reflected; }
    virtual bool isFlagB() const { return getOpeningPart().oSide; }
    virtual bool isFlagC() const { return getOpeningPart().refSide; }
    virtual bool isFlagD() const { return getOpeningPart().fourthFlag; }
    virtual void setFlagA(bool on) { editOpeningPart().reflected = on; }
    virtual void setFlagB(bool on) { editOpeningPart().oSide = on; }
    virtual void setFlagC(bool on) { editOpeningPart().refSide = on; }
    virtual void setFlagD(bool on) { editOpeningPart().fourthFlag = on; }
    virtual double getOpeningHeight() const { return getOpeningPart().height; }
    virtual double getOpeningArea() const { return getArea(); }
    // The host's nominal sizes; the concrete classes ask the host's quantities.
    virtual double getNominalWidth() const { return 0.0; }
    virtual double getNominalHeight() const { return 0.0; }
    virtual void setWidth(double width) { editOpeningPart().width = width; }
    virtual void setOpeningHeight(double height) { editOpeningPart().height = height; }
    // The opening part of the held host record.
    virtual const hostapi::OpeningRecord& getOpeningPart() const = 0;
    virtual hostapi::OpeningRecord& editOpeningPart() = 0;
};

} // namespace kestrova
