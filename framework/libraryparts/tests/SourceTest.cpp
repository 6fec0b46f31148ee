// Library-part sources through the stand-in: scripts and value lists, sections, storing new and
// existing parts, and the section loads that fail midway.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Src/Environment/DataFile.h"
#include "Src/Environment/Memory.h"
#include "interface/DialogAreas.h"
#include "interface/Image.h"
#include "libraryparts/tests/LibraryFixture.h"
#include "shipping/TextField.h"
#include "shipping/TextRecord.h"

using namespace kestrova;
using hostapi::fourCC;
using kestrova::testing::str;

namespace {

class Source : public kestrova::testing::LibraryTest {
protected:
    std::unique_ptr<ParametricSource> chair() {
        // Part 1 is asked for again on every call, so a chair() taken after a store shows what the
        // host holds now and not the edits of an earlier object. Another kind of source would fail
        // the cast and give null.
        return std::unique_ptr<ParametricSource>(dynamic_cast<ParametricSource*>(source(1).release()));
    }
    // The codes of the add-section requests since the mark, in order.
    std::vector<std::string> added(std::size_t since) {
        std::vector<std::string> out;
        const auto& entries = host.log().entries();
        // The arguments of an LPAS entry end with the four-character section code, so their last
        // four characters name the section; LPSD stands in the list as "details". Arguments
        // shorter than four characters would make substr throw, because the unsigned subtraction
        // wraps.
        for (std::size_t i = since; i < entries.size(); ++i)
            if (entries[i].service == "LPAS" || entries[i].service == "LPSD")
                out.push_back(entries[i].service == "LPSD" ? "details"
                                                           : entries[i].args.substr(entries[i].args.size() - 4));
        return out;
    }
    // The block is exactly as long as the text and has no closing 0, so a reader has to take the
    // length from the handle's size.
    static char** bytes(const char* text) {
        char** h = allocateHandle(int(std::strlen(text)));
        std::memcpy(*h, text, std::strlen(text));
        return h;
    }
    // A null record gives an empty list, the same as a record without fields. A test that must
    // tell the two apart has to check the pointer as well.
    static std::vector<std::string> values(TextRecord* record) {
        std::vector<std::string> out;
        if (record)
            for (const TextField* f : *record)
                out.push_back(str(f->getText()));
        return out;
    }
};

// The chair has three sections: 2DSC, 3DSC and VLSC. Asking for the master script it lacks gives
// an empty text and adds no section, since the count taken afterwards is still 3.
TEST_F(Source, ScriptsComeFromTheSectionsAndMissingOnesAreEmpty) {
    auto c = chair();
    EXPECT_EQ(str(c->get3DScript()), "BLOCK A, B, zzyzx\n");
    EXPECT_EQ(str(c->get2DScript()), "PROJECT2 3, 270, 2\n");
    EXPECT_EQ(str(c->getMasterScript()), "");
    EXPECT_EQ(c->getSectionCount(), 3u);
    EXPECT_EQ(values(c->getValueList("MAT")), (std::vector<std::string>{"oak", "beech"}));
    EXPECT_EQ(c->getDetailsFlag(), 1);
    EXPECT_EQ(c->getDetailsThirdFlag(), 1);
    // The setter has to win over the value read from the part, with no store in between.
    c->setDetailsFlag(0);
    EXPECT_EQ(c->getDetailsFlag(), 0);
}

// found is kept apart from values because a missing list and an empty one look the same once they
// are turned into strings.
struct ValueListCase {
    const char* script;
    const char* name;
    std::vector<std::string> values;
    bool found;
};

// The keyword matches in upper, lower or mixed case, and names and values may stand in single or
// double quotes. A comma at the end of a line carries the list on: in the first case the comma
// after "b" leads to "c" on the second line and the one after "c" to "d" on the third, which has
// no comma and ends the list with four values. A keyword with nothing behind it gives a null
// record, as an unknown name does.
TEST_F(Source, ValueListsOfTheParameterScript) {
    const ValueListCase cases[] = {
        {"values \"mat\" \"a\", \"b\",\n  \"c\",\n  \"d\"\n", "mat", {"a", "b", "c", "d"}, true},
        {"VALUES 'mat' 'a', \"b\"", "mat", {"a", "b"}, true},
        {"if x then\n  VaLuEs \"k\" \"1\"\nendif", "k", {"1"}, true},
        // The keyword counts inside longer words; the next search starts on the last line read.
        {"myvalues \"p\" \"x\"\nvalues \"q\" \"y\", \"z\" values \"r\" \"w\"", "p", {"x"}, true},
        {"values \"p\" \"x\"\nvalues \"q\" \"y\", \"z\"", "q", {"y", "z"}, true},
        // A line without quoted text is passed over; an unquoted value is not taken.
        {"values \"m\" \"a\",\n\n 1, 2,\n \"b\"", "m", {"a", "b"}, true},
        // An empty name ends that occurrence; the search goes on at the name.
        {"values \"\" values \"n\" \"v\"", "n", {"v"}, true},
        // Non-ASCII text before the keyword keeps positions aligned.
        {"! \xC3\xA4\xC3\xB6\xC3\xBC\nvalues \"\xC3\xA9t\xC3\xA9\" \"\xC3\xA0\"",
         "\xC3\xA9t\xC3\xA9",
         {"\xC3\xA0"},
         true},
        {"values \"mat\" \"a\"", "other", {}, false},
        {"values", "mat", {}, false},
        {"", "mat", {}, false},
    };
    for (const auto& c : cases) {
        // A source without a library is enough here, since the list is parsed from the script text
        // it was just given.
        ObjectSource s;
        s.setParameterScript(c.script);
        TextRecord* record = s.getValueList(c.name);
        EXPECT_EQ(record != nullptr, c.found) << c.script;
        EXPECT_EQ(values(record), c.values) << c.script;
    }
}

TEST_F(Source, SectionsMissingOnTheHostAreLeftOutAndNullHandlesRemove) {
    // The part now lists a fourth section, which the host reports as missing. That must not count
    // as a failed load: the source keeps the other three and is not marked incomplete, a mark that
    // would keep a detached copy from being stored.
    host.library().part(1)->sections.push_back(standin::PartSection{fourCC("CTXT"), {}, true});
    auto c = chair();
    EXPECT_EQ(c->getSectionCount(), 3u);
    EXPECT_EQ(c->getSection(fourCC("CTXT")), nullptr);
    EXPECT_FALSE(c->isIncomplete());

    c->setSection(fourCC("PICT"), nullptr); // absent: nothing changes
    EXPECT_EQ(c->getSectionCount(), 3u);
    c->setSection(fourCC("2DSC"), nullptr); // present: removed
    EXPECT_EQ(c->getSectionCount(), 2u);
    // The result tells whether there was something to remove: 2DSC already went with the null
    // handle above, while 3DSC is still there.
    EXPECT_FALSE(c->removeSection(fourCC("2DSC")));
    EXPECT_TRUE(c->removeSection(fourCC("3DSC")));

    // Positions count in ascending code order.
    c->setComment("note");
    c->setMasterScript("m");
    // VLSC was the one section left, and the comment was set before the master script. Sorted by
    // code they come out as 1DSC, CTXT, VLSC, so a position can shift when a section is added.
    // Position 3 is past the end and gives null.
    std::uint32_t code = 0;
    ASSERT_NE(c->getSectionAt(0, code), nullptr);
    EXPECT_EQ(code, fourCC("1DSC"));
    c->getSectionAt(1, code);
    EXPECT_EQ(code, fourCC("CTXT"));
    c->getSectionAt(2, code);
    EXPECT_EQ(code, fourCC("VLSC"));
    EXPECT_EQ(c->getSectionAt(3, code), nullptr);
}

// The bytes handed in for PARD are dropped: the map keeps the key with a null handle, and the
// content is built from the parameters when a caller asks for it. A is set after the section, so
// finding 2.5 in the built handle proves that the parameters are read at the time of the call.
TEST_F(Source, TheParameterSectionIsAPlaceholderBuiltFromTheParameters) {
    auto c = chair();
    c->setSection(fourCC("PARD"), bytes("anything"));
    ASSERT_EQ(c->getSections().count(fourCC("PARD")), 1u);
    EXPECT_EQ(c->getSections().at(fourCC("PARD")), nullptr);
    c->setA(2.5);

    std::uint32_t code = 0;
    char** built = nullptr;
    // The position of PARD depends on which codes sort before it, so the loop looks for it by
    // code. getSectionAt fills in the code during the same call, which is why the handle is
    // declared first and the code compared after it.
    for (std::uint64_t i = 0; i < c->getSectionCount() && !built; ++i)
        if (char** h = c->getSectionAt(i, code); code == fourCC("PARD"))
            built = h;
    ASSERT_NE(built, nullptr);
    std::vector<standin::PartParameter> read;
    double a = 0, b = 0;
    ASSERT_TRUE(standin::LibraryParts::decodeParameters(reinterpret_cast<std::uint8_t*>(*built),
                                                        std::size_t(getHandleSize(built)), read, a, b));
    ASSERT_EQ(read.size(), 6u);
    // A turns up twice in the encoded section, as the value of the first parameter and in a field
    // of its own; both have to follow setA.
    EXPECT_EQ(read[0].values[0], 2.5);
    EXPECT_EQ(a, 2.5);
    // This handle was built for the caller, so the caller frees it.
    freeHandle(&built);

    // getSection hands out the parameter handle itself.
    char** params = c->getSection(fourCC("PARD"));
    ASSERT_NE(params, nullptr);
    // Here the handle is an array of ParameterRecord and not the encoded bytes that getSectionAt
    // gives, so its size divides into six records, and it has a release function of its own.
    EXPECT_EQ(std::size_t(getHandleSize(params)) / sizeof(hostapi::ParameterRecord), 6u);
    freeParameterHandle(&params);
}

TEST_F(Source, ACopyHasItsOwnHandlesAndDetails) {
    auto c = chair();
    // Load the sections and details first. A copy taken before that would have no handles it could
    // share with the chair, and the test would prove nothing.
    c->getSectionCount();
    c->getDetails();
    {
        // The inner block destroys the copy before the chair is read again. If the two shared a
        // handle, the copy's edits or its destructor would spoil the chair's scripts checked
        // below.
        std::unique_ptr<ParametricSource> copy(dynamic_cast<ParametricSource*>(c->clone()));
        copy->set3DScript("changed");
        copy->setDetailsFlag(0);
        EXPECT_NE(copy->getSection(fourCC("2DSC")), c->getSection(fourCC("2DSC")));
    }
    EXPECT_EQ(str(c->get3DScript()), "BLOCK A, B, zzyzx\n");
    EXPECT_EQ(str(c->get2DScript()), "PROJECT2 3, 270, 2\n");
    EXPECT_EQ(c->getDetailsFlag(), 1);
}

// Follows one part from building through storing, reading back, changing and storing again. The
// first store has to create the part and add its sections; the second finds the link that the
// first one left in the source and updates the part instead.
TEST_F(Source, ANewObjectIsCreatedWithItsSectionsInCodeOrderAndThenUpdated) {
    ObjectSource s;
    s.setDocumentName("Stool");
    s.set3DScript("BLOCK 1, 1, 1");
    s.set2DScript("RECT2 0, 0, 1, 1");
    s.setParameterScript("values \"mat\" \"a\", \"b\",\n  \"c\",\n  \"d\"\n");
    s.addParameter(new LengthParameter(String("A"), 1.0));
    s.addParameter(new LengthParameter(String("B"), 2.0));
    s.addParameter(new RealParameter(String("depth"), 3.0));
    // For other codes a null handle removes the section. The bytes of PARD are built from the
    // parameters anyway, and the store below still sends that section.
    s.setSection(fourCC("PARD"), nullptr);
    s.setDetailsFlag(1);
    EXPECT_EQ(s.getPreviewImage(), nullptr);
    {
        // The image is gone at the end of this block, so the source has to hold an encoded form of
        // its own, which is checked in the GIFF section below.
        hostapi::PixMap* pixels = host::images()->createPixMap(5, 3, 72, 1);
        ASSERT_NE(pixels, nullptr);
        Image preview(pixels);
        s.setPreviewImage(preview);
    }
    char** giff = s.getSection(fourCC("GIFF"));
    ASSERT_NE(giff, nullptr);
    // The section starts with the media type as text, ten characters and a 0, so the picture
    // begins at byte 11. The size is checked first because that byte is read below.
    ASSERT_GT(getHandleSize(giff), 11);
    EXPECT_EQ(std::memcmp(*giff, "image/jpeg\0", 11), 0);
    EXPECT_EQ(static_cast<unsigned char>((*giff)[11]), 0xFF); // the JPEG itself follows
    EXPECT_EQ(values(s.getValueList("mat")), (std::vector<std::string>{"a", "b", "c", "d"}));

    const std::size_t since = mark();
    ASSERT_TRUE(library->storeSource(s));
    const std::vector<std::string> codes = codesSince(since);
    ASSERT_GE(codes.size(), 3u);
    // Overwriting is switched on for the create and put back right after it, before a section is
    // sent. The history 1, 0 shows the same from the host's side.
    EXPECT_EQ((std::vector<std::string>(codes.begin(), codes.begin() + 3)),
              (std::vector<std::string>{"OWLP", "LPCR", "OWLP"}));
    EXPECT_EQ(host.library().overwriteHistory(), (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(codes.back(), "LPSV");
    // Sections go out in code order, whatever order the setters ran in: the 3D script was set
    // before the 2D one. The details have a request of their own but keep their place in that
    // order, between GIFF and PARD.
    EXPECT_EQ(added(since), (std::vector<std::string>{"2DSC", "3DSC", "GIFF", "details", "PARD", "VLSC"}));

    // The source names the new part; the library finds it with its parameters and details.
    EXPECT_EQ(s.getIndex(), 6);
    EXPECT_EQ(s.getLink().library, library);
    std::int32_t type = 0;
    EXPECT_EQ(library->findByName("Stool", type), 6);
    std::unique_ptr<ParametricSource> stored(dynamic_cast<ParametricSource*>(source(6).release()));
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->getParameterCount(), 3u);
    EXPECT_EQ(stored->getA(), 1.0);
    EXPECT_EQ(stored->getB(), 2.0);
    EXPECT_EQ(stored->getDefaultB(), 2.0);
    EXPECT_EQ(stored->getDetailsFlag(), 1);
    EXPECT_EQ(str(stored->get3DScript()), "BLOCK 1, 1, 1");
    const std::size_t converts = mark();
    std::unique_ptr<Image> preview(stored->getPreviewImage());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getRect(), ScreenRect(0, 0, 5, 3));
    // The search covers the whole log, so a single hit also shows that storing the preview made no
    // CMPI request; the conversion belongs to reading it.
    const auto conversion = host.log().find("request", "CMPI");
    ASSERT_EQ(conversion.size(), 1u);
    EXPECT_NE(conversion[0].args.find("image/png 7 7 flag"), std::string::npos);
    EXPECT_EQ(codesSince(converts).back(), "CMPI");
    EXPECT_EQ(stored->getPicture(), nullptr);

    // A second store updates the part's sections and creates nothing.
    s.set3DScript("BLOCK 2, 2, 2");
    const std::size_t again = mark();
    ASSERT_TRUE(library->storeSource(s));
    // LPCR is counted over the whole log, so the 1 is the create of the first store.
    EXPECT_EQ(host.log().count("request", "LPCR"), 1u);
    EXPECT_GE(host.log().count("request", "LPUS"), 4u);
    EXPECT_EQ(codesSince(again).back(), "LPGT");
    EXPECT_EQ(host.library().count(), 6);
    // The string is built from a bare pointer and ends at the first 0, so the stored script has to
    // carry its terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(host.library().part(6)->section(fourCC("3DSC"))->bytes.data())),
              "BLOCK 2, 2, 2");
}

