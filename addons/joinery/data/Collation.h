#pragma once
// Collation of a schedule's doors and windows: a key per accepted element whose strict order decides
// which elements share a schedule item and in which order the items come, the identifier each element
// gives its group (the IDs written onto the schedule object), and the item standing for one placed
// schedule object. Keys look their parameters up once, when made: they compare many times while the
// groups are filled.
#include "data/JoineryNotes.h"
#include "data/Schedule.h"

#include "Src/Environment/Guid.h"
#include "Src/Environment/String.h"
#include "geometry/Cube.h"
#include "shipping/List.h"
#include "shipping/NodePool.h"
#include "shipping/Package.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrova {
class IntegerParameter;
class ParameterPositions;
class LengthParameter;
class Object;
class Parameter;
class RealParameter;
class Ruzevuv;
class StringParameter;
} // namespace kestrova

namespace hostapi {
struct ElementRecord;
}

namespace joinery {

using kestrova::String;

// The type code: the text parameter "widoTypeID" (0, 0) when the element has one, else the part of its
// ID before the first ":", else empty.
String getTypeCode(kestrova::Ruzevuv& element);
// The opening side flag XOR the reference side flag.
bool isFlipped(const kestrova::Ruzevuv& element);
// -1, 0 or 1: null before any parameter, then fewer rows, fewer columns, then the first differing value
// in row-major order by the values' own order.
int compareParameterValues(const kestrova::Parameter* a, const kestrova::Parameter* b);
// compareParameterValues of p and b's parameter of p's name; 0 when b has none, and for a material
// (pen) parameter unless the schedule isolates materials (pens).
int compareParameterByName(const kestrova::Parameter& p, kestrova::Ruzevuv& b, const Schedule& schedule);

// A text the keys of a pass share: its place among the texts of its ranking (null place: its own), so
// that two texts of one ranking order as their ranks do without a text comparison. Texts that compare
// equal share one place.
struct HeldText {
    String text;
    std::uint64_t ranking = 0; // 0: placed in none
    std::uint64_t rank = 0;
    std::shared_ptr<HeldText> place;
    // -1, 0 or 1 as String::compare orders the two texts.
    int compare(const HeldText& other) const {
        if (this == &other)
            return 0;
        if (ranking != 0 && ranking == other.ranking) {
            const std::uint64_t a = place ? place->rank : rank;
            const std::uint64_t b = other.place ? other.place->rank : other.rank;
            return a < b ? -1 : (a > b ? 1 : 0);
        }
        return text.compare(other.text);
    }
};

// A parameter's rows and columns, taken once.
struct ParameterShape {
    std::uint64_t rows = 0;
    std::uint64_t columns = 0;
};

// A parameter's shape and values as keys compare them, taken once (HeldForm<T> for values of T).
struct HeldValues {
    ParameterShape shape;
};
template <class T> struct HeldForm : HeldValues { std::vector<T> values; };

// Held values, one for every shape and values of the same bytes: two keys holding the same one compare
// equal there without reading the values.
class HeldValuesStore {
public:
    // Of the texts, reals and integers of the key's parameters.
    template <class T> const HeldForm<T>* hold(const ParameterShape& shape, const std::vector<T>& values);

private:
    // The held values of one value type by the hash of their bytes, in one array (open addressing).
    template <class T> struct Held {
        struct Slot {
            std::uint64_t hash = 0;
            const HeldForm<T>* form = nullptr; // null: free
        };
        std::vector<Slot> slots; // a power of two of them, at most half taken
        std::vector<std::unique_ptr<HeldForm<T>>> forms;
    };
    template <class T> Held<T>& held();
    Held<String> texts_;
    Held<double> reals_;
    Held<short int> integers_;
};

// Values by non-null Guid in one array (open addressing), so that a lookup reads one line or two.
class GuidValues {
public:
    // Null when the Guid has none.
    const double* find(const kestrova::Guid& guid) const;
    // The Guid is not null and has no value yet.
    void insert(const kestrova::Guid& guid, double value);
    // For a reader that fetches ahead (the processor's prefetch): asks for the line where the Guid's
    // lookup starts, and reads only the array's place.
    void prefetch(const kestrova::Guid& guid) const;

private:
    struct Slot {
        kestrova::Guid guid; // null: free
        double value = 0.0;
    };
    std::size_t start(const kestrova::Guid& guid) const { return kestrova::GuidHash()(guid) & (slots_.size() - 1); }

