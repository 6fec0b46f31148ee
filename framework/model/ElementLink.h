#pragma once
// References that survive between host calls: element_id (an element type), DrawingLink (one
// database of the project) and ElementLink (one host element with the database that holds it).
// They hold no host resources and are resolved against the project each time they are used.
#include <cstdint>

#include "Src/Environment/Guid.h"
#include "hostapi/Elements.h"
#include "model/AttributeLink.h"

namespace kestrova {

class Drawing;
class Element;
class ElementMemoStore;
class Library;
class ModelProxy;
class Project;
class Specification;
class Storey;

// An element type: the host type byte and a framework variation (0 = any).
struct element_id {
    std::uint8_t elementType = 0;
    std::uint8_t variation = 0;

    element_id() = default;
    element_id(std::uint8_t type, std::uint8_t variationNumber = 0) : elementType(type), variation(variationNumber) {}
    // Equal type bytes, and equal variations or one of them 0.
    bool operator==(const element_id& other) const {
        return elementType == other.elementType &&
               (variation == other.variation || variation == 0 || other.variation == 0);
    }
    bool isNull() const { return elementType == 0 && variation == 0; }
    std::int16_t toCode() const { return std::int16_t(elementType | (variation << 8)); }
};

class DrawingLink {
public:
    DrawingLink() = default;
    DrawingLink(std::int32_t kind, const Guid& databaseGuid, const AttributeIndex& storey = AttributeIndex())
        : kind(kind), databaseGuid(databaseGuid), storey(storey) {}
    explicit DrawingLink(const hostapi::DatabaseInfo& database, const AttributeIndex& storey = AttributeIndex())
        : kind(database.kind), databaseGuid(database.databaseGuid), storey(storey) {}

    bool operator==(const DrawingLink& other) const;
    bool operator<(const DrawingLink& other) const;
    bool isSameDatabase(const DrawingLink& other) const;
    bool isPlanLink() const { return kind == 0 || kind == 1 || kind == 4 || databaseGuid.isNull(); }
    bool isValid() const { return kind == 1 || kind == 4 || (kind != 0 && !databaseGuid.isNull()); }
    // A plan link's storey on the floor plan; null for other links and when the plan has none.
    Storey* getStorey() const;
    void setStorey(const Storey& storey);
    void reset(bool clearStorey);
    Guid getGuid() const { return databaseGuid; }
    hostapi::DatabaseInfo toHost() const;

    std::int32_t kind = 0;
    Guid databaseGuid;
    AttributeIndex storey;
};

class ElementLink {
public:
    ElementLink() = default;
    ElementLink(const element_id& type, std::int32_t hostVariation, Drawing* drawing = nullptr);
    ElementLink(const hostapi::ElementHeader& header, Drawing* drawing);
    // A picked element: the selection (neighbour) record; the type is resolved, and with a drawing
    // the element's header is read.
    ElementLink(const hostapi::Neighbour& selected, Drawing* drawing);
    ElementLink(const Guid& guid, Drawing* drawing);
    ElementLink(const ElementLink&) = default;
    ElementLink& operator=(const ElementLink&) = default;
    // From host records; both keep hostVariation.
    ElementLink& operator=(const hostapi::ElementHeader& header);
    ElementLink& operator=(const hostapi::Neighbour& selected);

    // Equality and order as the framework's lists use them. Neither order is a strict weak order in
    // general (variation 0 matches any, a null Guid): sort links only with a stable merge.
    bool operator==(const ElementLink& other) const;
    bool operator!=(const ElementLink& other) const { return !(*this == other); }
    bool operator<(const ElementLink& other) const;
    bool operator>(const ElementLink& other) const;

    // The type, resolved from the selection code through the host ('NTOE') when not yet known.
    const element_id& getTypeID() const;
    std::int32_t getSelectionCode();
    const Guid& getGuid() const { return elementGuid; }
    bool isValid() const;
    Drawing* getDrawing() const;
    Drawing* getLinkedDrawing() const;
    Project* getProject() const;
    Library* getLibrary() const;
    Specification* getSpecification() const;
    void setGuid(const Guid& guid, Drawing* drawing = nullptr);
    void setDrawing(Drawing* drawing);
    void setLinkedDrawing(Drawing* drawing);
    // Links the element's image in the drawing: the linked type becomes (29, 0) when the link had no
    // linked drawing yet, then the drawing becomes the linked one.
    void linkToDrawing(Drawing* drawing);
    void setFromHostHeader(const hostapi::ElementHeader& header);
    hostapi::ElementHeader makeHostHeader(bool useLinked = false) const;
    hostapi::ElementHeader getHostHeader() const { return makeHostHeader(false); }
    // Type, variation and Guid into an existing header (and the storey with withStorey).
    void writeHostHeader(hostapi::ElementHeader& header, bool withStorey) const;
    hostapi::Neighbour toSelectionRecord(bool useLinked = false);
    hostapi::Neighbour makeSelectionRecord() { return toSelectionRecord(true); }
    void copyPickData(const ElementLink& other);
    // A heap copy; null when the allocation fails.
    ElementLink* clone() const;

    // The element object for the link, made by the registered element creators from the host's record
    // (the memo parts loaded from the store); null when no creator takes the type. The caller owns it.
    Element* createElement(ElementMemoStore& store) const;
    Element* createElement(const hostapi::ElementRecord& record, ElementMemoStore* store) const;

    // The first selection code of a host element type (0 where it has none).
    static std::int32_t typeSelectionCode(std::int32_t type);

    bool picked = false;
    mutable element_id elementID;
    std::int32_t hostVariation = 0;
    element_id linkedType;
    std::int32_t selectionCode = 0;
    Guid elementGuid;
    Guid linkedGuid;
    std::int32_t pickPart = 1;
    std::int32_t pickSubPart = 0;
    DrawingLink homeDrawing;
    DrawingLink linkedDrawing;

private:
    void resolveType() const;
};

// An element link bound to a body of the 3D model (the proxy is not owned and never compared).
class Element3DLink {
public:
    Element3DLink(std::int32_t bodyIndex, ModelProxy* proxy) : proxy(proxy), bodyIndex(bodyIndex) {}
    Element3DLink(const ElementLink& link, ModelProxy* proxy, std::int32_t bodyIndex)
        : link(link), proxy(proxy), bodyIndex(bodyIndex) {}
    Element3DLink(const Element3DLink&) = default;
    // Copies the link and the body index; the proxy stays.
    Element3DLink& operator=(const Element3DLink& other) {
        link = other.link;
        bodyIndex = other.bodyIndex;
        return *this;
    }
    bool operator==(const Element3DLink& other) const { return link == other.link && bodyIndex == other.bodyIndex; }
    Element3DLink* clone() const { return new Element3DLink(*this); }

    ElementLink link;
    ModelProxy* proxy = nullptr;
    std::int32_t bodyIndex = 0;
};

} // namespace kestrova
