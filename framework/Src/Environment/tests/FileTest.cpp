/*
 * Checks files, folders, file dialogs and folder walks against real files in the fixture's
 * temporary folder. Most tests act through DataFile or Directory and then look at the result by
 * another route, such as readBytes, std::filesystem or stat, so an error in the classes cannot
 * hide itself. Dialog answers and read failures are scripted in the fixture's areas before the
 * call that meets them. The walker classes turn callbacks into a list or a count that a test can
 * compare.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "EnvironmentFixture.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Directory.h"
#include "Src/Environment/FileNameFinder.h"
#include "Src/Environment/WildcardPattern.h"

namespace kestrova::testing {
namespace {

using FileTest = EnvironmentTest;
using namespace std::string_literals;

unsigned modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // The mask drops the file type but keeps the set-group-ID bit, which the shared folder test
    // compares.
    return unsigned(st.st_mode & 07777);
}

TEST_F(FileTest, NamesPathsAndExtensions) {
    writeBytes("notes.keynotes", "x");
    DataFile file(path("notes.keynotes"), 3, false);
    EXPECT_TRUE(file.isValid());
    EXPECT_EQ(bytes(file.getName()), "notes.keynotes");
    EXPECT_EQ(bytes(file.getExtension()), "keynotes");
    EXPECT_EQ(bytes(file.getPath()), root() + "notes.keynotes");
    // rfind with position 0 can match only at the start, so a result of 0 means the URL has this
    // prefix.
    EXPECT_EQ(bytes(file.getURL()).rfind("file:///", 0), 0u);

    Directory folder(String(root().c_str()), false);
    EXPECT_TRUE(folder.isValid());
    EXPECT_EQ(bytes(folder.getPath()).back(), '/');
    // A folder path given without a slash gets one, while the name comes back without it. The last
    // argument, true, asks for the folder to be created if it is missing.
    Directory noSlash(String((root() + "sub").c_str()), true);
    EXPECT_EQ(bytes(noSlash.getPath()), root() + "sub/");
    EXPECT_EQ(bytes(noSlash.getName()), "sub");

    // A last component rfs is skipped when the name is taken, so pack/rfs is called pack.
    Directory rfs(String((root() + "pack/rfs").c_str()), false);
    EXPECT_EQ(bytes(rfs.getName()), "pack");
    DataFile bare(path("README"), 3, true);
    EXPECT_EQ(bytes(bare.getExtension()), "");

    // The caller owns the returned folder, hence the unique_ptr.
    std::unique_ptr<Directory> parent(file.getDirectory());
    ASSERT_TRUE(parent);
    EXPECT_TRUE(File::samePath(*parent, folder));
}

TEST_F(FileTest, CreateFileDropsTrailingDotsAndRefusesNamesThatLeaveTheFolder) {
    Directory folder(String(root().c_str()), false);
    int error = -1;
    // The trailing dot goes before the extension is added: "report." and "csv" give report.csv,
    // not report..csv.
    std::unique_ptr<DataFile> report(folder.createFile(String("report."), 3, error, String("csv")));
    ASSERT_TRUE(report);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(bytes(report->getName()), "report.csv");
    // report.csv exists by now, and the call still succeeds: an existing file is opened, not
    // refused.
    std::unique_ptr<DataFile> twoDots(folder.createFile(String("report.."), 3, error, String("csv")));
    ASSERT_TRUE(twoDots);
    EXPECT_EQ(bytes(twoDots->getName()), "report.csv");

    // Nothing is left of "..." once its dots are dropped, so it counts as empty. Both kinds of
    // slash are refused, so a name cannot point into another folder.
    for (const char* bad : {"", "...", "../escape", "a/b", "a\\b"}) {
        // Cleared each time, so a code left by the name before cannot pass for this one's.
        error = 0;
        EXPECT_EQ(folder.createFile(String(bad), 3, error, String("csv")), nullptr) << bad;
        EXPECT_EQ(error, hostapi::err::BadFileName) << bad;
    }
    // The extension is checked as well as the name, since it could also lead out of the folder.
    EXPECT_EQ(folder.createFile(String("ok"), 3, error, String("/../x")), nullptr);
    EXPECT_EQ(folder.createSubfolder(String(".."), error), nullptr);
    EXPECT_EQ(error, hostapi::err::BadFileName);
    std::unique_ptr<Directory> sub(folder.createSubfolder(String("Kestrova"), error));
    ASSERT_TRUE(sub);
    EXPECT_TRUE(std::filesystem::is_directory(root() + "Kestrova"));
    EXPECT_FALSE(std::filesystem::exists(root() + "../escape.csv"));
}

TEST_F(FileTest, ReadWritePositionAndModeChanges) {
    std::unique_ptr<DataFile> file(DataFile::create(path("data.bin"), 3));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write(String("hello world")));
    EXPECT_EQ(file->getSize(), 11u);
    // Offset 6 is the w of "hello world", so the five bytes read below are "world".
    EXPECT_TRUE(file->setPosition(6));
    EXPECT_TRUE(file->open(1)); // read only: the position stays
    EXPECT_EQ(file->getPosition(), 6u);
    String out;
    // Holds the number of bytes wanted when the call is made.
    unsigned length = 5;
    EXPECT_TRUE(file->read(out, &length));
    EXPECT_EQ(bytes(out), "world");
    EXPECT_FALSE(file->write(String("x"))); // not open for writing
    EXPECT_NE(file->getError(), 0);
    EXPECT_TRUE(file->open(3));
    // Cuts the content to "hello", which is what the copy has to contain.
    EXPECT_TRUE(file->setSize(5));
    EXPECT_EQ(file->getSize(), 5u);

    std::unique_ptr<DataFile> copy(DataFile::create(path("copy.bin"), 3));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->copyFrom(*file));
    // Closed first, so that readBytes, which opens the file on its own, sees the finished content.
    copy->close();
    EXPECT_EQ(readBytes("copy.bin"), "hello");
    EXPECT_TRUE(copy->remove());
    EXPECT_FALSE(std::filesystem::exists(root() + "copy.bin"));

    DataFile missing(path("missing.txt"), 3, false);
    EXPECT_FALSE(missing.isValid());
    EXPECT_EQ(missing.getError(), hostapi::ioerr::NotFound);
    EXPECT_EQ(missing.getSize(), 0u);
}

TEST_F(FileTest, ByteOrderMarks) {
    // Codes 99, 100 and 101 go with marks of three, two and four bytes. FF FE 00 00 begins with
    // the two-byte mark FF FE, so the longer mark has to be tried first. The s suffix keeps the
    // NUL bytes, which would end a plain literal.
    struct Case {
        std::string bytes;
        int code;
        unsigned skipTo;
        bool big;
    } cases[] = {
        {"\xFF\xFE\x00\x00xxxx"s, 101, 4, false},
        {"\x00\x00\xFE\xFFxxxx"s, 101, 4, true},
        {"\xFF\xFEx\x00"s, 100, 2, false},
        {"\xFE\xFF\x00x"s, 100, 2, true},
        {"\xEF\xBB\xBF"
         "abc"s,
         99, 3, false},
        {"plain"s, 99, 0, false},
    };
    for (const Case& c : cases) {
        writeBytes("bom.txt", c.bytes);
        DataFile file(path("bom.txt"), 1, false);
        // Starts as the opposite of the expected value, so a call that leaves it alone fails the
        // check.
        bool big = !c.big;
        EXPECT_EQ(file.detectByteOrderMark(true, &big), c.code) << c.code;
        EXPECT_EQ(big, c.big) << c.code;
        EXPECT_EQ(file.getPosition(), c.skipTo) << c.code;
    }
    writeBytes("short.txt", "ab");
    DataFile two(path("short.txt"), 1, false);
    two.setPosition(1);
    // Two bytes are too few to decide on, which gives 0 rather than 99, and the position stays at
    // 1.
    EXPECT_EQ(two.detectByteOrderMark(true), 0);
    EXPECT_EQ(two.getPosition(), 1u);

    writeBytes("plain.txt", "hello");
    DataFile plain(path("plain.txt"), 1, false);
    plain.setPosition(2);
    // Detection looks at the start of the file wherever the position is. With no mark found it has
    // to put the position back, here to 2.
    EXPECT_EQ(plain.detectByteOrderMark(true), 99);
    EXPECT_EQ(plain.getPosition(), 2u);

    std::unique_ptr<DataFile> marked(DataFile::create(path("marked.txt"), 3));
    ASSERT_TRUE(marked);
    marked->setSize(0);
    marked->writeByteOrderMark(99);
    EXPECT_EQ(marked->getPosition(), 3u);
    // Marks go to the start of the file, not to the current position. The first call leaves EF BB
    // BF; the second overwrites two bytes with FE FF, so the old BF stays as the third.
    marked->writeByteOrderMark(100, true);
    marked->close();
    EXPECT_EQ(readBytes("marked.txt"), "\xFE\xFF\xBF");
}

TEST_F(FileTest, AnUnreadableStartIsNoMark) {
    writeBytes("start.txt", "\xEF\xBB\xBF"
                            "text");
    DataFile file(path("start.txt"), 1, false);
    file.getSize(); // open it first
    // The failure has to hit the read of the mark and not the opening. The file does begin with a
    // mark, so 99 with mark length 0 shows the fallback and not a detection.
    areas().inputOutput.injectFailure({"read", hostapi::ioerr::ReadFailed, 0, 1});
    EXPECT_EQ(file.detectByteOrderMark(true), 99);
    EXPECT_EQ(file.getByteOrderMarkLength(), 0);
    EXPECT_EQ(file.getPosition(), 0u);
}

TEST_F(FileTest, AccessRightsAreSetWhateverTheUmask) {
    // With a mask of 0 the new files and folders start with wide rights, so the per-user checks
    // show that rights are taken away. The mask belongs to the whole process and is put back
    // before any check can fail.
    const mode_t old = ::umask(0);
    Directory common(String((root() + "common").c_str()), true);
    Directory user(String((root() + "user").c_str()), true);
    DataFile shared(common, String("prefs.xml"), 3, true);
    DataFile own(user, String("prefs.xml"), 3, true);
    ::umask(old);
    EXPECT_TRUE(File::grantUserAccess(common));
    EXPECT_TRUE(File::grantUserAccess(shared));
    EXPECT_TRUE(File::grantUserAccess(user, File::Access::PerUser));
    EXPECT_TRUE(File::grantUserAccess(own, File::Access::PerUser));
    // The leading 2 is the set-group-ID bit, through which new entries in the folder take over its
    // group. It is expected on the shared folder but not on the file in it or on the per-user
    // folder.
    EXPECT_EQ(modeOf(root() + "common"), 02775u);
    EXPECT_EQ(modeOf(root() + "common/prefs.xml"), 0664u);
    EXPECT_EQ(modeOf(root() + "user"), 0700u);
    EXPECT_EQ(modeOf(root() + "user/prefs.xml"), 0600u);
}

TEST_F(FileTest, SaveDialogGivesTheChosenFileAndFilter) {
    // The answer is queued before the dialog is asked for, because the call returns with the
    // choice already made.
    areas().fileDialogs.scriptChoice(root() + "export.txt", 1);
    unsigned filter = 1;
    String start(root().c_str());
    std::unique_ptr<DataFile> file(DataFile::chooseSaveFile(String("Export"),
                                                            {String("Comma separated"), String("Text")}, filter, &start,
                                                            {String("csv"), String("txt")}, {0, 0}, 3));
    ASSERT_TRUE(file);
    EXPECT_EQ(filter, 1u);
    EXPECT_EQ(bytes(file->getPath()), root() + "export.txt");
    // Choosing a name for saving also creates the file; nothing else here has written it.
    EXPECT_TRUE(std::filesystem::exists(root() + "export.txt"));
    const auto& request = areas().fileDialogs.requests().back();
    EXPECT_EQ(request.type, hostapi::filedialog::Save);
    EXPECT_EQ(request.title, "Export");
    ASSERT_EQ(request.filters.size(), 2u);
    // The shown text is built from the description and the extension at the same index, so both
    // lists have to be in step.
    EXPECT_EQ(request.filters[0].text, "Comma separated (*.csv)");
    EXPECT_EQ(request.selectedFilter, 1);

    areas().fileDialogs.scriptCancel();
    filter = 0;
    EXPECT_EQ(DataFile::chooseOpenFile(String("Import"), String("Keynotes"), nullptr, String("keynotes"), 0, 3),
              nullptr);
    EXPECT_EQ(areas().fileDialogs.requests().back().type, hostapi::filedialog::Open);
}

TEST_F(FileTest, LocationDialog) {
    areas().fileDialogs.scriptChoice(root() + "located.txt", 0);
    std::unique_ptr<DataFile> file(DataFile::chooseLocation(nullptr, false, 3));
    ASSERT_TRUE(file);
    EXPECT_EQ(bytes(file->getName()), "located.txt");
    EXPECT_EQ(DataFile::chooseLocation(nullptr, false, 3), nullptr); // nothing scripted: cancelled
}

class NameCollector : public FileWalker {
public:
    void visitFile(DataFile& file) override { events.push_back("file " + bytes(file.getName())); }
    // Logged with a question mark because a yes does not mean the folder is entered; folderEntered
    // tells that.
    bool enterFolder(Directory& folder) override {
        events.push_back("enter? " + bytes(folder.getName()));
        return true;
    }
    void folderEntered(Directory& folder) override { events.push_back("in " + bytes(folder.getName())); }
    void folderLeft(Directory& folder) override { events.push_back("out " + bytes(folder.getName())); }
    bool acceptOther(const String& name, Directory&) override {
        events.push_back("other " + bytes(name));
        return false;
    }
    std::vector<std::string> events;
};

TEST_F(FileTest, WalksAreOrderedAndNeverFollowFolderLinks) {
    writeBytes("tree/b.keynotes", "");
    writeBytes("tree/a.txt", "");
    writeBytes("tree/sub/c.keynotes", "");
    // The link points back to the folder that holds it, so a walk that followed it would not come
    // to a natural end.
    std::filesystem::create_directory_symlink(root() + "tree", root() + "tree/zlink");
    Directory tree(String((root() + "tree").c_str()), false);

    NameCollector flat;
    EXPECT_TRUE(flat.walk(tree, false, false));
    // Without recursion the walker is still asked about sub, but its yes has no effect. The link
    // is handed to acceptOther instead of enterFolder.
    EXPECT_EQ(flat.events, (std::vector<std::string>{"file a.txt", "file b.keynotes", "enter? sub", "other zlink"}));
    NameCollector deep;
    EXPECT_TRUE(deep.walk(tree, true, false));
    EXPECT_EQ(deep.events, (std::vector<std::string>{"file a.txt", "file b.keynotes", "enter? sub", "in sub",
                                                     "file c.keynotes", "out sub", "other zlink"}));

    WildcardPattern keynotes(String("c*.keynotes"), String("*"));
    // The one match, c.keynotes, lies in sub, so the answer turns on the last argument, which lets
    // the search go into subfolders.
    EXPECT_FALSE(tree.contains(keynotes, true, false, false));
    EXPECT_TRUE(tree.contains(keynotes, true, false, true));
}

class StopAtFirst : public FileWalker {
public:
    void visitFile(DataFile&) override {
        ++files;
        stop();
    }
    int files = 0;
};

TEST_F(FileTest, AStoppedWalkEndsAtOnce) {
    writeBytes("many/1", "");
    writeBytes("many/2", "");
    writeBytes("many/3", "");
    Directory folder(String((root() + "many").c_str()), false);
    StopAtFirst walker;
    // Stopping is not a failure: the walk returns true and isStopped tells the difference. A
    // folder that is missing gives false.
    EXPECT_TRUE(walker.walk(folder, true, false));
    EXPECT_EQ(walker.files, 1);
    EXPECT_TRUE(walker.isStopped());
    Directory missing(String((root() + "none").c_str()), false);
    EXPECT_FALSE(walker.walk(missing, true, false));
}

} // namespace
} // namespace kestrova::testing
