// A member's orientation, cuts and hotspots through the stand-in: the far end, the rotation matrix,
// cuts recorded from planes and read back, the hotspots sorted and rebuilt from fixture models, and
// the template copy.
#include "TimberFixture.h"

#include "geometry/Plane.h"
#include "standin/Model3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vazideviztest {
namespace {

// Members are built on parts with a known parameter table, read into objects, and asked for their
// geometry, which is compared with values worked out by hand or by a separate formula. Cuts and
// hotspots live in the member's parameter tables, so a test sets or reads rows there and checks
// the matching count, numCuts or spotCount. Hotspot tests first give the element a 3D model,
// because updateSpots derives the points from it. The later FramingBox tests use the built-in
// part, whose model follows the member's own parameters. Values read through the member and values
// stored in the host can differ, and some tests check both.
constexpr double Pi = std::numbers::pi;

// A member of length 2 and section 0.2 x 0.1 whose reference line runs through the section centre.
const char* const kMember = "parameter: length length value 2\n"
                            "parameter: profWide length value 0.2\n"
                            "parameter: profDeep length value 0.1\n"
                            "parameter: xOffset length value 0\n"
                            "parameter: yOffset length value -0.1\n"
                            "parameter: zOffset length value -0.05\n"
                            "parameter: swivel angle value 0\n"
                            "parameter: incline angle value 0\n"
                            "parameter: numCuts integer value 0\n"
                            "parameter: cutAngle angle rows [0, 0] [0, 0]\n"
                            "parameter: cutOffset length rows [0] [0]\n"
                            "parameter: cutZOffset length rows [9] [9]\n"
                            "parameter: isSmooth boolean value 1\n"
                            "parameter: runCalculations boolean value 0\n"
                            "parameter: spotCount integer value 0\n";

// The number of rows is the capacity for hotspots: updateSpots fits its points into the rows that
// exist. kMember itself has no "spots", so a test adds this line when it needs them.
std::string spots(int rows) {
    std::string line = "parameter: spots length rows";
    for (int i = 0; i < rows; ++i)
        line += " [0, 0, 0]";
    return line + "\n";
}

class TimberGeometry : public TimberTest {
protected:
    // The used hotspot rows.
    static std::vector<CadPoint> spotRows(Crafted& member) {
        // Rows past the count may hold old values and are left out, so a result can be shorter
        // than the table.
        int count = 0;
        member.getSpotCount(count);
        auto& p = typed<LengthParameter>(member, "spots");
        std::vector<CadPoint> rows;
        for (int r = 0; r < count; ++r)
            rows.emplace_back(p.getValue(std::uint64_t(r), 0), p.getValue(std::uint64_t(r), 1),
                              p.getValue(std::uint64_t(r), 2));
        return rows;
    }
    static bool flag(Crafted& member, const char* name) { return typed<BooleanParameter>(member, name).getValue(0, 0); }
};

TEST_F(TimberGeometry, AnInclinedMemberEndsLower) {
    auto member = read(place(addPart("Member", kMember)));
    ASSERT_TRUE(member);
    // A positive incline lowers the far end. With length 2 and pi/6 the end lies 2 cos 30° = 1.732
    // along x and 2 sin 30° = 1 down.
    ASSERT_TRUE(member->setIncline(Pi / 6.0));
    CadPoint end;
    const CadPoint along = member->getEndPoint(end) - member->getPosition();
    EXPECT_NEAR(along.getX(), 1.7320508075688772, 1e-9);
    EXPECT_NEAR(along.getY(), 0.0, 1e-9);
    EXPECT_NEAR(along.getZ(), -1.0, 1e-9);
}

// Rz(a) of the record's angle, x negated when mirrored, Ry(incline), Rx(the stored swivel), applied to
// a point of the member's own coordinates.
CadPoint expectedTurn(CadPoint p, double a, bool mirrored, double incline, double storedSwivel) {
    // The order of the steps matters, since these turns do not commute: swivel about the member's
    // own axis comes first, the plan angle last.
    const double cs = std::cos(storedSwivel), ss = std::sin(storedSwivel);
    p = CadPoint(p.getX(), p.getY() * cs - p.getZ() * ss, p.getY() * ss + p.getZ() * cs);
    const double ci = std::cos(incline), si = std::sin(incline);
    p = CadPoint(p.getX() * ci + p.getZ() * si, p.getY(), -p.getX() * si + p.getZ() * ci);
    // Mirroring comes before the plan angle, so it flips the member's own x and not the plan's.
    // For the point (1, 2, 3) without swivel or incline, mirrored and at pi/2, this gives (-1, 2,
    // 3) and then (-2, -1, 3).
    if (mirrored)
        p = CadPoint(-p.getX(), p.getY(), p.getZ());
    const double ca = std::cos(a), sa = std::sin(a);
    return CadPoint(p.getX() * ca - p.getY() * sa, p.getX() * sa + p.getY() * ca, p.getZ());
}

TEST_F(TimberGeometry, TheRotationMatrixTurnsTheMembersOwnCoordinates) {
    const std::int32_t part = addPart("Member", kMember);
    // Three different non-zero coordinates, so that a swapped or negated axis shows up in the
    // result.
    const CadPoint own(1.0, 2.0, 3.0);
    for (bool mirrored : {false, true})
        for (double swivel : {0.0, Pi / 3.0})
            for (double incline : {0.0, 0.2})
                for (double angle : {0.0, Pi / 2.0}) {
                    auto member = read(place(part, false, angle, mirrored));
                    ASSERT_TRUE(member);
                    member->setSwivel(swivel);
                    member->setIncline(incline);
                    // The expectation uses the swivel as stored, not the value passed to
                    // setSwivel, so it holds even where the setter stores another angle.
                    const double stored = typed<AngleParameter>(*member, "swivel").getValue(0, 0);
                    Matrix3x3 m;
                    const CadPoint got = own.transformed(member->getRotationMatrix(m));
                    const CadPoint want = expectedTurn(own, angle, mirrored, incline, stored);
                    EXPECT_TRUE(got.isEqual(want, 1e-9))
                        << mirrored << " " << swivel << " " << incline << " " << angle << ": " << got.getX() << ", "
                        << got.getY() << ", " << got.getZ();
                }
}

TEST_F(TimberGeometry, ACutIsRecordedFromItsPlaneAndReadBack) {
    struct Case {
        double nx;
        // Both planes lie at x = 0.5 on a member of length 2. With the normal towards -x the
        // offset counts from the start, giving 0.5; towards +x it counts from the far end, giving
        // 2 - 0.5 = 1.5. The second angle, 3pi/2 or pi/2, tells the two cases apart.
        double a2, offset;
    } cases[] = {{-1.0, 3.0 * Pi / 2.0, 0.5}, {1.0, Pi / 2.0, 1.5}};
    for (const Case& c : cases) {
        auto member = read(place(addPart("Member", kMember)));
        ASSERT_TRUE(member);
        CadPoint centre;
        ASSERT_TRUE(member->getOffsets(centre, true));
        // The part's offsets of -0.1 and -0.05 are half of the section 0.2 x 0.1, so the centre
        // falls on the reference line and the plane's x can be used directly.
        ASSERT_TRUE(centre.isEqual(CadPoint(), 1e-12));
        const Plane plane(centre + CadPoint(0.5, 0.0, 0.0), Vector3(c.nx, 0.0, 0.0));
        // Writes row 1 and leaves row 0 alone, which the 9 preset in cutZOffset makes visible
        // below.
        ASSERT_TRUE(member->addCut(plane, centre, 1));
        auto& angles = typed<AngleParameter>(*member, "cutAngle");
        EXPECT_NEAR(angles.getValue(1, 0), 0.0, 1e-12) << c.nx;
        EXPECT_NEAR(angles.getValue(1, 1), c.a2, 1e-12) << c.nx;
        EXPECT_NEAR(length(*member, "cutOffset", 1), c.offset, 1e-12) << c.nx;
        EXPECT_EQ(length(*member, "cutZOffset", 1), 0.0);
        EXPECT_EQ(length(*member, "cutZOffset", 0), 9.0); // only the cut's own row

        // The part starts with numCuts 0, so the count is set before reading. Two cuts come back,
        // row 0 with its zero values and the recorded one at index 1.
        ASSERT_TRUE(member->setNumCuts(2));
        CutList cuts;
        ASSERT_TRUE(member->getCutPlanes(cuts));
        ASSERT_EQ(cuts.size(), 2u);
        const Plane& read = cuts[1].plane;
        EXPECT_NEAR(read.getNormal().x, c.nx, 1e-12);
        EXPECT_NEAR(read.getNormal().z, 0.0, 1e-12);
        // The y and z of this point are arbitrary: with the normal along x, any point at x = 0.5
        // lies on the plane.
        EXPECT_NEAR(read.signedDistance(CadPoint(0.5, 0.3, -0.2)), 0.0, 1e-12) << c.nx; // x = xOffset + 0.5
        EXPECT_FALSE(cuts[1].mark);
    }
    // Without "length" nothing is recorded; without "numCuts" nothing is read.
    auto bare = read(place(addPart("Bare", "parameter: cutAngle angle rows [0, 0]\n"
                                           "parameter: cutOffset length rows [0]\n")));
    // A cut may need measuring from the far end, as in the 1.5 case above. Without a length the
    // call fails and the stored offset stays 0.
    EXPECT_FALSE(bare->addCut(Plane(CadPoint(), Vector3(1, 0, 0)), CadPoint(), 0));
    EXPECT_EQ(typed<LengthParameter>(*bare, "cutOffset").getValues(), std::vector<double>{0.0});
    CutList none;
    EXPECT_FALSE(bare->getCutPlanes(none));
}

TEST_F(TimberGeometry, SortedSpotsDropNearEqualPoints) {
    auto member = read(place(addPart("Member", std::string(kMember) + spots(4))));
    ASSERT_TRUE(member);
    auto& rows = typed<LengthParameter>(*member, "spots");
    // The points at 0 and 0.000001 count as equal and one of them is dropped. Which one stays is
    // left open, hence the comparison with <= below.
    const double z[] = {1.0, 0.0, 0.000001};
    for (int r = 0; r < 3; ++r)
        rows.assignValue(z[r], std::uint64_t(r), 2);
    // Three of the four rows are in use; the count drops to two once the near-equal point is gone.
    member->setSpotCount(3);
    member->sortSpots();
    const std::vector<CadPoint> sorted = spotRows(*member);
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_LE(sorted[0].getZ(), 0.000001);
    EXPECT_EQ(sorted[1].getZ(), 1.0);

    // The move is added to each used spot: (0, 0, 1) becomes (1, 2, 4).
    EXPECT_TRUE(member->moveSpots(CadPoint(1.0, 2.0, 3.0)));
    EXPECT_TRUE(spotRows(*member)[1].isEqual(CadPoint(1.0, 2.0, 4.0), 1e-12));
}

TEST_F(TimberGeometry, ShortOfCapacityTheSpotsSpreadOverTheOutline) {
    const hostapi::Guid guid = place(addPart("Member", std::string(kMember) + spots(4)));
    std::vector<hostapi::Coord3D> ring;
    std::vector<std::int32_t> face;
    // Ten outline vertices against four rows gives a step of 10 / 4 = 2 in whole numbers, so every
    // second point is taken until the rows are full.
    for (int i = 0; i < 10; ++i) {
        ring.push_back({std::cos(2 * Pi * i / 10), std::sin(2 * Pi * i / 10), 0.0});
        face.push_back(i);
    }
    host_->model3D().setElementBodies(guid, {standin::Model3D::fromFaces(ring, {{face}}, false)});
    auto member = read(guid);
    ASSERT_TRUE(member);
    EXPECT_TRUE(member->updateSpots(false));
    // The outline list runs from the last vertex to the first: indexes 0, 2, 4, 6 are vertices 9, 7, 5, 3.
    std::vector<CadPoint> got = spotRows(*member), want;
    // Index i of the reversed outline is vertex 9 - i. The spots are compared as a set because
    // their stored order need not be the outline's.
    for (int v : {9, 7, 5, 3})
        want.emplace_back(ring[std::size_t(v)].x, ring[std::size_t(v)].y, 0.0);
    ASSERT_EQ(got.size(), 4u);
    for (const CadPoint& w : want)
        EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const CadPoint& g) { return g.isEqual(w, 1e-9); }))
            << w.getX() << ", " << w.getY();
    // The part starts with 0 here, so updateSpots itself has switched the flag on.
    EXPECT_TRUE(flag(*member, "runCalculations"));
}

