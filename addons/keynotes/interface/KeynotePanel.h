#pragma once
// KeynotePanel: the palette's edit tab (page 32511). It shows the keynote chosen in the database tab in
// four fields (key, title, reference, description) and writes an edited field straight back into the
// project's keynote database: each field's handler applies its text to the first keynote selected in the
// palette's tree. Titles and descriptions are shown in the project's text case; the case is a display
// setting, so a field reporting a change while it still shows the cased form of the stored text stores
// nothing.
#include "data/KeynoteDatabase.h"
#include "interface/KeynoteTreeView.h"

#include "interface/Controls.h"
#include "interface/EditAttribute.h"
#include "interface/TabControl.h"

namespace keynotes {

class KeynotesPalette;

class KeynotePanel : public kestrova::TabPanel {
public:
    static constexpr std::int16_t PageId = 32511;

    // The handlers' common base: first selected entry only, the owner found as the panel's dialog.
    using EditHandler = kestrova::EditAttribute<KeynoteDatabase, KeynotesPalette, KeynoteTreeView,
                                                kestrova::ItemSubscriber, kestrova::ItemEvent>;

    KeynotePanel();
    ~KeynotePanel() override;

    // The four fields, each with its handler.
    void onOpen() override;
    // Every field disabled, then laid out.
    void onOpened() override;

    // Fills and enables the fields for the entry; without a record the fields are disabled and keep
    // their texts.
    void showKeynote(const KeynotePair& entry);
    // The title, reference and description fields reach the palette's inner width; the key keeps its.
    void layout();

    kestrova::EditText* getKeyField() const { return keyField_; }
    kestrova::MultilineEditText* getTitleField() const { return titleField_; }
    kestrova::EditText* getReferenceField() const { return referenceField_; }
    kestrova::MultilineEditText* getDescriptionField() const { return descriptionField_; }

    // The trimmed key; an empty key is refused silently, a key of another live keynote of the same
    // source and specification with an error alert (the field shows the old key again), and a deleted
    // keynote holding the key is renamed out of the way.
    class EditKey : public EditHandler {
    public:
        EditKey() : EditHandler(true, true) {}
        bool apply(KeynotesPalette& palette, const KeynotePair& entry, const Position& position) override;
    };
    class EditTitle : public EditHandler {
    public:
        EditTitle() : EditHandler(true, true) {}
        bool apply(KeynotesPalette& palette, const KeynotePair& entry, const Position& position) override;

    private:
        bool busy_ = false;
    };
    class EditReference : public EditHandler {
    public:
        EditReference() : EditHandler(true, true) {}
        bool apply(KeynotesPalette& palette, const KeynotePair& entry, const Position& position) override;
    };
    // Like the title, but the tree is not refreshed: it shows no description.
    class EditDescription : public EditHandler {
    public:
        EditDescription() : EditHandler(true, true) {}
        bool apply(KeynotesPalette& palette, const KeynotePair& entry, const Position& position) override;

    private:
        bool busy_ = false;
    };

private:
    EditKey editKey_;
    EditTitle editTitle_;
    EditReference editReference_;
    EditDescription editDescription_;
    kestrova::EditText* keyField_ = nullptr;
    kestrova::MultilineEditText* titleField_ = nullptr;
    kestrova::EditText* referenceField_ = nullptr;
    kestrova::MultilineEditText* descriptionField_ = nullptr;
};

} // namespace keynotes
