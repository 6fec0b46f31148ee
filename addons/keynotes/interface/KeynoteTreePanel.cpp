/*
 * Turns the selection, search text and drops of one tree view into edits of the databases the
 * surrounding dialog lends out. An edit keeps a fixed order: saveExpansion reads the open items
 * while the old view still stands, the records change, rebuildTree builds the dialog's tree from
 * them, the view is filled from that tree, and the dialog is told. Keys name a keynote across a
 * rebuild; vertices are positions in the present tree and are looked up afresh. The search text
 * reaches the view through a filter object that panel and view share.
 */
#include "interface/KeynoteTreePanel.h"

#include "data/KeynoteEvents.h"
#include "data/KeynoteText.h"
#include "exchange/KeynoteChangesDialog.h"
#include "interface/KeynoteTreeFilter.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "interface/Alert.h"
#include "interface/ItemReceiver.h"

#include <algorithm>
#include <map>

namespace keynotes {

using namespace kestrova;

namespace {

// The confirmations' texts.
constexpr int kTitleList = 32520;
constexpr int kDeleteSpecificationsTitle = 24; // "Delete Specifications"
constexpr int kQuestionList = 32522;
constexpr int kDeleteSpecificationsText = 5;
constexpr int kDeleteKeynotesText = 6;
constexpr int kDeleteButton = 51; // in the keynote texts: "Delete"

// The host's place of a drop relative to the item under the pointer: before, on, after it. 0 (no place
// given) counts as on it.
constexpr std::int16_t kDropOnItem = 2;

String resourceText(int list, int item) {
    return Host::instance().getResourceString(list, item);
}

// Compares whole keys in a linear search. It keeps the lists of updateFromSources free of
// duplicates and tests the ancestor chain in dropOn.
bool containsGuid(const std::vector<TaggedIndex>& keys, const TaggedIndex& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The number of keynotes above key in the database.
std::size_t depthOf(const KeynoteDatabase& database, const TaggedIndex& key) {
    // The path leaves out key itself: a specification root gives 0, a keynote directly below it 1,
    // and one below that 2. newKeynote and dropOn decide by this number what may be put where.
    CategoryPath path;
    database.getCategoryPath(key, path);
    return path.size();
}

} // namespace

// The text filter is made here, before any control, so that onOpen can hand it to the view.
KeynoteTreePanel::KeynoteTreePanel(std::int16_t resourceId)
    : TabPanel(resourceId), searchFilter_(std::make_shared<UserDataStringFilter>()) {}

KeynoteTreePanel::~KeynoteTreePanel() {
    // Gives up the panel's share only; the filter object lives on for as long as another shared
    // pointer holds it.
    searchFilter_.reset();
}

void KeynoteTreePanel::onOpen() {
    view_ = new KeynoteTreeView(ControlLink(1, this), true);
    // Both filters must be in place before onOpened fills the view for the first time.
    view_->addFilter(std::make_shared<UserDataStatusFilter<KeynoteTree>>(nullptr, 1));
    view_->addFilter(std::make_shared<KeynoteTreeFilter>(searchFilter_));
    searchField_ = new EditText(ControlLink(2, this));
    searchIcon_ = new Icon(ControlLink(3, this));
    // The handlers are members of the panel because events reach them long after onOpen has
    // returned.
    searchField_->subscribe(&searchHandler_);
    view_->subscribe(&selectionHandler_);
    view_->subscribe(&dragHandler_);
    setFixPoint(1);
}

void KeynoteTreePanel::onOpened() {
    enableDragAndDrop();
    refresh(TaggedIndex());
}

// Null when the parent is another kind of dialog. Callers test the result first, which is what
// makes the operations do nothing there.
KeynoteTreeDialog* KeynoteTreePanel::findDialog() const {
    return dynamic_cast<KeynoteTreeDialog*>(getParent());
}

void KeynoteTreePanel::resize(std::int16_t dx, std::int16_t dy) {
    // The controls are null until onOpen has made them, so a resize before that leaves them out.
    if (view_)
        view_->grow(ScreenPoint(dx, dy));
    if (searchField_)
        searchField_->grow(ScreenPoint(dx, 0));
    if (searchIcon_)
        searchIcon_->moveBy(ScreenPoint(dx, 0));
}

void KeynoteTreePanel::refresh(const TaggedIndex& key) {
    KeynoteTreeDialog* dialog = findDialog();
    if (!dialog || !view_ || !dialog->getTree() || !dialog->getExternalFileDatabase())
        return;
    // The tree is shown as it stands: after a change of the database, rebuildTree has to come
    // first or the view shows the former keynotes. A null key asks for no selection.
    view_->fill(*dialog->getTree(), dialog->getExternalFileDatabase(), key, view_->end());
    // Read after the fill, since the selection is taken from the items the fill has just made.
    dialog->selectionChanged(getSelectedVertices());
    view_->redraw();
}

void KeynoteTreePanel::search() {
    KeynoteTreeDialog* dialog = findDialog();
    if (!dialog || !view_ || !dialog->getTree() || !dialog->getExternalFileDatabase())
        return;
    // The view's KeynoteTreeFilter was made with this same object, so setting its text is enough
    // for the next fill to apply it. The tree itself stays unchanged by a search.
    searchFilter_->setText(searchField_->getItemText());
    view_->fill(*dialog->getTree(), dialog->getExternalFileDatabase(), TaggedIndex(), view_->end());
    // The fill was given no key to select, so an empty selection is reported without walking the
    // items.
    dialog->selectionChanged({});
    view_->redraw();
}

std::vector<long> KeynoteTreePanel::getSelectedVertices() const {
    std::vector<long> vertices;
    KeynoteTreeDialog* dialog = findDialog();
    if (!dialog || !view_ || !dialog->getTree())
        return vertices;
    // Mode 2 walks the selected items, mode 0 in saveExpansion walks the shown ones whether
    // selected or not.
    for (auto item = view_->cbegin(2); !item.atEnd(); ++item) {
        const TaggedIndex key = view_->getKey(item);
        // A group item has no valid key and a key missing from the tree gives -1; both are left
        // out.
        const long vertex = key.isValid() ? dialog->getTree()->findVertex(key) : -1;
        if (vertex != -1)
            vertices.push_back(vertex);
    }
    return vertices;
}

std::vector<TaggedIndex> KeynoteTreePanel::getSelectedKeynotes() const {
    std::vector<TaggedIndex> keys;
    KeynoteTreeDialog* dialog = findDialog();
    if (!dialog || !view_ || !dialog->getTree())
        return keys;
    const KeynoteTree& tree = *dialog->getTree();
    for (auto item = view_->cbegin(2); !item.atEnd(); ++item) {
        const TaggedIndex key = view_->getKey(item);
        const long vertex = key.isValid() ? tree.findVertex(key) : -1;
        // Stricter than getSelectedVertices: a vertex without a keynote is left out too, so the
        // result can be used to look up records.
        if (vertex != -1 && tree.getRecord(vertex))
            keys.push_back(key);
    }
    return keys;
}

std::vector<TaggedIndex> KeynoteTreePanel::getSelectedSources() const {
    std::vector<TaggedIndex> keys;
    KeynoteTreeDialog* dialog = findDialog();
    if (!dialog || !view_ || !dialog->getTree())
        return keys;
    const KeynoteTree& tree = *dialog->getTree();
    for (auto item = view_->cbegin(2); !item.atEnd(); ++item) {
        const TaggedIndex key = view_->getKey(item);
        const long vertex = key.isValid() ? tree.findVertex(key) : -1;
        const KeynotePtr record = vertex != -1 ? tree.getRecord(vertex) : nullptr;
        if (record) {
            // A specification root is a masterspec keynote without a parent. Keynotes further down
            // in a specification are not sources and are passed over.
            if (record->getSource() == DatabaseSource::masterspec && record->getParent().isNull())
                keys.push_back(key);
        } else if (const auto group = view_->findGroup(item); group && group->kind == 2 && !group->guid.isNull()) {
            keys.push_back(TaggedIndex(group->guid));
        }
    }
    return keys;
}

void KeynoteTreePanel::saveExpansion() {
    KeynoteTreeDialog* dialog = findDialog();
    KeynoteDatabase* database = dialog ? dialog->getKeynoteDatabase() : nullptr;
    if (!database || !view_)
        return;
    // Has to run before the tree is rebuilt or the view refilled, as the states exist only in the
    // present items. The mark set here is what KeynoteTreeView::isExpandedAfterFill looks at when
    // it opens the new items.
    for (auto item = view_->cbegin(0); !item.atEnd(); ++item) {
        const TaggedIndex key = view_->getKey(item);
        if (key.isNull())
            continue;
        if (const auto record = database->findRecord(key, false))
            record->setMarked(item->isExpanded());
    }
    view_->saveGroupExpansion();
}

void KeynoteTreePanel::rebuildTree(KeynoteTreeDialog& dialog) {
    // Builds into the tree object the dialog already has, so the tree pointer that dropOn took
    // earlier still serves it after this call.
    if (KeynoteDatabase* database = dialog.getKeynoteDatabase(); database && dialog.getTree())
        dialog.getTree()->build(*database, DatabaseSource::defaultSource, true);
}

void KeynoteTreePanel::newKeynote() {
    KeynoteTreeDialog* dialog = findDialog();
    KeynoteDatabase* database = dialog ? dialog->getKeynoteDatabase() : nullptr;
    if (!database || !view_)
        return;
    saveExpansion();
    TaggedIndex parent, specification, templateKey;
    bool masterspec = false, linked = false;
    // Only the first selected item decides the place; a larger selection makes no difference.
    const auto first = view_->begin(2);
    const TaggedIndex key = view_->getKey(first);
    if (key.isValid()) {
        if (const auto record = database->findRecord(key, false)) {
            parent = record->getParent();
            masterspec = record->getSource() == DatabaseSource::masterspec;
            if (masterspec)
                specification = record->getSpecificationId();
            // A project keynote keeps masterspec and linked false, so the new keynote gets its
            // parent and, below, takes it as template.
            linked = record->getSource() == DatabaseSource::externalFile;
        }
    } else if (const auto group = view_->findGroup(first); group && group->kind == 1) {
        specification = TaggedIndex(group->guid);
        parent = specification;
        masterspec = true;
    }
    // Inside a specification the depth of the selection chooses the place. On the root (0) the new
    // keynote becomes its child; at depth 2 it becomes a child of the selected keynote; deeper,
    // say at 3, it becomes a sibling made from the selected one as template. At depth 1 it is a
    // sibling without a template.
    if (masterspec) {
        const std::size_t depth = depthOf(*database, key);
        if (depth == 0 && key.isValid()) {
            specification = key;
            parent = key;
        } else if (depth == 2) {
            parent = key;
        } else if (depth > 2) {
            templateKey = key;
        }
    } else if (linked) {
        // Nothing is added among the keynotes of a linked file: the new one gets no parent and no
        // template.
        parent = TaggedIndex();
    } else {
        templateKey = key;
    }

    // The template key may be null, for instance when nothing is selected.
    const TaggedIndex made = database->insertRecord(templateKey, String(), TaggedIndex());
    if (const auto record = made.isValid() ? database->findRecord(made, false) : nullptr) {
        record->setParent(parent);
        record->setSpecificationId(specification);
        if (masterspec) {
            record->setSource(DatabaseSource::masterspec);
            // Source, parent and specification are set before isRelocatedCustom is asked, so that
            // it sees the record in its final place. Depending on the answer the keynote goes
            // without a name or gets a unique one.
            record->setMasterspecCustom(true);
            if (record->isRelocatedCustom())
                record->setName(String());
            else
                database->makeNameUnique(record);
        }
    }
    rebuildTree(*dialog);
    // The new keynote can be selected only after the rebuild has given it a vertex.
    refresh(made);
    dialog->saveChanges();
}

bool KeynoteTreePanel::deleteSpecifications() {
    KeynoteTreeDialog* dialog = findDialog();
    KeynoteDatabase* database = dialog ? dialog->getKeynoteDatabase() : nullptr;
    DeletedDatabase* deleted = dialog ? dialog->getDeletedDatabase() : nullptr;
    ExternalFileDatabase* linkedFiles = dialog ? dialog->getExternalFileDatabase() : nullptr;
    // True means that the caller may go on, also when there was nothing to delete; deleteKeynotes
    // stops only at false, the user's refusal.
    if (!database || !deleted || !linkedFiles || !dialog->getTree())
        return true;
    const std::vector<TaggedIndex> sources = getSelectedSources();
    if (sources.empty())
        return true;
    ConfirmAlert confirm(resourceText(kTitleList, kDeleteSpecificationsTitle));
    if (confirm.ask(resourceText(kQuestionList, kDeleteSpecificationsText), keynoteText(kDeleteButton)) != 1)
        return false;

    // The keys are gathered first and purged afterwards, so the database is not changed while its
    // records are being selected.
    std::vector<TaggedIndex> doomed;
    const auto addAll = [&](DatabaseSource source, const TaggedIndex& specification) {
        const auto entries = database->selectRecords(source, specification, false);
        for (const auto& entry : *entries)
            doomed.push_back(entry.first);
    };
    for (const TaggedIndex& source : sources) {
        if (const auto record = database->findRecord(source, false)) {
            if (record->getSource() == DatabaseSource::masterspec && record->getParent().isNull()) {
                doomed.push_back(source);
                addAll(DatabaseSource::masterspec, source);
            }
        } else if (const auto file = linkedFiles->findRecord(source.getGuid(), false)) {
            addAll(DatabaseSource::externalFile, source);
            // The linked file's own record stays and is only marked as cut; its keynotes are
            // purged below.
            file->setCut(true);
        }
    }
    for (const TaggedIndex& key : doomed) {
        // A key can be listed twice, for instance a root added by itself and again by addAll. The
        // second time its record is gone and it is skipped.
        if (database->findRecord(key, false))
            deleted->purgeRecord(*database, key);
    }
    return true;
}

void KeynoteTreePanel::deleteKeynotes(bool ask) {
    KeynoteTreeDialog* dialog = findDialog();
    KeynoteDatabase* database = dialog ? dialog->getKeynoteDatabase() : nullptr;
    KeynoteTree* tree = dialog ? dialog->getTree() : nullptr;
    if (!database || !tree || !view_)
        return;
    saveExpansion();
    if (!deleteSpecifications())
        return;
    std::vector<long> vertices;
    // The tree is still the one from before deleteSpecifications. It may name keynotes purged a
    // moment ago, which the record lookup further down skips.
    for (auto item = view_->cbegin(2); !item.atEnd(); ++item) {
        const TaggedIndex key = view_->getKey(item);
        const long vertex = key.isValid() ? tree->findVertex(key) : -1;
        if (vertex != -1 && tree->getRecord(vertex))
            vertices.push_back(vertex);
    }
    if (!vertices.empty()) {
        if (ask && ConfirmAlert().ask(resourceText(kQuestionList, kDeleteKeynotesText)) != 1)
            return;
        // One visited list and one key list serve the calls for all vertices, so a selection
        // holding both a category and a keynote below it is gathered in one go.
        std::vector<long> visited;
        std::vector<TaggedIndex> keys;
        for (const long vertex : vertices)
            tree->collectSubtree(vertex, &visited, &keys);
        DeletedDatabase* deleted = dialog->getDeletedDatabase();
        for (const TaggedIndex& key : keys) {
            const auto record = database->findRecord(key, false);
            if (!record)
                continue;
            record->setCut(true);
            // A custom keynote of a specification stays in the database, marked as cut; the others
            // are purged, or simply removed when there is no deleted database.
            if (record->getSource() == DatabaseSource::masterspec && record->isMasterspecCustom())
                continue;
            if (deleted)
                deleted->purgeRecord(*database, key);
            else
                database->removeRecord(key);
        }
    }
    rebuildTree(*dialog);
    refresh(TaggedIndex());
    dialog->databaseChanged();
    dialog->saveChanges();
}

bool KeynoteTreePanel::dropOn(std::int32_t targetItem, std::int16_t relativePosition) {
    KeynoteTreeDialog* dialog = findDialog();
    KeynoteDatabase* database = dialog ? dialog->getKeynoteDatabase() : nullptr;
    KeynoteTree* tree = dialog ? dialog->getTree() : nullptr;
    if (!allowsDrag() || !database || !tree || !dialog->getExternalFileDatabase() || !view_)
        return true;

    // The key an item stands for: its keynote's, or a "Custom Vurovuza" group's specification.
    const auto keyOf = [this](const KeynoteTreeView::iterator& item) {
        TaggedIndex key = view_->getKey(item);
        if (key.isNull())
            if (const auto group = view_->findGroup(item); group && group->kind == 1)
                key = TaggedIndex(group->guid);
        return key;
    };
    const auto target = view_->iteratorAt(targetItem);
    // A drop past the last item has no target key. It leaves onto and parent null, which puts
    // project keynotes at the top level.
    const TaggedIndex onto = target.atEnd() ? TaggedIndex() : keyOf(target);
    const auto targetRecord = onto.isValid() ? database->findRecord(onto, false) : nullptr;
    // Linked files take no keynotes from a drop. This looks at the target, not at the new parent,
    // so a drop before or after a linked keynote is refused as well.
    if (targetRecord && targetRecord->getSource() == DatabaseSource::externalFile)
        return false;
    TaggedIndex parent = onto;
    // A drop before or after an item makes a sibling, so the target's parent item becomes the
    // parent. Beside a keynote in a custom group that item is the group, which keyOf turns into
    // the specification's key.
    if (relativePosition != 0 && relativePosition != kDropOnItem)
        parent = target.atEnd() ? TaggedIndex() : keyOf(target->getParent());

    bool intoSpecification = false, loseNames = false;
    TaggedIndex specification;
    if (targetRecord && targetRecord->getSource() == DatabaseSource::masterspec) {
        if (parent.isNull())
            return false;
        // Within a specification only two places are open: directly under the root (depth 0),
        // where names are made unique, and under a keynote at depth 2, where names are cleared. A
        // parent at depth 1 or 3 refuses the drop before anything has changed.
        const std::size_t depth = depthOf(*database, parent);
        if (depth == 0) {
            specification = parent;
        } else if (depth == 2) {
            specification = targetRecord->getSpecificationId();
            loseNames = true;
        } else {
            return false;
        }
        intoSpecification = true;
    }

    // The selected project keynotes, reduced to the topmost ones.
    std::vector<TaggedIndex> selected;
    for (const TaggedIndex& key : getSelectedKeynotes()) {
        const auto record = database->findRecord(key, false);
        if (record && record->getSource() == DatabaseSource::defaultSource)
            selected.push_back(key);
    }
    std::vector<TaggedIndex> moved;
    // A keynote whose category is selected too moves along with it; setting its parent as well
    // would flatten the branch.
    tree->collectTopmost(selected, moved);

    // Taken once before the moves and valid throughout them, because no keynote on the way from
    // the new parent to the root is moved by the loop.
    CategoryPath ancestors;
    database->getCategoryPath(parent, ancestors);
    // The keys from the new parent's vertex up to the root: a keynote among them would hang below itself.
    std::vector<TaggedIndex> chain;
    // The walk ends at the root, vertex 0, or at -1 when the parent has no vertex. The step count
    // ends it even if parents formed a ring.
    for (long vertex = parent.isValid() ? tree->findVertex(parent) : -1, steps = 0;
         vertex > 0 && steps < tree->getVertexCount(); vertex = tree->getParent(vertex), ++steps)
        chain.push_back(tree->getKey(vertex));

    for (const TaggedIndex& key : moved) {
        if (key == parent)
            continue;
        const auto record = database->findRecord(key, false);
        if (!record)
            continue;
        const String& name = record->getRecordName();
        // A keynote named like one above its new place stays where it is. The rest of the
        // selection still moves.
        if (std::any_of(ancestors.begin(), ancestors.end(), [&](const auto& a) { return a.first == name; }))
            continue;
        if (containsGuid(chain, key))
            continue;
        record->setParent(parent);
        if (intoSpecification) {
            record->setSource(DatabaseSource::masterspec);
            record->setSpecificationId(specification);
            record->setMasterspecCustom(true);
            if (loseNames)
                record->setName(String());
            else
                database->makeNameUnique(record);
        }
    }

    // The view still shows the old items here, so their states are read before the rebuild and
    // refill.
    saveExpansion();
    rebuildTree(*dialog);
    view_->fill(*tree, dialog->getExternalFileDatabase(), TaggedIndex(), view_->end());
    view_->redraw();
    // The fill can select by one key at most, so the dragged keynotes are selected again one by
    // one, including those that were not moved.
    for (const TaggedIndex& key : selected)
        view_->selectByGuid(key, TaggedIndex());
    dialog->databaseChanged();
    dialog->selectionChanged(getSelectedVertices());
    dialog->saveChanges();
    return true;
}

void KeynoteTreePanel::updateFromSources() {
    KeynoteTreeDialog* dialog = findDialog();
    KeynoteDatabase* database = dialog ? dialog->getKeynoteDatabase() : nullptr;
    ExternalFileDatabase* linkedFiles = dialog ? dialog->getExternalFileDatabase() : nullptr;
    if (!database || !linkedFiles || !view_)
        return;
    // A specification root may come from both lists; add keeps each key once per source.
    std::vector<TaggedIndex> chosen = getSelectedKeynotes();
    const std::vector<TaggedIndex> sources = getSelectedSources();
    chosen.insert(chosen.end(), sources.begin(), sources.end());

    // The keys to update by source: a specification's or a link's key once each.
    std::map<DatabaseSource, KeynoteList> bySource;
    const auto add = [&](DatabaseSource source, const TaggedIndex& key) {
        KeynoteList& keys = bySource[source];
        if (!containsGuid(keys, key))
            keys.push_back(key);
    };
    for (const TaggedIndex& key : chosen) {
        if (const auto record = database->findRecord(key, false)) {
            // A keynote stands for its whole source: ten selected keynotes of one specification
            // add its key once. A record without a specification key, such as a root, adds its
            // own. Project keynotes have no source to update and add nothing.
            if (record->getSource() != DatabaseSource::defaultSource)
                add(record->getSource(), record->getSpecificationId().isValid() ? record->getSpecificationId() : key);
        } else if (linkedFiles->findRecord(key.getGuid(), false)) {
            add(DatabaseSource::externalFile, key);
        }
    }
    // Only project keynotes were selected. Going on with an empty map would mean updating
    // everything.
    if (!chosen.empty() && bySource.empty())
        return;

    saveExpansion();
    // The handlers work on copies, so declining the review leaves the present databases as they
    // were. The expanded states were stored before, in the records the copy is made from.
    std::unique_ptr<KeynoteDatabase> keynotesCopy(database->copyFiltered(nullptr));
    // Counted before the map is read with [] below, which adds an empty list for a missing source
    // and would make both look chosen.
    const bool withSpecifications = bySource.count(DatabaseSource::masterspec) != 0;
    const bool withLinks = bySource.count(DatabaseSource::externalFile) != 0;
    ItemReceiver receiver;
    bool updated = false;
    Addon* addon = Host::instance().addon;
    // With only specifications chosen just this event goes out, with only links just the next one,
    // and with neither both do, each with an empty list.
    if (withSpecifications || !withLinks) {
        UpdateMasterspecEvent event(bySource[DatabaseSource::masterspec], keynotesCopy.get(), &receiver);
        if (addon)
            addon->publish(event);
        // Noted now because the second event writes to the same receiver.
        updated = receiver.value != 0;
    }
    std::unique_ptr<ExternalFileDatabase> filesCopy;
    if (withLinks || !withSpecifications) {
        filesCopy.reset(linkedFiles->copyFiltered(nullptr));
        UpdateLinksEvent event(keynotesCopy.get(), filesCopy.get(), bySource[DatabaseSource::externalFile], &receiver);
        if (addon)
            addon->publish(event);
    }
    if (!updated && receiver.value == 0)
        return;

    // Without a links update there is no copy of the linked files; the review then reads the
    // present ones, and replaceDatabases gets null for them.
    KeynoteChangesDialog review(database, keynotesCopy.get(), filesCopy ? filesCopy.get() : linkedFiles, false);
    if (review.open() != 1)
        return;
    // The dialog takes over the copies. The database and linkedFiles pointers from the top belong
    // to the replaced state, so what follows asks the dialog again.
    dialog->replaceDatabases(std::move(keynotesCopy), std::move(filesCopy));
    rebuildTree(*dialog);
    if (KeynoteTree* tree = dialog->getTree())
        view_->fill(*tree, dialog->getExternalFileDatabase(), TaggedIndex(), view_->end());
    view_->redraw();
    refresh(TaggedIndex());
    dialog->databaseChanged();
    dialog->saveChanges();
}

bool KeynoteTreePanel::SearchHandler::handleItem(ItemEvent& event) {
    if (auto* panel = dynamic_cast<KeynoteTreePanel*>(event.getPanel()))
        panel->search();
    // The event is answered with false whether or not a search ran.
    return false;
}

bool KeynoteTreePanel::SelectionHandler::handleItem(ItemEvent& event) {
    // The view's expand and collapse events carry their record; a selection change carries none.
    auto* panel = dynamic_cast<KeynoteTreePanel*>(event.getPanel());
    if (!panel || event.getValue() != 0)
        return false;
    const std::vector<long> vertices = panel->getSelectedVertices();
    // The page's own hook runs before the dialog hears of the selection, both with the same
    // vertices.
    panel->selectionChanged(vertices);
    if (KeynoteTreeDialog* dialog = panel->findDialog())
        dialog->selectionChanged(vertices);
    return false;
}

bool KeynoteTreePanel::DragNoteHandler::onDragOver(DropEvent& event) {
    // The place under the pointer is not judged here; dropOn accepts or refuses it once the drop
    // happens.
    event.setDropEffect(2);
    return false;
}

bool KeynoteTreePanel::DragNoteHandler::onDrop(DropEvent& event) {
    auto* panel = dynamic_cast<KeynoteTreePanel*>(event.getPanel());
    const DropData* data = event.getDropData();
    if (!panel || !data)
        return true;
    // The item under the pointer and the place relative to it go on as they are, and dropOn's
    // answer is returned as the handler's own.
    return panel->dropOn(data->insertPosition, data->relativePosition);
}

} // namespace keynotes
