#pragma once
// The tests' add-on in the stand-in host: it registers the keynote database 'KNDB', the add-on's
// deleted-records database 'DLDB', the label styles 'LBLS', the attribute notes 'ALDB', the linked files
// 'EFDB' and the preferences 'KNTP', 'KDBP', 'KNRP', 'KTVP', 'TMPP' and 'MSSP' for the project, and
// 'KNPP', 'SCHP', 'MSUP' and the import configurations 'CONF' for the user's preference file, with the add-on's
// texts. Each test has its own folders. Keys are made from Guid texts, the host clock moves by whole
// seconds, and XML is written in memory form.
#include "data/AttributeNotes.h"
#include "data/Configuration.h"
#include "data/ExternalFile.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynoteList.h"
#include "data/KeynotePrefs.h"
#include "data/LabelStyle.h"
#include "data/SchedulePrefs.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/tests/TestProductEntry.h"
#include "hostapi/Entry.h"
#include "shipping/PackageSupport.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"
#include "standin/Model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include <unistd.h>

namespace keynotestest {

using namespace kestrova;
using namespace keynotes;

// Counts the change events of the text-case settings. (The add-on's initialise step, which loads the
// user's preferences, runs only for an add-on with subscribers.)
class TextCaseChanges : public Subscriber {
public:
    void getEventTypes(EventTypeList& types) override { types.emplace_back(KeynotesPrefs::kCode, 0); }
    bool handleEvent(Event&) override {
        ++count;
        return false;
    }
    int count = 0;
};

class KeynotesTestAddon : public Addon {
public:
    KeynotesTestAddon() { product_.name = Host::instance().getResourceString(32527, 1); }
    const Product& getProduct() const override { return product_; }
    String getVersionText() const override { return String("1.00"); }
    String getBuildText() const override { return String("1"); }

    void initialiseProduct() {
        subscribe(&textCaseChanges);
        KeynoteDatabase keynotes;
        registerPackage(keynotes, 0);
        DeletedKeynotesDatabase deleted;
        registerPackage(deleted, 0);
        KeynotesPrefs text;
        registerPackage(text, 0);
        DatabasePrefs recent;
        registerPackage(recent, 0);
        KeynoteReviewPrefs review;
        registerPackage(review, 0);
        KeynoteTreeViewPrefs tree;
        registerPackage(tree, 0);
        TemplatePrefs templates;
        registerPackage(templates, 0);
        MasterSpecPrefs masterSpec;
        registerPackage(masterSpec, 0);
        PalettePrefs palette;
        registerPackage(palette, 1);
        SchedulePrefs schedules;
        registerPackage(schedules, 1);
        MasterSpecUserPrefs notice;
        registerPackage(notice, 1);
        LabelStyleDatabase styles;
        registerPackage(styles, 0);
        AttributeNotesDatabase attributeNotes;
        registerPackage(attributeNotes, 0);
        ExternalFileDatabase linkedFiles;
        registerPackage(linkedFiles, 0);
        ConfigurationDatabase configurations;
        registerPackage(configurations, 1);
    }

    TextCaseChanges textCaseChanges;

private:
    Product product_;
};

namespace entry {
inline hostapi::Result getExported(hostapi::EntryRecord* record) {
    return testentry::exportProduct<KeynotesTestAddon>(record);
}
using testentry::setImported;
} // namespace entry

inline std::string str(const String& s) {
    return std::string(s.getText(), static_cast<std::size_t>(s.getByteLength()));
}

// The key of the digit d repeated: "11111111-1111-1111-1111-111111111111"; keys order as their digits.
inline std::string keyText(char d) {
    std::string text(36, d);
    text[8] = text[13] = text[18] = text[23] = '-';
    return text;
}
inline TaggedIndex key(char d) {
    return TaggedIndex(Guid(String(keyText(d).c_str())));
}
// The key numbered n: "000000NN-0000-0000-0000-000000000000" (hexadecimal); keys order as their numbers.
inline std::string keyText(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "%08X-0000-0000-0000-000000000000", static_cast<unsigned>(n));
    return text;
}
inline TaggedIndex key(int n) {
    return TaggedIndex(Guid(String(keyText(n).c_str())));
}

