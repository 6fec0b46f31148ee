// The whole Vurovuza add-on in the test process, started by the stand-in host through the framework's
// entry layer as the host starts the built library: its tools, packages, menu, the loading of current
// projects and the migration of older ones, and its labelling commands from the menu.
#include "ElementKeynotesFixture.h"
#include "KeynotesMenu.h"
#include "ZevoreroRedez.h"
#include "data/DatabaseMigration.h"
#include "data/KeynoteEvents.h"
#include "data/KeynotePrefs.h"
#include "data/KeynotesLabel.h"
#include "exchange/Schedule.h"
#include "interface/LabelPanel.h"

#include "Src/Environment/HostEvents.h"
#include "elements/DrawingIterator.h"
#include "elements/Hotlink.h"
#include "elements/Label.h"
#include "elements/Object.h"
#include "model/Drawing.h"
#include "model/ElementLinkList.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/TestAddon.h"

#include <typeinfo>

// Both functions come from the framework's entry layer and are linked into the test program. SetUp
// passes their addresses to loadInProcess, so the add-on starts through the same two calls by
// which the host starts a built library.
extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace keynotestest {
namespace {

// The publisher's registrations, read through a member pointer of a class that may name them.
struct Registrations : Publisher {
    // Naming the member through the derived class gives access to it, while the pointer still has
    // the type of a Publisher member and so works on a publisher that is no Registrations. The
    // empty map is static because a reference to it is returned when the publisher has no map yet.
    static const SubscriberMap& of(Publisher& publisher) {
        static constexpr auto member = &Registrations::subscribers;
        static const SubscriberMap none;
        return (publisher.*member) ? *(publisher.*member) : none;
    }
};

// A subscriber has one entry for each event type it asked for, so the result is a number of
// registrations and not a yes or no.
std::size_t registrationsOf(Publisher& publisher, Subscriber* subscriber) {
    std::size_t n = 0;
    for (const auto& entry : Registrations::of(publisher))
        n += entry.second == subscriber;
    return n;
}

// Records the product events of every menu kind, the migration request and the keynote database's
// change event before the tools see them; answers as told.
class Recorder : public Subscriber {
public:
    // The priority places the recorder ahead of the tools. With answer set it consumes a menu
    // event before a tool can act on it; otherwise it only notes the event and lets it pass.
    Recorder() { setPriority(1); }
    void getEventTypes(EventTypeList& types) override {
        // Items that publish nothing have the kind 0 and are skipped, so the range can cover the
        // whole menu.
        for (int item = 1; item <= 19; ++item)
            if (const std::uint32_t k = KeynotesMenu::kindOfItem(item))
                types.emplace_back(kCategory, k);
        types.emplace_back(kCategory, kind::RequestMigration);
        types.emplace_back(KeynoteDatabase::kPackageCode, 0u);
    }
    // Every event is noted before the answer is worked out. The migration request and the
    // database's change event are let through whatever answer says, since the tools have to act on
    // them for the tests to see a result.
    bool handleEvent(Event& event) override {
        events.push_back(event.type);
        return event.type.category == kCategory && event.type.kind != kind::RequestMigration && answer;
    }
    std::size_t count(std::uint32_t category, std::uint32_t kindCode) const {
        return std::size_t(std::count(events.begin(), events.end(), EventType(category, kindCode)));
    }
    std::vector<EventType> events;
    bool answer = false;
};

// Stands as the peer's import function: it ignores the host's service table and reports success,
// which is all that loading the bare peer needs from it.
hostapi::Result keepNoTable(hostapi::ServiceTable*) {
    return 0;
}
// Reports success and leaves the parameters untouched. The tests look at whether the command can
// be had from a peer, not at what it delivers.
hostapi::Result serveSpecifications(hostapi::ParamList*, void*, bool) {
    return 0;
}

// A part's parent id decides which element class the add-on makes: an object whose part descends
// from kFamily131 becomes a Schedule, and a label whose part descends from kFamily130 a
// KeynotesLabel. kFamily131 is the same text as kScheduleBaseFamily in SchedulePart.h, and the two
// must stay equal.
const char kFamily130[] = "{4B5D0C21-7A10-4E55-9C1B-0A7E6C130130}-{8F2E4D11-3B6A-4C70-A1D2-6E9F70130130}";
const char kFamily131[] = "{4B4E5343-0000-4B45-5954-4E4F54455331}-{4B4E5343-0000-5343-4845-44554C453131}";

// SetUp starts the add-on in a fresh host and attaches the recorder, but opens no project. Stored
// data is read when a project opens, so a test first prepares the library parts, worksheets or the
// data block and calls openProject after that. The outcome is read from three sides: the events
// recorded, the project's packages and the host's own state, such as its undo steps, alerts and
// pending tasks.
class VurovuzaTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() / ("kestrova-vurovuza-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        standin::environmentAreas().system.setFolderRoot(root_.string());
        host_ = std::make_unique<standin::Host>();
        addon_ = &host_->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "keynotes");
        host_->startUp(*addon_);
        ASSERT_NE(vurovuza(), nullptr);
        vurovuza()->subscribe(&recorder_);
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped at its assertion, so there may be no add-on to
        // unsubscribe from. The recorder has to come off before the host goes.
        if (Host::instance().addon)
            Host::instance().addon->unsubscribe(&recorder_);
        host_.reset();
        std::filesystem::remove_all(root_);
    }

    static ZevoreroRedez* vurovuza() { return dynamic_cast<ZevoreroRedez*>(Host::instance().addon); }
    // Takes the menu as the first of the tools and does not check the cast. The start test holds
    // that order, so a tool placed ahead of the menu breaks this helper too.
    KeynotesMenu& menu() const { return *dynamic_cast<KeynotesMenu*>(vurovuza()->getTools().front()); }
    // The add-on's block is found by its developer id, its local id and an empty name; setBlock
    // and block must use the same key.
    std::tuple<std::int32_t, std::int32_t, std::string> blockKey() const {
        return {addon_->moduleId().developerId, addon_->moduleId().localId, ""};
    }
    // No value removes the block altogether, while an empty string leaves a block of no bytes. The
    // migration test needs both, because an old project may come either way.
    void setBlock(const std::optional<std::string>& bytes) {
        auto& blocks = host_->model().project.moduleData;
        if (!bytes) {
            blocks.erase(blockKey());
            return;
        }
        standin::ModuleBlock block{1, hostapi::PlatformWindows, {}};
        block.bytes.assign(bytes->begin(), bytes->end());
        blocks[blockKey()] = block;
    }
    // A missing block and an empty one both give an empty string here.
    std::string block() const {
        const auto& blocks = host_->model().project.moduleData;
        auto it = blocks.find(blockKey());
        return it == blocks.end() ? std::string() : std::string(it->second.bytes.begin(), it->second.bytes.end());
    }
    // A peer add-on with the Masterspec identity that serves 'MSGS' version 2.
    void loadMasterspecPeer() {
        // The builder is static because the peer is given its module and lives on after this
        // function returns.
        static standin::ResourceBuilder resources;
        resources.moduleId(32500, 1262834515, 1297305667);
        standin::LoadedAddon& peer = standin::loadBareAddon(*host_, "masterspec", resources.module(), &keepNoTable);
        // The command is registered and also given a handler under the same code and version. Both
        // pairs have to agree, or the peer would announce a command that it cannot answer.
        peer.table().commands->registerCommand(fourCC("MSGS"), 2);
        peer.table().commands->installCommandHandler(fourCC("MSGS"), 2, &serveSpecifications);
    }
    static const MasterSpecPrefs* masterSpec() {
        return dynamic_cast<const MasterSpecPrefs*>(findProjectPackage(MasterSpecPrefs::kCode));
    }
    // The search for a name clash serves as a lookup by name. The result is null when the project
    // has no keynote database or no keynote of that name.
    static std::shared_ptr<Keynote> named(const char* name) {
        KeynoteDatabase* db = findProjectKeynotes();
        return db ? db->findRecord(db->findNameClash(String(name), TaggedIndex()), false) : nullptr;
    }

    // A library part of the given family and parent; its index.
    std::int32_t addPart(const std::string& name, const std::string& family, const std::string& parent = "") {
        standin::StoredPart part;
        part.documentName = name;
        part.ownId = family;
        part.parentId = parent;
        return host_->library().addPart(part);
    }
    static hostapi::Guid addWorksheet(std::uint64_t n, const std::string& name) {
        // The Guid is built from n, so a test must use a different number for each worksheet. Both
        // text fields get the name.
        hostapi::DatabaseInfo info;
        info.kind = hostapi::dbkind::Worksheet;
        info.databaseGuid = hostapi::Guid{0x3025, n};
        standin::setFieldText(info.text1, name);
        standin::setFieldText(info.text2, name);
        standin::elementAreas().elements.addDatabase(info);
        return info.databaseGuid;
    }
    // An object on the part in the worksheet with these parameters; its Guid.
    static hostapi::Guid addObject(const hostapi::Guid& worksheet, std::int32_t part, std::uint64_t n,
                                   std::vector<standin::PartParameter> parameters = {}) {
        hostapi::ElementRecord record;
        record.header.typeID = Object::TypeCode;
        record.header.guid = hostapi::Guid{0x454C, n};
        record.header.homeDatabase = {hostapi::dbkind::Worksheet, worksheet};
        // The flag tells that the element has parameters, and it is part of the record, so it is
        // set before the element is added. The parameters themselves can be filled in only
        // afterwards, once the element's Guid is known.
        record.header.hasMemo = !parameters.empty();
        record.object.libraryPartIndex = part;
        const hostapi::Guid guid = standin::elementAreas().elements.addElement(record);
        *standin::elementAreas().elements.parameters(guid) = std::move(parameters);
        return guid;
    }

    std::filesystem::path root_;
    std::unique_ptr<standin::Host> host_;
    standin::LoadedAddon* addon_ = nullptr;
    Recorder recorder_;
};

