// Swap Object and Repair Object through the stand-in, as the user runs them from the menu: the swap's
// summary dialog, the parts and values the swapped elements end with, the timbers repaired inside the
// swap's step, and the repair's question, progress and per-timber steps.
#include "TimberFixture.h"

#include "tools/RepairObject.h"

#include "elements/Door.h"
#include "standin/DatabaseRegistry.h"
#include "standin/DialogManager.h"
#include "standin/Model.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vazideviztest {
namespace {

constexpr std::uint32_t kTool = 0x486C764B; // 'HlvK'
using Kind = standin::DialogAction::Kind;

class UpkeepTest : public TimberTest {
protected:
    UpkeepTest() { fixtureCreators_ = false; }

    void SetUp() override {
        TimberTest::SetUp();
        standin::DatabaseRegistry& views = elements().registry();
        views.storeys = {{0, 1, 0.0, "", 0}, {1, 2, 3.0, "Ground", 0}};
        views.currentStorey = 1;
        Host::instance().resetCaches();
    }

    // A part of the kind ("door", "object", "lamp") and parameter lines; its index.
    std::int32_t addPartOf(const std::string& kind, const std::string& name, const std::string& parameters) {
        standin::StoredPart part;
        std::string error;
        if (!standin::LibraryParts::readPartText("name: " + name + "\ntype: " + kind + "\n" + parameters, part, error))
            throw std::logic_error(error);
        return host_->library().addPart(part);
    }
    hostapi::Guid placeDoor(std::int32_t part) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Door;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        r.header.floorIndex = 1;
        r.header.hasMemo = true;
        r.opening.libraryPartIndex = part;
        const hostapi::Guid guid = elements().addElement(r);
        *elements().parameters(guid) = host_->library().part(part)->parameters;
        return guid;
    }
    // An object of the part on storey 1; with an identifier, its data block and its "ID" (when it has one).
    hostapi::Guid placeOn(std::int32_t part, const std::string& id = {}, bool lamp = false) {
        const hostapi::Guid guid = place(part, lamp);
        elements().stored(guid)->header.floorIndex = 1;
        if (id.empty())
            return guid;
        setData(guid, id);
        for (standin::PartParameter& p : *elements().parameters(guid))
            if (p.name == "ID")
                p.texts = {id};
        return guid;
    }
    standin::ToolDefault& toolDefault(std::int16_t type, std::uint32_t variation = 0) {
        return host_->model().project.toolDefault(type, variation);
    }
    std::string partNameOf(std::int32_t index) { return host_->library().part(index)->documentName; }
    std::int32_t partOf(const hostapi::Guid& guid) const {
        const hostapi::ElementRecord& r = *elements().stored(guid);
        return r.header.typeID == hostapi::elemtype::Door ? r.opening.libraryPartIndex : r.object.libraryPartIndex;
    }
    static bool hasParameter(const hostapi::Guid& guid, const std::string& name) {
        const auto& list = *elements().parameters(guid);
        return std::any_of(list.begin(), list.end(), [&](const standin::PartParameter& p) { return p.name == name; });
    }
    std::vector<std::string> undoNames() const {
        std::vector<std::string> names;
        for (const auto& step : host_->undoSteps())
            names.push_back(step.name);
        return names;
    }
    static std::vector<hostapi::Guid> hostSelection() {
        std::vector<hostapi::Neighbour> selected;
        elements().getSelection(selected);
        std::vector<hostapi::Guid> out;
        for (const hostapi::Neighbour& n : selected)
            out.push_back(n.guid);
        std::sort(out.begin(), out.end());
        return out;
    }
    // The texts of the swap dialog's items as it closed (empty when it did not open).
    static std::map<int, std::string> swapDialogTexts() {
        std::map<int, std::string> texts;
        for (const standin::DialogRecord& r : standin::elementAreas().dialogs.records())
            if (r.resourceId == 32528 && !r.atOpen)
                for (const hostapi::DialogItem& item : r.items)
                    texts[item.id] = item.text;
        return texts;
    }
    int swap(Kind answer = Kind::Ok) {
        standin::elementAreas().dialogs.script(standin::DialogScript{32528, {}, {standin::DialogAction{answer}}});
        return host_->chooseMenuItem("Swap Object");
    }

