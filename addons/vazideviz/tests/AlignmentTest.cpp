// Alignment through the stand-in: plain objects whose boxes are their sizes from their positions, the
// user's confirmation of the settings given by the test.
#include "EditToolFixture.h"

#include "tools/Alignment.h"
#include "tools/AlignmentDialog.h"

#include "model/Project.h"
#include "standin/DialogManager.h"

namespace vazideviztest {
namespace {

// The transaction with the settings confirmed as a test gives them (the dialog's OK), or cancelled.
class ConfirmedAlignment : public AlignElementsTransaction {
public:
    explicit ConfirmedAlignment(const AlignPreset& settings) : settings(settings) {}
    bool confirmSettings(AlignPrefs& prefs) override {
        ++asked;
        AlignPreset& chosen = prefs.getPreset(0);
        for (int axis = 0; axis < 3; ++axis) {
            chosen.setType(axis, settings.getType(axis));
            chosen.setOrigin(axis, settings.getOrigin(axis));
        }
        return true;
    }
    AlignPreset settings;
    int asked = 0;
};

using P = AlignPreset;
using Kind = standin::DialogAction::Kind;

standin::DialogAction pick(std::int16_t item, std::int32_t entry) {
    standin::DialogAction a{Kind::PickPopUp, item};
    a.number = entry;
    return a;
}

standin::DialogManager& dialogs() {
    return standin::elementAreas().dialogs;
}

class AlignmentTest : public TimberTest {
protected:
    void SetUp() override {
        TimberTest::SetUp();
        part_ = addPart("Block", "parameter: length length value 1\n");
    }
    // An object whose box spans x from x0 to x1 and y from y0 to y0 + 1.
    hostapi::Guid block(double x0, double x1, double y0 = 0.0) {
        const hostapi::Guid guid = place(part_);
        hostapi::ElementRecord& r = *elements().stored(guid);
        r.object.position = {x0, y0};
        r.object.a = x1 - x0;
        r.object.b = 1.0;
        return guid;
    }
    static double x(const hostapi::Guid& guid) { return elements().stored(guid)->object.position.x; }
    static double y(const hostapi::Guid& guid) { return elements().stored(guid)->object.position.y; }
    int align(const std::vector<hostapi::Guid>& selected, const AlignPreset& settings) {
        EXPECT_TRUE(elements().userSelects(selected));
        plan().reset(); // the selection read afresh, as at the start of a host command
        ConfirmedAlignment transaction(settings);
        Host::instance().runTransaction(transaction);
        return transaction.asked;
    }
    std::vector<std::string> undoNames() const {
        std::vector<std::string> names;
        for (const auto& step : host_->undoSteps())
            names.push_back(step.name);
        return names;
    }
    static AlignPrefs& prefs() {
        return *dynamic_cast<AlignPrefs*>(Host::instance().getProject()->findPackage(AlignPrefs::kCode));
    }
    void group(const std::vector<hostapi::Guid>& guids) {
        const hostapi::Guid shared{0xA11, ++groups_};
        for (const hostapi::Guid& guid : guids)
            elements().stored(guid)->header.groupGuid = shared;
    }

    std::int32_t part_ = 0;
    std::uint64_t groups_ = 0;
};

// Boxes along x [0, 1], [1.5, 2] and [4, 5]: Equal gaps and evenly spaced centres move the middle one
// by 0.75 and leave the outer two; Align Left puts every minimum x on 0 and changes no y.
TEST_F(AlignmentTest, EachRuleMovesTheBoxesAlongItsAxis) {
    struct Case {
        const char* name;
        AlignPreset settings;
        double moves[3];
    };
    const Case cases[] = {
        {"equal", P("", P::Distribute, P::Equal, P::Ignore, P::Begin, P::Ignore, P::Begin), {0, 0.75, 0}},
        {"centre", P("", P::Distribute, P::Middle, P::Ignore, P::Begin, P::Ignore, P::Begin), {0, 0.75, 0}},
        {"left", P("", P::Align, P::Begin, P::Ignore, P::Begin, P::Ignore, P::Begin), {0, -1.5, -4}},
        {"right", P("", P::Align, P::End, P::Ignore, P::Begin, P::Ignore, P::Begin), {4, 3, 0}},
    };
    double row = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row += 10.0;
        const std::vector<hostapi::Guid> boxes = {block(0, 1, row), block(1.5, 2, row), block(4, 5, row)};
        const double before[3] = {0, 1.5, 4};
        EXPECT_EQ(align(boxes, c.settings), 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(x(boxes[std::size_t(i)]), before[i] + c.moves[i], 1e-12) << i;
            EXPECT_DOUBLE_EQ(y(boxes[std::size_t(i)]), row);
        }
    }
    EXPECT_EQ(undoNames(), std::vector<std::string>(4, "Alignment"));
    // The settings stay as preset 0.
    EXPECT_EQ(prefs().getPreset(0).getType(0), P::Align);
    EXPECT_EQ(prefs().getPreset(0).getOrigin(0), P::End);
}

// Two walls and a beam, Align Left: each wall's minimum x (its start less half its thickness) ends on
// the beam's, the smallest of the three; no y changes.
TEST_F(AlignmentTest, WallsAndABeamAlignOnTheSmallestMinimum) {
    auto wall = [](double x, double y) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Wall;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        r.wall.begin = {x, y};
        r.wall.end = {x + 2, y};
        r.wall.thickness = 0.2;
        r.wall.height = 3;
        return elements().addElement(r);
    };
    const hostapi::Guid w1 = wall(2, 0), w2 = wall(3, 1);
    hostapi::ElementRecord b;
    b.header.typeID = hostapi::elemtype::Beam;
    b.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    b.header.layer = 1;
    const hostapi::Guid beam = elements().addElement(b);
    elements().setBox(beam, {1.0, 2.0, 0.0, 4.0, 2.3, 0.3});

