/*
 * Carries out what elements of different types have in common: creation from host records, user
 * data, bounds, attributes, relations and the exchange with the host. Registered creators turn a
 * host record into an element, and from then on its link says which host element is meant, so most
 * host requests start from the link's Guid. Setters such as setPhase change the record held in
 * memory, while writeUserData, relateTo, the trims and the solid operations go to the host at
 * once. The creator tables and memoSuppressed are static and therefore shared by all elements.
 */
#include "elements/Element.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/User.h"
#include "elements/ElementMemoStore.h"
#include "elements/ElementQuantities.h"
#include "elements/KnownElementState.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "hostapi/ElementRoles.h"
#include "hostapi/Requests.h"
#include "model/ArrowStyle.h"
#include "model/ComplexProfile.h"
#include "model/Composite.h"
#include "model/Drawing.h"
#include "model/ElementAreas.h"
#include "model/Finish.h"
#include "model/Layer.h"
#include "model/LineStyle.h"
#include "model/Material.h"
#include "model/Pen.h"
#include "model/Phase.h"
#include "model/Project.h"
#include "model/Storey.h"

namespace kestrova {

// Both tables start as null pointers and are built by the first registration, so registering works
// even while static objects of other units are still being constructed.
Element::CreatorTable* Element::creators = nullptr;
Element::CreatorTable* Element::proxyCreators = nullptr;
// While this is set, the base loadMemo leaves the user data unread; reloadMemo lifts it for the
// length of one call.
bool Element::memoSuppressed = false;

// The pointers are nulled after the delete, so a later lookup finds no table and a later
// registration builds a fresh one.
void Element::releaseCreatorLists() {
    delete creators;
    creators = nullptr;
    delete proxyCreators;
    proxyCreators = nullptr;
}

namespace {

// The low byte is the type and the high byte the variation, where variation 0 on either side
// matches any: 0x0203 matches 0x0003 but not 0x0103. The match is not transitive, since 0x0203 and
// 0x0103 both match 0x0003. Masking after the shift removes the sign bits that a negative code
// would bring down.
bool sameCode(std::int16_t a, std::int16_t b) {
    const int va = (a >> 8) & 0xFF, vb = (b >> 8) & 0xFF;
    return (a & 0xFF) == (b & 0xFF) && (va == 0 || vb == 0 || va == vb);
}

} // namespace

void Element::registerCreator(std::int16_t elementType, Creator creator, bool proxy) {
    // A reference to the pointer, so that a table made here lands in the static member and not in
    // a local copy.
    CreatorTable*& table = proxy ? proxyCreators : creators;
    if (!table)
        table = new CreatorTable;
    // Registering the same code and creator again leaves one entry; the same creator under another
    // code gets an entry of its own.
    auto range = table->equal_range(elementType);
    for (auto it = range.first; it != range.second; ++it)
        if (it->first == elementType && it->second == creator)
            return;
    table->emplace(elementType, creator);
}

// Looks in one table only and returns the first match without running it; null means no table or
// no matching entry.
Element::Creator Element::findCreator(std::int16_t elementType, bool proxy) {
    CreatorTable* table = proxy ? proxyCreators : creators;
    if (!table)
        return nullptr;
    auto range = table->equal_range(elementType);
    for (auto it = range.first; it != range.second; ++it)
        if (sameCode(it->first, elementType))
            return it->second;
    return nullptr;
}

// Reduces the record's type to its low byte before the lookup, so a typeID of 0x0203 is looked up
// as 0x0003.
[[gnu::hot]] Element* Element::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    // Asked with variation number 0: creators registered for any variation of the type answer.
    const std::int16_t code = std::int16_t(record.header.typeID & 0xFF);
    // Proxy creators are asked before the ordinary ones. A creator declines a record by returning
    // null, which passes the question to the next; null comes back when all of them decline or
    // none is registered.
    for (CreatorTable* table : {proxyCreators, creators}) {
        if (!table)
            continue;
        auto range = table->equal_range(code);
        for (auto it = range.first; it != range.second; ++it)
            if (Element* made = it->second(record, link))
                return made;
    }
    return nullptr;
}

[[gnu::hot]] Element::Element(const ElementLink& link) : link(link) {}

