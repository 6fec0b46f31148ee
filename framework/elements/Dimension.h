#pragma once
// The dimensions: linear (host type 11), radial (12), level (13) and angular (14). Each keeps the header
// and the dimension part of the host record. Part codes: 0 and 1 the dimension line's pen (0 also sets
// the text pen and the marker pen), 2 the text frame pen, 8 the text background pen, 16 the text pen, 17
// the marker pen; a text style and an arrow style (the marker) exist for parts 0 and 1 only.
//
// A linear dimension's witness points are its DimensionMemo (memo mask: every part). The point
// operations keep the points in order along the dimension line and the reference point on the first.
#include <cstdint>

#include "elements/DimensionMemo.h"
#include "elements/DraftingLines.h"
#include "model/ArrowStyle.h"
#include "model/Font.h"
#include "model/Pen.h"
#include "shipping/TextStyle.h"

namespace kestrova {

class Dimension : public DraftingElement {
public:
    enum MarkerType {
        crossLine = 0,
        emptyCircle,
        slash60,
        openArrow30,
        closedArrow30,
        filledArrow30,
        slash45,
        crossCircle,
        openArrow90,
        closedArrow90,
        filledArrow90,
        filledCircle,
        pepitaCircle,
        doubleLine,
        openArrow60,
        closedArrow60,
        filledArrow60,
        slash75
    };
    // The text placement of linear, angular and radial dimensions.
    enum TextPosition { above = 0, within, below };
    enum TextAlignment { parallel = 0, horizontal, vertical, general, radial, arc };
    // "crossLine" ... "slash75"; null for another value.
    static const char* markerTypeName(std::int32_t type);
    static bool markerTypeFromName(const char* name, MarkerType& type);

protected:
    using DraftingElement::DraftingElement;
    Dimension(const Dimension&) = default;
    Dimension& operator=(const Dimension&) = default;
    void copyPart(const hostapi::ElementRecord& from, hostapi::ElementRecord& to) const override {
        to.dimension = from.dimension;
    }
    // The record of a kind without memo parts: the has-memo flag clear, so that it is stored without a
    // memo record.
    hostapi::ElementRecord* makeRecordWithoutMemo() const;
};

// What every kind's record has: the line pen and the text settings (parts 0, 1 and 16).
template <class Record, Record hostapi::DimensionRecord::*member> class DimensionOf : public Dimension {
public:
    Pen* getPen(int part) const override {
        if (part == 0 || part == 1)
            return new Pen(AttributeLink(std::int16_t(dim().linePen), Pen::TypeCode));
        return new Pen(AttributeLink(part == 16 ? dim().text.penIndex : std::int16_t(0), Pen::TypeCode));
    }
    void setPen(const Attribute& pen, int part) override {
        if (part == 0 || part == 16)
            dim().text.penIndex = pen.getIndex().index;
        if (part == 0 || part == 1)
            dim().linePen = pen.getIndex().index;
    }
    TextStyle* getTextStyle(int part) const override {
        return part == 0 || part == 1 ? new TextStyle(dim().text) : nullptr;
    }
    void setTextStyle(const TextStyle& style, int part) override {
        if (part == 0 || part == 1)
            dim().text = style.makeCompactRecord();
    }

    virtual Font getFont() const { return Font(AttributeLink(dim().text.fontIndex, Font::TypeCode)); }
    virtual Pen getTextPen() const { return Pen(AttributeLink(dim().text.penIndex, Pen::TypeCode)); }
    virtual double getTextSize() const { return dim().text.size; }
    virtual void setFont(const Font& font) { dim().text.fontIndex = font.getIndex().index; }
    virtual void setTextPen(const Pen& pen) { dim().text.penIndex = pen.getIndex().index; }
    virtual void setTextSize(double size) { dim().text.size = size; }

protected:
    using Dimension::Dimension;
    Record& dim() { return record.dimension.*member; }
    const Record& dim() const { return record.dimension.*member; }
};

// The kinds with a marker (part 17, also set by part 0; the arrow style of parts 0 and 1) and text
// placement.
template <class Record, Record hostapi::DimensionRecord::*member>
class MarkedDimensionOf : public DimensionOf<Record, member> {
public:
    Pen* getPen(int part) const override {
        return part == 17 ? new Pen(AttributeLink(dim().marker.arrowPen, Pen::TypeCode)) : Base::getPen(part);
    }
    void setPen(const Attribute& pen, int part) override {
        if (part == 0 || part == 17)
            dim().marker.arrowPen = pen.getIndex().index;
        Base::setPen(pen, part);
    }
    // A marker arrow (arrow kind 12) of the marker's type, pen and size.
    ArrowStyle* getArrowStyle(int part) const override {
        if (part != 0 && part != 1)
            return nullptr;
        auto* style = new ArrowStyle(MarkerArrowKind);
        style->setArrowType(dim().marker.arrowType);
        style->setPen(Pen(AttributeLink(dim().marker.arrowPen, Pen::TypeCode)));
        style->setSize(dim().marker.arrowSize);
        return style;
    }
    void setArrowStyle(const ArrowStyle& arrow, int part) override {
        if (part == 0 || part == 1)
            arrow.toHostArrow(dim().marker);
    }