// A text array parameter of one column per text of each row.
standin::PartParameter texts(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
    // The texts are laid out row after row, and the number of columns comes from the first row, so
    // the rows must be equally long. Four rows of four description texts give 16 entries, and row
    // 1, column 2 is entry 1 * 4 + 2 = 6. An empty list counts as no rows of one column.
    standin::PartParameter p;
    p.name = name;
    p.typeID = hostapi::paramtypeid::Text;
    p.array = true;
    p.rows = std::int32_t(rows.size());
    p.columns = rows.empty() ? 1 : std::int32_t(rows[0].size());
    for (const auto& row : rows)
        p.texts.insert(p.texts.end(), row.begin(), row.end());
    return p;
}

TEST_F(VurovuzaTest, StartsWithItsToolsPackagesMenuAndCommand) {
    EXPECT_EQ(addon_->environmentName(), "Kestrova Vurovuza");
    EXPECT_EQ(addon_->environmentDescription().rfind("Version 6.06 (build 89)\n", 0), 0u);

    // The order of the tools is part of what is tested. Type names are written differently from
    // compiler to compiler, so the check looks for the class name within them.
    const char* const order[] = {"KeynotesMenu",
                                 "KeynotesEditor",
                                 "Auditor",
                                 "DatabaseMigrationHandler",
                                 "DeleteEmptiesCommand",
                                 "DefaultScheduleTool",
                                 "KeynoteExporter",
                                 "KeynoteImporter",
                                 "KeynoteManager",
                                 "KeynoteSelector",
                                 "LabelManager",
                                 "LabelStyleEditor",
                                 "MasterSpecHandler",
                                 "PreferencesEditor",
                                 "SelectedElementObserver",
                                 "Scheduler",
                                 "KeynoteLinker"};
    const auto& tools = vurovuza()->getTools();
    // This has to stop the test on failure: the loop below uses the same index for order, which
    // has 17 names.
    ASSERT_EQ(tools.size(), 17u);
    std::size_t i = 0;
    for (Subscriber* tool : tools) {
        EXPECT_NE(std::string(typeid(*tool).name()).find(order[i]), std::string::npos) << i;
        EventTypeList pairs;
        tool->getEventTypes(pairs);
        // A tool that names no event type is still registered once, hence the lower limit of 1.
        EXPECT_EQ(registrationsOf(*vurovuza(), tool), std::max<std::size_t>(pairs.size(), 1)) << order[i];
        ++i;
    }
    // The migration handler and the command that deletes empties each have a second subscriber,
    // the responder to their command, which is registered apart from the tools in the list.
    EXPECT_EQ(registrationsOf(*vurovuza(), vurovuza()->getMigrationHandler()->getResponder()), 1u);
    EXPECT_EQ(registrationsOf(*vurovuza(), vurovuza()->getEmptyLabelsCommand()->getResponder()), 1u);

    const PackageCodes projectCodes(vurovuza()->types->begin(), vurovuza()->types->end());
    const std::vector<std::uint32_t> context0 = {fourCC("KNTP"), fourCC("KDBP"), fourCC("TMPP"), fourCC("KTVP"),
                                                 fourCC("KNRP"), fourCC("KNDB"), fourCC("ALDB"), fourCC("LBLS"),
                                                 fourCC("MSSP"), fourCC("DLDB"), fourCC("EFDB")};
    ASSERT_GE(projectCodes.size(), context0.size());
    // Only the beginning is compared, so more project packages may follow these eleven. The eleven
    // themselves must keep their order.
    EXPECT_TRUE(std::equal(context0.begin(), context0.end(), projectCodes.begin()));
    std::vector<std::uint32_t> userCodes;
    for (const auto& [code, context] : *vurovuza()->contexts)
        if (context == 1)
            userCodes.push_back(code);
    EXPECT_EQ(userCodes, (std::vector<std::uint32_t>{fourCC("CONF"), fourCC("KNPP"), fourCC("MSUP"), fourCC("SCHP")}));

    const standin::MenuRecord& m = addon_->menus().at(32500);
    EXPECT_EQ(m.promptResId, 32510);
    EXPECT_EQ(m.value1, 0);
    EXPECT_EQ(m.value2, 0);
    EXPECT_NE(m.handler, nullptr);
    EXPECT_EQ(m.items.size(), 19u);
    // A command is known by its code and version together, so a change of the version would make
    // this lookup fail. The handler is checked as well, since a registered command without one
    // could not run.
    const auto command = addon_->commands().find({fourCC("MJSE"), 1});
    ASSERT_NE(command, addon_->commands().end());
    EXPECT_TRUE(command->second.registered);
    EXPECT_NE(command->second.handler, nullptr);
}

