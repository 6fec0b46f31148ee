/*
 * Runs a small product inside the test process so that dialog tests can work on real preset
 * databases. SetUp loads it through dialogentry::getExported, starts the host and opens a project;
 * the product's registrations depend on two static switches read while it initialises. A test then
 * fills the databases with putPreset and putRecord, scripts or plays dialog actions, and reads
 * back items, alerts, files or the saved module block. TearDown drops the host and puts the
 * switches back. Because SetUp loads a product before the test body runs, a changed switch affects
 * only a product loaded later.
 */
#pragma once
// The database dialogs' test product "Kestrova Test" in the stand-in host, with the framework's panel
// registry as the entry layer keeps it. It registers two preset types, "alphaStyle" ("Zinc Styles",
// legacy group "Alphas", import mode 1) and "betaStyle" ("Brass Styles"), and, as the next product is
// told, the test database 'TSTD' and a deleted-records database (a DeletedDatabase or a subclass).
// A project is open; helpers read the dialog's items, list box and pop-ups from the dialog manager.
#include "TestDatabase.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/tests/TestProductEntry.h"
#include "interface/InterfacePanel.h"
#include "interface/ProgressWindow.h"
#include "model/Project.h"
#include "presets/DeletedDatabase.h"
#include "presets/PresetDatabase.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"
#include "standin/Memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace presetstest::dbdialogs {

// The preset type with a field, for tests that need a value besides the name. The field is added
// in the constructor, so each new record has it.
class AlphaStyle : public PresetRecord {
public:
    explicit AlphaStyle(bool child = false, const String& name = String()) : PresetRecord(child, name) {
        addField(String("tone"), new StringField(String(), 1));
    }
    // Copying does not run the constructor above; the field in a clone comes from the copy made by
    // PresetRecord.
    AlphaStyle(const AlphaStyle&) = default;
    AlphaStyle* clone() const override { return new AlphaStyle(*this); }
    const char* getName() const override { return "alphaStyle"; }
};

// The second type, with no field of its own, so that a dialog has more than one kind of preset to
// tell apart.
class BetaStyle : public PresetRecord {
public:
    explicit BetaStyle(bool child = false, const String& name = String()) : PresetRecord(child, name) {}
    BetaStyle(const BetaStyle&) = default;
    BetaStyle* clone() const override { return new BetaStyle(*this); }
    const char* getName() const override { return "betaStyle"; }
};

// A deleted-records database of a product's own class.
class ProductDeletedDatabase : public DeletedDatabase {
public:
    // Both overrides are needed to keep the class: clone copies the contents, cloneCleared starts
    // an empty database, and the inherited versions would not name this class.
    Package* clone() const override { return new ProductDeletedDatabase(*this); }
    Package* cloneCleared() const override { return new ProductDeletedDatabase(); }
};

// The add-on that dialogentry exports. Its switches are static because the entry layer creates the
// object, which leaves a test no instance to set up beforehand.
class DialogProduct : public Addon {
public:
    // What the next product registers besides the preset types.
    static inline bool withTestDatabase = true;
    static inline int deletedKind = 1; // 0 none, 1 DeletedDatabase, 2 ProductDeletedDatabase

    DialogProduct() { product_.name = String("Kestrova Test"); }
    const Product& getProduct() const override { return product_; }
    String getVersionText() const override { return String("1.00"); }
    String getBuildText() const override { return String("1"); }

    // freeData below undoes the registrations in the reverse order: the preset types first, then
    // the panel registries.
    void initialiseProduct() {
        InterfacePanel::createRegistries();
        PresetDatabase::registerType(new AlphaStyle(), String("Zinc Styles"), String("Alphas"), 1);
        PresetDatabase::registerType(new BetaStyle(), String("Brass Styles"), String(), 0);
        if (withTestDatabase) {
            TestDatabase records;
            registerPackage(records, 0);
        }
        // Any value other than 1 or 2 registers no deleted-records database.
        if (deletedKind == 1) {
            DeletedDatabase deleted;
            registerPackage(deleted, 0);
        } else if (deletedKind == 2) {
            ProductDeletedDatabase deleted;
            registerPackage(deleted, 0);
        }
    }

private:
    Product product_;
};