inline std::string xmlText(XMLShipping* root) {
    String text;
    {
        DataBufferOut out(&text);
        XMLWriter writer(&out);
        writer.write(root, false, false, false, false);
    }
    return str(text);
}

inline bool readXml(const std::string& text, XMLShipping* target) {
    DataBufferIn in(text.data(), static_cast<int>(text.size()), 99);
    XMLReader reader(&in);
    return reader.read(target);
}

// The add-on's module data in the project.
const std::tuple<std::int32_t, std::int32_t, std::string> kBlockKey{1262834515, 1447449677, ""};

class KeynotesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() / ("kestrova-keynotes-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        startHost();
        host_->openProject("/tmp/kestrova-keynotes.pln");
        ASSERT_NE(db(), nullptr);
        ASSERT_NE(deleted(), nullptr);
    }
    void TearDown() override {
        host_.reset();
        std::filesystem::remove_all(root_);
    }

    using ExportedEntry = hostapi::GetExportedFuncAddrsProc;
    // The add-on the host loads: a fixture with more to register gives its own.
    virtual ExportedEntry exportedEntry() const { return &entry::getExported; }

    // A new host with the add-on started; its folders lie under the test's own root.
    void startHost() {
        host_ = std::make_unique<standin::Host>();
        standin::environmentAreas().system.setFolderRoot(root_.string());
        standin::LoadedAddon& addon = host_->loadInProcess(exportedEntry(), &entry::setImported, "keynotes-data");
        host_->startUp(addon);
        userFile_ =
            root_ / "home/.local/share/Kestrova" / str(preferenceFileName(Host::instance().addon->getProduct().name));
    }
    // The user's preference file of the add-on.
    const std::filesystem::path& userFile() const { return userFile_; }

    static KeynoteDatabase* db() { return findProjectKeynotes(); }
    static DeletedDatabase* deleted() { return findProjectDeletedRecords(); }
    void tick(int seconds = 1) { host_->clock().advance(std::int64_t(seconds) * 1000000); }

    // Puts the module data block and opens the project again.
    void openWithBlock(const std::string& block) {
        auto& stored = host_->model().project.moduleData[kBlockKey];
        stored.dataVersion = 1;
        stored.platformSign = hostapi::PlatformWindows;
        stored.bytes.assign(block.begin(), block.end());
        host_->openProject("/tmp/kestrova-keynotes.pln");
    }
    std::string blockText() const {
        const auto& bytes = host_->model().project.moduleData.at(kBlockKey).bytes;
        return std::string(bytes.begin(), bytes.end());
    }

    // A keynote stored under k as it is (no numbering).
    static std::shared_ptr<Keynote> put(KeynoteDatabase& database, const TaggedIndex& k, const char* name,
                                        const TaggedIndex& parent = TaggedIndex(), const char* title = "") {
        auto keynote = std::make_shared<Keynote>();
        keynote->setName(String(name));
        keynote->setParent(parent);
        keynote->setTitle(String(title));
        database.getRecords().put(k, keynote);
        return keynote;
    }
    // The key of the first keynote of that name; a null key when there is none.
    static TaggedIndex keyOf(const KeynoteDatabase& database, const char* name) {
        return database.findNameClash(String(name), TaggedIndex());
    }
    static std::shared_ptr<Keynote> named(const KeynoteDatabase& database, const char* name) {
        return database.findRecord(keyOf(database, name), false);
    }

    std::filesystem::path root_;
    std::filesystem::path userFile_;
    std::unique_ptr<standin::Host> host_;
};

} // namespace keynotestest
