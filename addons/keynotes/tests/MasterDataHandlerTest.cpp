// The Masterspec handler against the stand-in's Masterspec peer, both loaded in process: availability,
// the load protocol and its bad answers, the import into a working copy, and the synchronise request.
#include "KeynotesFixture.h"

#include "MasterDataPeer.h"
#include "ZevoreroRedez.h"
#include "exchange/MasterDataHandler.h"
#include "interface/ItemReceiver.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Memory.h"

#include <functional>

// The add-on's two entry points are linked into the test program and handed to the host as
// function pointers. They are declared outside the namespace with C linkage, so that the names
// match their definitions.
extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace keynotestest {
namespace {

// Keys of the tree the peer serves: kGS1 is the specification, kGW its work section, kGC the
// clause below that, and kGK7 and kGKC the supplied and the custom keynote under the clause.
const char* const kGS1 = "5A000000-0000-4000-8000-000000000001";
const char* const kGW = "5A000000-0000-4000-8000-000000000011";
const char* const kGC = "5A000000-0000-4000-8000-000000000021";
const char* const kGK7 = "5A000000-0000-4000-8000-000000000031";
const char* const kGKC = "5A000000-0000-4000-8000-000000000032";

TaggedIndex guidKey(const char* text) {
    return TaggedIndex(Guid(String(text)));
}

// Counts the keynote database's change events.
class ChangeCounter : public Subscriber {
public:
    void getEventTypes(EventTypeList& types) override { types.emplace_back(KeynoteDatabase::kPackageCode, 0u); }
    bool handleEvent(Event&) override {
        ++count;
        return false;
    }
    int count = 0;
};

// Runs the add-on and its peer in one host with an open project. The helpers talk to the handler
// by publishing events and reading a receiver, as other parts of the add-on would, and
// liveBlocks() compares host memory with the state at the end of the set-up.
class MasterspecHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test name keep the folders of tests that run at the same time
        // apart.
        root_ =
            std::filesystem::temp_directory_path() / ("kestrova-masterspec-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        standin::environmentAreas().system.setFolderRoot(root_.string());
        // The peer keeps its faults, calls and data outside the fixture, so what an earlier test
        // left there has to be cleared before the host starts.
        masterspecpeer::reset();
        host_ = std::make_unique<standin::Host>();
        standin::LoadedAddon& addon = host_->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "keynotes");
        host_->startUp(addon);
        // A virtual call, so WithoutPeer can leave the peer out while sharing the rest of the
        // set-up. It works here because SetUp runs after the object is fully constructed.
        if (withPeer()) {
            standin::LoadedAddon& peer =
                host_->loadInProcess(&masterspecpeer::getExported, &masterspecpeer::setImported, "masterspec");
            host_->startUp(peer);
        }
        // Subscribed before the project opens, so that the change events raised by opening it are
        // counted; the availability test relies on at least one.
        Host::instance().addon->subscribe(&changes_);
        host_->openProject("/tmp/kestrova-masterspec.pln");
        // Calls made during start-up and opening are dropped, so the counts in the tests cover
        // their own calls alone. The block count is taken last for the same reason.
        masterspecpeer::clearCalls();
        blocksBefore_ = host_->memory().liveBlocks();
    }
    // The counter is unsubscribed while the add-on still exists, then the host goes, and the
    // folder it may still be using is removed last.
    void TearDown() override {
        if (Host::instance().addon)
            Host::instance().addon->unsubscribe(&changes_);
        host_.reset();
        std::filesystem::remove_all(root_);
    }
    virtual bool withPeer() const { return true; }

    // Finds the handler among the add-on's tools by its type, which lets tests call its steps
    // directly. It throws when there is none, since a reference cannot be empty.
    static MasterSpecHandler& handler() {
        for (Subscriber* tool : dynamic_cast<ZevoreroRedez*>(Host::instance().addon)->getTools())
            if (auto* found = dynamic_cast<MasterSpecHandler*>(tool))
                return *found;
        throw std::logic_error("no MasterSpecHandler");
    }
    // A missing preferences package counts as not available, just like a cleared flag.
    static bool available() {
        const auto* prefs = dynamic_cast<const MasterSpecPrefs*>(findProjectPackage(MasterSpecPrefs::kCode));
        return prefs && prefs->available;
    }
    // A null GUID asks for the list of projects, any other for that one specification. The answer
    // is in the receiver when publish() returns, and it stays null when nobody could supply a
    // list.
    static std::shared_ptr<masterspec::SpecificationList> load(const Guid& guid) {
        masterspec::SpecificationReceiver receiver;
        LoadMasterspecSpecEvent event(guid, &receiver);
        Host::instance().addon->publish(event);
        return receiver.getList();
    }
    // Success is a non-zero receiver value. An event that nobody answers leaves it at zero, so it
    // reads as a failed import.
    static bool import(const char* guid, KeynoteDatabase& database) {
        ItemReceiver receiver;
        ImportMasterspecEvent event(Guid(String(guid)), &database, &receiver);
        Host::instance().addon->publish(event);
        return receiver.value != 0;
    }
    // The host blocks made since the set-up and not freed.
    int liveBlocks() { return host_->memory().liveBlocks() - blocksBefore_; }

    std::filesystem::path root_;
    std::unique_ptr<standin::Host> host_;
    ChangeCounter changes_;
    int blocksBefore_ = 0;
};

