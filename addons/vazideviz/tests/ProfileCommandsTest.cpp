// The profile commands through the stand-in, as the user runs them: the selected shape and timber,
// New Profile with its dialog and clicks scripted, Extract Profile placing the stored shape, and the
// subscribers' undo steps.
#include "TimberFixture.h"

#include "data/ProfilePrefs.h"
#include "timber/ProfileCommands.h"
#include "timber/ProfileDialog.h"
#include "timber/ProfileScript.h"

#include "Src/Environment/Directory.h"
#include "elements/DraftingLines.h"
#include "elements/Hatch.h"
#include "geometry/Cube.h"
#include "model/Project.h"
#include "standin/DialogManager.h"
#include "standin/InputArea.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace vazideviztest {
namespace {

using Step = standin::InputStep;
using Kind = standin::DialogAction::Kind;

// Builds one action for a dialog script. For a pop-up, number is the position to pick, counted
// from 1; for typing, text is what goes into the field. OK and Cancel need neither and leave item
// at 0.
standin::DialogAction act(Kind kind, std::int16_t item = 0, std::int32_t number = 0, const std::string& text = {}) {
    standin::DialogAction a{kind, item};
    a.number = number;
    a.text = text;
    return a;
}

// Each test prepares a selection on the plan, scripts the dialog answers, alert answers and clicks
// in advance, and then runs a command as one transaction. The scripts must be queued before the
// command starts, because it asks for them while it runs. What it did is then read from the
// library, the stored elements, the alerts, the undo steps and the files. Library files go into a
// folder of the test's own, which exists only while that test runs.
class ProfileCommands : public TimberTest {
protected:
    // The base class goes first, since host_ is used below. The folder name holds the test name
    // and the process number, so parallel runs do not meet, and leftovers are removed before the
    // folders are made. Only "parts" and "other" are registered with the library; "locked" merely
    // exists on disk.
    void SetUp() override {
        TimberTest::SetUp();
        root_ = "/tmp/kestrova-profile-commands-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid());
        std::filesystem::remove_all(root_);
        for (const char* folder : {"/parts", "/other", "/locked"})
            std::filesystem::create_directories(root_ + folder);
        host_->library().folders() = {{root_ + "/parts", false}, {root_ + "/other", false}};
    }
    // The base is taken down while the folder still exists, and only then are the files removed.
    void TearDown() override {
        TimberTest::TearDown();
        std::filesystem::remove_all(root_);
    }
    static standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }

    // A closed fill of the corners on the plan, selected.
    hostapi::Guid selectedFill(const std::vector<std::pair<double, double>>& corners) {
        CadPolygon outline(4, 0, true);
        for (auto [x, y] : corners)
            outline.push_back(new PolyPoint(CadPoint(x, y, 0), 0.0, 0));
        // The fill is given a heap copy of the outline, because the local polygon ends with this
        // function.
        Hatch fill(new CadPolygon(outline));
        EXPECT_TRUE(plan().storeElement(fill, true));
        select({{hostapi::elemtype::Hatch, fill.getLinkGuid().getRecord()}});
        return fill.getLinkGuid().getRecord();
    }
    // Replaces the selection: what was selected is dropped first, then the list is added in the
    // given order. The order matters to tests where the first suitable element wins.
    void select(const std::vector<std::pair<std::int16_t, hostapi::Guid>>& picked) {
        std::vector<hostapi::Neighbour> list;
        for (auto [type, guid] : picked)
            list.push_back(hostapi::Neighbour{ElementLink::typeSelectionCode(type), guid, 1, 0});
        elements().selectElements({}, false);
        elements().selectElements(list, true);
        plan().reset(); // as the next host callback does: the user selects between callbacks
    }
    // Library parts are numbered from 1, which leaves 0 free to mean that there is no part of this
    // name. Tests check for 0 before they use the index.
    std::int32_t findPart(const std::string& name) {
        for (std::int32_t i = 1; i <= host_->library().count(); ++i)
            if (host_->library().part(i)->documentName == name)
                return i;
        return 0;
    }
    // Needs a valid part index. Null means that the part has no parameter of this name, which one
    // test checks before reading the value.
    const standin::PartParameter* parameter(std::int32_t index, const std::string& name) {
        for (const standin::PartParameter& p : host_->library().part(index)->parameters)
            if (p.name == name)
                return &p;
        return nullptr;
    }
    // Finds objects by the library part they refer to, so an empty result means that the part was
    // made but never placed.
    std::vector<hostapi::Guid> placedOf(std::int32_t part) {
        std::vector<hostapi::Guid> objects, out;
        elements().listElements(Object::TypeCode, objects);
        for (const hostapi::Guid& g : objects)
            if (elements().stored(g)->object.libraryPartIndex == part)
                out.push_back(g);
        return out;
    }
    std::vector<std::string> alertTexts() const {
        std::vector<std::string> texts;
        for (const auto& alert : host_->alerts())
            texts.push_back(alert.largeText);
        return texts;
    }
    // Expected messages are fetched from the add-on's own texts, so the tests depend on which
    // message appears and not on its wording. The questions come from another list, 32523, and are
    // fetched directly.
    std::string message(int item) { return addon_->resourceString(32524, std::int16_t(item)); }

