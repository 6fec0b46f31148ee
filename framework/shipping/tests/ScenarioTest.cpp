// The road of a product's data through the stand-in host: project packages kept as module data (saved,
// closed, opened again, merged), preference files written at quit and read at the next start, and the
// answers to data that does not read.
#include "ShippingFixture.h"
#include "TestRecords.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/HostSubscribers.h"
#include "Src/Environment/tests/TestProductEntry.h"
#include "hostapi/Entry.h"
#include "shipping/AddonPrefs.h"
#include "shipping/PackageSupport.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace kestrova;
using namespace shippingtest;
namespace fs = std::filesystem;

namespace {

std::string gVersion = "6.06";
bool gSubscribe = true; // false: the product subscribes nothing

// Counts the change events of the record database.
class ChangeCounter : public Subscriber {
public:
    void getEventTypes(EventTypeList& types) override { types.emplace_back(kRecordsCode, 0); }
    bool handleEvent(Event&) override {
        ++count;
        return false;
    }
    int count = 0;
};

// Copies every merge event it receives and looks at what the copies hold.
class MergeCopier : public ModuleSubscriber {
public:
    bool handleModuleEvent(ModuleEvent& event) override {
        if (!active)
            return false;
        ModuleEvent copy(event);
        ModuleEvent assigned(0, 0);
        assigned = copy;
        for (const ModuleEvent* made : {&copy, &assigned}) {
            ownStores = ownStores && made->firstStore && made->secondStore && made->firstStore != event.firstStore &&
                        made->secondStore != event.secondStore;
            if (!ownStores)
                return false;
            auto* records = dynamic_cast<RecordPackage*>(made->firstStore->findPackage(kRecordsCode));
            auto* original = dynamic_cast<RecordPackage*>(event.firstStore->findPackage(kRecordsCode));
            sameContent = sameContent && records && original && records != original &&
                          records->list.notes.size() == original->list.notes.size();
        }
        ++copies;
        return false;
    }
    bool active = false;
    bool ownStores = true;
    bool sameContent = true;
    int copies = 0;
};

// The test product: a record database in the project, user settings and common settings.
class TestAddon : public Addon {
public:
    TestAddon() { product_.name = host_text(); }
    const Product& getProduct() const override { return product_; }
    String getVersionText() const override { return String(gVersion.c_str()); }
    String getBuildText() const override { return String("1"); }
    bool storesAddonPrefs() const override { return true; }

    void initialiseProduct() {
        if (gSubscribe) {
            subscribe(&changes);
            subscribe(&merges);
        }
        RecordPackage records;
        records.keptOnReset = false;
        registerPackage(records, 0);
        SettingsPackage settings;
        settings.clear();
        registerPackage(settings, 1);
        CommonPackage common;
        common.clear();
        registerPackage(common, 2);
    }

    ChangeCounter changes;
    MergeCopier merges;

private:
    static String host_text() { return Host::instance().getResourceString(32527, 1); }
    Product product_;
};

// A small entry layer for the test product, as the framework's entry layer drives an add-on.
hostapi::Result checkEnvironment(hostapi::EnvironmentRecord*) {
    auto* addon = new TestAddon();
    Host::instance().addon = addon;
    addon->initialiseProduct();
    return 2;
}
hostapi::Result freeData() {
    testentry::releaseAddon();
    Host::instance().resetLife();
    return 0;
}
hostapi::Result getExported(hostapi::EntryRecord* record) {
    testentry::exportEntry(record, &checkEnvironment, &freeData);
    return 0;
}
using testentry::setImported;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

standin::ModuleBlock blockOf(const std::string& text) {
    standin::ModuleBlock block;
    block.dataVersion = 1;
    block.platformSign = hostapi::PlatformWindows;
    block.bytes.assign(text.begin(), text.end());
    return block;
}

std::string textOf(const standin::ModuleBlock& block) {
    return std::string(block.bytes.begin(), block.bytes.end());
}

DateTime at(int y, int mo, int d, int h, int mi, int s) {
    DateTime t;
    t.set(y, mo, d, h, mi, s);
    return t;
}

const char kFileName[] = "com.kestrovagroup.kestrovavurovuza.xml";
const std::tuple<std::int32_t, std::int32_t, std::string> kBlockKey{860313, 4242, ""};

class PersistenceScenario : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("kestrova-persistence-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        fs::remove_all(root_);
        gSubscribe = true;
    }