TEST_F(TimberGeometry, HolePointsComeAfterTheOutline) {
    // The points other than the hole's ring number twelve. Twelve rows are filled by them alone,
    // while sixteen rows also take the four points of the ring.
    for (int capacity : {12, 16}) {
        const hostapi::Guid guid = place(addPart("Member", std::string(kMember) + spots(capacity)));
        host_->model3D().setElementBodies(guid, {standin::Model3D::boxWithPocket()});
        auto member = read(guid);
        ASSERT_TRUE(member);
        ASSERT_TRUE(member->updateSpots(true));
        // Stored unsmoothed for the rebuild; smooth again for the caller to store.
        EXPECT_EQ(stored(guid, "isSmooth").value(), 0.0);
        EXPECT_TRUE(flag(*member, "isSmooth"));
        const std::vector<CadPoint> got = spotRows(*member);
        ASSERT_EQ(got.size(), std::size_t(capacity));
        // The ring of the top face's hole (z 4, x and y 1 or 3) only when there is room for it.
        const auto ringPoints = std::count_if(got.begin(), got.end(), [](const CadPoint& p) {
            return p.getZ() == 4.0 && (p.getX() == 1.0 || p.getX() == 3.0);
        });
        EXPECT_EQ(ringPoints, capacity == 12 ? 0 : 4);
        // The comparison is strict, so two equal points next to each other would fail as well.
        for (std::size_t i = 1; i < got.size(); ++i) // sorted by z, then y, then x
            EXPECT_TRUE(got[i - 1].getZ() < got[i].getZ() ||
                        (got[i - 1].getZ() == got[i].getZ() &&
                         (got[i - 1].getY() < got[i].getY() ||
                          (got[i - 1].getY() == got[i].getY() && got[i - 1].getX() < got[i].getX()))));
    }
}

