/*
 * Holds an ordered list of owned parameters that is read from and written to the host's handles
 * and command lists. A list read on demand keeps shortened copies of the records in one byte
 * buffer, with a null slot for each, and makes a parameter only when its position is asked for.
 * Name lookups compare case-folded keys, which stay good until Parameter's change epoch moves, so
 * code that adds, removes or replaces parameters has to note the change. Operations that shift
 * positions first make the waiting parameters, because kept records are found by position.
 */
#include "libraryparts/ParameterList.h"

#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "Src/Environment/ContainerErrors.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "libraryparts/ParameterText.h"
#include "presets/settings/Setting.h"

namespace kestrova {

// Prepares a name once for repeated lookups, so that findFolded needs no String for it. "Width" is
// held as "width" together with the hash of those five bytes.
ParameterName::ParameterName(std::string_view name) : name_(name) {
    ascii_ = true;
    for (const char c : name_)
        ascii_ = ascii_ && static_cast<unsigned char>(c) < 0x80;
    // A name with a byte of 0x80 or above gets no folded text or hash here; findIndex tests ascii_
    // and takes the String route for it.
    if (!ascii_)
        return;
    // The ASCII folding of parametertext::foldName.
    folded_ = name_;
    for (char& c : folded_)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    hash_ = parametertext::hashOf(folded_.data(), folded_.size());
}

namespace {

// Name to the first position of that name, ordered by String comparison without case folding.
using NameMap = std::map<String, std::uint64_t>;

// emplace leaves an existing entry alone, so of equal names at positions 0 and 2 the map keeps 0.
// Each name is read through getParameter, which makes the list's waiting parameters.
NameMap mapNames(const ParameterList& list) {
    NameMap names;
    for (std::uint64_t i = 0, n = list.getCount(); i < n; ++i)
        names.emplace(list.getParameter(i)->getName(), i);
    return names;
}

// The names copyValuesFrom passes over when its skipSizeParameters flag is set.
bool isSizeParameter(const String& name) {
    return name == "A" || name == "B" || name == "ZZYZX";
}

// A kept record of readFromHandleOnDemand: its fields, then its description's units and its value's
// bytes up to their ends (what the parameter reads of them: a real, or a text up to its 0 unit).
struct WaitingHead {
    std::int32_t typeID;
    std::int32_t dim1;
    std::int32_t dim2;
    std::int16_t index;
    std::int16_t kind;
    std::int16_t flags;
    // Both sizes are in bytes, not units. The value starts right behind the description, at
    // sizeof(WaitingHead) + descriptionBytes from the start of the record.
    std::uint16_t descriptionBytes;
    std::uint16_t valueBytes;
    std::uint8_t nameBytes; // before the first 0 byte
    char name[hostapi::ParameterNameBytes];
};

// The buffer begins with one 32-bit entry per position: the record's byte offset plus one, or 0
// where nothing waits. With three positions the table takes 12 bytes, so the first record kept
// starts at byte 12 and its entry reads 13.
std::uint32_t waitingOffset(const std::vector<unsigned char>& bytes, std::size_t position) {
    std::uint32_t at;
    std::memcpy(&at, bytes.data() + position * sizeof at, sizeof at);
    return at;
}

void setWaitingOffset(std::vector<unsigned char>& bytes, std::size_t position, std::uint32_t at) {
    std::memcpy(bytes.data() + position * sizeof at, &at, sizeof at);
}

// The bytes of the units before the first 0 unit (all of them without one).
std::size_t unitBytes(const unsigned char* units, std::size_t count) {
    // A unit is two bytes and ends the text only when both are 0. The count is in units, the
    // result in bytes: three units before the end give 6.
    std::size_t n = 0;
    while (n < count && (units[2 * n] | units[2 * n + 1]) != 0)
        ++n;
    return 2 * n;
}

// The bytes of a name field before its first 0 byte, or -1 when one of them is not ASCII.
int asciiNameBytes(const char (&field)[hostapi::ParameterNameBytes]) {
    if constexpr (std::endian::native != std::endian::little) {
        for (int i = 0; i < hostapi::ParameterNameBytes; ++i) {
            if (field[i] == 0)
                return i;
            if (static_cast<unsigned char>(field[i]) >= 0x80)
                return -1;
        }
        return hostapi::ParameterNameBytes;
    }
    // Eight bytes at a time, the first in the lowest byte of the word.
    constexpr std::uint64_t ones = 0x0101010101010101u, high = ones * 0x80;
    // Each step reads a whole word, so the field's size has to be a multiple of 8, or the last
    // read would run past it.
    for (int i = 0; i < hostapi::ParameterNameBytes; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, field + i, 8);
        // The subtraction borrows out of a 0 byte and can mark bytes above it wrongly, so only the
        // lowest mark is used. For "ab" and a 0 byte that mark is bit 23: before covers bits 0 to
        // 22, and 23 / 8 gives the length 2.
        const std::uint64_t zero = (word - ones) & ~word & high; // a 0 byte's high bit, true below the first
        const std::uint64_t before = zero ? (zero & (~zero + 1)) - 1 : ~std::uint64_t(0);
        // Bytes behind the terminator may hold anything, so only those before it decide whether
        // the name is ASCII.
        if (word & high & before)
            return -1;
        if (zero)
            return i + std::countr_zero(zero) / 8;
    }
    return hostapi::ParameterNameBytes;
}

// Appends head, description and value without gaps. unkeepRecord reads them back in this order, so
// the two must change together.
void keepRecord(const hostapi::ParameterRecord& record, int nameBytes, std::vector<unsigned char>& bytes) {
    WaitingHead head{};
    head.nameBytes = std::uint8_t(nameBytes);
    head.typeID = record.typeID;
    head.dim1 = record.dim1;
    head.dim2 = record.dim2;
    head.index = record.index;
    head.kind = record.kind;
    head.flags = record.flags;
    std::memcpy(head.name, record.name, sizeof head.name);
    const auto* description = reinterpret_cast<const unsigned char*>(record.description);
    const auto* value = reinterpret_cast<const unsigned char*>(&record.value);
    head.descriptionBytes = std::uint16_t(unitBytes(description, hostapi::ParameterTextUnits));
    // The kind is not looked at: the value is measured as text, and at least the 8 bytes of a
    // double are taken. A real whose low bytes are 0 measures as empty text yet keeps all 8; a
    // text of six units keeps 12.
    const std::size_t text = unitBytes(value, sizeof record.value / 2);
    head.valueBytes = std::uint16_t(text > sizeof(double) ? text : sizeof(double));
    // Appended without first filling the room with zeros.
    const auto* fields = reinterpret_cast<const unsigned char*>(&head);
    bytes.insert(bytes.end(), fields, fields + sizeof head);
    bytes.insert(bytes.end(), description, description + head.descriptionBytes);
    bytes.insert(bytes.end(), value, value + head.valueBytes);
}

// The kept record back into a new host record (all zero), whose bytes past what was kept stay zero.
void unkeepRecord(const unsigned char* kept, hostapi::ParameterRecord& record) {
    WaitingHead head;
    // Records follow texts of varying length and may start at an unaligned byte, so the head is
    // copied out and not read through a pointer.
    std::memcpy(&head, kept, sizeof head);
    record.typeID = head.typeID;
    record.dim1 = head.dim1;
    record.dim2 = head.dim2;
    record.index = head.index;
    record.kind = head.kind;
    record.flags = head.flags;
    std::memcpy(record.name, head.name, sizeof record.name);
    std::memcpy(record.description, kept + sizeof head, head.descriptionBytes);
    std::memcpy(static_cast<void*>(&record.value), kept + sizeof head + head.descriptionBytes, head.valueBytes);
}

} // namespace

