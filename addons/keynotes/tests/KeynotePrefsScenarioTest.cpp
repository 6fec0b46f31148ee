// The keynote preferences through the stand-in host: the project's packages read from and written to
// its module data, a block that does not read, the user's preference file across a restart, and
// schedule templates captured on one layout and applied on another of the same master.
#include "KeynotesFixture.h"

#include "elements/Element.h"
#include "libraryparts/ParameterMemo.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"

#include <fstream>
#include <sstream>

using namespace keynotestest;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte as it is on disk, which the comparison with the moved-aside file
// depends on. A file that cannot be opened gives an empty string, so the checks that use the text
// fail instead of this function.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file's text without the tabs and line ends that indent its elements.
std::string compact(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Only these two characters go, wherever they stand, also inside a value. Blanks stay, so
        // a value written with a stray blank would still miss its expected text.
        if (c != '\t' && c != '\n')
            out += c;
    }
    return out;
}

// It leaves out observed and isCaseApplied, so that a test reading it also sees what those two
// hold when the block says nothing. The order of the exceptions matters: Mc is checked at index 2.
const std::string kPrefsBlock = "<keynotesPrefs><textCaseType>upper</textCaseType><caseExceptionList>"
                                "<caseException><text>mm</text><position>numberEnd</position></caseException>"
                                "<caseException><text>PVC</text><position>wordWhole</position></caseException>"
                                "<caseException><text>Mc</text><position>wordStart</position></caseException>"
                                "</caseExceptionList></keynotesPrefs>";

// One record under the key that key(1) looks up. Its title mixes upper and lower case and has mm
// right after a number, so both the casing and the numberEnd exception show in a single string.
std::string keynoteBlock() {
    return "<keynoteDatabase><records><keynote key=\"" + keyText(1) +
           "\" edit=\"2024-01-01T00:00:00Z\"><name>1.1</name><title>Concrete 10 mm</title></keynote>"
           "</records></keynoteDatabase>";
}

// Gives null when the package found is not a P, so a caller has to assert or be sure of the type
// before using the result. It searches anew at each call and so follows a project that was opened
// again.
template <class P> P* projectPrefs() {
    return dynamic_cast<P*>(findProjectPackage(P::kCode));
}
// The search goes through the current Host instance, so a result belongs to that host and has to
// be fetched again after a restart, as UserPreferenceFile does.
template <class P> P* userPrefs() {
    return dynamic_cast<P*>(Host::instance().addon->findPackageInContext(P::kCode, 1));
}

class KeynotePrefsScenario : public KeynotesTest {};

