/*
 * Turns a search text, a mode and a case rule into one wildcard pattern and tests display names
 * against it. After construction setText is the one place that rebuilds the pattern, so a change
 * of mode or case rule has to pass through it again. While controls are bound they hold the user's
 * input, which reaches the pattern when readControls runs.
 */
#include "interface/UserDataStringFilter.h"

#include "Src/Environment/Host.h"
#include "interface/Controls.h"
#include "interface/PopupMenu.h"
#include "shipping/UserDataRecord.h"

namespace kestrova {

namespace {

// The wildcard marker of the filter's patterns: a tab, which search texts do not hold (one that does
// is read as holding markers).
const String& marker() {
    static const String tab("\t");
    return tab;
}

} // namespace

UserDataStringFilter::UserDataStringFilter() : pattern(String(), marker()) {}

UserDataStringFilter::UserDataStringFilter(const UserDataStringFilter& other)
    : UserDataViewFilter(other), mode(other.mode), caseSensitive(other.caseSensitive), text(other.text),
      pattern(other.pattern) {}

void UserDataStringFilter::setText(const String& value) {
    text = value;
    // The markers and the lowering go into this copy, so text keeps its typed case for the field
    // and for later rebuilds.
    String work = value;
    if (!work.isEmpty()) {
        // The cast makes a negative mode huge, so it gets no marker. Ignoring case, "Ab" becomes
        // ab between two markers in mode 0, ab and a marker in 1, a marker and ab in 2, and plain
        // ab in 3.
        if (std::uint32_t(mode) <= 1)
            work += marker();
        if (mode == Contains || mode == EndsWith)
            work = marker() + work;
        if (!caseSensitive)
            work = work.toLower();
    }
    pattern.setPattern(work);
}

void UserDataStringFilter::setCaseSensitive(bool on) {
    caseSensitive = on;
    setText(text);
}

bool UserDataStringFilter::matchesText(const String& value) const {
    if (pattern.matchesAll())
        return true;
    // matchesLowered relies on the lowering done in setText, so the flag and the pattern must
    // change together.
    return caseSensitive ? pattern.matches(value) : pattern.matchesLowered(value);
}

bool UserDataStringFilter::matches(const UserDataRecord& record) const {
    String name;
    record.getDisplayName(name);
    return matchesText(name);
}

void UserDataStringFilter::assign(const UserDataViewFilter& other) {
    const auto* string = dynamic_cast<const UserDataStringFilter*>(&other);
    if (!string || string == this)
        return;
    // Set directly because the setText below rebuilds the pattern with the new mode and this
    // filter's own case rule.
    mode = string->mode;
    setText(string->text);
}

void UserDataStringFilter::show(bool visible) {
    if (modeMenu)
        modeMenu->show(visible, 0);
    if (textField)
        textField->show(visible, 0);
}

void UserDataStringFilter::setFieldValue(const Setting& value) {
    if (textField)
        textField->setValue(value, 0, 0);
}

void UserDataStringFilter::selectMode() {
    if (modeMenu)
        modeMenu->select(true, std::int16_t(mode));
}

void UserDataStringFilter::attachControls(const ControlLink& menuLink, const ControlLink& fieldLink) {
    modeMenu = new PopupMenu(menuLink, 0, -1);
    textField = new EditText(fieldLink);
    initControls();
}

void UserDataStringFilter::attachControls(PopupMenu* menu, EditText* field) {
    modeMenu = menu;
    textField = field;
    initControls();
}

void UserDataStringFilter::initControls() {
    if (modeMenu) {
        modeMenu->resize(0, 1);
        modeMenu->appendItems(4);
        // The item index is the mode value: strings 6 to 9 become items 0 to 3.
        for (std::int16_t i = 0; i < 4; ++i)
            modeMenu->setText(Host::instance().getResourceString(32703, 6 + i), i, 0);
        modeMenu->select(true, std::int16_t(mode));
    }
    if (textField)
        textField->setItemText(text);
}

void UserDataStringFilter::readControls() {
    // The mode comes first because setText builds the pattern from it, also when there is no field
    // to read.
    if (modeMenu)
        mode = modeMenu->selectedIndex(0);
    if (textField)
        setText(textField->getItemText());
    else
        setText(text);
    modeMenu = nullptr;
    textField = nullptr;
}

} // namespace kestrova
