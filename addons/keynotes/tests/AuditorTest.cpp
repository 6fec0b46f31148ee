// The label audit and the "Audit Labels" palette through the stand-in host. The project "Audit House" has
// a plan with storey 0 (no name) and storey 1 "First", in front at storey 0, a section "S1", the 3D window
// and a layout, all in the navigator's maps 1 and 4. 'KNDB' holds "1" Walls with "1.1" Brick wall, "1.2"
// Block wall and "1.3" Render under it, and a cut "2.1" Screed; X and Y name no keynote (X before Y).
// 'ALDB' links "1.2" to the fill "Brick Cut", the cut fill of W2's building material "Brick"; W1 is of
// "Render", which has none. On storey 0: L1 on W1 carries [1.1, 2.1, X] with the stale row title "Brick"
// for 1.1; L2 on W2 carries [1.1, 1.3 as an attribute key], its rows up to date. In the section L3 carries
// [Y]. The auditor tool is subscribed as the add-on subscribes it; 'SKNE' is answered by a stand-in for
// the keynote selector.
#include "ElementKeynotesFixture.h"
#include "ZevoreroRedez.h"

#include "exchange/Auditor.h"
#include "exchange/AuditorPalette.h"
#include "interface/DatabasePanel.h"
#include "interface/KeynotesPalette.h"

#include "data/Keynote.h"
#include "elements/Label.h"
#include "model/ElementLinkList.h"
#include "model/Views.h"
#include "presets/UserIndexList.h"
#include "standin/DialogManager.h"
#include "standin/NavigatorTree.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

using namespace keynotestest;

namespace {

using Kind = standin::DialogAction::Kind;
constexpr std::int16_t kTree = 7, kProblems = 4, kScopes = 6, kZoom = 8, kRepair = 9, kReplace = 10, kRefresh = 11,
                       kText = 2;
// Numbers for key(), which turns them into keynote keys. 0x50 and 0x51 are never given a record,
// so a label that carries one of them has an orphan.
constexpr int kWalls = 1, kBrickWall = 2, kBlockWall = 3, kRender = 4, kScreed = 5, kX = 0x50, kY = 0x51;

// The keynote selector's answer to 'SKNE': the keys given, or no reply.
class SelectorStandIn : public Subscriber {
public:
    void getEventTypes(EventTypeList& types) override { types.emplace_back(kCategory, kind::SelectKeynotes); }
    bool handleEvent(Event& event) override {
        // Counted before the answer is looked at, so a test can tell a request left without a
        // reply from one that was never made.
        ++asked;
        // An empty answer leaves the event without a reply but still handled, which is how the
        // tests play a cancelled selection.
        if (!answer.empty()) {
            auto list = std::make_shared<KeynoteList>(false);
            for (const TaggedIndex& k : answer)
                list->push_back(k);
            event.reply(boost::make_shared<UserIndexList<Keynote, KeynoteDatabase>::Message>(list));
        }
        return true;
    }
    std::vector<TaggedIndex> answer;
    int asked = 0;
};

// One note row as a label last showed it. The texts are independent of the keynote's record, so a
// title that differs from the record makes a stale row.
struct Row {
    int key;
    const char* name;
    const char* title;
};

class AuditorTest : public ElementKeynotesTest {
protected:
    static constexpr hostapi::Guid SectionGuid{0x5EC7, 1}, LayoutGuid{0x1A10, 1};
    static constexpr hostapi::Guid ProjectRoot{0x7001, 0}, BookRoot{0x7004, 0};

