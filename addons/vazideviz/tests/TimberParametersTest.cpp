// The timber interface on placed members through the stand-in: sizes, the anchor schemes and anchor
// positions, the pending edits of a part (identity of a copy, shift and move), the swivel of a
// mirrored member, the identifier as data block, and a cell outside a parameter's columns.
#include "TimberFixture.h"

#include "presets/Transaction.h"
#include "standin/ElementDatabase.h"

#include <numbers>

namespace vazideviztest {
namespace {

constexpr double Pi = std::numbers::pi;

// The remembered "prev" values start at 0, different from the sizes they follow, so a test can see
// whether a setter wrote them as well.
const char* const kSizes = "parameter: length length value 2\n"
                           "parameter: prevLength length value 0\n"
                           "parameter: profWide length value 0.1\n"
                           "parameter: prevWide length value 0\n"
                           "parameter: profDeep length value 0.2\n"
                           "parameter: prevDeep length value 0\n";
const char* const kOffsets = "parameter: xOffset length value 0.3\n"
                             "parameter: yOffset length value 0.4\n"
                             "parameter: zOffset length value 0.5\n";

// A member that counts its size notifications.
struct CountingMember : FramingMember {
    // Built by copying a member already read, so tests can count calls to the virtual
    // `sizeChanged` on a real record and table. The changes go to this copy, and the values have
    // to be read from it, not from the member it came from.
    explicit CountingMember(const FramingMember& member) : FramingMember(member) {}
    void sizeChanged() override { ++sizeChanges; }
    int sizeChanges = 0;
};

using TimberParameters = TimberTest;

// A part with "uiPage" keeps "prevLength" at 0 while "length" still becomes 3.5; without it both
// become 3.5. The setter succeeds either way, so its answer does not tell whether the copy was
// written.
TEST_F(TimberParameters, LengthWritesItsCopyOnlyWithoutASettingsPage) {
    for (bool page : {false, true}) {
        const std::string table = std::string(kSizes) + (page ? "parameter: uiPage integer value 1\n" : "");
        auto member = read(place(addPart(page ? "Paged" : "Plain", table)));
        ASSERT_TRUE(member);
        EXPECT_TRUE(member->setLength(3.5, false));
        EXPECT_EQ(length(*member, "length"), 3.5) << page;
        EXPECT_EQ(length(*member, "prevLength"), page ? 0.0 : 3.5) << page;
    }
}

TEST_F(TimberParameters, SizesOfObjectsAreTheirParametersAndOfLampsTheirOwn) {
    const hostapi::Guid guid = place(addPart("Member", kSizes));
    auto member = read(guid);
    ASSERT_TRUE(member);
    CountingMember counting(*member);
    counting.setB(0.3);
    EXPECT_EQ(length(counting, "profWide"), 0.3);
    EXPECT_EQ(length(counting, "prevWide"), 0.3);
    // `setB` writes two parameters but notifies once. A notification for each write would make
    // dependants rebuild while "prevWide" is still out of step.
    EXPECT_EQ(counting.sizeChanges, 1);
    // The record's own B stays at 1, so code that reads the raw record does not see a framing
    // member's width.
    EXPECT_EQ(counting.getHostRecord().object.b, 1.0);
    EXPECT_EQ(counting.getA(), 2.0); // "length", not the record's A of 1
    EXPECT_EQ(counting.getLength(), 2.0);
    EXPECT_EQ(counting.getZzyzx(), 0.2);

    auto bare = read(place(addPart("Bare", "parameter: profWide length value 0.1\n")));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->getA(), 1.0); // no "length": the object's own A

