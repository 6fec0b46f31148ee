#pragma once
// ImportActionDialog: asks, when a specification is imported into a keynote database that already holds
// Masterspec keynotes, whether it comes in as a new specification or replaces one already there (dialog
// 32521). The chosen key, read after OK, is the replaced specification's; null for a new one.
#include "data/KeynoteList.h"

#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"
#include "presets/UserDataListView.h"

namespace kestrova {
class Button;
class RadioControl;
} // namespace kestrova

namespace keynotes {

class ImportActionDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t DialogId = 32521;
    enum Action : std::int16_t { NewSpecification = 0, ReplaceSpecification = 1 };

    // The keys of the Masterspec projects' keynotes already there, bound to their database (not owned).
    explicit ImportActionDialog(const KeynoteList& keys);
    ~ImportActionDialog() override;

    const TaggedIndex& getChosenKey() const { return chosen_; }

protected:
    void onOpen() override;
    void onOpened() override;
    void onAccept(kestrova::ActionEvent& event) override;

    // The list serves "Replace existing specification" only; OK needs a row there.
    virtual void actionChanged();
    // The chosen key from the selected row while replacing; null otherwise.
    virtual void accept();

private:
    using ListView = kestrova::UserDataListView<KeynoteList>;

    class ActionChange : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class SelectionChange : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ListClick : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class ResizeDialog : public kestrova::ResizeSubscriber {
    public:
        bool handleResize(kestrova::ResizeEvent& event) override;
    };

    bool isReplacing() const;

    const KeynoteList& keys_;
    TaggedIndex chosen_;
    ActionChange actionChange_;
    SelectionChange selectionChange_;
    ListClick listClick_;
    ResizeDialog resizeDialog_;
    // The controls; the panel owns them.
    kestrova::Button* okButton_ = nullptr;
    kestrova::Button* cancelButton_ = nullptr;
    kestrova::RadioControl* actions_ = nullptr;
    ListView* list_ = nullptr;
};

} // namespace keynotes