TEST_F(Source, FamilyIdentifiersAreCutAfterWholeCharactersWithinTheirField) {
    // The field holds 127 bytes and its 0: a character that would end past byte 127 is left out whole.
    const std::string a126(126, 'a'), a125(125, 'a'), a123(123, 'a'), a127(127, 'a');
    const std::string euro = "\xE2\x82\xAC", smile = "\xF0\x9F\x98\x80";
    const struct {
        std::string text, field;
    } cases[] = {
        {a126 + euro + "tail", a126},       // € takes bytes 126 to 128
        {a125 + smile, a125},               // bytes 125 to 128
        {a123 + smile + "b", a123 + smile}, // bytes 123 to 126: it fits
        {a127 + "\xC3\xA9", a127},          // bytes 127 and 128
        {"{short}-{id}", "{short}-{id}"},
    };
    // The other identifier holds this short text while the long one is written, in both orders, so
    // a write running past its field would show in the neighbour.
    const std::string neighbour = "{neighbour}";
    for (const auto& c : cases) {
        ObjectSource s;
        s.setParentFamilyGuid(FamilyGuid(neighbour.c_str()));
        s.setFamilyGuid(FamilyGuid(c.text.c_str()));
        const hostapi::LibPart& r = s.getHostRecord();
        // strnlen stops at the end of the field even if no 0 is there.
        EXPECT_EQ(std::string(r.ownUnID, strnlen(r.ownUnID, sizeof r.ownUnID)), c.field) << c.text;
        EXPECT_EQ(std::string(r.parentUnID), neighbour) << c.text;
        EXPECT_EQ(str(s.getFamilyGuid()), c.field);

        s.setFamilyGuid(FamilyGuid(neighbour.c_str()));
        s.setParentFamilyGuid(FamilyGuid(c.text.c_str()));
        EXPECT_EQ(str(s.getParentFamilyGuid()), c.field);
        EXPECT_EQ(str(s.getFamilyGuid()), neighbour);
    }
}

