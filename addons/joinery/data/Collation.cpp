#include "data/Collation.h"

#include "elements/Object.h"
#include "elements/Ruzevuv.h"
#include "elements/Wall.h"
#include "hostapi/Elements.h"
#include "libraryparts/ParameterMemo.h"
#include "libraryparts/ParameterPositions.h"
#include "libraryparts/TypedParameters.h"
#include "model/Drawing.h"
#include "model/Project.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace joinery {

using namespace kestrova;

namespace {

constexpr double kTolerance = 1e-5;

bool differ(double a, double b) {
    return std::fabs(a - b) > kTolerance;
}

// The names every key asks for, folded once, in the order of kKeyNames.
const ParameterName kTypeID("widoTypeID"), kStructureTexts("sch_StructureStr"), kStructureNumbers("sch_StructureNum"),
    kSillHeight("sillHeight"), kStructureMaterials("sch_StructureMat"), kStructurePens("sch_StructurePen"),
    kHardwareTexts("sch_HardwareStr"), kHardwareNumbers("sch_HardwareNum"), kHardwareMaterials("sch_HardwareMat"),
    kHardwarePens("sch_HardwarePen"), kSymmetric("symmetric");

enum KeyName {
    TypeID,
    StructureTexts,
    StructureNumbers,
    SillHeight,
    StructureMaterials,
    StructurePens,
    HardwareTexts,
    HardwareNumbers,
    HardwareMaterials,
    HardwarePens,
    Symmetric,
    KeyNames
};
const ParameterName* const kKeyNames[KeyNames] = {
    &kTypeID,        &kStructureTexts,  &kStructureNumbers,  &kSillHeight,   &kStructureMaterials, &kStructurePens,
    &kHardwareTexts, &kHardwareNumbers, &kHardwareMaterials, &kHardwarePens, &kSymmetric};

// The parameter as a T, or null: a parameter of class T itself is told by one type comparison, any
// other by dynamic_cast.
template <class T> T* as(Parameter* p) {
    if (p && typeid(*p) == typeid(T))
        return static_cast<T*>(p);
    return dynamic_cast<T*>(p);
}

// The element's parameters of the key's names (null for a missing one), by the pass's positions when
// there is a memo.
void findKeyParameters(Ruzevuv& element, CollationMemo* memo, Parameter* (&found)[KeyNames]) {
    if (!memo) {
        for (int i = 0; i < KeyNames; ++i)
            found[i] = element.findParameter(*kKeyNames[i]);
        return;
    }
    if (!memo->parameters) {
        std::vector<std::string_view> names;
        for (const ParameterName* name : kKeyNames)
            names.push_back(name->getName());
        memo->parameters = std::make_shared<ParameterPositions>(names);
    }
    const std::vector<std::uint64_t>& at = memo->parameters->find(element);
    memo->lastPositions = at;
    // find loaded the element's parameters: they are read as they are.
    for (int i = 0; i < KeyNames; ++i)
        found[i] = element.ParameterList::getParameter(at[std::size_t(i)]);
}

// The ID as the host gives it, without the master prefix.
String plainID(Ruzevuv& element) {
    return element.getInfoString(false);
}

// The type code, given the element's "widoTypeID" parameter of any class (or null).
String typeCodeOf(Ruzevuv& element, Parameter* code) {
    if (auto* text = as<StringParameter>(code))
        return textAt(*text, 0, 0);
    const String id = plainID(element);
    const int colon = id.findChar(':');
    return colon >= 0 ? id.getSubstring(0, unsigned(colon)) : String();
}

// A held text of its own, placed in no ranking.
std::shared_ptr<const HeldText> unplaced(String text) {
    auto held = std::make_shared<HeldText>();
    held->text = std::move(text);
    return held;
}

// typeCodeOf held by the memo (a copy of its own without one), taken from the parameter's or the ID's
// bytes without making a text for a code met before.
std::shared_ptr<const HeldText> heldTypeCode(Ruzevuv& element, Parameter* code, CollationMemo* memo) {
    if (!memo)
        return unplaced(typeCodeOf(element, code));
    if (auto* text = as<StringParameter>(code)) {
        const std::vector<String>& values = text->getValues();
        if (text->getDim1() == 0 || text->getDim2() == 0 || values.empty())
            return memo->hold({});
        return memo->hold(std::string_view(values.front().getText(), std::size_t(values.front().getByteLength())));
    }
    const String id = plainID(element);
    const std::string_view bytes(id.getText(), std::size_t(id.getByteLength()));
    const std::size_t colon = bytes.find(':');
    return memo->hold(colon == std::string_view::npos ? std::string_view() : bytes.substr(0, colon));
}

// The element's part name, asked once per library part of a pass when there is a memo.
std::shared_ptr<const HeldText> heldPartName(Ruzevuv& element, CollationMemo* memo) {
    if (!memo)
        return unplaced(element.getPartName());
    const std::int32_t part = element.getOpeningPart().libraryPartIndex;
    auto [at, added] = memo->partNames.try_emplace(part);
    if (added) {
        const String name = element.getPartName();
        at->second = memo->hold(std::string_view(name.getText(), std::size_t(name.getByteLength())));
    }
    return at->second;
}

template <class T> int compareValues(const std::vector<T>& x, const std::vector<T>& y) {
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if constexpr (std::is_same_v<T, String>) {
            // One comparison of the texts where their order would take two.
            if (const int c = x[i].compare(y[i]))
                return c < 0 ? -1 : 1;
        } else {
            if (x[i] < y[i])
                return -1;
            if (y[i] < x[i])
                return 1;
        }
    }
    return 0;
}