// The transformation list and the user data block are copied into objects of their own, so the
// copy and the original can be changed and destroyed independently. The link is copied too: both
// stand for the same host element.
Element::Element(const Element& other)
    : link(other.link), transforms(other.transforms ? std::make_unique<TransformList>(*other.transforms) : nullptr),
      userData(other.userData ? std::make_unique<MemoryBlock>(*other.userData) : nullptr),
      userDataFlags(other.userDataFlags), userDataVersion(other.userDataVersion),
      userDataPlatform(other.userDataPlatform), userDataLoaded(other.userDataLoaded),
      userDataChanged(other.userDataChanged), memoChanged(other.memoChanged), element3D(other.element3D),
      element3DMade(other.element3DMade) {}

Element& Element::operator=(const Element& other) {
    if (this != &other) {
        link = other.link;
        transforms = other.transforms ? std::make_unique<TransformList>(*other.transforms) : nullptr;
        userData = other.userData ? std::make_unique<MemoryBlock>(*other.userData) : nullptr;
        // Goes with the replacement of the block: what was derived from the old bytes must not
        // outlive them.
        dropUserDataValue();
        userDataFlags = other.userDataFlags;
        userDataVersion = other.userDataVersion;
        userDataPlatform = other.userDataPlatform;
        userDataLoaded = other.userDataLoaded;
        userDataChanged = other.userDataChanged;
        memoChanged = other.memoChanged;
        element3D = other.element3D;
        element3DMade = other.element3DMade;
    }
    return *this;
}

[[gnu::hot]] Element::~Element() = default;

// The base version uses neither argument and reads just the user data, without force, so data
// already loaded stays as it is.
[[gnu::hot]] void Element::loadMemo(std::uint64_t, ElementMemoStore*&) {
    if (!memoSuppressed)
        loadUserData(false);
}

// Runs loadMemo with suppression lifted. The earlier value of memoSuppressed is put back on both
// ways out, as it is static and a value left behind would affect other elements.
void Element::reloadMemo() {
    const bool previous = memoSuppressed;
    memoSuppressed = false;
    // loadMemo takes this pointer by reference and may fill it in; the store then belongs to this
    // method, which deletes it after success and after an exception alike.
    ElementMemoStore* store = nullptr;
    try {
        loadMemo(0, store);
    } catch (...) {
        memoSuppressed = previous;
        delete store;
        throw;
    }
    memoSuppressed = previous;
    delete store;
}

hostapi::ElementMemo* Element::makeMemoRecord(std::uint64_t& mask) const {
    mask = 0;
    return nullptr;
}

// Builds a memo record just to learn which parts the element would send, then has the host release
// the blocks in it. The mask comes from makeMemoRecord, so the base class yields 0.
std::uint64_t Element::heldMemoMask() const {
    std::uint64_t mask = 0;
    std::unique_ptr<hostapi::ElementMemo> made{makeMemoRecord(mask)};
    // A record that holds no block has nothing for the host to dispose of.
    if (made && !made->isEmpty())
        if (hostapi::ElementServices* services = host::elements())
            services->disposeMemo(*made);
    return mask;
}

// Both texts are read from the host on first use and kept. While the ID text is empty, whether
// from a failed request or an empty answer, the next call asks again.
String Element::getInfoString(bool withPrefix) {
    if (infoString.isEmpty()) {
        hostapi::Guid guid = link.getGuid().getRecord();
        std::string compound, id;
        if (host::database(hostapi::code::ChangeElementIdText, &guid, &compound) == hostapi::err::NoError &&
            host::database(hostapi::code::ElementIdText, &guid, &id) == hostapi::err::NoError) {
            infoString = String(id.c_str());
            // The prefix is what the compound text holds before the ID text; none when it is not longer.
            const String whole(compound.c_str());
            // With a compound text "AB-12" and an ID "12" the difference is 5 - 2 = 3, so the
            // prefix becomes "AB-". With equal lengths it is 0 and the prefix stays empty.
            const int extra = whole.getLength() - infoString.getLength();
            infoPrefix = extra > 0 ? whole.getSubstring(0, unsigned(extra)) : String();
        }
    }
    if (!withPrefix)
        return infoString;
    String text = infoPrefix;
    text += infoString;
    return text;
}

// Loads the data if that has not happened yet and returns a copy that the caller must delete, or
// null when the element holds none.
MemoryBlock* Element::getUserData() {
    loadUserData(false);
    return userData ? new MemoryBlock(*userData) : nullptr;
}

