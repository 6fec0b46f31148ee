/*
 * Fills a pop-up with the five fixed separators and, when a field is given, a custom entry, then
 * turns the chosen item back into text. Each item carries its separator index as user data,
 * because the custom entry's position differs from its index. Item events passing through publish
 * show or hide the field, and the field's own changes come back through CustomChange as item
 * events of the menu.
 */
#include "exchange/TextSeparatorMenu.h"

#include "Src/Environment/Host.h"
#include "interface/Controls.h"
#include "interface/InterfaceEvent.h"
#include "interface/ScreenPoint.h"

namespace keynotes {
namespace {
constexpr int kSeparatorTexts = 32531;
// The order must match the Separator enumeration and the resource strings, which are read at index
// + 1.
const char* const kSeparators[] = {",", "\t", ":", ";", " "};
constexpr std::int16_t kFixedCount = 5;
} // namespace

TextSeparatorMenu::TextSeparatorMenu(const kestrova::ControlLink& link, kestrova::EditText* customField)
    : PopupMenu(link, 0), customField_(customField), customChange_(*this) {
    if (customField_)
        customField_->subscribe(&customChange_);
}

TextSeparatorMenu::TextSeparatorMenu(const TextSeparatorMenu& other)
    : PopupMenu(other), customField_(other.customField_), customChange_(*this) {}

// The field belongs to the menu's panel, which deletes both together, in either order: the menu does not
// reach into it here.
TextSeparatorMenu::~TextSeparatorMenu() = default;

void TextSeparatorMenu::fill(std::int16_t selected) {
    deleteItems(0, getCount());
    kestrova::Host& host = kestrova::Host::instance();
    for (std::int16_t index = 0; index < kFixedCount; ++index)
        appendItem(host.getResourceString(kSeparatorTexts, index + 1), 0, std::uint64_t(index));
    if (customField_) {
        // The line takes position 5, so "Custom..." lands at position 6 while its user data stays
        // 5.
        insertSeparator(getCount());
        appendItem(host.getResourceString(kSeparatorTexts, Custom + 1), 0, std::uint64_t(Custom));
    }
    // Custom (5) also falls back to item 0 here, so choosing it takes a selectSeparator call after
    // filling.
    select(true, selected >= 0 && selected < kFixedCount ? selected : std::int16_t(0));
}

std::int16_t TextSeparatorMenu::getSeparatorIndex() const {
    const std::int16_t selected = selectedIndex(0);
    return selected < 0 ? std::int16_t(Comma) : std::int16_t(getUserData(selected));
}

String TextSeparatorMenu::getSeparator() const {
    const std::int16_t index = getSeparatorIndex();
    if (index == Custom && customField_)
        return customField_->getItemText();
    return String(kSeparators[index >= 0 && index < kFixedCount ? index : 0]);
}

void TextSeparatorMenu::selectSeparator(std::int16_t index) {
    // The five separators are the first items; "Custom..." follows the separator line.
    if (index >= 0 && index < kFixedCount)
        select(true, index);
    else if (index == Custom && customField_)
        select(true, std::int16_t(kFixedCount + 1));
}

std::int16_t TextSeparatorMenu::indexOf(const String& separator) {
    for (std::int16_t index = 0; index < kFixedCount; ++index)
        if (separator == String(kSeparators[index]))
            return index;
    return Custom;
}

bool TextSeparatorMenu::publish(kestrova::Event& event) {
    if (customField_ && dynamic_cast<kestrova::ItemEvent*>(&event)) {
        const bool custom = getSeparatorIndex() == Custom;
        if (!custom) {
            customField_->show(false);
        } else if (!customField_->isVisible()) {
            kestrova::ScreenPoint place = getPosition();
            place.x = std::int16_t(place.x + getWidth() + 10);
            customField_->setPosition(place);
            customField_->show(true);
            customField_->setFocus();
            // Returns before the base class publishes the choice, as the field has only just
            // appeared; the text typed into it is announced by CustomChange.
            return true;
        }
    }
    return PopupMenu::publish(event);
}

bool TextSeparatorMenu::CustomChange::handleItem(kestrova::ItemEvent&) {
    kestrova::ItemEvent change(menu_.getLink());
    // The qualified call skips the menu's own publish and its showing and hiding of the field.
    menu_.PopupMenu::publish(change);
    return true;
}

} // namespace keynotes
