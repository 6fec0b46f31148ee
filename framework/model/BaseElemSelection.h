#pragma once
// BaseElemSelection: a typed selection of placed elements, the base of the products' element
// selections. The drawings ask it for a list of its elements and hand it back the refreshed host
// headers after a tool command.
#include "model/ElementLinkList.h"

#include <cstdint>
#include <memory>

namespace kestrova {

class BaseElemSelection {
public:
    virtual ~BaseElemSelection() = default;
    // A new list of the selection's elements (the caller owns it); null when there is nothing.
    virtual ElementLinkList* makeList() = 0;
    // A new host handle of the headers of makeList's list (the caller frees it) and the number of
    // elements listed; null with count 0 when makeList gives nothing. A selection that holds its
    // elements writes their headers without making the list.
    virtual char** makeHeaderHandle(std::int32_t& count) {
        count = 0;
        const std::unique_ptr<ElementLinkList> list(makeList());
        if (!list)
            return nullptr;
        for (const ElementLink* link : *list)
            if (link)
                ++count;
        return list->makeHeaderHandle(false);
    }
    // The number of elements held.
    virtual int getCount() const = 0;
    // Refreshes the selection's links from the host element headers a tool command gave back (a host
    // handle of count headers, in the order of makeList's list).
    virtual void refreshLinks(char** headers, int count) = 0;
};

} // namespace kestrova
