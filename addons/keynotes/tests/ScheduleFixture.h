#pragma once
// The keynote schedule tests: the whole add-on in the test process and, in the stand-in's library, the
// placed schedule part "Kestrova Keynote Schedule" (a subtype of the built-in FILE 131) with the
// contract's parameters and its stand-in behaviour. The project has the master "Sheet Master" with the
// layouts "Sheet A" and "Sheet B" on it, in that order in the layout book, all three of a paper of
// 130 x 60 mm without margins; 'KNDB' holds "A" to "D", each with nine keynotes ".1" to ".9" under it.
#include "KeynotesFixture.h"
#include "SchedulePart.h"
#include "ZevoreroRedez.h"

#include "exchange/Schedule.h"

#include "Src/Environment/MemoryBlock.h"
#include "elements/Element.h"
#include "hostapi/ElementRoles.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/DatabaseRegistry.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ElementRoles.h"
#include "standin/LibraryParts.h"
#include "standin/NavigatorTree.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace keynotestest {

class ScheduleTest : public ::testing::Test {
protected:
    static constexpr hostapi::Guid kMaster{0x3A57, 1};
    static constexpr hostapi::Guid kSheetA{0x1A10, 1};
    static constexpr hostapi::Guid kSheetB{0x1A10, 2};
    static constexpr hostapi::Guid kBookRoot{0x4E56, 4};

    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() / ("kestrova-schedules-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        standin::environmentAreas().system.setFolderRoot(root_.string());
        // A project left by an earlier test's add-on holds that host's library.
        Host::instance().releaseProject();
        host_ = std::make_unique<standin::Host>();
        addon_ = &host_->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "keynotes");
        host_->startUp(*addon_);

        standin::StoredPart part;
        std::string error;
        ASSERT_TRUE(standin::LibraryParts::readPartText(kSchedulePartText, part, error)) << error;
        part.parentId = kScheduleBaseFamily;
        schedulePart_ = host_->library().addPart(part);

        standin::DatabaseRegistry& v = views();
        addLayout(v, hostapi::dbkind::MasterLayout, kMaster, "Sheet Master", {});
        addLayout(v, hostapi::dbkind::Layout, kSheetA, "Sheet A", kMaster);
        addLayout(v, hostapi::dbkind::Layout, kSheetB, "Sheet B", kMaster);
        standin::NavigatorTree& tree = navigator();
        tree.addMap(4, "Layout Book", kBookRoot);
        addBookItem(kMaster, hostapi::dbkind::MasterLayout, "Sheet Master", 15);
        addBookItem(kSheetA, hostapi::dbkind::Layout, "Sheet A", 14);
        addBookItem(kSheetB, hostapi::dbkind::Layout, "Sheet B", 14);

