#include "elements/Element.h"

#include <cstring>
#include <memory>
#include <string>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/User.h"
#include "elements/ElementMemoStore.h"
#include "geometry/Cube.h"
#include "model/Drawing.h"
#include "model/ElementAreas.h"
#include "model/Layer.h"
#include "model/Project.h"
#include "model/Storey.h"

namespace kestrova {

Element::CreatorTable* Element::creators = nullptr;
Element::CreatorTable* Element::proxyCreators = nullptr;
bool Element::memoSuppressed = false;

void Element::releaseCreatorLists() {
    delete creators;
    creators = nullptr;
    delete proxyCreators;
    proxyCreators = nullptr;
}

namespace {

bool sameCode(std::int16_t a, std::int16_t b) {
    const int va = (a >> 8) & 0xFF, vb = (b >> 8) & 0xFF;
    return (a & 0xFF) == (b & 0xFF) && (va == 0 || vb == 0 || va == vb);
}

} // namespace

void Element::registerCreator(std::int16_t elementType, Creator creator, bool proxy) {
    CreatorTable*& table = proxy ? proxyCreators : creators;
    if (!table)
        table = new CreatorTable;
    auto range = table->equal_range(elementType);
    for (auto it = range.first; it != range.second; ++it)
        if (it->first == elementType && it->second == creator)
            return;
    table->emplace(elementType, creator);
}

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

Element* Element::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    // Asked with variation number 0: creators registered for any variation of the type answer.
    const std::int16_t code = std::int16_t(record.header.typeID & 0xFF);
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

Element::Element(const ElementLink& link) : link(link) {}

Element::Element(const Element& other)
    : link(other.link), transforms(other.transforms ? std::make_unique<TransformList>(*other.transforms) : nullptr),
      userData(other.userData ? std::make_unique<MemoryBlock>(*other.userData) : nullptr),
      userDataFlags(other.userDataFlags), userDataVersion(other.userDataVersion),
      userDataPlatform(other.userDataPlatform), userDataLoaded(other.userDataLoaded),
      userDataChanged(other.userDataChanged) {}

Element& Element::operator=(const Element& other) {
    if (this != &other) {
        link = other.link;
        transforms = other.transforms ? std::make_unique<TransformList>(*other.transforms) : nullptr;
        userData = other.userData ? std::make_unique<MemoryBlock>(*other.userData) : nullptr;
        userDataFlags = other.userDataFlags;
        userDataVersion = other.userDataVersion;
        userDataPlatform = other.userDataPlatform;
        userDataLoaded = other.userDataLoaded;
        userDataChanged = other.userDataChanged;
    }
    return *this;
}

Element::~Element() = default;

void Element::loadMemo(std::uint64_t, ElementMemoStore*&) {
    if (!memoSuppressed)
        loadUserData(false);
}

void Element::reloadMemo() {
    const bool previous = memoSuppressed;
    memoSuppressed = false;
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

String Element::getInfoString(bool withPrefix) {
    if (infoString.isEmpty()) {
        hostapi::Guid guid = link.getGuid().getRecord();
        std::string compound, id;
        if (host::database(hostapi::code::ChangeElementIdText, &guid, &compound) == hostapi::err::NoError &&
            host::database(hostapi::code::ElementIdText, &guid, &id) == hostapi::err::NoError) {
            infoString = String(id.c_str());
            // The prefix is what the compound text holds before the ID text; none when it is not longer.
            const String whole(compound.c_str());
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

MemoryBlock* Element::getUserData() {
    loadUserData(false);
    return userData ? new MemoryBlock(*userData) : nullptr;
}

MemoryBlock* Element::readUserData(std::int32_t* version, std::int32_t* platform) const {
    if (userData)
        return new MemoryBlock(*userData);
    hostapi::ElementServices* services = host::elements();
    Drawing* drawing = link.getDrawing();
    Project* project = drawing ? drawing->getProject() : nullptr;
    hostapi::UserData record;
    const hostapi::Result result = !services || !project || !project->activateDrawing(drawing)
                                       ? hostapi::err::General
                                       : services->getUserData(link.getGuid().getRecord(), record);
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

void Element::loadUserData(bool force) {
    if ((userDataLoaded && !force) || !link.isValid())
        return;
    userDataLoaded = true;
    Drawing* drawing = link.getDrawing();
    if (!drawing)
        return;
    std::int32_t flags = 0, version = 0, platform = 0;
    if (MemoryBlock* block = drawing->getElementData(link, &flags, &version, &platform)) {
        userData.reset(block);
        userDataFlags = flags;
        userDataVersion = version;
        userDataPlatform = platform;
        userDataChanged = false;
    }
}

bool Element::writeUserData(MemoryBlock* block, bool observe, std::int32_t flags) {
    if (block != userData.get())
        userData.reset();
    if (!block || block->isEmpty())
        return false;
    hostapi::ElementServices* services = host::elements();
    if (!services)
        return false;
    hostapi::UserData record;
    record.dataVersion = 1;
    record.platformSign = 0x5757;
    record.flags = std::uint32_t(flags);
    record.data.assign(block->getData(), block->getData() + block->getSize());
    const hostapi::Result result = services->setUserData(link.getGuid().getRecord(), record);
    if (observe)
        setObserved(true);
    return result == hostapi::err::NoError || result == hostapi::err::NoData;
}

bool Element::setObserved(bool on) {
    hostapi::ElementServices* services = host::elements();
    if (!services)
        return false;
    const hostapi::Guid guid = link.getGuid().getRecord();
    return (on ? services->attachObserver(guid) : services->detachObserver(guid)) == hostapi::err::NoError;
}

Cube* Element::getBounds(bool) const {
    Drawing* drawing = link.getDrawing();
    Project* project = drawing ? drawing->getProject() : nullptr;
    if (!project || !project->activateDrawing(drawing))
        return nullptr;
    hostapi::Guid guid = link.getGuid().getRecord();
    hostapi::Box3D box;
    if (host::database(hostapi::code::ElementBox3D, &guid, &box) != hostapi::err::NoError)
        return nullptr;
    auto* bounds = new Cube(box);
    bounds->min.z = bounds->max.z = getElevation(true);
    bounds->normalise();
    return bounds;
}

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

Storey* Element::getStorey() const {
    return link.homeDrawing.isPlanLink() ? link.homeDrawing.getStorey() : nullptr;
}

void Element::setStorey(const Storey& storey, bool alsoVisibility) {
    link.homeDrawing.setStorey(storey);
    getWritableHostRecord().header.floorIndex = storey.getIndex().index;
    if (alsoVisibility) {
        StoreyVisibility visibility = getStoreyVisibility();
        visibility.relativeStorey = 0;
        setStoreyVisibility(visibility);
    }
}

bool Element::isOnStorey(const Storey& storey, double) const {
    return link.homeDrawing.isPlanLink() && link.homeDrawing.storey.index == storey.getIndex().index;
}

bool Element::hasGroupOrHotlink() const {
    const hostapi::ElementHeader& h = getHostRecord().header;
    return !h.groupGuid.isNull() || !h.hotlinkGuid.isNull();
}

bool Element::isEditable() const {
    const hostapi::ElementHeader& h = getHostRecord().header;
    if (!h.hotlinkGuid.isNull())
        return false;
    Host& host = Host::instance();
    Project* project = host.getProject();
    if (project && project->isShared()) {
        if (h.teamworkOwner != host.getUser()->getId())
            return false;
    } else if (h.locked) {
        return false;
    }
    const Layer layer(AttributeLink(h.layer, Layer::TypeCode));
    return !layer.isLocked() && !layer.isHidden();
}

void Element::setLocked(bool on) {
    Project* project = Host::instance().getProject();
    if (!project || !project->isShared())
        getWritableHostRecord().header.locked = on;
}

void Element::applyChanges(const Element& edited, const Element& previous) {
    const ElementLink& e = edited.getLink();
    const ElementLink& p = previous.getLink();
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
}

void Element::setUserData(MemoryBlock* block) {
    userData.reset(block);
    userDataLoaded = true;
    userDataChanged = true;
}

void Element::addTransformation(Transformation* transformation) {
    if (!transformation)
        return;
    if (!transforms)
        transforms = std::make_unique<TransformList>();
    transforms->push_back(transformation);
}

const Transformation* Element::getTransformation(int index) const {
    return transforms && index >= 0 && index < int(transforms->size()) ? (*transforms)[std::size_t(index)] : nullptr;
}

Transformation* Element::takeTransformation() {
    if (!transforms || transforms->empty())
        return nullptr;
    return transforms->takeAt(0);
}

} // namespace kestrova
