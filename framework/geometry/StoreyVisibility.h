#pragma once
// StoreyVisibility: the storeys on which an element shows: its home storey (by default the only one),
// all storeys above or below, a number of storeys above and below, with the element's relative-storey
// link and its flag. Converts to and from the host's storey-visibility and storey-link records.
#include <cstdint>

#include "hostapi/Elements.h"

namespace kestrova {

class StoreyVisibility {
public:
    StoreyVisibility() = default;
    explicit StoreyVisibility(const hostapi::StoreyVisibilityRecord& visibility,
                              const hostapi::StoreyLinkRecord& link = {})
        : onHome(visibility.showOnHome), allAbove(visibility.showAllAbove), allBelow(visibility.showAllBelow),
          countAbove(visibility.showRelAbove), countBelow(visibility.showRelBelow), relativeStorey(link.relativeStorey),
          linkFlag(link.flag) {}
    bool operator==(const StoreyVisibility&) const = default;

    hostapi::StoreyVisibilityRecord toVisibilityRecord() const {
        return hostapi::StoreyVisibilityRecord{onHome, allAbove, allBelow, countAbove, countBelow};
    }
    hostapi::StoreyLinkRecord toLinkRecord() const { return hostapi::StoreyLinkRecord{relativeStorey, linkFlag}; }

    bool onHome = true;
    bool allAbove = false;
    bool allBelow = false;
    std::int16_t countAbove = 0;
    std::int16_t countBelow = 0;
    std::int16_t relativeStorey = 0;
    bool linkFlag = false;
};

} // namespace kestrova
