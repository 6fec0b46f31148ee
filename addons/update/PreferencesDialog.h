#pragma once
// PreferencesDialog: "myKestrova Preferences" (dialog 32520) over the user's 'SWUP': the automatic check
// with its days (the days field enabled only while the check box is checked) and the tip at start-up.
// OK stores the choices (the days only while the check is on) and writes the user preference file;
// Cancel changes nothing. PreferencesEditor opens it for ('CHKE', 'EPRE').
#include "Src/Environment/Subscriber.h"
#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"

#include <cstdint>

namespace kestrova {
class CheckboxControl;
class IntText;
} // namespace kestrova

namespace update {

class PreferencesDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t DialogId = 32520;
    enum Item : std::int16_t { kAutoCheck = 3, kFrequency = 4, kDays = 5, kTipOfTheDay = 6 };

    PreferencesDialog();
    ~PreferencesDialog() override;

protected:
    void onOpen() override;
    void onOpened() override;
    void onAccept(kestrova::ActionEvent& event) override;

private:
    class EditHandler : public kestrova::ItemSubscriber {
    public:
        explicit EditHandler(PreferencesDialog& dialog) : dialog_(dialog) {}
        bool handleItem(kestrova::ItemEvent& event) override;

    private:
        PreferencesDialog& dialog_;
    };

    EditHandler edits_;
    // The controls belong to the panel.
    kestrova::CheckboxControl* autoCheck_ = nullptr;
    kestrova::IntText* frequency_ = nullptr;
    kestrova::CheckboxControl* tipOfTheDay_ = nullptr;
};

class PreferencesEditor : public kestrova::Subscriber {
public:
    void getEventTypes(kestrova::EventTypeList& types) override;
    // Opens the dialog modally; true.
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace update
