// The drawing's element access, counting, iteration, selection and edits: the operations that make
// element objects through the registry live with the element classes.
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/CutPlaneReference.h"
#include "elements/DrawingIterator.h"
#include "elements/Element.h"
#include "elements/ElementMemoStore.h"
#include "elements/HeldRecordParts.h"
#include "elements/KnownElementState.h"
#include "elements/Object.h"
#include "elements/PooledRecord.h"
#include "elements/ProxyElem.h"
#include "hostapi/ElementRoles.h"
#include "hostapi/Requests.h"
#include "model/BaseElemSelection.h"
#include "model/Drawing.h"
#include "model/ElementAreas.h"
#include "model/Layer.h"
#include "model/Project.h"
#include "model/Transformation.h"
#include "model/Views.h"

namespace kestrova {
namespace {

namespace err = hostapi::err;
constexpr std::int16_t SectionElemType = hostapi::elemtype::SectionElem;

// The made element with its memo parts loaded (the store it hands back deleted); nothing is left when
// loading throws.
[[gnu::hot]] Element* withMemo(Element* element) {
    // The store is handed back through this pointer, so it must be deleted on the normal path and
    // in the handler alike. The handler also deletes the element, because a caller that gets an
    // exception never receives the pointer.
    ElementMemoStore* store = nullptr;
    try {
        element->loadMemo(hostapi::memomask::All, store);
    } catch (...) {
        delete store;
        delete element;
        throw;
    }
    delete store;
    return element;
}

// Frees a host handle on every path.
struct HandleHolder {
    char** handle = nullptr;
    ~HandleHolder() {
        if (handle)
            freeHandle(&handle);
    }
};

// An element tool command over a handle of count headers; the selection, when given, takes the
// host's answer.
hostapi::Result runToolOn(std::uint32_t command, char** headers, std::int32_t count, BaseElemSelection* from) {
    // The count goes in by address because the host may change it together with the headers. The
    // selection is therefore refreshed with the count as it stands after the call, and is left
    // alone when the command fails.
    const hostapi::Result result = host::elementTool(command, headers, &count);
    if (result == err::NoError && from)
        from->refreshLinks(headers, count);
    return result;
}

// Disposes a memo copy's handles on every path.
struct MemoDisposal {
    // Holds a reference to the owner, not the memo itself, so it can be declared before the memo
    // is made and still see it. It has to be declared after the unique_ptr: destruction runs in
    // reverse, so the handles are disposed while the memo struct still exists.
    hostapi::ElementServices* services;
    std::unique_ptr<hostapi::ElementMemo>& memo;
    ~MemoDisposal() {
        if (memo)
            services->disposeMemo(*memo);
    }
};

// The host selection records of the links; useLinked addresses the section elements the links carry.
std::vector<hostapi::Neighbour> selectionRecords(const ElementLinkList& links, bool useLinked) {
    // Null links are skipped, so the result can be shorter than the list and even empty. Callers
    // that deselect must check for that.
    std::vector<hostapi::Neighbour> records;
    for (ElementLink* link : links)
        if (link)
            records.push_back(link->toSelectionRecord(useLinked));
    return records;
}

} // namespace

// ---- Start-up and shut-down ----

void Drawing::registerDrawingCreators() {
    Element::registerCreator(SectionReference::TypeCode, &SectionReference::create, false);
    Element::registerCreator(ElevationReference::TypeCode, &ElevationReference::create, false);
    Element::registerCreator(SectionElemType, &ProxyElem::create, false);
    Element::registerCreator(Object::TypeCode, &Object::create, false);
}

void Drawing::releaseCreatorLists() {
    Element::releaseCreatorLists();
}

// ---- Filters ----

bool Drawing::Filter::matches(const element_id& elementType) const {
    // Type 0 lets everything through. Otherwise the types must be equal, while variation 0 on
    // either side acts as a wildcard: a filter for variation 3 passes a link of the same type with
    // variation 0, and rejects variation 2. That is why makeElement matches again once the real
    // variation is known.
    if (type.elementType == 0)
        return true;
    return type.elementType == elementType.elementType &&
           (type.variation == 0 || elementType.variation == 0 || type.variation == elementType.variation);
}

// The filter's own Guid wins over the host's current renovation filter. Without the renovation bit
// the result is a null Guid, even if the filter carries one.
Guid Drawing::renovationFilterOf(const Filter& filter) const {
    if (!(filter.filterBits & hostapi::filterbits::Renovation))
        return Guid();
    if (!filter.renovationFilter.isNull())
        return filter.renovationFilter;
    return Host::instance().getRenovationFilter();
}

// Tests just the filter bits and the renovation filter. The element type is left to
// Filter::matches, so callers that care about both have to ask both. Without host services no
// element passes.
bool Drawing::filterTest(const ElementLink& link, const Filter& filter) {
    hostapi::ElementServices* services = host::elements();
    if (!services)
        return false;
    return services->testElement(link.getGuid().getRecord(), filter.filterBits, 0,
                                 renovationFilterOf(filter).getRecord()) == err::NoError;
}

// Decided by the dynamic type, so it holds for classes derived from CutPlane too. The selection
// methods use it to choose between addressing the elements themselves and the section elements
// that show them.
bool Drawing::isCutPlane() const {
    return dynamic_cast<const CutPlane*>(this) != nullptr;
}

ElementLink Drawing::applyFilterType(const ElementLink& link, const Filter& filter) const {
    ElementLink copy = link;
    if (filter.type.elementType != 0)
        copy.elementID = filter.type;
    return copy;
}

Library* Drawing::getLibrary() const {
    return project ? project->getLibrary() : nullptr;
}

Specification* Drawing::getSpecification() const {
    return project ? project->getSpecification() : nullptr;
}

// ---- Element access ----

[[gnu::hot]] bool Drawing::resolveLink(bool toParent, ElementLink& link) {
    // May change the link even when it returns false, for example when the parent is found but
    // there is no plan to activate. The element readers and collect therefore pass a copy.
    if (!link.getDrawing())
        link.setDrawing(this);
    // A section element stands for a parent element that its record names. With toParent the link
    // becomes the parent's, in the plan, and its linked fields keep the section element and this
    // drawing. Without it the link stays on the section element and the linked fields name the
    // parent.
    if (link.getTypeID().elementType == SectionElemType) {
        hostapi::ElementServices* services = host::elements();
        if (!services || !activate())
            return false;
        hostapi::ElementRecord record;
        record.header.typeID = SectionElemType;
        record.header.guid = link.getGuid().getRecord();
        if (services->getElement(record) != err::NoError)
            return false;
        const element_id parentType(std::uint8_t(record.sectionElem.parentType));
        if (toParent) {
            // Saved before setGuid below replaces it with the parent's Guid. It is the sole way
            // back from the parent to the section element shown here.
            const Guid own = link.getGuid();
            link.linkedType = element_id(std::uint8_t(SectionElemType), 0);
            link.setLinkedDrawing(this);
            link.elementID = parentType;
            link.linkedGuid = own;
            link.setGuid(Guid(record.sectionElem.parentGuid));
            Plan* plan = project ? project->getPlan() : nullptr;
            link.setDrawing(plan);
            return plan && project->activateDrawing(plan);
        }
        link.linkedType = parentType;
        link.linkedGuid = Guid(record.sectionElem.parentGuid);
        link.linkedDrawing.reset(false);
        return true;
    }
    // For any other type the link already names the element itself, so its home drawing is
    // activated and the linked type and drawing are cleared. The outcome of the activation does
    // not affect the result.
    Drawing* home = link.getDrawing();
    if (home && project)
        project->activateDrawing(home);
    link.linkedType = element_id();
    link.linkedDrawing.reset(false);
    return true;
}

// Returns an index into the cached selection, or -1 when nothing is selected or nothing matches. A
// link with a Guid is looked up in the index; one with a null Guid falls through to a linear
// comparison of whole links.
[[gnu::hot]] std::ptrdiff_t Drawing::findInSelection(const ElementLink& link) {
    if (!loadSelection())
        return -1;
    if (!link.getGuid().isNull()) {
        // An equal link is one with the same Guid: the index keeps each Guid's first entry.
        auto it = selectionIndex.find(link.getGuid());
        return it == selectionIndex.end() ? -1 : std::ptrdiff_t(it->second);
    }
    for (std::size_t i = 0; i < selection->size(); ++i)
        if (const ElementLink* selected = (*selection)[i]; selected && *selected == link)
            return std::ptrdiff_t(i);
    return -1;
}

[[gnu::hot]] Element* Drawing::getElement(const ElementLink& link) {
    return readElement(link, true);
}

Element* Drawing::getElementRecord(const ElementLink& link) {
    // A link of another drawing goes the way of getElement, which a view may redirect.
    const Drawing* home = link.getDrawing();
    return home && home != this ? getElement(link) : readElement(link, false);
}

// Tries a direct read by Guid into a pooled record first. If the link does not resolve, the Guid
// is null, the host refuses or no element can be made, control drops to makeElement with the
// caller's unmodified link.
[[gnu::hot]] Element* Drawing::readElement(const ElementLink& link, bool memo) {
    ElementLink copy = link;
    if (resolveLink(false, copy) && !copy.getGuid().isNull()) {
        // The host writes the header, the ID text and the parts of the element's type.
        PooledRecord read;
        hostapi::ElementRecord& record = read.get();
        record.header.guid = copy.getGuid().getRecord();
        if (host::database(hostapi::code::ElementByGuid, &record) != err::NoError) {
            read.markWhole();
        } else {
            ElementLink made(record.header, copy.getDrawing());
            const std::ptrdiff_t found = findInSelection(link);
            if (found >= 0) {
                const ElementLink& selected = *(*selection)[std::size_t(found)];
                // The lookup used the caller's link, while the record holds what the host
                // returned. Pick data is copied when both name the same element, so that it cannot
                // end up on another one.
                if (selected.getGuid() == Guid(record.header.guid))
                    made.copyPickData(selected);
            }
            // Must stay alive through createElement and withMemo, which is why both run inside the
            // return statement below it.
            const heldrecord::MemoReadScope scope(record, memo);
            if (Element* element = made.createElement(record, nullptr))
                return memo ? withMemo(element) : element;
        }
    }
    // Without a filter makeElement loads the memo parts, so a record-only request that ends up
    // here returns an element with its memo.
    return makeElement(link, nullptr);
}

// Works from the tests that need no element to those that do: selection, link type, host filter,
// user data, then the made element's own type and accept. A null filter skips them all. The caller
// owns the result, and null means either not found or rejected.
Element* Drawing::makeElement(const ElementLink& link, const Filter* filter) {
    hostapi::ElementServices* services = host::elements();
    if (!services || !activate())
        return nullptr;
    ElementLink copy = link;
    const bool recordOnly = filter && filter->recordOnly;
    // A record-only walk skips the selection lookup, so its elements get no pick data. If the
    // filter also asks for selected elements, the lookup is still needed to decide membership.
    const std::ptrdiff_t found = recordOnly && !filter->selectedOnly ? -1 : findInSelection(link);
    if (filter && filter->selectedOnly) {
        if (found < 0)
            return nullptr;
        // Continues with the selection's own entry instead of the caller's link, so what the
        // selection knows about the element carries through the steps below.
        copy = *(*selection)[std::size_t(found)];
    }
    if (!resolveLink(filter && filter->resolveSectionElements, copy))
        return nullptr;
    // A bare link of a record-only walk has no type yet: the made element's is checked below.
    if (filter && filter->type.elementType != 0 && !recordOnly) {
        element_id own = copy.getTypeID();
        own.variation = copy.elementID.variation;
        if (!filter->matches(own))
            return nullptr;
    }
    hostapi::ElementRecord record;
    record.header.guid = copy.getGuid().getRecord();
    record.header.typeID = copy.getTypeID().elementType;
    if (filter) {
        // Record-only filters skip this host call per element. collect applies the same bits when
        // it builds the list, so such a walk has them tested already.
        if (!recordOnly && !filterTest(copy, *filter))
            return nullptr;
        // An element whose data cannot be read is treated like one with empty data: both are
        // rejected.
        if (filter->withDataOnly) {
            hostapi::UserData data;
            if (services->getUserData(record.header.guid, data) != err::NoError || data.data.empty())
                return nullptr;
        }
    }
    if (services->getElement(record) != err::NoError)
        return nullptr;
    // Assigning the header below rebuilds the link from the record, which knows nothing of the
    // drawings and the linked element that resolveLink worked out. They are saved here and put
    // back one by one. The storey is the exception: it comes from the record's floor index, not
    // from the old link.
    const ElementLink keep = copy;
    copy = record.header;
    copy.homeDrawing = keep.homeDrawing;
    copy.homeDrawing.storey = AttributeIndex(record.header.floorIndex);
    copy.linkedDrawing = keep.linkedDrawing;
    copy.linkedType = keep.linkedType;
    copy.linkedGuid = keep.linkedGuid;
    copy.hostVariation = std::int32_t(record.header.variationID);
    if (found >= 0) {
        const ElementLink& selected = *(*selection)[std::size_t(found)];
        if (selected.getGuid() == Guid(record.header.guid))
            copy.copyPickData(selected);
    }
    const heldrecord::MemoReadScope scope(record, !recordOnly);
    Element* element = copy.createElement(record, nullptr);
    if (!element)
        return nullptr;
    // A link read by Guid carries variation 0; a class that names its variation is checked once made.
    if (filter && ((filter->type.elementType != 0 && !filter->matches(element->getLink().getTypeID())) ||
                   !filter->accept(*element))) {
        // The element exists by now but is not handed out, so it has to be freed here. Its memo
        // parts have not been loaded yet, which spares that work for rejected elements.
        delete element;
        return nullptr;
    }
    return recordOnly ? element : withMemo(element);
}

// Reads the record anew and replaces the whole link, binding it to this drawing. On failure the
// link and the header output keep their values and lastError tells why.
bool Drawing::refreshLink(ElementLink& link, hostapi::ElementHeader* out) {
    hostapi::ElementServices* services = host::elements();
    if (!services)
        return false;
    hostapi::ElementRecord record;
    record.header.guid = link.getGuid().getRecord();
    record.header.typeID = link.getTypeID().elementType;
    lastError = services->getElement(record);
    if (lastError != err::NoError)
        return false;
    link = ElementLink(record.header, this);
    if (out)
        *out = record.header;
    return true;
}

// Mask 0 asks for all memo parts. The caller owns the returned memo, including the handles inside
// it, which need the host's disposeMemo before the struct is deleted. After a failed read that is
// done here, since parts may have been filled in before the error.
[[gnu::hot]] hostapi::ElementMemo* Drawing::loadElement(const ElementLink& link, std::uint64_t mask) {
    hostapi::ElementServices* services = host::elements();
    if (!services || !activate())
        return nullptr;
    auto memo = std::make_unique<hostapi::ElementMemo>();
    lastError = services->getMemo(link.getGuid().getRecord(), *memo, mask == 0 ? hostapi::memomask::All : mask);
    if (lastError != err::NoError) {
        services->disposeMemo(*memo);
        return nullptr;
    }
    return memo.release();
}

// ---- Data blocks ----

MemoryBlock* Drawing::getElementData(const ElementLink& link, std::int32_t* flags, std::int32_t* version,
                                     std::int32_t* platform) {
    // There are three outcomes: null for a real error, an empty block for an element without data,
    // and otherwise a block built from the host's bytes. The caller owns the block. The three
    // optional outputs are 0 unless the host delivered data.
    hostapi::ElementServices* services = host::elements();
    if (!services || !activate())
        return nullptr;
    hostapi::UserData data;
    hostapi::ElementHeader header = link.makeHostHeader();
    // A link without a Guid names the default element of its type and variation.
    const hostapi::Result result = link.getGuid().isNull()
                                       ? host::elementService(hostapi::code::GetDefaultUserData, &header, &data)
                                       : services->getUserData(header.guid, data);
    const bool gave = result == err::NoError;
    if (flags)
        *flags = gave ? std::int32_t(data.flags) : 0;
    if (version)
        *version = gave ? data.dataVersion : 0;
    if (platform)
        *platform = gave ? data.platformSign : 0;
    // NoData is an answer, not a failure: it leads to an empty block, so callers can tell an
    // element without data from one that could not be read.
    if (result != err::NoError && result != err::NoData)
        return nullptr;
    return data.data.empty() ? new MemoryBlock() : new MemoryBlock(data.data.data(), int(data.data.size()));
}

bool Drawing::setElementData(const ElementLink& link, const MemoryBlock* block, bool keepEmpty, std::int32_t flags,
                             std::int32_t version, std::int32_t platform) {
    hostapi::ElementServices* services = host::elements();
    // The default element, named by a null Guid, belongs to no drawing, so its data can be written
    // without activating one.
    if (!services || (!link.getGuid().isNull() && !activate()))
        return false;
    hostapi::UserData data; // all zero: removes the element's data
    // An empty block normally means removal. With keepEmpty it is written as data of zero bytes
    // that still carries the flags, version and platform, while a null block removes the data in
    // either case.
    if (block && (keepEmpty || !block->isEmpty())) {
        data.flags = std::uint32_t(flags);
        // The host record has 16 bits each for version and platform, so the int arguments must
        // fit: a signed range of -32768 to 32767 here and 0 to 65535 for the platform.
        data.dataVersion = std::int16_t(version);
        data.platformSign = std::uint16_t(platform);
        if (!block->isEmpty())
            data.data.assign(block->getData(), block->getData() + block->getSize());
    }
    hostapi::ElementHeader header = link.makeHostHeader();
    lastError = link.getGuid().isNull() ? host::elementService(hostapi::code::SetDefaultUserData, &header, &data)
                                        : services->setUserData(header.guid, data);
    // The known state is told about the attempt whether or not it worked, with the outcome as last
    // argument. Default elements are left out because they have no Guid to be known by.
    if (!link.getGuid().isNull())
        knownstate::noteUserDataWritten(header.guid, reinterpret_cast<const char*>(data.data.data()), data.data.size(),
                                        lastError == err::NoError);
    // NoData counts as success, since removing data that is not there leaves the wanted state.
    return lastError == err::NoError || lastError == err::NoData;
}

// Writes the data if it is marked changed, and clears the mark after success, so a failed store
// can be tried again. An empty block removes the element's data, as keepEmpty is false.
bool Drawing::storeElementData(Element& element) {
    if (!element.isUserDataChanged())
        return true;
    std::unique_ptr<MemoryBlock> block(element.getUserData());
    if (!setElementData(element.getLink(), block.get(), false, element.getUserDataFlags(), element.getUserDataVersion(),
                        element.getUserDataPlatform()))
        return false;
    element.setUserDataChanged(false);
    return true;
}

// Stores the user data first and stops if that fails, leaving the memo mark set. When the memo is
// marked changed, the whole element goes through changeElementParameters, not just its memo.
bool Drawing::storeElementMemo(Element& element) {
    if (!storeElementData(element))
        return false;
    if (!element.isMemoChanged())
        return true;
    if (!changeElementParameters(element))
        return false;
    element.setMemoChanged(false);
    return true;
}

// Appends behind the entries already in the list and returns how many links were added. Zero
// stands both for an element without relations and for a failed request; lastError tells them
// apart.
int Drawing::addRelatedElements(const ElementLink& link, ElementLinkList& list) {
    hostapi::Guid element = link.getGuid().getRecord();
    std::vector<hostapi::Guid> related;
    lastError = host::elementService(hostapi::code::RelatedElements, &element, &related);
    if (lastError != err::NoError || related.empty())
        return 0;
    list.reserve(list.size() + related.size());
    for (const hostapi::Guid& g : related)
        list.push_back(new ElementLink(Guid(g), this));
    return int(related.size());
}

bool Drawing::relateElements(const ElementLink& first, const ElementLink& second) {
    hostapi::ElementRelation relation{first.getGuid().getRecord(), second.getGuid().getRecord(), 0};
    return host::elementService(hostapi::code::Relate, &relation) == err::NoError;
}

// Goes on after a failure, so false means at least one relation was not made while others may have
// been. Null links are passed over, and an empty list gives true.
bool Drawing::relateElementsTo(const ElementLink& first, const ElementLinkList& list) {
    bool all = true;
    for (const ElementLink* link : list)
        if (link && !relateElements(first, *link))
            all = false;
    return all;
}

bool Drawing::observeElement(const ElementLink& link, bool on) {
    hostapi::ElementServices* services = host::elements();
    if (!services)
        return false;
    const hostapi::Guid g = link.getGuid().getRecord();
    if (on)
        return knownstate::attachObserver(g) == err::NoError;
    // The detachment is noted before the host is asked, and the note stands even if the host then
    // reports an error.
    knownstate::noteObserverDetached(g);
    return services->detachObserver(g) == err::NoError;
}

bool Drawing::runParameterScript(const ElementLink& link) {
    if (!activate())
        return false;
    hostapi::ElementHeader header = link.makeHostHeader();
    lastError = host::goodies(hostapi::code::ParameterScript, &header);
    return lastError == err::NoError;
}

// ---- Counting and iteration ----

void Drawing::collect(const Filter& filter, ElementLinkList& list) {
    if (!activate())
        return;
    // In a cut plane the listed elements are section elements, whose type says nothing about the
    // type the filter wants. Section mode therefore gathers them without a type test and checks
    // each one's parent in the loop at the end.
    const bool sectionMode = filter.resolveSectionElements && isCutPlane();
    if (filter.selectedOnly) {
        if (!loadSelection())
            return;
        list.reserve(list.size() + selection->size());
        for (const ElementLink* selected : *selection) {
            if (!selected)
                continue;
            // Section mode takes each selected link as it is, because the type and filter tests
            // apply to the parent and have to wait until it is resolved.
            if (sectionMode ||
                (filter.matches(selected->getTypeID()) && (filter.filterBits == 0 || filterTest(*selected, filter))))
                list.push_back(new ElementLink(*selected));
        }
    } else {
        hostapi::ElementServices* services = host::elements();
        if (!services)
            return;
        std::vector<hostapi::Guid> guids;
        const std::int16_t type = sectionMode ? 0 : filter.type.elementType;
        if (services->listFiltered(type, filter.filterBits, 0, renovationFilterOf(filter).getRecord(), guids) !=
            err::NoError)
            return;
        list.reserve(list.size() + guids.size());
        // Elements made from their records need no header read per link: the record brings it.
        const bool bare = filter.recordOnly && !sectionMode;
        for (const hostapi::Guid& g : guids) {
            auto* link = new ElementLink(Guid(g), bare ? nullptr : this);
            if (bare)
                link->setDrawing(this);
            list.push_back(link);
        }
    }
    if (!sectionMode)
        return;
    // Runs backwards because takeAt shortens the list: removing entry 4 leaves entries 0 to 3,
    // which are still to be visited, in place. The loop covers the whole list, including entries
    // that were in it before the call.
    for (std::size_t i = list.size(); i-- > 0;) {
        ElementLink* entry = list[i];
        // Resolved on a copy, so the tests see the parent while the list keeps the section
        // element's link. A null entry gets a blank link and is dropped.
        ElementLink resolved = entry ? *entry : ElementLink();
        const bool keep = entry && resolveLink(true, resolved) && filter.matches(resolved.getTypeID()) &&
                          (filter.filterBits == 0 || filterTest(resolved, filter));
        if (!keep)
            delete list.takeAt(i);
    }
    // Resolving to parents activates the plan. This makes the present drawing current again for
    // whoever walks the list next.
    activate();
}

// Counts links without making elements, so withDataOnly and accept, which makeElement tests, play
// no part: with 10 links listed and 3 of them without data, the count is 10. Zero is also the
// answer when the drawing cannot be activated or the host call fails.
unsigned Drawing::countElements(const Filter& filter) {
    if (!activate())
        return 0;
    if (filter.selectedOnly) {
        if (!loadSelection())
            return 0;
        unsigned count = 0;
        for (const ElementLink* selected : *selection)
            if (selected && filter.matches(selected->getTypeID()) &&
                (filter.filterBits == 0 || filterTest(*selected, filter)))
                ++count;
        return count;
    }
    hostapi::ElementServices* services = host::elements();
    if (!services)
        return 0;
    std::vector<hostapi::Guid> guids;
    const std::int16_t type = filter.resolveSectionElements && isCutPlane() ? 0 : filter.type.elementType;
    if (services->listFiltered(type, filter.filterBits, 0, renovationFilterOf(filter).getRecord(), guids) !=
        err::NoError)
        return 0;
    return unsigned(guids.size());
}

// The links are collected once, up front, so elements created during the walk are not visited. The
// shared pointer lets copies of the iterator use the same list.
Drawing::iterator Drawing::makeIterator(const Filter& filter, bool writeMode) {
    auto links = std::make_shared<ElementLinkList>(ElementLinkList::DefaultCapacity);
    collect(filter, *links);
    // Callers such as bindToCutPlane pass a temporary filter, so this address is good only until
    // their full expression ends, not for the length of the walk.
    iterator it(std::move(links), &filter);
    it.setWriteMode(writeMode);
    return it;
}

// Collects in the same order as makeIterator; the direction lies in the iterator type, not in the
// list.
Drawing::reverse_iterator Drawing::makeReverseIterator(const Filter& filter, bool writeMode) {
    auto links = std::make_shared<ElementLinkList>(ElementLinkList::DefaultCapacity);
    collect(filter, *links);
    reverse_iterator it(std::move(links), &filter);
    it.setWriteMode(writeMode);
    return it;
}

// ---- Selection ----

[[gnu::hot]] bool Drawing::loadSelection() {
    // A cached selection is returned without asking the host, so whatever changes the host's
    // selection has to go through cacheSelection. The result is false for an empty selection as
    // well as for a failure.
    if (selection)
        return true;
    hostapi::ElementServices* services = host::elements();
    if (!services || !activate())
        return false;
    // An empty selection is not cached as a list but remembered by its epoch. If it was found
    // empty at epoch 7, further calls return false without a host query until the epoch moves on.
    if (emptySelectionAt == selectionEpoch)
        return false;
    std::vector<hostapi::Neighbour> selected;
    if (services->getSelection(selected) != err::NoError)
        return false;
    std::int32_t kind = hostapi::selkind::None;
    // Set ahead of the exit for an empty selection, so the flag is up to date even when this
    // method returns false. A failed query counts as no marquee.
    marqueeSelection = host::elementService(hostapi::code::SelectionKind, &kind) == err::NoError &&
                       kind >= hostapi::selkind::FirstMarquee && kind <= hostapi::selkind::LastMarquee;
    if (selected.empty()) {
        emptySelectionAt = selectionEpoch;
        return false;
    }
    auto list = std::make_unique<ElementLinkList>(selected.size());
    for (const hostapi::Neighbour& n : selected) {
        auto* made = new ElementLink(n, nullptr);
        made->setDrawing(this);
        list->push_back(made);
    }
    // Copied out while the list is still held here, as the next line moves it away. The list
    // cannot be empty at this point, so back() is valid.
    lastSelected = *list->back();
    cacheSelection(std::move(list));
    return true;
}

// The drawing keeps ownership, and the pointer goes stale once the cache is replaced, for instance
// by setSelection or deselect. Null stands for an empty selection.
ElementLinkList* Drawing::getSelection() {
    return loadSelection() ? selection.get() : nullptr;
}

// Prefers the latest pick: a null type takes the last selected element at once, any other type is
// searched from the end of the list. Variation 0 on either side matches all variations, as in
// Filter::matches.
Element* Drawing::findSelected(const element_id& type) {
    if (!loadSelection())
        return nullptr;
    if (type.isNull())
        return getElement(lastSelected);
    for (std::size_t i = selection->size(); i-- > 0;) {
        const ElementLink* link = (*selection)[i];
        if (!link)
            continue;
        const element_id own = link->getTypeID();
        if (own.elementType == type.elementType &&
            (own.variation == 0 || type.variation == 0 || own.variation == type.variation))
            return getElement(*link);
    }
    return nullptr;
}

bool Drawing::setSelection(ElementLinkList& list) {
    // Binding writes the section elements into the caller's links, and selectionRecords needs them
    // there to address what the cut plane shows. It must come before the records are built.
    if (isCutPlane())
        list.bindToCutPlane(this);
    hostapi::ElementServices* services = host::elements();
    if (!services || !activate())
        return false;
    // An empty record list with false clears the host's whole selection, the same call
    // clearSelection makes. The new elements would otherwise be added to the old ones.
    services->selectElements({}, false);
    cacheSelection(nullptr);
    lastError = services->selectElements(selectionRecords(list, isCutPlane()), true);
    cacheSelection(std::make_unique<ElementLinkList>(list));
    return lastError == err::NoError;
}

bool Drawing::clearSelection() {
    hostapi::ElementServices* services = host::elements();
    if (!services || !activate())
        return false;
    services->selectElements({}, false);
    cacheSelection(nullptr);
    return true;
}

// An empty or missing list clears the selection, so afterwards nothing from before stays selected.
bool Drawing::selectFrom(BaseElemSelection& from) {
    std::unique_ptr<ElementLinkList> list(from.makeList());
    if (list && !list->empty())
        return setSelection(*list);
    return clearSelection();
}

bool Drawing::select(ElementLinkList& links) {
    if (isCutPlane())
        links.bindToCutPlane(this);
    return select(static_cast<const ElementLinkList&>(links), true);
}

bool Drawing::selectElement(const ElementLink& link) {
    ElementLinkList one(1);
    one.push_back(new ElementLink(link));
    return select(one);
}

bool Drawing::addToSelectionFrom(BaseElemSelection& from) {
    std::unique_ptr<ElementLinkList> list(from.makeList());
    if (!list)
        return false;
    // As setSelection: section elements are addressed only in a cut plane, so that a plan adds its own
    // elements even where the links carry the section elements that show them.
    if (isCutPlane())
        list->bindToCutPlane(this);
    hostapi::ElementServices* services = host::elements();
    if (services && activate()) {
        // The host's selection is about to grow by elements the cache does not hold. Dropping the
        // cache makes the next loadSelection read the combined selection from the host.
        cacheSelection(nullptr);
        lastError = services->selectElements(selectionRecords(*list, isCutPlane()), true);
    }
    // True says that a list was made from the source; the host's own answer is in lastError.
    return true;
}

bool Drawing::deselect(ElementLinkList& links) {
    if (isCutPlane())
        links.bindToCutPlane(this);
    hostapi::ElementServices* services = host::elements();
    if (!services || !activate())
        return false;
    cacheSelection(nullptr);
    const std::vector<hostapi::Neighbour> records = selectionRecords(links, isCutPlane());
    // The host must not be called with an empty list here: with false that is the request to clear
    // everything, so deselecting nothing would drop the whole selection.
    if (records.empty())
        return true;
    return services->selectElements(records, false) == err::NoError;
}

bool Drawing::deselectElement(const ElementLink& link) {
    ElementLinkList one(1);
    one.push_back(new ElementLink(link));
    return deselect(one);
}

bool Drawing::deselectFrom(BaseElemSelection& from) {
    if (!activate())
        return false;
    std::unique_ptr<ElementLinkList> list(from.makeList());
    if (!list)
        return false;
    deselect(*list);
    return true;
}

namespace {

// Passes the elements whose link has the element Guid of the stored link.
class IsElementProxy : public Drawing::Filter {
public:
    explicit IsElementProxy(const ElementLink& link) : Filter(0, element_id(), false, true, false), link(link) {}
    IsElementProxy* clone() const override { return new IsElementProxy(*this); }
    // Called by makeElement after the element is made and its link resolved, so the Guid compared
    // is the one left after any step from section element to parent.
    bool accept(const Element& element) const override { return element.getLink().getGuid() == link.getGuid(); }

private:
    // Held by value so that the filter and its clones do not depend on the lifetime of the
    // caller's link.
    ElementLink link;
};

} // namespace

// Takes the first element the filter accepts and returns a copy of its link, which outlives the
// iterator. A blank link means the drawing shows no such element.
ElementLink CutPlane::findSectionElement(Drawing& drawing, const ElementLink& link) {
    const IsElementProxy filter(link);
    Drawing::iterator it = drawing.makeIterator(filter, false);
    return it.get() ? it.getCurrent().getLink() : ElementLink();
}

int CutPlane::findSectionElements(Drawing& drawing, const ElementLinkList& links, ElementLinkList& out) {
    if (links.empty())
        return 0;
    // Marks the links already found, so that an element shown by several section elements is
    // reported once per link. Duplicate links each get their own entry: for links A, B, A, one
    // shown A appends two.
    std::vector<bool> matched(links.size(), false);
    int appended = 0;
    // Stops as soon as there are as many results as links. A null link or one without a section
    // element keeps that from happening, and the walk then goes to the end. Results come in the
    // drawing's order, not in that of the links.
    for (Drawing::iterator it = drawing.makeIterator(Drawing::Filter(element_id(), false, true, false), false);
         it.get() && std::size_t(appended) < links.size(); it.advance(true)) {
        const ElementLink& shown = it.getCurrent().getLink();
        for (std::size_t i = 0; i < links.size(); ++i)
            if (!matched[i] && links[i] && links[i]->getGuid() == shown.getGuid()) {
                matched[i] = true;
                out.push_back(new ElementLink(shown));
                ++appended;
            }
    }
    return appended;
}

void ElementLinkList::bindToCutPlane(Drawing* drawing) {
    if (!drawing || empty())
        return;
    for (Drawing::const_iterator it = drawing->makeIterator(Drawing::Filter(false, false), false); it.get();
         it.advance(true)) {
        const ElementLink& shown = it.getCurrent().getLink();
        // Elements not reached through a section element have nothing to bind to, so links to them
        // keep their linked fields.
        if (shown.linkedType.elementType != SectionElemType)
            continue;
        for (ElementLink* link : *this)
            if (link && link->getGuid() == shown.getGuid()) {
                // Gives the link the form resolveLink makes with toParent: its own Guid stays that
                // of the parent, and the linked fields name the section element and its drawing.
                // Selection records made with useLinked rely on these fields.
                link->setLinkedDrawing(drawing);
                link->linkedGuid = shown.linkedGuid;
                link->linkedType = element_id(std::uint8_t(SectionElemType), 0);
                break;
            }
    }
}

// A null Guid or a link that ends up without a drawing is dropped and freed, so the return value
// can be less than the number of Guids: three Guids with one null among them append two links.
int ElementLinkList::appendLinks(const std::vector<hostapi::Guid>& guids, Drawing* drawing) {
    reserve(size() + guids.size());
    int appended = 0;
    for (const hostapi::Guid& g : guids) {
        auto link = std::make_unique<ElementLink>(Guid(g), drawing);
        if (!link->getGuid().isNull() && link->getDrawing()) {
            push_back(link.release());
            ++appended;
        }
    }
    return appended;
}

// ---- Edits ----

bool Drawing::storeElement(Element& element, bool forceCreate, bool withMemo) {
    hostapi::ElementServices* services = host::elements();
    if (!services || !activate())
        return false;
    std::unique_ptr<hostapi::ElementRecord> record(element.makeHostRecord());
    if (!record)
        return false;
    // An element is created when the caller insists, when it has no Guid yet, or when its home is
    // another drawing. In the last case it has a Guid, but not one this drawing could change.
    const bool create = forceCreate || record->header.guid.isNull() || !(element.getLink().homeDrawing == getLink());
    if (create) {
        // A new host element starts without the memo and user data held by this object, so both
        // are sent whatever the caller asked for. Marking the data changed makes storeElementData
        // at the end write it.
        withMemo = true;
        element.setUserDataChanged(true);
    }
    std::uint64_t memoMask = 0;
    std::unique_ptr<hostapi::ElementMemo> memo;
    const MemoDisposal dispose{services, memo};
    if (withMemo) {
        memo.reset(element.makeMemoRecord(memoMask));
        // The ID text travels along with the memo and is not set without one. If the header
        // announces a memo but none could be made, the store is given up before the host is
        // touched.
        if (memo)
            record->idText = element.getInfoString(false).getText();
        else if (record->header.hasMemo)
            return false;
    }
    // Memos held from earlier reads would no longer match once the host has written, so they are
    // dropped first. The other edits in this file do the same.
    heldrecord::forgetHeldMemos();
    lastError = create ? services->createElement(*record, memo.get())
                       : services->changeElement(*record, memo.get(), memo ? memoMask : 0);
    if (lastError != err::NoError)
        return false;
    // The host fills in the header it is given, for a new element including its Guid. Header and
    // link must both be updated before storeElementData runs, because that addresses the element
    // through its link.
    element.getWritableHostRecord().header = record->header;
    ElementLink link = element.getLink();
    link.setGuid(Guid(record->header.guid), this);
    element.setLink(link);
    if (withMemo)
        element.setMemoChanged(false);
    // The element itself is stored by now, so false from here means that just its user data was
    // not written. Its changed mark stays set for another try.
    return storeElementData(element);
}

namespace {

// The host's change-parameters service on one element; the header comes back refreshed.
hostapi::Result changeParameters(hostapi::ElementHeader& header, const hostapi::ElementRecord& record,
                                 const hostapi::ElementMemo* memo, std::uint64_t memoMask,
                                 const hostapi::ElementMask& mask) {
    heldrecord::forgetHeldMemos();
    hostapi::ElementParameterChange change{&header, &record, memo, memoMask, &mask};
    return host::elementService(hostapi::code::ChangeParameters, &change);
}

} // namespace

// Writes the values of source, or of the element itself, onto the element. Without maskSource all
// members are changed; with it, that element's record serves as the mask and marks which members
// the host takes over.
bool Drawing::changeElementParameters(Element& element, const Element* source, const Element* maskSource) {
    hostapi::ElementServices* services = host::elements();
    if (!services || !activate())
        return false;
    const Element& from = source ? *source : element;
    std::unique_ptr<hostapi::ElementRecord> record(from.makeHostRecord());
    if (!record)
        return false;
    std::uint64_t memoMask = 0;
    std::unique_ptr<hostapi::ElementMemo> memo(from.makeMemoRecord(memoMask));
    const MemoDisposal dispose{services, memo};
    if (record->header.hasMemo && !memo)
        return false;
    // The ID text is the element's own even when the values come from source, so copying settings
    // does not copy the ID.
    if (memo)
        record->idText = element.getInfoString(false).getText();
    hostapi::ElementMask mask = hostapi::ElementMask::all();
    if (maskSource) {
        mask.allMembers = false;
        mask.members = maskSource->getHostRecord();
    }
    // The element changed is this one, whichever element the values come from.
    hostapi::ElementHeader header = element.getHostRecord().header;
    header.guid = element.getLinkGuid().getRecord();
    lastError = changeParameters(header, *record, memo.get(), memoMask, mask);
    if (lastError != err::NoError)
        return false;
    element.getWritableHostRecord().header = header;
    element.setLink(ElementLink(header, this));
    // Pending transformations come last, since they work on the element in the host and start from
    // the link set just above.
    return element.getTransformCount() > 0 ? applyTransformations(element) : true;
}

bool Drawing::reassignElement(Element& element, const Layer* layer, const Storey* storey, const Guid* groupGuid) {
    // Refuses elements of other drawings. With nothing to reassign it succeeds without calling the
    // host.
    if (element.getLink().getDrawing() != this)
        return false;
    if (!layer && !storey && !groupGuid)
        return true;
    if (!activate())
        return false;
    // A field is marked by setting all its bits, here -1 for the integers and all ones for the
    // group Guid. Unmarked members keep their values in the host, although the whole record is
    // passed along.
    hostapi::ElementMask mask;
    hostapi::ElementHeader& marks = mask.members.header;
    if (layer) {
        marks.layer = -1;
        // The object takes the new value before the host is asked, because the record sent is the
        // element's own. If the host refuses, the object keeps the new values.
        element.setLayer(*layer);
    }
    if (storey) {
        marks.floorIndex = -1;
        element.setStorey(*storey, true);
    }
    if (groupGuid) {
        marks.groupGuid = hostapi::Guid{~0ull, ~0ull};
        element.setGroupGuid(*groupGuid);
    }
    const hostapi::ElementRecord& record = element.getHostRecord();
    hostapi::ElementHeader header = record.header;
    header.guid = element.getLinkGuid().getRecord();
    lastError = changeParameters(header, record, nullptr, 0, mask);
    if (lastError != err::NoError)
        return false;
    element.getWritableHostRecord().header = header;
    element.setLink(ElementLink(header, this));
    return true;
}

bool Drawing::transformElement(ElementLink& link, const Transformation& transformation) {
    hostapi::ElementServices* services = host::elements();
    Drawing* target = this;
    // A 3D model does not edit elements itself: the change is made in the plan, which becomes the
    // active drawing. Without a project or plan nothing is done.
    if (getKind() == hostapi::dbkind::Model3D)
        target = project ? project->getPlan() : nullptr;
    if (!services || !target || !project || !project->activateDrawing(target))
        return false;
    const hostapi::Neighbour record = link.toSelectionRecord(true);
    std::vector<hostapi::Neighbour> made;
    lastError = services->editElements({record.guid}, transformation.getRecord(), &made);
    if (lastError != err::NoError)
        return false;
    // When the host reports new elements the link moves on to the first of them, and keeps its
    // element type and variation. When it reports none, the element was changed in place and the
    // link still names it.
    if (!made.empty()) {
        ElementLink result(made.front(), nullptr);
        result.setDrawing(this);
        result.elementID = link.elementID;
        result.hostVariation = link.hostVariation;
        link = result;
    }
    return true;
}

// Works on a copy of the link bound to this drawing and gives it to the element after success, so
// a failure leaves the element pointing where it did.
bool Drawing::copyElement(Element& element, const Transformation& transformation) {
    ElementLink copy = element.getLink();
    copy.setDrawing(this);
    if (!transformElement(copy, transformation))
        return false;
    element.setLink(copy);
    return true;
}

bool Drawing::applyTransformations(Element& element) {
    ElementLink copy = element.getLink();
    copy.setDrawing(this);
    // Each transformation is taken off the element and freed after use. The link from one step is
    // the input of the next, so a step that makes a new element has the following ones applied to
    // it. On failure the remaining ones stay queued and the element keeps its old link.
    while (Transformation* next = element.takeTransformation()) {
        std::unique_ptr<Transformation> own(next);
        if (!transformElement(copy, *own))
            return false;
    }
    element.setLink(copy);
    return true;
}

bool Drawing::deleteElement(const ElementLink& link) {
    hostapi::ElementServices* services = host::elements();
    if (!services || !activate())
        return false;
    heldrecord::forgetHeldMemos();
    lastError = services->deleteElements({link.getGuid().getRecord()});
    return lastError == err::NoError;
}

bool Drawing::deleteElements(const ElementLinkList& links) {
    hostapi::ElementServices* services = host::elements();
    if (!services || !activate())
        return false;
    std::vector<hostapi::Guid> guids;
    for (const ElementLink* link : links)
        if (link)
            guids.push_back(link->getGuid().getRecord());
    // Nothing to delete counts as success, and the host is not bothered with an empty list.
    if (guids.empty())
        return true;
    heldrecord::forgetHeldMemos();
    lastError = services->deleteElements(guids);
    return lastError == err::NoError;
}

bool Drawing::deleteElementsFrom(BaseElemSelection& from) {
    if (!activate())
        return false;
    std::unique_ptr<ElementLinkList> list(from.makeList());
    // A selection that yields no list has nothing to delete and gives true.
    return !list || deleteElements(*list);
}

bool Drawing::runTool(std::uint32_t command, const ElementLinkList& links, BaseElemSelection* from) {
    if (!activate())
        return false;
    // The host needs the number of headers, and null entries have none: a list of three links with
    // one null counts two. A count of zero succeeds without running the command.
    std::int32_t count = 0;
    for (const ElementLink* link : links)
        if (link)
            ++count;
    if (count == 0)
        return true;
    HandleHolder headers{links.makeHeaderHandle(false)};
    // There is at least one link here, so a missing handle can only mean that its memory was not
    // obtained.
    if (!headers.handle)
        throwMemoryError();
    lastError = runToolOn(command, headers.handle, count, from);
    return lastError == err::NoError;
}

bool Drawing::runTool(std::uint32_t command, BaseElemSelection& from) {
    std::int32_t count = 0;
    HandleHolder headers{from.makeHeaderHandle(count)};
    // An empty selection succeeds even if the drawing cannot be activated, because this test comes
    // first. A missing handle with a count above zero is reported as a memory error further down.
    if (!headers.handle && count == 0)
        return true;
    if (!activate())
        return false;
    if (count == 0)
        return true;
    if (!headers.handle)
        throwMemoryError();
    // Passes the selection along so that it takes over the headers the host hands back; the
    // overload for link lists gets null for this from the wrappers below.
    lastError = runToolOn(command, headers.handle, count, &from);
    return lastError == err::NoError;
}

// The list is const and no selection is passed, so the host's changes to the headers, such as a
// new group, do not show in the caller's links. The overload for a selection refreshes them.
bool Drawing::group(const ElementLinkList& links) {
    return runTool(hostapi::code::Group, links, nullptr);
}
bool Drawing::group(BaseElemSelection& from) {
    return runTool(hostapi::code::Group, from);
}
bool Drawing::ungroup(BaseElemSelection& from) {
    return runTool(hostapi::code::Ungroup, from);
}
bool Drawing::bringForward(BaseElemSelection& from) {
    return runTool(hostapi::code::BringForward, from);
}
bool Drawing::bringToFront(BaseElemSelection& from) {
    return runTool(hostapi::code::BringToFront, from);
}
bool Drawing::sendBackward(BaseElemSelection& from) {
    return runTool(hostapi::code::SendBackward, from);
}
bool Drawing::sendToBack(BaseElemSelection& from) {
    return runTool(hostapi::code::SendToBack, from);
}
// As with group, the links are not refreshed after the command. Callers that need the new state
// have to read the elements again or use the selection overload.
bool Drawing::lockElements(const ElementLinkList& links) {
    return runTool(hostapi::code::Lock, links, nullptr);
}
bool Drawing::lockElements(BaseElemSelection& from) {
    return runTool(hostapi::code::Lock, from);
}
bool Drawing::unlockElements(const ElementLinkList& links) {
    return runTool(hostapi::code::Unlock, links, nullptr);
}
bool Drawing::unlockElements(BaseElemSelection& from) {
    return runTool(hostapi::code::Unlock, from);
}

} // namespace kestrova