    std::vector<Slot> slots_; // a power of two of them, at most half taken
    std::size_t count_ = 0;
};

// What the keys of one pass over a schedule's elements ask many times, asked once: each host wall's
// thickness, the notes database and the collation value of each note list, valid while the walls, the
// project's packages and the notes database stay as they were; where the key's parameters stand in the
// lists of the parts met, and each part name and type code met, held once (valid for any element); the
// part name of each library part met.
struct CollationMemo {
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    // The held copy of the text of those bytes, placed among the memo's texts.
    std::shared_ptr<const HeldText> hold(std::string_view bytes);
    // The texts held, by their bytes and in their order (one per place), shared by copies of the memo.
    struct Texts {
        struct ByText {
            bool operator()(const HeldText* a, const HeldText* b) const { return a->text.compare(b->text) < 0; }
        };
        std::uint64_t ranking = 0;
        std::unordered_map<std::string, std::shared_ptr<HeldText>, TextHash, std::equal_to<>> byBytes;
        std::set<HeldText*, ByText> ordered;
    };

    // What the pass's keys point at: each key keeps it alive with the one shared pointer it holds, so
    // that tearing the keys down reads nothing they point at.
    struct Kept {
        Kept() = default;
        Kept(const Kept&) = delete;
        Kept& operator=(const Kept&) = delete;
        // Lets the elements' notes go in the order kept, each one's count fetched a few ahead.
        ~Kept();

        std::shared_ptr<kestrova::ParameterPositions> parameters;
        std::shared_ptr<Texts> texts;
        JoineryNotes::CollationMemo notes;
        std::vector<std::shared_ptr<const JoineryNotes>> elementNotes;
        HeldValuesStore values;
    };
    // Made for the first key, with the positions and texts as they then are.
    Kept& keep();

    GuidValues wallThickness;
    std::optional<kestrova::PresetDatabase*> notesDatabase;
    std::shared_ptr<Kept> kept;
    std::shared_ptr<kestrova::ParameterPositions> parameters;
    std::shared_ptr<Texts> texts;
    // By the library part's index: the part name is the part's.
    std::unordered_map<std::int32_t, std::shared_ptr<const HeldText>> partNames;
    // The record the walls are read into, one for the pass.
    std::shared_ptr<hostapi::ElementRecord> wallRecord;
    // Where the key's parameters stood in the last element's list: where those of the elements fetched
    // ahead are looked for first (elements of one part share them).
    std::vector<std::uint64_t> lastPositions;
};

class JoineryCollateKey {
public:
    // Neither the element nor the schedule is owned; both outlive the key. With a memo, what another
    // key of the pass already asked is taken from it.
    JoineryCollateKey(kestrova::Ruzevuv& element, const Schedule& schedule, CollationMemo* memo = nullptr);
    JoineryCollateKey(const JoineryCollateKey& other) = default;
    JoineryCollateKey(JoineryCollateKey&& other) = default;
    JoineryCollateKey& operator=(const JoineryCollateKey& other) = default;
    JoineryCollateKey& operator=(JoineryCollateKey&& other) = default;

    bool operator<(const JoineryCollateKey& other) const;

    // Onto a new schedule object: the element's values by name, then the schedule object's own rows (a
    // row the part lacks is skipped), the schedule's object layer and the notes (data block and note
    // parameters). True.
    bool writeParameters(kestrova::Object& object) const;
    // The notes (when the schedule shows them) as the object's data block.
    void writeNotesData(kestrova::Object& object) const;

    kestrova::Ruzevuv& getElement() const { return *element_; }
    const Schedule& getSchedule() const { return *schedule_; }
    const String& getTypeCode() const { return typeCode_->text; }
    const String& getPartName() const { return partName_->text; }
    bool hasStructure() const { return structureTexts_ != nullptr; }
    bool isSymmetric() const { return symmetric_; }
    double getWallThickness() const { return wallThickness_; }
    const JoineryNotes& getNotes() const { return *notes_; }

private:
    // What the order reads leads, in its order, so that a comparison reads of a map's node its first
    // three lines (one when the part names differ) and nothing the key points at but texts and values
    // the pass holds once; what only the key's users read follows. A map's node is then four lines.
    const Schedule* schedule_;
    // The part name and type code (held below), never null; those of one memo are placed among its texts.
    const HeldText* partName_ = nullptr;
    const HeldText* typeCode_ = nullptr;
    double width_ = 0.0;
    double height_ = 0.0;
    bool flipped_ = false;
    bool symmetric_ = false;
    bool mirrored_ = false;
    bool hasStructure_ = false;  // a "sch_StructureStr" text parameter
    bool hasSillHeight_ = false; // with a "sillHeight" length parameter beside it
    std::uint8_t typeByte_ = 0;
    std::uint8_t variation_ = 0;
    double wallThickness_ = 0.0;
    double sill_ = 0.0;
    // The held values of the structure and hardware parameters and the sill height, in their slots'
    // order (null: none), taken when the key is made; none without the structure.
    const HeldValues* held_[9] = {};
    const JoineryNotes::CollationValue* notesOrder_ = nullptr; // held below
    kestrova::Guid guid_;
    std::uint64_t parameterCount_ = 0;
    kestrova::Ruzevuv* element_;
    kestrova::LengthParameter* sillHeight_ = nullptr;
    kestrova::StringParameter* structureTexts_ = nullptr;
    const JoineryNotes* notes_ = nullptr; // never null
    // Keeps alive what the pointers above point at: the pass's (CollationMemo::Kept), or the key's own
    // without a memo. The only member a key's teardown reads, beside what follows the key in a map's node.
    std::shared_ptr<const void> kept_;
};

// What one element of a group gives the schedule object.
class JoineryIdentifier : public kestrova::PoolAllocated {
public:
    JoineryIdentifier(kestrova::Ruzevuv& element, const Schedule& schedule);
    // The same from the element's key, whose type code it takes.
    explicit JoineryIdentifier(const JoineryCollateKey& key);
    JoineryIdentifier* clone() const { return new JoineryIdentifier(*this); }

