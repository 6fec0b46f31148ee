/*
 * Keeps an element that places a library part, with its state in the header and object part of one
 * host record. The record is filled from a host element or from the tool defaults, and most
 * getters and setters translate its fields to and from model types. Level, angle and the sizes A
 * and B are stored in a converted form, so each has a setter that undoes what its getter does. The
 * record and the component link both name the library part; setComponent changes them together.
 * makeHostRecord hands out a copy of the state, and rereadHostRecord takes a fresh object part
 * back in.
 */
#include "elements/Object.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "elements/ElementMemoStore.h"
#include "elements/ElementQuantities.h"
#include "elements/ParameterHandle.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "hostapi/ProjectServices.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "model/Drawing.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/HostProject.h"
#include "model/LineStyle.h"
#include "model/Material.h"
#include "model/Pen.h"
#include "model/Storey.h"

namespace kestrova {
namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
// In radians; it only absorbs rounding next to a full turn.
constexpr double AngleTolerance = 1e-5;

ElementLink newObjectLink(std::int32_t variation) {
    return ElementLink(element_id(std::uint8_t(Object::TypeCode)), variation);
}

// Kind 0 counts as an object part.
std::int32_t objectKind(std::int32_t kind) {
    return kind == 0 ? hostapi::libtype::Object : kind;
}

// a turned by a half turn, with a full turn (within the tolerance) reading 0.
double halfTurned(double a) {
    // Expects a non-negative angle, since fmod keeps the sign of its input. For 3π/2 the sum 5π/2
    // wraps to π/2, and a second call gives 3π/2 again, so the same function converts both ways.
    // An input a hair under π would come out just below 2π and reads 0 instead.
    a = std::fmod(a + std::numbers::pi, TwoPi);
    return std::fabs(a - TwoPi) < AngleTolerance ? 0.0 : a;
}

// Looks the host's library up at each call and can still answer null, which setComponent checks
// for.
Library* libraryOr(Library* library) {
    return library ? library : Host::instance().getLibrary();
}

} // namespace

// Starts from the tool defaults, with their memo on request. With a memo, the sizes that came with
// the defaults stay as read; without one, setComponent resets A and B to the part's own defaults.
Object::Object(bool withMemo, std::int32_t variation) : ComponentElem(newObjectLink(variation), ComponentLink()) {
    record.header.typeID = TypeCode;
    record.header.variationID = std::uint32_t(variation);
    auto* memo = withMemo ? new hostapi::ElementMemo : nullptr;
    std::unique_ptr<ElementMemoStore> store(memo ? new ElementMemoStore(memo) : nullptr);
    recordSlot.markWhole();
    if (!readToolDefaults(record, memo)) {
        // A failed read may have filled the record in part, so it starts over blank, and the type
        // and variation have to be written again.
        record = hostapi::ElementRecord{};
        record.header.typeID = TypeCode;
        record.header.variationID = std::uint32_t(variation);
    }
    record.header.hasMemo = true;
    // The base was built with an empty component link, because the part index is known only once
    // the defaults are read.
    component = ComponentLink(record.object.libraryPartIndex, hostapi::libtype::Object, Host::instance().getLibrary());
    if (store) {
        ElementMemoStore* s = store.get();
        loadMemo(hostapi::memomask::All, s);
    }
    setComponent(component, !withMemo, !withMemo);
}

// The part is normalised before the base sees it: kind 0 becomes an object part and a null library
// the host's. The header's type and variation must be set before loadDefaultRecord, which asks for
// the defaults by them.
Object::Object(const ComponentLink& part, std::int32_t variation)
    : ComponentElem(newObjectLink(variation),
                    ComponentLink(part.index, objectKind(part.type), libraryOr(part.library))) {
    record.header.typeID = TypeCode;
    record.header.variationID = std::uint32_t(variation);
    loadDefaultRecord();
}

