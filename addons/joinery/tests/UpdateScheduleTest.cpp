// Update Schedule through the stand-in host, as a person chooses it from the menu: the question, the
// worksheet, the undo step, the progress, the generated part, the schedule objects with their values and
// dimensions, the page layout, and a second update from the schedule's worksheet.
#include "UpdateScheduleFixture.h"

#include "elements/Dimension.h"
#include "elements/Ruzevuv.h"
#include "model/Project.h"
#include "model/Views.h"

#include <functional>

namespace joinerytest {

namespace {

// Gives one row of a parameter's table as a list. A missing parameter gives an empty list, so a
// comparison with expected texts fails instead of dereferencing null.
std::vector<std::string> row(const PartParameter* p, std::size_t r) {
    std::vector<std::string> out;
    if (!p)
        return out;
    // The texts lie row after row in one flat list, so with two columns row 1 is read from indexes
    // 2 and 3. A row past the end makes at() throw.
    for (std::int32_t c = 0; c < p->columns; ++c)
        out.push_back(p->texts.at(r * std::size_t(p->columns) + std::size_t(c)));
    return out;
}

} // namespace

TEST_F(UpdateScheduleTest, FromThePlanEveryScheduleIsRebuiltAfterTheQuestion) {
    // Answers are queued before update() because the question is asked during that call. They
    // count buttons from 1, so 1 is "Yes" here and 2 would be "No".
    host_->queueAlertAnswer(1);
    update();
    // The plan is current again (looking at the worksheet below makes it current).
    EXPECT_EQ(currentKind(), hostapi::dbkind::FloorPlan);
    // The audit: one parameter exchange per door and window, before the worksheet's scale is set.
    std::vector<std::string> requests;
    // Only these two services are kept, in the order of the log, so a position in the list tells
    // which request came first.
    for (const auto& e : host_->log().entries())
        if (e.service == "CDRS" || e.service == "OPAR")
            requests.push_back(e.service);
    // The checks below reach up to index 6, so a shorter list has to end the test here.
    ASSERT_GE(requests.size(), 7u);
    // Six exchanges match the six steps of the "Auditing Tamberlo" phase checked further down.
    EXPECT_EQ(std::count(requests.begin(), requests.begin() + 6, "OPAR"), 6);
    EXPECT_EQ(requests[6], "CDRS");
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "CDRS"), 1);

    ASSERT_FALSE(host_->alerts().empty());
    const standin::AlertRecord& question = host_->alerts().front();
    EXPECT_EQ(question.largeText, "Would you like to rebuild all the Tamberlo schedules now?");
    EXPECT_EQ(question.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(host_->alerts().size(), 1u);

    // The worksheet was made before the one undo step.
    Worksheet* sheet = worksheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(std::string(sheet->getText2().getText()), "Door Schedule");
    EXPECT_EQ(std::string(sheet->getText3().getText()), "DS1");
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Update Schedule"}));

    ASSERT_FALSE(dialogs().progress().empty());
    const standin::ProgressRecord& progress = dialogs().progress().back();
    EXPECT_EQ(progress.title, "Building Schedules");
    EXPECT_EQ(progress.phases, 2);
    EXPECT_EQ(progress.phaseNames,
              (std::vector<std::pair<std::string, std::int32_t>>{{"Auditing Tamberlo", 6}, {"Door Schedule...", 18}}));

    // The door part's schedule part was generated; the casement's exists.
    EXPECT_TRUE(std::filesystem::exists(generatedFile("Panel Door")));
    EXPECT_FALSE(std::filesystem::exists(generatedFile("Casement")));
    EXPECT_FALSE(std::filesystem::exists(generatedFile("Pivot")));

    // Three objects (none for the pivot window), flowed C01, D01, D03 from the start point.
    const std::vector<Placed> objects = scheduleObjects();
    ASSERT_EQ(objects.size(), 3u);
    std::map<std::string, const Placed*> byID;
    // Each object is keyed by the first of its IDs only: the one for D01 and D02 is found under
    // "D01", and "D02" is no key. The pointers refer into the objects vector, which must stay
    // unchanged while the map is used.
    for (const Placed& o : objects)
        byID[o.texts("kestTBIDs").front()] = &o;
    // ID, x and y of each object. The shared y puts them in one row, with x growing by 3.7 and
    // then by 3.4.
    const std::vector<std::tuple<const char*, double, double>> positions = {
        {"C01", 2.0, 10.45}, {"D01", 5.7, 10.45}, {"D03", 9.1, 10.45}};
    for (const auto& [id, x, y] : positions) {
        // Checked before the lookups because operator[] would insert a null pointer for an unknown
        // ID, and the next line would dereference it.
        ASSERT_TRUE(byID.count(id)) << id;
        EXPECT_NEAR(byID[id]->x, x, 1e-9) << id;
        EXPECT_NEAR(byID[id]->y, y, 1e-9) << id;
    }
    // One object stands for both D01 and D02. Its IDs, GUIDs and mirrored flags are lists with one
    // entry per door in the same order, so the flags 0 and 1 belong to D01 and D02.
    const Placed& d01 = *byID["D01"];
    EXPECT_EQ(d01.texts("kestTBIDs"), (std::vector<std::string>{"D01", "D02"}));
    EXPECT_EQ(d01.texts("kestTBGUID"), (std::vector<std::string>{Guid(openings_["D01"]).toString().getText(),
                                                                 Guid(openings_["D02"]).toString().getText()}));
    ASSERT_NE(d01.find("kestTBMirrored"), nullptr);
    EXPECT_EQ(d01.find("kestTBMirrored")->values, (std::vector<double>{0, 1}));
    // The single ID stays empty even though the list of IDs above is filled.
    EXPECT_EQ(d01.texts("kestTBID"), (std::vector<std::string>{""}));
    EXPECT_EQ(d01.texts("kestWiDoName"), (std::vector<std::string>{"Panel Door"}));
    ASSERT_NE(d01.find("kestWallThickness"), nullptr);
    EXPECT_DOUBLE_EQ(d01.find("kestWallThickness")->value(), 0.3);
    EXPECT_EQ(d01.texts("renovationStatus"), (std::vector<std::string>{""}));
    const PartParameter* notes = d01.find("kestNotes");
    ASSERT_NE(notes, nullptr);
    // row() reads rows 0 and 1 below, so the table must really have two rows before it is called.
    ASSERT_EQ(notes->rows, 2);
    EXPECT_EQ(row(notes, 0), (std::vector<std::string>{"B", "B1"}));
    EXPECT_EQ(row(notes, 1), (std::vector<std::string>{"A", "A1"}));

    // Overall, shape and sash dimensions for each object.
    EXPECT_EQ(count(hostapi::elemtype::Dimension), 9u);

    // The page: the master layout's size and margins, the schedule's inner margins, one page.
    std::vector<std::unique_ptr<Element>> pages;
    // The loop ends when the iterator yields null. The vector owns clones, so the pages can still
    // be used after the iterator is gone.
    for (auto it = sheet->makeIterator(PageLayoutFilter(), false); Element* e = it.get(); it.advance(true))
        pages.emplace_back(e->clone());
    ASSERT_EQ(pages.size(), 1u);
    // The page's parameters are stored under the GUID it links to, not under the GUID of the page
    // element itself.
    const auto* page = elements().parameters(pages.front()->getLinkGuid().getRecord());
    ASSERT_NE(page, nullptr);
    // A parameter that is absent reads as 0 from this map. As every value expected below is
    // nonzero, a missing one fails its check as well.
    std::map<std::string, double> values;
    for (const PartParameter& p : *page)
        values[p.name] = p.value();
    EXPECT_EQ(values["pageScale"], 50);
    EXPECT_EQ(values["pageWidth"], 420);
    EXPECT_EQ(values["pageHeight"], 297);
    // The names are put together from their parts, for example "outerTopMargin" and
    // "innerTopMargin", so the loop checks eight margins.
    for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
        EXPECT_EQ(values[std::string("outer") + side + "Margin"], 10) << side;
        EXPECT_EQ(values[std::string("inner") + side + "Margin"], 20) << side;
    }
    EXPECT_EQ(values["nPages"], 1);
}