TEST_F(VurovuzaTest, TheElementClassesItRegisters) {
    // Each part has an own id and, where it matters, a parent. The chair and the plain label have
    // no parent and show that the general class is still made when the family does not match.
    const std::int32_t schedulePart =
        addPart("Kestrova Keynote Schedule", "{5C4E0000-0000-0000-0000-000000000001}", kFamily131);
    const std::int32_t chair = addPart("Chair", "{5C4E0000-0000-0000-0000-000000000002}");
    standin::StoredPart keynoteLabel;
    keynoteLabel.type = hostapi::libtype::Label;
    keynoteLabel.documentName = "Keynote Label";
    keynoteLabel.ownId = "{5C4E0000-0000-0000-0000-000000000003}";
    keynoteLabel.parentId = kFamily130;
    const std::int32_t labelPart = host_->library().addPart(keynoteLabel);
    // The same description is used again with its name, id and parent changed. Clearing the parent
    // is what turns it into a part outside the keynote label family.
    keynoteLabel.documentName = "Plain Label";
    keynoteLabel.ownId = "{5C4E0000-0000-0000-0000-000000000004}";
    keynoteLabel.parentId.clear();
    const std::int32_t plainPart = host_->library().addPart(keynoteLabel);
    const hostapi::Guid sheet = addWorksheet(1, "Sheet");
    host_->openProject("/tmp/vurovuza-factories.pln");
    addObject(sheet, schedulePart, 1);
    addObject(sheet, chair, 2);
    // Part 0 stands for the hotlink in this loop. The Guids start at 10 so that they do not meet
    // those of the two objects above, which use 1 and 2.
    for (const std::int32_t part : {labelPart, plainPart, 0}) {
        hostapi::ElementRecord record;
        const bool hotlink = part == 0;
        record.header.typeID = hotlink ? Hotlink::TypeCode : Label::TypeCode;
        record.header.guid = hostapi::Guid{0x454C, std::uint64_t(10 + part)};
        record.header.homeDatabase = {hostapi::dbkind::Worksheet, sheet};
        record.label.labelKind = Label::SymbolClass;
        record.label.libraryPartIndex = part;
        standin::elementAreas().elements.addElement(record);
    }
    Worksheet* worksheet = Host::instance().getProject()->getWorksheet(Guid(sheet));
    ASSERT_NE(worksheet, nullptr);
    std::vector<std::string> made;
    // The special classes are asked for before the general ones. A cast to a base class succeeds
    // too, so asking for Object first would report a schedule as a plain object, and likewise for
    // the keynote label.
    const auto classOf = [](Element* e) -> std::string {
        if (dynamic_cast<KeynotesLabel*>(e))
            return "KeynotesLabel";
        if (dynamic_cast<Schedule*>(e))
            return "Schedule";
        if (dynamic_cast<Object*>(e))
            return "Object";
        if (dynamic_cast<Hotlink*>(e))
            return "Hotlink";
        if (dynamic_cast<Label*>(e))
            return "Label";
        return "other";
    };
    for (auto it = worksheet->makeIterator(Drawing::Filter(false, false), false); Element* e = it.get();
         it.advance(true))
        made.push_back(classOf(e));
    // The iterator does not follow the order of adding: the hotlink was added last and comes
    // third, ahead of both labels.
    EXPECT_EQ(made, (std::vector<std::string>{"Schedule", "Object", "Hotlink", "KeynotesLabel", "Label"}));
}

