#include "elements/Shell.h"

#include <algorithm>
#include <cstddef>

#include "Src/Environment/HostRequests.h"
#include "elements/Beam.h"
#include "elements/Column.h"
#include "elements/ElementMemoStore.h"
#include "elements/FreeForm.h"
#include "elements/HeldRecordParts.h"
#include "elements/Lamp.h"
#include "elements/Mesh.h"
#include "elements/Wall.h"
#include "elements/ZoneElement.h"
#include "hostapi/Requests.h"
#include "model/LineStyle.h"
#include "model/Storey.h"

namespace kestrova {
namespace {

using namespace heldrecord;

constexpr std::uint8_t ShellType = 43;

// The record's header and shell part; the rest of a host record is not the shell's.
hostapi::ElementRecord shellPart(const hostapi::ElementRecord& from) {
    hostapi::ElementRecord out;
    out.header = from.header;
    out.shell = from.shell;
    return out;
}

ElementLink shellLink(std::int32_t shellClass) {
    return ElementLink(element_id(ShellType, std::uint8_t(shellClass)), 0, nullptr);
}

template <class T>
Element* createShell(const hostapi::ElementRecord& record, const ElementLink& link, std::int32_t shellClass) {
    if (std::uint8_t(record.header.typeID & 0xFF) != ShellType || record.shell.shellClass != shellClass)
        return nullptr;
    ElementLink typed = link;
    typed.elementID = element_id(ShellType, std::uint8_t(shellClass));
    return new T(record, typed);
}

} // namespace

ProfileMemo::ProfileMemo(const ProfileMemo& other)
    : PolygonMemo(other), profile(other.profile ? std::make_unique<CadPolygon>(*other.profile) : nullptr) {}

ProfileMemo& ProfileMemo::operator=(const ProfileMemo& other) {
    if (this != &other) {
        PolygonMemo::operator=(other);
        profile = other.profile ? std::make_unique<CadPolygon>(*other.profile) : nullptr;
    }
    return *this;
}

ProfileMemo::~ProfileMemo() = default;

bool ProfileMemo::isValid() const {
    return !profile || profile->isValid(false, 1e-5);
}

bool ProfileMemo::writeTo(MemoStore&) {
    return isValid();
}

bool ProfileMemo::readFrom(MemoStore&) {
    setLoaded(false);
    return false;
}

void ProfileMemo::setProfilePolygon(CadPolygon* polygon) {
    if (polygon != profile.get())
        profile.reset(polygon);
    setLoaded(true);
}

void ProfileMemo::setProfilePolygonCopy(const CadPolygon& polygon) {
    profile = std::make_unique<CadPolygon>(polygon);
    setLoaded(true);
}

CadPolygon* ProfileMemo::getProfilePolygon() {
    Memo::load(getLoadMask());
    return profile.get();
}

Profile::Profile(const hostapi::ElementRecord& source, const ElementLink& link)
    : Element(link), record(shellPart(source)) {}

double Profile::shellQuantity(double hostapi::ElementQuantity::Shell::*member) const {
    return quantity(link, &hostapi::ElementQuantity::shell, member);
}

double Profile::getArea() const {
    return shellQuantity(&hostapi::ElementQuantity::Shell::area);
}

double Profile::getLowerArea() const {
    return shellQuantity(&hostapi::ElementQuantity::Shell::lowerArea);
}

double Profile::getEdgeArea() const {
    return shellQuantity(&hostapi::ElementQuantity::Shell::edgeArea);
}

double Profile::getSurfaceArea() const {
    return getEdgeArea() + getLowerArea() + getArea();
}

double Profile::getVolume() const {
    return shellQuantity(&hostapi::ElementQuantity::Shell::volume);
}

Pen Profile::penAt(int part) const {
    const hostapi::ShellRecord& s = record.shell;
    switch (part) {
    case 0:
    case 1:
        return penOf(s.pen);
    case 6:
        return penOf(s.pen6);
    case 8:
        return penOf(s.pen8);
    case 10:
        return penOf(s.pen10);
    case 11:
        return cutFillPen(s.ownCutFillPens, s.cutFillPen, s.buildingMaterial, true);
    case 12:
        return cutFillPen(s.ownCutFillPens, s.cutFillBackgroundPen, s.buildingMaterial, false);
    default:
        return penOf(0);
    }
}

LineStyle Profile::lineStyleAt(int part) const {
    const std::int16_t index = part == 0 || part == 1 ? record.shell.lineType : part == 3 ? record.shell.lineType3 : 0;
    return LineStyle(AttributeLink(AttributeIndex(index), LineStyle::TypeCode));
}

Finish Profile::finishAt(int part) const {
    const std::int32_t* finishes = record.shell.finishes;
    const std::int32_t* chosen = part == 0 || part == 1 || part == 6 ? &finishes[0]
                                 : part == 5                         ? &finishes[1]
                                 : part == 7                         ? &finishes[2]
                                                                     : nullptr;
    return finishOrMaterial(chosen, record.shell.buildingMaterial);
}

Pen* Profile::getPen(int part) const {
    return new Pen(penAt(part));
}

LineStyle* Profile::getLineStyle(int part) const {
    return new LineStyle(lineStyleAt(part));
}

Finish* Profile::getFinish(int part) const {
    return new Finish(finishAt(part));
}

Pattern* Profile::getFill(int part) const {
    if (part != 0 && part != 1 && part != 3)
        return nullptr;
    return materialFill(record.shell.buildingMaterial);
}

void Profile::setPen(const Attribute& pen, int part) {
    const std::int16_t index = pen.getIndex().index;
    hostapi::ShellRecord& s = record.shell;
    switch (part) {
    case 0:
        s.pen = s.cutFillPen = s.cutFillBackgroundPen = s.pen10 = s.pen6 = s.pen8 = index;
        break;
    case 1:
        s.pen = index;
        break;
    case 6:
        s.pen6 = index;
        break;
    case 8:
        s.pen8 = index;
        break;
    case 10:
        s.pen10 = index;
        break;
    case 11:
        s.cutFillPen = index;
        break;
    case 12:
        s.cutFillBackgroundPen = index;
        break;
    default:
        break;
    }
}

void Profile::setLineStyle(const Attribute& style, int part) {
    const std::int16_t index = style.getIndex().index;
    if (part == 0 || part == 1)
        record.shell.lineType = index;
    if (part == 0 || part == 3)
        record.shell.lineType3 = index;
}

void Profile::setFinish(const Attribute& finish, int part) {
    const std::int32_t value = finishValue(finish);
    std::int32_t* finishes = record.shell.finishes;
    if (part == 0 || part == 1 || part == 6)
        finishes[0] = value;
    else if (part == 5)
        finishes[1] = value;
    else if (part == 7)
        finishes[2] = value;
}

CadPoint Profile::getPosition() const {
    hostapi::Guid guid = link.getGuid().getRecord();
    hostapi::Box3D box;
    if (host::database(hostapi::code::ElementBox3D, &guid, &box) != hostapi::err::NoError)
        return CadPoint();
    return CadPoint(std::min(box.xMin, box.xMax), std::min(box.yMin, box.yMax), 0.0);
}

double Profile::getElevation(bool absolute) const {
    double z = getPosition().z;
    if (absolute)
        if (const Storey* storey = getStorey()) // the plan's
            z += storey->getLevel();
    return z;
}

hostapi::ElementRecord* Profile::makeHostRecord() const {
    auto* out = new hostapi::ElementRecord(shellPart(record));
    link.writeHostHeader(out->header, true);
    return out;
}

hostapi::ElementMemo* Profile::makeMemoRecord(std::uint64_t& mask) const {
    mask = 0;
    ElementMemoStore store;
    if (!const_cast<Profile*>(this)->writeTo(store))
        return nullptr;
    return store.release();
}

void Profile::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    Element::loadMemo(mask, store);
    if (!memoSuppressed && (!isLoaded() || !ProfileMemo::isValid()))
        mask |= hostapi::memomask::All;
    if (!store)
        store = memoStoreOf(link, mask);
    if (!store) {
        setLoaded(true);
        return;
    }
    if (mask & hostapi::memomask::All)
        readFrom(*store);
}