    void SetUp() override {
        ElementKeynotesTest::SetUp();
        // The dialogs of the add-on's resources, as the add-on's own entry hands them over.
        Host::instance().resourceModule = &addonResourceModule();
        // The attribute record refers to "1.2" by key alone, so it can be loaded before put()
        // below adds that keynote.
        openWithBlock("<keynoteDatabase><records></records></keynoteDatabase><attributeLinkDatabase><records>" +
                      notesRecord(10, "fill", "Brick Cut", kBrickCut, listedKey(kBlockWall)) +
                      "</records></attributeLinkDatabase>");
        host_->model().project.notes.projectName = "Audit House";
        // Has to be filled before the first label() call below, which copies these parameters into
        // each new label element.
        labelParameters = placedLabelPart(builtInLabelPart(*host_->find("keynotes-data"))).parameters;
        put(*db(), key(kWalls), "1", TaggedIndex(), "Walls");
        put(*db(), key(kBrickWall), "1.1", key(kWalls), "Brick wall");
        put(*db(), key(kBlockWall), "1.2", key(kWalls), "Block wall");
        put(*db(), key(kRender), "1.3", key(kWalls), "Render");
        // Being cut is what turns the use of 2.1 on L1 into a Deleted problem; the record itself
        // stays in the database and still supplies the name shown in the tree.
        put(*db(), key(kScreed), "2.1", TaggedIndex(), "Screed")->setCut(true);

        standin::DatabaseRegistry& v = elements().registry();
        // The empty name of storey 0 shows up in the tree as "0. Story".
        v.storeys = {{0, 0, 0.0, "", 0}, {1, 1, 3.0, "First", 0}};
        v.topLevel = 6.0;
        v.currentStorey = 0;
        database(hostapi::dbkind::Section, SectionGuid, "S1");
        database(hostapi::dbkind::Layout, LayoutGuid, "Sheet");
        standin::NavigatorTree& tree = host_->model().project.navigator;
        tree.addMap(1, "Project", ProjectRoot);
        tree.addMap(4, "Layouts", BookRoot);
        item(ProjectRoot, {0x1000, 0}, 2, "Plan", hostapi::dbkind::FloorPlan, {}, 0);
        item(ProjectRoot, {0x1000, 1}, 3, "S1", hostapi::dbkind::Section, SectionGuid);
        // Present so that the tests can show that the audit passes the 3D window by.
        item(ProjectRoot, {0x1000, 2}, 7, "3D", hostapi::dbkind::Model3D, {});
        item(BookRoot, {0x4000, 1}, 14, "Sheet", hostapi::dbkind::Layout, LayoutGuid);

        w1 = addWall(false, ElementKeynotesTest::kRender);
        w2 = addWall(false, kBrick);
        const hostapi::DatabaseId plan{hostapi::dbkind::FloorPlan, {}};
        // Three problems on one label: the row title "Brick" differs from the record's "Brick
        // wall" (Changed), 2.1 is cut (Deleted) and X has no record (Orphaned). W1's material has
        // no linked keynote, so nothing is Missing here.
        l1 = label(plan, {{kBrickWall, false}, {kScreed, false}, {kX, false}}, &w1,
                   {{kBrickWall, "1.1", "Brick"}, {kScreed, "2.1", "Screed"}, {kX, "9.9", "Gone"}});
        // The attribute key 1.3 has no source on W2, whose fill asks for 1.2, so this label gives
        // one Redundant and one Missing entry. Its 1.1 is in order and only adds to the label
        // count under that keynote.
        l2 = label(plan, {{kBrickWall, false}, {kRender, true}}, &w2,
                   {{kBrickWall, "1.1", "Brick wall"}, {kRender, "1.3", "Render"}});
        // No element is related, so the orphan Y is this label's single key and single problem. A
        // repair that drops it leaves the label empty.
        l3 = label({hostapi::dbkind::Section, SectionGuid}, {{kY, false}}, nullptr, {{kY, "8.8", "Lost"}});

        Host::instance().addon->subscribe(auditor.get());
        Host::instance().addon->subscribe(&selector);
        // The calls made while building the project are dropped, so that listedKinds() and
        // logged() count just what a test sets off.
        host_->log().clear();
    }
    void TearDown() override {
        // Both tools are taken off the add-on before they are destroyed, or it would be left with
        // pointers to dead subscribers. The add-on is checked first because a test may end without
        // one.
        if (Host::instance().addon) {
            Host::instance().addon->unsubscribe(auditor.get());
            Host::instance().addon->unsubscribe(&selector);
        }
        // Ended by hand because a plain member would live until the fixture's destructor, after
        // the base class has torn its part down.
        auditor.reset();
        ElementKeynotesTest::TearDown();
    }

    standin::DatabaseEntry& database(std::int32_t kind, hostapi::Guid guid, const std::string& name) {
        hostapi::DatabaseInfo info;
        info.kind = kind;
        info.databaseGuid = guid;
        standin::setFieldText(info.text1, name);
        return elements().registry().add(info);
    }
    // The database kind and Guid name the drawing behind the entry, so two entries with different
    // Guids of their own can lead to the same drawing.
    void item(hostapi::Guid parent, hostapi::Guid guid, std::int32_t type, const std::string& name, std::int32_t dbKind,
              hostapi::Guid dbGuid = {}, std::int16_t floor = 0) {
        hostapi::NavigatorItem r;
        standin::setNavigatorText(r.name, name);
        r.guid = guid;
        r.itemType = type;
        r.dbKind = dbKind;
        r.dbGuid = dbGuid;
        r.floorNumber = floor;
        host_->model().project.navigator.addItem(parent, r);
    }
    // A stored attachment of the keys (number, attribute).
    static hostapi::UserData attachmentOf(const std::vector<std::pair<int, bool>>& keys) {
        KeynoteList list(false);
        for (const auto& [n, attribute] : keys)
            list.push_back(TaggedIndex(key(n).getGuid(), false, attribute));
        MemoryBlock block;
        // Written by the add-on's own LabelAttachment, so the stored bytes have the form that
        // keysOf() reads back.
        EXPECT_TRUE(LabelAttachment(list).writeBlock(block));
        hostapi::UserData data;
        data.dataVersion = 1;
        data.flags = 12;
        data.data.assign(block.getData(), block.getData() + block.getSize());
        return data;
    }
    static Drawing* drawingOf(hostapi::DatabaseId home) {
        return Host::instance().getProject()->getDrawing(DrawingLink(home.kind, Guid(home.databaseGuid)));
    }
    // A keynote label on storey 0 of the home database with the stored keys and the note rows, related to
    // the element when one is given.
    hostapi::Guid label(hostapi::DatabaseId home, const std::vector<std::pair<int, bool>>& keys,
                        const hostapi::Guid* element, const std::vector<Row>& rows) {
        // The label is made in two stages. The host record goes in first with its attachment,
        // parameters and relations; then the element is read back as a KeynotesLabel, which writes
        // the note rows into that copy, and the copy is stored again. The keys and the rows come
        // from separate arguments, so a test can make them disagree.
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Label;
        r.header.homeDatabase = home;
        r.header.layer = 1;
        r.label.labelKind = Label::SymbolClass;
        r.label.libraryPartIndex = placedPart;
        const hostapi::Guid guid = elements().addElement(r, {}, attachmentOf(keys));
        *elements().parameters(guid) = labelParameters;
        if (element) {
            // Related in both directions, so that the wall is found from the label and the label
            // from the wall. The audit of selected elements relies on it when W1 is selected and
            // L1 is expected.
            EXPECT_EQ(standin::elementRoles().relate(elements(), {guid, *element, 0}), 0);
            EXPECT_EQ(standin::elementRoles().relate(elements(), {*element, guid, 0}), 0);
        }
        Drawing* drawing = drawingOf(home);
        const std::unique_ptr<Element> read(drawing->getElement(ElementLink(Guid(guid), drawing)));
        auto* keynoteLabel = dynamic_cast<KeynotesLabel*>(read.get());
        EXPECT_NE(keynoteLabel, nullptr);
        // EXPECT_NE does not stop the function, and ASSERT_NE cannot be used where a value is
        // returned, so a null label has to be turned away here.
        if (!keynoteLabel)
            return guid;
        for (unsigned i = 0; i < rows.size(); ++i) {
            Keynote copy;
            copy.setName(String(rows[i].name));
            copy.setTitle(String(rows[i].title));
            EXPECT_TRUE(keynoteLabel->writeNote(key(rows[i].key), copy, i));
        }
        // The count is given apart from the rows and has to match the number written above.
        EXPECT_TRUE(keynoteLabel->setNoteCount(unsigned(rows.size())));
        // Up to here the rows exist just in the copy that was read; this puts them into the
        // element.
        EXPECT_TRUE(drawing->storeElement(*keynoteLabel));
        return guid;
    }