// The cut is at the last dot, so the name with ".v2.gsm" keeps its ".v2"; a name without a dot
// stays whole, and ".gsm" leaves an empty base. The non-ASCII names check the cut where bytes and
// characters differ in number: the first base has 7 characters in 8 bytes.
TEST_F(Source, TheBaseNameEndsBeforeTheLastDot) {
    const struct {
        const char *name, *base;
    } cases[] = {
        {"Fen\xC3\xAAtre.gsm", "Fen\xC3\xAAtre"},
        {"\xE5\x90\x8D\xE5\x89\x8D.v2.gsm", "\xE5\x90\x8D\xE5\x89\x8D.v2"},
        {"Chair", "Chair"},
        {".gsm", ""},
    };
    for (const auto& c : cases) {
        ObjectSource s;
        s.setDocumentName(c.name);
        EXPECT_EQ(str(s.getLibPartBaseName()), c.base) << c.name;
    }
}

TEST_F(Source, OnlyParametricSourcesAreStored) {
    std::unique_ptr<ComponentSource> macro(source(4));
    const std::size_t since = mark();
    // Part 4 is refused before a request goes out, so the host cannot be left with a half-stored
    // part.
    EXPECT_FALSE(library->storeSource(*macro));
    EXPECT_TRUE(codesSince(since).empty());
}

