#include "elements/DimensionMemo.h"

#include <cmath>
#include <cstring>

#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "elements/DimensionNames.h"
#include "shipping/TextStyle.h"

namespace kestrova {
namespace {

constexpr std::uint32_t none = 0xFFFFFFFF;
constexpr const char* WitnessNames[] = {"none", "small", "large", "fixed"};

// The host's node `node` of the element; false when it refuses.
bool nodeCoord(const Guid& element, std::int32_t node, hostapi::Coord3D& out) {
    hostapi::Guid guid = element.getRecord();
    return host::goodies(hostapi::code::SpecialPointCoord, &guid, &node, &out) == hostapi::err::NoError;
}

bool nearInPlan(const hostapi::Coord3D& node, const CadPoint& target, double tolerance) {
    return std::fabs(node.x - target.x) <= tolerance && std::fabs(node.y - target.y) <= tolerance;
}

} // namespace

const char* DimensionPoint::witnessTypeName(std::int32_t type) {
    return dimensionnames::nameOf(WitnessNames, type);
}

bool DimensionPoint::witnessTypeFromName(const char* name, WitnessType& type) {
    return dimensionnames::codeOf(WitnessNames, name, type);
}

DimensionPoint::DimensionPoint(const hostapi::DimensionPoint* source) {
    if (source) {
        entry = *source;
        entry.hostValue = 0;
    }
}

DimensionPoint::DimensionPoint(const ElementLink& link, std::int32_t node, const CadPoint* target, std::int32_t value,
                               double tolerance) {
    const Guid& guid = link.getGuid();
    entry.element = guid.getRecord();
    const std::int16_t type = std::int16_t(link.getTypeID().elementType);
    switch (type) {
    case 3:
    case 7:
    case 16:
    case 18:
    case 22:
    case 39:
    case 41:
    case 45:
    case 49:
        entry.flagA = 1;
        break;
    case 4:
        entry.flagA = entry.flagB = 1;
        break;
    case 2:
    case 8:
    case 10:
    case 12:
    case 23:
    case 24:
        entry.flagB = 1;
        break;
    default:
        break;
    }
    hostapi::Coord3D at;
    // The node's coordinates become the position; false when the host refuses.
    auto takeNode = [&]() {
        if (!nodeCoord(guid, node, at)) {
            notFound = true;
            return;
        }
        entry.position = {at.x, at.y};
        entry.position3D = at;
    };
    if (target) {
        entry.position = entry.planCopy = {target->x, target->y};
        entry.position3D = {target->x, target->y, target->z};
        bool matched = false;
        if (node != 0) {
            entry.hotspot = node;
            matched = nodeCoord(guid, node, at) && nearInPlan(at, *target, tolerance);
        }
        for (std::int32_t i = 1; !matched; ++i) {
            if (!nodeCoord(guid, i, at)) {
                if (node == 0)
                    notFound = true;
                break;
            }
            if (nearInPlan(at, *target, tolerance)) {
                entry.hotspot = i;
                matched = true;
            }
        }
    } else {
        takeNode();
    }
    if (entry.hotspot == 0 && !notFound) {
        entry.hotspot = node;
        takeNode();
    }
    entry.planCopy = entry.position;
    entry.elementType = type;
    entry.callerValue = value;
}

TextStyle* DimensionPoint::getNoteStyle() const {
    return new TextStyle(entry.note);
}

void DimensionPoint::setNoteStyle(const TextStyle& style) {
    entry.note = style.makeCompactRecord();
}

ElementLink DimensionPoint::getElementLink() const {
    ElementLink out(Guid(entry.element), nullptr);
    out.elementID = element_id(std::uint8_t(entry.elementType & 0xFF), std::uint8_t((entry.elementType >> 8) & 0xFF));
    out.pickSubPart = entry.hotspot;
    return out;
}

void DimensionPoint::setElementLink(const ElementLink& link, std::int32_t node) {
    entry.element = link.getGuid().getRecord();
    entry.elementType = link.getTypeID().toCode();
    entry.hotspot = node;
}

CadPoint DimensionPoint::getPosition() const {
    return CadPoint(entry.position, entry.position3D.z);
}

void DimensionPoint::setPosition(const CadPoint& point) {
    entry.position = {point.x, point.y};
    entry.position3D = {point.x, point.y, point.z};
}

bool DimensionMemo::load(std::uint64_t mask) {
    if (!loaded) {
        MemoStore* store = nullptr;
        fetch(mask, store);
        delete store;
    }
    return loaded && isValid();
}

void DimensionMemo::loadForEdit() {
    load(getMemoMask());
    setLoaded(true);
}

bool DimensionMemo::writeTo(MemoStore& store) {
    load(getMemoMask());
    if (points.empty())
        return true;
    char*** target = store.targetDimensionPoints();
    freeHandle(target);
    *target = allocateHandle(int(points.size() * sizeof(hostapi::DimensionPoint)));
    auto* out = reinterpret_cast<hostapi::DimensionPoint*>(**target);
    for (std::size_t i = 0; i < points.size(); ++i)
        out[i] = points[i] ? points[i]->getEntry() : hostapi::DimensionPoint{};
    return true;
}

bool DimensionMemo::readFrom(MemoStore& store) {
    points.deleteAll();
    setLoaded(false);
    char** handle = store.getDimensionPoints();
    const std::size_t count = handle ? std::size_t(getHandleSize(handle)) / sizeof(hostapi::DimensionPoint) : 0;
    if (count == 0)
        return false;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        hostapi::DimensionPoint entry;
        std::memcpy(static_cast<void*>(&entry), *handle + i * sizeof entry, sizeof entry);
        points.push_back(new DimensionPoint(&entry));
    }
    setLoaded(true);
    return true;
}

void DimensionMemo::setPoint(DimensionPoint* point, std::size_t index) {
    loadForEdit();
    if (index >= points.size() || points[index] == point)
        return;
    delete points[index];
    points[index] = point;
}

void DimensionMemo::insertPoint(DimensionPoint* point, std::size_t index) {
    loadForEdit();
    if (!point)
        return;
    if (index >= points.size())
        points.push_back(point);
    else
        points.insert(points.begin() + std::ptrdiff_t(index), point);
}

void DimensionMemo::addPoint(DimensionPoint* point) {
    insertPoint(point, points.size() + 1);
}

void DimensionMemo::clear(bool detach) {
    loadForEdit();
    if (detach)
        points.clear();
    else
        points.deleteAll();
}

void DimensionMemo::removePoint(std::size_t index) {
    loadForEdit();
    if (index >= points.size())
        return;
    delete points[index];
    points.erase(points.begin() + std::ptrdiff_t(index));
}

DimensionPoint* DimensionMemo::getPoint(std::size_t index) {
    load(getMemoMask());
    return index < points.size() ? points[index] : nullptr;
}

std::size_t DimensionMemo::getPointCount() {
    load(getMemoMask());
    return points.size();
}

std::uint32_t DimensionMemo::findPoint(const ElementLink& link, std::size_t start) {
    load(getMemoMask());
    for (std::size_t i = start; i < points.size(); ++i)
        if (points[i] && points[i]->getElementLink() == link)
            return std::uint32_t(i);
    return none;
}

} // namespace kestrova
