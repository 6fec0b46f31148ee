// Update Schedule through the stand-in host, as a person chooses it from the menu: the question, the
// worksheet, the undo step, the progress, the generated part, the schedule objects with their values and
// dimensions, the page layout, and a second update from the schedule's worksheet.
#include "UpdateScheduleFixture.h"

#include "elements/Dimension.h"
#include "model/Project.h"
#include "model/Views.h"

namespace joinerytest {

namespace {

std::vector<std::string> row(const PartParameter* p, std::size_t r) {
    std::vector<std::string> out;
    if (!p)
        return out;
    for (std::int32_t c = 0; c < p->columns; ++c)
        out.push_back(p->texts.at(r * std::size_t(p->columns) + std::size_t(c)));
    return out;
}

} // namespace

TEST_F(UpdateScheduleTest, FromThePlanEverySchedulesIsRebuiltAfterTheQuestion) {
    host_->queueAlertAnswer(1);
    update();
    // The plan is current again (looking at the worksheet below makes it current).
    EXPECT_EQ(currentKind(), hostapi::dbkind::FloorPlan);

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
    for (const Placed& o : objects)
        byID[o.texts("kestTBIDs").front()] = &o;
    const std::vector<std::tuple<const char*, double, double>> positions = {
        {"C01", 2.0, 10.45}, {"D01", 5.7, 10.45}, {"D03", 9.1, 10.45}};
    for (const auto& [id, x, y] : positions) {
        ASSERT_TRUE(byID.count(id)) << id;
        EXPECT_NEAR(byID[id]->x, x, 1e-9) << id;
        EXPECT_NEAR(byID[id]->y, y, 1e-9) << id;
    }
    const Placed& d01 = *byID["D01"];
    EXPECT_EQ(d01.texts("kestTBIDs"), (std::vector<std::string>{"D01", "D02"}));
    EXPECT_EQ(d01.texts("kestTBGUID"), (std::vector<std::string>{Guid(openings_["D01"]).toString().getText(),
                                                                 Guid(openings_["D02"]).toString().getText()}));
    ASSERT_NE(d01.find("kestTBMirrored"), nullptr);
    EXPECT_EQ(d01.find("kestTBMirrored")->values, (std::vector<double>{0, 1}));
    EXPECT_EQ(d01.texts("kestTBID"), (std::vector<std::string>{""}));
    EXPECT_EQ(d01.texts("kestWiDoName"), (std::vector<std::string>{"Panel Door"}));
    ASSERT_NE(d01.find("kestWallThickness"), nullptr);
    EXPECT_DOUBLE_EQ(d01.find("kestWallThickness")->value(), 0.3);
    EXPECT_EQ(d01.texts("renovationStatus"), (std::vector<std::string>{""}));
    const PartParameter* notes = d01.find("kestNotes");
    ASSERT_NE(notes, nullptr);
    ASSERT_EQ(notes->rows, 2);
    EXPECT_EQ(row(notes, 0), (std::vector<std::string>{"B", "B1"}));
    EXPECT_EQ(row(notes, 1), (std::vector<std::string>{"A", "A1"}));

    // Overall, shape and sash dimensions for each object.
    EXPECT_EQ(count(hostapi::elemtype::Dimension), 9u);

    // The page: the master layout's size and margins, the schedule's inner margins, one page.
    std::vector<std::unique_ptr<Element>> pages;
    for (auto it = sheet->makeIterator(PageLayoutFilter(), false); Element* e = it.get(); it.advance(true))
        pages.emplace_back(e->clone());
    ASSERT_EQ(pages.size(), 1u);
    const auto* page = elements().parameters(pages.front()->getLinkGuid().getRecord());
    ASSERT_NE(page, nullptr);
    std::map<std::string, double> values;
    for (const PartParameter& p : *page)
        values[p.name] = p.value();
    EXPECT_EQ(values["pageScale"], 50);
    EXPECT_EQ(values["pageWidth"], 420);
    EXPECT_EQ(values["pageHeight"], 297);
    for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
        EXPECT_EQ(values[std::string("outer") + side + "Margin"], 10) << side;
        EXPECT_EQ(values[std::string("inner") + side + "Margin"], 20) << side;
    }
    EXPECT_EQ(values["nPages"], 1);
}

TEST_F(UpdateScheduleTest, FromTheWorksheetOnlyItsScheduleIsRebuiltKeepingWhatTheUserSet) {
    host_->queueAlertAnswer(1);
    update();
    Worksheet* sheet = worksheet();
    ASSERT_NE(sheet, nullptr);
    const Guid sheetGuid = sheet->getGuid();

    // A text on the worksheet and a title set on the casement's object.
    hostapi::ElementRecord note;
    note.header.typeID = hostapi::elemtype::Text;
    note.header.homeDatabase = {hostapi::dbkind::Worksheet, sheet->getGuid().getRecord()};
    elements().addElement(note);
    for (const Placed& o : scheduleObjects())
        if (o.texts("kestTBIDs").front() == "C01")
            for (PartParameter& p : *elements().parameters(o.guid))
                if (p.name == "kestPanelTitle")
                    p.texts = {"Entrance"};
    ASSERT_EQ(count(hostapi::elemtype::Text), 1u);
    std::filesystem::remove(generatedFile("Panel Door"));
    ASSERT_TRUE(Host::instance().getProject()->activateDatabase(sheet));
    const std::size_t asked = host_->alerts().size();

    update();
    ASSERT_EQ(currentKind(), hostapi::dbkind::Worksheet);
    EXPECT_EQ(Host::instance().getProject()->getCurrentDrawing()->getGuid(), sheetGuid);
    EXPECT_EQ(host_->alerts().size(), asked);
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Update Schedule", "Update Schedule"}));
    EXPECT_EQ(count(hostapi::elemtype::Text), 0u);
    EXPECT_FALSE(std::filesystem::exists(generatedFile("Panel Door")));
    const std::vector<Placed> objects = scheduleObjects();
    ASSERT_EQ(objects.size(), 3u);
    for (const Placed& o : objects) {
        if (o.texts("kestTBIDs").front() == "C01") {
            EXPECT_EQ(o.texts("kestPanelTitle"), (std::vector<std::string>{"Entrance"}));
        }
    }
    EXPECT_EQ(count(hostapi::elemtype::Dimension), 9u);
}

} // namespace joinerytest
