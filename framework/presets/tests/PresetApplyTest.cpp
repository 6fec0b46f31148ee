// Presets on placed parts: the configuration's XML, the preset model's lookups and XML form, and the
// update of placed parts' slots from the preset database by their status codes.
#include "PresetConfiguration.h"

using namespace presetstest;

namespace {

class PresetApply : public PresetTest {
protected:
    void SetUp() override {
        PresetTest::SetUp();
        ASSERT_TRUE(readXml(kConfiguration, &library_));
        ASSERT_EQ(library_.getPresets().size(), 2u);
        wall_ = library_.findPreset(String("testWall"), String("styleKey"));
        ASSERT_NE(wall_, nullptr);
    }

    std::shared_ptr<TestWall> wallRecord(char key, const char* name, std::int32_t pen, double thickness) {
        auto record = put<TestWall>(keyOf(key), name);
        record->setSetting(String("viewPen"), Int32Setting(pen), 0);
        record->setSetting(String("thickness"), RealSetting(thickness), 0);
        return record;
    }
    bool update(ParameterList& part) { return library_.updateElementPresets(part, 0, *db()); }

    KestrovaLibrary library_;
    const Preset* wall_ = nullptr;
};

TEST_F(PresetApply, ConfigurationReadsBackAndFindsPresets) {
    EXPECT_EQ(library_.getVersion(), 1u);
    EXPECT_EQ(text(library_.getBuild().addonVersion), "6.06");
    EXPECT_EQ(text(library_.getBuild().platform.toString()), "ArchiCAD 21");
    EXPECT_EQ(library_.findPreset(String("testWall"), String("frameKey")), nullptr);
    EXPECT_EQ(library_.findPreset(String("testFrame"), String("frameKey")), library_.getPresets().back());

    // Written and read again: the same text.
    const std::string once = writeXml(&library_);
    KestrovaLibrary again;
    ASSERT_TRUE(readXml(once, &again));
    EXPECT_EQ(writeXml(&again), once);
    EXPECT_EQ(once.find("<flags"), std::string::npos); // unnamed flags are not written

    // A configuration without "presetList" keeps the presets; an empty one empties them.
    ASSERT_TRUE(readXml(R"(<kestrovaLibrary version="2"><platform addonVersion="6.07"/></kestrovaLibrary>)", &again));
    EXPECT_EQ(again.getVersion(), 2u);
    EXPECT_EQ(again.getPresets().size(), 2u);
    ASSERT_TRUE(readXml(R"(<kestrovaLibrary version="2"><presetList/></kestrovaLibrary>)", &again));
    EXPECT_TRUE(again.getPresets().empty());
    // A preset with an empty menu name fails the read; the presets before it stay.
    EXPECT_FALSE(readXml(R"(<kestrovaLibrary><presetList><preset type="a" menuName="m"/>)"
                         R"(<preset type="b" menuName=""/></presetList></kestrovaLibrary>)",
                         &again));
    EXPECT_EQ(again.getPresets().size(), 2u);
}

TEST_F(PresetApply, PresetFormSubtypesFilterAndFieldLookups) {
    Preset preset(String("testWall"), String("menu"));
    preset.getSubtypes() = {3, 7};
    auto* filter = new PresetFilter(String("testFrame"));
    filter->setKeyFilterField(String("frame"));
    filter->getKeyParameter().setParameterName(String("frameKey"));
    preset.setFilter(filter);
    const std::string form = writeXml(&preset);
    Preset back;
    ASSERT_TRUE(readXml(form, &back));
    EXPECT_EQ(writeXml(&back), form);
    EXPECT_NE(form.find("keyFilterField=\"frame\""), std::string::npos);
    EXPECT_TRUE(back.matchesSubtype(7));
    EXPECT_FALSE(back.matchesSubtype(5));
    EXPECT_TRUE(Preset(String("a"), String("b")).matchesSubtype(5));
    EXPECT_EQ(writeXml(&back).find("<filter"), form.find("<filter"));
    EXPECT_EQ(writeXml(std::make_unique<Preset>(String("a"), String("b")).get()).find("<filter"), std::string::npos);

    // A direct mapping ends the scan; a legacy one lets a later setting take the name.
    Preset lookups;
    ASSERT_TRUE(readXml(R"(<preset type="t" menuName="m"><settingList>)"
                        R"(<setting field="A"><parameter name="p"/><legacy name="old"><column>1</column></legacy>)"
                        R"(<legacy name="x"/><legacy name="y"/></setting>)"
                        R"(<setting field="B"><parameter name="q"/><legacy name="p"/>)"
                        R"(<legacy name="old"><column>2</column></legacy></setting>)"
                        R"(</settingList></preset>)",
                        &lookups));
    EXPECT_EQ(lookups.getSettingList().front()->getLegacy()->size(), 3u);
    const struct {
        const char* parameter;
        const char* field;
        std::uint64_t column;
    } cases[] = {{"p", "A", 0}, {"old", "B", 2}, {"q", "B", 0}, {"none", "", 0}};
    for (const auto& c : cases) {
        const PresetParameter found = lookups.findFieldForParameter(String(c.parameter));
        EXPECT_EQ(text(found.getParameterName()), c.field) << c.parameter;
        EXPECT_EQ(found.getColumn(), c.column) << c.parameter;
    }
    EXPECT_EQ(text(lookups.findParameterForField(String("B")).getParameterName()), "q");
    EXPECT_TRUE(lookups.findParameterForField(String("C")).getParameterName().isEmpty());
}

TEST_F(PresetApply, SettingFlagsCarryTheIgnoredFlagBothWays) {
    auto part = makePart();
    part->addParameter(new IntegerParameter(String("penFlag"), String(), 0, 0, 1, 1, true)); // one row only
    PresetSetting setting(String("viewPen"), PresetParameter(String("penA")));
    setting.getFlags().setParameterName(String("penFlag"));
    TestWall record;
    record.setSetting(String("viewPen"), Int32Setting(5), 0);
    // Row 1: the flags parameter is too short, so only the value is written.
    EXPECT_TRUE(setting.applyToElement(*part, 1, record));
    EXPECT_EQ(cellInt(*part, "penA", 1), 5);
    EXPECT_EQ(part->findParameter(String("penFlag"))->getDim1(), 1u);
    // Ignored: only the flag is written.
    record.findField(String("viewPen"), String())->setIgnored(true);
    setCell(*part, "penA", 0, 9);
    EXPECT_TRUE(setting.applyToElement(*part, 0, record));
    EXPECT_EQ(cellInt(*part, "penFlag", 0), 1);
    EXPECT_EQ(cellInt(*part, "penA", 0), 9);
    EXPECT_FALSE(setting.applyToElement(*part, 0, record));
    // Reading: the flag from the part, then the values while not ignored.
    setCell(*part, "penFlag", 0, 0);
    setting.readFromElement(*part, 0, record);
    EXPECT_FALSE(record.findField(String("viewPen"), String())->isIgnored());
    EXPECT_EQ(owned(record.getSetting(String("viewPen"), 0))->int32Value(), 9);
}

TEST_F(PresetApply, UpdateStylesScenarioOverFourParts) {
    wallRecord('1', "Ash", 3, 0.25);
    wallRecord('2', "Elm", 4, 0.5);
    put<TestDoor>(keyOf('7'), "Teak");
    db()->setDefaultKey(keyOf('1'));

    auto part1 = makePart();
    setCell(*part1, "styleName", 0, "Ash");
    setCell(*part1, "styleStatus", 0, Preset::Current);
    setCell(*part1, "styleStatus", 1, Preset::StoreRequest);
    setCell(*part1, "penA", 1, 6);
    part1->findParameter(String("thickA"))->setValue(RealSetting(0.75), 1, 0);

    auto part2 = makePart();
    setCell(*part2, "styleName", 0, "Pine");
    setCell(*part2, "styleEcho", 0, "Pine");
    setCell(*part2, "styleStatus", 0, Preset::ChooseRequest);
    setCell(*part2, "styleName", 1, "Teak");
    setCell(*part2, "styleStatus", 1, Preset::Choosing);

    auto part3 = makePart();
    setCell(*part3, "styleKey", 0, keyText('9'));
    setCell(*part3, "styleKey", 1, keyText('7'));

    auto part4 = makePart(false);
    setCell(*part4, "styleList", 0, "Old");

    EXPECT_TRUE(update(*part1));
    EXPECT_TRUE(update(*part2));
    EXPECT_TRUE(update(*part3));
    EXPECT_FALSE(update(*part4));

    // Part 1: Ash applied in slot 0; slot 1 stored as a new "Untitled" with the part's values.
    EXPECT_EQ(cellText(*part1, "styleName", 0), "Ash");
    EXPECT_EQ(cellText(*part1, "styleEcho", 0), "Ash");
    EXPECT_EQ(cellText(*part1, "styleKey", 0), keyText('1'));
    EXPECT_EQ(cellInt(*part1, "penA", 0), 3);
    EXPECT_DOUBLE_EQ(cellReal(*part1, "thickA", 0), 0.25);
    EXPECT_EQ(cellInt(*part1, "styleStatus", 0), 0);
    const Guid stored(String(cellText(*part1, "styleKey", 1).c_str()));
    auto untitled = db()->findRecord(stored, false);
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(text(untitled->getRecordName()), "Untitled");
    EXPECT_EQ(text(untitled->getTypeName()), "testWall");
    EXPECT_EQ(owned(untitled->getSetting(String("viewPen"), 0))->int32Value(), 6);
    EXPECT_DOUBLE_EQ(owned(untitled->getSetting(String("thickness"), 0))->realValue(), 0.75);
    EXPECT_EQ(cellText(*part1, "styleName", 1), "Untitled");
    EXPECT_EQ(cellInt(*part1, "styleStatus", 1), 0);

    // Part 2: choosing starts with everything emptied; a door's name leaves the wall slot waiting.
    EXPECT_EQ(cellText(*part2, "styleName", 0), "");
    EXPECT_EQ(cellText(*part2, "styleEcho", 0), "");
    EXPECT_EQ(cellText(*part2, "styleKey", 0), "");
    EXPECT_EQ(cellInt(*part2, "styleStatus", 0), 9);
    EXPECT_EQ(cellInt(*part2, "styleStatus", 1), 9);

    // Part 3: a stale key falls back to the default; a door's key gives status 1.
    EXPECT_EQ(cellText(*part3, "styleName", 0), "Ash");
    EXPECT_EQ(cellText(*part3, "styleKey", 0), keyText('1'));
    EXPECT_EQ(cellInt(*part3, "penA", 0), 3);
    EXPECT_EQ(cellInt(*part3, "styleStatus", 1), 1);
    EXPECT_EQ(cellText(*part3, "styleName", 1), "");

    // Part 4, without a status parameter, is left alone, its name list included.
    EXPECT_EQ(cellText(*part4, "styleList", 0), "Old");
    EXPECT_EQ(cellText(*part4, "styleName", 0), "");

    const std::vector<std::string> names{"Ash", "Elm", "Untitled"};
    for (ParameterList* part : {part1.get(), part2.get(), part3.get()}) {
        std::vector<std::string> list;
        for (std::uint64_t i = 0; i < part->findParameter(String("styleList"))->getDim1(); ++i)
            list.push_back(cellText(*part, "styleList", i));
        EXPECT_EQ(list, names);
    }
    // The stored slot's next apply writes the frame field (the null key) into "frameKey"; then the part
    // is in step and an update changes nothing.
    EXPECT_TRUE(update(*part1));
    EXPECT_EQ(cellText(*part1, "frameKey", 1), "00000000-0000-0000-0000-000000000000");
    EXPECT_FALSE(update(*part1));
}

TEST_F(PresetApply, StatusNineTakesATypedNameAndStoreNumbersAClashingName) {
    wallRecord('1', "Ash", 3, 0.25);
    wallRecord('2', "Elm", 4, 0.5);
    auto part = makePart();
    setCell(*part, "styleName", 0, "Elm");
    setCell(*part, "styleStatus", 0, Preset::Choosing);
    setCell(*part, "styleStatus", 1, 77); // no action
    EXPECT_TRUE(update(*part));
    EXPECT_EQ(cellText(*part, "styleKey", 0), keyText('2'));
    EXPECT_EQ(cellInt(*part, "penA", 0), 4);
    EXPECT_EQ(cellInt(*part, "styleStatus", 0), 0);
    EXPECT_EQ(cellInt(*part, "styleStatus", 1), 77);

    // Storing Ash's slot under the live name "Elm" numbers it; a cut "Elm" would give way instead.
    setCell(*part, "styleKey", 0, keyText('1'));
    setCell(*part, "styleName", 0, "Elm");
    setCell(*part, "styleStatus", 0, Preset::StoreRequest);
    update(*part);
    EXPECT_EQ(nameAt(keyOf('1')), "Elm1");
    EXPECT_EQ(cellText(*part, "styleName", 0), "Elm1");
    EXPECT_EQ(cellText(*part, "styleEcho", 0), "Elm1");
    db()->setRecordCut(keyOf('2'), true);
    setCell(*part, "styleName", 0, "Elm");
    setCell(*part, "styleStatus", 0, Preset::StoreRequest);
    update(*part);
    EXPECT_EQ(nameAt(keyOf('1')), "Elm");
    EXPECT_EQ(nameAt(keyOf('2')), "Elm2");
}

TEST_F(PresetApply, LaterPresetOfAKeyWinsAndOnlyTextKeysCount) {
    wallRecord('1', "Ash", 3, 0.25);
    // A second wall preset on the same key parameter, writing the pen into thickA instead.
    auto* second = new Preset(*wall_);
    second->getSettingList().deleteAll();
    second->getSettingList().push_back(new PresetSetting(String("viewPen"), PresetParameter(String("thickA"))));
    library_.getPresets().addPreset(second);
    auto part = makePart();
    setCell(*part, "styleKey", 0, keyText('1'));
    EXPECT_TRUE(update(*part));
    EXPECT_DOUBLE_EQ(cellReal(*part, "thickA", 0), 3.0);
    EXPECT_EQ(cellInt(*part, "penA", 0), 0);

    // A key parameter that is not a text parameter is left alone.
    auto numeric = makePart();
    numeric->removeParameter(numeric->findIndex(String("styleKey")));
    numeric->addParameter(new IntegerParameter(String("styleKey"), String(), 0, 0, 2, 1, true));
    EXPECT_FALSE(update(*numeric));
    EXPECT_EQ(cellInt(*numeric, "styleStatus", 0), 0);
    EXPECT_EQ(cellText(*numeric, "styleName", 0), "");
}

TEST_F(PresetApply, ChildPresetsFollowDatabaseRecordsAndStopAtACycle) {
    auto wall = wallRecord('1', "W", 3, 0.25);
    auto frame = put<TestFrame>(keyOf('2'), "F");
    frame->setSetting(String("framePen"), Int32Setting(8), 0);
    dynamic_cast<IDField*>(wall->findField(String("frame"), String()))->setTypedValue(keyOf('2'), 0);
    dynamic_cast<IDField*>(frame->findField(String("wall"), String()))->setTypedValue(keyOf('1'), 0);
    auto part = makePart();
    setCell(*part, "styleKey", 0, keyText('1'));
    setCell(*part, "styleKey", 1, keyText('1'));
    EXPECT_TRUE(update(*part));
    EXPECT_EQ(cellInt(*part, "penA", 0), 3);
    EXPECT_EQ(cellText(*part, "frameKey", 0), keyText('2'));
    EXPECT_EQ(cellText(*part, "frameName", 0), "F");
    EXPECT_EQ(cellInt(*part, "framePenA", 0), 8);
    EXPECT_EQ(cellInt(*part, "framePenA", 1), 8);
    // The walk through the cycle also ends for the legacy lookups.
    EXPECT_FALSE(wall_->mapsParameter(String("none"), *wall, *db()));
    EXPECT_TRUE(wall_->mapsParameter(String("framePenA"), *wall, *db()));
    EXPECT_EQ(library_.findPresetFor(String("framePenA"), *wall, *db()), wall_);
    EXPECT_TRUE(wall_->routeLegacyValue(*wall, String("framePenA"), Int32Setting(2), 0, *db()));
    EXPECT_EQ(owned(frame->getSetting(String("framePen"), 0))->int32Value(), 2);
    EXPECT_FALSE(wall_->routeLegacyValue(*wall, String("none"), Int32Setting(2), 0, *db()));

    // An embedded child (a null frame key) is applied from the record itself and read back into it.
    auto alone = wallRecord('3', "Solo", 1, 0.1);
    alone->getChild(String("frame"))->setSetting(String("framePen"), Int32Setting(5), 0);
    auto other = makePart();
    setCell(*other, "styleKey", 0, keyText('3'));
    update(*other);
    EXPECT_EQ(cellInt(*other, "framePenA", 0), 5);
    setCell(*other, "framePenA", 0, 6);
    setCell(*other, "styleStatus", 0, Preset::StoreRequest);
    update(*other);
    EXPECT_EQ(owned(alone->getChild(String("frame"))->getSetting(String("framePen"), 0))->int32Value(), 6);
}

TEST_F(PresetApply, KeyFiltersNeedARecordOfTheFiltersType) {
    auto frame = put<TestFrame>(keyOf('2'), "F");
    wallRecord('1', "Ash", 3, 0.25);
    wallRecord('3', "Elm", 3, 0.25);
    PresetFilter filter(String("testFrame"));
    filter.setKeyFilterField(String("wall"));
    filter.getKeyParameter().setParameterName(String("frameKey"));
    auto part = makePart();
    EXPECT_EQ(filter.makeKeyFilter(*part), nullptr); // no Guid in the key parameter
    setCell(*part, "frameKey", 0, keyText('1'));
    EXPECT_EQ(filter.makeKeyFilter(*part), nullptr); // a record of another type
    setCell(*part, "frameKey", 0, keyText('2'));
    dynamic_cast<IDField*>(frame->findField(String("wall"), String()))->setTypedValue(keyOf('3'), 0);
    auto keys = filter.makeKeyFilter(*part);
    ASSERT_NE(keys, nullptr);
    auto list = makePart();
    EXPECT_TRUE(db()->fillNameList(*list->findParameter(String("styleList")), String("testWall"), keys.get()));
    EXPECT_EQ(cellText(*list, "styleList", 0), "Elm");
    EXPECT_EQ(list->findParameter(String("styleList"))->getDim1(), 1u);
}

} // namespace