    auto lamp = read<CraftedLamp>(place(addPart("Lamp", kSizes, true), true));
    ASSERT_TRUE(lamp);
    // For a lamp the same call changes the lamp's own B and leaves both parameters alone, so the
    // two families cannot be handled alike when writing sizes.
    lamp->setB(0.7);
    EXPECT_EQ(lamp->getB(), 0.7);
    EXPECT_EQ(length(*lamp, "profWide"), 0.1);
    EXPECT_EQ(length(*lamp, "prevWide"), 0.0);
}

// Anchor texts win over everything else: the first row has a version of 3 as well and still
// answers 1. A false answer also sets the scheme to 1, as the row without "hAnchor" shows, so the
// number means something definite only together with a true answer.
TEST_F(TimberParameters, TheAnchorSchemeFollowsTheTextsOrTheVersion) {
    struct Case {
        const char* name;
        const char* table;
        bool answer;
        int scheme;
    } cases[] = {
        {"Texts",
         "parameter: vAnchor text value \"Top\"\nparameter: hAnchor text value \"Left\"\n"
         "parameter: morvia_version integer value 3\n",
         true, 1},
        {"Version",
         "parameter: vAnchor text value \"\"\nparameter: hAnchor text value \"Left\"\n"
         "parameter: morvia_version integer value 3\n",
         true, 3},
        {"NoH", "parameter: vAnchor text value \"Top\"\n", false, 1},
        {"Pick",
         "parameter: vAnchor text value \"\"\nparameter: hAnchor text value \"Left\"\n"
         "parameter: anchorType text value \"Standard\"\nparameter: anchorPick text value \"MM\"\n",
         true, 2},
        {"NoPick", "parameter: vAnchor text value \"\"\nparameter: hAnchor text value \"Left\"\n", false, 1},
    };
    for (const Case& c : cases) {
        auto member = read(place(addPart(c.name, c.table)));
        ASSERT_TRUE(member);
        // Starts at -1, which no row expects, to show that the scheme is written on failure too.
        int scheme = -1;
        EXPECT_EQ(member->getAnchorScheme(scheme), c.answer) << c.name;
        EXPECT_EQ(scheme, c.scheme) << c.name;
    }
}

TEST_F(TimberParameters, SetAnchorTakesThePositionsModuloThree) {
    // Both members get the same sizes and offsets and differ in how they record the anchor, one in
    // two texts and one in a pair of letters, so the loop can demand the same result from both.
    const std::string common = std::string(kSizes) + kOffsets + "parameter: prevAnchor integer value 0\n";
    auto texts = read(place(addPart("Texts", common + "parameter: vAnchor text value \"Top\"\n"
                                                      "parameter: hAnchor text value \"Right\"\n")));
    auto letters = read(place(addPart("Letters", common + "parameter: morvia_version integer value 3\n"
                                                          "parameter: anchorPick text value \"BR\"\n")));
    ASSERT_TRUE(texts && letters);
    for (FramingMember* member : {texts.get(), letters.get()}) {
        // The positions wrap round: -1 becomes 2 and 4 becomes 1. The remainder operator of C++
        // leaves -1 as -1, so the wrap has to handle negative input itself. The recorded number is
        // 7 = 3 · 2 + 1.
        EXPECT_TRUE(member->setAnchor(-1, 4));
        EXPECT_EQ(typed<IntegerParameter>(*member, "prevAnchor").getValue(0, 0), 7);
        int h = -1, v = -1;
        EXPECT_TRUE(member->getAnchorPick(h, v));
        EXPECT_EQ(h, 2);
        EXPECT_EQ(v, 1);
        // Left and centre: the reference line on the left face at mid-depth.
        EXPECT_NEAR(length(*member, "yOffset"), -0.1, 1e-12);
        EXPECT_NEAR(length(*member, "zOffset"), -0.1, 1e-12);
    }
    EXPECT_EQ(text(*texts, "vAnchor"), "Centre");
    EXPECT_EQ(text(*texts, "hAnchor"), "Left");
    EXPECT_EQ(text(*letters, "anchorPick"), "ML");

    auto unrecorded = read(
        place(addPart("Unrecorded", std::string(kSizes) + kOffsets + "parameter: morvia_version integer value 3\n")));
    // The missing record of the last anchor makes the call answer false, even for positions that
    // are in range.
    EXPECT_FALSE(unrecorded->setAnchor(0, 0)); // no "prevAnchor"
}

TEST_F(TimberParameters, AnchorTypesPlaceTheReferenceLine) {
    const std::string common = std::string(kSizes) + kOffsets +
                               "parameter: morvia_version integer value 3\n"
                               "parameter: anchorPick text value \"M\"\n"
                               "parameter: anchorY length value 0.01\n"
                               "parameter: anchorZ length value 0.02\n";
    struct Case {
        // "Standard" computes the offsets from the pick, "Custom" leaves 0.3, 0.4 and 0.5 as they
        // are, and "Profile" takes "anchorY" and "anchorZ" with no shift along the length.
        const char* type;
        double x, y, z;
    } cases[] = {{"Standard", 0.0, -0.05, 0.0}, {"Custom", 0.3, 0.4, 0.5}, {"Profile", 0.0, 0.01, 0.02}};
    for (const Case& c : cases) {
        auto member = read(place(addPart(c.type, common + "parameter: anchorType text value \"" + c.type + "\"\n")));
        ASSERT_TRUE(member);
        int h = -1, v = -1;
        // A single letter gives a false answer but still sets usable positions, 1 and 0.
        // `applyAnchor` works with these, which is where the standard row's -0.05, half the width,
        // comes from.
        EXPECT_FALSE(member->getAnchorPick(h, v)); // one letter
        EXPECT_EQ(h, 1);
        EXPECT_EQ(v, 0);
        EXPECT_TRUE(member->applyAnchor());
        EXPECT_NEAR(length(*member, "xOffset"), c.x, 1e-12) << c.type;
        EXPECT_NEAR(length(*member, "yOffset"), c.y, 1e-12) << c.type;
        EXPECT_NEAR(length(*member, "zOffset"), c.z, 1e-12) << c.type;
    }
}

const char* const kEdits = "parameter: editFraming integer value 0\n"
                           "parameter: elementGUID text value \"\"\n"
                           "parameter: shiftAnchorUVW length rows [0] [0] [0]\n"
                           "parameter: shiftAnchorXYZ length rows [0] [0] [0]\n";

TEST_F(TimberParameters, AHostCopyTakesItsOwnIdentityAtTheNextRefresh) {
    const std::int32_t part = addPart("Member", std::string(kSizes) + kOffsets + kEdits);
    const hostapi::Guid original = place(part);
    {
        auto member = read(original);
        ASSERT_TRUE(member);
        EXPECT_TRUE(member->refresh()); // a new element: its Guid text was not held yet
        EXPECT_EQ(stored(original, "elementGUID").texts.at(0), std::string(Guid(original).toString().getText()));
        // Read afresh from the database, the element already carries its own Guid text, so there
        // is nothing left to do. Without that the refresh would report a change every time.
        EXPECT_FALSE(read(original)->refresh());
    }
    // The user's copy: the same record and parameters under a new Guid.
    hostapi::ElementRecord record = *elements().stored(original);
    // Cleared so that `addElement` gives the copy a Guid of its own. The parameters are then
    // copied whole, including the original's Guid text, and that mismatch is what the refresh
    // detects.
    record.header.guid = {};
    const hostapi::Guid copy = elements().addElement(record);
    *elements().parameters(copy) = *elements().parameters(original);
    EXPECT_EQ(stored(copy, "elementGUID").texts.at(0), std::string(Guid(original).toString().getText()));

    auto member = read(copy);
    EXPECT_TRUE(member->refresh());
    EXPECT_EQ(stored(copy, "elementGUID").texts.at(0), std::string(Guid(copy).toString().getText()));
    EXPECT_EQ(stored(copy, "editFraming").value(), 1.0);
    // The refresh of the copy must leave the original's identity alone.
    EXPECT_EQ(stored(original, "elementGUID").texts.at(0), std::string(Guid(original).toString().getText()));
}

TEST_F(TimberParameters, TheShiftRequestsMoveTheOffsetsAndTheMember) {
    auto member = read(place(addPart("Member", std::string(kSizes) + kOffsets + kEdits), false, Pi / 2.0));
    ASSERT_TRUE(member);
    const CadPoint start = member->getPosition();
    // The first refresh settles the new element's identity, so that the second one below shows the
    // effect of the shifts alone.
    member->refresh();
    EXPECT_TRUE(member->getPosition().isEqual(start, 1e-12)); // (0, 0, 0) moves nothing

    // These references are held across the refresh and read again afterwards, which works only as
    // long as the refresh changes the values in place and does not replace the parameter objects.
    auto& uvw = typed<LengthParameter>(*member, "shiftAnchorUVW");
    auto& xyz = typed<LengthParameter>(*member, "shiftAnchorXYZ");
    uvw.assignValue(0.1, 0, 0);
    uvw.assignValue(0.2, 2, 0);
    xyz.assignValue(1.0, 0, 0);
    member->refresh();
    const CadPoint moved = member->getPosition() - start;
    // The request of 1 runs along the member's own x axis. The member stands at 90 degrees, so it
    // moves by 1 along y in the plan.
    EXPECT_NEAR(moved.getX(), 0.0, 1e-12);
    EXPECT_NEAR(moved.getY(), 1.0, 1e-12);
    EXPECT_NEAR(moved.getZ(), 0.0, 1e-12);
    // The anchor shift is taken off the offsets: 0.3 - 0.1 = 0.2 and 0.5 - 0.2 = 0.3. Both
    // requests are then set to zero, as otherwise the next refresh would move the member again.
    EXPECT_NEAR(length(*member, "xOffset"), 0.2, 1e-12);
    EXPECT_NEAR(length(*member, "zOffset"), 0.3, 1e-12);
    EXPECT_EQ(uvw.getValues(), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(xyz.getValues(), (std::vector<double>{0, 0, 0}));
}

TEST_F(TimberParameters, AMirroredMemberStoresItsSwivelTurnedBack) {
    const std::int32_t part = addPart("Member", "parameter: swivel angle value 0\n");
    for (bool mirrored : {false, true}) {
        auto member = read(place(part, false, 0.0, mirrored));
        ASSERT_TRUE(member);
        EXPECT_TRUE(member->setSwivel(0.5));
        // The mirrored member stores 2 · Pi - 0.5, about 5.783, and `getSwivel` turns it back to
        // 0.5. Code that reads the parameter directly has to allow for the mirroring itself.
        EXPECT_NEAR(typed<AngleParameter>(*member, "swivel").getValue(0, 0), mirrored ? 2 * Pi - 0.5 : 0.5, 1e-12);
        double swivel = 0.0;
        EXPECT_TRUE(member->getSwivel(swivel));
        EXPECT_NEAR(swivel, 0.5, 1e-12);
    }
}

TEST_F(TimberParameters, TheIdentifierIsTheElementsDataBlock) {
    const hostapi::Guid guid = place(addPart("Member", "parameter: ID text value \"rect-001\"\n"));
    auto member = read(guid);
    ASSERT_TRUE(member);
    String id;
    EXPECT_TRUE(member->getID(id));
    EXPECT_EQ(std::string(id.getText()), "RECT-001");
    const std::size_t observing = host_->log().count("elements", "attachObserver");
    EXPECT_TRUE(member->storeID());
    hostapi::UserData data;
    ASSERT_EQ(elements().getUserData(guid, data), 0);
    // The block holds the bare eight characters without a terminating zero, so it has to be read
    // by its size.
    EXPECT_EQ(std::string(data.data.begin(), data.data.end()), "RECT-001");
    EXPECT_EQ(data.dataVersion, 1);
    EXPECT_EQ(data.flags, 12u);
    // Storing the identifier also attaches an observer to the element, and does so exactly once
    // for one call.
    EXPECT_EQ(host_->log().count("elements", "attachObserver"), observing + 1);

    auto none = read(place(addPart("None", kSizes)));
    EXPECT_FALSE(none->storeID());
}

// A transaction that reads the cuts of a member whose "cutAngle" has one column.
struct ReadCuts : Transaction {
    explicit ReadCuts(Crafted& member) : Transaction(String("Read")), member(member) {}
    // The exception leaves `getCutPlanes` before the return is reached, so the transaction ends by
    // the exception and not by an error code.
    std::int32_t run() override {
        CutList cuts;
        member.getCutPlanes(cuts);
        return 0;
    }
    Crafted& member;
};

TEST_F(TimberParameters, ACellOutsideTheColumnsRaisesOutOfRange) {
    auto member = read(place(addPart("Member", std::string(kSizes) + kOffsets +
                                                   "parameter: numCuts integer value 1\n"
                                                   "parameter: cutAngle angle rows [0]\n"
                                                   "parameter: cutOffset length rows [0]\n")));
    ASSERT_TRUE(member);
    CutList cuts;
    // Called directly, the exception reaches the caller. Inside a transaction, `runTransaction`
    // catches it, answers false and shows one alert, so nothing is thrown into the host.
    EXPECT_THROW(member->getCutPlanes(cuts), std::out_of_range);
    ReadCuts transaction(*member);
    EXPECT_FALSE(Host::instance().runTransaction(transaction));
    // Has to hold before the next line indexes the first alert.
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].largeText, addon_->resourceString(32528, 7));
}

} // namespace
} // namespace vazideviztest
