#pragma once
// PlacedDrawing: a drawing placed on a layout (host type 30): its name and number, its box and position,
// the title's library part, the view it shows, and two memo parts: the drawing's data block (mask 0x800)
// and its frame, a closed polygon (mask 1) whose counts go into the record. Part codes 0 and 1: the pen.
#include "Src/Environment/Guid.h"
#include "elements/DraftingLines.h"
#include "elements/PictureMemos.h"
#include "elements/PolygonMemo.h"

namespace kestrova {

class Cube;

class PlacedDrawing : public DraftingElement, public DrawingDataMemo, public PolygonMemo {
public:
    PlacedDrawing(const hostapi::ElementRecord& record, const ElementLink& link);
    // A new placed drawing of the host's defaults.
    PlacedDrawing();
    // A new placed drawing made from a source: its Guid becomes the record's source Guid.
    explicit PlacedDrawing(const Guid& source);
    PlacedDrawing* clone() const override { return new PlacedDrawing(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // The part the mask names (1 the frame, else the data) is fetched only when it is not loaded yet,
    // so that what the program gave is not read over.
    bool load(std::uint64_t mask) override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;
    // The frame (mask 1) and the data (0x800), each when the mask names it or it is not loaded yet.
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    // Both parts in one new memo record: mask 1 with a frame, 0x800 with data; null when a part fails.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    // The record with the frame's counts and the has-memo flag set when a frame or data is held.
    hostapi::ElementRecord* makeHostRecord() const override;

    Pen* getPen(int part) const override;
    void setPen(const Attribute& pen, int part) override;
    CadPoint getPosition() const override { return CadPoint(record.drawing.position, 0.0); }
    void setPosition(const CadPoint& point) override { record.drawing.position = point.toCoord(); }
    // A copy of the frame (the caller owns it); null without one.
    CadPolygon* getFootprint() const override;

    // The frame is closed: polygons are closed before they are taken.
    bool isClosed() const override { return true; }
    void setPolygon(CadPolygon* polygon) override;
    PolygonCounts getSourceCounts(MemoStore& store) const override;
    bool prepareStore(const PolygonCounts& written, MemoStore& store) override;

    // The custom number when the number kind is 2, else empty.
    virtual String getNumber() const;
    // The name when the name kind is 2, else empty.
    virtual String getName() const;
    virtual CadPoint getSecondPoint() const { return CadPoint(record.drawing.secondPoint, 0.0); }
    virtual Guid getSourceGuid() const { return Guid(record.drawing.sourceGuid); }
    // The rotation on the layout (radians), the drawing's scale (layout length per model length) and a
    // further magnification on that scale.
    virtual double getAngle() const { return record.drawing.angle; }
    virtual double getScale() const { return record.drawing.scale; }
    virtual double getMagnification() const { return record.drawing.magnification; }
    // The part of the view shown, a closed polygon in layout coordinates (the caller owns it); null
    // when the whole view is shown (fewer than three boundary points).
    virtual CadPolygon* getBoundary() const;
    // What the host says the drawing shows ('GDLN'): the Guid and the kind of the link; a null Guid and
    // 0 when the host refuses.
    virtual Guid getDrawingLinkGuid() const;
    virtual std::int32_t getDrawingLinkKind() const;
    virtual void setDrawingFlag(std::uint8_t flag) { record.drawing.drawingFlag = flag; }
    // Stores the cube's plan box.
    virtual void setBox(const Cube& box);
    virtual void setSecondPoint(const CadPoint& point) { record.drawing.secondPoint = point.toCoord(); }
    // The host's defaults, the double value 1 and the int value 4, the has-memo flag clear.
    virtual void loadDefaultRecord();

    // The title's library part: the index of the part of that name in the project's library; 0 for an
    // empty name or without a library.
    void setTitlePart(const String& name);

protected:
    void copyPart(const hostapi::ElementRecord& from, hostapi::ElementRecord& to) const override {
        to.drawing = from.drawing;
    }

private:
    bool queryLink(hostapi::DrawingLinkInfo& info) const;
};

} // namespace kestrova
