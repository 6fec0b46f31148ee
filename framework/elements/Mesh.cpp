#include "elements/Mesh.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "Src/Environment/Memory.h"
#include "elements/ElementMemoStore.h"
#include "elements/HeldRecordParts.h"
#include "model/LineStyle.h"
#include "model/Storey.h"

namespace kestrova {
namespace {

using namespace heldrecord;

constexpr std::uint8_t MeshType = 10;
constexpr std::uint64_t OutlineMask = hostapi::memomask::Polygon | hostapi::memomask::Heights;
constexpr std::uint64_t LevelMask = hostapi::memomask::MeshLevels;
constexpr double LevelTolerance = 1e-5;

hostapi::ElementRecord meshPart(const hostapi::ElementRecord& from) {
    hostapi::ElementRecord out;
    out.header = from.header;
    out.mesh = from.mesh;
    return out;
}

[[noreturn]] void badIndex() {
    throw std::out_of_range("");
}

// Sets the z of the outline or hole vertex at the point, or inserts one where it lies on the boundary.
void applyHeight(CadPolygon& outline, const PolyPoint& point) {
    int contour = 0;
    const int found = outline.findVertex(point, &contour, LevelTolerance);
    if (found != kNotFound) {
        if (CadPolygon* target = outline.getContour(contour == kNotFound ? 0 : contour))
            target->vertexAt(found).z = point.z;
        return;
    }
    if (outline.classifyPoint(point, LevelTolerance) != 4)
        return;
    for (int c = 0; c <= outline.getHoleCount(); ++c) {
        CadPolygon* target = outline.getContour(c);
        if (!target)
            continue;
        const int before = target->getVertexCount();
        target->insertVertexAt(0, point, LevelTolerance);
        if (target->getVertexCount() > before) {
            const int at = target->findVertex(point, nullptr, LevelTolerance);
            if (at != kNotFound)
                target->vertexAt(at).z = point.z;
            return;
        }
    }
}

} // namespace

// ---- PolygonLevelMemo ----

bool PolygonLevelMemo::writeTo(MemoStore& store) {
    char*** heights = store.targetHeights();
    freeHandle(heights);
    *heights = allocateHandle(0);
    return PolygonMemo::writeTo(store);
}

void PolygonLevelMemo::setPolygon(CadPolygon* made) {
    if (made)
        made->setClosed(true);
    PolygonMemo::setPolygon(made);
}

// ---- MeshMemo ----

MeshMemo::MeshMemo(const MeshMemo& other)
    : Memo(other), levelLines(other.levelLines ? std::make_unique<PolyList>(*other.levelLines) : nullptr),
      levelPoints(other.levelPoints ? std::make_unique<CadPolygon>(*other.levelPoints) : nullptr) {
    loaded = 0;
}

MeshMemo& MeshMemo::operator=(const MeshMemo& other) {
    if (this != &other) {
        levelLines = other.levelLines ? std::make_unique<PolyList>(*other.levelLines) : nullptr;
        levelPoints = other.levelPoints ? std::make_unique<CadPolygon>(*other.levelPoints) : nullptr;
        loaded = 0;
    }
    return *this;
}

MeshMemo::~MeshMemo() = default;

bool MeshMemo::writeTo(MemoStore& store) {
    if (!isValid())
        return false;
    std::vector<hostapi::MeshLevelCoord> entries;
    std::vector<std::int32_t> ends;
    auto add = [&](const PolyPoint& v) { entries.push_back(hostapi::MeshLevelCoord{v.x, v.y, v.z, v.getId(), 0}); };
    if (levelLines)
        for (const CadPolygon* line : *levelLines) {
            if (line)
                for (const PolyPoint* v : *line)
                    add(*v);
            ends.push_back(std::int32_t(entries.size()));
        }
    if (levelPoints)
        for (const PolyPoint* v : *levelPoints) {
            add(*v);
            ends.push_back(std::int32_t(entries.size()));
        }
    char*** coords = store.targetMeshLevelCoords();
    char*** endHandle = store.targetMeshLevelEnds();
    freeHandle(coords);
    freeHandle(endHandle);
    *coords = allocateHandle(int(entries.size() * sizeof(hostapi::MeshLevelCoord)));
    *endHandle = allocateHandle(int(ends.size() * sizeof(std::int32_t)));
    if (!*coords || !*endHandle)
        throwMemoryError();
    if (!entries.empty())
        copyMemory(**coords, entries.data(), int(entries.size() * sizeof(hostapi::MeshLevelCoord)));
    if (!ends.empty())
        copyMemory(**endHandle, ends.data(), int(ends.size() * sizeof(std::int32_t)));
    return true;
}

bool MeshMemo::readFrom(MemoStore& store) {
    loaded = 0;
    levelLines.reset();
    levelPoints.reset();
    char** coords = store.getMeshLevelCoords();
    char** endHandle = store.getMeshLevelEnds();
    if (coords && endHandle) {
        const std::size_t count = std::size_t(getHandleSize(coords)) / sizeof(hostapi::MeshLevelCoord);
        const std::size_t lines = std::size_t(getHandleSize(endHandle)) / sizeof(std::int32_t);
        std::size_t previous = 0;
        for (std::size_t l = 0; l < lines; ++l) {
            std::int32_t rawEnd;
            std::memcpy(&rawEnd, *endHandle + l * sizeof rawEnd, sizeof rawEnd);
            const std::size_t end = std::min(count, std::size_t(std::max<std::int32_t>(rawEnd, 0)));
            if (end <= previous)
                continue;
            auto vertexAt = [&](std::size_t i) {
                hostapi::MeshLevelCoord e;
                std::memcpy(&e, *coords + i * sizeof e, sizeof e);
                return new PolyPoint(CadPoint(e.x, e.y, e.z), 0.0, e.vertexId);
            };
            if (end - previous < 2) {
                if (!levelPoints)
                    levelPoints = std::make_unique<CadPolygon>(1, 0, false);
                for (std::size_t i = previous; i < end; ++i)
                    levelPoints->push_back(vertexAt(i));
            } else {
                auto line = std::make_unique<CadPolygon>(int(end - previous), 0, false);
                for (std::size_t i = previous; i < end; ++i)
                    line->push_back(vertexAt(i));
                if (!levelLines)
                    levelLines = std::make_unique<PolyList>();
                levelLines->append(line.release());
            }
            previous = end;
        }
    }
    loaded = isValid() ? 1 : 0;
    return loaded != 0;
}

CadPolygon& MeshMemo::getLevelLine(int index) {
    if (!levelLines || index < 0 || std::size_t(index) >= levelLines->size())
        badIndex();
    return **std::next(levelLines->begin(), index);
}

PolyPoint& MeshMemo::getLevelPoint(int index) {
    if (!levelPoints || index < 0 || index >= levelPoints->getVertexCount())
        badIndex();
    return *(*levelPoints)[std::size_t(index)];
}

int MeshMemo::getLevelLineCount() const {
    return levelLines ? int(levelLines->size()) : 0;
}

int MeshMemo::getLevelPointCount(bool withLineVertices) const {
    int n = levelPoints ? levelPoints->getVertexCount() : 0;
    if (withLineVertices && levelLines)
        for (const CadPolygon* line : *levelLines)
            n += line ? line->getVertexCount() : 0;
    return n;
}

void MeshMemo::addLevelLine(CadPolygon* polygon) {
    if (!polygon)
        return;
    if (!levelLines)
        levelLines = std::make_unique<PolyList>();
    levelLines->append(polygon);
}

void MeshMemo::addLevelPoint(PolyPoint* vertex) {
    if (!vertex)
        return;
    if (!levelPoints)
        levelPoints = std::make_unique<CadPolygon>(1, 0, false);
    levelPoints->push_back(vertex);
}

void MeshMemo::removeLevelPoint(int index) {
    if (!levelPoints || index < 0 || index >= levelPoints->getVertexCount())
        badIndex();
    auto at = levelPoints->begin() + index;
    delete *at;
    levelPoints->erase(at);
}

void MeshMemo::removeLevelLine(int index) {
    if (!levelLines || index < 0 || std::size_t(index) >= levelLines->size())
        badIndex();
    auto at = std::next(levelLines->begin(), index);
    delete *at;
    levelLines->erase(at);
}

void MeshMemo::setLevelLine(CadPolygon* polygon, int index) {
    if (!polygon || !levelLines || index < 0 || std::size_t(index) >= levelLines->size())
        badIndex();
    auto at = std::next(levelLines->begin(), index);
    if (*at != polygon) {
        delete *at;
        *at = polygon;
    }
}

// ---- Mesh ----

Mesh::Mesh() : Mesh(hostapi::ElementRecord{}, ElementLink(element_id(MeshType), 0, nullptr)) {
    reload();
}

Mesh::Mesh(const hostapi::ElementRecord& source, const ElementLink& link) : Element(link), record(meshPart(source)) {}

Element* Mesh::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return std::uint8_t(record.header.typeID & 0xFF) == MeshType ? new Mesh(record, link) : nullptr;
}