    // A host with the product started (check environment, register interface, initialise); beforeStart
    // runs on the host's fresh areas just before the product starts.
    std::unique_ptr<standin::Host> start(const std::function<void()>& beforeStart = {}) {
        auto host = std::make_unique<standin::Host>();
        // Every host starts with its own areas: the folders go under this test's root.
        standin::environmentAreas().system.setFolderRoot(root_.string());
        if (beforeStart)
            beforeStart();
        standin::LoadedAddon& addon = host->loadInProcess(&getExported, &setImported, "product");
        host->startUp(addon);
        return host;
    }
    static standin::LoadedAddon& product(standin::Host& host) { return *host.find("product"); }
    static RecordPackage* records() { return dynamic_cast<RecordPackage*>(findProjectPackage(kRecordsCode)); }
    static SettingsPackage* preference(std::uint32_t code) {
        return dynamic_cast<SettingsPackage*>(
            Host::instance().addon->getPackages()->getPreferenceStore()->findPackage(code));
    }
    fs::path userFile() const { return root_ / "home/.local/share/Kestrova" / kFileName; }
    fs::path commonFile() const { return root_ / "usr/local/share/Kestrova" / kFileName; }

    fs::path root_;
};

const char kNote[] = "<note edit=\"2017-03-09T14:05:07Z\" key=\"00000000-0000-0000-0000-000000000000\">"
                     "<name>Wall &amp; door</name><text>keep</text><size>2.5</size><done>1</done></note>";
const std::string kSavedBlock = std::string("<addonPrefs><version>6.06</version></addonPrefs><testRecords><notes>") +
                                kNote + "</notes></testRecords>";

} // namespace