class WithoutPeer : public MasterspecHandlerTest {
protected:
    bool withPeer() const override { return false; }
};

TEST_F(MasterspecHandlerTest, AvailabilityFollowsTheProjectEvents) {
    EXPECT_TRUE(available());
    EXPECT_GE(changes_.count, 1);
    // A new project and a team-work receive, as the host raises them, test the peer's command again
    // and tell the keynote views.
    const auto recompute = [&](const std::function<void()>& raise, const char* what) {
        // The flag is cleared by hand, so finding it set afterwards proves that the event led to a
        // new test. Without this the value from opening the project would pass.
        dynamic_cast<MasterSpecPrefs*>(findProjectPackage(MasterSpecPrefs::kCode))->available = false;
        // Both counters are compared with their value before the event and must have grown; how
        // often the command is tested is left open.
        const std::size_t tests = host_->log().count("commands", "isCommandAvailable", "keynotes");
        const int before = changes_.count;
        raise();
        EXPECT_TRUE(available()) << what;
        EXPECT_GT(host_->log().count("commands", "isCommandAvailable", "keynotes"), tests) << what;
        EXPECT_GT(changes_.count, before) << what;
    };
    recompute([&] { host_->newProject(); }, "new project");
    recompute([&] { host_->raiseProjectEvent(0x10000); }, "team-work receive");
}

TEST_F(WithoutPeer, NothingIsAskedOfAMissingPeer) {
    // Without the peer the load gives no list and the import reports failure, and the database
    // handed in stays empty.
    EXPECT_FALSE(available());
    EXPECT_FALSE(load(Guid()));
    KeynoteDatabase copy;
    EXPECT_FALSE(import(kGS1, copy));
    EXPECT_TRUE(copy.getRecords().empty());
    // The availability test answers no, so the host saw no call of the Masterspec command.
    for (const standin::LogEntry& entry : host_->log().find("commands", "callCommand"))
        EXPECT_EQ(entry.args.find("MSGS"), std::string::npos) << entry.args;
}

// The protocol needs two calls: the first, with getSize 1, asks how large the answer is, and the
// second, with getSize 0, fetches the data. The other parameters are the same in both.
TEST_F(MasterspecHandlerTest, LoadsTheProjectListInTwoCalls) {
    auto list = load(Guid());
    ASSERT_TRUE(list);
    EXPECT_EQ(str(list->noticeTitle), "Masterspec Notice");
    EXPECT_EQ(str(list->noticeMessage), "Specification data supplied under licence.");
    EXPECT_EQ(str(list->noticeLink), "https://masterspec.example/terms");
    ASSERT_EQ(list->specifications.size(), 3u);
    EXPECT_EQ(list->specifications[2].getStatus(), 2);
    const auto& calls = masterspecpeer::calls();
    ASSERT_EQ(calls.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(calls[i].parameter("command_id"), "1297303379");
        EXPECT_EQ(calls[i].parameter("command_version"), "0");
        // A null GUID is not sent as a value. The parameter is left out altogether, and that is
        // what asks for the whole list.
        EXPECT_FALSE(calls[i].has("specificationId"));
        EXPECT_EQ(calls[i].parameter("getSize"), i == 0 ? "1" : "0");
    }
    // Every block and parameter list of the calls is freed (the list's own texts go with it).
    list.reset();
    EXPECT_EQ(liveBlocks(), 0);
}

TEST_F(MasterspecHandlerTest, ImportsASpecificationAsKeynotesOfSourceOne) {
    // Held by pointer so that the database can be destroyed before the block count at the end; its
    // records would otherwise still hold host memory.
    auto held = std::make_unique<KeynoteDatabase>();
    KeynoteDatabase& copy = *held;
    ASSERT_TRUE(import(kGS1, copy));
    EXPECT_EQ(masterspecpeer::calls().back().parameter("specificationId"), kGS1);
    EXPECT_EQ(copy.getRecords().size(), 5u);
    // One row for each expected record, from the specification down to the keynotes. Names build
    // on the level above, as in "4213A", "4213A 4.2", "4213A 4.2.7", but the custom keynote keeps
    // its bare number "C1". A null parent or specification stands for a null key.
    const struct {
        const char* key;
        const char* name;
        const char* title;
        const char* parent;
        const char* specification;
        bool custom;
    } expected[] = {{kGS1, "Harbour School - Architectural", "", nullptr, nullptr, false},
                    {kGW, "4213A", "Masonry", kGS1, kGS1, false},
                    {kGC, "4213A 4.2", "Mortar", kGW, kGS1, false},
                    {kGK7, "4213A 4.2.7", "Mortar class M4", kGC, kGS1, false},
                    {kGKC, "C1", "Site-mixed mortar", kGC, kGS1, true}};
    for (const auto& e : expected) {
        const auto record = copy.findRecord(guidKey(e.key), false);
        ASSERT_TRUE(record) << e.name;
        EXPECT_EQ(str(record->getRecordName()), e.name);
        EXPECT_EQ(str(record->getTitle()), e.title);
        EXPECT_EQ(record->getSource(), DatabaseSource::masterspec);
        EXPECT_EQ(record->getParent().getGuid(), e.parent ? Guid(String(e.parent)) : Guid()) << e.name;
        // The specification record itself has no specification key; those below it, at whatever
        // depth, carry the key of the specification and not that of their parent.
        EXPECT_EQ(record->getSpecificationId().getGuid(), e.specification ? Guid(String(e.specification)) : Guid());
        EXPECT_EQ(record->isMasterspecCustom(), e.custom) << e.name;
        EXPECT_FALSE(record->isCut());
    }
    // The expected time is read through the same XML reader as the import, so both sides treat the
    // date text and its time zone alike.
    masterspec::Keynote stamp(true);
    ASSERT_TRUE(readXml("<Keynote_Custom><DateLastUpdated_Custom>2024-02-02T10:00:00Z</DateLastUpdated_Custom>"
                        "</Keynote_Custom>",
                        &stamp));
    EXPECT_EQ(copy.findRecord(guidKey(kGKC), false)->getEditTime(), stamp.dateLastUpdated);
    held.reset();
    EXPECT_EQ(liveBlocks(), 0);
}