[[gnu::hot]] ParameterList::ParameterList(std::uint64_t capacity) : parameters(std::size_t(capacity)) {}

namespace {

// The emptied storage of lists let go, kept per thread for the next lists read from a handle: an element
// read makes one list and lets it go before the next, and a few are alive at once on nested reads.
// Larger buffers are freed.
struct SpareStorage {
    // Limits on what one thread holds back: four buffers of each sort, slot buffers of up to 4096
    // pointers and byte buffers of up to 262144 bytes.
    static constexpr std::size_t Kept = 4;
    static constexpr std::size_t MostSlots = 4096;
    static constexpr std::size_t MostBytes = 256 * 1024;
    std::vector<Parameter*> slots[Kept];
    std::vector<unsigned char> bytes[Kept];
    std::size_t slotCount = 0;
    std::size_t byteCount = 0;
    ~SpareStorage();
};

// Lists let go after the thread's storage was destroyed free their own.
thread_local bool spareGone = false;
// Destroyed when its thread ends. spareGone, a plain bool without a destructor, can still be read
// after that.
thread_local SpareStorage spare;

SpareStorage::~SpareStorage() {
    spareGone = true;
}

} // namespace

// Deletes the parameters, then offers the two emptied buffers to the thread's spares. A buffer
// over the limits, or one that finds four already kept, stays in its member and is freed with it.
[[gnu::hot]] ParameterList::~ParameterList() {
    parameters.deleteAll();
    // This test comes before the first use of spare, which may not be touched once its destructor
    // has run, as when a static list is destroyed late.
    if (spareGone)
        return;
    SpareStorage& s = spare;
    std::vector<Parameter*>& slots = parameters;
    if (slots.capacity() != 0 && slots.capacity() <= SpareStorage::MostSlots && s.slotCount < SpareStorage::Kept)
        slots.swap(s.slots[s.slotCount++]);
    if (waitingBytes.capacity() != 0 && waitingBytes.capacity() <= SpareStorage::MostBytes &&
        s.byteCount < SpareStorage::Kept) {
        waitingBytes.clear();
        waitingBytes.swap(s.bytes[s.byteCount++]);
    }
}

ParameterList::ParameterList(const ParameterList& other) : parameters(other.made()) {
    carryNameKeys(other);
}

// Takes over the other list's keys instead of hashing the same names again. The parameters here
// must already be copies of the other's in the same order: hash, length and flags then hold as
// they are, and only the pointer and serial are this list's own.
void ParameterList::carryNameKeys(const ParameterList& other) {
    other.refreshNameKeys();
    if (other.nameKeys.size() != parameters.size())
        return;
    nameKeys = other.nameKeys;
    for (std::size_t i = 0; i < nameKeys.size(); ++i) {
        nameKeys[i].parameter = parameters[i];
        nameKeys[i].serial = parameters[i]->getNameSerial();
    }
    nameLayout = other.nameLayout;
    nameLayoutStale = other.nameLayoutStale;
    // Marks the keys as current, so the next refreshNameKeys returns at once unless something
    // changes in between.
    nameKeysChange = Parameter::changeEpoch();
}