// The steps build on each other: the block is read, changed in memory and saved, and the saved
// text is then damaged to see what a failed read leaves behind.
TEST_F(KeynotePrefsScenario, ProjectPackages) {
    openWithBlock(kPrefsBlock + keynoteBlock() + "<masterSpecPrefs><available>1</available></masterSpecPrefs>");
    ASSERT_TRUE(host_->alerts().empty());
    KeynotesPrefs* text = projectPrefs<KeynotesPrefs>();
    ASSERT_NE(text, nullptr);
    // Neither this value nor the next is in the opened block; both are what the package starts
    // with.
    EXPECT_FALSE(text->observed);
    EXPECT_TRUE(text->isCaseApplied);
    EXPECT_EQ(text->textCaseType, KeynotesPrefs::upper);
    ASSERT_EQ(text->getCaseExceptions().size(), 3u);
    EXPECT_EQ(text->getCaseExceptions()[2]->getPosition(), CaseException::wordStart);
    // The full name is the name, a colon and the cased title: Concrete becomes CONCRETE, while mm
    // stays small because it ends a number.
    EXPECT_EQ(str(db()->findRecord(key(1), false)->getFullName()), "1.1: CONCRETE 10 mm");
    // The block said 1, yet the package holds false: a stored value is not taken over for this
    // setting.
    EXPECT_FALSE(projectPrefs<MasterSpecPrefs>()->available);

    // Looked up at every call: a change of the settings shows at once.
    text->textCaseType = KeynotesPrefs::lower;
    EXPECT_EQ(str(db()->findRecord(key(1), false)->getCasedTitle()), "concrete 10 mm");
    // Back to upper before saving, because the expected text below and the replacement that
    // damages it both search for that word.
    text->textCaseType = KeynotesPrefs::upper;

    // What the run-time packages hold is never written.
    projectPrefs<DatabasePrefs>()->addRecentKeynote(key(1));
    projectPrefs<KeynoteTreeViewPrefs>()->setExpanded({key(1).getGuid(), 3}, true);
    projectPrefs<MasterSpecPrefs>()->available = true;
    host_->saveProject();
    const std::string block = blockText();
    // Each element is searched for by itself, so their order in the block is not tested. The
    // review and template packages were not in the opened block, so their text shows that starting
    // values are written as well. An empty package may appear as a pair of tags or as a single
    // closed one, and the match is literal.
    for (const std::string& element :
         {std::string(
              "<keynotesPrefs><observed>0</observed><isCaseApplied>1</isCaseApplied><textCaseType>upper</textCaseType>"
              "<caseExceptionList><caseException><text>mm</text><position>numberEnd</position></caseException>"
              "<caseException><text>PVC</text><position>wordWhole</position></caseException><caseException><text>Mc"
              "</text><position>wordStart</position></caseException></caseExceptionList></keynotesPrefs>"),
          std::string("<databasePrefs></databasePrefs>"),
          std::string("<keynoteReviewPrefs><changesOnly>1</changesOnly></keynoteReviewPrefs>"),
          std::string("<keynoteTreeViewPrefs/>"),
          std::string("<templatePrefs><isDefault>1</isDefault></templatePrefs>"),
          std::string("<masterSpecPrefs></masterSpecPrefs>")})
        EXPECT_NE(block.find(element), std::string::npos) << element << "\n" << block;

    // A case type with a trailing blank fails the whole block: every package keeps what it held, what
    // lives only in memory included, the alert is shown and nothing is stored.
    std::string bad = block;
    // The 20 characters replaced are the 14 of the opening tag, the 5 of upper and the next angle
    // bracket. The new text is one character longer.
    bad.replace(bad.find("<textCaseType>upper<"), 20, "<textCaseType>upper <");
    // The bytes go straight into the project's module data, past the add-on; the event raised next
    // is what makes it read them.
    host_->model().project.moduleData[kBlockKey].bytes.assign(bad.begin(), bad.end());
    host_->raiseProjectEvent(hostapi::projectevent::ReceiveChanges);
    // An assertion that stops the test, since the next check indexes the first alert. The list was
    // empty after the opening, so this alert comes from the failed read.
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].largeText,
              "The Kestrova Vurovuza data of this project could not be read. It is left as it is in the project, "
              "and changes to it will not be saved until the project is opened again.");
    // Looked up again rather than reusing the earlier pointer, so the checks hold whether or not
    // the read replaced the package object.
    text = projectPrefs<KeynotesPrefs>();
    EXPECT_EQ(text->textCaseType, KeynotesPrefs::upper);
    EXPECT_EQ(text->getCaseExceptions().size(), 3u);
    EXPECT_EQ(projectPrefs<DatabasePrefs>()->recentKeynotes.size(), 1u);
    EXPECT_TRUE(projectPrefs<KeynoteTreeViewPrefs>()->isExpanded({key(1).getGuid(), 3}));
    EXPECT_TRUE(projectPrefs<MasterSpecPrefs>()->available);
    // Saving after the failed read must leave the damaged text byte for byte, although the
    // packages in memory hold good values.
    host_->saveProject();
    EXPECT_EQ(blockText(), bad);
    // The same text has to fail on opening too, not just on a received change. The alerts add up
    // within one host, hence two.
    openWithBlock(bad);
    EXPECT_EQ(host_->alerts().size(), 2u);
    EXPECT_EQ(projectPrefs<KeynotesPrefs>()->textCaseType, KeynotesPrefs::upper);
    host_->saveProject();
    EXPECT_EQ(blockText(), bad);
}

