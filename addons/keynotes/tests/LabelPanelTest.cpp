// The palette's label tab through the stand-in host with the whole add-on loaded, as a person uses it:
// the host's selection picks the label the tab shows, the tab's buttons and rows write to the labels in
// the drawing, emptied labels go in their own undo step after the selection changed, and a change of the
// shown element refreshes the open palette.
#include "KeynoteLabelParts.h"
#include "KeynoteTreeFixture.h"
#include "KeynotesFixture.h"

#include "data/AttributeNotes.h"
#include "data/KeynoteEvents.h"
#include "data/LabelAttachment.h"
#include "interface/DatabasePanel.h"
#include "interface/KeynotesPalette.h"
#include "interface/LabelPanel.h"

#include "Src/Environment/MemoryBlock.h"
#include "elements/Label.h"
#include "model/AttributeLink.h"
#include "model/Views.h"
#include "standin/AttributeTable.h"
#include "standin/DialogManager.h"
#include "standin/ElementRoles.h"

using namespace keynotestest;

namespace {

using Kind = standin::DialogAction::Kind;

// Item numbers in the label tab's dialog. play(), press() and listBox() address the tab's controls
// by them, so they must follow the numbering the panel itself uses.
constexpr std::int16_t kList = 1;
constexpr std::int16_t kAddButton = 3, kRemoveButton = 4, kToggleButton = 5;
constexpr std::int16_t kAppendButton = 7, kGetButton = 9, kCopyButton = 10;
constexpr std::int16_t kSortBox = 11, kLiveEditBox = 12;
// Indexes in the attribute table. SetUp stores kBrickCut as an attribute of type 4 and kBrick as
// one of type 17, and the material's fillIndex joins the two.
constexpr std::int16_t kBrickCut = 9, kBrick = 3;

// One row of the label tab's list as a person sees it.
struct Row {
    std::string text;
    bool greyed = false, italic = false, red = false;
    // 0 stands for a row without an icon; rows() fills it in that way and the printer below leaves
    // it out.
    std::int16_t icon = 0;
    // Compares all five fields, so an expected row written with its text alone also demands that
    // the row is not greyed, italic or red and has no icon.
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this operator because it sits in the namespace of Row. Without it a failed
// comparison would print the rows as raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << '"' << r.text << '"' << (r.greyed ? " greyed" : "") << (r.italic ? " italic" : "")
               << (r.red ? " red" : "") << (r.icon ? " icon " + std::to_string(r.icon) : "");
}

// The project of the palette tests (KeynoteTreeFixture) with a basic wall W of "Brick" (its cut fill
// "Brick Cut" notes "1.3" through 'ALDB'), a slab S, a slab X, and the keynote labels WL on W (1.2.3 and
// 1.2) and XL on X (1.2 and 1.3), each related to its element both ways. The label tool places the
// keynote label part.
class LabelPanelTest : public KeynoteTreeFixture {
protected:
    // The order matters: the base fixture makes the host, the library parts come before the labels
    // that store their index, the fill before the material that points to it, and the elements
    // before the labels related to them. A failed ASSERT here ends SetUp, and GoogleTest then
    // skips the test body but still runs TearDown.
    void SetUp() override {
        KeynoteTreeFixture::SetUp();
        buildProject();
        standin::LoadedAddon* addon = host_->find("keynotes");
        ASSERT_NE(addon, nullptr);
        standin::LibraryParts& library = host_->library();
        standin::StoredPart filler;
        filler.type = hostapi::libtype::Label;
        // Fills the library up to BuiltInPart - 1 parts, counted from 1, so that the built-in part
        // added next gets the number BuiltInPart.
        while (library.count() < KeynotesLabel::BuiltInPart - 1) {
            filler.documentName = "Part " + std::to_string(library.count() + 1);
            library.addPart(filler);
        }
        const standin::StoredPart builtIn = builtInLabelPart(*addon);
        library.addPart(builtIn);
        const standin::StoredPart placed = placedLabelPart(builtIn);
        // Kept because addLabel builds its labels directly in the element database and has to give
        // each of them the part's parameters itself.
        partParameters_ = placed.parameters;
        part_ = library.addPart(placed);
        // New labels take their part from the tool's default, which the test that appends to an
        // element without a label depends on.
        setLabelToolDefault(*host_, part_, 0.0);
        standin::elementAreas().attributes.setLayer(1, "Notes", 0);

        standin::AttributeTable& table = standin::elementAreas().attributes;
        table.setAttribute(attribute(4, kBrickCut, "Brick Cut"));
        hostapi::AttributeRecord material = attribute(17, kBrick, "Brick");
        // The chain from wall to keynote runs through this index: wall W has material 3, material
        // 3 has cut fill 9, and the notes on fill 9 list "1.3".
        material.buildingMaterial.fillIndex = kBrickCut;
        table.setAttribute(material);
        auto* notes = dynamic_cast<AttributeNotesDatabase*>(findProjectPackage(AttributeNotesDatabase::kPackageCode));
        ASSERT_NE(notes, nullptr);
        auto fillNotes = std::make_shared<AttributeNotes>();
        // AttributeLink takes the index first and the type second, the reverse of the attribute()
        // helper, which takes (4, kBrickCut).
        fillNotes->setLink(AttributeLink(kBrickCut, 4));
        fillNotes->getKeynotes().push_back(keyOf(floors));
        notes->getRecords().put(Guid::generate(), fillNotes);

        hostapi::ElementRecord wall;
        wall.header.typeID = hostapi::elemtype::Wall;
        wall.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        wall.header.layer = 1;
        wall.wall.material = kBrick;
        wall.wall.end = {5, 0};
        w_ = elements().addElement(wall);
        s_ = addSlab();
        x_ = addSlab();
        // The flag of each pair says whether the key is an attribute key. Both are false here, so
        // the labels start with keys of their own only, and the "1.3" from W's fill is not stored
        // in WL yet.
        wl_ = addLabel(w_, {{brick, false}, {walls, false}});
        xl_ = addLabel(x_, {{walls, false}, {floors, false}});
    }
    // The palette goes first, while the host and the project that the base fixture takes down
    // still exist.
    void TearDown() override {
        deleteKeynotesPalette();
        KeynoteTreeFixture::TearDown();
    }