    // The text identifiers and items are ordered and shown by; empty unless "isListingID" or
    // "isTypeCode": the type code, ":" and the master prefix and the ID after its first ":".
    String listingText;
    // The ID, with the master prefix when "isMasterID".
    String elementID;
    kestrova::Guid guid;
    bool mirrored = false;

private:
    JoineryIdentifier(kestrova::Ruzevuv& element, const Schedule& schedule, const String* typeCode);
};

// The identifiers of one group, in insertion order until sorted. Its nodes come from the pool given
// (the heap without one, and for a copy).
class JoineryIdentifierList : public kestrova::List<JoineryIdentifier, kestrova::PoolAllocator<JoineryIdentifier*>>,
                              public kestrova::PoolAllocated {
public:
    JoineryIdentifierList() = default;
    explicit JoineryIdentifierList(kestrova::NodePool* pool) : List(allocator_type(pool)) {}
    JoineryIdentifierList* clone() const { return new JoineryIdentifierList(*this); }
    // "kestTBID" empty; "kestTBIDs", "kestTBGUID" and "kestTBMirrored" one row per identifier.
    void writeIdentifiers(kestrova::Object& object) const;
    // By listing text; equal texts keep their order.
    void sortByListingText();
};

// The pool a JoineryGroups' entries come from: a base made before the map and gone after it.
struct JoineryGroupsPool {
    kestrova::NodePool pool;
};

// The groups of one schedule, ordered by the key, filled in one pass (see CollationMemo). The map's
// nodes and the lists, identifiers and list nodes addToGroups makes come from the groups' own pool,
// side by side in the order made, and last as long as the groups; a copy's come from the heap.
class JoineryGroups
    : private JoineryGroupsPool,
      public kestrova::Map<JoineryCollateKey, JoineryIdentifierList,
                           kestrova::PoolAllocator<std::pair<const JoineryCollateKey, JoineryIdentifierList*>>> {
public:
    JoineryGroups() : Map(allocator_type(&pool)) {}
    JoineryGroups(const JoineryGroups& other) : JoineryGroupsPool(), Map(other), memo(other.memo) {}
    JoineryGroups& operator=(const JoineryGroups&) = delete;
    // The keys go, then the lists with their identifiers in the order of their places in memory (for
    // the groups' own, the order the pool made them).
    ~JoineryGroups() override;

    kestrova::NodePool& getPool() { return pool; }

    // The elements that will be added next, in the order they will come: a hint, so that what their keys
    // read of them is fetched ahead (the processor's prefetch) while the keys before them are made. Any of
    // them may be left out and others added; the groups are the same. Each must stay alive while the
    // groups are filled, since reading ahead reads it. Not copied.
    void expect(std::vector<kestrova::Ruzevuv*> upcoming);

    CollationMemo memo;

private:
    friend void addToGroups(JoineryGroups& groups, kestrova::Ruzevuv& element, const Schedule& schedule);
    // Finds the element among the expected ones, a few on from the last found, and fetches ahead of the
    // ones after it.
    void fetchAheadOf(const kestrova::Ruzevuv& element);

    std::vector<kestrova::Ruzevuv*> upcoming_;
    std::size_t nextUpcoming_ = 0;
};

// Adds the element to its group: a new group when no key is equivalent to its own.
void addToGroups(JoineryGroups& groups, kestrova::Ruzevuv& element, const Schedule& schedule);

// One placed schedule object.
class ScheduleItem {
public:
    // object is never null.
    ScheduleItem(std::shared_ptr<kestrova::Object> object, const kestrova::Cube& bounds, const String& text);
    ScheduleItem* clone() const { return new ScheduleItem(*this); }

    std::shared_ptr<kestrova::Object> getObject() const { return object_; }
    // The object's bounding box, when it has one.
    void refreshBounds();

    String text;
    kestrova::Cube bounds;

private:
    std::shared_ptr<kestrova::Object> object_;
};

class ScheduleItemList : public kestrova::List<ScheduleItem> {
public:
    // By text; equal texts keep their order.
    void sortByText();
};

} // namespace joinery
