/*
 * Keeps an element's gables as a list of owned objects and converts it to and from one block of
 * consecutive host records. Access goes through loadGables, so the list is filled by readFrom
 * before it is used or changed. The methods that take a gable own it from the call on.
 */
#include "elements/GableMemo.h"

#include <memory>

#include "Src/Environment/ContainerErrors.h"
#include "Src/Environment/Memory.h"

namespace kestrova {

bool GableMemo::writeTo(MemoStore& store) {
    loadGables();
    if (gables.empty())
        return true;
    // The handle's size is the sole record of the count: readFrom divides it by the record size to
    // get the number back.
    const int bytes = int(gables.size() * sizeof(hostapi::GableRecord));
    char** handle = allocateHandle(bytes);
    auto* out = reinterpret_cast<hostapi::GableRecord*>(*handle);
    // A null entry is written as a default record, so the later gables keep their positions.
    for (std::size_t i = 0; i < gables.size(); ++i)
        out[i] = gables[i] ? gables[i]->record : hostapi::GableRecord{};
    char*** target = store.targetGables();
    freeHandle(target);
    *target = handle;
    return true;
}

[[gnu::hot]] bool GableMemo::readFrom(MemoStore& store) {
    // Stays false until the list is complete, so an exception midway leaves the memo marked as not
    // loaded.
    setLoaded(false);
    gables.deleteAll();
    gables.clear();
    if (char** handle = store.getGables()) {
        const std::size_t count = std::size_t(getHandleSize(handle)) / sizeof(hostapi::GableRecord);
        const auto* records = reinterpret_cast<const hostapi::GableRecord*>(*handle);
        gables.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            gables.push_back(new Gable(records[i]));
    }
    setLoaded(true);
    return true;
}

Gable* GableMemo::getGable(std::size_t index) {
    // The empty check comes first, so an empty list gives null for every index instead of
    // throwing.
    if (!loadGables() || gables.empty())
        return nullptr;
    if (index >= gables.size())
        throwSubscriptError();
    return gables[index];
}

std::size_t GableMemo::getGableCount() {
    loadGables();
    return gables.size();
}

void GableMemo::removeGable(std::size_t index) {
    loadGables();
    if (index < gables.size())
        delete gables.takeAt(index);
}

void GableMemo::setGable(Gable* gable, std::size_t index) {
    std::unique_ptr<Gable> taken(gable);
    loadGables();
    if (index < gables.size()) {
        delete gables[index];
        gables[index] = taken.release();
    } else {
        // Released only after push_back has succeeded; if it throws, the gable is still freed.
        gables.push_back(taken.get());
        taken.release();
    }
}

void GableMemo::insertGable(Gable* gable, std::size_t index) {
    std::unique_ptr<Gable> taken(gable);
    loadGables();
    gables.insert(gables.begin() + std::ptrdiff_t(std::min(index, gables.size())), taken.get());
    taken.release();
}

void GableMemo::addGable(Gable* gable) {
    insertGable(gable, gables.size() + 1);
}

void GableMemo::clearGables() {
    loadGables();
    gables.deleteAll();
    gables.clear();
}

} // namespace kestrova