Object::Object(const String& partName, Library* library, std::int32_t variation)
    : Object(ComponentLink(partName, hostapi::libtype::Object, libraryOr(library)), variation) {}

Object::Object(const char* partName, Library* library, std::int32_t variation)
    : Object(String(partName), library, variation) {}

[[gnu::hot]] Object::Object(const hostapi::ElementRecord& host, const ElementLink& link)
    : Object(host, link,
             ComponentLink(host.object.libraryPartIndex, hostapi::libtype::Object, Host::instance().getLibrary())) {}

// Takes only the header and the object part; the rest of the record keeps its initial values. No
// defaults are read and no sizes recomputed, so the element shows what the host holds.
[[gnu::hot]] Object::Object(const hostapi::ElementRecord& host, const ElementLink& link, const ComponentLink& part)
    : ComponentElem(link, part) {
    record.header = host.header;
    record.object = host.object;
}

Object::Object(const ElementLink& link, const ComponentLink& part) : ComponentElem(link, part) {
    record.header.typeID = TypeCode;
    record.header.variationID = std::uint32_t(link.hostVariation);
    loadDefaultRecord();
}

Object::Object(const Object& other) : ComponentElem(other), IFCMemo(other) {
    record = other.record;
    if (other.recordSlot.isWhole())
        recordSlot.markWhole();
}

[[gnu::hot]] Object::~Object() = default;

// Null for a record of another type; otherwise the caller owns the new element.
Element* Object::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode ? new Object(record, link) : nullptr;
}

// ---- Element ----

StoreyVisibility Object::getStoreyVisibility() const {
    return StoreyVisibility(record.object.visibility, record.object.storeyLink);
}

// The visibility is spread over two record fields, so both are written together to stay
// consistent.
void Object::setStoreyVisibility(const StoreyVisibility& visibility) {
    record.object.visibility = visibility.toVisibilityRecord();
    record.object.storeyLink = visibility.toLinkRecord();
}

namespace {
// The member is given as a byte offset into ElementQuantity. The same offset picks the mask entry,
// so that one quantity is requested, and then the value to return; an offset other than that of
// the surface reads the volume.
double quantity(const ElementLink& link, std::size_t member) {
    ElementQuantities q;
    ElementQuantities::requestMember(q.elementMask()[member]);
    q.query(link);
    const hostapi::ElementQuantity& v = q.getElementValues();
    return member == offsetof(hostapi::ElementQuantity, surface) ? v.surface : v.volume;
}
} // namespace

double Object::getSurfaceArea() const {
    return quantity(link, offsetof(hostapi::ElementQuantity, surface));
}

double Object::getVolume() const {
    return quantity(link, offsetof(hostapi::ElementQuantity, volume));
}

// The caller owns the pen. A part code without a pen here gives a pen with index 0, not null.
Pen* Object::getPen(std::int32_t part) const {
    const hostapi::ObjectRecord& o = record.object;
    const std::int16_t index = part == 0 || part == 1 ? o.pen
                               : part == 10           ? o.seventhPen
                               : part == 11           ? o.sectionFillPen
                               : part == 12           ? o.sectionBackgroundPen
                                                      : 0;
    return new Pen(AttributeLink(index, Pen::TypeCode));
}

LineStyle* Object::getLineStyle(std::int32_t part) const {
    return new LineStyle(part == 0 || part == 1 ? record.object.lineType : 0);
}

Finish* Object::getFinish(std::int32_t part) const {
    return new Finish(part == 0 || part == 1 ? record.object.material : 0);
}

// Unlike the pen, line style and finish getters this one can return null: for other parts, and
// when the section fill index is 0.
Fill* Object::getFill(std::int32_t part) const {
    if ((part == 0 || part == 1 || part == 3) && record.object.sectionFill != 0)
        return new Fill(AttributeLink(record.object.sectionFill, Fill::TypeCode));
    return nullptr;
}