TEST_F(Source, ADetachedSourceBecomesANewPartAndTheOldOneStays) {
    // Without a file of its own (a file holds one part: saved into its part's file, a copy would take the
    // part's place).
    host.library().part(1)->location.clear();
    auto c = chair();
    // The sections have to be read while the source is still linked to its part. After
    // detachLibrary there is nothing to read them from, as the bare part at the end of this test
    // shows.
    c->getSectionCount();
    c->detachLibrary();
    c->set3DScript("BLOCK 9, 9, 9");
    ASSERT_TRUE(library->storeSource(*c));
    EXPECT_EQ(c->getIndex(), 6);
    EXPECT_EQ(host.library().part(1)->documentName, "Chair");
    // A newly read chair still has the old script, so the edit reached part 6 alone.
    EXPECT_EQ(str(chair()->get3DScript()), "BLOCK A, B, zzyzx\n");
    EXPECT_EQ(host.library().part(6)->sections.size(), 3u);

    // Detached before any section was read: a part without sections.
    auto fresh = chair();
    fresh->detachLibrary();
    fresh->setDocumentName("Chair Bare");
    ASSERT_TRUE(library->storeSource(*fresh));
    EXPECT_TRUE(host.library().part(7)->sections.empty());
}

TEST_F(Source, ASourceSavedOverAStoredPartsFileTakesItsPlaceAndANewOneGetsAFamily) {
    const std::string zero = "{00000000-0000-0000-0000-000000000000}-{00000000-0000-0000-0000-000000000000}";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrova-source-replaced";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Chair.gsm") << "part";
    host.library().part(1)->location = (folder / "Chair.gsm").string();
    const std::int32_t parts = host.library().count();

    // A file holds one part: the rebuilt chair replaces the stored one, keeping its index and family.
    auto c = chair();
    c->getSectionCount();
    // The file is taken while the source is still linked, then closed and handed back to the
    // detached source, so that the store saves into the chair's own file. The returned DataFile
    // belongs to the test.
    std::unique_ptr<DataFile> file(c->getFile());
    ASSERT_NE(file, nullptr);
    file->close();
    c->detachLibrary();
    c->setFile(*file);
    c->setFamilyGuid(FamilyGuid(String(zero.c_str())));
    c->set3DScript("BLOCK 9, 9, 9");
    ASSERT_TRUE(library->storeSource(*c));
    // An unchanged count and index 1 show that the detached source got no slot of its own, and the
    // chair's family wins over the one set on the source.
    EXPECT_EQ(host.library().count(), parts);
    EXPECT_EQ(c->getIndex(), 1);
    EXPECT_EQ(host.library().part(1)->ownId, standin::fixture::ChairFamily);
    EXPECT_NE(str(chair()->get3DScript()).find("BLOCK 9, 9, 9"), std::string::npos);

    // New parts stored with the all-zero family get a family each.
    std::vector<std::string> families;
    for (const char* name : {"New One", "New Two"}) {
        ObjectSource s;
        s.setDocumentName(name);
        s.setFamilyGuid(FamilyGuid(String(zero.c_str())));
        ASSERT_TRUE(library->storeSource(s));
        // The lookup by index works because a successful store has already linked the source to
        // its new part.
        families.push_back(host.library().part(s.getIndex())->ownId);
        EXPECT_NE(families.back().find_first_not_of("{}-0"), std::string::npos) << families.back();
    }
    EXPECT_NE(families[0], families[1]);
    std::filesystem::remove_all(folder);
}

