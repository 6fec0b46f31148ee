// Placing keynote labels through the stand-in host: new labels at their elements with their leaders,
// rows, links and observers in one undo step; keys added to existing labels; the attribute labels of
// 'PLAT' and the repeat of 'KNPL' as the menu publishes them; the label tool prepared when nothing is
// selected; and every refusal that leaves the project as it was.
#include "ElementKeynotesFixture.h"

#include "data/KeynotePrefs.h"
#include "interface/KeynotesEditor.h"
#include "interface/KeynotesPalette.h"
#include "interface/LabelPlacement.h"

#include "elements/DrawingIterator.h"
#include "elements/Label.h"
#include "hostapi/ElementRoles.h"
#include "libraryparts/TypedParameters.h"
#include "model/ElementLinkList.h"
#include "standin/ElementMemoParts.h"

#include <cmath>
#include <numbers>

using namespace keynotestest;

namespace {

// Keynotes 1 "1" General, 2 "1.2" Walls, 3 "1.2.3" Brick veneer, 4 "1.2.3.4" Ties at 600 centres, all
// nested, and 5 "5" with a title of 300 letters.
constexpr int kGeneral = 1, kWalls = 2, kVeneer = 3, kTies = 4, kLong = 5;

// Works on a slab and a wall that have no labels at first. place() calls the placement directly,
// while publish() goes through the subscribed editor as the menu does.
class LabelPlacementTest : public ElementKeynotesTest {
protected:
    // The text case is upper. S is a basic slab of "Render" (top surface "Plaster") with the box (0,0)-(2,4); W is a
    // basic wall of "Brick", whose cut fill "Brick Cut" 'ALDB' links to "1.2.3". The label tool's
    // default is on the placed part at angle 0 on the shown and unlocked layer 1.
    void SetUp() override {
        ElementKeynotesTest::SetUp();
        // Opens the project before the elements, layer and preferences are set up, as those belong
        // to what is opened here.
        openWithNotes(notesRecord(10, "fill", "Brick Cut", kBrickCut, listedKey(kVeneer)));
        standin::elementAreas().attributes.setLayer(1, "Notes", 0);
        // Explains the capitals in the expected titles: "Walls" is stored and "WALLS" is what the
        // label shows.
        findProjectKeynotesPrefs()->textCaseType = KeynotesPrefs::upper;
        s = addSlab();
        // The centre of this box, (1, 2), is where the expected leaders start.
        elements().setBox(s, {0, 0, 0, 2, 4, 0});
        w = addWall(false, kBrick);
        setLabelTool(placedPart, 0.0);
        // The editor answers the events that publish() sends. The add-on is given a pointer to it,
        // so TearDown has to take it off again before the fixture ends.
        Host::instance().addon->subscribe(&editor);
    }
    void TearDown() override {
        if (Host::instance().addon)
            Host::instance().addon->unsubscribe(&editor);
        deleteKeynotesPalette(); // the editor's commands made it; the tests' add-on does not end it
        ElementKeynotesTest::TearDown();
    }

    // Opens a project with the given attribute notes and no keynotes, then adds the five keynotes.
    // A test may call it again after SetUp to change the notes, as the menu test does, and go on
    // using s and w.
    void openWithNotes(const std::string& records) {
        openWithBlock("<keynoteDatabase><records></records></keynoteDatabase><attributeLinkDatabase><records>" +
                      records + "</records></attributeLinkDatabase>");
        // Fetched after the project is opened, so that the keynotes go into the database of that
        // project.
        KeynoteDatabase& database = *db();
        // The arguments after the database are the key, its name, its parent and its title. An
        // empty TaggedIndex puts the keynote at the top level, and parents are added before their
        // children.
        put(database, key(kGeneral), "1", TaggedIndex(), "General");
        put(database, key(kWalls), "1.2", key(kGeneral), "Walls");
        put(database, key(kVeneer), "1.2.3", key(kWalls), "Brick veneer");
        put(database, key(kTies), "1.2.3.4", key(kVeneer), "Ties at 600 centres");
        put(database, key(kLong), "5", TaggedIndex(), std::string(300, 'a').c_str());
    }

    hostapi::Guid addSlab() {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Slab;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        r.slab.material = kRender;
        return elements().addElement(r);
    }

