#include "elements/ElementMemoStore.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "elements/ParameterHandle.h"
#include "hostapi/Paragraph.h"
#include "model/ElementAreas.h"

namespace kestrova {

static_assert(offsetof(hostapi::ElementMemo, coords) == 0, "the coordinates are the memo record's first member");

[[gnu::hot]] ElementMemoStore::ElementMemoStore(hostapi::ElementMemo* record, const hostapi::ElementMemo* readRecord)
    : target(record ? record : new hostapi::ElementMemo), source(readRecord ? readRecord : target) {}

const hostapi::ElementMemo ElementMemoStore::kNoRecord{};

[[gnu::hot]] ElementMemoStore::~ElementMemoStore() {
    if (released || !target) // a view's record never made holds nothing
        return;
    try {
        disposeMemoRecord(*target);
    } catch (...) { // a destructor lets nothing out
    }
    delete target;
}

hostapi::ElementMemo* ElementMemoStore::release() {
    released = 1;
    return &targetRecord();
}

hostapi::CurtainWallContour* ElementMemoStore::targetCurtainWallContour() {
    hostapi::ElementMemo& record = targetRecord();
    if (!record.curtainWallContour) {
        char* block = allocatePointer(int(sizeof(hostapi::CurtainWallContour)));
        if (!block)
            throwMemoryError();
        std::memset(block, 0, sizeof(hostapi::CurtainWallContour));
        target->curtainWallContour = new (block) hostapi::CurtainWallContour;
    }
    return target->curtainWallContour;
}

[[gnu::hot]] void disposeMemoRecord(hostapi::ElementMemo& record) {
    freeParameterHandle(&record.params);
    if (hostapi::ElementServices* services = host::elements()) {
        services->disposeMemo(record);
        return;
    }
    // Without the host's element area the handles and blocks still belong to its memory manager.
    for (const hostapi::MemoHandleMember& m : hostapi::memoHandleMembers)
        freeHandle(&(record.*m.member));
    if (record.paragraphs) {
        const int count = getHandleSize(record.paragraphs) / int(sizeof(hostapi::ParagraphRecord));
        auto* paragraphs = reinterpret_cast<hostapi::ParagraphRecord*>(*record.paragraphs);
        for (int i = 0; i < count; ++i)
            for (char** block : {&paragraphs[i].tabs, &paragraphs[i].runs, &paragraphs[i].lineEnds})
                freePointer(block);
        freeHandle(&record.paragraphs);
    }
    if (hostapi::CurtainWallContour* c = record.curtainWallContour) {
        for (char*** h : {&c->coords, &c->contourEnds, &c->arcs, &c->vertexIds})
            freeHandle(h);
        char* block = reinterpret_cast<char*>(c);
        freePointer(&block);
    }
    record = hostapi::ElementMemo{};
}

} // namespace kestrova
