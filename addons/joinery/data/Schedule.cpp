/*
 * Ships a schedule's settings to and from XML, reads their older binary form, and finds or makes
 * the drawings they refer to. Shipping runs by member number: makeMember turns a number into a
 * proxy for the field and findMember turns an element name into a number, so the tables of tags,
 * reals and flags must keep one order. Text and dimension styles pass through adapters that copy
 * the values out and write them back in validate(). The worksheet and the master layout are kept
 * as navigator Guids and looked up through the project's navigator on request.
 */
#include "data/Schedule.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/LegacyBinaryIn.h"
#include "model/AttributeDatabase.h"
#include "model/Layer.h"
#include "model/NavigationData.h"
#include "model/Navigator.h"
#include "model/Project.h"
#include "model/Storey.h"
#include "model/Views.h"
#include "shipping/XMLProxies.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <memory>

namespace kestrova {

// The dimension style's enumerations are shipped by their names; a text that is no name fails the read
// and leaves the value, a value without a name writes nothing and fails.
template <class E, const char* (*nameOf)(std::int32_t), bool (*fromName)(const char*, E&)> struct NamedText {
    static bool write(const E& value, String& out) {
        const char* name = nameOf(std::int32_t(value));
        if (!name)
            return false;
        out.append(name, -1);
        return true;
    }
    static bool read(const String& text, E& value) { return fromName(text.getText(), value); }
    static E empty() { return E(0); }
};

// An explicit specialisation has to be declared before the first use that would instantiate
// ShippingText for its type, so these stand ahead of the adapters that ship the dimension's
// enumerations.
template <>
struct ShippingText<Dimension::TextPosition>
    : NamedText<Dimension::TextPosition, &LinearDimension::textPositionName, &LinearDimension::textPositionFromName> {};
template <>
struct ShippingText<Dimension::TextAlignment> : NamedText<Dimension::TextAlignment, &LinearDimension::textAlignmentName,
                                                          &LinearDimension::textAlignmentFromName> {};
template <>
struct ShippingText<LinearDimension::TextAppearance>
    : NamedText<LinearDimension::TextAppearance, &LinearDimension::textAppearanceName,
                &LinearDimension::textAppearanceFromName> {};
template <>
struct ShippingText<DimensionPoint::WitnessType>
    : NamedText<DimensionPoint::WitnessType, &DimensionPoint::witnessTypeName, &DimensionPoint::witnessTypeFromName> {};
template <>
struct ShippingText<Dimension::MarkerType>
    : NamedText<Dimension::MarkerType, &Dimension::markerTypeName, &Dimension::markerTypeFromName> {};

} // namespace kestrova

namespace joinery {

using namespace kestrova;

namespace {

// Used for two decisions: a labelOffset no larger than this is not written, and an older text
// style whose size is no larger than this is refused.
constexpr double kTolerance = 1e-5;
constexpr std::int32_t kWorksheetItem = 22; // the navigator's item type of a worksheet
constexpr std::uint64_t kOwnMembers = 3;    // the record's "cut", "edit" and "name" come first

// The element names of members 3 to 55, in member order.
const char* const kTags[] = {
    "visibleLayer",
    "dimension",
    "noteStyle",
    "idStyle",
    "code",
    "id",
    "worksheetID",
    "masterID",
    "topMargin",
    "bottomMargin",
    "leftMargin",
    "rightMargin",
    "horizontalGap",
    "verticalGap",
    "dimensionOffset",
    "dimensionSpacing",
    "labelOffset",
    "scale",
    "labelPosition",
    "objectLayer",
    "storeyID",
    "isDoorIncluded",
    "isWindowIncluded",
    "isLayerFiltered",
    "isStoreyFiltered",
    "isElementIDFiltered",
    "isTypeCodeFiltered",
    "isObserved",
    "isAutoRebuild",
    "isCollated",
    "isHandingIsolated",
    "isOrientationIsolated",
    "isMaterialIsolated",
    "isHardwareIsolated",
    "isWallThicknessIsolated",
    "isAddedNotesIsolated",
    "isPenFillIsolated",
    "isOverallDimension",
    "isShapeDimension",
    "isSashDimension",
    "isSillDimension",
    "isRoughOpeningDimension",
    "isListingID",
    "isMasterID",
    "isAdditionalNotes",
    "isShadedElevations",
    "isCollatedTotal",
    "isTypeCode",
    "isIncludeCategory",
    "isDemolished",
    "isExisting",
    "isNew",
    "isShowPhase",
};
// Catches a tag added or dropped without a change of the member count. It does not notice two tags
// that change places, which would ship a field under another field's element name.
static_assert(std::size(kTags) + kOwnMembers == Schedule::kMemberCount);

// Members 11 to 19; all but "labelOffset" are always written, so that a margin or gap of 0 is kept.
double Schedule::*const kReals[] = {&Schedule::topMargin,       &Schedule::bottomMargin,     &Schedule::leftMargin,
                                    &Schedule::rightMargin,     &Schedule::horizontalGap,    &Schedule::verticalGap,
                                    &Schedule::dimensionOffset, &Schedule::dimensionSpacing, &Schedule::labelOffset};
// The member number less kFirstReal selects the entry: member 13 gives kReals[2], leftMargin, and
// its tag is kTags[13 - 3], "leftMargin".
constexpr std::uint64_t kFirstReal = 11;
constexpr std::uint64_t kLabelOffset = 19;

// Members 24 to 51, always written, with their defaults.
struct Flag {
    // A pointer to member lets makeMember, clear and the copy constructor reach the flags through
    // one table. A flag added to the table needs its tag at the matching place in kTags.
    bool Schedule::*member;
    bool initial;
};
const Flag kFlags[] = {
    {&Schedule::isDoorIncluded, true},
    {&Schedule::isWindowIncluded, true},
    {&Schedule::isLayerFiltered, false},
    {&Schedule::isStoreyFiltered, false},
    {&Schedule::isElementIDFiltered, false},
    {&Schedule::isTypeCodeFiltered, false},
    {&Schedule::isObserved, false},
    {&Schedule::isAutoRebuild, false},
    {&Schedule::isCollated, false},
    {&Schedule::isHandingIsolated, false},
    {&Schedule::isOrientationIsolated, true},
    {&Schedule::isMaterialIsolated, false},
    {&Schedule::isHardwareIsolated, false},
    {&Schedule::isWallThicknessIsolated, false},
    {&Schedule::isAddedNotesIsolated, false},
    {&Schedule::isPenFillIsolated, false},
    {&Schedule::isOverallDimension, true},
    {&Schedule::isShapeDimension, true},
    {&Schedule::isSashDimension, true},
    {&Schedule::isSillDimension, true},
    {&Schedule::isRoughOpeningDimension, false},
    {&Schedule::isListingID, true},
    {&Schedule::isMasterID, true},
    {&Schedule::isAdditionalNotes, true},
    {&Schedule::isShadedElevations, false},
    {&Schedule::isCollatedTotal, false},
    {&Schedule::isTypeCode, false},
    {&Schedule::isIncludeCategory, true},
};
constexpr std::uint64_t kFirstFlag = 24;
constexpr std::uint64_t kDemolished = 52;
// The flags must end where the separately handled phase members begin: 24 + 28 = 52.
static_assert(kFirstFlag + std::size(kFlags) == kDemolished);

// The proxy points at the field itself, so the field has to outlive it. Callers pass enabled as
// false to leave out a value that need not be written.
template <class T> Shipping* proxy(T* member, const char* tag, bool enabled = true) {
    auto* made = new XMLTypeProxy<T>(member, tag);
    made->setEnabled(enabled);
    return made;
}

Pen penOfIndex(std::int16_t index) {
    return Pen(AttributeLink(index, Pen::TypeCode));
}

// A text style's font, size, pen and style bits while its element is written or read; applied back to
// the style after the element was read (a font that names none becomes "Arial").
class ShippingStyle : public XMLAssembly {
public:
    // Filling the copies from the style at once means that a child missing from the element leaves
    // the style's own value in place when validate() writes them all back.
    ShippingStyle(TextStyle* style, const char* tag) : style_(style), tag_(tag) { clear(); }