// The key holds the hash and byte length of the folded name and has to agree with what foldName
// and hashOf give for a wanted name, since findFolded compares the two. "Width" gives the hash of
// "width" and the length 5.
ParameterList::NameKey ParameterList::keyOf(const Parameter& parameter) {
    // An ASCII name folds byte by byte, so its key is taken without making the folded text (a list read
    // from the host is new parameters each time).
    const String& name = parameter.getName();
    const char* bytes = name.getText();
    const int count = name.getByteLength();
    std::uint64_t hash = parametertext::hashOf(nullptr, 0);
    int i = 0;
    for (; i < count && static_cast<unsigned char>(bytes[i]) < 0x80; ++i)
        hash = parametertext::hashStep(hash, lowerAscii(bytes[i]));
    if (i == count)
        return NameKey{&parameter, parameter.getNameSerial(), hash, std::uint32_t(count), true, true};
    // The loop stopped at a byte of 0x80 or above, so the partial hash is dropped and the
    // parameter's own folded text is used.
    const String& folded = parameter.getFoldedName();
    return NameKey{&parameter,
                   parameter.getNameSerial(),
                   parameter.getFoldedNameHash(),
                   std::uint32_t(folded.getByteLength()),
                   parameter.isFoldedNameWellFormed(),
                   false};
}

ParameterList& ParameterList::operator=(const ParameterList& other) {
    if (this != &other) {
        parameters = other.made();
        // The buffer's offsets describe the contents just replaced, while the copies taken from
        // made() all exist already.
        dropWaiting();
        // Noted before the keys are carried over. A note after that would move the epoch past the
        // one stored with them, and the next lookup would check every key again.
        Parameter::noteChange();
        carryNameKeys(other);
    }
    return *this;
}

// Turns a kept record into the parameter of its null slot. It works on a const list, so even a
// const read may allocate and fill a slot, though the list holds the same parameters as before.
Parameter* ParameterList::makeWaiting(std::size_t position) const {
    hostapi::ParameterRecord record;
    unkeepRecord(waitingBytes.data() + waitingOffset(waitingBytes, position) - 1, record);
    // Making a waiting parameter does not change what the list holds, so the epoch is put back.
    // Otherwise each one made could send every list with current keys through its check again.
    const std::uint64_t epoch = Parameter::changeEpoch_;
    Parameter* p = Parameter::fromHostRecord(record);
    Parameter::changeEpoch_ = epoch;
    if (!p) // its type was checked when it was kept
        throw std::logic_error("a kept parameter record could not be made");
    const_cast<ParameterVector&>(parameters)[position] = p;
    setWaitingOffset(waitingBytes, position, 0);
    // The used record's bytes stay in the buffer until the last waiting parameter is made; then
    // the whole buffer is freed.
    if (--waitingCount == 0)
        dropWaiting();
    return p;
}

// Gives a record without making its parameter. False covers a position out of range, a parameter
// already made and a list with nothing waiting, whose offset table no longer exists.
bool ParameterList::readWaitingRecord(std::uint64_t position, hostapi::ParameterRecord& record) const {
    if (waitingCount == 0 || position >= parameters.size() || parameters[std::size_t(position)])
        return false;
    unkeepRecord(waitingBytes.data() + waitingOffset(waitingBytes, std::size_t(position)) - 1, record);
    return true;
}

// Copies only the head, and value.bytes points into the list's own buffer. That pointer holds only
// until the last waiting parameter is made or the list is cleared, assigned or destroyed.
[[gnu::hot]] bool ParameterList::readWaitingValue(std::uint64_t position, WaitingValue& value) const {
    if (waitingCount == 0 || position >= parameters.size() || parameters[std::size_t(position)])
        return false;
    const unsigned char* kept = waitingBytes.data() + waitingOffset(waitingBytes, std::size_t(position)) - 1;
    WaitingHead head;
    std::memcpy(&head, kept, sizeof head);
    value.typeID = head.typeID;
    value.kind = head.kind;
    value.bytes = kept + sizeof head + head.descriptionBytes;
    value.size = head.valueBytes;
    return true;
}

void ParameterList::makeAllWaiting() const {
    for (std::size_t i = 0; i < parameters.size() && waitingCount != 0; ++i)
        if (!parameters[i])
            makeWaiting(i);
}

// Forgets the kept records without making them. The caller must have filled or be about to remove
// the null slots, as getParameter would otherwise look for a record that is gone. The swap frees
// the memory, which clear would keep.
void ParameterList::dropWaiting() const {
    waitingCount = 0;
    if (waitingBytes.capacity() != 0)
        std::vector<unsigned char>().swap(waitingBytes);
}

[[gnu::hot]] std::uint64_t ParameterList::getCount() const {
    return parameters.size();
}

// Folds and hashes the name at each call, work that a ParameterName does once. The folded String
// is handed on for comparisons with names that are not well formed.
std::uint64_t ParameterList::findIndex(const String& name) const {
    if (parameters.empty())
        return NoPosition;
    bool wellFormed = false;
    const String wanted = parametertext::foldName(name, wellFormed);
    return findFolded(wanted.getText(), std::uint32_t(wanted.getByteLength()), parametertext::hashOf(wanted),
                      wellFormed, &wanted);
}