TEST_F(TimberGeometry, WithoutSpotsOrModelNothingIsWritten) {
    auto noSpots = read(place(addPart("NoSpots", kMember)));
    ASSERT_TRUE(noSpots);
    // Without a "spots" parameter the call gives up early: runCalculations keeps its 0.
    EXPECT_FALSE(noSpots->updateSpots(true));
    EXPECT_FALSE(flag(*noSpots, "runCalculations"));

    auto noModel = read(place(addPart("NoModel", std::string(kMember) + spots(4))));
    // A count of 3 is planted so that the reset to 0 can be seen. In contrast to the part without
    // spots, the call here returns false but still switches runCalculations on.
    typed<IntegerParameter>(*noModel, "spotCount").assignValue(3, 0, 0);
    EXPECT_FALSE(noModel->updateSpots(false));
    // Starts at -1 so that a getter that wrote nothing would not pass as an empty count.
    int count = -1;
    noModel->getSpotCount(count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(flag(*noModel, "runCalculations"));
}

TEST_F(TimberGeometry, TheTemplateCopyIsUnturnedAtTheOriginWithoutHostElement) {
    const hostapi::Guid guid = place(addPart("Member", kMember), false, Pi / 3.0, true);
    // Changed in the stored record before the read, so that the member object starts out at this
    // position.
    elements().stored(guid)->object.position = {4.0, 5.0};
    auto member = read(guid);
    ASSERT_TRUE(member);
    member->setIncline(0.2);
    member->setSwivel(0.4);
    // The caller owns the copy, which the unique_ptr deletes.
    std::unique_ptr<Crafted> copy(member->makeTemplateCopy());
    ASSERT_TRUE(dynamic_cast<FramingMember*>(copy.get()));
    EXPECT_FALSE(copy->isMirrored());
    EXPECT_EQ(copy->getAngle(), 0.0);
    EXPECT_TRUE(copy->getPosition().isEqual(CadPoint(), 1e-12));
    // Both start at -1, so the zeros below must have been written by the getters.
    double incline = -1.0, swivel = -1.0;
    copy->getIncline(incline);
    copy->getSwivel(swivel);
    EXPECT_EQ(incline, 0.0);
    EXPECT_EQ(swivel, 0.0);
    // The identity is kept both in the link and in the host record, and the copy must have
    // neither; a guid left in one would still point to the original element.
    EXPECT_TRUE(copy->getLink().getGuid().isNull());
    EXPECT_TRUE(Guid(copy->getHostRecord().header.guid).isNull());

    // The original must come through unchanged: mirrored, at its position, with its guid and its
    // incline of 0.2.
    EXPECT_TRUE(member->isMirrored());
    EXPECT_NEAR(member->getPosition().getX(), 4.0, 1e-12);
    EXPECT_EQ(Guid(member->getHostRecord().header.guid), Guid(guid));
    member->getIncline(incline);
    EXPECT_EQ(incline, 0.2);
}

} // namespace
} // namespace vazideviztest