double Mesh::meshQuantity(double hostapi::ElementQuantity::Mesh::*member) const {
    return quantity(link, &hostapi::ElementQuantity::mesh, member);
}

double Mesh::getArea() const {
    return meshQuantity(&hostapi::ElementQuantity::Mesh::area);
}

double Mesh::getLowerArea() const {
    return meshQuantity(&hostapi::ElementQuantity::Mesh::lowerArea);
}

double Mesh::getEdgeArea() const {
    return meshQuantity(&hostapi::ElementQuantity::Mesh::edgeArea);
}

double Mesh::getVolume() const {
    return meshQuantity(&hostapi::ElementQuantity::Mesh::volume);
}

double Mesh::getHoleArea() const {
    return meshQuantity(&hostapi::ElementQuantity::Mesh::holeArea);
}

double Mesh::getHolePerimeter() const {
    return meshQuantity(&hostapi::ElementQuantity::Mesh::holePerimeter);
}

int Mesh::getHoleCount() const {
    const CadPolygon* outline = const_cast<Mesh*>(this)->PolygonLevelMemo::getPolygon();
    return outline ? outline->getHoleCount() : 0;
}

Pen Mesh::penAt(int part) const {
    const hostapi::MeshRecord& m = record.mesh;
    switch (part) {
    case 0:
    case 1:
        return penOf(m.pen);
    case 2:
        return penOf(m.pen2);
    case 6:
        return penOf(m.pen6);
    case 8:
        return penOf(m.pen8);
    case 10:
        return penOf(m.pen10);
    case 11:
        return cutFillPen(m.ownCutFillPens, m.cutFillPen, m.buildingMaterial, true);
    case 12:
        return cutFillPen(m.ownCutFillPens, m.cutFillBackgroundPen, m.buildingMaterial, false);
    default:
        return penOf(0);
    }
}