template <class T> bool compareAs(const Parameter& a, const Parameter& b, int& result) {
    const auto* x = dynamic_cast<const ParameterForm<T>*>(&a);
    const auto* y = dynamic_cast<const ParameterForm<T>*>(&b);
    if (!x || !y)
        return false;
    result = compareValues(x->getValues(), y->getValues());
    return true;
}

// The thickness of the opening's wall, from the wall's record alone, read in the opening's drawing
// and asked once per wall of a pass when there is a memo; 0 without a wall there.
double hostWallThickness(const Ruzevuv& element, CollationMemo* memo) {
    const Guid wall(element.getOpeningPart().owner);
    Drawing* drawing = element.getDrawing();
    if (!drawing || wall.isNull())
        return 0.0;
    if (memo)
        if (const double* known = memo->wallThickness.find(wall))
            return *known;
    double thickness = 0.0;
    Project* project = drawing->getProject();
    bool read = project && project->activateDrawing(drawing);
    if (read && memo) {
        if (!memo->wallRecord)
            memo->wallRecord = std::make_shared<hostapi::ElementRecord>();
        read = Wall::readThickness(wall, thickness, *memo->wallRecord);
    } else if (read) {
        read = Wall::readThickness(wall, thickness);
    }
    if (!read)
        thickness = 0.0;
    if (memo)
        memo->wallThickness.insert(wall, thickness);
    return thickness;
}

// The order of two parameters by presence, then by their dimensions; nothing while both are there with
// the same dimensions, and their values decide.
std::optional<int> compareShapes(const Parameter* a, const Parameter* b) {
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    if (a->getDim1() != b->getDim1())
        return a->getDim1() < b->getDim1() ? -1 : 1;
    if (a->getDim2() != b->getDim2())
        return a->getDim2() < b->getDim2() ? -1 : 1;
    return std::nullopt;
}

// The key's structure and hardware parameters (and the sill height), in the order of their shapes.
enum Slot {
    StructureTextsSlot,
    StructureNumbersSlot,
    SillHeightSlot,
    StructureMaterialsSlot,
    StructurePensSlot,
    HardwareTextsSlot,
    HardwareNumbersSlot,
    HardwareMaterialsSlot,
    HardwarePensSlot
};

// The key name of each slot.
constexpr KeyName kSlotNames[] = {StructureTexts,     StructureNumbers,  SillHeight,
                                  StructureMaterials, StructurePens,     HardwareTexts,
                                  HardwareNumbers,    HardwareMaterials, HardwarePens};

ParameterShape shapeOf(const Parameter* p) {
    return p ? ParameterShape{p->getDim1(), p->getDim2()} : ParameterShape{};
}

