// The Vurovuza palette through the stand-in host with the whole add-on loaded: its layout as the
// sections fold and the palette is resized, the fold states and height kept in the user's 'KNPP' over a
// restart, the database tab's "Recent" filter, buttons and double click, the edit tab's fields, the label
// style menu over keynote labels of the plan, and the keynotes editor's project events, package changes
// and menu command.
#include "KeynoteLabelParts.h"
#include "KeynoteTreeFixture.h"

#include "data/KeynoteEvents.h"
#include "data/KeynotesLabel.h"
#include "data/LabelStyle.h"
#include "interface/DatabasePanel.h"
#include "interface/KeynotePanel.h"
#include "interface/KeynotesPalette.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/HostEvents.h"
#include "elements/Label.h"
#include "hostapi/Dialogs.h"
#include "model/Drawing.h"
#include "model/ElementLinkList.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/DialogManager.h"

// Palette behaviour is checked from outside: the tests publish add-on commands or play dialog
// actions, then read items, menus, alerts, undo steps and project records back.
// KeynotesPaletteTest holds the shared helpers, KeynoteEditTabTest builds on it with the edit
// section unfolded, and LabelStyleMenuTest adds labels, a wall and two styles to the floor plan.
// Results are read right after the action, with no waiting. The palette must be opened by its
// command before its pages can be addressed, and tree items are found by their shown text, which
// changes with the text case and with earlier edits.
extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
// Both entry points are handed to loadInProcess by the restart test, which has to load the add-on
// a second time into a new host.
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

using namespace keynotestest;

namespace {

using Kind = standin::DialogAction::Kind;

// Item number of the keynote tree on the database tab's page. It is used with page(), not with
// panel(), where item 1 is the tab area itself.
constexpr std::int16_t kTree = 1;

// Records the commands the database tab's buttons publish.
class CommandRecorder : public Subscriber {
public:
    // Before the add-on's own tools, which consume these commands.
    CommandRecorder() { setPriority(100); }
    // Subscribes to the two commands published by buttons 8 and 9 of the database tab. A further
    // button command has to be listed here before it can show up in the record.
    void getEventTypes(EventTypeList& types) override {
        types.emplace_back(kCategory, kind::AuditLabels);
        types.emplace_back(kCategory, kind::Manager);
    }
    // Keeps the kinds in order of arrival, duplicates included, so a test can compare the whole
    // sequence and would notice a command published twice.
    bool handleEvent(Event& event) override {
        kinds.push_back(event.getType().kind);
        return true;
    }
    std::vector<std::uint32_t> kinds;
};

// Except for item(), play() and prefs(), the palette helpers go through the palette found at the
// moment of the call. No panel number or tree id is kept between actions, so they still work after
// a restart or a rebuild of the tree.
class KeynotesPaletteTest : public KeynoteTreeFixture {
protected:
    // The base set-up runs first because buildProject() works on what it opens. The palette stays
    // closed here, so a test can prepare styles, parts or a selection before publishing the
    // command that opens it.
    void SetUp() override {
        KeynoteTreeFixture::SetUp();
        buildProject();
    }

    // Publishes through the add-on of the current host, the same route a menu command takes to the
    // subscribers. The tests look at the palette directly afterwards, so they depend on the event
    // being handled within publish().
    static void command(std::uint32_t kindCode) {
        Event event(EventType(kCategory, kindCode));
        Host::instance().addon->publish(event);
    }
    static KeynotesPalette* palette() { return findKeynotesPalette(); }
    // Gives 0 while there is no palette. page() has no such fallback and dereferences the palette,
    // so it may be called only once the palette exists.
    static std::int16_t panel() { return palette() ? palette()->getPanelId() : 0; }
    static std::int16_t page() { return palette()->getDatabasePanel()->getHostPanel(); }
    // Returns a copy of the item's state at this moment. After another action it has to be read
    // again; a copy held across a click or resize would still show the old rectangle and flags.
    static hostapi::DialogItem item(std::int16_t panelId, std::int16_t id) {
        hostapi::DialogItem out;
        dialogs().getItem(panelId, id, out);
        return out;
    }
    static std::pair<std::int32_t, std::int32_t> size() {
        std::int32_t w = 0, h = 0;
        dialogs().getSize(panel(), 2, w, h);
        return {w, h};
    }
    static std::pair<std::int32_t, std::int32_t> minSize() {
        std::int32_t w = 0, h = 0;
        dialogs().getMinSize(panel(), 2, w, h);
        return {w, h};
    }
    // For actions described fully by a kind and an item. Those that need text, rows, a number or
    // an offset fill in a DialogAction themselves and call dialogs().play().
    static void play(std::int16_t panelId, Kind kindOf, std::int16_t itemId = 0) {
        standin::DialogAction action{kindOf, itemId};
        dialogs().play(panelId, action);
    }
    // Null when the package is absent or is of another type. The package is looked up anew on each
    // call, so the result belongs to the present host also after the restart test has replaced it.
    static PalettePrefs* prefs() {
        return dynamic_cast<PalettePrefs*>(Host::instance().addon->findPackageInContext(PalettePrefs::kCode, 1));
    }
    std::vector<std::string> treeTexts() const { return texts(shown(page(), kTree)); }
    // A missing text is recorded as a failure and gives 0, since a fatal assertion cannot be used
    // in a function that returns a value. The id is copied out because the found item points into
    // a local list.
    std::int32_t idOf(const std::string& text) const {
        const std::vector<ShownItem> items = shown(page(), kTree);
        const ShownItem* found = find(items, text);
        EXPECT_NE(found, nullptr) << text;
        return found ? found->id : 0;
    }
    // The rows travel in one action, so the palette sees a single new selection instead of one
    // change per row. The order of the texts carries no meaning: the edit tests name "1.3" before
    // "1.2" and still find "1.2" treated as first.
    void selectInTree(const std::vector<std::string>& shownTexts) const {
        standin::DialogAction action{Kind::SelectTreeItems, kTree};
        for (const std::string& text : shownTexts)
            action.rows.push_back(idOf(text));
        dialogs().play(page(), action);
    }
};

// The palette's layout, read from the host as a person sees it.
struct PaletteLayout {
    std::int32_t width, height, minHeight;
    std::int32_t editHeaderTop, contentHeaderTop;
    bool editShown, contentShown;
    std::int16_t editIcon, contentIcon;
    // Compares the members one by one, so a new member joins the comparison by itself. The struct
    // is filled by position, though: the layout() lambda and the rows of the step table must list
    // values in the order of declaration.
    bool operator==(const PaletteLayout&) const = default;
};

// GoogleTest uses this operator to print both layouts when a comparison fails. It stands in the
// namespace of the struct so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const PaletteLayout& l) {
    return out << l.width << " x " << l.height << " (min " << l.minHeight << ") edit " << l.editHeaderTop << " "
               << l.editShown << " icon " << l.editIcon << ", content " << l.contentHeaderTop << " " << l.contentShown
               << " icon " << l.contentIcon;
}

} // namespace