    // An older framing part: the member's parameters, a "length" and one parameter of its own.
    std::int32_t oldFraming() {
        return addPartOf("object", "Old Framing",
                         "parameter: ID text value \"RECT-001\"\nparameter: length length value 2.5\n"
                         "parameter: profWide length value 0.1\nparameter: profDeep length value 0.2\n"
                         "parameter: hAnchor text value \"Centre\"\nparameter: vAnchor text value \"Centre\"\n"
                         "parameter: oldOnly integer value 3\n");
    }
};

// One door and two timbers: the counts and the parts in the summary, one undo step, each on its tool's
// part, the timbers repaired inside the step (calculations asked for, hotspots rebuilt, identifier and
// variation), and all three selected afterwards.
TEST_F(UpkeepTest, SwappedElementsTakeTheirToolsPartsInOneStep) {
    const std::int32_t oldDoor = addPartOf("door", "Old Door", "parameter: A length value 0.8\n");
    const std::int32_t newDoor = addPartOf("door", "New Door", "parameter: A length value 0.9\n");
    toolDefault(hostapi::elemtype::Door).record.opening.libraryPartIndex = newDoor;
    const std::int32_t framing = toolDefault(Object::TypeCode, kTool).record.object.libraryPartIndex;
    ASSERT_NE(framing, 0);
    const std::int32_t old = oldFraming();
    const hostapi::Guid door = placeDoor(oldDoor);
    const hostapi::Guid first = placeOn(old, "RECT-001"), second = placeOn(old, "RECT-002");
    ASSERT_TRUE(elements().userSelects({door, first, second}));

    EXPECT_EQ(swap(), 0);
    EXPECT_TRUE(host_->alerts().empty());
    const std::map<int, std::string> texts = swapDialogTexts();
    const std::map<int, std::string> expected = {
        {8, "1"},  {9, partNameOf(newDoor)},  {11, "0"}, {12, ""}, {14, "0"}, {15, ""},
        {17, "2"}, {18, partNameOf(framing)}, {20, "0"}, {21, ""}};
    for (const auto& [item, text] : expected)
        EXPECT_EQ(texts.count(item) ? texts.at(item) : "<none>", text) << item;

    EXPECT_EQ(undoNames(), std::vector<std::string>{"Swap Object"});
    EXPECT_EQ(partOf(door), newDoor);
    for (const hostapi::Guid& timber : {first, second}) {
        EXPECT_EQ(partOf(timber), framing);
        EXPECT_EQ(elements().stored(timber)->header.variationID, kTool);
        EXPECT_EQ(stored(timber, "runCalculations").value(), 1.0);
        EXPECT_GT(stored(timber, "spotCount").value(), 0.0);
        EXPECT_FALSE(hasParameter(timber, "oldOnly"));
    }
    EXPECT_EQ(dataOf(first), "RECT-001");
    EXPECT_EQ(dataOf(second), "RECT-002");
    std::vector<hostapi::Guid> all = {door, first, second};
    std::sort(all.begin(), all.end());
    EXPECT_EQ(hostSelection(), all);
}

