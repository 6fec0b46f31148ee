#pragma once
// The stand-in's dialog manager: dialog templates (items with ids) by resource id, open panels with
// their observers, and messages that tests inject into an open panel, each answer recorded.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hostapi/Dialogs.h"

namespace standin {

// One message delivered to a panel and the observer's answer.
struct DeliveredMessage {
    std::int32_t code = 0;
    std::int16_t panelId = 0;
    std::int16_t itemId = 0;
    std::uint64_t value = 0;
    std::int32_t answer = 0;
};

class DialogManager : public hostapi::DialogServices {
public:
    hostapi::Result openPanel(std::int16_t resourceId, hostapi::PanelObserver* observer,
                              std::int16_t& panelId) override;
    hostapi::Result closePanel(std::int16_t panelId) override;
    hostapi::Result attachObserver(std::int16_t panelId, hostapi::PanelObserver* observer) override;
    hostapi::Result getItem(std::int16_t panelId, std::int16_t itemId, hostapi::DialogItem& item) override;
    hostapi::Result setItemText(std::int16_t panelId, std::int16_t itemId, const std::string& text) override;
    hostapi::Result setItemValue(std::int16_t panelId, std::int16_t itemId, double value) override;
    std::int32_t getItemCount(std::int16_t panelId) override;

    // ---- Test control ----
    // The items of a dialog resource; a resource without template opens as an empty panel.
    void defineDialog(std::int16_t resourceId, std::vector<hostapi::DialogItem> items);
    bool isOpen(std::int16_t panelId) const { return panels_.count(panelId) != 0; }

    // Messages to an open panel (0 when the panel is not open or has no observer; the message is
    // then logged with answer 0). Records live on the caller's stack for the call.
    std::int32_t sendMessage(std::int16_t panelId, std::int32_t code, std::int16_t itemId, std::uint64_t value = 0);
    std::int32_t click(std::int16_t panelId, std::int16_t itemId) { return sendMessage(panelId, 4, itemId); }
    std::int32_t doubleClick(std::int16_t panelId, std::int16_t itemId) { return sendMessage(panelId, 5, itemId); }
    // Drag and drop over the panel: the record is handed over as it is and the observer's writes
    // (effect, value, flag) stay in it.
    std::int32_t dragAndDrop(std::int16_t panelId, std::int16_t itemId, hostapi::DragRecord& record);
    std::int32_t listHeader(std::int16_t panelId, std::int16_t itemId, std::int32_t code,
                            hostapi::ListHeaderRecord record);
    std::int32_t resize(std::int16_t panelId, hostapi::ResizeRecord record);
    // A typed character (any UTF-16 unit, not only ASCII); true when the observer let it through.
    bool typeCharacter(std::int16_t panelId, std::int16_t itemId, char16_t character);
    // A user item redraw; the observer draws into a context made from the update record.
    std::int32_t updateUserItem(std::int16_t panelId, std::int16_t itemId, bool withSurface = true);

    const std::vector<DeliveredMessage>& messages() const { return messages_; }
    void reset();

private:
    struct Panel {
        std::int16_t resourceId = 0;
        hostapi::PanelObserver* observer = nullptr;
        std::vector<hostapi::DialogItem> items;
    };
    hostapi::DialogItem* findItem(std::int16_t panelId, std::int16_t itemId);

    std::map<std::int16_t, std::vector<hostapi::DialogItem>> templates_;
    std::map<std::int16_t, Panel> panels_;
    std::int16_t nextPanelId_ = 0;
    std::vector<DeliveredMessage> messages_;
};

} // namespace standin