[[gnu::hot]] std::uint64_t ParameterList::findIndex(const ParameterName& name) const {
    if (parameters.empty())
        return NoPosition;
    if (!name.ascii_)
        return findIndex(String(name.name_.data(), int(name.name_.size())));
    return findFolded(name.folded_.data(), std::uint32_t(name.folded_.size()), name.hash_, true, nullptr);
}

// Returns the first position whose folded name equals the given bytes, or NoPosition. For a
// well-formed name, waiting records are compared straight from the buffer: looking up one of forty
// leaves all forty waiting, and a later getParameter makes just the one found.
[[gnu::hot]] std::uint64_t ParameterList::findFolded(const char* bytes, std::uint32_t count, std::uint64_t hash,
                                                     bool wellFormed, const String* wanted) const {
    std::unique_ptr<String> madeWanted;
    auto matches = [&](const Parameter& p, const NameKey& key) {
        // Bytes decide only when both names are well formed; otherwise String equality of the
        // folded texts does. Hash and length are tested first, so a different name is usually
        // turned down without reading its text.
        if (key.wellFormed && wellFormed)
            return key.hash == hash && key.bytes == count &&
                   (key.ascii ? parametertext::equalsLowered(p.getName().getText(), bytes, count)
                              : std::memcmp(p.getFoldedName().getText(), bytes, count) == 0);
        if (!wanted) {
            madeWanted = std::make_unique<String>(bytes, int(count));
            wanted = madeWanted.get();
        }
        return p.getFoldedName() == *wanted;
    };
    if (waitingCount != 0 && wellFormed) {
        // A waiting record's name is ASCII: it folds byte by byte, as its parameter's would. So does a
        // made parameter's ASCII name (a well-formed text with as many characters as bytes).
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (const Parameter* p = parameters[i]) {
                const String& name = p->getName();
                const int nameBytes = name.getByteLength();
                if (name.getLength() != nameBytes) {
                    if (matches(*p, keyOf(*p)))
                        return i;
                } else if (std::uint32_t(nameBytes) == count &&
                           parametertext::equalsLowered(name.getText(), bytes, count)) {
                    return i;
                }
                continue;
            }
            // nameBytes and name are single bytes without alignment needs, so they are read in
            // place by their offsets and the head need not be copied for each comparison.
            const unsigned char* head = waitingBytes.data() + waitingOffset(waitingBytes, i) - 1;
            if (head[offsetof(WaitingHead, nameBytes)] == count &&
                parametertext::equalsLowered(reinterpret_cast<const char*>(head + offsetof(WaitingHead, name)), bytes,
                                             count))
                return i;
        }
        return NoPosition;
    }
    refreshNameKeys();
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (matches(*parameters[i], nameKeys[i]))
            return i;
    return NoPosition;
}

// Brings nameKeys in step with the list. An unchanged epoch ends it at once; otherwise each key is
// checked by pointer and serial, and only those that differ are taken anew. After one rename among
// ten parameters nine keys stay.
void ParameterList::refreshNameKeys() const {
    made();
    // No parameter anywhere changed, came or went since the keys were taken: the list holds what it held.
    if (nameKeysChange == Parameter::changeEpoch() && nameKeys.size() == parameters.size())
        return;
    bool changed = nameKeys.size() != parameters.size();
    nameKeys.resize(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Parameter& p = *parameters[i];
        // The pointer alone is not enough: a rename keeps it, and the heap may give a freed
        // parameter's address to a new one.
        if (nameKeys[i].parameter != &p || nameKeys[i].serial != p.getNameSerial()) {
            nameKeys[i] = keyOf(p);
            changed = true;
        }
    }
    // The same parameters at the same places bear the names they bore (a rename gives a new serial). The
    // layout of other names is found when it is asked for: a lookup reads the keys alone.
    if (changed) {
        nameLayout.reset();
        nameLayoutStale = true;
    }
    nameKeysChange = Parameter::changeEpoch();
}

namespace {

// The layouts in use, by their digest. Never destroyed, so that a list that outlives the others (a
// static) may still leave it.
std::unordered_multimap<std::uint64_t, ParameterNameLayout*>& sharedNameLayouts() {
    // A multimap, as different layouts can have the same digest. It holds plain pointers and keeps
    // no layout alive; a layout takes its own entry out when it is destroyed.
    static auto* layouts = new std::unordered_multimap<std::uint64_t, ParameterNameLayout*>;
    return *layouts;
}

} // namespace

ParameterNameLayout::~ParameterNameLayout() {
    auto& layouts = sharedNameLayouts();
    for (auto [at, end] = layouts.equal_range(digest_); at != end; ++at)
        if (at->second == this) {
            layouts.erase(at);
            return;
        }
}

// ends_ holds the running end of each name in bytes_. For "width" and "height" bytes_ is
// "widthheight" and ends_ is 5, 11, so position 1 gives the six bytes from 5 on. The position must
// be below the count, and the view lasts no longer than the layout.
std::string_view ParameterNameLayout::getFoldedName(std::uint64_t position) const {
    const std::uint32_t start = position == 0 ? 0 : ends_[std::size_t(position) - 1];
    return std::string_view(bytes_).substr(start, ends_[std::size_t(position)] - start);
}