// The first update, from the plan, builds everything. The test then leaves three marks: a text on
// the worksheet, a title on one object and a deleted part file. What has become of each after the
// second update shows what a rebuild from the worksheet clears, keeps and leaves alone.
TEST_F(UpdateScheduleTest, FromTheWorksheetOnlyItsScheduleIsRebuiltKeepingWhatTheUserSet) {
    host_->queueAlertAnswer(1);
    update();
    Worksheet* sheet = worksheet();
    ASSERT_NE(sheet, nullptr);
    // Held by value, so that the worksheet can be recognised after the second update without using
    // the pointer again.
    const Guid sheetGuid = sheet->getGuid();

    // A text on the worksheet and a title set on the casement's object.
    hostapi::ElementRecord note;
    note.header.typeID = hostapi::elemtype::Text;
    // The home database is what places the text on the schedule's worksheet, where the rebuild has
    // to come across it.
    note.header.homeDatabase = {hostapi::dbkind::Worksheet, sheet->getGuid().getRecord()};
    elements().addElement(note);
    // The loop sees the objects as const, so the title is written to the stored parameters found
    // by the object's GUID. The second update can then read it as if the user had set it.
    for (const Placed& o : scheduleObjects())
        if (o.texts("kestTBIDs").front() == "C01")
            for (PartParameter& p : *elements().parameters(o.guid))
                if (p.name == "kestPanelTitle")
                    p.texts = {"Entrance"};
    ASSERT_EQ(count(hostapi::elemtype::Text), 1u);
    // With the file gone, its absence after the second update proves that this update does not
    // generate the part again.
    std::filesystem::remove(generatedFile("Panel Door"));
    // update() goes by the current database: on the plan it asks and takes all schedules, on a
    // worksheet it takes that worksheet's schedule.
    ASSERT_TRUE(Host::instance().getProject()->activateDatabase(sheet));
    // No answer is queued for the second update, and the unchanged number of alerts shows that
    // none was needed.
    const std::size_t asked = host_->alerts().size();

    update();
    ASSERT_EQ(currentKind(), hostapi::dbkind::Worksheet);
    EXPECT_EQ(Host::instance().getProject()->getCurrentDrawing()->getGuid(), sheetGuid);
    EXPECT_EQ(host_->alerts().size(), asked);
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Update Schedule", "Update Schedule"}));
    // The rebuild empties the worksheet first, and the text added by hand goes with the old
    // objects.
    EXPECT_EQ(count(hostapi::elemtype::Text), 0u);
    EXPECT_FALSE(std::filesystem::exists(generatedFile("Panel Door")));
    const std::vector<Placed> objects = scheduleObjects();
    ASSERT_EQ(objects.size(), 3u);
    for (const Placed& o : objects) {
        if (o.texts("kestTBIDs").front() == "C01") {
            EXPECT_EQ(o.texts("kestPanelTitle"), (std::vector<std::string>{"Entrance"}));
        }
    }
    // Still nine and not eighteen, because the dimensions of the first update were removed before
    // new ones were made.
    EXPECT_EQ(count(hostapi::elemtype::Dimension), 9u);
}

} // namespace joinerytest