TEST_F(VurovuzaTest, TheMenuPublishesOneEventPerItem) {
    // The first round lets the events through to the tools, the second has the recorder consume
    // them. Item 20 lies beyond the menu's 19 items and must be refused like an item without a
    // kind.
    for (bool answer : {false, true}) {
        recorder_.answer = answer;
        for (std::int32_t item = 1; item <= 20; ++item) {
            recorder_.events.clear();
            MenuEvent event(32500, item);
            const bool handled = menu().handleMenuEvent(event);
            const std::uint32_t k = KeynotesMenu::kindOfItem(item);
            if (k == 0) {
                EXPECT_TRUE(recorder_.events.empty()) << item;
                EXPECT_FALSE(handled) << item;
                continue;
            }
            // One choice gives exactly one event. The events were cleared at the top of the loop,
            // so a second event from the same item would show here.
            ASSERT_EQ(recorder_.events.size(), 1u) << item;
            EXPECT_EQ(recorder_.events[0], EventType(kCategory, k)) << item;
            // The import, the link and the references export answer for themselves once the recorder
            // lets the event pass; the schedule commands are the scheduler's and the template tool's, and the
            // manager and text case dialogs their tools', which consume them.
            const bool scheduling = k == fourCC("CSDE") || k == fourCC("ATSE") || k == fourCC("USDE") ||
                                    k == fourCC("MDSE") || k == kind::Manager || k == kind::TextCase;
            if (k != kind::ExportReferences && k != kind::Import && k != kind::Link) {
                // When the recorder consumes the event, each of these items counts as handled.
                // When it does not, the result is true only for the kinds whose own tools take the
                // event, which is what scheduling lists.
                EXPECT_EQ(handled, answer || scheduling) << item;
            }
        }
    }
    EXPECT_EQ(KeynotesMenu::kindOfItem(1), fourCC("KNPE"));
    EXPECT_EQ(KeynotesMenu::kindOfItem(17), fourCC("EKNR"));
    // Another menu's event is not the Vurovuza menu's.
    recorder_.events.clear();
    // The event goes to handleEvent and not to handleMenuEvent, since this is the path on which
    // the menu's id is compared.
    MenuEvent other(32501, 1);
    EXPECT_FALSE(menu().handleEvent(other));
    EXPECT_TRUE(recorder_.events.empty());

    // The help item opens the knowledge base page, by number and by its text.
    const auto& launches = standin::environmentAreas().system.launches();
    const std::size_t before = launches.size();
    MenuEvent help(32500, 19);
    // The help item publishes no event and reports itself as not handled, yet it launches the
    // page. Choosing it by its text does the same, so the list of launches grows by two.
    EXPECT_FALSE(menu().handleMenuEvent(help));
    EXPECT_EQ(host_->chooseMenuItem("Vurovuza Help"), 0);
    ASSERT_EQ(launches.size(), before + 2);
    for (std::size_t n = before; n < launches.size(); ++n) {
        ASSERT_EQ(launches[n].size(), 2u);
        EXPECT_NE(launches[n][1].find("/support/knowledgebase/vurovuza/overview"), std::string::npos);
    }
}