TEST_F(KeynotePrefsScenario, UserPreferenceFile) {
    // Quitting is what writes the preference file, so it has to come before the file is read.
    host_->quit();
    const std::string fresh = compact(readFile(userFile()));
    // These are the values of a first run. Nothing follows external in the schedule element, so an
    // unset margin is not written, and a notice that was not displayed leaves its element empty.
    for (const char* element :
         {"<keynotePalettePrefs><isEditCollapsed>1</isEditCollapsed><isContentCollapsed>0</isContentCollapsed>"
          "<isLiveEdit>1</isLiveEdit><isShown>0</isShown><lastDepth>533</lastDepth><labelContent/>"
          "<previousPlacement/></keynotePalettePrefs>",
          "<schedulePrefs><current>1</current><onlyNoted>1</onlyNoted><isFitToLayout>0</isFitToLayout>"
          "<criteria>singleLayout</criteria><external>0</external></schedulePrefs>",
          "<masterSpecUserPrefs></masterSpecUserPrefs>"})
        EXPECT_NE(fresh.find(element), std::string::npos) << element << "\n" << fresh;

    // The old host is destroyed before the next one starts, and every package pointer is then
    // fetched anew.
    host_.reset();
    startHost();
    PalettePrefs* palette = userPrefs<PalettePrefs>();
    SchedulePrefs* schedules = userPrefs<SchedulePrefs>();
    MasterSpecUserPrefs* notice = userPrefs<MasterSpecUserPrefs>();
    ASSERT_TRUE(palette && schedules && notice);
    EXPECT_EQ(palette->lastDepth, 533);
    EXPECT_TRUE(palette->isEditCollapsed);
    EXPECT_EQ(schedules->criteria, Schedule::singleLayout);
    EXPECT_FALSE(notice->noticeDisplayed);
    palette->isShown = true;
    palette->labelContent.push_back(key(2));
    schedules->criteria = Schedule::allLayouts;
    // The fourth argument is the upper margin, which is checked as 4 after the restart.
    schedules->margin = PageMargin(1, 2, 3, 4);
    notice->noticeDisplayed = true;
    host_->quit();
    // Kept with its tabs and line ends, because the last part of the test damages this text and
    // writes it back as a file.
    const std::string changed = readFile(userFile());
    EXPECT_NE(compact(changed).find("<masterSpecUserPrefs><noticeDisplayed>1</noticeDisplayed></masterSpecUserPrefs>"),
              std::string::npos)
        << changed;

    host_.reset();
    startHost();
    EXPECT_TRUE(userPrefs<PalettePrefs>()->isShown);
    EXPECT_EQ(userPrefs<PalettePrefs>()->labelContent.size(), 1u);
    EXPECT_EQ(userPrefs<SchedulePrefs>()->criteria, Schedule::allLayouts);
    EXPECT_EQ(userPrefs<SchedulePrefs>()->margin.upper, 4);
    EXPECT_TRUE(userPrefs<MasterSpecUserPrefs>()->noticeDisplayed);

    // A criteria number above 3 fails the file: it is moved aside and every value stays.
    host_.reset();
    std::string broken = changed;
    // The 21 characters are the 10 of the opening tag, the 10 of allLayouts and the next angle
    // bracket.
    broken.replace(broken.find("<criteria>allLayouts<"), 21, "<criteria>4<");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the host starts and reads it.
    std::ofstream(userFile(), std::ios::binary) << broken;
    startHost();
    EXPECT_EQ(readFile(userFile().string() + ".bad"), broken);
    EXPECT_FALSE(fs::exists(userFile()));
    // The damaged file still held isShown as 1 and other changed values. Finding the starting
    // values here shows that one bad number discards the whole file, not just its own element.
    EXPECT_EQ(userPrefs<SchedulePrefs>()->criteria, Schedule::singleLayout);
    EXPECT_FALSE(userPrefs<PalettePrefs>()->isShown);
}

// A placed schedule as the templates see it: an element with library-part parameters (a placed object
// reaches the templates through the same parameter memo).
class ScheduleObject : public Element, public ParameterMemo {
public:
    // The record lives in the object and fetch does nothing, so the object is marked as loaded
    // from the start. Apart from the layer, the record begins zeroed.
    explicit ScheduleObject(std::int16_t layer) : Element(ElementLink()) {
        record_.header.layer = layer;
        setLoaded(true);
    }
    // The caller gets a new object and has to delete it.
    Element* clone() const override { return new ScheduleObject(*this); }
    bool isValid() const override { return true; }
    // Both accessors return the same record, so a layer written through the writable one is what
    // later reads see.
    const hostapi::ElementRecord& getHostRecord() const override { return record_; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record_; }
    void fetch(std::uint64_t, MemoStore*&) override {}

    // The name must be one the object holds, because the parameter found is used at once. Lengths
    // come out as text too, so tests can compare sizes without knowing their format.
    String text(const char* name) { return findParameter(String(name))->getText(0, 0); }

private:
    hostapi::ElementRecord record_{};
};