LineStyle Mesh::lineStyleAt(int part) const {
    return LineStyle(
        AttributeLink(AttributeIndex(part == 0 || part == 1 ? record.mesh.lineType : 0), LineStyle::TypeCode));
}

Finish Mesh::finishAt(int part) const {
    const std::int32_t* f = record.mesh.finishes;
    const std::int32_t* chosen = part == 0 || part == 1 || part == 6 ? &f[0]
                                 : part == 5                         ? &f[1]
                                 : part == 7                         ? &f[2]
                                                                     : nullptr;
    return finishOrMaterial(chosen, record.mesh.buildingMaterial);
}

Pen* Mesh::getPen(int part) const {
    return new Pen(penAt(part));
}

LineStyle* Mesh::getLineStyle(int part) const {
    return new LineStyle(lineStyleAt(part));
}

Finish* Mesh::getFinish(int part) const {
    return new Finish(finishAt(part));
}

Pattern* Mesh::getFill(int part) const {
    return part == 0 || part == 1 || part == 3 ? materialFill(record.mesh.buildingMaterial) : nullptr;
}

void Mesh::setPen(const Attribute& pen, int part) {
    const std::int16_t index = pen.getIndex().index;
    hostapi::MeshRecord& m = record.mesh;
    switch (part) {
    case 0:
        m.pen = m.pen2 = m.cutFillPen = m.cutFillBackgroundPen = m.pen10 = index;
        break;
    case 1:
        m.pen = index;
        break;
    case 2:
        m.pen2 = index;
        break;
    case 6:
        m.pen6 = index;
        break;
    case 8:
        m.pen8 = index;
        break;
    case 10:
        m.pen10 = index;
        break;
    case 11:
        m.cutFillPen = index;
        break;
    case 12:
        m.cutFillBackgroundPen = index;
        break;
    default:
        break;
    }
}

void Mesh::setLineStyle(const Attribute& style, int part) {
    const std::int16_t index = style.getIndex().index;
    if (part == 0 || part == 1)
        record.mesh.lineType = index;
}

void Mesh::setFinish(const Attribute& finish, int part) {
    const std::int32_t value = finishValue(finish);
    std::int32_t* f = record.mesh.finishes;
    if (part == 0)
        f[0] = f[1] = f[2] = value;
    else if (part == 1 || part == 6)
        f[0] = value;
    else if (part == 5)
        f[1] = value;
    else if (part == 7)
        f[2] = value;
}

void Mesh::setMaterial(const Attribute& material, int part) {
    if (part == 0)
        record.mesh.buildingMaterial = material.getIndex().index;
}