    const char* getName() const override { return tag_; }
    std::uint64_t getCount() const override { return 6; }
    Shipping* findMember(const String& name, const String&) override {
        // The place in kStyleTags is the member number, so the table and the switch in makeMember
        // must keep the same order.
        for (std::uint64_t i = 0; i < std::size(kStyleTags); ++i)
            if (name == kStyleTags[i])
                return makeMember(i, false);
        return nullptr;
    }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override {
        // The values are child elements; there is nothing to offer while attributes are handled.
        if (attributePass)
            return nullptr;
        switch (index) {
        case 0:
            return proxy(&font_, kStyleTags[0]);
        case 1:
            return proxy(&size_, kStyleTags[1]);
        case 2:
            return proxy(&pen_, kStyleTags[2]);
        case 3:
        case 4:
        case 5:
            // Members 3 to 5 use bits_[0] to bits_[2]: member 4, "isItalic", is bits_[1], which
            // stands for the face value 2.
            return proxy(&bits_[index - 3], kStyleTags[index]);
        default:
            return nullptr;
        }
    }
    // The values of the older binary form, set before the style is applied.
    void setFontIndex(std::int16_t index) { font_ = Font(AttributeLink(index, Font::TypeCode)).getName(); }
    void setFontName(const String& name) { font_ = name; }
    void setSize(double size) { size_ = size; }
    void setPen(std::int16_t pen) { pen_ = pen; }
    // Bit n goes to bits_[n]: a face value of 5 (binary 101) gives bold and underline without
    // italic. Higher bits are dropped.
    void setFaceBits(std::uint16_t bits) {
        for (int bit = 0; bit < 3; ++bit)
            bits_[bit] = (bits & (1u << bit)) != 0;
    }

    // Goes back to the style's present values, not to fixed defaults.
    void clear() override {
        font_ = style_->font.getName();
        size_ = style_->size;
        pen_ = style_->pen.getIndex().index;
        for (int bit = 0; bit < 3; ++bit)
            bits_[bit] = (style_->face & (1u << bit)) != 0;
    }
    // The style changes only here; until then the setters and proxies work on the copies. The font
    // is held by name and looked up again at this point, so a name unknown to the project is
    // replaced and does not fail the read.
    bool validate() override {
        Font font(font_);
        if (!font.isValid())
            font = Font(String("Arial"));
        style_->setFont(font);
        style_->size = size_;
        style_->setPen(penOfIndex(pen_));
        style_->setFaceBit1(bits_[0]);
        style_->setFaceBit2(bits_[1]);
        style_->setFaceBit4(bits_[2]);
        return true;
    }

private:
    static constexpr const char* kStyleTags[] = {"font", "size", "pen", "isBold", "isItalic", "isUnderline"};
    TextStyle* style_;
    const char* tag_;
    String font_;
    double size_ = 0;
    std::int16_t pen_ = 0;
    bool bits_[3] = {};
};

// The dimension style of a linear dimension while its element is written or read; applied back to the
// dimension after the element was read, so a child that is missing keeps the dimension's own value.
class ShippingDimension : public XMLAssembly {
public:
    // As with ShippingStyle, the copies are loaded on construction, so the dimension must be there
    // first and must outlive the adapter.
    ShippingDimension(LinearDimension* dimension, const char* tag) : dimension_(dimension), tag_(tag) { clear(); }

