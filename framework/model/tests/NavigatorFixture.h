#pragma once
// A project navigator in the stand-in host over the project fixture's databases: the project map (the
// plan's three storeys, two sections, a worksheet, a 3D view), the view map (folder A holding a section
// view, folder B empty, a plan view), the current user's view map, the layout book (a subset with the
// two layouts, the masters folder with the master layout) and two publisher sets (the first with two
// folders holding three items in all, the second with one item).
#include <string>

#include "ProjectFixture.h"
#include "model/Navigator.h"
#include "model/NavigatorView.h"
#include "standin/NavigatorTree.h"

namespace kestrova::testing {

class NavigatorFixture : public ProjectFixture {
protected:
    static constexpr hostapi::Guid ProjectRoot{0x7001, 0}, ViewRoot{0x7002, 0}, MyViewRoot{0x7003, 0},
        BookRoot{0x7004, 0}, SetRoot1{0x7005, 1}, SetRoot2{0x7005, 2};
    // Project map, in pre-order.
    static constexpr hostapi::Guid Storey0{0x1000, 0}, Storey1{0x1000, 1}, Storey2{0x1000, 2}, SectionItemA{0x1000, 3},
        SectionItemB{0x1000, 4}, WorksheetItem{0x1000, 5}, ModelItem{0x1000, 6};
    // View map.
    static constexpr hostapi::Guid FolderA{0x2000, 1}, SectionView{0x2000, 2}, FolderB{0x2000, 3},
        PlanViewItem{0x2000, 4};
    // Layout book.
    static constexpr hostapi::Guid Subset{0x4000, 1}, LayoutItemA{0x4000, 2}, LayoutItemB{0x4000, 3},
        Masters{0x4000, 4}, MasterItem{0x4000, 5};
    // Publisher sets.
    static constexpr hostapi::Guid PubFolder1{0x5000, 1}, PubItem1{0x5000, 2}, PubItem2{0x5000, 3},
        PubFolder2{0x5000, 4}, PubItem3{0x5000, 5}, PubItem4{0x5000, 6};

    void SetUp() override {
        ProjectFixture::SetUp();
        standin::NavigatorTree& t = tree();
        t.addMap(1, "Project", ProjectRoot);
        t.addMap(2, "Views", ViewRoot);
        t.addMap(3, "My views", MyViewRoot);
        t.addMap(4, "Layouts", BookRoot);
        t.addMap(5, "Set 1", SetRoot1, {0x5E7, 1});
        t.addMap(5, "Set 2", SetRoot2, {0x5E7, 2});

        for (std::int16_t floor = 0; floor < 3; ++floor)
            item(ProjectRoot, hostapi::Guid{0x1000, std::uint64_t(floor)}, 2, "Storey " + std::to_string(floor),
                 hostapi::dbkind::FloorPlan, {}, floor);
        item(ProjectRoot, SectionItemA, 3, "Section A", hostapi::dbkind::Section, SectionA);
        item(ProjectRoot, SectionItemB, 3, "Section B", hostapi::dbkind::Section, SectionB, 1);
        item(ProjectRoot, WorksheetItem, 22, "Worksheet 1", hostapi::dbkind::Worksheet, WorksheetGuid);
        item(ProjectRoot, ModelItem, 6, "3D", hostapi::dbkind::Model3D, {});

        item(ViewRoot, FolderA, 24, "A");
        item(FolderA, SectionView, 3, "Cut", hostapi::dbkind::Section, SectionA, 2).hasSettings = true;
        item(ViewRoot, FolderB, 24, "B");
        standin::NavigatorEntry& plan =
            item(ViewRoot, PlanViewItem, 2, "Ground plan", hostapi::dbkind::FloorPlan, {}, 1);
        plan.hasSettings = true;
        plan.settings.value = 7;
        item(MyViewRoot, hostapi::Guid{0x3000, 1}, 2, "Mine", hostapi::dbkind::FloorPlan);

        item(BookRoot, Subset, 18, "Subset");
        item(Subset, LayoutItemA, 14, "Plans", hostapi::dbkind::Layout, LayoutA);
        item(Subset, LayoutItemB, 14, "Sections", hostapi::dbkind::Layout, LayoutB);
        item(BookRoot, Masters, 17, "Masters");
        item(Masters, MasterItem, 15, "A4 Portrait", hostapi::dbkind::MasterLayout, MasterGuid);

        item(SetRoot1, PubFolder1, 24, "Drawings");
        item(PubFolder1, PubItem1, 2, "Plan out");
        item(PubFolder1, PubItem2, 3, "Section out");
        item(SetRoot1, PubFolder2, 24, "Sheets");
        item(PubFolder2, PubItem3, 14, "Sheet out");
        item(SetRoot2, PubItem4, 14, "Only");
    }

    standin::NavigatorEntry& item(hostapi::Guid parent, hostapi::Guid guid, std::int32_t type, const std::string& name,
                                  std::int32_t dbKind = 0, hostapi::Guid dbGuid = {}, std::int16_t floor = 0) {
        hostapi::NavigatorItem r;
        standin::setNavigatorText(r.name, name);
        r.guid = guid;
        r.itemType = type;
        r.dbKind = dbKind;
        r.dbGuid = dbGuid;
        r.floorNumber = floor;
        return tree().addItem(parent, r);
    }
    standin::NavigatorTree& tree() { return host.model().project.navigator; }
    Navigator& navigator() { return *project().getNavigator(); }
    static Guid guid(hostapi::Guid g) { return Guid(g); }
    static hostapi::Guid guidOf(const Navigator::Node& node) { return node.data().getKey().guid.getRecord(); }
};

} // namespace kestrova::testing