// Reads without changing the element: nothing fetched from the host is kept. A successful
// activation leaves the element's drawing current, so a caller that needs the earlier one can put
// a DrawingGuard around the call. The caller owns the returned block.
MemoryBlock* Element::readUserData(std::int32_t* version, std::int32_t* platform) const {
    if (userData)
        return new MemoryBlock(*userData);
    hostapi::ElementServices* services = host::elements();
    Drawing* drawing = link.getDrawing();
    Project* project = drawing ? drawing->getProject() : nullptr;
    hostapi::UserData record;
    // The drawing must be current before the host is asked; with no services, project or
    // activation the request is not made and counts as a general error.
    const hostapi::Result result = !services || !project || !project->activateDrawing(drawing)
                                       ? hostapi::err::General
                                       : services->getUserData(link.getGuid().getRecord(), record);
    // NoData is not a failure here: it leads to an empty block further down, while null is kept
    // for a request that really failed.
    if (result != hostapi::err::NoError && result != hostapi::err::NoData) {
        if (version)
            *version = 0;
        if (platform)
            *platform = 0;
        return nullptr;
    }
    if (version)
        *version = record.dataVersion;
    if (platform)
        *platform = record.platformSign == 0x4D4D ? 1 : 2;
    return record.data.empty() ? new MemoryBlock() : new MemoryBlock(record.data.data(), int(record.data.size()));
}

// Reads once per element unless forced. A link that is not valid returns before the loaded mark is
// set, so a later call can still read.
void Element::loadUserData(bool force) {
    if ((userDataLoaded && !force) || !link.isValid())
        return;
    // Set before the read is tried: a missing drawing or an empty answer also counts as loaded and
    // is not asked for again without force.
    userDataLoaded = true;
    Drawing* drawing = link.getDrawing();
    if (!drawing)
        return;
    std::int32_t flags = 0, version = 0, platform = 0;
    // Without a block from the drawing, the data, flags and version held so far stay untouched.
    // With one, the element takes ownership and the data counts as unchanged, since it equals what
    // was read.
    if (MemoryBlock* block = drawing->getElementData(link, &flags, &version, &platform)) {
        userData.reset(block);
        dropUserDataValue();
        userDataFlags = flags;
        userDataVersion = version;
        userDataPlatform = platform;
        userDataChanged = false;
    }
}

// The block may be the element's own user data; it is then kept, because freeing it would leave
// the send below reading released memory. Any other block makes the held data obsolete, and it is
// dropped even when there is nothing to send.
bool Element::writeUserData(MemoryBlock* block, bool observe, std::int32_t flags) {
    if (block != userData.get())
        userData.reset();
    dropUserDataValue();
    if (!block || block->isEmpty())
        return false;
    return sendUserData(block->getData(), block->getSize(), observe, flags);
}

// Drops the held block first, so bytes must not point into the element's own user data; the
// overload taking a block handles that case.
[[gnu::hot]] bool Element::writeUserData(const char* bytes, int length, bool observe, std::int32_t flags) {
    userData.reset();
    dropUserDataValue();
    if (!bytes || length <= 0)
        return false;
    return sendUserData(bytes, length, observe, flags);
}

// Copies the bytes into a host record and writes it under the link's Guid. The flags are passed on
// as they are, while data version and platform mark are fixed.
[[gnu::hot]] bool Element::sendUserData(const char* bytes, int length, bool observe, std::int32_t flags) {
    hostapi::ElementServices* services = host::elements();
    if (!services)
        return false;
    hostapi::UserData record;
    record.dataVersion = 1;
    record.platformSign = 0x5757;
    record.flags = std::uint32_t(flags);
    record.data.assign(bytes, bytes + length);
    const hostapi::Guid guid = link.getGuid().getRecord();
    const hostapi::Result result = services->setUserData(guid, record);
    // Reported for failed writes too, with the outcome as the last argument, so that the known
    // state can tell the two apart.
    knownstate::noteUserDataWritten(guid, bytes, std::size_t(length), result == hostapi::err::NoError);
    // Observation is requested whatever the write gave, and its own result does not enter the
    // return value.
    if (observe)
        setObserved(true);
    return result == hostapi::err::NoError || result == hostapi::err::NoData;
}

// Attaching goes through knownstate, which makes the request itself; detaching is first noted
// there and then sent to the host from here.
[[gnu::hot]] bool Element::setObserved(bool on) {
    hostapi::ElementServices* services = host::elements();
    if (!services)
        return false;
    const hostapi::Guid guid = link.getGuid().getRecord();
    if (on)
        return knownstate::attachObserver(guid) == hostapi::err::NoError;
    knownstate::noteObserverDetached(guid);
    return services->detachObserver(guid) == hostapi::err::NoError;
}