TEST_F(KeynotesPaletteTest, TheLayoutFollowsTheHeightAndTheFoldsAndSurvivesARestart) {
    // Header positions come from items 3 and 6, visibility from the section bodies 4 and 7, and
    // the fold icons from items 2 and 5. The width is part of the value too, so a fold that
    // changed it would fail.
    auto layout = [&] {
        const auto [w, h] = size();
        return PaletteLayout{w,
                             h,
                             minSize().second,
                             item(panel(), 3).rect.top,
                             item(panel(), 6).rect.top,
                             item(panel(), 4).visible,
                             item(panel(), 7).visible,
                             item(panel(), 2).image,
                             item(panel(), 5).image};
    };
    command(kind::Palette);
    ASSERT_NE(palette(), nullptr);
    ASSERT_TRUE(palette()->isOpen());
    EXPECT_TRUE(prefs()->isShown);
    EXPECT_EQ(minSize().first, 276);
    bool gotGuid = false;
    // The dialog's identifier is looked for in the host's call log. One createDialog entry that
    // contains it is enough; its position among the other calls does not matter.
    for (const auto& e : host_->log().entries())
        gotGuid = gotGuid || (e.service == "createDialog" &&
                              e.args.find("guid 1B457279-153B-4DDC-ADFC-8FD956290E55") != std::string::npos);
    EXPECT_TRUE(gotGuid);

    // Each step and the layout after it: heights, minimum heights, header tops, tab visibility, icons.
    struct Step {
        const char* what;
        Kind action;
        std::int16_t item;
        std::int16_t dy;
        PaletteLayout expected;
    };
    // Unfolding the edit section adds 225 to the height (533 to 758), to the minimum (468 to 693)
    // and to the content header's top (344 to 569). Folding the content takes 134 off height and
    // minimum and moves no header. A resize by 40 moves both headers and leaves the minimum alone,
    // so the database tab takes up the difference. Icon 32349 goes with a folded section, 32348
    // with an open one.
    const Step steps[] = {
        {"opened", Kind::Click, 0, 0, {276, 533, 468, 322, 344, false, true, 32349, 32348}},
        {"edit unfolded", Kind::Click, 3, 0, {276, 758, 693, 322, 569, true, true, 32348, 32348}},
        {"double click ignored", Kind::DoubleClick, 3, 0, {276, 758, 693, 322, 569, true, true, 32348, 32348}},
        {"content folded", Kind::Click, 5, 0, {276, 624, 559, 322, 569, true, false, 32348, 32349}},
        {"user resize", Kind::Resize, 0, 40, {276, 664, 559, 362, 609, true, false, 32348, 32349}},
        {"user resize back", Kind::Resize, 0, -40, {276, 624, 559, 322, 569, true, false, 32348, 32349}},
    };
    for (const Step& step : steps) {
        // A resize carries an offset, not a target height: 40 takes 624 to 664 and -40 takes it
        // back. The "opened" row has item 0 and plays nothing, so it checks the layout as the
        // command left it.
        if (step.action == Kind::Resize) {
            standin::DialogAction resize{Kind::Resize};
            resize.y = step.dy;
            dialogs().play(panel(), resize);
        } else if (step.item != 0) {
            play(panel(), step.action, step.item);
        }
        EXPECT_EQ(layout(), step.expected) << step.what;
        // The stored height has to follow after each step, not just at closing, because the
        // restart below restores the palette from it.
        EXPECT_EQ(prefs()->lastDepth, step.expected.height) << step.what;
    }
    // The database tab reaches down to the edit header and its tree follows.
    EXPECT_EQ(item(panel(), 1).rect.bottom, 322);
    // The tab ends 3 short of the palette's width of 276.
    EXPECT_EQ(item(panel(), 1).rect.right, 273);

    // The host quits before it is destroyed, so the add-on goes through its normal shutdown. The
    // reset comes before make_unique because a plain assignment would construct the second host
    // while the first was still alive. The folder root is then set to the same directory, before
    // start-up, so the new host looks where the old one stored its preferences.
    host_->quit();
    host_.reset();
    host_ = std::make_unique<standin::Host>();
    standin::environmentAreas().system.setFolderRoot(root_.string());
    standin::LoadedAddon& addon = host_->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "keynotes");
    host_->startUp(addon);
    ASSERT_NE(prefs(), nullptr);
    EXPECT_EQ(prefs()->lastDepth, 624);
    EXPECT_FALSE(prefs()->isEditCollapsed);
    EXPECT_TRUE(prefs()->isContentCollapsed);
    command(kind::Palette);
    EXPECT_EQ(layout(), (PaletteLayout{276, 624, 559, 322, 569, true, false, 32348, 32349}));
}

