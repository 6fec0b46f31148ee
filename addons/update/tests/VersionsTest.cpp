// The version maps: the comparison, the installed version texts under an installation folder, the versions
// document and its bounded fetch from a loopback server.
#include "Versions.h"
#include "UpdateFixture.h"

#include "Src/Environment/Directory.h"

#include <chrono>

namespace updatetest {
namespace {

using update::VersionMap;
using namespace std::chrono_literals;

// A product counts as newer when it is in both maps and the available version is higher by more
// than 1e-5. One such product is enough, and a product missing from either side has no say.
TEST_F(UpdateTest, NewerMeansHigherByMoreThanTheTolerance) {
    startQuietly();
    struct Row {
        const char* name;
        VersionMap installed, available;
        bool newer;
    };
    // The first row differs by 0.000001 and stays below the tolerance; the second differs by 0.01
    // and passes it. In the last row the first product is equal, so the comparison must go on to
    // the second.
    const Row rows[] = {
        {"within 1e-5", {{String("A"), 3.01}}, {{String("A"), 3.010001}}, false},
        {"higher", {{String("A"), 3.01}}, {{String("A"), 3.02}}, true},
        {"lower", {{String("A"), 3.02}}, {{String("A"), 3.01}}, false},
        {"available only", {{String("A"), 3.01}}, {{String("A"), 3.01}, {String("B"), 9.0}}, false},
        {"nothing installed", {}, {{String("A"), 9.0}}, false},
        {"the second of two", {{String("A"), 1.0}, {String("B"), 2.0}}, {{String("A"), 1.0}, {String("B"), 2.5}}, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(update::hasNewerVersions(row.installed, row.available), row.newer) << row.name;
}

// Both readers take a text that fits its form completely and refuse it otherwise, so a damaged
// file cannot give a half-right version.
TEST_F(UpdateTest, VersionTextsAndDocumentsReadWholeOrNotAtAll) {
    startQuietly();
    struct Text {
        const char* text;
        bool reads;
        double version;
    };
    // The form is a name, one tab, a number and an optional line end, with or without a carriage
    // return. A space for the tab, an empty name, text after the number or a second line makes it
    // fail.
    for (const Text& t : {Text{"Kestrova Update\t3.01\n", true, 3.01}, Text{"Kestrova Update\t3.01\r\n", true, 3.01},
                          Text{"Kestrova Update 3.01", false, 0}, Text{"\t3.01", false, 0},
                          Text{"Kestrova Update\tthree", false, 0}, Text{"Kestrova Update\t3.01x", false, 0},
                          Text{"Kestrova Update\t3.01\nKestrova Other\t1.00", false, 0}, Text{"", false, 0}}) {
        update::VersionEntry entry;
        EXPECT_EQ(update::readVersionText(t.text, entry), t.reads) << t.text;
        // The entry is compared after a successful read alone; nothing is expected of it after a
        // failed one.
        if (t.reads) {
            EXPECT_EQ(entry.product, String("Kestrova Update"));
            EXPECT_DOUBLE_EQ(entry.version, t.version);
        }
    }
    struct Document {
        const char* text;
        bool reads;
        std::size_t products;
    };
    // A versions element without products is a valid document with an empty list, and "2" reads
    // without decimals. A product lacking its name or a numeric version fails the whole document,
    // as do an unclosed element and another root.
    for (const Document& d :
         {Document{"<versions><product name=\"A\" version=\"1.5\"/><product name=\"B\" version=\"2\"/></versions>",
                   true, 2},
          Document{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<versions>\n</versions>\n", true, 0},
          Document{"<versions><product name=\"A\"/></versions>", false, 0},
          Document{"<versions><product version=\"1.5\"/></versions>", false, 0},
          Document{"<versions><product name=\"A\" version=\"new\"/></versions>", false, 0},
          Document{"<versions><product name=\"A\" version=\"1.5\"></versions>", false, 0},
          Document{"<other/>", false, 0}, Document{"not xml", false, 0}, Document{"", false, 0}}) {
        std::vector<update::VersionEntry> entries;
        EXPECT_EQ(update::readVersionsDocument(d.text, entries), d.reads) << d.text;
        // After a failure the list must be empty, so a caller cannot pick up part of a document.
        EXPECT_EQ(entries.size(), d.reads ? d.products : 0u) << d.text;
    }
}

// The installed versions under the folder of the add-on's own file, through the host's folder walk.
TEST_F(UpdateTest, TheInstalledVersionsAreTheTextsBesideTheirLibraries) {
    writeFile(install_ / "cabinets.so", "library");
    writeFile(install_ / "cabinets.so.version", "Kestrova Dazavudu\t7.03\n");
    writeFile(install_ / "old/cabinets.so", "library");
    writeFile(install_ / "old/cabinets.so.version", "Kestrova Dazavudu\t7.10\n");
    writeFile(install_ / "newer/cabinets.so", "library");
    writeFile(install_ / "newer/cabinets.so.version", "Kestrova Dazavudu\t7.02\n");
    // A version text without its library does not count.
    writeFile(install_ / "orphan.so.version", "Kestrova Orphan\t1.00\n");
    writeFile(install_ / "broken.so", "library");
    // The library is there, but a space stands where the tab belongs, so the text is skipped and
    // the collection still succeeds.
    writeFile(install_ / "broken.so.version", "Kestrova Broken 1.00\n");
    writeFile(root_ / "elsewhere/far.so", "library");
    writeFile(root_ / "elsewhere/far.so.version", "Kestrova Far\t1.00\n");
    // The link leads to a valid pair outside the installation folder; that product is absent from
    // the expected map, so the walk must not follow links.
    std::filesystem::create_directory_symlink(root_ / "elsewhere", install_ / "linked");
    startQuietly();

    const kestrova::Directory folder(String(install_.string().c_str()), false);
    update::InstalledVersions source(&folder);
    VersionMap installed;
    ASSERT_TRUE(update::collectVersions(source, installed));
    EXPECT_EQ(installed, (VersionMap{{String("Kestrova Dazavudu"), 7.10}, {String("Kestrova Update"), 3.01}}));

    update::InstalledVersions none(nullptr);
    EXPECT_FALSE(update::collectVersions(none, installed));
    // The map still held the two products from above, so a failed collection has to clear it.
    EXPECT_TRUE(installed.empty());
    const kestrova::Directory missing(String((root_ / "missing").string().c_str()), false);
    update::InstalledVersions gone(&missing);
    EXPECT_FALSE(update::collectVersions(gone, installed));
}

// The versions document from a loopback server: whole, or a failed collection.
TEST_F(UpdateTest, TheVersionsDocumentIsFetchedWithinItsBounds) {
    // The large document is 1048576 spaces plus 21 characters of tags, just over the limit of 1024
    // * 1024 bytes. The slow one waits 1500 ms against the 300 ms the client allows.
    LoopbackServer server({{"/versions.xml", {200, "<versions><product name=\"A\" version=\"1.5\"/></versions>"}},
                           {"/large.xml", {200, "<versions>" + std::string(1024 * 1024, ' ') + "</versions>"}},
                           {"/malformed.xml", {200, "<versions><product name=\"A\"/></versions>"}},
                           {"/slow.xml", {200, "<versions/>", 1500ms}},
                           {"/moved.xml", {301, ""}}});
    startQuietly();
    struct Row {
        std::string address;
        bool collected;
        bool reachesServer;
    };
    // The rows up to the slow one fail or succeed on what the server answers. Those after it send
    // no request to it: a closed port, plain http to a host that is not loopback, another scheme
    // and a text that is no address.
    const Row rows[] = {
        {server.address("/versions.xml"), true, true},
        {server.address("/absent.xml"), false, true},
        {server.address("/large.xml"), false, true},
        {server.address("/malformed.xml"), false, true},
        {server.address("/moved.xml"), false, true},
        // Last of those that reach the server, whose one thread is still answering it after the bound.
        {server.address("/slow.xml"), false, true},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/versions.xml", false, false},
        {"http://192.0.2.1/versions.xml", false, false},
        {"ftp://127.0.0.1/versions.xml", false, false},
        {"not an address", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        const int requests = server.requests();
        update::AvailableVersions source(row.address, 300ms);
        VersionMap available;
        EXPECT_EQ(update::collectVersions(source, available), row.collected);
        EXPECT_EQ(available.size(), row.collected ? 1u : 0u);
        // The server counts a request once it has read it, so the slow row counts although its
        // client gave up.
        EXPECT_EQ(server.requests(), requests + row.reachesServer);
    }
}

// Checks the plan alone, without opening a connection, so the https case needs no server.
TEST_F(UpdateTest, AFetchIsPlannedWithVerificationAndBounds) {
    const auto https = update::planTransfer("https://www.kestrovagroup.example/myKestrova/versions/21.xml", 5s);
    ASSERT_TRUE(https);
    EXPECT_EQ(https->protocols, "https");
    EXPECT_TRUE(https->verifyPeer);
    EXPECT_EQ(https->verifyHost, 2);
    EXPECT_FALSE(https->followRedirects);
    EXPECT_EQ(https->timeoutMilliseconds, 5000);
    EXPECT_EQ(https->maxBytes, 1024u * 1024u);
    EXPECT_FALSE(https->direct);
    // Plain http is accepted for the two literal loopback addresses, and the time bound follows
    // the argument: 200ms gives 200, as 5s gave 5000 above.
    for (const char* loopback : {"http://127.0.0.1:8080/v.xml", "http://[::1]:8080/v.xml"}) {
        const auto plan = update::planTransfer(loopback, 200ms);
        ASSERT_TRUE(plan) << loopback;
        EXPECT_EQ(plan->protocols, "http");
        EXPECT_TRUE(plan->direct);
        EXPECT_EQ(plan->timeoutMilliseconds, 200);
    }
    // The name localhost and a neighbouring loopback address are refused too, so http hangs on the
    // exact literal address and not on where a name leads. Other schemes and an empty text give no
    // plan either.
    for (const char* refused : {"http://www.kestrovagroup.example/v.xml", "http://localhost/v.xml",
                                "http://127.0.0.2/v.xml", "file:///etc/passwd", "gopher://127.0.0.1/", ""})
        EXPECT_FALSE(update::planTransfer(refused, 5s)) << refused;
}

} // namespace
} // namespace updatetest
