#pragma once
// The pages of a schedule's worksheet: one page-layout object ("kest_TBPageLayout") carries the master
// layout's page size and margins and the schedule's inner margins, and the schedule items flow into
// rows from the top left of the first page, a row that no longer fits starting the next page to the
// right. Paper millimetres become worksheet lengths by the factor "scale" / 1000.
#include "data/Collation.h"

#include "geometry/CadPoint.h"
#include "geometry/Cube.h"

#include <vector>

namespace kestrova {
class Drawing;
class Layout;
class Object;
class ProgressWindow;
} // namespace kestrova

namespace joinery {

extern const char* const kPageLayoutPart;

// Where rows start and how much room they have, in worksheet lengths.
struct PageFlowFrame {
    kestrova::CadPoint start; // the top left of the first page's usable area
    double usableWidth = 0.0;
    double usableHeight = 0.0;
    double horizontalGap = 0.0;
    double verticalGap = 0.0;
    double pageStep = 0.0; // the scaled page width: the next page lies that far to the right
};

// From the master layout's page box and margin box (paper millimetres) and the schedule's margins,
// gaps and scale.
PageFlowFrame makePageFlowFrame(const Schedule& schedule, const kestrova::Cube& pageBox,
                                const kestrova::Cube& marginBox);

// One item to flow: its bounds and its object's insertion point.
struct FlowBox {
    kestrova::Cube bounds;
    kestrova::CadPoint insertion;
};

struct PagePlan {
    std::vector<kestrova::CadPoint> insertions; // where each item's insertion point goes, in item order
    int pages = 1;
};

// Rows filled in order: an item joins while the row stays narrower than the usable width (the first of
// a row always joins); a row's insertion points share one line, the lowest box bottom on the row's
// bottom; a row past the usable height starts a new page unless it is the first row.
PagePlan planPageFlow(const std::vector<FlowBox>& boxes, const PageFlowFrame& frame);

// Writes the page values onto the object, puts it on the schedule's layer and into the worksheet, and
// zooms the worksheet to it; false when it could not be written.
bool placePageLayout(kestrova::Object& pageLayout, const Schedule& schedule, kestrova::Drawing& worksheet,
                     kestrova::Layout& master);
// Moves the items' objects as planned (until the progress is cancelled), writes "nPages" and stores the
// page-layout object again.
void flowScheduleItems(ScheduleItemList& items, kestrova::Object& pageLayout, const Schedule& schedule,
                       kestrova::Drawing& worksheet, kestrova::Layout& master, kestrova::ProgressWindow* progress);
// The box of the worksheet's first page-layout object that has one; false when there is none.
bool findPageLayoutBounds(kestrova::Drawing& worksheet, kestrova::Cube& box);

} // namespace joinery
