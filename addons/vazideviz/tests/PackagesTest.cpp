// The profile ('PPRF') and alignment ('ALNP') packages of the project: their defaults, their words,
// the older names and nesting they read, and what they write.
#include "VazidevizFixture.h"
#include "data/AlignPrefs.h"
#include "data/ProfilePrefs.h"

#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/HostServices.h"
#include "shipping/XMLWriter.h"
#include "standin/TestAddon.h"

#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace vazideviztest {

namespace {

// Each test starts from a new project or from a block of XML text, then compares the two packages
// with expected values. open() puts the block in place before opening the project, so that the
// packages meet it while loading. profile() and align() look the package up again at each call,
// and no test carries a reference from one project into the next. saved() gives the whole block as
// the project stores it, while xmlText() writes one package directly and so also shows what
// writing does to the package's own values.
class PackagesTest : public VazidevizTest {
protected:
    // The project opened with this block as the add-on's data.
    void open(const std::string& bytes) {
        setBlock(bytes);
        host_->openProject("/tmp/zadovirev-packages.pln");
    }
    // Needs an open project that holds a package with this code, because the result of the cast is
    // dereferenced at once. The same holds for align().
    static ProfilePrefs& profile() { return *dynamic_cast<ProfilePrefs*>(projectPackage(ProfilePrefs::kCode)); }
    static AlignPrefs& align() { return *dynamic_cast<AlignPrefs*>(projectPackage(AlignPrefs::kCode)); }
    // The saved block.
    std::string saved() {
        host_->saveProject();
        return block();
    }
};

// The package written on its own (the saved block is written from a copy).
std::string xmlText(XMLShipping* root) {
    // The inner block ends the lives of the writer and then the buffer before out is read, so
    // neither is still at work on the text. The byte length is passed along, so the copy does not
    // depend on a terminator.
    String out;
    {
        DataBufferOut buffer(&out);
        XMLWriter writer(&buffer);
        writer.write(root, false, false, false, false);
    }
    return std::string(out.getText(), std::size_t(out.getByteLength()));
}

// "x,o y,o z,o" of a preset.
std::string axes(const AlignPreset& p) {
    // The space goes in front of the second and third pair only. A preset with type 1 and origin 2
    // in x and zeros elsewhere gives "1,2 0,0 0,0".
    std::string out;
    for (int axis = 0; axis < 3; ++axis)
        out += (axis ? " " : "") + std::to_string(p.getType(axis)) + "," + std::to_string(p.getOrigin(axis));
    return out;
}

// A preset element; tags lists the seven child names.
std::string presetXml(const std::vector<std::string>& tags, const std::vector<std::string>& values,
                      const std::string& element = "alignPreset") {
    // Tags and values are paired by index, so values needs at least as many entries as tags. The
    // values go in unescaped, which means they must not contain markup characters. Another element
    // name can be passed to build the older nesting.
    std::string out = "<" + element + ">";
    for (std::size_t i = 0; i < tags.size(); ++i)
        out += "<" + tags[i] + ">" + values[i] + "</" + tags[i] + ">";
    return out + "</" + element + ">";
}

// The value lists in the tests follow this order: the name, then type and origin for x, y and z.
// The older names keep the same order, so one value list fits both.
const std::vector<std::string> kTags = {"name", "xType", "xOrigin", "yType", "yOrigin", "zType", "zOrigin"};
const std::vector<std::string> kOldTags = {"NAME", "X_TYPE", "X_ORIGIN", "Y_TYPE", "Y_ORIGIN", "Z_TYPE", "Z_ORIGIN"};

// Eleven presets; the first two given, the rest plain.
std::string presetList(const std::string& first, const std::string& second) {
    // The loop adds nine presets, P2 to P10, which makes eleven with the two given. An empty
    // second text leaves only ten, and the tests use that to get a list that is too short.
    std::string out = "<presetList>" + first + second;
    for (int i = 2; i < 11; ++i)
        out += presetXml(kTags, {"P" + std::to_string(i), "0", "0", "0", "0", "0", "0"});
    return out + "</presetList>";
}

TEST_F(PackagesTest, AFreshProjectHoldsTheDefaults) {
    host_->newProject();
    // The codes are copied into a vector so that their order is compared too: the profile comes
    // before the alignment.
    const std::vector<std::uint32_t> codes(halvenkAddon()->types->begin(), halvenkAddon()->types->end());
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{ProfilePrefs::kCode, AlignPrefs::kCode}));

    const ProfilePrefs& p = profile();
    EXPECT_EQ(p.profileThick, 0.075);
    EXPECT_EQ(p.profileLength, 1.0);
    EXPECT_EQ(p.profileSweep, 2 * std::numbers::pi);
    EXPECT_EQ(p.profileName, "Untitled");
    EXPECT_EQ(p.profileLibrary, "Untitled");
    EXPECT_EQ(p.profilePath, "");
    EXPECT_EQ(p.profileType, ProfilePrefs::Section);
    EXPECT_TRUE(p.deleteSelected);
    EXPECT_TRUE(p.placeProfile);

    const char* names[] = {"Default",          "Align Left",       "Align Centre (X)", "Align Right",
                           "Align Front",      "Align Centre (Y)", "Align Back",       "Align Bottom",
                           "Align Centre (Z)", "Align Top",        "Tabulate"};
    // Each pair is type and origin. Types 0, 1 and 2 have the words ignore, align and distribute;
    // origins 0 to 3 are begin, middle, end and equal. So "1,2 0,0 0,0" aligns x at its end, and
    // "Tabulate" distributes y equally while x and z align at their beginning.
    const char* values[] = {"0,0 0,0 0,0", "1,0 0,0 0,0", "1,1 0,0 0,0", "1,2 0,0 0,0", "0,0 1,0 0,0", "0,0 1,1 0,0",
                            "0,0 1,2 0,0", "0,0 0,0 1,0", "0,0 0,0 1,1", "0,0 0,0 1,2", "1,0 2,3 1,0"};
    const AlignPrefs& a = align();
    // The size is asserted, not just expected, because the loop below uses it to index the eleven
    // names and values.
    ASSERT_EQ(a.size(), 11u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a.getPreset(i).name, names[i]) << i;
        EXPECT_EQ(axes(a.getPreset(i)), values[i]) << i;
    }
    // A plain try block is used because the message is compared as well as the exception type; the
    // failure in the middle is reached only when nothing is thrown.
    try {
        a.getPreset(11);
        ADD_FAILURE() << "no throw";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
    }
    // Axes run from 0 to 2. One index past the end and one below zero show that both sides are
    // checked, in the getter and in the setter.
    EXPECT_THROW(a.getPreset(0).getType(3), std::out_of_range);
    EXPECT_THROW(a.getPreset(0).setOrigin(-1, 0), std::out_of_range);
}

