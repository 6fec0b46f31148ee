#include "elements/Shelter.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "Src/Environment/HostRequests.h"
#include "elements/ElementMemoStore.h"
#include "elements/HeldRecordParts.h"
#include "hostapi/ElementRoles.h"
#include "model/Composite.h"
#include "model/ElementLinkList.h"
#include "model/LineStyle.h"
#include "model/Project.h"
#include "model/Storey.h"
#include "model/Views.h"

namespace kestrova {
namespace {

using namespace heldrecord;

hostapi::ElementRecord roofPart(const hostapi::ElementRecord& from) {
    hostapi::ElementRecord out;
    out.header = from.header;
    out.roof = from.roof;
    return out;
}

} // namespace

Shelter::Shelter(const hostapi::ElementRecord& source, const ElementLink& link)
    : Element(link), record(roofPart(source)) {}

Shelter::Shelter(const ElementLink& link) : Element(link) {
    link.writeHostHeader(record.header, true);
}

Shelter::Shelter(const Shelter& other)
    : Element(other), BorderedPolygonMemo(other), IFCMemo(other), record(other.record) {}

Shelter::~Shelter() = default;

// ---- Quantities ----

double Shelter::roofQuantity(double hostapi::ElementQuantity::Roof::*member) const {
    return quantity(link, &hostapi::ElementQuantity::roof, member);
}

double Shelter::getArea() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::area);
}
double Shelter::getLowerArea() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::lowerArea);
}
double Shelter::getEdgeArea() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::edgeArea);
}
double Shelter::getVolume() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::volume);
}
double Shelter::getGrossVolume() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::grossVolume);
}
double Shelter::getHoleArea() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::holeArea);
}
double Shelter::getHolePerimeter() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::holePerimeter);
}
double Shelter::getQuantityA() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::quantityA);
}
double Shelter::getQuantityB() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::quantityB);
}
double Shelter::getQuantityC() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::quantityC);
}
double Shelter::getQuantityD() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::quantityD);
}
double Shelter::getQuantityE() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::quantityE);
}
double Shelter::getQuantityF() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::quantityF);
}
double Shelter::getQuantityG() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::quantityG);
}
double Shelter::getQuantityH() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::quantityH);
}
double Shelter::getQuantityI() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::quantityI);
}
double Shelter::getQuantityJ() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::quantityJ);
}
double Shelter::getQuantityK() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::quantityK);
}
double Shelter::getQuantityL() const {
    return roofQuantity(&hostapi::ElementQuantity::Roof::quantityL);
}

int Shelter::getHoleCount() const {
    const CadPolygon* outline = BorderedPolygonMemo::getPolygon();
    return outline ? outline->getHoleCount() : 0;
}

double Shelter::getMaterialArea(std::int16_t materialIndex) const {
    if (getStructureType() == 1)
        return Element::getMaterialArea(materialIndex);
    return areaFromVolume(getMaterialVolume(materialIndex), getThickness());
}

// ---- Fill settings ----

FillSettings Shelter::getFillSettings(bool second) const {
    return FillSettings{record.roof.fillSettings[second ? 1 : 0], record.roof.fillTail};
}

void Shelter::setFillSettings(const FillSettings& settings, bool second) {
    record.roof.fillSettings[second ? 1 : 0] = settings.settings;
}

int Shelter::getFillKind(bool second) const {
    return fillKind(record.roof.fillSettings[second ? 1 : 0].flags, 513);
}

void Shelter::setFillFlags(bool on, bool second) {
    std::uint8_t* flags = record.roof.fillSettings[second ? 1 : 0].flags;
    flags[0] = flags[1] = flags[2] = on ? 1 : 0;
}

// ---- Attributes ----

Pen* Shelter::getPen(int part) const {
    const hostapi::RoofRecord& r = record.roof;
    switch (part) {
    case 0:
    case 1:
        return new Pen(penOf(r.pen));
    case 5:
        return new Pen(penOf(r.pen5));
    case 6:
        return new Pen(penOf(r.pen6));
    case 8:
        return new Pen(penOf(r.pen8));
    case 10:
        return new Pen(penOf(r.pen10));
    case 11:
        return new Pen(cutFillPen(r.ownCutFillPens, r.cutFillPen, r.material, true));
    case 12:
        return new Pen(cutFillPen(r.ownCutFillPens, r.cutFillBackgroundPen, r.material, false));
    default:
        return new Pen(penOf(0));
    }
}

LineStyle* Shelter::getLineStyle(int part) const {
    const std::int16_t index = part == 0 || part == 1 ? record.roof.lineType : 0;
    return new LineStyle(AttributeLink(AttributeIndex(index), LineStyle::TypeCode));
}

Finish* Shelter::getFinish(int part) const {
    const std::int32_t* f = record.roof.finishes;
    const std::int32_t* chosen = part == 0 || part == 1 ? &f[0] : part == 5 ? &f[1] : part == 7 ? &f[2] : nullptr;
    return new Finish(finishOrMaterial(chosen, record.roof.material));
}