    std::string root_;
};

TEST_F(ProfileCommands, TheShapeOfAnElementAndOfTheSelection) {
    LineElement line;
    line.setPosition(CadPoint(1, 2, 0));
    line.setEndPoint(CadPoint(3, 4, 0));
    // A line gives an open path of its two end points. The caller owns the returned polygon.
    std::unique_ptr<CadPolygon> path(getShapePolygon(line));
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->isClosed());
    ASSERT_EQ(path->getVertexCount(), 2);
    EXPECT_DOUBLE_EQ(path->vertexAt(1).x, 3);

    // Nothing selected: the command's own message.
    EXPECT_EQ(getSelectedShape(plan(), 5, nullptr), nullptr);
    EXPECT_EQ(alertTexts(), std::vector<std::string>{message(5)});

    // The first selected element with an outline gives it, and its link.
    line.setLayerIndex(1);
    ASSERT_TRUE(plan().storeElement(line, true));
    const hostapi::Guid fill = selectedFill({{0, 0}, {2, 0}, {2, 1}});
    // The fill comes first in the selection, so its three corners are returned and not the two
    // points of the line.
    select({{hostapi::elemtype::Hatch, fill}, {hostapi::elemtype::Line, line.getLinkGuid().getRecord()}});
    ElementLink link;
    std::unique_ptr<CadPolygon> shape(getSelectedShape(plan(), 5, &link));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getVertexCount(), 3);
    EXPECT_EQ(link.getGuid().getRecord(), fill);
    // Still the one alert from the empty selection: finding a shape shows no message.
    EXPECT_EQ(host_->alerts().size(), 1u);
    // Neither the fill nor the line is a timber, so this gives null and shows the message whose
    // number was passed in.
    EXPECT_EQ(getSelectedProfileTimber(plan(), 8), nullptr);
    EXPECT_EQ(alertTexts().back(), message(8));
}

