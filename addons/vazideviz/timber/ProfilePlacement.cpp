/*
 * Turns a drawn polygon into a stored profile part. makeProfileSource comes first and returns a
 * detached template copy, which the caller points at its file; placeProfile then asks for the
 * clicks, brings the polygon into a common direction and ends in fitProfile, which moves it to the
 * part's origin, writes script and parameters and stores the part. The polygon is changed in place
 * along the way, while point and angle go back to the caller for placing a timber. A cancelled
 * input returns before anything is written to the part.
 */
#include "timber/ProfilePlacement.h"

#include "timber/PolyExtrusion.h"
#include "timber/ProfileScript.h"
#include "timber/TimberKinds.h"

#include "Src/Environment/Host.h"
#include "geometry/Cube.h"
#include "geometry/Matrix3x3.h"
#include "geometry/Rotater.h"
#include "input/RubberLine.h"
#include "input/UserPath.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "libraryparts/TypedParameters.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace halvenk {

namespace {

constexpr std::int16_t PromptList = 32522;
constexpr int AnchorPrompt = 19;
constexpr int AxisPrompt = 24;
constexpr int LatheAxisPrompt = 25;
constexpr int LatheSidePrompt = 48;
constexpr int SideCursorForm = 36;
constexpr double QuarterTurn = std::numbers::pi / 2;

String prompt(int item) {
    return Host::instance().getResourceString(PromptList, item);
}

// Turns by an angle in radians with no centre given, so a shape and its anchor must both be turned
// by the same steps to keep their relative position.
void turn(CadPolygon& polygon, double angle) {
    ZRotater(angle, 1e-5).rotatePolygon(polygon);
}

void turn(CadPoint& point, double angle) {
    ZRotater(angle, 1e-5).rotatePoint(point);
}

void mirrorInX(CadPolygon& polygon) {
    polygon.transform(Matrix3x3(-1, 0, 0, 0, 1, 0, 0, 0, 1));
}

CadPoint nodePoint(const UserPath& path, int index) {
    const PolyPoint node = path.getNode(index);
    return CadPoint(node.x, node.y, node.z);
}

// A parameter that is absent or of another type is passed over in silence, so one list of names
// can serve all the templates.
template <class P, class T> void setValue(ObjectSource& part, const char* name, const T& value) {
    if (auto* parameter = dynamic_cast<P*>(part.findParameter(String(name))))
        parameter->assignValue(typename P::Value(value), 0, 0);
}

// The parameter may be stored in short or long form, so both are tried.
void setInteger(ObjectSource& part, const char* name, int value) {
    Parameter* parameter = part.findParameter(String(name));
    if (auto* shortForm = dynamic_cast<IntegerParameter*>(parameter))
        shortForm->assignValue(short(value), 0, 0);
    else if (auto* longForm = dynamic_cast<LongParameter*>(parameter))
        longForm->assignValue(value, 0, 0);
}

// The template part of each profile type, by its embedded resource number.
constexpr std::int16_t TemplateFiles[] = {134, 135, 136, 137};

// The element exists just to reach its kind's part source. The source is cloned because the
// element ends with this function; the caller owns the clone.
template <class Kind> ObjectSource* templateSource() {
    Kind element;
    auto* source = dynamic_cast<ObjectSource*>(element.getSource());
    return source ? static_cast<ObjectSource*>(source->clone()) : nullptr;
}

} // namespace

ObjectSource* makeProfileSource(int type) {
    std::unique_ptr<ObjectSource> source;
    switch (type) {
    case ElevationProfile:
        source.reset(templateSource<Custom>());
        break;
    case SectionProfile:
        source.reset(templateSource<Extrusion>());
        break;
    case LatheProfile:
        source.reset(templateSource<Lathe>());
        break;
    case PolyExtrusionProfile:
        source.reset(templateSource<PolyExtrusion>());
        break;
    // Returning here also keeps an unknown type from indexing TemplateFiles below.
    default:
        return nullptr;
    }
    Library* library = Host::instance().getLibrary();
    if (!source || !library)
        return nullptr;
    source->setDetailsFlag(1);
    if (!source->loadSections())
        return nullptr;
    // The parameters go with the sections, so that storing the copy writes them.
    source->setSection(ComponentResourceMemo::ParameterCode, nullptr);
    // The copy is cut loose from its library and given the template's GUID as its parent before
    // the caller assigns its own file.
    source->detachLibrary();
    source->setParentFamilyGuid(library->getFamilyGuid(TemplateFiles[type]));
    source->setFamilyGuid(FamilyGuid(ZeroFamilyText));
    source->setPartFlagA(false);
    source->setPartFlagB(true);
    return source.release();
}

// Ignores the cursor and redraws the held axis, so the line stays visible while the user clicks a
// side.
void RubberSide::draw(const CadPoint&, const PolyPoint&, bool, bool) {
    RubberLine(true, false).drawPolygon(held);
}