// Each bad answer must make the import fail, leave the database as it was and free its blocks. A
// bad size ends the exchange after one call, while bad data shows only after the second.
TEST_F(MasterspecHandlerTest, BadAnswersGiveNoListAndLeaveTheDatabaseAlone) {
    using masterspecpeer::Fault;
    const struct {
        Fault fault;
        // True when the size answer is good and the fault lies in the data, so two calls are
        // expected and not one.
        bool dataCall;
    } cases[] = {{Fault::sizeWithoutNul, false}, {Fault::sizeNegative, false},    {Fault::sizeNotNumber, false},
                 {Fault::sizeZero, false},       {Fault::sizeEmpty, false},       {Fault::sizeTrailing, false},
                 {Fault::sizeAboveCap, false},   {Fault::dataNotSpecData, true},  {Fault::dataNotUtf8, true},
                 {Fault::errorCode, false},      {Fault::dataDuplicateGuid, true}};
    for (const auto& c : cases) {
        masterspecpeer::setFault(c.fault);
        masterspecpeer::clearCalls();
        KeynoteDatabase copy;
        // A record that was there before makes the size check cut both ways: a count of 1 means
        // that nothing was added and nothing removed.
        auto own = std::make_shared<Keynote>();
        own->setName(String("1"));
        copy.getRecords().put(key(1), own);
        // The duplicate GUID sits in a specification of its own, so that case asks for another
        // GUID than the rest.
        EXPECT_FALSE(import(c.fault == Fault::dataDuplicateGuid ? "5A000000-0000-4000-8000-0000000000F1" : kGS1, copy))
            << int(c.fault);
        EXPECT_EQ(copy.getRecords().size(), 1u) << int(c.fault);
        // Checked before the load below, which makes calls of its own.
        EXPECT_EQ(masterspecpeer::calls().size(), c.dataCall ? 2u : 1u) << int(c.fault);
        if (c.fault != Fault::dataDuplicateGuid) {
            EXPECT_FALSE(load(Guid())) << int(c.fault);
        }
        EXPECT_EQ(liveBlocks(), 0) << int(c.fault);
    }
}

TEST_F(MasterspecHandlerTest, AnswerSizesAreDigitsEndingAtANulWithinTheBlock) {
    // The lengths are given explicitly because a string built from a plain literal would stop at
    // the first NUL. "12\0" with length 3 keeps the NUL that the parser looks for.
    const struct {
        std::string block;
        std::int64_t count;
    } cases[] = {{std::string("12\0", 3), 12},         {std::string("268435456\0", 10), 268435456},
                 {std::string("268435457\0", 10), -1}, {std::string("99999999999999999999\0", 21), -1},
                 {std::string(" 12\0", 4), -1},        {std::string("+12\0", 4), -1},
                 {std::string("0\0", 2), -1},          {std::string(50, '1'), -1},
                 {std::string(49, '1') + '\0', -1},    {std::string("\0", 1), -1}};
    // The largest size accepted is 268435456; one more gives -1. Zero, a blank or sign before the
    // digits, a number too long for the integer type, an empty text and a block without a NUL give
    // -1 as well, so a caller has one value to check.
    for (const auto& c : cases)
        EXPECT_EQ(MasterSpecHandler::parseAnswerSize(c.block), c.count) << c.block;
}