TEST_F(Source, AFailedSectionStillSavesButKeepsTheOldLink) {
    ObjectSource s;
    s.setDocumentName("Broken");
    s.setMasterScript("a");
    s.set2DScript("b");
    s.set3DScript("c");
    // Sections go out in code order, 1DSC, 2DSC, 3DSC, so the third request is the 3D script and
    // the part is left with the two before it.
    host.injector().failNth("request", "LPAS", 3);
    EXPECT_FALSE(library->storeSource(s));
    EXPECT_EQ(host.log().count("request", "LPAS"), 3u);
    EXPECT_EQ(host.log().count("request", "LPSV"), 1u);
    // The part was saved, but the source does not take it over. With index 0 and no library, the
    // next store tries to create a part again rather than update the incomplete one.
    EXPECT_EQ(s.getIndex(), 0);
    EXPECT_EQ(s.getLink().library, nullptr);
    // Saved with the sections added before the failure.
    ASSERT_EQ(host.library().count(), 6);
    EXPECT_EQ(host.library().part(6)->sections.size(), 2u);

    // A failed create keeps the host's error and makes no section request.
    host.injector().failOnce("request", "LPCR", hostapi::err::General);
    EXPECT_FALSE(library->storeSource(s));
    EXPECT_EQ(library->getLastError(), hostapi::err::General);
    EXPECT_EQ(host.log().count("request", "LPAS"), 3u);
}

