#pragma once
// ElementSelection<T>: a typed selection of placed elements. It keeps, and owns, the elements of class T
// offered to it and refuses the others; as an element provider it gives the drawings the links of
// what it holds (Drawing::deleteElementsFrom, selectFrom, the element tool commands).
#include "elements/DrawingIterator.h"
#include "elements/Element.h"
#include "model/BaseElemSelection.h"

#include <cstring>
#include <memory>
#include <vector>

namespace kestrova {

template <class T> class ElementSelection : public BaseElemSelection {
public:
    ElementSelection() = default;
    ElementSelection(const ElementSelection&) = delete;
    ElementSelection& operator=(const ElementSelection&) = delete;

    // Takes the element when it is a T (true); otherwise it stays the caller's.
    bool offer(Element* element) {
        T* kept = dynamic_cast<T*>(element);
        if (!kept)
            return false;
        elements_.emplace_back(kept);
        return true;
    }
    // Offers every element of the drawing that passes the filter; the number kept.
    int offerAll(Drawing& drawing, const Drawing::Filter& filter) {
        int kept = 0;
        for (auto it = drawing.makeIterator(filter, false); Element* element = it.get();) {
            const bool taken = offer(element);
            kept += taken ? 1 : 0;
            it.advance(!taken);
        }
        return kept;
    }

    ElementLinkList* makeList() override {
        if (elements_.empty())
            return nullptr;
        auto* list = new ElementLinkList(elements_.size());
        for (const auto& element : elements_)
            list->push_back(new ElementLink(element->getLink()));
        return list;
    }
    int getCount() const override { return int(elements_.size()); }
    void refreshLinks(char** headers, int count) override {
        if (!headers)
            return;
        const auto* records = reinterpret_cast<const hostapi::ElementHeader*>(*headers);
        for (int i = 0; i < count && std::size_t(i) < elements_.size(); ++i) {
            Element& element = *elements_[std::size_t(i)];
            element.setLink(ElementLink(records[i], element.getLink().getDrawing()));
        }
    }

    T* at(std::size_t index) const { return elements_.at(index).get(); }
    std::size_t size() const { return elements_.size(); }
    bool empty() const { return elements_.empty(); }

private:
    std::vector<std::unique_ptr<T>> elements_;
};

} // namespace kestrova