TEST_F(MasterspecHandlerTest, SynchroniseSendsTheCustomKeynotesOnce) {
    masterspec::KeynoteList customs(true);
    masterspec::Keynote c2(true);
    c2.keynoteGuid = Guid(String("5A000000-0000-4000-8000-0000000000C2"));
    c2.keynoteId = String("C2");
    c2.keynoteText = String("Grout note");
    c2.specId = Guid(String(kGS1));
    customs.items.push_back(c2);
    ItemReceiver receiver;
    // The event is given the address of the list, so the list has to live until publish() has
    // returned.
    SynchroniseMasterspecEvent event(&customs, &receiver);
    Host::instance().addon->publish(event);
    EXPECT_EQ(receiver.value, 1);
    ASSERT_EQ(masterspecpeer::synchronisedBlocks().size(), 1u);
    const std::string& sent = masterspecpeer::synchronisedBlocks()[0];
    // A search with rfind from position 0 can match at the very start alone, so this also shows
    // that no XML declaration precedes the root element.
    EXPECT_EQ(sent.rfind("<Keynotes_Custom><Keynote_Custom>", 0), 0u);
    // The text goes out as one line, and the NUL that may end a block is not part of what the peer
    // records.
    EXPECT_EQ(sent.find('\n'), std::string::npos);
    EXPECT_EQ(sent.find('\0'), std::string::npos);
    EXPECT_TRUE(masterspecpeer::calls()[0].has("synchronise"));
    EXPECT_EQ(liveBlocks(), 0);

    masterspecpeer::setFault(masterspecpeer::Fault::synchroniseRefused);
    // Starts at 1, so the 0 below proves that the refusal was written to the receiver and not that
    // it was left untouched.
    ItemReceiver refused(1);
    SynchroniseMasterspecEvent again(&customs, &refused);
    Host::instance().addon->publish(again);
    EXPECT_EQ(refused.value, 0);
}

} // namespace
} // namespace keynotestest

namespace keynotestest {
namespace {

// gS1 after a revision: new work section and clause GUIDs under the same numbers, "7" gone, "8" new.
std::string revisedSpecData() {
    // The custom keynote C1 keeps its GUID, unlike the work section and the clause, which can be
    // matched with the earlier import by number alone. The clause title changes as well, to show
    // that texts are taken over.
    return std::string("<SpecData><Specification><SpecGUID>") + kGS1 +
           "</SpecGUID><ProjectName>Harbour School</ProjectName><SpecificationName>Architectural"
           "</SpecificationName><SpecStatus>Editing</SpecStatus><WorkSections><WorkSection>"
           "<WorkSectionGUID>5A000000-0000-4000-8000-000000000012</WorkSectionGUID>"
           "<WorkSectionCBINumber>4213</WorkSectionCBINumber><WorkSectionSuffix>A</WorkSectionSuffix>"
           "<WorkSectionTitle>Masonry</WorkSectionTitle><Clauses><Clause>"
           "<ClauseGUID>5A000000-0000-4000-8000-000000000022</ClauseGUID><ClauseNumber>2</ClauseNumber>"
           "<ClauseTitle>Mortar and grout</ClauseTitle><Vurovuza><Keynote>"
           "<KeynoteGUID>5A000000-0000-4000-8000-000000000038</KeynoteGUID>"
           "<KeynoteID_Masterspec>8</KeynoteID_Masterspec><KeynoteText>Grout class G1</KeynoteText></Keynote>"
           "<Keynote_Custom><KeynoteGUID_Custom>" +
           kGKC +
           "</KeynoteGUID_Custom><KeynoteID_Custom>C1</KeynoteID_Custom>"
           "<KeynoteText_Custom>Site-mixed mortar</KeynoteText_Custom></Keynote_Custom>"
           "</Vurovuza></Clause></Clauses></WorkSection></WorkSections></Specification></SpecData>";
}

// Placed keynotes refer to records by key, so a replacement has to keep the old keys. Records are
// paired by number: a match keeps its key and notes the new GUID as its replacement id, one
// without a match is marked as cut, and a new one is added under its own GUID.
TEST_F(MasterspecHandlerTest, ReplacingKeepsTheKeysOfKeynotesThatStay) {
    KeynoteDatabase copy;
    ASSERT_TRUE(import(kGS1, copy));
    ASSERT_TRUE(masterspecpeer::setSpecData(revisedSpecData()));
    // The handler's steps are called one by one here. The import event would open the dialog,
    // since the database already holds this specification.
    const auto list = handler().loadSpecifications(Guid(String(kGS1)));
    ASSERT_TRUE(list);
    KeynoteDatabase built;
    // The revision is first built in a database of its own and then merged, so the new GUIDs never
    // stand in the working copy as a second tree.
    ASSERT_TRUE(handler().addSpecification(built, *list, nullptr));
    // No record has key 9 in the copy, so there is nothing to replace and the call refuses.
    EXPECT_FALSE(handler().replaceSpecification(copy, built, key(9), guidKey(kGS1)));
    ASSERT_TRUE(handler().replaceSpecification(copy, built, guidKey(kGS1), guidKey(kGS1)));

    const auto ws = copy.findRecord(guidKey(kGW), false);
    ASSERT_TRUE(ws);
    EXPECT_EQ(str(ws->getRecordName()), "4213A");
    // The record is still found under the old key, and the replacement id leads to the GUID the
    // peer now uses for it.
    EXPECT_EQ(ws->getReplacementId().getGuid(), Guid(String("5A000000-0000-4000-8000-000000000012")));
    const auto clause = copy.findRecord(guidKey(kGC), false);
    ASSERT_TRUE(clause);
    EXPECT_EQ(str(clause->getTitle()), "Mortar and grout");
    // In the revision the parent is the new work section GUID ending in 12. It has to be
    // translated to the kept key, or the clause would point at a record that the copy does not
    // hold.
    EXPECT_EQ(clause->getParent(), guidKey(kGW));
    EXPECT_EQ(clause->getReplacementId().getGuid(), Guid(String("5A000000-0000-4000-8000-000000000022")));
    const auto gone = copy.findRecord(guidKey(kGK7), false);
    ASSERT_TRUE(gone);
    // Cut and not erased, so whatever still refers to the key finds a record.
    EXPECT_TRUE(gone->isCut());
    const auto added = copy.findRecord(guidKey("5A000000-0000-4000-8000-000000000038"), false);
    ASSERT_TRUE(added);
    // The name is put together from the revision's parts: 4213 and the suffix A give "4213A",
    // clause 2 gives "4.2", and the keynote's own number 8 ends it.
    EXPECT_EQ(str(added->getRecordName()), "4213A 4.2.8");
    EXPECT_EQ(added->getParent(), guidKey(kGC));
    EXPECT_EQ(added->getSpecificationId(), guidKey(kGS1));
    // Its key is already the peer's GUID, so there is no other one to note.
    EXPECT_TRUE(added->getReplacementId().isNull());
    const auto custom = copy.findRecord(guidKey(kGKC), false);
    ASSERT_TRUE(custom);
    EXPECT_TRUE(custom->isMasterspecCustom());
    EXPECT_FALSE(custom->isCut());
    // Five records from the first import plus the new "8"; the cut "7" still counts.
    EXPECT_EQ(copy.getRecords().size(), 6u);
}

TEST_F(MasterspecHandlerTest, CustomKeynotesGoBackWithTheirStoredTexts) {
    KeynoteDatabase copy;
    ASSERT_TRUE(import(kGS1, copy));
    auto c2 = std::make_shared<Keynote>();
    c2->setName(String("C2"));
    c2->setTitle(String("Grout note"));
    c2->setSource(DatabaseSource::masterspec);
    c2->setMasterspecCustom(true);
    // The parent and the specification key are the same here, which makes this a keynote directly
    // below the specification. The second one, C1, has a clause as its parent and takes the other
    // path.
    c2->setParent(guidKey(kGS1));
    c2->setSpecificationId(guidKey(kGS1));
    const TaggedIndex k2 = guidKey("5A000000-0000-4000-8000-0000000000C2");
    copy.getRecords().put(k2, c2);
    // The order matters: C2 comes first, and the checks below use the positions in the list.
    KeynoteDatabase::PairList records{{k2, c2}, {guidKey(kGKC), copy.findRecord(guidKey(kGKC), false)}};
    masterspec::KeynoteList list = MasterSpecHandler::makeCustomKeynotes(records, copy);
    ASSERT_EQ(list.items.size(), 2u);
    const std::string written = xmlText(&list);
    const std::string first = written.substr(0, written.find("</Keynote_Custom>"));
    // The date is cut out of the written text and put back into the expected one, so its value is
    // not tested here, just its place. The 24 is the length of "<DateLastUpdated_Custom>".
    EXPECT_EQ(first, std::string("<Keynotes_Custom><Keynote_Custom><KeynoteGUID_Custom>5A000000-0000-4000-8000-"
                                 "0000000000C2</KeynoteGUID_Custom><KeynoteID_Custom>C2</KeynoteID_Custom>"
                                 "<KeynoteText_Custom>Grout note</KeynoteText_Custom><DateLastUpdated_Custom>") +
                         written.substr(written.find("<DateLastUpdated_Custom>") + 24,
                                        written.find("</DateLastUpdated_Custom>") -
                                            written.find("<DateLastUpdated_Custom>") - 24) +
                         "</DateLastUpdated_Custom><IsDeleted_Custom>0</IsDeleted_Custom><IsActive_Custom>1"
                         "</IsActive_Custom><specId>" +
                         kGS1 + "</specId>");
    // Below a clause: the clause and its work section are named, and as a relocated keynote (its
    // specification key is not its parent) it goes without its name.
    EXPECT_EQ(list.items[1].clauseId, Guid(String(kGC)));
    // Found by climbing from the keynote to its parent: C1 lies under the clause kGC, and that
    // lies under the work section kGW.
    EXPECT_EQ(list.items[1].worksectionId, Guid(String(kGW)));
    EXPECT_EQ(str(list.items[1].keynoteId), "");
}

} // namespace
} // namespace keynotestest