    // The stored keys of a label as "1.1", "1.3a" (attribute) or "X".
    std::vector<std::string> keysOf(const hostapi::Guid& guid, hostapi::DatabaseId home) {
        // The home database is needed because a label is read through its own drawing: L3 is in
        // the section, not on the plan. Keys come back in stored order, which the Replace tests
        // depend on.
        Drawing* drawing = drawingOf(home);
        const std::unique_ptr<Element> read(drawing->getElement(ElementLink(Guid(guid), drawing)));
        LabelAttachment attachment;
        std::vector<std::string> out;
        // A label that is gone and one whose attachment cannot be read both give an empty list, so
        // tests for erased labels ask elements().contains() instead.
        if (!read || !LabelAttachment::read(attachment, *read))
            return out;
        for (const TaggedIndex& k : attachment.getKeys()) {
            // The letter is a fallback: a key that has a record takes the record's name below, and
            // "?" marks a key that has neither a record nor a letter.
            std::string name = k == key(kX) ? "X" : k == key(kY) ? "Y" : "?";
            if (const auto record = db()->findRecord(k, false))
                name = str(record->getRecordName());
            out.push_back(name + (k.isAttribute() ? "a" : ""));
        }
        return out;
    }
    // The note rows' (key, title) of a label as it shows them.
    std::vector<std::string> rowsOf(const hostapi::Guid& guid) {
        // Reads from the plan's drawing alone, so it serves L1 and L2 but not L3.
        const std::unique_ptr<Element> read(plan().getElement(ElementLink(Guid(guid), &plan())));
        KeynoteDatabase copies;
        std::vector<std::string> out;
        auto* keynoteLabel = dynamic_cast<KeynotesLabel*>(read.get());
        // The rows go into a scratch database, so the texts compared are the label's own copies
        // and not the project's records.
        if (!keynoteLabel || !keynoteLabel->readNotes(copies))
            return out;
        for (const auto& [k, record] : copies)
            out.push_back(str(record->getRecordName()) + " " + str(record->getTitle()));
        return out;
    }

    // Starts an audit with a given scope and problem filter; with filter 0 the tests see the
    // problems of each kind.
    static void publishAudit(std::int32_t scope, std::int32_t problemFilter) {
        AuditEvent event(scope, problemFilter);
        Host::instance().addon->publish(event);
    }
    // A plain event that carries no scope, as the menu command sends it, so the auditor has to
    // choose the starting scope itself.
    static void menuAudit() {
        Event event(EventType(kCategory, kind::AuditLabels));
        Host::instance().addon->publish(event);
    }
    AuditorPalette* palette() const { return auditor->getPalette(); }
    std::int16_t panel() const { return palette() ? palette()->getPanelId() : 0; }
    static standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }

    // The tree as shown: two blanks per level, then the text.
    std::vector<std::string> tree() const {
        std::vector<std::string> out;
        const standin::DialogManager::TreeView* view = dialogs().tree(panel(), kTree);
        if (!view)
            return out;
        std::function<void(std::int32_t, int)> walk = [&](std::int32_t id, int depth) {
            const auto& i = view->items.at(id);
            out.push_back(std::string(std::size_t(depth) * 2, ' ') + i.text);
            for (const std::int32_t child : i.children)
                walk(child, depth + 1);
        };
        for (const std::int32_t top : view->top)
            walk(top, 0);
        return out;
    }
    // Finds an item by its text without the indentation that tree() adds. Items are flattened in
    // shown order and occurrence picks among equal texts, counting from 0.
    std::int32_t idOf(const std::string& text, int occurrence = 0) const {
        const standin::DialogManager::TreeView* view = dialogs().tree(panel(), kTree);
        std::vector<std::int32_t> order;
        std::function<void(std::int32_t)> walk = [&](std::int32_t id) {
            order.push_back(id);
            for (const std::int32_t child : view->items.at(id).children)
                walk(child);
        };
        if (view)
            for (const std::int32_t top : view->top)
                walk(top);
        for (const std::int32_t id : order)
            if (view->items.at(id).text == text && occurrence-- == 0)
                return id;
        ADD_FAILURE() << "no tree item " << text;
        return 0;
    }
    std::array<std::uint16_t, 3> colourOf(const std::string& text) const {
        const auto& i = dialogs().tree(panel(), kTree)->items.at(idOf(text));
        return {i.colour[0], i.colour[1], i.colour[2]};
    }
    // Converts through Colour, so the expected values take on its rounding to 16 bits and need not
    // be spelled out.
    static std::array<std::uint16_t, 3> rgb(double r, double g, double b) {
        std::array<std::uint16_t, 3> out{};
        Colour(r, g, b, 1.0).getRGB16(out[0], out[1], out[2]);
        return out;
    }
    void select(const std::vector<std::string>& texts) const {
        standin::DialogAction action{Kind::SelectTreeItems, kTree};
        for (const std::string& text : texts)
            action.rows.push_back(idOf(text));
        dialogs().play(panel(), action);
    }
    // For a pop-up, number is the 1-based position of the entry to pick; for typing, text replaces
    // the field's content.
    void play(Kind kind, std::int16_t item, std::int32_t number = 0, const std::string& text = {}) const {
        standin::DialogAction action{kind, item};
        action.number = number;
        action.text = text;
        dialogs().play(panel(), action);
    }
    bool enabled(std::int16_t item) const { return dialogs().item(panel(), item)->enabled; }
    const standin::DialogManager::PopUp& scopes() const { return *dialogs().popUp(panel(), kScopes); }
    // The kinds of the databases whose element lists were read, in order.
    std::vector<int> listedKinds() const {
        std::vector<int> out;
        int current = 0;
        for (const auto& e : host_->log().entries())
            if (e.service == "CDAT")
                current = std::atoi(e.args.substr(e.args.find("kind ") + 5).c_str());
            else if (e.service == "listFiltered")
                out.push_back(current);
        return out;
    }
    int logged(const std::string& service) const {
        int count = 0;
        for (const auto& e : host_->log().entries())
            count += e.service == service ? 1 : 0;
        return count;
    }
    // Keeps the host's order, so comparisons with this list check the order of selection as well.
    std::vector<hostapi::Guid> hostSelection() const {
        std::vector<hostapi::Neighbour> selected;
        elements().getSelection(selected);
        std::vector<hostapi::Guid> out;
        for (const auto& n : selected)
            out.push_back(n.guid);
        return out;
    }
    // Whether the scope menu's entry (1-based) can be chosen.
    bool scopeEnabled(std::size_t position) const { return scopes().entries.at(position - 1).status == 0; }
    // The selected position is 1-based; if nothing were chosen, at() would throw rather than read
    // outside the list.
    std::string chosenScope() const { return scopes().entries.at(scopes().selected - 1).text; }
    std::vector<std::string> undoSteps() const {
        std::vector<std::string> out;
        for (const auto& step : host_->undoSteps())
            out.push_back(step.name);
        return out;
    }

    // Held by pointer so that TearDown can end it at a set moment; the selector needs no such care
    // and is merely unsubscribed.
    std::unique_ptr<Auditor> auditor = std::make_unique<Auditor>();
    SelectorStandIn selector;
    std::vector<standin::PartParameter> labelParameters; // of the placed keynote label part
    hostapi::Guid w1, w2, l1, l2, l3;
    const hostapi::DatabaseId planHome{hostapi::dbkind::FloorPlan, {}};
    const hostapi::DatabaseId sectionHome{hostapi::dbkind::Section, SectionGuid};
};

// Four levels: project, keynote, view with its number of labels, and problem with its own count.
// Keys without a keynote come first, the second one with a number added to tell it apart, then
// keynotes by full name. Under 1.1 the view counts 2, for L1 and L2, while Changed counts 1, since
// only L1's row is stale. 1.2 is listed although no label carries it, because L2 ought to.
const std::vector<std::string> kWholeProject = {
    "Audit House",         "  Orphaned",        "    Floor Plan : 0. Story[1]",
    "      Orphaned [1]",  "  Orphaned01",      "    Section : S1[1]",
    "      Orphaned [1]",  "  1.1: Brick wall", "    Floor Plan : 0. Story[2]",
    "      Changed [1]",   "  1.2: Block wall", "    Floor Plan : 0. Story[1]",
    "      Missing [1]",   "  1.3: Render",     "    Floor Plan : 0. Story[1]",
    "      Redundant [1]", "  2.1: Screed",     "    Floor Plan : 0. Story[1]",
    "      Deleted [1]",
};

} // namespace

TEST_F(AuditorTest, TheWholeProjectAuditedIntoTheTree) {
    publishAudit(scopeEntireProject, 0);
    ASSERT_NE(palette(), nullptr);
    ASSERT_TRUE(palette()->isOpen());
    EXPECT_EQ(tree(), kWholeProject);
    EXPECT_EQ(colourOf("Orphaned [1]"), rgb(1, 0, 1));
    EXPECT_EQ(colourOf("Changed [1]"), rgb(1, 0.66, 0));
    EXPECT_EQ(colourOf("Missing [1]"), rgb(0, 0, 1));
    EXPECT_EQ(colourOf("Redundant [1]"), rgb(0.49, 0.5, 0.49));
    EXPECT_EQ(colourOf("Deleted [1]"), rgb(1, 0, 0));
    EXPECT_EQ(chosenScope(), "Entire Project");
    // The plan once, then the section and the layout; never the 3D window.
    EXPECT_EQ(listedKinds(),
              (std::vector<int>{hostapi::dbkind::FloorPlan, hostapi::dbkind::Section, hostapi::dbkind::Layout}));
    // An audit only reads, so it must leave no undo step behind.
    EXPECT_TRUE(undoSteps().empty());
    // With nothing selected there is no view to zoom to and no keynote to replace, while a repair
    // then covers the whole tree.
    EXPECT_FALSE(enabled(kZoom));
    EXPECT_FALSE(enabled(kReplace));
    EXPECT_TRUE(enabled(kRepair));
    EXPECT_TRUE(enabled(kRefresh));
}

