// A drawn polygon fitted into a profile part through the clicks the user gives: the anchor, the primary
// axis of an elevation, the axis and side of a lathe; the sizes, anchor and offsets written and the part
// stored.
#include "TimberFixture.h"

#include "timber/ProfilePlacement.h"
#include "timber/ProfileScript.h"

#include "Src/Environment/DataFile.h"
#include "Src/Environment/Directory.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "standin/InputArea.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

namespace vazideviztest {
namespace {

using Step = standin::InputStep;

// Drives placeProfile with queued clicks in place of a user and checks what reaches the library,
// then stores new parts made from the built-in profile templates. Each placement test adds a part,
// takes an ObjectSource for it, queues its clicks in the order the prompts will ask for them, and
// calls placeProfile. Results are read back from the stored part, not from the source, so they
// also show that the part was saved. The last test goes through makeProfileSource, a file of its
// own and storeWholePart instead.
CadPolygon rectangle(double x0, double y0, double x1, double y1) {
    CadPolygon polygon(0, 0, true);
    for (const CadPoint& p : {CadPoint(x0, y0, 0), CadPoint(x1, y0, 0), CadPoint(x1, y1, 0), CadPoint(x0, y1, 0)})
        polygon.push_back(new PolyPoint(p, 0.0, 0));
    return polygon;
}

class ProfilePlacement : public TimberTest {
protected:
    // The starting values are markers: 9 for anchors and offsets, 4 for anchorControl, 1 for the
    // sizes and 0 for the prev values. A test can then tell a parameter that was written from one
    // left alone, so a new expected value should differ from the one set here. The master script
    // needs both markers, as the polygon block is written between them.
    std::int32_t profilePart() {
        return addPart("Beam", "parameter: A length value 1\n"
                               "parameter: B length value 1\n"
                               "parameter: canResizeProfile boolean value 1\n"
                               "parameter: profWide length value 1\n"
                               "parameter: profDeep length value 1\n"
                               "parameter: length length value 1\n"
                               "parameter: latheSweep angle value 0\n"
                               "parameter: prevA length value 0\n"
                               "parameter: prevB length value 0\n"
                               "parameter: prevZzyzx length value 0\n"
                               "parameter: zzyzx length value 1\n"
                               "parameter: anchorY length value 9\n"
                               "parameter: anchorZ length value 9\n"
                               "parameter: anchorControl integer value 4\n"
                               "parameter: xOffset length value 9\n"
                               "parameter: yOffset length value 9\n"
                               "parameter: zOffset length value 9\n"
                               "parameter: timberName text value \"\"\n"
                               "parameter: runCalculations boolean value 0\n"
                               "parameter: morvia_version integer value 3\n"
                               "section: 1DSC \"!MORVIA_PROFILE_START\\n!MORVIA_PROFILE_END\\n\"\n");
    }
    static std::unique_ptr<ObjectSource> sourceOf(std::int32_t index) {
        Library* library = Host::instance().getLibrary();
        return std::unique_ptr<ObjectSource>(
            dynamic_cast<ObjectSource*>(library->getSource(ComponentLink(index, hostapi::libtype::Object, library))));
    }
    // Reads the part as the library holds it. An unknown name throws, so a misspelt parameter
    // fails the test instead of passing as some default number.
    double value(std::int32_t index, const std::string& name) {
        for (const standin::PartParameter& p : host_->library().part(index)->parameters)
            if (p.name == name)
                return p.value();
        throw std::logic_error(name);
    }
    // The section's bytes are cut at the first zero byte, or taken whole if there is none. A part
    // without the section gives an empty string.
    std::string master(std::int32_t index) {
        const standin::PartSection* s = host_->library().part(index)->section(hostapi::fourCC("1DSC"));
        return s ? std::string(s->bytes.begin(), std::find(s->bytes.begin(), s->bytes.end(), 0)) : std::string();
    }
};

TEST_F(ProfilePlacement, ASectionTakesItsSizesAfterAQuarterTurnAndItsAnchor) {
    const std::int32_t part = profilePart();
    std::unique_ptr<ObjectSource> source = sourceOf(part);
    // 0.3 along x and 0.1 along y. Unturned, the width would be the y extent, 0.1; the quarter
    // turn makes it 0.3 and the depth 0.1, which tells the two cases apart.
    CadPolygon shape = rectangle(5, 5, 5.3, 5.1);
    host_->input().queue({Step::click(5, 5)});
    CadPoint point;
    // Starts at a value the call must overwrite: a section asks for no axis, so the angle comes
    // back as 0.
    double angle = 1;
    ASSERT_TRUE(placeProfile(*source, shape, SectionProfile, 2.0, point, angle));
    EXPECT_EQ(host_->input().inputRequests().at(0).prompt, "Click on the profile anchor point");
    EXPECT_DOUBLE_EQ(point.x, 5);
    EXPECT_DOUBLE_EQ(point.y, 5);
    EXPECT_EQ(angle, 0);
    EXPECT_NEAR(value(part, "profWide"), 0.3, 1e-9);
    EXPECT_NEAR(value(part, "profDeep"), 0.1, 1e-9);
    // The size argument, 2.0 here, means something else for each type: the length of a section,
    // the thickness of an elevation, the sweep angle of a lathe.
    EXPECT_EQ(value(part, "length"), 2);
    EXPECT_EQ(value(part, "anchorControl"), 0);
    // The click is on a corner of the box, so after the turn one anchor distance is the full
    // width, -0.3, and the other is 0. The y and z offsets repeat the anchor values.
    EXPECT_NEAR(value(part, "anchorY"), -0.3, 1e-9);
    EXPECT_NEAR(value(part, "yOffset"), -0.3, 1e-9);
    EXPECT_NEAR(value(part, "anchorZ"), 0, 1e-9);
    EXPECT_NEAR(value(part, "zOffset"), 0, 1e-9);
    // Still the starting 9: a section is anchored across its length, and the offset along x is not
    // written.
    EXPECT_EQ(value(part, "xOffset"), 9);
    EXPECT_EQ(value(part, "canResizeProfile"), 0);
    EXPECT_EQ(value(part, "runCalculations"), 1);
    // 5.3 - 5 is not exactly 0.3 in floating point; the block still shows 0.3 because its numbers
    // are rounded as they are written.
    EXPECT_NE(master(part).find("\t\tprofWideOrig = 0.3\n\t\tprofDeepOrig = 0.1\n"), std::string::npos) << master(part);
}

TEST_F(ProfilePlacement, AnElevationAxisStraightUpKeepsItsSizesOnThePart) {
    const std::int32_t part = profilePart();
    std::unique_ptr<ObjectSource> source = sourceOf(part);
    CadPolygon shape = rectangle(0, 0, 0.4, 0.2);
    // The first click is the anchor, the second a point on the primary axis. Straight up from (0,
    // 0) to (0, 1) must give angle 0, so angles are counted from the vertical and the shape is
    // turned to match.
    host_->input().queue({Step::click(0, 0), Step::click(0, 1)});
    CadPoint point;
    double angle = 1;
    ASSERT_TRUE(placeProfile(*source, shape, ElevationProfile, 0.05, point, angle));
    EXPECT_NEAR(angle, 0, 1e-12);
    EXPECT_EQ(host_->input().inputRequests().at(1).prompt, "Click to indicate the primary axis of the profile");
    // After the quarter turn the box is 0.2 along x and 0.4 across.
    EXPECT_NEAR(source->getA(), 0.2, 1e-9);
    EXPECT_NEAR(source->getB(), 0.4, 1e-9);
    EXPECT_NEAR(value(part, "zzyzx"), 0.05, 1e-9);
    // The prev values start at 0 and must end equal to the new A, B and zzyzx. If only one set
    // were written, the part would hold two different sizes.
    EXPECT_NEAR(value(part, "prevA"), 0.2, 1e-9);
    EXPECT_NEAR(value(part, "prevB"), 0.4, 1e-9);
    EXPECT_NEAR(value(part, "prevZzyzx"), 0.05, 1e-9);
    // The same three sizes under their profile names: width is B, 0.4, depth is the thickness,
    // 0.05, and length is A, 0.2.
    EXPECT_NEAR(value(part, "profWide"), 0.4, 1e-9);
    EXPECT_NEAR(value(part, "profDeep"), 0.05, 1e-9);
    EXPECT_NEAR(value(part, "length"), 0.2, 1e-9);
}

TEST_F(ProfilePlacement, ALatheKeepsTheClickedSideAndACancelledSideStoresNothing) {
    struct Case {
        double sideX;
        double diameter;
    };
    // The axis runs up through x = 0; the shape reaches 0.3 to the right of it and 0.1 to the left.
    for (const Case c : {Case{0.2, 0.6}, Case{-0.05, 0.2}}) {
        const std::int32_t part = profilePart();
        std::unique_ptr<ObjectSource> source = sourceOf(part);
        CadPolygon shape = rectangle(-0.1, 0.2, 0.3, 0.5);
        host_->input().queue({Step::click(0, 0), Step::click(0, 1), Step::click(c.sideX, 0.3)});
        CadPoint point;
        double angle = 1;
        ASSERT_TRUE(placeProfile(*source, shape, LatheProfile, std::numbers::pi, point, angle)) << c.sideX;
        EXPECT_NEAR(value(part, "profWide"), c.diameter, 1e-9) << c.sideX;
        EXPECT_NEAR(value(part, "profDeep"), c.diameter, 1e-9) << c.sideX;
        EXPECT_NEAR(value(part, "latheSweep"), std::numbers::pi, 1e-12);
        // A lathe writes neither anchor nor offset, so the starting 9 stays in both.
        EXPECT_EQ(value(part, "anchorY"), 9);
        EXPECT_EQ(value(part, "yOffset"), 9);
    }
    EXPECT_EQ(host_->input().inputRequests().at(2).prompt, "Click to indicate which part of the shape to lathe.");

    const std::int32_t part = profilePart();
    std::unique_ptr<ObjectSource> source = sourceOf(part);
    CadPolygon shape = rectangle(-0.1, 0.2, 0.3, 0.5);
    // The anchor and axis are already given when the side is cancelled, so this is the latest
    // point at which the user can back out. The stored width and script must still be the old
    // ones.
    host_->input().queue({Step::click(0, 0), Step::click(0, 1), Step::cancel()});
    CadPoint point;
    double angle = 0;
    const std::string before = master(part);
    EXPECT_FALSE(placeProfile(*source, shape, LatheProfile, std::numbers::pi, point, angle));
    EXPECT_EQ(value(part, "profWide"), 1);
    EXPECT_EQ(master(part), before);
}

TEST_F(ProfilePlacement, ANewProfileSourceIsADetachedCopyOfItsKindsTemplate) {
    // Both lists are indexed by the profile type and must keep the order of its values. Two types
    // share EXTR-001, so the parent family is what tells them apart.
    const char* families[] = {"134134", "135135", "136136", "137137"};
    const char* identifiers[] = {"CUST-001", "EXTR-001", "LATH-001", "EXTR-001"};
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::string folder = "/tmp/kestrova-profile-source-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    for (int type = ElevationProfile; type <= PolyExtrusionProfile; ++type) {
        std::unique_ptr<ObjectSource> source(makeProfileSource(type));
        ASSERT_NE(source, nullptr) << type;
        // Index 0 and the zero family mark a source that belongs to no library part yet; only the
        // parent family leads back to the template.
        EXPECT_EQ(source->getIndex(), 0);
        EXPECT_NE(std::string(source->getParentFamilyGuid().getText()).find(families[type]), std::string::npos);
        EXPECT_EQ(std::string(source->getFamilyGuid().getText()), ZeroFamilyText);
        EXPECT_FALSE(source->isPartFlagA());
        EXPECT_TRUE(source->isPartFlagB());
        EXPECT_EQ(source->getDetailsFlag(), 1);
        EXPECT_NE(source->getMasterScript().find(ProfileStartMarker, 0), -1);

        // Stored from a file of its own, it is a new part with the template's values.
        Directory directory(String(folder.c_str()), false);
        int error = 0;
        std::unique_ptr<DataFile> file(
            directory.createFile(String(("Profile" + std::to_string(type)).c_str()), 3, error, String("gsm")));
        ASSERT_NE(file, nullptr);
        source->setFile(*file);
        const std::int32_t before = host_->library().count();
        ASSERT_TRUE(storeWholePart(*source));
        ASSERT_EQ(host_->library().count(), before + 1);
        // Library indices start at 1, so the newest part sits at the old count plus one.
        const standin::StoredPart& stored = *host_->library().part(before + 1);
        EXPECT_EQ(stored.documentName, "Profile" + std::to_string(type) + ".gsm");
        EXPECT_EQ(stored.location, folder + "/Profile" + std::to_string(type) + ".gsm");
        ASSERT_FALSE(stored.parameters.empty());
        EXPECT_EQ(stored.parameters[0].texts.at(0), identifiers[type]);
    }
    // One past the last type: an unknown type gives null, not a default template.
    EXPECT_EQ(makeProfileSource(4), nullptr);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace vazideviztest