TEST_F(PersistenceScenario, ProjectDataAndPreferenceFiles) {
    gVersion = "6.06";
    standin::ModuleBlock saved;
    {
        auto host = start();
        host->openProject(root_.string() + "/one.pln"); // without module data
        ASSERT_NE(records(), nullptr);
        EXPECT_TRUE(records()->list.notes.empty());
        EXPECT_EQ(dynamic_cast<TestAddon*>(Host::instance().addon)->changes.count, 1); // registered in a project

        NoteRecord& note = records()->add("Wall & door");
        note.text = "keep";
        note.size = 2.5;
        note.done = true;
        note.setEditTime(at(2017, 3, 9, 14, 5, 7));
        preference(kSettingsCode)->title = "Mine";
        preference(kSettingsCode)->count = 7;
        preference(kSettingsCode)->ratio = 0.25;
        preference(kCommonCode)->title = "Shared";

        host->saveProject();
        saved = host->model().project.moduleData.at(kBlockKey);
        EXPECT_EQ(textOf(saved), kSavedBlock);
        EXPECT_EQ(saved.dataVersion, 1);
        EXPECT_EQ(saved.platformSign, 0x5757);

        host->closeProject(); // packages not kept on close are reset
        EXPECT_EQ(records(), nullptr);
        EXPECT_TRUE(
            dynamic_cast<RecordPackage*>(projectPackageTemplates().findPackage(kRecordsCode))->list.notes.empty());

        host->model().project.moduleData[kBlockKey] = saved;
        host->openProject(root_.string() + "/one.pln");
        ASSERT_EQ(records()->list.notes.size(), 1u);
        EXPECT_EQ(str(records()->list.notes[0]->getRecordName()), "Wall & door");
        EXPECT_EQ(records()->list.notes[0]->size, 2.5);
        // The block that another tool re-saved with a byte-order mark and white space in front reads too.
        host->closeProject();
        host->model().project.moduleData[kBlockKey] = blockOf("\xEF\xBB\xBF\r\n\t " + textOf(saved));
        host->openProject(root_.string() + "/one.pln");
        EXPECT_TRUE(host->alerts().empty());
        ASSERT_EQ(records()->list.notes.size(), 1u);
        EXPECT_EQ(str(records()->list.notes[0]->getRecordName()), "Wall & door");

        // Teamwork merge: two sources and a destination; the merged notes reach the project and the host.
        const std::string roof = "<testRecords><notes><note edit=\"2018-01-01T00:00:00Z\"><name>Roof</name>"
                                 "</note></notes></testRecords>";
        const standin::ModuleBlock second = blockOf(roof);
        ASSERT_EQ(host->mergeModuleData(product(*host), 1, &saved, &second), 0);
        ASSERT_EQ(records()->list.notes.size(), 2u);
        const std::string merged = textOf(host->model().project.moduleData.at(kBlockKey));
        EXPECT_NE(merged.find("<name>Wall &amp; door</name>"), std::string::npos);
        EXPECT_NE(merged.find("<name>Roof</name>"), std::string::npos);
        EXPECT_EQ(merged.substr(0, 48), "<addonPrefs><version>6.06</version></addonPrefs>");
        // A second source that does not read adds nothing and clears nothing.
        const standin::ModuleBlock broken = blockOf("<testRecords><notes><note>");
        ASSERT_EQ(host->mergeModuleData(product(*host), 1, &saved, &broken), 0);
        ASSERT_EQ(records()->list.notes.size(), 1u);
        EXPECT_EQ(str(records()->list.notes[0]->getRecordName()), "Wall & door");
        EXPECT_EQ(host->mergeModuleData(product(*host), 1, &saved, &second, false), hostapi::err::MergeNoDestination);

        EXPECT_EQ(str(DeletedRecord(false).getRecordName()), "Deleted");
        host->quit();
    }
    EXPECT_EQ(readFile(userFile()), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                    "<frameworkPreferenceStore>\n"
                                    "\t<testSettings>\n"
                                    "\t\t<title>Mine</title>\n"
                                    "\t\t<count>7</count>\n"
                                    "\t\t<ratio>0.25</ratio>\n"
                                    "\t</testSettings>\n"
                                    "</frameworkPreferenceStore>\n");
    EXPECT_EQ(readFile(commonFile()), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                      "<frameworkPreferenceStore>\n"
                                      "\t<testCommon>\n"
                                      "\t\t<title>Shared</title>\n"
                                      "\t\t<count>1</count>\n"
                                      "\t\t<ratio>0.5</ratio>\n"
                                      "\t</testCommon>\n"
                                      "</frameworkPreferenceStore>\n");
    EXPECT_EQ(fs::status(userFile()).permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_EQ(fs::status(commonFile()).permissions() & fs::perms::all, fs::perms(0664));
    {
        auto host = start(); // a restart loads both files
        EXPECT_EQ(str(preference(kSettingsCode)->title), "Mine");
        EXPECT_EQ(preference(kSettingsCode)->count, 7);
        EXPECT_EQ(str(preference(kCommonCode)->title), "Shared");
    }
}

TEST_F(PersistenceScenario, ProjectFromANewerVersionWarns) {
    gVersion = "6.06";
    auto host = start();
    host->model().project.moduleData[kBlockKey] = blockOf("<addonPrefs><version>6.07</version></addonPrefs>");
    host->openProject(root_.string() + "/newer.pln");
    ASSERT_EQ(host->alerts().size(), 1u);
    EXPECT_EQ(host->alerts()[0].title, "Error");
    EXPECT_EQ(host->alerts()[0].largeText,
              "WARNING: You are using an older version of the Kestrova Vurovuza add-on (6.06) than this project "
              "(6.07). Close the project without saving or sending any changes, and update the add-on before "
              "proceeding. Failure to do so might cause significant data loss!");
    auto* prefs = dynamic_cast<AddonPrefs*>(findProjectPackage(AddonPrefs::kCode));
    ASSERT_NE(prefs, nullptr);
    EXPECT_DOUBLE_EQ(prefs->getVersion(), 6.07); // the stored version stays

    // An older project is stamped silently with the running version.
    host->model().project.moduleData[kBlockKey] = blockOf("<addonPrefs><version>6.05</version></addonPrefs>");
    host->openProject(root_.string() + "/older.pln");
    EXPECT_EQ(host->alerts().size(), 1u);
    EXPECT_DOUBLE_EQ(dynamic_cast<AddonPrefs*>(findProjectPackage(AddonPrefs::kCode))->getVersion(), 6.06);
}

TEST_F(PersistenceScenario, MalformedDataLosesNothing) {
    gVersion = "6.06";
    {
        auto host = start();
        host->openProject(root_.string() + "/one.pln");
        records()->add("Before");
        host->saveProject();
        const standin::ModuleBlock bad = blockOf("<testRecords><notes><note><name>Half");
        host->model().project.moduleData[kBlockKey] = bad;
        host->raiseProjectEvent(hostapi::projectevent::ReceiveChanges);
        ASSERT_EQ(host->alerts().size(), 1u);
        EXPECT_EQ(host->alerts()[0].largeText,
                  "The Kestrova Vurovuza data of this project could not be read. It is left as it is in the project, "
                  "and changes to it will not be saved until the project is opened again.");
        // Where the reader stopped is kept and handed to the host, outside the alert.
        const std::string where = "package testRecords, element notes/note/name, line 1, column 36";
        EXPECT_EQ(str(addonPackages()->getLastLoadError()), where);
        ASSERT_EQ(host->loadErrors().size(), 1u);
        EXPECT_EQ(host->loadErrors()[0].text, where);
        EXPECT_EQ(host->loadErrors()[0].addon, product(*host).name());
        ASSERT_EQ(records()->list.notes.size(), 1u); // every value as it was
        EXPECT_EQ(str(records()->list.notes[0]->getRecordName()), "Before");
        host->saveProject(); // the stored block stays as it was
        EXPECT_EQ(textOf(host->model().project.moduleData.at(kBlockKey)), textOf(bad));
        // A legacy block that is no XML is not read over either.
        host->model().project.moduleData[kBlockKey] = blockOf("\x01\x02legacy");
        host->openProject(root_.string() + "/legacy.pln");
        EXPECT_EQ(host->alerts().size(), 2u);
        EXPECT_EQ(str(addonPackages()->getLastLoadError()), "the data is not XML: it does not begin with \"<\"");
        EXPECT_EQ(host->loadErrors().size(), 2u);
        host->saveProject();
        EXPECT_EQ(textOf(host->model().project.moduleData.at(kBlockKey)), "\x01\x02legacy");
        host->quit();
    }
    // A broken preference file changes no value and is kept beside under the first free name, never
    // over an earlier copy; the user is told once where it went, and the next save writes a good one.
    const std::string broken = "<frameworkPreferenceStore><testSettings><count>3</count>";
    const std::string user = userFile().string();
    writeFile(userFile(), broken);
    writeFile(user + ".bad", "an earlier copy");
    {
        auto host = start();
        EXPECT_EQ(preference(kSettingsCode)->count, 1);
        EXPECT_EQ(readFile(user + ".bad"), "an earlier copy");
        EXPECT_EQ(readFile(user + ".1.bad"), broken);
        EXPECT_FALSE(fs::exists(userFile()));
        ASSERT_EQ(host->alerts().size(), 1u);
        EXPECT_EQ(host->alerts()[0].title, "Error");
        EXPECT_EQ(host->alerts()[0].largeText, "The Kestrova Vurovuza settings file \"" + user +
                                                   "\" could not be read, so the default settings are used. "
                                                   "The file was kept as \"" +
                                                   user + ".1.bad\".");
        preference(kSettingsCode)->count = 4;
        host->quit();
    }
    EXPECT_NE(readFile(userFile()).find("<count>4</count>"), std::string::npos);
    EXPECT_EQ(readFile(user + ".1.bad"), broken);
    EXPECT_TRUE(start()->alerts().empty()); // told once

    // A broken file that cannot be moved aside stays where it is and is not written over.
    writeFile(userFile(), broken);
    {
        auto host = start([] {
            standin::environmentAreas().inputOutput.injectFailure({"rename", hostapi::ioerr::AccessDenied, 0, 1});
        });
        EXPECT_EQ(preference(kSettingsCode)->count, 1);
        ASSERT_EQ(host->alerts().size(), 1u);
        EXPECT_EQ(host->alerts()[0].largeText, "The Kestrova Vurovuza settings file \"" + user +
                                                   "\" could not be read, so the default settings are used. "
                                                   "The file is left as it is and will not be written over.");
        preference(kSettingsCode)->count = 5;
        host->quit();
    }
    EXPECT_EQ(readFile(userFile()), broken);
    EXPECT_FALSE(fs::exists(user + ".2.bad"));
    writeFile(userFile(), "<frameworkPreferenceStore><testSettings><count>4</count></testSettings>"
                          "</frameworkPreferenceStore>");

    // A save cut off after the old file went leaves the new one under its temporary name: it is read.
    fs::rename(userFile(), userFile().string() + ".tmp");
    {
        auto host = start();
        EXPECT_EQ(preference(kSettingsCode)->count, 4);
        EXPECT_TRUE(fs::exists(userFile()));
    }
}

// A note imported from a Windows-1252 table holds bytes that are no UTF-8: the project is saved with them
// as their characters and reopens without the alert.
TEST_F(PersistenceScenario, TextThatIsNoUtf8IsSavedAsItsCharacters) {
    gVersion = "6.06";
    auto host = start();
    host->openProject(root_.string() + "/one.pln");
    records()->add("caf\xE9 x");
    host->saveProject();
    const standin::ModuleBlock saved = host->model().project.moduleData.at(kBlockKey);
    host->closeProject();
    host->model().project.moduleData[kBlockKey] = saved;
    host->openProject(root_.string() + "/one.pln");
    EXPECT_TRUE(host->alerts().empty());
    ASSERT_EQ(records()->list.notes.size(), 1u);
    EXPECT_EQ(str(records()->list.notes[0]->getRecordName()), "caf\xC3\xA9 x");
}

// An allocation that fails anywhere in a merge (while the sources are read, say) is the add-on's
// exception: the source handles stay the host's, which frees them once, and the project keeps its data.
TEST_F(PersistenceScenario, AllocationFailuresInAMergeLeaveTheHostsHandles) {
    gVersion = "6.06";
    auto host = start();
    host->openProject(root_.string() + "/one.pln");
    records()->add("Kept");
    host->saveProject();
    const standin::ModuleBlock saved = host->model().project.moduleData.at(kBlockKey);
    const standin::ModuleBlock second =
        blockOf("<testRecords><notes><note><name>Roof</name></note></notes></testRecords>");
    const auto handlesBefore = host->memory().liveHandles();
    for (int n = 1; n <= 60; ++n) {
        SCOPED_TRACE(n);
        host->memory().failAllocation(n);
        host->mergeModuleData(product(*host), 1, &saved, &second);
        host->memory().clearFailures();
        EXPECT_EQ(host->memory().liveHandles(), handlesBefore);
        ASSERT_NE(records(), nullptr);
        EXPECT_GE(records()->list.notes.size(), 1u);
    }
    ASSERT_EQ(host->mergeModuleData(product(*host), 1, &saved, &second), 0);
    EXPECT_EQ(records()->list.notes.size(), 2u);
}

TEST_F(PersistenceScenario, ACopiedMergeEventOwnsCopiesOfBothStores) {
    auto host = start();
    host->openProject(root_.string() + "/one.pln");
    records()->add("Kept");
    host->saveProject();
    const standin::ModuleBlock saved = host->model().project.moduleData.at(kBlockKey);
    auto& merges = dynamic_cast<TestAddon*>(Host::instance().addon)->merges;
    merges.active = true;
    ASSERT_EQ(host->mergeModuleData(product(*host), 1, &saved, &saved), 0);
    merges.active = false;
    EXPECT_EQ(merges.copies, 1);
    EXPECT_TRUE(merges.ownStores);
    EXPECT_TRUE(merges.sameContent);
    EXPECT_EQ(records()->list.notes.size(), 1u); // the merge itself as without the copies
}

TEST_F(PersistenceScenario, PreferenceSaveReplacesTheOldFileInOneStep) {
    auto host = start();
    Addon& addon = *Host::instance().addon;
    preference(kSettingsCode)->title = "First";
    addon.savePreferences(1);
    preference(kSettingsCode)->title = "Second";
    addon.savePreferences(1);
    EXPECT_NE(readFile(userFile()).find("<title>Second</title>"), std::string::npos);
    const std::string tempFile = userFile().string() + ".tmp";
    EXPECT_FALSE(fs::exists(tempFile));
    // The old file is never removed first: the temporary one is renamed over it.
    EXPECT_EQ(host->log().count("files", "renameReplacing"), 2u);
    EXPECT_EQ(host->log().count("files", "remove"), 0u);

    // A write or a rename that fails leaves the old file whole and answers false.
    for (const char* operation : {"write", "rename"}) {
        SCOPED_TRACE(operation);
        standin::environmentAreas().inputOutput.injectFailure({operation, hostapi::ioerr::WriteFailed, 0, 1});
        preference(kSettingsCode)->title = "Lost";
        PackageStore store("frameworkPreferenceStore");
        addon.collectPackages(store, 1, false);
        store.setFilter(new ContextFilter(1, addon.contexts));
        EXPECT_FALSE(savePreferenceFile(addon, store, 1, false));
        EXPECT_NE(readFile(userFile()).find("<title>Second</title>"), std::string::npos);
        EXPECT_FALSE(fs::exists(tempFile));
    }
}

TEST_F(PersistenceScenario, AProductWithoutSubscribersLoadsItsPreferences) {
    writeFile(userFile(), "<frameworkPreferenceStore><testSettings><title>Mine</title><count>7</count>"
                          "</testSettings></frameworkPreferenceStore>");
    gSubscribe = false;
    auto host = start();
    EXPECT_EQ(str(preference(kSettingsCode)->title), "Mine");
    EXPECT_EQ(preference(kSettingsCode)->count, 7);
}

TEST_F(PersistenceScenario, PreferenceFileNames) {
    auto host = start();
    EXPECT_EQ(str(preferenceFileName(String("Kestrova Vurovuza"))), kFileName);
    EXPECT_EQ(str(preferenceFileName(String("Kestrova\tVuro\r\nVuza"))), kFileName);
    // Saving a context whose packages have no content deletes its file and makes no folder.
    preference(kSettingsCode)->content = false;
    Host::instance().addon->savePreferences(1);
    EXPECT_FALSE(fs::exists(userFile().parent_path()));
    Host::instance().addon->savePreferences(3); // other contexts neither read nor write
    Host::instance().addon->loadPreferences(3);
}

TEST_F(PersistenceScenario, PackageContexts) {
    auto host = start();
    Addon& addon = *Host::instance().addon;
    EXPECT_TRUE(addon.isPackageRegistered(kRecordsCode, false));
    EXPECT_FALSE(addon.isPackageRegistered(kRecordsCode, true));
    EXPECT_TRUE(addon.isPackageRegistered(kSettingsCode, true));
    EXPECT_NE(addon.findPackageInContext(kSettingsCode, 1), nullptr);
    EXPECT_EQ(addon.findPackageInContext(kSettingsCode, 2), nullptr);

    // A code never registered is recorded with context 0; a later registration overwrites that.
    const std::uint32_t other = hostapi::fourCC("TOTH");
    EXPECT_EQ(addon.findPackageInContext(other, 1), nullptr);
    EXPECT_EQ(addon.contexts->at(other), 0);
    SettingsPackage settings;
    settings.title = "put";
    addon.putPackage(settings, 1, false);
    EXPECT_EQ(str(preference(kSettingsCode)->title), "put");

    // The same context-0 code registered twice is listed twice.
    const std::size_t before = addon.types->size();
    addon.registerPackage(*records(), 0);
    EXPECT_EQ(addon.types->size(), before + 1);
    PackageStore store;
    addon.collectPackages(store, 0, false);
    EXPECT_NE(store.findPackage(kRecordsCode), nullptr);
    EXPECT_NE(store.findPackage(AddonPrefs::kCode), nullptr);
    addon.collectPackages(store, 1, true);
    EXPECT_EQ(str(dynamic_cast<SettingsPackage*>(store.findPackage(kSettingsCode))->title), "default");
    EXPECT_TRUE(addon.hasPackagesOfContext(store, 1));
    EXPECT_FALSE(addon.hasPackagesOfContext(store, 2));
}