    const char* getName() const override { return tag_; }
    std::uint64_t getCount() const override { return std::size(kDimensionTags); }
    Shipping* findMember(const String& name, const String&) override {
        for (std::uint64_t i = 0; i < std::size(kDimensionTags); ++i)
            if (name == kDimensionTags[i])
                return makeMember(i, false);
        return nullptr;
    }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override {
        if (attributePass)
            return nullptr;
        const char* tag = index < std::size(kDimensionTags) ? kDimensionTags[index] : nullptr;
        switch (index) {
        case 0:
            // The nested adapter works on this object's textStyle_ and not on the dimension. This
            // object must outlive it, and its validate() has to run before the outer one passes
            // textStyle_ on.
            return new ShippingStyle(&textStyle_, tag);
        case 1:
            return proxy(&witnessSize_, tag);
        case 2:
            return proxy(&markerSize_, tag);
        case 3:
            return proxy(&textPosition_, tag);
        case 4:
            return proxy(&textAlignment_, tag);
        case 5:
            return proxy(&textAppearance_, tag);
        case 6:
            return proxy(&witnessType_, tag);
        case 7:
            return proxy(&markerType_, tag);
        case 8:
            return proxy(&layer_, tag);
        case 9:
            return proxy(&linePen_, tag);
        case 10:
            return proxy(&markerPen_, tag);
        case 11:
            return proxy(&backPen_, tag);
        case 12:
            return proxy(&framePen_, tag);
        case 13:
            return proxy(&opaque_, tag);
        case 14:
            return proxy(&framed_, tag);
        case 15:
            return proxy(&horizontalText_, tag);
        default:
            return nullptr;
        }
    }
    void clear() override {
        // getTextStyle hands over an object to delete, or null, in which case a freshly
        // constructed style takes its place.
        const std::unique_ptr<TextStyle> style(dimension_->getTextStyle(0));
        textStyle_ = style ? *style : TextStyle(0, 4.2333333333336);
        witnessSize_ = dimension_->getWitnessSize();
        markerSize_ = dimension_->getMarkerSize();
        textPosition_ = dimension_->getTextPosition();
        textAlignment_ = dimension_->getTextAlignment();
        textAppearance_ = dimension_->getTextAppearance();
        witnessType_ = dimension_->getWitnessType();
        markerType_ = dimension_->getMarkerType();
        layer_ = dimension_->getLayerIndex();
        // The number selects the part of the dimension whose pen is meant: 1 for the line, 17 for
        // the marker, 8 for the back and 2 for the frame. validate() has to use the same numbers,
        // or the pens would change places on a round trip.
        linePen_ = penIndexOf(1);
        markerPen_ = penIndexOf(17);
        backPen_ = penIndexOf(8);
        framePen_ = penIndexOf(2);
        opaque_ = dimension_->isOpaque();
        framed_ = dimension_->isFramed();
        horizontalText_ = dimension_->isHorizontalText();
    }
    // Writes all values back, including those that no child supplied, and makes no range checks of
    // its own; the older binary form is checked in readLegacyStyle before its values get this far.
    bool validate() override {
        dimension_->setTextStyle(textStyle_, 0);
        dimension_->setWitnessSize(witnessSize_);
        dimension_->setMarkerSize(markerSize_);
        dimension_->setTextPosition(textPosition_);
        dimension_->setTextAlignment(textAlignment_);
        dimension_->setTextAppearance(textAppearance_);
        dimension_->setWitnessType(witnessType_);
        dimension_->setMarkerType(markerType_);
        dimension_->setLayerIndex(layer_);
        dimension_->setPen(penOfIndex(linePen_), 1);
        dimension_->setPen(penOfIndex(framePen_), 2);
        dimension_->setPen(penOfIndex(backPen_), 8);
        dimension_->setPen(penOfIndex(markerPen_), 17);
        dimension_->setOpaque(opaque_);
        dimension_->setFramed(framed_);
        dimension_->setHorizontalText(horizontalText_);
        return true;
    }

