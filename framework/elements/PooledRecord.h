#pragma once
// A host element record taken from a per-thread pool of records kept at their defaults. Making a
// whole record (some 4.7 KB, most of it the parts of other element kinds) and destroying it again
// for every element read or object made costs more than the read itself; a pooled record is reset
// only in what its use wrote. Handing it back resets its header, its ID text and its object part,
// the parts an object's or lamp's record carries; a record of any other type, or one marked whole
// (written as a whole, or reached through an accessor that may write any part), is reset entirely.
#include "hostapi/Elements.h"

namespace kestrova {

class PooledRecord {
public:
    PooledRecord();
    ~PooledRecord();
    PooledRecord(const PooledRecord&) = delete;
    PooledRecord& operator=(const PooledRecord&) = delete;

    hostapi::ElementRecord& get() const { return *record_; }
    // Any part may have been written: the record is reset entirely when handed back.
    void markWhole() { whole_ = true; }
    bool isWhole() const { return whole_; }

private:
    hostapi::ElementRecord* record_;
    bool whole_ = false;
};

} // namespace kestrova