TEST_F(Source, ASectionLoadFailingMidwayLeavesNoSectionsAndIsTriedAgain) {
    auto c = chair();
    // The first section is read and the second fails. The one already read is dropped too, so a
    // caller sees no sections instead of some of them.
    host.injector().failNth("request", "LPGS", 2);
    EXPECT_EQ(c->getSectionCount(), 0u);
    EXPECT_TRUE(c->isIncomplete());

    // A detached copy could lose sections: it is refused without a host request.
    std::unique_ptr<ParametricSource> copy(dynamic_cast<ParametricSource*>(c->clone()));
    copy->detachLibrary();
    const std::size_t since = mark();
    EXPECT_FALSE(library->storeSource(*copy));
    EXPECT_TRUE(codesSince(since).empty());

    // An update of the part itself still stores; the next access reads again, and a whole load clears
    // the mark.
    EXPECT_TRUE(library->storeSource(*c));
    EXPECT_EQ(c->getSectionCount(), 3u);
    EXPECT_FALSE(c->isIncomplete());
    // This copy is taken after a complete load and so carries no mark; the detach and store that
    // were refused above now go through.
    std::unique_ptr<ParametricSource> whole(dynamic_cast<ParametricSource*>(c->clone()));
    whole->detachLibrary();
    EXPECT_TRUE(library->storeSource(*whole));
    // Saved into the chair's own file, it takes the chair's place, with all its sections.
    ASSERT_EQ(whole->getIndex(), 1);
    EXPECT_EQ(host.library().part(1)->sections.size(), 3u);
}

} // namespace
