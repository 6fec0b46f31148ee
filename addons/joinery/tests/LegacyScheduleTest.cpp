// The binary schedule form of older releases: a schedule file, the project block, and the renumbering
// of the schedule items' names.
#include "LegacyFixture.h"

#include "Src/Environment/DataFile.h"
#include "Src/Environment/MemoryBlock.h"
#include "model/Navigator.h"
#include "standin/NavigatorTree.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

namespace joinerytest {
namespace {

// Writes older schedule data byte by byte, has the schedule database read it, and compares the
// records that result. A test fills a LegacyBody, turns it into bytes with legacyFile or
// legacyBlock, hands them to import or readLegacyBlock, and finds the record again by the
// schedule's name through named. The tests work on the database that db() returns, so loops over
// cases reset it before each read; otherwise counts and names would mix with those of the case
// before. The renumbering of names at the end is a plain text function and needs no database.
class LegacyScheduleTest : public LegacyProjectTest {
protected:
    // The base class's set-up has to run first, since the project is opened through the inherited
    // host_.
    void SetUp() override {
        LegacyProjectTest::SetUp();
        host_->openProject("/tmp/ruzevuv-legacy.pln");
    }
    // Takes the same road as a real file: the bytes go to disk and are read back through a
    // DataFile. The path is the same on each call, and opening the stream for writing empties the
    // file, so a short file keeps no tail of a longer one before it.
    bool import(const std::string& bytes) {
        const std::filesystem::path path = root_ / "schedule.dat";
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before DataFile opens the path. Binary mode keeps bytes that look like line ends
        // unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
        DataFile file(String(path.string().c_str()), 3, false);
        return db().importLegacyFile(file);
    }
};

TEST_F(LegacyScheduleTest, AScheduleFileAddsItsScheduleWithEveryValue) {
    LegacyBody body;
    body.code = "S-01";
    body.criteria = 0x1 | 0x8 | 0x10; // doors, storey and element ID filtered
    body.layerCount = 5;
    body.visibleLayers = {1, 4, 5};
    body.objectLayer = 3;
    body.dimensionLayer = 4;
    body.storey = 0x10000 | 0xFFFF; // storey -1; the high bits are dropped
    body.id = "<SW>T\x9F";          // "ü" in Mac Roman
    // These two bits come back as isCollated and isMaterialIsolated, while isOrientationIsolated
    // stays false.
    body.collation = 0x1 | 0x4;
    // The file refers to the master layout by a database index; the record holds a Guid, here
    // expected to be kItemA3.
    body.masterIndex = kA3Index;
    body.scale = 100;
    body.dimensions = 0x1 | 0x2; // overall and shape: a band of 20
    body.textAlignment = 5;
    body.markerType = 10;
    body.textFont = 2;
    body.labels = 0x4 | 0x10;
    body.labelPosition = 2;
    body.labelOffset = 1.5;
    // Font index, size, pen and face, in that order, as the checks of idStyle below show.
    body.idStyle = {2, 3.5, 7, 0x1};
    body.noteStyle = {1, 0.00002, 2, 0x6};
    body.dimensionBits = 0x1 | 0x4;
    // The same unknown name ends in two ways: the dimension text becomes Arial, while the ID text
    // keeps font index 2, which is Courier.
    body.dimensionFont = "NoSuchFont";
    body.idFont = "NoSuchFont";
    body.noteFont = "Courier";
    // The name passed here is the one named() looks up; it is separate from the body's code. The
    // last argument picks the body form that is written and has to agree with the digit in the
    // header.
    ASSERT_TRUE(import(legacyFile("Ver3", "MM", "Doors Level 1", body, 3)));

    ASSERT_EQ(records().size(), 1u);
    const std::shared_ptr<Schedule> s = named("Doors Level 1");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(utf8(s->code), "S-01");
    EXPECT_TRUE(s->isDoorIncluded);
    EXPECT_FALSE(s->isWindowIncluded);
    EXPECT_TRUE(s->isStoreyFiltered);
    EXPECT_TRUE(s->isElementIDFiltered);
    EXPECT_FALSE(s->isObserved);
    EXPECT_EQ(s->visibleLayer, (Schedule::LayerSet{1, 4, 5}));
    EXPECT_EQ(s->objectLayer.index, 3);
    EXPECT_EQ(s->storeyID.index, -1);
    EXPECT_EQ(s->storeyID.flag, 0);
    EXPECT_EQ(utf8(s->id), "<SW>T\xC3\xBC");
    EXPECT_TRUE(s->isCollated);
    EXPECT_TRUE(s->isMaterialIsolated);
    EXPECT_FALSE(s->isOrientationIsolated);
    EXPECT_EQ(s->masterID, Guid(kItemA3));
    EXPECT_EQ(s->scale, 100);
    for (const double margin : {s->topMargin, s->bottomMargin, s->leftMargin, s->rightMargin})
        EXPECT_EQ(margin, 0.0);
    // With the band of 20, margins and gaps come out as in the first row of
    // MarginsAndGapsLoseTheDimensionBand: 0, 20 and 10.
    EXPECT_EQ(s->horizontalGap, 20.0);
    EXPECT_EQ(s->verticalGap, 10.0);
    EXPECT_EQ(s->dimension.getTextAlignment(), 5);
    EXPECT_EQ(s->dimension.getMarkerType(), 10);
    EXPECT_EQ(s->dimension.getLayerIndex(), 4);
    EXPECT_TRUE(s->dimension.isOpaque());
    EXPECT_FALSE(s->dimension.isFramed());
    EXPECT_TRUE(s->dimension.isHorizontalText());
    // The dimension's font by name: one that names no font gives "Arial".
    const std::unique_ptr<TextStyle> dimensionText(s->dimension.getTextStyle(0));
    ASSERT_NE(dimensionText, nullptr);
    EXPECT_EQ(utf8(dimensionText->font.getName()), "Arial");
    EXPECT_FALSE(s->isListingID);
    EXPECT_TRUE(s->isShadedElevations);
    EXPECT_TRUE(s->isTypeCode);
    EXPECT_EQ(s->labelPosition, 2);
    EXPECT_EQ(s->labelOffset, 1.5);
    // "idStyle" keeps the font of its index, since its name names none; "noteStyle" takes its name.
    EXPECT_EQ(utf8(s->idStyle.font.getName()), "Courier");
    EXPECT_EQ(s->idStyle.size, 3.5);
    EXPECT_EQ(s->idStyle.pen.getIndex().index, 7);
    EXPECT_EQ(s->idStyle.face, 0x1);
    EXPECT_EQ(utf8(s->noteStyle.font.getName()), "Courier");
    EXPECT_EQ(s->noteStyle.size, 0.00002);
    EXPECT_EQ(s->noteStyle.face, 0x6);
}

// The header's fourth character is the version, at most 3; the byte-order text is "WW", "mm" or "MM".
TEST_F(LegacyScheduleTest, TheFilesHeaderAndByteOrderAreChecked) {
    const LegacyBody body;
    struct Case {
        const char* header;
        const char* order;
        bool read;
    } cases[] = {{"Ver3", "MM", true},  {"Ver2", "WW", true},  {"Ver3", "mm", true},  {"Ve", "MM", false},
                 {"VerX", "MM", false}, {"Ver4", "MM", false}, {"Ver3", "XX", false}, {"", "MM", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " " + c.order);
        db().reset();
        // The body is written in the version its header claims, so that a refusal comes from the
        // header or the byte-order text. The length is tested first because "Ve" and "" have no
        // fourth character to look at; they get a version-3 body.
        const int version = std::string(c.header).size() > 3 && c.header[3] == '2' ? 2 : 3;
        EXPECT_EQ(import(legacyFile(c.header, c.order, "S", body, version)), c.read);
        // A refused header or byte-order text leaves no record at all, unlike a body that fails
        // later on, which leaves its record behind.
        EXPECT_EQ(records().size(), c.read ? 1u : 0u);
    }
    // Texts follow the platform: Windows-1252 for "WW", Mac Roman for "mm".
    LegacyBody windows;
    windows.id = "T\xFC";
    db().reset();
    ASSERT_TRUE(import(legacyFile("Ver3", "WW", "W", windows, 3)));
    EXPECT_EQ(utf8(named("W")->id), "T\xC3\xBC");
    // No reset comes between these two reads: the schedules are named "W" and "M", so each is
    // found on its own.
    LegacyBody mac;
    mac.id = "T\x9F";
    ASSERT_TRUE(import(legacyFile("Ver3", "mm", "M", mac, 3)));
    EXPECT_EQ(utf8(named("M")->id), "T\xC3\xBC");
}

// Each value is checked as it is read; a body that fails leaves its record with what was read before.
TEST_F(LegacyScheduleTest, BodiesAreCheckedAsTheyAreRead) {
    // One change to a default body and the result expected of it. The version picks both the
    // header and the body form; check is null where the result of the read says enough.
    struct Case {
        const char* what;
        std::function<void(LegacyBody&)> change;
        int version;
        bool read;
        std::function<void(const Schedule&)> check;
    };
    const std::vector<Case> cases = {
        {"textAlignment 5", [](LegacyBody& b) { b.textAlignment = 5; }, 3, true, nullptr},
        {"textAlignment 6", [](LegacyBody& b) { b.textAlignment = 6; }, 3, false, nullptr},
        {"textAlignment -1", [](LegacyBody& b) { b.textAlignment = -1; }, 3, false, nullptr},
        {"textPosition 3", [](LegacyBody& b) { b.textPosition = 3; }, 3, false, nullptr},
        {"witnessType 4", [](LegacyBody& b) { b.witnessType = 4; }, 3, false, nullptr},
        {"markerType 11", [](LegacyBody& b) { b.markerType = 11; }, 3, false, nullptr},
        {"markerSize negative", [](LegacyBody& b) { b.markerSize = -1; }, 3, false, nullptr},
        // Lengths the project's XML could not keep.
        {"a gap not a number", [](LegacyBody& b) { b.gaps[0] = std::nan(""); }, 3, false, nullptr},
        {"a margin infinite", [](LegacyBody& b) { b.margins[2] = HUGE_VAL; }, 3, false, nullptr},
        {"the dimension spacing infinite", [](LegacyBody& b) { b.spacing = -HUGE_VAL; }, 3, false, nullptr},
        {"the label offset not a number", [](LegacyBody& b) { b.labelOffset = std::nan(""); }, 3, false, nullptr},
        {"the witness size infinite", [](LegacyBody& b) { b.witnessSize = HUGE_VAL; }, 3, false, nullptr},
        {"a text style size infinite", [](LegacyBody& b) { b.idStyle.size = HUGE_VAL; }, 3, false, nullptr},
        {"text style size 0", [](LegacyBody& b) { b.noteStyle.size = 0; }, 3, false, nullptr},
        {"text style size 0.00002", [](LegacyBody& b) { b.idStyle.size = 0.00002; }, 3, true,
         [](const Schedule& s) { EXPECT_EQ(s.idStyle.size, 0.00002); }},
        {"L = 2", [](LegacyBody& b) { b.layerCount = 2; }, 3, true,
         [](const Schedule& s) { EXPECT_TRUE(s.visibleLayer.empty()); }},
        {"L = 5",
         [](LegacyBody& b) {
             b.layerCount = 5;
             b.visibleLayers = {2, 3, 5};
         },
         3, true,
         [](const Schedule& s) {
             EXPECT_EQ(s.visibleLayer, (Schedule::LayerSet{2, 3, 5}));
         }},
        {"version 2 ends after noteStyle", [](LegacyBody& b) { b.noteStyle.pen = 9; }, 2, true,
         [](const Schedule& s) { EXPECT_EQ(s.noteStyle.pen.getIndex().index, 9); }},
        // The failure keeps what came before it: the code and criteria, not the label settings.
        {"a failed body stays",
         [](LegacyBody& b) {
             b.code = "KEPT";
             // Marker type 10 is accepted in the first test and 11 refused above, so 12 stops the
             // read here. The code lies before it in the body and is kept; the label position lies
             // after it, so the 3 in the file never arrives and the record still has 0.
             b.markerType = 12;
             b.labelPosition = 3;
         },
         3, false,
         [](const Schedule& s) {
             EXPECT_EQ(utf8(s.code), "KEPT");
             EXPECT_EQ(s.labelPosition, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().reset();
        LegacyBody body;
        // Each case starts from a fresh default body, so a value spoilt by one case cannot fail
        // the next.
        c.change(body);
        EXPECT_EQ(import(legacyFile(c.version == 2 ? "Ver2" : "Ver3", "MM", "S", body, c.version)), c.read);
        // The record is expected for refused bodies too, since it is added under its name before
        // the body's values have all passed.
        const std::shared_ptr<Schedule> s = named("S");
        ASSERT_NE(s, nullptr);
        // Calling an empty std::function would throw, so cases without a check are skipped.
        if (c.check)
            c.check(*s);
    }
    // A version-3 body must carry the further fields.
    db().reset();
    // The header promises version 3 but the body is written in the version-2 form, so the data
    // ends where the further fields should begin.
    EXPECT_FALSE(import(legacyFile("Ver3", "MM", "S", LegacyBody(), 2)));
}

// The margins and gaps lose the dimension band the older form counted into them.
TEST_F(LegacyScheduleTest, MarginsAndGapsLoseTheDimensionBand) {
    // Margins start at 20, as the row without dimensions shows. In the first row two dimensions at
    // offset 10 make a band of 20: margins 20 - 20 = 0, gaps 40 - 20 = 20 and 30 - 20 = 10.
    // Margins stop at 0 and gaps at 5: with a band of 3, gaps 6 and 8 give 3, raised to 5, and 5.
    // In the last row the band is 31, so 40 becomes 9, while 30 falls to -1 and is raised to 5.
    struct Case {
        std::uint16_t dimensions;
        double gaps[2];
        double offset;
        double margin, horizontal, vertical;
    } cases[] = {{0x1 | 0x2, {40, 30}, 10, 0, 20, 10},
                 {0, {40, 30}, 10, 20, 40, 30},
                 {0x8, {6, 8}, 3, 17, 5, 5},
                 {0x1 | 0x2 | 0x4 | 0x8 | 0x10, {40, 30}, 1, 0, 9, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dimensions);
        db().reset();
        LegacyBody body;
        body.dimensions = c.dimensions;
        // The first gap is the horizontal one, the second the vertical one. The margins keep the
        // body's default.
        body.gaps[0] = c.gaps[0];
        body.gaps[1] = c.gaps[1];
        body.offset = c.offset;
        ASSERT_TRUE(import(legacyFile("Ver3", "MM", "S", body, 3)));
        const std::shared_ptr<Schedule> s = named("S");
        EXPECT_EQ(s->topMargin, c.margin);
        EXPECT_EQ(s->rightMargin, c.margin);
        EXPECT_EQ(s->horizontalGap, c.horizontal);
        EXPECT_EQ(s->verticalGap, c.vertical);
    }
}

TEST_F(LegacyScheduleTest, TheProjectBlockHoldsSchedulesFromVersionTwo) {
    LegacyBody north, south;
    north.code = "N";
    south.code = "S";
    std::string bytes = legacyBlock({{"North", north}, {"South", south}}, 2, true);
    MemoryBlock block(bytes.data(), int(bytes.size()));
    EXPECT_TRUE(db().readLegacyBlock(block, 2, 1));
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(utf8(named("North")->code), "N");
    EXPECT_EQ(utf8(named("South")->code), "S");

    db().reset();
    // The same bytes read as version 1 count as success with nothing to add, not as a failure.
    EXPECT_TRUE(db().readLegacyBlock(block, 1, 1));
    EXPECT_TRUE(records().empty());

    // The read stops at the first schedule that fails; those before it stay.
    LegacyBody bad;
    bad.markerType = 11;
    // The first block is not read again after this point, so the string it was made from can take
    // the new bytes.
    bytes = legacyBlock({{"North", north}, {"Bad", bad}, {"South", south}}, 3, false);
    MemoryBlock failing(bytes.data(), int(bytes.size()));
    EXPECT_FALSE(db().readLegacyBlock(failing, 3, 2));
    EXPECT_NE(named("North"), nullptr);
    EXPECT_NE(named("Bad"), nullptr);
    EXPECT_EQ(named("South"), nullptr);
}

// An older master reference that names no database, or a database that is no master layout, leaves the
// default master layout.
TEST_F(LegacyScheduleTest, AnUnknownMasterReferenceLeavesTheDefault) {
    for (const std::uint32_t index : {99u, 0u}) {
        db().reset();
        LegacyBody body;
        body.masterIndex = index;
        // A reference that cannot be resolved does not fail the read; the schedule is added with
        // the layout kItemA1.
        ASSERT_TRUE(import(legacyFile("Ver3", "MM", "S", body, 3)));
        EXPECT_EQ(named("S")->masterID, Guid(kItemA1));
    }
}

// The number at the end is taken without leading zeros, and its digits are replaced wherever they
// occur in the name. "W007" ends in 7, so the two zeros stay and "W0021" results; "X000" ends in
// 0, and each of its three zeros becomes 21. A name of digits alone stays as it is, and a number
// too long for a 64-bit integer is still replaced whole.
TEST_F(LegacyScheduleTest, TheTrailingNumberOfAnItemsNameBecomes21Everywhere) {
    const std::pair<const char*, const char*> cases[] = {
        {"Kestrova Casement 20", "Kestrova Casement 21"},
        {"Door 20 x 20", "Door 21 x 21"},
        {"Door A", "Door A"},
        {"1234", "1234"},
        {"", ""},
        {"W007", "W0021"},
        {"X000", "X212121"},
        {"Pivot 123456789012345678901234567890", "Pivot 21"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(utf8(renumberLegacyName(String(in))), out) << in;
}

} // namespace
} // namespace joinerytest
