/*
 * Turns keynote keys, or an element's attribute notes, into labels in the current drawing.
 * placeKeynotes chooses between a transaction over elements and a prepared label tool, and the
 * transaction sends each element to placeKeynoteLabel or placeAttributeLabel. Both look up the
 * element's label target: an existing label is read into a LabelAttachment, merged and written
 * back, while a missing one is styled, positioned and completed by placeNewLabel. The two paths
 * meet in completeLabel, which stores the label in the drawing.
 */
#include "interface/LabelPlacement.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "data/AttributeNotes.h"
#include "data/KeynotePrefs.h"
#include "data/KeynoteTree.h"
#include "data/KeynotesLabel.h"
#include "data/LabelStyle.h"
#include "data/LabelTarget.h"
#include "elements/DrawingIterator.h"
#include "elements/Element.h"
#include "geometry/Cube.h"
#include "model/Drawing.h"
#include "model/ElementLinkList.h"
#include "model/Project.h"
#include "model/Views.h"
#include "shipping/PackageSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace kestrova;

namespace keynotes {

namespace {

// The length of a new label's leader, in model units.
constexpr double kLeaderLength = 1.2;

// Names the tool by the same type code and index 0 that placeKeynotes selects, so canRun tests the
// layer of that tool.
ElementLink labelTool() {
    return ElementLink(element_id(Label::TypeCode), 0);
}

// Compares the Guid alone, so a key matches whatever its hidden or attribute flag says.
bool holdsGuid(const KeynoteList& keys, const Guid& guid) {
    return std::any_of(keys.begin(), keys.end(), [&](const TaggedIndex& key) { return key.getGuid() == guid; });
}

// A new label at the element, finished with the keys; nothing when the check refuses new labels.
void placeNewLabel(Element& element, Drawing* drawing, EditManager& editManager, const LabelAttachment& keys,
                   NewLabelCheck* check) {
    KeynotesLabel label(true);
    // Stands in when the caller passes no check. Its answer lasts for this call only, so a caller
    // that labels several elements passes its own.
    NewLabelCheck local;
    if (!(check ? check : &local)->allows(label))
        return;
    // The style goes on before positioning because positionLabel reads the label's angle to lay
    // out the leader.
    applyCurrentStyle(label);
    positionLabel(element, label, drawing);
    completeLabel(label, keys, drawing, editManager, true, &element);
}

} // namespace

// Only the first label passed in is examined; later calls return the kept answer without looking
// at theirs.
bool NewLabelCheck::allows(KeynotesLabel& label) {
    if (answer_ < 0)
        answer_ = label.checkLibraryPart(false) ? 1 : 0;
    return answer_ == 1;
}

PalettePrefs* findPalettePrefs() {
    Addon* addon = Host::instance().addon;
    // A package of another type also becomes null through the cast, so callers need just one null
    // test.
    return addon ? dynamic_cast<PalettePrefs*>(addon->findPackageInContext(PalettePrefs::kCode, 1)) : nullptr;
}

void placeKeynotes(KeynotesPalette*, LabelAttachment& keys, Element* target, int attributeMode) {
    // The keys are recorded before anything is placed, so they count as recent even if the
    // transaction then declines.
    if (auto* recent = dynamic_cast<DatabasePrefs*>(findProjectPackage(DatabasePrefs::kCode));
        recent && !keys.isEmpty())
        recent->addRecentKeynotes(keys.getKeys());
    Host& host = Host::instance();
    Drawing* drawing = host.getCurrentDrawing();
    // The selection is consulted only without a target; with no drawing both are passed over and
    // the label tool is prepared instead.
    const ElementLinkList* selection = drawing && !target ? drawing->getSelection() : nullptr;
    if (drawing && (target || (selection && !selection->empty()))) {
        PlaceLabelTransaction transaction(keys, target, attributeMode);
        host.runTransaction(transaction);
    } else {
        // Nothing to label: the label tool places a keynote label that carries the keys from the start.
        KeynotesLabel templateLabel(true);
        // The chain stops at the first failure, so the default label and the active tool change
        // only once the part is accepted and the keys are in the template.
        if (templateLabel.checkLibraryPart(false) && keys.store(templateLabel) && keys.writeToLabel(templateLabel)) {
            applyCurrentStyle(templateLabel);
            templateLabel.storeAsDefault();
            host.selectTool(Label::TypeCode, 0);
        }
    }
    if (drawing)
        host.activateDrawing(drawing);
}

// ---- PlaceLabelTransaction ----

PlaceLabelTransaction::PlaceLabelTransaction(const LabelAttachment& keys, Element* target, int attributeMode)
    : Transaction(Host::instance().getResourceString(32526, 1)), target_(target), keys_(keys),
      attributeMode_(attributeMode) {}

// Also fetches drawing_ and prefs_, which run uses without testing them, so it has to succeed
// before run is called.
bool PlaceLabelTransaction::canRun() {
    Host& host = Host::instance();
    drawing_ = host.getCurrentDrawing();
    prefs_ = findPalettePrefs();
    Project* project = host.getProject();
    if (!drawing_ || !prefs_ || !project)
        return false;
    if (!project->checkToolLayer(labelTool(), false))
        return false;
    // Attribute mode takes its keys from the elements, so an empty keys_ does not stop it.
    if (attributeMode_ != 0)
        return true;
    // Filled in before removeMissing, so the remembered keys are filtered like freshly given ones.
    if (keys_.isEmpty())
        keys_.getKeys() = prefs_->previousPlacement;
    return keys_.removeMissing();
}

std::int32_t PlaceLabelTransaction::run() {
    // A target wins over the selection, which is then not walked at all.
    if (target_) {
        place(*target_);
    } else {
        // The links first: writing labels into the drawing must not disturb the walk.
        std::vector<ElementLink> selected;
        for (Drawing::iterator it = drawing_->makeIterator(Drawing::Filter(true, false), false); it.get();
             it.advance(true))
            selected.push_back(it.getCurrent().getLink());
        // Each element is fetched anew from its link and owned for one pass; a link that yields no
        // element is skipped.
        for (const ElementLink& link : selected)
            if (const std::unique_ptr<Element> element(drawing_->getElement(link)); element)
                place(*element);
    }
    Host::instance().activateDrawing(drawing_);
    prefs_->previousPlacement = keys_.getKeys();
    return 0;
}

void PlaceLabelTransaction::finish(bool success) {
    // drawing_ is still null when canRun found no drawing.
    if (success && drawing_)
        drawing_->rebuildDatabase();
}

// Passing the same check_ for each element means that with three unlabelled elements the part is
// checked once. A refusal then blocks all three new labels, while existing labels are still
// updated.
void PlaceLabelTransaction::place(Element& element) {
    if (attributeMode_ != 0)
        placeAttributeLabel(element, drawing_, getEditManager(), &check_);
    else
        placeKeynoteLabel(element, drawing_, getEditManager(), keys_, &check_);
}

// ---- the steps ----

bool placeKeynoteLabel(Element& element, Drawing* drawing, EditManager& editManager, const LabelAttachment& keys,
                       NewLabelCheck* check) {
    LabelTarget target;
    LabelTarget::find(element, drawing, target);
    if (target.isEmpty())
        return false;
    if (KeynotesLabel* label = target.getLabel()) {
        LabelAttachment attachment;
        LabelAttachment::read(attachment, *label);
        // A label holding A and B that is given B and C ends with A, B, C.
        attachment.getKeys().merge(keys.getKeys(), false, true, false);
        completeLabel(*label, attachment, drawing, editManager, false, nullptr);
    } else {
        placeNewLabel(*target.getElement(), drawing, editManager, keys, check);
    }
    // Also true when the check refused the new label: the result tells that a target was found,
    // not that a label was made.
    return true;
}

bool placeAttributeLabel(Element& element, Drawing* drawing, EditManager& editManager, NewLabelCheck* check) {
    const AttributeNotesDatabase* notes = findProjectAttributeNotes();
    if (!notes)
        return false;
    KeynoteList collected;
    notes->collectNotes(element, collected);
    if (collected.empty())
        return true;
    // The attribute flag lets a later run tell these keys from those placed by hand, which the
    // clean-up below leaves alone.
    collected.setAttributeFlag(true);
    collected.setHiddenFlag(false);
    LabelTarget target;
    if (!LabelTarget::find(element, drawing, target))
        return false;
    KeynotesLabel* label = target.getLabel();
    if (!label) {
        placeNewLabel(*target.getElement(), drawing, editManager, LabelAttachment(collected), check);
        return true;
    }
    LabelAttachment attachment;
    LabelAttachment::read(attachment, *label);
    // A reference into the attachment, so the edits below reach completeLabel. For example, a
    // label with attribute keys A (hidden) and B and a hand-placed H, on an element giving A and
    // C, loses B, shows A, keeps H and gains C.
    KeynoteList& keys = attachment.getKeys();
    // Attribute keys the element no longer gives go; those it still gives are shown again.
    std::erase_if(keys,
                  [&](const TaggedIndex& key) { return key.isAttribute() && !holdsGuid(collected, key.getGuid()); });
    for (TaggedIndex& key : keys)
        if (key.isAttribute())
            key.setHidden(false);
    // Only the collected keys are sorted, so keys already in the label keep their order. Without a
    // keynote database the order of collection stands.
    if (const KeynoteDatabase* database = findProjectKeynotes())
        std::stable_sort(collected.begin(), collected.end(), [database](const TaggedIndex& a, const TaggedIndex& b) {
            return compareKeynotes(*database, a, b);
        });
    keys.merge(collected, false, true, false);
    completeLabel(*label, attachment, drawing, editManager, false, nullptr);
    return true;
}

void positionLabel(Element& element, KeynotesLabel& label, Drawing* drawing) {
    const std::unique_ptr<Cube> box(element.getBounds(true));
    const CadPoint anchor = box ? box->getCentre() : element.getPosition();
    if (const auto* plan = dynamic_cast<const Plan*>(drawing))
        if (const Storey* storey = plan->getCurrentStorey())
            label.setStorey(*storey, true);
    // With angle 0 and the anchor at (10, 5), the three points are (10, 5), (10.6, 5) and (11.2,
    // 5).
    const double angle = label.getAngle();
    const double dx = kLeaderLength * std::cos(angle), dy = kLeaderLength * std::sin(angle);
    label.setPosition(CadPoint(anchor.x, anchor.y, 0.0));
    label.setPointB(CadPoint(anchor.x + dx / 2, anchor.y + dy / 2, 0.0));
    label.setPointC(CadPoint(anchor.x + dx, anchor.y + dy, 0.0));
}

void completeLabel(KeynotesLabel& label, const LabelAttachment& keys, Drawing* drawing, EditManager& editManager,
                   bool isNew, Element* element) {
    keys.writeToLabel(label);
    // store works on a temporary copy, leaving the caller's const keys untouched.
    LabelAttachment(keys).store(label);
    // A new label has no Guid yet and is refused here; an existing one gets its layer unlocked and shown
    // until the transaction ends.
    editManager.makeEditable(label, true, true, true);
    // Stopping here keeps an element from being related to a label that never reached the drawing.
    if (!drawing || !drawing->storeElement(label))
        return;
    // An existing label is finished at this point, and its relations stay as they are.
    if (!isNew || !element)
        return;
    label.setObserved(true);
    label.relateTo(*element, 0);
    element->relateTo(label, 0);
    element->setObserved(true);
}

void applyCurrentStyle(KeynotesLabel& label) {
    const PalettePrefs* prefs = findPalettePrefs();
    const auto* styles = dynamic_cast<LabelStyleDatabase*>(findProjectPackage(LabelStyleDatabase::kPackageCode));
    // Without preferences, styles or a valid choice the label keeps the look it has; a chosen
    // style that is not found has the same result.
    if (!prefs || !styles || !prefs->labelStyle.isValid())
        return;
    if (const auto style = styles->findRecord(prefs->labelStyle, true))
        style->applyTo(label);
}

} // namespace keynotes