class TemplateScenario : public KeynotesTest {
protected:
    // The first two layouts share this master, so a template captured on one can be applied on the
    // other. The third has no master and serves the refusals.
    static constexpr hostapi::Guid kMaster{0x3A57, 1};
    static constexpr hostapi::Guid kFirst{0x1A10, 1};
    static constexpr hostapi::Guid kSecond{0x1A10, 2};
    static constexpr hostapi::Guid kAlone{0x1A10, 3};

    void SetUp() override {
        // The base set-up comes first, since the host it prepares is used on the next line.
        KeynotesTest::SetUp();
        standin::DatabaseRegistry& views = host_->model().project.views;
        add(views, hostapi::dbkind::MasterLayout, kMaster, "A3");
        // The entry is returned by reference, so its master can be filled in within the same
        // statement that adds it.
        for (const hostapi::Guid guid : {kFirst, kSecond, kAlone})
            add(views, hostapi::dbkind::Layout, guid, "Layout").info.masterGuid =
                guid == kAlone ? hostapi::Guid{} : kMaster;
        // The templates store a layer by index and name. These two layers are the ones the tests
        // expect to be found, while index 40 and the name Gone match neither.
        standin::elementAreas().attributes.setLayer(5, "Schedules", 0);
        standin::elementAreas().attributes.setLayer(6, "Notes", 0);
    }
    static standin::DatabaseEntry& add(standin::DatabaseRegistry& views, std::int32_t kind, hostapi::Guid guid,
                                       const std::string& name) {
        hostapi::DatabaseInfo info;
        info.kind = kind;
        info.databaseGuid = guid;
        standin::setFieldText(info.text1, name);
        return views.add(info);
    }
    // The layout is dereferenced unchecked, so the GUID must be one that SetUp added.
    static Layout& layout(hostapi::Guid guid) { return *Host::instance().getProject()->getLayout(Guid(guid)); }
    // Fetched at each call, so that a test which opens the project again does not go on using the
    // earlier package.
    static TemplatePrefs& templates() {
        return *dynamic_cast<TemplatePrefs*>(findProjectPackage(TemplatePrefs::kCode));
    }

    // A schedule with the sizes and two texts.
    static std::unique_ptr<ScheduleObject> schedule(std::int16_t layer, double a, const char* title) {
        auto made = std::make_unique<ScheduleObject>(layer);
        made->addParameter(new LengthParameter(String("A"), a));
        // B is half of A, so schedules made with different sizes differ in both: 2.0 gives 1.0,
        // and 9.0 gives 4.5.
        made->addParameter(new LengthParameter(String("B"), a / 2));
        made->addParameter(new StringParameter(String("title"), String(title)));
        made->addParameter(new StringParameter(String("note"), String("kept")));
        return made;
    }
};

TEST_F(TemplateScenario, MasterTemplatesAcrossAReopen) {
    auto captured = schedule(5, 2.0, "Door schedule");
    templates().setMasterTemplate(layout(kAlone), *captured); // no master: nothing
    // The map is still null, not just empty: a refused capture does not create it.
    EXPECT_EQ(templates().masterTemplates, nullptr);
    templates().setMasterTemplate(layout(kFirst), *captured);
    host_->saveProject();
    EXPECT_NE(blockText().find("<masterTemplates><master guid=\""), std::string::npos) << blockText();
    // After this the templates have to come from the saved block, while the captured object stays
    // in memory for the comparison.
    host_->openProject("/tmp/kestrova-keynotes.pln");

    auto fresh = schedule(1, 9.0, "");
    // The target now lacks one of the captured parameters and has one of its own, so its list no
    // longer matches the template's.
    fresh->removeParameter(3);
    fresh->addParameter(new StringParameter(String("extra"), String("own")));
    // The capture was made on kFirst and is applied on kSecond, so the template has to be found
    // through the master they share.
    ASSERT_TRUE(templates().applyMasterTemplate(layout(kSecond), *fresh));
    EXPECT_EQ(fresh->getLayerIndex(), 5);
    EXPECT_EQ(str(fresh->text("A")), str(captured->text("A")));
    EXPECT_EQ(str(fresh->text("B")), str(captured->text("B")));
    EXPECT_EQ(str(fresh->text("title")), "Door schedule");
    // A parameter unknown to the template keeps its value.
    EXPECT_EQ(str(fresh->text("extra")), "own");
    EXPECT_FALSE(templates().applyMasterTemplate(layout(kAlone), *fresh));
    // Only a master template was captured in this test, so there is no default one to apply.
    EXPECT_FALSE(templates().applyDefaultTemplate(*fresh));
}

