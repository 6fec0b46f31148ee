/*
 * Keeps the project's databases in one vector and finds them by kind and Guid, with the floor plan
 * and the 3D model present from construction. Nearly everything goes through find, whose pointers
 * lead into that vector and go stale once an entry is added or removed. The current database and
 * the front window are kept as kind and Guid references instead, so they survive such changes. The
 * text helpers at the end convert between UTF-8 strings and the fixed UTF-16 fields of the
 * records.
 */
#include "standin/DatabaseRegistry.h"
#include "standin/Unicode.h"

#include <algorithm>

namespace standin {

namespace dbkind = hostapi::dbkind;

namespace {

// Layouts and master layouts are found by either kind (the framework names both with kind 5).
bool kindMatches(std::int32_t asked, std::int32_t stored) {
    // Maps a master layout to the layout kind on both sides, so either kind finds the other; asked
    // kind 0 matches everything.
    auto family = [](std::int32_t k) { return k == dbkind::MasterLayout ? dbkind::Layout : k; };
    return asked == 0 || family(asked) == family(stored);
}

} // namespace

DatabaseRegistry::DatabaseRegistry() {
    DatabaseEntry plan;
    plan.info.kind = dbkind::FloorPlan;
    setFieldText(plan.info.text1, "Floor Plan");
    entries.push_back(plan);
    DatabaseEntry model;
    model.info.kind = dbkind::Model3D;
    setFieldText(model.info.text1, "3D Window");
    entries.push_back(model);
    current = DatabaseRef{dbkind::FloorPlan, {}};
    window = current;
}

// For the two plan kinds the Guid is ignored. For the others a null Guid finds nothing, even with
// kind 0, which keeps the entries without a Guid from matching by accident.
DatabaseEntry* DatabaseRegistry::find(std::int32_t kind, const hostapi::Guid& guid) {
    for (DatabaseEntry& e : entries) {
        if (isPlanKind(kind)) {
            if (e.info.kind == kind)
                return &e;
        } else if (!guid.isNull() && e.info.databaseGuid == guid && kindMatches(kind, e.info.kind)) {
            return &e;
        }
    }
    return nullptr;
}

const DatabaseEntry* DatabaseRegistry::find(std::int32_t kind, const hostapi::Guid& guid) const {
    return const_cast<DatabaseRegistry*>(this)->find(kind, guid);
}

const DatabaseEntry* DatabaseRegistry::bringToFront(std::int32_t kind, const hostapi::Guid& guid) {
    const DatabaseEntry* entry = find(kind, guid);
    if (!entry)
        return nullptr;
    // Takes the kind from the entry, not from the request, since the request may have said 0 or
    // the other layout kind.
    window = current = DatabaseRef{entry->info.kind, entry->info.databaseGuid};
    ++currentChanges;
    return entry;
}

DatabaseEntry& DatabaseRegistry::add(const hostapi::DatabaseInfo& info) {
    // Replacing changes the information record only; the entry's layout sheet and its place in the
    // vector stay.
    if (DatabaseEntry* existing = find(info.kind, info.databaseGuid)) {
        existing->info = info;
        return *existing;
    }
    DatabaseEntry entry;
    entry.info = info;
    entries.push_back(entry);
    return entries.back();
}

bool DatabaseRegistry::remove(std::int32_t kind, const hostapi::Guid& guid) {
    if (isPlanKind(kind))
        return false;
    // find would accept kind 0 as any kind, but deleting requires a stated kind, hence the extra
    // test.
    DatabaseEntry* entry = find(kind, guid);
    if (!entry || kind == 0)
        return false;
    // The pointer's distance from the start of the vector is the index to erase. After this line
    // entry must not be used.
    entries.erase(entries.begin() + (entry - entries.data()));
    // A deleted database is no longer current nor in front: the floor plan takes its place.
    if (current.guid == guid)
        current = DatabaseRef{dbkind::FloorPlan, {}};
    if (window.guid == guid)
        window = DatabaseRef{dbkind::FloorPlan, {}};
    return true;
}

std::vector<hostapi::Guid> DatabaseRegistry::guidsOf(std::int32_t kind) const {
    std::vector<hostapi::Guid> guids;
    // Compares kinds exactly, unlike find, so layouts and master layouts come out in separate
    // lists.
    for (const DatabaseEntry& e : entries)
        if (e.info.kind == kind && !e.info.databaseGuid.isNull())
            guids.push_back(e.info.databaseGuid);
    std::sort(guids.begin(), guids.end());
    return guids;
}

bool DatabaseRegistry::isMasterInUse(const hostapi::Guid& master) const {
    return std::any_of(entries.begin(), entries.end(), [&](const DatabaseEntry& e) {
        return e.info.kind == dbkind::Layout && e.info.masterGuid == master;
    });
}

std::vector<hostapi::StoreyRecord> DatabaseRegistry::storeyRecords() const {
    std::vector<hostapi::StoreyRecord> records;
    for (const StoreyEntry& s : storeys) {
        hostapi::StoreyRecord r;
        r.index = s.index;
        r.number = s.number;
        r.level = s.level;
        setFieldText(r.name, s.name);
        r.flag = s.flag;
        records.push_back(r);
    }
    hostapi::StoreyRecord top;
    // The closing record continues the numbering: storeys -1, 0 and 1 are followed by 2. Without
    // storeys it is the sole record, with index 0.
    top.index = storeys.empty() ? 0 : std::int16_t(storeys.back().index + 1);
    top.level = topLevel;
    records.push_back(top);
    return records;
}

std::string utf16FieldToUtf8(const std::uint16_t* field, std::size_t units) {
    std::u16string text;
    for (std::size_t i = 0; i < units && field[i] != 0; ++i)
        text += char16_t(field[i]);
    Unicode unicode;
    const int count = int(text.size());
    // Converts twice: the first call has no buffer and gives the length needed, the second fills
    // the string of that length.
    std::string out(std::size_t(unicode.fromUnicode(text.data(), count, hostapi::CodeUtf8, nullptr, 0)), '\0');
    unicode.fromUnicode(text.data(), count, hostapi::CodeUtf8, out.data(), int(out.size()));
    return out;
}

[[gnu::hot]] void utf8ToUtf16Field(const std::string& text, std::uint16_t* field, std::size_t units) {
    std::size_t n = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        char32_t c = s[i];
        // The lead byte's high bits give the sequence length. A stray continuation byte, or a
        // sequence running past the end of the text, counts as length 1 and becomes U+FFFD below.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > size)
            len = 1;
        if (len > 1) {
            // Keeps the lead byte's payload bits. For C3 A9 the mask is 1F, leaving 3; shifted by
            // 6 and joined with 29 this gives E9.
            c &= 0x3F >> (len - 1);
            for (std::size_t k = 1; k < len; ++k)
                c = (c << 6) | (s[i + k] & 0x3F);
        } else if (c >= 0x80) {
            c = 0xFFFD;
        }
        i += len;
        const std::size_t need = c >= 0x10000 ? 2 : 1;
        if (n + need >= units)
            break; // room for the terminating 0 stays
        if (need == 2) {
            // Splits into a surrogate pair: 1F600 less 10000 is F600, giving D83D and DE00.
            field[n++] = std::uint16_t(0xD800 + ((c - 0x10000) >> 10));
            field[n++] = std::uint16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            field[n++] = std::uint16_t(c);
        }
    }
    // Clears the whole rest of the field, so no remains of a longer earlier text stay behind the
    // terminator.
    for (std::size_t k = n; k < units; ++k)
        field[k] = 0;
}

} // namespace standin
