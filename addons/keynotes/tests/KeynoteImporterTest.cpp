// The keynote importer through the stand-in host: a keynote database file chosen in the open dialog,
// the review answered by a script, the result stored in the project from the menu or replied to the
// asker, and the audit asked for afterwards; and the keynotes a partial review takes.
#include "KeynoteTreeFixture.h"

#include "exchange/FileImporter.h"
#include "exchange/KeynoteChangesDialog.h"
#include "exchange/KeynoteImporter.h"

#include "Src/Environment/Addon.h"

#include <fstream>

namespace keynotestest {
namespace {

using Kind = standin::DialogAction::Kind;

// Takes the length in bytes, not characters, so text outside ASCII is copied whole.
std::string str(const String& s) {
    return std::string(s.getText(), static_cast<std::size_t>(s.getByteLength()));
}

// Takes the audit requests before the auditor sees them.
class AuditRequests : public Subscriber {
public:
    AuditRequests() { setPriority(1); }
    void getEventTypes(EventTypeList& types) override { types.emplace_back(kCategory, kind::AuditLabels); }
    // An event of this kind that is not an AuditEvent is passed over without being recorded.
    bool handleEvent(Event& event) override {
        if (auto* audit = dynamic_cast<AuditEvent*>(&event))
            seen.emplace_back(audit->scope, audit->problemFilter);
        return true;
    }
    // Scope and problem filter of each request in the order of arrival, so the tests can check the
    // number of audits as well as their settings.
    std::vector<std::pair<std::int32_t, std::int32_t>> seen;
};

class KeynoteImporterTest : public KeynoteTreeFixture {
protected:
    // The base set-up comes first, because subscribing goes through the running add-on. TearDown
    // goes the other way: the subscriber is registered by its address and has to be taken off
    // before the add-on goes down.
    void SetUp() override {
        KeynoteTreeFixture::SetUp();
        Host::instance().addon->subscribe(&audits);
    }
    void TearDown() override {
        Host::instance().addon->unsubscribe(&audits);
        KeynoteTreeFixture::TearDown();
    }
    // A keynote database file that adds "5", "5.1" under it and "5.1.1" under that, and retitles the
    // keynote under retitled (when given) later than the project's edit.
    std::string file(const TaggedIndex& retitled = TaggedIndex()) const {
        // Builds one record of the file. An empty parent leaves the parent element out, which
        // makes the keynote top-level.
        const auto keynote = [](const std::string& key, const char* name, const std::string& parent,
                                const char* title) {
            return "<keynote key=\"" + key + "\" edit=\"2030-03-05T10:20:30Z\"><name>" + name + "</name>" +
                   (parent.empty() ? "" : "<parent>" + parent + "</parent>") + "<title>" + title + "</title></keynote>";
        };
        const std::string k5 = "00000005-0000-0000-0000-000000000000", k51 = "00000051-0000-0000-0000-000000000000",
                          k511 = "00000511-0000-0000-0000-000000000000";
        std::string records = keynote(k5, "5", "", "Five") + keynote(k51, "5.1", k5, "Five one") +
                              keynote(k511, "5.1.1", k51, "Five one one");
        // The default index is not valid and adds nothing. Otherwise the keynote must be in the
        // project and have a parent, since both are read without a check. Key, name and parent are
        // repeated as they stand, so the title and edit time are what the file changes.
        if (retitled.isValid()) {
            const auto held = db()->findRecord(retitled, false);
            records += keynote(str(retitled.getGuid().toString()), str(held->getRecordName()).c_str(),
                               str(held->getParent().getGuid().toString()), "Brick, new");
        }
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<keynotesAttributes><keynoteDatabase><records>" + records +
               "</records></keynoteDatabase></keynotesAttributes>\n";
    }
    // The file chosen in the open dialog and the review accepted as it opens.
    void chooseFile(const std::string& text) {
        const std::filesystem::path path = root_ / "import.keynotes";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the importer opens it.
        std::ofstream(path, std::ios::binary) << text;
        standin::environmentAreas().fileDialogs.scriptChoice(path.string(), 0);
        dialogs().script(standin::DialogScript{KeynoteChangesDialog::DialogId, {}, {{Kind::Ok}}});
    }
    // Uses the name clash lookup as a search by name: it gives the key, and findRecord turns that
    // into the keynote.
    static std::shared_ptr<Keynote> named(const KeynoteDatabase& d, const char* name) {
        return d.findRecord(d.findNameClash(String(name), TaggedIndex()), false);
    }