TEST_F(VurovuzaTest, LabelAttributesFromTheMenuLabelsTheSelection) {
    // The wall W of "Brick", whose cut fill "Brick Cut" 'ALDB' links to "1.2.3" under "1.2" under "1";
    // the text case is upper and the label tool is on the placed keynote label part.
    standin::AttributeTable& attributes = standin::elementAreas().attributes;
    attributes.setLayer(1, "Notes", 0);
    // The link runs from the wall to material 3 "Brick", from there to its cut fill 9 "Brick Cut",
    // and by the stored attribute link to key(3). The fill's number and name must agree with the
    // link in the block below.
    hostapi::AttributeRecord fill;
    fill.header = {hostapi::attrtype::Fill, 9, 0, "Brick Cut"};
    attributes.setAttribute(fill);
    hostapi::AttributeRecord brick;
    brick.header = {hostapi::attrtype::BuildingMaterial, 3, 0, "Brick"};
    brick.buildingMaterial.fillIndex = 9;
    attributes.setAttribute(brick);
    // The block has to be set before the project opens, because the links are read at that moment.
    // Its keynote list is empty; the keynotes are put in by hand afterwards, under the key that
    // the link already names.
    setBlock("<keynoteDatabase><records></records></keynoteDatabase><attributeLinkDatabase><records>" +
             notesRecord(10, "fill", "Brick Cut", 9, listedKey(3)) + "</records></attributeLinkDatabase>");
    host_->openProject("/tmp/vurovuza-labels.pln");
    KeynoteDatabase& db = *findProjectKeynotes();
    const char* const names[] = {"1", "1.2", "1.2.3"};
    const char* const titles[] = {"General", "Walls", "Brick veneer"};
    // Each keynote gets the one before it as its parent: "1.2" lies under "1" and "1.2.3" under
    // "1.2". The keys must be key(1) to key(3), since the stored link points to key(3).
    for (int n = 1; n <= 3; ++n) {
        auto keynote = std::make_shared<Keynote>();
        keynote->setName(String(names[n - 1]));
        keynote->setTitle(String(titles[n - 1]));
        if (n > 1)
            keynote->setParent(key(n - 1));
        db.getRecords().put(key(n), keynote);
    }
    findProjectKeynotesPrefs()->textCaseType = KeynotesPrefs::upper;
    const std::int32_t placed = host_->library().addPart(placedLabelPart(builtInLabelPart(*addon_)));
    setLabelToolDefault(*host_, placed, 0.0);
    hostapi::ElementRecord wall;
    wall.header.typeID = hostapi::elemtype::Wall;
    wall.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    wall.header.layer = 1;
    wall.wall.material = 3;
    const hostapi::Guid w = standin::elementAreas().elements.addElement(wall);
    Plan& plan = *Host::instance().getProject()->getPlan();
    ElementLinkList selection;
    selection.push_back(new ElementLink(Guid(w), &plan));
    // The command labels what is selected, so the wall has to be selected before the menu item is
    // chosen.
    ASSERT_TRUE(plan.setSelection(selection));

    EXPECT_EQ(host_->chooseMenuItem("Label Attributes"), 0);
    ASSERT_EQ(host_->undoSteps().size(), 1u);
    EXPECT_EQ(host_->undoSteps()[0].name, "Create Label");
    std::unique_ptr<Element> element(plan.getElement(ElementLink(Guid(w), &plan)));
    ElementLinkList related;
    // The new label is found as an element related to the wall, which also proves that it is
    // attached to it and not just placed near it.
    element->getRelatedElements(related);
    ASSERT_EQ(related.size(), 1u);
    std::unique_ptr<Element> label(plan.getElement(*related[0]));
    auto* keynoteLabel = dynamic_cast<KeynotesLabel*>(label.get());
    ASSERT_NE(keynoteLabel, nullptr);
    ParameterList& rows = keynoteLabel->getParameters();
    // The key keeps its form, while title and category follow the upper case setting. The category
    // is the direct parent "1.2" with the title "Walls", not the top keynote "General".
    EXPECT_EQ(rows.findParameter(String("noteKey"))->getText(0, 0), "1.2.3");
    EXPECT_EQ(rows.findParameter(String("noteTitle"))->getText(0, 0), "BRICK VENEER");
    EXPECT_EQ(rows.findParameter(String("noteCategory"))->getText(0, 1), "WALLS");

    // An attribute run leaves no previous placement: repeating it makes no step.
    EXPECT_EQ(host_->chooseMenuItem("Repeat Last Label"), 0);
    EXPECT_EQ(host_->undoSteps().size(), 1u);
}

TEST_F(VurovuzaTest, OpeningACurrentProject) {
    // A project saved by this version: "1.1" and "1.2", and "1.2" purged ('DLDB', not cut).
    host_->openProject("/tmp/vurovuza-current.pln");
    KeynoteDatabase& db = *findProjectKeynotes();
    const TaggedIndex k1 = db.insertRecord(TaggedIndex(), String("1.1"), TaggedIndex());
    const TaggedIndex k2 = db.insertRecord(TaggedIndex(), String("1.2"), TaggedIndex());
    // "1.2" is still in the keynote database and is also listed as purged. Both are saved, and the
    // next load must drop the keynote because of the list.
    findProjectDeletedRecords()->notePurged(KeynoteDatabase::kPackageCode, k2.getGuid()); // not cut
    host_->saveProject();
    const std::string saved = block();
    ASSERT_EQ(saved.rfind("<", 0), 0u);
    // Opening a project without data has already asked for a migration. The number is kept so that
    // the check after the loop can show that opening saved data adds no further task.
    const std::size_t tasks = host_->pendingTaskCount(); // the first open, of a project without data

    // The round without the peer has to come first, since a peer once loaded stays with the host
    // for the rest of the test.
    for (bool withPeer : {false, true}) {
        SCOPED_TRACE(withPeer);
        if (withPeer)
            loadMasterspecPeer();
        recorder_.events.clear();
        setBlock(saved);
        host_->openProject("/tmp/vurovuza-current.pln");
        EXPECT_NE(findProjectKeynotes()->findRecord(k1, false), nullptr);
        EXPECT_EQ(findProjectKeynotes()->findRecord(k2, false), nullptr);
        ASSERT_NE(masterSpec(), nullptr);
        EXPECT_EQ(masterSpec()->available, withPeer);
        // The after-load step and the Masterspec handler's project-opened step each publish it.
        EXPECT_EQ(recorder_.count(KeynoteDatabase::kPackageCode, 0), 2u);
        EXPECT_EQ(recorder_.count(kCategory, kind::RequestMigration), 0u);
    }
    EXPECT_EQ(host_->pendingTaskCount(), tasks);

    // A module-data merge runs the same step.
    recorder_.events.clear();
    // The merge publishes the change event once and not twice: it runs the step that follows
    // loading, but no project is opened, so the Masterspec handler has nothing to add.
    host_->mergeModuleData(*addon_, 1, nullptr, nullptr);
    EXPECT_EQ(recorder_.count(KeynoteDatabase::kPackageCode, 0), 1u);
}

