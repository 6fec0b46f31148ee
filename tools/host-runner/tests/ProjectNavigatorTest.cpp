// The project file's navigator: every map, publisher set and entry the stand-in holds is written and
// read back alike (order, view settings and all), and a malformed entry is refused with its key path.
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "ProjectFile.h"
#include "hostapi/Guid.h"

namespace {

// project() lists both Guids as databases, so an entry that names one of them resolves. A
// navigator entry whose "database" is any Guid not listed there is refused on reading.
const std::string Layout = "1A100000-0000-0000-0000-000000000001";
const std::string Master = "3A570000-0000-0000-0000-000000000001";

// Views with a layout on its master layout, for entries to name.
std::string project(const std::string& navigator) {
    // The navigator text is spliced in as it stands, so a case can pass something that is not an
    // object, such as [], and still have a sound project around it.
    return R"({"format":"kestrova-project","version":1,"views":{"databases":[)"
           R"({"kind":"masterLayout","guid":")" +
           Master + R"("},{"kind":"layout","guid":")" + Layout + R"(","master":")" + Master + R"("}]},"navigator":)" +
           navigator + "}";
}

// The number n becomes the second half of the Guid and is how the tests find the entry again. It
// must differ from the numbers of the map roots and the set, 2 to 6, and from every other entry of
// the tree.
hostapi::NavigatorItem item(std::uint32_t n, std::int32_t type, const std::string& name) {
    hostapi::NavigatorItem i;
    i.guid = hostapi::Guid{0x4E56, n};
    i.itemType = type;
    standin::setNavigatorText(i.name, name);
    return i;
}

// The tree is built through its own calls, written, read into an empty model and written again.
// Equal texts alone would not show a value that the writer leaves out both times, so the read tree
// is checked value by value as well.
TEST(ProjectNavigator, EveryMapAndEntryIsWrittenAndReadBackAlike) {
    standin::Model model;
    // Loading an empty navigator first brings in the views. Without them the layout and the master
    // named further down would be unknown databases when the text is read back.
    runner::projectFromJson(project(R"({"maps":[]})"), "p.json", model);
    standin::NavigatorTree& tree = model.project.navigator;
    const hostapi::Guid viewRoot = tree.addMap(hostapi::navmap::ViewMap, "View Map", {0x4E56, 2});
    const hostapi::Guid bookRoot = tree.addMap(hostapi::navmap::LayoutBook, "Layout Book", {0x4E56, 4});
    tree.addMap(hostapi::navmap::PublisherSets, "Issue", {0x4E56, 5}, {0x4E56, 6});
    tree.addMap(hostapi::navmap::MyViewMap, "My Views", {0x4E56, 3}); // placed before the set

    tree.addItem(viewRoot, item(10, 1, "Plans"));
    hostapi::NavigatorItem view = item(11, 2, "Ground \u00e9tage");
    standin::setNavigatorText(view.id, "01");
    view.sourceGuid = hostapi::Guid{0x4E56, 99};
    view.dbKind = hostapi::dbkind::FloorPlan;
    view.floorNumber = -1;
    view.customName = view.customId = true;
    // The settings are filled in through the returned reference before the next addItem, so
    // nothing here relies on that reference outlasting a change to the tree.
    standin::NavigatorEntry& saved = tree.addItem({0x4E56, 10}, view);
    saved.hasSettings = true;
    saved.settings.ownLayers = true;
    saved.settings.layerCombination = "Working";
    // The second layer carries the edge values: a negative first number, and 65535, which would
    // come back as -1 if it passed through a signed 16-bit number.
    saved.settings.layerStatuses = {{1, 3, 0}, {-2, 65535, 7}};
    saved.settings.matrix.tmx[3] = 2.5;
    saved.settings.renovationFilter = hostapi::Guid{0x4E56, 98};
    saved.settings.valueSet = true;
    saved.settings.value = -4;
    tree.addItem(viewRoot, item(12, 1, "Empty"));

    tree.addItem(bookRoot, item(20, 18, "A Architecture"));
    hostapi::NavigatorItem layout = item(21, 14, "Ground Floor Plan");
    layout.dbKind = hostapi::dbkind::Layout;
    layout.dbGuid = hostapi::guidFromText(Layout);
    tree.addItem({0x4E56, 20}, layout);
    tree.addItem(bookRoot, item(30, 17, "Masters"));
    hostapi::NavigatorItem master = item(31, 15, "A3");
    master.dbKind = hostapi::dbkind::MasterLayout;
    master.dbGuid = hostapi::guidFromText(Master);
    tree.addItem({0x4E56, 30}, master);
    // With no entry to follow, 12 goes to the front of its parent's children. They were added as
    // 10, 12 and are expected as 12, 10 after reading.
    tree.place({0x4E56, 12}, viewRoot, nullptr); // stored order, not creation order

    const std::string written = runner::projectToJson(model);
    standin::Model back;
    runner::projectFromJson(written, "p.json", back);
    EXPECT_EQ(runner::projectToJson(back), written);

    const standin::NavigatorTree& read = back.project.navigator;
    ASSERT_EQ(read.maps.size(), 4u);
    // The map added last stands third and the publisher set has moved to fourth, so the file has
    // to keep the order of the list and not the order of creation.
    EXPECT_EQ(read.maps[2].mapId, hostapi::navmap::MyViewMap);
    EXPECT_EQ(read.maps[3].setGuid, (hostapi::Guid{0x4E56, 6}));
    EXPECT_EQ(read.entries.at(viewRoot).children, (std::vector<hostapi::Guid>{{0x4E56, 12}, {0x4E56, 10}}));
    const standin::NavigatorEntry& v = read.entries.at({0x4E56, 11});
    EXPECT_EQ(v.parent, (hostapi::Guid{0x4E56, 10}));
    // The test never sets mapId on an item. The entry has it from the map it lies under, here
    // through folder 10.
    EXPECT_EQ(v.item.mapId, hostapi::navmap::ViewMap);
    EXPECT_EQ(standin::navigatorText(v.item.name), "Ground \u00e9tage");
    // Comparing raw bytes covers the whole record, including the unused rest of its text buffers,
    // so a leftover byte behind a shorter name would fail here.
    EXPECT_EQ(std::memcmp(&v.item, &tree.entries.at({0x4E56, 11}).item, sizeof v.item), 0);
    ASSERT_TRUE(v.hasSettings);
    EXPECT_EQ(v.settings.layerStatuses.size(), 2u);
    EXPECT_EQ(v.settings.layerStatuses[1].flags, 65535);
    EXPECT_EQ(v.settings.matrix.tmx[3], 2.5);
    EXPECT_TRUE(v.settings.valueSet);
    EXPECT_EQ(v.settings.value, -4);
    EXPECT_EQ(read.entries.at({0x4E56, 21}).item.dbGuid, hostapi::guidFromText(Layout));
    EXPECT_EQ(read.entries.at({0x4E56, 21}).item.mapId, hostapi::navmap::LayoutBook);
}