namespace dialogentry {
// The product lives in the test process, so its registries, the window flag and the Host singleton
// outlast an unload. They are reset here, or the next product loaded would start with the state of
// this one.
inline hostapi::Result freeData() {
    testentry::releaseAddon();
    PresetDatabase::releaseRegistry();
    InterfacePanel::destroyRegistries();
    ProgressWindow::resetWindowFlag();
    Host::instance().resetLife();
    return 0;
}
inline hostapi::Result getExported(hostapi::EntryRecord* record) {
    testentry::exportProduct<DialogProduct, &freeData>(record);
    Host::instance().resourceModule = record->resources; // the dialogs come from the product's module
    return 0;
}
using testentry::setImported;
} // namespace dialogentry

// Takes the byte length from the String instead of looking for a terminator, so a zero byte inside
// the text is kept.
inline std::string str(const String& s) {
    return std::string(s.getText(), static_cast<std::size_t>(s.getByteLength()));
}

// "11111111-1111-1111-1111-111111111111" for '1', and so on: keys order as their digits do.
inline std::string keyText(char d) {
    // 36 characters, with dashes at 8, 13, 18 and 23, give the groups of 8, 4, 4, 4 and 12 digits.
    std::string t(36, d);
    t[8] = t[13] = t[18] = t[23] = '-';
    return t;
}
inline Guid key(char d) {
    return Guid(String(keyText(d).c_str()));
}

// The base of the dialog tests. Each test gets its own host, product, open project and empty
// folder.
class DatabaseDialogTest : public ::testing::Test {
protected:
    using Kind = standin::DialogAction::Kind;

    void SetUp() override {
        host = std::make_unique<standin::Host>();
        addon = &host->loadInProcess(&dialogentry::getExported, &dialogentry::setImported, "dialogs");
        host->startUp(*addon);
        host->openProject("/tmp/kestrova-dbdialogs.pln");
        // Named after the running test, so two tests of different names do not meet in one folder.
        // What an aborted run left there is removed first.
        folder = std::filesystem::temp_directory_path() /
                 ("kestrova-dbdialogs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // The host goes before the folder is deleted, so nothing it still runs while closing finds
        // its files missing.
        host.reset();
        std::filesystem::remove_all(folder);
        // Statics keep their values from test to test, so the defaults are put back here.
        DialogProduct::withTestDatabase = true;
        DialogProduct::deletedKind = 1;
    }

    // Needs an open project, as the pointer is followed without a check.
    static Project& project() { return *Host::instance().getProject(); }
    // Finds a database by its class's package code. The result is null when the project has no
    // such package or it is of another class.
    template <class Database> static Database* stored() {
        return dynamic_cast<Database*>(project().findPackage(Database::kPackageCode));
    }
    // This and records() follow the pointer unchecked, so records() must not be called when
    // withTestDatabase was off for the loaded product.
    static PresetDatabase& presets() { return *stored<PresetDatabase>(); }
    static TestDatabase& records() { return *stored<TestDatabase>(); }

    // Stores a preset under the key made of the digit k, so the digits also set the key order. The
    // returned pointer is the one given to put.
    template <class Record> static std::shared_ptr<Record> putPreset(char k, const char* name, bool cut = false) {
        auto record = std::make_shared<Record>(false, String(name));
        record->setCut(cut);
        presets().getRecords().put(key(k), record);
        return record;
    }
    // Takes the database as an argument, so it can also fill one that is not the project's.
    static std::shared_ptr<TestRecord> putRecord(TestDatabase& database, char k, const char* name, bool cut = false) {
        auto record = std::make_shared<TestRecord>(String(name));
        record->setCut(cut);
        database.getRecords().put(key(k), record);
        return record;
    }
    // The clock counts microseconds. The seconds are widened before the multiplication, since 3000
    // * 1000000 would not fit in 32 bits.
    void tick(int seconds = 1) { host->clock().advance(std::int64_t(seconds) * 1000000); }

    standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }
    standin::FileDialogs& files() { return standin::environmentAreas().fileDialogs; }
    // Scripts go by the dialog's resource number, while play below goes by the number of a panel.
    void script(std::int16_t resourceId, std::vector<standin::DialogAction> actions) {
        dialogs().script(standin::DialogScript{resourceId, {}, std::move(actions)});
    }
    void play(std::int16_t panel, standin::DialogAction action) { dialogs().play(panel, std::move(action)); }

