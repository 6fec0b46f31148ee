// Arbitrary item boxes, drops, margins, gaps and scales through the flow of schedule objects over the
// pages of a master layout: no hang, "nPages" at least 1, and every item moved once, to its planned place.
#include "ScheduleFuzz.h"
#include "data/PageFlow.h"

#include "elements/Object.h"
#include "model/Views.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using schedulefuzz::Guid;
using schedulefuzz::String;
using standin::PartParameter;

// The same Guid registers the master layout and then opens it as a kestrova::Layout, so the two
// uses in pages() must stay equal.
constexpr hostapi::Guid kMaster{0x5346, 2};

struct Pages {
    schedulefuzz::Project& project;
    std::unique_ptr<kestrova::Layout> master;
};

// Built on the first call and reused by all later inputs, so an input may change only the
// schedule's scale, margins and gaps and what lies on the worksheet, not the paper or the library
// parts.
Pages& pages() {
    static auto* made = [] {
        // Never destroyed: the host it holds outlives every static of the framework.
        schedulefuzz::Project& p = *new schedulefuzz::Project;
        // The layout has to be in the registry before the kestrova::Layout below is made from its
        // Guid. A sheet of 420 by 297 with margins of 10 leaves 400 by 277 between them.
        hostapi::DatabaseInfo info;
        info.kind = hostapi::dbkind::MasterLayout;
        info.databaseGuid = kMaster;
        standin::DatabaseEntry& entry = standin::elementAreas().elements.registry().add(info);
        entry.layout.info.width = 420;
        entry.layout.info.height = 297;
        entry.layout.info.leftMargin = entry.layout.info.rightMargin = 10;
        entry.layout.info.topMargin = entry.layout.info.bottomMargin = 10;
        // "nPages" starts at 0, a value the final check refuses, so an input passes only if the
        // code under test has written the parameter.
        standin::StoredPart layout;
        layout.documentName = joinery::kPageLayoutPart;
        layout.parameters = {PartParameter::number("pageScale", hostapi::paramtypeid::Integer, 1),
                             PartParameter::number("nPages", hostapi::paramtypeid::Integer, 0)};
        p.library().addPart(layout);
        standin::StoredPart item;
        item.documentName = "Item";
        p.library().addPart(item);
        return new Pages{p, std::make_unique<kestrova::Layout>(kestrova::Host::instance().getProject(),
                                                               kestrova::Guid(kMaster), true)};
    }();
    return *made;
}

// Reads the stored element's parameters through its link, not the object in memory. The answer is
// -1 when the element or the parameter is not found, which fails the "at least 1" check as well.
double nPagesOf(const kestrova::Object& page) {
    if (const auto* ps = standin::elementAreas().elements.parameters(page.getLinkGuid().getRecord()))
        for (const PartParameter& p : *ps)
            if (p.name == "nPages")
                return p.value();
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Pages& fixture = pages();
    kestrova::Worksheet& sheet = *fixture.project.worksheet;
    schedulefuzz::Bytes in(data, size);
    joinery::Schedule& schedule = schedulefuzz::schedule();
    // The remainder keeps the scale in 1 to 200, never 0: a byte of 199 gives 200, and a byte of
    // 200 gives 1 again.
    schedule.scale = std::uint16_t(1 + in.next() % 200);
    schedule.leftMargin = in.number();
    schedule.topMargin = in.number();
    schedule.horizontalGap = in.number();
    schedule.verticalGap = in.number();

    kestrova::Object pageLayout(String(joinery::kPageLayoutPart), kestrova::Host::instance().getLibrary());
    if (!joinery::placePageLayout(pageLayout, schedule, sheet, *fixture.master))
        std::abort();
    joinery::ScheduleItemList items;
    std::vector<joinery::FlowBox> boxes;
    // From 0 to 11 items. With none at all, the page count must still be at least 1.
    const int count = in.next() % 12;
    for (int i = 0; i < count; ++i) {
        const double width = std::fabs(in.number()), height = std::fabs(in.number());
        // The drop is how far the insertion point lies above the bottom edge of the box. Adding 1
        // keeps the divisor above zero for a flat item and lets the point pass the top edge: with
        // height 5, a drop of 5.5 puts the point at y 105.5 while the box spans 100 to 105.
        const double drop = std::fmod(std::fabs(in.number()), height + 1.0);
        auto object = std::make_shared<kestrova::Object>(String("Item"), kestrova::Host::instance().getLibrary());
        const kestrova::CadPoint at(100.0 + i, 100.0 + drop, 0.0);
        object->setPosition(at);
        // Stored before it is flowed, because the check at the end fetches the element from the
        // sheet by its link.
        if (!sheet.storeElement(*object, true, true))
            std::abort();
        const kestrova::Cube box(at.x, at.y - drop, 0, at.x + width, at.y - drop + height, 0);
        items.push_back(new joinery::ScheduleItem(object, box, String()));
        // Pushed in step with items, since plan.insertions is later matched to the items by
        // position alone.
        boxes.push_back({box, at});
    }
    joinery::flowScheduleItems(items, pageLayout, schedule, sheet, *fixture.master, nullptr);

    // The expected places come from the boxes as noted before the flow moved anything, with the
    // same schedule and the same paper and printable boxes.
    const joinery::PagePlan plan = joinery::planPageFlow(
        boxes, joinery::makePageFlowFrame(schedule, fixture.master->getPaperBox(), fixture.master->getPrintableBox()));
    if (nPagesOf(pageLayout) < 1 || plan.pages < 1 || nPagesOf(pageLayout) != plan.pages) {
        std::fprintf(stderr, "nPages %g, planned %d\n", nPagesOf(pageLayout), plan.pages);
        std::abort();
    }
    std::size_t i = 0;
    for (const joinery::ScheduleItem* item : items) {
        const std::unique_ptr<kestrova::Element> stored(sheet.getElement(item->getObject()->getLink()));
        const kestrova::CadPoint to = plan.insertions[i++];
        // The tolerance grows with the coordinate, as extreme input makes large ones: 1e-6 at 0,
        // about 0.001 at 1000.
        if (!stored || std::fabs(stored->getPosition().x - to.x) > 1e-6 * (1 + std::fabs(to.x)) ||
            std::fabs(stored->getPosition().y - to.y) > 1e-6 * (1 + std::fabs(to.y))) {
            std::fprintf(stderr, "item %zu is not where the plan puts it\n", i - 1);
            std::abort();
        }
    }
    // The worksheet is shared by all inputs, so this input's elements must not stay for the next.
    schedulefuzz::clear(sheet);
    return 0;
}
