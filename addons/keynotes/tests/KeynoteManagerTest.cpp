// The Vurovuza Manager of the whole add-on, opened from the menu's ('KNDE','MNGE') and played through the
// stand-in host's dialog scripts, attribute pickers and file dialogs. The commands it publishes are mostly
// answered by test subscribers standing before the add-on's own tools; Import… and Link… also go through
// the add-on's importer and linker.
#include "KeynoteTreeFixture.h"

#include "data/AttributeNotes.h"
#include "data/KeynoteEvents.h"
#include "exchange/CSVImportDialog.h"
#include "exchange/KeynoteChangesDialog.h"
#include "interface/AttributeManagerPanel.h"
#include "interface/KeynoteManagerDialog.h"

#include "Src/Environment/Addon.h"
#include "interface/InterfacePanel.h"
#include "model/Project.h"
#include "presets/DeletedDatabase.h"
#include "shipping/Package.h"

#include <boost/make_shared.hpp>

#include <fstream>
#include <sstream>
#include <tuple>

namespace keynotestest {
namespace {

using Kind = standin::DialogAction::Kind;
// The dialog and its two pages have separate numbers because their item ids overlap: item 5 is
// Delete on one page and the type menu on the other. The snapshots below are therefore stored by
// page and item.
constexpr std::int16_t kDialog = KeynoteManagerDialog::DialogId, kKeynotePage = 32528, kAttributePage = 32529;
// kTabs belongs to the dialog itself, kTree is the same id on both pages.
constexpr std::int16_t kTabs = 3, kTree = 1;
// The keynote page.
constexpr std::int16_t kDelete = 5, kLink = 6, kImport = 7, kExport = 8, kKey = 11, kTitle = 13, kReference = 15,
                       kDescription = 17;
// The attribute page.
constexpr std::int16_t kType = 5, kLineMenu = 6, kFillMenu = 7, kFinishMenu = 9, kList = 12, kAttach = 13, kRemove = 14,
                       kAttrImport = 15, kAttrExport = 16;
// The add-on's module data in the project.
const std::tuple<std::int32_t, std::int32_t, std::string> kBlockKey{1262834515, 1447449677, ""};
// An attribute is known by type and index together. Mind the order: attribute() takes the type
// first, while AttributeLink takes the index first.
constexpr std::uint8_t kLineType = 3, kFill = 4, kFinish = 6;
constexpr std::int16_t kSolid = 1, kConcrete = 3, kBrickCut = 9, kPlaster = 2;

std::string str(const String& s) {
    return std::string(s.getText(), std::size_t(s.getByteLength()));
}

hostapi::AttributeRecord attribute(std::uint8_t type, std::int16_t index, const std::string& name) {
    hostapi::AttributeRecord record;
    record.header.typeID = type;
    record.header.index = index;
    record.header.name = name;
    return record;
}

// Answers one kind of the manager's commands before the add-on's tool does, and records what it got.
class CommandAnswer : public Subscriber {
public:
    // The high priority puts this subscriber before the add-on's own tool for the same command.
    explicit CommandAnswer(std::uint32_t command) : command_(command) { setPriority(100); }
    void getEventTypes(EventTypeList& types) override { types.emplace_back(kCategory, command_); }
    // The order matters: the event is recorded, then onEvent runs, and only then is reply looked
    // at. So onEvent can still build the reply from what the event brings.
    bool handleEvent(Event& event) override {
        ++calls;
        // The keys are copied because the event is gone once the publisher returns.
        if (const auto* exported = dynamic_cast<const ExportKeynoteEvent*>(&event)) {
            keys.assign(exported->keys.begin(), exported->keys.end());
            database = exported->database;
        }
        if (onEvent)
            onEvent(event);
        // A new message is made from the two databases of the stored one, so reply stays here and
        // can answer another command.
        if (reply)
            event.reply(boost::make_shared<KeynoteDatabase::Message>(reply->getDatabase(), reply->getLinkedFiles()));
        return true;
    }
    int calls = 0;
    std::vector<TaggedIndex> keys;
    // Only compared as an address by the tests; it points at a database of the sender, which need
    // not outlive the dialog.
    const KeynoteDatabase* database = nullptr;
    // When null, the command is handled without an answer.
    std::unique_ptr<KeynoteDatabase::Message> reply;
    std::function<void(Event&)> onEvent;

private:
    std::uint32_t command_;
};

// The package-changed events of the four packages, in the order they come.
class PackageChanges : public Subscriber {
public:
    void getEventTypes(EventTypeList& types) override {
        for (const std::uint32_t code : {KeynoteDatabase::kPackageCode, DeletedDatabase::kPackageCode,
                                         AttributeNotesDatabase::kPackageCode, ExternalFileDatabase::kPackageCode})
            types.emplace_back(code, 0);
    }
    // Returns false because this subscriber only listens and must not take the event from others.
    bool handleEvent(Event& event) override {
        codes.push_back(event.getType().category);
        return false;
    }
    // Grows over the whole test, so a test clears it before the step it wants to watch.
    std::vector<std::uint32_t> codes;
};

// A page item as the dialog closed.
struct PageItem {
    // Values are copied out because the items of the host go away with the dialog.
    std::string text;
    bool enabled = false, visible = false;
    double value = 0;
    hostapi::PanelRect rect;
};

// A test cannot look at the manager between two steps. open() plays a list of actions to the end,
// recorded() takes snapshots when the dialog opens and closes, and the checks then read these
// through opened(), closed(), trees_ and rows_. Only the last opening is kept.
class KeynoteManagerTest : public KeynoteTreeFixture {
protected:
    void SetUp() override {
        KeynoteTreeFixture::SetUp();
        // Title Case is applied for display only: the keynote is stored as "brick wall" and shown
        // as "Brick Wall". The difference lets the tests see whether a shown text was written
        // back.
        KeynotesPrefs* text = findProjectKeynotesPrefs();
        ASSERT_NE(text, nullptr);
        text->textCaseType = KeynotesPrefs::title;
        text->isCaseApplied = true;
        text->setCaseExceptions(new CaseExceptionList);

        // The keynotes cover the kinds the page treats differently: the project's own, master
        // ones, a custom master one and one from a linked file.
        walls1 = add("1", "walls");
        brick = add("1.1", "brick wall", walls1);
        brick->setDescription(String("facing brick"));
        brick->setReference(String("S-1"));
        block = add("1.2", "block wall", walls1);
        specR = add("R", "specification", nullptr, DatabaseSource::masterspec);
        // A specification is its own specification id, and the two keynotes under it point to the
        // same key.
        specR->setSpecificationId(keyOf(specR));
        m7 = add("M7", "master seven", specR, DatabaseSource::masterspec);
        m7->setSpecificationId(keyOf(specR));
        c9 = add("C9", "custom nine", specR, DatabaseSource::masterspec);
        c9->setSpecificationId(keyOf(specR));
        // This flag alone sets C9 apart from M7, and it is what makes its key, title and reference
        // editable.
        c9->setMasterspecCustom(true);
        auto file = std::make_shared<ExternalFile>();
        file->setName(String("notes.csv"));
        // The file is a record only and need not exist on disk. In the tree it appears as the
        // group "notes".
        linkFile = Guid::generate();
        linkedFiles()->getRecords().put(linkFile, file);
        e1 = add("E1", "linked one", nullptr, DatabaseSource::externalFile);
        e1->setSpecificationId(TaggedIndex(linkFile));
        // A key without a keynote but with a deleted-records entry. An import bringing a keynote
        // under this key has to flag the entry as back.
        key13 = TaggedIndex(Guid::generate());
        findProjectDeletedRecords()->notePurged(KeynoteDatabase::kPackageCode, key13.getGuid());

        standin::AttributeTable& table = standin::elementAreas().attributes;
        table.setAttribute(attribute(kLineType, kSolid, "Solid"));
        table.setAttribute(attribute(kFill, kConcrete, "Concrete"));
        table.setAttribute(attribute(kFill, kBrickCut, "Brick Cut"));
        table.setAttribute(attribute(kFinish, kPlaster, "Plaster"));
        AttributeNotesDatabase* all = notes();
        ASSERT_NE(all, nullptr);
        // Inserting gives back the key, and the record is then fetched by it to set its link and
        // keynotes.
        brickCutRecord = all->insertRecord(Guid(), String("Brick Cut"), Guid());
        all->findRecord(brickCutRecord, false)->setLink(AttributeLink(kBrickCut, kFill));
        all->findRecord(brickCutRecord, false)->getKeynotes().push_back(keyOf(brick));
        plasterRecord = all->insertRecord(Guid(), String("Plaster"), Guid());
        all->findRecord(plasterRecord, false)->setLink(AttributeLink(kPlaster, kFinish));
        all->findRecord(plasterRecord, false)->getKeynotes().push_back(keyOf(block));
        // A cut record still has keynotes to show: the attribute page must list them for
        // "Plaster".
        all->setRecordCut(plasterRecord, true);

        // Subscribed after the databases are filled, so the changes made by the set-up are not
        // recorded.
        Host::instance().addon->subscribe(&changes_);
        // Called both when a dialog opens and when it closes, and for other dialogs than the
        // manager too, so recorded() has to tell them apart.
        dialogs().onRecord = [this](const standin::DialogRecord& r) { recorded(r); };
    }
    void TearDown() override {
        // A scripted action that could not be played turns into a failure here, even if the checks
        // of the test passed.
        for (const auto& f : dialogs().scriptFaults())
            ADD_FAILURE() << f.text;
        // The subscribers are taken out while the add-on still exists and before the fixture
        // destroys them.
        for (CommandAnswer* answer : answers_)
            Host::instance().addon->unsubscribe(answer);
        Host::instance().addon->unsubscribe(&changes_);
        KeynoteTreeFixture::TearDown();
    }