    virtual Dimension::TextAlignment getTextAlignment() const { return Dimension::TextAlignment(dim().textAlignment); }
    virtual Dimension::TextPosition getTextPosition() const { return Dimension::TextPosition(dim().textPosition); }
    virtual hostapi::ArrowRecord getMarker() const { return dim().marker; }
    virtual void setTextAlignment(Dimension::TextAlignment value) { dim().textAlignment = value; }
    virtual void setTextPosition(Dimension::TextPosition value) { dim().textPosition = value; }
    virtual void setMarker(const hostapi::ArrowRecord& marker) { dim().marker = marker; }

protected:
    static constexpr std::int32_t MarkerArrowKind = 12;
    using Base = DimensionOf<Record, member>;
    using Base::Base;
    using Base::dim;
};

class LinearDimension : public MarkedDimensionOf<hostapi::LinearDimensionRecord, &hostapi::DimensionRecord::linear>,
                        public DimensionMemo {
public:
    enum TextAppearance { normal = 0, cumulative, baseline, elevation };
    static const char* textPositionName(std::int32_t value);
    static bool textPositionFromName(const char* name, TextPosition& value);
    static const char* textAlignmentName(std::int32_t value);
    static bool textAlignmentFromName(const char* name, TextAlignment& value);
    static const char* textAppearanceName(std::int32_t value);
    static bool textAppearanceFromName(const char* name, TextAppearance& value);

    LinearDimension(const hostapi::ElementRecord& record, const ElementLink& link);
    // A new linear dimension of the host's defaults, without points.
    LinearDimension();
    LinearDimension(const LinearDimension&) = default;
    LinearDimension& operator=(const LinearDimension&) = default;
    LinearDimension* clone() const override { return new LinearDimension(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // Element and memo part share one isValid: it answers the memo's (at least two points); the link's
    // validity is getLink().isValid().
    bool isValid() const override { return DimensionMemo::isValid(); }
    // Also the text frame pen (part 2) and the text background pen (part 8).
    Pen* getPen(int part) const override;
    void setPen(const Attribute& pen, int part) override;
    // The dimension line's line type (parts 0 and 1; line type 0 for the other parts).
    LineStyle* getLineStyle(int part) const override { return lineStyleOf(dim().lineType, part); }
    void setLineStyle(const Attribute& style, int part) override { setLineStyleOf(dim().lineType, style, part); }
    // The marker with its three option bytes: the first as it is, the other two as flags.
    ArrowStyle* getArrowStyle(int part) const override;
    void setArrowStyle(const ArrowStyle& arrow, int part) override;
    // The reference point.
    CadPoint getPosition() const override { return CadPoint(dim().referencePoint, 0.0); }
    // The points projected onto the dimension line through the point; the reference point on the first
    // (the origin without points).
    void setPosition(const CadPoint& point) override;
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    // The points in a new memo record and the memo mask; null (mask 0) when they cannot be written.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;

    virtual TextAppearance getTextAppearance() const { return TextAppearance(dim().textAppearance); }
    // A real value of the record passed through as it is.
    virtual double getRealOption() const { return dim().realOption; }
    virtual bool isOption1() const { return dim().option1; }
    virtual bool isOption2() const { return dim().option2; }
    virtual bool isLinear() const { return true; }
    virtual bool isOption3() const { return dim().option3; }
    virtual bool isOpaque() const { return dim().opaque; }
    virtual bool isFramed() const { return dim().framed; }
    virtual bool isHorizontalText() const { return dim().horizontalText; }
    // What new points inherit.
    virtual DimensionPoint::WitnessType getWitnessType() const {
        return DimensionPoint::WitnessType(dim().witnessType);
    }
    virtual double getWitnessSize() const { return dim().witnessSize; }
    virtual MarkerType getMarkerType() const { return MarkerType(dim().marker.arrowType); }
    virtual Pen getMarkerPen() const { return Pen(AttributeLink(dim().marker.arrowPen, Pen::TypeCode)); }
    virtual double getMarkerSize() const { return dim().marker.arrowSize; }
    virtual void setTextAppearance(TextAppearance value) { dim().textAppearance = value; }
    virtual void setRealOption(double value) { dim().realOption = value; }
    virtual void setOption1(bool on) { dim().option1 = on; }
    virtual void setOption2(bool on) { dim().option2 = on; }
    // Sets or clears bit 1 (value 2) of the option byte; the byte as it was.
    virtual std::uint8_t setOptionBit(bool on);
    virtual void setOption3(bool on) { dim().option3 = on; }
    virtual void setOpaque(bool on) { dim().opaque = on; }
    virtual void setFramed(bool on) { dim().framed = on; }
    virtual void setHorizontalText(bool on) { dim().horizontalText = on; }
    virtual void setWitnessType(DimensionPoint::WitnessType type) { dim().witnessType = type; }
    virtual void setWitnessSize(double size) { dim().witnessSize = size; }
    virtual void setMarkerType(MarkerType type) { dim().marker.arrowType = type; }
    virtual void setMarkerPen(const Pen& pen) { dim().marker.arrowPen = pen.getIndex().index; }
    virtual void setMarkerSize(double size) { dim().marker.arrowSize = size; }
    // Points the dimension line along the vector (nothing for a vector of length 0 in plan). With snap,
    // a vector within the tolerance of an axis becomes the unit vector along it, with vertical or
    // horizontal text; otherwise the text is parallel and the vector is kept as given. The points are
    // projected again through the current position.
    virtual void setDirection(const CadPoint& vector, bool snap, double tolerance);
    // Takes the point (ownership passes; a null point is ignored, an unresolved one deleted): with
    // inherit, it first takes the dimension's witness type and size. The points are projected again.
    virtual void addPoint(DimensionPoint* point, bool inherit);
    using DimensionMemo::addPoint;
    // The host's defaults, the has-memo flag set.
    virtual void loadDefaultRecord();
    // Lays every point's projection onto the dimension line through the point and orders the points by
    // their place along the direction (equal places keep their order); the point count follows. The
    // first projection becomes the reference point and is returned; without points, the origin and
    // nothing changes.
    virtual CadPoint projectPoints(const CadPoint& through);

    // The memo operations that change the points project them again; clearing also zeroes the count.
    void setPoint(DimensionPoint* point, std::size_t index) override;
    void insertPoint(DimensionPoint* point, std::size_t index) override;
    void clear(bool detach) override;
    void removePoint(std::size_t index) override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;

private:
    void reproject() { dim().referencePoint = projectPoints(getPosition()).toCoord(); }
};

class AngularDimension : public MarkedDimensionOf<hostapi::AngularDimensionRecord, &hostapi::DimensionRecord::angular> {
public:
    AngularDimension(const hostapi::ElementRecord& record, const ElementLink& link);
    AngularDimension();
    AngularDimension* clone() const override { return new AngularDimension(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);
    hostapi::ElementRecord* makeHostRecord() const override { return makeRecordWithoutMemo(); }

    // The first base point.
    CadPoint getPosition() const override { return CadPoint(dim().base[0].location, 0.0); }
    // Moves the four base points alike, so that the first lands on the point.
    void setPosition(const CadPoint& point) override;

    virtual std::int32_t getIntOption() const { return dim().intOption; }
    virtual double getRealOption() const { return dim().realOption; }
    virtual void setIntOption(std::int32_t value) { dim().intOption = value; }
    virtual void setRealOption(double value) { dim().realOption = value; }
    virtual void loadDefaultRecord();
};

class RadialDimension : public MarkedDimensionOf<hostapi::RadialDimensionRecord, &hostapi::DimensionRecord::radial> {
public:
    RadialDimension(const hostapi::ElementRecord& record, const ElementLink& link);
    RadialDimension();
    RadialDimension* clone() const override { return new RadialDimension(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);
    hostapi::ElementRecord* makeHostRecord() const override { return makeRecordWithoutMemo(); }

    CadPoint getPosition() const override { return CadPoint(dim().position, 0.0); }
    void setPosition(const CadPoint& point) override { dim().position = point.toCoord(); }
    virtual void loadDefaultRecord();
};

class LevelDimension : public DimensionOf<hostapi::LevelDimensionRecord, &hostapi::DimensionRecord::level> {
public:
    LevelDimension(const hostapi::ElementRecord& record, const ElementLink& link);
    LevelDimension();
    LevelDimension* clone() const override { return new LevelDimension(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);
    hostapi::ElementRecord* makeHostRecord() const override { return makeRecordWithoutMemo(); }

    CadPoint getPosition() const override { return CadPoint(dim().position, 0.0); }
    void setPosition(const CadPoint& point) override { dim().position = point.toCoord(); }
    virtual void loadDefaultRecord();
};

} // namespace kestrova
