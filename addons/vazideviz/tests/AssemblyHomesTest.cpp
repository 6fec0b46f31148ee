// The assembly homes through the stand-in: an assembly object at the origin grouped with two tilted
// members, turned with its group, its homes stored and gone to.
#include "TimberFixture.h"

#include <cmath>
#include <numbers>

namespace vazideviztest {
namespace {

constexpr double kPi = std::numbers::pi;

const char* const kAngles = "parameter: morvia_version integer value 3\n"
                            "parameter: incline angle value 0\nparameter: swivel angle value 0\n";
const char* const kHomes2D = "parameter: swivel2D angle value 0\nparameter: incline2D angle value 0\n"
                             "parameter: rotate2D angle value 0\nparameter: xOrig2D length value 0\n"
                             "parameter: yOrig2D length value 0\nparameter: zOrig2D length value 0\n";
const char* const kHomes3D = "parameter: swivel3D angle value 0\nparameter: incline3D angle value 0\n"
                             "parameter: rotate3D angle value 0\nparameter: xOrig3D length value 0\n"
                             "parameter: yOrig3D length value 0\nparameter: zOrig3D length value 0\n";

struct Placement {
    double x, y, z, angle, incline, swivel;
};

class AssemblyHomesTest : public TimberTest {
protected:
    void SetUp() override {
        TimberTest::SetUp();
        assemblyPart_ = addPart("Assembly", std::string(kAngles) + kHomes2D + kHomes3D);
        memberPart_ = addPart("Member", std::string(kAngles) + "parameter: length length value 2\n");
    }

    hostapi::Guid object(std::int32_t part, const char* data, const Placement& at) {
        const hostapi::Guid guid = place(part);
        hostapi::ElementRecord& r = *elements().stored(guid);
        r.object.position = {at.x, at.y};
        r.object.level = at.z;
        r.object.angle = at.angle;
        setValue(guid, "incline", at.incline);
        setValue(guid, "swivel", at.swivel);
        setData(guid, data);
        return guid;
    }
    // An assembly at the placement grouped with members at theirs; the assembly first.
    std::vector<hostapi::Guid> assembly(const Placement& at, const std::vector<Placement>& members,
                                        std::int32_t part = 0) {
        std::vector<hostapi::Guid> all = {object(part ? part : assemblyPart_, "ASSM-1", at)};
        for (const Placement& m : members)
            all.push_back(object(memberPart_, "MEMB-1", m));
        const hostapi::Guid shared{0xA55E, ++groups_};
        for (const hostapi::Guid& guid : all)
            elements().stored(guid)->header.groupGuid = shared;
        return all;
    }
    static void setValue(const hostapi::Guid& guid, const std::string& name, double value) {
        for (standin::PartParameter& p : *elements().parameters(guid))
            if (p.name == name)
                p.values = {value};
    }
    static double value(const hostapi::Guid& guid, const std::string& name) { return stored(guid, name).values.at(0); }
    static Placement placementOf(const hostapi::Guid& guid) {
        const hostapi::ElementRecord& r = *elements().stored(guid);
        return {r.object.position.x, r.object.position.y,    r.object.level,
                r.object.angle,      value(guid, "incline"), value(guid, "swivel")};
    }
    // The group turned about the vertical through the origin, as the user's rotation leaves it.
    static void turn(const std::vector<hostapi::Guid>& group, double angle) {
        for (const hostapi::Guid& guid : group) {
            hostapi::ElementRecord& r = *elements().stored(guid);
            const double x = r.object.position.x, y = r.object.position.y;
            r.object.position = {x * std::cos(angle) - y * std::sin(angle), x * std::sin(angle) + y * std::cos(angle)};
            r.object.angle += angle;
        }
    }
    static double angleDifference(double a, double b) {
        const double d = std::fmod(std::fabs(a - b), 2 * kPi);
        return std::min(d, 2 * kPi - d);
    }
    static void expectAt(const hostapi::Guid& guid, const Placement& want) {
        const Placement got = placementOf(guid);
        EXPECT_NEAR(got.x, want.x, 1e-9);
        EXPECT_NEAR(got.y, want.y, 1e-9);
        EXPECT_NEAR(got.z, want.z, 1e-9);
        EXPECT_NEAR(angleDifference(got.angle, want.angle), 0.0, 1e-9);
        EXPECT_NEAR(angleDifference(got.incline, want.incline), 0.0, 1e-9);
        EXPECT_NEAR(angleDifference(got.swivel, want.swivel), 0.0, 1e-9);
    }
    int run(const char* command, const std::vector<hostapi::Guid>& selected) {
        EXPECT_TRUE(elements().userSelects(selected));
        return host_->chooseMenuItem(command);
    }
    std::vector<std::string> undoNames() const {
        std::vector<std::string> names;
        for (const auto& step : host_->undoSteps())
            names.push_back(step.name);
        return names;
    }
    bool& groupsSuspended() { return host_->model().groupsSuspended; }

