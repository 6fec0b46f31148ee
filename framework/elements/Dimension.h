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
#include "model/Font.h"
#include "model/Pen.h"

namespace kestrova {

class TextStyle;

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
    // "crossLine" ... "slash75"; null for another value.
    static const char* markerTypeName(std::int32_t type);
    static bool markerTypeFromName(const char* name, MarkerType& type);

protected:
    using DraftingElement::DraftingElement;
    Dimension(const Dimension&) = default;
    // The record of a kind without memo parts: the has-memo flag clear, so that it is stored without a
    // memo record.
    hostapi::ElementRecord* makeRecordWithoutMemo() const;
    void copyPart(const hostapi::ElementRecord& from, hostapi::ElementRecord& to) const override {
        to.dimension = from.dimension;
    }
};

class LinearDimension : public Dimension, public DimensionMemo {
public:
    enum TextPosition { above = 0, within, below };
    enum TextAlignment { parallel = 0, horizontal, vertical, general, radial, arc };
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
    Pen* getPen(int part) const override;
    TextStyle* getTextStyle(int part) const override;
    ArrowStyle* getArrowStyle(int part) const override;
    void setPen(const Attribute& pen, int part) override;
    void setTextStyle(const TextStyle& style, int part) override;
    void setArrowStyle(const ArrowStyle& arrow, int part) override;
    // The reference point.
    CadPoint getPosition() const override { return CadPoint(dim().referencePoint, 0.0); }
    // The points projected onto the dimension line through the point; the reference point on the first
    // (the origin without points).
    void setPosition(const CadPoint& point) override;
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    // The points in a new memo record and the memo mask; null (mask 0) when they cannot be written.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;

    virtual Font getFont() const { return Font(AttributeLink(dim().text.fontIndex, Font::TypeCode)); }
    virtual Pen getTextPen() const { return Pen(AttributeLink(dim().text.penIndex, Pen::TypeCode)); }
    virtual TextAlignment getTextAlignment() const { return TextAlignment(dim().textAlignment); }
    virtual TextPosition getTextPosition() const { return TextPosition(dim().textPosition); }
    virtual double getTextSize() const { return dim().text.size; }
    virtual TextAppearance getTextAppearance() const { return TextAppearance(dim().textAppearance); }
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
    virtual void setFont(const Font& font) { dim().text.fontIndex = font.getIndex().index; }
    virtual void setTextPen(const Pen& pen) { dim().text.penIndex = pen.getIndex().index; }
    virtual void setTextAlignment(TextAlignment value) { dim().textAlignment = value; }
    virtual void setTextPosition(TextPosition value) { dim().textPosition = value; }
    virtual void setTextSize(double size) { dim().text.size = size; }
    virtual void setTextAppearance(TextAppearance value) { dim().textAppearance = value; }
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
    hostapi::LinearDimensionRecord& dim() { return record.dimension.linear; }
    const hostapi::LinearDimensionRecord& dim() const { return record.dimension.linear; }
    void reproject() { dim().referencePoint = projectPoints(getPosition()).toCoord(); }
};