    static standin::ElementDatabase& elements() { return standin::elementAreas().elements; }
    static hostapi::AttributeRecord attribute(std::uint8_t type, std::int16_t index, const std::string& name) {
        hostapi::AttributeRecord record;
        record.header.typeID = type;
        record.header.index = index;
        record.header.name = name;
        return record;
    }
    static hostapi::Guid addSlab() {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Slab;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        return elements().addElement(r);
    }
    // A keynote label of the placed part carrying the keys (keynote, attribute key), unsorted, related to the
    // element both ways.
    hostapi::Guid addLabel(const hostapi::Guid& element,
                           const std::vector<std::pair<std::shared_ptr<Keynote>, bool>>& keys, bool sorted = false) {
        KeynoteList list(sorted);
        // unreached
        for (const auto& [keynote, attribute] : keys)
            list.push_back(TaggedIndex(keyOf(keynote).getGuid(), false, attribute));
        MemoryBlock block;
        // The keys go through the same LabelAttachment format that labelKeys() reads back, so a
        // label made here can be read like one the add-on wrote.
        EXPECT_TRUE(LabelAttachment(list).writeBlock(block));
        hostapi::UserData data;
        data.dataVersion = 1;
        data.flags = 12;
        // Copies the bytes out, because the block ends with this function while the host keeps the
        // user data.
        data.data.assign(block.getData(), block.getData() + block.getSize());
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Label;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        r.label.labelKind = Label::SymbolClass;
        r.label.libraryPartIndex = part_;
        const hostapi::Guid guid = elements().addElement(r, {}, data);
        *elements().parameters(guid) = partParameters_;
        // relate() records one direction per call, and 0 means success. The second call is needed
        // so that the label is found from its element as well as the element from its label.
        EXPECT_EQ(standin::elementRoles().relate(elements(), {guid, element, 0}), 0);
        EXPECT_EQ(standin::elementRoles().relate(elements(), {element, guid, 0}), 0);
        return guid;
    }