// A value under a name both parts have stays; "A", "B" and "ZZYZX" take the new part's defaults while
// the record's own sizes stay; a parameter only the old part had is gone. A blob object goes to the
// Object tool's part, a timber lamp to the framing part.
TEST_F(UpkeepTest, SwappedValuesFollowTheNewPartsNames) {
    const std::int32_t oldObject =
        addPartOf("object", "Old Chair",
                  "parameter: A length value 0.5\nparameter: B length value 0.6\nparameter: ZZYZX length value 0.7\n"
                  "parameter: length length value 3\nparameter: oldOnly integer value 1\n");
    const std::int32_t newObject =
        addPartOf("object", "New Chair",
                  "parameter: A length value 1.5\nparameter: B length value 1.6\nparameter: ZZYZX length value 1.7\n"
                  "parameter: length length value 9\nparameter: newOnly integer value 2\n");
    toolDefault(Object::TypeCode).record.object.libraryPartIndex = newObject;
    const std::int32_t framing = toolDefault(Object::TypeCode, kTool).record.object.libraryPartIndex;
    const std::int32_t blobPart = addPartOf("object", "Blob Chair", "parameter: morvia_ID text value \"BLOB\"\n");
    const std::int32_t lampPart = addPartOf("lamp", "Timber Lamp",
                                            "parameter: ID text value \"RECT-009\"\n"
                                            "parameter: hAnchor text value \"Centre\"\n"
                                            "parameter: vAnchor text value \"Centre\"\n");

    const hostapi::Guid chair = placeOn(oldObject);
    elements().stored(chair)->object.a = 2.0;
    elements().stored(chair)->object.b = 3.0;
    const hostapi::Guid blob = placeOn(blobPart, "BLOB");
    const hostapi::Guid lamp = placeOn(lampPart, "RECT-009", true);
    ASSERT_TRUE(elements().userSelects({chair, blob, lamp}));

    EXPECT_EQ(swap(), 0);
    EXPECT_EQ(swapDialogTexts().at(14), "2");
    EXPECT_EQ(swapDialogTexts().at(17), "1");
    EXPECT_EQ(partOf(chair), newObject);
    EXPECT_EQ(stored(chair, "length").value(), 3.0);
    EXPECT_EQ(stored(chair, "A").value(), 1.5);
    EXPECT_EQ(stored(chair, "B").value(), 1.6);
    EXPECT_EQ(stored(chair, "ZZYZX").value(), 1.7);
    EXPECT_EQ(stored(chair, "newOnly").value(), 2.0);
    EXPECT_FALSE(hasParameter(chair, "oldOnly"));
    EXPECT_EQ(elements().stored(chair)->object.a, 2.0);
    EXPECT_EQ(elements().stored(chair)->object.b, 3.0);
    EXPECT_EQ(partOf(blob), newObject);
    EXPECT_EQ(partOf(lamp), framing);
}

// Nothing suitable selected: the alert, no step. Cancel in the dialog: no step, nothing swapped. A
// store the host refuses: the step is still recorded as done.
TEST_F(UpkeepTest, ASwapWithoutElementsOrCancelledChangesNothing) {
    EXPECT_EQ(host_->chooseMenuItem("Swap Object"), 0);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].largeText, addon_->resourceString(32524, 20));
    EXPECT_TRUE(undoNames().empty());

    const std::int32_t old = oldFraming();
    const hostapi::Guid timber = placeOn(old, "RECT-001");
    ASSERT_TRUE(elements().userSelects({timber}));
    EXPECT_EQ(swap(Kind::Cancel), 0);
    EXPECT_TRUE(undoNames().empty());
    EXPECT_EQ(partOf(timber), old);

    host_->injector().failAlways("elements", "changeElement");
    EXPECT_EQ(swap(), 0);
    ASSERT_EQ(host_->undoSteps().size(), 1u);
    EXPECT_EQ(host_->undoSteps()[0].name, "Swap Object");
    EXPECT_EQ(host_->undoSteps()[0].answer, 0);
    EXPECT_EQ(partOf(timber), old);
}

// A member part of an older release: modelled as a box, anchored by the anchor texts, its hotspots
// and calculation switch, and whatever else the test adds.
std::string memberTable(const std::string& id, const std::string& more = {}) {
    return "body: box\nparameter: ID text value \"" + id +
           "\"\n"
           "parameter: hAnchor text value \"Centre\"\nparameter: vAnchor text value \"Centre\"\n"
           "parameter: length length value 2\nparameter: profWide length value 0.1\n"
           "parameter: profDeep length value 0.2\nparameter: runCalculations boolean value 0\n"
           "parameter: isSmooth boolean value 1\n"
           "parameter: spotCount integer value 0\n"
           "parameter: spots length rows [0, 0, 0] [0, 0, 0] [0, 0, 0] [0, 0, 0] [0, 0, 0] [0, 0, 0] [0, 0, 0] "
           "[0, 0, 0] [0, 0, 0] [0, 0, 0] [0, 0, 0] [0, 0, 0]\n" +
           more;
}