// compareParameterValues of two parameters of one value form by their held values (null: none); the
// same held values are equal without reading them.
template <class T> int compareHeld(const HeldValues* a, const HeldValues* b) {
    if (a == b)
        return 0;
    if (!a || !b)
        return a ? 1 : -1;
    if (a->shape.rows != b->shape.rows)
        return a->shape.rows < b->shape.rows ? -1 : 1;
    if (a->shape.columns != b->shape.columns)
        return a->shape.columns < b->shape.columns ? -1 : 1;
    return compareValues(static_cast<const HeldForm<T>*>(a)->values, static_cast<const HeldForm<T>*>(b)->values);
}

// The parameter's values held as a P's (null for none or another class).
template <class P> const HeldValues* holdAs(Parameter* parameter, HeldValuesStore& store) {
    P* p = as<P>(parameter);
    return p ? store.hold(shapeOf(p), p->getValues()) : nullptr;
}

// The held values of the parameter of the slot, as its slot's class.
const HeldValues* holdSlot(int slot, Parameter* parameter, HeldValuesStore& store) {
    switch (slot) {
    case StructureTextsSlot:
    case HardwareTextsSlot:
        return holdAs<StringParameter>(parameter, store);
    case SillHeightSlot:
        return holdAs<LengthParameter>(parameter, store);
    case StructureMaterialsSlot:
    case HardwareMaterialsSlot:
        return holdAs<IntegerParameter>(parameter, store);
    default:
        return holdAs<RealParameter>(parameter, store);
    }
}

