// Keynote schedules made, split over layouts, updated and added to through the stand-in host, as a person
// chooses the Vurovuza menu's schedule commands with the schedule dialogs played by scripts.
#include "ScheduleFixture.h"

#include "exchange/ScheduleAttachment.h"
#include "exchange/ScheduleDialogs.h"
#include "exchange/Scheduler.h"

#include "hostapi/Guid.h"

namespace keynotestest {
namespace {

using Kind = standin::DialogAction::Kind;

// Each helper lays down a dialog script before choosing the menu item, because the script must be
// waiting when the command opens its dialog. A test then reads the outcome back from the host's
// stored elements, parameters and user data through schedulesOn and parameter, so it checks what
// was placed and not what the dialog showed. The schedule goes on the current layout, so SetUp
// makes Sheet A current after the base fixture has built the project.
class SchedulerTest : public ScheduleTest {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        makeCurrent(kSheetA);
    }

    // "Create Schedule..." with the dialog choosing the criteria item and, when fit, ticking the fit.
    void create(std::int16_t criteriaItem = 10, bool fit = true, std::vector<standin::DialogAction> more = {}) {
        // The actions are played in this order: the criteria first, then the fit tick, then
        // whatever the test adds, and Ok last because it ends the dialog.
        std::vector<standin::DialogAction> actions{{Kind::ChooseRadio, criteriaItem}};
        if (fit)
            actions.push_back({Kind::Toggle, 6});
        actions.insert(actions.end(), more.begin(), more.end());
        actions.push_back({Kind::Ok});
        dialogs().script(standin::DialogScript{ScheduleCreateDialog::ResourceId, {}, actions});
        EXPECT_EQ(host_->chooseMenuItem("Create Schedule..."), 0);
    }
    // Works as create does, with the update dialog and its target radio button. The check on the
    // result does not stop the test, so a refused command also shows up in the assertions that
    // follow.
    void update(std::int16_t targetItem = 4) {
        dialogs().script(
            standin::DialogScript{ScheduleUpdateDialog::ResourceId, {}, {{Kind::ChooseRadio, targetItem}, {Kind::Ok}}});
        EXPECT_EQ(host_->chooseMenuItem("Update Schedules..."), 0);
    }
    std::vector<std::string> undoNames() const {
        std::vector<std::string> names;
        for (const standin::UndoStep& step : host_->undoSteps())
            names.push_back(step.name);
        return names;
    }
    // The noteKey rows of the one schedule on a layout; empty when it has none.
    std::vector<std::string> rows(const hostapi::Guid& layout) {
        // A layout with more than one schedule is reported, yet the first one is still read. A
        // schedule without "noteKey" gives an empty list as well, so an empty result alone does
        // not prove that the layout has no schedule.
        const std::vector<hostapi::Guid> schedules = schedulesOn(layout);
        EXPECT_LE(schedules.size(), 1u);
        if (schedules.empty())
            return {};
        const standin::PartParameter* keys = parameter(schedules.front(), "noteKey");
        return keys ? column0(*keys) : std::vector<std::string>{};
    }
    // A missing parameter gives -1, which no test here expects as a value. A layout without a
    // schedule makes at(0) throw, so call this only where one has been placed.
    double number(const hostapi::Guid& layout, const char* name) {
        const standin::PartParameter* p = parameter(schedulesOn(layout).at(0), name);
        return p ? p->value() : -1;
    }
    // Gives the user data of the first schedule as text. A failed read gives an empty string,
    // which differs from the attachment of an unsplit schedule: that one still has its outer
    // element.
    std::string attachmentText(const hostapi::Guid& layout) {
        hostapi::UserData data;
        if (elements().getUserData(schedulesOn(layout).at(0), data) != 0)
            return std::string();
        return std::string(data.data.begin(), data.data.end());
    }
    // Lists a category and its numbered keynotes: names("A", 1, 9) is "A", "A.1" to "A.9", ten
    // rows. With withTop false the category row is left out, so names("A", 6, 9, false) is "A.6"
    // to "A.9".
    static std::vector<std::string> names(const char* top, int from, int to, bool withTop = true) {
        std::vector<std::string> out;
        if (withTop)
            out.push_back(top);
        for (int i = from; i <= to; ++i)
            out.push_back(std::string(top) + "." + std::to_string(i));
        return out;
    }
    static std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    // Gives one link as it stands in the stored attachment. The tests compare whole attachments,
    // so element order and spelling here must follow what the scheduler writes.
    static std::string linkText(const hostapi::Guid& layout) {
        return "<linkedLayout><type>5</type><uniqueID>" + hostapi::guidToText(layout) + "</uniqueID></linkedLayout>";
    }
};

// The database has 40 keynotes, four categories with nine keynotes each. The first page holds 10 +
// 10 + 4 = 24 rows and breaks inside "C"; the second repeats the "C" row above "C.4", which gives
// 7 + 10 = 17 rows. That is 41 rows for 40 keynotes.
TEST_F(SchedulerTest, ASchedulFittedToItsLayoutContinuesOnALayoutFromThePool) {
    create();
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Create Schedule"});
    EXPECT_EQ(book(), (std::vector<std::string>{"Sheet A", "Sheet A-1", "Sheet B"}));
    const hostapi::Guid continued = layoutNamed("Sheet A-1");
    ASSERT_FALSE(continued.isNull());
    EXPECT_EQ(databaseNames().size(), 3u) << "the pool's other layouts are gone";

    EXPECT_EQ(rows(kSheetA), joined({names("A", 1, 9), names("B", 1, 9), names("C", 1, 3)}));
    EXPECT_EQ(number(kSheetA, "isFirstPage"), 1);
    EXPECT_EQ(number(kSheetA, "isLastPage"), 0);
    EXPECT_EQ(number(kSheetA, "scheduleIsSplit"), 1);
    EXPECT_NEAR(number(kSheetA, "A"), 0.13, 1e-9);
    EXPECT_NEAR(number(kSheetA, "B"), 0.06, 1e-9);
    EXPECT_NEAR(number(kSheetA, "columnLengthReal"), 0.06, 1e-9);
    EXPECT_EQ(number(kSheetA, "scheduleAnchor"), 1);
    EXPECT_EQ(number(kSheetA, "updateSettings"), 1);
    const standin::PartParameter* levels = parameter(schedulesOn(kSheetA).at(0), "noteLevel");
    const standin::PartParameter* leaves = parameter(schedulesOn(kSheetA).at(0), "noteIsLeaf");
    ASSERT_TRUE(levels && leaves);
    // Row 0 is the category "A" at level 1 and not a leaf, row 1 is "A.1" at level 2 and a leaf.
    // Both arrays run in step with the noteKey rows.
    EXPECT_EQ(std::vector<double>(levels->values.begin(), levels->values.begin() + 2), (std::vector<double>{1, 2}));
    EXPECT_EQ(std::vector<double>(leaves->values.begin(), leaves->values.begin() + 2), (std::vector<double>{0, 1}));
    const hostapi::ElementRecord* first = elements().stored(schedulesOn(kSheetA).at(0));
    EXPECT_NEAR(first->object.position.x, 0, 1e-9);
    EXPECT_NEAR(first->object.position.y, 0.06, 1e-9);
    EXPECT_EQ(attachmentText(kSheetA),
              "<scheduleAttachment><isFirstPage>1</isFirstPage>" + linkText(continued) + "</scheduleAttachment>");

    EXPECT_EQ(rows(continued), joined({names("C", 4, 9), names("D", 1, 9)}));
    EXPECT_EQ(number(continued, "isFirstPage"), 0);
    EXPECT_EQ(number(continued, "isLastPage"), 1);
    // The continued page links back to the first and has no isFirstPage element, whereas the first
    // page carries both that mark and the link forward.
    EXPECT_EQ(attachmentText(continued), "<scheduleAttachment>" + linkText(kSheetA) + "</scheduleAttachment>");
}

TEST_F(SchedulerTest, UpdatesReuseTheLinkedLayoutsAndReplaceOnesTheUserDeleted) {
    create();
    const hostapi::Guid continued = layoutNamed("Sheet A-1");
    std::vector<TaggedIndex> removed;
    // Keys 21 to 40 are the categories "C" and "D" with their keynotes. Each record is fetched
    // before it is removed, since afterwards the database could no longer find it, and is held so
    // that it can go back under the same key.
    for (int n = 21; n <= 40; ++n)
        removed.push_back(key(n));
    auto kept = std::make_shared<std::vector<std::shared_ptr<Keynote>>>();
    for (const TaggedIndex& k : removed) {
        kept->push_back(db()->findRecord(k, false));
        db()->removeRecord(k);
    }
    // The 20 keynotes left fit on Sheet A, which takes 24 rows. The continued layout loses its
    // schedule but stays in the book and in the attachment, ready for a later update to use again.
    update();
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Create Schedule", "Create Schedule"}));
    EXPECT_EQ(rows(kSheetA), joined({names("A", 1, 9), names("B", 1, 9)}));
    EXPECT_EQ(number(kSheetA, "isLastPage"), 1);
    EXPECT_TRUE(schedulesOn(continued).empty());
    EXPECT_NE(attachmentText(kSheetA).find(linkText(continued)), std::string::npos);
    EXPECT_EQ(databaseNames().size(), 3u);

    for (std::size_t i = 0; i < removed.size(); ++i)
        db()->getRecords().put(removed[i], kept->at(i));
    // Now the link names a layout that is gone. The update has to make another one under the same
    // name, with a new Guid, and the attachment must name the new one alone.
    ASSERT_TRUE(Host::instance().getProject()->deleteLayout(Guid(continued)));
    update();
    const hostapi::Guid again = layoutNamed("Sheet A-1");
    ASSERT_FALSE(again.isNull());
    EXPECT_NE(again, continued);
    EXPECT_EQ(rows(again), joined({names("C", 4, 9), names("D", 1, 9)}));
    EXPECT_EQ(attachmentText(kSheetA),
              "<scheduleAttachment><isFirstPage>1</isFirstPage>" + linkText(again) + "</scheduleAttachment>");
    update();
    EXPECT_EQ(databaseNames().size(), 3u) << "a second update makes no layout";
}

// Without the fit there is no page break, so no category row is repeated and the count is exactly
// 40. The one schedule is both first and last page, while its attachment stays empty: neither the
// first page mark nor a link is written.
TEST_F(SchedulerTest, WithoutFitOneScheduleHoldsEveryRow) {
    create(10, false);
    EXPECT_EQ(rows(kSheetA).size(), 40u);
    EXPECT_EQ(number(kSheetA, "isFirstPage"), 1);
    EXPECT_EQ(number(kSheetA, "isLastPage"), 1);
    EXPECT_EQ(number(kSheetA, "scheduleIsSplit"), 0);
    EXPECT_EQ(attachmentText(kSheetA), "<scheduleAttachment></scheduleAttachment>");
    EXPECT_EQ(databaseNames().size(), 2u) << "no pool layout was made";
}

TEST_F(SchedulerTest, PagesStartAtThePrintableBoxAndTakeSixteenKeysWhenNoneFits) {
    struct Case {
        double width, height, margin;
        double x, y;
        std::vector<std::size_t> pages;
    };
    // In the second case no run fits, so each page takes 16 keynotes at most. Page one is "A" to
    // "B.5", 16 rows. Page two is the repeated "B" and 16 more, "B.6" to "D.1". Page three is the
    // repeated "D" and the last eight, "D.2" to "D.9".
    for (const Case& c : {Case{150, 80, 10, 0.01, 0.07, {24, 17}}, Case{50, 60, 0, 0, 0.06, {16, 16 + 1, 8 + 1}}}) {
        SetUp();
        // The expected position is the upper left corner of the printable box, at a thousandth of
        // the paper's units: 150 by 80 with a margin of 10 gives x = 10 / 1000 = 0.01 and y = (80
        // - 10) / 1000 = 0.07.
        setAllPapers(c.width, c.height, c.margin);
        makeCurrent(kSheetA);
        create();
        const hostapi::ElementRecord* first = elements().stored(schedulesOn(kSheetA).at(0));
        EXPECT_NEAR(first->object.position.x, c.x, 1e-9) << c.width;
        EXPECT_NEAR(first->object.position.y, c.y, 1e-9) << c.width;
        std::vector<std::size_t> pages{rows(kSheetA).size()};
        for (int k = 1; k < int(c.pages.size()); ++k)
            pages.push_back(rows(layoutNamed("Sheet A-" + std::to_string(k))).size());
        EXPECT_EQ(pages, c.pages) << c.width;
        TearDown();
    }
}

TEST_F(SchedulerTest, TheLayoutsExtentIsItsPrintableBoxAndThePlansIsItsElements) {
    setAllPapers(150, 80, 10);
    Layout* sheet = layout(kSheetA);
    ASSERT_NE(sheet, nullptr);
    const std::unique_ptr<Cube> extent(sheet->getExtent(true));
    ASSERT_NE(extent, nullptr);
    // The layout's extent stays in paper units: the margin of 10 is taken off each side, so 150 by
    // 80 becomes 10 to 140 and 10 to 70. The plan's extent below comes from its one wall and has
    // no height, since the wall runs along y = 0.
    EXPECT_EQ(*extent, Cube(10, 10, 0, 140, 70, 0));
    hostapi::ElementRecord wall;
    wall.header.typeID = hostapi::elemtype::Wall;
    wall.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    wall.wall.end = {4, 0};
    elements().addElement(wall);
    const std::unique_ptr<Cube> plan(Host::instance().getProject()->getPlan()->getExtent(true));
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(*plan, Cube(0, 0, 0, 4, 0, 0));
}

// A page of this paper takes six rows, and one run gets three more layouts. Sheet A places six
// keynotes; each later page here starts with a repeated category row and places five. That is 6 +
// 3 * 5 = 21 placed and 19 left out of 40.
TEST_F(SchedulerTest, ADryPoolLinksThePagesPlacedAndSaysWhatWasLeftOut) {
    setAllPapers(70, 30);
    create();
    const std::vector<hostapi::Guid> pages{layoutNamed("Sheet A-1"), layoutNamed("Sheet A-2"),
                                           layoutNamed("Sheet A-3")};
    for (const hostapi::Guid& g : pages)
        ASSERT_FALSE(g.isNull());
    EXPECT_EQ(rows(kSheetA), names("A", 1, 5));
    EXPECT_EQ(rows(pages[0]), joined({{"A"}, names("A", 6, 9, false), {"B"}}));
    EXPECT_EQ(attachmentText(kSheetA), "<scheduleAttachment><isFirstPage>1</isFirstPage>" + linkText(pages[0]) +
                                           linkText(pages[1]) + linkText(pages[2]) + "</scheduleAttachment>");
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_NE(host_->alerts().back().largeText.find("19 keynotes were left out"), std::string::npos);

    // The update keeps the three linked pages and gets three more layouts, so 21 + 3 * 5 = 36
    // keynotes are placed and 4 are left out. The attachment of the first run is what lets it
    // carry on after "Sheet A-3".
    update();
    ASSERT_FALSE(layoutNamed("Sheet A-6").isNull());
    EXPECT_EQ(databaseNames().size(), 2u + 6u);
    ASSERT_EQ(host_->alerts().size(), 2u);
    EXPECT_NE(host_->alerts().back().largeText.find("4 keynotes were left out"), std::string::npos);
}

TEST_F(SchedulerTest, OnlyTheFirstScheduleOfALayoutIsUpdated) {
    create(10, false);
    const hostapi::Guid first = schedulesOn(kSheetA).at(0);
    // A second schedule on the layout, a copy of the first with its 40 rows.
    hostapi::ElementRecord r = *elements().stored(first);
    // The copy must not keep the first schedule's Guid, or the two could not be told apart. The
    // parameters are not part of the record and have to be copied on their own.
    r.header.guid = {};
    const hostapi::Guid second = elements().addElement(r);
    *elements().parameters(second) = *elements().parameters(first);
    for (int n = 21; n <= 40; ++n)
        db()->removeRecord(key(n));
    update(5);
    EXPECT_EQ(column0(*parameter(first, "noteKey")), joined({names("A", 1, 9), names("B", 1, 9)}));
    EXPECT_EQ(column0(*parameter(second, "noteKey")).size(), 40u);
}

// The page search against runs that fit up to a width: it must find the longest whatever the guess, and
// probe only runs from first to count.
TEST(PageEndTest, TheLongestRunThatFitsWhateverTheGuess) {
    // Ends are exclusive, so a result equal to first means that nothing fits. {10, 40, 5, 9, 10}
    // is that case, with a guess below first as well. {24, 40, 24, 60, 40} fits past the end and
    // must stop at count, and {5, 5, 16, 30, 5} is an empty range.
    struct Case {
        std::size_t first, count, guess, longestFit; // longestFit: the last end that fits
        std::size_t expected;
    };
    const Case cases[] = {
        {0, 40, 16, 24, 24},  {0, 40, 16, 16, 16},  {0, 40, 16, 17, 17},  {0, 40, 16, 15, 15},
        {0, 40, 1, 40, 40},   {0, 40, 0, 7, 7},     {0, 40, 100, 39, 39}, {10, 40, 5, 9, 10},
        {24, 40, 24, 33, 33}, {24, 40, 24, 60, 40}, {5, 5, 16, 30, 5},    {0, 1000, 60, 997, 997},
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> probed;
        // The search relies on a fit that holds up to some end and fails for each end after it, as
        // this test function does.
        const std::size_t end = findPageEnd(c.first, c.count, c.guess, [&](std::size_t e) {
            probed.push_back(e);
            return e <= c.longestFit;
        });
        EXPECT_EQ(end, c.expected) << c.first << " " << c.count << " " << c.guess << " " << c.longestFit;
        // The empty run, where the end equals first, must not be probed. For {5, 5, ...} no end
        // passes this check, so the search has to answer without a single probe.
        for (const std::size_t e : probed)
            EXPECT_TRUE(e > c.first && e <= c.count) << e;
    }
}

} // namespace
} // namespace keynotestest
