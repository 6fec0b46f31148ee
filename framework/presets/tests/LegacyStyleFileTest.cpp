// Reading legacy style files into an import copy of the preset database: the layout by version and
// platform, values placed by the renaming table and by the configuration's legacy names, the presets
// dropped, and the files that fail (cancelled, truncated, nested too deep, bad value types, a time the
// host refuses).
#include "LegacyFile.h"
#include "PresetConfiguration.h"

#include "Src/Environment/tests/EnvironmentFixture.h"
#include "standin/ElementDatabaseAreas.h"

#include <cmath>

using namespace presetstest;

namespace {

// "Walls" with the subgroup "Old" holding "Ash" (kestViewPen 3 and a 2 x 3 "thickList"), then a preset
// with an empty id and "Birch"; "Shelves" of no registered type.
LegacyFile wallsAndShelves(std::int32_t groups = 2) {
    LegacyFile f(true);
    f.header("Mac", "Version:5", groups);
    f.text("Walls").text("").int32(1);
    f.text("Old").text("").int32(0).int32(1);
    f.preset("Ash", keyText('1')).int32(1).text("kestViewPen").int32(0).int32(3);
    f.int32(1).text("thickList").int32(1).int32(2).int32(3);
    for (int i = 0; i < 6; ++i)
        f.real(0.1 * (i + 1));
    f.int32(2);
    f.preset("Nameless", "").int32(0).int32(0);
    f.preset("Birch", keyText('2')).int32(0).int32(0);
    for (std::int32_t g = 1; g < groups; ++g) {
        f.text(g == 1 ? "Shelves" : "Walls").text("").int32(0).int32(1);
        f.preset("Board", keyText(char('3' + g))).int32(0).int32(0);
    }
    return f;
}

class LegacyStyles : public PresetTest {
protected:
    void SetUp() override {
        PresetTest::SetUp();
        ASSERT_TRUE(readXml(kConfiguration, &library_));
    }
    bool read(const LegacyFile& file) {
        return copy_.readLegacyData(file.bytes().data(), file.bytes().size(), &library_);
    }
    standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }

    KestrovaLibrary library_;
    PresetDatabase copy_;
};