TEST_F(AuditorTest, ALabelThatTwoEntriesReachIsAuditedOnce) {
    item(ProjectRoot, {0x1000, 3}, 3, "S1 again", hostapi::dbkind::Section, SectionGuid);
    publishAudit(scopeEntireProject, 0);
    // The section's labels are read once for each navigator entry that leads there. The duplicate
    // is dropped after that, which is why the tree still shows [1] for the section's orphan.
    EXPECT_EQ(listedKinds(), (std::vector<int>{hostapi::dbkind::FloorPlan, hostapi::dbkind::Section,
                                               hostapi::dbkind::Section, hostapi::dbkind::Layout}));
    EXPECT_EQ(tree(), kWholeProject);
}

TEST_F(AuditorTest, TheFiltersNarrowTheTreeWithoutANewAudit) {
    publishAudit(scopeEntireProject, 0);
    // Taken before the filters change; an equal count later proves that they work on the results
    // already held and read no labels again.
    const std::size_t lists = listedKinds().size();
    play(Kind::PickPopUp, kProblems, 5); // "Missing"
    EXPECT_EQ(tree(), (std::vector<std::string>{"Audit House", "  1.2: Block wall", "    Floor Plan : 0. Story[1]",
                                                "      Missing [1]"}));
    // The problem filter goes back to its first entry, so that the text filter is tried by itself.
    play(Kind::PickPopUp, kProblems, 1); // "All Vurovuza"
    play(Kind::Type, kText, 0, "BRICK");
    // Entries without a keynote pass the text filter; the text matches in any case.
    EXPECT_EQ(tree(), (std::vector<std::string>{"Audit House", "  Orphaned", "    Floor Plan : 0. Story[1]",
                                                "      Orphaned [1]", "  Orphaned01", "    Section : S1[1]",
                                                "      Orphaned [1]", "  1.1: Brick wall",
                                                "    Floor Plan : 0. Story[2]", "      Changed [1]"}));
    EXPECT_EQ(listedKinds().size(), lists);
    // A new scope applies at the next Refresh.
    play(Kind::PickPopUp, kScopes, 9); // "Sections"
    EXPECT_EQ(listedKinds().size(), lists);
    play(Kind::Type, kText, 0, "");
    play(Kind::Click, kRefresh);
    // One more list, not three: the refresh reads the section and nothing else.
    EXPECT_EQ(listedKinds().size(), lists + 1);
    // This orphan is Y, shown as "Orphaned01" in the full audit. The number depends on the entries
    // in the result, and without X it is the first.
    EXPECT_EQ(tree(),
              (std::vector<std::string>{"Audit House", "  Orphaned", "    Section : S1[1]", "      Orphaned [1]"}));
}

TEST_F(AuditorTest, TheMenuStartsWithTheFrontDrawingWhenNothingIsSelected) {
    menuAudit();
    ASSERT_NE(palette(), nullptr);
    // The third scope is the one for selected elements, which has nothing to work on yet.
    EXPECT_FALSE(scopeEnabled(3));
    EXPECT_EQ(chosenScope(), "Current Drawing");
    EXPECT_EQ(listedKinds(), (std::vector<int>{hostapi::dbkind::FloorPlan}));
    const std::vector<std::string> shown = tree();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "  Orphaned"), 1); // the plan's orphan X
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "  Orphaned01"), 0);
    // A selection made while the palette is open enables the scope at once, but does not change
    // the scope already chosen.
    ASSERT_TRUE(elements().userSelects({w1}));
    EXPECT_TRUE(scopeEnabled(3));
    EXPECT_EQ(chosenScope(), "Current Drawing");

    // A second command reuses the palette and starts it again.
    AuditorPalette* first = palette();
    publishAudit(scopeSelectedElements, 0);
    EXPECT_EQ(palette(), first);
    EXPECT_EQ(chosenScope(), "Selected Elements");
    // The selected element is the wall W1, yet L1's problems are listed: the label is reached
    // through its relation to the wall. L2 is left out, so 1.1 counts one label instead of two,
    // and 1.2 and 1.3 do not appear.
    EXPECT_EQ(tree(), (std::vector<std::string>{"Audit House", "  Orphaned", "    Floor Plan : 0. Story[1]",
                                                "      Orphaned [1]", "  1.1: Brick wall",
                                                "    Floor Plan : 0. Story[1]", "      Changed [1]", "  2.1: Screed",
                                                "    Floor Plan : 0. Story[1]", "      Deleted [1]"}));
}

TEST_F(AuditorTest, ZoomToSelectsTheLabelsOfAViewItem) {
    publishAudit(scopeEntireProject, 0);
    // A keynote item allows Replace but not Zoom, and a view item the reverse.
    select({"1.1: Brick wall"});
    EXPECT_FALSE(enabled(kZoom));
    EXPECT_TRUE(enabled(kReplace));
    // This text occurs once in the tree, because 1.1 is the one entry whose view holds two labels;
    // the other views of that storey read [1].
    select({"Floor Plan : 0. Story[2]"});
    EXPECT_TRUE(enabled(kZoom));
    EXPECT_FALSE(enabled(kReplace));
    host_->log().clear();
    play(Kind::Click, kZoom);
    // One call of each service, although two labels are selected.
    EXPECT_EQ(logged("CSTO"), 1);
    EXPECT_EQ(logged("DOOM"), 1);
    EXPECT_EQ(hostSelection(), (std::vector<hostapi::Guid>{l2, l1}));
    // A problem item zooms to its own labels.
    select({"Changed [1]"});
    play(Kind::Click, kZoom);
    EXPECT_EQ(hostSelection(), (std::vector<hostapi::Guid>{l1}));
    EXPECT_TRUE(undoSteps().empty());
}

