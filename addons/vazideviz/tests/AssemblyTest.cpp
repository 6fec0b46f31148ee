// The assembly commands through the stand-in: framing members and an assembly part with both homes'
// parameters, the origin click scripted.
#include "TimberFixture.h"

#include "standin/InputArea.h"

#include <algorithm>

namespace vazideviztest {
namespace {

using Step = standin::InputStep;

class AssemblyTest : public TimberTest {
protected:
    void SetUp() override {
        TimberTest::SetUp();
        assemblyPart_ = addPart("Assembly", "parameter: morvia_version integer value 3\n"
                                            "parameter: ID text value \"ASSM-1\"\n"
                                            "parameter: swivel2D angle value 0\nparameter: incline2D angle value 0\n"
                                            "parameter: rotate2D angle value 0\nparameter: xOrig2D length value 0\n"
                                            "parameter: yOrig2D length value 0\nparameter: zOrig2D length value 0\n"
                                            "parameter: swivel3D angle value 0\nparameter: incline3D angle value 0\n"
                                            "parameter: rotate3D angle value 0\nparameter: xOrig3D length value 0\n"
                                            "parameter: yOrig3D length value 0\nparameter: zOrig3D length value 0\n");
        memberPart_ = addPart("Member", "parameter: morvia_version integer value 3\n"
                                        "parameter: length length value 2\n");
    }

