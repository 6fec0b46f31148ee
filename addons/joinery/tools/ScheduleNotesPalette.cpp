/*
 * Picks notes up from scheduled elements, shows them in the palette and writes them back. working_
 * holds the notes on show, and applyNotesAction carries them between it and one element or the
 * whole selection, storing all changes in one transaction. In live edit working_ follows
 * liveElement_, and a changed custom note is written to that element at once; otherwise working_
 * is what newly created elements receive. onOpen makes the controls, and onOpened then sets their
 * images and restores the user's preferences.
 */
#include "tools/ScheduleNotesPalette.h"

#include "JoineryAddon.h"
#include "data/JoineryPrefs.h"
#include "data/ScheduleDatabase.h"
#include "tools/ManagedNotesPanel.h"
#include "tools/ScheduleEditor.h"
#include "tools/SchedulingTool.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/Object.h"
#include "elements/Ruzevuv.h"
#include "interface/InterfaceEvent.h"
#include "interface/Rolldown.h"
#include "libraryparts/TypedParameters.h"
#include "model/Drawing.h"
#include "model/ElementLinkList.h"
#include "model/Project.h"
#include "model/Views.h"
#include "presets/settings/StringSetting.h"

#include <algorithm>
#include <memory>

namespace joinery {

using namespace kestrova;

namespace {

constexpr std::int16_t kUndoNames = 32526, kApplyActionName = 6;

JoineryAddon* joineryAddon() {
    // Null without an add-on and also when the add-on is of another type, so callers test the
    // result.
    return dynamic_cast<JoineryAddon*>(Host::instance().addon);
}

void publishToAddon(Event& event) {
    if (Addon* addon = Host::instance().addon)
        addon->publish(event);
}

bool contains(const ScheduleNoteList& list, const Guid& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// The schedule whose worksheet the drawing is; an empty pair for another drawing or without 'TBSD'.
ScheduleDatabase::Pair scheduleOf(Drawing* drawing) {
    ScheduleDatabase* schedules = findProjectSchedules();
    if (!schedules || !dynamic_cast<Worksheet*>(drawing))
        return {};
    return schedules->findByWorksheet(*drawing);
}

} // namespace

ScheduleNotesPalette::ScheduleNotesPalette() : Dialog(ResourceId, false) {
    setPaletteGuid(Guid(String(PaletteGuid)));
}

ScheduleNotesPalette::~ScheduleNotesPalette() = default;

ScheduleNotesPalette* ScheduleNotesPalette::instance() {
    JoineryAddon* addon = joineryAddon();
    return addon ? addon->getNotesPalette(true) : nullptr;
}

ScheduleNotesPalette* ScheduleNotesPalette::existing() {
    JoineryAddon* addon = joineryAddon();
    return addon ? addon->getNotesPalette(false) : nullptr;
}

// The user's palette preferences (the add-on's preference context 1).
ScheduleNotesPalettePrefs* ScheduleNotesPalette::prefs() {
    // Null when there is no add-on or the package found is of another type; the handlers that
    // would save a preference then do nothing.
    Addon* addon = Host::instance().addon;
    return addon ? dynamic_cast<ScheduleNotesPalettePrefs*>(
                       addon->findPackageInContext(ScheduleNotesPalettePrefs::kCode, 1))
                 : nullptr;
}

ScheduleNotesPalette* ScheduleNotesPalette::of(InterfacePanel* panel) {
    return dynamic_cast<ScheduleNotesPalette*>(panel);
}

void ScheduleNotesPalette::onOpen() {
    // The controls are made anew in their normal layout, so the flag must say so; left at true, it
    // would make applyLiveEditLayout skip the widening at the next opening.
    liveLayout_ = false;
    toolbar_ = new RadioControl(ControlLink(ToolbarItem, this), 4, 1);
    // The member numbers bound here are the ones the handlers compare and updateEnabling switches.
    // No button is bound to 0, which is why checking 0 later leaves none pressed.
    toolbar_->bindItem(ManageItem, 1);
    toolbar_->bindItem(UpdateItem, 2);
    toolbar_->bindItem(SendItem, 3);
    separator_ = new Separator(ControlLink(SeparatorItem, this));
    customLabel_ = new StaticText(ControlLink(CustomLabelItem, this));
    liveEditBox_ = new CheckboxControl(ControlLink(LiveEditItem, this));
    customNotes_ = new MultilineEditText(ControlLink(CustomNotesItem, this));
    customButtons_ = new RadioControl(ControlLink(CustomRestItem, this), 3, 2);
    customButtons_->bindItem(PickUpItem, 1);
    customButtons_->bindItem(InjectItem, 2);
    collapseIcon_ = new Icon(ControlLink(CollapseItem, this));
    managedLabel_ = new StaticText(ControlLink(ManagedLabelItem, this));
    pageHolder_ = new TabControl(ControlLink(PageHolderItem, this), true, 1);
    page_ = new ManagedNotesPanel; // owned by the tab control, made again at each opening
    pageHolder_->setPage(page_, 0);
    // The icon and the label share one handler, so a click on either collapses or expands the
    // page.
    collapseIcon_->subscribe(&collapse_);
    managedLabel_->subscribe(&collapse_);
    toolbar_->subscribe(&general_);
    customButtons_->subscribe(&custom_);
    customNotes_->subscribe(&customNoteChange_);
    customNotes_->subscribe(&customNoteKey_);
    liveEditBox_->subscribe(&liveEdit_);
    subscribe(&resize_);
}

void ScheduleNotesPalette::onOpened() {
    collapseIcon_->setImage(Image(ExpandedIcon));
    for (std::int16_t member = 1; member <= 3; ++member)
        toolbar_->setImage(Image(std::int16_t(FirstToolbarIcon + member - 1)), member);
    customButtons_->setImage(Image(PickUpIcon), 1);
    customButtons_->setImage(Image(InjectIcon), 2);
    toolbar_->check(true, 0);
    customButtons_->check(true, 0);
    if (ScheduleNotesPalettePrefs* p = prefs()) {
        // The preference is restored by a toggle, so the present state is tested first; toggling a
        // palette already collapsed would open it.
        if (p->managedCollapsed && !isCollapsed())
            toggleCollapse();
        if (p->liveEdit) {
            // The box is ticked before the element is loaded, because the reload at the end of
            // loadLiveElement asks isLiveEdit, which reads the box.
            liveEditBox_->setChecked(true);
            applyLiveEditLayout(true);
            loadLiveElement();
        }
    }
    reload();
}

bool ScheduleNotesPalette::isLiveEdit() const {
    return liveEditBox_ && isOpen() && liveEditBox_->isSelected(0);
}

// There is no separate flag: the page holder's visibility is the state, and toggleCollapse and the
// saved preference both follow it.
bool ScheduleNotesPalette::isCollapsed() const {
    return pageHolder_ && !pageHolder_->isVisible(0);
}

bool ScheduleNotesPalette::refresh() {
    if (!isVisible())
        return false;
    reload();
    // In live edit the notes are also written to the live element. The result is false when the
    // palette is hidden or live edit is off.
    if (isLiveEdit())
        return applyNotesAction(working_, InjectNotes, &liveElement_, nullptr, nullptr);
    return false;
}

void ScheduleNotesPalette::onSelectionChanged() {
    // Outside live edit the notes on show do not depend on the selection, so a new selection
    // leaves them alone.
    if (isVisible() && isLiveEdit())
        loadLiveElement();
}

void ScheduleNotesPalette::onWindowChanged() {
    // Two of the toolbar buttons depend on whether the front window is a worksheet, so they are
    // set again at each switch.
    if (isVisible())
        updateEnabling();
}

void ScheduleNotesPalette::onElementCreated(Drawing& drawing, const ElementLink& link) {
    // In live edit working_ holds the notes of the selected element, which a new element must not
    // inherit.
    if (!isVisible() || isLiveEdit())
        return;
    MemoryBlock block;
    if (working_.writeToBlock(block))
        drawing.setElementData(link, &block, false, 12, 1, 0);
}

void ScheduleNotesPalette::onElementChanged(Drawing&, const ElementLink& link) {
    // Only a change to the live element itself matters; it is read again, replacing what working_
    // held.
    if (!isVisible() || !isLiveEdit() || !liveElement_.isValid() || !(link.getGuid() == liveElement_.getGuid()))
        return;
    applyNotesAction(working_, PickUpNotes, &liveElement_, nullptr, nullptr);
    reload();
}

void ScheduleNotesPalette::reload() {
    if (page_ && isOpen())
        page_->reload();
    // This order matters: showCustomNotes may enable button 2 for differing texts, and
    // updateEnabling then turns it off in live edit.
    showCustomNotes();
    updateEnabling();
}

void ScheduleNotesPalette::showCustomNotes() {
    if (!customNotes_ || !isOpen())
        return;
    customNotes_->setItemText(working_.getDescription());
    // The list holds distinct texts, so two entries already mean that the elements disagreed: "a",
    // "a", "b" is kept as "a", "b" and counts as mixed.
    const bool mixed = descriptions_.size() >= 2;
    customButtons_->enable(mixed, 2);
    customNotes_->setFont(mixed ? 32 : 0);
}

void ScheduleNotesPalette::updateEnabling() {
    if (!toolbar_ || !isOpen())
        return;
    if (page_)
        page_->updateEnabling();
    const bool live = isLiveEdit();
    customButtons_->enable(!live, 1);
    // Outside live edit button 2 is left as it is, since showCustomNotes and the key handler
    // decide it there.
    if (live)
        customButtons_->enable(false, 2);
    Drawing* front = Host::instance().getWindowDrawing();
    const bool worksheet = dynamic_cast<Worksheet*>(front) != nullptr;
    toolbar_->enable(true, 1);
    toolbar_->enable(worksheet, 2);
    // Sending needs a worksheet in front and, in live edit, an element to work on as well.
    toolbar_->enable(worksheet && (!live || liveElement_.isValid()), 3);
}

bool ScheduleNotesPalette::isScheduledElement(const Element& element) {
    // A Ruzevuv always counts; an Object only when the schedule filter accepts it.
    if (dynamic_cast<const Ruzevuv*>(&element))
        return true;
    return dynamic_cast<const Object*>(&element) && ScheduleItemFilter().accept(element);
}

ScheduleNotesPalette::ApplyActionTransaction::ApplyActionTransaction(Drawing& drawing)
    : Transaction(Host::instance().getResourceString(kUndoNames, kApplyActionName)), drawing_(drawing) {}

// Elements in rewrite are stored through storeElement, those in storeData only through
// storeElementMemo. One that cannot be made editable is skipped, and the rest are still stored.
std::int32_t ScheduleNotesPalette::ApplyActionTransaction::run() {
    for (const auto& element : rewrite)
        if (getEditManager().makeEditable(*element, true, true, false))
            drawing_.storeElement(*element, false, true);
    for (const auto& element : storeData)
        if (getEditManager().makeEditable(*element, true, true, false))
            drawing_.storeElementMemo(*element);
    return 0;
}

// A null link means the selection of the front window, while a link that is given but invalid
// means no element at all. Elements are read from and stored in the current drawing. mixed and
// descriptions may be null. The result is false only when there is no current drawing or no front
// one; finding no element to act on still gives true.
bool ScheduleNotesPalette::applyNotesAction(JoineryNotes& working, NotesAction action, const ElementLink* link,
                                            ScheduleNoteList* mixed, std::vector<String>* descriptions) {
    Host& host = Host::instance();
    Drawing* current = host.getCurrentDrawing();
    Drawing* front = host.getWindowDrawing();
    if (!current || !front)
        return false;
    // Pick-ups empty their targets before any element is looked at, so a selection without
    // scheduled elements leaves them empty.
    const bool pickUp = action == PickUpNotes || action == PickUpCustomNote;
    if (action == PickUpNotes) {
        working.clear();
        if (mixed)
            mixed->clear();
    } else if (action == PickUpCustomNote) {
        working.setDescription(String());
        if (descriptions)
            descriptions->clear();
    }
    ElementLinkList targets;
    if (link) {
        if (link->isValid())
            targets.push_back(new ElementLink(*link));
    } else if (ElementLinkList* selection = front->getSelection()) {
        for (const ElementLink* each : *selection)
            if (each)
                targets.push_back(new ElementLink(*each));
    }
    // Keeps each text once, the empty one too: an element without a custom note beside one with
    // "x" makes two entries.
    const auto collect = [descriptions](const String& text) {
        if (descriptions && std::find(descriptions->begin(), descriptions->end(), text) == descriptions->end())
            descriptions->push_back(text);
    };
    ApplyActionTransaction store(*current);
    bool first = true;
    for (const ElementLink* target : targets) {
        std::unique_ptr<Element> element(current->getElement(*target));
        // Skipped elements do not clear first, so the first scheduled element is the one a pick-up
        // starts from.
        if (!element || !isScheduledElement(*element))
            continue;
        // Made on the same database as working, so that the keys of both lists refer to the same
        // records.
        JoineryNotes notes(working.getDatabase());
        notes.readFromElement(*element);
        switch (action) {
        case AddNotes:
            notes.addNotes(*working.getNoteList(false));
            notes.writeToElement(*element);
            break;
        case RemoveNotes:
            notes.removeNotes(*working.getNoteList(false));
            notes.writeToElement(*element);
            break;
        case InjectNotes:
            notes.assignNotes(working);
            // The palette's notes are written here, not the element's own as after adding or
            // removing.
            working.writeToElement(*element);
            break;
        case PickUpNotes:
            // The first element's notes are taken over whole; each later one is merged in, so
            // working ends with the union.
            if (first) {
                working.assignNotes(notes);
            } else {
                // The two pointers keep the lists alive while had and has refer to them.
                const std::shared_ptr<ScheduleNoteList> hadList = working.getNoteList(false);
                const std::shared_ptr<ScheduleNoteList> hasList = notes.getNoteList(false);
                const ScheduleNoteList& had = *hadList;
                const ScheduleNoteList& has = *hasList;
                // A note is mixed when some elements have it and others lack it. Elements with a,
                // b and b, c give the mixed notes a, c and the union a, b, c. This must come
                // before addNotes, which makes working the union and hides the difference.
                if (mixed) {
                    for (const Guid& key : had)
                        if (!contains(has, key) && !contains(*mixed, key))
                            mixed->push_back(key);
                    for (const Guid& key : has)
                        if (!contains(had, key) && !contains(*mixed, key))
                            mixed->push_back(key);
                }
                working.addNotes(has);
            }
            // The last element's text ends up in working; the collected list tells whether the
            // others agreed.
            working.setDescription(notes.getDescription());
            collect(notes.getDescription());
            break;
        case PickUpCustomNote:
            working.setDescription(notes.getDescription());
            collect(notes.getDescription());
            break;
        case InjectCustomNote:
            notes.setDescription(working.getDescription());
            notes.writeToElement(*element);
            break;
        }
        first = false;
        // Asked before the element is moved into one of the lists below, which leaves the pointer
        // empty.
        const bool object = element->getLink().getTypeID().elementType == hostapi::elemtype::Object;
        if (!notes.isLegacy()) {
            // A pick-up has changed nothing in such an element, so it is dropped without being
            // stored.
            if (pickUp)
                continue;
            (object ? store.rewrite : store.storeData).push_back(std::move(element));
            continue;
        }
        // Notes that still live in "kestNotes": converted by any action, a pick-up too.
        if (pickUp)
            notes.writeToElement(*element);
        if (!object)
            if (auto* parameters = dynamic_cast<ParameterList*>(element.get()))
                if (auto* rows = dynamic_cast<StringParameter*>(parameters->findParameter(String("kestNotes")))) {
                    // The old rows are cut to one and its two cells emptied, so the converted
                    // notes do not stay in the parameter as well.
                    rows->setDim1(1);
                    rows->setValue(StringSetting(String()), 0, 0);
                    rows->setValue(StringSetting(String()), 0, 1);
                }
        store.rewrite.push_back(std::move(element));
    }
    // With nothing to store no transaction runs, so an ordinary pick-up leaves the drawing alone.
    if (!store.rewrite.empty() || !store.storeData.empty())
        host.runTransaction(store);
    return true;
}

void ScheduleNotesPalette::loadLiveElement() {
    // Link and notes are emptied first, so a selection without a scheduled element leaves live
    // edit with no target and blank controls.
    liveElement_ = ElementLink();
    working_.clear();
    if (Drawing* current = Host::instance().getCurrentDrawing()) {
        std::unique_ptr<Element> selected(current->findSelected(element_id()));
        if (selected && isScheduledElement(*selected)) {
            liveElement_ = selected->getLink();
            applyNotesAction(working_, PickUpNotes, &liveElement_, nullptr, nullptr);
        }
    }
    reload();
}

void ScheduleNotesPalette::applyLiveEditLayout(bool on) {
    // The widening is relative, so applying the same state twice would widen the field twice.
    if (on == liveLayout_)
        return;
    liveLayout_ = on;
    // The field takes up the room of the two buttons that are hidden in live edit.
    customNotes_->grow(ScreenPoint(on ? LiveEditWiden : -LiveEditWiden, 0));
    customButtons_->show(!on, 1);
    customButtons_->show(!on, 2);
    if (page_)
        page_->layoutForLiveEdit(on);
}

void ScheduleNotesPalette::toggleCollapse() {
    const ScreenPoint size = getSize(0);
    if (pageHolder_->isVisible(0)) {
        collapseIcon_->setImage(Image(CollapsedIcon));
        // Read while the page is still shown, since the palette shrinks by just this much.
        const std::int16_t pageHeight = pageHolder_->getHeight(0);
        pageHolder_->show(false);
        // The minimum is lowered before the size, because the collapsed height can lie below the
        // old minimum.
        setMinSize(ScreenPoint(Width, CollapsedMinHeight), 0);
        setSize(ScreenPoint(size.x, size.y - pageHeight), 0);
        setGrowType(1);
    } else {
        collapseIcon_->setImage(Image(ExpandedIcon));
        pageHolder_->show(true);
        setMinSize(ScreenPoint(Width, Height), 0);
        // The width is kept but the height returns to the standard one, so extra height given
        // before collapsing is not restored.
        setSize(ScreenPoint(size.x, Height), 0);
        setGrowType(3);
    }
}

// ---- handlers

bool ScheduleNotesPalette::ResizeDialog::handleResize(ResizeEvent& event) {
    // The host sends each resize in three steps with the same change; it is applied once, at the
    // resize step itself (code 1).
    ScheduleNotesPalette* palette = of(event.getPanel());
    if (!palette || event.code != 1 || (event.horizontalChange == 0 && event.verticalChange == 0))
        return false;
    // The controls above the page only stretch or shift sideways; the page alone takes up a change
    // in height.
    const ScreenPoint across(event.horizontalChange, 0);
    palette->separator_->grow(across);
    palette->customNotes_->grow(across);
    palette->liveEditBox_->moveBy(across);
    palette->customButtons_->moveBy(across, 1);
    palette->customButtons_->moveBy(across, 2);
    const ScreenPoint change(event.horizontalChange, event.verticalChange);
    palette->pageHolder_->grow(change);
    if (palette->page_)
        palette->page_->resizeControls(change);
    return true;
}

bool ScheduleNotesPalette::CollapseHandler::handleAction(ActionEvent& event) {
    ScheduleNotesPalette* palette = of(event.getPanel());
    ScheduleNotesPalettePrefs* p = prefs();
    if (!palette || !p)
        return false;
    palette->toggleCollapse();
    // Read after the toggle, so that the new state is what gets saved.
    p->managedCollapsed = palette->isCollapsed();
    return true;
}

bool ScheduleNotesPalette::GeneralHandler::handleItem(ItemEvent& event) {
    ScheduleNotesPalette* palette = of(event.getPanel());
    if (!palette || !findProjectSchedules())
        return false;
    const std::uint16_t chosen = palette->toolbar_->getSelected();
    Drawing* current = Host::instance().getCurrentDrawing();
    const ScheduleDatabase::Pair schedule = scheduleOf(current);
    // Outside a worksheet the manager opens without a given schedule, on a schedule's worksheet
    // with that one. On a worksheet that belongs to no schedule nothing is sent.
    if (chosen == 1) {
        if (!dynamic_cast<Worksheet*>(current)) {
            EditScheduleEvent manage;
            publishToAddon(manage);
        } else if (schedule.second) {
            EditScheduleEvent manage(schedule.first);
            publishToAddon(manage);
        }
    } else if (chosen == 2 && schedule.second) {
        auto one = std::make_shared<ScheduleList>();
        one->push_back(schedule);
        SchedulingEvent rebuild(one);
        publishToAddon(rebuild);
    } else if (chosen == 3) {
        Event send(EventType(kCategory, kind::NotesToModel));
        publishToAddon(send);
    }
    // Lets go of the button, so the toolbar serves as push buttons rather than as a lasting
    // choice.
    palette->toolbar_->check(true, 0);
    return true;
}

bool ScheduleNotesPalette::CustomHandler::handleItem(ItemEvent& event) {
    ScheduleNotesPalette* palette = of(event.getPanel());
    if (!palette)
        return false;
    const std::uint16_t chosen = palette->customButtons_->getSelected();
    if (chosen == 1) {
        // The null link makes this act on the whole selection. descriptions_ is passed along
        // because showCustomNotes judges from it whether the texts differ.
        palette->applyNotesAction(palette->working_, PickUpCustomNote, nullptr, nullptr, &palette->descriptions_);
        palette->showCustomNotes();
    } else if (chosen == 2) {
        palette->applyNotesAction(palette->working_, InjectCustomNote, nullptr, nullptr, nullptr);
    }
    palette->customButtons_->check(true, 0);
    return true;
}

bool ScheduleNotesPalette::CustomNoteChange::handleItem(ItemEvent& event) {
    ScheduleNotesPalette* palette = of(event.getPanel());
    if (!palette)
        return false;
    // working_ follows the field in both modes, but only live edit writes on to the element.
    // Without a valid live element the action finds no target and stores nothing.
    palette->working_.setDescription(palette->customNotes_->getItemText());
    if (palette->isLiveEdit())
        palette->applyNotesAction(palette->working_, InjectCustomNote, &palette->liveElement_, nullptr, nullptr);
    return true;
}

bool ScheduleNotesPalette::CustomNoteKeyChange::handleKey(KeyEvent& event) {
    ScheduleNotesPalette* palette = of(event.getPanel());
    // Typing makes the text worth injecting, even when the elements' texts did not differ and
    // showCustomNotes had disabled the button.
    if (palette && !palette->isLiveEdit())
        palette->customButtons_->enable(true, 2);
    return false;
}

bool ScheduleNotesPalette::LiveEdit::handleItem(ItemEvent& event) {
    ScheduleNotesPalette* palette = of(event.getPanel());
    ScheduleNotesPalettePrefs* p = prefs();
    if (!palette || !p)
        return false;
    // Differences found by an earlier pick-up no longer apply; they go before the reload, which
    // would otherwise still show the text as mixed.
    palette->descriptions_.clear();
    const bool on = palette->liveEditBox_->isSelected(0);
    if (on) {
        palette->loadLiveElement();
    } else {
        // The live element's notes are dropped on leaving live edit, since onElementCreated would
        // otherwise give them to new elements.
        palette->working_.clear();
        palette->reload();
    }
    palette->applyLiveEditLayout(on);
    p->liveEdit = on;
    return true;
}

} // namespace joinery
