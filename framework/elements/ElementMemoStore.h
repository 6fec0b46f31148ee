#pragma once
// ElementMemoStore: the store between an element's memo parts and one host memo record. It owns the
// record it writes to and, unless a user took the record away (released), disposes the record's
// parts through the host when it goes (the parameter handle with its value handles first).
#include "elements/Memo.h"
#include "hostapi/Elements.h"

namespace kestrova {

class ElementMemoStore : public MemoStore {
public:
    // Over the given record (owned from now on), or a new empty one; reads come from readRecord when
    // given (not owned), else from the record.
    explicit ElementMemoStore(hostapi::ElementMemo* record = nullptr, const hostapi::ElementMemo* readRecord = nullptr);
    ElementMemoStore(const ElementMemoStore&) = delete;
    ElementMemoStore& operator=(const ElementMemoStore&) = delete;
    ~ElementMemoStore() override;

    hostapi::ElementMemo& getTarget() { return *target; }
    const hostapi::ElementMemo& getSource() const { return *source; }
    // Hands the record over to the caller; the store then neither disposes nor frees it.
    hostapi::ElementMemo* release();
    bool isReleased() const { return released; }

    char** getParameters() const override { return source->params; }
    char*** targetParameters() override { return &target->params; }
    // The gables as a handle of GableRecords: read as a copy the store owns; a handle put into the
    // target goes into the record when the store releases it.
    char** getGables() const override;
    char*** targetGables() override { return &gablesOut; }

private:
    void flushGables();

    mutable char** gablesIn = nullptr;
    char** gablesOut = nullptr;
    hostapi::ElementMemo* target;
    const hostapi::ElementMemo* source;
    bool released = false;
};

} // namespace kestrova