std::uint64_t ParameterNameLayout::findIndex(std::string_view folded) const {
    std::uint32_t start = 0;
    for (std::size_t i = 0; i < ends_.size(); start = ends_[i++])
        if (ends_[i] - start == folded.size() && std::memcmp(bytes_.data() + start, folded.data(), folded.size()) == 0)
            return i;
    return ParameterList::NoPosition;
}

// Finds a live layout with the same folded names in the same order, or builds and enters one. It
// needs current, well-formed keys and no null slots, which getNameLayout sees to.
std::shared_ptr<const ParameterNameLayout> ParameterList::shareNameLayout() const {
    std::uint64_t digest = parametertext::hashOf(nullptr, 0);
    // Multiplying after each step makes the order of the names count. Equal digests only pick
    // candidates; the names themselves are compared below.
    for (const NameKey& key : nameKeys)
        digest = (digest ^ key.hash) * 0x100000001B3u;
    // The folded name of the position: an ASCII name's bytes in lower case, else its folded text.
    const auto sameName = [&](std::size_t i, std::string_view folded) {
        const NameKey& key = nameKeys[i];
        if (folded.size() != key.bytes)
            return false;
        return key.ascii ? parametertext::equalsLowered(parameters[i]->getName().getText(), folded.data(), key.bytes)
                         : std::memcmp(parameters[i]->getFoldedName().getText(), folded.data(), key.bytes) == 0;
    };
    auto& layouts = sharedNameLayouts();
    for (auto [at, end] = layouts.equal_range(digest); at != end; ++at) {
        const ParameterNameLayout& layout = *at->second;
        bool same = layout.getCount() == nameKeys.size();
        for (std::size_t i = 0; same && i < nameKeys.size(); ++i)
            same = sameName(i, layout.getFoldedName(i));
        if (same)
            return std::as_const(*at->second).shared_from_this();
    }
    std::shared_ptr<ParameterNameLayout> layout(new ParameterNameLayout);
    layout->digest_ = digest;
    layout->ends_.reserve(nameKeys.size());
    layout->firsts_.reserve(nameKeys.size());
    for (std::size_t i = 0; i < nameKeys.size(); ++i) {
        if (nameKeys[i].ascii) {
            const String& name = parameters[i]->getName();
            for (int b = 0; b < name.getByteLength(); ++b)
                layout->bytes_ += lowerAscii(name.getText()[b]);
        } else {
            const String& folded = parameters[i]->getFoldedName();
            layout->bytes_.append(folded.getText(), std::size_t(folded.getByteLength()));
        }
        // The end is stored before findIndex runs, so that the search reaches this name too. For
        // "width", "height", "Width" firsts_ becomes true, true, false.
        layout->ends_.push_back(std::uint32_t(layout->bytes_.size()));
        layout->firsts_.push_back(layout->findIndex(layout->getFoldedName(i)) == i);
    }
    layouts.emplace(digest, layout.get());
    return layout;
}

// Null for an empty list or one with a name that is not well formed. The result refers to the
// list's own pointer, so a caller that needs the layout past the next change has to copy it.
const std::shared_ptr<const ParameterNameLayout>& ParameterList::getNameLayout() const {
    refreshNameKeys();
    if (nameLayoutStale) {
        bool wellFormed = !nameKeys.empty();
        for (const NameKey& key : nameKeys)
            wellFormed = wellFormed && key.wellFormed;
        nameLayout = wellFormed ? shareNameLayout() : nullptr;
        nameLayoutStale = false;
    }
    return nameLayout;
}

// Null for a position past the end, which is how a NoPosition from findIndex becomes a null result
// in findParameter.
[[gnu::hot]] const Parameter* ParameterList::getParameter(std::uint64_t position) const {
    if (position >= parameters.size())
        return nullptr;
    const Parameter* p = parameters[std::size_t(position)];
    return p ? p : makeWaiting(std::size_t(position));
}

[[gnu::hot]] Parameter* ParameterList::getParameter(std::uint64_t position) {
    if (position >= parameters.size())
        return nullptr;
    Parameter* p = parameters[std::size_t(position)];
    return p ? p : makeWaiting(std::size_t(position));
}

Parameter* ParameterList::findParameter(const String& name) {
    return getParameter(findIndex(name));
}

const Parameter* ParameterList::findParameter(const String& name) const {
    return getParameter(findIndex(name));
}

// Null when the name is not found. The caller owns the setting, as copyParameterFrom does through
// its unique_ptr.
Setting* ParameterList::makeSetting(const String& name, std::uint64_t row, std::uint64_t column) {
    Parameter* p = findParameter(name);
    return p ? p->makeSetting(row, column) : nullptr;
}

void ParameterList::removeParameter(std::uint64_t position) {
    // The offset table goes by position, so the waiting parameters are made before a slot is taken
    // out; otherwise the later null slots would be paired with the wrong records.
    made();
    if (position < parameters.size())
        delete parameters.takeAt(std::size_t(position));
    Parameter::noteChange();
}

[[gnu::hot]] void ParameterList::clear() {
    dropWaiting();
    parameters.deleteAll();
    Parameter::noteChange();
}