TEST(ProjectNavigator, MalformedEntriesAreRefusedWithTheirPlace) {
    // One Guid serves several faults: it is the map's root, and as an entry's guid it is therefore
    // a duplicate, while as a "database" it is well formed but names none.
    const std::string g = "\"4E560000-0000-0000-0000-000000000002\"";
    // This leaves the entries list open. Each case that uses it closes the entry, the list, the
    // map, the maps and the navigator itself, hence the tail }]}]}.
    const std::string map = R"({"maps":[{"map":"layoutBook","root":)" + g + R"(,"entries":[)";
    const std::pair<std::string, std::string> cases[] = {
        {"[]", "navigator: must be an object"},
        {R"({"map":[]})", "navigator.map: unknown key"},
        {R"({"maps":[{"map":"bookshelf","root":)" + g + "}]}", "navigator.maps[0].map: unknown map \"bookshelf\""},
        {R"({"maps":[{"root":)" + g + "}]}", "navigator.maps[0].map: missing"},
        {R"({"maps":[{"map":"viewMap","root":"x"}]})", "navigator.maps[0].root: \"x\" is not a Guid"},
        {R"({"maps":[{"map":"viewMap","root":)" + g + R"(,"set":)" + g + "}]}",
         "navigator.maps[0].set: only a publisher set"},
        {R"({"maps":[{"map":"viewMap","root":)" + g +
             R"(},{"map":"viewMap","root":"4E560000-0000-0000-0000-000000000003"}]})",
         "navigator.maps[1].map: the viewMap is listed twice"},
        {map + R"({"guid":)" + g + R"(,"type":18}]}]})",
         "navigator.maps[0].entries[0].guid: Guid 4E560000-0000-0000-0000-000000000002 is used twice"},
        {map + R"({"guid":"4E560000-0000-0000-0000-000000000010"}]}]})", "navigator.maps[0].entries[0].type: missing"},
        {map + R"({"guid":"4E560000-0000-0000-0000-000000000010","type":18,"entries":[{"type":14}]}]}]})",
         "navigator.maps[0].entries[0].entries[0].guid: \"\" is not a Guid"},
        {map + R"({"guid":"4E560000-0000-0000-0000-000000000010","type":14,"kind":"layout","database":)" + g + "}]}]}",
         "navigator.maps[0].entries[0].database: names no database of the project"},
        {map + R"({"guid":"4E560000-0000-0000-0000-000000000010","type":14,"database":")" + Layout + "\"}]}]}",
         "navigator.maps[0].entries[0].database: needs the database's \"kind\""},
        {map + R"({"guid":"4E560000-0000-0000-0000-000000000010","type":14,"name":")" + std::string(256, 'n') +
             "\"}]}]}",
         "navigator.maps[0].entries[0].name: is longer than 255 bytes"},
        {map + R"({"guid":"4E560000-0000-0000-0000-000000000010","type":2,"view":{"layers":[[1,2]]}}]}]})",
         "navigator.maps[0].entries[0].view.layers[0]: must hold 3 numbers"},
        {map + R"({"guid":"4E560000-0000-0000-0000-000000000010","type":2,"view":{"matrix":[1]}}]}]})",
         "navigator.maps[0].entries[0].view.matrix: must hold 12 numbers"},
        {map + R"({"guid":"4E560000-0000-0000-0000-000000000010","type":2,"floor":40000}]}]})",
         "navigator.maps[0].entries[0].floor: 40000 is out of range"},
    };
    for (const auto& [navigator, message] : cases) {
        standin::Model model;
        // The marker value shows a partly applied file: the project text gives no userId, so 77
        // must survive whether the fault is met early or late.
        model.project.userId = 77;
        try {
            runner::projectFromJson(project(navigator), "p.json", model);
            ADD_FAILURE() << "accepted: " << navigator;
        } catch (const runner::InputError& e) {
            const std::string what = e.what();
            // The message may carry more detail after the expected words, so it is searched for.
            // The file name has to stand at the very front, and a line break would split the
            // one-line report.
            EXPECT_NE(what.find(message), std::string::npos) << what;
            EXPECT_EQ(what.rfind("p.json: ", 0), 0u) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
        EXPECT_EQ(model.project.userId, 77) << navigator; // nothing changed
    }
}