namespace joinerytest {

namespace {

// Records the add-on's commands that the update publishes for other tools.
class CommandProbe : public Subscriber {
public:
    // Subscribing to just these two kinds keeps other events out of the recorded list, so tests
    // can compare the list as a whole.
    void getEventTypes(EventTypeList& types) override {
        types.emplace_back(kCategory, kind::EditSchedules);
        types.emplace_back(kCategory, kind::ExtractNotes);
    }
    bool handleEvent(Event& event) override {
        kinds.push_back(event.type.kind);
        return true;
    }
    // In order of arrival with repeats kept, so a command published twice shows up as two entries.
    std::vector<std::uint32_t> kinds;
};

} // namespace

// Extends the update fixture with a probe for published commands and with helpers that add
// schedules, block a worksheet and publish a rebuild directly. The probe is subscribed by address,
// so it must be unsubscribed before the fixture is destroyed.
class UpdateScheduleQuestionsTest : public UpdateScheduleTest {
protected:
    void SetUp() override {
        UpdateScheduleTest::SetUp();
        probe_.setPriority(1); // before the Schedule Manager, which consumes its command
        joineryAddon()->subscribe(&probe_);
    }
    void TearDown() override {
        // The add-on may already be gone at this point, for instance if the set-up failed, and
        // there is then nothing to unsubscribe from.
        if (Host::instance().addon)
            Host::instance().addon->unsubscribe(&probe_);
        UpdateScheduleTest::TearDown();
    }
    std::vector<std::string> alertTexts() const {
        std::vector<std::string> texts;
        for (const standin::AlertRecord& a : host_->alerts())
            texts.push_back(a.largeText);
        return texts;
    }
    // Inserts a schedule under a new key and looks it up again by that key. The project's schedule
    // database must exist, and the record stays owned by it.
    Schedule& add(const char* name) {
        ScheduleDatabase& db = *findProjectSchedules();
        return *db.findRecord(db.insertRecord(Guid(), String(name), Guid()), false);
    }
    // A locked text on the schedule's worksheet whose unlocking the host refuses.
    void lockOnto(Schedule& s) {
        Worksheet* sheet = s.locateWorksheet();
        // A failed assertion leaves only this helper and not the calling test, which goes on with
        // its next line.
        ASSERT_NE(sheet, nullptr);
        hostapi::ElementRecord text;
        text.header.typeID = hostapi::elemtype::Text;
        text.header.homeDatabase = {hostapi::dbkind::Worksheet, sheet->getGuid().getRecord()};
        text.header.locked = true;
        elements().addElement(text);
        // The failure holds for every later unlock request of the test, not just for the one about
        // this text.
        host_->injector().failAlways("request", "ULCK");
    }
    static void backToPlan() { Host::instance().activateDatabase(Host::instance().getPlan()); }
    // Starts a rebuild of the given schedules without the menu, and so without its question. The
    // event needs each record with its key, so the pointers are matched by address against the
    // project's database. The list keeps the order of the argument, and a schedule that is not in
    // the database is left out without notice.
    void publish(std::vector<Schedule*> schedules) {
        auto list = std::make_shared<ScheduleList>();
        for (Schedule* s : schedules)
            for (const auto& [key, record] : *findProjectSchedules())
                if (record.get() == s)
                    list->emplace_back(key, record);
        // Published as the Schedule Manager publishes it, inside a host callback: the notifications of the
        // rebuild's writes then keep the project's drawings.
        SchedulingEvent event(list);
        joineryAddon()->enterHostCallback(true);
        joineryAddon()->publish(event);
        joineryAddon()->leaveHostCallback();
    }
    // Gives 0 both for a schedule without a worksheet and for one whose worksheet holds no
    // schedule objects.
    static unsigned objectsOf(Schedule& s) {
        unsigned n = 0;
        if (Worksheet* sheet = s.getWorksheet())
            for (auto it = sheet->makeIterator(ScheduleItemFilter(), false); it.get(); it.advance(true))
                ++n;
        return n;
    }
    // Counts other elements too, such as the text from lockOnto(), which objectsOf() does not see.
    static unsigned elementsOf(Schedule& s) {
        Worksheet* sheet = s.getWorksheet();
        return sheet ? sheet->countElements(Drawing::Filter(false, false)) : 0;
    }