// Takes ownership; null is ignored and a position past the end appends. The old parameter is
// deleted, so the new one must not be the one already there.
void ParameterList::setParameter(Parameter* parameter, std::uint64_t position) {
    if (!parameter)
        return;
    made();
    if (position < parameters.size()) {
        delete parameters[std::size_t(position)];
        parameters[std::size_t(position)] = parameter;
        Parameter::noteChange();
    } else {
        addParameter(parameter);
    }
}

void ParameterList::insertParameter(Parameter* parameter, std::uint64_t position) {
    if (!parameter)
        return;
    made();
    if (position < parameters.size()) {
        try {
            parameters.insert(parameters.begin() + std::ptrdiff_t(position), parameter);
            Parameter::noteChange();
        } catch (...) {
            // The caller has given the parameter up, so a failed insertion deletes it here before
            // the error goes on.
            delete parameter;
            throw;
        }
    } else {
        addParameter(parameter);
    }
}

void ParameterList::addParameter(Parameter* parameter) {
    if (!parameter)
        return;
    try {
        // made() stands inside the try as well: building the waiting parameters can throw, and the
        // new one would then leak.
        made().push_back(parameter);
        Parameter::noteChange();
    } catch (...) {
        delete parameter;
        throw;
    }
}

// True tells that the name was found; nothing is reported about what the parameter did with the
// value.
bool ParameterList::setValue(const Setting& value, const String& name, std::uint64_t row, std::uint64_t column) {
    Parameter* p = findParameter(name);
    if (!p)
        return false;
    p->setValue(value, row, column);
    return true;
}

void ParameterList::copyParameterFrom(ParameterList& other, const String& name, std::uint64_t rows,
                                      std::uint64_t columnSelector, bool allowRowChange, bool allowColumnChange) {
    Parameter* target = const_cast<Parameter*>(static_cast<const ParameterList&>(*this).findParameter(name));
    Parameter* source = other.findParameter(name);
    // Nothing happens unless both lists have the name and both changes are allowed, so the flags
    // passed to copyFrom below are true.
    if (!target || !source || !allowRowChange || !allowColumnChange)
        return;
    // The target takes the source's sizes first. With a column selector other than Every, that is
    // all it takes.
    target->setDim2(source->getDim2());
    target->setDim1(source->getDim1());
    if (columnSelector != Every)
        return;
    if (rows == Every) {
        target->copyFrom(*source, allowRowChange, allowColumnChange);
        return;
    }
    // Copies only the first rows, each over its full width: rows of 2 and a Dim2 of 3 give six
    // elements, from (0, 0) to (1, 2). Where the source makes no setting, nothing is written.
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < source->getDim2(); ++c)
            if (std::unique_ptr<Setting> e(source->makeSetting(r, c)); e)
                target->setValue(*e, r, c);
}

// Copies into the parameters whose names both lists have and leaves the others as they are. Names
// are matched with their case, unlike in findIndex, and where the other list repeats a name its
// first one is the source.
void ParameterList::copyValuesFrom(const ParameterList& other, bool skipSizeParameters, bool allowRowChange,
                                   bool allowColumnChange) {
    const NameMap names = mapNames(other);
    // The unsigned counter is tested before it is lowered: three parameters give i as 2, 1, 0, and
    // an empty list gives no turn.
    for (std::uint64_t i = getCount(); i-- > 0;) {
        Parameter* p = getParameter(i);
        if (!p || (skipSizeParameters && isSizeParameter(p->getName())))
            continue;
        const auto found = names.find(p->getName());
        if (found != names.end())
            p->copyFrom(*other.getParameter(found->second), allowRowChange, allowColumnChange);
    }
}

void ParameterList::resetValues() {
    for (Parameter* p : made())
        p->resetValues();
}

void ParameterList::clearValues() {
    resetValues();
}

// Applies to this list what changed between unedited and edited. From unedited {width, height} and
// edited {width, depth}, a list {width, height, colour} becomes {width, colour, depth}: height is
// removed, width merged, depth added and colour untouched. A parameter whose type differs from the
// edited one is replaced by a clone.
void ParameterList::mergeChanges(const ParameterList& edited, const ParameterList& unedited) {
    const NameMap editedNames = mapNames(edited);
    for (std::uint64_t k = unedited.getCount(); k-- > 0;) {
        const Parameter* u = unedited.getParameter(k);
        // Looked up anew each turn, since an earlier removal shifts positions. This lookup ignores
        // case, while the maps of the other two lists do not.
        const std::uint64_t i = findIndex(u->getName());
        const auto found = editedNames.find(u->getName());
        if (found == editedNames.end()) {
            if (i != NoPosition)
                removeParameter(i);
            continue;
        }
        const Parameter* e = edited.getParameter(found->second);
        // Null when i is NoPosition: a parameter gone from this list but still in the edited one
        // is added back.
        Parameter* t = getParameter(i);
        if (!t)
            addParameter(e->clone());
        else if (t->getType() == e->getType())
            t->mergeChanges(*e, *u);
        else
            setParameter(e->clone(), i);
    }
    // The second pass adds what is new in the edited list. It runs from the end, so new ones in
    // the order depth, mass are appended as mass, depth.
    const NameMap uneditedNames = mapNames(unedited);
    for (std::uint64_t k = edited.getCount(); k-- > 0;) {
        const Parameter* e = edited.getParameter(k);
        if (uneditedNames.find(e->getName()) == uneditedNames.end())
            addParameter(e->clone());
    }
}