namespace keynotestest {
namespace {

using Kind = standin::DialogAction::Kind;

// Returned by reference, so scripts and callbacks set through it reach the manager that the opened
// dialog uses.
standin::DialogManager& dialogs() {
    return standin::elementAreas().dialogs;
}

standin::DialogAction selectFirstRow() {
    standin::DialogAction action{Kind::SelectRows, 6};
    action.rows = {1};
    return action;
}

TEST_F(MasterspecHandlerTest, ImportingAgainAsksWhetherToReplace) {
    KeynoteDatabase copy;
    ASSERT_TRUE(import(kGS1, copy));
    // The copy was empty, so there was nothing to replace and the first import went through
    // without a dialog.
    EXPECT_TRUE(dialogs().records().empty());
    ASSERT_TRUE(masterspecpeer::setSpecData(revisedSpecData()));
    dynamic_cast<KeynotesPrefs*>(findProjectPackage(KeynotesPrefs::kCode))->textCaseType = KeynotesPrefs::upper;

    // Cancelled: nothing changes.
    const std::string before = xmlText(&copy);
    // Comparing the whole database as XML covers all that it writes, so a cancelled import may not
    // leave even a partial change behind.
    dialogs().script(standin::DialogScript{32521, {}, {{Kind::Cancel}}});
    EXPECT_FALSE(import(kGS1, copy));
    EXPECT_EQ(xmlText(&copy), before);
    ASSERT_FALSE(dialogs().records().empty());
    EXPECT_EQ(dialogs().records().front().title, "Masterspec Import");

    // As it opens: "New specification" chosen and OK enabled; choosing "Replace existing specification"
    // offers the project's one specification and disables OK until its row is selected.
    std::int16_t checkedAtOpen = 0;
    // The variables start with the opposite of what is expected, so the checks fail if the
    // callback never runs.
    bool okAtOpen = false, okWithoutRow = true;
    std::vector<std::string> offered;
    // Called for the host's dialog records; all but the opening of the import dialog are skipped.
    // Playing an action in here may lead to further records, and the atOpen test keeps those from
    // running the body again.
    dialogs().onRecord = [&](const standin::DialogRecord& r) {
        if (!r.atOpen || r.resourceId != 32521)
            return;
        checkedAtOpen = dialogs().getCheckedRadio(r.panelId, 1);
        okAtOpen = r.items.at(0).enabled;
        // The dialog stays in this state after the callback. That is why the script that follows
        // does not choose the radio button again and just selects the row and presses OK.
        dialogs().play(r.panelId, {Kind::ChooseRadio, 5});
        if (const auto* list = dialogs().listBox(r.panelId, 6))
            for (const auto& row : list->rows)
                offered.push_back(row.texts.empty() ? std::string() : row.texts[0]);
        hostapi::DialogItem ok;
        dialogs().getItem(r.panelId, 1, ok);
        okWithoutRow = ok.enabled;
    };
    dialogs().script(standin::DialogScript{32521, {}, {selectFirstRow(), {Kind::Ok}}});
    const bool imported = import(kGS1, copy);
    // The callback refers to locals of this test, so it is removed before they go out of scope.
    dialogs().onRecord = nullptr;
    EXPECT_EQ(checkedAtOpen, 4);
    EXPECT_TRUE(okAtOpen);
    EXPECT_EQ(offered, std::vector<std::string>{"Harbour School - Architectural"});
    EXPECT_FALSE(okWithoutRow);
    ASSERT_TRUE(imported);
    const auto clause = copy.findRecord(guidKey(kGC), false);
    ASSERT_TRUE(clause);
    // The stored title is the one sent; the upper case is only how it is shown.
    EXPECT_EQ(str(clause->getTitle()), "Mortar and grout");
    EXPECT_EQ(str(clause->getCasedTitle()), "MORTAR AND GROUT");
    // Importing through the dialog ends in the same state as the direct replacement: old keys
    // kept, new GUIDs noted, "7" cut and "8" added.
    EXPECT_EQ(clause->getReplacementId().getGuid(), Guid(String("5A000000-0000-4000-8000-000000000022")));
    EXPECT_EQ(copy.findRecord(guidKey(kGW), false)->getReplacementId().getGuid(),
              Guid(String("5A000000-0000-4000-8000-000000000012")));
    EXPECT_TRUE(copy.findRecord(guidKey(kGK7), false)->isCut());
    const auto added = copy.findRecord(guidKey("5A000000-0000-4000-8000-000000000038"), false);
    ASSERT_TRUE(added);
    EXPECT_EQ(str(added->getRecordName()), "4213A 4.2.8");
    EXPECT_EQ(added->getParent(), guidKey(kGC));
    EXPECT_EQ(added->getSpecificationId(), guidKey(kGS1));
}

// A project after the first link, with its own keynote "1", a custom keynote "C2" added below the
// specification keynote and a description typed into "4213A 4.2.7".
class MasterspecUpdateTest : public MasterspecHandlerTest {
protected:
    // The order sets up the times: the own keynote is stamped first, then the clock moves, then C2
    // and the description are added, and the clock moves once more before a test starts. A record
    // stamped again by an update therefore shows a different time.
    void SetUp() override {
        MasterspecHandlerTest::SetUp();
        held = std::make_unique<KeynoteDatabase>();
        kC2 = guidKey("5A000000-0000-4000-8000-0000000000C2");
        ASSERT_TRUE(import(kGS1, *held));
        own = std::make_shared<Keynote>();
        own->setName(String("1"));
        own->setTitle(String("Own note"));
        held->getRecords().put(key(1), own);
        // Kept so that tests can prove that an update leaves the project's own keynote alone.
        ownTime = own->getEditTime();
        tick();
        c2 = std::make_shared<Keynote>();
        // Made in the project alone, so the peer does not know it yet and the next update has to
        // send it.
        c2->setName(String("C2"));
        c2->setTitle(String("Grout note"));
        c2->setSource(DatabaseSource::masterspec);
        c2->setMasterspecCustom(true);
        c2->setParent(guidKey(kGS1));
        c2->setSpecificationId(guidKey(kGS1));
        held->getRecords().put(kC2, c2);
        held->findRecord(guidKey(kGK7), false)->setDescription(String("Use sulfate-resisting cement"));
        // Upper case is switched on for display, so a text sent or stored in its displayed form
        // would fail the comparisons.
        dynamic_cast<KeynotesPrefs*>(findProjectPackage(KeynotesPrefs::kCode))->textCaseType = KeynotesPrefs::upper;
        tick();
        masterspecpeer::clearCalls();
    }
    // An empty key list, the default, means that the live specifications of the database are
    // updated; otherwise the keys given decide.
    bool update(const KeynoteList& keys = KeynoteList(false)) {
        ItemReceiver receiver;
        UpdateMasterspecEvent event(keys, held.get(), &receiver);
        Host::instance().addon->publish(event);
        return receiver.value != 0;
    }
    // The test clock does not run by itself between steps, so the tests can compare times for
    // equality.
    void tick() { host_->clock().advance(1000000); }
    // The records are let go before the base class destroys the host, because their memory comes
    // from it.
    void TearDown() override {
        own.reset();
        c2.reset();
        held.reset();
        MasterspecHandlerTest::TearDown();
    }

