// The stand-in's file, code-page, number-format and system areas as the host interface gives them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "standin/EnvironmentAreas.h"

namespace {

using hostapi::Result;

TEST(CharConversion, WidthsOfTheDoubleByteCodePages) {
    standin::CharConversion c;
    // The table includes cut-off characters: a lone lead byte "\x82" under code 32 has width 0,
    // while a lone "\xC3" under code 99 has width 1. Empty input gives 0.
    struct Case {
        int code;
        const char* bytes;
        int width;
    } cases[] = {
        {32, "\x82\xA0", 2}, {32, "\xA1", 1},   {32, "\xE0\x40", 2}, {32, "\xFD", 1}, {33, "\x81\x40", 2},
        {34, "\xFE\x40", 2}, {35, "\x80", 1},   {35, "\xB0\xA1", 2}, {32, "\x82", 0}, {99, "\xC3\xA9", 2},
        {99, "\xC3", 1},     {100, "A\x00", 2}, {11, "\x81", 1},     {11, "", 0},
    };
    for (const Case& k : cases) {
        // The byte count comes from the terminating zero, which fails for code 100: "A\x00" holds
        // a zero as its second byte and would count as 1, so it is raised to 2.
        const int available = std::max<int>(int(std::char_traits<char>::length(k.bytes)), k.code == 100 ? 2 : 0);
        EXPECT_EQ(c.charBytes(k.bytes, available, k.code), k.width) << k.code << " " << k.bytes;
    }
    // Little-endian units D83D and DE00, a surrogate pair for U+1F600. All four bytes make one
    // character; with two available the pair is incomplete and the width is 0. The casts are
    // needed because braces refuse to narrow 0xD8 to a signed char.
    const char pair[] = {char(0x3D), char(0xD8), char(0x00), char(0xDE)};
    EXPECT_EQ(c.charBytes(pair, 4, 100), 4);
    EXPECT_EQ(c.charBytes(pair, 2, 100), 0);
}

TEST(CharConversion, SizePassAndConvertPassAgree) {
    standin::CharConversion c;
    const char text[] = "\x82\xA0\x82\xA2 abc \xFF";
    hostapi::ConversionCache* cache = nullptr;
    // Without an output buffer the call only counts. Ten bytes give eight units: two kana of two
    // bytes, five ASCII characters and the last byte. The terminating zero is left out of the
    // length.
    const int units = c.ansiToUnicode(text, int(sizeof text - 1), nullptr, 0, 32, &cache);
    std::vector<char16_t> out(static_cast<size_t>(units));
    EXPECT_EQ(c.ansiToUnicode(text, int(sizeof text - 1), out.data(), units, 32, &cache), units);
    EXPECT_EQ(out[0], u'\u3042');
    EXPECT_EQ(out.back(), u'\u00FF'); // refused by the code page: its byte's code point
    // The cache obtained by the first call serves both passes and is the caller's to free;
    // liveCaches would show one that was forgotten.
    c.freeCache(cache);
    EXPECT_EQ(c.liveCaches(), 0);
    const char16_t han[] = {u'\u4E2D', u'\u0416'};
    EXPECT_EQ(c.unicodeToAnsi(han, 2, nullptr, 0, 32, false, nullptr), 4); // 932 holds both
    char small[1];
    // The buffer has room for one byte, so the result is 1 although two characters were passed.
    // The first has no place in code page 11 and becomes a question mark.
    EXPECT_EQ(c.unicodeToAnsi(han, 2, small, 1, 11, true, nullptr), 1);
    EXPECT_EQ(small[0], '?');
    EXPECT_EQ(standin::CharConversion::charsetName(0), std::string("UTF-8"));
    EXPECT_FALSE(c.isKnownCode(17));
}

TEST(NumberFormats, FixedTextsReadBack) {
    standin::NumberFormats f;
    // The second argument selects a format and is not a count of decimals: 3 gives two decimals, 6
    // gives three and 1 gives none.
    EXPECT_EQ(f.doubleToString(2.0 / 3, 3), "0.67");
    EXPECT_EQ(f.doubleToString(1.0, 6), "1.000");
    EXPECT_EQ(f.doubleToString(-2.4, 1), "-2");
    EXPECT_EQ(f.longToString(45, 4), "45\xC2\xB0");
    double v = 1;
    // Spaces around the number and a leading plus are accepted.
    EXPECT_EQ(f.stringToDouble(" +1.5 ", 3, v), 0);
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_NE(f.stringToDouble("1.5 m", 6, v), 0);
    // A refused text sets the value to 0; the 1.5 read before does not survive.
    EXPECT_EQ(v, 0);
    EXPECT_NE(f.stringToDouble("45\xC2\xB0", 3, v), 0);
    EXPECT_NE(f.stringToDouble("", 8, v), 0);
}

TEST(InputOutput, FilesFoldersAndTheRecord) {
    // An array and not a pointer to a literal, because mkdtemp writes the generated name over the
    // X's.
    char pattern[] = "/tmp/kestrova-io-XXXXXX";
    const std::string root = std::string(::mkdtemp(pattern)) + "/";
    standin::InputOutput io;
    std::string folder;
    EXPECT_EQ(io.newFolderIn(root, "..", hostapi::notfound::Create, folder), hostapi::err::BadFileName);
    EXPECT_EQ(io.newFolderIn(root, "data", hostapi::notfound::Create, folder), 0);
    EXPECT_EQ(folder, root + "data/");
    // newFileIn hands over an object that the caller owns, hence the unique_ptr.
    std::unique_ptr<hostapi::HostFile> file(io.newFileIn(folder, "a.txt", hostapi::notfound::Create));
    EXPECT_EQ(file->status(), 0);
    EXPECT_EQ(file->open(hostapi::openmode::ReadWrite), 0);
    EXPECT_EQ(file->writeBin("hello", 5), 0);
    std::uint64_t length = 0, read = 0;
    EXPECT_EQ(file->getDataLength(length), 0);
    EXPECT_EQ(length, 5u);
    char buffer[8];
    EXPECT_EQ(file->setPosition(1), 0);
    // Five bytes less the one skipped leaves four. A short read succeeds with its count; only the
    // next one, starting at the end, fails.
    EXPECT_EQ(file->readBin(buffer, 8, read), 0);
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(file->readBin(buffer, 8, read), hostapi::ioerr::ReadFailed);
    file->close();
    EXPECT_EQ(file->readBin(buffer, 1, read), hostapi::ioerr::NotOpen);
    EXPECT_EQ(io.rename(folder + "a.txt", "../b.txt"), hostapi::err::BadFileName);
    EXPECT_EQ(io.rename(folder + "a.txt", "b.txt"), 0);
    // The plain rename refuses an existing target; the replacing one replaces a file, never a folder.
    std::unique_ptr<hostapi::HostFile> other(io.newFileIn(folder, "c.txt", hostapi::notfound::Create));
    EXPECT_EQ(io.rename(folder + "c.txt", "b.txt"), hostapi::ioerr::Exists);
    // The output argument is the same string as the parent, so folder now names "data/sub/" and is
    // set back on the next line.
    EXPECT_EQ(io.newFolderIn(folder, "sub", hostapi::notfound::Create, folder), 0);
    folder = root + "data/";
    EXPECT_EQ(io.renameReplacing(folder + "c.txt", "sub"), hostapi::ioerr::WrongKind);
    EXPECT_EQ(io.renameReplacing(folder + "b.txt", "c.txt"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder + "b.txt"));
    // c.txt was created empty, so a size of 5 shows that it now holds the contents of b.txt.
    EXPECT_EQ(std::filesystem::file_size(folder + "c.txt"), 5u);
    EXPECT_EQ(io.remove(folder), 0);
    EXPECT_EQ(io.remove(folder), hostapi::ioerr::NotFound);
    // Only changes that succeeded are recorded. The refused names, the refused renames and the
    // second delete leave no line, and neither do opening, writing or reading.
    const std::vector<std::string> expected = {"create " + folder,
                                               "create " + folder + "a.txt",
                                               "rename " + folder + "a.txt b.txt",
                                               "create " + folder + "c.txt",
                                               "create " + folder + "sub/",
                                               "rename replacing " + folder + "b.txt c.txt",
                                               "delete " + folder};
    EXPECT_EQ(io.record(), expected);
    EXPECT_EQ(io.toURL("/a b/é"), "file:///a%20b/%C3%A9");
    // The record's folder is already gone, but the temporary root was made outside of InputOutput
    // and has to be removed here.
    std::filesystem::remove_all(root);
}

TEST(System, TimeRecordsFromTheClock) {
    standin::System system;
    // The clock counts microseconds from 1970. The LL keeps the product in 64 bits, as it is far
    // beyond 32.
    system.setClock(951782400LL * 1000000 + 999999); // 2000-02-29 00:00:00.999999 UTC
    hostapi::TimeRecord r;
    EXPECT_EQ(system.getTimeRecord(0, hostapi::timeflag::Universal, r), 0);
    EXPECT_EQ(r.year, 2000);
    EXPECT_EQ(r.month, 2);
    EXPECT_EQ(r.day, 29);
    EXPECT_EQ(r.weekday, 2); // a Tuesday
    // 999999 microseconds are 999.999 milliseconds; the fraction is cut, not rounded up into the
    // next second.
    EXPECT_EQ(r.millisecond, 999);
    // Time 0 above stood for the clock's present time, while -1 is a time of its own just before
    // 1970. The fields must be rounded down, giving second 59 of 1969.
    EXPECT_EQ(system.getTimeRecord(-1, hostapi::timeflag::Universal, r), 0);
    EXPECT_EQ(r.year, 1969);
    EXPECT_EQ(r.second, 59);
}

// Every test starts with empty per-user and common folders of its own, apart from the user's: a file one
// test leaves there is not found by the next (run in one program or one by one).
void expectFreshFoldersAndLeaveAFile() {
    standin::System system;
    std::string user, common;
    // ASSERT leaves only this helper, which is why it returns void; without a folder the checks
    // below would have nothing to look at.
    ASSERT_EQ(system.getSpecialFolder(hostapi::sysfolder::UserAppData, user), 0);
    ASSERT_EQ(system.getSpecialFolder(hostapi::sysfolder::CommonAppData, common), 0);
    EXPECT_NE(user, common);
    if (const char* home = std::getenv("HOME")) {
        EXPECT_NE(user, std::string(home) + "/.local/share/");
    }
    for (const std::string& folder : {user, common}) {
        // The check comes before the file is written. Names are appended directly, so each folder
        // path must end with a slash.
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << folder;
        std::filesystem::create_directories(folder + "Kestrova");
        std::ofstream(folder + "Kestrova/left-by-a-test.xml") << "<left/>";
    }
}
// This test and the next share one body, so whichever runs second would find the other's file if
// the folders were shared.
TEST(TestFolders, ATestLeavesAFileInItsFolders) {
    expectFreshFoldersAndLeaveAFile();
}
TEST(TestFolders, TheNextTestDoesNotFindIt) {
    expectFreshFoldersAndLeaveAFile();
}

} // namespace