const Parameter& ParameterList::at(std::uint64_t position) const {
    const Parameter* p = getParameter(position);
    if (!p)
        throwSubscriptError();
    return *p;
}

Parameter& ParameterList::at(std::uint64_t position) {
    Parameter* p = getParameter(position);
    if (!p)
        throwSubscriptError();
    return *p;
}

// A name goes before the index, and index 0 stands for no link. The 16-bit index is read as
// unsigned, so a stored -1 means position 65535.
const Parameter* ParameterList::findParameter(const ParameterLink& link) const {
    if (!link.name.isEmpty())
        return findParameter(link.name);
    return link.index != 0 ? getParameter(std::uint64_t(std::uint16_t(link.index))) : nullptr;
}

Parameter* ParameterList::findParameter(const ParameterLink& link) {
    if (!link.name.isEmpty())
        return findParameter(link.name);
    return link.index != 0 ? getParameter(std::uint64_t(std::uint16_t(link.index))) : nullptr;
}

// An ASCII record name is compared folded; any other is kept, for the list's own lookup to decide.
bool ParameterList::mayBeFoundAs(const char (&field)[hostapi::ParameterNameBytes],
                                 const std::vector<const ParameterName*>& only) {
    // A cheap test ahead of making the parameter. It may let through a record that does not match
    // but must not drop one that does, so a name that is not ASCII passes on either side.
    char folded[hostapi::ParameterNameBytes];
    std::size_t n = 0;
    for (; n < sizeof field && field[n]; ++n) {
        const char c = field[n];
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
        folded[n] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    for (const ParameterName* name : only)
        if (!name->ascii_ || (name->folded_.size() == n && std::memcmp(name->folded_.data(), folded, n) == 0))
            return true;
    return false;
}

bool ParameterList::readFromHandle(char** handle) {
    return readFromHandle(handle, {});
}

// Fills the list while making only the parameters that cannot wait. A null handle gives an empty
// list and true; an unsupported type or an exception leaves the list empty.
[[gnu::hot]] bool ParameterList::readFromHandleOnDemand(char** handle) {
    clear();
    if (!handle)
        return true;
    // The division counts whole records, so a shorter remainder at the end is ignored.
    const std::size_t count = std::size_t(getHandleSize(handle)) / sizeof(hostapi::ParameterRecord);
    try {
        // Storage a list let go on this thread serves before the heap's.
        if (!spareGone) {
            SpareStorage& s = spare;
            if (parameters.capacity() == 0 && s.slotCount != 0)
                static_cast<std::vector<Parameter*>&>(parameters).swap(s.slots[--s.slotCount]);
            if (waitingBytes.capacity() == 0 && s.byteCount != 0)
                waitingBytes.swap(s.bytes[--s.byteCount]);
        }
        parameters.reserve(count);
        // An estimate of one table entry, one head and 16 bytes of text and value per record.
        // Longer texts make the buffer grow and move, which does no harm because records are
        // addressed by offset.
        waitingBytes.reserve(count * (sizeof(std::uint32_t) + sizeof(WaitingHead) + 2 * sizeof(double)));
        // resize fills the table with 0, which remains the entry of a position whose parameter is
        // made at once.
        waitingBytes.resize(count * sizeof(std::uint32_t));
        // Each record kept, or made where it cannot wait; false for a type the list cannot hold.
        auto take = [&](std::size_t i, const hostapi::ParameterRecord& record) {
            // An array's values are in a handle of the host's: it is read now, as is a name that folds
            // otherwise than byte by byte.
            const int nameBytes = asciiNameBytes(record.name);
            if (record.kind == hostapi::paramkind::Array || nameBytes < 0) {
                Parameter* p = Parameter::fromHostRecord(record);
                if (!p)
                    return false;
                parameters.push_back(p);
                return true;
            }
            // Checked now, so that an unsupported type fails the read and not some later
            // getParameter.
            if (!Parameter::isHostType(record.typeID))
                return false;
            // Taken before keepRecord appends, while the buffer's size is still the place where
            // this record will start.
            setWaitingOffset(waitingBytes, i, std::uint32_t(waitingBytes.size() + 1));
            keepRecord(record, nameBytes, waitingBytes);
            parameters.push_back(nullptr);
            ++waitingCount;
            return true;
        };
        // Read in place where the handle's bytes are aligned for the record (the host's blocks are), else
        // copied out record by record.
        const char* bytes = *handle;
        const bool aligned = reinterpret_cast<std::uintptr_t>(bytes) % alignof(hostapi::ParameterRecord) == 0;
        for (std::size_t i = 0; i < count; ++i) {
            bool taken = false;
            if (aligned) {
                taken = take(i, *reinterpret_cast<const hostapi::ParameterRecord*>(
                                    bytes + i * sizeof(hostapi::ParameterRecord)));
            } else {
                hostapi::ParameterRecord copy;
                std::memcpy(&copy, bytes + i * sizeof copy, sizeof copy);
                taken = take(i, copy);
            }
            if (!taken) {
                clear();
                return false;
            }
        }
    } catch (...) {
        clear();
        throw;
    }
    if (waitingCount == 0)
        dropWaiting();
    // The slots were pushed directly and not through addParameter, so the change is noted here,
    // once for the whole read.
    Parameter::noteChange();
    return true;
}

// Makes its parameters at once; an empty filter takes every record. With a filter, positions
// follow the records let through: keeping only height out of width, height and depth puts it at
// position 0.
bool ParameterList::readFromHandle(char** handle, const std::vector<const ParameterName*>& only) {
    clear();
    if (!handle)
        return true;
    const std::size_t count = std::size_t(getHandleSize(handle)) / sizeof(hostapi::ParameterRecord);
    parameters.reserve(count);
    try {
        // Read in place where the handle's bytes are aligned for the record (the host's blocks are), else
        // copied out record by record.
        const char* bytes = *handle;
        const bool aligned = reinterpret_cast<std::uintptr_t>(bytes) % alignof(hostapi::ParameterRecord) == 0;
        hostapi::ParameterRecord copy;
        for (std::size_t i = 0; i < count; ++i) {
            const hostapi::ParameterRecord* at = &copy;
            if (aligned)
                at = reinterpret_cast<const hostapi::ParameterRecord*>(bytes + i * sizeof copy);
            else
                std::memcpy(&copy, bytes + i * sizeof copy, sizeof copy);
            const hostapi::ParameterRecord& record = *at;
            if (!only.empty() && !mayBeFoundAs(record.name, only))
                continue;
            Parameter* p = Parameter::fromHostRecord(record);
            if (!p) {
                clear();
                return false;
            }
            addParameter(p);
        }
    } catch (...) {
        clear();
        throw;
    }
    return true;
}

bool ParameterList::writeToHandle(char*** out) const {
    const ParameterVector& parameters = made();
    const std::size_t count = parameters.size();
    // The handle's size is an int, so a count whose bytes would exceed INT_MAX is turned down
    // before the multiplication below.
    if (count > std::size_t(INT_MAX) / sizeof(hostapi::ParameterRecord))
        throwMemoryError();
    char** handle = allocateHandle(int(count * sizeof(hostapi::ParameterRecord)));
    bool written = true;
    try {
        // Written in place where the handle's bytes are aligned for the record (the host's blocks are),
        // else made aside and copied in.
        const bool aligned =
            count == 0 || reinterpret_cast<std::uintptr_t>(*handle) % alignof(hostapi::ParameterRecord) == 0;
        for (std::size_t i = 0; i < count && written; ++i) {
            char* at = *handle + i * sizeof(hostapi::ParameterRecord);
            if (aligned) {
                written = parameters[i]->writeHostRecord(*new (at) hostapi::ParameterRecord);
            } else {
                hostapi::ParameterRecord record;
                written = parameters[i]->writeHostRecord(record);
                std::memcpy(at, &record, sizeof record);
            }
        }
    } catch (...) {
        freeParameterHandle(&handle);
        throw;
    }
    // A parameter that cannot be written fails the whole call: the partly filled handle is freed
    // and the caller gets null. After an exception the caller's pointer is left as it was.
    if (!written) {
        freeParameterHandle(&handle);
        *out = nullptr;
        return false;
    }
    *out = handle;
    return true;
}

bool ParameterList::readCommandParameters(hostapi::ParamList* list) {
    clear();
    if (!list)
        return true;
    std::int32_t count = 0;
    if (host::goodies(hostapi::code::CountParams, list, &count) != hostapi::err::NoError)
        return false;
    // Host indices start at 1, and the walk goes from the last to the first: three parameters land
    // at positions 0, 1, 2 as indices 3, 2, 1. One that the host does not deliver is skipped,
    // while one that cannot be converted empties the list.
    for (std::int32_t i = count; i >= 1; --i) {
        hostapi::CommandParam record;
        record.index = i;
        std::int32_t index = i;
        if (host::goodies(hostapi::code::GetParam, list, &index, &record) != hostapi::err::NoError)
            continue;
        Parameter* p = Parameter::fromCommandRecord(record);
        if (!p) {
            clear();
            return false;
        }
        addParameter(p);
    }
    return true;
}

bool ParameterList::writeCommandParameters(hostapi::ParamList*& list, bool create, std::uint32_t commandId,
                                           std::int32_t commandVersion) const {
    // Without create, the parameters are appended to the list passed in. A failed creation leaves
    // the caller's pointer as it was.
    if (create) {
        hostapi::ParamList* made = nullptr;
        if (host::goodies(hostapi::code::CreateParams, &made) != hostapi::err::NoError || !made)
            return false;
        list = made;
    }
    auto append = [&list](const Parameter& p) {
        hostapi::CommandParam record;
        return p.writeCommandRecord(record) &&
               host::goodies(hostapi::code::AppendParam, list, &record) == hostapi::err::NoError;
    };
    bool written = true;
    const ParameterVector& parameters = made();
    for (std::size_t i = 0; i < parameters.size() && written; ++i)
        written = append(*parameters[i]);
    // A command id of 0 leaves both entries out. An id above 2147483647 keeps its bits as a
    // negative number: 4294967295 is stored as -1.
    if (written && commandId != 0)
        written = append(LongParameter(String("command_id"), std::int32_t(commandId))) &&
                  append(LongParameter(String("command_version"), commandVersion));
    if (!written) {
        // This also goes for a list the caller passed in, so its pointer is set to null and must
        // not be kept elsewhere for later use.
        host::goodies(hostapi::code::FreeParams, list);
        list = nullptr;
    }
    return written;
}

} // namespace kestrova