CadPoint Mesh::getPosition() const {
    return firstVertexAt(const_cast<Mesh*>(this)->PolygonLevelMemo::getPolygon(), getElevation(true));
}

void Mesh::setPosition(const CadPoint& point) {
    if (CadPolygon* outline = PolygonLevelMemo::getPolygon()) {
        const CadPoint from = getPosition();
        movePolygon(*outline, point.x - from.x, point.y - from.y);
    }
    setElevation(point.z, true);
}

double Mesh::getElevation(bool absolute) const {
    double z = record.mesh.level;
    if (absolute)
        if (const Storey* storey = getStorey()) // the plan's
            z += storey->getLevel();
    return z;
}

void Mesh::setElevation(double z, bool absolute) {
    if (absolute)
        if (const Storey* storey = getStorey())
            z -= storey->getLevel();
    record.mesh.level = z;
}

CadPolygon* Mesh::getFootprint() const {
    const CadPolygon* outline = const_cast<Mesh*>(this)->PolygonLevelMemo::getPolygon();
    return outline ? new CadPolygon(*outline) : nullptr;
}

PolygonCounts Mesh::getSourceCounts(MemoStore&) const {
    return PolygonCounts{record.mesh.coordinateCount, record.mesh.contourCount, record.mesh.arcCount};
}

hostapi::ElementRecord* Mesh::makeHostRecord() const {
    auto* out = new hostapi::ElementRecord(meshPart(record));
    link.writeHostHeader(out->header, true);
    PolygonCounts counts;
    const_cast<Mesh*>(this)->computeCounts(counts);
    out->mesh.coordinateCount = counts.coordinates;
    out->mesh.contourCount = counts.contours;
    out->mesh.arcCount = counts.arcs;
    return out;
}

bool Mesh::rereadHostRecord(hostapi::ElementServices& services, hostapi::ElementRecord& spare) {
    if (!readHostRecordInto(services, spare))
        return false;
    takeRecordPart(spare, &hostapi::ElementRecord::mesh);
    return true;
}

hostapi::ElementMemo* Mesh::makeMemoRecord(std::uint64_t& mask) const {
    mask = 0;
    auto* self = const_cast<Mesh*>(this);
    ElementMemoStore store;
    if (!self->PolygonLevelMemo::writeTo(store) || !self->MeshMemo::writeTo(store))
        return nullptr;
    const hostapi::ElementMemo& made = store.getTarget();
    if (made.coords)
        mask |= hostapi::memomask::Polygon;
    if (made.heights)
        mask |= hostapi::memomask::Heights;
    if (made.meshLevelEnds)
        mask |= hostapi::memomask::MeshLevels;
    return store.release();
}

void Mesh::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    Element::loadMemo(mask, store);
    if (!memoSuppressed) {
        if (!PolygonLevelMemo::isLoaded() || !PolygonLevelMemo::isValid())
            mask |= OutlineMask;
        if (!MeshMemo::isLoaded() || !MeshMemo::isValid())
            mask |= LevelMask;
    }
    if (!store)
        store = memoStoreOf(link, mask);
    if (!store) {
        PolygonLevelMemo::setLoaded(true);
        MeshMemo::setLoaded(true);
        return;
    }
    if (mask & (OutlineMask | LevelMask)) {
        PolygonLevelMemo::readFrom(*store);
        MeshMemo::readFrom(*store);
        applyLevels();
    }
}

void Mesh::fetch(std::uint64_t mask, MemoStore*& store) {
    ElementMemoStore* made = nullptr;
    loadMemo(mask, made);
    store = made;
}

void Mesh::applyLevels() {
    CadPolygon* outline = polygon.get();
    if (!outline)
        return;
    if (levelPoints)
        for (auto v = levelPoints->rbegin(); v != levelPoints->rend(); ++v)
            applyHeight(*outline, **v);
    if (levelLines)
        for (auto line = levelLines->rbegin(); line != levelLines->rend(); ++line)
            if (*line)
                for (auto v = (*line)->rbegin(); v != (*line)->rend(); ++v)
                    applyHeight(*outline, **v);
}

int Mesh::getFillKind(bool second) const {
    return fillKind(record.mesh.fillSettings[second ? 1 : 0], 257);
}

void Mesh::setFillFlags(bool on, bool second) {
    std::uint8_t* flags = record.mesh.fillSettings[second ? 1 : 0];
    flags[0] = flags[1] = flags[2] = on ? 1 : 0;
}

void Mesh::reload() {
    record = meshPart(reloadRecord(link));
}

} // namespace kestrova