    std::int32_t assemblyPart_ = 0, memberPart_ = 0;
    std::uint64_t groups_ = 0;
};

const Placement kAssemblyAt{0, 0, 0, 0, 0, 0};
const std::vector<Placement> kMembers = {{1, 0, 0.5, 0.0, 0.3, 0.2}, {0, 2, 0, 1.0, -0.4, 0.7}};

// Built at the origin, turned by 90 degrees with its group, its model home stored: To Model moves
// nothing, To Plan takes the group back to where it was built, To Model to the turned placement again.
TEST_F(AssemblyHomesTest, TheGroupMovesBetweenItsTwoHomes) {
    const std::vector<hostapi::Guid> group = assembly(kAssemblyAt, kMembers);
    turn(group, kPi / 2);
    std::vector<Placement> turned;
    for (const hostapi::Guid& guid : group)
        turned.push_back(placementOf(guid));

    EXPECT_EQ(run("Set Assembly Model Home", {group[0]}), 0);
    EXPECT_NEAR(value(group[0], "rotate3D"), kPi / 2, 1e-12);
    EXPECT_EQ(run("Assembly To Model", {group[0]}), 0);
    for (std::size_t i = 0; i < group.size(); ++i) {
        SCOPED_TRACE(i);
        expectAt(group[i], turned[i]);
    }

    EXPECT_EQ(run("Assembly To Plan", {group[0]}), 0);
    expectAt(group[0], kAssemblyAt);
    for (std::size_t i = 0; i < kMembers.size(); ++i) {
        SCOPED_TRACE(i);
        expectAt(group[i + 1], kMembers[i]);
    }
    EXPECT_EQ(run("Assembly To Model", {group[0]}), 0);
    for (std::size_t i = 0; i < group.size(); ++i) {
        SCOPED_TRACE(i);
        expectAt(group[i], turned[i]);
    }
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Set Model Home", "Go To Model", "Go To Plan", "Go To Model"}));
    EXPECT_FALSE(groupsSuspended());
    EXPECT_TRUE(host_->alerts().empty());
}

// Two assemblies in one run, each carried with its own group to its plan home at the origin: the
// assembly objects end at the origin with angles 0 and the members keep their places relative to
// them. One part has no "xOrig2D": its missing home is the origin too. Groups suspended before are
// suspended after, and the assemblies are selected with their groups.
TEST_F(AssemblyHomesTest, ToPlanCarriesEachAssemblyWithItsOwnGroup) {
    const std::string partial = std::string(kHomes2D).replace(std::string(kHomes2D).find("xOrig2D"), 7, "xOther2");
    const std::int32_t withoutOrigin = addPart("Older Assembly", std::string(kAngles) + partial);
    const std::vector<hostapi::Guid> first = assembly({5, 5, 1, kPi / 2, 0, 0}, {{5, 6, 1, kPi / 2, 0.2, 0}});
    const std::vector<hostapi::Guid> second =
        assembly({-3, 2, 0, kPi, 0, 0}, {{-4, 2, 0, 0, 0, 0}, {-3, 3, 0, kPi / 2, 0, 0.5}}, withoutOrigin);
    groupsSuspended() = true;

    EXPECT_EQ(run("Assembly To Plan", {first[0], second[0]}), 0);
    expectAt(first[0], kAssemblyAt);
    expectAt(first[1], {1, 0, 0, 0, 0.2, 0});
    expectAt(second[0], kAssemblyAt);
    expectAt(second[1], {1, 0, 0, kPi, 0, 0});
    expectAt(second[2], {0, -1, 0, 3 * kPi / 2, 0, 0.5});
    EXPECT_TRUE(groupsSuspended());
    std::vector<hostapi::Neighbour> selected;
    elements().getSelection(selected);
    EXPECT_EQ(selected.size(), 5u);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Go To Plan"});
}

// An assembly that fails the group check (the host's group query answers none) stays where it is
// and keeps its old home; Set Plan Home with groups suspended and no assembly selected alerts and
// leaves groups enabled.
TEST_F(AssemblyHomesTest, AnAssemblyFailingTheGroupCheckIsLeftAlone) {
    const std::vector<hostapi::Guid> group = assembly({2, 3, 0, 0.5, 0, 0}, kMembers);
    host_->injector().failAlways("request", "EGRP");
    EXPECT_EQ(run("Set Assembly Plan Home", {group[0]}), 0);
    EXPECT_EQ(value(group[0], "xOrig2D"), 0.0);
    EXPECT_EQ(value(group[0], "rotate2D"), 0.0);
    EXPECT_EQ(run("Assembly To Plan", {group[0]}), 0);
    expectAt(group[0], {2, 3, 0, 0.5, 0, 0});
    expectAt(group[1], kMembers[0]);
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Set Plan Home", "Go To Plan"}));

    groupsSuspended() = true;
    EXPECT_EQ(run("Set Assembly Plan Home", {group[1]}), 0); // a member only
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].largeText, "Please select at least one assembly before using this function");
    EXPECT_FALSE(groupsSuspended());
}

} // namespace
} // namespace vazideviztest
