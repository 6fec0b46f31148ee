/*
 * Drives the audit of placed keynote labels from a dialog: a scan of the chosen drawings yields an
 * AuditResult, a filter narrows it, and a tree shows it by keynote, view and problem. start and
 * refresh run the scan and keep its result, while applyFilter only rebuilds the tree from that
 * kept result, so typing in the text field costs no new audit. AuditTree keeps a map from host
 * tree item ids to AuditItem records, through which zoom, repairItem and the button states find
 * the labels behind a selection. Repairs rewrite labels one by one and queue those left without a
 * visible key, and deleteEmptyLabels works that queue off afterwards. The control pointers are set
 * in onOpen and nulled in onClosed, so methods test tree_ before they touch the controls.
 */
#include "exchange/AuditorPalette.h"

#include "data/AttributeNotes.h"
#include "data/ElementKeynotes.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynotesLabel.h"
#include "data/LabelAttachment.h"
#include "interface/KeynotesPalette.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "elements/Element.h"
#include "interface/Image.h"
#include "interface/InterfaceEvent.h"
#include "interface/ItemReceiver.h"
#include "model/EditManager.h"
#include "model/Project.h"
#include "model/Storey.h"
#include "model/Views.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <memory>
#include <string>

using namespace kestrova;

namespace keynotes {

namespace {

// Item numbers of the dialog. The gap at 9 and 10 belongs to Repair and Replace, whose numbers
// come from LabelUpdateTransaction because update passes the pressed button's number on to it.
constexpr std::int16_t kIconItem = 1, kTextItem = 2, kShowItem = 3, kProblemItem = 4, kInItem = 5, kScopeItem = 6,
                       kTreeItem = 7, kZoomItem = 8, kRefreshItem = 11;
constexpr int kSearchIcon = 32517;
constexpr std::int32_t kClientSize = 2;
constexpr std::int16_t kMenuFont = 4;
constexpr int kProblemTexts = 32532, kScopeTexts = 32533;
constexpr int kKeynoteTexts = 32521, kStoreyText = 27, kOrphanedText = 39;
constexpr int kFrameworkTexts = 32703, kUntitledText = 16;
// The button row: four buttons 70 wide, 4 apart.
constexpr std::int16_t kButtonRowWidth = 292, kButtonStep = 74;

String resourceText(int list, int item) {
    return Host::instance().getResourceString(list, item);
}

String decimal(long long value) {
    return String(std::to_string(value).c_str());
}

// Compares the guid alone, so a key counts as held whatever its hidden and attribute flags are.
bool holdsGuid(const KeynoteList& keys, const Guid& guid) {
    return std::any_of(keys.begin(), keys.end(), [&](const TaggedIndex& key) { return key.getGuid() == guid; });
}

// Only text is lowered here. The part must already be lower case, which applyFilter sees to when
// it reads the text field.
bool contains(const String& text, const String& part) {
    return text.toLower().find(part) >= 0;
}

// The name the tree's root shows: the project's, else its file's, else "Untitled".
String projectTitle(Project& project) {
    String name = project.getName();
    // The file is asked only when the project has no name. The unique_ptr takes ownership of the
    // returned file object and frees it at once.
    if (name.isEmpty())
        if (const std::unique_ptr<DataFile> file(project.getProjectFile()); file)
            name = file->getName();
    return name.isEmpty() ? resourceText(kFrameworkTexts, kUntitledText) : name;
}

// The text of a view item: "Floor Plan : 0. Story[2]", "Section : S1[1]".
String viewText(Drawing& drawing, const AuditData& data, std::size_t count) {
    String text = drawing.getTypeName();
    text += " : ";
    if (const auto* plan = dynamic_cast<const Plan*>(&drawing)) {
        // A storey that the plan does not have adds nothing, so the text is then the type name,
        // the colon and the count. A storey without a name still shows its index, followed by the
        // generic storey text.
        if (const Storey* storey = plan->getStorey(data.storeyIndex)) {
            text += decimal(data.storeyIndex);
            text += ". ";
            const String name = storey->getName();
            text += name.isEmpty() ? resourceText(kKeynoteTexts, kStoreyText) : name;
        }
    } else {
        text += drawing.getText1();
    }
    text += "[";
    text += decimal(static_cast<long long>(count));
    text += "]";
    return text;
}

// Changes the label's keys as the repair of the problem does; key is the tree item's keynote.
void repairKeys(KeynoteList& keys, std::int32_t problem, const TaggedIndex& key, const TaggedIndex& replacement,
                KeynotesLabel& label, Drawing& drawing) {
    // The two list-wide repairs drop every missing key of the label, not just the key of the tree
    // item; the replacement is then added only if one was chosen.
    switch (problem) {
    case problemDeleted:
    case problemOrphaned:
        keys.removeMissing();
        if (replacement.isValid())
            keys.push_back(replacement);
        break;
    case problemMissing:
        // Only the guid is taken from the tree item's key; both flags are set afresh for the key
        // that goes into the label.
        keys.push_back(TaggedIndex(key.getGuid(), false, true));
        break;
    case problemRedundant: {
        // Collects the keynotes that the labelled element's attributes carry now. Without a notes
        // database or a target element the list stays empty, and then every hidden attribute key
        // of the label counts as redundant.
        KeynoteList attributeKeys;
        const LabelTarget target = findLabelTarget(label, &drawing);
        if (const AttributeNotesDatabase* notes = findProjectAttributeNotes(); notes && target.getElement())
            notes->collectNotes(*target.getElement(), attributeKeys);
        // The keys to drop are gathered in a second list first, because removing them inside the
        // loop would change the list being walked.
        KeynoteList removed(false);
        removed.push_back(key);
        for (const TaggedIndex& held : keys)
            if (held.isAttribute() && held.isHidden() && !holdsGuid(attributeKeys, held.getGuid()))
                removed.push_back(held);
        keys.remove(removed, false);
        break;
    }
    default: // a view item or Changed: only a replacement re-points the key
        if (!replacement.isValid())
            break;
        // The replacement goes in only if a key was really taken out and its guid is not held yet.
        // With keys A and B, key A and replacement B, A is erased and B is not added again, so the
        // label ends with B once. Attribute keys of the same guid stay, as they follow the
        // element's attributes and not a user's choice.
        if (std::erase_if(
                keys, [&](const TaggedIndex& held) { return held.getGuid() == key.getGuid() && !held.isAttribute(); }) >
                0 &&
            !holdsGuid(keys, replacement.getGuid()))
            keys.push_back(replacement);
        break;
    }
}

// Gives null when the event's panel is not this palette, so each handler tests the result before
// using it.
AuditorPalette* paletteOf(InterfaceEvent& event) {
    return dynamic_cast<AuditorPalette*>(event.getPanel());
}

void replyZero(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
}

} // namespace

// ---- AuditFilter ----

bool AuditFilter::matches(const Keynote& keynote) const {
    if (text.isEmpty())
        return true;
    return contains(keynote.getName(), text) || contains(keynote.getCasedDescription(), text) ||
           contains(keynote.getCasedTitle(), text);
}

bool AuditFilter::accepts(std::int32_t problem) const {
    if (problemFilter == 0)
        return true;
    // Values from 2 on stand for the problem one below them: filter 3 accepts problem 2 alone. The
    // value -1 of a menu without a selection maps to -2 and so is no shortcut for everything.
    if (problemFilter == 1)
        return problem != problemNone;
    return problem == problemFilter - 1;
}

void describeProblem(std::int32_t problem, String& text, Colour& colour) {
    // The offset of 2 keeps these texts in step with the filter menu: problem p has menu value p +
    // 1, and fillFrom puts value v at list item v + 1, which gives p + 2. A number outside the
    // range gets an empty text and, below, the default colour.
    text =
        problem >= problemDeleted && problem <= problemOrphaned ? resourceText(kProblemTexts, problem + 2) : String();
    switch (problem) {
    case problemDeleted:
        colour = Colour(1.0, 0.0, 0.0, 1.0);
        break;
    case problemChanged:
        colour = Colour(1.0, 0.66, 0.0, 1.0);
        break;
    case problemMissing:
        colour = Colour(0.0, 0.0, 1.0, 1.0);
        break;
    case problemRedundant:
        colour = Colour(0.49, 0.5, 0.49, 1.0);
        break;
    case problemOrphaned:
        colour = Colour(1.0, 0.0, 1.0, 1.0);
        break;
    default:
        colour = Colour();
        break;
    }
}

// ---- the menus ----

std::int32_t ValueMenu::selectedValue() const {
    const std::int16_t index = selectedIndex();
    return index < 0 ? -1 : std::int32_t(getUserData(index));
}

void ValueMenu::selectValue(std::int32_t value) {
    for (std::int16_t i = 0; i < getCount(); ++i)
        if (std::int32_t(getUserData(i)) == value) {
            select(true, i);
            return;
        }
}

// Each entry's value equals its position, since entries are appended from 0 upwards: with first 1
// and count 7, value 0 shows list item 1 and value 6 shows item 7. The selection comes last
// because selectValue looks through the entries just added.
void ValueMenu::fillFrom(int list, int first, std::int32_t count, std::int32_t value) {
    if (getCount() > 0)
        deleteItems(0, getCount());
    for (std::int32_t v = 0; v < count; ++v)
        appendItem(resourceText(list, first + v), 0, std::uint64_t(v));
    setFont(kMenuFont);
    selectValue(value);
}

void ProblemFilterMenu::fill(std::int32_t value) {
    fillFrom(kProblemTexts, 1, 7, value);
}

void SourceMenu::fill(std::int32_t value) {
    fillFrom(kScopeTexts, 1, kScopeCount, value);
}

// ---- AuditTree ----

void AuditTree::fill(const AuditResult& result, const AuditFilter& filter) {
    // Without a database or a project the method returns before clearing, so the tree keeps what
    // it showed before.
    const KeynoteDatabase* keynotes = findProjectKeynotes();
    Project* project = Host::instance().getProject();
    if (!keynotes || !project)
        return;
    // Drawing is off while the tree is rebuilt. Each way out below this line must turn it on
    // again, including the early one for a missing root.
    enableDraw(false);
    clear();
    // The records are keyed by host tree item ids, so they must go together with the nodes; a
    // record left over could be found under an id that the host gives out again.
    items_.clear();
    Node* root = getRoot();
    if (!root) {
        enableDraw(true);
        return;
    }
    root->setText(projectTitle(*project));
    int orphans = 0;
    for (const auto& [key, list] : result) {
        if (list.empty())
            continue;
        // A key without a record is an orphan. It has no name or description to search, so the
        // text filter does not apply to it and it goes on to the problem filter.
        const auto record = keynotes->findRecord(key, false);
        if (record && !filter.matches(*record))
            continue;
        iterator keynoteItem = root->appendChild();
        if (keynoteItem.atEnd())
            continue;
        String text;
        if (record) {
            text = record->getFullName();
        } else {
            text = resourceText(kKeynoteTexts, kOrphanedText);
            // Orphans share one text, so a counter tells them apart: the first has none, the
            // second gets 1, the third 2, each padded with a zero on the left.
            if (orphans > 0) {
                String counter = decimal(orphans);
                counter.padLeft(2, String("0"));
                text += counter;
            }
            ++orphans;
        }
        keynoteItem->setText(text);
        // Remembers the id of every item made for this keynote, so that all their records can be
        // dropped if the keynote turns out to be filtered away.
        std::vector<std::int32_t> added{keynoteItem->getTreeItem()};
        items_[keynoteItem->getTreeItem()] = AuditItem{nullptr, key, 0};

        // The result is const and is used again by later refills, so a copy is sorted. The stable
        // sort keeps the scan's order among views that compare equal.
        AuditDataList sorted(list);
        std::stable_sort(sorted.begin(), sorted.end(), &AuditData::precedes);
        bool accepted = false;
        for (const boost::shared_ptr<AuditData>& data : sorted) {
            // A view that the project no longer finds is left out, together with its labels.
            Drawing* drawing = data ? project->getDrawing(data->view) : nullptr;
            if (!drawing)
                continue;
            iterator viewItem = keynoteItem->appendChild();
            if (viewItem.atEnd())
                continue;
            std::size_t count = 0;
            for (const auto& [problem, labels] : data->labels) {
                count += labels.size();
                // Acceptance is noted before labels without a problem are skipped, so under filter
                // 0 a keynote with nothing wrong still stays in the tree.
                accepted = accepted || filter.accepts(problem);
                if (problem == problemNone)
                    continue;
                iterator problemItem = viewItem->appendChild();
                if (problemItem.atEnd())
                    continue;
                String problemText;
                Colour colour;
                describeProblem(problem, problemText, colour);
                problemText += " [";
                problemText += decimal(static_cast<long long>(labels.size()));
                problemText += "]";
                problemItem->setText(problemText);
                problemItem->setColour(colour);
                // The problem item shares the AuditData of its view item; the problem number alone
                // tells which of its label lists the item means.
                items_[problemItem->getTreeItem()] = AuditItem{data, key, problem};
                added.push_back(problemItem->getTreeItem());
            }
            // The text can be set only now because the count covers all labels of the view. With 3
            // labels in order and 2 missing, the view shows [5] and its one problem item shows
            // [2].
            viewItem->setText(viewText(*drawing, *data, count));
            items_[viewItem->getTreeItem()] = AuditItem{data, key, 0};
            added.push_back(viewItem->getTreeItem());
        }
        // The problem filter decides on whole keynotes: a single accepted label keeps all its
        // views and problems, including problems the filter does not name. A keynote left without
        // views was never accepted and goes too.
        if (!accepted) {
            erase(iteratorAt(keynoteItem->getTreeItem()));
            for (const std::int32_t id : added)
                items_.erase(id);
        }
    }
    expandAll(iteratorAt(root->getTreeItem()));
    enableDraw(true);
}

const AuditItem* AuditTree::findItem(std::int32_t treeItem) const {
    const auto found = items_.find(treeItem);
    return found == items_.end() ? nullptr : &found->second;
}

void AuditTree::getItemData(std::int32_t treeItem, boost::shared_ptr<AuditData>& data, std::int32_t& problem) const {
    const AuditItem* item = findItem(treeItem);
    data = item ? item->data : nullptr;
    problem = item ? item->problem : 0;
}

TaggedIndex AuditTree::getItemKey(std::int32_t treeItem) const {
    const AuditItem* item = findItem(treeItem);
    return item ? item->key : TaggedIndex();
}

std::int32_t AuditTree::firstSelected() const {
    const const_iterator first = begin(2);
    return first.atEnd() ? -1 : first->getTreeItem();
}

std::int32_t AuditTree::firstSelectedOrRoot() const {
    const std::int32_t selected = firstSelected();
    if (selected != -1)
        return selected;
    const Node* root = getRoot();
    return root ? root->getTreeItem() : -1;
}

bool AuditTree::isRoot(std::int32_t treeItem) const {
    const Node* root = getRoot();
    return root && root->getTreeItem() == treeItem;
}

bool AuditTree::isViewSelected() const {
    const AuditItem* item = findItem(firstSelected());
    // View and problem items carry data while keynote items do not. The root and an empty
    // selection have no record, so they give false here and in isKeynoteSelected.
    return item && item->data;
}

bool AuditTree::isKeynoteSelected() const {
    const AuditItem* item = findItem(firstSelected());
    return item && !item->data && item->key.isValid();
}

// ---- AuditorPalette ----

AuditorPalette::AuditorPalette()
    : Dialog(DialogId, false, true, false), selectionChange_(*this), filter_(boost::make_shared<AuditFilter>()),
      result_(makeAuditResult()) {}

AuditorPalette::~AuditorPalette() {
    // Covers a palette destroyed while it is still open. selectionChange_ is a member, so the
    // add-on must let go of its address before the object ends.
    if (followsSelection_)
        if (Addon* addon = Host::instance().addon)
            addon->unsubscribe(&selectionChange_);
}

void AuditorPalette::onOpen() {
    setMinSize(ScreenPoint(kWidth, kHeight, kClientSize), kClientSize);
    icon_ = new Icon(ControlLink(kIconItem, this));
    text_ = new EditText(ControlLink(kTextItem, this));
    showCaption_ = new StaticText(ControlLink(kShowItem, this));
    problems_ = new ProblemFilterMenu(ControlLink(kProblemItem, this));
    inCaption_ = new StaticText(ControlLink(kInItem, this));
    scopes_ = new SourceMenu(ControlLink(kScopeItem, this));
    tree_ = new AuditTree(ControlLink(kTreeItem, this));
    zoom_ = new Button(ControlLink(kZoomItem, this));
    repair_ = new Button(ControlLink(LabelUpdateTransaction::kRepairItem, this));
    replace_ = new Button(ControlLink(LabelUpdateTransaction::kReplaceItem, this));
    refresh_ = new Button(ControlLink(kRefreshItem, this));
    icon_->setImage(Image(kSearchIcon));

    if (Addon* addon = Host::instance().addon) {
        addon->subscribe(&selectionChange_);
        selectionChange_.initialize(); // the host's selection callback, once per life of the add-on
        followsSelection_ = true;
    }
    // The text field and the problem menu share one handler. The source menu has no subscriber, so
    // a newly chosen scope takes effect at the next refresh.
    text_->subscribe(&filterChange_);
    problems_->subscribe(&filterChange_);
    tree_->subscribe(&treeSelectionChange_);
    zoom_->subscribe(&zoomHandler_);
    repair_->subscribe(&updateHandler_);
    replace_->subscribe(&updateHandler_);
    refresh_->subscribe(&refreshHandler_);
    subscribe(&resizeDialog_);
    // A change of zero moves and grows nothing but puts the four buttons at their places in the
    // row.
    layout(0, 0);
}

void AuditorPalette::onClosed() {
    if (Addon* addon = Host::instance().addon)
        addon->unsubscribe(&selectionChange_);
    // Tells the destructor that the subscription has already ended.
    followsSelection_ = false;
    icon_ = nullptr;
    text_ = nullptr;
    showCaption_ = inCaption_ = nullptr;
    problems_ = nullptr;
    scopes_ = nullptr;
    tree_ = nullptr;
    zoom_ = repair_ = replace_ = refresh_ = nullptr;
}

void AuditorPalette::layout(std::int16_t dx, std::int16_t dy) {
    if (!tree_ || !zoom_)
        return;
    tree_->grow(ScreenPoint(dx, dy));
    text_->grow(ScreenPoint(dx, 0));
    icon_->moveBy(ScreenPoint(dx, 0));
    // Recomputed from the current width at each resize, so rounding never adds up. A client width
    // of 323 gives (323 - 292) / 2 = 15, and the buttons start at 15, 89, 163 and 237.
    const std::int16_t x0 = std::int16_t((getSize(kClientSize).x - kButtonRowWidth) / 2);
    // Read before the loop moves the zoom button, whose old top edge serves as the reference for
    // the whole row.
    const std::int16_t y = std::int16_t(zoom_->getRect(0).topLeft.y + dy);
    Button* buttons[] = {zoom_, repair_, replace_, refresh_};
    for (int i = 0; i < 4; ++i)
        buttons[i]->setPosition(ScreenPoint(std::int16_t(x0 + i * kButtonStep), y));
}

void AuditorPalette::start(std::int32_t scope, std::int32_t problemFilter) {
    if (!tree_)
        return;
    tree_->clear();
    scopes_->fill(scope);
    problems_->fill(problemFilter);
    // A fresh object replaces the old filter, so a caller that kept the pointer from getFilter
    // goes on holding the earlier one.
    filter_ = boost::make_shared<AuditFilter>();
    filter_->scope = scope;
    filter_->problemFilter = problemFilter;
    // Must come after the menus are filled and before the audit. If Selected Elements was asked
    // for without a selection, it switches the menu to the current drawing, and refresh then reads
    // the scope from the menu.
    updateControls();
    refresh();
}

// Needs an open project, which refresh checks beforehand, since the cases that list drawings use
// it directly.
void AuditorPalette::scopeDrawings(std::int32_t scope, std::vector<Drawing*>& drawings, std::int32_t& filterBits,
                                   bool& selectionOnly) const {
    Host& host = Host::instance();
    Project* project = host.getProject();
    filterBits = 0;
    selectionOnly = false;
    auto all = [&](int count, auto at) {
        for (int i = 0; i < count; ++i)
            drawings.push_back(at(i));
    };
    switch (scope) {
    case scopeEntireProject:
        // The whole project is passed as filter bits of -1 with an empty drawing list, which is
        // why refresh tests for this value as well as for an empty list.
        filterBits = -1;
        break;
    case scopeCurrentDrawing:
        filterBits = 4;
        drawings.push_back(host.getWindowDrawing());
        break;
    case scopeSelectedElements:
        selectionOnly = true;
        drawings.push_back(host.getWindowDrawing());
        break;
    case scope3DDocuments:
        all(project->getDocument3DCount(), [&](int i) { return project->getDocument3DAt(i); });
        break;
    case scopeDetails:
        all(project->getDetailCount(), [&](int i) { return project->getDetailAt(i); });
        break;
    case scopeElevations:
        all(project->getElevationCount(), [&](int i) { return project->getElevationAt(i); });
        break;
    case scopeFloorPlans:
        drawings.push_back(host.getPlan());
        break;
    case scopeInteriorElevations:
        all(project->getInteriorElevationCount(), [&](int i) { return project->getInteriorElevationAt(i); });
        break;
    case scopeSections:
        all(project->getSectionCount(), [&](int i) { return project->getSectionAt(i); });
        break;
    case scopeWorksheets:
        all(project->getWorksheetCount(), [&](int i) { return project->getWorksheetAt(i); });
        break;
    // An unknown scope, such as the -1 of a menu without a selection, gives no drawings, so
    // refresh scans nothing and shows an empty tree.
    default:
        break;
    }
}

void AuditorPalette::refresh() {
    Host& host = Host::instance();
    if (!host.getProject())
        return;
    // Both are noted before the scan, because they are what gets activated again once the scan and
    // the tree are done.
    Drawing* current = host.getCurrentDrawing();
    Drawing* front = host.getWindowDrawing();
    // Starts from an empty result, so a scope without drawings does not leave the previous audit
    // on show.
    result_ = makeAuditResult();
    if (scopes_)
        filter_->scope = scopes_->selectedValue();
    std::vector<Drawing*> drawings;
    std::int32_t filterBits = 0;
    bool selectionOnly = false;
    scopeDrawings(filter_->scope, drawings, filterBits, selectionOnly);
    if (filterBits == -1 || !drawings.empty())
        scanDrawings(drawings, result_, filterBits, selectionOnly);
    applyFilter();
    if (current)
        host.activateDrawing(current);
    if (front)
        host.activateDatabase(front);
}

void AuditorPalette::applyFilter() {
    if (!tree_)
        return;
    filter_->text = text_->getItemText().toLower();
    filter_->problemFilter = problems_->selectedValue();
    tree_->fill(result_, *filter_);
    tree_->redraw();
}

void AuditorPalette::updateControls() {
    Drawing* front = Host::instance().getWindowDrawing();
    if (!front || !tree_)
        return;
    const ElementLinkList* selection = front->getSelection();
    const bool selected = selection && !selection->empty();
    scopes_->enable(selected, scopeSelectedElements);
    // The entry has just been disabled, so the choice may not rest on it. Only the menu changes
    // here; the tree shows the last audit until the next refresh.
    if (!selected && scopes_->selectedValue() == scopeSelectedElements)
        scopes_->selectValue(scopeCurrentDrawing);
    zoom_->enable(tree_->isViewSelected());
    replace_->enable(tree_->isKeynoteSelected());
}

void AuditorPalette::zoom() {
    if (!tree_)
        return;
    boost::shared_ptr<AuditData> data;
    std::int32_t problem = 0;
    tree_->getItemData(tree_->firstSelected(), data, problem);
    if (!data)
        return;
    ElementLinkList links;
    // A view item has no problem of its own and takes the labels of every kind, while a problem
    // item takes just its own list.
    for (const auto& [kind, list] : data->labels)
        if (problem == problemNone || kind == problem)
            links.appendCopies(list);
    Host& host = Host::instance();
    Project* project = host.getProject();
    // The drawing is looked up only if there are labels to show, so an empty list leaves the
    // user's window and selection alone.
    Drawing* drawing = project && !links.empty() ? project->getDrawing(data->view) : nullptr;
    if (!drawing)
        return;
    host.activateDatabase(drawing);
    // A stored index of -1 names no storey. For a plan, the storey is switched before the
    // selection is set.
    if (auto* plan = dynamic_cast<Plan*>(drawing); plan && data->storeyIndex != -1)
        if (const Storey* storey = plan->getStorey(data->storeyIndex))
            plan->setCurrentStorey(*storey, false);
    drawing->setSelection(links);
    drawing->sendDoom();
}

void AuditorPalette::update(std::int16_t buttonItem) {
    LabelUpdateTransaction transaction(*this, buttonItem);
    Host::instance().runTransaction(transaction);
    if (KeynotesPalette* palette = findKeynotesPalette(); palette && palette->isOpen())
        palette->refreshTree(TaggedIndex());
}

void AuditorPalette::repairItem(std::int32_t treeItem, EditManager& editManager, TaggedIndex replacement) {
    if (!tree_ || treeItem == -1)
        return;
    // The flags are cleared on this method's own copy, so the labels receive a visible key that
    // does not come from an attribute.
    replacement.setHidden(false);
    replacement.setAttribute(false);
    boost::shared_ptr<AuditData> data;
    std::int32_t problem = 0;
    tree_->getItemData(treeItem, data, problem);
    const TaggedIndex key = tree_->getItemKey(treeItem);
    Project* project = Host::instance().getProject();
    // A view item has no problem, so its labels in order are touched only when there is a
    // replacement. For a view with 3 labels in order and 2 missing, a plain repair changes the 2
    // through the problem item; with a replacement the view item handles the 3 as well.
    if (data && key.isValid() && (problem != problemNone || replacement.isValid()) && project)
        if (Drawing* drawing = project->getDrawing(data->view)) {
            const auto found = data->labels.find(problem);
            const ElementLinkList links = found == data->labels.end() ? ElementLinkList() : found->second;
            for (const ElementLink* link : links) {
                const std::unique_ptr<Element> element(link ? drawing->getElement(*link) : nullptr);
                auto* label = dynamic_cast<KeynotesLabel*>(element.get());
                LabelAttachment attachment;
                if (!label || !LabelAttachment::read(attachment, *label))
                    continue;
                KeynoteList& keys = attachment.getKeys();
                repairKeys(keys, problem, key, replacement, *label, *drawing);
                // The label is only queued here and still written below, because deleteEmptyLabels
                // reads the stored keys again before it deletes. The queue takes a clone of the
                // link since the label object ends with this pass of the loop.
                if (keys.empty() || !keys.hasVisible())
                    deleteQueue_.push_back(label->getLink().clone());
                // Each write may fail on its own; the repair goes on with the next label.
                editManager.makeEditable(*label, true, true, false);
                // The changed keys go into the label first, and only storeElement then puts the
                // label back into the drawing, so it has to come last.
                attachment.store(*label);
                attachment.writeToLabel(*label);
                drawing->storeElement(*label, false, true);
            }
        }
    // Keynote items and the root have no data of their own and work only through this descent. The
    // ids are gathered first, so no tree iterator is held while the children are repaired.
    std::vector<std::int32_t> children;
    const TreeViewControl::iterator item = tree_->iteratorAt(treeItem, 1);
    if (!item.atEnd())
        for (TreeViewControl::iterator child = item->firstChild(); !child.atEnd(); ++child)
            children.push_back(child->getTreeItem());
    for (const std::int32_t child : children)
        repairItem(child, editManager, replacement);
}

void AuditorPalette::deleteEmptyLabels(EditManager& editManager) {
    for (const ElementLink* link : deleteQueue_) {
        Drawing* drawing = link ? link->getDrawing() : nullptr;
        const std::unique_ptr<Element> element(drawing ? drawing->getElement(*link) : nullptr);
        auto* label = dynamic_cast<KeynotesLabel*>(element.get());
        if (!label)
            continue;
        LabelAttachment attachment;
        LabelAttachment::read(attachment, *label);
        // Tested again because a later step of the same repair may have given a queued label a
        // visible key; such a label is kept.
        if (attachment.getKeys().empty() || !attachment.getKeys().hasVisible()) {
            editManager.makeEditable(*label, true, true, false);
            drawing->deleteElement(label->getLink());
        }
    }
    // Emptied after the loop, as the loop still reads the links that the queue owns.
    clearDeleteQueue();
}

// ---- the subscribers ----

bool AuditorPalette::ResizeDialog::handleResize(ResizeEvent& event) {
    AuditorPalette* palette = paletteOf(event);
    // Other event codes and changes of zero are left unhandled, so the layout runs only when the
    // size differs.
    if (!palette || event.code != 1 || (event.horizontalChange == 0 && event.verticalChange == 0))
        return false;
    palette->layout(event.horizontalChange, event.verticalChange);
    return true;
}

bool AuditorPalette::ZoomHandler::handleAction(ActionEvent& event) {
    replyZero(event);
    if (AuditorPalette* palette = paletteOf(event))
        palette->zoom();
    return true;
}

bool AuditorPalette::UpdateHandler::handleAction(ActionEvent& event) {
    replyZero(event);
    if (AuditorPalette* palette = paletteOf(event))
        palette->update(std::int16_t(event.getItemId()));
    return true;
}

bool AuditorPalette::RefreshHandler::handleAction(ActionEvent& event) {
    replyZero(event);
    if (AuditorPalette* palette = paletteOf(event))
        palette->refresh();
    return true;
}

bool AuditorPalette::FilterChange::handleItem(ItemEvent& event) {
    if (AuditorPalette* palette = paletteOf(event))
        palette->applyFilter();
    return true;
}

bool AuditorPalette::TreeSelectionChange::handleItem(ItemEvent& event) {
    if (AuditorPalette* palette = paletteOf(event))
        palette->updateControls();
    return true;
}

bool AuditorPalette::SelectionChange::handleSelection(SelectionEvent&) {
    // The event comes from the host's drawing and not from a control of this dialog, so the
    // palette is reached through the stored reference instead of paletteOf.
    palette_.updateControls();
    return false;
}

} // namespace keynotes