TEST_F(VurovuzaTest, DataThatIsNotXmlAsksForTheMigration) {
    // These are an empty block, text that is not XML, no block at all, and binary data. The last
    // one holds a "<" as its third byte, so a mark further on must not make the data count as XML.
    // Its length is given as 3 to take in just those bytes.
    const std::optional<std::string> blocks[] = {std::string(), std::string("{\"keynotes\": []}"), std::nullopt,
                                                 std::string("\x01\x02<", 3)};
    for (const auto& bytes : blocks) {
        SCOPED_TRACE(bytes ? *bytes : "none");
        recorder_.events.clear();
        setBlock(bytes);
        host_->openProject("/tmp/vurovuza-old.pln");
        EXPECT_EQ(recorder_.count(kCategory, kind::RequestMigration), 1u);
        // Nothing loaded, no after-load step: only the Masterspec handler's project-opened step publishes it.
        EXPECT_EQ(recorder_.count(KeynoteDatabase::kPackageCode, 0), 1u);
        EXPECT_TRUE(findProjectKeynotes()->getRecords().empty());
        EXPECT_TRUE(host_->alerts().empty()); // never read as unreadable XML
    }

    // Without a keynote database in the project the open reads nothing and asks for nothing.
    recorder_.events.clear();
    setBlock(std::string("old"));
    host_->closeProject();
    // A new project gets its packages from these templates. Taking the keynote database out before
    // the next project opens leaves that project without one; the caller receives the template and
    // has to delete it.
    delete projectPackageTemplates().takePackage(KeynoteDatabase::kPackageCode);
    host_->openProject("/tmp/vurovuza-old.pln");
    ASSERT_EQ(findProjectKeynotes(), nullptr);
    EXPECT_EQ(recorder_.count(kCategory, kind::RequestMigration), 0u);
    // The Masterspec handler's project-opened step still tells the keynote views.
    EXPECT_EQ(recorder_.events, std::vector<EventType>{EventType(KeynoteDatabase::kPackageCode, 0)});
}

// The project is opened in SetUp, so each test starts with the migration already asked for and one
// task waiting in the host's queue. Whether keynotes arrive depends on that task being run, or on
// the test closing the project first.
class MigrationTest : public VurovuzaTest {
protected:
    // An older project: its block old binary data; "Key Notes Full Set" first with a "Key Note Schedule",
    // then "Vurovuza Full Set" with an object of another part and then a schedule of the newer layout.
    void SetUp() override {
        VurovuzaTest::SetUp();
        // The length 8 must be given: the bytes start with zeros, and a string made from the
        // literal alone would end at the first one and be empty.
        setBlock(std::string("\x00\x00\x00\x05KNOT", 8));
        const std::int32_t oldPart = addPart("Key Note Schedule", "{6A000000-0000-0000-0000-000000000001}");
        const std::int32_t other = addPart("Title Block", "{6A000000-0000-0000-0000-000000000002}");
        const std::int32_t schedule = addPart("Kestrova Keynote Schedule", "{6A000000-0000-0000-0000-000000000003}");
        const hostapi::Guid first = addWorksheet(1, "Key Notes Full Set");
        const hostapi::Guid later = addWorksheet(2, "Vurovuza Full Set");
        host_->openProject("/tmp/vurovuza-migrate.pln");
        addObject(first, oldPart, 1,
                  {texts("noteGUID", {{keyText(9)}}), texts("noteKey", {{"9.1"}}), texts("noteTitle", {{"Old"}}),
                   texts("noteDescription", {{"", "", "", ""}}), texts("noteSpecReference", {{""}}),
                   texts("noteCategoryKey", {{"9"}}), texts("noteCategory", {{"Old"}})});
        // This object has a "noteKey" too but belongs to another part. The search must pass it by
        // and go on to the schedule that follows in the same worksheet.
        addObject(later, other, 2, {texts("noteKey", {{"x"}})});
        // Each row tests one rule. The first is complete; the second gives category "2" another
        // title; the third has no valid Guid; the fourth has no title. The columns of a row belong
        // together across all parameters, so a row must be added to each of them.
        addObject(later, schedule, 3,
                  {texts("noteGUID", {{keyText(21)}, {keyText(22)}, {"not-a-guid"}, {keyText(24)}}),
                   texts("noteKey", {{"2.1"}, {"2.2"}, {"2.3"}, {"2.4"}}),
                   texts("noteTitle", {{"Plaster"}, {"Render"}, {"Lime wash"}, {""}}),
                   texts("noteDescription",
                         {{"Two ", "coats ", "on ", "lath"}, {"", "", "", ""}, {"", "", "", ""}, {"", "", "", ""}}),
                   texts("noteSpecReference", {{"S-12"}, {""}, {""}, {""}}),
                   texts("noteCategoryKey", {{"2"}, {"2"}, {"2"}, {"2"}}),
                   texts("noteCategory", {{"Finishes"}, {"Walls"}, {"Walls"}, {"Walls"}})});
        // An attribute whose version-1 add-on data names "2.1".
        hostapi::AttributeRecord fill;
        fill.header.typeID = 4;
        fill.header.index = 9;
        fill.header.name = "Brick Cut";
        standin::elementAreas().attributes.setAttribute(fill);
        // The name is followed by zeros up to ten bytes. The attribute is addressed by type 4 and
        // index 9 below, and these must match the header above.
        std::vector<std::uint8_t> data(10, 0);
        data[0] = '2', data[1] = '.', data[2] = '1';
        standin::elementAreas().attributes.setUserData(4, 9, {1, 0, data});
    }
};