    void setLayer(std::int16_t layer) { layer_ = layer; }
    // The dimension style of the older binary form: the line pen, text position, alignment and
    // appearance, witness type and size, the text style (pen, font index, size, face bits), the marker
    // type, pen and size. Each 16-bit choice is checked as unsigned; false at the first failure.
    bool readLegacyStyle(LegacyBinaryIn& in) {
        std::int16_t linePen = 0, position = 0, alignment = 0, appearance = 0, witness = 0;
        double witnessSize = 0;
        in >> linePen >> position >> alignment >> appearance >> witness >> witnessSize;
        // The cast turns a negative choice into a large one: -1 becomes 65535 and fails the same
        // upper limit. The size test refuses negative, infinite and NaN values.
        if (in.getState() != 0 || std::uint16_t(position) > 2 || std::uint16_t(alignment) > 5 ||
            std::uint16_t(appearance) > 3 || std::uint16_t(witness) > 3 ||
            !(std::isfinite(witnessSize) && witnessSize >= 0))
            return false;
        std::int16_t textPen = 0, textFont = 0;
        double textSize = 0;
        std::uint16_t face = 0;
        in >> textPen >> textFont >> textSize >> face;
        if (in.getState() != 0 || !(std::isfinite(textSize) && textSize >= 0))
            return false;
        std::int16_t marker = 0, markerPen = 0;
        double markerSize = 0;
        in >> marker >> markerPen >> markerSize;
        if (in.getState() != 0 || std::uint16_t(marker) > 10 || !(std::isfinite(markerSize) && markerSize >= 0))
            return false;
        // Reached only after the three groups were read and checked, so a failure leaves the
        // adapter's values as they were.
        linePen_ = linePen;
        textPosition_ = Dimension::TextPosition(position);
        textAlignment_ = Dimension::TextAlignment(alignment);
        textAppearance_ = LinearDimension::TextAppearance(appearance);
        witnessType_ = DimensionPoint::WitnessType(witness);
        witnessSize_ = witnessSize;
        // A short-lived adapter translates the older values into textStyle_: the font index into a
        // name, the face bits into three switches. Without its validate() the setters would have
        // no effect on textStyle_.
        ShippingStyle text(&textStyle_, "textStyle");
        text.setPen(textPen);
        text.setFontIndex(textFont);
        text.setSize(textSize);
        text.setFaceBits(face);
        text.validate();
        markerType_ = Dimension::MarkerType(marker);
        markerPen_ = markerPen;
        markerSize_ = markerSize;
        return true;
    }
    // The further values of a version-3 body: the opaque, framed and horizontal bits, the back and frame
    // pens, and the text style's font by name (a name that names no font gives "Arial").
    bool readLegacyExtras(LegacyBinaryIn& in) {
        std::uint16_t bits = 0;
        std::int16_t backPen = 0, framePen = 0;
        String font;
        in >> bits >> backPen >> framePen >> font;
        if (in.getState() != 0)
            return false;
        // A value of 5 makes the dimension opaque with horizontal text but not framed.
        opaque_ = (bits & 1u) != 0;
        framed_ = (bits & 2u) != 0;
        horizontalText_ = (bits & 4u) != 0;
        backPen_ = backPen;
        framePen_ = framePen;
        // This adapter starts from textStyle_ as readLegacyStyle left it, so only the font changes
        // while size, pen and face stay. The call therefore has to come after readLegacyStyle.
        ShippingStyle text(&textStyle_, "textStyle");
        text.setFontName(font);
        text.validate();
        return true;
    }

private:
    static constexpr const char* kDimensionTags[] = {
        "textStyle",   "witnessSize", "markerSize", "textPosition",    "textAlignment", "textAppearance",
        "witnessType", "markerType",  "layer",      "linePen",         "markerPen",     "backPen",
        "framePen",    "isOpaque",    "isFramed",   "isHorizontalText"};

    // getPen hands over a Pen to delete, or null; the index is 0 then.
    std::int16_t penIndexOf(int part) const {
        const std::unique_ptr<Pen> pen(dimension_->getPen(part));
        return pen ? pen->getIndex().index : std::int16_t(0);
    }

    LinearDimension* dimension_;
    const char* tag_;
    TextStyle textStyle_;
    double witnessSize_ = 0;
    double markerSize_ = 0;
    Dimension::TextPosition textPosition_ = Dimension::above;
    Dimension::TextAlignment textAlignment_ = Dimension::parallel;
    LinearDimension::TextAppearance textAppearance_ = LinearDimension::normal;
    DimensionPoint::WitnessType witnessType_ = DimensionPoint::None;
    Dimension::MarkerType markerType_ = Dimension::crossLine;
    std::int16_t layer_ = 0;
    std::int16_t linePen_ = 0;
    std::int16_t markerPen_ = 0;
    std::int16_t backPen_ = 0;
    std::int16_t framePen_ = 0;
    bool opaque_ = false;
    bool framed_ = false;
    bool horizontalText_ = false;
};

// The layer set: one "layer" element per index, ascending; reading empties the set first and keeps a
// repeated index once.
class ShippingLayer : public XMLMap {
public:
    // A null tag gives the element the name "layerArray". The set is not copied, so it has to
    // outlive this object.
    ShippingLayer(Schedule::LayerSet* layers, const char* tag) : layers_(layers), tag_(tag ? tag : "layerArray") {}