TEST_F(ProfileCommands, TheDialogOpensOnTheRememberedChoicesAndListsEachFolderOnce) {
    Directory parts(String((root_ + "/parts").c_str()), false), other(String((root_ + "/other").c_str()), false);
    Directory embedded(String((root_ + "/locked").c_str()), false);
    // The list holds "parts" twice on purpose. The menu should then read: parts, the embedded
    // library, other.
    FileList folders;
    for (const Directory* d : {&parts, &parts, &embedded, &other})
        folders.push_back(d->clone());
    auto* prefs = dynamic_cast<ProfilePrefs*>(Host::instance().getProject()->findPackage(ProfilePrefs::kCode));
    ASSERT_NE(prefs, nullptr);

    // Choosing the extrusion hides the three value fields and their labels; Cancel keeps the package.
    dialogs().script(
        {ProfileDialog::ResourceId, {}, {act(Kind::PickPopUp, ProfileDialog::TypeMenu, 4), act(Kind::Cancel)}});
    {
        ProfileDialog dialog(folders, &embedded);
        // open() returns 2 for Cancel and 1 for OK.
        EXPECT_EQ(dialog.open(), 2);
    }
    const standin::DialogRecord& closed = dialogs().records().back();
    // Looks an item up in the record of the closed dialog. An unknown number throws with that
    // number as its text, so a missing item is named and does not pass for an empty one.
    auto item = [&](std::int16_t id) {
        for (const hostapi::DialogItem& i : closed.items)
            if (i.id == id)
                return i;
        throw std::logic_error(std::to_string(id));
    };
    EXPECT_EQ(item(ProfileDialog::NameField).text, "Untitled");
    EXPECT_NEAR(item(ProfileDialog::ThickField).value, 0.075, 1e-9);
    EXPECT_NEAR(item(ProfileDialog::LengthField).value, 1.0, 1e-9);
    EXPECT_NEAR(item(ProfileDialog::SweepField).value, 360, 1e-9); // shown in degrees
    EXPECT_EQ(item(ProfileDialog::PlaceBox).value, 1);
    EXPECT_EQ(item(ProfileDialog::DeleteBox).value, 1);
    // Relies on the labels and fields from ThickLabel to SweepField having consecutive numbers.
    for (std::int16_t id = ProfileDialog::ThickLabel; id <= ProfileDialog::SweepField; ++id)
        EXPECT_FALSE(item(id).visible) << id;
    // The extrusion was picked in the menu, but the dialog was cancelled, so the remembered type
    // is still the default.
    EXPECT_EQ(prefs->profileType, ProfilePrefs::Section);

    // The repeated folder is listed once, so the third item is the last folder; the embedded one goes by
    // its own title.
    for (const auto& [position, name, path] : {std::tuple{3, std::string("other"), root_ + "/other/"},
                                               std::tuple{2, std::string("Embedded Library"), root_ + "/locked/"}}) {
        // Position 3 must be "other". If the repeated folder were listed twice, position 3 would
        // be the embedded library and the name and path below would differ.
        dialogs().script({ProfileDialog::ResourceId,
                          {},
                          {act(Kind::PickPopUp, ProfileDialog::FolderMenu, position), act(Kind::Ok)}});
        ProfileDialog dialog(folders, &embedded);
        EXPECT_EQ(dialog.open(), 1);
        EXPECT_EQ(prefs->profileLibrary.getText(), name);
        EXPECT_EQ(prefs->profilePath.getText(), path);
    }
    // An empty list means that the scripted actions could all be carried out, so the checks above
    // rest on a dialog that really received them.
    EXPECT_TRUE(dialogs().scriptFaults().empty());
}

TEST_F(ProfileCommands, NewProfileMakesASectionPartAndPlacesItsTimber) {
    // A fill 0.3 wide and 0.1 deep; the same numbers must come back as "profWide" and "profDeep"
    // of the new part.
    const hostapi::Guid fill = selectedFill({{0, 0}, {0.3, 0}, {0.3, 0.1}, {0, 0.1}});
    dialogs().script(
        {ProfileDialog::ResourceId,
         {},
         {act(Kind::PickPopUp, ProfileDialog::TypeMenu, 2), act(Kind::Type, ProfileDialog::NameField, 0, "  Beam  "),
          act(Kind::Type, ProfileDialog::LengthField, 0, "2"), act(Kind::PickPopUp, ProfileDialog::FolderMenu, 1),
          act(Kind::Ok)}});
    // A section needs one click, its anchor. A lathe asks for more, as a later test shows.
    host_->input().queue({Step::click(0, 0)});
    CreateProfileTransaction command(&plan());
    ASSERT_TRUE(Host::instance().runTransaction(command));
    EXPECT_TRUE(dialogs().scriptFaults().empty());
    // The tool's default layer is missing in this project: the question, answered OK.
    EXPECT_EQ(alertTexts(), std::vector<std::string>{addon_->resourceString(32523, 8)});
    // Making the part, deleting the fill and placing the timber are undone together, as a single
    // step.
    ASSERT_EQ(host_->undoSteps().size(), 1u);
    EXPECT_EQ(host_->undoSteps()[0].name, "New Profile");

    const std::int32_t beam = findPart("Beam.gsm");
    ASSERT_NE(beam, 0);
    EXPECT_EQ(host_->library().part(beam)->location, root_ + "/parts/Beam.gsm");
    EXPECT_NEAR(parameter(beam, "profWide")->value(), 0.3, 1e-9);
    EXPECT_NEAR(parameter(beam, "profDeep")->value(), 0.1, 1e-9);
    // The typed 2 replaces the remembered length of 1 in the new part.
    EXPECT_EQ(parameter(beam, "length")->value(), 2);
    EXPECT_EQ(parameter(beam, "anchorControl")->value(), 0);
    // The typed name, trimmed, is remembered; the fill is gone and a mirrored timber of the part placed.
    EXPECT_FALSE(elements().contains(fill));
    const std::vector<hostapi::Guid> placed = placedOf(beam);
    // Asserted because the checks below read the first entry.
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(elements().stored(placed[0])->object.flags[3], 1);
    EXPECT_NEAR(stored(placed[0], "incline").value(), -std::numbers::pi / 2, 1e-9);
}

