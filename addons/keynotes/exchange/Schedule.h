#pragma once
// Schedule: a keynote schedule, an object whose library part descends from the add-on's built-in
// schedule base part (FILE 131). The add-on writes the keynote rows into the part's array parameters
// and the part's script lays them out; everything else is the object's.
#include "elements/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace kestrova {
class Cube;
}

namespace keynotes {

class Keynote;
class KeynoteDatabase;
class KeynoteList;
class KeynoteTree;
class TaggedIndex;

// What a schedule's rows are made of, worked out once for all the pages of one layout: the tree of the
// whole keynote database and, per keynote, its cased texts, level and leaf flag. It holds only while the
// database is not changed.
class ScheduleRowSource {
public:
    struct Row {
        kestrova::String title, description; // cased
        short level = 1;
        bool leaf = false;
    };

    explicit ScheduleRowSource(KeynoteDatabase& database);
    ~ScheduleRowSource();
    ScheduleRowSource(const ScheduleRowSource&) = delete;
    ScheduleRowSource& operator=(const ScheduleRowSource&) = delete;

    KeynoteDatabase& getDatabase() const { return database_; }
    // The row of the key's record, made on first use.
    const Row& rowOf(const TaggedIndex& key, const Keynote& record);

private:
    KeynoteDatabase& database_;
    std::unique_ptr<KeynoteTree> tree_;
    std::unordered_map<const Keynote*, Row> rows_;
};

class Schedule : public kestrova::Object {
public:
    // Which keynotes a schedule lists: all of the database, all placed in the project, those visible in
    // any layout, those visible in the target layout, or a list chosen for the schedule.
    enum Criteria : int { all, project, allLayouts, singleLayout, custom };

    // The part new schedules are placed from, and the resource number of the built-in base part.
    static constexpr const char* kPartName = "Kestrova Keynote Schedule";
    static constexpr std::int16_t kBasePart = 131;

    // A new schedule, not placed yet, on the part named kPartName of the project's library.
    Schedule();
    Schedule(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);
    Schedule(const Schedule& other);
    ~Schedule() override;

    Schedule* clone() const override { return new Schedule(*this); }

    // The creator of object elements: a Schedule when the element's part descends from the base part,
    // else null (the next creator makes an ordinary object). Null without the project's library.
    static kestrova::Element* create(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);

    // Writes one row per keynote of the keys [first, last) and of their ancestors the run lacks, in the
    // keynote order: Guid, key, cased title and description in pieces, reference, level (1 at the top)
    // and leaf flag. An entry without a record, or with a cut one, writes nothing but keeps its row, so
    // it shows as an empty row between written ones. False, with nothing written, without the project's
    // keynote database, a note parameter of its kind, or any record. The rows come from source when
    // given (its database then stands for the project's), else from one made for this call.
    bool writeRows(const KeynoteList& keys, std::size_t first, std::size_t last, ScheduleRowSource* source = nullptr);
    // The note arrays back to one row of empty texts (the category arrays two columns of them).
    void clearRows();
    // The single Boolean parameters; a missing one is skipped.
    void setFirstPage(bool on);
    void setLastPage(bool on);
    void setSplit(bool on);
    // "updateSettings" := 1, so that the part takes its settings again; false without that Integer.
    bool setUpdateSettings();
    // "scheduleAnchor" := anchor index + 1; false without that Integer.
    bool setAnchor(int anchor);
    // Sizes and places the schedule on a page box in layout millimetres: A and B the box's width and
    // depth and "columnLengthReal" its depth, all in metres, and the position the box's top-left corner.
    void fitToBox(const kestrova::Cube& box);
};

} // namespace keynotes
