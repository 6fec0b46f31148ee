/*
 * Fills the array parameters of a schedule object with keynote rows and sets its page flags, size
 * and position. writeRows looks up the note parameters by name, completes the run of keys with its
 * ancestors, clears the old rows and writes one row per record, taking cased texts, level and leaf
 * flag from a ScheduleRowSource. One source can serve several writeRows calls, so that the tree is
 * built and a record worked out only once. Parameters are looked up anew in each call and checked
 * for their kind.
 */
#include "exchange/Schedule.h"

#include "data/KeynoteList.h"
#include "data/KeynoteTree.h"
#include "data/KeynotesLabel.h"

#include "Src/Environment/Host.h"
#include "geometry/Cube.h"
#include "libraryparts/Library.h"
#include "libraryparts/TypedParameters.h"

#include <cmath>
#include <memory>
#include <optional>

using namespace kestrova;

namespace keynotes {

namespace {

// The parameter of that name when it is of the class and the host type; names match without case.
template <class P> P* typedParameter(ParameterList& parameters, const char* name, std::int32_t type) {
    Parameter* found = parameters.findParameter(String(name));
    return found && found->getType() == type ? dynamic_cast<P*>(found) : nullptr;
}

// Writes the cell, adding the rows and columns it needs; nothing when the parameter cannot grow so.
template <class P, class T> void putCell(P& parameter, const T& value, std::uint64_t row, std::uint64_t column) {
    // Growing comes first and is checked afterwards, as the parameter may not follow. Writing row
    // 3, column 0 of a 1 by 1 array sets the first dimension to 4 and leaves the second alone.
    if (column >= parameter.getDim2())
        parameter.setDim2(column + 1);
    if (row >= parameter.getDim1())
        parameter.setDim1(row + 1);
    if (row < parameter.getDim1() && column < parameter.getDim2())
        parameter.assignValue(value, row, column);
}

// One row of "" in every column the parameter has, after it was cut to its first row.
void resetTexts(StringParameter& parameter, std::uint64_t columns) {
    parameter.setDim1(1);
    // A count of 0 keeps the width the parameter has, which is how titles and descriptions are
    // reset.
    if (columns)
        parameter.setDim2(columns);
    for (std::uint64_t column = 0; column < parameter.getDim2(); ++column)
        putCell(parameter, String(), 0, column);
}

// The arrays of the note rows, looked up together. The pointers are not owned and are null where a
// name is missing or of another kind; writeRows demands all of them, clearRows skips the missing
// ones.
struct NoteParameters {
    explicit NoteParameters(ParameterList& parameters)
        : guids(typedParameter<StringParameter>(parameters, "noteGuid", hostapi::paramtypeid::Text)),
          keys(typedParameter<StringParameter>(parameters, "noteKey", hostapi::paramtypeid::Text)),
          titles(typedParameter<StringParameter>(parameters, "noteTitle", hostapi::paramtypeid::Text)),
          descriptions(typedParameter<StringParameter>(parameters, "noteDescription", hostapi::paramtypeid::Text)),
          references(typedParameter<StringParameter>(parameters, "noteSpecReference", hostapi::paramtypeid::Text)),
          categoryKeys(typedParameter<StringParameter>(parameters, "noteCategoryKey", hostapi::paramtypeid::Text)),
          categories(typedParameter<StringParameter>(parameters, "noteCategory", hostapi::paramtypeid::Text)),
          levels(typedParameter<IntegerParameter>(parameters, "noteLevel", hostapi::paramtypeid::Integer)),
          leaves(typedParameter<BooleanParameter>(parameters, "noteIsLeaf", hostapi::paramtypeid::Boolean)) {}

    bool complete() const {
        return guids && keys && titles && descriptions && references && categoryKeys && categories && levels && leaves;
    }

