/*
 * Lays a schedule's items out in rows and pages on its worksheet and records the page sizes on a
 * page-layout object. The planning is plain arithmetic: makePageFlowFrame converts paper
 * millimetres to worksheet lengths, and planPageFlow turns item boxes into target points without
 * touching a drawing. placePageLayout stores the object with its margins; flowScheduleItems then
 * builds the plan, places the items and stores the object again with its page count.
 * findPageLayoutBounds finds that object by its part name.
 */
#include "data/PageFlow.h"

#include "Src/Environment/MemoryBlock.h"
#include "elements/DrawingIterator.h"
#include "elements/Object.h"
#include "interface/ProgressWindow.h"
#include "model/Drawing.h"
#include "model/Layer.h"
#include "model/Transformation.h"
#include "model/Views.h"
#include "presets/settings/NumberSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace joinery {

using namespace kestrova;

const char* const kPageLayoutPart = "kest_TBPageLayout";

namespace {

constexpr double kTolerance = 1e-5;

double width(const Cube& box) {
    return std::fabs(box.getMax().x - box.getMin().x);
}
double height(const Cube& box) {
    return std::fabs(box.getMax().y - box.getMin().y);
}

void put(Object& object, const char* name, const Setting& value) {
    object.setValue(value, String(name), 0, 0);
}

} // namespace

PageFlowFrame makePageFlowFrame(const Schedule& schedule, const Cube& pageBox, const Cube& marginBox) {
    // At scale 50 the factor is 0.05, so a page 297 mm wide gives a pageStep of 14.85 and a margin
    // of 20 mm becomes 1.
    const double f = schedule.scale / 1000.0;
    PageFlowFrame frame;
    frame.horizontalGap = schedule.horizontalGap * f;
    frame.verticalGap = schedule.verticalGap * f;
    // The schedule's margins lie inside the master layout's margin box: 277 mm less 20 on each
    // side leaves 237, which at 0.05 is a usable width of 11.85.
    frame.usableWidth = width(marginBox) * f - (schedule.leftMargin + schedule.rightMargin) * f;
    frame.usableHeight = height(marginBox) * f - (schedule.bottomMargin + schedule.topMargin) * f;
    frame.start = CadPoint(marginBox.getMin().x * f + schedule.leftMargin * f,
                           marginBox.getMax().y * f - schedule.topMargin * f, 0.0);
    frame.pageStep = width(pageBox) * f;
    return frame;
}

PagePlan planPageFlow(const std::vector<FlowBox>& boxes, const PageFlowFrame& frame) {
    PagePlan plan;
    plan.insertions.resize(boxes.size());
    CadPoint start = frame.start;
    double used = 0.0;
    bool firstRow = true;
    std::size_t next = 0;
    while (next < boxes.size()) {
        // The row: the items that keep it narrower than the usable width, at least one.
        const std::size_t first = next;
        double rowWidth = 0.0, rowHeight = 0.0, drop = 0.0;
        while (next < boxes.size()) {
            const FlowBox& item = boxes[next];
            drop = std::max(drop, item.insertion.y - item.bounds.getMin().y);
            const double grown =
                next == first ? width(item.bounds) : rowWidth + frame.horizontalGap + width(item.bounds);
            // With a usable width of 10, a gap of 1 and items 4 wide, the row grows to 4, 9 and
            // 14, so the third item is left for the next row. A row exactly as wide as the usable
            // width counts as not fitting.
            const bool fits = frame.usableWidth - grown > kTolerance;
            if (!fits && next != first)
                break;
            rowWidth = grown;
            rowHeight = std::max(rowHeight, height(item.bounds));
            ++next;
            // An item too wide even on its own has been taken by now, so the outer loop advances;
            // the row closes behind it.
            if (!fits)
                break;
        }
        used += rowHeight;
        // used holds the heights and gaps of the page so far. With a usable height of 10, rows 4
        // high and a gap of 1, it reaches 4, 9 and 14, so the third row opens page 2 and used
        // restarts at 4. An exact fit stays on the page.
        if (used - frame.usableHeight > kTolerance && !firstRow) {
            ++plan.pages;
            start.x += frame.pageStep;
            used = rowHeight;
        }
        firstRow = false;
        const double baseline = start.y - used + drop;
        double cursor = start.x;
        for (std::size_t i = first; i < next; ++i) {
            const FlowBox& item = boxes[i];
            // Adds the insertion point's distance from the box's left edge, so that the box and
            // not the insertion point starts at the cursor.
            plan.insertions[i] = CadPoint(cursor + (item.insertion.x - item.bounds.getMin().x), baseline, 0.0);
            cursor += width(item.bounds) + frame.horizontalGap;
        }
        used += frame.verticalGap;
    }
    return plan;
}

