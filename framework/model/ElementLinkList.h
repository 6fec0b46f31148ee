#pragma once
// ElementLinkList: an owning list of element links (every copy clones them).
#include <cstddef>

#include "model/ElementLink.h"
#include "shipping/Vector.h"

namespace kestrova {

class ElementLinkList : public Vector<ElementLink> {
public:
    ElementLinkList() : Vector<ElementLink>(50) {}
    explicit ElementLinkList(std::size_t capacity) : Vector<ElementLink>(capacity) {}
    ElementLinkList(const ElementLinkList&) = default;
    ElementLinkList& operator=(const ElementLinkList&) = default;
    ~ElementLinkList() override = default;
    virtual ElementLinkList* clone() const { return new ElementLinkList(*this); }

    bool contains(const ElementLink& link) const {
        for (const ElementLink* held : *this)
            if (held && *held == link)
                return true;
        return false;
    }

    bool sorted = false;
};

} // namespace kestrova