// Item 4 toggles the filter. The full list of texts is taken first, so the last step can prove
// that switching the filter off brings back the same items in the same order.
TEST_F(KeynotesPaletteTest, RecentShowsTheRecentlyPlacedKeynotesWithTheirParents) {
    command(kind::Palette);
    const std::vector<std::string> everything = treeTexts();
    play(page(), Kind::Toggle, 4);
    // An empty recent list shows no keynote.
    for (const std::string& text : treeTexts())
        EXPECT_EQ(text.find("1.2.3"), std::string::npos) << text;
    EXPECT_EQ(find(shown(page(), kTree), "1.3: FLOORS"), nullptr);

    auto* recent = dynamic_cast<DatabasePrefs*>(findProjectPackage(DatabasePrefs::kCode));
    ASSERT_NE(recent, nullptr);
    // Thirty-one keys go in and 30 stay, so one is dropped; brick is added last and must survive.
    // The other keys are freshly generated and belong to no project keynote, which leaves brick as
    // the one recent key the tree can show. The clock moves between additions so that they do not
    // share one moment.
    for (int n = 0; n < 31; ++n) {
        recent->addRecentKeynote(n == 30 ? keyOf(brick) : TaggedIndex(Guid::generate()));
        host_->clock().advance(1000000);
    }
    EXPECT_EQ(recent->recentKeynotes.size(), 30u);
    play(page(), Kind::Toggle, 4); // off
    play(page(), Kind::Toggle, 4); // on again: the tree is refilled
    const std::vector<ShownItem> items = shown(page(), kTree);
    // Brick "1.2.3" brings its parents "1.2" and "1" along, so that it keeps its place in the
    // tree. Its parent's sibling "1.3" and the separate branch "2" stay out.
    EXPECT_NE(find(items, "1.2.3: BRICK VENEER"), nullptr);
    EXPECT_NE(find(items, "1.2: WALLS"), nullptr);
    EXPECT_NE(find(items, "1: GENERAL"), nullptr);
    EXPECT_EQ(find(items, "1.3: FLOORS"), nullptr);
    EXPECT_EQ(find(items, "2: ROOFS"), nullptr);

    play(page(), Kind::Toggle, 4);
    EXPECT_EQ(treeTexts(), everything);
}

TEST_F(KeynotesPaletteTest, TheButtonsFollowTheEditSectionAndTheSelectionAndRestAfterEachAction) {
    CommandRecorder recorder;
    Host::instance().addon->subscribe(&recorder);
    command(kind::Palette);
    auto enabled = [&](std::int16_t id) { return item(page(), id).enabled; };

    // Button 8 works while the edit section is folded, whereas 6 and 7 wait for it to be unfolded.
    // Deleting also depends on the selected keynote, so 7 is checked again below for two sources.
    selectInTree({"1.2: WALLS"});
    EXPECT_FALSE(enabled(6)) << "edit section folded: no new keynote";
    EXPECT_FALSE(enabled(7)) << "edit section folded: no delete";
    EXPECT_TRUE(enabled(8));

    play(panel(), Kind::Click, 2); // unfold "Keynote Editing"
    EXPECT_TRUE(enabled(6));
    EXPECT_TRUE(enabled(7));
    selectInTree({"S-100 1: SECTION"});
    EXPECT_TRUE(enabled(6));
    EXPECT_FALSE(enabled(7)) << "a keynote of a specification that is not custom";
    selectInTree({"C1: CUSTOM ONE"});
    EXPECT_TRUE(enabled(7));

    // Item 5 is a hidden member of the radio group that holds the value at rest. After 8 or 9 is
    // chosen the value goes back to 5, which leaves the chosen button unset and ready to be
    // pressed again.
    EXPECT_FALSE(item(page(), 5).visible);
    for (const std::int16_t button : {8, 9}) {
        play(page(), Kind::ChooseRadio, button);
        EXPECT_EQ(item(page(), 5).value, 1.0) << button;
        EXPECT_EQ(item(page(), button).value, 0.0) << button;
    }
    EXPECT_EQ(recorder.kinds, (std::vector<std::uint32_t>{kind::AuditLabels, kind::Manager}));
    // The add-on was given the address of a local object, so the recorder is taken out while it
    // still exists.
    Host::instance().addon->unsubscribe(&recorder);
}

// The item that was hit and the selection are separate inputs: the action's number names the
// former, while the keynotes to place come from the latter. Hitting "1.2" with three keynotes
// selected therefore records three keys. Both lists are sorted before comparing because the order
// of placing is not under test.
TEST_F(KeynotesPaletteTest, ADoubleClickOnAKeynotePlacesEverySelectedKeynote) {
    command(kind::Palette);
    auto* recent = dynamic_cast<DatabasePrefs*>(findProjectPackage(DatabasePrefs::kCode));
    ASSERT_NE(recent, nullptr);

    // A group item places nothing.
    selectInTree({"Project Vurovuza"});
    standin::DialogAction doubleClick{Kind::DoubleClickTreeItem, kTree};
    doubleClick.number = idOf("Project Vurovuza");
    dialogs().play(page(), doubleClick);
    EXPECT_TRUE(recent->recentKeynotes.empty());

    // With nothing selected in the drawing the three keys are recorded and the label tool is prepared.
    selectInTree({"1.2.3: BRICK VENEER", "1.2: WALLS", "1.3: FLOORS"});
    doubleClick.number = idOf("1.2: WALLS");
    dialogs().play(page(), doubleClick);
    std::vector<TaggedIndex> placed(recent->recentKeynotes.begin(), recent->recentKeynotes.end());
    std::sort(placed.begin(), placed.end());
    std::vector<TaggedIndex> wanted{keyOf(brick), keyOf(walls), keyOf(floors)};
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(placed, wanted);
}

// The edit tab's page and its fields, typed into as a person does, with "Keynote Editing" unfolded.
class KeynoteEditTabTest : public KeynotesPaletteTest {
protected:
    // Item numbers on the edit tab's page. They are valid with editPage() and mean other things on
    // the palette or on the database tab, where 2 and 4, for instance, are a fold icon and the
    // section body or the "Recent" toggle.
    static constexpr std::int16_t kKey = 2, kTitle = 4, kReference = 6, kDescription = 7;