TEST_F(PackagesTest, TheProfileTypeReadsAndWritesItsWords) {
    struct Case {
        const char* text;
        std::int32_t type;
    };
    // Numbers count only from 0 to 2: "3" and "-1" fall back to 1, as the unknown word "oblique"
    // does. Type 3 is therefore reached only through its word, "polyExtrusion".
    const Case cases[] = {{"polyExtrusion", 3}, {"3", 1},     {"2", 2},         {"0", 0},
                          {"oblique", 1},       {"lathe", 2}, {"elevation", 0}, {"-1", 1}};
    for (const Case& c : cases) {
        open(std::string("<profilePrefs><profileType>") + c.text + "</profileType></profilePrefs>");
        EXPECT_EQ(profile().profileType, c.type) << c.text;
    }
    // A type above the range is brought down to 3 by the writing, and the package itself is
    // changed. This has to go through xmlText(), since a save writes from a copy and would leave
    // the 7 here.
    profile().profileType = 7;
    EXPECT_NE(xmlText(&profile()).find("<profileType>polyExtrusion</profileType>"), std::string::npos);
    EXPECT_EQ(profile().profileType, 3);
}

TEST_F(PackagesTest, TheProfileReadsOlderNamesAndANestedElement) {
    // Older and current names are mixed in one element, and both are read. placeProfile is absent,
    // so it keeps its default of true.
    open("<profilePrefs><PROFILE_NAME>Moulding</PROFILE_NAME><PROFILE_PATH>/lib/a</PROFILE_PATH>"
         "<PROFILE_TYPE>lathe</PROFILE_TYPE><PROFILE_THICK>0.5</PROFILE_THICK><deleteSelected>0</deleteSelected>"
         "</profilePrefs>");
    EXPECT_EQ(profile().profileName, "Moulding");
    EXPECT_EQ(profile().profilePath, "/lib/a");
    EXPECT_EQ(profile().profileType, 2);
    EXPECT_EQ(profile().profileThick, 0.5);
    EXPECT_FALSE(profile().deleteSelected);
    EXPECT_TRUE(profile().placeProfile);

    // The upper-case names of the flags are not older names: both keep true.
    open("<profilePrefs><DELETE_SELECTED>0</DELETE_SELECTED><PLACE_PROFILE>0</PLACE_PROFILE></profilePrefs>");
    EXPECT_TRUE(profile().deleteSelected);
    EXPECT_TRUE(profile().placeProfile);

    // The inner element has the same name as the outer one, and its fields are read as if they
    // stood directly in the outer.
    open("<profilePrefs><profilePrefs><profileName>Nested</profileName></profilePrefs></profilePrefs>");
    EXPECT_EQ(profile().profileName, "Nested");
}

