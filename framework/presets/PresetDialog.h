#pragma once
// PresetDialog: the "Styles" dialog of every add-on, the database manager dialog over the project's preset
// database 'PSET' with a pop-up of the registered preset types: the list shows the presets of the type the
// pop-up names, Insert makes presets of that type, and Import also reads the legacy style file. After a
// read that brought presets in, a notification says how many.
//
// PresetTypeFilter keeps the presets whose type's display name the pop-up shows; it takes its own copy of
// the registry's display names when it is built.
#include "interface/Controls.h"
#include "interface/ItemSubscriber.h"
#include "interface/PopupMenu.h"
#include "presets/PresetDatabase.h"
#include "presets/UserDataDialog.h"

namespace kestrova {

class PresetTypeFilter : public PresetDatabase::Filter, public UserDataFillPass {
public:
    // Fills the pop-up with the display names in ascending order and makes the type first in type-name
    // order the current one, selected in the pop-up.
    explicit PresetTypeFilter(PopupMenu* typeMenu);
    // A preset of a registered type whose display name is the pop-up's chosen text.
    bool accept(const PresetDatabase::Pair& candidate, const PresetDatabase::Pair& other) const override;
    // A refill reads the pop-up once: the type names shown are found before the records are asked.
    void beginPass() override;
    void endPass() override { inPass = false; }

private:
    PopupMenu* menu; // a control of the dialog, which outlives the filter's use
    PresetDatabase::DisplayNames displayNames;
    bool inPass = false;
    std::vector<std::string> passTypes; // the type names whose display name the pop-up shows
};

class PresetDialog : public UserDataListDialog<PresetDatabase, UserDatabaseCollection, PresetDialog> {
public:
    static constexpr std::int16_t ResourceId = 32604;
    static constexpr std::int16_t TypeMenuItem = 12;
    static constexpr std::int16_t TypeLabelItem = 13;
    static constexpr std::int16_t ListItem = 14;

    PresetDialog();

    void initialise() override;
    int getFileTypeList() const override { return presettext::kList; }
    int getFileTypeIndex() const override { return presettext::kStylesFile; }
    String getFileExtension() const override { return String("presets"); }
    void moveControls(const ScreenPoint& delta) override;
    // Import also offers the legacy style file ("dat").
    void getFileTypes(std::vector<String>& names, std::vector<String>& extensions, bool forExport) override;
    bool readFile(UserDatabaseCollection& collection, DataFile& file, const String& typeName,
                  const String& extension) override;

    PopupMenu* getTypeMenu() const { return typeMenu; }

    // The type pop-up's choice: that type becomes current and the list is refilled with nothing selected.
    class TypePicker : public ItemSubscriber {
    public:
        bool handleItem(ItemEvent& event) override;
    };

private:
    void selectMenuType() const;

    PopupMenu* typeMenu = nullptr;
    StaticText* typeLabel = nullptr;
    TypePicker typePicker;
};

} // namespace kestrova