    // The label tool's default in the host's one table, which new labels take and the layer check reads.
    void setLabelTool(std::int32_t part, double angle, std::int16_t layer = 1,
                      const std::vector<standin::PartParameter>& parameters = {}) {
        setLabelToolDefault(*host_, part, angle, layer, parameters);
    }

    // Sets the selection through the plan. An empty list clears it, which the test of the missing
    // part uses for its first case.
    static void select(const std::vector<hostapi::Guid>& guids) {
        ElementLinkList selection;
        for (const hostapi::Guid& guid : guids)
            selection.push_back(new ElementLink(Guid(guid), &plan()));
        ASSERT_TRUE(plan().setSelection(selection));
    }
    static KeynoteList keys(const std::vector<int>& numbers, bool sorted = false) {
        KeynoteList list(sorted);
        for (int n : numbers)
            list.push_back(key(n));
        return list;
    }
    // Places the keys in the given order, with the sorted flag deciding whether the rows follow
    // it. No element is passed as the third argument, so the placement works on the selection.
    void place(const std::vector<int>& numbers, bool sorted = false) {
        LabelAttachment attachment(keys(numbers, sorted));
        placeKeynotes(nullptr, attachment, nullptr, 0);
    }
    void publish(std::uint32_t command) {
        Event event(EventType(kCategory, command));
        Host::instance().addon->publish(event);
    }

    // The keynote labels related to the element, in the host's order.
    static std::vector<hostapi::Guid> labelsOf(const hostapi::Guid& guid) {
        std::vector<hostapi::Guid> out;
        ElementLinkList related;
        read(guid)->getRelatedElements(related);
        // A related element need not be a keynote label, so each one is read and kept only if it
        // turns out to be a KeynotesLabel.
        for (const ElementLink* link : related)
            if (link && dynamic_cast<KeynotesLabel*>(read(link->getGuid().getRecord()).get()))
                out.push_back(link->getGuid().getRecord());
        return out;
    }
    static hostapi::Guid labelOf(const hostapi::Guid& guid) {
        const auto labels = labelsOf(guid);
        // An EXPECT, because GoogleTest's ASSERT cannot be used in a function that returns a
        // value. The next line therefore has to cover an empty list itself, with an empty GUID.
        EXPECT_EQ(labels.size(), 1u);
        return labels.empty() ? hostapi::Guid{} : labels[0];
    }
    // The rows of a string parameter, each row's columns.
    static std::vector<std::vector<std::string>> rows(Element& label, const char* name) {
        // A parameter that is missing or does not hold strings gives a null pointer and so no
        // rows. A label without parameters is a mistake in the test, and the cast to a reference
        // throws.
        auto* p = dynamic_cast<StringParameter*>(
            dynamic_cast<ParameterMemo&>(label).getParameters().findParameter(String(name)));
        std::vector<std::vector<std::string>> out;
        if (!p)
            return out;
        // The first dimension counts the rows, one per keynote, and the second the columns of a
        // row.
        for (std::uint64_t r = 0; r < p->getDim1(); ++r) {
            out.emplace_back();
            for (std::uint64_t c = 0; c < p->getDim2(); ++c)
                out.back().push_back(str(p->getText(r, c)));
        }
        return out;
    }
    static std::vector<std::string> column0(Element& label, const char* name) {
        std::vector<std::string> out;
        for (const auto& row : rows(label, name))
            out.push_back(row.empty() ? std::string() : row[0]);
        return out;
    }
    static KeynoteList storedKeys(Element& label) {
        LabelAttachment attachment;
        EXPECT_TRUE(LabelAttachment::read(attachment, label));
        return attachment.getKeys();
    }
    // The leader's three points in order: b is compared with getPosition(), c with getPointB() and
    // d with getPointC(), so the letters are one off from the names of the getters.
    static void expectLeader(Label& label, double bx, double by, double cx, double cy, double dx, double dy) {
        EXPECT_NEAR(label.getPosition().x, bx, 1e-9);
        EXPECT_NEAR(label.getPosition().y, by, 1e-9);
        EXPECT_NEAR(label.getPointB().x, cx, 1e-9);
        EXPECT_NEAR(label.getPointB().y, cy, 1e-9);
        EXPECT_NEAR(label.getPointC().x, dx, 1e-9);
        EXPECT_NEAR(label.getPointC().y, dy, 1e-9);
    }
    // Counts labels of any kind on the plan and not just keynote labels, so a stray label of
    // another part would show up too.
    std::size_t labelCount() const {
        std::size_t n = 0;
        for (Drawing::iterator it =
                 plan().makeIterator(Drawing::Filter(element_id(Label::TypeCode), false, false, false), false);
             it.get(); it.advance(true))
            ++n;
        return n;
    }