TEST_F(PackagesTest, SavedAndReopenedThePackagesAreEqual) {
    host_->newProject();
    ProfilePrefs& p = profile();
    // 0.3 has no exact binary form, yet it is compared for equality after reopening, so the
    // written text has to carry enough digits to give back the same double.
    p.profileThick = 0.3;
    p.profileLength = 2.25;
    p.profileSweep = 1.5;
    // The name contains markup characters, so it comes back unchanged only if it is escaped on
    // writing and unescaped on reading.
    p.profileName = String("Cornice <A&B>");
    p.profileLibrary = String("Library");
    p.profilePath = String("/tmp/library");
    p.profileType = ProfilePrefs::Elevation;
    p.deleteSelected = false;
    align().getPreset(3).name = String("Mine");
    // Preset 3 begins as "1,2 0,0 0,0". Setting the z type alone to 2 makes it "1,2 0,0 2,0",
    // which is what the reopened project must show.
    align().getPreset(3).setType(2, 2);
    const std::string first = saved();
    EXPECT_NE(first.find("<deleteSelected>0</deleteSelected><placeProfile>1</placeProfile>"), std::string::npos)
        << first;
    // The written alignment form, in member order.
    EXPECT_NE(first.find("<alignPrefs><presetList><alignPreset><name>Default</name><xType>ignore</xType>"
                         "<xOrigin>begin</xOrigin><yType>ignore</yType><yOrigin>begin</yOrigin>"
                         "<zType>ignore</zType><zOrigin>begin</zOrigin></alignPreset>"),
              std::string::npos)
        << first;

    open(first);
    const ProfilePrefs& q = profile();
    EXPECT_EQ(q.profileThick, 0.3);
    EXPECT_EQ(q.profileLength, 2.25);
    EXPECT_EQ(q.profileSweep, 1.5);
    EXPECT_EQ(q.profileName, "Cornice <A&B>");
    EXPECT_EQ(q.profileLibrary, "Library");
    EXPECT_EQ(q.profilePath, "/tmp/library");
    EXPECT_EQ(q.profileType, 0);
    EXPECT_FALSE(q.deleteSelected);
    EXPECT_TRUE(q.placeProfile);
    EXPECT_EQ(align().getPreset(3).name, "Mine");
    EXPECT_EQ(axes(align().getPreset(3)), "1,2 0,0 2,0");
    // Saving the reopened project must give the same text byte for byte, so a round trip neither
    // drops nor reorders a field nor changes how a number is written.
    EXPECT_EQ(saved(), first);
}

TEST_F(PackagesTest, TheAlignmentValuesReadAndWriteTheirWords) {
    struct Case {
        const char* xOrigin;
        std::int32_t origin;
    };
    // The origin is accepted as a number from 0 to 3 or as a word. The number 7 and the unknown
    // word "sideways" both become 0.
    const Case cases[] = {{"2", 2}, {"7", 0}, {"sideways", 0}, {"equal", 3}, {"3", 3}, {"middle", 1}};
    for (const Case& c : cases) {
        open("<alignPrefs>" + presetList(presetXml(kTags, {"A", "distribute", c.xOrigin, "1", "end", "5", "x"}), "") +
             "</alignPrefs>");
        ASSERT_EQ(align().size(), 11u) << c.xOrigin; // ten given, one is missing: the defaults
    }
    // Eleven given.
    for (const Case& c : cases) {
        open("<alignPrefs>" +
             presetList(presetXml(kTags, {"A", "distribute", c.xOrigin, "1", "end", "5", "x"}),
                        presetXml(kTags, {"B", "0", "0", "0", "0", "0", "0"})) +
             "</alignPrefs>");
        ASSERT_EQ(align().size(), 11u);
        EXPECT_EQ(align().getPreset(0).name, "A");
        // The remaining values are fixed: "distribute" is type 2, "1" and "end" give 1,2 for y,
        // and the unusable "5" and "x" give 0,0 for z.
        EXPECT_EQ(axes(align().getPreset(0)), "2," + std::to_string(c.origin) + " 1,2 0,0") << c.xOrigin;
    }
    // Values set in the program are treated differently from values read. A type of "5" in the
    // text became 0 above, but a type set to 5 ends as 2, the nearest valid one, and an origin of
    // -4 ends as 0. The getters agree with the written words afterwards.
    align().getPreset(0).setType(0, 5);
    align().getPreset(0).setOrigin(1, -4);
    const std::string out = xmlText(&align());
    EXPECT_NE(out.find("<xType>distribute</xType>"), std::string::npos);
    EXPECT_NE(out.find("<yOrigin>begin</yOrigin>"), std::string::npos);
    EXPECT_EQ(align().getPreset(0).getType(0), 2);
    EXPECT_EQ(align().getPreset(0).getOrigin(1), 0);

    // Data without the package, and a package without its list, leave the defaults.
    for (const char* data : {"<profilePrefs></profilePrefs>", "<alignPrefs></alignPrefs>", "<alignPrefs/>"}) {
        open(data);
        EXPECT_EQ(align().size(), 11u) << data;
    }
}

