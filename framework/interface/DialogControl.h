#pragma once
// DialogControl: the base of the framework's controls, bound to one or more host items of a panel.
// A control publishes the interface events of its items to its own subscribers.
#include <cstdint>
#include <vector>

#include "Src/Environment/Publisher.h"

namespace kestrova {

class InterfacePanel;

class DialogControl : public Publisher {
public:
    // Registers the control with its panel, which owns it from then on (a null panel: nobody does).
    DialogControl(InterfacePanel* panel, std::int16_t itemId);
    ~DialogControl() override = default;

    virtual std::uint32_t getKind() const { return 0; }
    virtual bool hasItem(std::int16_t itemId) const;
    // The control's first item (index 0) and its further ones.
    std::int16_t getItemId(std::size_t index = 0) const { return index < items_.size() ? items_[index] : 0; }
    void addItem(std::int16_t itemId) { items_.push_back(itemId); }
    InterfacePanel* getPanel() const { return panel_; }

private:
    InterfacePanel* panel_;
    std::vector<std::int16_t> items_;
};

} // namespace kestrova
