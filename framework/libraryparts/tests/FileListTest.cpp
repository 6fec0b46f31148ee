// The library's file lists compared by location: equality regardless of order, membership, and a
// folder lying inside another entry.
#include <gtest/gtest.h>

#include <filesystem>

#include "Src/Environment/DataFile.h"
#include "Src/Environment/Directory.h"
#include "libraryparts/tests/LibraryFixture.h"

using namespace kestrova;

namespace {

class FileLists : public kestrova::testing::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        root = std::filesystem::temp_directory_path() / "kestrova-filelist";
        std::filesystem::create_directories(root / "parts" / "chairs");
        std::filesystem::create_directories(root / "partsmore");
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        LibraryTest::TearDown();
    }
    Directory* folder(const char* name) { return new Directory(String((root / name).string().c_str()), false); }
    std::filesystem::path root;
};

TEST_F(FileLists, CompareByLocation) {
    FileList a, b;
    a.push_back(folder("parts"));
    a.push_back(folder("partsmore"));
    b.push_back(folder("partsmore"));
    b.push_back(folder("parts"));
    EXPECT_TRUE(a == b);
    b.push_back(folder("parts/chairs"));
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(b.contains(*a[0]));
    FileList empty;
    EXPECT_FALSE(empty.contains(*a[0]));
    EXPECT_TRUE(empty == FileList());
}

TEST_F(FileLists, FolderInsideAnEntry) {
    FileList list;
    list.push_back(folder("partsmore"));
    std::unique_ptr<Directory> parts(folder("parts"));
    EXPECT_FALSE(list.hasFolderInside(*parts)); // a sibling whose name only starts the same
    list.push_back(folder("parts/chairs"));
    EXPECT_TRUE(list.hasFolderInside(*parts));
    std::unique_ptr<Directory> chairs(folder("parts/chairs"));
    EXPECT_FALSE(list.hasFolderInside(*chairs)); // the entry itself is not inside
}

} // namespace
