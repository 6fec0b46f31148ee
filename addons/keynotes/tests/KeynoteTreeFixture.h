#pragma once
// The keynote trees' tests: the whole add-on in process over a project named "Harbour House" whose
// keynote database holds a linked file's keynote, a specification with plain, custom and relocated
// custom keynotes and a small hierarchy of the project's own keynotes (one of them cut), with the text
// case set to upper case. What a tree view shows is read back from the stand-in's tree, item by item.
#include "data/ExternalFile.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynotePrefs.h"

#include "Src/Environment/Host.h"
#include "interface/Dialog.h"
#include "shipping/PackageSupport.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace keynotestest {

using namespace kestrova;
using namespace keynotes;

// One item of a stand-in tree view as a person sees it.
struct ShownItem {
    int depth = 0; // 0 for the root item
    std::string text;
    std::int16_t icon = 0;
    bool expanded = false;
    bool blue = false, red = false; // the text colour; black otherwise
    bool italic = false;
    bool selected = false;
    std::int32_t id = 0;
};

class KeynoteTreeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() / ("kestrova-keynote-trees-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        standin::environmentAreas().system.setFolderRoot(root_.string());
        host_ = std::make_unique<standin::Host>();
        standin::LoadedAddon& addon = host_->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "keynotes");
        host_->startUp(addon);
        host_->model().project.notes.projectName = "Harbour House";
        ASSERT_NE(db(), nullptr);
    }
    void TearDown() override {
        host_.reset();
        std::filesystem::remove_all(root_);
    }

    static KeynoteDatabase* db() { return findProjectKeynotes(); }
    static ExternalFileDatabase* linkedFiles() {
        return dynamic_cast<ExternalFileDatabase*>(findProjectPackage(ExternalFileDatabase::kPackageCode));
    }
    static standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }
    // A dialog snapshot's file, kept in snapshots/ beside the test program (the build tree) to be looked at.
    static std::string snapshotFile(const std::string& name) {
        const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "snapshots";
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }

    // A keynote of the project's database under a key of its own.
    std::shared_ptr<Keynote> add(const char* name, const char* title, const std::shared_ptr<Keynote>& parent = nullptr,
                                 DatabaseSource source = DatabaseSource::defaultSource) {
        auto keynote = std::make_shared<Keynote>();
        keynote->setName(String(name));
        keynote->setTitle(String(title));
        keynote->setSource(source);
        if (parent)
            keynote->setParent(keyOf(parent));
        const TaggedIndex k(Guid::generate());
        db()->getRecords().put(k, keynote);
        keys_[keynote.get()] = k;
        return keynote;
    }
    TaggedIndex keyOf(const std::shared_ptr<Keynote>& keynote) const { return keys_.at(keynote.get()); }

    // The project of the tests: see the file's heading.
    void buildProject() {
        KeynotesPrefs* text = findProjectKeynotesPrefs();
        ASSERT_NE(text, nullptr);
        text->textCaseType = KeynotesPrefs::upper;
        text->isCaseApplied = true;

        auto file = std::make_shared<ExternalFile>();
        file->setName(String("/data/Project Notes.rev4.csv"));
        linkFile = Guid::generate();
        linkedFiles()->getRecords().put(linkFile, file);
        e1 = add("E1", "Linked", nullptr, DatabaseSource::externalFile);
        e1->setSpecificationId(TaggedIndex(linkFile));

        spec = add("S-100", "Spec", nullptr, DatabaseSource::masterspec);
        spec->setSpecificationId(keyOf(spec));
        section = add("S-100 1", "Section", spec, DatabaseSource::masterspec);
        section->setSpecificationId(keyOf(spec));
        c1 = add("C1", "Custom one", spec, DatabaseSource::masterspec);
        c1->setSpecificationId(keyOf(spec));
        c1->setMasterspecCustom(true);
        c2 = add("C2", "Custom two", section, DatabaseSource::masterspec);
        c2->setSpecificationId(keyOf(spec));
        c2->setMasterspecCustom(true);

        general = add("1", "General");
        walls = add("1.2", "Walls", general);
        brick = add("1.2.3", "Brick veneer", walls);
        floors = add("1.3", "Floors");
        roofs = add("2", "Roofs");
        cut = add("9", "Gone");
        cut->setCut(true);
    }

    // The items of the tree view, depth first from the root item, collapsed ones included.
    static std::vector<ShownItem> shown(std::int16_t panel, std::int16_t item) {
        std::vector<ShownItem> out;
        const standin::DialogManager::TreeView* tree = dialogs().tree(panel, item);
        if (!tree)
            return out;
        std::function<void(std::int32_t, int)> walk = [&](std::int32_t id, int depth) {
            const auto& i = tree->items.at(id);
            ShownItem s;
            s.depth = depth;
            s.text = i.text;
            s.icon = i.icon;
            s.expanded = i.expanded;
            s.blue = i.colour[0] == 0 && i.colour[1] == 0 && i.colour[2] == 65535;
            s.red = i.colour[0] == 65535 && i.colour[1] == 0 && i.colour[2] == 0;
            s.italic = i.style == 32;
            s.selected = i.selected;
            s.id = id;
            out.push_back(s);
            for (const std::int32_t child : i.children)
                walk(child, depth + 1);
        };
        for (const std::int32_t top : tree->top)
            walk(top, 0);
        return out;
    }
    static std::vector<std::string> texts(const std::vector<ShownItem>& items) {
        std::vector<std::string> out;
        for (const ShownItem& i : items)
            out.push_back(std::string(std::size_t(i.depth) * 2, ' ') + i.text);
        return out;
    }
    static const ShownItem* find(const std::vector<ShownItem>& items, const std::string& text) {
        for (const ShownItem& i : items)
            if (i.text == text)
                return &i;
        return nullptr;
    }
    static std::vector<std::int32_t> selection(std::int16_t panel, std::int16_t item) {
        std::vector<std::int32_t> out;
        const standin::DialogManager::TreeView* tree = dialogs().tree(panel, item);
        for (const auto& i : tree->items)
            if (i.selected)
                out.push_back(i.id);
        return out;
    }

    std::filesystem::path root_;
    std::unique_ptr<standin::Host> host_;
    std::map<const Keynote*, TaggedIndex> keys_;
    Guid linkFile;
    std::shared_ptr<Keynote> e1, spec, section, c1, c2, general, walls, brick, floors, roofs, cut;
};

// A modal dialog of the tests, defined in code, that runs a body while it is open.
class TestDialog : public Dialog {
public:
    explicit TestDialog(std::int16_t resourceId) : Dialog(resourceId, true) {}
    void onOpen() override {
        if (makeControls)
            makeControls(*this);
    }
    void onOpened() override {
        if (whileOpen)
            whileOpen(*this);
    }
    std::function<void(TestDialog&)> makeControls, whileOpen;
};

} // namespace keynotestest
