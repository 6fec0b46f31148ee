#pragma once
// PresetSettingsPanel: the Styles page of a library-part tool's settings dialog. While the dialog is
// open it applies the presets that the edited element's parameters name to the element's other
// parameters and puts the result back into the dialog: for objects through a PresetProcessor queued on
// the host's message loop, which writes the element into the dialog; for other parts (doors and windows)
// by rewriting the refresh macro that their parameter scripts call, and nudging the sill height so that
// the host runs the script again. Its one button opens the Styles dialog.
#include <cstdint>

#include "Src/Environment/MessageLoop.h"
#include "interface/Controls.h"
#include "interface/ElementSettingsPanel.h"
#include "model/ElementLink.h"

namespace kestrova {

class DataBufferOut;
class Element;

class PresetSettingsPanel : public ElementSettingsPanel {
public:
    static constexpr std::int16_t kPageResource = 32605;
    static constexpr std::int16_t kIcon = 32391;
    static constexpr std::int16_t kManageItem = 1;
    // The macro part that the preset-taking parts' parameter scripts call, and their counter parameter.
    static constexpr const char* kMacroName = "Preset_Refresh_0_nocache";
    static constexpr std::int32_t kMacroKind = 10;
    static constexpr const char* kCounterName = "KTPresetRefreshCounter";

    // "Manage Styles…": publishes ('HOST', 'EPDB'), which opens the Styles dialog.
    class ManageHandler : public ActionSubscriber {
    public:
        bool handleAction(ActionEvent& event) override;
    };

    // The page of the tool of the element type and variation code; tolerant: a page the host refuses
    // does not fail the add-on's start.
    PresetSettingsPanel(std::int16_t nameListId, element_id elementType, std::uint32_t variation, bool tolerant);
    ~PresetSettingsPanel() override;

    // The host page is made: the button, the minimum size, the flags cleared.
    void onOpen() override;
    void onOpened() override { panelOpened(); }
    void onIdle() override { panelIdle(); }
    void onElementChanged(std::uint8_t, std::uint8_t) override { elementChanged(); }
    void eventHandled(Event&) override { elementChanged(); }

    void panelOpened();
    // A change of the dialog's element; the echo of the page's own write is dropped.
    void elementChanged();
    // Finishes a door or window refresh: the sill height back to the saved one, the macro emptied.
    void panelIdle();
    // Rewrites the refresh macro for the dialog's element (the page's way for parts that are no objects).
    void writeRefreshScript();
    // The refresh macro's text for an element and its preset-applied clone, written to out; false when
    // the clone has no counter. changed receives whether any parameter differs.
    static bool writeScript(const Element& element, const Element& clone, DataBufferOut& out, bool& changed);

    bool isPending() const { return pending_; }
    bool isRefreshPending() const { return refreshPending_; }
    double getSavedSillHeight() const { return savedSillHeight_; }

private:
    friend class PresetProcessor;
    void dispatch();
    void queueProcessor();
    // The presets applied to the element's parameters; true when anything changed.
    static bool applyPresets(Element& element);

    ManageHandler manageHandler_;
    element_id elementType_;
    std::uint32_t variationCode_;
    Button* manageButton_ = nullptr; // owned by the page's controls
    double savedSillHeight_ = 0.0;
    bool pending_ = false;
    bool ignoreNextChange_ = false;
    bool refreshPending_ = false;
    bool refreshing_ = false;
};

// Applies the presets to the element of an object tool's settings dialog from the message loop.
class PresetProcessor : public Runnable {
public:
    explicit PresetProcessor(PresetSettingsPanel* page) : page_(page) {}
    void run() override;

private:
    PresetSettingsPanel* page_; // the pages live as long as the add-on; its queued tasks go at its end
};

} // namespace kestrova
