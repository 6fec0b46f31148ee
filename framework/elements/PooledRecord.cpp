#include "elements/PooledRecord.h"

#include <vector>

namespace kestrova {

namespace {

// A few records cover the elements alive at once on one road (an element read, the element it makes,
// their nested reads); more are freed.
constexpr std::size_t kKept = 16;

struct Pool {
    std::vector<hostapi::ElementRecord*> free;
    // Blank parts copied over the used ones: a copy from memory the compiler cannot see as zeros is a
    // few vector moves, where clearing in place becomes a string store with a costly start.
    hostapi::ElementHeader blankHeader;
    hostapi::ObjectRecord blankObject;
    Pool() { free.reserve(kKept); }
    ~Pool();
};

// Records handed back after the thread's pool was destroyed are freed directly.
thread_local bool poolGone = false;
thread_local Pool pool;

Pool::~Pool() {
    poolGone = true;
    for (hostapi::ElementRecord* r : free)
        delete r;
    free.clear();
}

bool objectKind(std::int16_t type) {
    return type == hostapi::elemtype::Object || type == hostapi::elemtype::Lamp;
}

} // namespace

[[gnu::hot]] PooledRecord::PooledRecord() {
    if (!poolGone) {
        Pool& p = pool;
        if (!p.free.empty()) {
            record_ = p.free.back();
            p.free.pop_back();
            return;
        }
    }
    record_ = new hostapi::ElementRecord;
}

[[gnu::hot]] PooledRecord::~PooledRecord() {
    if (poolGone) {
        delete record_;
        return;
    }
    Pool& p = pool;
    if (p.free.size() >= kKept) {
        delete record_;
        return;
    }
    hostapi::ElementRecord& r = *record_;
    if (whole_ || !objectKind(r.header.typeID)) {
        r = hostapi::ElementRecord{};
    } else {
        r.header = p.blankHeader;
        r.idText.clear();
        r.object = p.blankObject;
    }
    p.free.push_back(record_);
}

} // namespace kestrova