TEST_F(AuditorTest, RepairWithNothingSelectedRepairsEveryProblemInOneUndoStep) {
    publishAudit(scopeEntireProject, 0);
    // Cleared after the first audit, so that the lists counted at the end come from the repair
    // alone.
    host_->log().clear();
    play(Kind::Click, kRepair);
    EXPECT_EQ(undoSteps(), (std::vector<std::string>{"Audit Update"}));
    // From [1.1, 2.1, X] the cut keynote and the orphan are dropped; 1.1 stays, and its row takes
    // the record's title again.
    EXPECT_EQ(keysOf(l1, planHome), (std::vector<std::string>{"1.1"}));
    EXPECT_EQ(rowsOf(l1), (std::vector<std::string>{"1.1 Brick wall"}));
    // The redundant 1.3 goes and the missing 1.2 is added as an attribute key, since it comes from
    // the fill of W2.
    EXPECT_EQ(keysOf(l2, planHome), (std::vector<std::string>{"1.1", "1.2a"}));
    // Y was L3's single key, and a label left without keys is deleted.
    EXPECT_FALSE(elements().contains(l3));
    // The re-audit inside the step.
    EXPECT_EQ(tree(), (std::vector<std::string>{"Audit House", "  1.1: Brick wall", "    Floor Plan : 0. Story[2]",
                                                "  1.2: Block wall", "    Floor Plan : 0. Story[1]"}));
    int lists = 0;
    for (const auto& e : host_->log().entries())
        if (e.service == "listFiltered") {
            EXPECT_EQ(e.undoStep, "Audit Update");
            ++lists;
        }
    // Plan, section and layout are each read once more, so the several repairs lead to a single
    // new audit.
    EXPECT_EQ(lists, 3);
}

// L1 is written once for each of its problems, so one refused write leaves later ones to go
// through. The final keys are the same as in an undisturbed repair, still within one undo step.
TEST_F(AuditorTest, AWriteTheHostRefusesDoesNotStopTheRepair) {
    publishAudit(scopeEntireProject, 0);
    host_->injector().failOnce("elements", "changeElement"); // L1's first repair, of its orphan X
    play(Kind::Click, kRepair);
    EXPECT_EQ(undoSteps(), (std::vector<std::string>{"Audit Update"}));
    EXPECT_EQ(keysOf(l1, planHome), (std::vector<std::string>{"1.1"})); // its Deleted repair drops X too
    EXPECT_EQ(keysOf(l2, planHome), (std::vector<std::string>{"1.1", "1.2a"}));
    EXPECT_FALSE(elements().contains(l3));
}

TEST_F(AuditorTest, ReplaceRepointsTheKeynoteOnEveryLabelListedUnderIt) {
    publishAudit(scopeEntireProject, 0);
    select({"1.1: Brick wall"});
    selector.answer = {key(kBlockWall)};
    play(Kind::Click, kReplace);
    EXPECT_EQ(selector.asked, 1);
    EXPECT_EQ(undoSteps(), (std::vector<std::string>{"Audit Update"}));
    // The old key is taken out and the new one appended, so [1.1, 2.1, X] becomes [2.1, X, 1.2].
    // The cut 2.1 and the orphan X stay, since Replace deals with the chosen keynote and not with
    // the label's other problems.
    EXPECT_EQ(keysOf(l1, planHome), (std::vector<std::string>{"2.1", "X", "1.2"}));
    // The new key is a plain one, without the "a", although W2's fill is linked to the same
    // keynote.
    EXPECT_EQ(keysOf(l2, planHome), (std::vector<std::string>{"1.3a", "1.2"}));
    // L3 is not listed under 1.1 and is left alone.
    EXPECT_TRUE(elements().contains(l3));
}

TEST_F(AuditorTest, ReplaceWithTheSelectionCancelledRepairsTheChosenItemOnly) {
    publishAudit(scopeEntireProject, 0);
    select({"1.1: Brick wall"});
    // The selector has no answer here, so the command falls back to repairing the item under which
    // it was given. For 1.1 that means L1's stale row title; the keys of both labels stay as they
    // were.
    play(Kind::Click, kReplace);
    EXPECT_EQ(selector.asked, 1);
    EXPECT_EQ(undoSteps(), (std::vector<std::string>{"Audit Update"}));
    EXPECT_EQ(keysOf(l1, planHome), (std::vector<std::string>{"1.1", "2.1", "X"}));
    EXPECT_EQ(rowsOf(l1), (std::vector<std::string>{"1.1 Brick wall"})); // rows show no cut or missing keynote
    EXPECT_EQ(keysOf(l2, planHome), (std::vector<std::string>{"1.1", "1.3a"}));

    // On the root Replace… is disabled, and its transaction declines before asking for a keynote.
    select({"Audit House"});
    EXPECT_FALSE(enabled(kReplace));
    // Run directly, because the disabled button cannot start it. The selector's count and the
    // number of undo steps both stay at 1, so the transaction gave up before either.
    LabelUpdateTransaction onRoot(*palette(), LabelUpdateTransaction::kReplaceItem);
    Host::instance().runTransaction(onRoot);
    EXPECT_EQ(selector.asked, 1);
    EXPECT_EQ(undoSteps().size(), 1u);
}

