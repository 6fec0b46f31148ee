// Keynote labels following their elements: the whole add-on in the test process, the user's drags,
// rotations and deletes played by the stand-in host as element notification series.
#include "KeynotesFixture.h"
#include "ZevoreroRedez.h"
#include "interface/SelectedElementObserver.h"

#include "elements/Label.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ElementRoles.h"
#include "standin/TestAddon.h"

#include <cmath>
#include <numbers>

// The add-on's two entry points, linked into this process and passed to loadInProcess. They are
// declared with C linkage so that the names match their definitions.
extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace keynotestest {
namespace {

const char kBuiltInFamily[] = "{4B5D0C21-7A10-4E55-9C1B-0A7E6C130130}-{8F2E4D11-3B6A-4C70-A1D2-6E9F70130130}";

using Points = std::vector<std::pair<double, double>>;

class LabelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs at the same time out of each other's folder.
        // Anything an earlier run left there is removed before the host is created.
        root_ =
            std::filesystem::temp_directory_path() / ("kestrova-labelmanager-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        standin::environmentAreas().system.setFolderRoot(root_.string());
        host_ = std::make_unique<standin::Host>();
        // The add-on is loaded and started before the project is opened, so it is already running
        // when the project and its elements arrive.
        addon_ = &host_->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "keynotes");
        host_->startUp(*addon_);
        standin::StoredPart part;
        part.type = hostapi::libtype::Label;
        part.documentName = "Kestrova Keynote Label";
        part.ownId = "{5C4E0000-0000-0000-0000-000000000003}";
        part.parentId = kBuiltInFamily;
        keynotePart_ = host_->library().addPart(part);
        // The same record is reused for the second part, so its name, id and parent must all be
        // replaced; only the type carries over. Labels of this part are not keynote labels.
        part.documentName = "Tag";
        part.ownId = "{5C4E0000-0000-0000-0000-000000000004}";
        part.parentId.clear();
        tagPart_ = host_->library().addPart(part);
        host_->openProject("/tmp/kestrova-labelmanager.pln");

        wall_ = add(hostapi::elemtype::Wall);
        // The wall ends at x = 5, which lets a test see whether the wall itself moved: a drag by 1
        // gives 6.
        elements().stored(wall_)->wall.end = {5, 0};
        // The door and the window name the wall as their owner. This link is what makes their
        // labels follow when only the wall is dragged.
        door_ = add(hostapi::elemtype::Door, wall_);
        window_ = add(hostapi::elemtype::Window, wall_);
        slab_ = add(hostapi::elemtype::Slab);
        wallLabel_ = addLabel(wall_, keynotePart_);
        doorLabel_ = addLabel(door_, keynotePart_);
        windowLabel_ = addLabel(window_, keynotePart_);
        slabLabel_ = addLabel(slab_, keynotePart_);
    }
    void TearDown() override {
        // The callback set by a test may hold references to that test's local variables, so it is
        // dropped before they can be used after their lifetime. The host goes next, and its folder
        // last.
        SelectedElementObserver::setPaletteRefresh(nullptr);
        host_.reset();
        std::filesystem::remove_all(root_);
    }

    static standin::ElementDatabase& elements() { return standin::elementAreas().elements; }

    // An observed element on the floor plan; an opening of the owner wall when one is given.
    static hostapi::Guid add(std::int16_t type, const hostapi::Guid& owner = {}) {
        hostapi::ElementRecord r;
        r.header.typeID = type;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        r.opening.owner = owner;
        const hostapi::Guid guid = elements().addElement(r);
        elements().attachObserver(guid);
        return guid;
    }
    // An observed label of the part with the leader points (1, 1), (2, 2), (3, 3), related to the element
    // in both directions, as placement leaves it.
    static hostapi::Guid addLabel(const hostapi::Guid& element, std::int32_t part) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Label;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        r.label.labelKind = Label::SymbolClass;
        r.label.libraryPartIndex = part;
        r.label.begin = {1, 1};
        r.label.middle = {2, 2};
        r.label.end = {3, 3};
        const hostapi::Guid guid = elements().addElement(r);
        elements().attachObserver(guid);
        relate(guid, element);
        return guid;
    }
    // One call records one direction only, so a pair that knows each other takes two.
    static void relate(const hostapi::Guid& a, const hostapi::Guid& b) {
        EXPECT_EQ(standin::elementRoles().relate(elements(), {a, b, 0}), 0);
        EXPECT_EQ(standin::elementRoles().relate(elements(), {b, a, 0}), 0);
    }
    // Gives the three leader points, or an empty list if the label no longer exists, which equals
    // no expected position. Coordinates are rounded to nine decimals so that they can be compared
    // exactly after a rotation, where the cosine of a quarter turn is a tiny number and not 0.
    // Adding 0.0 turns a negative zero into a plain one for the printed values.
    static Points leader(const hostapi::Guid& label) {
        const hostapi::ElementRecord* r = elements().stored(label);
        if (!r)
            return {};
        Points points;
        for (const hostapi::Coord& c : {r->label.begin, r->label.middle, r->label.end})
            points.emplace_back(std::round(c.x * 1e9) / 1e9 + 0.0, std::round(c.y * 1e9) / 1e9 + 0.0);
        return points;
    }
    // The leader points that addLabel sets, shifted by the given distance: moved(0, 2) is (1, 3),
    // (2, 4), (3, 5).
    static Points moved(double dx, double dy) { return {{1 + dx, 1 + dy}, {2 + dx, 2 + dy}, {3 + dx, 3 + dy}}; }
    static const Points kPlaced;

    std::filesystem::path root_;
    std::unique_ptr<standin::Host> host_;
    standin::LoadedAddon* addon_ = nullptr;
    std::int32_t keynotePart_ = 0, tagPart_ = 0;
    hostapi::Guid wall_, door_, window_, slab_, wallLabel_, doorLabel_, windowLabel_, slabLabel_;
};