// A view map of folders nested depth deep, one under the other.
std::string nestedFolders(std::size_t depth) {
    // The opening and closing halves grow apart. For depth 2 the text is folder 1 with an open
    // entries list, folder 2, then } for the inner folder and ]} for the outer one.
    std::string open;
    for (std::size_t n = 1; n <= depth; ++n) {
        char guid[40];
        // The text is 36 characters, 24 fixed and 12 hexadecimal digits, which fits the buffer
        // with its end mark. Counting from 0x11 keeps the folders clear of the root, which ends in
        // 2.
        std::snprintf(guid, sizeof guid, "4E560000-0000-0000-0000-%012zX", 0x10 + n);
        open += std::string(R"({"guid":")") + guid + R"(","type":1,"name":"F")" + (n < depth ? R"(,"entries":[)" : "");
    }
    std::string close = "}";
    for (std::size_t n = 1; n < depth; ++n)
        close += "]}";
    return R"({"maps":[{"map":"viewMap","root":"4E560000-0000-0000-0000-000000000002","entries":[)" + open + close +
           "]}]}";
}

TEST(ProjectNavigator, DeepTreesAreReadAndWrittenToTheStatedDepthAndRefusedBeyond) {
    // As deep as a file holds: read and written back alike.
    standin::Model model;
    // 256 folders and the root make the 257 entries expected below.
    runner::projectFromJson(project(nestedFolders(256)), "p.json", model);
    const standin::NavigatorTree& tree = model.project.navigator;
    // The first 16 hexadecimal digits of the Guid text form the first half, so 4E56 stands at its
    // top here, unlike the small 0x4E56 that item() uses.
    const auto folder = [](std::uint64_t n) { return hostapi::Guid{0x4E56000000000000ull, 0x10 + n}; };
    EXPECT_EQ(tree.entries.size(), 257u);
    EXPECT_EQ(tree.entries.at(folder(256)).parent, folder(255));
    const std::string written = runner::projectToJson(model);
    standin::Model back;
    runner::projectFromJson(written, "p.json", back);
    EXPECT_EQ(runner::projectToJson(back), written);

    // One level more, and far more (beyond the nesting any file may have): one line naming the place.
    for (const std::size_t depth : {257u, 10000u}) {
        SCOPED_TRACE(depth);
        standin::Model refused;
        refused.project.userId = 77;
        try {
            runner::projectFromJson(project(nestedFolders(depth)), "p.json", refused);
            ADD_FAILURE() << "accepted";
        } catch (const runner::InputError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("p.json: navigator.maps[0].entries[0].entries[0]", 0), 0u) << what;
            // Each folder adds a list and an object. 257 folders nest about 514 deep, below the
            // general limit of 1000, so the navigator's own limit answers; 10000 folders meet the
            // general limit first.
            EXPECT_NE(what.find(depth == 257u ? ": the navigator's entries nest deeper than 256 levels"
                                              : ": lists and objects nest deeper than 1000 levels"),
                      std::string::npos)
                << what;
            // A path written in full would grow by eleven characters a level, so the bound shows
            // that its middle is cut.
            EXPECT_LT(what.size(), 250u) << what;
        }
        EXPECT_EQ(refused.project.userId, 77);
    }

    // A tree the host grew deeper than a file holds is not written.
    standin::NavigatorTree& grown = model.project.navigator;
    // The new folder hangs under level 256 and so lies on level 257, one more than the reader
    // takes.
    grown.addItem(folder(256), item(0x1000, 1, "Deeper"));
    // The writer keeps the reader's limit, so a project it has written can be opened again.
    EXPECT_THROW(runner::projectToJson(model), runner::InputError);
}

} // namespace
