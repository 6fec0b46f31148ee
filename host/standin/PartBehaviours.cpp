// The stand-in's named part behaviours: what a project file's library part names in "behaviour", run for
// the part's placed elements at 'RPAS' in place of the part's script (the stand-in runs no GDL).
#include "standin/LibraryParts.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace standin {

namespace {

const PartParameter* findParameter(const std::vector<PartParameter>& parameters, const char* name) {
    for (const PartParameter& p : parameters)
        if (strcasecmp(p.name.c_str(), name) == 0)
            return &p;
    return nullptr;
}

double numberOf(const std::vector<PartParameter>& parameters, const char* name, double fallback) {
    const PartParameter* p = findParameter(parameters, name);
    return p && !p->values.empty() ? p->values.front() : fallback;
}

// The keynote schedule's layout: with "scheduleIsSplit" its rows ("noteGuid") stand in columns of
// ⌊columnLengthReal / 0.005 + 1e-6⌋ rows (at least one), 0.06 m wide each, 0.005 m a row; without it the
// schedule is A × B. Either box hangs from the position, its top-left corner.
void keynoteSchedule(std::vector<PartParameter>& parameters, PlacedElementRun& run) {
    constexpr double kColumnWidth = 0.06;
    constexpr double kRowHeight = 0.005;
    double width = numberOf(parameters, "A", 0);
    double height = numberOf(parameters, "B", 0);
    if (numberOf(parameters, "scheduleIsSplit", 0) != 0) {
        const double length = numberOf(parameters, "columnLengthReal", 0);
        const auto perColumn = std::max<long>(1, long(std::floor(length / kRowHeight + 1e-6)));
        const PartParameter* guids = findParameter(parameters, "noteGuid");
        const long rows = guids ? guids->rows : 0;
        const long columns = (rows + perColumn - 1) / perColumn;
        width = double(columns) * kColumnWidth;
        height = double(std::min(rows, perColumn)) * kRowHeight;
    }
    run.planBox = hostapi::Box{run.position.x, run.position.y - height, run.position.x + width, run.position.y};
}

} // namespace

PlacedBehaviour LibraryParts::namedBehaviour(const std::string& name) {
    if (name == "keynoteSchedule")
        return &keynoteSchedule;
    return nullptr;
}

} // namespace standin
