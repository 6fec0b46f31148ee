#pragma once
// SectionLineMemo: the section line of a section or elevation marker, an open polyline of plan points
// without arcs, moved through the memo record's section-line handle (a host coordinate per point).
// How many points the handle holds is the owner's record's point count (getCountRecord).
#include <cstdint>
#include <memory>

#include "elements/Memo.h"
#include "elements/PolygonMemo.h"
#include "geometry/CadPolygon.h"

namespace kestrova {

class SectionLineMemo : public Memo {
public:
    SectionLineMemo() = default;
    SectionLineMemo(const SectionLineMemo& other);
    SectionLineMemo& operator=(const SectionLineMemo& other);
    ~SectionLineMemo() override;

    void mergeChanges(const Memo&, const Memo&) override {}
    // A line is held and it has at least two points.
    bool isValid() const override;
    // Fetches only a line not loaded yet, so that a line the program gave is not read over.
    bool load(std::uint64_t mask) override;
    // The points, in order, in a new section-line handle; false for a line that is not valid.
    bool writeTo(MemoStore& store) override;
    // The line of the store's handle. False, with no line, without a handle, for fewer than two points
    // and when the count names more points than the handle holds.
    bool readFrom(MemoStore& store) override;

    // The line, loaded first (null when there is none); the memo keeps it.
    virtual CadPolygon* getSectionLine();
    virtual const CadPolygon* getSectionLine() const;
    // Takes the line (null for none); the memo counts as loaded.
    virtual void setSectionLine(CadPolygon* line);
    virtual std::uint64_t getMask() const { return hostapi::memomask::Polygon; }
    // The owner's polygon counts; the first is the line's point count.
    virtual PolygonCounts getCountRecord() const = 0;

protected:
    std::unique_ptr<CadPolygon> line;
};

} // namespace kestrova