// Part 0 sets all four pens at once. Codes 6 and 11 name the same field, as do 8 and 12. An
// unknown part changes nothing, yet the pen's index is still returned.
std::int32_t Object::setPen(const Pen& pen, std::int32_t part) {
    const std::int16_t index = pen.getIndex().index;
    hostapi::ObjectRecord& o = record.object;
    switch (part) {
    case 0:
        o.pen = o.seventhPen = o.sectionFillPen = o.sectionBackgroundPen = index;
        break;
    case 1:
        o.pen = index;
        break;
    case 6:
    case 11:
        o.sectionFillPen = index;
        break;
    case 8:
    case 12:
        o.sectionBackgroundPen = index;
        break;
    case 10:
        o.seventhPen = index;
        break;
    default:
        break;
    }
    return index;
}

// An index of 0 or below is ignored, so a section fill can be replaced here but not removed.
void Object::setFill(const Fill& fill, std::int32_t part) {
    if ((part == 0 || part == 3) && fill.getIndex().index > 0)
        record.object.sectionFill = fill.getIndex().index;
}

void Object::setLineStyle(const LineStyle& style, std::int32_t part) {
    if (part == 0 || part == 1)
        record.object.lineType = style.getIndex().index;
}

// Returns the material's index even when the part is not one it sets.
std::int32_t Object::setMaterial(const Material& material, std::int32_t part) {
    const std::int16_t index = material.getIndex().index;
    if (part == 0 || part == 1)
        record.object.material = index;
    return index;
}

CadPoint Object::getPosition() const {
    return CadPoint(record.object.position.x, record.object.position.y, getElevation(true));
}

// The record holds the height above the storey. With a storey at 3.0 and a stored level of 0.5,
// the absolute answer is 3.5 and the relative one 0.5; without a storey both are 0.5.
double Object::getElevation(bool absolute) const {
    double z = record.object.level;
    if (absolute)
        if (Storey* storey = getStorey())
            z += storey->getLevel();
    return z;
}

// Builds an A by B rectangle around the origin at the element's angle, then moves it to the centre
// of the bounds, as the record's position need not be the middle of the part. Null without bounds;
// otherwise the caller owns the polygon.
CadPolygon* Object::getFootprint() const {
    std::unique_ptr<Cube> bounds(getBounds(true));
    if (!bounds)
        return nullptr;
    // getA and getB are not const, hence the cast.
    auto& self = const_cast<Object&>(*this);
    const double a = self.getA(), b = self.getB();
    auto* footprint = new CadPolygon(Cube(-a / 2.0, -b / 2.0, 0.0, a / 2.0, b / 2.0, 0.0), getAngle());
    const CadPoint centre = bounds->getCentre();
    *footprint += CadPoint(centre.getX(), centre.getY(), 0.0);
    return footprint;
}

// The point's z is absolute; setElevation takes the storey's level off before storing it.
void Object::setPosition(const CadPoint& point) {
    record.object.position.x = point.getX();
    record.object.position.y = point.getY();
    setElevation(point.getZ(), true);
}

void Object::setElevation(double z, bool absolute) {
    if (absolute)
        if (Storey* storey = getStorey())
            z -= storey->getLevel();
    record.object.level = z;
}