    CommandProbe probe_;
};

TEST_F(UpdateScheduleQuestionsTest, NoFromThePlanLeavesTheProjectUnchanged) {
    host_->queueAlertAnswer(2);
    update();
    EXPECT_EQ(alertTexts(), (std::vector<std::string>{"Would you like to rebuild all the Tamberlo schedules now?"}));
    EXPECT_TRUE(host_->undoSteps().empty());
    // Answering "No" comes before any worksheet is made, so the schedule still has no worksheet
    // ID.
    EXPECT_FALSE(schedule().worksheetID.isValid());
    EXPECT_TRUE(probe_.kinds.empty());
}

TEST_F(UpdateScheduleQuestionsTest, WithoutSchedulesYesOpensTheScheduleManager) {
    // With no schedules left the question is still asked, but "Yes" leads to the command for
    // editing schedules instead of a rebuild, and no undo step is made.
    findProjectSchedules()->reset();
    host_->queueAlertAnswer(1);
    update();
    EXPECT_EQ(alertTexts().size(), 1u);
    EXPECT_TRUE(host_->undoSteps().empty());
    EXPECT_EQ(probe_.kinds, (std::vector<std::uint32_t>{kind::EditSchedules}));
}

TEST_F(UpdateScheduleQuestionsTest, NotesOfAnOlderVersionAreMigratedFirst) {
    // This flag makes update() ask about the migration before anything else. "Cancel" ends the
    // command there, which is why only one alert is found and the rebuild question never appears.
    notesPrefs().extracted = false;
    host_->queueAlertAnswer(2);
    update();
    ASSERT_EQ(host_->alerts().size(), 1u);
    const standin::AlertRecord& question = host_->alerts().front();
    EXPECT_EQ(question.title, "Migrate Schedule Notes");
    EXPECT_EQ(question.largeText, "This schedule contains notes from a previous version that should to be migrated "
                                  "before it is updated - click 'Migrate' to continue");
    EXPECT_EQ(question.buttons, (std::vector<std::string>{"Migrate", "Cancel"}));
    EXPECT_TRUE(probe_.kinds.empty());
    EXPECT_TRUE(host_->undoSteps().empty());

    // Two answers for two questions in a row: the first chooses "Migrate", the second says "Yes"
    // to the rebuild.
    host_->queueAlertAnswer(1);
    host_->queueAlertAnswer(1);
    update();
    EXPECT_EQ(probe_.kinds, (std::vector<std::uint32_t>{kind::ExtractNotes}));
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Update Schedule"}));
    EXPECT_EQ(objectsOf(schedule()), 3u);
}

TEST_F(UpdateScheduleQuestionsTest, SchedulesWithoutMasterLayoutAreCountedInOneWarning) {
    struct Case {
        int schedules;
        const char* warning;
    };
    const Case cases[] = {
        {1, "A schedule couldn't be updated because its master layout is missing. Please review the schedule "
            "settings."},
        {3, "3 schedules couldn't be updated because their master layout is missing. Please review the schedule "
            "settings."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schedules);
        // Alerts pile up over both cases in the same fixture, so each case counts from here: one
        // for the question and one for the warning.
        const std::size_t before = host_->alerts().size();
        // Starts at 1 because the fixture's own schedule is one of those counted; for 3 the loop
        // adds two. Added schedules stay for later cases, so the totals fit only while the case
        // with 1 runs first.
        for (int i = 1; i < c.schedules; ++i)
            add("Other").masterID = Guid();
        schedule().masterID = Guid();
        // Each case must start on the plan, since only there does update() ask its question and
        // use up the queued answer.
        backToPlan();
        host_->queueAlertAnswer(1);
        update();
        ASSERT_EQ(host_->alerts().size(), before + 2);
        EXPECT_EQ(host_->alerts().back().kind, -2);
        EXPECT_EQ(host_->alerts().back().title, "Warning");
        EXPECT_EQ(host_->alerts().back().largeText, c.warning);
        EXPECT_EQ(objectsOf(schedule()), 0u);
    }
}

TEST_F(UpdateScheduleQuestionsTest, AWorksheetThatCannotBeEmptiedStopsOrIsSkipped) {
    // Worksheets are made before the first undo step of the project's session.
    ASSERT_NE(schedule().locateWorksheet(), nullptr);
    Schedule& ws1 = add("WS1");
    lockOnto(ws1);
    const std::string skipped = "Some Schedule Objects in worksheet 'WS1' 'cannot be edited, Do you want to continue ?";

    // Alone: a warning, nothing of the worksheet deleted.
    publish({&ws1});
    // Publishing directly skips the menu's question, so the warning is the first and only alert.
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].title, "Update Schedule");
    EXPECT_EQ(host_->alerts()[0].largeText,
              "The Schedule Update cannot continue because some Schedule Objects in worksheet 'WS1' 'cannot be edited");
    // The locked text is still the one element on the worksheet.
    EXPECT_EQ(elementsOf(ws1), 1u);

    // With another: "Stop" rebuilds neither, "Continue" the other one.
    host_->queueAlertAnswer(2);
    publish({&ws1, &schedule()});
    ASSERT_EQ(host_->alerts().size(), 2u);
    EXPECT_EQ(host_->alerts()[1].title, "Update Schedule");
    EXPECT_EQ(host_->alerts()[1].largeText, skipped);
    EXPECT_EQ(host_->alerts()[1].buttons, (std::vector<std::string>{"Continue", "Stop"}));
    // "Stop" holds for the whole list: the other schedule gets no objects although its own
    // worksheet could be emptied.
    EXPECT_EQ(objectsOf(schedule()), 0u);

    host_->queueAlertAnswer(1);
    publish({&ws1, &schedule()});
    ASSERT_EQ(host_->alerts().size(), 3u);
    EXPECT_EQ(host_->alerts()[2].largeText, skipped);
    EXPECT_EQ(objectsOf(schedule()), 3u);
    EXPECT_EQ(elementsOf(ws1), 1u);
}