    static KeynotesPalette* palette() { return findKeynotesPalette(); }
    // Gives null as long as no palette exists. page() and treePage() make no such check, so the
    // helpers built on them need openPalette() first.
    static LabelPanel* tab() { return palette() ? palette()->getLabelPanel() : nullptr; }
    static std::int16_t page() { return tab()->getHostPanel(); }
    static std::int16_t treePage() { return palette()->getDatabasePanel()->getHostPanel(); }
    static PalettePrefs* prefs() {
        return dynamic_cast<PalettePrefs*>(Host::instance().addon->findPackageInContext(PalettePrefs::kCode, 1));
    }
    // Opens the palette by publishing the event of its command. An ASSERT that fails in here
    // leaves only this helper, not the test that called it.
    static void openPalette() {
        Event event(EventType(kCategory, kind::Palette));
        Host::instance().addon->publish(event);
        ASSERT_NE(tab(), nullptr);
        ASSERT_TRUE(tab()->isOpen());
    }
    static void play(Kind kindOf, std::int16_t item, std::vector<std::int32_t> rows = {}) {
        standin::DialogAction action{kindOf, item};
        action.rows = std::move(rows);
        dialogs().play(page(), action);
    }
    // The tab's push buttons are played as ChooseRadio actions, while its two check boxes take
    // Toggle.
    static void press(std::int16_t button) { play(Kind::ChooseRadio, button); }
    // Rows count from 1 here: selectRows({2}) marks the entry that the list box holds as rows[1].
    static void selectRows(std::vector<std::int32_t> rows) { play(Kind::SelectRows, kList, std::move(rows)); }
    // Toggles only if live edit is on, since a toggle played blindly would switch it on when it
    // was off already.
    static void liveEditOff() {
        if (prefs()->isLiveEdit)
            play(Kind::Toggle, kLiveEditBox);
        ASSERT_FALSE(prefs()->isLiveEdit);
    }
    // Looks up the items by their shown text and selects them in one action. The action carries
    // the items' ids, not their positions, and nothing is played if one of the texts is not found.
    void selectInTree(const std::vector<std::string>& texts) const {
        const std::vector<ShownItem> items = shown(treePage(), 1);
        standin::DialogAction action{Kind::SelectTreeItems, 1};
        for (const std::string& text : texts) {
            const ShownItem* item = find(items, text);
            ASSERT_NE(item, nullptr) << text;
            action.rows.push_back(item->id);
        }
        dialogs().play(treePage(), action);
    }