bool placeProfile(ObjectSource& part, CadPolygon& polygon, int type, double value, CadPoint& point, double& angle) {
    UserPath path;
    path.pointPrompt = prompt(AnchorPrompt);
    if (!path.inputPoint())
        return false;
    point = nodePoint(path, 0);
    // The anchor is turned and shifted along with the polygon, while point stays in drawing
    // coordinates for the timber.
    CadPoint anchor = point;
    angle = 0.0;
    if (type == ElevationProfile) {
        path.linePrompt = prompt(AxisPrompt);
        if (!path.inputLine(false))
            return false;
        const CadPoint end = nodePoint(path, UserPath::LastNode);
        // Measured from straight up: an axis drawn upward gives 0, one drawn to the right gives
        // -90 degrees. Turning the polygon by the opposite angle makes its axis point up.
        angle = std::atan2(end.y - point.y, end.x - point.x) - QuarterTurn;
        turn(polygon, -angle);
        turn(anchor, -angle);
    } else if (type == LatheProfile) {
        // Makes the start of the axis the origin, so that turning and mirroring below happen about
        // the axis itself.
        polygon -= point;
        path.linePrompt = prompt(LatheAxisPrompt);
        if (!path.inputLine(false))
            return false;
        const CadPoint end = nodePoint(path, UserPath::LastNode);
        CadPolygon axis(2, 0, false);
        axis.push_back(new PolyPoint(point, 0.0, 0));
        axis.push_back(new PolyPoint(end, 0.0, 0));
        UserPath sidePath(new RubberSide(axis));
        sidePath.pointPrompt = prompt(LatheSidePrompt);
        sidePath.setCursorForm(SideCursorForm, 0);
        if (!sidePath.inputPoint())
            return false;
        CadPoint side = nodePoint(sidePath, 0);
        angle = std::atan2(end.y - point.y, end.x - point.x) - QuarterTurn;
        turn(polygon, -angle);
        // The clicked side gets the same shift and turn as the polygon, after which the sign of
        // its x tells on which side of the upright axis it lies.
        side = CadPoint(side.x - point.x, side.y - point.y, side.z - point.z);
        turn(side, -angle);
        if (side.x < 0.0)
            mirrorInX(polygon);
        std::unique_ptr<Cube> box(polygon.getBounds());
        if (box) {
            box->normalise();
            // Leaves a shape that lies on one side of the axis at x of 0 or less. The quarter turn
            // in fitProfile then brings it to y of 0 or more, where its largest y is the radius.
            if (box->max.x > 1e-5)
                mirrorInX(polygon);
        }
    }
    return fitProfile(part, polygon, type, value, point, anchor, angle);
}

bool fitProfile(ObjectSource& part, CadPolygon& polygon, int type, double value, CadPoint& point, CadPoint anchor,
                double angle) {
    // Lays the upright shape along x. With an angle of 0, a shape 2 wide and 5 high gets an x
    // extent of 5 and a y extent of 2.
    turn(polygon, -QuarterTurn);
    turn(anchor, -QuarterTurn);
    std::unique_ptr<Cube> box(polygon.getBounds());
    if (!box)
        return false;
    box->normalise();
    const double xExtent = box->max.x - box->min.x, yExtent = box->max.y - box->min.y;
    // Moves the lower left corner of the bounds to the origin; lathes replace this offset below.
    CadPoint offset(-box->min.x, -box->min.y, 0.0);
    double wide = yExtent, deep = xExtent, length = value;
    // Here the drawn outline gives A and B, and the entered thickness becomes the depth; for a
    // section the entered value stays the length.
    if (type == ElevationProfile) {
        part.setA(xExtent);
        part.setB(yExtent);
        part.setZzyzx(value);
        deep = value;
        length = xExtent;
    } else if (type == LatheProfile) {
        // Moves the insertion point along the axis to where the shape begins. With an angle of 0
        // and a shape starting 3 along the axis, the shift is (0, -3) and the point goes up by 3.
        CadPoint shift(0.0, -box->min.x, 0.0);
        turn(shift, angle);
        point = CadPoint(point.x - shift.x, point.y - shift.y, point.z - shift.z);
        // Shifted along the axis alone, since the distance from the axis must stay as drawn.
        offset = CadPoint(-box->min.x, 0.0, 0.0);
        // The extent plus the gap to the axis is the radius. A shape from 2 to 5 off the axis
        // gives 2 * (3 + 2) = 10.
        wide = deep = 2.0 * (yExtent + box->min.y);
        length = xExtent;
    }
    anchor += offset;
    polygon += offset;
    // Written after the offset, so the script gets coordinates in the part's own origin.
    writeProfileScript(part, type, polygon);

    if (type == LatheProfile)
        setValue<AngleParameter>(part, "latheSweep", value);
    // Read back from the part, so they match its sizes whether those were set above or came with
    // the template.
    setValue<LengthParameter>(part, "prevA", part.getA());
    setValue<LengthParameter>(part, "prevB", part.getB());
    setValue<LengthParameter>(part, "prevZzyzx", part.getZzyzx());
    setValue<LengthParameter>(part, "profWide", wide);
    setValue<LengthParameter>(part, "profDeep", deep);
    setValue<LengthParameter>(part, "length", length);
    if (type != LatheProfile) {
        // The anchor is now relative to the corner of the bounds: an anchor 2 along x and 1 up y
        // gives anchorY -1 and anchorZ -2.
        setValue<LengthParameter>(part, "anchorY", -anchor.y);
        setValue<LengthParameter>(part, "anchorZ", -anchor.x);
        setInteger(part, "anchorControl", 0);
        setValue<LengthParameter>(part, "yOffset", -anchor.y);
        setValue<LengthParameter>(part, type == ElevationProfile ? "xOffset" : "zOffset", -anchor.x);
    }
    const String name = part.getLibPartBaseName();
    if (!name.isEmpty())
        setValue<StringParameter>(part, "timberName", name);
    setValue<BooleanParameter>(part, "runCalculations", true);
    // Comes last, so that the script and the parameters set above are part of what is stored; its
    // result tells createProfile whether to keep the file.
    return storeWholePart(part);
}

} // namespace halvenk
