// The page flow of schedule items over a master layout of 420 x 297 mm with margins of 10, for a
// schedule of the default margins 20, gaps 40 and 30 and scale 50: rows, baselines and page breaks.
#include "data/PageFlow.h"

#include "JoineryFixture.h"
#include "elements/Object.h"
#include "model/Project.h"
#include "model/Views.h"
#include "presets/settings/NumberSettings.h"
#include "standin/ViewDrawing.h"

#include <vector>

namespace joinerytest {

namespace {

// A box of w x h with its bottom left at the origin and its insertion point drop above its bottom.
FlowBox box(double w, double h, double drop = 0.0) {
    return {Cube(0.0, 0.0, 0.0, w, h, 0.0), CadPoint(0.0, drop, 0.0)};
}

} // namespace

class PageFlowTest : public JoineryTest {
protected:
    void SetUp() override {
        JoineryTest::SetUp();
        Schedule schedule;
        frame_ = makePageFlowFrame(schedule, Cube(0, 0, 0, 420, 297, 0), Cube(10, 10, 0, 410, 287, 0));
    }
    // The planned insertion points as (x, y) pairs.
    std::vector<std::pair<double, double>> plan(const std::vector<FlowBox>& boxes, int expectedPages) const {
        const PagePlan made = planPageFlow(boxes, frame_);
        EXPECT_EQ(made.pages, expectedPages);
        std::vector<std::pair<double, double>> out;
        for (const CadPoint& p : made.insertions)
            out.emplace_back(p.x, p.y);
        return out;
    }
    static void expectNear(const std::vector<std::pair<double, double>>& got,
                           const std::vector<std::pair<double, double>>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << "item " << i;
            EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << "item " << i;
        }
    }

    PageFlowFrame frame_;
};

TEST_F(PageFlowTest, TheFrameComesFromTheMasterLayoutInPaperMillimetresScaled) {
    EXPECT_NEAR(frame_.start.x, 1.5, 1e-12);
    EXPECT_NEAR(frame_.start.y, 13.35, 1e-12);
    EXPECT_NEAR(frame_.usableWidth, 18.0, 1e-12);
    EXPECT_NEAR(frame_.usableHeight, 11.85, 1e-12);
    EXPECT_NEAR(frame_.horizontalGap, 2.0, 1e-12);
    EXPECT_NEAR(frame_.verticalGap, 1.5, 1e-12);
    EXPECT_NEAR(frame_.pageStep, 21.0, 1e-12);
}

TEST_F(PageFlowTest, RowsFillLeftToRightAndPagesToTheRight) {
    const std::vector<FlowBox> six(6, box(5, 3));
    expectNear(plan(six, 2), {{1.5, 10.35}, {8.5, 10.35}, {1.5, 5.85}, {8.5, 5.85}, {22.5, 10.35}, {29.5, 10.35}});
    EXPECT_TRUE(plan({}, 1).empty());
}

TEST_F(PageFlowTest, EdgesOfRowsAndPages) {
    // Wider than the usable width: a row alone, the next item on a new row.
    expectNear(plan({box(19, 2), box(1, 1)}, 1), {{1.5, 11.35}, {1.5, 8.85}});
    // A first row higher than the usable height stays on the first page; the next row starts a page.
    expectNear(plan({box(17, 12), box(2, 1)}, 2), {{1.5, 1.35}, {22.5, 12.35}});
    // Different heights and drops share one baseline; the row is as high as its highest item and the
    // largest drop lifts every insertion point.
    expectNear(plan({box(2, 3, 0.5), box(2, 1), box(2, 2, 0.2)}, 1), {{1.5, 10.85}, {5.5, 10.85}, {9.5, 10.85}});
    // The insertion point keeps its place in its box.
    const FlowBox shifted{Cube(1.0, -0.5, 0.0, 3.0, 1.5, 0.0), CadPoint(1.5, 0.0, 0.0)};
    expectNear(plan({shifted}, 1), {{2.0, 11.85}});
    // The item that does not join counts in the row's drop (kept as the flow gives it).
    expectNear(plan({box(10, 1), box(9, 1, 0.4)}, 1), {{1.5, 12.75}, {1.5, 10.25}});
}

} // namespace joinerytest

namespace joinerytest {

// Through the stand-in: the master layout "A3" (420 x 297 mm, margins 10), a worksheet, the page-layout
// part and a part "Item" whose objects are 5 x 3 boxes.
class PagePlacementTest : public JoineryTest {
protected:
    void SetUp() override {
        JoineryTest::SetUp();
        host_->openProject("/tmp/ruzevuv-pages.pln");
        hostapi::DatabaseInfo master;
        master.kind = hostapi::dbkind::MasterLayout;
        master.databaseGuid = kMaster;
        standin::DatabaseEntry& entry = standin::elementAreas().elements.registry().add(master);
        entry.layout.info.width = 420;
        entry.layout.info.height = 297;
        entry.layout.info.leftMargin = entry.layout.info.rightMargin = 10;
        entry.layout.info.topMargin = entry.layout.info.bottomMargin = 10;
        hostapi::DatabaseInfo sheet;
        sheet.kind = hostapi::dbkind::Worksheet;
        sheet.databaseGuid = kSheet;
        standin::elementAreas().elements.registry().add(sheet);

        standin::StoredPart item;
        item.documentName = "Item";
        item.a = 5;
        item.b = 3;
        host_->library().addPart(item);
        schedule_ = std::make_unique<Schedule>();
        worksheet_ = std::make_unique<Worksheet>(Host::instance().getProject(), Guid(kSheet));
        master_ = std::make_unique<Layout>(Host::instance().getProject(), Guid(kMaster), true);
    }
    void TearDown() override {
        worksheet_.reset();
        master_.reset();
        schedule_.reset();
        JoineryTest::TearDown();
    }
    // An "Item" object stored in the worksheet at the point, as an item with its box.
    ScheduleItem* item(double x, double y) {
        auto object = std::make_shared<Object>(String("Item"), Host::instance().getLibrary());
        object->setPosition(CadPoint(x, y, 0));
        EXPECT_TRUE(worksheet_->storeElement(*object, true, true));
        return new ScheduleItem(object, Cube(x, y, 0, x + 5, y + 3, 0), String());
    }
    static CadPoint placed(const ScheduleItem& item) {
        const std::unique_ptr<Element> stored(
            item.getObject()->getLink().getDrawing()->getElement(item.getObject()->getLink()));
        return stored ? stored->getPosition() : CadPoint(-1, -1, -1);
    }