namespace vazideviztest {
namespace {

// The framing part built into the add-on (library part 1) models its members by the stand-in's box rule.
class FramingBox : public TimberGeometry {
protected:
    // The position, angle and mirroring go into the stored record before the read; the sizes are
    // then set through the member. The offsets centre the section on the reference line, so the
    // box spans x 0 to 2, y ±0.1 and z ±0.05 in its own coordinates.
    std::unique_ptr<FramingMember> framing(double angle, bool mirrored) {
        const hostapi::Guid guid = place(1, false, angle, mirrored);
        elements().stored(guid)->object.position = {3.0, 4.0};
        auto member = read(guid);
        EXPECT_TRUE(member);
        member->setLength(2.0, true);
        member->setProfWide(0.2);
        member->setProfDeep(0.1);
        member->setOffsets(CadPoint(0.0, -0.1, -0.05));
        member->refresh(); // a new member takes its identity (and is stored) once
        return member;
    }
    // The loops run z, then y, then x innermost, which is the order the spots are sorted in, so
    // expectSpots can compare index by index.
    static std::vector<CadPoint> corners(double x0, double x1) {
        std::vector<CadPoint> out;
        for (double z : {-0.05, 0.05})
            for (double y : {-0.1, 0.1})
                for (double x : {x0, x1})
                    out.emplace_back(x, y, z);
        return out;
    }
    static void expectSpots(Crafted& member, const std::vector<CadPoint>& want) {
        const std::vector<CadPoint> got = spotRows(member);
        // Stops the helper on a wrong count, before an index could run past the shorter list.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(got[i].isEqual(want[i], 1e-9))
                << i << ": " << got[i].getX() << ", " << got[i].getY() << ", " << got[i].getZ();
    }
};

TEST_F(FramingBox, TheCornersOfTheMemberAreItsSpotsInItsOwnCoordinates) {
    struct Case {
        double angle;
        bool mirrored;
        double incline, swivel;
    } cases[] = {{0.0, false, 0.0, 0.0}, {Pi / 3.0, true, 0.2, 0.3}, {Pi / 2.0, false, -0.4, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        auto member = framing(c.angle, c.mirrored);
        member->setIncline(c.incline);
        member->setSwivel(c.swivel);
        ASSERT_TRUE(member->updateSpots(true));
        EXPECT_EQ(stored(member->getLink().getGuid().getRecord(), "isSmooth").value(), 0.0);
        EXPECT_TRUE(flag(*member, "isSmooth"));
        EXPECT_TRUE(flag(*member, "runCalculations"));
        expectSpots(*member, corners(0.0, 2.0));
    }
}

TEST_F(FramingBox, ACutTrimsTheBoxAndADeletedMemberHasNoModel) {
    auto member = framing(0.0, false);
    ASSERT_TRUE(member->setCutAngle(0.0, 0, 0));
    ASSERT_TRUE(member->setCutAngle(Pi / 2.0, 0, 1));
    // The angles 0 and pi/2 are those of a plane facing +x, whose offset counts from the far end:
    // 2 - 0.5 leaves a box that ends at x = 1.5.
    ASSERT_TRUE(member->setCutOffset(0.5, 0));
    ASSERT_TRUE(member->setNumCuts(1));
    ASSERT_TRUE(member->updateSpots(true));
    expectSpots(*member, corners(0.0, 1.5));

    // The guid is taken before the deletion, as the model is asked about again afterwards. A
    // result of 0 means the element has a model; any other value means it has none.
    const hostapi::Guid guid = member->getLink().getGuid().getRecord();
    hostapi::Element3DInfo info;
    EXPECT_EQ(host_->model3D().elementInfo(guid, info), 0);
    ASSERT_TRUE(plan().deleteElement(member->getLink()));
    EXPECT_NE(host_->model3D().elementInfo(guid, info), 0);
}

} // namespace
} // namespace vazideviztest
