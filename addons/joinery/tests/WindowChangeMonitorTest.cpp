// The front window's changes through the stand-in host, as the user switches windows: the schedule
// "Door Schedule" rebuilt from the event loop when its worksheet comes to the front (at most once in 20
// seconds), nothing for other windows, nothing after the project closed, and the palette following.
#include "UpdateScheduleFixture.h"

#include "tools/ScheduleNotesPalette.h"
#include "tools/WindowChangeMonitor.h"

#include "hostapi/Databases.h"

namespace joinerytest {
namespace {

constexpr std::int64_t kSecond = 1000000;

class WindowChangeMonitorTest : public UpdateScheduleTest {
protected:
    void SetUp() override {
        UpdateScheduleTest::SetUp();
        host_->queueAlertAnswer(1);
        update(); // builds the schedule's worksheet; the plan stays in front
        ASSERT_NE(worksheet(), nullptr);
        sheet_ = worksheet()->getGuid().getRecord();
        schedule().isAutoRebuild = true;
        host_->runPendingTasks(); // the migration the project's opening asked for
        steps_ = host_->undoSteps().size();
    }
    static WindowChangeMonitor& monitor() {
        for (Subscriber* tool : joineryAddon()->getTools())
            if (auto* found = dynamic_cast<WindowChangeMonitor*>(tool))
                return *found;
        throw std::logic_error("no window change monitor");
    }
    void toSheet() { ASSERT_TRUE(host_->bringToFront(hostapi::dbkind::Worksheet, sheet_)); }
    void toPlan() { ASSERT_TRUE(host_->bringToFront(hostapi::dbkind::FloorPlan)); }
    void wait(std::int64_t seconds) { host_->clock().advance(seconds * kSecond); }
    // The undo steps made since the set-up.
    std::vector<std::string> newSteps() const {
        const std::vector<std::string> all = undoNames();
        return {all.begin() + std::ptrdiff_t(steps_), all.end()};
    }

    hostapi::Guid sheet_;
    std::size_t steps_ = 0;
};

// The switch only asks: the rebuild runs from the event loop as one undo step, and the schedule is then
// stamped, so switching back within 20 seconds (exactly 20 included) asks nothing; after 21 it asks again.
TEST_F(WindowChangeMonitorTest, TheWorksheetInFrontIsRebuiltFromTheEventLoop) {
    wait(21); // past the schedule's read
    toSheet();
    EXPECT_EQ(host_->pendingTaskCount(), 1u);
    EXPECT_TRUE(monitor().isRebuildPending());
    EXPECT_EQ(monitor().getPendingSchedule(), scheduleKey_);
    EXPECT_TRUE(newSteps().empty()); // nothing inside the notification
    toPlan();
    toSheet(); // pending: no second call
    EXPECT_EQ(host_->pendingTaskCount(), 1u);

    EXPECT_EQ(host_->runPendingTasks(), 1);
    EXPECT_EQ(newSteps(), std::vector<std::string>{"Update Schedule"});
    EXPECT_FALSE(monitor().isRebuildPending());
    EXPECT_EQ(scheduleObjects().size(), 3u);

    toPlan();
    toSheet();
    wait(20);
    toPlan();
    toSheet();
    EXPECT_EQ(host_->pendingTaskCount(), 0u);
    wait(1);
    toPlan();
    toSheet();
    EXPECT_EQ(host_->pendingTaskCount(), 1u);
    host_->runPendingTasks();
    EXPECT_EQ(newSteps(), (std::vector<std::string>{"Update Schedule", "Update Schedule"}));
}

// Nothing but the palette's update for the plan, a worksheet of no schedule or a schedule that does
// not rebuild itself; nothing in the first 20 seconds after the schedule was read.
TEST_F(WindowChangeMonitorTest, OtherWindowsOnlyUpdateThePalette) {
    host_->chooseMenuItem(32500, 5);
    ScheduleNotesPalette* palette = ScheduleNotesPalette::existing();
    ASSERT_NE(palette, nullptr);
    const auto updateEnabled = [&] {
        return dialogs().item(palette->getPanelId(), ScheduleNotesPalette::UpdateItem)->enabled;
    };
    hostapi::DatabaseInfo other;
    other.kind = hostapi::dbkind::Worksheet;
    other.databaseGuid = {0x77, 1};
    elements().registry().add(other);

    toSheet(); // within 20 seconds of the read
    EXPECT_TRUE(updateEnabled());
    wait(21);
    toPlan();
    EXPECT_FALSE(updateEnabled());
    ASSERT_TRUE(host_->bringToFront(hostapi::dbkind::Worksheet, other.databaseGuid));
    EXPECT_TRUE(updateEnabled());
    schedule().isAutoRebuild = false;
    toSheet();
    EXPECT_EQ(host_->pendingTaskCount(), 0u);
    host_->runPendingTasks();
    EXPECT_TRUE(newSteps().empty());
}

// A call of 'ARBE' nobody asked for changes nothing, and a rebuild asked for before the project closed
// is dropped: its call arrives later and changes nothing either.
TEST_F(WindowChangeMonitorTest, ARebuildNobodyAskedForChangesNothing) {
    wait(21);
    hostapi::ParamList* params = host_->newParamList();
    EXPECT_EQ(host_->callCommand(addon_->moduleId(), kind::AutoRebuild, 1, params, nullptr), 0);
    host_->freeParamList(params);
    EXPECT_TRUE(newSteps().empty());

    toSheet();
    ASSERT_EQ(host_->pendingTaskCount(), 1u);
    host_->closeProject();
    EXPECT_FALSE(monitor().isRebuildPending());
    EXPECT_EQ(host_->runPendingTasks(), 1);
    EXPECT_TRUE(newSteps().empty());
    // The call the host makes for the dropped rebuild arrives with nothing pending.
    const auto& debug = host_->debugLines();
    EXPECT_EQ(
        std::count_if(debug.begin(), debug.end(),
                      [](const std::string& line) { return line.find("'ARBE' called with nothing pending") == 0; }),
        1);
}

} // namespace
} // namespace joinerytest
