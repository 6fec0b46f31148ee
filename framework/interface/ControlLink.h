#pragma once
// ControlLink: names one dialog control, by its host item id and the framework panel that owns it.
#include <cstdint>

namespace kestrova {

class InterfacePanel;

class ControlLink {
public:
    ControlLink(int itemId = 0, InterfacePanel* panel = nullptr) : itemId(itemId), panel(panel) {}
    // A host item: its id, and the panel registered for its host panel id.
    static ControlLink fromHostItem(std::int16_t hostPanelId, std::int16_t hostItemId);
    ControlLink(const ControlLink&) = default;
    ControlLink& operator=(const ControlLink& other) {
        if (this != &other) {
            itemId = other.itemId;
            panel = other.panel;
        }
        return *this;
    }
    virtual ~ControlLink() = default;

    bool operator==(const ControlLink& other) const {
        return std::int16_t(itemId) == std::int16_t(other.itemId) && panel == other.panel;
    }
    // The panel's host panel id, or 0 without panel.
    std::int16_t getDialogId() const;

    std::int32_t itemId = 0; // a 16-bit host item id
    InterfacePanel* panel = nullptr;
};

} // namespace kestrova