Pattern* Shelter::getFill(int part) const {
    if (part < 0 || part == 2 || part > 3)
        return nullptr;
    if (getStructureType() == 1) {
        const std::int16_t index = std::int16_t(std::abs(record.roof.composite));
        return index ? new Composite(AttributeLink(AttributeIndex(index), Composite::TypeCode)) : nullptr;
    }
    return materialFill(record.roof.material);
}

Material* Shelter::getMaterial(int) const {
    return getStructureType() == 0 ? new Material(std::int32_t{record.roof.material}) : new Material();
}

void Shelter::setPen(const Attribute& pen, int part) {
    const std::int16_t index = pen.getIndex().index;
    hostapi::RoofRecord& r = record.roof;
    switch (part) {
    case 0:
        r.pen = r.pen10 = r.cutFillPen = r.cutFillBackgroundPen = index;
        break;
    case 1:
        r.pen = index;
        break;
    case 5:
        r.pen5 = index;
        break;
    case 6:
        r.pen6 = index;
        break;
    case 8:
        r.pen8 = index;
        break;
    case 10:
        r.pen10 = index;
        break;
    case 11:
        r.cutFillPen = index;
        break;
    case 12:
        r.cutFillBackgroundPen = index;
        break;
    default:
        break;
    }
}

void Shelter::setFill(const Attribute& fill, int part) {
    if (part != 0 && part != 3)
        return;
    const auto* composite = dynamic_cast<const Composite*>(&fill);
    const std::int16_t index = std::int16_t(std::abs(fill.getLink().index.index));
    if (!composite || index <= 0)
        return;
    record.roof.structureKind = 1;
    record.roof.composite = index;
}

void Shelter::setLineStyle(const Attribute& style, int part) {
    if (part == 0 || part == 1)
        record.roof.lineType = style.getIndex().index;
}

void Shelter::setFinish(const Attribute& finish, int part) {
    std::int32_t* f = record.roof.finishes;
    std::int32_t* chosen = part == 0 || part == 1 ? &f[0] : part == 5 ? &f[1] : part == 7 ? &f[2] : nullptr;
    if (chosen)
        *chosen = finishValue(finish);
}

// ---- Geometry ----

CadPoint Shelter::getPosition() const {
    return firstVertexAt(BorderedPolygonMemo::getPolygon(), getElevation(true));
}

double Shelter::getElevation(bool absolute) const {
    return elevationFrom(record.roof.elevation, absolute, getStorey());
}

void Shelter::setElevation(double value, bool absolute) {
    record.roof.elevation = elevationTo(value, absolute, getStorey());
}

CadPolygon* Shelter::getFootprint() const {
    const CadPolygon* outline = BorderedPolygonMemo::getPolygon();
    return outline ? new CadPolygon(*outline) : nullptr;
}

void Shelter::setPosition(const CadPoint& point) {
    const CadPoint from = getPosition();
    if (CadPolygon* outline = BorderedPolygonMemo::getPolygon())
        movePolygon(*outline, point.x - from.x, point.y - from.y);
    setElevation(point.z, true);
}

// ---- Memo ----

PolygonCounts Shelter::getSourceCounts(MemoStore&) const {
    const hostapi::PolygonCountsRecord& c = record.roof.roofClass == 1 ? record.roof.contour : record.roof.polygon;
    return PolygonCounts{c.coordinates, c.contours, c.arcs};
}

void Shelter::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    Element::loadMemo(mask, store);
    BorderedPolygonMemo& outline = *this;
    loadMemoPart(outline, outline.getLoadMask(), link, mask, store);
}

void Shelter::fetch(std::uint64_t mask, MemoStore*& store) {
    heldrecord::fetchThroughElement(*this, mask, store);
}

hostapi::ElementMemo* Shelter::makeMemoRecord(std::uint64_t& mask) const {
    return writePolygonPart(static_cast<BorderedPolygonMemo&>(const_cast<Shelter&>(*this)), mask);
}

hostapi::ElementRecord* Shelter::makeRecordCopy() const {
    auto* out = new hostapi::ElementRecord(roofPart(record));
    link.writeHostHeader(out->header, true);
    return out;
}

bool Shelter::rereadHostRecord(hostapi::ElementServices& services, hostapi::ElementRecord& spare) {
    if (!readHostRecordInto(services, spare))
        return false;
    takeRecordPart(spare, &hostapi::ElementRecord::roof);
    return true;
}

void Shelter::reloadRecord() {
    record = roofPart(loadOwnRecord(*this));
}

// ---- Connected elements ----

void Shelter::getSkylights(ElementLinkList& list) const {
    hostapi::Guid guid = link.getGuid().getRecord();
    std::int16_t type = hostapi::elemtype::Skylight;
    std::vector<hostapi::Guid> found;
    if (host::elementService(hostapi::code::ConnectedElements, &guid, &type, &found) != hostapi::err::NoError)
        return;
    Project* project = link.getProject();
    list.appendLinks(found, project ? project->getPlan() : nullptr);
}

} // namespace kestrova
