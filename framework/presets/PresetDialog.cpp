/*
 * Runs the styles dialog and the filter that narrows its list to the preset type chosen in a popup
 * menu. The menu shows display names, the filter maps them back to type names, and a new choice is
 * passed on to the registry's current type, so that records cloned from it match what is shown.
 * Files are read into a collection whose preset database counts its merges, and that count becomes
 * the number reported to the user.
 */
#include "presets/PresetDialog.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"

namespace kestrova {

namespace {
constexpr int kStylesImported = 27; // STRS 32700: "$1 styles were imported from the selected file."
}

// ---- PresetTypeFilter

PresetTypeFilter::PresetTypeFilter(PopupMenu* typeMenu)
    : menu(typeMenu), displayNames(PresetDatabase::getDisplayNames()) {
    if (!menu)
        return;
    menu->deleteItems(0, std::int16_t(menu->getCount()));
    if (displayNames.empty())
        return;
    std::vector<String> shown;
    shown.reserve(displayNames.size());
    for (const auto& entry : displayNames)
        shown.push_back(entry.second);
    std::sort(shown.begin(), shown.end());
    for (const String& name : shown)
        menu->appendItem(name);
    // The type selected is the first by type name, which need not be the first menu line. If alpha
    // shows as Zeta and beta as Arc, the menu lists Arc, Zeta and starts on Zeta.
    const auto& first = *displayNames.begin();
    PresetDatabase::selectType(first.first, true);
    menu->selectText(first.second, 0);
}

bool PresetTypeFilter::accept(const PresetDatabase::Pair& candidate, const PresetDatabase::Pair&) const {
    if (!candidate.second || !menu)
        return false;
    // During a pass the types collected by beginPass decide, without asking the menu for each
    // record. Outside one the menu's present text does.
    if (inPass) {
        const std::string_view type(candidate.second->getName());
        return std::find(passTypes.begin(), passTypes.end(), type) != passTypes.end();
    }
    const auto found = displayNames.find(candidate.second->getTypeName());
    return found != displayNames.end() && found->second == menu->getSelectedText();
}

void PresetTypeFilter::beginPass() {
    passTypes.clear();
    if (menu) {
        const String shown = menu->getSelectedText();
        // Several types may share a display name, so the loop goes on after a match and collects
        // them all.
        for (const auto& [type, display] : displayNames) {
            if (display == shown)
                passTypes.emplace_back(type.getText(), std::size_t(type.getByteLength()));
        }
    }
    inPass = true;
}

// ---- PresetDialog

PresetDialog::PresetDialog()
    : UserDataListDialog(ResourceId, frameworkText(presettext::kList, presettext::kStyle), 0, 1, false) {}

void PresetDialog::initialise() {
    String title;
    if (Addon* addon = Host::instance().addon)
        title = addon->getProduct().name;
    title.append(" ");
    title.append(getTitle());
    setTitle(title);
    setMinSize(ScreenPoint(468, 363), 0);
    typeMenu = new PopupMenu(ControlLink(TypeMenuItem, this), 0, -1);
    typeLabel = new StaticText(ControlLink(TypeLabelItem, this));
    setListId(ListItem);
    UserDataListDialog::initialise();
    // Building the filter fills the menu and selects a line, which happens before typePicker is
    // subscribed. The filter is in place before fillList, so the list opens on the selected type.
    view->addFilter(std::make_shared<PresetTypeFilter>(typeMenu));
    typeMenu->subscribe(&typePicker);
    fillList(Key(), -1);
}

void PresetDialog::moveControls(const ScreenPoint& delta) {
    typeMenu->moveBy(delta);
    typeLabel->moveBy(delta);
    UserDataListDialog::moveControls(delta);
}

void PresetDialog::getFileTypes(std::vector<String>& names, std::vector<String>& extensions, bool forExport) {
    UserDataListDialog::getFileTypes(names, extensions, forExport);
    if (forExport)
        return;
    // readFile compares against this same text and extension to recognise a legacy file, so the
    // two places have to change together.
    names.push_back(frameworkText(presettext::kList, presettext::kLegacyStyleFile));
    extensions.push_back(String("dat"));
}

bool PresetDialog::readFile(UserDatabaseCollection& collection, DataFile& file, const String& typeName,
                            const String& extension) {
    auto* copy = dynamic_cast<PresetDatabase*>(collection.findPackage(PresetDatabase::kPackageCode));
    // Starts the count afresh, so that the message below covers this read alone.
    if (copy)
        copy->resetMergeCount();
    bool ok;
    if (!(typeName == frameworkText(presettext::kList, presettext::kLegacyStyleFile)) || !(extension == "dat")) {
        ok = UserDataListDialog::readFile(collection, file, typeName, extension);
    } else {
        ok = copy && file.open(hostapi::openmode::Read) && copy->readLegacyFile(file);
        // makeLegacyRecord can leave another type current, so the menu's type is selected again,
        // whether or not the read succeeded.
        selectMenuType();
    }
    const std::size_t imported = copy ? copy->getMergeCount() : 0;
    if (ok && imported > 0)
        NotifyAlert().show(frameworkTextWith(32700, kStylesImported, String(std::to_string(imported).c_str())));
    return ok;
}

void PresetDialog::selectMenuType() const {
    if (typeMenu)
        PresetDatabase::selectType(typeMenu->getSelectedText(), false);
}

bool PresetDialog::TypePicker::handleItem(ItemEvent& event) {
    auto* dialog = dynamic_cast<PresetDialog*>(event.getPanel());
    if (!dialog)
        return false;
    acknowledge(event);
    dialog->selectMenuType();
    dialog->fillList(Key(), -1);
    return true;
}

} // namespace kestrova