    // Made once the host is there: keys and records take their memory from it.
    std::unique_ptr<KeynoteDatabase> held;
    TaggedIndex kC2;
    // These share ownership with the database, so a test that counts blocks has to reset them too,
    // and not just the database.
    std::shared_ptr<Keynote> own, c2;
    DateTime ownTime;
};

TEST_F(MasterspecUpdateTest, SendsTheNewCustomKeynoteThenReloads) {
    held->findRecord(guidKey(kGW), false)->setMarked(true); // expanded in the tree
    // The update works on the copy it is given, so it must not add an undo step to the project.
    const std::size_t undoSteps = host_->model().undoSteps.size();
    ASSERT_TRUE(update());
    EXPECT_EQ(host_->model().undoSteps.size(), undoSteps);
    // The reload rebuilds the records from the peer's data, which knows nothing of this flag, so
    // it has to be carried over.
    EXPECT_TRUE(held->findRecord(guidKey(kGW), false)->isMarked());
    // One block with C2 alone: C1 came from the peer, so it is not sent back.
    ASSERT_EQ(masterspecpeer::synchronisedBlocks().size(), 1u);
    const std::string& sent = masterspecpeer::synchronisedBlocks()[0];
    EXPECT_EQ(sent.rfind("<Keynotes_Custom><Keynote_Custom><KeynoteGUID_Custom>5A000000-0000-4000-8000-0000000000C2"
                         "</KeynoteGUID_Custom><KeynoteID_Custom>C2</KeynoteID_Custom><KeynoteText_Custom>Grout note"
                         "</KeynoteText_Custom><DateLastUpdated_Custom>",
                         0),
              0u)
        << sent;
    // Together with the check of the start this pins down the whole block except for the date. It
    // closes right after the first keynote, so there can be no second one.
    EXPECT_NE(sent.find("<IsDeleted_Custom>0</IsDeleted_Custom><IsActive_Custom>1</IsActive_Custom><specId>" +
                        std::string(kGS1) + "</specId></Keynote_Custom></Keynotes_Custom>"),
              std::string::npos)
        << sent;
    // C2 hangs directly below the specification, so there is no clause or work section to name,
    // and fields without a value are left out and not written empty.
    for (const char* absent : {"<?xml", "\n", "IsMasterspecGenerated", "clauseId", "worksectionId", "PeopleGUID"})
        EXPECT_EQ(sent.find(absent), std::string::npos) << absent;
    // The record's edit time is not sent: the date is the empty one, as a blank custom keynote writes it.
    const auto dateOf = [](const std::string& xml) {
        const std::string open = "<DateLastUpdated_Custom>";
        const std::size_t from = xml.find(open) + open.size();
        return xml.substr(from, xml.find("</DateLastUpdated_Custom>") - from);
    };
    masterspec::Keynote blank(true);
    EXPECT_EQ(dateOf(sent), dateOf(xmlText(&blank)));
    // The send, then the reload of gS1 (size and data).
    const auto& calls = masterspecpeer::calls();
    // Two calls come before the send, the send is the third, and the reload makes the fourth and
    // fifth. A later update with nothing to send needs just two.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_TRUE(calls[2].has("synchronise"));
    EXPECT_EQ(calls[4].parameter("specificationId"), kGS1);

    {
        // The inner block ends the life of these record pointers. Held any longer, they would keep
        // host memory in use and spoil the block count at the end.
        const auto reloaded = held->findRecord(kC2, false);
        ASSERT_TRUE(reloaded);
        EXPECT_EQ(reloaded->getParent(), guidKey(kGS1));
        EXPECT_TRUE(reloaded->isMasterspecCustom());
        std::string stamped;
        // The peer stamps a custom keynote when it receives it. After the reload the record must
        // carry that time and not the one from its local creation.
        for (const auto& custom : masterspecpeer::customKeynotes())
            if (custom.id == "C2")
                stamped = custom.updated;
        masterspec::Keynote stamp(true);
        ASSERT_TRUE(
            readXml("<Keynote_Custom><DateLastUpdated_Custom>" + stamped + "</DateLastUpdated_Custom></Keynote_Custom>",
                    &stamp));
        EXPECT_EQ(reloaded->getEditTime(), stamp.dateLastUpdated);
        const auto seven = held->findRecord(guidKey(kGK7), false);
        // The peer's data has no such description, so the reload has to keep what was typed into
        // the project.
        EXPECT_EQ(str(seven->getDescription()), "Use sulfate-resisting cement");
        EXPECT_FALSE(seven->isCut());
        // The project's own keynote is not touched.
        EXPECT_EQ(held->findRecord(key(1), false)->getEditTime(), ownTime);
    }

    // Nothing new to send the second time.
    masterspecpeer::clearCalls();
    ASSERT_TRUE(update());
    // Still the one block from the first update: clearing the calls does not clear the blocks, and
    // a second send would make it two.
    EXPECT_EQ(masterspecpeer::synchronisedBlocks().size(), 1u);
    EXPECT_EQ(masterspecpeer::calls().size(), 2u);
    // Every host block of the calls is freed; the records hold the rest.
    own.reset();
    c2.reset();
    held.reset();
    EXPECT_EQ(liveBlocks(), 0);
}

TEST_F(MasterspecUpdateTest, ARefusedSendShowsTheAlertAndChangesNothing) {
    masterspecpeer::setFault(masterspecpeer::Fault::synchroniseRefused);
    // Taken before the update, so the comparison also covers C2, which has to stay in the project
    // as it was and can be sent again later.
    const std::string before = xmlText(held.get());
    EXPECT_FALSE(update());
    EXPECT_EQ(xmlText(held.get()), before);
    const auto& alerts = host_->alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Error");
    EXPECT_EQ(alerts[0].largeText, "Custom Masterspec Keynote Synchronisation failed");
}

TEST_F(MasterspecUpdateTest, AKeynoteThatLeftStaysDeletedWithTheUpdateTime) {
    std::string data = masterspecpeer::specData();
    // Searching with the closing bracket skips "<Keynote_Custom>". The first hit in the peer's
    // data is keynote 7, and it is cut out together with its end tag.
    const std::size_t from = data.find("<Keynote>");
    const std::size_t to = data.find("</Keynote>", from) + std::string("</Keynote>").size();
    ASSERT_NE(from, std::string::npos);
    data.erase(from, to - from);
    ASSERT_TRUE(masterspecpeer::setSpecData(data));
    // Moves the clock on, so the time of this update differs from those set before it.
    tick();
    ASSERT_TRUE(update());
    const auto seven = held->findRecord(guidKey(kGK7), false);
    ASSERT_TRUE(seven);
    EXPECT_TRUE(seven->isCut());
    DateTime now;
    now.setToNow();
    // Marking as cut stamps the record with the time of the update, while records that the update
    // does not concern keep theirs.
    EXPECT_EQ(seven->getEditTime(), now);
    EXPECT_EQ(held->findRecord(key(1), false)->getEditTime(), ownTime);
}

TEST_F(MasterspecUpdateTest, WithoutLiveSpecificationsNothingIsAsked) {
    // Rebuilds the database without its custom keynotes, which an update would otherwise send.
    // Clones go back in, so the fixture's own pointer no longer refers to the stored record, and
    // the checks below look records up by key.
    KeynoteDatabase emptied;
    for (const auto& [k, record] : held->getRecords())
        if (record && !record->isMasterspecCustom())
            emptied.getRecords().put(k, std::shared_ptr<Keynote>(record->clone()));
    held->getRecords().eraseAll();
    for (const auto& [k, record] : emptied.getRecords())
        held->getRecords().put(k, record);
    // Just the specification is cut here. The update carries this down to the work section, the
    // clause and the keynote, without asking the peer, and still reports success.
    held->findRecord(guidKey(kGS1), false)->setCut(true);
    ASSERT_TRUE(update());
    EXPECT_TRUE(masterspecpeer::calls().empty());
    for (const char* k : {kGS1, kGW, kGC, kGK7})
        EXPECT_TRUE(held->findRecord(guidKey(k), false)->isCut()) << k;
    EXPECT_FALSE(held->findRecord(key(1), false)->isCut());
}

TEST_F(MasterspecUpdateTest, OnlyLiveTopKeysAreReloaded) {
    // A clause and a deleted specification keynote are left out: nothing is loaded (the custom
    // keynotes are still sent).
    KeynoteList keys(false);
    // A clause key is live but is not the top of a specification, and a specification is loaded as
    // a whole or not at all.
    keys.push_back(guidKey(kGC));
    auto gone = std::make_shared<Keynote>();
    gone->setName(String("Gone - Spec"));
    gone->setSource(DatabaseSource::masterspec);
    gone->setCut(true);
    held->getRecords().put(key(2), gone);
    keys.push_back(key(2));
    ASSERT_TRUE(update(keys));
    // The getSize parameter marks a load, so the synchronise call may be in the list without
    // failing this check.
    for (const auto& call : masterspecpeer::calls())
        EXPECT_FALSE(call.has("getSize"));
    // Without the peer's answer the update fails and leaves the copy as it was.
    keys.push_back(guidKey(kGS1));
    masterspecpeer::setFault(masterspecpeer::Fault::errorCode);
    // Taken after the successful update above, so the comparison measures the failed one alone.
    const std::string before = xmlText(held.get());
    EXPECT_FALSE(update(keys));
    EXPECT_EQ(xmlText(held.get()), before);
}

} // namespace
} // namespace keynotestest