// Carries over only what differs between previous and edited, so this element keeps its own values
// elsewhere. If its pen is 5 and previous and edited both have 3, it stays 5; if edited has 7, it
// becomes 7. Position, offset and related Guid of the object record are not merged here. When
// either argument is not an Object, just the two base classes apply their changes.
void Object::applyChanges(const Element& edited, const Element& previous) {
    auto* e = dynamic_cast<const Object*>(&edited);
    auto* p = dynamic_cast<const Object*>(&previous);
    if (e && p) {
        const hostapi::ObjectRecord& eo = e->record.object;
        const hostapi::ObjectRecord& po = p->record.object;
        hostapi::ObjectRecord& o = record.object;
        auto take = [](auto& to, const auto& from, const auto& before) {
            if (!(from == before))
                to = from;
        };
        take(o.pen, eo.pen, po.pen);
        take(o.lineType, eo.lineType, po.lineType);
        take(o.material, eo.material, po.material);
        take(o.sectionFill, eo.sectionFill, po.sectionFill);
        take(o.sectionFillPen, eo.sectionFillPen, po.sectionFillPen);
        take(o.sectionBackgroundPen, eo.sectionBackgroundPen, po.sectionBackgroundPen);
        take(o.seventhPen, eo.seventhPen, po.seventhPen);
        for (int i = 0; i < 6; ++i)
            take(o.flags[i], eo.flags[i], po.flags[i]);
        take(o.recordValue, eo.recordValue, po.recordValue);
        take(o.angle, eo.angle, po.angle);
        take(o.level, eo.level, po.level);
        take(o.a, eo.a, po.a);
        take(o.b, eo.b, po.b);
        // The three colour components count as one value: a difference above 1e-5 in one of them
        // copies all three.
        bool sameColour = true;
        for (int i = 0; i < 3; ++i)
            sameColour = sameColour && std::fabs(eo.colour[i] - po.colour[i]) <= 1e-5;
        if (!sameColour)
            std::memcpy(o.colour, eo.colour, sizeof o.colour);
        take(o.visibility.showOnHome, eo.visibility.showOnHome, po.visibility.showOnHome);
        take(o.visibility.showAllAbove, eo.visibility.showAllAbove, po.visibility.showAllAbove);
        take(o.visibility.showAllBelow, eo.visibility.showAllBelow, po.visibility.showAllBelow);
        take(o.visibility.showRelAbove, eo.visibility.showRelAbove, po.visibility.showRelAbove);
        take(o.visibility.showRelBelow, eo.visibility.showRelBelow, po.visibility.showRelBelow);
        take(o.storeyLink.relativeStorey, eo.storeyLink.relativeStorey, po.storeyLink.relativeStorey);
        take(o.storeyLink.flag, eo.storeyLink.flag, po.storeyLink.flag);
        take(o.extraFlags[0], eo.extraFlags[0], po.extraFlags[0]);
        take(o.extraFlags[1], eo.extraFlags[1], po.extraFlags[1]);
        take(o.libraryPartIndex, eo.libraryPartIndex, po.libraryPartIndex);
    }
    ComponentElem::applyChanges(edited, previous);
    IFCMemo::applyChanges(edited, previous);
}

// Shows the host's settings dialog on a copy of the header, object part and parameters. The
// element's own record is written only after the host answers NoError; without a parameter handle
// to pass, the host is not called.
bool Object::openToolSettings() {
    ElementMemoStore parameters;
    if (!ParameterMemo::writeTo(parameters) || !parameters.getTarget().params)
        return false;
    hostapi::ObjectSettingsRequest request;
    request.element.header = record.header;
    request.element.object = record.object;
    // One 0xFF byte for each byte of the record marks the whole of it.
    request.mask.assign(sizeof(hostapi::ElementRecord), 0xFF);
    request.parameters = parameters.getTarget().params;
    const hostapi::Result answer = host::interfaceFunction(hostapi::code::ObjectSettings, &request);
    // The handle the host gives back replaces the one passed, and the store owns it from now on.
    if (request.parameters != parameters.getTarget().params) {
        // The old handle is freed before its pointer is overwritten, or it would leak. This runs
        // ahead of the check of the answer, so the store holds the right handle after a refusal
        // too.
        freeParameterHandle(&parameters.getTarget().params);
        parameters.getTarget().params = request.parameters;
    }
    if (answer != hostapi::err::NoError)
        return false;
    record.header = request.element.header;
    record.object = request.element.object;
    const bool withParameters = parameters.getTarget().params != nullptr;
    if (withParameters)
        ParameterMemo::readFrom(parameters);
    // Returned parameters keep the sizes the host gave back; without them, A and B fall back to
    // the part's defaults.
    setComponent(ComponentLink(record.object.libraryPartIndex, hostapi::libtype::Object, component.library),
                 !withParameters, !withParameters);
    return true;
}