    hostapi::Guid member(double x, double y, double level = 0.0) {
        const hostapi::Guid guid = place(memberPart_);
        elements().stored(guid)->object.position = {x, y};
        elements().stored(guid)->object.level = level;
        setData(guid, "MEMB-1");
        return guid;
    }
    // An assembly object already grouped with the members (as New Assembly leaves them).
    hostapi::Guid assemblyOf(const std::vector<hostapi::Guid>& members) {
        const hostapi::Guid guid = place(assemblyPart_);
        setData(guid, "ASSM-1");
        std::vector<hostapi::Guid> all = members;
        all.push_back(guid);
        group(all);
        return guid;
    }
    static hostapi::Guid groupOf(const hostapi::Guid& guid) { return elements().stored(guid)->header.groupGuid; }
    void group(const std::vector<hostapi::Guid>& guids) {
        const hostapi::Guid shared{0xA55E, ++groups_};
        for (const hostapi::Guid& guid : guids)
            elements().stored(guid)->header.groupGuid = shared;
    }
    // The assembly objects of the plan other than the listed ones.
    std::vector<hostapi::Guid> newAssemblies(const std::vector<hostapi::Guid>& old = {}) const {
        std::vector<hostapi::Guid> all, made;
        elements().listElements(hostapi::elemtype::Object, all);
        for (const hostapi::Guid& guid : all)
            if (elements().stored(guid)->object.libraryPartIndex == assemblyPart_ &&
                std::find(old.begin(), old.end(), guid) == old.end())
                made.push_back(guid);
        return made;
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
    std::vector<std::string> undoNames() const {
        std::vector<std::string> names;
        for (const auto& step : host_->undoSteps())
            names.push_back(step.name);
        return names;
    }
    std::vector<std::string> alertTexts() const {
        std::vector<std::string> texts;
        for (const auto& alert : host_->alerts())
            texts.push_back(alert.largeText);
        return texts;
    }
    void suspendGroups(bool suspended) { host_->model().groupsSuspended = suspended; }
    bool groupsSuspended() const { return host_->model().groupsSuspended; }
    static double value(const hostapi::Guid& guid, const std::string& name) { return stored(guid, name).values.at(0); }

    std::int32_t assemblyPart_ = 0, memberPart_ = 0;
    std::uint64_t groups_ = 0;
};

// Three members of one plain group: the group is dissolved and one new group holds them and a new
// assembly object at the clicked (x, y) with the first member's elevation; both homes hold its
// placement, its identifier is its data block, the host selects the whole group; one undo step.
TEST_F(AssemblyTest, NewAssemblyRegroupsThePlainGroupWithANewAssemblyAtTheClick) {
    const hostapi::Guid a = member(0, 0, 1.5), b = member(1, 0), c = member(2, 0);
    group({a, b, c});
    const hostapi::Guid old = groupOf(a);
    suspendGroups(true);
    ASSERT_TRUE(elements().userSelects({a, b, c}));
    host_->input().queue(Step::click(3, 4, 9));

    EXPECT_EQ(host_->chooseMenuItem("New Assembly"), 0);
    const std::vector<hostapi::Guid> made = newAssemblies();
    ASSERT_EQ(made.size(), 1u);
    const hostapi::Guid assembly = made[0];
    const hostapi::ElementRecord& record = *elements().stored(assembly);
    EXPECT_DOUBLE_EQ(record.object.position.x, 3.0);
    EXPECT_DOUBLE_EQ(record.object.position.y, 4.0);
    EXPECT_DOUBLE_EQ(record.object.level, 1.5);
    for (const char* home : {"2D", "3D"}) {
        SCOPED_TRACE(home);
        EXPECT_DOUBLE_EQ(value(assembly, std::string("xOrig") + home), 3.0);
        EXPECT_DOUBLE_EQ(value(assembly, std::string("yOrig") + home), 4.0);
        EXPECT_DOUBLE_EQ(value(assembly, std::string("zOrig") + home), 1.5);
    }
    EXPECT_EQ(dataOf(assembly), "ASSM-1");
    const hostapi::Guid madeGroup = groupOf(assembly);
    EXPECT_NE(madeGroup, hostapi::Guid{});
    EXPECT_NE(madeGroup, old);
    for (const hostapi::Guid& m : {a, b, c})
        EXPECT_EQ(groupOf(m), madeGroup);
    std::vector<hostapi::Guid> all = {a, b, c, assembly};
    std::sort(all.begin(), all.end());
    EXPECT_EQ(hostSelection(), all);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"New Assembly"});
    EXPECT_TRUE(host_->alerts().empty());
    ASSERT_EQ(host_->input().inputRequests().size(), 1u);
    EXPECT_EQ(host_->input().inputRequests()[0].prompt, "Click on the origin point of the assembly");
    EXPECT_EQ(host_->log().count("request", "UGRP"), 1u);
    EXPECT_TRUE(groupsSuspended()); // put back as found
    EXPECT_TRUE(Element::memoSuppressed);
}

// A selection that is one assembly's group already: nothing made, nothing said. One spanning two
// groups: the new group is made without ungrouping first. A cancelled click: no assembly, the plain
// group stays dissolved in the recorded step. A refused 'GRUP': the step is still recorded.
TEST_F(AssemblyTest, NewAssemblyOnAnAssemblyTwoGroupsACancelOrARefusal) {
    const hostapi::Guid a = member(0, 0), b = member(1, 0);
    const hostapi::Guid existing = assemblyOf({a, b});
    ASSERT_TRUE(elements().userSelects({a})); // groups enabled: the whole group
    EXPECT_EQ(host_->chooseMenuItem("New Assembly"), 0);
    EXPECT_EQ(newAssemblies({existing}).size(), 0u);
    EXPECT_TRUE(host_->alerts().empty());
    EXPECT_EQ(host_->input().inputRequests().size(), 0u);
    EXPECT_EQ(groupOf(a), groupOf(existing));

    const hostapi::Guid c = member(2, 0), d = member(3, 0);
    group({c, d});
    ASSERT_TRUE(elements().userSelects({a, c}));
    host_->input().queue(Step::click(5, 5));
    EXPECT_EQ(host_->chooseMenuItem("New Assembly"), 0);
    EXPECT_EQ(host_->log().count("request", "UGRP"), 0u);
    ASSERT_EQ(newAssemblies({existing}).size(), 1u);
    const hostapi::Guid spanning = groupOf(a);
    for (const hostapi::Guid& m : {b, c, d, existing, newAssemblies({existing})[0]})
        EXPECT_EQ(groupOf(m), spanning);

    const hostapi::Guid e = member(0, 5), f = member(1, 5);
    group({e, f});
    suspendGroups(true);
    ASSERT_TRUE(elements().userSelects({e, f}));
    host_->input().queue(Step::cancel());
    EXPECT_EQ(host_->chooseMenuItem("New Assembly"), 0);
    EXPECT_EQ(newAssemblies({existing}).size(), 1u);
    EXPECT_EQ(groupOf(e), hostapi::Guid{});
    EXPECT_EQ(groupOf(f), hostapi::Guid{});

    host_->injector().failAlways("request", "GRUP");
    host_->input().queue(Step::click(7, 7));
    EXPECT_EQ(host_->chooseMenuItem("New Assembly"), 0);
    EXPECT_EQ(newAssemblies({existing}).size(), 2u);
    EXPECT_EQ(undoNames(), std::vector<std::string>(4, "New Assembly")); // the first changed nothing
}

// With groups suspended, two of three members selected with the assembly object: the group holds just
// those two and the assembly, the third is ungrouped, and groups stay suspended. Two assemblies that
// both belong to their groups: one alert, nothing changed.
TEST_F(AssemblyTest, UpdateAssemblyKeepsTheSelectedMembersOrRefusesTwoAssemblies) {
    const hostapi::Guid a = member(0, 0), b = member(1, 0), c = member(2, 0);
    const hostapi::Guid assembly = assemblyOf({a, b, c});
    suspendGroups(true);
    ASSERT_TRUE(elements().userSelects({a, c, assembly}));
    EXPECT_EQ(host_->chooseMenuItem("Update Assembly"), 0);
    const hostapi::Guid remade = groupOf(assembly);
    EXPECT_NE(remade, hostapi::Guid{});
    EXPECT_EQ(groupOf(a), remade);
    EXPECT_EQ(groupOf(c), remade);
    EXPECT_EQ(groupOf(b), hostapi::Guid{});
    EXPECT_TRUE(groupsSuspended());
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Update Assembly"});

    const hostapi::Guid d = member(5, 0);
    const hostapi::Guid second = assemblyOf({d});
    ASSERT_TRUE(elements().userSelects({a, assembly, d, second}));
    const std::size_t groups = host_->log().count("request", "GRUP") + host_->log().count("request", "UGRP");
    EXPECT_EQ(host_->chooseMenuItem("Update Assembly"), 0);
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"Please select just one group to update"});
    EXPECT_EQ(host_->log().count("request", "GRUP") + host_->log().count("request", "UGRP"), groups);
    EXPECT_EQ(groupOf(a), remade);
    EXPECT_EQ(groupOf(d), groupOf(second));
}