bool placePageLayout(Object& pageLayout, const Schedule& schedule, Drawing& worksheet, Layout& master) {
    pageLayout.setLayer(schedule.getObjectLayer());
    const Cube page = master.getPaperBox();
    const Cube margins = master.getPrintableBox();
    // The object's values stay in paper millimetres, unlike those of the frame.
    put(pageLayout, "pageScale", Int32Setting(schedule.scale));
    put(pageLayout, "pageWidth", RealSetting(width(page)));
    put(pageLayout, "pageHeight", RealSetting(height(page)));
    put(pageLayout, "outerRightMargin", RealSetting(std::fabs(page.getMax().x - margins.getMax().x)));
    put(pageLayout, "outerTopMargin", RealSetting(std::fabs(page.getMax().y - margins.getMax().y)));
    // Taken directly as coordinates, so this and the bottom margin rely on a page box that starts
    // at 0, 0.
    put(pageLayout, "outerLeftMargin", RealSetting(margins.getMin().x));
    put(pageLayout, "outerBottomMargin", RealSetting(margins.getMin().y));
    put(pageLayout, "innerTopMargin", RealSetting(schedule.topMargin));
    put(pageLayout, "innerBottomMargin", RealSetting(schedule.bottomMargin));
    put(pageLayout, "innerLeftMargin", RealSetting(schedule.leftMargin));
    put(pageLayout, "innerRightMargin", RealSetting(schedule.rightMargin));
    pageLayout.setUserData(new MemoryBlock(4));
    if (!worksheet.storeElement(pageLayout, false, true))
        return false;
    if (const std::unique_ptr<Cube> box(pageLayout.getBounds(false)); box)
        worksheet.zoomTo(*box);
    return true;
}

void flowScheduleItems(ScheduleItemList& items, Object& pageLayout, const Schedule& schedule, Drawing& worksheet,
                       Layout& master, ProgressWindow* progress) {
    std::vector<FlowBox> boxes;
    boxes.reserve(items.size());
    for (const ScheduleItem* item : items)
        boxes.push_back({item->bounds, item->getObject()->getPosition()});
    const PagePlan plan =
        planPageFlow(boxes, makePageFlowFrame(schedule, master.getPaperBox(), master.getPrintableBox()));
    std::size_t i = 0;
    for (ScheduleItem* item : items) {
        // Ends the placing but not the function: "nPages" below still states the pages of the
        // whole plan.
        if (progress && progress->isCancelled())
            break;
        const std::shared_ptr<Object> object = item->getObject();
        const CadPoint from = boxes[i].insertion;
        const CadPoint to = plan.insertions[i];
        worksheet.copyElement(*object, MoveTransform(CadPoint(to.x - from.x, to.y - from.y, 0.0), from));
        if (progress)
            progress->step();
        ++i;
    }
    put(pageLayout, "nPages", Int32Setting(plan.pages));
    worksheet.storeElement(pageLayout, false, true);
}

bool findPageLayoutBounds(Drawing& worksheet, Cube& box) {
    const Drawing::Filter objects(element_id(std::uint8_t(hostapi::elemtype::Object)), false, false, false);
    for (auto it = worksheet.makeIterator(objects, false); Element* element = it.get(); it.advance(true)) {
        auto* object = dynamic_cast<Object*>(element);
        if (!object || object->getPartName() != String(kPageLayoutPart))
            continue;
        // A page-layout object without bounds is passed over and the search goes on.
        if (const std::unique_ptr<Cube> bounds(object->getBounds(false)); bounds) {
            box = *bounds;
            return true;
        }
    }
    return false;
}

} // namespace joinery