const Points LabelManagerTest::kPlaced = LabelManagerTest::moved(0, 0);

// Only the wall is dragged. The labels of its door and window must move by 1 as well, and just
// once, while the slab's label stays where it was.
TEST_F(LabelManagerTest, DraggingAWallMovesItsLabelAndThoseOfItsOpenings) {
    elements().dragElements({wall_}, 1, 0);
    EXPECT_EQ(leader(wallLabel_), moved(1, 0));
    EXPECT_EQ(leader(doorLabel_), moved(1, 0));
    EXPECT_EQ(leader(windowLabel_), moved(1, 0));
    EXPECT_EQ(leader(slabLabel_), kPlaced);
    EXPECT_EQ(elements().stored(wall_)->wall.end.x, 6);
    EXPECT_FALSE(elements().followUpOverflow());
}

TEST_F(LabelManagerTest, SavedAndOpenedAgainADraggedElementStillMovesItsLabel) {
    // The project's labels were walked once ('KNTP' observed): after the reopen only the observation the
    // host kept with the elements brings the drag to the label manager.
    host_->saveProject();
    // The log is cleared before the project is opened again, so the count of 0 below covers the
    // opening itself: nothing was attached anew.
    host_->log().clear();
    host_->openProject("/tmp/kestrova-labelmanager.pln");
    ASSERT_TRUE(findProjectKeynotesPrefs()->observed);
    EXPECT_EQ(host_->log().count("elements", "attachObserver"), 0u);
    elements().dragElements({wall_}, 1, 0);
    EXPECT_EQ(leader(wallLabel_), moved(1, 0));
    EXPECT_EQ(leader(doorLabel_), moved(1, 0));
    EXPECT_EQ(leader(slabLabel_), kPlaced);
}