class RepairTest : public UpkeepTest {
protected:
    int repair() { return host_->chooseMenuItem("Repair Object"); }
    static bool repaired(const hostapi::Guid& guid) { return stored(guid, "runCalculations").value() == 1.0; }
    static std::uint32_t variationOf(const hostapi::Guid& guid) { return elements().stored(guid)->header.variationID; }
};

// A selected plain object whose "ID" the factory knows becomes a timber and is repaired: calculations
// asked for, hotspots rebuilt, identifier stored, the framing tool's variation; one whose "ID" it does
// not know is left alone. One undo step; the progress window counts one step per timber.
TEST_F(RepairTest, ASelectedObjectWithAKnownIdentifierIsRepaired) {
    const hostapi::Guid known = placeOn(addPartOf("object", "Old Member", memberTable("rect-7")));
    const hostapi::Guid unknown = placeOn(addPartOf("object", "Other", memberTable("ZQXW-1")));
    ASSERT_TRUE(elements().userSelects({known, unknown}));

    EXPECT_EQ(repair(), 0);
    EXPECT_TRUE(host_->alerts().empty());
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Repair/Update Object"});
    EXPECT_TRUE(repaired(known));
    EXPECT_GT(stored(known, "spotCount").value(), 0.0);
    EXPECT_EQ(dataOf(known), "RECT-7");
    EXPECT_EQ(variationOf(known), kTool);
    EXPECT_FALSE(repaired(unknown));
    EXPECT_EQ(stored(unknown, "spotCount").value(), 0.0);
    EXPECT_EQ(variationOf(unknown), 0u);

    const auto& progress = standin::elementAreas().dialogs.progress();
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].title, "Repair Progress");
    using Phase = std::pair<std::string, std::int32_t>;
    EXPECT_EQ(progress[0].phaseNames, (std::vector<Phase>{{"Repairing objects...", 1}}));
    EXPECT_EQ(progress[0].values, (std::vector<std::pair<char, std::int32_t>>{{'I', 1}}));
}

// With nothing selected the question is asked: the second button changes nothing of the repair and
// makes no step; the first repairs every timber of the drawing.
TEST_F(RepairTest, WithNothingSelectedTheUserIsAskedFirst) {
    const std::int32_t part = addPartOf("object", "Old Member", memberTable("RECT-1"));
    const hostapi::Guid first = placeOn(part), second = placeOn(part, "RECT-2");

    host_->queueAlertAnswer(2);
    EXPECT_EQ(repair(), 0);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].answer, 2);
    EXPECT_EQ(host_->alerts()[0].largeText, addon_->resourceString(32523, 11));
    EXPECT_TRUE(undoNames().empty());
    EXPECT_FALSE(repaired(first));
    EXPECT_FALSE(repaired(second));

    EXPECT_EQ(repair(), 0);
    EXPECT_EQ(host_->alerts().size(), 2u);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Repair/Update Object"});
    EXPECT_TRUE(repaired(first));
    EXPECT_TRUE(repaired(second));
}

