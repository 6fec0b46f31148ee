/*
 * Shows one keynote in the palette's edit tab and stores each field as it is edited. showKeynote
 * fills and enables the fields from a record; in the other direction each field has its own
 * handler, whose apply gets the palette and the selected entry, changes the record, puts the
 * stored form back into the field where that may differ, and has the palette save. Key and title
 * edits also refresh the tree, after its expansion has been saved. The title and description
 * handlers guard themselves against being called again by their own updates.
 */
#include "interface/KeynotePanel.h"

#include "interface/KeynotesPalette.h"

#include "interface/Alert.h"
#include "presets/UserDataDialog.h"

namespace keynotes {

using namespace kestrova;

namespace {

constexpr std::int16_t kKeyItem = 2;
constexpr std::int16_t kTitleItem = 4;
constexpr std::int16_t kReferenceItem = 6;
constexpr std::int16_t kDescriptionItem = 7;

// Moves the field's right edge to right, keeping the rest of its rectangle.
void reachTo(DialogControl* field, std::int16_t right) {
    // Null before onOpen has created the fields.
    if (!field)
        return;
    ScreenRect rect = field->getRect(0);
    // A field that already ends there is left untouched, which spares it a needless setRect.
    if (rect.bottomRight.x == right)
        return;
    rect.bottomRight.x = right;
    field->setRect(rect, 0);
}

} // namespace

KeynotePanel::KeynotePanel() : TabPanel(PageId) {}

KeynotePanel::~KeynotePanel() = default;

void KeynotePanel::onOpen() {
    keyField_ = new EditText(ControlLink(kKeyItem, this));
    titleField_ = new MultilineEditText(ControlLink(kTitleItem, this));
    referenceField_ = new EditText(ControlLink(kReferenceItem, this));
    descriptionField_ = new MultilineEditText(ControlLink(kDescriptionItem, this));
    keyField_->subscribe(&editKey_);
    titleField_->subscribe(&editTitle_);
    descriptionField_->subscribe(&editDescription_);
    referenceField_->subscribe(&editReference_);
}

// An empty pair has no record, so the tab starts with its fields disabled until a keynote is
// shown.
void KeynotePanel::onOpened() {
    showKeynote(KeynotePair());
    layout();
}

void KeynotePanel::showKeynote(const KeynotePair& entry) {
    if (!keyField_)
        return;
    // A group or an empty selection arrives as a pair without a record.
    const Keynote* keynote = entry.second.get();
    if (!keynote) {
        keyField_->enable(false, 0);
        titleField_->enable(false, 0);
        referenceField_->enable(false, 0);
        descriptionField_->enable(false, 0);
        return;
    }
    const bool editable = keynote->isEditable();
    // Same rules as on the manager page: a relocated custom keynote keeps its key, and a
    // masterspec keynote accepts a description even when it is otherwise read-only.
    keyField_->enable(editable && !keynote->isRelocatedCustom(), 0);
    titleField_->enable(editable, 0);
    referenceField_->enable(editable, 0);
    descriptionField_->enable(editable || keynote->getSource() == DatabaseSource::masterspec, 0);
    keyField_->setItemText(keynote->getRecordName());
    titleField_->setItemText(keynote->getCasedTitle());
    descriptionField_->setItemText(keynote->getCasedDescription());
    referenceField_->setItemText(keynote->getReference());
}

// Works from the palette's absolute width, so repeated calls do not add up: at an inner width of
// 260, a field from 10 to 200 then runs from 10 to 260. Does nothing while the palette is closed
// or the panel has another parent.
void KeynotePanel::layout() {
    const auto* palette = dynamic_cast<const KeynotesPalette*>(getParent());
    if (!palette || !palette->isOpen())
        return;
    const std::int16_t right = palette->innerSize().x;
    reachTo(titleField_, right);
    reachTo(referenceField_, right);
    reachTo(descriptionField_, right);
}

// ---- the handlers ----

bool KeynotePanel::EditKey::apply(KeynotesPalette& palette, const KeynotePair& entry, const Position&) {
    KeynoteDatabase* database = palette.getKeynoteDatabase();
    KeynotePanel* panel = palette.getEditPanel();
    if (!database || !panel || !panel->keyField_)
        return false;
    const std::shared_ptr<Keynote>& keynote = entry.second;
    // Trimmed before the tests, so a key of blanks counts as empty and blanks around a key do not
    // hide a clash.
    String key = panel->keyField_->getItemText();
    key.trim(String(" \t\r\n"), String(), true, true);
    if (key.isEmpty()) {
        key = keynote->getRecordName();
    } else {
        // The entry's own index is passed along so that a keynote does not clash with itself when
        // its key is unchanged.
        const TaggedIndex clash =
            database->findSourceNameClash(keynote->getSource(), keynote->getSpecificationId(), key, entry.first);
        if (clash.isValid()) {
            const auto other = database->findRecord(clash, false);
            // A cut keynote gives way without a message, and the new key is then free to use.
            if (other && other->isCut()) {
                database->makeNameUnique(other);
            } else {
                // After the alert the old name takes the place of the typed one, and the method
                // runs on as for an accepted key.
                ErrorAlert().show(frameworkTextWith(userdbtext::kList, userdbdialogtext::kNameUsed, key));
                key = keynote->getRecordName();
            }
        }
    }
    keynote->setName(key);
    // Read back from the record, so the field also loses trimmed blanks or a refused key.
    panel->keyField_->setItemText(keynote->getRecordName());
    palette.saveExpansion();
    palette.refreshTree(TaggedIndex());
    palette.saveChanges();
    return true;
}

bool KeynotePanel::EditTitle::apply(KeynotesPalette& palette, const KeynotePair& entry, const Position&) {
    KeynotePanel* panel = palette.getEditPanel();
    if (busy_ || !panel || !panel->titleField_)
        return true;
    const String title = panel->titleField_->getItemText();
    // The field still shows the stored title in the project's text case: the user changed nothing.
    if (title == entry.second->getCasedTitle())
        return true;
    // Setting the field's text or refreshing the tree may call this handler again; the flag makes
    // such a call return at once. It must be cleared on every path after this line.
    busy_ = true;
    entry.second->setTitle(title);
    panel->titleField_->setItemText(entry.second->getCasedTitle());
    palette.saveExpansion();
    // Unlike a key edit, which refreshes with an invalid index, this passes the entry's index to
    // the palette.
    palette.refreshKeeping(entry.first);
    palette.saveChanges();
    busy_ = false;
    return true;
}

// No guard and no comparison: the text is stored as typed and the field is not set again, so the
// handler does not trigger itself.
bool KeynotePanel::EditReference::apply(KeynotesPalette& palette, const KeynotePair& entry, const Position&) {
    KeynotePanel* panel = palette.getEditPanel();
    if (!panel || !panel->referenceField_)
        return true;
    entry.second->setReference(panel->referenceField_->getItemText());
    palette.saveChanges();
    return true;
}

bool KeynotePanel::EditDescription::apply(KeynotesPalette& palette, const KeynotePair& entry, const Position&) {
    KeynotePanel* panel = palette.getEditPanel();
    if (busy_ || !panel || !panel->descriptionField_)
        return true;
    const String description = panel->descriptionField_->getItemText();
    // As for the title: the cased form as shown is no change.
    if (description == entry.second->getCasedDescription())
        return true;
    // Guards the setItemText below, as for the title.
    busy_ = true;
    entry.second->setDescription(description);
    panel->descriptionField_->setItemText(entry.second->getCasedDescription());
    palette.saveChanges();
    busy_ = false;
    return true;
}

} // namespace keynotes