TEST_F(LegacyStyles, PresetsOfRegisteredTypesAreMergedWithTheirValues) {
    ASSERT_TRUE(read(wallsAndShelves()));
    ASSERT_EQ(copy_.size(), 2u); // the nameless and the shelf presets dropped
    auto ash = copy_.findRecord(keyOf('1'), false);
    ASSERT_NE(ash, nullptr);
    EXPECT_EQ(text(ash->getTypeName()), "testWall");
    EXPECT_EQ(text(ash->getRecordName()), "Ash");
    EXPECT_EQ(owned(ash->getSetting(String("viewPen"), 0))->int32Value(), 3);
    ASSERT_EQ(ash->getValueCount(String("thickness")), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(owned(ash->getSetting(String("thickness"), std::uint64_t(i)))->realValue(), 0.1 * (i + 1));
    EXPECT_NE(copy_.findRecord(keyOf('2'), false), nullptr);
    EXPECT_EQ(db()->size(), 0u);
    EXPECT_EQ(text(db()->makeRecord()->getTypeName()), "testWall"); // the type of the last preset made

    const standin::ProgressRecord& progress = dialogs().progress().back();
    EXPECT_EQ(progress.title, "Style Migration");
    ASSERT_FALSE(progress.phaseNames.empty());
    EXPECT_EQ(progress.phaseNames[0].first, "Importing Legacy Styles...");
    EXPECT_EQ(progress.phaseNames[0].second, 2);
    EXPECT_TRUE(progress.closed);
}

TEST_F(LegacyStyles, VersionsAndPlatformsChangeTheLayout) {
    // Version 2 on Windows: no header flag, no description, a date text, no preset flags.
    LegacyFile v2(false);
    v2.text("KestrovaPresetFile").text("Win").text("2").int32(1);
    v2.text("Walls").int32(0).int32(1);
    v2.text("Oak").text(keyText('5')).text("1/2/1999").int32(1).text("kestLinePen").int32(2).text("7");
    v2.int32(0);
    ASSERT_TRUE(read(v2));
    auto oak = copy_.findRecord(keyOf('5'), false);
    ASSERT_NE(oak, nullptr);
    EXPECT_EQ(oak->getSetting(String("linePen"), 0), nullptr); // no such field: dropped
    // Version 6 ("Mtl", little-endian) has a second preset flag.
    LegacyFile v6(false);
    v6.text("KestrovaPresetFile").text("Mtl").text("6").byte(0).int32(1);
    v6.text("Doors").text("d").int32(0).int32(1);
    v6.preset("Teak", keyText('6')).byte(1).int32(0).int32(0);
    ASSERT_TRUE(read(v6));
    EXPECT_EQ(text(copy_.findRecord(keyOf('6'), false)->getTypeName()), "testDoor");
}

TEST_F(LegacyStyles, FilesThatFail) {
    const auto nested = [](int depth) {
        LegacyFile f(true);
        f.header("Mac", "5", 1);
        for (int i = 0; i < depth; ++i)
            f.text("Walls").text("").int32(1);
        f.text("Walls").text("").int32(0).int32(0);
        for (int i = 0; i < depth; ++i)
            f.int32(0);
        return f;
    };
    EXPECT_TRUE(read(nested(100)));
    EXPECT_FALSE(read(nested(300)));

    LegacyFile win(false);
    win.text("KestrovaPresetFile").text("Win").text("Version:5").byte(0);
    win.byte(0).byte(0).byte(0).byte(2); // 33554432 groups little-endian
    EXPECT_FALSE(read(win));

    LegacyFile badType(true);
    badType.header("Mac", "5", 1).text("Walls").text("").int32(0).int32(1);
    badType.preset("Ash", keyText('1')).int32(1).text("kestViewPen").int32(3).int32(3);
    EXPECT_FALSE(read(badType));

    LegacyFile negative(true);
    negative.header("Mac", "5", 1).text("Walls").text("").int32(0).int32(1);
    negative.preset("Ash", keyText('1')).int32(0).int32(1).text("thickList").int32(1).int32(-2).int32(-3);
    EXPECT_FALSE(read(negative));

    LegacyFile notANumber(true);
    notANumber.header("Mac", "5", 1).text("Walls").text("").int32(0).int32(1);
    notANumber.preset("Ash", keyText('1')).int32(0).int32(1).text("thickList").int32(1).int32(1).int32(1);
    notANumber.real(std::nan(""));
    EXPECT_FALSE(read(notANumber));

    const struct {
        const char* tag;
        const char* platform;
        const char* version;
    } headers[] = {{"Other", "Mac", "5"},
                   {"KestrovaPresetFile", "Linux", "5"},
                   {"KestrovaPresetFile", "Mac", ""},
                   {"KestrovaPresetFile", "Mac", "Version:five"}};
    for (const auto& h : headers) {
        LegacyFile f(true);
        f.text(h.tag).text(h.platform).text(h.version).byte(0).int32(0);
        EXPECT_FALSE(read(f)) << h.tag << " " << h.platform << " " << h.version;
    }
    const std::string truncated = wallsAndShelves().bytes();
    EXPECT_FALSE(copy_.readLegacyData(truncated.data(), truncated.size() - 3, &library_));

    host_->injector().failOnce("system", "getTimeRecord");
    EXPECT_FALSE(read(wallsAndShelves()));
}

// A preset's edit time is the time the file gives it (1,000,000,000 s, in 2001; a version 2 file's date),
// so reading the same file again keeps a stored copy edited after that time.
TEST_F(LegacyStyles, ReadingAgainKeepsAPresetEditedAfterTheFilesTime) {
    LegacyFile v2(false);
    v2.text("KestrovaPresetFile").text("Win").text("2").int32(1);
    v2.text("Walls").int32(0).int32(2);
    v2.text("Oak").text(keyText('5')).text("1/2/1999").int32(0).int32(0);
    v2.text("Elm").text(keyText('6')).text("31/2/1999").int32(0).int32(0);
    const struct {
        LegacyFile file;
        char key;
        std::int64_t seconds; // the edit time read, from 1970-01-01 UTC
    } cases[] = {{wallsAndShelves(), '1', 1000000000}, {v2, '5', 917827200}, {v2, '6', 0}};
    const kestrova::testing::FixedZone zone("UTC");
    for (const auto& c : cases) {
        db()->reset();
        ASSERT_TRUE(db()->readLegacyData(c.file.bytes().data(), c.file.bytes().size(), &library_));
        auto read = db()->findRecord(keyOf(c.key), false);
        ASSERT_NE(read, nullptr) << c.key;
        EXPECT_EQ(read->getEditTime().toSeconds(), c.seconds) << c.key;

        // The user edits the preset; later the file is read again.
        host_->clock().advance(60 * 1000000LL);
        read->setSetting(String("viewPen"), Int32Setting(9), 0);
        read->touch();
        host_->clock().advance(60 * 1000000LL);
        ASSERT_TRUE(db()->readLegacyData(c.file.bytes().data(), c.file.bytes().size(), &library_));
        const auto kept = db()->findRecord(keyOf(c.key), false);
        EXPECT_EQ(kept, read) << c.key;
        EXPECT_EQ(owned(kept->getSetting(String("viewPen"), 0))->int32Value(), 9) << c.key;
    }
}

TEST_F(LegacyStyles, CancellingKeepsTheGroupsAlreadyRead) {
    dialogs().cancelProgressAfter(1);
    EXPECT_FALSE(read(wallsAndShelves(3)));
    EXPECT_EQ(copy_.size(), 2u);
    EXPECT_NE(copy_.findRecord(keyOf('1'), false), nullptr);
    EXPECT_EQ(copy_.findRecord(keyOf('5'), false), nullptr); // the third group's preset
}

} // namespace