    static AttributeNotesDatabase* notes() { return findProjectAttributeNotes(); }
    // The object is held by pointer, so the returned reference stays valid when a test asks for a
    // second answer and the vector grows.
    CommandAnswer& answer(std::uint32_t command) {
        auto& made = owned_.emplace_back(std::make_unique<CommandAnswer>(command));
        answers_.push_back(made.get());
        Host::instance().addon->subscribe(made.get());
        return *made;
    }

    // Opens the manager with the user's actions.
    void open(std::vector<standin::DialogAction> actions) {
        // The script is queued first, as publishing runs the dialog until its last action closes
        // it. The list must therefore end with OK or Cancel.
        dialogs().script(standin::DialogScript{kDialog, {}, std::move(actions)});
        Event event(EventType(kCategory, kind::Manager));
        ASSERT_TRUE(Host::instance().addon->publish(event));
    }
    void recorded(const standin::DialogRecord& r) {
        // The review and the CSV dialog are recorded through the same call and must not overwrite
        // the manager's snapshot.
        if (r.resourceId != kDialog)
            return;
        auto& into = r.atOpen ? atOpen_ : atClose_;
        into.clear();
        for (const std::int16_t page : {kKeynotePage, kAttributePage}) {
            // A page is a panel of its own with a number that changes from opening to opening, so
            // it is looked up by the page's resource id.
            const std::int16_t panel = dialogs().lastPanelOf(page);
            // 17 is the highest id in use on either page; ids that a page does not have are
            // skipped.
            for (std::int16_t id = 1; id <= 17; ++id)
                if (const hostapi::DialogItem* i = dialogs().item(panel, id))
                    into[{page, id}] = PageItem{i->text, i->enabled, i->visible, i->value, i->rect};
            // The tree and the list are read at closing only, while their items still exist and
            // after all actions were played.
            if (!r.atOpen) {
                trees_[page] = shown(panel, kTree);
                rows_[page].clear();
                if (page == kAttributePage)
                    if (auto* list = dialogs().listBox(panel, kList))
                        for (const auto& row : list->rows)
                            rows_[page].push_back(row.texts.at(0));
            }
        }
        // The dialog's own items, such as the buttons and the tabs, go into the same map under the
        // dialog's number.
        for (const auto& i : r.items)
            into[{kDialog, i.id}] = PageItem{i.text, i.enabled, i.visible, i.value, i.rect};
        if (const hostapi::DialogItem* tabs = dialogs().item(r.panelId, kTabs)) {
            tabTexts_.clear();
            for (const auto& page : tabs->pages)
                tabTexts_.push_back(page.text);
        }
    }
    // An item that was not recorded makes at() throw, which fails the test instead of comparing an
    // empty item.
    const PageItem& closed(std::int16_t page, std::int16_t id) const { return atClose_.at({page, id}); }
    const PageItem& opened(std::int16_t page, std::int16_t id) const { return atOpen_.at({page, id}); }

