#include "elements/Ruzevuv.h"

#include <cmath>
#include <memory>

#include "Src/Environment/Host.h"
#include "elements/ElementMemoStore.h"
#include "elements/HeldRecordParts.h"
#include "elements/Wall.h"
#include "geometry/CadArc.h"
#include "geometry/PolyEdge.h"
#include "model/Attribute.h"
#include "model/Drawing.h"
#include "model/Storey.h"

namespace kestrova {

Ruzevuv::Ruzevuv(const Ruzevuv& other) : Opening(other), record(other.record) {}

Ruzevuv::Ruzevuv(const hostapi::ElementRecord& host, const ElementLink& link, const ComponentLink& component)
    : Opening(host, link, component) {
    record.header = host.header;
    record.opening = host.opening;
}

Ruzevuv::Ruzevuv(const ElementLink& link, const ComponentLink& component) : Opening(link, component) {}

Ruzevuv::~Ruzevuv() = default;

hostapi::ElementRecord* Ruzevuv::makeHostRecord() const {
    auto* made = new hostapi::ElementRecord;
    made->header = record.header;
    made->opening = record.opening;
    link.writeHostHeader(made->header, true);
    return made;
}

ElementLink Ruzevuv::getHostWallLink() const {
    return ElementLink(Guid(record.opening.owner), getDrawing());
}

Wall* Ruzevuv::getHostWall() const {
    const ElementLink owner = getHostWallLink();
    Drawing* drawing = owner.getDrawing();
    if (!drawing || owner.getGuid().isNull())
        return nullptr;
    std::unique_ptr<Element> made(drawing->getElement(owner));
    auto* wall = dynamic_cast<Wall*>(made.get());
    if (wall)
        made.release();
    return wall;
}

bool Ruzevuv::getOpeningEdge(PolyEdge& edge, double& thickness) const {
    const std::unique_ptr<Wall> wall(getHostWall());
    if (!wall)
        return false;
    thickness = wall->getThickness();
    const double width = getWidth();
    const double location = getLocation();
    const CadPoint begin = wall->getPosition();
    if (std::fabs(wall->getArcAngle()) <= 1e-5) {
        const std::unique_ptr<PolyEdge> centre(wall->getCentreLine());
        const CadPoint& from = centre->start;
        const double length = from.distance2D(centre->end);
        if (length <= 0.0)
            return false; // a wall without a direction
        const double ux = (centre->end.x - from.x) / length, uy = (centre->end.y - from.y) / length;
        const double first = location - width / 2.0;
        const CadPoint a(from.x + ux * first, from.y + uy * first, begin.z);
        const CadPoint b(a.x + ux * width, a.y + uy * width, begin.z);
        edge = PolyEdge(a, PolyPoint(b, 0.0, 0));
    } else {
        // The reference line's arc; the opening sits on the wall's middle line, at its location along
        // the reference line in the wall's turning direction.
        const CadArc reference(begin, wall->getEndPoint());
        const double radius = reference.getRadius(), sweep = reference.getSweep();
        const double turn = sweep < 0.0 ? -1.0 : 1.0;
        double f = 0.0, g = radius;
        if (wall->getReferenceLineLocation() != 1) {
            f = wall->getReferenceLineLocation() == 0 ? thickness : -thickness;
            if (sweep > 0.0)
                f = -f;
            if (isSideFlagA() == isSideFlagC()) {
                g = radius + f;
                f = -f;
            }
        }
        const double half = std::asin(width / (2.0 * g));
        const double start = reference.getStartAngle() + turn * (location / radius - half);
        const double middle = g + f / 2.0;
        const CadPoint& c = reference.getCentre();
        const CadPoint a(c.x + middle * std::cos(start), c.y + middle * std::sin(start), begin.z);
        const double end = start + turn * 2.0 * half;
        const CadPoint b(c.x + middle * std::cos(end), c.y + middle * std::sin(end), begin.z);
        edge = PolyEdge(a, PolyPoint(b, turn * 2.0 * half, 0));
    }
    edge.setElevation(begin.z + getSillHeight());
    return true;
}

CadPoint Ruzevuv::getPosition() const {
    PolyEdge edge;
    double thickness = 0.0;
    if (!getOpeningEdge(edge, thickness))
        return CadPoint();
    edge.offset(-thickness / 2.0);
    return edge.start;
}

double Ruzevuv::getElevation(bool absolute) const {
    if (const std::unique_ptr<Wall> wall(getHostWall()); wall)
        return getSillHeight() + wall->getElevation(absolute);
    double z = getSillHeight();
    if (absolute)
        if (const Storey* storey = getStorey())
            z += storey->getLevel();
    return z;
}

void Ruzevuv::setHostWall(const ElementLink& wall) {
    record.opening.owner = wall.getGuid().getRecord();
}

void Ruzevuv::setSurfaceChoice(std::int32_t kind, const Attribute* attribute) {
    record.opening.surfaceChoice = kind;
    record.opening.surfaceAttribute = (kind == 1 || kind == 3) && attribute ? attribute->getIndex().index : 0;
}

std::int32_t Ruzevuv::getSurfaceChoice(std::int16_t& index) const {
    const std::int32_t kind = record.opening.surfaceChoice;
    if (kind == 1 || kind == 3)
        index = record.opening.surfaceAttribute;
    return kind;
}

double Ruzevuv::openingQuantity(double hostapi::ElementQuantity::Opening::*member) const {
    return heldrecord::quantity(link, &hostapi::ElementQuantity::opening, member);
}

void Ruzevuv::reloadRecord() {
    const hostapi::ElementRecord fresh = heldrecord::reloadRecord(*this);
    record.header = fresh.header;
    record.opening = fresh.opening;
    record.opening.libraryPartIndex = component.index;
}

void Ruzevuv::loadDefaultRecord(bool withMemo, std::int32_t kind) {
    auto* memo = withMemo ? new hostapi::ElementMemo : nullptr;
    std::unique_ptr<ElementMemoStore> store(memo ? new ElementMemoStore(memo) : nullptr);
    hostapi::ElementRecord defaults;
    if (loadHostElement(defaults, memo)) {
        record.header = defaults.header;
        record.opening = defaults.opening;
        if (store) {
            ElementMemoStore* s = store.get();
            loadMemo(hostapi::memomask::All, s);
        }
    } else {
        record = hostapi::ElementRecord{};
        link.writeHostHeader(record.header, false);
    }
    setComponent(ComponentLink(record.opening.libraryPartIndex, kind, Host::instance().getLibrary()), !withMemo,
                 !withMemo);
}

} // namespace kestrova
