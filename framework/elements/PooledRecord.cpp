#include "elements/PooledRecord.h"

#include <vector>

namespace kestrova {

namespace {

// A few records cover the elements alive at once on one road (an element read, the element it makes,
// their nested reads); more are freed.
constexpr std::size_t kKept = 16;

struct Pool {
    std::vector<hostapi::ElementRecord*> free;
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

PooledRecord::PooledRecord() {
    if (!poolGone && !pool.free.empty()) {
        record_ = pool.free.back();
        pool.free.pop_back();
    } else {
        record_ = new hostapi::ElementRecord;
    }
}

PooledRecord::~PooledRecord() {
    if (poolGone || pool.free.size() >= kKept) {
        delete record_;
        return;
    }
    hostapi::ElementRecord& r = *record_;
    if (whole_ || !objectKind(r.header.typeID)) {
        r = hostapi::ElementRecord{};
    } else {
        r.header = hostapi::ElementHeader{};
        r.idText.clear();
        r.object = hostapi::ObjectRecord{};
    }
    pool.free.push_back(record_);
}

} // namespace kestrova