Cube* (*Element::modelBounds)(const Element&) = nullptr;

// Tries the modelBounds hook first, unless only the plan is wanted, and falls back to the box in
// the host database. The caller owns the result; null means the drawing could not be made current
// or the host gave no box.
Cube* Element::getBounds(bool planOnly) const {
    if (!planOnly && modelBounds)
        if (Cube* box = modelBounds(*this))
            return box;
    Drawing* drawing = link.getDrawing();
    Project* project = drawing ? drawing->getProject() : nullptr;
    if (!project || !project->activateDrawing(drawing))
        return nullptr;
    hostapi::Guid guid = link.getGuid().getRecord();
    hostapi::Box3D box;
    if (host::database(hostapi::code::ElementBox3D, &guid, &box) != hostapi::err::NoError)
        return nullptr;
    auto* bounds = new Cube(box);
    // The fallback box is flattened to the element's elevation, so it has a plan extent but no
    // height.
    bounds->min.z = bounds->max.z = getElevation(true);
    bounds->normalise();
    return bounds;
}

// Based on the bounds, so the height is 0 when there are none and also when only the flat fallback
// box is available.
double Element::getHeight() const {
    std::unique_ptr<Cube> bounds(getBounds(false));
    return bounds ? bounds->max.z - bounds->min.z : 0.0;
}

double Element::getWidth() const {
    std::unique_ptr<Cube> bounds(getBounds(false));
    return bounds ? bounds->max.x - bounds->min.x : 0.0;
}

double Element::getDepth() const {
    std::unique_ptr<Cube> bounds(getBounds(false));
    return bounds ? bounds->max.y - bounds->min.y : 0.0;
}

// Only a plan link has a storey; for other home drawings the answer is null.
Storey* Element::getStorey() const {
    return link.homeDrawing.isPlanLink() ? link.homeDrawing.getStorey() : nullptr;
}

// The storey is kept in the link and in the host record's floorIndex; both are set here, as
// getStorey reads the link and the host gets the record.
void Element::setStorey(const Storey& storey, bool alsoVisibility) {
    link.homeDrawing.setStorey(storey);
    getWritableHostRecord().header.floorIndex = storey.getIndex().index;
    if (alsoVisibility) {
        StoreyVisibility visibility = getStoreyVisibility();
        // Visibility is given relative to the home storey, so 0 ties it to the storey just set;
        // the other visibility settings are kept.
        visibility.relativeStorey = 0;
        setStoreyVisibility(visibility);
    }
}

// Compares storey indices only; the unnamed number has no influence in this base version.
bool Element::isOnStorey(const Storey& storey, double) const {
    return link.homeDrawing.isPlanLink() && link.homeDrawing.storey.index == storey.getIndex().index;
}

bool Element::hasGroupOrHotlink() const {
    const hostapi::ElementHeader& h = getHostRecord().header;
    return !h.groupGuid.isNull() || !h.hotlinkGuid.isNull();
}

void Element::setLocked(bool on) {
    // A shared project reserves elements instead of locking them.
    Project* project = Host::instance().getProject();
    if (!project || !project->isShared())
        getWritableHostRecord().header.locked = on;
}

// The tests run from the element to its surroundings: hotlinked content is refused first, then
// ownership or the lock is checked, and last the layer, which must be neither locked nor hidden.
bool Element::isEditable() const {
    const hostapi::ElementHeader& h = getHostRecord().header;
    if (!h.hotlinkGuid.isNull())
        return false;
    Project* project = Host::instance().getProject();
    if (project && project->isShared()) {
        // In a shared project the owner decides and the lock flag is not looked at; with no user
        // known the element counts as not editable.
        const User* user = Host::instance().getUser();
        if (!user || h.teamworkOwner != user->getId())
            return false;
    } else if (h.locked) {
        return false;
    }
    const Layer layer = getLayer();
    return !layer.isLocked() && !layer.isHidden();
}

Layer Element::getLayer() const {
    return Layer(AttributeLink(getLayerIndex(), Layer::TypeCode));
}

void Element::setLayer(const Layer& layer) {
    setLayerIndex(layer.getIndex().index);
}

Phase Element::getPhase() const {
    return Phase(AttributeLink(std::int16_t(getHostRecord().header.renovationStatus), 0));
}

void Element::setPhase(const Phase& phase) {
    getWritableHostRecord().header.renovationStatus = phase.getIndex().index;
}