TEST_F(MigrationTest, ImportsTheLaterWorksheetsScheduleAsOneUndoStep) {
    EXPECT_EQ(recorder_.count(kCategory, kind::RequestMigration), 1u);
    // Opening the project only queues the work. Nothing is imported until the host runs its
    // pending tasks, which is why the undo steps are counted after that.
    ASSERT_EQ(host_->pendingTaskCount(), 1u);
    EXPECT_EQ(host_->runPendingTasks(), 1);
    ASSERT_EQ(host_->undoSteps().size(), 1u);
    EXPECT_EQ(host_->undoSteps()[0].name, "Migrate Vurovuza Database");

    const auto category = named("2");
    ASSERT_NE(category, nullptr);
    // The rows give two titles for category "2", "Finishes" and then "Walls". The first one stays.
    EXPECT_EQ(str(category->getTitle()), "Finishes");
    EXPECT_TRUE(category->getParent().isNull());
    const KeynoteDatabase& db = *findProjectKeynotes();
    const auto plaster = db.findRecord(key(21), false);
    ASSERT_NE(plaster, nullptr);
    EXPECT_EQ(str(plaster->getRecordName()), "2.1");
    EXPECT_EQ(str(plaster->getDescription()), "Two coats on lath");
    EXPECT_EQ(str(plaster->getReference()), "S-12");
    const TaggedIndex categoryKey = db.findNameClash(String("2"), TaggedIndex());
    // The category is made during the import and has no known Guid, so its key is looked up by
    // name. Both keynotes must then have that same parent.
    EXPECT_EQ(plaster->getParent().getGuid(), categoryKey.getGuid());
    ASSERT_NE(db.findRecord(key(22), false), nullptr);
    EXPECT_EQ(db.findRecord(key(22), false)->getParent().getGuid(), categoryKey.getGuid());
    const auto limeWash = named("2.3"); // under a new Guid
    ASSERT_NE(limeWash, nullptr);
    EXPECT_EQ(named("2.4"), nullptr); // no title: skipped
    EXPECT_EQ(named("9.1"), nullptr); // the earlier worksheet's schedule is not imported
    // The four are the category "2" and the keynotes "2.1", "2.2" and "2.3".
    EXPECT_EQ(db.size(), 4u);

    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].title, "Warning");
    EXPECT_EQ(host_->alerts()[0].largeText, "Migrated keynotes include invalid unique identifiers. The database is "
                                            "migrated but some notes are no longer linked to the database.");
    const AttributeNotesDatabase* notes = findProjectAttributeNotes();
    ASSERT_NE(notes, nullptr);
    ASSERT_EQ(notes->size(), 1u);
    // The fill's old data named "2.1", which the import has just created, so the attribute ends up
    // with one keynote. This needs the keynotes to be there before the attributes are looked at.
    EXPECT_EQ(notes->begin()->second->getKeynotes().size(), 1u);

    // Saved as XML; opened again, nothing is migrated and the keynotes are the same.
    host_->saveProject();
    EXPECT_EQ(block().rfind("<addonPrefs>", 0), 0u);
    recorder_.events.clear();
    host_->openProject("/tmp/vurovuza-migrate.pln");
    EXPECT_EQ(recorder_.count(kCategory, kind::RequestMigration), 0u);
    EXPECT_EQ(host_->pendingTaskCount(), 0u);
    // The undo step of the first migration is still the only one, so opening the saved project did
    // not import again.
    EXPECT_EQ(host_->undoSteps().size(), 1u);
    EXPECT_EQ(findProjectKeynotes()->size(), 4u);
    EXPECT_NE(findProjectKeynotes()->findRecord(key(21), false), nullptr);
}

TEST_F(MigrationTest, TheCommandMigratesOnlyWhatWasAskedFor) {
    // A project closed before its task runs is not migrated.
    host_->closeProject();
    host_->openProject("/tmp/vurovuza-other.pln"); // no data at all: asks again, two tasks
    // Closing a project does not take its task out of the queue: one task is left from SetUp and
    // the second comes from this project. Such a task must find out for itself that its request no
    // longer holds.
    EXPECT_EQ(host_->pendingTaskCount(), 2u);
    host_->closeProject();
    setBlock(std::string("<addonPrefs/>"));
    host_->openProject("/tmp/vurovuza-current.pln"); // XML: nothing pending
    // Opening a project with XML data clears the request that the earlier projects left behind.
    // The two old tasks then run and change nothing.
    EXPECT_FALSE(vurovuza()->getMigrationHandler()->isMigrationPending());
    host_->runPendingTasks();
    EXPECT_TRUE(host_->undoSteps().empty());
    EXPECT_TRUE(findProjectKeynotes()->getRecords().empty());

    // Another caller of 'MJSE' with no migration pending changes nothing.
    hostapi::ParamList* params = host_->newParamList();
    // The command reports success even with nothing to do. The caller made the parameter list and
    // frees it after the call.
    EXPECT_EQ(host_->callCommand(addon_->moduleId(), fourCC("MJSE"), 1, params, nullptr), 0);
    host_->freeParamList(params);
    EXPECT_TRUE(host_->undoSteps().empty());
    EXPECT_TRUE(findProjectKeynotes()->getRecords().empty());
}

TEST_F(MigrationTest, ARefusedRequestIsStillConsumed) {
    // Empties the queue that SetUp filled, so that the count of pending tasks below can only come
    // from this request.
    host_->runPendingTasks();
    // The handler makes a parameter list for its call. When the host refuses the call nobody else
    // will free the list, and the count taken here shows that it does so itself.
    const std::size_t lists = host_->liveParamLists();
    host_->injector().failOnce("commands", "callCommandFromEventLoop", hostapi::err::General);
    Event request(EventType(kCategory, kind::RequestMigration));
    DatabaseMigrationHandler& handler = *vurovuza()->getMigrationHandler();
    // The request counts as handled although the host refused to queue the command. The error can
    // be read from getLastResult, and no migration is left pending, so a later call of the command
    // finds nothing to do.
    EXPECT_TRUE(handler.handleEvent(request));
    EXPECT_EQ(handler.getLastResult(), std::uint32_t(hostapi::err::General));
    EXPECT_FALSE(handler.isMigrationPending());
    EXPECT_EQ(host_->pendingTaskCount(), 0u);
    EXPECT_EQ(host_->liveParamLists(), lists);
}

// ---- The import of the schedule's parameters ----

