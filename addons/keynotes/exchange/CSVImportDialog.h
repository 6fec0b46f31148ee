#pragma once
// CSVImportDialog: the options of a CSV or text import (dialog 32514): how repeated keys are taken, the
// column separator, quoting and headings, and the keynote value of every column through a saved
// configuration. It previews the first rows of the file. It edits a copy of the user's configurations,
// which OK stores and saves; Cancel drops it.
#include "data/Configuration.h"

#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"
#include "presets/UserConfigurationMenu.h"

#include <memory>

namespace kestrova {
class Button;
class CheckboxControl;
class GroupBox;
class DataFile;
class ListControl;
class PopupMenu;
} // namespace kestrova

namespace keynotes {

class ImportMappingMenu;
class TextSeparatorMenu;

using ConfigurationMenu = kestrova::UserConfigurationMenu<ConfigurationDatabase>;

class CSVImportDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t DialogId = 32514;
    // The importer's formats that this dialog serves.
    enum Format { CSVFormat = 1, TextFormat = 2 };

    // The file (not owned) is read for the preview.
    CSVImportDialog(kestrova::DataFile& file, int format);
    ~CSVImportDialog() override;

    // After OK: the settings the user chose.
    const MappingList* getMappings() const { return mappings_; }
    const String& getSeparator() const { return separator_; }
    int getDuplicateMode() const { return duplicateMode_; }
    bool isHeader() const { return isHeader_; }
    bool isQuoted() const { return isQuoted_; }

protected:
    void onOpen() override;
    void onOpened() override;
    void onAccept(kestrova::ActionEvent& event) override;

    virtual void initFormat();
    virtual void layout(std::int16_t dx, std::int16_t dy);
    virtual void refreshPreview();
    virtual void applyMappings();

private:
    class FormatChange : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class MappingHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ConfigurationHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ResizeDialog : public kestrova::ResizeSubscriber {
    public:
        bool handleResize(kestrova::ResizeEvent& event) override;
    };

    void selectConfiguration();
    void mappingChosen();

    kestrova::DataFile& file_;
    int format_;
    std::unique_ptr<ConfigurationDatabase> configurations_;
    MappingList* mappings_ = nullptr; // the selected configuration's
    String separator_;
    int duplicateMode_ = 0;
    bool isHeader_ = false;
    bool isQuoted_ = false;

    FormatChange formatChange_;
    MappingHandler mappingHandler_;
    ConfigurationHandler configurationHandler_;
    ResizeDialog resizeDialog_;
    // The controls; the panel owns them.
    kestrova::Button* okButton_ = nullptr;
    kestrova::Button* cancelButton_ = nullptr;
    kestrova::GroupBox* formatGroup_ = nullptr;
    kestrova::GroupBox* mappingGroup_ = nullptr;
    kestrova::PopupMenu* duplicates_ = nullptr;
    TextSeparatorMenu* separators_ = nullptr;
    kestrova::CheckboxControl* quoted_ = nullptr;
    kestrova::CheckboxControl* headings_ = nullptr;
    ConfigurationMenu* configurationMenu_ = nullptr;
    ImportMappingMenu* mappingMenu_ = nullptr;
    kestrova::ListControl* columns_ = nullptr;
};

} // namespace keynotes