String Element::getInfoPrefix() {
    if (infoString.isEmpty())
        getInfoString(false); // reads both texts
    return infoPrefix;
}

// ---- Attributes and measures ----

Pen* Element::getPen(int) const {
    // The base class answers this and the next attribute getters with a new default object instead
    // of null. The caller must delete it, as getMaterialVolume does through a unique_ptr.
    return new Pen();
}

LineStyle* Element::getLineStyle(int) const {
    return new LineStyle();
}

Finish* Element::getFinish(int) const {
    return new Finish();
}

ComplexProfile* Element::getComplexProfile() const {
    return new ComplexProfile();
}

Material* Element::getMaterial(int) const {
    return new Material();
}

double Element::getFootprintPerimeter() const {
    std::unique_ptr<CadPolygon> footprint(getFootprint());
    return footprint ? footprint->getPerimeter2D() : 0.0;
}

double Element::getFootprintArea() const {
    std::unique_ptr<CadPolygon> footprint(getFootprint());
    // The absolute value makes the result independent of the sign the polygon's area comes with.
    return footprint ? std::abs(footprint->getArea(true, false)) : 0.0;
}

namespace {

// The composite quantities of the element: volume or area, with the material index.
double compositeSum(const ElementLink& link, std::int16_t materialIndex, bool area) {
    // Only the two members needed are marked in the mask before the query: the measure to be
    // summed and the material index to select by.
    ElementQuantities q;
    ElementQuantities::requestMember(q.compositeMask()[area ? offsetof(hostapi::CompositeQuantity, area)
                                                            : offsetof(hostapi::CompositeQuantity, volume)]);
    ElementQuantities::requestMember(q.compositeMask()[offsetof(hostapi::CompositeQuantity, buildMatIndex)]);
    if (!q.query(link))
        return 0.0;
    double sum = 0.0;
    // One material can occur in several rows, so they are added up: for material 5, rows of (5,
    // 1.2), (7, 0.4) and (5, 0.3) give 1.5.
    for (const hostapi::CompositeQuantity& c : q.getComposites())
        if (c.buildMatIndex == materialIndex)
            sum += area ? c.area : c.volume;
    return sum;
}

} // namespace

// Structure type 0 has a single material, so the whole volume or nothing belongs to the index
// asked for; type 1 is summed by component. Other structure types yield 0, which here does not
// prove that the material is absent.
double Element::getMaterialVolume(std::int16_t materialIndex) const {
    switch (getStructureType()) {
    case 0: {
        std::unique_ptr<Material> material(getMaterial(0));
        return material && material->getIndex().index == materialIndex ? getVolume() : 0.0;
    }
    case 1:
        return compositeSum(link, materialIndex, false);
    default:
        return 0.0;
    }
}

// Needs structure type 1 and a fill that really is a Composite; otherwise the answer is 0 without
// a quantity query.
double Element::getMaterialArea(std::int16_t materialIndex) const {
    if (getStructureType() != 1)
        return 0.0;
    std::unique_ptr<Pattern> fill(getFill(1));
    if (!dynamic_cast<Composite*>(fill.get()))
        return 0.0;
    return compositeSum(link, materialIndex, true);
}

// ---- Link ----

void Element::setLink(const ElementLink& other) {
    // The element keeps its own elementID: the assignment overwrites the whole link, so the value
    // is saved before and put back after.
    const element_id type = link.elementID;
    link = other;
    link.elementID = type;
    other.writeHostHeader(getWritableHostRecord().header, false);
    getWritableHostRecord().header.floorIndex = other.homeDrawing.storey.index;
}

// Cuts the tie to the host element and its drawing while the type and variation in the link stay.
// With a null Guid, loadHostElement then reads the defaults.
void Element::detach() {
    link.elementGuid = Guid();
    link.homeDrawing.reset(false);
    link.linkedGuid = Guid();
    link.selectionCode = 0;
    // The data was read for the element the link no longer names, so it is marked as still to be
    // written.
    if (userData)
        userDataChanged = true;
}

bool Element::openToolSettings() {
    return Host::instance().openToolSettings(link);
}

// ---- Host defaults ----