class AngularDimension : public Dimension {
public:
    AngularDimension(const hostapi::ElementRecord& record, const ElementLink& link);
    AngularDimension();
    AngularDimension* clone() const override { return new AngularDimension(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);
    hostapi::ElementRecord* makeHostRecord() const override { return makeRecordWithoutMemo(); }

    Pen* getPen(int part) const override;
    TextStyle* getTextStyle(int part) const override;
    ArrowStyle* getArrowStyle(int part) const override;
    void setPen(const Attribute& pen, int part) override;
    void setTextStyle(const TextStyle& style, int part) override;
    void setArrowStyle(const ArrowStyle& arrow, int part) override;
    // The first base point.
    CadPoint getPosition() const override { return CadPoint(dim().base[0].location, 0.0); }
    // Moves the four base points alike, so that the first lands on the point.
    void setPosition(const CadPoint& point) override;

    virtual Font getFont() const { return Font(AttributeLink(dim().text.fontIndex, Font::TypeCode)); }
    virtual Pen getTextPen() const { return Pen(AttributeLink(dim().text.penIndex, Pen::TypeCode)); }
    virtual LinearDimension::TextAlignment getTextAlignment() const {
        return LinearDimension::TextAlignment(dim().textAlignment);
    }
    virtual LinearDimension::TextPosition getTextPosition() const {
        return LinearDimension::TextPosition(dim().textPosition);
    }
    virtual double getTextSize() const { return dim().text.size; }
    virtual std::int32_t getIntOption() const { return dim().intOption; }
    virtual double getRealOption() const { return dim().realOption; }
    virtual hostapi::ArrowRecord getMarker() const { return dim().marker; }
    virtual void setFont(const Font& font) { dim().text.fontIndex = font.getIndex().index; }
    virtual void setTextPen(const Pen& pen) { dim().text.penIndex = pen.getIndex().index; }
    virtual void setTextAlignment(LinearDimension::TextAlignment value) { dim().textAlignment = value; }
    virtual void setTextPosition(LinearDimension::TextPosition value) { dim().textPosition = value; }
    virtual void setTextSize(double size) { dim().text.size = size; }
    virtual void setIntOption(std::int32_t value) { dim().intOption = value; }
    virtual void setRealOption(double value) { dim().realOption = value; }
    virtual void setMarker(const hostapi::ArrowRecord& marker) { dim().marker = marker; }
    virtual void loadDefaultRecord();

private:
    hostapi::AngularDimensionRecord& dim() { return record.dimension.angular; }
    const hostapi::AngularDimensionRecord& dim() const { return record.dimension.angular; }
};

class RadialDimension : public Dimension {
public:
    RadialDimension(const hostapi::ElementRecord& record, const ElementLink& link);
    RadialDimension();
    RadialDimension* clone() const override { return new RadialDimension(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);
    hostapi::ElementRecord* makeHostRecord() const override { return makeRecordWithoutMemo(); }

    Pen* getPen(int part) const override;
    TextStyle* getTextStyle(int part) const override;
    ArrowStyle* getArrowStyle(int part) const override;
    void setPen(const Attribute& pen, int part) override;
    void setTextStyle(const TextStyle& style, int part) override;
    void setArrowStyle(const ArrowStyle& arrow, int part) override;
    CadPoint getPosition() const override { return CadPoint(dim().position, 0.0); }
    void setPosition(const CadPoint& point) override { dim().position = point.toCoord(); }

    virtual Font getFont() const { return Font(AttributeLink(dim().text.fontIndex, Font::TypeCode)); }
    virtual Pen getTextPen() const { return Pen(AttributeLink(dim().text.penIndex, Pen::TypeCode)); }
    virtual LinearDimension::TextAlignment getTextAlignment() const {
        return LinearDimension::TextAlignment(dim().textAlignment);
    }
    virtual LinearDimension::TextPosition getTextPosition() const {
        return LinearDimension::TextPosition(dim().textPosition);
    }
    virtual double getTextSize() const { return dim().text.size; }
    virtual hostapi::ArrowRecord getMarker() const { return dim().marker; }
    virtual void setFont(const Font& font) { dim().text.fontIndex = font.getIndex().index; }
    virtual void setTextPen(const Pen& pen) { dim().text.penIndex = pen.getIndex().index; }
    virtual void setTextAlignment(LinearDimension::TextAlignment value) { dim().textAlignment = value; }
    virtual void setTextPosition(LinearDimension::TextPosition value) { dim().textPosition = value; }
    virtual void setTextSize(double size) { dim().text.size = size; }
    virtual void setMarker(const hostapi::ArrowRecord& marker) { dim().marker = marker; }
    virtual void loadDefaultRecord();

private:
    hostapi::RadialDimensionRecord& dim() { return record.dimension.radial; }
    const hostapi::RadialDimensionRecord& dim() const { return record.dimension.radial; }
};

class LevelDimension : public Dimension {
public:
    LevelDimension(const hostapi::ElementRecord& record, const ElementLink& link);
    LevelDimension();
    LevelDimension* clone() const override { return new LevelDimension(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);
    hostapi::ElementRecord* makeHostRecord() const override { return makeRecordWithoutMemo(); }

    Pen* getPen(int part) const override;
    TextStyle* getTextStyle(int part) const override;
    void setPen(const Attribute& pen, int part) override;
    void setTextStyle(const TextStyle& style, int part) override;
    CadPoint getPosition() const override { return CadPoint(dim().position, 0.0); }
    void setPosition(const CadPoint& point) override { dim().position = point.toCoord(); }

    virtual Font getFont() const { return Font(AttributeLink(dim().text.fontIndex, Font::TypeCode)); }
    virtual Pen getTextPen() const { return Pen(AttributeLink(dim().text.penIndex, Pen::TypeCode)); }
    virtual double getTextSize() const { return dim().text.size; }
    virtual void setFont(const Font& font) { dim().text.fontIndex = font.getIndex().index; }
    virtual void setTextPen(const Pen& pen) { dim().text.penIndex = pen.getIndex().index; }
    virtual void setTextSize(double size) { dim().text.size = size; }
    virtual void loadDefaultRecord();

private:
    hostapi::LevelDimensionRecord& dim() { return record.dimension.level; }
    const hostapi::LevelDimensionRecord& dim() const { return record.dimension.level; }
};

} // namespace kestrova
