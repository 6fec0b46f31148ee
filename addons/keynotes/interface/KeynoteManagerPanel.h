#pragma once
// KeynoteManagerPanel: the Vurovuza Manager's keynote page (page 32528): the keynote tree with its
// search, the buttons New, Delete, Link…, Import…, Export… and Update, and the fields of the current
// keynote (key, title, reference, description). Titles and descriptions are shown in the project's text
// case; a field that still shows the cased form of the stored text stores nothing.
#include "interface/KeynoteTreePanel.h"

namespace kestrova {
class MultilineEditText;
}

namespace keynotes {

class KeynoteManagerDialog;

class KeynoteManagerPanel : public KeynoteTreePanel {
public:
    static constexpr std::int16_t PageId = 32528;

    KeynoteManagerPanel();
    ~KeynoteManagerPanel() override;

    // The tree page's controls, then the buttons, labels and fields with their handlers.
    void onOpen() override;
    // The tree page's resize; the buttons follow the right edge, the labels and the key field the
    // bottom, and the title, reference and description fields the bottom and the width.
    void resize(std::int16_t dx, std::int16_t dy) override;

    // The first editable keynote of the vertices, else the last one, else none; its fields shown and
    // enabled by what may be edited; Delete also for selected specifications and linked files.
    void showSelection(const std::vector<long>& vertices);
    const TaggedIndex& getCurrentKey() const { return currentKey_; }

private:
    class EditHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class NewHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class DeleteHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class LinkHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class ImportHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class ExportHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class UpdateHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };

    KeynoteManagerDialog* managerDialog() const;
    void editKeynote();
    void linkKeynotes();
    void importKeynotes();
    void exportKeynotes();

    EditHandler editHandler_;
    NewHandler newHandler_;
    DeleteHandler deleteHandler_;
    LinkHandler linkHandler_;
    ImportHandler importHandler_;
    ExportHandler exportHandler_;
    UpdateHandler updateHandler_;
    // The controls belong to the panel.
    kestrova::Button* newButton_ = nullptr;
    kestrova::Button* deleteButton_ = nullptr;
    kestrova::Button* linkButton_ = nullptr;
    kestrova::Button* importButton_ = nullptr;
    kestrova::Button* exportButton_ = nullptr;
    kestrova::Button* updateButton_ = nullptr;
    kestrova::StaticText* keyLabel_ = nullptr;
    kestrova::StaticText* titleLabel_ = nullptr;
    kestrova::StaticText* referenceLabel_ = nullptr;
    kestrova::StaticText* descriptionLabel_ = nullptr;
    kestrova::EditText* keyField_ = nullptr;
    kestrova::EditText* titleField_ = nullptr;
    kestrova::EditText* referenceField_ = nullptr;
    kestrova::MultilineEditText* descriptionField_ = nullptr;
    TaggedIndex currentKey_;
    std::shared_ptr<Keynote> currentKeynote_;
    bool editing_ = false; // while the fields are written back
};

} // namespace keynotes