bool Element::loadDefaults(hostapi::ElementRecord& record, hostapi::ElementMemo* memo) {
    record = hostapi::ElementRecord{};
    // The host gets a memo to fill even when the caller wants none. That local memo is disposed of
    // below, whatever the result; a memo passed in stays with the caller, blocks included.
    hostapi::ElementMemo local;
    hostapi::ElementMemo* target = memo ? memo : &local;
    *target = hostapi::ElementMemo{};
    link.writeHostHeader(record.header, false);
    record.header.variationID = std::uint32_t(link.hostVariation);
    const hostapi::Result result = host::elementService(hostapi::code::GetDefaults, &record, target);
    if (!memo)
        if (hostapi::ElementServices* services = host::elements())
            services->disposeMemo(local);
    return result == hostapi::err::NoError;
}

// A link without a Guid yields the tool defaults. When a memo is wanted, failing to read it makes
// the call false although the record has already been filled.
bool Element::loadHostElement(hostapi::ElementRecord& record, hostapi::ElementMemo* memo) {
    if (link.getGuid().isNull())
        return loadDefaults(record, memo);
    record = hostapi::ElementRecord{};
    link.writeHostHeader(record.header, true);
    hostapi::ElementServices* services = host::elements();
    if (!services || services->getElement(record) != hostapi::err::NoError)
        return false;
    if (!memo)
        return true;
    *memo = hostapi::ElementMemo{};
    return services->getMemo(record.header.guid, *memo, hostapi::memomask::All) == hostapi::err::NoError;
}

bool Element::rereadHostRecord(hostapi::ElementServices& services, hostapi::ElementRecord&) {
    // The host writes straight into the element's own record: one record copy per element.
    hostapi::ElementRecord& own = getWritableHostRecord();
    // The host finds the element by the header, so it is rebuilt from the link alone. The old
    // header is kept aside and restored on failure, so that the element does not lose its identity
    // to a half-filled one.
    const hostapi::ElementHeader kept = own.header;
    own.header = hostapi::ElementHeader{};
    link.writeHostHeader(own.header, true);
    if (services.getElement(own) == hostapi::err::NoError)
        return true;
    own.header = kept;
    return false;
}

// Leaves the element's own record alone. Only the spare's header is cleared, so after a failure
// the rest of the spare may hold values from an earlier use and must not be read.
bool Element::readHostRecordInto(hostapi::ElementServices& services, hostapi::ElementRecord& spare) const {
    spare.header = hostapi::ElementHeader{};
    link.writeHostHeader(spare.header, true);
    return services.getElement(spare) == hostapi::err::NoError;
}

// Changes the tool defaults in two steps: record and memo first, then the user data if it has been
// loaded. False can therefore also mean that the defaults were changed and only the user data
// failed.
bool Element::storeAsDefault() {
    std::unique_ptr<hostapi::ElementRecord> record(makeHostRecord());
    if (!record)
        return false;
    std::uint64_t memoMask = 0;
    std::unique_ptr<hostapi::ElementMemo> memo(makeMemoRecord(memoMask));
    record->header.variationID = std::uint32_t(link.hostVariation);
    hostapi::ElementMask all = hostapi::ElementMask::all();
    const hostapi::Result result = host::elementService(hostapi::code::ChangeDefaults, record.get(), memo.get(), &all);
    // The blocks in the memo are released after both success and failure, before any early return.
    if (memo)
        if (hostapi::ElementServices* services = host::elements())
            services->disposeMemo(*memo);
    if (result != hostapi::err::NoError || !userDataLoaded)
        return result == hostapi::err::NoError;
    Project* project = Host::instance().getProject();
    // Remembered because writing to the plan may change the current drawing; it is made current
    // again after the write.
    Drawing* previous = project ? project->getCurrentDrawing() : nullptr;
    Plan* plan = project ? project->getPlan() : nullptr;
    if (!plan)
        return true;
    // A link without a Guid names the default element of its type and variation.
    const ElementLink toolDefault(link.getTypeID(), link.hostVariation, plan);
    std::unique_ptr<MemoryBlock> block(getUserData());
    const bool stored =
        plan->setElementData(toolDefault, block.get(), false, userDataFlags, userDataVersion, userDataPlatform);
    if (previous)
        project->activateDrawing(previous);
    return stored;
}

// ---- Relations ----

int Element::getRelatedElements(ElementLinkList& list) const {
    Drawing* drawing = link.getDrawing();
    return drawing ? drawing->addRelatedElements(link, list) : 0;
}

// 0 stands both for a relation without flags and for a failed request; a caller cannot tell them
// apart.
std::uint32_t Element::getRelationFlags(const Element& other) const {
    hostapi::ElementRelation relation{link.getGuid().getRecord(), other.getLinkGuid().getRecord(), 0};
    return host::elementService(hostapi::code::RelationFlags, &relation) == hostapi::err::NoError ? relation.flags : 0;
}

