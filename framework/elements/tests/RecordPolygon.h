#pragma once
// A polygon memo for tests: its element record keeps the counts the memo last wrote and gives them back
// as the counts to read with.
#include "elements/PolygonMemo.h"

namespace kestrova::testing {

class RecordPolygon : public PolygonMemo {
public:
    void fetch(std::uint64_t, MemoStore*&) override {}
    PolygonCounts getSourceCounts(MemoStore&) const override { return source; }
    bool prepareStore(const PolygonCounts& written, MemoStore&) override {
        source = written;
        return true;
    }
    PolygonCounts source;
};

} // namespace kestrova::testing