TEST_F(TemplateScenario, TemplatesReadBack) {
    const std::string master = "<master guid=\"" + str(Guid(kMaster).toString()) + "\">";
    // Four cases in one block: a default template whose index is wrong but whose name exists, a
    // master entry with an empty parameter list, a second entry for the same master, and an entry
    // where neither index nor name exists.
    openWithBlock("<templatePrefs><isDefault>0</isDefault><defaultTemplate><layerIndex>40</layerIndex>"
                  "<layerName>Notes</layerName></defaultTemplate><masterTemplates>" +
                  master +
                  "<scheduleTemplate><layerIndex>6</layerIndex><layerName>Gone</layerName>"
                  "<parameters></parameters></scheduleTemplate></master>" +
                  master + "<scheduleTemplate><layerIndex>5</layerIndex></scheduleTemplate></master>" +
                  "<master guid=\"" + keyText(7) +
                  "\"><scheduleTemplate><layerIndex>40</layerIndex><layerName>Gone</layerName></scheduleTemplate>"
                  "</master></masterTemplates></templatePrefs>");
    ASSERT_TRUE(host_->alerts().empty());
    TemplatePrefs& prefs = templates();
    EXPECT_FALSE(prefs.isDefault);
    ASSERT_NE(prefs.defaultTemplate, nullptr);
    EXPECT_EQ(prefs.defaultTemplate->layerIndex, 6); // found again by its name
    EXPECT_EQ(str(prefs.defaultTemplate->layerName), "Notes");
    ASSERT_NE(prefs.masterTemplates, nullptr);
    // Three master elements but two different masters. The size also has to hold for the step to a
    // second entry further down.
    ASSERT_EQ(prefs.masterTemplates->size(), 2u);
    // The first of two entries for one master stays: its empty list sends it back to layer 1.
    const MasterTemplate* first = prefs.masterTemplates->begin()->second;
    // The key is made of the database kind and the GUID; at() throws if there is no such entry,
    // which fails the test.
    const MasterTemplate* kept = prefs.masterTemplates->at(DrawingLink(hostapi::dbkind::MasterLayout, Guid(kMaster)));
    EXPECT_EQ(kept->getTemplate().layerIndex, 1);
    EXPECT_EQ(kept->getTemplate().parameters, nullptr);
    EXPECT_EQ(str(kept->getTemplate().layerName), "");
    // The order of the map is not assumed: of its two entries, this takes the one that is not the
    // kept one.
    const MasterTemplate* gone = first == kept ? std::next(prefs.masterTemplates->begin())->second : first;
    // With no layer 40 and none named Gone, the template falls back to layer 1 and its name is
    // cleared.
    EXPECT_EQ(gone->getTemplate().layerIndex, 1);
    EXPECT_EQ(str(gone->getTemplate().layerName), "");

    // Copies share the templates: a capture through a clone shows through the original.
    std::unique_ptr<Package> clone(prefs.clone());
    auto captured = schedule(5, 1.0, "x");
    dynamic_cast<TemplatePrefs&>(*clone).setDefaultTemplate(*captured);
    // Was 6 before the capture, so the new value can only have come through the clone.
    EXPECT_EQ(prefs.defaultTemplate->layerIndex, 5);
    EXPECT_EQ(str(prefs.defaultTemplate->layerName), "Schedules");
    ASSERT_NE(prefs.defaultTemplate->parameters, nullptr);
    // The four are A, B, title and note, as schedule() adds them.
    EXPECT_EQ(prefs.defaultTemplate->parameters->getCount(), 4u);
    // Layer and title both differ from the captured ones, so the checks below fail if applying
    // changes nothing.
    auto applied = schedule(6, 3.0, "y");
    EXPECT_TRUE(prefs.applyDefaultTemplate(*applied));
    EXPECT_EQ(applied->getLayerIndex(), 5);
    EXPECT_EQ(str(applied->text("title")), "x");
}

} // namespace