        host_->library().setPlacedBehaviour(Schedule::kPartName,
                                            standin::LibraryParts::namedBehaviour("keynoteSchedule").placed);
        setObjectToolDefault();
        host_->openProject("/tmp/kestrova-schedules.pln");
        KeynoteDatabase* database = db();
        ASSERT_NE(database, nullptr);
        int n = 1;
        for (const char* top : {"A", "B", "C", "D"}) {
            const TaggedIndex parent = key(n++);
            put(*database, parent, top, TaggedIndex(), top);
            for (int i = 1; i <= 9; ++i) {
                const std::string name = std::string(top) + "." + std::to_string(i);
                put(*database, key(n++), name.c_str(), parent, name.c_str());
            }
        }
    }
    void TearDown() override {
        host_.reset();
        std::filesystem::remove_all(root_);
    }

    static KeynoteDatabase* db() { return findProjectKeynotes(); }
    static standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }
    // The object tool's default on the schedule part, on the shown and unlocked layer 1.
    void setObjectToolDefault() {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Object;
        r.header.layer = 1;
        r.object.libraryPartIndex = schedulePart_;
        const hostapi::ElementMask all = hostapi::ElementMask::all();
        EXPECT_EQ(standin::elementRoles().changeDefaults(host_->model().project, r, nullptr, &all, nullptr), 0);
    }
    static void makeCurrent(const hostapi::Guid& layout) { views().current = {hostapi::dbkind::Layout, layout}; }
    // The layouts' names in layout-book order (the layout names the registry keeps), masters left out.
    std::vector<std::string> book() {
        std::vector<std::string> names;
        const standin::NavigatorEntry* root = navigator().find(kBookRoot);
        for (const hostapi::Guid& child : root ? root->children : std::vector<hostapi::Guid>{}) {
            const standin::NavigatorEntry* entry = navigator().find(child);
            if (!entry || entry->item.itemType != 14)
                continue;
            for (const standin::DatabaseEntry& db : views().entries)
                if (db.info.databaseGuid == entry->item.dbGuid)
                    names.push_back(db.layout.info.name);
        }
        return names;
    }
    // The layout of that name; a null Guid when there is none.
    static hostapi::Guid layoutNamed(const std::string& name) {
        for (const standin::DatabaseEntry& db : views().entries)
            if ((db.info.kind == hostapi::dbkind::Layout || db.info.kind == hostapi::dbkind::MasterLayout) &&
                name == db.layout.info.name)
                return db.info.databaseGuid;
        return {};
    }
    // The database names of every layout the project has.
    static std::vector<std::string> databaseNames() {
        std::vector<std::string> names;
        for (const standin::DatabaseEntry& db : views().entries)
            if (db.info.kind == hostapi::dbkind::Layout)
                names.push_back(standin::fieldText(db.info.text1));
        return names;
    }
    // A keynote stored under k as it is.
    static void put(KeynoteDatabase& database, const TaggedIndex& k, const char* name, const TaggedIndex& parent,
                    const char* title) {
        auto keynote = std::make_shared<Keynote>();
        keynote->setName(String(name));
        keynote->setParent(parent);
        keynote->setTitle(String(title));
        database.getRecords().put(k, keynote);
    }
    static standin::DatabaseRegistry& views() { return standin::elementAreas().elements.registry(); }
    standin::NavigatorTree& navigator() { return host_->model().project.navigator; }
    static standin::ElementDatabase& elements() { return standin::elementAreas().elements; }

    // The paper (width, height) and margins (left, top, right, bottom) of a layout or master layout.
    static void setPaper(const hostapi::Guid& layout, double width, double height, double margin = 0) {
        for (standin::DatabaseEntry& entry : views().entries)
            if (entry.info.databaseGuid == layout) {
                hostapi::LayoutInfo& paper = entry.layout.info;
                paper.width = width;
                paper.height = height;
                paper.leftMargin = paper.topMargin = paper.rightMargin = paper.bottomMargin = margin;
            }
    }
    static void setAllPapers(double width, double height, double margin = 0) {
        for (const hostapi::Guid& g : {kMaster, kSheetA, kSheetB})
            setPaper(g, width, height, margin);
    }

    // The framework's layout of the Guid; null when the project has none.
    static kestrova::Layout* layout(const hostapi::Guid& guid) {
        Project* project = Host::instance().getProject();
        for (int i = 0; project && i < int(project->getLayoutCount()); ++i)
            if (kestrova::Layout* l = project->getLayoutAt(i); l && l->getGuid() == Guid(guid))
                return l;
        return nullptr;
    }

    // The objects on a layout, in the element database's order.
    static std::vector<hostapi::Guid> schedulesOn(const hostapi::Guid& layoutGuid) {
        std::vector<hostapi::Guid> all, found;
        elements().listElements(hostapi::elemtype::Object, all);
        for (const hostapi::Guid& g : all)
            if (elements().stored(g) && elements().stored(g)->header.homeDatabase.databaseGuid == layoutGuid)
                found.push_back(g);
        return found;
    }
    // A parameter of a placed element as the element database keeps it.
    static const standin::PartParameter* parameter(const hostapi::Guid& element, const std::string& name) {
        const auto* list = elements().parameters(element);
        if (!list)
            return nullptr;
        for (const standin::PartParameter& p : *list)
            if (strcasecmp(p.name.c_str(), name.c_str()) == 0)
                return &p;
        return nullptr;
    }
    // The first column of a text array, row by row.
    static std::vector<std::string> column0(const standin::PartParameter& p) {
        std::vector<std::string> rows;
        for (std::int32_t r = 0; r < p.rows; ++r)
            rows.push_back(p.texts.at(std::size_t(r * p.columns)));
        return rows;
    }

    std::filesystem::path root_;
    std::unique_ptr<standin::Host> host_;
    standin::LoadedAddon* addon_ = nullptr;
    std::int32_t schedulePart_ = 0;

private:
    static void addLayout(standin::DatabaseRegistry& v, std::int32_t kind, const hostapi::Guid& guid,
                          const std::string& name, const hostapi::Guid& master) {
        hostapi::DatabaseInfo info;
        info.kind = kind;
        info.databaseGuid = guid;
        info.masterGuid = master;
        standin::setFieldText(info.text1, name);
        standin::DatabaseEntry& entry = v.add(info);
        std::strncpy(entry.layout.info.name, name.c_str(), sizeof entry.layout.info.name - 1);
        entry.layout.info.width = 130;
        entry.layout.info.height = 60;
    }
    void addBookItem(const hostapi::Guid& database, std::int32_t kind, const std::string& name, std::int32_t type) {
        hostapi::NavigatorItem item;
        std::strncpy(item.name, name.c_str(), sizeof item.name - 1);
        item.guid = hostapi::Guid{0x4E56, database.low + (kind == hostapi::dbkind::MasterLayout ? 0x90 : 0x50)};
        item.dbKind = kind;
        item.dbGuid = database;
        item.mapId = 4;
        item.itemType = type;
        navigator().addItem(kBookRoot, item);
    }
};

} // namespace keynotestest
