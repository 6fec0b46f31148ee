#pragma once
// LinkSourceDialog: asks where linked keynotes come from (dialog 32519 "Select Import Source"): a local
// file, or a Masterspec project chosen from the list the Masterspec add-on gives, filtered by a search
// text. Before the first list a user sees, the Masterspec add-on's notice is shown once
// (MasterspecNoticeDialog, dialog 32532).
#include "data/KeynoteList.h"
#include "exchange/masterdata/MasterDataRecords.h"

#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"

#include <memory>
#include <vector>

namespace kestrova {
class RadioControl;
}

namespace keynotes {

class MasterspecTreeView;

class LinkSourceDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t DialogId = 32519;

    LinkSourceDialog();
    ~LinkSourceDialog() override;

    // After the dialog: whether OK closed it, whether the local file is the source, and the chosen
    // specification keys (at most one).
    bool isAccepted() const { return accepted_; }
    bool isLocalFile() const { return isLocalFile_; }
    const std::vector<kestrova::Guid>& getChosenProjects() const { return chosen_; }

    // The source of the radio group: for a Masterspec project the list is loaded (and the notice shown
    // once); without a specification the dialog goes back to the local file.
    void sourceChanged();
    // The selected specification's key as the only chosen project, for a Masterspec project.
    void collectSelection();

protected:
    void onOpen() override;
    void onOpened() override;
    void onAccept(kestrova::ActionEvent& event) override;

private:
    class SourceChange : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ListClick : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class SelectionChange : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class SearchChange : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ResizeDialog : public kestrova::ResizeSubscriber {
    public:
        bool handleResize(kestrova::ResizeEvent& event) override;
    };

    bool isMasterspecChosen() const;

    bool isLocalFile_ = true;
    bool accepted_ = false;
    std::vector<kestrova::Guid> chosen_;
    std::shared_ptr<masterspec::SpecificationList> list_;

    SourceChange sourceChange_;
    ListClick listClick_;
    SelectionChange selectionChange_;
    SearchChange searchChange_;
    ResizeDialog resizeDialog_;

    // The controls; the panel owns them.
    kestrova::Button* okButton_ = nullptr;
    kestrova::Button* cancelButton_ = nullptr;
    kestrova::RadioControl* sources_ = nullptr;
    kestrova::EditText* search_ = nullptr;
    MasterspecTreeView* projects_ = nullptr;
};

// The notice of the Masterspec add-on: its title and message from the list; "More Info…" opens the
// list's link, which must be a web address.
class MasterspecNoticeDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t DialogId = 32532;

    explicit MasterspecNoticeDialog(std::shared_ptr<masterspec::SpecificationList> list);
    ~MasterspecNoticeDialog() override;

protected:
    void onOpen() override;
    void onOpened() override;

private:
    class InfoHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };

    std::shared_ptr<masterspec::SpecificationList> list_;
    InfoHandler infoHandler_;
    kestrova::StaticText* message_ = nullptr; // owned by the panel
    kestrova::Button* moreInfo_ = nullptr;    // owned by the panel
};

} // namespace keynotes
