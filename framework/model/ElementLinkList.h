#pragma once
// The owning link lists: ElementLinkList (element links, every copy clones them) and AttrRefList
// (attribute links, copied through their virtual clone).
#include <cstddef>
#include <vector>

#include "model/AttributeLink.h"
#include "model/ElementLink.h"
#include "shipping/Vector.h"

namespace kestrova {

class ElementLinkList : public Vector<ElementLink> {
public:
    static constexpr std::size_t DefaultCapacity = 50;

    ElementLinkList() : Vector<ElementLink>(DefaultCapacity) {}
    explicit ElementLinkList(std::size_t capacity) : Vector<ElementLink>(capacity) {}
    // A clone of every link in order (a null entry stays null); the copy is not sorted.
    ElementLinkList(const ElementLinkList& other);
    ElementLinkList& operator=(const ElementLinkList& other);
    ~ElementLinkList() override = default;
    // The same on the heap, keeping sorted.
    virtual ElementLinkList* clone() const;

    // Some link of the list, as the left operand, equals the link.
    bool contains(const ElementLink& link) const;
    // A clone of every non-null link of the other list; the number appended.
    int appendCopies(const Vector<ElementLink>& other);
    // Once: by ElementLink::operator<, a stable merge (the order is no strict weak order).
    void sort();
    // A new host handle of one host header (or selection record) per link, in list order; the caller
    // owns it.
    char** makeHeaderHandle(bool useLinked) const;
    char** makeSelectionHandle(bool useLinked) const;

    // Gives each link whose model element the drawing (a section, elevation or interior elevation)
    // shows as a section element that section element as its linked part.
    void bindToCutPlane(Drawing* drawing);
    // A link from each Guid with the drawing, appended when its Guid is set and its drawing resolves;
    // the number appended.
    int appendLinks(const std::vector<hostapi::Guid>& guids, Drawing* drawing);

    bool sorted = false;
};

class AttrRefList : public Vector<AttributeLink> {
public:
    AttrRefList() = default;
    AttrRefList(const AttrRefList&) = default;
    ~AttrRefList() override = default;
    virtual AttrRefList* clone() const { return new AttrRefList(*this); }
};

} // namespace kestrova