bool Element::relateTo(const Element& other, std::uint32_t flags) {
    hostapi::ElementRelation relation{link.getGuid().getRecord(), other.getLinkGuid().getRecord(), flags};
    return host::elementService(hostapi::code::Relate, &relation) == hostapi::err::NoError;
}

bool Element::requestLink(const Element& other, std::uint32_t code, bool flag) {
    hostapi::ElementLinkRequest request{link.getGuid().getRecord(), other.getLinkGuid().getRecord(), code, flag};
    return host::elementService(hostapi::code::RequestLink, &request) == hostapi::err::NoError;
}

bool Element::unrelateFrom(const Element& other) {
    hostapi::ElementRelation relation{link.getGuid().getRecord(), other.getLinkGuid().getRecord(), 0};
    return host::elementService(hostapi::code::Unrelate, &relation) == hostapi::err::NoError;
}

// Copies the other element's relations one by one and carries on after a failure. False thus means
// that at least one is missing, not that nothing was copied.
bool Element::copyRelations(const Element& other) {
    std::vector<hostapi::Guid> related;
    hostapi::Guid from = other.getLinkGuid().getRecord();
    if (host::elementService(hostapi::code::RelatedElements, &from, &related) != hostapi::err::NoError)
        return false;
    bool all = true;
    for (const hostapi::Guid& to : related) {
        hostapi::ElementRelation kind{from, to, 0};
        if (host::elementService(hostapi::code::RelationFlags, &kind) != hostapi::err::NoError) {
            all = false;
            continue;
        }
        hostapi::ElementRelation made{link.getGuid().getRecord(), to, kind.flags};
        // The request stands before "&& all" on purpose: the other way round, one failure would
        // short-circuit the requests for the remaining elements.
        all = host::elementService(hostapi::code::Relate, &made) == hostapi::err::NoError && all;
    }
    return all;
}

bool Element::copyElementLinks(const ElementLink& other, bool replaceOwn) {
    hostapi::Guid from = other.getGuid().getRecord();
    hostapi::Guid self = link.getGuid().getRecord();
    std::vector<hostapi::Guid> theirs;
    std::vector<hostapi::Guid> own;
    // Both lists are read before anything is removed, so a failed query leaves the element's own
    // items in place.
    if (host::elementService(hostapi::code::ElementItems, &from, &theirs) != hostapi::err::NoError ||
        host::elementService(hostapi::code::ElementItems, &self, &own) != hostapi::err::NoError)
        return false;
    if (replaceOwn && !own.empty() &&
        host::elementService(hostapi::code::RemoveElementItems, &self) != hostapi::err::NoError)
        return false;
    bool all = true;
    // Each item's values are read from the other element and set under the same id on this one. As
    // in copyRelations, a failure is remembered and the loop goes on.
    for (const hostapi::Guid& id : theirs) {
        hostapi::ElementItem item{id, 0, 0};
        if (host::elementService(hostapi::code::ElementItemValues, &from, &item) != hostapi::err::NoError) {
            all = false;
            continue;
        }
        all = host::elementService(hostapi::code::SetElementItem, &self, &item) == hostapi::err::NoError && all;
    }
    return all;
}

// Asks the host for the group instead of reading the header held in memory; a failed request gives
// a default Guid.
Guid Element::queryGroupGuid() const {
    hostapi::Guid element = link.getGuid().getRecord();
    hostapi::Guid group;
    if (host::elementService(hostapi::code::ElementGroup, &element, &group) != hostapi::err::NoError)
        return Guid();
    return Guid(group);
}

// ---- Trims and solid operations ----

bool Element::copyTrimsFrom(const Element& other) {
    hostapi::Guid source = other.getLinkGuid().getRecord();
    std::vector<hostapi::Guid> trimmed;
    if (host::elementService(hostapi::code::TrimmedElements, &source, &trimmed) != hostapi::err::NoError)
        return false;
    ElementLinkList links;
    // Links need a drawing to resolve in; an element without a home drawing falls back to the
    // project's plan.
    Drawing* home = link.getDrawing();
    links.appendLinks(trimmed, home ? home : Host::instance().getPlan());
    std::vector<hostapi::Guid> self{link.getGuid().getRecord()};
    // The trim type of each pair is read from the source and applied to this element, and pairs
    // without a trim are skipped. The first failure ends the copy, with the trims made so far left
    // in place.
    for (const ElementLink* with : links) {
        hostapi::Guid g = with->getGuid().getRecord();
        std::uint32_t type = hostapi::NoTrim;
        if (host::elementService(hostapi::code::TrimType, &source, &g, &type) != hostapi::err::NoError)
            return false;
        if (type != hostapi::NoTrim &&
            host::elementService(hostapi::code::Trim, &self, &g, &type) != hostapi::err::NoError)
            return false;
    }
    return true;
}