// The bytes of values, for telling held values apart.
std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
    return (h ^ word) * 0x100000001B3u;
}
std::uint64_t bytesHash(std::uint64_t h, const String& text) {
    const char* bytes = text.getText();
    const auto count = std::size_t(text.getByteLength());
    // A short text (the usual) as its words, whole; a longer one through the library's hash.
    if (count > 16)
        return mix(mix(h, count), std::hash<std::string_view>()(std::string_view(bytes, count)));
    std::uint64_t first = 0, second = 0;
    std::memcpy(&first, bytes, std::min<std::size_t>(count, 8));
    if (count > 8)
        std::memcpy(&second, bytes + 8, count - 8);
    return mix(mix(mix(h, count), first), second);
}
std::uint64_t bytesHash(std::uint64_t h, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return mix(h, bits);
}
std::uint64_t bytesHash(std::uint64_t h, short int value) {
    return mix(h, std::uint16_t(value));
}
bool sameBytes(const String& a, const String& b) {
    return a.getByteLength() == b.getByteLength() &&
           std::memcmp(a.getText(), b.getText(), std::size_t(a.getByteLength())) == 0;
}
bool sameBytes(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool sameBytes(short int a, short int b) {
    return a == b;
}

// The project's notes database, found once per pass when there is a memo.
PresetDatabase* notesDatabaseOf(CollationMemo* memo) {
    if (!memo)
        return findPresetDatabase(nullptr);
    if (!memo->notesDatabase)
        memo->notesDatabase = findPresetDatabase(nullptr);
    return *memo->notesDatabase;
}

// Whether the bytes are ASCII, which a text takes without checking them as UTF-8.
bool isAsciiBytes(const char* bytes, int count) {
    for (int i = 0; i < count; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}

int sign(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// What a key reads of an element, fetched ahead in steps, each reading only lines the one before asked
// for: 0 the element's own fields, 1 its parameter slots and kept notes, 2 the parameters at the last
// element's positions and the notes' lists, 3 those parameters' values and the notes' own order.
constexpr int kFetchSteps = 4;

// Every line the bytes touch.
void prefetchLines(const void* at, std::size_t bytes) {
    const auto first = reinterpret_cast<std::uintptr_t>(at);
    for (std::uintptr_t line = first & ~std::uintptr_t(63); line < first + bytes; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

template <class P> bool prefetchValuesAs(const Parameter& parameter) {
    if (typeid(parameter) != typeid(P))
        return false;
    const auto& values = static_cast<const P&>(parameter).getValues();
    if (!values.empty())
        prefetchLines(values.data(), std::min<std::size_t>(values.size() * sizeof(values.front()), 192));
    return true;
}

// The values of the parameter at a key name's position, of the class the key reads it as (none for
// "symmetric", whose few bits share a line with its vector).
constexpr bool (*kValuesOfKeyNames[KeyNames])(const Parameter&) = {&prefetchValuesAs<StringParameter>,
                                                                   &prefetchValuesAs<StringParameter>,
                                                                   &prefetchValuesAs<RealParameter>,
                                                                   &prefetchValuesAs<LengthParameter>,
                                                                   &prefetchValuesAs<IntegerParameter>,
                                                                   &prefetchValuesAs<RealParameter>,
                                                                   &prefetchValuesAs<StringParameter>,
                                                                   &prefetchValuesAs<RealParameter>,
                                                                   &prefetchValuesAs<IntegerParameter>,
                                                                   &prefetchValuesAs<RealParameter>,
                                                                   nullptr};

void fetchAhead(const Ruzevuv& element, int step, const CollationMemo& memo) {
    const std::vector<std::uint64_t>& positions = memo.lastPositions;
    const ParameterList& list = element;
    switch (step) {
    case 0:
        // Addresses only: nothing of the element is read yet.
        __builtin_prefetch(&element);
        element.Element::prefetchOwnFields();
        // The memo's state and the list's own fields.
        prefetchLines(&static_cast<const ParameterMemo&>(element), sizeof(ParameterMemo));
        prefetchLines(&element.Ruzevuv::getOpeningPart(), 128);
        return;
    case 1: {
        std::uint64_t count = 0;
        const Parameter* const* slots = list.peekSlots(count);
        if (count != 0)
            prefetchLines(slots, std::size_t(count) * sizeof(*slots));
        memo.wallThickness.prefetch(Guid(element.Ruzevuv::getOpeningPart().owner));
        // The kept read with the count before it (made as one block).
        if (const void* kept = JoineryNotes::peekKept(element))
            prefetchLines(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(kept) - 16), 192);
        return;
    }
    default: {
        std::uint64_t count = 0;
        const Parameter* const* slots = list.peekSlots(count);
        for (std::size_t name = 0; name < positions.size() && name < KeyNames; ++name) {
            const std::uint64_t position = positions[name];
            if (position >= count || !slots[position])
                continue;
            const Parameter& p = *slots[position];
            if (step == 2) {
                // Its class and name, then its values' vector, which follows the base object.
                const auto* bytes = reinterpret_cast<const char*>(&p);
                __builtin_prefetch(bytes);
                __builtin_prefetch(bytes + sizeof(Parameter));
                __builtin_prefetch(bytes + sizeof(Parameter) + 16);
            } else if (kValuesOfKeyNames[name]) {
                kValuesOfKeyNames[name](p);
            }
        }
        if (const JoineryNotes* notes = JoineryNotes::peekKept(element))
            notes->prefetchLists(step - 2);
        return;
    }
    }
}

} // namespace

JoineryGroups::~JoineryGroups() {
    // In key order the lists, their identifiers and the identifiers' texts would be visited at random;
    // in the order of their addresses they are read one after another.
    std::vector<JoineryIdentifierList*> lists;
    try {
        lists.reserve(size());
    } catch (const std::bad_alloc&) {
        return; // the map's own teardown, in key order
    }
    for (const auto& entry : *this)
        lists.push_back(entry.second);
    clear();
    std::sort(lists.begin(), lists.end(), std::less<>());
    for (JoineryIdentifierList* list : lists)
        delete list;
}

void JoineryGroups::expect(std::vector<Ruzevuv*> upcoming) {
    upcoming_ = std::move(upcoming);
    nextUpcoming_ = 0;
}

void JoineryGroups::fetchAheadOf(const Ruzevuv& element) {
    // Elements skipped between two added ones are looked past, a few at most.
    constexpr std::size_t Reach = 64;
    const std::size_t end = std::min(upcoming_.size(), nextUpcoming_ + Reach);
    std::size_t at = nextUpcoming_;
    while (at < end && upcoming_[at] != &element)
        ++at;
    if (at == end)
        return;
    nextUpcoming_ = at + 1;
    // The further ahead, the earlier the step.
    for (int step = 0; step < kFetchSteps; ++step)
        if (const std::size_t ahead = at + std::size_t(kFetchSteps - step); ahead < upcoming_.size())
            fetchAhead(*upcoming_[ahead], step, memo);
}

String getTypeCode(Ruzevuv& element) {
    return typeCodeOf(element, element.findParameter(kTypeID));
}

bool isFlipped(const Ruzevuv& element) {
    return element.isFlagB() != element.isFlagC();
}

int compareParameterValues(const Parameter* a, const Parameter* b) {
    if (const std::optional<int> decided = compareShapes(a, b))
        return *decided;
    int result = 0;
    if (compareAs<String>(*a, *b, result) || compareAs<double>(*a, *b, result) ||
        compareAs<short int>(*a, *b, result) || compareAs<int>(*a, *b, result) || compareAs<bool>(*a, *b, result))
        return result;
    // Same-named parameters of different value forms: by their texts.
    auto* x = const_cast<Parameter*>(a);
    auto* y = const_cast<Parameter*>(b);
    for (std::uint64_t row = 0; row < a->getDim1(); ++row)
        for (std::uint64_t column = 0; column < a->getDim2(); ++column)
            if (const int c = sign(x->getText(row, column).compare(y->getText(row, column))))
                return c;
    return 0;
}

int compareParameterByName(const Parameter& p, Ruzevuv& b, const Schedule& schedule) {
    const Parameter* other = b.findParameter(p.getName());
    if (!other)
        return 0;
    if (dynamic_cast<const MaterialParameter*>(&p) && !schedule.isMaterialIsolated)
        return 0;
    if (dynamic_cast<const PenParameter*>(&p) && !schedule.isPenFillIsolated)
        return 0;
    return compareParameterValues(&p, other);
}

const double* GuidValues::find(const Guid& guid) const {
    if (slots_.empty())
        return nullptr;
    for (std::size_t at = start(guid);; at = (at + 1) & (slots_.size() - 1)) {
        const Slot& slot = slots_[at];
        if (slot.guid == guid)
            return &slot.value;
        if (slot.guid.isNull())
            return nullptr;
    }
}

void GuidValues::insert(const Guid& guid, double value) {
    if (2 * (count_ + 1) > slots_.size()) {
        std::vector<Slot> old(slots_.empty() ? 1024 : 2 * slots_.size());
        old.swap(slots_);
        count_ = 0;
        for (const Slot& slot : old)
            if (!slot.guid.isNull())
                insert(slot.guid, slot.value);
    }
    std::size_t at = start(guid);
    while (!slots_[at].guid.isNull())
        at = (at + 1) & (slots_.size() - 1);
    slots_[at] = Slot{guid, value};
    ++count_;
}

void GuidValues::prefetch(const Guid& guid) const {
    if (!slots_.empty())
        __builtin_prefetch(&slots_[start(guid)]);
}

template <> HeldValuesStore::Held<String>& HeldValuesStore::held<String>() {
    return texts_;
}
template <> HeldValuesStore::Held<double>& HeldValuesStore::held<double>() {
    return reals_;
}
template <> HeldValuesStore::Held<short int>& HeldValuesStore::held<short int>() {
    return integers_;
}

template <class T> const HeldForm<T>* HeldValuesStore::hold(const ParameterShape& shape, const std::vector<T>& values) {
    std::uint64_t hash = mix(mix(0xCBF29CE484222325u, shape.rows), shape.columns);
    for (const T& value : values)
        hash = bytesHash(hash, value);
    Held<T>& all = held<T>();
    if (2 * (all.forms.size() + 1) > all.slots.size()) {
        std::vector<typename Held<T>::Slot> grown(all.slots.empty() ? 64 : 2 * all.slots.size());
        const std::size_t mask = grown.size() - 1;
        for (const auto& slot : all.slots)
            if (slot.form) {
                std::size_t at = (slot.hash ^ slot.hash >> 29) & mask;
                while (grown[at].form)
                    at = (at + 1) & mask;
                grown[at] = slot;
            }
        all.slots.swap(grown);
    }
    const std::size_t mask = all.slots.size() - 1;
    std::size_t at = (hash ^ hash >> 29) & mask;
    for (; all.slots[at].form; at = (at + 1) & mask) {
        const HeldForm<T>& candidate = *all.slots[at].form;
        if (all.slots[at].hash == hash && candidate.shape.rows == shape.rows &&
            candidate.shape.columns == shape.columns &&
            std::equal(values.begin(), values.end(), candidate.values.begin(), candidate.values.end(),
                       [](const T& x, const T& y) { return sameBytes(x, y); }))
            return &candidate;
    }
    auto made = std::make_unique<HeldForm<T>>();
    made->shape = shape;
    made->values = values;
    all.forms.push_back(std::move(made));
    all.slots[at] = {hash, all.forms.back().get()};
    return all.slots[at].form;
}

std::shared_ptr<const HeldText> CollationMemo::hold(std::string_view bytes) {
    if (!texts) {
        static std::atomic<std::uint64_t> rankings{0};
        texts = std::make_shared<Texts>();
        texts->ranking = ++rankings;
    }
    if (auto at = texts->byBytes.find(bytes); at != texts->byBytes.end())
        return at->second;
    auto held = std::make_shared<HeldText>();
    held->text = String(bytes.data(), int(bytes.size()));
    held->ranking = texts->ranking;
    auto [at, added] = texts->ordered.insert(held.get());
    if (!added) {
        // A text that compares equal to one held: the same place.
        held->place =
            texts->byBytes.find(std::string_view((*at)->text.getText(), std::size_t((*at)->text.getByteLength())))
                ->second;
    } else {
        // A rank between the neighbours' (well spaced where the text comes last); all placed anew when
        // no rank is left between them.
        constexpr std::uint64_t Spacing = std::uint64_t(1) << 32;
        constexpr std::uint64_t Top = ~std::uint64_t(0);
        const bool first = at == texts->ordered.begin();
        const bool last = std::next(at) == texts->ordered.end();
        const std::uint64_t below = first ? 0 : (*std::prev(at))->rank;
        const std::uint64_t above = last ? Top : (*std::next(at))->rank;
        if (last && Top - below > Spacing) {
            held->rank = below + Spacing;
        } else if (above - below >= 2) {
            held->rank = below + (above - below) / 2;
        } else {
            std::uint64_t rank = 0;
            for (HeldText* text : texts->ordered)
                text->rank = rank += Spacing;
        }
    }
    texts->byBytes.emplace(std::string(bytes), held);
    return held;
}

CollationMemo::Kept::~Kept() {
    constexpr std::size_t Ahead = 8;
    for (std::size_t i = 0; i < elementNotes.size(); ++i) {
        // A kept read of notes is made with its count just before it.
        if (i + Ahead < elementNotes.size())
            __builtin_prefetch(
                reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(elementNotes[i + Ahead].get()) - 16), 1);
        elementNotes[i].reset();
    }
}

CollationMemo::Kept& CollationMemo::keep() {
    if (!kept)
        kept = std::make_shared<Kept>();
    if (!kept->parameters)
        kept->parameters = parameters;
    if (!kept->texts)
        kept->texts = texts;
    return *kept;
}

namespace {

// What a key made without a memo points at, its own.
struct OwnKept {
    std::shared_ptr<const HeldText> typeCode, partName;
    std::shared_ptr<const JoineryNotes> notes;
    JoineryNotes::CollationValue notesOrder;
    HeldValuesStore values;
};

} // namespace

// With a map's links (32 bytes) before it and the group's pointer after it, a key's node is four cache
// lines, which the groups' pool starts on a line.
static_assert(32 + sizeof(JoineryCollateKey) + sizeof(void*) == 4 * 64);

JoineryCollateKey::JoineryCollateKey(Ruzevuv& element, const Schedule& schedule, CollationMemo* memo)
    : schedule_(&schedule), element_(&element) {
    Parameter* found[KeyNames];
    findKeyParameters(element, memo, found);
    std::shared_ptr<const HeldText> typeCode = heldTypeCode(element, found[TypeID], memo);
    typeCode_ = typeCode.get();
    structureTexts_ = as<StringParameter>(found[StructureTexts]);
    hasStructure_ = structureTexts_ != nullptr;
    if (structureTexts_) {
        sillHeight_ = as<LengthParameter>(found[SillHeight]);
        hasSillHeight_ = sillHeight_ != nullptr;
        // The first value where there is one (an array of no rows holds none).
        if (auto* symmetric = as<BooleanParameter>(found[Symmetric]))
            symmetric_ = !symmetric->getValues().empty() && symmetric->getValues().front();
    }
    std::shared_ptr<const JoineryNotes> notes = JoineryNotes::readShared(element, notesDatabaseOf(memo) != nullptr);
    notes_ = notes.get();
    std::shared_ptr<const HeldText> partName = heldPartName(element, memo);
    partName_ = partName.get();
    HeldValuesStore* values = nullptr;
    if (memo) {
        // The memo's texts hold the part name and type code.
        CollationMemo::Kept& kept = memo->keep();
        notesOrder_ = notes_->getCollationValue(kept.notes).get();
        kept.elementNotes.push_back(std::move(notes));
        values = &kept.values;
        kept_ = memo->kept;
    } else {
        auto own = std::make_shared<OwnKept>(
            OwnKept{std::move(typeCode), std::move(partName), std::move(notes), notes_->getCollationValue(), {}});
        notesOrder_ = &own->notesOrder;
        values = &own->values;
        kept_ = std::move(own);
    }
    // Taken now, while the element's lines are at hand (fetched ahead): a comparison then reads only
    // the two keys, never the element of a key already in the groups.
    if (structureTexts_)
        for (int slot = 0; slot < int(std::size(kSlotNames)); ++slot)
            held_[slot] = holdSlot(slot, found[kSlotNames[slot]], *values);
    wallThickness_ = hostWallThickness(element, memo);
    guid_ = element.getLinkGuid();
    width_ = element.getWidth();
    height_ = element.getOpeningHeight();
    sill_ = element.getSillHeight();
    parameterCount_ = element.getParameterCount();
    const element_id type = element.getLink().getTypeID();
    typeByte_ = type.elementType;
    variation_ = type.variation;
    flipped_ = isFlipped(element);
    mirrored_ = element.isFlagA();
}

bool JoineryCollateKey::operator<(const JoineryCollateKey& b) const {
    const Schedule& s = *schedule_;
    if (!s.isCollated)
        return guid_ < b.guid_;
    if (const int c = partName_->compare(*b.partName_))
        return c < 0;
    if (const int c = typeCode_->compare(*b.typeCode_))
        return c < 0;
    if (differ(width_, b.width_))
        return width_ < b.width_;
    if (differ(height_, b.height_))
        return height_ < b.height_;
    if (s.isOrientationIsolated && flipped_ != b.flipped_)
        return flipped_;
    if (s.isHandingIsolated) {
        if (symmetric_ != b.symmetric_)
            return !symmetric_;
        if (!symmetric_ && mirrored_ != b.mirrored_)
            return mirrored_;
    }
    if (typeByte_ != b.typeByte_)
        return typeByte_ < b.typeByte_;
    if (variation_ != 0 && b.variation_ != 0 && variation_ != b.variation_)
        return variation_ < b.variation_;
    if (s.isWallThicknessIsolated && differ(wallThickness_, b.wallThickness_))
        return wallThickness_ < b.wallThickness_;
    if (s.isSillDimension) {
        if (hasSillHeight_) {
            if (const int c = compareHeld<double>(held_[SillHeightSlot], b.held_[SillHeightSlot]))
                return c < 0;
        } else if (differ(sill_, b.sill_)) {
            return sill_ < b.sill_;
        }
    }
    if (hasStructure_ != b.hasStructure_)
        return !hasStructure_;
    if (hasStructure_) {
        // The slots' value forms.
        const String* texts = nullptr;
        const double* reals = nullptr;
        const short int* integers = nullptr;
        const auto decide = [&](Slot k, auto form, int& c) {
            c = compareHeld<std::remove_const_t<std::remove_pointer_t<decltype(form)>>>(held_[k], b.held_[k]);
            return c != 0;
        };
        int c = 0;
        if (decide(StructureTextsSlot, texts, c) || decide(StructureNumbersSlot, reals, c) ||
            (s.isMaterialIsolated && decide(StructureMaterialsSlot, integers, c)) ||
            (s.isPenFillIsolated && decide(StructurePensSlot, reals, c)) ||
            (s.isHardwareIsolated && (decide(HardwareTextsSlot, texts, c) || decide(HardwareNumbersSlot, reals, c) ||
                                      (s.isMaterialIsolated && decide(HardwareMaterialsSlot, integers, c)) ||
                                      (s.isPenFillIsolated && decide(HardwarePensSlot, reals, c)))))
            return c < 0;
    } else {
        if (parameterCount_ != b.parameterCount_)
            return parameterCount_ < b.parameterCount_;
        for (std::uint64_t i = 0; i < parameterCount_; ++i)
            if (const Parameter* p = std::as_const(*element_).getParameter(i))
                if (const int c = compareParameterByName(*p, *b.element_, s))
                    return c < 0;
    }
    // The notes' collation order alone: equivalent notes leave the keys equivalent.
    if (s.isAdditionalNotes)
        return *notesOrder_ < *b.notesOrder_;
    return false;
}

JoineryIdentifier::JoineryIdentifier(Ruzevuv& element, const Schedule& schedule)
    : JoineryIdentifier(element, schedule, nullptr) {}

JoineryIdentifier::JoineryIdentifier(const JoineryCollateKey& key)
    : JoineryIdentifier(key.getElement(), key.getSchedule(), &key.getTypeCode()) {}

JoineryIdentifier::JoineryIdentifier(Ruzevuv& element, const Schedule& schedule, const String* typeCode)
    : guid(element.getLinkGuid()), mirrored(element.isFlagA()) {
    String id = plainID(element);
    const String prefix = schedule.isMasterID ? element.getInfoPrefix() : String();
    if (schedule.isTypeCode)
        listingText = typeCode ? *typeCode : getTypeCode(element);
    if (schedule.isListingID) {
        if (!listingText.isEmpty())
            listingText += ':';
        listingText += prefix;
        // The bytes after the first ":" (a byte that only ever stands for that character).
        const char* bytes = id.getText();
        const int count = id.getByteLength();
        const auto* colon = static_cast<const char*>(std::memchr(bytes, ':', std::size_t(count)));
        if (colon) {
            const int after = int(bytes + count - colon - 1);
            if (listingText.isEmpty())
                listingText =
                    isAsciiBytes(colon + 1, after) ? String::fromAscii(colon + 1, after) : String(colon + 1, after);
            else
                listingText.append(colon + 1, after);
        } else {
            listingText += id;
        }
    }
    // Taken whole where there is no prefix to put before it.
    if (prefix.isEmpty()) {
        elementID = std::move(id);
    } else {
        elementID = prefix;
        elementID += id;
    }
}

void JoineryIdentifierList::sortByListingText() {
    sort([](const JoineryIdentifier* a, const JoineryIdentifier* b) { return a->listingText < b->listingText; });
}

void addToGroups(JoineryGroups& groups, Ruzevuv& element, const Schedule& schedule) {
    if (!groups.upcoming_.empty())
        groups.fetchAheadOf(element);
    JoineryCollateKey key(element, schedule, &groups.memo);
    NodePool& pool = groups.getPool();
    std::unique_ptr<JoineryIdentifier> identifier(new (pool) JoineryIdentifier(key));
    auto at = groups.lower_bound(key);
    if (at == groups.end() || key < at->first) {
        std::unique_ptr<JoineryIdentifierList> ids(new (pool) JoineryIdentifierList(&pool));
        at = groups.emplace_hint(at, std::move(key), ids.get());
        ids.release();
    }
    at->second->push_back(identifier.get());
    identifier.release();
}

ScheduleItem::ScheduleItem(std::shared_ptr<Object> object, const Cube& bounds, const String& text)
    : text(text), bounds(bounds), object_(std::move(object)) {}

void ScheduleItem::refreshBounds() {
    if (const std::unique_ptr<Cube> box(object_->getBounds(false)); box)
        bounds = *box;
}

void ScheduleItemList::sortByText() {
    sort([](const ScheduleItem* a, const ScheduleItem* b) { return a->text < b->text; });
}

} // namespace joinery