    const char* getName() const override { return tag_; }
    std::uint64_t getCount() const override { return layers_->size(); }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override {
        if (attributePass || index >= layers_->size())
            return nullptr;
        // The set has no access by index, so each call walks from the beginning to the entry asked
        // for.
        return new XMLUnitKey<AttributeIndex>(AttributeIndex(*std::next(layers_->begin(), std::ptrdiff_t(index))),
                                              kLayerTag, false);
    }
    Shipping* makeItem(const String& name, const String&) override {
        return name == kLayerTag ? new XMLUnitKey<AttributeIndex>(AttributeIndex(), kLayerTag, false) : nullptr;
    }
    bool insertItem(Shipping* item) override {
        // An item of another type is ignored without failing the read.
        if (const auto* layer = dynamic_cast<XMLUnitKey<AttributeIndex>*>(item))
            layers_->insert(layer->getKey().index);
        return true;
    }
    void clear() override { layers_->clear(); }

private:
    static constexpr const char* kLayerTag = "layer";
    Schedule::LayerSet* layers_;
    const char* tag_;
};

// The held default master layout: kept while the add-on is loaded.
Guid& heldMasterLayout() {
    // Returned by reference, so that defaultMasterLayoutID and releaseDefaultMasterLayout work on
    // the same value.
    static Guid held;
    return held;
}

Navigator* projectNavigator() {
    Project* project = Host::instance().getProject();
    return project ? project->getNavigator() : nullptr;
}

// The drawing of a navigator node of the map: T's drawing when the node's data is a Target with a
// valid link.
template <class Target, class T> T* drawingOfNode(const Guid& guid, std::int32_t mapId) {
    // No project, an invalid Guid, a node that is gone, data of another kind and a drawing of
    // another type all give null, so a caller cannot tell these cases apart.
    Navigator* navigator = projectNavigator();
    if (!navigator || !guid.isValid())
        return nullptr;
    // The key joins the Guid with its map, so mapId has to be the map the Guid came from: 1 for
    // worksheets, 4 for master layouts.
    const Navigator::Node node = navigator->getNode(NavigationKey(guid, mapId));
    if (!node.isValid())
        return nullptr;
    const auto* target = dynamic_cast<const Target*>(&node.data());
    if (!target || !target->getLink().isValid())
        return nullptr;
    return dynamic_cast<T*>(navigator->getProject()->getDrawing(target->getLink()));
}

// A text style of the older binary form: font index, size (greater than 1e-5), pen and face bits; the
// style takes them only when all were read.
bool readLegacyTextStyle(LegacyBinaryIn& in, TextStyle& style) {
    std::int16_t font = 0, pen = 0;
    double size = 0;
    std::uint16_t face = 0;
    in >> font >> size;
    // The size is checked before the pen and face bits are read; a NaN or infinite size is refused
    // along with one that is practically zero.
    if (in.getState() != 0 || !(std::isfinite(size) && size > kTolerance))
        return false;
    in >> pen >> face;
    if (in.getState() != 0)
        return false;
    ShippingStyle shipping(&style, "style");
    shipping.setFontIndex(font);
    shipping.setSize(size);
    shipping.setPen(pen);
    shipping.setFaceBits(face);
    return shipping.validate();
}

// The navigator item of the master layout whose drawing has the database Guid; null Guid when none.
Guid masterLayoutItemOf(const Guid& database) {
    Navigator* navigator = projectNavigator();
    if (!navigator || !database.isValid())
        return Guid();
    // The older form refers to the layout's drawing while masterID holds the Guid of a navigator
    // item, so the master layouts are searched for the item that links to that drawing.
    for (Navigator::iterator it = navigator->beginView(4, 4); !it.atEnd(); ++it)
        if (const auto* master = dynamic_cast<const MasterLayout*>(&it->data());
            master && master->getLink().getGuid() == database)
            return master->getKey().guid;
    return Guid();
}

} // namespace

// Schedule

Schedule::Schedule() {
    // clear() asks the host for the current storey and the default master layout, so even a plain
    // construction depends on the project that is open.
    clear();
}

Schedule::Schedule(const Schedule& other)
    : Shipping(other), XMLShipping(other), UserDataRecord(other), visibleLayer(other.visibleLayer),
      dimension(other.dimension), noteStyle(other.noteStyle), idStyle(other.idStyle), code(other.code), id(other.id),
      worksheetID(other.worksheetID), masterID(other.masterID), topMargin(other.topMargin),
      bottomMargin(other.bottomMargin), leftMargin(other.leftMargin), rightMargin(other.rightMargin),
      horizontalGap(other.horizontalGap), verticalGap(other.verticalGap), dimensionOffset(other.dimensionOffset),
      dimensionSpacing(other.dimensionSpacing), labelOffset(other.labelOffset), scale(other.scale),
      labelPosition(other.labelPosition), objectLayer(other.objectLayer), storeyID(other.storeyID),
      lastAutoRebuild(other.lastAutoRebuild), isShowPhase(other.isShowPhase), isDemolished(other.isDemolished),
      isExisting(other.isExisting), isNew(other.isNew) {
    // Flags are copied through the table. A new member has to be in kFlags or in the initialiser
    // list above, or a copy would silently take its in-class initial value or none.
    for (const Flag& flag : kFlags)
        this->*flag.member = other.*flag.member;
}

Shipping* Schedule::findMember(const String& tag, const String& prefix) {
    // Place i in the table is member i + 3: "scale" stands at 17 and becomes member 20. A name
    // that is not in the table is left to the base, which knows the record's own members.
    for (std::uint64_t i = 0; i < std::size(kTags); ++i)
        if (tag == kTags[i])
            return makeMember(kOwnMembers + i, false);
    return UserDataRecord::findMember(tag, prefix);
}

Shipping* Schedule::makeMember(std::uint64_t index, bool attributePass) {
    if (index < kOwnMembers)
        return UserDataRecord::makeMember(index, attributePass);
    // Schedule's own members are child elements, so the attribute pass gets nothing from here; the
    // base decides that for the first three.
    if (attributePass || index >= kMemberCount)
        return nullptr;
    const char* tag = kTags[index - kOwnMembers];
    if (index >= kFirstReal && index <= kLabelOffset) {
        double* value = &(this->*kReals[index - kFirstReal]);
        // A labelOffset within 0.00001 of 0 is left out, which matches the 0 that clear() sets.
        return proxy(value, tag, index != kLabelOffset || std::fabs(*value) > kTolerance);
    }
    if (index >= kFirstFlag && index < kDemolished)
        return proxy(&(this->*kFlags[index - kFirstFlag].member), tag);
    switch (index) {
    case 3:
        return new ShippingLayer(&visibleLayer, tag);
    case 4:
        return new ShippingDimension(&dimension, tag);
    case 5:
        return new ShippingStyle(&noteStyle, tag);
    case 6:
        return new ShippingStyle(&idStyle, tag);
    case 7:
        return proxy(&code, tag, !code.isEmpty());
    case 8:
        return proxy(static_cast<String*>(&id), tag, !id.isEmpty());
    case 9:
        return proxy(&worksheetID, tag, worksheetID.isValid());
    case 10:
        // Leaving out an invalid masterID is not neutral: clear() sets the project's default
        // master layout, so a cleared schedule read from such an element has that layout.
        return proxy(&masterID, tag, masterID.isValid());
    case 20:
        return proxy(&scale, tag);
    case 21:
        return proxy(&labelPosition, tag);
    case 22:
        return proxy(&objectLayer, tag);
    case 23:
        // A storey below the ground (index -1) is written as its 16 bits unsigned, "65535", and reads
        // back as -1.
        return proxy(&storeyID, tag);
    case 52:
        // The three phase flags start as true and are written only when false; isShowPhase starts
        // as false and is written only when true. An absent element thus stands for the value set
        // in clear(), and changing that default would change what existing files mean.
        return proxy(&isDemolished, tag, !isDemolished);
    case 53:
        return proxy(&isExisting, tag, !isExisting);
    case 54:
        return proxy(&isNew, tag, !isNew);
    case 55:
        return proxy(&isShowPhase, tag, isShowPhase);
    default:
        return nullptr;
    }
}

void Schedule::clear() {
    UserDataRecord::clear();
    visibleLayer.clear();
    dimension = LinearDimension();
    // Both label styles share the font and differ in size and pen: 2.0 with pen 1 for notes, 2.5
    // with pen 5 for ids.
    const auto defaultStyle = [](double size, std::int16_t pen) {
        TextStyle style(0, 4.2333333333336);
        style.setFont(Font(String("Arial")));
        style.size = size;
        style.setPen(penOfIndex(pen));
        return style;
    };
    noteStyle = defaultStyle(2.0, 1);
    idStyle = defaultStyle(2.5, 5);
    code.clear();
    id.clear();
    worksheetID = Guid();
    // Null when the project has no usable master layout or there is no project.
    masterID = defaultMasterLayoutID();
    topMargin = bottomMargin = leftMargin = rightMargin = 20;
    horizontalGap = 40;
    verticalGap = 30;
    dimensionOffset = dimensionSpacing = 10;
    labelOffset = 0;
    scale = 50;
    labelPosition = 0;
    objectLayer = AttributeIndex(1);
    // A cleared schedule belongs to the storey that is current in the plan; without a plan it gets
    // index 0.
    Plan* plan = Host::instance().getPlan();
    Storey* current = plan ? plan->getCurrentStorey() : nullptr;
    storeyID = current ? current->getIndex() : AttributeIndex(0);
    for (const Flag& flag : kFlags)
        this->*flag.member = flag.initial;
    isShowPhase = false;
    isDemolished = isExisting = isNew = true;
    lastAutoRebuild.setToNow();
}

void Schedule::setWorksheetID(const Guid& guid) {
    store(worksheetID, guid);
}

void Schedule::setStorey(const Storey& storey) {
    // Returning early leaves the record's time alone when the same storey is set again; setCode
    // does the same for the code.
    if (storey.getIndex().index == storeyID.index)
        return;
    touch();
    storeyID = storey.getIndex();
}

void Schedule::setCode(const String& text) {
    if (code == text)
        return;
    touch();
    code = text;
}

void Schedule::setLabelPosition(std::uint16_t value) {
    store(labelPosition, value);
}

void Schedule::setLabelOffset(double value) {
    store(labelOffset, value);
}

void Schedule::setTopMargin(double value) {
    store(topMargin, value);
}

// A length of the older form that is not a number or infinite makes its schedule body unreadable: the
// project's XML could not keep it.
static bool allFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Reads one body strictly in stream order and checks the reader's state before a group of values
// is used. Most fields are assigned as they arrive, so after a false return the schedule may be
// partly overwritten and should not be kept; the dimension is held back until the end. Members the
// body does not carry, such as isAutoRebuild, isMasterID and isIncludeCategory, keep the values
// they had before the call.
bool Schedule::readLegacy(LegacyBinaryIn& in, int version) {
    const auto good = [&in] { return in.getState() == 0; };
    const auto bit = [](std::uint16_t bits, int n) { return (bits & (1u << n)) != 0; };
    ShippingDimension style(&dimension, "dimension");

    String text;
    in >> text;
    if (!good())
        return false;
    setCode(text);
    // These two values have no member, but they must be read so that the flags are taken from the
    // right place in the stream.
    std::int16_t unusedShort = 0;
    std::uint32_t unusedNumber = 0;
    std::uint16_t flags = 0;
    in >> unusedShort >> unusedNumber >> flags;
    if (!good())
        return false;
    isDoorIncluded = bit(flags, 0);
    isWindowIncluded = bit(flags, 1);
    isLayerFiltered = bit(flags, 2);
    isStoreyFiltered = bit(flags, 3);
    isElementIDFiltered = bit(flags, 4);
    isTypeCodeFiltered = bit(flags, 5);
    isObserved = bit(flags, 15);
    // Emptied before the layers are read, so the set holds only the body's own. A count of 0, 1 or
    // 2 leaves it empty, since the object layer and the dimension's layer are not put into it.
    visibleLayer.clear();
    std::uint32_t layerCount = 0;
    std::int16_t layer = 0, dimensionLayer = 0;
    in >> layerCount >> layer >> dimensionLayer;
    if (!good())
        return false;
    objectLayer = AttributeIndex(layer);
    style.setLayer(dimensionLayer);
    // The count includes the two layers just read; the loop ends at the reader's first failure.
    for (std::uint32_t i = 2; i < layerCount && good(); ++i) {
        in >> layer;
        // Without this second check a failing read could insert whatever layer holds, such as the
        // object layer on the first pass.
        if (good())
            visibleLayer.insert(layer);
    }
    std::int32_t storey = 0;
    in >> storey;
    if (!good())
        return false;
    // Keeps the low 16 bits and takes them as signed: 65535 becomes -1, a storey below the ground,
    // while 2 stays 2.
    storeyID = AttributeIndex(std::int16_t(storey & 0xFFFF));
    in >> text;
    if (!good())
        return false;
    // Assigns only the String part of id, whose own type builds on String.
    static_cast<String&>(id) = text;
    in >> flags;
    if (!good())
        return false;
    isCollated = bit(flags, 0);
    isHandingIsolated = bit(flags, 1);
    isMaterialIsolated = bit(flags, 2);
    isHardwareIsolated = bit(flags, 3);
    isWallThicknessIsolated = bit(flags, 4);
    isAddedNotesIsolated = bit(flags, 5);
    isPenFillIsolated = bit(flags, 6);
    // The older form has no bit for this and clear() sets it to true, so it has to be switched off
    // here.
    isOrientationIsolated = false;

    // The master layout as an older database reference; one that names none leaves "masterID".
    std::int16_t masterKind = 0;
    std::uint32_t masterIndex = 0;
    in >> masterKind >> masterIndex;
    if (!good())
        return false;
    if (const Guid item = masterLayoutItemOf(getDatabaseGuid(masterKind, std::int32_t(masterIndex))); item.isValid())
        masterID = item;

    // The stream's order is top, bottom, left, right. The local array keeps the four members
    // unchanged unless all of them were read and are finite.
    double margins[4] = {};
    in >> margins[0] >> margins[1] >> margins[2] >> margins[3];
    if (!good() || !allFinite({margins[0], margins[1], margins[2], margins[3]}))
        return false;
    topMargin = margins[0];
    bottomMargin = margins[1];
    leftMargin = margins[2];
    rightMargin = margins[3];
    in >> scale;
    double first = 0, second = 0;
    in >> first >> second;
    if (!good() || !allFinite({first, second}))
        return false;
    // first and second are used again for the dimension lengths and the label offset, so they have
    // to be stored before the next read.
    horizontalGap = first;
    verticalGap = second;
    in >> flags;
    if (!good())
        return false;
    isOverallDimension = bit(flags, 0);
    isShapeDimension = bit(flags, 1);
    isSashDimension = bit(flags, 2);
    isSillDimension = bit(flags, 3);
    isRoughOpeningDimension = bit(flags, 4);
    in >> first >> second;
    if (!good() || !allFinite({first, second}))
        return false;
    dimensionOffset = first;
    dimensionSpacing = second;

    // The dimension style and the label settings; the dimension takes its values once all were read.
    if (!style.readLegacyStyle(in))
        return false;
    std::uint16_t position = 0;
    in >> flags >> position >> first;
    if (!good() || !allFinite({first}))
        return false;
    isListingID = bit(flags, 0);
    isAdditionalNotes = bit(flags, 1);
    isShadedElevations = bit(flags, 2);
    isCollatedTotal = bit(flags, 3);
    isTypeCode = bit(flags, 4);
    labelPosition = position;
    labelOffset = first;
    // Replaces a label style and touches the record only when the style read differs from the one
    // held.
    const auto storeStyle = [this](TextStyle& member, const TextStyle& read) {
        if (member.isEqual(read))
            return;
        touch();
        member = read;
    };
    // The id style precedes the note style in the stream; the order of this list is the order of
    // reading.
    for (TextStyle* member : {&idStyle, &noteStyle}) {
        TextStyle read(0, 4.2333333333336);
        if (!readLegacyTextStyle(in, read))
            return false;
        storeStyle(*member, read);
    }
    if (version == 3) {
        if (!style.readLegacyExtras(in))
            return false;
        // The label styles' fonts by name, only when the project has a font of that name.
        for (TextStyle* member : {&idStyle, &noteStyle}) {
            in >> text;
            if (!good())
                return false;
            // A name the project does not have leaves the style as it was read above, unlike the
            // dimension's text style, which changes to "Arial".
            if (const Font font(text); font.isValid()) {
                TextStyle named(*member);
                named.setFont(font);
                storeStyle(*member, named);
            }
        }
        in >> text >> text;
        // The two texts just read go to the same variable and are not used, but a failure to read
        // them still rejects the body.
        if (!good())
            return false;
    }
    // The dimension takes all of its values here, its layer included, so each earlier return
    // leaves it as it was.
    style.validate();

    // The older form counted the dimension band into the margins and gaps.
    const int lines = int(isRoughOpeningDimension) + int(isOverallDimension) + int(isShapeDimension) +
                      int(isSillDimension || isSashDimension);
    // The first line lies dimensionOffset away and each further one adds dimensionSpacing; sill
    // and sash share a line. With overall, shape and sash dimensions on and both lengths 10, lines
    // is 3 and the band is 2 * 10 + 10 = 30.
    const double band = lines == 0 ? 0.0 : (lines - 1) * dimensionSpacing + dimensionOffset;
    // With a band of 30 a margin of 50 becomes 20, and one of 20 becomes 0 and not -10.
    for (double* margin : {&topMargin, &bottomMargin, &leftMargin, &rightMargin})
        *margin = std::max(*margin - band, 0.0);
    // With a band of 30 a gap of 70 becomes 40, while 32 would leave 2 and is raised to 5. The
    // lower limit holds without a band too: a gap of 3 becomes 5.
    for (double* gap : {&horizontalGap, &verticalGap})
        *gap = *gap - band > 5 ? *gap - band : 5.0;
    return true;
}

Worksheet* Schedule::getWorksheet() const {
    return findWorksheet(worksheetID);
}

Layout* Schedule::getMasterLayout() const {
    return findMasterLayout(masterID);
}

Storey* Schedule::getStorey() const {
    // storeyID is only an index and is resolved against the plan on each call, so the result
    // follows the project that is open now.
    Plan* plan = Host::instance().getPlan();
    return plan ? plan->getStorey(storeyID.index) : nullptr;
}

Layer Schedule::getObjectLayer() const {
    return Layer(AttributeLink(objectLayer.index, Layer::TypeCode));
}

void Schedule::storeVisibleLayers() {
    // The record counts as changed even if the same layers come out again. The set is emptied
    // before the specification is fetched, so without one the schedule is left with no visible
    // layers.
    touch();
    visibleLayer.clear();
    Specification* specification = Host::instance().getSpecification();
    if (!specification)
        return;
    const Specification::Filter layers(Layer::TypeCode, true, false);
    Specification::iterator it;
    specification->makeIterator(it, false, &layers);
    // Records the layers that are not hidden at this moment; later changes to layer visibility do
    // not reach the set until this is called again.
    for (; it != Specification::iterator(); it.advance())
        if (const auto* layer = dynamic_cast<const Layer*>(it.get()); layer && !layer->isHidden())
            visibleLayer.insert(layer->getIndex().index);
}

// Tries the stored Guid first, then a navigator item with the record's name and code, and finally
// creates a worksheet. The later steps store the Guid they arrive at, so that the next call can
// end at the first step. The result is null when there is no navigator or the worksheet cannot be
// created.
Worksheet* Schedule::locateWorksheet() {
    if (worksheetID.isValid())
        if (Worksheet* worksheet = findWorksheet(worksheetID))
            return worksheet;
    Navigator* navigator = projectNavigator();
    if (!navigator)
        return nullptr;
    const Navigator::const_iterator found =
        navigator->find(getRecordName(), 1, kWorksheetItem, code, String(), String("\t"));
    // A match of another kind, or one whose drawing cannot be obtained, is passed over and a new
    // worksheet is created.
    if (!found.atEnd())
        if (auto* target = dynamic_cast<DrawingTarget<Worksheet>*>(&found->data()))
            if (Worksheet* worksheet = target->getTypedDrawing()) {
                setWorksheetID(target->getKey().guid);
                return worksheet;
            }
    Worksheet* made = navigator->getProject()->createWorksheet(getRecordName(), getRecordName());
    if (!made)
        return nullptr;
    // The new worksheet receives the name and code that the search above goes by.
    made->setWorksheetName(getRecordName());
    made->setText3(code);
    // The Guid that findWorksheet looks up belongs to the navigator item and not to the drawing,
    // hence this search by the drawing's link. If no item is listed, worksheetID keeps its former
    // value, although the worksheet is still returned.
    if (const Navigator::NodeListPtr items = navigator->findItems(made->getLink(), 1); items && !items->empty())
        setWorksheetID(items->front().data().getKey().guid);
    return made;
}

// Free functions

Worksheet* findWorksheet(const Guid& guid) {
    return drawingOfNode<DrawingTarget<Worksheet>, Worksheet>(guid, 1);
}

Layout* findMasterLayout(const Guid& guid) {
    return drawingOfNode<MasterLayout, Layout>(guid, 4);
}

Guid defaultMasterLayoutID() {
    Navigator* navigator = projectNavigator();
    if (!navigator)
        return Guid();
    Guid& held = heldMasterLayout();
    // The held Guid is reused only while it still leads to a layout. Once that lookup fails, for
    // instance because the layout was deleted, the master layouts are searched again.
    if (held.isValid() && findMasterLayout(held))
        return held;
    // Emptied before the search, so that a project without a usable master layout gives a null
    // Guid and not the outdated one.
    held = Guid();
    Project* project = navigator->getProject();
    for (Navigator::iterator it = navigator->beginView(4, 4); !it.atEnd(); ++it) {
        const auto* master = dynamic_cast<const MasterLayout*>(&it->data());
        // An item counts only if its link is valid and its drawing really is a Layout.
        if (master && master->getLink().isValid() && dynamic_cast<Layout*>(project->getDrawing(master->getLink())))
            held = master->getKey().guid;
    }
    return held;
}

void releaseDefaultMasterLayout() {
    // The next call of defaultMasterLayoutID then searches the project afresh.
    heldMasterLayout() = Guid();
}

String elementIDFilterText(const ScheduleFilter& filter, bool typeCode) {
    // An empty filter gives no text at all, so no label appears with nothing behind it.
    if (filter.isEmpty())
        return String();
    String text = Host::instance().getResourceString(32521, typeCode ? 16 : 7);
    text += " ";
    text += filter.describe();
    return text;
}

} // namespace joinery
