/*
 * Gives the selected elements new library parts, one kind of element at a time. The event handler
 * builds a transaction whose constructor makes one template element per kind. Its canRun step
 * fetches the drawing, sorts the selection into lists and asks the user through the dialog. The
 * run step relies on that drawing and those lists, so it must come after a successful canRun. It
 * swaps and stores each list, publishes the timbers and selects the swapped elements again.
 */
#include "tools/SwapComponent.h"

#include "timber/Blob.h"
#include "tools/CommandTools.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/GroupSuspension.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/NumberText.h"
#include "interface/Alert.h"
#include "interface/Controls.h"
#include "libraryparts/ComponentSource.h"

namespace halvenk {

namespace {

constexpr std::int16_t kMessages = 32524;
constexpr std::int16_t kUndoNames = 32526;

String text(std::int16_t list, std::int32_t item) {
    return Host::instance().getResourceString(list, item);
}

// Gives the element the part, its values kept under the names the part also has but for the sizes
// "A", "B" and "ZZYZX", which take the part's own (the part's values carry them over too).
void givePart(ComponentElem& element, ComponentElem& part) {
    element.setComponent(part.getComponentLink(), false, true);
    // A part whose source isn't parametric, or is null, ends the work here: the element has its
    // new link and no sizes are reset.
    auto* source = dynamic_cast<ParametricSource*>(part.getSource());
    if (!source)
        return;
    for (const char* name : {"A", "B", "ZZYZX"}) {
        Parameter* own = element.findParameter(String(name));
        const Parameter* fresh = source->findParameter(String(name));
        // A size is reset only when both the element and the new part have it; with "ZZYZX"
        // missing on either side, just "A" and "B" are copied.
        if (own && fresh)
            own->copyFrom(*fresh, true, true);
    }
}

} // namespace

// The body is visible only in this file, so the calls in run instantiate it; a call from another
// file would not link for a new element type.
template <class T> void swapParts(ElementSelection<T>& list, ComponentElem& part, Drawing& drawing) {
    if (list.empty() || !part.getSource())
        return;
    for (std::size_t i = 0; i < list.size(); ++i)
        givePart(*list.at(i), part);
    // One call writes the whole list, after every element in it has its part.
    list.storeAll(&drawing);
}

void swapTimbers(TimberSelection& timbers, FramingMember& part, Drawing& drawing) {
    if (timbers.empty() || !part.getSource())
        return;
    for (std::size_t i = 0; i < timbers.size(); ++i) {
        Crafted& timber = *timbers.at(i);
        givePart(*timber.asObject(), part);
        timber.storeID();
        timber.setVariation(kTimberVariation);
    }
    timbers.storeAll(&drawing);
}

// Answers true even when the user cancels. The transaction is a local, so its lists and templates
// last until runTransaction returns.
bool SwapComponent::handleEvent(Event&) {
    SwapComponentTransaction transaction;
    Host::instance().runTransaction(transaction);
    return true;
}

SwapComponentTransaction::SwapComponentTransaction()
    : Transaction(text(kUndoNames, 44)), doorTemplate(std::make_unique<Door>()), lampTemplate(std::make_unique<Lamp>()),
      objectTemplate(std::make_unique<Object>(false, 0)), windowTemplate(std::make_unique<Window>()),
      framingTemplate(std::make_unique<FramingMember>(kTimberVariation)) {}

SwapComponentTransaction::~SwapComponentTransaction() = default;

bool SwapComponentTransaction::sort(Element* element) {
    // A foreign object or lamp fitted as a blob is swapped as what it was; a lamp before the objects,
    // since every lamp is an object too.
    if (dynamic_cast<BlobObject*>(element))
        return objects.offer(element);
    if (dynamic_cast<BlobLamp*>(element))
        return lamps.offer(element);
    // The chain stops at the first list that takes the element, so no element lands in two lists
    // and gets swapped twice.
    return timbers.offer(element) || lamps.offer(element) || doors.offer(element) || windows.offer(element) ||
           objects.offer(element);
}

bool SwapComponentTransaction::canRun() {
    drawing = Host::instance().getCurrentDrawing();
    if (!drawing)
        return false;
    Drawing::Filter selected(0, element_id(), true, false, false);
    selected.resolveSectionElements = false;
    // The iterator is passed false for an element that a list has kept, since run still needs it
    // after this loop, and true for one that no list took.
    for (auto it = drawing->makeIterator(selected, false); Element* element = it.get();)
        it.advance(!sort(element));
    if (doors.empty() && lamps.empty() && objects.empty() && windows.empty() && timbers.empty()) {
        ErrorAlert().show(text(kMessages, 20));
        return false;
    }
    // Both arrays must follow the dialog's Row order: door, lamp, object, framing, window. The
    // timbers therefore come fourth, before the windows.
    SwapDialog dialog(
        {int(doors.size()), int(lamps.size()), int(objects.size()), int(timbers.size()), int(windows.size())},
        {doorTemplate->getSource(), lampTemplate->getSource(), objectTemplate->getSource(),
         framingTemplate->getSource(), windowTemplate->getSource()});
    return dialog.open() == 1;
}

std::int32_t SwapComponentTransaction::run() {
    {
        const GroupSuspension groups;
        // Only the sorted lists are added back below, so a selected element that none of them took
        // ends up unselected.
        drawing->clearSelection();
        swapParts(doors, *doorTemplate, *drawing);
        swapParts(lamps, *lampTemplate, *drawing);
        swapParts(objects, *objectTemplate, *drawing);
        swapParts(windows, *windowTemplate, *drawing);
        swapTimbers(timbers, *framingTemplate, *drawing);
        if (Addon* addon = Host::instance().addon)
            addon->publish(timbers);
        Host::instance().activateDatabase(drawing);
        drawing->addToSelectionFrom(doors);
        drawing->addToSelectionFrom(lamps);
        drawing->addToSelectionFrom(objects);
        drawing->addToSelectionFrom(timbers);
        drawing->addToSelectionFrom(windows);
        drawing->rebuildDatabase();
    }
    return 0;
}

// Rebuilds whether or not the run succeeded; the drawing is null when canRun found none.
void SwapComponentTransaction::finish(bool) {
    if (drawing)
        drawing->rebuild(false);
}

// The names are read here and kept for onOpened, so the part pointers are not held. A null part
// leaves its name empty.
SwapDialog::SwapDialog(const std::array<int, kRows>& counts, const std::array<ComponentSource*, kRows>& parts)
    : Dialog(DialogId, true), counts(counts) {
    for (int row = 0; row < kRows; ++row)
        if (parts[row])
            names[row] = parts[row]->getLibPartName();
}

SwapDialog::~SwapDialog() = default;

// Per row from the door's: its count in item 8 + 3 row, its part's name in the item after.
void SwapDialog::onOpen() {
    for (int row = 0; row < kRows; ++row) {
        // For the framing row, 3, the count is item 8 + 9 = 17 and the name item 18.
        countTexts[row] = new StaticText(ControlLink(std::int16_t(8 + 3 * row), this));
        nameTexts[row] = new StaticText(ControlLink(std::int16_t(9 + 3 * row), this));
    }
}

// Needs the controls that onOpen created, as the pointers are null before it. A count of 0 is
// still shown, but that row's name text is left untouched.
void SwapDialog::onOpened() {
    for (int row = 0; row < kRows; ++row) {
        countTexts[row]->setItemText(toString(counts[row]));
        if (counts[row] > 0)
            nameTexts[row]->setItemText(names[row]);
    }
}

} // namespace halvenk