// A quarter turn about the origin takes (x, y) to (-y, x), so (1, 1) becomes (-1, 1). Turning the
// other way would give (1, -1) and fail.
TEST_F(LabelManagerTest, RotatingASlabRotatesItsLabelTheSameWay) {
    elements().rotateElements({slab_}, {0, 0}, std::numbers::pi / 2);
    EXPECT_EQ(leader(slabLabel_), (Points{{-1, 1}, {-2, 2}, {-3, 3}}));
    EXPECT_EQ(leader(wallLabel_), kPlaced);
}

// The host moves the wall's label itself because it is part of the selection. If the add-on moved
// it too, it would end at moved(2, 0). The door's label is not selected and still has to be moved
// by the add-on.
TEST_F(LabelManagerTest, AnElementDraggedWithItsLabelMovesTheLabelOnce) {
    elements().dragElements({wall_, wallLabel_}, 1, 0);
    EXPECT_EQ(leader(wallLabel_), moved(1, 0));
    EXPECT_EQ(leader(doorLabel_), moved(1, 0));
}

// Two edits with different displacements arrive in one series. The items are raised directly and
// no drag is run, so only the labels are checked. Using one displacement for the whole series
// would put a label in the wrong place.
TEST_F(LabelManagerTest, EachEditOfABatchMovesTheLabelsOfItsOwnElements) {
    standin::NotificationItem wall, slab;
    wall.code = slab.code = hostapi::elemnotify::Edited;
    wall.header = elements().stored(wall_)->header;
    slab.header = elements().stored(slab_)->header;
    hostapi::EditRecord drag;
    drag.typeID = hostapi::fourCC("DRAG");
    drag.displacement = {1, 0};
    wall.edit = drag;
    // The wall's item already has its own copy of the record, so changing the displacement now
    // affects the slab's item only.
    drag.displacement = {0, 2};
    slab.edit = drag;
    elements().raiseSeries({wall, slab});
    EXPECT_EQ(leader(wallLabel_), moved(1, 0));
    EXPECT_EQ(leader(doorLabel_), moved(1, 0));
    EXPECT_EQ(leader(slabLabel_), moved(0, 2));
}

// The relation is followed from element to label and not back: the wall still ends at 5 after its
// label is dragged, and it survives the label's deletion.
TEST_F(LabelManagerTest, MovingOrDeletingALabelAloneChangesNothingElse) {
    elements().dragElements({wallLabel_}, 1, 0);
    EXPECT_EQ(leader(wallLabel_), moved(1, 0));
    EXPECT_EQ(elements().stored(wall_)->wall.end.x, 5);
    ASSERT_EQ(elements().deleteElements({wallLabel_}), 0);
    EXPECT_TRUE(elements().contains(wall_));
}

TEST_F(LabelManagerTest, DeletingAnElementDeletesItsLabelUnlessTheUserDeletesBoth) {
    struct Case {
        const char* name;
        bool withLabel;
    };
    for (const Case c : {Case{"wall alone", false}, Case{"wall and its label", true}}) {
        // The first case deletes the wall, so the second needs a fresh project. The framework runs
        // these two functions only once around the whole test, hence the calls by hand.
        TearDown();
        SetUp();
        host_->log().clear();
        std::vector<hostapi::Guid> guids{wall_};
        if (c.withLabel)
            guids.push_back(wallLabel_);
        ASSERT_EQ(elements().deleteElements(guids), 0) << c.name;
        EXPECT_FALSE(elements().contains(wallLabel_)) << c.name;
        EXPECT_TRUE(elements().contains(slabLabel_)) << c.name;
        // Counts the deletions made by the add-on alone. For the wall by itself it must delete the
        // label with one call. When the user's selection already includes the label, a call of its
        // own would be one too many.
        EXPECT_EQ(host_->log().count("elements", "deleteElements", "keynotes"), c.withLabel ? 0u : 1u)
            << c.name << host_->log().dump();
    }
}