    align({w1, w2, beam}, P("", P::Align, P::Begin, P::Ignore, P::Begin, P::Ignore, P::Begin));
    EXPECT_NEAR(elements().stored(w1)->wall.begin.x, 1.1, 1e-12);
    EXPECT_NEAR(elements().stored(w2)->wall.begin.x, 1.1, 1e-12);
    EXPECT_DOUBLE_EQ(elements().stored(w1)->wall.begin.y, 0.0);
    EXPECT_DOUBLE_EQ(elements().stored(w2)->wall.begin.y, 1.0);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Alignment"});
}

// Distributed y after x: boxes with equal x keys keep their selection order. Two boxes of one host
// group move as one block while groups are active, and separately with suspension on.
TEST_F(AlignmentTest, EqualKeysKeepTheirOrderAndGroupsMoveAsBlocks) {
    // Three boxes on x [0, 1] stacked in y in the order 2, 0, 1 of selection: distributing x changes
    // nothing, and y with Equal spreads them in their y order.
    const hostapi::Guid a = block(0, 1, 5), b = block(0, 1, 0), c = block(0, 1, 1);
    align({a, b, c}, P("", P::Distribute, P::Begin, P::Distribute, P::Equal, P::Ignore, P::Begin));
    EXPECT_DOUBLE_EQ(x(a), 0.0);
    EXPECT_DOUBLE_EQ(x(b), 0.0);
    EXPECT_DOUBLE_EQ(x(c), 0.0);
    EXPECT_DOUBLE_EQ(y(b), 0.0);
    EXPECT_DOUBLE_EQ(y(c), 2.5); // gaps of 1.5 between boxes 1 deep over [0, 6]
    EXPECT_DOUBLE_EQ(y(a), 5.0);

    const hostapi::Guid g1 = block(10, 11, 20), g2 = block(12, 13, 20), lone = block(20, 21, 20);
    group({g1, g2});
    const AlignPreset right("", P::Align, P::End, P::Ignore, P::Begin, P::Ignore, P::Begin);
    align({g1, lone}, right); // groups active: the host selects g2 with g1
    EXPECT_DOUBLE_EQ(x(g1), 18.0);
    EXPECT_DOUBLE_EQ(x(g2), 20.0);
    EXPECT_DOUBLE_EQ(x(lone), 20.0);

    host_->model().groupsSuspended = true;
    align({g1, g2, lone}, right);
    EXPECT_DOUBLE_EQ(x(g1), 20.0);
    EXPECT_DOUBLE_EQ(x(g2), 20.0);
    EXPECT_TRUE(host_->model().groupsSuspended);
}

// One box: the settings are asked and kept as preset 0, nothing moves, no undo step. All axes
// ignored with two clusters: one "Alignment" step, and every member moved by zero.
TEST_F(AlignmentTest, OneClusterMovesNothingAndIgnoreStillMovesByZero) {
    const hostapi::Guid a = block(0, 1), b = block(3, 4);
    EXPECT_EQ(align({a}, P("", P::Align, P::Middle, P::Align, P::End, P::Ignore, P::Begin)), 1);
    EXPECT_TRUE(undoNames().empty());
    EXPECT_DOUBLE_EQ(x(a), 0.0);
    EXPECT_EQ(prefs().getPreset(0).getOrigin(1), P::End);

    const std::size_t moves = host_->log().count("elements", "editElements");
    align({a, b}, P("", P::Ignore, P::Begin, P::Ignore, P::Begin, P::Ignore, P::Begin));
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Alignment"});
    EXPECT_EQ(host_->log().count("elements", "editElements"), moves + 2);
    EXPECT_DOUBLE_EQ(x(b), 3.0);

    elements().selectElements({}, false);
    EXPECT_EQ(align({}, P()), 0); // nothing selected: not asked
}