TEST_F(AuditorTest, KeynotesOfTheSameFullNameKeepTheirOwnEntries) {
    put(*db(), key(0x60), "4", TaggedIndex(), "Tile");
    put(*db(), key(0x61), "4", TaggedIndex(), "Tile");
    // The label with the higher key is made first, so the order of creation cannot be mistaken for
    // the Guid order expected below.
    const hostapi::Guid l4 = label(planHome, {{0x61, false}}, nullptr, {{0x61, "4", "Tile"}});
    const hostapi::Guid l5 = label(planHome, {{0x60, false}}, nullptr, {{0x60, "4", "Tile"}});
    publishAudit(scopeEntireProject, 0);
    const std::vector<std::string> shown = tree();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "  4: Tile"), 2);
    // In Guid order: the first item is key 0x60's, on L5.
    selector.answer = {key(kRender)};
    standin::DialogAction second{Kind::SelectTreeItems, kTree};
    // Occurrence 1 is the second "4: Tile", the entry of key 0x61. Replacing it must change L4 and
    // leave L5 alone, which would fail if entries were merged by name.
    second.rows.push_back(idOf("4: Tile", 1));
    dialogs().play(panel(), second);
    play(Kind::Click, kReplace);
    EXPECT_EQ(keysOf(l4, planHome), (std::vector<std::string>{"1.3"}));
    EXPECT_EQ(keysOf(l5, planHome), (std::vector<std::string>{"4"}));
}

TEST_F(AuditorTest, TheResultOrderIsAStrictWeakOrder) {
    const AuditKeyLess less(db());
    // Nothing may precede itself, not even the empty key; a comparison that broke this rule would
    // make sorted containers misbehave.
    EXPECT_FALSE(less(TaggedIndex(), TaggedIndex()));
    EXPECT_TRUE(less(TaggedIndex(), key(kX)));
    EXPECT_FALSE(less(key(kX), TaggedIndex()));
    EXPECT_TRUE(less(key(kX), key(kY)));                 // neither found: by Guid
    EXPECT_TRUE(less(key(kY), key(kBrickWall)));         // a key without a keynote first
    EXPECT_TRUE(less(key(kBrickWall), key(kBlockWall))); // by full name
    EXPECT_TRUE(less(key(kBlockWall), key(kScreed)));    // "1.2: Block wall" before "2.1: Screed"
    EXPECT_FALSE(less(key(kScreed), key(kBlockWall)));

    // Layouts sort after 3D documents; a null entry first, two null entries equal.
    Drawing* layout = Host::instance().getProject()->getDrawing(DrawingLink(hostapi::dbkind::Layout, Guid(LayoutGuid)));
    ASSERT_NE(layout, nullptr);
    const auto onLayout = boost::make_shared<AuditData>(*layout, nullptr);
    // Built from a link and an explicit view order of 6, as no such drawing exists in the project.
    // The layout above works out its own order, 7, from the drawing.
    const auto onDocument =
        boost::make_shared<AuditData>(DrawingLink(hostapi::dbkind::Document3D, Guid::generate()), 6, nullptr);
    EXPECT_EQ(onLayout->viewOrder, 7);
    EXPECT_TRUE(AuditData::precedes(onDocument, onLayout));
    EXPECT_FALSE(AuditData::precedes(onLayout, onDocument));
    EXPECT_TRUE(AuditData::precedes(nullptr, onLayout));
    EXPECT_FALSE(AuditData::precedes(nullptr, nullptr));
}

TEST_F(AuditorTest, AnOpenVurovuzaPaletteIsRefreshedOnceAfterARepair) {
    KeynotesPalette* keynotesPalette = getKeynotesPalette();
    keynotesPalette->open();
    ASSERT_TRUE(keynotesPalette->isOpen());
    // The trailing blank ends the number, so that panel 1, for example, does not match arguments
    // that begin with 12.
    const std::string page = std::to_string(keynotesPalette->getDatabasePanel()->getHostPanel()) + " ";
    const auto inserts = [&] {
        int count = 0;
        // rfind from position 0 tests the beginning of the text only. This leaves out the items
        // that the audit palette inserts into its own tree under another panel.
        for (const auto& e : host_->log().entries())
            count += e.service == "treeViewInsert" && e.args.rfind(page, 0) == 0 ? 1 : 0;
        return count;
    };
    host_->log().clear();
    keynotesPalette->refreshTree(TaggedIndex());
    // The repair changes labels and no keynotes, so one refresh of this tree inserts the same
    // number of items before and after. A refresh for each repaired problem would give a multiple
    // of it.
    const int oneRefresh = inserts();
    // If a refresh inserted nothing, the comparison after the repair would hold even without a
    // refresh.
    ASSERT_GT(oneRefresh, 0);

    publishAudit(scopeEntireProject, 0);
    host_->log().clear();
    play(Kind::Click, kRepair);
    EXPECT_EQ(inserts(), oneRefresh);
    // The palette comes from a free function and not from the fixture, so the test has to end it
    // itself.
    deleteKeynotesPalette();
}

TEST_F(AuditorTest, TheButtonRowStaysCentredAsThePaletteIsResized) {
    publishAudit(scopeEntireProject, 0);
    const auto lefts = [&] {
        std::vector<std::int32_t> out;
        for (const std::int16_t item : {kZoom, kRepair, kReplace, kRefresh})
            out.push_back(dialogs().item(panel(), item)->rect.left);
        return out;
    };
    std::int32_t w = 0, h = 0;
    dialogs().getMinSize(panel(), 2, w, h);
    EXPECT_EQ(w, 323);
    EXPECT_EQ(h, 475);
    // At the minimum width the row of 292 starts at (323 - 292) / 2, which is 15 in whole numbers,
    // and the buttons follow 74 apart.
    EXPECT_EQ(lefts(), (std::vector<std::int32_t>{15, 89, 163, 237}));
    standin::DialogAction grow{Kind::Resize, 0};
    // Growth, not a new size: 323 + 101 gives the 424 used below. The odd amount shows that the
    // position is worked out from the full width, since adding half the growth to the old 15 would
    // give 65 and not 66.
    grow.x = 101;
    grow.y = 40;
    dialogs().play(panel(), grow);
    EXPECT_EQ(lefts(), (std::vector<std::int32_t>{66, 140, 214, 288})); // (424 - 292) / 2
    EXPECT_EQ(dialogs().item(panel(), kZoom)->rect.top, 490);
    EXPECT_EQ(dialogs().item(panel(), kTree)->rect.bottom, 484);
}