    // A member, so that it lives from the subscription in SetUp to its removal in TearDown.
    KeynotesEditor editor;
    hostapi::Guid s{}, w{};
};

TEST_F(LabelPlacementTest, NewLabelsOnTheSelectionInOneUndoStep) {
    select({s, w});
    // Cleared after the setup, so that the observers counted below are only those the placement
    // attached.
    host_->log().clear();
    place({kTies, kWalls});
    // Two labels with their relations and observers still make one step. This is an ASSERT because
    // the next line reads the step.
    ASSERT_EQ(host_->undoSteps().size(), 1u);
    EXPECT_EQ(host_->undoSteps()[0].name, "Create Label");
    EXPECT_EQ(labelCount(), 2u);

    const auto label = read(labelOf(s));
    auto* keynoteLabel = dynamic_cast<KeynotesLabel*>(label.get());
    ASSERT_NE(keynoteLabel, nullptr);
    EXPECT_EQ(str(keynoteLabel->getPartName()), KeynotesLabel::PlacedPart);
    // The leader runs from the centre of S's box, ((0 + 2) / 2, (0 + 4) / 2) = (1, 2), 1.2 along
    // the tool's angle 0 to (2.2, 2), with its middle point at 1.6.
    expectLeader(*keynoteLabel, 1, 2, 1.6, 2, 2.2, 2);
    // The list is not sorted, so the rows keep the order in which the keys were given, with the
    // deeper keynote first.
    EXPECT_EQ(column0(*label, "noteKey"), (std::vector<std::string>{"1.2.3.4", "1.2"}));
    EXPECT_EQ(column0(*label, "noteGUID")[0], keyText(kTies));
    EXPECT_EQ(rows(*label, "noteTitle")[0], (std::vector<std::string>{"TIES AT 600 CENTRES", "", "", ""}));
    const auto categoryKeys = rows(*label, "noteCategoryKey");
    ASSERT_EQ(categoryKeys.size(), 2u);
    EXPECT_EQ(categoryKeys[0], (std::vector<std::string>{"1", "1.2", "1.2.3"})); // a third column added
    EXPECT_EQ(categoryKeys[1], (std::vector<std::string>{"1", "", ""}));
    EXPECT_EQ(rows(*label, "noteCategory")[0], (std::vector<std::string>{"GENERAL", "WALLS", "BRICK VENEER"}));
    EXPECT_EQ(keynoteLabel->getParameters().findParameter(String("updateSettings"))->getText(0, 0), "1");

    // Related both ways, both observed; the keys kept as the previous placement, in their order.
    EXPECT_EQ(labelsOf(s).size(), 1u);
    ElementLinkList back;
    label->getRelatedElements(back);
    // The label knows its element and nothing else; the check on labelsOf(s) above covers the
    // other direction.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->getGuid(), Guid(s));
    EXPECT_EQ(host_->log().count("elements", "attachObserver"), 4u); // each label and its element
    // The placement remembers its keys for the command that repeats the last label, with their
    // order and sorted flag.
    const KeynoteList& previous = findPalettePrefs()->previousPlacement;
    ASSERT_EQ(previous.size(), 2u);
    EXPECT_EQ(previous[0].getGuid(), key(kTies).getGuid());
    EXPECT_FALSE(previous.isSorted());
    EXPECT_EQ(storedKeys(*read(labelOf(w))).size(), 2u);
}

TEST_F(LabelPlacementTest, LeaderAndRowOrderFollowTheToolAndTheSortedFlag) {
    struct Case {
        const char* what;
        double angle;
        bool sorted;
        double endX, endY;
        std::vector<std::string> rowKeys;
    };
    const Case cases[] = {
        {"angle 0, list order", 0.0, false, 2.2, 2, {"1.2.3.4", "1.2"}},
        {"angle 0, keynote order", 0.0, true, 2.2, 2, {"1.2", "1.2.3.4"}},
        {"angle pi/2", std::numbers::pi / 2, false, 1, 3.2, {"1.2.3.4", "1.2"}},
    };
    for (const Case& c : cases) {
        // A fresh slab for each case, since a second placement on the same slab would add to its
        // label and make no new one.
        const hostapi::Guid slab = addSlab();
        elements().setBox(slab, {0, 0, 0, 2, 4, 0});
        // Set before the placement, because a new label takes its angle from the tool's default at
        // that moment.
        setLabelTool(placedPart, c.angle);
        select({slab});
        place({kTies, kWalls}, c.sorted);
        const auto label = read(labelOf(slab));
        // Checked as a pointer first, so that a wrong type fails with the name of the case and the
        // cast to a reference below cannot throw.
        ASSERT_NE(dynamic_cast<Label*>(label.get()), nullptr) << c.what;
        auto& placed = dynamic_cast<Label&>(*label);
        // The end lies 1.2 from the centre (1, 2) in the direction of the angle: (2.2, 2) at angle
        // 0 and (1, 3.2) at pi/2. The tolerance takes up the rounding of the sine and cosine.
        EXPECT_NEAR(placed.getPointC().x, c.endX, 1e-9) << c.what;
        EXPECT_NEAR(placed.getPointC().y, c.endY, 1e-9) << c.what;
        // The middle point is the mean of the centre and the end, so (1 + 2.2) / 2 = 1.6 at angle
        // 0.
        EXPECT_NEAR(placed.getPointB().x, (1 + c.endX) / 2, 1e-9) << c.what;
        EXPECT_NEAR(placed.getPointB().y, (2 + c.endY) / 2, 1e-9) << c.what;
        EXPECT_EQ(column0(*label, "noteKey"), c.rowKeys) << c.what;
    }
}

TEST_F(LabelPlacementTest, KeysJoinAnExistingLabelOnce) {
    select({s, w});
    place({kTies, kWalls});
    const hostapi::Guid label = labelOf(w);
    // Hide 1.2 on W's label.
    {
        const auto element = read(label);
        KeynoteList stored = storedKeys(*element);
        stored[1].setHidden(true);
        MemoryBlock block;
        ASSERT_TRUE(LabelAttachment(stored).writeBlock(block));
        // Writes only the stored keys, so the label's rows still show 1.2 until the next placement
        // builds them again.
        ASSERT_TRUE(plan().setElementData(element->getLink(), &block, false, 12, 1, 0));
    }
    struct Case {
        const char* what;
        hostapi::Guid selected;
    };
    // On the wall, then on the selected label itself: never a second label.
    for (const Case& c : {Case{"the element", w}, Case{"its label", label}}) {
        select({c.selected});
        // One new key and one the label already holds. The first round adds 1 and makes three
        // keys, and the second finds both present and leaves it at three.
        place({kGeneral, kWalls});
        EXPECT_EQ(labelsOf(w).size(), 1u) << c.what;
        const auto element = read(label);
        const KeynoteList stored = storedKeys(*element);
        ASSERT_EQ(stored.size(), 3u) << c.what;
        EXPECT_EQ(stored[2].getGuid(), key(kGeneral).getGuid()) << c.what;
        EXPECT_TRUE(stored[1].isHidden()) << c.what;
        EXPECT_EQ(column0(*element, "noteKey"), (std::vector<std::string>{"1.2.3.4", "1"})) << c.what;
    }
    // One label each for S and W from the first placement, and none added since.
    EXPECT_EQ(labelCount(), 2u);
}

TEST_F(LabelPlacementTest, AttributeLabelsFromTheMenu) {
    // W's label holds the attribute key 5 (W no longer gives it) and 1.2.3 hidden; S's top surface
    // lists 1.2 and then 1.
    openWithNotes(notesRecord(10, "fill", "Brick Cut", kBrickCut, listedKey(kVeneer)) +
                  notesRecord(11, "finish", "Plaster", kPlaster, listedKey(kWalls) + listedKey(kGeneral)));
    // Stands for a label made under earlier notes: one attribute key that W does not give any more
    // and one that W still gives but that was hidden.
    KeynoteList held(false);
    held.push_back(TaggedIndex(key(kLong).getGuid(), false, true));
    held.push_back(TaggedIndex(key(kVeneer).getGuid(), true, true));
    select({w});
    // Only needed to get a label on W. Its key 1.2.3 is then overwritten by the held keys.
    place({kVeneer});
    ASSERT_EQ(host_->undoSteps().size(), 1u);
    const hostapi::Guid wallLabel = labelOf(w);
    {
        MemoryBlock block;
        ASSERT_TRUE(LabelAttachment(held).writeBlock(block));
        // Makes no undo step, so the count goes from 1 here to 2 through the menu command alone.
        ASSERT_TRUE(plan().setElementData(ElementLink(Guid(wallLabel), &plan()), &block, false, 12, 1, 0));
    }
    // Filled on purpose, so that finding the list empty at the end shows that the command cleared
    // it.
    findPalettePrefs()->previousPlacement = keys({kGeneral});
    select({w, s});
    publish(kind::LabelAttributes);

    ASSERT_EQ(host_->undoSteps().size(), 2u);
    const auto wall = read(wallLabel);
    const KeynoteList stored = storedKeys(*wall);
    // The command rebuilds the attribute keys from what W gives now: 5 is dropped, and 1.2.3 comes
    // back as a visible key.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].getGuid(), key(kVeneer).getGuid());
    EXPECT_FALSE(stored[0].isHidden());
    EXPECT_EQ(column0(*wall, "noteKey"), (std::vector<std::string>{"1.2.3"}));
    const auto slab = read(labelOf(s));
    // The finish lists 1.2 before 1, but the new attribute label shows them in keynote order.
    EXPECT_EQ(column0(*slab, "noteKey"), (std::vector<std::string>{"1", "1.2"}));
    EXPECT_TRUE(findPalettePrefs()->previousPlacement.empty());
}

TEST_F(LabelPlacementTest, RepeatLastLabelPlacesThePreviousKeys) {
    // Set directly, so the test depends on the stored list and not on an earlier placement, and
    // the one undo step below is the repeat's own.
    findPalettePrefs()->previousPlacement = keys({kWalls});
    select({s});
    publish(kind::RepeatLabel);
    ASSERT_EQ(host_->undoSteps().size(), 1u);
    EXPECT_EQ(column0(*read(labelOf(s)), "noteKey"), (std::vector<std::string>{"1.2"}));
}

TEST_F(LabelPlacementTest, NothingSelectedPreparesTheLabelTool) {
    host_->log().clear();
    place({kWalls});
    // Preparing the tool changes only defaults, so there is nothing to undo and no label in the
    // drawing.
    EXPECT_TRUE(host_->undoSteps().empty());
    EXPECT_EQ(labelCount(), 0u);
    EXPECT_EQ(host_->model().activeTool.typeId, hostapi::elemtype::Label);
    EXPECT_EQ(host_->log().count("request", "STBX"), 1u);
    hostapi::ElementHeader header;
    header.typeID = hostapi::elemtype::Label;
    hostapi::UserData data;
    // The keys wait in the default user data of the label tool, from where the next label drawn by
    // hand can take them.
    ASSERT_EQ(standin::elementRoles().getDefaultUserData(host_->model().project, header, data), 0);
    LabelAttachment attachment;
    MemoryBlock block(reinterpret_cast<const char*>(data.data.data()), int(data.data.size()));
    ASSERT_TRUE(attachment.readBlock(block));
    // Checked before the key is read by index.
    ASSERT_EQ(attachment.getKeys().size(), 1u);
    EXPECT_EQ(attachment.getKeys()[0].getGuid(), key(kWalls).getGuid());
    hostapi::ElementRecord record;
    record.header.typeID = hostapi::elemtype::Label;
    hostapi::ElementMemo memo;
    // The memo is filled with handles from the host's memory, which the caller has to free. The
    // parameters are read into a vector first, so they can still be checked after that.
    ASSERT_EQ(standin::elementRoles().getDefaults(host_->model().project, record, &memo, &host_->memory()), 0);
    EXPECT_EQ(record.label.libraryPartIndex, placedPart);
    const auto parameters = standin::LibraryParts::readParameterHandle(host_->memory(), memo.params);
    // The parameter handle with its array handles, then the rest of the memo.
    standin::LibraryParts::freeParameterHandle(host_->memory(), memo.params);
    // Cleared because the handle was just freed; otherwise freeMemoRecord would be given it a
    // second time.
    memo.params = nullptr;
    standin::freeMemoRecord(host_->memory(), memo);
    const auto noteKey = std::find_if(parameters.begin(), parameters.end(),
                                      [](const standin::PartParameter& p) { return p.name == "noteKey"; });
    ASSERT_NE(noteKey, parameters.end());
    // The prepared tool carries finished rows as well as keys, so "1.2" already stands in its
    // parameters.
    EXPECT_EQ(noteKey->texts, (std::vector<std::string>{"1.2"}));
}

TEST_F(LabelPlacementTest, ANewLabelTakesTheToolsValuesOnlyOnItsPart) {
    struct Case {
        const char* what;
        std::int32_t toolPart;
        std::string separator;
    };
    const Case cases[] = {{"the tool on the placed part", placedPart, " / "}, {"the tool on a tag", tagPart, ", "}};
    for (const Case& c : cases) {
        // A copy, so the changed separator goes into the tool's default only and the library part
        // keeps its own value.
        auto parameters = host_->library().part(c.toolPart)->parameters;
        for (standin::PartParameter& p : parameters)
            if (p.name == "horizontalListSeparator")
                p.texts = {" / "};
        setLabelTool(c.toolPart, 0.0, 1, parameters);
        // Builds a label from the tool's default without placing it. On the placed part it takes
        // over " / "; with the tool on the tag part the tool's values belong to another part, and
        // the separator is ", ".
        KeynotesLabel label(true);
        EXPECT_EQ(str(label.getParameters().findParameter(String("horizontalListSeparator"))->getText(0, 0)),
                  c.separator)
            << c.what;
    }
}

TEST_F(LabelPlacementTest, AnExistingLabelsLayerIsOpenedForTheStepOnly) {
    select({w});
    place({kWalls});
    const hostapi::Guid label = labelOf(w);
    standin::elementAreas().attributes.setLayer(2, "Locked Notes", hostapi::layerflag::Locked);
    {
        auto element = read(label);
        // Moves the label, not the wall, to the locked layer, since it is the label that the next
        // placement has to write.
        element->setLayerIndex(2);
        ASSERT_TRUE(plan().storeElement(*element));
    }
    // The layer was changed directly in the host's table, so what the add-on remembers of it has
    // to be dropped.
    Host::instance().resetCaches();
    // Moving the label was a write as well; clearing the log leaves only the writes of the
    // placement below.
    host_->log().clear();
    place({kGeneral});
    // Unlocked before the label is written and locked again after it.
    const auto layerChanges = host_->log().find("attributes", "modifyAttribute");
    const auto writes = host_->log().find("elements", "changeElement");
    // Two layer changes, one to open and one to close, around a single write. The sizes are
    // checked before the entries are read, and the sequence numbers then give their order.
    ASSERT_EQ(layerChanges.size(), 2u);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_LT(layerChanges[0].sequence, writes[0].sequence);
    EXPECT_GT(layerChanges[1].sequence, writes[0].sequence);
    EXPECT_EQ(column0(*read(label), "noteKey"), (std::vector<std::string>{"1.2", "1"}));
    const auto* layer = standin::elementAreas().attributes.find(hostapi::attrtype::Layer, 2);
    ASSERT_NE(layer, nullptr);
    // Looks at the layer itself too, as the log shows that it was changed twice but not what state
    // it ended in.
    EXPECT_EQ(layer->record.header.flags & hostapi::layerflag::Locked, hostapi::layerflag::Locked);
}

TEST_F(LabelPlacementTest, AMissingPartShowsOneAlertAndMakesNoLabel) {
    // The part stays in the library under another name, which is enough for it to count as
    // missing, because it is looked up by its name.
    host_->library().part(placedPart)->documentName = "Another Label";
    struct Case {
        const char* what;
        std::vector<hostapi::Guid> selection;
    };
    for (const Case& c : {Case{"nothing selected", {}}, Case{"S and W selected", {s, w}}}) {
        // Taken anew for each case, since the alerts of the first case are still in the list when
        // the second runs.
        const std::size_t alertsBefore = host_->alerts().size();
        select(c.selection);
        place({kWalls});
        // One more alert even with two elements selected, so the part is checked once for the
        // whole placement and not for each element.
        ASSERT_EQ(host_->alerts().size(), alertsBefore + 1) << c.what;
        EXPECT_EQ(host_->alerts().back().title, "Error") << c.what;
        EXPECT_EQ(host_->alerts().back().largeText,
                  "The Vurovuza label object is not in the loaded libraries. Please check that the Vurovuza "
                  "library is loaded in the Library Manager")
            << c.what;
        EXPECT_EQ(labelCount(), 0u) << c.what;
        // The tool must not be switched either, which matters for the case with nothing selected,
        // where a placement would otherwise prepare it.
        EXPECT_NE(host_->model().activeTool.typeId, hostapi::elemtype::Label) << c.what;
    }
}

TEST_F(LabelPlacementTest, RefusalsMakeNoUndoStep) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::vector<int> keys;
        std::size_t recentAfter; // the recent list grows before the step declines
        // 0 means that the case places its keys directly; any other value is published as a
        // command and the keys are not used.
        std::uint32_t command = 0;
    };
    const Case cases[] = {
        {"the tool's layer stays locked",
         [] {
             standin::elementAreas().attributes.setLayer(1, "Notes", hostapi::layerflag::Locked);
             Host::instance().resetCaches();
         },
         {kWalls},
         1},
        {"every keynote cut or gone", [] { db()->findRecord(key(kWalls), false)->setCut(true); }, {kWalls, 9}, 2},
        {"'KNPL' without a previous placement", [] {}, {}, 2, kind::RepeatLabel},
    };
    for (const Case& c : cases) {
        // Runs before the selection and the placement, so that the refusal has its cause in place
        // when the step starts.
        c.prepare();
        host_->model().alertAnswers = {2};
        select({s});
        if (c.command)
            publish(c.command);
        else
            place(c.keys);
        EXPECT_TRUE(host_->undoSteps().empty()) << c.what;
        EXPECT_EQ(labelCount(), 0u) << c.what;
        // The keys count as recently used all the same.
        const auto* recent = dynamic_cast<DatabasePrefs*>(findProjectPackage(DatabasePrefs::kCode));
        ASSERT_NE(recent, nullptr);
        // The recent list is not reset between cases, so the numbers add up: 1.2 makes 1, then 1.2
        // again and the unknown key 9 make 2, and the repeat without keys leaves it at 2.
        EXPECT_EQ(recent->recentKeynotes.size(), c.recentAfter) << c.what;
        // Puts back what a case may have changed, so that the next one is refused for its own
        // reason and not for a layer or keynote left over from this one.
        standin::elementAreas().attributes.setLayer(1, "Notes", 0);
        db()->findRecord(key(kWalls), false)->setCut(false);
        Host::instance().resetCaches();
    }
}

TEST_F(LabelPlacementTest, AnElementStandingForOneOnThePlan) {
    select({w});
    place({kWalls});
    const hostapi::Guid label = labelOf(w);
    // S is made to stand for W in memory only: its link points to W on the plan, and the changed
    // element is never stored.
    auto stand = read(s);
    ElementLink link = stand->getLink();
    link.linkedGuid = Guid(w);
    link.setLinkedDrawing(&plan());
    stand->setLink(link);
    LabelAttachment more(keys({kGeneral}));
    // With an element passed, the placement follows its link and does not place on the element
    // itself.
    placeKeynotes(nullptr, more, stand.get(), 0);
    EXPECT_EQ(storedKeys(*read(label)).size(), 2u); // W's label, found on the plan
    // The key went to the element S stands for, so S itself has no label.
    EXPECT_TRUE(labelsOf(s).empty());

    // A GUID that no element on the plan has, so the link now leads nowhere.
    link.linkedGuid = Guid(String(keyText(9).c_str()));
    stand->setLink(link);
    const std::size_t before = labelCount();
    placeKeynotes(nullptr, more, stand.get(), 0);
    EXPECT_EQ(labelCount(), before); // an empty target is skipped
}

} // namespace
