#pragma once
// The schedule dialogs: Create Vurovuza Schedule (32515) with its page margins (32525), and Update
// Vurovuza Schedule (32526). They show and store the choices of 'SCHP' and 'TMPP'.
#include "exchange/Schedule.h"

#include "interface/CheckboxControl.h"
#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"
#include "interface/RealText.h"

#include <array>
#include <cstdint>
#include <memory>

namespace keynotes {

class SchedulePrefs;
class TemplatePrefs;

class ScheduleCreateDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t ResourceId = 32515;

    ScheduleCreateDialog();
    ~ScheduleCreateDialog() override;

    void onOpen() override;
    // Reads 'SCHP' and the current layout into the controls.
    void onOpened() override { initialise(); }
    void onAccept(kestrova::ActionEvent& event) override { accept(event); }

    void initialise();
    // Stores the choices; vetoes when the template's layer check fails or a custom selection is empty.
    void accept(kestrova::ActionEvent& event);
    // Enables and corrects the controls after every change.
    virtual void refresh();

    Schedule& getTemplate() { return *template_; }

    class RefreshHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class SettingsHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class MarginsHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };

private:
    std::unique_ptr<Schedule> template_;         // the default schedule settings while the dialog is open
    kestrova::RadioControl* target_ = nullptr;   // 4, 5: the current layout only, all unscheduled layouts
    kestrova::CheckboxControl* fit_ = nullptr;   // 6
    kestrova::Button* margins_ = nullptr;        // 7
    kestrova::CheckboxControl* noted_ = nullptr; // 8
    kestrova::RadioControl* criteria_ = nullptr; // 10-14
    kestrova::RadioControl* applying_ = nullptr; // 16, 17: the master's template, the default settings
    kestrova::Button* settings_ = nullptr;       // 18
    RefreshHandler refreshHandler_;
    SettingsHandler settingsHandler_;
    MarginsHandler marginsHandler_;
};

class ScheduleMarginsDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t ResourceId = 32525;

    ScheduleMarginsDialog() : Dialog(ResourceId, true, true, false) {}
    void onOpen() override;
    void onOpened() override { initialise(); }
    void onAccept(kestrova::ActionEvent& event) override { accept(event); }
    // Fields 5, 7, 9 and 11: left, right, upper and lower, in millimetres.
    void initialise();
    void accept(kestrova::ActionEvent& event);

private:
    std::array<kestrova::RealText*, 4> fields_{};
};

class ScheduleUpdateDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t ResourceId = 32526;

    ScheduleUpdateDialog() : Dialog(ResourceId, true, true, false) {}
    void onOpen() override;
    void onOpened() override { initialise(); }
    void onAccept(kestrova::ActionEvent& event) override { accept(event); }
    void initialise();
    void accept(kestrova::ActionEvent& event);

private:
    kestrova::RadioControl* target_ = nullptr; // 4, 5: the current layout only, all layouts
};

// 'SCHP' of the user's preference file and 'TMPP' of the project; null when missing.
SchedulePrefs* findSchedulePrefs();
TemplatePrefs* findTemplatePrefs();

} // namespace keynotes
