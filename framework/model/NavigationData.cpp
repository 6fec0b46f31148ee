/*
 * Keeps navigator entries and their host records in step, and sends publish requests. An item
 * carries both a record and a key; setKey, clearGuid and readRecord change the two together, so
 * that writeRecord describes the entry the key names. Names and ids go through 256-byte fields
 * with their own cutting rules. Publishing finds the set, by climbing the parents when the entry
 * is not itself a set, gathers the target Guids and hands both to the host in one request.
 */
#include "model/NavigationData.h"

#include <cstring>
#include <vector>

#include "Src/Environment/Directory.h"
#include "Src/Environment/FixedText.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "model/Model.h"
#include "model/Navigator.h"
#include "model/Project.h"
#include "model/Views.h"

namespace kestrova {

namespace code = hostapi::code;

void writeNavigatorText(char (&field)[256], const String& text, int maxChars) {
    writeFixedText(text.getLength() > maxChars ? text.getSubstring(0, unsigned(maxChars)) : text, field);
}

String readNavigatorText(const char (&field)[256]) {
    // strnlen stops at the field's size, so a field filled without a terminating zero is still
    // read within its bounds.
    int bytes = int(strnlen(field, sizeof field));
    // A character that straddles byte 128 is left out whole: with a three-byte character at 127 to
    // 129, field[128] is a continuation byte, so bytes steps back to 127.
    if (bytes > 128)
        for (bytes = 128; bytes > 0 && (std::uint8_t(field[bytes]) & 0xC0) == 0x80; --bytes) {
        }
    return String(field, bytes);
}

bool NavigationData::open() const {
    String text;
    key.guid.getText(text);
    return host::automation(code::OpenNavigatorView, const_cast<char*>(text.getText())) == 0;
}

// Items.

NavigationItem::NavigationItem(const hostapi::NavigatorItem& from, std::int32_t mapId)
    : NavigationData(NavigationKey(from.guid, mapId)), record(from) {}

// Builds an entry without a host record: the Guid stays at its default until setKey, and an empty
// name or id leaves its field and custom flag untouched.
NavigationItem::NavigationItem(std::int32_t itemType, std::int32_t mapId, const String& name, const String& id)
    : NavigationData(NavigationKey(Guid(), mapId)) {
    record.itemType = itemType;
    record.mapId = mapId;
    if (!name.isEmpty()) {
        writeNavigatorText(record.name, name);
        record.customName = true;
    }
    if (!id.isEmpty()) {
        writeNavigatorText(record.id, id);
        record.customId = true;
    }
}

// Takes only the Guid from value; the map id stays the entry's own. For a plain folder
// getMapType() returns key.mapId, which is read before key is overwritten.
void NavigationItem::setKey(const NavigationKey& value) {
    key = NavigationKey(value.guid, getMapType());
    record.guid = value.guid.getRecord();
    record.mapId = getMapType();
}

void NavigationItem::clearGuid() {
    key.guid = Guid();
    record.guid = hostapi::Guid{};
}

void NavigationItem::setName(const String& name) {
    writeNavigatorText(record.name, name);
    setCustomName(true);
}

String NavigationItem::getName() const {
    return readNavigatorText(record.name);
}

String NavigationItem::getId() const {
    return readNavigatorText(record.id);
}

void NavigationItem::setId(const String& id) {
    writeNavigatorText(record.id, id);
    setCustomId(true);
}

void NavigationItem::readRecord(const hostapi::NavigatorItem& from) {
    if (from.itemType != record.itemType)
        return;
    record = from;
    // The copy brought in the sender's map id; the entry's own is put back so that record and key
    // agree.
    record.mapId = getMapType();
    key = NavigationKey(from.guid, getMapType());
}

void NavigationItem::writeRecord(hostapi::NavigatorItem& to) const {
    to = record;
    to.mapId = getMapType();
}

void NavigationItem::setFloor(const Storey& storey) {
    record.floorNumber = storey.getIndex().index;
}

// Maps.

NavigationMap::NavigationMap(const hostapi::NavigatorSet& from, std::int32_t mapId)
    : NavigationData(NavigationKey(from.rootGuid, mapId)), record(from) {}

void NavigationMap::clearGuid() {
    key.guid = Guid();
    record.setGuid = record.rootGuid = hostapi::Guid{};
}

void NavigationMap::setName(const String& name) {
    writeNavigatorText(record.name, name);
}

// Reads up to the full field: the 128-byte limit of readNavigatorText applies to items, not to
// maps.
String NavigationMap::getName() const {
    const char* name = record.name;
    return String(name, int(strnlen(name, sizeof record.name)));
}

PublisherMap::PublisherMap(const String& name) : NavigationMap(hostapi::NavigatorSet{}, 5) {
    writeNavigatorText(record.name, name);
    // getType() answers from record.mapId, so setting the map id in the key alone would not be
    // enough.
    record.mapId = 5;
}

// Layout subsets.

LayoutSubset::LayoutSubset(const String& name) : NavigationFolder(18, 4, name) {
    // Must come before the name is copied, because it allocates the record and asks the host for
    // the defaults.
    ensureSubset();
    if (!name.isEmpty())
        name.copyToUnicode(subset->name, sizeof subset->name);
}

// Allocates on first need, since an entry built from a host record starts without a subset. Clones
// copy the pointer, so setSubset also changes what clones made after the allocation see.
bool LayoutSubset::ensureSubset() {
    if (!subset) {
        subset.reset(new hostapi::SubSet);
        host::database(code::SubsetDefinition, subset.get());
    }
    return true;
}

void LayoutSubset::setSubset(const hostapi::SubSet& value) {
    ensureSubset();
    *subset = value;
}

bool LayoutSubset::getSubset(hostapi::SubSet& out) {
    ensureSubset();
    out = *subset;
    return true;
}

// Targets.

ProjectTarget::ProjectTarget(const hostapi::NavigatorItem& from)
    : NavigationTarget(from, 1), link(from.dbKind, from.dbGuid, AttributeIndex(from.floorNumber)) {}

Storey* ProjectTarget::getStorey() const {
    if (link.kind != hostapi::dbkind::FloorPlan)
        return nullptr;
    Plan* plan = Host::instance().getPlan();
    return plan ? plan->getStorey(record.floorNumber) : nullptr;
}

// Floor number and link change together: getStorey reads the one, getLink hands out the other.
// Drawings that are not floor plans ignore the call.
void ProjectTarget::setStorey(const Storey& storey) {
    if (link.kind == hostapi::dbkind::FloorPlan) {
        record.floorNumber = storey.getIndex().index;
        link.storey = storey.getIndex();
    }
}

// Being const, it does not store what the project finds; getTypedDrawing does that once the cast
// to T succeeds.
template <class T> Drawing* DrawingTarget<T>::getDrawing() const {
    if (drawing)
        return drawing;
    Project* project = Host::instance().getProject();
    return project ? project->getDrawing(getLink()) : nullptr;
}

// getDrawing is defined in this source file, so a drawing class used with DrawingTarget elsewhere
// needs its line here to link.
template class DrawingTarget<Detail>;
template class DrawingTarget<Document3D>;
template class DrawingTarget<Elevation>;
template class DrawingTarget<InteriorElevation>;
template class DrawingTarget<Model>;
template class DrawingTarget<Plan>;
template class DrawingTarget<Section>;
template class DrawingTarget<Worksheet>;

LayoutTarget::LayoutTarget(const hostapi::NavigatorItem& from)
    : NavigationTarget(from, 4), link(from.dbKind, from.dbGuid) {}

void LayoutTarget::setLink(const DrawingLink& value) {
    if (value.kind != hostapi::dbkind::Layout)
        return;
    // Record and link are set together, so writeRecord passes on the same database that getLink
    // reports.
    record.dbKind = hostapi::dbkind::Layout;
    record.dbGuid = value.databaseGuid.getRecord();
    link = value;
}

MasterLayout::MasterLayout(const hostapi::NavigatorItem& from)
    : NavigationTarget(from, 4), link(from.dbKind, from.dbGuid) {}

// Publishing.

namespace {

// 'PUBL' with the set's Guid, the destination's location when given and the item Guids.
bool sendPublish(const Guid& set, const std::vector<hostapi::Guid>& items, Directory* destination) {
    hostapi::PublishRecord record;
    record.setGuid = set.getRecord();
    // The request only points at the location and at the vector's data, so both must last until
    // the call returns; the location is deleted after that.
    hostapi::FileLocation* location = nullptr;
    if (destination)
        location = new hostapi::FileLocation{std::string(destination->getLocation().getText())};
    record.location = location;
    hostapi::GuidArray array;
    array.items = items.data();
    array.count = std::int32_t(items.size());
    const hostapi::Result answer = host::automation(code::Publish, &record, &array, nullptr);
    delete location;
    return answer == 0;
}

Navigator* projectNavigator() {
    Project* project = Host::instance().getProject();
    return project ? project->getNavigator() : nullptr;
}

// The publisher targets of what lies under the node, in pre-order; false when nothing does.
bool collectTargets(Navigator& navigator, const NavigationData& from, std::vector<hostapi::Guid>& out) {
    // collect starts below its node, so the entry itself is not in the list. Folders are walked
    // through, but only PublisherTarget entries add a Guid.
    const Navigator::NodeListPtr list = navigator.collect(Navigator::iterator(Navigator::Node(from), 0), true);
    if (!list)
        return false;
    for (const Navigator::Node& node : *list)
        if (dynamic_cast<const PublisherTarget*>(&node.data()))
            out.push_back(node.data().getKey().guid.getRecord());
    return true;
}

// The set an entry belongs to: the last valid node climbing through the parents.
bool findSet(const NavigationData& from, Guid& set) {
    Navigator::Node node(from);
    bool met = false;
    // Each step overwrites set, and parent() gives an invalid node above a map. For an item in
    // folder F of set S, set takes the item's Guid, then F's, then S's, and the loop ends.
    for (Navigator::Node up = node; up.isValid(); up = up.parent()) {
        set = up.data().getKey().guid;
        met = true;
    }
    return met;
}

} // namespace

bool PublisherMap::publish(Directory* destination) {
    Navigator* navigator = projectNavigator();
    std::vector<hostapi::Guid> items;
    if (!navigator || !collectTargets(*navigator, *this, items))
        return false;
    // A publisher map is itself the set, so no climb is needed.
    return sendPublish(key.guid, items, destination);
}

bool PublisherFolder::publish(Directory* destination) {
    Navigator* navigator = projectNavigator();
    Guid set;
    std::vector<hostapi::Guid> items;
    if (!navigator || !findSet(*this, set) || !collectTargets(*navigator, *this, items))
        return false;
    return sendPublish(set, items, destination);
}

bool PublisherTarget::publish(Directory* destination) {
    Guid set;
    // The navigator is tested first because parent() finds nothing without one: findSet would then
    // stop at the item and report the item's own Guid as the set.
    if (!projectNavigator() || !findSet(*this, set))
        return false;
    return sendPublish(set, {key.guid.getRecord()}, destination);
}

} // namespace kestrova
