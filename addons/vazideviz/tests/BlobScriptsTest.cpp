// Object parts made blob timbers: the exits of a 3D script sent to the wrapper's cleanup, the
// template's blocks wrapped around a part's scripts (once, however often it is upgraded), the blob
// parameters appended, and a read-only part saved as a "+" copy that names the part it came from.
#include "TimberFixture.h"

#include "timber/BlobScripts.h"

#include "Src/Environment/Directory.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace vazideviztest {
namespace {

std::string str(const String& text) {
    return text.getText();
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string redirected(const std::string& script, bool includeGoto0 = false) {
    String text(script.c_str());
    redirectScriptExits(text, includeGoto0);
    return str(text);
}

class BlobScripts : public VazidevizTest {};

TEST_F(BlobScripts, ExitsGoToTheCleanupAndTransformationsKeepTheWrappers) {
    const std::string cleanup = "goto \"morviaCleanup\"";
    struct Case {
        std::string in, out;
        bool goto0 = false;
    };
    const std::vector<Case> cases = {
        {"END\n", cleanup + "\n"},
        {"\tExit\n", "\t" + cleanup + "\n"},
        {"endif\n", "endif\n"},
        {"end_\n", "end_\n"},
        {"a=end\n", "a=end\n"},
        {"end!comment end\n", cleanup + "!comment end\n"},
        {"x = 1 ! end\n", "x = 1 ! end\n"},
        {"end", cleanup},
        {"del top\n", "del ntr() - morviaNtr\n"},
        {"DEL NTR()\n", "DEL ntr() - morviaNtr\n"},
        {"del ntr() - morviaNtr\n", "del ntr() - morviaNtr\n"},
        {"if x then end : y = ntr()\n", "if x then " + cleanup + " : y = ntr() - morviaNtr\n"},
        {"goto 0\n", "goto 0\n"},
        {"goto 0\n", cleanup + "\n", true},
        {"a\r\nEND\r\nb\n\rc\rd", "a\r" + cleanup + "\rb\nc\rd"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(redirected(c.in, c.goto0), c.out) << c.in;
}

TEST_F(BlobScripts, ABlockIsRemovedOnlyWhenItsStartComesFirst) {
    String text("a\n!MORVIA_BLOB_START\nx\n!MORVIA_BLOB_END\nb\n");
    EXPECT_TRUE(removeBlobBlock(text));
    EXPECT_EQ(str(text), "a\n\nb\n");
    for (const char* kept : {"a\n!MORVIA_BLOB_END\nx\n!MORVIA_BLOB_START\nb\n", "a\n!MORVIA_BLOB_START\nb\n", ""}) {
        String whole(kept);
        EXPECT_FALSE(removeBlobBlock(whole));
        EXPECT_EQ(str(whole), kept);
    }
}

class BlobUpgrade : public TimberTest {
protected:
    void SetUp() override {
        TimberTest::SetUp();
        root_ = "/tmp/kestrova-blob-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(::getpid());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ + "/parts");
        std::filesystem::create_directories(root_ + "/locked");
        std::filesystem::create_directories(root_ + "/timber");
        host_->library().folders() = {{root_ + "/parts", false}, {root_ + "/locked", true}, {root_ + "/timber", false}};
        host_->library().selectedFolder() = 2;
    }
    void TearDown() override {
        TimberTest::TearDown();
        std::filesystem::remove_all(root_);
    }

    // A part with the given parameter lines and scripts, located in a folder of the fixture.
    std::int32_t addLocatedPart(const std::string& name, const std::string& folder, const std::string& lines) {
        const std::int32_t index = addPart(name, lines);
        host_->library().part(index)->location = root_ + "/" + folder + "/" + name + ".gsm";
        return index;
    }
    static std::unique_ptr<ComponentSource> sourceOf(std::int32_t index) {
        Library* library = Host::instance().getLibrary();
        return std::unique_ptr<ComponentSource>(
            library->getSource(ComponentLink(index, hostapi::libtype::Object, library)));
    }
    std::string script(std::int32_t index, const char (&code)[5]) {
        const standin::PartSection* section = host_->library().part(index)->section(hostapi::fourCC(code));
        if (!section)
            return std::string();
        return std::string(section->bytes.begin(), std::find(section->bytes.begin(), section->bytes.end(), 0));
    }
    std::vector<std::string> parameterNames(std::int32_t index) {
        std::vector<std::string> names;
        for (const standin::PartParameter& p : host_->library().part(index)->parameters)
            names.push_back(p.name);
        return names;
    }
    const standin::PartParameter* parameter(std::int32_t index, const std::string& name) {
        for (const standin::PartParameter& p : host_->library().part(index)->parameters)
            if (p.name == name)
                return &p;
        return nullptr;
    }
    std::int32_t findStored(const std::string& name) {
        for (std::int32_t i = 1; i <= host_->library().count(); ++i)
            if (host_->library().part(i)->documentName == name)
                return i;
        return 0;
    }

    std::string root_;
};

TEST_F(BlobUpgrade, APartIsWrappedOnceAndGainsTheBlobParameters) {
    const std::int32_t chair = addLocatedPart("Chair", "parts",
                                              "parameter: A length value 1\n"
                                              "parameter: morvia_ID text value \"OWN\"\n"
                                              "parameter: AC_show2DHotspotsIn3D boolean value 1\n"
                                              "section: 1DSC \"m = 1\\n\"\n"
                                              "section: 3DSC \"block 1, 1, 1\\nif m then end\\ndel top\\n\"\n"
                                              "section: CTXT \"A chair\\n\"\n");
    bool created = true;
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<ComponentSource> source = sourceOf(chair);
        ASSERT_NE(injectBlobScripts(source, created), nullptr) << round;
        EXPECT_FALSE(created);
    }
    const std::vector<std::string> expected = {"A",
                                               "morvia_ID",
                                               "AC_show2DHotspotsIn3D",
                                               "morvia_settings",
                                               "morvia_edgePen",
                                               "morvia_fillPen",
                                               "morvia_cutCount",
                                               "morvia_swivel",
                                               "morvia_incline",
                                               "morvia_prevSwivel",
                                               "morvia_prevIncline",
                                               "morvia_cutAngle",
                                               "morvia_cutOffset",
                                               "morvia_isStretchy",
                                               "morvia_spots",
                                               "morvia_spotCount",
                                               "morvia_version"};
    EXPECT_EQ(parameterNames(chair), expected);
    EXPECT_EQ(parameter(chair, "morvia_ID")->texts.at(0), "OWN");
    EXPECT_EQ(parameter(chair, "AC_show2DHotspotsIn3D")->value(), 0.0);
    EXPECT_EQ(parameter(chair, "morvia_spots")->rows, 100);
    EXPECT_EQ(parameter(chair, "morvia_spots")->columns, 3);
    EXPECT_EQ(parameter(chair, "morvia_cutAngle")->flags, 129);

    const std::string master = script(chair, "1DSC"), plan = script(chair, "2DSC"), model = script(chair, "3DSC");
    EXPECT_EQ(master.find("!MORVIA_BLOB_START"), 0u) << master;
    EXPECT_EQ(countOf(master, "!MORVIA_BLOB_START"), 1u);
    EXPECT_EQ(master.substr(master.size() - 6), "m = 1\n");
    EXPECT_EQ(countOf(plan, "!MORVIA_BLOB_START"), 1u);
    EXPECT_EQ(plan.substr(plan.size() - 20), "END\n\nfragment2 1, 1\n") << plan;
    EXPECT_EQ(countOf(plan, "fragment2"), 1u);
    EXPECT_EQ(model.find("!MORVIA_BLOB_START"), 0u);
    EXPECT_EQ(countOf(model, "!MORVIA_BLOB_START"), 2u) << model;
    EXPECT_NE(model.find("if m then goto \"morviaCleanup\"\ndel ntr() - morviaNtr\n"), std::string::npos) << model;
    EXPECT_EQ(countOf(model, " - morviaNtr - morviaNtr"), 0u);
    const std::string closing = "!MORVIA_BLOB_START\ngoto \"morviaCleanup\"\n!MORVIA_BLOB_END\n";
    EXPECT_EQ(model.substr(model.size() - closing.size()), closing);
    EXPECT_EQ(script(chair, "CTXT"), "A chair\n");
}

TEST_F(BlobUpgrade, AnEmpty3DScriptTakesTheMasterCodeEverywhere) {
    const std::int32_t lamp = addLocatedPart("Shade", "parts",
                                             "section: 1DSC \"r = 2\\n\"\n"
                                             "section: 2DSC \"circle2 0, 0, r\\n\"\n"
                                             "section: VLSC \"values \\\"r\\\" 1, 2\\n\"\n");
    bool created = true;
    std::unique_ptr<ComponentSource> source = sourceOf(lamp);
    ASSERT_NE(injectBlobScripts(source, created), nullptr);
    const std::string master = script(lamp, "1DSC");
    EXPECT_EQ(master.find("r = 2"), std::string::npos) << master;
    EXPECT_NE(script(lamp, "2DSC").find("!MORVIA_BLOB_END\nr = 2\ncircle2 0, 0, r\n"), std::string::npos);
    EXPECT_NE(script(lamp, "3DSC").find("!MORVIA_BLOB_END\nr = 2\n!MORVIA_BLOB_START"), std::string::npos);
    EXPECT_EQ(script(lamp, "VLSC"), "r = 2\nvalues \"r\" 1, 2\n");
    EXPECT_EQ(script(lamp, "UISC"), "r = 2\n");
}

TEST_F(BlobUpgrade, AReadOnlyPartBecomesAPlusCopyThatNamesIt) {
    const std::int32_t post = addLocatedPart("Post", "locked",
                                             "parameter: A length value 1\n"
                                             "section: 3DSC \"block 1, 1, 1\\n\"\n"
                                             "section: CTXT \"A post\\n\"\n");
    bool created = false;
    std::unique_ptr<ComponentSource> source = sourceOf(post);
    ObjectSource* copy = injectBlobScripts(source, created);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(script(post, "3DSC"), "block 1, 1, 1\n");
    const std::int32_t plus = findStored("Post+.gsm");
    ASSERT_NE(plus, 0);
    EXPECT_EQ(host_->library().part(plus)->location, root_ + "/timber/Post+.gsm");
    EXPECT_TRUE(std::filesystem::exists(root_ + "/timber/Post+.gsm"));
    EXPECT_EQ(script(plus, "CTXT"), "A post\n!MORVIA_BLOB_START\nPost\n!MORVIA_BLOB_END\n");
    EXPECT_EQ(countOf(script(plus, "3DSC"), "!MORVIA_BLOB_START"), 2u);

    // The copy leads back to the part it was made from; a second upgrade of that part takes the copy.
    std::unique_ptr<ComponentSource> plusSource = sourceOf(plus);
    std::unique_ptr<ComponentSource> original(findBlobSourcePart(plusSource.get()));
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->getIndex(), post);
    const std::int32_t parts = host_->library().count();
    ASSERT_NE(injectBlobScripts(original, created), nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(original->getIndex(), plus);
    EXPECT_EQ(host_->library().count(), parts);

    std::unique_ptr<ComponentSource> own(findBlobSourcePart(sourceOf(post).get()));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getIndex(), post);
}

TEST_F(BlobUpgrade, TheTimberFolderIsTheEmbeddedOneBeforeAnyNamedOne) {
    std::filesystem::create_directories(root_ + "/Morvia Library");
    host_->library().folders().push_back({root_ + "/Morvia Library", false});
    std::unique_ptr<Directory> folder(findTimberLibraryFolder());
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(str(folder->getName()), "timber");
}

TEST_F(BlobUpgrade, TheTimberFolderIsTheProjectsEmbeddedLibraryWhenNoOtherIsSelected) {
    host_->library().selectedFolder() = -1;
    std::unique_ptr<Directory> folder(findTimberLibraryFolder());
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(str(folder->getLocation()), host_->library().embeddedFolder());
}

TEST_F(BlobUpgrade, WithoutLibraryFoldersTheTimberFolderIsMadeInTheApplicationFolderAndAdded) {
    host_->model().specialFolders[8] = root_ + "/application/";
    std::filesystem::create_directories(root_ + "/application");
    host_->injector().failOnce("request", "GLIB", hostapi::err::General);
    std::unique_ptr<Directory> folder(findTimberLibraryFolder());
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(root_ + "/application/Morvia Library"));
    ASSERT_FALSE(host_->library().folders().empty());
    EXPECT_NE(host_->library().folders().back().location.find(root_ + "/application/Morvia Library"),
              std::string::npos);
}

} // namespace
} // namespace vazideviztest