hostapi::ElementRecord* Object::makeHostRecord() const {
    auto* made = new hostapi::ElementRecord;
    made->header = record.header;
    made->object = record.object;
    // Has to follow the header copy, which would otherwise overwrite what the link writes. The
    // caller owns the record.
    link.writeHostHeader(made->header, true);
    return made;
}

// The host's answer goes into the spare record first, so a failed read leaves the object part as
// it was.
bool Object::rereadHostRecord(hostapi::ElementServices& services, hostapi::ElementRecord& spare) {
    if (!readHostRecordInto(services, spare))
        return false;
    takeRecordPart(spare, &hostapi::ElementRecord::object);
    return true;
}

// ---- own ----

void Object::setComponent(const ComponentLink& part, bool resetSizes, bool keepValues) {
    // Nothing is changed until the kind, the library and the source have all passed; a part that
    // fails one of these checks leaves the element with its old component.
    const std::int32_t kind = objectKind(part.type);
    if (kind != hostapi::libtype::Object && kind != hostapi::libtype::Lamp)
        return;
    Library* library = libraryOr(part.library);
    if (!library)
        return;
    std::unique_ptr<ComponentSource> made(library->getSource(ComponentLink(part.index, kind, library)));
    // An object part or a lamp part.
    auto* objectSource = dynamic_cast<ParametricSource*>(made.get());
    // A dynamic_cast of null gives null, so a part for which the library has no source is turned
    // away here too.
    if (!dynamic_cast<ObjectSource*>(objectSource) && !dynamic_cast<LampSource*>(objectSource))
        return;
    record.object.libraryPartIndex = part.index;
    record.object.flags[4] = objectSource->getDetails().fixSize;
    ComponentElem::setComponent(ComponentLink(part.index, kind, library), resetSizes, keepValues);
    // Runs after the base has taken the new component, so that the defaults are asked for with the
    // new part in place.
    if (resetSizes) {
        setA(getDefaultA());
        setB(getDefaultB());
    }
}

ElementLink Object::getRelatedLink() const {
    return ElementLink(Guid(record.object.related), getDrawing());
}

void Object::setRelatedLink(const ElementLink& related) {
    record.object.related = related.getGuid().getRecord();
}

// Only the related Guid and the first extra flag are cleared; the header's own Guid stays.
void Object::clearRecordIds() {
    record.object.related = hostapi::Guid();
    record.object.extraFlags[0] = 0;
}

// Looks at the three absolute flags only; showRelAbove and showRelBelow play no part.
bool Object::isOnAllStoreys() const {
    const hostapi::StoreyVisibilityRecord& v = record.object.visibility;
    return v.showOnHome && v.showAllAbove && v.showAllBelow;
}

// With skip set the call does nothing. Otherwise on is written to all three flags, so false hides
// the element on its home storey as well.
void Object::setOnAllStoreys(bool on, bool skip) {
    if (skip)
        return;
    hostapi::StoreyVisibilityRecord& v = record.object.visibility;
    v.showOnHome = v.showAllAbove = v.showAllBelow = on;
}

void Object::setOnAllAbove(bool on, bool skip) {
    if (!skip)
        record.object.visibility.showAllAbove = on;
}

void Object::setOnAllBelow(bool on, bool skip) {
    if (!skip)
        record.object.visibility.showAllBelow = on;
}

// For a mirrored element the record holds the angle a half turn away, so the half turn is added
// back on reading.
double Object::getAngle() const {
    return isMirrored() ? halfTurned(record.object.angle) : record.object.angle;
}

CadPoint Object::getOffset() const {
    return CadPoint(record.object.offset.x, record.object.offset.y, 0.0);
}