    // The tree item ids of an opening that plays no action (the same actions make the same items).
    std::map<std::string, std::int32_t> treeIds(std::int16_t page = kKeynotePage) {
        if (page == kAttributePage)
            open({switchTo(page), act(Kind::Cancel)});
        else
            open({act(Kind::Cancel)});
        std::map<std::string, std::int32_t> ids;
        // The texts are stored without the indentation that texts() adds. Two items of the same
        // text would leave only the last id, so the names in the set-up are all different.
        for (const ShownItem& i : trees_.at(page))
            ids[i.text] = i.id;
        return ids;
    }
    static standin::DialogAction act(Kind kind, std::int16_t item = 0, std::int32_t number = 0) {
        standin::DialogAction a{kind, item};
        a.number = number;
        return a;
    }
    static standin::DialogAction switchTo(std::int16_t page) {
        // Tabs count from 1, and so do the menu picks and list rows used below.
        return act(Kind::SwitchTab, kTabs, page == kAttributePage ? 2 : 1);
    }
    static standin::DialogAction select(std::vector<std::int32_t> ids) {
        standin::DialogAction a{Kind::SelectTreeItems, kTree};
        // The field rows carries tree item ids here, and row numbers in rows().
        a.rows = std::move(ids);
        return a;
    }
    static standin::DialogAction type(std::int16_t item, std::string text) {
        standin::DialogAction a{Kind::Type, item};
        a.text = std::move(text);
        return a;
    }
    static standin::DialogAction rows(std::vector<std::int32_t> selected) {
        standin::DialogAction a{Kind::SelectRows, kList};
        a.rows = std::move(selected);
        return a;
    }
    std::string path(const char* name) const { return (root_ / name).string(); }
    static std::string fileText(const std::string& at) {
        std::ifstream in(at, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static standin::FileDialogs& files() { return standin::environmentAreas().fileDialogs; }
    // Tests use the difference of two calls, since earlier steps may have stored as well.
    std::size_t stores() const { return host_->log().count("moduleData", "storeModuleData"); }
    // Moves the clock on so that a stamp set afterwards differs from one set before; without it an
    // edit could leave an equal time.
    void tick() { host_->clock().advance(1000000); }
    static std::vector<std::string> names(const KeynoteList& keys) {
        std::vector<std::string> out;
        for (const TaggedIndex& key : keys) {
            const auto record = findProjectKeynotes()->findRecord(key, false);
            out.push_back(record ? str(record->getRecordName()) : "?");
        }
        return out;
    }
    // The open manager (for a subscriber called while it is open).
    static KeynoteManagerDialog* openManager() {
        // Goes through the panels that are open at the moment, so the result is null unless the
        // manager is up. The pointer is good only inside the call of the subscriber.
        for (const auto& [number, panel] : *InterfacePanel::getRegistry())
            if (auto* manager = dynamic_cast<KeynoteManagerDialog*>(panel))
                return manager;
        return nullptr;
    }

    // The records as the set-up made them. After an OK the tests look a keynote up again by its
    // key instead of reading these.
    std::shared_ptr<Keynote> walls1, brick, block, specR, m7, c9;
    TaggedIndex key13;
    Guid brickCutRecord, plasterRecord;
    PackageChanges changes_;
    // owned_ keeps the answers alive, while answers_ lists those still subscribed. A test that
    // unsubscribes one early has to take it off the second list only.
    std::vector<std::unique_ptr<CommandAnswer>> owned_;
    std::vector<CommandAnswer*> answers_;
    std::map<std::pair<std::int16_t, std::int16_t>, PageItem> atOpen_, atClose_;
    std::map<std::int16_t, std::vector<ShownItem>> trees_;
    std::map<std::int16_t, std::vector<std::string>> rows_;
    std::vector<std::string> tabTexts_;
};

TEST_F(KeynoteManagerTest, OpensOnTheWorkingCopiesWithTwoTabs) {
    open({act(Kind::Cancel)});
    const auto& first = dialogs().records().front();
    EXPECT_EQ(first.title, "Vurovuza Manager");
    EXPECT_EQ(tabTexts_, (std::vector<std::string>{"Vurovuza Database", "Attribute Vurovuza"}));
    // texts() shows the depth by leading spaces: "1.1" has six of them, two more than a keynote at
    // the top.
    const auto shownTexts = texts(trees_.at(kKeynotePage));
    EXPECT_NE(std::find(shownTexts.begin(), shownTexts.end(), "      1.1: Brick Wall"), shownTexts.end())
        << ::testing::PrintToString(shownTexts);
    // Nothing selected: no field to edit.
    for (const std::int16_t field : {kKey, kTitle, kReference, kDescription})
        EXPECT_FALSE(closed(kKeynotePage, field).enabled) << field;
}

TEST_F(KeynoteManagerTest, TheFieldsShowTheFirstEditableSelectedKeynote) {
    // Ids read once serve all the openings below, because the tree is built in the same way each
    // time.
    const auto ids = treeIds();
    struct Case {
        std::vector<const char*> selected;
        std::vector<std::string> shown; // key, title, reference, description
        std::vector<bool> enabled;      // the four fields, then Delete
    };
    // M7 lets the user change only its description, E1 nothing. With several selected, the first
    // that has something to edit fills the fields: M7 gives way to 1.1 but is preferred to E1.
    // Delete has a rule of its own, as it is enabled for the specification and for the group of a
    // file.
    const Case cases[] = {
        {{"1.1: Brick Wall"}, {"1.1", "Brick Wall", "S-1", "Facing Brick"}, {true, true, true, true, true}},
        {{"M7: Master Seven"}, {"M7", "Master Seven", "", ""}, {false, false, false, true, false}},
        {{"C9: Custom Nine"}, {"C9", "Custom Nine", "", ""}, {true, true, true, true, true}},
        {{"E1: Linked One"}, {"E1", "Linked One", "", ""}, {false, false, false, false, false}},
        {{"M7: Master Seven", "1.1: Brick Wall"},
         {"1.1", "Brick Wall", "S-1", "Facing Brick"},
         {true, true, true, true, true}},
        {{"E1: Linked One", "M7: Master Seven"}, {"M7", "Master Seven", "", ""}, {false, false, false, true, false}},
        {{"R: Specification"}, {"R", "Specification", "", ""}, {false, false, false, true, true}},
        {{"notes"}, {"", "", "", ""}, {false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.front());
        std::vector<std::int32_t> chosen;
        for (const char* text : c.selected)
            chosen.push_back(ids.at(text));
        open({select(chosen), act(Kind::Cancel)});
        std::vector<std::string> shown;
        std::vector<bool> enabled;
        for (const std::int16_t field : {kKey, kTitle, kReference, kDescription}) {
            shown.push_back(closed(kKeynotePage, field).text);
            enabled.push_back(closed(kKeynotePage, field).enabled);
        }
        // Delete is added after the four fields, so it is the fifth value of a case.
        enabled.push_back(closed(kKeynotePage, kDelete).enabled);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(enabled, c.enabled);
        // The attribute page may attach exactly when a keynote is selected (a group is no keynote).
        EXPECT_EQ(closed(kAttributePage, kAttach).enabled, !c.shown[0].empty());
    }
    // With nothing selected there is nothing to attach.
    open({act(Kind::Cancel)});
    EXPECT_FALSE(closed(kAttributePage, kAttach).enabled);
}

TEST_F(KeynoteManagerTest, AnEditStoresOnlyTheTextTheUserChangedAndOnlyOnOk) {
    const auto ids = treeIds();
    const DateTime stamped = brick->getEditTime();
    // From here on a stamp would differ from the one the set-up gave.
    tick();
    // Only the reference typed, with the title and description shown in Title Case: they stay as stored.
    open({select({ids.at("1.1: Brick Wall")}), type(kReference, "S-1a"), act(Kind::Cancel)});
    // The record of the project itself is read: the edit went to a working copy and was dropped
    // with it.
    EXPECT_EQ(str(brick->getReference()), "S-1");
    open({select({ids.at("1.1: Brick Wall")}), type(kReference, "S-1a"), act(Kind::Ok)});
    // Looked up again by key, as the keynotes of the working copy are in the project now.
    auto stored = findProjectKeynotes()->findRecord(keyOf(brick), false);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(str(stored->getReference()), "S-1a");
    // The fields showed "Brick Wall" and "Facing Brick", but the stored texts are still in lower
    // case. Writing back all fields would have changed them without the user typing anything.
    EXPECT_EQ(str(stored->getTitle()), "brick wall");
    EXPECT_EQ(str(stored->getDescription()), "facing brick");
    EXPECT_EQ(closed(kKeynotePage, kReference).text, "S-1a");

    // A title typed is stored as it stands, and stamps the record.
    const DateTime before = stored->getEditTime();
    EXPECT_NE(before, stamped);
    tick();
    open({select({ids.at("1.1: Brick Wall")}), type(kTitle, "Brick Wall Type A"), act(Kind::Ok)});
    stored = findProjectKeynotes()->findRecord(keyOf(brick), false);
    EXPECT_EQ(str(stored->getTitle()), "Brick Wall Type A");
    EXPECT_EQ(str(stored->getDescription()), "facing brick");
    // Stamped a second time; the clock was moved on before this edit, so the times can be told
    // apart.
    EXPECT_NE(stored->getEditTime(), before);
}

TEST_F(KeynoteManagerTest, ExportPublishesTheSelectedKeysAndTheWorkingCopy) {
    const auto ids = treeIds();
    // The answer is subscribed before the manager opens, since the button publishes its command
    // while the dialog is up.
    CommandAnswer& exporter = answer(kind::Export);
    open({select({ids.at("1.1: Brick Wall")}), act(Kind::Click, kExport), act(Kind::Cancel)});
    ASSERT_EQ(exporter.calls, 1);
    EXPECT_EQ(exporter.keys, (std::vector<TaggedIndex>{keyOf(brick)}));
    EXPECT_NE(exporter.database, nullptr);
    // Not the project's database: the export sees edits that are not yet accepted.
    EXPECT_NE(exporter.database, findProjectKeynotes());
    open({act(Kind::Click, kExport), act(Kind::Cancel)});
    ASSERT_EQ(exporter.calls, 2);
    // The command is sent without a selection too, and then carries no keys.
    EXPECT_TRUE(exporter.keys.empty());
}

// An answer holding a copy of the keynotes with "9" and "1.3" added, and one linked file "more.csv".
std::unique_ptr<KeynoteDatabase::Message> importAnswer(const TaggedIndex& key13,
                                                       const KeynoteDatabase* from = findProjectKeynotes()) {
    // No filter is given, so the copy holds the whole database, and the shared pointer takes it
    // over. The caller may name another source than the project, such as the working copy.
    std::shared_ptr<KeynoteDatabase> keynotes(from->copyFiltered(nullptr));
    for (const auto& [name, key] : {std::pair<const char*, TaggedIndex>{"9", TaggedIndex(Guid::generate())},
                                    std::pair<const char*, TaggedIndex>{"1.3", key13}}) {
        // Only a name is set. With no parent the keynote "9" stands at the top of the tree, and
        // with no title the tree shows the key alone.
        auto keynote = std::make_shared<Keynote>();
        keynote->setName(String(name));
        keynotes->getRecords().put(key, keynote);
    }
    // The file database holds only "more.csv" and not the project's "notes.csv". The test can tell
    // by the name whether it was taken over.
    auto files = std::make_shared<ExternalFileDatabase>();
    auto file = std::make_shared<ExternalFile>();
    file->setName(String("more.csv"));
    files->getRecords().put(Guid::generate(), file);
    return std::make_unique<KeynoteDatabase::Message>(keynotes, files);
}

TEST_F(KeynoteManagerTest, ImportTakesTheKeynotesOfTheAnswerAndLinkBothDatabases) {
    struct Case {
        std::uint32_t command;
        std::int16_t button;
        bool linkedFilesTaken;
    };
    for (const Case c : {Case{kind::Import, kImport, false}, Case{kind::Link, kLink, true}}) {
        SCOPED_TRACE(c.button);
        CommandAnswer& tool = answer(c.command);
        // The same kind of answer is given to both commands, so a difference in the result comes
        // from the manager.
        tool.reply = importAnswer(key13);
        open({act(Kind::Click, c.button), act(Kind::Ok)});
        ASSERT_EQ(tool.calls, 1);
        const auto shownTexts = texts(trees_.at(kKeynotePage));
        EXPECT_NE(std::find(shownTexts.begin(), shownTexts.end(), "    9"), shownTexts.end())
            << ::testing::PrintToString(shownTexts);
        EXPECT_NE(findProjectKeynotes()->findRecord(key13, false), nullptr);
        // The deleted-records entry of "1.3" is flagged as back.
        EXPECT_TRUE(findProjectDeletedRecords()->findRecord(key13.getGuid(), false)->isCut());
        EXPECT_EQ(linkedFiles()->size(), c.linkedFilesTaken ? 1u : 1u);
        // The count of files is one either way, so the name decides: after an import the project
        // still has "notes.csv", after a link it has "more.csv".
        bool more = false;
        for (const auto& [key, file] : linkedFiles()->getRecords())
            more = more || (file && str(file->getRecordName()) == "more.csv");
        EXPECT_EQ(more, c.linkedFilesTaken);
        Host::instance().addon->unsubscribe(&tool);
        // The answer was unsubscribed by hand, so it is taken off the list that TearDown() goes
        // through. The object itself stays alive in owned_.
        answers_.clear();
        // The next command needs a new project: after the first OK the keynote "1.3" is stored and
        // its entry flagged, and the checks would pass without the second command doing anything.
        TearDown();
        SetUp();
    }
}

TEST_F(KeynoteManagerTest, ImportAndLinkThroughTheAddonsOwnTools) {
    // Import…: a keynote database file holding "1.3" (the key of the deleted-records entry) and "9", the
    // review accepted whole.
    {
        // The imported "1.3" names its parent by key, so the key of the fixture's keynote "1" has
        // to go into the file.
        const std::string walls = str(keyOf(walls1).getGuid().toString());
        const std::filesystem::path file = root_ / "import.keynotes";
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the manager reads it.
        std::ofstream(file, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<keynotesAttributes><keynoteDatabase><records>"
            << "<keynote key=\"" << str(key13.getGuid().toString())
            << "\" edit=\"2030-03-05T10:20:30Z\"><name>1.3</name><parent>" << walls
            << "</parent><title>render</title></keynote>"
            << "<keynote key=\"00000009-0000-0000-0000-000000000000\" edit=\"2030-03-05T10:20:30Z\"><name>9</name>"
            << "<title>nine</title></keynote></records></keynoteDatabase></keynotesAttributes>\n";
        files().scriptChoice(file.string(), 0);
        dialogs().script(standin::DialogScript{KeynoteChangesDialog::DialogId, {}, {{Kind::Ok}}});
        // This opening presses no Import…, so the answers queued above wait for the next one.
        const auto ids = treeIds();
        open({select({ids.at("1.1: Brick Wall")}), act(Kind::Click, kImport), act(Kind::Ok)});
        const auto shownTexts = texts(trees_.at(kKeynotePage));
        for (const char* shownText : {"9: Nine", "1.3: Render"})
            EXPECT_NE(std::find_if(shownTexts.begin(), shownTexts.end(),
                                   [&](const std::string& t) { return t.find(shownText) != std::string::npos; }),
                      shownTexts.end())
                << shownText << " in " << ::testing::PrintToString(shownTexts);
        EXPECT_TRUE(findProjectDeletedRecords()->findRecord(key13.getGuid(), false)->isCut());
        // The keynote 1.1 was selected before the import, and the selection is gone after it: the
        // fields are blank and Delete is off.
        EXPECT_EQ(closed(kKeynotePage, kKey).text, "");
        EXPECT_FALSE(closed(kKeynotePage, kDelete).enabled);
    }
    // Link…: a CSV table linked through the open dialog, the CSV dialog and the review.
    {
        const std::filesystem::path table = root_ / "linked.csv";
        std::ofstream(table, std::ios::binary)
            << "Unique ID,Key,Short Description,Long Description,Specification Ref,Time Stamp,Category\n"
            << "0000000A-0000-0000-0000-00000000000A,L1,linked,,,2024-03-05T10:20:30,\n";
        files().scriptChoice(table.string(), 1);
        // One press of Link… needs both scripts: the CSV settings and then the review.
        dialogs().script(standin::DialogScript{CSVImportDialog::DialogId, {}, {{Kind::Ok}}});
        dialogs().script(standin::DialogScript{KeynoteChangesDialog::DialogId, {}, {{Kind::Ok}}});
        open({act(Kind::Click, kLink), act(Kind::Ok)});
        const auto linked =
            findProjectKeynotes()->findRecord(TaggedIndex(Guid(String("0000000A-0000-0000-0000-00000000000A"))), false);
        ASSERT_NE(linked, nullptr);
        EXPECT_EQ(linked->getSource(), DatabaseSource::externalFile);
        // The fixture's "notes.csv" and the new file. Here the linker works on the files it is
        // given and adds to them.
        ASSERT_EQ(linkedFiles()->size(), 2u);
        EXPECT_NE(linkedFiles()->findRecord(linked->getSpecificationId().getGuid(), false), nullptr);
    }
}

TEST_F(KeynoteManagerTest, LinkNeedsTheLinkedFiles) {
    CommandAnswer& linker = answer(kind::Link);
    // Taking the package out leaves the project without linked files; the pointer owns it and
    // deletes it at the end.
    const std::unique_ptr<Package> taken(projectPackageStore()->takePackage(ExternalFileDatabase::kPackageCode));
    ASSERT_NE(taken, nullptr);
    open({act(Kind::Click, kLink), act(Kind::Ok)});
    // The button is pressed, yet no command goes out, because there is no database to hand to the
    // linker.
    EXPECT_EQ(linker.calls, 0);
}

// Gives key names for comparison, with "?" for a key whose keynote the project does not hold.
std::vector<std::string> keyNames(const KeynoteList& keys) {
    std::vector<std::string> out;
    for (const TaggedIndex& key : keys) {
        const auto record = findProjectKeynotes()->findRecord(key, false);
        out.push_back(record ? str(record->getRecordName()) : "?");
    }
    return out;
}

TEST_F(KeynoteManagerTest, TheAttributePageShowsAndEditsTheKeynotesOfTheChosenAttribute) {
    // The ids come from an opening that switches to this page first, as the cases do.
    const auto ids = treeIds(kAttributePage);
    // At opening: the six types, the line types' menu on "Solid", nothing listed.
    open({switchTo(kAttributePage), act(Kind::Cancel)});
    // One menu for each of the six types shares the place on the page, and only that of the chosen
    // type is visible.
    for (std::int16_t menu = kLineMenu; menu <= 11; ++menu)
        EXPECT_EQ(closed(kAttributePage, menu).visible, menu == kLineMenu) << menu;
    EXPECT_EQ(closed(kAttributePage, kLineMenu).value, kSolid);
    // The hidden menus have their attribute already, so choosing a type shows its keynotes without
    // another pick.
    EXPECT_EQ(closed(kAttributePage, kFillMenu).value, kBrickCut);
    EXPECT_EQ(closed(kAttributePage, kFinishMenu).value, kPlaster);
    EXPECT_TRUE(rows_.at(kAttributePage).empty());
    EXPECT_FALSE(closed(kAttributePage, kRemove).enabled);

    struct Case {
        const char* what;
        std::vector<standin::DialogAction> actions;
        std::vector<std::string> rows;
    };
    // The type menu is picked by position: 2 for fills and 4 for surfaces. The list is in keynote
    // order and not in the order of attaching: 1.1 added to a surface that has 1.2 comes first.
    const Case cases[] = {
        {"fills", {act(Kind::PickPopUp, kType, 2)}, {"1.1: Brick Wall"}},
        {"surfaces: the cut record", {act(Kind::PickPopUp, kType, 4)}, {"1.2: Block Wall"}},
        {"attach to the fill",
         {act(Kind::PickPopUp, kType, 2), select({ids.at("1.2: Block Wall")}), act(Kind::Click, kAttach)},
         {"1.1: Brick Wall", "1.2: Block Wall"}},
        {"attach to the cut surface",
         {act(Kind::PickPopUp, kType, 4), select({ids.at("1.1: Brick Wall")}), act(Kind::Click, kAttach)},
         {"1.1: Brick Wall", "1.2: Block Wall"}},
        {"attach nothing", {act(Kind::PickPopUp, kType, 2), act(Kind::Click, kAttach)}, {"1.1: Brick Wall"}},
        {"remove", {act(Kind::PickPopUp, kType, 2), rows({1}), act(Kind::Click, kRemove)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<standin::DialogAction> actions = {switchTo(kAttributePage)};
        actions.insert(actions.end(), c.actions.begin(), c.actions.end());
        actions.push_back(act(Kind::Cancel));
        // Each case ends with Cancel, so the next one finds the attribute notes of the set-up
        // again.
        open(actions);
        EXPECT_EQ(rows_.at(kAttributePage), c.rows);
        // Remove needs a selected row, and none is selected after attaching or removing.
        EXPECT_FALSE(closed(kAttributePage, kRemove).enabled);
    }
    EXPECT_EQ(notes()->size(), 2u);
    // None of the cases reached the project: the fill still has its one keynote.
    EXPECT_EQ(keyNames(notes()->findRecord(brickCutRecord, false)->getKeynotes()), (std::vector<std::string>{"1.1"}));
}

TEST_F(KeynoteManagerTest, AttachStampsOnlyAChangeAndMakesAnUnnamedRecordForANewAttribute) {
    const auto ids = treeIds(kAttributePage);
    // The actions in before are played between choosing the fill type and selecting the keynote,
    // so they can pick another fill.
    const auto attach = [&](std::vector<standin::DialogAction> before, const char* keynote) {
        std::vector<standin::DialogAction> actions = {switchTo(kAttributePage), act(Kind::PickPopUp, kType, 2)};
        actions.insert(actions.end(), before.begin(), before.end());
        actions.push_back(select({ids.at(keynote)}));
        actions.push_back(act(Kind::Click, kAttach));
        actions.push_back(act(Kind::Ok));
        open(actions);
    };
    const DateTime first = notes()->findRecord(brickCutRecord, false)->getEditTime();
    tick();
    attach({}, "1.2: Block Wall");
    const auto record = notes()->findRecord(brickCutRecord, false);
    EXPECT_EQ(keyNames(record->getKeynotes()), (std::vector<std::string>{"1.1", "1.2"}));
    const DateTime attached = record->getEditTime();
    EXPECT_NE(attached, first);
    tick();
    // 1.2 is attached already. The clock has moved on, so an unwanted stamp would show as a
    // different time.
    attach({}, "1.2: Block Wall");
    EXPECT_EQ(notes()->findRecord(brickCutRecord, false)->getEditTime(), attached);
    EXPECT_EQ(notes()->size(), 2u);

    // "Concrete" has no record yet: one is made, without a name.
    standin::DialogAction concrete = act(Kind::PickAttribute, kFillMenu, kConcrete);
    // The pick changes the fill from "Brick Cut" to "Concrete", for which the set-up made no
    // record.
    attach({concrete}, "1.1: Brick Wall");
    ASSERT_EQ(notes()->size(), 3u);
    // The record can be found by its link only, as it has no name.
    const Guid made = notes()->findByLink(AttributeLink(kConcrete, kFill), false);
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(str(notes()->findRecord(made, false)->getRecordName()), "");
    EXPECT_EQ(keyNames(notes()->findRecord(made, false)->getKeynotes()), (std::vector<std::string>{"1.1"}));
}

TEST_F(KeynoteManagerTest, AttributeKeynoteFilesCarryTheAttachedKeynotesAndTheirAttributes) {
    files().scriptChoice(path("notes.attkey"), 0);
    open({switchTo(kAttributePage), act(Kind::Click, kAttrExport), act(Kind::Cancel)});
    const std::string written = fileText(path("notes.attkey"));
    // Searching back from position 0 finds the text only at the very start, so this tests how the
    // file begins.
    ASSERT_EQ(
        written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<keynotesAttributes>\n\t<keynoteDatabase>", 0), 0u)
        << written;
    const auto has = [&](const std::string& part) { return written.find(part) != std::string::npos; };
    // Only attached keynotes are written. Their parent "1" is not, although both belong to it.
    EXPECT_TRUE(has("<name>1.1</name>"));
    EXPECT_TRUE(has("<name>1.2</name>"));
    for (const char* absent : {"<name>M7</name>", "<name>C9</name>", "<name>1</name>", "<name>E1</name>"})
        EXPECT_FALSE(has(absent)) << absent;
    // The keynotes come before the attributes that refer to them.
    EXPECT_LT(written.find("</keynoteDatabase>"), written.find("<attributeLinkDatabase>"));
    EXPECT_TRUE(has("<type>fill</type>"));
    EXPECT_TRUE(has("<type>finish</type>"));
    // The first and the last place being the same shows that the mark is not there twice: of the
    // records written, only "Plaster" is cut.
    EXPECT_EQ(written.find("cut=\"1\""), written.rfind("cut=\"1\""));
    EXPECT_TRUE(has("<index>9</index>"));
    EXPECT_EQ(files().requests().back().title, "Keynote Attributes Export");
    EXPECT_EQ(files().requests().back().filters.at(0).extension, "attkey");

    // A second project, whose "Brick Cut" is fill 4 and which has no attribute notes: the record binds to 4.
    const std::unique_ptr<Package> kept(projectPackageStore()->takePackage(AttributeNotesDatabase::kPackageCode));
    // An empty database takes the place of the old one, so the records found below can only come
    // from the file.
    Host::instance().getProject()->storePackage(new AttributeNotesDatabase, false);
    standin::AttributeTable& table = standin::elementAreas().attributes;
    // The file says index 9, which is gone from this project. The link can be right only if the
    // attribute is found by its name, and it must then hold index 4.
    table.remove(kFill, kBrickCut);
    table.setAttribute(attribute(kFill, 4, "Brick Cut"));
    // The second round imports the same file into the result of the first. The records are found
    // again, so neither they nor their keynotes double.
    for (int time = 0; time < 2; ++time) {
        files().scriptChoice(path("notes.attkey"), 0);
        open({switchTo(kAttributePage), act(Kind::Click, kAttrImport), act(Kind::Ok)});
        EXPECT_EQ(notes()->size(), 2u);
        const Guid bound = notes()->findByLink(AttributeLink(4, kFill), false);
        ASSERT_FALSE(bound.isNull());
        EXPECT_EQ(keyNames(notes()->findRecord(bound, false)->getKeynotes()), (std::vector<std::string>{"1.1"}));
    }
    EXPECT_EQ(files().requests().back().title, "Keynote Attributes Import");

    // A file that is no XML: the read failure is told and nothing changes.
    std::ofstream(path("plain.attkey")) << "1.1,Brick Wall\n";
    files().scriptChoice(path("plain.attkey"), 0);
    // Counted before the import, because only the one new alert belongs to this step.
    const std::size_t alerts = host_->alerts().size();
    const std::size_t keynotesBefore = findProjectKeynotes()->size();
    open({switchTo(kAttributePage), act(Kind::Click, kAttrImport), act(Kind::Ok)});
    ASSERT_EQ(host_->alerts().size(), alerts + 1);
    EXPECT_EQ(host_->alerts().back().title, "Error");
    // The expected message is read from the same resource the framework uses, so its wording is
    // not repeated here.
    EXPECT_EQ(host_->alerts().back().largeText, str(frameworkText(32703, 14)));
    EXPECT_EQ(findProjectKeynotes()->size(), keynotesBefore);
    EXPECT_EQ(notes()->size(), 2u);
}

TEST_F(KeynoteManagerTest, AnImportWithoutAttributeNotesMergesNothing) {
    // While the manager is open: a collection holding keynotes only.
    CommandAnswer& exporter = answer(kind::Export);
    // Starts as true so that a handler that was not called, or that ended early, fails the check
    // below.
    bool merged = true;
    std::size_t before = 0, after = 0;
    // The manager and its panels can be reached only while the dialog runs, so the work is done
    // inside the answer to Export….
    exporter.onEvent = [&](Event&) {
        KeynoteManagerDialog* manager = openManager();
        ASSERT_NE(manager, nullptr);
        UserDatabaseCollection collection;
        // A copy of the working copy with one more keynote. If the panel merged it by mistake, the
        // size would grow by one.
        std::unique_ptr<KeynoteDatabase> more(manager->getKeynoteDatabase()->copyFiltered(nullptr));
        auto keynote = std::make_shared<Keynote>();
        keynote->setName(String("77"));
        more->getRecords().put(TaggedIndex(Guid::generate()), keynote);
        // Only keynotes are put in the collection; it has no attribute notes, and that is the case
        // to be refused.
        more->exportRecords(collection, true, {});
        before = manager->getKeynoteDatabase()->size();
        merged = manager->getAttributePanel()->mergeImported(collection);
        after = manager->getKeynoteDatabase()->size();
    };
    open({act(Kind::Click, kExport), act(Kind::Cancel)});
    ASSERT_EQ(exporter.calls, 1);
    // The refusal comes before anything is merged: the keynote "77" did not get into the working
    // copy either.
    EXPECT_FALSE(merged);
    EXPECT_EQ(after, before);
}

TEST_F(KeynoteManagerTest, OkStoresTheFourCopiesInOrderAndCancelNothing) {
    // Two sets of ids, one for each page, each read by an opening that went to that page.
    const auto keynoteIds = treeIds();
    const auto ids = treeIds(kAttributePage);
    // The import merges into the working copy it is given.
    CommandAnswer& importer = answer(kind::Import);
    // The answer is built on the database the event brings, which already has the new title. An
    // answer made from the project would lose that edit.
    importer.onEvent = [&](Event& event) {
        importer.reply = importAnswer(key13, dynamic_cast<ImportKeynoteEvent&>(event).database);
    };
    // Saved once before the steps, so the stored bytes can be compared after the Cancel.
    host_->saveProject();
    const auto saved = host_->model().project.moduleData.at(kBlockKey).bytes;
    // An edit, an attachment and an import, then the given end.
    const auto steps = [&](Kind end) {
        // The steps touch the keynotes, the attribute notes and the deleted records before the
        // dialog ends, and they go to both pages, so the edits of one page must last while the
        // other is shown.
        return std::vector<standin::DialogAction>{select({keynoteIds.at("1.2: Block Wall")}),
                                                  type(kTitle, "Block Wall Type B"),
                                                  switchTo(kAttributePage),
                                                  act(Kind::PickPopUp, kType, 2),
                                                  select({ids.at("1.2: Block Wall")}),
                                                  act(Kind::Click, kAttach),
                                                  switchTo(kKeynotePage),
                                                  act(Kind::Click, kImport),
                                                  act(end)};
    };
    const std::vector<standin::DialogAction> cancelled = steps(Kind::Cancel);
    // Drops the events of the steps so far; what comes after belongs to the cancelled opening.
    changes_.codes.clear();
    open(cancelled);
    EXPECT_EQ(importer.calls, 1);
    EXPECT_TRUE(changes_.codes.empty());
    EXPECT_EQ(str(block->getTitle()), "block wall");
    EXPECT_EQ(keyNames(notes()->findRecord(brickCutRecord, false)->getKeynotes()), (std::vector<std::string>{"1.1"}));
    EXPECT_EQ(findProjectKeynotes()->findRecord(key13, false), nullptr);
    // Saving again writes the same bytes, so the cancelled steps left no trace in the data of the
    // project either.
    host_->saveProject();
    EXPECT_EQ(host_->model().project.moduleData.at(kBlockKey).bytes, saved);

    const std::vector<standin::DialogAction> accepted = steps(Kind::Ok);
    const std::size_t storedBefore = stores();
    open(accepted);
    // All four packages are announced, the keynotes last. A listener to the keynotes thus finds
    // the other three already replaced.
    EXPECT_EQ(changes_.codes,
              (std::vector<std::uint32_t>{DeletedDatabase::kPackageCode, AttributeNotesDatabase::kPackageCode,
                                          ExternalFileDatabase::kPackageCode, KeynoteDatabase::kPackageCode}));
    // The four databases are stored with one write of the module data, not one for each.
    EXPECT_EQ(stores() - storedBefore, 1u);
    EXPECT_TRUE(host_->model().undoSteps.empty());
    EXPECT_EQ(keyNames(notes()->findRecord(brickCutRecord, false)->getKeynotes()),
              (std::vector<std::string>{"1.1", "1.2"}));
    EXPECT_NE(findProjectKeynotes()->findRecord(key13, false), nullptr);
    // The typed title came through the import that followed it.
    EXPECT_EQ(str(findProjectKeynotes()->findRecord(keyOf(block), false)->getTitle()), "Block Wall Type B");
}

TEST_F(KeynoteManagerTest, ResizeMovesAndGrowsByTheChange) {
    // Gives the shift to the right and down and then the growth in width and height, so {40, 20,
    // 0, 0} is an item that moves and keeps its size.
    const auto moved = [&](std::int16_t page, std::int16_t id) {
        const hostapi::PanelRect a = opened(page, id).rect, b = closed(page, id).rect;
        return std::vector<int>{b.left - a.left, b.top - a.top, (b.right - b.left) - (a.right - a.left),
                                (b.bottom - b.top) - (a.bottom - a.top)};
    };
    standin::DialogAction resize = act(Kind::Resize);
    resize.x = 40;
    resize.y = 20;
    // One snapshot is taken at opening and the other after the resize, so a single run gives both
    // sides of the comparison.
    open({resize, act(Kind::Cancel)});
    using V = std::vector<int>;
    EXPECT_EQ(moved(kDialog, 1), (V{40, 20, 0, 0}));
    EXPECT_EQ(moved(kDialog, 2), (V{40, 20, 0, 0}));
    // The tabs keep their corner and take the whole growth, while items 1 and 2 follow the lower
    // right corner.
    EXPECT_EQ(moved(kDialog, kTabs), (V{0, 0, 40, 20}));
    // These buttons stay at the right edge, so only the width matters to them.
    for (std::int16_t button = 4; button <= 9; ++button)
        EXPECT_EQ(moved(kKeynotePage, button), (V{40, 0, 0, 0})) << button;
    for (const std::int16_t id : {10, 11, 12, 14, 16})
        EXPECT_EQ(moved(kKeynotePage, id), (V{0, 20, 0, 0})) << id;
    // The three text fields move down and take the extra width. The key field, item 11, only
    // moves.
    for (const std::int16_t field : {kTitle, kReference, kDescription})
        EXPECT_EQ(moved(kKeynotePage, field), (V{0, 20, 40, 0})) << field;

    // The attribute page 410 wide grown to 560: the tree takes 0.55 of what the buttons leave.
    resize.x = 150;
    open({resize, act(Kind::Cancel)});
    // The width is 410 + 150 = 560. 247 is 0.55 of about 449, so some 111 of it are left for the
    // buttons and the gaps.
    const hostapi::PanelRect tree = closed(kAttributePage, kTree).rect;
    EXPECT_EQ(tree.right - tree.left, 247);
}

} // namespace
} // namespace keynotestest