    static constexpr hostapi::Guid kMaster{0x51, 0x1};
    static constexpr hostapi::Guid kSheet{0x52, 0x1};
    std::unique_ptr<Schedule> schedule_;
    std::unique_ptr<Worksheet> worksheet_;
    std::unique_ptr<Layout> master_;
};

TEST_F(PagePlacementTest, ThePageLayoutCarriesThePageAndTheItemsAreMovedOntoIt) {
    Cube box;
    EXPECT_FALSE(findPageLayoutBounds(*worksheet_, box));
    Object pageLayout(String(kPageLayoutPart), Host::instance().getLibrary());
    ASSERT_TRUE(placePageLayout(pageLayout, *schedule_, *worksheet_, *master_));
    ScheduleItemList items;
    for (int i = 0; i < 3; ++i)
        items.push_back(item(40.0 + i, 40.0));
    flowScheduleItems(items, pageLayout, *schedule_, *worksheet_, *master_, nullptr);

    const std::vector<std::pair<double, double>> expected = {{1.5, 10.35}, {8.5, 10.35}, {1.5, 5.85}};
    std::size_t i = 0;
    for (const ScheduleItem* it : items) {
        const CadPoint p = placed(*it);
        EXPECT_NEAR(p.x, expected[i].first, 1e-9) << i;
        EXPECT_NEAR(p.y, expected[i].second, 1e-9) << i;
        ++i;
    }
    const auto value = [&](const char* name) {
        const auto* p = standin::elementAreas().elements.parameters(pageLayout.getLinkGuid().getRecord());
        if (p)
            for (const standin::PartParameter& q : *p)
                if (q.name == name)
                    return q.value();
        return -1.0;
    };
    EXPECT_EQ(value("pageScale"), 50);
    EXPECT_EQ(value("pageWidth"), 420);
    EXPECT_EQ(value("pageHeight"), 297);
    for (const char* outer : {"outerTopMargin", "outerBottomMargin", "outerLeftMargin", "outerRightMargin"})
        EXPECT_EQ(value(outer), 10) << outer;
    for (const char* inner : {"innerTopMargin", "innerBottomMargin", "innerLeftMargin", "innerRightMargin"})
        EXPECT_EQ(value(inner), 20) << inner;
    EXPECT_EQ(value("nPages"), 1);
    // Found again by its part name among the worksheet's objects: one page at 1:50, which the worksheet
    // was zoomed to when the object was placed.
    ASSERT_TRUE(findPageLayoutBounds(*worksheet_, box));
    EXPECT_EQ(box.getMin(), CadPoint(0, 0, 0));
    EXPECT_NEAR(box.getMax().x, 21, 1e-9);
    EXPECT_NEAR(box.getMax().y, 14.85, 1e-9);
    const std::unique_ptr<Cube> zoom(worksheet_->getExtent(false));
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->getMax(), box.getMax());
    // The page-layout part is the add-on's own, with the defaults of the parameters nothing writes and
    // empty scripts.
    const standin::StoredPart* part = nullptr;
    for (std::int32_t i = 1; i <= host_->library().count(); ++i)
        if (host_->library().part(i)->documentName == kPageLayoutPart)
            part = host_->library().part(i);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->fileName, "kest_TBPageLayoutTemplate.gsm");
    EXPECT_EQ(value("innerRightMarginAct"), 10);
    EXPECT_EQ(value("boarderPen"), 1);
    const standin::PartSection* script = part->section(hostapi::fourCC("2DSC"));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->bytes, (std::vector<std::uint8_t>{0xEF, 0xBB, 0xBF, 0}));

    // The worksheet as a person sees it: the page with its two margin rectangles and the three items'
    // outlines, 800 pixels wide with a margin of 16; the page frame is drawn and an empty stretch of the
    // page stays white.
    const auto drawing = standin::drawView(*host_, standin::DatabaseRef{hostapi::dbkind::Worksheet, kSheet}, 800);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->count("BeginPolygon"), 6u);
    const standin::Raster raster = standin::rasterise(*drawing);
    const double scale = (800 - 2 * 16.5) / 21.0;
    const auto pixel = [&](double x, double y) {
        return std::pair{std::int32_t(16.5 + x * scale), std::int32_t(16.5 + (14.85 - y) * scale)};
    };
    const auto [frameX, frameY] = pixel(0, 7);
    EXPECT_TRUE(raster.isInk(frameX, frameY));
    const auto [emptyX, emptyY] = pixel(16, 3);
    EXPECT_EQ(raster.at(emptyX, emptyY), 0xFFFFFFFFu);

    // A second page widens the box.
    Int32Setting two(2);
    pageLayout.setValue(two, String("nPages"), 0, 0);
    ASSERT_TRUE(worksheet_->storeElement(pageLayout, false, true));
    ASSERT_TRUE(findPageLayoutBounds(*worksheet_, box));
    EXPECT_NEAR(box.getMax().x, 42, 1e-9);
}

} // namespace joinerytest