TEST_F(UpdateScheduleQuestionsTest, TheWorksheetTakesTheSchedulesNameAgainOrIsMadeAgain) {
    host_->queueAlertAnswer(1);
    update();
    Worksheet* sheet = worksheet();
    ASSERT_NE(sheet, nullptr);
    // Remembered to tell later whether the schedule still uses the same worksheet or has been
    // given a new one.
    const Guid first = schedule().worksheetID;
    sheet->setWorksheetName(String("Renamed"));
    sheet->setText3(String("X"));

    host_->queueAlertAnswer(1);
    update();
    // Fetched again after the update instead of relying on the pointer from before it.
    sheet = worksheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(std::string(sheet->getText2().getText()), "Door Schedule");
    EXPECT_EQ(std::string(sheet->getText3().getText()), "DS1");
    // Looking up the entry by the first ID shows that the worksheet was kept and renamed, not
    // replaced, and that the navigator's own copy of the name was put right too.
    const standin::NavigatorEntry* item = host_->model().project.navigator.find(first.getRecord());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(standin::navigatorText(item->item.name), "Door Schedule");

    // Deleted: made again with the name and code, before the first undo step since the project opened.
    elements().registry().remove(hostapi::dbkind::Worksheet, sheet->getGuid().getRecord());
    // The navigator has a separate entry for the worksheet, so removing it from the registry alone
    // would delete only half of it.
    host_->model().project.navigator.removeItem(first.getRecord());
    // The updates above have already made undo steps. Opening the project again starts a new
    // session in which a worksheet can be made.
    host_->openProject("/tmp/ruzevuv-update.pln");
    host_->queueAlertAnswer(1);
    update();
    EXPECT_NE(schedule().worksheetID, first);
    sheet = worksheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(std::string(sheet->getText2().getText()), "Door Schedule");
    EXPECT_EQ(std::string(sheet->getText3().getText()), "DS1");
    EXPECT_EQ(objectsOf(schedule()), 3u);
}

} // namespace joinerytest

