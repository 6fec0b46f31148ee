#pragma once
// The iterators of a drawing's elements (Drawing::iterator, reverse_iterator, const_iterator): a
// snapshot of the links that passed the filter, turned into elements one at a time through the link's
// home drawing; in write mode each visited element is stored back before the walk moves on.
#include "elements/Element.h"
#include "model/Drawing.h"
#include "model/Iterators.h"

namespace kestrova {

template <> struct IteratorTraits<Drawing> {
    // Throws MemoryError ("bad allocation") when the link's home drawing is gone.
    static Element* make(const ElementLink& link, Drawing::Filter* filter) {
        Drawing* home = link.getDrawing();
        if (!home)
            throwMemoryError();
        return home->makeElement(link, filter);
    }
    // The store's result is not looked at: a failed write leaves the element as it was in the host.
    static void store(Element& element) {
        if (Drawing* home = element.getLink().getDrawing())
            home->storeElement(element, false, true);
    }
    static const ElementLink& linkOf(const Element& element) { return element.getLink(); }
    static Element* next(const ElementLink&, Drawing::Filter*, bool) { return nullptr; }
};

} // namespace kestrova