namespace {

// The tests' add-on without the attribute-notes database: its projects have no 'ALDB'.
class WithoutNotesAddon : public KeynotesTestAddon {
public:
    void initialiseProduct() {
        KeynoteDatabase keynotes;
        registerPackage(keynotes, 0);
        DeletedKeynotesDatabase deleted;
        registerPackage(deleted, 0);
        Element::registerConstructionCreators();
        registerAnnotationCreators();
        // Labels have to be created as KeynotesLabel in this add-on too, or the cast in label()
        // would fail during SetUp.
        Element::registerCreator(Label::TypeCode, &KeynotesLabel::create, true);
    }
};

// Takes the place of the usual environment check so that WithoutNotesAddon is the add-on created.
// A failed factory registration ends it before the host or the add-on is touched.
hostapi::Result checkWithoutNotes(hostapi::EnvironmentRecord* environment) {
    if (registerFrameworkFactories() != 0)
        return hostapi::err::General;
    Host::instance().releaseProject();
    return testentry::checkEnvironmentOf<WithoutNotesAddon>(environment);
}
hostapi::Result exportWithoutNotes(hostapi::EntryRecord* record) {
    testentry::exportEntry(record, &checkWithoutNotes, &entry::freeElementData);
    return 0;
}

// Inherits the whole project of AuditorTest and changes just the entry through which the add-on is
// loaded. The block with the attribute links is still opened, though no database is there to take
// them.
class AuditorWithoutNotesTest : public AuditorTest {
protected:
    ExportedEntry exportedEntry() const override { return &exportWithoutNotes; }
};

} // namespace

TEST_F(AuditorWithoutNotesTest, WithoutAttributeNotesTheTreeShowsOnlyTheProject) {
    // Stops here if the database does exist after all, as the empty tree below would then mean
    // something else.
    ASSERT_EQ(findProjectAttributeNotes(), nullptr);
    publishAudit(scopeEntireProject, 0);
    // Even the orphans and the cut keynote are absent, although they do not depend on attribute
    // links: without that database the audit yields no entries.
    EXPECT_EQ(tree(), (std::vector<std::string>{"Audit House"}));
}

// Declared with C linkage to match the names the add-on exports; the life test hands both
// functions to the host as if it had loaded a module.
extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

// Looks the tool up in the running add-on and gives null when the add-on is of another type or has
// no such tool. The tests call it anew each time, because the pointer belongs to one life of the
// add-on.
Auditor* vurovuzaAuditor() {
    auto* vurovuza = dynamic_cast<ZevoreroRedez*>(Host::instance().addon);
    if (vurovuza)
        for (Subscriber* tool : vurovuza->getTools())
            if (auto* auditor = dynamic_cast<Auditor*>(tool))
                return auditor;
    return nullptr;
}

} // namespace

// The whole add-on: its auditor tool keeps one palette for a life of the add-on and ends it with it.
TEST(AuditorLife, OnePaletteForEachLifeOfTheAddon) {
    // The process id keeps test runs at the same time from sharing a folder; the next line clears
    // what an earlier process with the same id may have left.
    const auto root = std::filesystem::temp_directory_path() / ("kestrova-auditor-life-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    // Set before the host is made and the add-on started, so that nothing they write goes to
    // another place.
    standin::environmentAreas().system.setFolderRoot(root.string());
    auto host = std::make_unique<standin::Host>();
    standin::LoadedAddon& addon = host->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "keynotes");
    host->startUp(addon);
    standin::DialogManager& dialogs = standin::elementAreas().dialogs;
    const auto menuAudit = [] {
        Event event(EventType(kCategory, kind::AuditLabels));
        EXPECT_FALSE(Host::instance().addon->publish(event));
    };

    menuAudit();
    ASSERT_NE(vurovuzaAuditor(), nullptr);
    AuditorPalette* first = vurovuzaAuditor()->getPalette();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isOpen());
    // Copied while the palette is alive, because after freeData() the number is all that may still
    // be used of it.
    const std::int16_t firstPanel = first->getPanelId();
    AuditEvent audit(scopeEntireProject, 0);
    Host::instance().addon->publish(audit);
    EXPECT_EQ(vurovuzaAuditor()->getPalette(), first);
    EXPECT_EQ(first->getPanelId(), firstPanel);
    // The last panel opened for this dialog is still the first one, so the second command did not
    // open another and merely keep the old pointer.
    EXPECT_EQ(dialogs.lastPanelOf(AuditorPalette::DialogId), firstPanel);

    EXPECT_EQ(host->freeData(addon), 0);
    standin::forgetElementHandlers(&addon);
    EXPECT_FALSE(dialogs.isOpen(firstPanel));

    // The next life makes its own palette, which follows the host's selection.
    host->startUp(addon);
    menuAudit();
    ASSERT_NE(vurovuzaAuditor()->getPalette(), nullptr);
    const std::int16_t secondPanel = vurovuzaAuditor()->getPalette()->getPanelId();
    EXPECT_NE(secondPanel, firstPanel);
    EXPECT_TRUE(dialogs.isOpen(secondPanel));
    // Exactly one handler: a second would mean that the first life's palette left its own
    // registered.
    EXPECT_EQ(standin::elementAreas().elements.selectionHandlerCount(), 1u);
    // An empty selection sends a change through that handler, which has to cope with it; no
    // expectation follows.
    standin::elementAreas().elements.userSelects({});
    // The host ends before its folder is removed, so it can still reach its files while shutting
    // down.
    host.reset();
    std::filesystem::remove_all(root);
}