namespace joinerytest {

// Which doors and windows a schedule takes (Schedule::accepts), on the update fixture's elements.
TEST_F(UpdateScheduleTest, TheScheduleFilterTakesKindPhaseStoreyLayerAndID) {
    // Each opening is given what its cases turn on: D01 a storey, D02 and D03 different layers,
    // C01 the demolished status, C02 an ID and a type code.
    elements().stored(openings_["D01"])->header.floorIndex = 1;
    elements().stored(openings_["D02"])->header.layer = 2;
    elements().stored(openings_["D03"])->header.layer = 3;
    elements().stored(openings_["C01"])->header.renovationStatus = 3;
    *elements().parameters(openings_["C02"]) = {PartParameter::text("widoTypeID", "A")};
    elements().stored(openings_["C02"])->idText = "W01";

    // Each case starts from a default schedule, changes it through set, and says whether the
    // opening with that key is to be accepted.
    struct Case {
        const char* name;
        std::function<void(Schedule&)> set;
        const char* element;
        bool accepted;
    };
    const Case cases[] = {
        {"doors left out", [](Schedule& s) { s.isDoorIncluded = false; }, "D03", false},
        {"doors left out, a window", [](Schedule& s) { s.isDoorIncluded = false; }, "P01", true},
        {"windows left out", [](Schedule& s) { s.isWindowIncluded = false; }, "P01", false},
        {"demolished left out", [](Schedule& s) { s.isDemolished = false; }, "C01", false},
        {"demolished left out, phase shown",
         [](Schedule& s) {
             // Showing the phase does not bring a demolished window back once demolished ones are
             // left out.
             s.isDemolished = false;
             s.isShowPhase = true;
         },
         "C01", false},
        {"demolished taken", [](Schedule&) {}, "C01", true},
        {"existing left out, a demolished one", [](Schedule& s) { s.isExisting = false; }, "C01", true},
        {"another storey",
         [](Schedule& s) {
             // D01 is on storey 1 and the filter asks for 0, so it is refused. The same storey ID
             // without the flag, three cases on, has no effect.
             s.isStoreyFiltered = true;
             s.storeyID = AttributeIndex(std::int16_t(0));
         },
         "D01", false},
        {"its storey",
         [](Schedule& s) {
             s.isStoreyFiltered = true;
             s.storeyID = AttributeIndex(std::int16_t(1));
         },
         "D01", true},
        {"storeys not filtered", [](Schedule& s) { s.storeyID = AttributeIndex(std::int16_t(0)); }, "D01", true},
        {"a visible layer",
         [](Schedule& s) {
             // D02 lies on layer 2, which is in the list. D03 in the next case lies on layer 3 and
             // is refused by the same list.
             s.isLayerFiltered = true;
             s.visibleLayer = {2};
         },
         "D02", true},
        {"a layer not visible",
         [](Schedule& s) {
             s.isLayerFiltered = true;
             s.visibleLayer = {2};
         },
         "D03", false},
        {"ID and type code",
         [](Schedule& s) {
             // With both flags the ID "W01" and the type code "A" are matched together as "W01A",
             // which fits the pattern. In the last case the ID alone lacks the final "A" and is
             // refused.
             s.isElementIDFiltered = true;
             s.isTypeCodeFiltered = true;
             s.id = String("<EW>01A");
         },
         "C02", true},
        {"ID alone",
         [](Schedule& s) {
             s.isElementIDFiltered = true;
             s.id = String("<EW>01A");
         },
         "C02", false},
    };
    Plan& plan = *Host::instance().getPlan();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case so that no setting carries over to the next.
        Schedule s;
        c.set(s);
        const std::unique_ptr<Element> element(plan.getElement(ElementLink(Guid(openings_[c.element]), &plan)));
        // Only borrowed from the element above, which must outlive the call to accepts().
        auto* opening = dynamic_cast<Ruzevuv*>(element.get());
        ASSERT_NE(opening, nullptr);
        EXPECT_EQ(s.accepts(*opening), c.accepted);
    }
}