TEST_F(ProfileCommands, ANameEndingInDotsMakesItsFileWithoutThemAndPlacingOffPlacesNothing) {
    const hostapi::Guid fill = selectedFill({{0, 0}, {0.3, 0}, {0.3, 0.1}, {0, 0.1}});
    // The type menu is left alone, so the default section type applies. The place box starts
    // ticked, so one toggle turns placing off.
    dialogs().script({ProfileDialog::ResourceId,
                      {},
                      {act(Kind::Type, ProfileDialog::NameField, 0, "Beam..."),
                       act(Kind::Toggle, ProfileDialog::PlaceBox), act(Kind::Ok)}});
    host_->input().queue({Step::click(0, 0)});
    CreateProfileTransaction command(&plan());
    ASSERT_TRUE(Host::instance().runTransaction(command));
    EXPECT_TRUE(std::filesystem::exists(root_ + "/parts/Beam.gsm"));
    const std::int32_t beam = findPart("Beam.gsm");
    ASSERT_NE(beam, 0);
    EXPECT_TRUE(placedOf(beam).empty());
    EXPECT_FALSE(elements().contains(fill)); // deleted even though nothing is placed
    // With nothing to place, the question about the tool's missing layer does not come up either.
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(ProfileCommands, TheDialogRefusesBlankAndLoadedNamesAndACancelledSideLeavesNoFile) {
    selectedFill({{0, 0}, {0.3, 0}, {0.3, 0.1}, {0, 0.1}});
    // Puts a part named "Post" into the library, so that the same name typed in the dialog is
    // already taken.
    addPart("Post", "parameter: A length value 1\n");
    // One dialog takes all three attempts: a refused OK leaves it open with its message, and the
    // script goes on typing in it. Only the third name, "Wheel", is accepted.
    dialogs().script({ProfileDialog::ResourceId,
                      {},
                      {act(Kind::Type, ProfileDialog::NameField, 0, "   "), act(Kind::Ok),
                       act(Kind::Type, ProfileDialog::NameField, 0, "Post"), act(Kind::Ok),
                       act(Kind::PickPopUp, ProfileDialog::TypeMenu, 3),
                       act(Kind::Type, ProfileDialog::NameField, 0, "Wheel"), act(Kind::Ok)}});
    // The lathe's anchor and axis, then the side click cancelled.
    host_->input().queue({Step::click(0, 0), Step::click(1, 0), Step::cancel()});
    CreateProfileTransaction command(&plan());
    Host::instance().runTransaction(command);
    // Messages 15 and 16 belong to the blank name and the loaded name, in that order. Cancelling
    // the click adds no message of its own.
    EXPECT_EQ(alertTexts(), (std::vector<std::string>{message(15), message(16)}));
    // The name was accepted before the clicks, so this shows that a cancelled click leaves neither
    // a part in the library nor a file on disk.
    EXPECT_EQ(findPart("Wheel.gsm"), 0);
    EXPECT_FALSE(std::filesystem::exists(root_ + "/parts/Wheel.gsm"));
}

TEST_F(ProfileCommands, ChangeProfileGivesThePartTheNewShapeOnlyWhenAnsweredOk) {
    // The stored shape as it stands between the profile markers: the number of nodes after "put",
    // then one row for each node that begins with its x and y. The line breaks are escaped twice
    // because the text is itself quoted inside the part description.
    const std::string block =
        "\\n\\t\\tnHoles = 0\\n\\t\\tput 3\\n\\t\\tput 0, 0, 0, 0,\\n0.2, 0, 0, 0,\\n0, 0.1, 0, 0\\n";
    const std::int32_t part = addPart("Rail", "parameter: morvia_version integer value 3\n"
                                              "parameter: canResizeProfile boolean value 1\n"
                                              "parameter: profWide length value 0.1\n"
                                              "parameter: profDeep length value 0.2\n"
                                              "parameter: length length value 3\n"
                                              "parameter: runCalculations boolean value 0\n"
                                              "section: 1DSC \"!MORVIA_PROFILE_START" +
                                                  block + "!MORVIA_PROFILE_END\\n\"\n");
    // Storing the part again goes to this file. It lies in a registered library folder, so the
    // part keeps its place and the library does not grow.
    host_->library().part(part)->location = root_ + "/parts/Rail.gsm";
    const hostapi::Guid rail = place(part);
    setData(rail, "EXTR");
    const hostapi::Guid fill = selectedFill({{0, 0}, {0.5, 0}, {0.5, 0.4}, {0, 0.4}});
    // The command needs both: the timber tells which part to change, and the fill gives the new
    // shape.
    select({{Object::TypeCode, rail}, {hostapi::elemtype::Hatch, fill}});
    const std::int32_t parts = host_->library().count();

    // Answer 2 declines the question. The command then has to stop before it asks for a click or
    // touches the library, which the next checks confirm.
    host_->queueAlertAnswer(2);
    ChangeProfileTransaction cancelled(&plan());
    Host::instance().runTransaction(cancelled);
    EXPECT_EQ(alertTexts(), std::vector<std::string>{addon_->resourceString(32523, 1)});
    EXPECT_EQ(host_->library().count(), parts);
    EXPECT_TRUE(host_->input().inputRequests().empty());

    // The first run used up its answer, so the second needs one of its own, and the anchor click
    // as well.
    host_->queueAlertAnswer(1);
    host_->input().queue({Step::click(0, 0)});
    ChangeProfileTransaction changed(&plan());
    Host::instance().runTransaction(changed);
    // One question for each run and nothing more, so the second run met no error message.
    EXPECT_EQ(host_->alerts().size(), 2u);
    // Version 3 is not rebuilt first: the part is stored once with the new shape into its own file, in its
    // own place, and its timber refitted.
    ASSERT_EQ(host_->library().count(), parts);
    const standin::PartSection* master = host_->library().part(part)->section(hostapi::fourCC("1DSC"));
    ASSERT_NE(master, nullptr);
    const std::string text(master->bytes.begin(), master->bytes.end());
    // The old shape measured 0.2 by 0.1. These lines hold the extent of the new fill, 0.5 by 0.4,
    // and so show that the stored text was replaced.
    EXPECT_NE(text.find("profWideOrig = 0.5\n\t\tprofDeepOrig = 0.4\n"), std::string::npos) << text;
    // The part declares "runCalculations" as 0, so the 1 comes from the refitting of the placed
    // timber.
    EXPECT_EQ(stored(rail, "runCalculations").value(), 1);
    EXPECT_EQ(host_->undoSteps().size(), 2u);
    EXPECT_EQ(host_->undoSteps().back().name, "Change Profile");
}

TEST_F(ProfileCommands, ChangeProfileOfAnOlderPartRebuildsItFromItsTemplateFirst) {
    const std::string block =
        "\\n\\t\\tnHoles = 0\\n\\t\\tput 3\\n\\t\\tput 0, 0, 0, 0,\\n0.2, 0, 0, 0,\\n0, 0.1, 0, 0\\n";
    // Version 1 is what sends this part through the rebuild; the version 3 part of the test before
    // goes straight to the new shape. It also has no "ID", so an "ID" found later must come from
    // the template.
    const std::int32_t part = addPart("Rail", "parameter: morvia_version integer value 1\n"
                                              "parameter: length length value 3\n"
                                              "section: 1DSC \"!MORVIA_PROFILE_START" +
                                                  block + "!MORVIA_PROFILE_END\\n\"\n");
    host_->library().part(part)->location = root_ + "/parts/Rail.gsm";
    host_->library().part(part)->fileName = "Rail.gsm";
    // The older part also gets a real file on disk, under the name and location set above, since
    // the rebuild writes to the part's own file.
    std::ofstream(root_ + "/parts/Rail.gsm") << "part";
    const hostapi::Guid rail = place(part);
    setData(rail, "EXTR");
    const hostapi::Guid fill = selectedFill({{0, 0}, {0.5, 0}, {0.5, 0.4}, {0, 0.4}});
    select({{Object::TypeCode, rail}, {hostapi::elemtype::Hatch, fill}});
    const std::int32_t parts = host_->library().count();
    // Remembered because the command must leave the group setting as it found it, whichever way it
    // was.
    const bool groups = Host::instance().areGroupsEnabled();

    host_->queueAlertAnswer(1);
    host_->input().queue({Step::click(0, 0)});
    ChangeProfileTransaction changed(&plan());
    Host::instance().runTransaction(changed);
    EXPECT_EQ(host_->alerts().size(), 1u) << alertTexts().back();
    // Rebuilt from the extrusion template (its ID and version), then the new shape stored, each time into
    // the part's own file, so in its place; its timber is refitted to it. (The second store writes "length"
    // from the part's A, so the rebuild's copy of the old length is not seen here.)
    ASSERT_EQ(host_->library().count(), parts);
    ASSERT_NE(parameter(part, "ID"), nullptr);
    EXPECT_EQ(parameter(part, "ID")->texts.at(0), "EXTR-001");
    EXPECT_EQ(parameter(part, "morvia_version")->value(), 3);
    EXPECT_NE(std::string(host_->library().part(part)->section(hostapi::fourCC("1DSC"))->bytes.begin(),
                          host_->library().part(part)->section(hostapi::fourCC("1DSC"))->bytes.end())
                  .find("profWideOrig = 0.5\n\t\tprofDeepOrig = 0.4\n"),
              std::string::npos);
    // The placed timber still refers to the same library index, so the rebuild replaced the part
    // in its place and did not add a new one beside it.
    EXPECT_EQ(elements().stored(rail)->object.libraryPartIndex, part);
    EXPECT_EQ(Host::instance().areGroupsEnabled(), groups);
}

TEST_F(ProfileCommands, ExtractProfilePlacesTheStoredShapeTurnedAtTheClick) {
    // A section timber whose block is a 0.2 by 0.1 rectangle.
    const std::string block =
        "\\n\\t\\tnHoles = 0\\n\\t\\tput 4\\n\\t\\tput 0, 0, 0, 0,\\n0.2, 0, 0, 0,\\n0.2, 0.1, 0, "
        "0,\\n0, 0.1, 0, 0\\n";
    const std::int32_t part =
        addPart("Rail", "parameter: morvia_version integer value 3\nsection: 1DSC \"!MORVIA_PROFILE_START" + block +
                            "!MORVIA_PROFILE_END\\n\"\n");
    const hostapi::Guid rail = place(part);
    setData(rail, "EXTR");
    select({{Object::TypeCode, rail}});
    // The command asks for a single point, the place where the first vertex of the shape goes.
    host_->input().queue({Step::click(10, 0)});
    ExtractProfileTransaction command(&plan());
    ASSERT_TRUE(Host::instance().runTransaction(command));
    ASSERT_EQ(host_->undoSteps().size(), 1u);
    EXPECT_EQ(host_->undoSteps()[0].name, "Extract Profile");
    std::vector<hostapi::Guid> fills;
    elements().listElements(hostapi::elemtype::Hatch, fills);
    // The plan held no fill before, so the only one found is the extracted shape.
    ASSERT_EQ(fills.size(), 1u);
    std::unique_ptr<Hatch> fill(read<Hatch>(fills[0]));
    ASSERT_NE(fill, nullptr);
    std::unique_ptr<Cube> box(fill->getPolygon()->getBounds());
    // The bounds are put in order first, so that max minus min below gives positive sizes.
    box->normalise();
    // Turned a quarter: 0.1 wide in x, 0.2 deep in y, its first vertex on the click.
    EXPECT_NEAR(box->max.x - box->min.x, 0.1, 1e-9);
    // The quarter turn swaps the sides: the stored 0.2 in x is measured along y here, and the
    // stored 0.1 in y along x.
    EXPECT_NEAR(box->max.y - box->min.y, 0.2, 1e-9);
    EXPECT_NEAR(fill->getPolygon()->vertexAt(0).x, 10, 1e-9);
}

TEST_F(ProfileCommands, ALatheShapeComesBackMirroredWithItsAxisAndOffALockedLayer) {
    // The layer is locked before the timber is placed, so the command finds its source on a layer
    // that cannot take new elements and must choose another.
    standin::elementAreas().attributes.setLayer(1, "Timber", hostapi::layerflag::Locked);
    // The outline of a lathe part: 0.4 long on the axis, 0.1 away from it.
    const std::string block =
        "\\n\\t\\tnHoles = 0\\n\\t\\tput 3\\n\\t\\tput 0, 0, 0, 0,\\n0.4, 0, 0, 0,\\n0, 0.1, 0, 0\\n";
    const std::int32_t part =
        addPart("Spindle", "parameter: morvia_version integer value 3\nsection: 1DSC \"!MORVIA_PROFILE_START" + block +
                               "!MORVIA_PROFILE_END\\n\"\n");
    const hostapi::Guid spindle = place(part);
    // This data makes the timber a lathe one. With "EXTR", as in the test before, only the fill is
    // made; here an axis line comes with it.
    setData(spindle, "LATH");
    select({{Object::TypeCode, spindle}});
    host_->input().queue({Step::click(5, 5)});
    ExtractProfileTransaction command(&plan());
    ASSERT_TRUE(Host::instance().runTransaction(command));

    std::vector<hostapi::Guid> fills, lines;
    elements().listElements(hostapi::elemtype::Hatch, fills);
    elements().listElements(hostapi::elemtype::Line, lines);
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    std::unique_ptr<Hatch> fill(read<Hatch>(fills[0]));
    ASSERT_NE(fill, nullptr);
    std::unique_ptr<Cube> box(fill->getPolygon()->getBounds());
    box->normalise();
    // A quarter turn (onto -x), then mirrored in x: the shape lies on the +x side of the click, 0.4 deep.
    EXPECT_NEAR(box->min.x, 5, 1e-9);
    EXPECT_NEAR(box->max.x, 5.1, 1e-9);
    EXPECT_NEAR(box->max.y - box->min.y, 0.4, 1e-9);
    std::unique_ptr<LineElement> axis(read<LineElement>(lines[0]));
    ASSERT_NE(axis, nullptr);
    // The axis starts at the height of the click and runs 0.4 upwards, the full length of the
    // shape along it.
    EXPECT_NEAR(axis->getPosition().y, 5, 1e-9);
    EXPECT_NEAR(axis->getEndPoint().y - axis->getPosition().y, 0.4, 1e-9);
    // Neither goes on the timber's locked layer.
    EXPECT_NE(elements().stored(fills[0])->header.layer, 1);
    EXPECT_NE(elements().stored(lines[0])->header.layer, 1);
}

} // namespace
} // namespace vazideviztest