class ScheduleImportTest : public KeynotesTest {
protected:
    // The number of columns comes from the first row. A later row may be shorter, and its
    // remaining cells are then not set, but it must not be longer.
    static void add(ParameterList& list, const char* name, const std::vector<std::vector<std::string>>& rows) {
        const std::uint64_t columns = rows.empty() ? 1 : rows[0].size();
        auto* p = new StringParameter(String(name), String(), String(), 0, rows.size(), columns, true);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                p->putValue(String(rows[r][c].c_str()), r, c);
        list.addParameter(p);
    }
    // Builds a schedule of the newer layout with parameters of different lengths on purpose: two
    // keys and titles, one reference, three category keys and one category title. The third
    // category key has no keynote to go with and must not create one.
    static ParameterList newer(const std::vector<std::vector<std::string>>& description,
                               const std::vector<std::vector<std::string>>& guids = {{keyText(1)}}) {
        ParameterList list;
        add(list, "noteGUID", guids);
        add(list, "noteKey", {{"1.1"}, {"1.2"}});
        add(list, "noteTitle", {{"One"}, {"Two"}});
        add(list, "noteDescription", description);
        add(list, "noteSpecReference", {{"R"}});
        add(list, "noteCategoryKey", {{"1"}, {"1"}, {"1"}});
        add(list, "noteCategory", {{"Cat"}});
        return list;
    }
};

TEST_F(ScheduleImportTest, LegacyRows) {
    // With all eight columns the row splits into key, title, four description pieces joined to
    // "abcd", reference and category. "3. Doors" becomes the key "3" and the title "Doors", and
    // ".7." the key "7" with no title. A row of five columns gives key and title only: its
    // description pieces "x", "y" and "z" are not taken.
    struct Case {
        std::vector<std::string> columns;
        const char *key, *title, *description, *reference, *categoryKey, *categoryTitle;
    } cases[] = {
        {{"3.1", "Door", "a", "b", "c", "d", "R-1", "3. Doors"}, "3.1", "Door", "abcd", "R-1", "3", "Doors"},
        {{"7.1", "Frame", "", "", "", "", "", ".7."}, "7.1", "Frame", "", "", "7", ""},
        {{"5.1", "Five", "x", "y", "z"}, "5.1", "Five", "", "", "", ""},
        {{"1.1"}, "1.1", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        ParameterList list;
        add(list, "all_keys_desc", {c.columns});
        auto& parameter = *dynamic_cast<StringParameter*>(list.findParameter(String("all_keys_desc")));
        String out[6];
        KeynoteDatabase::readLegacyRow(parameter, 0, out[0], out[1], out[2], out[3], out[4], out[5]);
        // The order here must be that of the six outputs of readLegacyRow, since they are compared
        // by index.
        const char* expected[] = {c.key, c.title, c.description, c.reference, c.categoryKey, c.categoryTitle};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(str(out[i]), expected[i]) << c.columns.size() << " columns, output " << i;
    }

    // The older layout through the import: the category made from column 7, the rows under it.
    ParameterList list;
    // Three Guids meet two rows of texts, and the third Guid is left unused. "3 Other" has no
    // point after the number but still gives the key "3", so both keynotes fall under one
    // category.
    add(list, "all_keys_guid", {{keyText(5)}, {keyText(6)}, {keyText(7)}});
    add(list, "all_keys_desc",
        {{"3.1", "Door", "", "", "", "", "", "3. Doors"}, {"3.2", "Frame", "", "", "", "", "", "3 Other"}});
    KeynoteDatabase database;
    database.importScheduleKeynotes(list);
    ASSERT_EQ(database.size(), 3u); // two rows read (the smaller count), one category
    const auto door = database.findRecord(key(5), false);
    ASSERT_NE(door, nullptr);
    const auto category = database.findRecord(door->getParent(), false);
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(str(category->getRecordName()), "3");
    EXPECT_EQ(str(category->getTitle()), "Doors"); // the first row's title stays
    EXPECT_EQ(database.findRecord(key(6), false)->getParent().getGuid(), door->getParent().getGuid());
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(ScheduleImportTest, NewerLayoutEdges) {
    // Two description columns, the counted parameters of 1 to 3 rows, a reference for row 0 only.
    KeynoteDatabase database;
    ParameterList list = newer({{"Half ", "text"}, {"b", "c"}}, {{keyText(1)}, {keyText(2)}});
    database.importScheduleKeynotes(list);
    // The two rows share the category key "1", so the result is two keynotes and one category. The
    // third category key adds nothing.
    ASSERT_EQ(database.size(), 3u);
    const auto one = database.findRecord(key(1), false);
    ASSERT_NE(one, nullptr);
    // The description is joined from as many columns as there are, here two. The pieces are put
    // together as they stand: the space in "Half text" comes from the first piece.
    EXPECT_EQ(str(one->getDescription()), "Half text");
    EXPECT_EQ(str(one->getReference()), "R");
    EXPECT_EQ(str(database.findRecord(key(2), false)->getDescription()), "bc");
    EXPECT_EQ(str(database.findRecord(key(2), false)->getReference()), "");

    // Imported again: the keynotes under those Guids are replaced, their names kept.
    one->setTitle(String("Changed"));
    ParameterList again = newer({{"Half ", "text"}, {"b", "c"}}, {{keyText(1)}, {keyText(2)}});
    database.importScheduleKeynotes(again);
    // The keynote is looked up again and not read through one, which may still hold the record
    // from before the second import. The title from the schedule replaces "Changed".
    EXPECT_EQ(str(database.findRecord(key(1), false)->getTitle()), "One");
    EXPECT_EQ(str(database.findRecord(key(1), false)->getRecordName()), "1.1");
    EXPECT_EQ(str(database.findRecord(key(2), false)->getRecordName()), "1.2");

    // A layout without "noteCategory" falls back to the older one, which is missing too: nothing.
    KeynoteDatabase empty;
    ParameterList incomplete;
    add(incomplete, "noteGUID", {{keyText(1)}});
    // The import tries the newer layout, then the older one, and ends without a keynote and
    // without an alert when neither is complete.
    empty.importScheduleKeynotes(incomplete);
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_TRUE(host_->alerts().empty());
}

} // namespace
} // namespace keynotestest