TEST_F(UpdateScheduleTest, RedimensionFromTheMenuRemakesTheWorksheetsDimensionsInItsOwnStep) {
    host_->queueAlertAnswer(1);
    update();
    // This has to hold before the first menu command, and no worksheet elements may be counted
    // until that command has run, because counting them leaves the plan.
    ASSERT_EQ(currentKind(), hostapi::dbkind::FloorPlan);

    // On the plan the command tells why and changes nothing.
    const std::size_t alerts = host_->alerts().size();
    host_->chooseMenuItem("Redimension Schedule Item");
    EXPECT_EQ(host_->alerts().size(), alerts + 1);
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Update Schedule"}));

    // Looking at the worksheet makes it current; there every object is dimensioned again in one step.
    ASSERT_EQ(count(hostapi::elemtype::Dimension), 9u);
    // The command works on the current database, so this makes sure that the next choice really
    // meets the worksheet.
    ASSERT_EQ(currentKind(), hostapi::dbkind::Worksheet);
    host_->chooseMenuItem("Redimension Schedule Item");
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Update Schedule", "Redimension Item"}));
    // The number stays at nine because the old dimensions are replaced, not added to.
    EXPECT_EQ(count(hostapi::elemtype::Dimension), 9u);
}

} // namespace joinerytest
