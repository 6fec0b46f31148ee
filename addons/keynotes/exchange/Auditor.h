#pragma once
// Auditor: audits the keynote labels of the project: review, update, find and replace.
//
// The audit walks the labels of the views a scope names and records, for every keynote a label carries
// or should carry, which labels of which view have which problem (AuditResult). The Auditor tool opens the
// one "Audit Labels" palette (AuditorPalette.h), which shows the result and repairs labels through a
// LabelUpdateTransaction ("Audit Update").
#include "data/KeynoteEvents.h"

#include "model/ElementLink.h"
#include "model/ElementLinkList.h"
#include "presets/Transaction.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace kestrova {
class ActionEvent;
class Drawing;
class Storey;
} // namespace kestrova

namespace keynotes {

class AuditorPalette;
class KeynoteDatabase;

// What is wrong with a key on a label; the texts are items 3 to 7 of STRS 32532.
enum AuditProblem : std::int32_t {
    problemNone = 0,      // the label's copy equals the project's keynote
    problemDeleted = 1,   // the project's keynote is marked deleted
    problemChanged = 2,   // the copy differs in key, cased title, cased description or reference
    problemMissing = 3,   // an attribute keynote of the labelled element is not on the label
    problemRedundant = 4, // an attribute key on the label no longer belongs to the element
    problemOrphaned = 5,  // the project has no keynote of the key
};

// What an audit looks at; the texts are items 1 to 10 of STRS 32533.
enum AuditScope : std::int32_t {
    scopeEntireProject = 0,
    scopeCurrentDrawing = 1,
    scopeSelectedElements = 2,
    scope3DDocuments = 3,
    scopeDetails = 4,
    scopeElevations = 5,
    scopeFloorPlans = 6,
    scopeInteriorElevations = 7,
    scopeSections = 8,
    scopeWorksheets = 9,
};
constexpr std::int32_t kScopeCount = 10;

// The labels of one keynote in one view (and, on the floor plan, one storey), by problem.
class AuditData {
public:
    // The view's link, its sort position and the labels' storey (none: index -1, not valid).
    AuditData(const kestrova::DrawingLink& view, std::int32_t viewOrder, const kestrova::Storey* storey);
    // For the drawing: its link and the sort position of its kind.
    AuditData(const kestrova::Drawing& drawing, const kestrova::Storey* storey);

    // The sort position of a view kind: floor plan 0, section 1, elevation 2, interior elevation 3,
    // worksheet 4, detail 5, 3D document 6, layout 7, master layout 8, any other 9.
    static std::int32_t viewOrderOf(const kestrova::Drawing& drawing);

    // Adds a copy of the link under the problem unless the problem's list holds an equal link already.
    void addLabel(const kestrova::ElementLink& link, std::int32_t problem);
    // Takes the other's labels: a problem it lacks gets a copy of the other's list, one it has gets
    // copies of the other's links appended.
    void merge(const AuditData& other);
    // The order of a keynote's views in the palette: a null entry first, then by view order and, for
    // two floor-plan entries of the same order, by storey index.
    static bool precedes(const boost::shared_ptr<AuditData>& a, const boost::shared_ptr<AuditData>& b);

    // The number of labels of every problem.
    std::size_t countLabels() const;

    kestrova::DrawingLink view;
    std::int16_t storeyIndex = -1;
    std::uint8_t hasStorey = 0;
    std::int32_t viewOrder = 9;
    std::map<std::int32_t, kestrova::ElementLinkList> labels;
};

using AuditDataList = std::vector<boost::shared_ptr<AuditData>>;

// Adds the data to a keynote's list: the first entry of the same view and 16-bit storey index absorbs it
// (AuditData::merge); without one a new shared copy is appended.
void addAuditData(AuditDataList& list, const AuditData& data);

// The order of the audit result's keys: null keys first (two null keys are equal); without the keynote
// database, or when neither key has a keynote, by Guid; a key without a keynote before one with; two
// keys with keynotes by the keynote's full name ("1.1: Brick wall"), then by Guid, so that two keynotes
// of the same full name keep their own entries. The full names are built once per key and kept while
// the comparator (and its copies) lives: nothing changes the database during one audit.
class AuditKeyLess {
public:
    explicit AuditKeyLess(const KeynoteDatabase* database = nullptr);
    bool operator()(const TaggedIndex& a, const TaggedIndex& b) const;

private:
    struct Name {
        bool found = false;
        String text;
    };
    const Name& nameOf(const TaggedIndex& key) const;

    const KeynoteDatabase* database_;
    std::shared_ptr<std::unordered_map<kestrova::Guid, Name, kestrova::GuidHash>> names_;
};

using AuditResult = std::map<TaggedIndex, AuditDataList, AuditKeyLess>;

// A new empty result ordered over the project's keynote database.
AuditResult makeAuditResult();
// Adds the data under the key: a new entry with one shared copy, else addAuditData.
void addToResult(AuditResult& result, const TaggedIndex& key, const AuditData& data);

// The label Guids audited so far in one scan.
using VisitedLabels = std::set<kestrova::Guid>;

// Audits the whole project (filter bits -1: the floor plan, the views of the project map but the floor
// plan and the 3D window, the layouts of the layout book) or the listed drawings (null entries are
// skipped) into the result, under one progress window.
void scanDrawings(const std::vector<kestrova::Drawing*>& drawings, AuditResult& result, std::int32_t filterBits,
                  bool selectionOnly);
// Audits the keynote labels of one drawing (every element of the selection when selectionOnly) into
// the result; labels among the visited ones are skipped, the others are added to them. Nothing without
// the project's keynote database and attribute-notes database.
void auditDrawing(kestrova::Drawing& drawing, AuditResult& result, VisitedLabels& visited, std::uint32_t filterBits,
                  bool selectionOnly);

// Opens the "Audit Labels" palette and starts an audit: with the scope and problem filter of an
// AuditEvent, else of the selected elements and every keynote. The tool owns the one palette, which
// lives until the tool ends.
class Auditor : public CommandTool {
public:
    Auditor();
    // Closes the palette if open and deletes it.
    ~Auditor() override;
    Auditor(const Auditor&) = delete;
    Auditor& operator=(const Auditor&) = delete;

    // False in every case, so that later subscribers of the command still see it.
    bool handleEvent(kestrova::Event& event) override;

    AuditorPalette* getPalette() const { return palette_.get(); }

private:
    std::unique_ptr<AuditorPalette> palette_;
};

// The repair of the palette's chosen tree item ("Repair", item 9) or its re-pointing to a keynote the
// user chooses ("Replace…", item 10), with the re-audit, as one undo step "Audit Update".
class LabelUpdateTransaction : public kestrova::Transaction {
public:
    static constexpr std::int16_t kRepairItem = 9;
    static constexpr std::int16_t kReplaceItem = 10;

    LabelUpdateTransaction(AuditorPalette& palette, std::int16_t buttonItem);

    // The first selected tree item, else the root. Replace… declines on the root; otherwise it asks for
    // a keynote ('SKNE'), and without an answer goes on as a repair.
    bool canRun() override;
    // The repair of the item, the deletion of labels left without a visible key, and the re-audit.
    std::int32_t run() override;
    // Back to the database that was current before, in every case.
    void finish(bool success) override;

    const TaggedIndex& getReplacement() const { return replacement_; }

private:
    AuditorPalette& palette_;
    std::int16_t buttonItem_;
    std::int32_t treeItem_ = -1;
    TaggedIndex replacement_;
};

} // namespace keynotes