// Brings the angle into one turn first, as halfTurned needs: -π/2 becomes 3π/2, which is stored as
// is, or as π/2 when mirrored. The mirrored state must be settled before this call, since it
// decides the stored form.
void Object::setAngle(double angle) {
    angle = std::fmod(angle, TwoPi);
    if (angle < 0.0)
        angle += TwoPi;
    record.object.angle = isMirrored() ? halfTurned(angle) : angle;
}

void Object::setOffset(const CadPoint& point) {
    record.object.offset.x = point.getX();
    record.object.offset.y = point.getY();
}

// Clears recordValue along with the offset; the result is always 0.
[[gnu::hot]] std::int32_t Object::clearOffset() {
    record.object.offset = {};
    record.object.recordValue = 0;
    return 0;
}

// Needs the header's variation and the component to be set already. If the tool defaults cannot be
// read, the record's present values stay and the steps below still run.
void Object::loadDefaultRecord() {
    hostapi::ElementRecord defaults;
    defaults.header.typeID = record.header.typeID ? record.header.typeID : TypeCode;
    defaults.header.variationID = record.header.variationID;
    if (readToolDefaults(defaults, nullptr)) {
        // The defaults bring a header of their own, so this element's Guid is saved and put back.
        const hostapi::Guid guid = record.header.guid;
        record.header = defaults.header;
        record.header.guid = guid;
        record.object = defaults.object;
    }
    record.header.hasMemo = true;
    // The defaults name the tool's part and may carry an offset; the part this element was built
    // with replaces the one, and zero the other.
    record.object.libraryPartIndex = component.index;
    record.object.offset = {};
    if (component.isValid()) {
        std::int32_t index = component.index;
        hostapi::LibPartDetails details;
        record.object.flags[4] =
            host::libraryPart(hostapi::code::LibPartDetailsGet, &index, &details) == hostapi::err::NoError
                ? details.fixSize
                : 0;
    } else {
        record.object.flags[4] = 1;
    }
    // Comes last, as the sizes depend on the part chosen above. With a default A of 4, an absolute
    // size stores 4 and a relative one 4 / 4 = 1.
    setA(getDefaultA());
    setB(getDefaultB());
}

// ---- sizes ----

double Object::getA() {
    // A relative size is stored as a factor of the part's default: 0.5 with a default of 4 reads
    // 2.
    return isSizeAbsolute() ? record.object.a : record.object.a * getDefaultA();
}

double Object::getB() {
    return isSizeAbsolute() ? record.object.b : record.object.b * getDefaultB();
}

// Takes the real size and stores the factor when sizes are relative: 2 with a default of 4 stores
// 0.5. A default of 0 would divide by zero, so the value is then stored unscaled. The base gets
// the real size, not the factor.
void Object::setA(double value) {
    const double d = isSizeAbsolute() ? 1.0 : getDefaultA();
    record.object.a = d != 0.0 ? value / d : value;
    ComponentElem::setA(value);
}

// Works as setA does, with the default B as divisor.
void Object::setB(double value) {
    const double d = isSizeAbsolute() ? 1.0 : getDefaultB();
    record.object.b = d != 0.0 ? value / d : value;
    ComponentElem::setB(value);
}

// This and the three setters below accept any attribute, and one of the wrong class is ignored
// without notice. The index returned by the typed overload is dropped.
void Object::setPen(const Attribute& pen, int part) {
    if (const auto* p = dynamic_cast<const Pen*>(&pen))
        setPen(*p, part);
}

void Object::setFill(const Attribute& fill, int part) {
    if (const auto* f = dynamic_cast<const Fill*>(&fill))
        setFill(*f, part);
}

void Object::setLineStyle(const Attribute& style, int part) {
    if (const auto* l = dynamic_cast<const LineStyle*>(&style))
        setLineStyle(*l, part);
}

void Object::setMaterial(const Attribute& material, int part) {
    if (const auto* m = dynamic_cast<const Material*>(&material))
        setMaterial(*m, part);
}

} // namespace kestrova