    StringParameter* guids;
    StringParameter* keys;
    StringParameter* titles;
    StringParameter* descriptions;
    StringParameter* references;
    StringParameter* categoryKeys;
    StringParameter* categories;
    IntegerParameter* levels;
    BooleanParameter* leaves;
};

void setBoolean(ParameterList& parameters, const char* name, bool on) {
    if (auto* flag = typedParameter<BooleanParameter>(parameters, name, hostapi::paramtypeid::Boolean))
        putCell(*flag, on, 0, 0);
}

bool setInteger(ParameterList& parameters, const char* name, int value) {
    auto* number = typedParameter<IntegerParameter>(parameters, name, hostapi::paramtypeid::Integer);
    if (!number)
        return false;
    // The value is narrowed to short, so it has to lie within -32768 and 32767.
    putCell(*number, static_cast<short>(value), 0, 0);
    return true;
}

} // namespace

// ScheduleRowSource

ScheduleRowSource::ScheduleRowSource(KeynoteDatabase& database) : database_(database) {}

// Defined here, where KeynoteTree is a complete type, as the unique_ptr member needs that to
// delete it.
ScheduleRowSource::~ScheduleRowSource() = default;

const ScheduleRowSource::Row& ScheduleRowSource::rowOf(const TaggedIndex& key, const Keynote& record) {
    // Rows are cached by the record's address, so the key matters only on the first call for a
    // record. The returned reference stays good while further rows are added, since an
    // unordered_map does not move its elements when it grows.
    const auto [it, made] = rows_.try_emplace(&record);
    Row& row = it->second;
    if (made) {
        // The tree is built with the first row made rather than in the constructor, so a source
        // that is never asked builds none.
        if (!tree_) {
            tree_ = std::make_unique<KeynoteTree>();
            tree_->build(database_, DatabaseSource::defaultSource, true);
        }
        row.title = record.getCasedTitle();
        row.description = record.getCasedDescription();
        CategoryPath path;
        // The level is one more than the length of the category path: a path of two gives level 3.
        // Without a path the keynote counts as level 1.
        row.level = static_cast<short>(database_.getCategoryPath(key, path) ? path.size() + 1 : 1);
        // A key outside the tree counts as no leaf.
        const long vertex = tree_->findVertex(key);
        row.leaf = vertex >= 0 && !tree_->hasChildren(vertex);
    }
    return row;
}

// Schedule

Schedule::Schedule() : Object(kPartName, nullptr) {}

Schedule::Schedule(const hostapi::ElementRecord& record, const kestrova::ElementLink& link) : Object(record, link) {}

Schedule::Schedule(const Schedule& other) = default;

Schedule::~Schedule() = default;

kestrova::Element* Schedule::create(const hostapi::ElementRecord& record, const kestrova::ElementLink& link) {
    if (record.header.typeID != TypeCode)
        return nullptr;
    kestrova::Library* library = kestrova::Host::instance().getLibrary();
    if (!library)
        return nullptr;
    // The family is asked of the built object, so one is made on trial. The unique_ptr deletes it
    // when the part is of another family; otherwise release hands it to the caller.
    auto schedule = std::make_unique<Schedule>(record, link);
    const kestrova::FamilyGuid family = schedule->getFamilyGuid();
    if (family.isEmpty() || !family.isSubtypeOf(library->getFamilyGuid(kBasePart)))
        return nullptr;
    return schedule.release();
}

bool Schedule::writeRows(const KeynoteList& keys, std::size_t first, std::size_t last, ScheduleRowSource* source) {
    // Declared outside the branch so that a source made for this call lives until the rows are
    // written.
    std::optional<ScheduleRowSource> own;
    if (!source) {
        KeynoteDatabase* database = findProjectKeynotes();
        if (!database)
            return false;
        source = &own.emplace(*database);
    }
    KeynoteDatabase* database = &source->getDatabase();
    NoteParameters notes(getParameters());
    if (!notes.complete())
        return false;

    KeynoteList run(true);
    // A last beyond the end is clipped: with 10 keys, first 8 and last 12 copy the keys at 8 and
    // 9.
    for (std::size_t i = first; i < last && i < keys.size(); ++i)
        run.push_back(keys[i]);
    KeynoteList listed(true);
    run.addRelated(listed, false, database);
    const auto records = listed.getRecords(true, database);
    if (!records || records->empty())
        return false;

    // The checks that answer false all lie above, so a refused call keeps the old rows. Clearing
    // cuts the arrays to one row, so a shorter list leaves no rows of a longer one behind.
    clearRows();
    std::uint64_t row = 0;
    for (const auto& [position, record] : *records) {
        if (record && !record->isCut()) {
            // The position indexes listed, not keys or run, because the records were taken from
            // the list with the ancestors added.
            const TaggedIndex& key = listed[position];
            const ScheduleRowSource::Row& made = source->rowOf(key, *record);
            putCell(*notes.guids, key.getGuid().toString(), row, 0);
            putCell(*notes.keys, record->getRecordName(), row, 0);
            writeTextColumns(made.title, *notes.titles, unsigned(row));
            writeTextColumns(made.description, *notes.descriptions, unsigned(row));
            putCell(*notes.references, record->getReference(), row, 0);
            putCell(*notes.levels, made.level, row, 0);
            putCell(*notes.leaves, made.leaf, row, 0);
        }
        // Counted for skipped entries too: when only the first and third entry have usable
        // records, they are written to rows 0 and 2.
        ++row;
    }
    return true;
}

void Schedule::clearRows() {
    NoteParameters notes(getParameters());
    for (StringParameter* oneColumn : {notes.guids, notes.keys, notes.references})
        if (oneColumn)
            resetTexts(*oneColumn, 1);
    for (StringParameter* pieces : {notes.titles, notes.descriptions})
        if (pieces)
            resetTexts(*pieces, 0);
    for (StringParameter* pairs : {notes.categoryKeys, notes.categories})
        if (pairs)
            resetTexts(*pairs, 2);
    if (notes.levels) {
        notes.levels->setDim1(1);
        putCell(*notes.levels, short(0), 0, 0);
    }
    if (notes.leaves) {
        notes.leaves->setDim1(1);
        putCell(*notes.leaves, false, 0, 0);
    }
}

void Schedule::setFirstPage(bool on) {
    setBoolean(getParameters(), "isFirstPage", on);
}

void Schedule::setLastPage(bool on) {
    setBoolean(getParameters(), "isLastPage", on);
}

void Schedule::setSplit(bool on) {
    setBoolean(getParameters(), "scheduleIsSplit", on);
}

bool Schedule::setUpdateSettings() {
    return setInteger(getParameters(), "updateSettings", 1);
}

bool Schedule::setAnchor(int anchor) {
    return setInteger(getParameters(), "scheduleAnchor", anchor + 1);
}

void Schedule::fitToBox(const Cube& box) {
    // A page box of 210 by 297 gives A 0.21, B 0.297 and a column length of 0.297. A part without
    // the column length parameter is still sized and placed.
    Cube metres = box / 1000.0;
    metres.normalise();
    const double width = std::abs(metres.max.getX() - metres.min.getX());
    const double depth = std::abs(metres.max.getY() - metres.min.getY());
    setA(width);
    setB(depth);
    if (auto* length = typedParameter<RealParameter>(getParameters(), "columnLengthReal", hostapi::paramtypeid::Length))
        putCell(*length, depth, 0, 0);
    setPosition(metres.getAnchor(6));
}

} // namespace keynotes
