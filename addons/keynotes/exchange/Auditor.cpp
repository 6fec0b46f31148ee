/*
 * Compares the keynotes that labels carry with the project's keynotes and with the attribute
 * keynotes of the labelled elements, and runs the command that repairs what was found. A scan
 * picks drawings, takes each label once across all of them, and files every finding under its key,
 * then by drawing and storey, then by problem. The result is a sorted container whose order comes
 * from the keynote names, read through a cache shared by the copies of its comparator. The repair
 * first settles its tree item and replacement in canRun, and run then works on these.
 */
#include "exchange/Auditor.h"

#include "data/AttributeNotes.h"
#include "data/ElementKeynotes.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynotesLabel.h"
#include "data/LabelAttachment.h"
#include "data/LabelTarget.h"
#include "exchange/AuditorPalette.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "elements/DrawingIterator.h"
#include "elements/Element.h"
#include "elements/Label.h"
#include "interface/ProgressWindow.h"
#include "model/Navigator.h"
#include "model/NavigatorView.h"
#include "model/Project.h"
#include "model/Storey.h"
#include "model/Views.h"
#include "presets/UserIndexList.h"

#include <boost/make_shared.hpp>

#include <algorithm>

using namespace kestrova;

namespace keynotes {

namespace {

constexpr int kTitles = 32520, kAuditTitle = 11;
constexpr int kKeynoteTexts = 32521, kAuditPhase = 34;
constexpr int kUndoNames = 32526, kAuditUndo = 10;
constexpr std::int32_t kProjectMap = 1, kLayoutBook = 4;
constexpr int kWithinMap = 4; // the navigator walk that stays in the map it starts in

String resourceText(int list, int item) {
    return Host::instance().getResourceString(list, item);
}

bool holdsGuid(const KeynoteList& keys, const Guid& guid) {
    return std::any_of(keys.begin(), keys.end(), [&](const TaggedIndex& key) { return key.getGuid() == guid; });
}

// The audit of one label: its keys against the project's keynotes and its element's attribute keynotes.
void auditLabel(KeynotesLabel& label, Element* element, const Storey* storey, Drawing& drawing,
                const KeynoteDatabase& keynotes, const AttributeNotesDatabase& notes, AuditResult& result) {
    // Starts as all the keys the element's attributes call for. Without an element it stays empty:
    // each attribute key on the label that has a live record then counts as redundant, and nothing
    // can be missing.
    KeynoteList attributeKeys;
    if (element) {
        notes.collectNotes(*element, attributeKeys);
        attributeKeys.setAttributeFlag(true);
    }
    KeynoteDatabase copies;
    label.readNotes(copies);
    // When the attachment cannot be read the label adds nothing to the result, not even its
    // missing keys.
    LabelAttachment attachment;
    if (!LabelAttachment::read(attachment, label))
        return;
    const ElementLink& link = label.getLink();
    for (const TaggedIndex& key : attachment.getKeys()) {
        if (key.isHidden())
            continue;
        // A key without a copy on the label cannot be compared and is passed over. It still takes
        // part in the removal below, so it is not reported as missing either.
        const auto copy = copies.findRecord(key, false);
        if (!copy)
            continue;
        const auto record = keynotes.findRecord(key, false);
        // The first test that holds decides, so a key gets one problem: a cut record whose
        // attribute key is also gone from the element is filed as deleted, not as redundant. A key
        // that passes every test is filed too, under problemNone.
        std::int32_t problem = problemNone;
        if (!record)
            problem = problemOrphaned;
        else if (record->isCut())
            problem = problemDeleted;
        else if (key.isAttribute() && !holdsGuid(attributeKeys, key.getGuid()))
            problem = problemRedundant;
        else if (!copy->matchesCasedContent(*record))
            problem = problemChanged;
        AuditData data(drawing, storey);
        data.addLabel(link, problem);
        addToResult(result, key, data);
    }
    // Hidden keys on the label count as present.
    attributeKeys.remove(attachment.getKeys(), false);
    // What is left is on the element but not on the label. With attribute keys A, B and C and a
    // label that shows A and hides B, A is compared above, B gives nothing and C is reported here.
    for (const TaggedIndex& missing : attributeKeys) {
        AuditData data(drawing, storey);
        data.addLabel(link, problemMissing);
        addToResult(result, missing, data);
    }
}

} // namespace

// ---- AuditData ----

AuditData::AuditData(const DrawingLink& view, std::int32_t viewOrder, const Storey* storey)
    : view(view), viewOrder(viewOrder) {
    if (storey) {
        storeyIndex = storey->getIndex().index;
        hasStorey = 1;
    }
}

AuditData::AuditData(const Drawing& drawing, const Storey* storey)
    : AuditData(drawing.getLink(), viewOrderOf(drawing), storey) {}

// Gives the rank by which precedes sorts the views: a section (1) comes before a worksheet (4),
// and kinds not listed go last with 9.
std::int32_t AuditData::viewOrderOf(const Drawing& drawing) {
    switch (drawing.getKind()) {
    case hostapi::dbkind::FloorPlan:
        return 0;
    case hostapi::dbkind::Section:
        return 1;
    case hostapi::dbkind::Elevation:
        return 2;
    case hostapi::dbkind::InteriorElevation:
        return 3;
    case hostapi::dbkind::Worksheet:
        return 4;
    case hostapi::dbkind::Detail:
        return 5;
    case hostapi::dbkind::Document3D:
        return 6;
    case hostapi::dbkind::Layout:
    case hostapi::dbkind::MasterLayout: {
        // The object decides here, not its kind: 8 for a master layout, 7 for another layout or
        // when the cast fails.
        const auto* layout = dynamic_cast<const Layout*>(&drawing);
        return layout && layout->isMasterLayout() ? 8 : 7;
    }
    default:
        return 9;
    }
}

// Keeps one list of links per problem and adds a link to it at most once. The lists hold clones,
// so the caller's link is not kept.
void AuditData::addLabel(const ElementLink& link, std::int32_t problem) {
    auto found = labels.find(problem);
    if (found == labels.end()) {
        ElementLinkList list;
        list.push_back(link.clone());
        labels.emplace(problem, std::move(list));
    } else if (!found->second.contains(link)) {
        found->second.push_back(link.clone());
    }
}

void AuditData::merge(const AuditData& other) {
    for (const auto& [problem, links] : other.labels) {
        auto found = labels.find(problem);
        if (found == labels.end())
            labels.emplace(problem, links);
        else
            found->second.appendCopies(links);
    }
}

// A strict order for sorting: null entries go last and two nulls are equal. Storeys count only
// between floor plans, so the plan of storey 1 precedes that of storey 3, while two sections
// compare as equal.
bool AuditData::precedes(const boost::shared_ptr<AuditData>& a, const boost::shared_ptr<AuditData>& b) {
    if (!b)
        return false;
    if (!a)
        return true;
    if (a->viewOrder != b->viewOrder)
        return a->viewOrder < b->viewOrder;
    return a->view.kind == hostapi::dbkind::FloorPlan && a->storeyIndex < b->storeyIndex;
}

// Sums over the problems, so a link filed under two of them counts twice.
std::size_t AuditData::countLabels() const {
    std::size_t count = 0;
    for (const auto& entry : labels)
        count += entry.second.size();
    return count;
}

// One entry stands for a view and a storey together. Labels of the same plan on storeys 0 and 1
// thus give two entries, while a second finding on storey 0 is merged into the first.
void addAuditData(AuditDataList& list, const AuditData& data) {
    for (const boost::shared_ptr<AuditData>& held : list)
        if (held && held->view == data.view && held->storeyIndex == data.storeyIndex) {
            held->merge(data);
            return;
        }
    list.push_back(boost::make_shared<AuditData>(data));
}

// ---- AuditResult ----

AuditKeyLess::AuditKeyLess(const KeynoteDatabase* database)
    : database_(database), names_(std::make_shared<std::unordered_map<Guid, Name, GuidHash>>()) {}

// Looks a name up once per Guid and remembers a failed search as well. Names therefore stay as
// first read, which keeps the order of a filled result steady even if a record is renamed later.
// Needs a database; the caller tests for it.
const AuditKeyLess::Name& AuditKeyLess::nameOf(const TaggedIndex& key) const {
    const auto [found, added] = names_->try_emplace(key.getGuid());
    if (added)
        if (const auto record = database_->findRecord(key, false)) {
            found->second.found = true;
            found->second.text = record->getFullName();
        }
    return found->second;
}

// Sorts the null key first, then keys without a record, then the rest by full name.
bool AuditKeyLess::operator()(const TaggedIndex& a, const TaggedIndex& b) const {
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    if (!database_)
        return a.getGuid() < b.getGuid();
    const Name& nameA = nameOf(a);
    // This call may add to the cache and rehash it; nameA stays valid, since an unordered_map does
    // not move its elements.
    const Name& nameB = nameOf(b);
    if (nameA.found != nameB.found)
        return nameB.found;
    // The Guid breaks ties. Without it two records with the same full name would count as one key
    // and their findings would be mixed.
    if (!nameA.found || nameA.text == nameB.text)
        return a.getGuid() < b.getGuid();
    return nameA.text < nameB.text;
}

AuditResult makeAuditResult() {
    return AuditResult(AuditKeyLess(findProjectKeynotes()));
}

// A key already present keeps the flags it was first added with, since keys with the same Guid are
// equivalent here; only the data is merged.
void addToResult(AuditResult& result, const TaggedIndex& key, const AuditData& data) {
    const auto found = result.find(key);
    if (found == result.end())
        result.emplace(key, AuditDataList{boost::make_shared<AuditData>(data)});
    else
        addAuditData(found->second, data);
}

// ---- the scans ----

void scanDrawings(const std::vector<Drawing*>& drawings, AuditResult& result, std::int32_t filterBits,
                  bool selectionOnly) {
    const KeynotesLabel::FamilyCheckScope familyChecks; // the libraries stay as they are meanwhile
    // Shared by all drawings of the scan, so a label reached from several of them is reported
    // under the first. The order of the passes below thus decides where it appears.
    VisitedLabels visited;
    const std::shared_ptr<ProgressWindow> progress = ProgressWindow::create(resourceText(kTitles, kAuditTitle), 1);
    // The value -1 asks for the whole project and leaves drawings and selectionOnly unused; any
    // other value scans just the given drawings with these filter bits.
    if (filterBits != -1) {
        if (progress)
            progress->setPhase(resourceText(kKeynoteTexts, kAuditPhase), int(drawings.size()));
        for (Drawing* drawing : drawings) {
            if (progress)
                progress->step();
            if (drawing)
                auditDrawing(*drawing, result, visited, std::uint32_t(filterBits), selectionOnly);
        }
        return;
    }
    if (progress)
        progress->setPhase(resourceText(kKeynoteTexts, kAuditPhase), 100);
    Host& host = Host::instance();
    Project* project = host.getProject();
    Navigator* navigator = host.getNavigator();
    if (!project || !navigator)
        return;
    // The plan is audited once as a whole; its findings are split by the storey of each label.
    if (Plan* plan = host.getPlan()) {
        if (progress)
            progress->step();
        auditDrawing(*plan, result, visited, 0, false);
    }
    for (auto it = navigator->beginView(kProjectMap, kWithinMap); !it.atEnd(); ++it) {
        if (progress)
            progress->step();
        const auto* target = dynamic_cast<const ProjectTarget*>(&(*it).data());
        Drawing* drawing = target ? project->getDrawing(target->getLink()) : nullptr;
        // Floor plans are left out because the plan was taken above, and the 3D model is not
        // audited at all. Navigator items that are no ProjectTarget give no drawing and are passed
        // over.
        if (drawing && drawing->getKind() != hostapi::dbkind::FloorPlan &&
            drawing->getKind() != hostapi::dbkind::Model3D)
            auditDrawing(*drawing, result, visited, 0, false);
    }
    for (auto it = navigator->beginView(kLayoutBook, kWithinMap); !it.atEnd(); ++it) {
        if (progress)
            progress->step();
        const auto* target = dynamic_cast<const LayoutTarget*>(&(*it).data());
        if (auto* layout = target ? dynamic_cast<Layout*>(project->getDrawing(target->getLink())) : nullptr)
            auditDrawing(*layout, result, visited, 0, false);
    }
}

void auditDrawing(Drawing& drawing, AuditResult& result, VisitedLabels& visited, std::uint32_t filterBits,
                  bool selectionOnly) {
    const KeynoteDatabase* keynotes = findProjectKeynotes();
    const AttributeNotesDatabase* notes = findProjectAttributeNotes();
    if (!keynotes || !notes)
        return;
    const bool onPlan = dynamic_cast<Plan*>(&drawing) != nullptr;
    // A full scan asks for labels only. A selection scan leaves the type open, and the LabelTarget
    // step below finds the label, if there is one, that a selected element leads to.
    const Drawing::Filter filter(filterBits, selectionOnly ? element_id() : element_id(Label::TypeCode), selectionOnly,
                                 true, false);
    for (auto it = drawing.makeIterator(filter, false); Element* element = it.get(); it.advance(true)) {
        // An element standing for one of another drawing is resolved there; when that drawing or element
        // cannot be got, the element itself is taken.
        LabelTarget target;
        if (!LabelTarget::find(*element, &drawing, target) && target.isEmpty() &&
            element->getLink().linkedGuid.isValid())
            target = findLabelTarget(*element, &drawing);
        KeynotesLabel* label = target.getLabel();
        // The null test must come first, as the Guid is read from the label. The insert both asks
        // and records: it answers false for a label met before.
        if (!label || !visited.insert(label->getLink().getGuid()).second)
            continue;
        const Storey* storey = onPlan ? label->getStorey() : nullptr;
        auditLabel(*label, target.getElement(), storey, drawing, *keynotes, *notes, result);
    }
}

// ---- Auditor ----

Auditor::Auditor() : CommandTool(kCategory, {kind::AuditLabels}) {}

// Closes an open palette while it still exists; the member is destroyed only after this body.
Auditor::~Auditor() {
    if (palette_ && palette_->isOpen())
        palette_->close();
}

// An event that is no AuditEvent starts an audit of the selected elements with problem filter 0.
// The palette is made on first use, kept for later events, and opened before start is called.
bool Auditor::handleEvent(Event& event) {
    std::int32_t scope = scopeSelectedElements, problemFilter = 0;
    if (const auto* audit = dynamic_cast<const AuditEvent*>(&event)) {
        scope = audit->scope;
        problemFilter = audit->problemFilter;
    }
    if (!palette_)
        palette_ = std::make_unique<AuditorPalette>();
    if (!palette_->isOpen())
        palette_->open();
    palette_->start(scope, problemFilter);
    return false;
}

// ---- LabelUpdateTransaction ----

LabelUpdateTransaction::LabelUpdateTransaction(AuditorPalette& palette, std::int16_t buttonItem)
    : Transaction(resourceText(kUndoNames, kAuditUndo)), palette_(palette), buttonItem_(buttonItem) {}

// Collects what run needs. Replacing requires a selected item below the root; the other buttons
// also accept the root.
bool LabelUpdateTransaction::canRun() {
    AuditTree* tree = palette_.getTree();
    if (!tree)
        return false;
    treeItem_ = tree->firstSelectedOrRoot();
    if (buttonItem_ != kReplaceItem)
        return true;
    if (treeItem_ == -1 || tree->isRoot(treeItem_))
        return false;
    using Selection = UserIndexList<Keynote, KeynoteDatabase>;
    Selection::Receiver receiver;
    // The event carries the address of the local receiver, whose list is read as soon as publish
    // returns.
    Event request(EventType(kCategory, kind::SelectKeynotes), &receiver);
    if (Addon* addon = Host::instance().addon)
        addon->publish(request);
    // With no list or an empty one replacement_ keeps its value, and the answer is still true.
    if (const auto& chosen = receiver.getList(); chosen && !chosen->empty())
        replacement_ = chosen->front();
    return true;
}

// The order matters: the queue is emptied first so that nothing left from an earlier run is
// deleted, the empty labels go after the repair, and the refresh comes last to show the outcome of
// both.
std::int32_t LabelUpdateTransaction::run() {
    palette_.clearDeleteQueue();
    palette_.repairItem(treeItem_, getEditManager(), replacement_);
    palette_.deleteEmptyLabels(getEditManager());
    palette_.refresh();
    return 0;
}

// Hands the edits back to the database whatever the flag says.
void LabelUpdateTransaction::finish(bool) {
    getEditManager().returnToDatabase();
}

} // namespace keynotes
