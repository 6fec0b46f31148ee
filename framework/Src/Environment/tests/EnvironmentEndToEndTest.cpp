// A session through the stand-in host: an add-on linked into the test receives the host's service table
// and works with files, streams, conversions, time, the registry, a dialog and folder walks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "EnvironmentFixture.h"
#include "Src/Environment/CharCodeConverter.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/DateTime.h"
#include "Src/Environment/Directory.h"
#include "Src/Environment/FileNameFinder.h"
#include "Src/Environment/System.h"
#include "Src/Environment/WildcardPattern.h"
#include "standin/Host.h"

namespace kestrova::testing {
namespace {

// Fills the entries the host calls without needing work from the add-on; 0 reports success.
hostapi::Result noop() {
    return 0;
}
hostapi::Result check(hostapi::EnvironmentRecord*) {
    return 0;
}
// First half of the handshake: the add-on gives the host its interface version and its callbacks.
hostapi::Result exported(hostapi::EntryRecord* record) {
    record->interfaceVersion = hostapi::InterfaceVersion;
    record->checkEnvironment = check;
    record->registerInterface = noop;
    record->initialize = noop;
    record->freeData = noop;
    return 0;
}
// Second half: the host hands over its service table. The environment classes reach the host
// through this pointer, so it has to be set before they are used.
hostapi::Result imported(hostapi::ServiceTable* table) {
    setHostServices(table);
    return 0;
}

class EndToEnd : public ::testing::Test {
protected:
    // The old table is saved in the initializer list because loadInProcess in the body replaces it
    // through imported.
    EndToEnd() : previous_(hostServices()), zone_("Europe/Berlin") {
        host_.loadInProcess(exported, imported, "environment");
        char pattern[] = "/tmp/kestrova-e2e-XXXXXX";
        root_ = std::string(::mkdtemp(pattern)) + "/";
    }
    ~EndToEnd() override {
        // The host goes first, while its own table is still in force; only then does the earlier
        // table come back.
        host_.reset();
        setHostServices(previous_);
        std::filesystem::remove_all(root_);
    }
    standin::Host host_;
    hostapi::ServiceTable* previous_;
    FixedZone zone_;
    std::string root_;
    String path_(const std::string& name) const { return String((root_ + name).c_str()); }
};

TEST_F(EndToEnd, FilesStreamsTimeRegistryDialogAndWalks) {
    ASSERT_NE(hostServices(), nullptr);
    ASSERT_NE(hostServices()->inputOutput, nullptr);
    standin::EnvironmentAreas& areas = standin::environmentAreas();
    {
        // A file "report." with extension "csv", a UTF-8 mark and text.
        Directory folder(String(root_.c_str()), false);
        int error = -1;
        // The name already ends in a dot and the extension has none; they are joined with a single
        // dot to "report.csv".
        std::unique_ptr<DataFile> report(folder.createFile(String("report."), 3, error, String("csv")));
        ASSERT_TRUE(report);
        EXPECT_EQ(bytes(report->getName()), "report.csv");
        // The file is cut to zero length first so that the mark written next stands at its very
        // start.
        report->setSize(0);
        report->writeByteOrderMark(99);
        {
            // The inner scope ends the stream, and with it writes its staged bytes, before the
            // file is closed.
            DataBufferOut out(report.get());
            out << String("name;count\r\n")
                << String("Gr\xC3\xBC\xC3\x9F"
                          "e;")
                << 42 << String(" 2.5 ") << true << String("\r\nlast");
        }
        report->close();

        DataFile reopened(path_("report.csv"), 1, false);
        EXPECT_EQ(reopened.detectByteOrderMark(false), 99);
        EXPECT_EQ(reopened.getByteOrderMarkLength(), 3);
        DataBufferIn in(&reopened);
        String line;
        in.readLine(line, false);
        EXPECT_EQ(bytes(line), "name;count");
        EXPECT_EQ(in.getLine(), 2);
        String word;
        EXPECT_EQ(in.readUntil(';', word, true), DataBufferIn::ReadDelimiter);
        EXPECT_EQ(bytes(word), "Gr\xC3\xBC\xC3\x9F"
                               "e");
        EXPECT_EQ(in.getColumn(), 8); // LF 2, five letters, the ";"
        int count = 0;
        double real = 0;
        bool flag = false;
        char space = 0;
        in >> count;
        // Number and boolean reads do not skip blanks, so the separators are read by hand.
        in.readByte(space);
        in >> real;
        in.readByte(space);
        in >> flag;
        EXPECT_EQ(count, 42);
        EXPECT_DOUBLE_EQ(real, 2.5);
        EXPECT_TRUE(flag);
        EXPECT_FALSE(in.isBad());
        line.clear();
        // The typed reads stopped before the CR LF, so the rest of this line is empty; reading it
        // moves the stream to "last".
        in.readLine(line, false);
        EXPECT_EQ(bytes(line), "");
        line.clear();
        in.readLine(line, false);
        EXPECT_EQ(bytes(line), "last");
        EXPECT_EQ(in.getLine(), 3);
        EXPECT_TRUE(in.isAtEnd());
    }
    {
        // UTF-16 in both byte orders.
        std::ofstream(root_ + "le.txt", std::ios::binary) << std::string("\xFF\xFE"
                                                                         "h\x00\xE9\x00",
                                                                         6);
        // The length is given because the zero bytes would end a plain literal. The same two
        // characters stand in both files, with the bytes of each unit swapped.
        std::ofstream(root_ + "be.txt", std::ios::binary) << std::string("\xFE\xFF\x00h\x00\xE9", 6);
        for (const char* name : {"le.txt", "be.txt"}) {
            DataFile file(path_(name), 1, false);
            DataBufferIn in(&file);
            EXPECT_EQ(in.getDataCodePage(), 100);
            String text;
            in.readLine(text, false);
            EXPECT_EQ(bytes(text), "h\xC3\xA9") << name;
        }
    }
    {
        // Western European both ways.
        const String text("caf\xC3\xA9 \xE2\x82\xAC");
        String western, back;
        // The converter is made for the code page to write, and convert is told the one to read.
        // The é becomes the byte E9 and the euro sign 80; the way back must give the same text.
        CharCodeConverter(11).convert(western, text, 99);
        EXPECT_EQ(bytes(western), "caf\xE9 \x80");
        CharCodeConverter(99).convert(back, western, 11);
        EXPECT_EQ(back, text);
    }
    {
        // The host time record at a fixed zone; dates past 2038 compare correctly.
        host_.clock().set(1893456000LL * 1000000 + 5000); // 2030-01-01 00:00:00.005 UTC
        DateTime now;
        System::getHostTime(now);
        EXPECT_EQ(now.getYear(), 2030);
        EXPECT_EQ(now.getHour(), 1); // Berlin, UTC+1 in winter
        EXPECT_EQ(now.getOffset(), 60);
        EXPECT_EQ(now.getMicrosecond(), 5000);
        // The hour shows local time, but the seconds are UTC again: 01:00 less 60 minutes.
        EXPECT_EQ(now.toSeconds(), 1893456000LL);
        DateTime later;
        later.set(2040, 1, 1, 0, 0, 0);
        EXPECT_TRUE(now < later);
        // Ten years with the leap days of 2032 and 2036 are about 3652 days, a span that reaches
        // past the 32-bit limit of 2038.
        EXPECT_GT(DateTime::daysBetween(later, now), 3650.0);
    }
    {
        // The caller owns the returned folder object, hence the unique_ptr.
        std::unique_ptr<Directory> data(System::getHostSpecialFolder6());
        ASSERT_TRUE(data);
        // The path ends in a slash, so a file name can be put right behind it.
        EXPECT_EQ(bytes(data->getPath()).back(), '/');
    }
    {
        EXPECT_TRUE(System::setRegistryString(String("Kestrova"), String("Update"), String("Channel"), String("beta"),
                                              true, 0));
        String value;
        // Reading with the same names and the same last two arguments has to find the value just
        // written.
        EXPECT_TRUE(System::getRegistryString(String("Kestrova"), String("Update"), String("Channel"), value, true, 0));
        EXPECT_EQ(bytes(value), "beta");
    }
    {
        // The answer is set before the dialog is asked for: the path and the filter at index 1.
        // Counted from 0 that is "Text", and the index comes back in filter.
        areas.fileDialogs.scriptChoice(root_ + "keys.txt", 1);
        unsigned filter = 0;
        std::unique_ptr<DataFile> chosen(DataFile::chooseSaveFile(String("Export keynotes"),
                                                                  {String("XML"), String("Text")}, filter, nullptr,
                                                                  {String("xml"), String("txt")}, {0, 0}, 3));
        ASSERT_TRUE(chosen);
        EXPECT_EQ(filter, 1u);
        EXPECT_EQ(bytes(chosen->getPath()), root_ + "keys.txt");
    }
    {
        std::filesystem::create_directories(root_ + "library/sub");
        std::ofstream(root_ + "library/readme.txt") << "x";
        std::ofstream(root_ + "library/sub/office.keynotes") << "x";
        Directory library(path_("library"), false);
        const WildcardPattern keynotes(String("*.keynotes"), String("*"));
        // The last argument decides whether subfolders are searched. The only match so far lies in
        // "sub", so the flat search finds nothing and the deep one succeeds.
        EXPECT_FALSE(library.contains(keynotes, true, false, false));
        EXPECT_TRUE(library.contains(keynotes, true, false, true));
        // With a match in the folder itself the flat search succeeds too.
        std::ofstream(root_ + "library/top.keynotes") << "x";
        EXPECT_TRUE(library.contains(keynotes, true, false, false));
    }
}

} // namespace
} // namespace kestrova::testing