// Align Selection... and Align Again take one road through the dialog: "Tabulate" with OK puts every
// minimum x on 0 and spreads y with equal gaps; a cancelled dialog moves nothing and records no step;
// one block: OK keeps the settings as preset 0, nothing moves, no step.
TEST_F(AlignmentTest, BothMenuCommandsAskInTheDialog) {
    const hostapi::Guid a = block(0, 1, 0), b = block(0.5, 1.5, 1), c = block(1, 2, 3);
    ASSERT_TRUE(elements().userSelects({a, b, c}));
    dialogs().script({AlignmentDialog::ResourceId, {}, {pick(AlignmentDialog::PresetMenu, 11), {Kind::Ok}}});
    EXPECT_EQ(host_->chooseMenuItem("Align Selection..."), 0);
    for (const hostapi::Guid& g : {a, b, c})
        EXPECT_NEAR(x(g), 0.0, 1e-12);
    EXPECT_NEAR(y(a), 0.0, 1e-12);
    EXPECT_NEAR(y(b), 1.5, 1e-12); // gaps of 0.5 over [0, 4]
    EXPECT_NEAR(y(c), 3.0, 1e-12);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Alignment"});

    ASSERT_TRUE(elements().userSelects({a, b, c}));
    const std::size_t cancelled = dialogs().script({AlignmentDialog::ResourceId, {}, {{Kind::Cancel}}});
    EXPECT_EQ(host_->chooseMenuItem("Align Again"), 0);
    EXPECT_TRUE(dialogs().scriptTaken(cancelled));
    EXPECT_NEAR(y(b), 1.5, 1e-12);
    EXPECT_EQ(undoNames().size(), 1u);

    ASSERT_TRUE(elements().userSelects({b}));
    const int single =
        dialogs().script({AlignmentDialog::ResourceId,
                          {},
                          {pick(AlignmentDialog::YMode, 2), pick(AlignmentDialog::YOrigin, 3), {Kind::Ok}}});
    EXPECT_EQ(host_->chooseMenuItem("Align Again"), 0);
    EXPECT_TRUE(dialogs().scriptTaken(single));
    EXPECT_EQ(prefs().getPreset(0).getType(1), P::Align);
    EXPECT_EQ(prefs().getPreset(0).getOrigin(1), P::End);
    EXPECT_NEAR(y(b), 1.5, 1e-12);
    EXPECT_EQ(undoNames().size(), 1u);
    EXPECT_TRUE(dialogs().scriptFaults().empty());
}

// In a section whose marker runs along the plan's y (angle pi/2), the view's x is the plan's y: the
// member aligned right by +1 along the view's x moves its floor-plan element by (0, 1).
class AlignmentInViewTest : public EditToolTest {};

TEST_F(AlignmentInViewTest, AProxyMovesItsPlanElementByTheOffsetTurnedThroughTheMarker) {
    const hostapi::Guid low = member({0, 0, 0}, 0, 1), high = member({5, 1, 0}, 0, 1);
    elements().setBox(low, {0, 0, 0, 1, 1, 1});
    elements().setBox(high, {5, 1, 0, 6, 2, 1});
    ASSERT_TRUE(section(std::numbers::pi / 2));
    elements().showModelIn({hostapi::dbkind::Section, kSection});
    select({imageOf(low), imageOf(high)});
    dialogs().script({AlignmentDialog::ResourceId,
                      {},
                      {pick(AlignmentDialog::XMode, 2), pick(AlignmentDialog::XOrigin, 3), {Kind::Ok}}});
    EXPECT_EQ(host_->chooseMenuItem("Align Selection..."), 0);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Alignment"});
    EXPECT_NEAR(elements().stored(low)->object.position.x, 0.0, 1e-9);
    EXPECT_NEAR(elements().stored(low)->object.position.y, 1.0, 1e-9);
    EXPECT_NEAR(elements().stored(high)->object.position.x, 5.0, 1e-9);
    EXPECT_NEAR(elements().stored(high)->object.position.y, 1.0, 1e-9);
}

} // namespace
} // namespace vazideviztest