    // Translates the list box's raw rows into Row. The result is empty both for a list without
    // rows and when the page has no such list, so a test that expects no rows cannot tell the two
    // apart.
    static std::vector<Row> rows() {
        std::vector<Row> out;
        const standin::DialogManager::ListBox* list = dialogs().listBox(page(), kList);
        if (!list)
            return out;
        for (const auto& r : list->rows) {
            Row row;
            // The row's text is in the second column; a row with fewer columns counts as having an
            // empty text.
            row.text = r.texts.size() > 1 ? r.texts[1] : std::string();
            row.greyed = r.status == 1;
            row.italic = r.style != 0;
            // Colour channels run to 65535, and only pure full red counts, so another shade leaves
            // the flag false.
            row.red = r.textColour[0] == 65535 && r.textColour[1] == 0 && r.textColour[2] == 0;
            row.icon = r.icons.empty() ? 0 : r.icons[0];
            out.push_back(row);
        }
        return out;
    }
    static std::vector<std::string> texts(const std::vector<Row>& list) {
        std::vector<std::string> out;
        for (const Row& r : list)
            out.push_back(r.text);
        return out;
    }
    // The keys a label element carries, by keynote name; hidden ones with a trailing "*".
    static std::vector<std::string> labelKeys(const hostapi::Guid& label) {
        std::vector<std::string> out;
        const std::unique_ptr<Element> element = read(label);
        if (!element)
            return out;
        LabelAttachment attachment;
        if (!LabelAttachment::read(attachment, *element))
            return out;
        for (const TaggedIndex& key : attachment.getKeys()) {
            const auto record = db()->findRecord(key, false);
            out.push_back((record ? str(record->getRecordName()) : std::string("?")) + (key.isHidden() ? "*" : ""));
        }
        return out;
    }
    // The keynotes the label's rows show, by keynote name, in row order.
    static std::vector<std::string> labelRows(const hostapi::Guid& label) {
        std::vector<std::string> out;
        const std::vector<standin::PartParameter>* parameters = elements().parameters(label);
        if (!parameters)
            return out;
        for (const standin::PartParameter& p : *parameters)
            if (p.name == "noteGUID")
                for (const std::string& text : p.texts) {
                    // A blank text is a cell without a keynote, so a label whose rows were all
                    // removed gives an empty list.
                    if (text.empty())
                        continue;
                    const auto record = db()->findRecord(TaggedIndex(Guid(String(text.c_str()))), false);
                    // A GUID without a record comes out as its raw text, which makes a failed
                    // comparison show the stray key.
                    out.push_back(record ? str(record->getRecordName()) : text);
                }
        return out;
    }
    std::vector<std::string> undoNames() const {
        std::vector<std::string> out;
        for (const auto& step : host_->undoSteps())
            out.push_back(step.name);
        return out;
    }
    static bool exists(const hostapi::Guid& guid) { return elements().contains(guid); }
    static std::unique_ptr<Element> read(const hostapi::Guid& guid) {
        Plan* plan = Host::instance().getProject()->getPlan();
        // The caller owns the returned element. It is a copy to work on: changes reach the drawing
        // only through storeElement().
        return std::unique_ptr<Element>(plan->getElement(ElementLink(Guid(guid), plan)));
    }
    // Replaces the keys a label carries, as another command would.
    static void storeKeys(const hostapi::Guid& label, const KeynoteList& keys) {
        const std::unique_ptr<Element> element = read(label);
        ASSERT_NE(element, nullptr);
        // store() puts the keys on the element in memory, and the next line writes that element to
        // the plan; both are needed before the tab can read the new keys.
        ASSERT_TRUE(LabelAttachment(keys).store(*element));
        ASSERT_TRUE(Host::instance().getProject()->getPlan()->storeElement(*element));
    }