    // The click toggles the section, so it unfolds it only because the palette opens with editing
    // folded. The edit panel is checked last, since its page is what the field helpers address.
    void SetUp() override {
        KeynotesPaletteTest::SetUp();
        command(kind::Palette);
        ASSERT_NE(palette(), nullptr);
        play(panel(), Kind::Click, 3);
        ASSERT_NE(palette()->getEditPanel(), nullptr);
    }
    static std::int16_t editPage() { return palette()->getEditPanel()->getHostPanel(); }
    // The text replaces what the field held: typing "9" over "1.3" gives "9", not "1.39". The
    // action also commits the edit, as the tests read the stored keynote right after it.
    static void type(std::int16_t field, const std::string& text) {
        standin::DialogAction action{Kind::Type, field};
        action.text = text;
        dialogs().play(editPage(), action);
    }
    static std::string shownText(std::int16_t field) { return item(editPage(), field).text; }
    // Takes the length in bytes, so text with multi-byte characters is copied whole.
    static std::string str(const String& s) { return std::string(s.getText(), std::size_t(s.getByteLength())); }
    static std::string nameOf(const std::shared_ptr<Keynote>& keynote) { return str(keynote->getRecordName()); }
};

TEST_F(KeynoteEditTabTest, TheKeyIsTrimmedAndAClashWithALiveKeynoteIsRefused) {
    struct Case {
        const char* typed;
        const char* stored; // the name of "1.3" afterwards, and the field's text
        bool alert;
        bool cutRenamed; // the cut keynote "9" moved out of the way
    };
    // Four outcomes for a keynote named "1.3". Surrounding blanks and line ends are dropped, so "
    // 1.7\n" stores "1.7". "9" belongs to a cut keynote, which gives way and gets another name.
    // "1.2" belongs to a live one, so the old key returns with an alert. Input of blanks alone
    // trims to nothing and restores the old key without an alert.
    const Case cases[] = {
        {"  1.7\n", "1.7", false, false},
        {"9", "9", false, true},
        {"1.2", "1.3", true, false},
        {" \t\r\n", "1.3", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from a new host and project, because an accepted key would otherwise
        // change the name the next case selects.
        TearDown();
        SetUp();
        selectInTree({"1.3: FLOORS"});
        EXPECT_TRUE(item(editPage(), kKey).enabled);
        EXPECT_EQ(shownText(kKey), "1.3");
        // Alerts are counted as a difference from here, so alerts raised before the typing do not
        // matter.
        const std::size_t alerts = host_->alerts().size();
        type(kKey, c.typed);
        EXPECT_EQ(nameOf(floors), c.stored);
        EXPECT_EQ(shownText(kKey), c.stored);
        EXPECT_EQ(nameOf(walls), "1.2");
        // The comparison works in both directions: the cut keynote must lose the name "9" in the
        // second case and keep it in the others. It must stay cut either way; making room does not
        // revive it.
        EXPECT_EQ(nameOf(cut) != "9", c.cutRenamed) << nameOf(cut);
        EXPECT_TRUE(cut->isCut());
        ASSERT_EQ(host_->alerts().size() - alerts, c.alert ? 1u : 0u);
        if (c.alert) {
            const standin::AlertRecord& shown = host_->alerts().back();
            EXPECT_EQ(shown.title, "Error");
            EXPECT_EQ(shown.largeText, "The name '1.2' has already been used - please choose a unique name");
        }
        // The tree is rebuilt with the key the keynote has now.
        EXPECT_NE(find(shown(page(), kTree), std::string(c.stored) + ": FLOORS"), nullptr);
    }
}

TEST_F(KeynoteEditTabTest, TextsAreStoredAsTypedAndShownInTheTextCaseAndTheShownCaseIsNoChange) {
    struct Case {
        std::int16_t field;
        const char* typed;
        const char* stored;
        const char* shown;
        bool touched; // the edit time moved
    };
    // The field shows upper case while the keynote keeps the typed case. With "Floors" stored,
    // typing "FLOORS" equals the shown text and must not overwrite it, or passing through a field
    // would lose the original case. Typing "Floors" equals the stored text, so it leaves the edit
    // time alone too.
    const Case cases[] = {
        {kTitle, "floor finishes", "floor finishes", "FLOOR FINISHES", true},
        {kTitle, "FLOORS", "Floors", "FLOORS", false},
        {kTitle, "Floors", "Floors", "FLOORS", false},
        {kDescription, "screed and tiles", "screed and tiles", "SCREED AND TILES", true},
        {kDescription, "SCREED", "Screed", "SCREED", false},
        {kReference, "09 30 00", "09 30 00", "09 30 00", true},
        {kReference, "", "", "", false},
    };
    auto stored = [&](std::int16_t field) {
        const String& text = field == kTitle         ? floors->getTitle()
                             : field == kDescription ? floors->getDescription()
                                                     : floors->getReference();
        return str(text);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TearDown();
        SetUp();
        // The description is set before the keynote is selected, because selecting is what fills
        // the fields.
        floors->setDescription(String("Screed"));
        selectInTree({"1.3: FLOORS"});
        EXPECT_EQ(shownText(kDescription), "SCREED");
        // The clock is moved before typing so that a new edit time differs from the old one.
        // Without this, a real change within the same moment would look like no change.
        host_->clock().advance(1000000);
        const DateTime before = floors->getEditTime();
        type(c.field, c.typed);
        EXPECT_EQ(stored(c.field), c.stored);
        EXPECT_EQ(shownText(c.field), c.shown);
        EXPECT_EQ(!(floors->getEditTime() == before), c.touched);
    }
    // A new title shows in the tree, which keeps the keynote selected.
    selectInTree({"1.3: FLOORS"});
    type(kTitle, "floor finishes");
    const std::vector<ShownItem> items = shown(page(), kTree);
    const ShownItem* renamed = find(items, "1.3: FLOOR FINISHES");
    ASSERT_NE(renamed, nullptr);
    EXPECT_TRUE(renamed->selected);
}

// "1.3" is named first in the selection, yet "1.2" is edited because it stands higher in the tree.
// The second selection has to use "1.2: PARTITIONS", since the first edit already changed the
// shown text.
TEST_F(KeynoteEditTabTest, AnEditChangesOnlyTheFirstSelectedKeynoteInTreeOrder) {
    selectInTree({"1.3: FLOORS", "1.2: WALLS"});
    type(kTitle, "Partitions");
    EXPECT_EQ(str(walls->getTitle()), "Partitions");
    EXPECT_EQ(str(floors->getTitle()), "Floors");
    selectInTree({"1.3: FLOORS", "1.2: PARTITIONS"});
    type(kKey, "1.4");
    EXPECT_EQ(nameOf(walls), "1.4");
    EXPECT_EQ(nameOf(floors), "1.3");
}

TEST_F(KeynoteEditTabTest, TheFieldsAreEnabledByTheKeynotesSource) {
    struct Case {
        const char* shown;
        bool key, title, reference, description;
    };
    // The flags stand for key, title, reference and description. A keynote of a specification
    // takes a description alone, a custom one takes everything until it is moved under another
    // parent, which locks its key, and a linked one takes nothing.
    const Case cases[] = {
        {"1.3: FLOORS", true, true, true, true},
        {"S-100 1: SECTION", false, false, false, true},
        {"C1: CUSTOM ONE", true, true, true, true},
        {"C2: CUSTOM TWO", false, true, true, true}, // a custom keynote moved under another parent
        {"E1: LINKED", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::vector<ShownItem> items = shown(page(), kTree);
        // Stops the test if the row is missing; otherwise the selection would go on with id 0 and
        // the checks would speak of some other state.
        ASSERT_NE(find(items, c.shown), nullptr);
        selectInTree({c.shown});
        EXPECT_EQ(item(editPage(), kKey).enabled, c.key);
        EXPECT_EQ(item(editPage(), kTitle).enabled, c.title);
        EXPECT_EQ(item(editPage(), kReference).enabled, c.reference);
        EXPECT_EQ(item(editPage(), kDescription).enabled, c.description);
    }
    // The description of a keynote of a specification is taken; its key would not be.
    selectInTree({"S-100 1: SECTION"});
    type(kDescription, "Masonry work");
    EXPECT_EQ(str(section->getDescription()), "Masonry work");

    // Nothing chosen: every field disabled, keeping its text.
    selectInTree({"Project Vurovuza"});
    EXPECT_FALSE(item(editPage(), kDescription).enabled);
    EXPECT_EQ(shownText(kDescription), "MASONRY WORK");
}

// Title, reference and description end 3 short of the palette's width: 273 at 276 and 313 at 316.
// The key field keeps its right edge at 179 whatever the width.
TEST_F(KeynoteEditTabTest, TheFieldsReachThePalettesInnerWidth) {
    EXPECT_EQ(item(editPage(), kKey).maxLength, 100);
    EXPECT_EQ(item(editPage(), kReference).maxLength, 100);
    const auto right = [&](std::int16_t field) { return item(editPage(), field).rect.right; };
    EXPECT_EQ(right(kTitle), 273);
    EXPECT_EQ(right(kReference), 273);
    EXPECT_EQ(right(kDescription), 273);
    EXPECT_EQ(right(kKey), 179);
    standin::DialogAction resize{Kind::Resize};
    resize.x = 40;
    dialogs().play(panel(), resize);
    EXPECT_EQ(size().first, 316);
    EXPECT_EQ(right(kTitle), 313);
    EXPECT_EQ(right(kReference), 313);
    EXPECT_EQ(right(kDescription), 313);
    EXPECT_EQ(right(kKey), 179);
}

TEST_F(KeynotesPaletteTest, WithAWallSelectedADoubleClickMakesOneLabelOfEverySelectedKeynote) {
    // Layer 1 is set up before the wall is placed on it.
    standin::elementAreas().attributes.setLayer(1, "Notes", 0);
    const std::int32_t part = host_->library().addPart(placedLabelPart(builtInLabelPart(*host_->find("keynotes"))));
    // The label tool's default decides which part the new label gets. It has to be one that
    // descends from the built-in label part, or the result would read back as a plain Label and
    // the cast below would give null.
    setLabelToolDefault(*host_, part, 0.0);
    hostapi::ElementRecord wall;
    wall.header.typeID = hostapi::elemtype::Wall;
    wall.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    wall.header.layer = 1;
    const hostapi::Guid w = standin::elementAreas().elements.addElement(wall);
    Plan& plan = *Host::instance().getProject()->getPlan();
    ElementLinkList selection;
    selection.push_back(new ElementLink(Guid(w), &plan));
    ASSERT_TRUE(plan.setSelection(selection));

    command(kind::Palette);
    selectInTree({"1.2.3: BRICK VENEER", "1.2: WALLS", "1.3: FLOORS"});
    standin::DialogAction doubleClick{Kind::DoubleClickTreeItem, kTree};
    doubleClick.number = idOf("1.2: WALLS");
    dialogs().play(page(), doubleClick);

    // Creating the label and filling in its three rows must form a single undo step, so that one
    // undo removes the whole label.
    ASSERT_EQ(host_->undoSteps().size(), 1u);
    EXPECT_EQ(host_->undoSteps()[0].name, "Create Label");
    // The label is reached through the wall's related elements and not by searching the plan,
    // which also proves that it is attached to the selected wall. One related element for three
    // keynotes shows that they share a label.
    std::unique_ptr<Element> element(plan.getElement(ElementLink(Guid(w), &plan)));
    ElementLinkList related;
    element->getRelatedElements(related);
    ASSERT_EQ(related.size(), 1u);
    std::unique_ptr<Element> label(plan.getElement(*related[0]));
    auto* keynoteLabel = dynamic_cast<KeynotesLabel*>(label.get());
    ASSERT_NE(keynoteLabel, nullptr);
    KeynoteList keys;
    ASSERT_TRUE(keynoteLabel->collectNoteKeys(keys));
    std::vector<TaggedIndex> shownKeys(keys.begin(), keys.end()), wanted{keyOf(brick), keyOf(walls), keyOf(floors)};
    std::sort(shownKeys.begin(), shownKeys.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(shownKeys, wanted);
    // The rows the label shows: one per keynote.
    std::vector<std::string> rowKeys;
    auto* noteKey = keynoteLabel->getParameters().findParameter(String("noteKey"));
    ASSERT_NE(noteKey, nullptr);
    // Rows without text are passed over, so padding in the parameter's array would not count as a
    // keynote.
    for (std::uint64_t row = 0; row < noteKey->getDim1(); ++row)
        if (const String text = noteKey->getText(row, 0); text.getByteLength() > 0)
            rowKeys.emplace_back(text.getText(), std::size_t(text.getByteLength()));
    std::sort(rowKeys.begin(), rowKeys.end());
    EXPECT_EQ(rowKeys, (std::vector<std::string>{"1.2", "1.2.3", "1.3"}));
}

TEST_F(KeynotesPaletteTest, TheStyleMenuListsTheLiveStylesAndNamesTheChosenOne) {
    auto* styles = dynamic_cast<LabelStyleDatabase*>(findProjectPackage(LabelStyleDatabase::kPackageCode));
    ASSERT_NE(styles, nullptr);
    const Guid bold = styles->insertRecord(Guid(), String("Bold Notes"), Guid());
    const Guid plain = styles->insertRecord(Guid(), String("Plain Notes"), Guid());
    const Guid gone = styles->insertRecord(Guid(), String("Gone Notes"), Guid());
    // A cut style stays in the database but must not be offered, so three inserted styles give two
    // entries: 7 fixed items and 2 styles make the 9 expected below.
    styles->findRecord(gone, false)->setCut(true);
    command(kind::Palette);
    auto menuTexts = [&] {
        std::vector<std::string> out;
        for (std::uint16_t n = 1; n <= dialogs().popUpItemCount(panel(), 9); ++n)
            out.push_back(dialogs().popUpText(panel(), 9, n));
        return out;
    };
    std::vector<std::string> fixed = {"New Style\u2026", "Edit Styles\u2026", "-", "Apply \"\"",
                                      "Update \"\"",     "Custom Settings",   "-"};
    std::vector<std::string> texts = menuTexts();
    ASSERT_EQ(texts.size(), 9u);
    // A separator may read back as "-" or as empty text, so both are accepted; the other fixed
    // items must match exactly.
    EXPECT_TRUE(std::equal(fixed.begin(), fixed.end(), texts.begin(), [](const std::string& a, const std::string& b) {
        return a == "-" ? b.empty() || b == "-" : a == b;
    }));
    // Styles start at index 7, after the fixed items. They are sorted before comparing because
    // their order in the menu is not tested here.
    std::vector<std::string> styleNames(texts.begin() + 7, texts.end());
    std::sort(styleNames.begin(), styleNames.end());
    EXPECT_EQ(styleNames, (std::vector<std::string>{"Bold Notes", "Plain Notes"}));
    LabelStyleMenu* menu = palette()->getStyleMenu();
    EXPECT_EQ(menu->valueAt(menu->selectedIndex(0)), LabelStyleMenu::kCustom);
    EXPECT_FALSE(prefs()->labelStyle.isValid());

    // Menu items count from 1 and the vector from 0, so the text at index 7 is item 8. The
    // position is looked up because "Bold Notes" may be either of the two styles.
    const std::uint16_t boldItem = texts[7] == "Bold Notes" ? 8 : 9;
    standin::DialogAction pick{Kind::PickPopUp, 9};
    pick.number = boldItem;
    dialogs().play(panel(), pick);
    EXPECT_EQ(prefs()->labelStyle, bold);
    texts = menuTexts();
    EXPECT_EQ(texts[3], "Apply \"Bold Notes\"");
    EXPECT_EQ(texts[4], "Update \"Bold Notes\"");
    (void)plain;

    // Custom Settings clears the current style.
    pick.number = 6;
    dialogs().play(panel(), pick);
    EXPECT_FALSE(prefs()->labelStyle.isValid());
    EXPECT_EQ(menuTexts()[3], "Apply \"\"");
}

// The style menu over keynote labels of the floor plan: labels A and B of a placed keynote label part
// (its family descends from the add-on's built-in part), a wall, and the styles "Bold Notes" (pen 7,
// an oval frame) and "Plain Notes" (pen 2, no frame).
class LabelStyleMenuTest : public KeynotesPaletteTest {
protected:
    static constexpr std::int16_t kMenu = 9;

    // The order matters: the part must exist before labels can refer to it, and the styles are
    // captured before the palette opens so that its menu lists them. Labels A and B start with pen
    // 1 and a "box" frame, which neither style uses, so an applied style can be told from an
    // untouched label.
    void SetUp() override {
        KeynotesPaletteTest::SetUp();
        standin::StoredPart part;
        part.type = hostapi::libtype::Label;
        part.documentName = "Kestrova Keynote Label";
        part.ownId = "{5C4E0000-0000-0000-0000-000000000003}";
        part.parentId = "{4B5D0C21-7A10-4E55-9C1B-0A7E6C130130}-{8F2E4D11-3B6A-4C70-A1D2-6E9F70130130}";
        labelPart_ = host_->library().addPart(part);
        wall_ = add(hostapi::elemtype::Wall, 0);
        a_ = addLabel(1, "box");
        b_ = addLabel(1, "box");
        styles()->setDefaultKey(Guid());
        bold_ = style("Bold Notes", 7, "oval");
        plain_ = style("Plain Notes", 2, "none");
        command(kind::Palette);
        ASSERT_NE(palette(), nullptr);
    }

    static standin::ElementDatabase& elements() { return standin::elementAreas().elements; }
    static LabelStyleDatabase* styles() {
        return dynamic_cast<LabelStyleDatabase*>(findProjectPackage(LabelStyleDatabase::kPackageCode));
    }
    // The part is used for labels alone; for another type the record is given a wall's end point
    // and the argument is ignored.
    static hostapi::Guid add(std::int16_t type, std::int32_t part) {
        hostapi::ElementRecord r;
        r.header.typeID = type;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        if (type == hostapi::elemtype::Label) {
            r.label.labelKind = Label::SymbolClass;
            r.label.libraryPartIndex = part;
        } else {
            r.wall.end = {5, 0};
        }
        return elements().addElement(r);
    }
    // Replaces the label's whole parameter list with these two, so a style captured from it holds
    // exactly two parameters.
    hostapi::Guid addLabel(double pen, const char* frame) const {
        const hostapi::Guid label = add(hostapi::elemtype::Label, labelPart_);
        *elements().parameters(label) = {standin::PartParameter::number("textPen", hostapi::paramtypeid::Pen, pen),
                                         standin::PartParameter::text("frameShape", frame)};
        return label;
    }
    // A style captured from a label of its presentation, as "New Style…" makes one.
    Guid style(const char* name, double pen, const char* frame) const {
        const Guid key = styles()->insertRecord(Guid(), String(name), Guid());
        Plan* plan = Host::instance().getProject()->getPlan();
        // Capturing needs a label element, so one is added to the floor plan and stays there. Each
        // style therefore leaves an extra label behind, which does not affect tests that select
        // labels explicitly.
        std::unique_ptr<Element> model(plan->getElement(ElementLink(Guid(addLabel(pen, frame)), plan)));
        auto* label = dynamic_cast<KeynotesLabel*>(model.get());
        EXPECT_NE(label, nullptr);
        if (label)
            styles()->findRecord(key, false)->captureFrom(*label);
        return key;
    }
    // The label's "textPen" and "frameShape" as the host stores them.
    static std::pair<double, std::string> presentation(const hostapi::Guid& label) {
        // Starts with values no label of these tests has, so a missing parameter shows up as a
        // mismatch.
        std::pair<double, std::string> out{0, "?"};
        for (const standin::PartParameter& p : *elements().parameters(label)) {
            if (p.name == "textPen")
                out.first = p.value();
            else if (p.name == "frameShape" && !p.texts.empty())
                out.second = p.texts.front();
        }
        return out;
    }
    static std::vector<std::string> menuTexts() {
        std::vector<std::string> out;
        for (std::uint16_t n = 1; n <= dialogs().popUpItemCount(panel(), kMenu); ++n)
            out.push_back(dialogs().popUpText(panel(), kMenu, n));
        return out;
    }
    static std::string selectedText() {
        return dialogs().popUpText(panel(), kMenu, dialogs().popUpSelected(panel(), kMenu));
    }
    // The item counts from 1, as in the host's menu, and a status of 0 means enabled. A number
    // beyond the menu throws from at() and does not pass for a disabled item.
    static bool enabled(std::uint16_t item) {
        return dialogs().popUp(panel(), kMenu)->entries.at(std::size_t(item - 1)).status == 0;
    }
    // Picks the menu item of the text, as a person does.
    static void pick(const std::string& text) {
        // Finds the item by its present text, so "Apply" and "Update" must be named with the
        // current style in quotes. A text that is not in the menu ends this helper, but the
        // calling test goes on.
        const std::vector<std::string> texts = menuTexts();
        const auto found = std::find(texts.begin(), texts.end(), text);
        ASSERT_NE(found, texts.end()) << text;
        standin::DialogAction action{Kind::PickPopUp, kMenu};
        action.number = std::int32_t(found - texts.begin() + 1);
        dialogs().play(panel(), action);
    }

    std::int32_t labelPart_ = 0;
    hostapi::Guid wall_, a_, b_;
    Guid bold_, plain_;
};

TEST_F(LabelStyleMenuTest, ApplyNeedsAKeynoteLabelAndUpdateExactlyOne) {
    pick("Bold Notes");
    struct Case {
        const char* what;
        std::vector<hostapi::Guid> selected;
        bool apply, update;
    };
    // Keynote labels are what counts, not selected elements. One label with the wall still allows
    // an update, because there is a single label to take the presentation from; two labels can be
    // given a style but are ambiguous as its source.
    const Case cases[] = {
        {"nothing", {}, false, false},
        {"the wall", {wall_}, false, false},
        {"one label", {a_}, true, true},
        {"two labels", {a_, b_}, true, false},
        {"a label and the wall", {a_, wall_}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(elements().userSelects(c.selected));
        EXPECT_EQ(menuTexts().at(3), "Apply \"Bold Notes\"");
        // Items 4 and 5 are "Apply" and "Update", counted from 1; the text check above reaches the
        // same "Apply" item with index 3.
        EXPECT_EQ(enabled(4), c.apply);
        EXPECT_EQ(enabled(5), c.update);
    }
}

TEST_F(LabelStyleMenuTest, ApplyGivesEverySelectedLabelTheStyleInOneUndoStep) {
    ASSERT_TRUE(elements().userSelects({a_, b_, wall_}));
    pick("Bold Notes");
    // Counted after the style has been picked, so that the comparison covers "Apply" alone. Labels
    // A and B then go from pen 1 and "box" to pen 7 and "oval" in one step, with the selected wall
    // causing no second one.
    const std::size_t steps = host_->undoSteps().size();
    pick("Apply \"Bold Notes\"");
    ASSERT_EQ(host_->undoSteps().size(), steps + 1);
    EXPECT_EQ(host_->undoSteps().back().name, "Apply Label Style");
    EXPECT_EQ(presentation(a_), (std::pair<double, std::string>{7, "oval"}));
    EXPECT_EQ(presentation(b_), (std::pair<double, std::string>{7, "oval"}));
    EXPECT_EQ(selectedText(), "Bold Notes");

    // With Custom Settings there is nothing to apply.
    pick("Custom Settings");
    pick("Apply \"\"");
    EXPECT_EQ(host_->undoSteps().size(), steps + 1);
}

TEST_F(LabelStyleMenuTest, ANewStyleNeedsAnUnusedNameAndTakesTheFirstSelectedLabelsPresentation) {
    // This label is created after A but selected before it. The style must end up with pen 5 and
    // "circle", which shows that the order of selection decides and not the order of creation.
    const hostapi::Guid first = addLabel(5, "circle");
    ASSERT_TRUE(elements().userSelects({first, a_}));
    pick("Bold Notes");
    const std::size_t alerts = host_->alerts().size();
    standin::DialogScript request{32600, "", {}};
    // One dialog gets three attempts. The two names in use each raise an alert and leave the
    // dialog open for the next typing, and the third is accepted, which makes two alerts in all.
    for (const char* name : {"Bold Notes", "Plain Notes", "Wide Notes"}) {
        standin::DialogAction type{Kind::Type, 4};
        type.text = name;
        request.actions.push_back(type);
        request.actions.push_back(standin::DialogAction{Kind::Ok});
    }
    // The script is queued before the menu item is picked, because the dialog opens and is
    // answered within that call.
    const std::size_t script = dialogs().script(request);
    pick("New Style\u2026");
    EXPECT_TRUE(dialogs().scriptTaken(script));
    ASSERT_EQ(host_->alerts().size(), alerts + 2);
    EXPECT_EQ(host_->alerts()[alerts].largeText,
              "The name 'Bold Notes' has already been used - please choose a unique name");
    EXPECT_EQ(host_->alerts()[alerts + 1].largeText,
              "The name 'Plain Notes' has already been used - please choose a unique name");

    const std::vector<std::string> texts = menuTexts();
    EXPECT_EQ(texts.size(), 10u);
    EXPECT_EQ(selectedText(), "Wide Notes");
    EXPECT_EQ(texts.at(3), "Apply \"Wide Notes\"");
    const auto wide = styles()->findRecord(prefs()->labelStyle, false);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::string(wide->getRecordName().getText()), "Wide Notes");
    const ParameterList& parameters = wide->getParameters();
    ASSERT_EQ(parameters.getCount(), 2u);
    const auto value = [&](std::uint64_t n) {
        // The list gives read access, so the value is read from a clone that the test owns. The
        // pen comes back as the text "5".
        std::unique_ptr<Parameter> parameter(parameters.at(n).clone());
        return std::string(parameter->getText(0, 0).getText());
    };
    EXPECT_EQ(value(0), "5");
    EXPECT_EQ(value(1), "circle");
}

TEST_F(LabelStyleMenuTest, EditStylesLeavesTheMenuOnTheDatabasesCurrentStyle) {
    // The database's current style and the menu's choice are made to differ on purpose. After the
    // editor closes, the menu and the preference must both follow the database, even though the
    // dialog was left with Cancel.
    styles()->setDefaultKey(plain_);
    pick("Bold Notes");
    const std::size_t script =
        dialogs().script(standin::DialogScript{32518, "", {standin::DialogAction{Kind::Cancel}}});
    pick("Edit Styles\u2026");
    EXPECT_TRUE(dialogs().scriptTaken(script));
    EXPECT_EQ(selectedText(), "Plain Notes");
    EXPECT_EQ(prefs()->labelStyle, plain_);
    EXPECT_EQ(menuTexts().size(), 9u);
}

TEST_F(KeynotesPaletteTest, TheEditorReopensAShownPaletteWithTheNextProjectAndFollowsPackageChanges) {
    command(kind::Palette);
    ASSERT_TRUE(palette()->isOpen());

    // Closed with the palette shown: it opens again with the next project, showing its keynotes.
    host_->closeProject();
    EXPECT_FALSE(palette()->isOpen());
    EXPECT_TRUE(prefs()->isShown);
    host_->newProject();
    ASSERT_TRUE(palette()->isOpen());
    EXPECT_EQ(find(shown(page(), kTree), "1.2: WALLS"), nullptr);

    // A change of 'KNDB' refreshes the open palette.
    findProjectKeynotesPrefs()->textCaseType = KeynotesPrefs::upper;
    findProjectKeynotesPrefs()->isCaseApplied = true;
    // Adding the record does not announce it, so the event published next is what makes the open
    // palette show it. The text case is set on this project's own preferences first, which is why
    // the item reads "7: DOORS".
    add("7", "Doors");
    Event changed(EventType(KeynoteDatabase::kPackageCode, 0));
    Host::instance().addon->publish(changed);
    EXPECT_NE(find(shown(page(), kTree), "7: DOORS"), nullptr);

    // Closed with the palette hidden: it stays hidden.
    palette()->close();
    host_->closeProject();
    EXPECT_FALSE(prefs()->isShown);
    host_->newProject();
    EXPECT_FALSE(palette()->isOpen());
    Host::instance().addon->publish(changed); // nothing with the palette closed
    EXPECT_FALSE(palette()->isOpen());
}

TEST_F(KeynotesPaletteTest, AChangeOfTheProjectDatabaseSweepsTheRecordedDeletionsAndRefreshesThePalette) {
    command(kind::Palette);
    ASSERT_NE(find(shown(page(), kTree), "1.2.3: BRICK VENEER"), nullptr);
    DeletedDatabase* deleted = findProjectDeletedRecords();
    ASSERT_NE(deleted, nullptr);
    // This only notes that brick was purged; its record is still in the keynote database at this
    // point. The project event that follows has to remove it, leave its parent "1.2" in place and
    // rebuild the tree without a further command.
    deleted->notePurged(KeynoteDatabase::kPackageCode, keyOf(brick).getGuid());
    host_->raiseProjectEvent(0x10000);
    EXPECT_EQ(db()->findRecord(keyOf(brick), false), nullptr);
    EXPECT_NE(db()->findRecord(keyOf(walls), false), nullptr);
    EXPECT_EQ(find(shown(page(), kTree), "1.2.3: BRICK VENEER"), nullptr);
    EXPECT_TRUE(findProjectKeynotesPrefs()->observed);
}