// True says that both operator lists could be read; an operation that cannot be read or created is
// passed over without changing the result.
bool Element::copySolidOperationsFrom(const Element& other, bool replace) {
    hostapi::Guid source = other.getLinkGuid().getRecord();
    hostapi::Guid self = link.getGuid().getRecord();
    std::vector<hostapi::Guid> theirs, own;
    if (host::elementService(hostapi::code::SolidOperators, &source, &theirs) != hostapi::err::NoError ||
        host::elementService(hostapi::code::SolidOperators, &self, &own) != hostapi::err::NoError)
        return false;
    if (theirs.empty())
        return true;
    if (replace)
        host::elementService(hostapi::code::RemoveSolidOperations, &self);
    for (const hostapi::Guid& op : theirs) {
        hostapi::SolidOperation pair{source, op, 0, 0};
        if (host::elementService(hostapi::code::SolidOperationOf, &pair) != hostapi::err::NoError)
            continue;
        // The pair was filled in for the source; changing only the target carries its operator,
        // operation and flags over to this element.
        pair.target = self;
        host::elementService(hostapi::code::CreateSolidOperation, &pair);
    }
    return true;
}

// This element is the target that gets changed, and operatorElement is the one that acts on it.
bool Element::addSolidOperation(const Element& operatorElement, std::int32_t operation, std::int32_t flags) {
    hostapi::SolidOperation pair{link.getGuid().getRecord(), operatorElement.getLinkGuid().getRecord(), operation,
                                 flags};
    return host::elementService(hostapi::code::CreateSolidOperation, &pair) == hostapi::err::NoError;
}

// Transfers only what differs between previous and edited. If the layer went from 3 to 5, an
// element on layer 8 moves to 5; if it stayed at 3, the element remains on 8.
void Element::applyChanges(const Element& edited, const Element& previous) {
    const ElementLink& e = edited.getLink();
    const ElementLink& p = previous.getLink();
    // A storey change is carried over only when all three links are plan links, since other
    // drawings have no storey to compare.
    if (link.homeDrawing.isPlanLink() && e.homeDrawing.isPlanLink() && p.homeDrawing.isPlanLink() &&
        e.homeDrawing.storey.index != p.homeDrawing.storey.index)
        if (Storey* storey = e.homeDrawing.getStorey())
            setStorey(*storey, true);
    const hostapi::ElementHeader& eh = edited.getHostRecord().header;
    const hostapi::ElementHeader& ph = previous.getHostRecord().header;
    hostapi::ElementHeader& own = getWritableHostRecord().header;
    if (eh.layer != ph.layer)
        own.layer = eh.layer;
    if (eh.renovationStatus != ph.renovationStatus)
        own.renovationStatus = eh.renovationStatus;
    if (!(eh.renovationGuid == ph.renovationGuid))
        own.renovationGuid = eh.renovationGuid;
}

// Takes ownership of the block, which the caller must not delete or use for another element; null
// clears the data. The loaded mark keeps a later unforced load from replacing the new data with
// the host's.
void Element::setUserData(MemoryBlock* block) {
    userData.reset(block);
    dropUserDataValue();
    userDataLoaded = true;
    userDataChanged = true;
}

// The list is made on the first addition, so elements without transformations carry only a null
// pointer. Null is ignored.
void Element::addTransformation(Transformation* transformation) {
    if (!transformation)
        return;
    if (!transforms)
        transforms = std::make_unique<TransformList>();
    transforms->push_back(transformation);
}

// Any index outside the list gives null, negative ones included; the sign is tested before the
// cast, which would turn -1 into a huge position.
const Transformation* Element::getTransformation(int index) const {
    return transforms && index >= 0 && index < int(transforms->size()) ? (*transforms)[std::size_t(index)] : nullptr;
}

// Takes from the front, so transformations come out in the order they were added; null means that
// none is left.
Transformation* Element::takeTransformation() {
    if (!transforms || transforms->empty())
        return nullptr;
    return transforms->takeAt(0);
}

} // namespace kestrova