TEST_F(PackagesTest, TheAlignmentReadsOlderNamesAndNesting) {
    // Upper-case value names.
    open("<alignPrefs>" + presetList(presetXml(kOldTags, {"Old", "align", "end", "2", "equal", "0", "1"}), "") +
         "</alignPrefs>");
    ASSERT_EQ(align().size(), 11u);
    EXPECT_EQ(align().getPreset(0).name, "Default"); // ten presets only: the defaults
    open("<alignPrefs>" +
         presetList(presetXml(kOldTags, {"Old", "align", "end", "2", "equal", "0", "1"}),
                    presetXml(kTags, {"B", "0", "0", "0", "0", "0", "0"})) +
         "</alignPrefs>");
    EXPECT_EQ(align().getPreset(0).name, "Old");
    // Words and numbers may be mixed under the older names: "align" and "end" give 1,2, "2" and
    // "equal" give 2,3, and the last pair is already in numbers.
    EXPECT_EQ(axes(align().getPreset(0)), "1,2 2,3 0,1");

    // The older nesting: "alignPrefs" as the list, "presetList" as each preset.
    std::string old = "<alignPrefs><alignPrefs>";
    // Eleven presets are needed here too, since a shorter list would be replaced by the defaults.
    // Checking N10 shows that the list was read to its end.
    for (int i = 0; i < 11; ++i)
        old += presetXml(kOldTags, {"N" + std::to_string(i), "1", "1", "0", "0", "0", "0"}, "presetList");
    open(old + "</alignPrefs></alignPrefs>");
    ASSERT_EQ(align().size(), 11u);
    EXPECT_EQ(align().getPreset(10).name, "N10");
    EXPECT_EQ(axes(align().getPreset(10)), "1,1 0,0 0,0");
    // Written in the current form.
    EXPECT_NE(saved().find("<alignPrefs><presetList><alignPreset><name>N0</name>"), std::string::npos);
}

} // namespace
} // namespace vazideviztest

namespace vazideviztest {
namespace {

// Serves as the entry point that loadBareAddon calls with its service table. It makes that table
// the current one, which is why the test below keeps the earlier table and puts it back.
hostapi::Result installBare(hostapi::ServiceTable* table) {
    setHostServices(table);
    return 0;
}

// The profile's number defaults come from its texts, with their own fallbacks for empty texts.
TEST(ProfileDefaults, EmptyTextsGiveTheFallbacks) {
    hostapi::ServiceTable* previous = hostServices();
    struct Case {
        const char* thickness;
        const char* length;
        double thick, len;
    };
    // The first case leaves the thickness empty and gets 0.15, the second leaves the length empty
    // and gets 1.0, and the third shows that both texts are used when present.
    for (const Case& c : {Case{"", "1.0", 0.15, 1.0}, Case{"0.075", "", 0.075, 1.0}, Case{"0.2", "2.5", 0.2, 2.5}}) {
        standin::Host host;
        standin::ResourceBuilder resources;
        // Nineteen texts make index 18 valid. The thickness is read from the first and the length
        // from the last; those in between stay empty, so the profile name comes out empty here and
        // not as "Untitled".
        std::vector<std::string> texts(19);
        texts[0] = c.thickness;
        texts[18] = c.length;
        resources.strings(32525, texts);
        standin::loadBareAddon(host, "bare", resources.module(), &installBare);
        // The package must be constructed after the bare add-on is loaded, because its defaults
        // are taken from the texts at construction.
        const ProfilePrefs profile;
        EXPECT_EQ(profile.profileThick, c.thick) << c.thickness;
        EXPECT_EQ(profile.profileLength, c.len) << c.length;
        EXPECT_EQ(profile.profileName, "");
    }
    // Without this, later tests would go on with the services installed for the last bare host.
    setHostServices(previous);
}

} // namespace
} // namespace vazideviztest