// An older curved timber ("CURV", no anchor texts, a previous length) rises by its radius offset and
// keeps it; one whose "ID" goes on after the code is not moved. A blob keeps its variation, a timber of
// another variation is moved to the framing tool's.
TEST_F(RepairTest, OldCurvesRiseAndBlobsKeepTheirVariation) {
    // Its release's version names its anchor scheme, since its anchor texts are empty.
    const std::string curve = "parameter: ID text value \"CURV\"\nparameter: morvia_version integer value 2\n"
                              "parameter: vAnchor text value \"\"\n"
                              "parameter: hAnchor text value \"\"\nparameter: prevLength length value 2\n"
                              "parameter: zOffset length value 0.1\nparameter: incline angle value 0\n"
                              "parameter: swivel angle value 0\nparameter: length length value 2\n"
                              "parameter: runCalculations boolean value 0\n";
    const hostapi::Guid old = placeOn(addPartOf("object", "Old Curve", curve), "CURV");
    std::string numbered = curve;
    numbered.replace(numbered.find("\"CURV\""), 6, "\"CURV-001\"");
    const hostapi::Guid later = placeOn(addPartOf("object", "Numbered Curve", numbered), "CURV-001");
    const hostapi::Guid blob = placeOn(addPartOf("object", "Blob",
                                                 "parameter: morvia_ID text value \"BLOB\"\n"
                                                 "parameter: morvia_version integer value 2\n"
                                                 "parameter: runCalculations boolean value 0\n"),
                                       "BLOB");
    elements().stored(blob)->header.variationID = fourCC("OTHR");
    const hostapi::Guid member = placeOn(addPartOf("object", "Member", memberTable("RECT-3")), "RECT-3");
    elements().stored(member)->header.variationID = fourCC("OTHR");
    ASSERT_TRUE(elements().userSelects({old, later, blob, member}));

    EXPECT_EQ(repair(), 0);
    EXPECT_NEAR(elements().stored(old)->object.level, 0.1, 1e-12);
    EXPECT_EQ(stored(old, "zOffset").value(), 0.1);
    EXPECT_TRUE(repaired(old));
    EXPECT_EQ(elements().stored(later)->object.level, 0.0);
    EXPECT_TRUE(repaired(later));
    EXPECT_TRUE(repaired(blob));
    EXPECT_EQ(variationOf(blob), fourCC("OTHR"));
    EXPECT_EQ(variationOf(member), kTool);
}

// An extrusion takes its part's B and ZZYZX as its section; one whose part is missing keeps its link
// (no link finds a part) and is repaired on.
TEST_F(RepairTest, AnExtrusionTakesItsPartsSectionOrKeepsAMissingPart) {
    const std::int32_t profile =
        addPartOf("object", "Moulding",
                  memberTable("EXTR-1", "parameter: A length value 2\nparameter: B length value 0.3\n"
                                        "parameter: ZZYZX length value 0.4\n"));
    const hostapi::Guid extrusion = placeOn(profile, "EXTR-1");
    const hostapi::Guid lost = placeOn(profile, "EXTR-2");
    elements().stored(lost)->object.libraryPartIndex = 999;
    ASSERT_TRUE(elements().userSelects({extrusion, lost}));

    EXPECT_EQ(repair(), 0);
    EXPECT_EQ(stored(extrusion, "profWide").value(), 0.3);
    EXPECT_EQ(stored(extrusion, "profDeep").value(), 0.4);
    EXPECT_TRUE(repaired(extrusion));
    EXPECT_EQ(partOf(lost), 999);
    EXPECT_TRUE(repaired(lost));
}

// A timber that belongs to no drawing (a new one) is repaired in memory and not written anywhere.
TEST_F(RepairTest, ATimberWithoutADrawingIsRepairedInMemoryOnly) {
    const std::int32_t part = addPartOf("object", "Old Member", memberTable("RECT-4"));
    FramingMember member(ComponentLink(part, hostapi::libtype::Object, Host::instance().getLibrary()), 0);
    ASSERT_EQ(member.getLink().getDrawing(), nullptr);
    auto writes = [this] {
        return host_->log().count("elements", "createElement") + host_->log().count("elements", "changeElement");
    };
    const std::size_t before = writes();
    Repairer(nullptr, Host::instance().getLibrary()).repairTimber(member);
    EXPECT_EQ(typed<BooleanParameter>(member, "runCalculations").getValue(0, 0), true);
    EXPECT_EQ(member.getVariation(), 0);
    EXPECT_EQ(writes(), before);
}

} // namespace
} // namespace vazideviztest
