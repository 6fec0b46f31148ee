#include "elements/SectionLineMemo.h"

#include <cstring>

#include "Src/Environment/Memory.h"
#include "geometry/Tolerance.h"

namespace kestrova {

SectionLineMemo::SectionLineMemo(const SectionLineMemo& other)
    : Memo(other), line(other.line ? new CadPolygon(*other.line) : nullptr) {}

SectionLineMemo& SectionLineMemo::operator=(const SectionLineMemo& other) {
    if (this != &other) {
        Memo::operator=(other);
        line.reset(other.line ? new CadPolygon(*other.line) : nullptr);
    }
    return *this;
}

SectionLineMemo::~SectionLineMemo() = default;

bool SectionLineMemo::isValid() const {
    return line && line->isValid(false, kTolerance);
}

bool SectionLineMemo::load(std::uint64_t mask) {
    if (!isLoaded()) {
        MemoStore* store = nullptr;
        fetch(mask, store);
        delete store;
    }
    return isLoaded() && isValid();
}

bool SectionLineMemo::writeTo(MemoStore& store) {
    if (!isValid())
        return false;
    char*** target = store.targetSectionSegments();
    freeHandle(target);
    const int count = line->getVertexCount();
    *target = allocateHandle(count * int(sizeof(hostapi::Coord)));
    auto* coords = reinterpret_cast<hostapi::Coord*>(**target);
    for (int i = 0; i < count; ++i) {
        const PolyPoint& p = line->vertexAt(i);
        coords[i] = hostapi::Coord{p.getX(), p.getY()};
    }
    return true;
}

bool SectionLineMemo::readFrom(MemoStore& store) {
    line.reset();
    char** handle = store.getSectionSegments();
    if (!handle || !*handle)
        return false;
    const std::int32_t count = getCountRecord().coordinates;
    const std::size_t held = std::size_t(getHandleSize(handle)) / sizeof(hostapi::Coord);
    if (count < 2 || std::size_t(count) > held)
        return false;
    auto made = std::make_unique<CadPolygon>(count, 0, false);
    for (std::int32_t i = 0; i < count; ++i) {
        hostapi::Coord c;
        std::memcpy(&c, *handle + std::size_t(i) * sizeof c, sizeof c);
        made->push_back(new PolyPoint(c, 0.0, 0));
    }
    line = std::move(made);
    return true;
}

CadPolygon* SectionLineMemo::getSectionLine() {
    load(getMask());
    return line.get();
}

const CadPolygon* SectionLineMemo::getSectionLine() const {
    return const_cast<SectionLineMemo*>(this)->getSectionLine();
}

void SectionLineMemo::setSectionLine(CadPolygon* newLine) {
    if (newLine != line.get())
        line.reset(newLine);
    setLoaded(true);
}

} // namespace kestrova