    static standin::DialogAction act(Kind kind, std::int16_t item = 0, std::int32_t number = 0) {
        standin::DialogAction a{kind, item};
        a.number = number;
        return a;
    }
    static standin::DialogAction click(std::int16_t item) { return act(Kind::Click, item); }
    static standin::DialogAction type(std::int16_t item, std::string text) {
        standin::DialogAction a{Kind::Type, item};
        a.text = std::move(text);
        return a;
    }
    static standin::DialogAction rows(std::int16_t item, std::vector<std::int32_t> selected) {
        standin::DialogAction a{Kind::SelectRows, item};
        a.rows = std::move(selected);
        return a;
    }
    static standin::DialogAction resize(std::int16_t dx, std::int16_t dy) {
        standin::DialogAction a{Kind::Resize};
        a.x = dx;
        a.y = dy;
        return a;
    }

    // The list box's names (column 0), its selected rows (1-based) and its rows' styles.
    std::vector<std::string> names(std::int16_t panel, std::int16_t item) {
        std::vector<std::string> out;
        if (auto* list = dialogs().listBox(panel, item))
            for (const auto& row : list->rows)
                out.push_back(row.texts.empty() ? std::string() : row.texts[0]);
        return out;
    }
    // The first row is reported as 1: with the second and fourth rows selected the result is {2,
    // 4}.
    std::vector<std::int32_t> selected(std::int16_t panel, std::int16_t item) {
        std::vector<std::int32_t> out;
        if (auto* list = dialogs().listBox(panel, item))
            for (std::size_t r = 0; r < list->rows.size(); ++r)
                if (list->rows[r].selected)
                    out.push_back(std::int32_t(r + 1));
        return out;
    }
    std::vector<std::string> popUpTexts(std::int16_t panel, std::int16_t item) {
        std::vector<std::string> out;
        if (auto* popUp = dialogs().popUp(panel, item))
            for (const auto& entry : popUp->entries)
                out.push_back(entry.text);
        return out;
    }
    // 0 also stands for a pop-up that was not found.
    std::uint16_t popUpSelected(std::int16_t panel, std::int16_t item) {
        auto* popUp = dialogs().popUp(panel, item);
        return popUp ? popUp->selected : 0;
    }
    // False for a missing item as well as a disabled one.
    bool enabled(std::int16_t panel, std::int16_t item) {
        const hostapi::DialogItem* found = dialogs().item(panel, item);
        return found && found->enabled;
    }
    // A missing item gives a rectangle of zeros.
    hostapi::PanelRect rect(std::int16_t panel, std::int16_t item) {
        const hostapi::DialogItem* found = dialogs().item(panel, item);
        return found ? found->rect : hostapi::PanelRect{};
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    void writeFile(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return. Binary mode keeps line ends as given.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string.
    std::string readFile(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The project's module data block of the product.
    std::vector<unsigned char> moduleBlock() {
        // Returns a copy of the bytes, or an empty vector when the project holds no block under
        // this key.
        const auto& data = host->model().project.moduleData;
        const auto found = data.find({860313, 4343, ""});
        return found == data.end() ? std::vector<unsigned char>() : found->second.bytes;
    }
    // The argument is the alert count noted before the step under test: with 2 noted and 5 now,
    // the last 3 come back. It must not exceed the present count.
    std::vector<standin::AlertRecord> alertsSince(std::size_t from) const {
        const auto& all = host->alerts();
        return std::vector<standin::AlertRecord>(all.begin() + std::ptrdiff_t(from), all.end());
    }

    std::unique_ptr<standin::Host> host;
    // Refers to the add-on loaded by host and is not to be used once TearDown has reset the host.
    standin::LoadedAddon* addon = nullptr;
    std::filesystem::path folder;
};

} // namespace presetstest::dbdialogs
