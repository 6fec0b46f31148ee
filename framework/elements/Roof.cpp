#include "elements/Roof.h"

#include <cmath>
#include <numbers>

#include "elements/ElementMemoStore.h"
#include "geometry/Vector3.h"

namespace kestrova {

namespace {

ElementLink roofLink(std::int32_t variation) {
    return ElementLink(element_id(std::uint8_t(Shelter::RoofType)), variation, nullptr);
}

} // namespace

Roof::Roof() : Shelter(roofLink(0)) {
    reload();
}

Roof::Roof(const hostapi::ElementRecord& source, const ElementLink& link, const hostapi::ElementMemo* memo,
           const hostapi::ElementPartId& id)
    : Shelter(source, link), partId(id) {
    if (!memo)
        return;
    hostapi::ElementMemo borrowed = *memo;
    ElementMemoStore store(&borrowed);
    store.release(); // the handles stay the caller's
    ElementMemoStore* given = &store;
    const bool previous = memoSuppressed;
    memoSuppressed = true;
    loadMemo(hostapi::memomask::All, given);
    memoSuppressed = previous;
}

Element* Roof::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    if (std::uint8_t(record.header.typeID & 0xFF) != RoofType || record.roof.roofClass != 0)
        return nullptr;
    ElementLink own = link;
    own.hostVariation = 0;
    return new Roof(record, own);
}

hostapi::ElementRecord* Roof::makeHostRecord() const {
    hostapi::ElementRecord* out = makeRecordCopy();
    PolygonCounts counts;
    const_cast<Roof*>(this)->computeCounts(counts);
    out->roof.polygon = hostapi::PolygonCountsRecord{counts.coordinates, counts.contours, counts.arcs};
    return out;
}

void Roof::setThickness(double value) {
    record.roof.thickness = value / std::cos(getPitch());
}

Line Roof::getPivotLine() const {
    const double z = getElevation(true);
    const hostapi::Coord& a = record.roof.pivotBegin;
    const hostapi::Coord& b = record.roof.pivotEnd;
    return Line(CadPoint(a.x, a.y, z), CadPoint(b.x, b.y, z));
}

void Roof::setPivotLine(const Line& line) {
    record.roof.pivotBegin = hostapi::Coord{line.getStart().x, line.getStart().y};
    record.roof.pivotEnd = hostapi::Coord{line.getEnd().x, line.getEnd().y};
    setElevation(line.getStart().z, true);
}

void Roof::reload() {
    reloadRecord();
    partId = hostapi::ElementPartId{};
}

Plane Roof::getRoofPlane() const {
    const Line pivot = getPivotLine();
    const double angle = pivot.getAngle();
    const double pitch = record.roof.pitch;
    const bool side = isSideFlag();
    const double e = (side && pitch > 1e-5) || (!side && pitch < -1e-5) ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    CadPoint normal;
    normal.movePolar3D(1.0, angle + e, std::numbers::pi / 2 - pitch);
    return Plane(pivot.getStart(), Vector3(normal));
}

} // namespace kestrova