// Detach dissolves the assembly's group and leaves groups enabled, the assembly object staying; with
// nothing suitable selected New says item 12 and the others item 9, each once, with no undo step.
TEST_F(AssemblyTest, DetachLeavesGroupsEnabledAndEmptySelectionsAreReported) {
    const hostapi::Guid a = member(0, 0), b = member(1, 0);
    const hostapi::Guid assembly = assemblyOf({a, b});
    suspendGroups(true);
    ASSERT_TRUE(elements().userSelects({assembly}));
    EXPECT_EQ(host_->chooseMenuItem("Detach Assembly"), 0);
    for (const hostapi::Guid& m : {a, b, assembly})
        EXPECT_EQ(groupOf(m), hostapi::Guid{});
    EXPECT_FALSE(groupsSuspended());
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Detach Assembly"});

    // A member without its assembly: Update finds none and says nothing (its step changes nothing).
    ASSERT_TRUE(elements().userSelects({a}));
    EXPECT_EQ(host_->chooseMenuItem("Update Assembly"), 0);
    EXPECT_TRUE(host_->alerts().empty());
    EXPECT_EQ(groupOf(a), hostapi::Guid{});

    elements().selectElements({}, false);
    for (const char* command : {"Update Assembly", "Detach Assembly", "New Assembly"})
        EXPECT_EQ(host_->chooseMenuItem(command), 0);
    EXPECT_EQ(alertTexts(),
              (std::vector<std::string>{"Please select at least one assembly before using this function",
                                        "Please select at least one assembly before using this function",
                                        "Please select one or more timber objects before using this function"}));
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Detach Assembly", "Update Assembly"}));
}

} // namespace
} // namespace vazideviztest