// Being related to the wall is not enough to follow it. The object is no label at all, and the tag
// is a label of another library part; both are related in the same two directions as the keynote
// label.
TEST_F(LabelManagerTest, ElementsRelatedToAnEditedElementThatAreNoKeynoteLabelsStay) {
    hostapi::ElementRecord object;
    object.header.typeID = hostapi::elemtype::Object;
    object.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    object.object.position = {7, 7};
    const hostapi::Guid other = elements().addElement(object);
    relate(other, wall_);
    const hostapi::Guid tag = addLabel(wall_, tagPart_);

    elements().dragElements({wall_}, 1, 0);
    EXPECT_EQ(elements().stored(other)->object.position.x, 7);
    EXPECT_EQ(leader(tag), kPlaced);
    EXPECT_EQ(leader(wallLabel_), moved(1, 0));

    // The same distinction holds for deleting: of the three elements related to the wall, only the
    // keynote label goes with it.
    ASSERT_EQ(elements().deleteElements({wall_}), 0);
    EXPECT_TRUE(elements().contains(other));
    EXPECT_TRUE(elements().contains(tag));
    EXPECT_FALSE(elements().contains(wallLabel_));
}

TEST_F(LabelManagerTest, EditsAreIgnoredWhileTheProjectDatabaseChanges) {
    // After this event drags are ignored, until the second event below. The wall is then dragged
    // twice, but its label ends at moved(1, 0) and not moved(2, 0): the ignored drag is not made
    // up for later.
    host_->raiseProjectEvent(0x10000);
    elements().dragElements({wall_}, 1, 0);
    EXPECT_EQ(leader(wallLabel_), kPlaced);
    host_->raiseProjectEvent(0x8000);
    elements().dragElements({wall_}, 1, 0);
    EXPECT_EQ(leader(wallLabel_), moved(1, 0));
}

// If groups are not suspended, the add-on suspends them and puts them back, which takes two
// requests. If they are already suspended it must send none, or it would end a suspension that is
// not its own.
TEST_F(LabelManagerTest, GroupSuspensionIsPutBackAsItWas) {
    for (const bool suspended : {false, true}) {
        host_->model().groupsSuspended = suspended;
        host_->log().clear();
        elements().dragElements({slab_}, 1, 0);
        EXPECT_EQ(host_->model().groupsSuspended, suspended);
        EXPECT_EQ(host_->log().count("request", "SUSP"), suspended ? 0u : 2u) << host_->log().dump();
    }
    // The project is not reset between the two rounds, so the drags add up to 1 + 1 = 2. The label
    // therefore followed in both states.
    EXPECT_EQ(leader(slabLabel_), moved(2, 0));
}

TEST_F(LabelManagerTest, AChangeOfTheLabelTabsElementRefreshesThePalette) {
    int refreshes = 0;
    SelectedElementObserver::setPaletteRefresh([&] { ++refreshes; });
    auto* prefs = dynamic_cast<PalettePrefs*>(Host::instance().addon->findPackageInContext(PalettePrefs::kCode, 1));
    // The cast gives null if the package is missing or of another type, and the test must stop
    // here because prefs is dereferenced below.
    ASSERT_NE(prefs, nullptr);
    // Raises a change notification with the element's current header. The stored element itself
    // stays as it is; the notification alone must trigger the refresh.
    const auto change = [](const hostapi::Guid& guid) {
        standin::NotificationItem item;
        item.code = hostapi::elemnotify::Changed;
        item.header = elements().stored(guid)->header;
        elements().raiseSeries({item});
    };
    change(wallLabel_);
    EXPECT_EQ(refreshes, 0);
    // Before this line no label is being edited, so even a change of the wall's label refreshes
    // nothing. From here on only that label counts: the slab's label leaves the counter at 0, the
    // wall's label takes it to 1.
    prefs->editedLabel = ElementLink(Guid(wallLabel_), Host::instance().getProject()->getPlan());
    change(slabLabel_);
    EXPECT_EQ(refreshes, 0);
    change(wallLabel_);
    EXPECT_EQ(refreshes, 1);
}

} // namespace
} // namespace keynotestest
