/*
 * Identifies an element by type, Guid and home drawing, and converts that identity to and from the
 * host's header and selection records. A link may start with only a selection code or only a type;
 * the missing half is worked out on first use and kept in the link, the type by asking the host
 * and the code from a table. A second, linked identity (type, Guid, drawing) can stand in for the
 * element's own when a host record is made. Drawings are held as kind and Guid and looked up
 * through the project at each call.
 */
#include "model/ElementLink.h"

#include <new>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "model/Drawing.h"
#include "model/Project.h"
#include "model/Storey.h"
#include "model/Views.h"

namespace kestrova {
namespace {

// Indexed by element type; 0 marks a type without a code. Type 5 gives 12 and type 29 gives 55.
constexpr std::int32_t kFirstSelectionCode[32] = {0,  1,  5,  6,  10, 12, 13, 14, 15, 17, 21, 27, 28, 29, 31, 32,
                                                  33, 34, 38, 40, 0,  44, 46, 48, 50, 51, 53, 0,  0,  55, 0,  57};

} // namespace

// ---- DrawingLink ----

bool DrawingLink::operator==(const DrawingLink& other) const {
    if (kind != other.kind)
        return false;
    // For kinds 0, 1 and 4 the kind alone decides. A null Guid on this side matches any database
    // of the same kind; only this side's Guid is tested for null. The storey is not compared.
    if (kind == 0 || kind == 1 || kind == 4 || databaseGuid.isNull())
        return true;
    return databaseGuid == other.databaseGuid;
}

bool DrawingLink::isSameDatabase(const DrawingLink& other) const {
    // Kinds 1 and 4 count as one database here: a link of kind 4 matches one of kind 1, though
    // operator== tells them apart.
    auto planKind = [](std::int32_t k) { return k == 1 || k == 4 ? 1 : k; };
    if (planKind(kind) != planKind(other.kind))
        return false;
    if (kind == 0 || kind == 1 || kind == 4 || databaseGuid.isNull())
        return true;
    return databaseGuid == other.databaseGuid;
}

bool DrawingLink::operator<(const DrawingLink& other) const {
    if (kind != other.kind)
        return kind < other.kind;
    if (kind != 0 && kind != 1 && kind != 4 && !databaseGuid.isNull())
        return databaseGuid < other.databaseGuid;
    // Where the Guid does not count, the storey orders the links, so two links of kind 1 on
    // storeys 0 and 2 are equal by operator== and still have an order.
    return storey.index < other.storey.index;
}

[[gnu::hot]] Storey* DrawingLink::getStorey() const {
    if (!isPlanLink())
        return nullptr;
    Plan* plan = Host::instance().getPlan();
    return plan ? plan->getStorey(storey.index) : nullptr;
}

void DrawingLink::setStorey(const Storey& value) {
    storey = value.getIndex();
}

[[gnu::hot]] void DrawingLink::reset(bool clearStorey) {
    kind = 0;
    databaseGuid = Guid();
    // Without clearStorey the old index stays; a caller that reuses the link for another element
    // has to write the storey itself if it matters.
    if (clearStorey)
        storey.index = 0;
}

hostapi::DatabaseInfo DrawingLink::toHost() const {
    hostapi::DatabaseInfo info;
    info.kind = kind;
    info.databaseGuid = databaseGuid.getRecord();
    return info;
}

// ---- ElementLink ----

std::int32_t ElementLink::typeSelectionCode(std::int32_t type) {
    return type > 0 && type < 32 ? kFirstSelectionCode[type] : 0;
}

ElementLink::ElementLink(const element_id& type, std::int32_t variation, Drawing* drawing)
    : elementID(type), hostVariation(variation) {
    if (drawing)
        setDrawing(drawing);
}

[[gnu::hot]] ElementLink::ElementLink(const hostapi::ElementHeader& header, Drawing* drawing) {
    // The drawing gives only the kind and Guid of the home; the storey comes from the header
    // below.
    if (drawing)
        setDrawing(drawing);
    linkedType = element_id();
    setFromHostHeader(header);
}

ElementLink::ElementLink(const hostapi::Neighbour& selected, Drawing* drawing) {
    if (drawing)
        setDrawing(drawing);
    picked = true;
    selectionCode = selected.selectionCode;
    elementGuid = Guid(selected.guid);
    pickPart = selected.part;
    pickSubPart = selected.subPart;
    // The type from the selection code is the fallback; it stays when the header cannot be read.
    resolveType();
    // The header is read into a separate link because getElementHeader replaces the whole link it
    // is given, which would lose the pick data set above.
    if (drawing && !elementGuid.isNull()) {
        // The type and variation of the element's header; the storey only where the drawing has storeys.
        ElementLink read;
        Storey* storey = nullptr;
        if (drawing->getElementHeader(elementGuid, &read, &storey)) {
            elementID = read.elementID;
            hostVariation = read.hostVariation;
            if (storey)
                homeDrawing.setStorey(*storey);
        }
    }
}

ElementLink::ElementLink(const Guid& guid, Drawing* drawing) : elementGuid(guid) {
    if (drawing) {
        setDrawing(drawing);
        // The whole link becomes the one of the element's header (a default link when it is not found).
        Storey* storey = nullptr;
        drawing->getElementHeader(guid, this, &storey);
        if (storey)
            homeDrawing.setStorey(*storey);
    }
    // Set after the read, which has overwritten all fields. Without a drawing nothing is read, and
    // with code 0 the link has nothing to find its type from.
    picked = false;
    selectionCode = 0;
    pickPart = 1;
    pickSubPart = 0;
}

// Leaves the linked identity and the home drawing's kind and Guid as they are, so a caller can set
// the drawing before or after.
void ElementLink::setFromHostHeader(const hostapi::ElementHeader& header) {
    picked = false;
    selectionCode = 0;
    pickPart = 1;
    pickSubPart = 0;
    elementID = element_id(std::uint8_t(header.typeID));
    homeDrawing.storey = AttributeIndex(header.floorIndex);
    hostVariation = std::int32_t(header.variationID);
    elementGuid = Guid(header.guid);
}

ElementLink& ElementLink::operator=(const hostapi::ElementHeader& header) {
    picked = false;
    elementID = element_id(std::uint8_t(header.typeID));
    linkedType = element_id();
    selectionCode = 0;
    elementGuid = Guid(header.guid);
    pickPart = 0;
    pickSubPart = 0;
    linkedGuid = Guid();
    // The link ends without a home drawing (kind 0); a caller that needs one sets it afterwards
    // with setDrawing.
    homeDrawing.reset(false);
    linkedDrawing.reset(false);
    homeDrawing.storey = AttributeIndex(header.floorIndex);
    return *this;
}

ElementLink& ElementLink::operator=(const hostapi::Neighbour& selected) {
    picked = true;
    // The old type must go, or resolveType would keep it and not look at the new selection code.
    elementID = element_id();
    linkedType = element_id();
    selectionCode = selected.selectionCode;
    elementGuid = Guid(selected.guid);
    pickPart = selected.part;
    pickSubPart = selected.subPart;
    linkedGuid = Guid();
    homeDrawing.reset(false);
    linkedDrawing.reset(false);
    return *this;
}

// The caller owns the copy, which is null when memory runs out.
ElementLink* ElementLink::clone() const {
    return new (std::nothrow) ElementLink(*this);
}

void ElementLink::resolveType() const {
    // Once per link: the host's answer (or its failure, a null type) stays.
    if (!elementID.isNull() || selectionCode == 0)
        return;
    std::int32_t code = selectionCode;
    std::int16_t type = 0;
    if (host::goodies(hostapi::code::SelectionCodeToType, &code, &type) == hostapi::err::NoError)
        elementID = element_id(std::uint8_t(type));
}

[[gnu::hot]] const element_id& ElementLink::getTypeID() const {
    resolveType();
    return elementID;
}

std::int32_t ElementLink::getSelectionCode() {
    // Reads elementID directly: with a code of 0, resolveType could not find a type anyway. A type
    // outside 1 to 31 leaves the code at 0.
    if (selectionCode == 0 && !elementID.isNull())
        selectionCode = typeSelectionCode(elementID.elementType);
    return selectionCode;
}

// May ask the host for the type; it does not check that the element still exists.
bool ElementLink::isValid() const {
    return !getTypeID().isNull() && !elementGuid.isNull();
}

bool ElementLink::operator==(const ElementLink& other) const {
    // A Guid on either side settles it: equal Guids make equal links whatever their types, picks
    // or drawings, and a link with a Guid never equals one without. The fields below are compared
    // only when both Guids are null.
    if (!other.elementGuid.isNull())
        return elementGuid == other.elementGuid;
    if (!elementGuid.isNull())
        return false;
    if (picked && other.picked) {
        if (selectionCode != other.selectionCode || pickPart != other.pickPart)
            return false;
    } else if (!(getTypeID() == other.getTypeID())) {
        return false;
    }
    return linkedType == other.linkedType && linkedGuid == other.linkedGuid && homeDrawing == other.homeDrawing &&
           linkedDrawing == other.linkedDrawing;
}

bool ElementLink::operator<(const ElementLink& other) const {
    const element_id& a = getTypeID();
    const element_id& b = other.getTypeID();
    if (a.elementType != b.elementType)
        return a.elementType < b.elementType;
    // Variation 0 means not given, so it takes no part: variations 0 and 7 of one type are ordered
    // by Guid, 3 and 7 by variation.
    if (a.variation != 0 && b.variation != 0 && a.variation != b.variation)
        return a.variation < b.variation;
    return elementGuid < other.elementGuid;
}

bool ElementLink::operator>(const ElementLink& other) const {
    const element_id& a = getTypeID();
    const element_id& b = other.getTypeID();
    if (a.elementType != b.elementType)
        return a.elementType > b.elementType;
    if (a.variation != 0 && b.variation != 0 && a.variation != b.variation)
        return a.variation > b.variation;
    return other.elementGuid < elementGuid;
}

Project* ElementLink::getProject() const {
    return Host::instance().getProject();
}

Library* ElementLink::getLibrary() const {
    return getProject() ? Host::instance().getLibrary() : nullptr;
}

Specification* ElementLink::getSpecification() const {
    return getProject() ? Host::instance().getSpecification() : nullptr;
}

[[gnu::hot]] Drawing* ElementLink::getDrawing() const {
    Project* project = getProject();
    return project ? project->getDrawing(homeDrawing) : nullptr;
}

Drawing* ElementLink::getLinkedDrawing() const {
    Project* project = getProject();
    // Null also when the linked drawing is not known to the project, which makeHostHeader and
    // toSelectionRecord use to fall back to the link's own element.
    return project ? project->getDrawing(linkedDrawing) : nullptr;
}

void ElementLink::setGuid(const Guid& guid, Drawing* drawing) {
    elementGuid = guid;
    if (drawing)
        setDrawing(drawing);
    else if (homeDrawing.kind == 0)
        if (Plan* plan = Host::instance().getPlan())
            setDrawing(plan);
}

[[gnu::hot]] void ElementLink::setDrawing(Drawing* drawing) {
    if (!drawing) {
        homeDrawing.kind = 0;
        homeDrawing.databaseGuid = Guid();
        return;
    }
    // The drawing's kind and Guid, which its link holds (the plan's link adds its current storey,
    // which is not the element's and is not taken).
    homeDrawing.kind = drawing->getKind();
    homeDrawing.databaseGuid = drawing->getGuid();
}

void ElementLink::setLinkedDrawing(Drawing* drawing) {
    // Unlike setDrawing, this takes the drawing's whole link, storey included.
    linkedDrawing = drawing ? drawing->getLink() : DrawingLink();
}

void ElementLink::linkToDrawing(Drawing* drawing) {
    // Tested before the new drawing is set, since the test looks at the previous one: a link that
    // already had a linked drawing keeps its linked type.
    if (!getProject() || !getLinkedDrawing())
        linkedType = element_id(hostapi::elemtype::SectionElem, 0);
    setLinkedDrawing(drawing);
}

[[gnu::hot]] hostapi::ElementHeader ElementLink::makeHostHeader(bool useLinked) const {
    hostapi::ElementHeader header;
    if (useLinked && linkedType.elementType == 29 && getLinkedDrawing()) {
        header.typeID = 29;
        header.guid = linkedGuid.getRecord();
    } else {
        // The storey is left to the lines below, which serve both branches: even a header for the
        // linked element carries the home drawing's storey.
        writeHostHeader(header, false);
    }
    if (Storey* storey = homeDrawing.getStorey())
        header.floorIndex = storey->getIndex().index;
    return header;
}

[[gnu::hot]] void ElementLink::writeHostHeader(hostapi::ElementHeader& header, bool withStorey) const {
    header.typeID = getTypeID().elementType;
    header.variationID = std::uint32_t(hostVariation);
    header.guid = elementGuid.getRecord();
    if (withStorey)
        if (Storey* storey = homeDrawing.getStorey())
            header.floorIndex = storey->getIndex().index;
}

hostapi::Neighbour ElementLink::toSelectionRecord(bool useLinked) {
    hostapi::Neighbour record;
    if (useLinked && linkedType.elementType == 29 && getLinkedDrawing()) {
        record.selectionCode = typeSelectionCode(29);
        record.guid = linkedGuid.getRecord();
    } else {
        record.selectionCode = getSelectionCode();
        record.guid = elementGuid.getRecord();
    }
    // The pick parts are this link's own, also when the record names the linked element.
    record.part = pickPart;
    record.subPart = pickSubPart;
    return record;
}

void ElementLink::copyPickData(const ElementLink& other) {
    picked = other.picked;
    selectionCode = other.selectionCode;
    pickPart = other.pickPart;
    pickSubPart = other.pickSubPart;
}

} // namespace kestrova