    std::int32_t part_ = 0;
    std::vector<standin::PartParameter> partParameters_;
    hostapi::Guid w_{}, s_{}, x_{}, wl_{}, xl_{};
};

TEST_F(LabelPanelTest, LiveEditShowsTheSelectedLabelAndDeletesALabelLeftEmptyInItsOwnStepAfterTheSelection) {
    // Selected before the palette opens, so the palette has to pick up the existing selection by
    // itself and not from a change of it.
    ASSERT_TRUE(elements().userSelects({w_}));
    openPalette();
    // W's label: its two keys, then W's fill keynote as a hidden attribute key with the fill's icon.
    EXPECT_EQ(rows(),
              (std::vector<Row>{{"1.2.3: BRICK VENEER"}, {"1.2: WALLS"}, {"1.3: FLOORS", true, false, false, 32511}}));
    // The tab remembers the element W and not its label WL, and so does editedLabel in the
    // preferences.
    EXPECT_EQ(tab()->getShownElement().getGuid(), Guid(w_));
    EXPECT_EQ(prefs()->editedLabel.getGuid(), Guid(w_));

    // Rows 1 and 2 are WL's own keys. The third row comes from W's fill and is left alone, so the
    // label still holds a key afterwards, though a hidden one.
    selectRows({1, 2});
    press(kRemoveButton);
    // Removing two keys makes one step, and no deletion has been recorded yet.
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Add Vurovuza"}));
    EXPECT_TRUE(exists(wl_)); // left in place until the selection changes
    EXPECT_EQ(labelKeys(wl_), (std::vector<std::string>{"1.3*"}));
    // The hidden key gives no row, so the label counts as empty even though labelKeys() still
    // lists "1.3*".
    EXPECT_TRUE(labelRows(wl_).empty());
    EXPECT_EQ(texts(rows()), (std::vector<std::string>{"1.3: FLOORS"}));

    // Inside the selection callback no step is made: one call of 'DELE' is queued, and a second
    // selection change before the host's tasks run queues no other.
    const std::size_t tasks = host_->pendingTaskCount();
    // Leaving W makes WL due for deletion. The undo list stays at one entry because the work waits
    // in the queued call.
    ASSERT_TRUE(elements().userSelects({s_}));
    EXPECT_EQ(undoNames().size(), 1u);
    EXPECT_EQ(host_->pendingTaskCount(), tasks + 1);
    ASSERT_TRUE(elements().userSelects({x_}));
    EXPECT_EQ(host_->pendingTaskCount(), tasks + 1);
    EXPECT_TRUE(exists(wl_));

    // Runs the queued call, which makes the deletion a step of its own and leaves the removal
    // before it separately undoable.
    host_->runPendingTasks();
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Add Vurovuza", "Delete Empty Label"}));
    EXPECT_FALSE(exists(wl_));
    // XL is the label shown by now and still has its two keys, so the queued call must not touch
    // it.
    EXPECT_TRUE(exists(xl_));

    // 'DELE' called with nothing pending changes nothing.
    hostapi::ParamList* params = host_->newParamList();
    // A result of 0 means success: having nothing to delete is no error. The parameter list
    // belongs to the caller, which frees it below.
    EXPECT_EQ(host_->callCommand(host_->find("keynotes")->moduleId(), fourCC("DELE"), 1, params, nullptr), 0);
    host_->freeParamList(params);
    EXPECT_EQ(undoNames().size(), 2u);
    EXPECT_TRUE(exists(xl_));
}

// The queued call outlives the selection change that made it, so it can run when its project is
// already closed. It must then do nothing.
TEST_F(LabelPanelTest, ClosingTheProjectBeforeTheHostsTasksRunDeletesNothing) {
    ASSERT_TRUE(elements().userSelects({x_}));
    openPalette();
    // X is a slab without attribute notes, so removing its two keys leaves its label with no key
    // at all.
    selectRows({1, 2});
    press(kRemoveButton);
    const std::size_t tasks = host_->pendingTaskCount();
    ASSERT_TRUE(elements().userSelects({s_}));
    // Proves that a deletion really was queued; without this check the test would also pass if
    // nothing had been waiting.
    EXPECT_EQ(host_->pendingTaskCount(), tasks + 1);
    host_->closeProject();
    host_->runPendingTasks();
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Add Vurovuza"}));
}

TEST_F(LabelPanelTest, HidingAnAttributeKeyKeepsItInTheLabelGreyedWithItsIconAndTheLabelShowsNoRowForIt) {
    KeynoteList keys(false);
    keys.push_back(keyOf(brick));
    // The arguments after the GUID are hidden and attribute, so this is a visible attribute key.
    keys.push_back(TaggedIndex(keyOf(floors).getGuid(), false, true));
    // Stored before the selection and the palette, so that the tab reads the new keys when it
    // first fills its list.
    storeKeys(wl_, keys);
    const hostapi::Guid label = wl_;
    ASSERT_TRUE(elements().userSelects({w_}));
    openPalette();
    EXPECT_EQ(rows(), (std::vector<Row>{{"1.2.3: BRICK VENEER"}, {"1.3: FLOORS", false, false, false, 32511}}));

    selectRows({2});
    press(kToggleButton);
    EXPECT_EQ(rows(), (std::vector<Row>{{"1.2.3: BRICK VENEER"}, {"1.3: FLOORS", true, false, false, 32511}}));
    EXPECT_EQ(labelKeys(label), (std::vector<std::string>{"1.2.3", "1.3*"}));
    EXPECT_EQ(labelRows(label), (std::vector<std::string>{"1.2.3"}));
    // The toggle fills the list again, and the row must stay selected so that a second press acts
    // on the same key. Index 1 is the row selected above as 2.
    EXPECT_EQ(dialogs().listBox(page(), kList)->rows[1].selected, true);
}

// With live edit off the tab edits a list of its own, labelContent in the preferences, and the
// drawing changes only when one of the buttons for the selected labels is pressed.
TEST_F(LabelPanelTest, WithLiveEditOffCopyAndGetWorkOnTheSelectedLabels) {
    openPalette();
    // The buttons on the selected labels (items 7 to 10) show only with live edit off; item 6 rests hidden.
    const auto shownButtons = [] {
        std::vector<bool> out;
        for (std::int16_t item = 6; item <= 10; ++item)
            out.push_back(dialogs().item(page(), item)->visible);
        return out;
    };
    EXPECT_EQ(shownButtons(), (std::vector<bool>{false, false, false, false, false}));
    liveEditOff();
    EXPECT_EQ(shownButtons(), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_TRUE(rows().empty());
    // Chosen with ROOFS first, yet the rows come out as 1.3 and 2, because the tab's own list
    // starts out sorted.
    selectInTree({"2: ROOFS", "1.3: FLOORS"});
    press(kAddButton);
    EXPECT_EQ(texts(rows()), (std::vector<std::string>{"1.3: FLOORS", "2: ROOFS"}));
    EXPECT_EQ(prefs()->labelContent.size(), 2u);

    // Copy gives both labels exactly the tab's keys in the tab's order.
    ASSERT_TRUE(elements().userSelects({wl_, xl_}));
    press(kCopyButton);
    // Copy replaces the keys and does not merge them: WL held 1.2.3 and 1.2, and neither is left.
    EXPECT_EQ(labelKeys(wl_), (std::vector<std::string>{"1.3", "2"}));
    EXPECT_EQ(labelKeys(xl_), (std::vector<std::string>{"1.3", "2"}));
    EXPECT_EQ(labelRows(wl_), (std::vector<std::string>{"1.3", "2"}));
    // Writing two labels takes a single undo step.
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Add Vurovuza"}));

    // Get from two labels that share one of their two keys: three keys, the unshared in italics.
    const hostapi::Guid sl = addLabel(s_, {{brick, false}, {walls, false}});
    KeynoteList x(false);
    x.push_back(keyOf(walls));
    x.push_back(keyOf(roofs));
    storeKeys(xl_, x);
    ASSERT_TRUE(elements().userSelects({sl, xl_}));
    // Get replaces the tab's list, so the 1.3 added earlier is gone. The labels hold {1.2.3, 1.2}
    // and {1.2, 2}: 1.2 is in both and stays upright, the other two are each in one label only.
    press(kGetButton);
    EXPECT_EQ(rows(),
              (std::vector<Row>{{"1.2.3: BRICK VENEER", false, true}, {"1.2: WALLS"}, {"2: ROOFS", false, true}}));
    EXPECT_EQ(prefs()->labelContent.size(), 3u);
}

TEST_F(LabelPanelTest, RowsAreReorderedByDraggingOnlyWhileTheListIsNotSorted) {
    openPalette();
    liveEditOff();
    // The first drag below is refused only because of this starting state, so it is checked before
    // the rows are added.
    ASSERT_TRUE(prefs()->labelContent.isSorted());
    selectInTree({"1: GENERAL", "1.2: WALLS", "1.3: FLOORS", "2: ROOFS"});
    press(kAddButton);
    ASSERT_EQ(texts(rows()), (std::vector<std::string>{"1: GENERAL", "1.2: WALLS", "1.3: FLOORS", "2: ROOFS"}));

    // Row 4 is dragged to the place before row 3. The same drag is played again once sorting is
    // off, so only the flag differs between the two.
    dialogs().dragRows(page(), kList, {4}, 3, 5, 5);
    ASSERT_FALSE(dialogs().dragAnswers().empty());
    EXPECT_EQ(dialogs().dragAnswers().front().answer, 0); // refused while sorted
    EXPECT_EQ(texts(rows()), (std::vector<std::string>{"1: GENERAL", "1.2: WALLS", "1.3: FLOORS", "2: ROOFS"}));

    play(Kind::Toggle, kSortBox);
    EXPECT_FALSE(prefs()->labelContent.isSorted());
    // D dropped before row 3 goes directly before the key row 3 shows; past the last row it is appended.
    dialogs().dragRows(page(), kList, {4}, 3, 5, 5);
    EXPECT_EQ(texts(rows()), (std::vector<std::string>{"1: GENERAL", "1.2: WALLS", "2: ROOFS", "1.3: FLOORS"}));
    // The list has 4 rows, so a drop before row 5 means the end.
    dialogs().dragRows(page(), kList, {1}, 5, 5, 5);
    EXPECT_EQ(texts(rows()), (std::vector<std::string>{"1.2: WALLS", "2: ROOFS", "1.3: FLOORS", "1: GENERAL"}));
    // Checks the stored list as well as the rows, since a reorder that only changed the display
    // would be lost at the next refresh.
    std::vector<std::string> stored;
    for (const TaggedIndex& key : prefs()->labelContent)
        stored.push_back(str(db()->findRecord(key, false)->getRecordName()));
    EXPECT_EQ(stored, (std::vector<std::string>{"1.2", "2", "1.3", "1"}));
}

TEST_F(LabelPanelTest, WithLiveEditOffAppendingToAnElementWithoutALabelMakesOne) {
    openPalette();
    liveEditOff();
    selectInTree({"1.3: FLOORS"});
    press(kAddButton);
    // S starts without a label, so Append has to make one, place the key in it and relate it to S
    // within the one step checked below.
    ASSERT_TRUE(elements().userSelects({s_}));
    selectRows({1});
    press(kAppendButton);
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Add Vurovuza"}));
    ElementLinkList related;
    Plan* plan = Host::instance().getProject()->getPlan();
    plan->addRelatedElements(ElementLink(Guid(s_), plan), related);
    // Exactly one related element shows that a label was made and that no second one came with it.
    ASSERT_EQ(related.size(), 1u);
    EXPECT_EQ(labelKeys(related[0]->getGuid().getRecord()), (std::vector<std::string>{"1.3"}));
}

// The label stores 1.2 before 1 with the sorted flag set. The flag changes the order shown and
// leaves the stored order alone, so clearing it brings back 1.2, 1 and the label's rows have to be
// written anew.
TEST_F(LabelPanelTest, ClearingSortOnASortedLabelInLiveModeWritesItsRowsInListOrder) {
    const hostapi::Guid label = addLabel(s_, {{walls, false}, {general, false}}, true);
    ASSERT_TRUE(elements().userSelects({s_}));
    openPalette();
    // A sorted list shows its rows in the keynote order.
    EXPECT_EQ(texts(rows()), (std::vector<std::string>{"1: GENERAL", "1.2: WALLS"}));
    EXPECT_TRUE(tab()->getKeys().isSorted());
    play(Kind::Toggle, kSortBox);
    EXPECT_EQ(texts(rows()), (std::vector<std::string>{"1.2: WALLS", "1: GENERAL"}));
    EXPECT_EQ(labelRows(label), (std::vector<std::string>{"1.2", "1"}));
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Add Vurovuza"}));
}

TEST_F(LabelPanelTest, AChangeOfTheShownElementRefreshesTheOpenPalettesTree) {
    ASSERT_TRUE(elements().userSelects({x_}));
    openPalette();
    // S gets an observer too, so that the first check below rests on S not being the shown
    // element.
    elements().attachObserver(s_);
    // The new record reaches the database but not the tree on screen. Whether "7: ADDED LATER"
    // appears therefore tells whether the tree was refreshed.
    const auto added = add("7", "Added later");
    const auto shownInTree = [&] { return find(shown(treePage(), 1), "7: ADDED LATER") != nullptr; };
    // Raises a series with one Changed notification that carries the element's stored header; the
    // element itself is not altered.
    const auto change = [](const hostapi::Guid& guid) {
        standin::NotificationItem item;
        item.code = hostapi::elemnotify::Changed;
        item.header = elements().stored(guid)->header;
        elements().raiseSeries({item});
    };
    // The other element comes first: once the tree has been refreshed the new row stays, and this
    // check could no longer fail.
    change(s_);
    EXPECT_FALSE(shownInTree());
    change(x_);
    EXPECT_TRUE(shownInTree());
    (void)added;
}

} // namespace