void Profile::fetch(std::uint64_t mask, MemoStore*& store) {
    ElementMemoStore* made = nullptr;
    loadMemo(mask, made);
    store = made;
}

int Profile::getFillKind(bool second) const {
    return fillKind(fillSettings(second), 513);
}

void Profile::setFillFlags(bool on, bool second) {
    std::uint8_t* flags = fillSettings(second);
    flags[0] = flags[1] = flags[2] = on ? 1 : 0;
}

void Profile::reload() {
    record = shellPart(reloadRecord(link));
}

Extrusion::Extrusion() : Profile(hostapi::ElementRecord{}, shellLink(0)) {
    reload();
}

Sweep::Sweep() : Profile(hostapi::ElementRecord{}, shellLink(1)) {
    reload();
}

Morph::Morph() : Profile(hostapi::ElementRecord{}, shellLink(2)) {
    reload();
}

Element* Extrusion::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return createShell<Extrusion>(record, link, 0);
}

Element* Sweep::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return createShell<Sweep>(record, link, 1);
}

Element* Morph::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return createShell<Morph>(record, link, 2);
}

void Element::registerConstructionCreators() {
    registerCreator(Beam::TypeCode, &Beam::create, false);
    registerCreator(Column::TypeCode, &Column::create, false);
    registerCreator(Lamp::TypeCode, &Lamp::create, false);
    registerCreator(10, &Mesh::create, false);
    registerCreator(FreeForm::TypeCode, &FreeForm::create, false);
    registerCreator(ShellType, &Extrusion::create, false);
    registerCreator(ShellType, &Morph::create, false);
    registerCreator(ShellType, &Sweep::create, false);
    registerCreator(Wall::TypeCode, &Wall::create, false);
    registerCreator(ZoneElement::TypeCode, &ZoneElement::create, false);
}

} // namespace kestrova