    AuditRequests audits;
};

TEST_F(KeynoteImporterTest, TheMenuImportStoresTheWholeFileAndAsksForAnAudit) {
    const auto walls = add("1", "Walls");
    const auto brick = add("1.1", "Brick", walls);
    chooseFile(file(keyOf(brick)));
    Event menu(EventType(kCategory, kind::Import));
    EXPECT_TRUE(Host::instance().addon->publish(menu));
    KeynoteDatabase& project = *db();
    for (const char* name : {"1", "1.1", "5", "5.1", "5.1.1"})
        EXPECT_NE(named(project, name), nullptr) << name;
    EXPECT_EQ(str(named(project, "1.1")->getTitle()), "Brick, new");
    // Exactly one audit is expected, with scope 0 and filter 0. A second request would fail the
    // comparison too.
    EXPECT_EQ(audits.seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}}));
}

TEST_F(KeynoteImporterTest, AnImportIntoAProjectWithoutKeynotesAsksForNoAudit) {
    // The project is empty before the import, unlike in the test above, and that alone makes the
    // difference to the audit.
    chooseFile(file());
    Event menu(EventType(kCategory, kind::Import));
    EXPECT_TRUE(Host::instance().addon->publish(menu));
    EXPECT_NE(named(*db(), "5.1.1"), nullptr);
    EXPECT_TRUE(audits.seen.empty());
}

TEST_F(KeynoteImporterTest, AnAskerGetsTheNewDatabaseAndNothingElseChanges) {
    add("1", "Walls");
    // A separate copy stands in for the asker's working database, so the checks below can tell it
    // from the project's own.
    KeynoteDatabase working(*db());
    chooseFile(file());
    KeynoteDatabase::Receiver receiver;
    ImportKeynoteEvent request(&working, nullptr, &receiver);
    EXPECT_TRUE(Host::instance().addon->publish(request));
    ASSERT_NE(receiver.getDatabase(), nullptr);
    EXPECT_EQ(receiver.getLinkedFiles(), nullptr);
    EXPECT_NE(named(*receiver.getDatabase(), "5.1.1"), nullptr);
    EXPECT_NE(named(*receiver.getDatabase(), "1"), nullptr);
    // Both databases still hold just "1". The merged result, with "1" and the three new keynotes,
    // exists only in the receiver.
    EXPECT_EQ(working.size(), 1u);
    EXPECT_EQ(db()->size(), 1u);
    EXPECT_TRUE(audits.seen.empty());
}

TEST_F(KeynoteImporterTest, AChosenKeynoteBringsItsCategoriesWithTheCurrentTime) {
    const auto walls = add("1", "Walls");
    const auto brick = add("1.1", "Brick", walls);
    chooseFile(file(keyOf(brick)));
    FileImporter importer(db());
    // Drops the file choice that chooseFile scripted and scripts it again for the direct call
    // below. The file itself stays on disk.
    standin::environmentAreas().fileDialogs.reset();
    const std::filesystem::path path = root_ / "import.keynotes";
    standin::environmentAreas().fileDialogs.scriptChoice(path.string(), 0);
    std::unique_ptr<KeynoteDatabase> imported(importer.importFile(DatabaseSource::defaultSource));
    ASSERT_NE(imported, nullptr);
    KeynoteList chosen;
    // Only the deepest keynote is chosen. 5 and 5.1 have to come along as its parents, or 5.1.1
    // would hang under nothing.
    chosen.push_back(imported->findNameClash(String("5.1.1"), TaggedIndex()));
    const std::unique_ptr<KeynoteDatabase> kept(KeynoteImporter::takeChosen(*db(), *imported, chosen));
    for (const char* name : {"5", "5.1", "5.1.1"}) {
        const auto taken = named(*kept, name);
        ASSERT_NE(taken, nullptr) << name;
        // The file dates these keynotes to 2030, so this shows that the file's time was not
        // carried over.
        EXPECT_EQ(taken->getEditTime(), DateTime(true)) << name;
    }
    // The file also retitles 1.1, but that change was not chosen, so the project's title stays.
    EXPECT_EQ(str(named(*kept, "1.1")->getTitle()), "Brick");
    // The project's two keynotes plus the three taken. The project itself stays at two, because
    // takeChosen builds its result in a new database.
    EXPECT_EQ(kept->size(), 5u);
    EXPECT_EQ(db()->size(), 2u);
}

} // namespace
} // namespace keynotestest
