#pragma once
// ElementSelection<T>: a typed selection of placed elements. It keeps, and owns, the elements of class T
// offered to it and refuses the others; as an element provider it gives the drawings the links of
// what it holds (Drawing::deleteElementsFrom, selectFrom, the element tool commands) and takes their
// answers back. Access (for T an interface beside the element class) goes through elementOf, which
// gives the Element of a member: the member itself, or what its asElement answers.
#include "Src/Environment/Memory.h"
#include "elements/DrawingIterator.h"
#include "elements/Element.h"
#include "model/BaseElemSelection.h"

#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace kestrova {

// Reads the element's host record and the memo parts it holds again from its drawing (the drawing's
// loadElement with the element's memo mask); nothing for an element without a drawing. The spare
// record is what an element holding one part of the record reads into (Element::rereadHostRecord).
void reloadElement(Element& element, hostapi::ElementRecord& spare);

template <class T> class ElementSelection : public BaseElemSelection {
public:
    ElementSelection() = default;
    ElementSelection(const ElementSelection&) = delete;
    ElementSelection& operator=(const ElementSelection&) = delete;
    ~ElementSelection() override = default;

    // The element a member stands for.
    static Element* elementOf(T* member) {
        if constexpr (std::is_base_of_v<Element, T>)
            return member;
        else
            return member ? member->asElement() : nullptr;
    }

    // A new list of the members' links (room for 50), null when empty.
    ElementLinkList* makeList() override {
        if (elements_.empty())
            return nullptr;
        auto* list = new ElementLinkList(ElementLinkList::DefaultCapacity);
        for (const auto& member : elements_)
            list->push_back(new ElementLink(elementOf(member.get())->getLink()));
        return list;
    }
    // The members' headers, as makeList's links give them, with no list made (a tool command's
    // request over a long selection).
    char** makeHeaderHandle(std::int32_t& count) override {
        count = std::int32_t(elements_.size());
        if (elements_.empty())
            return nullptr;
        char** handle = allocateHandle(int(elements_.size() * sizeof(hostapi::ElementHeader)));
        if (!handle)
            return nullptr;
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            const hostapi::ElementHeader header = elementOf(elements_[i].get())->getLink().makeHostHeader(false);
            std::memcpy(*handle + i * sizeof header, &header, sizeof header);
        }
        return handle;
    }
    // Takes the element when it is a T (true); otherwise it stays the caller's.
    virtual bool offer(Element* element) {
        T* kept = dynamic_cast<T*>(element);
        if (!kept)
            return false;
        elements_.emplace_back(kept);
        return true;
    }
    // The host's answer to a tool command: when it gave a header for every member, each takes the
    // identity of the header at its position; then every member reads its record again.
    void refreshLinks(char** headers, int count) override {
        if (!headers)
            return;
        if (count >= 0 && std::size_t(count) == elements_.size()) {
            const auto* records = reinterpret_cast<const hostapi::ElementHeader*>(*headers);
            for (std::size_t i = 0; i < elements_.size(); ++i) {
                Element& element = *elementOf(elements_[i].get());
                element.setLink(ElementLink(records[i], element.getLink().getDrawing()));
            }
        }
        hostapi::ElementRecord spare;
        for (const auto& member : elements_)
            reloadElement(*elementOf(member.get()), spare);
    }
    // Fetches each link's element from its own drawing and offers it; a refused element is deleted.
    // The number taken.
    virtual int offerLinks(const ElementLinkList& links) {
        int kept = 0;
        for (const ElementLink* link : links) {
            Drawing* drawing = link ? link->getDrawing() : nullptr;
            Element* element = drawing ? drawing->getElement(*link) : nullptr;
            if (!element)
                continue;
            if (offer(element))
                ++kept;
            else
                delete element;
        }
        return kept;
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
    // Writes every member back (changed in place, with its memo) through the drawing, or each through
    // its own when null; true when every store succeeded (a member without a drawing fails).
    bool storeAll(Drawing* drawing) {
        bool all = true;
        for (const auto& member : elements_) {
            Element& element = *elementOf(member.get());
            Drawing* target = drawing ? drawing : element.getDrawing();
            all = target && target->storeElement(element, false, true) && all;
        }
        return all;
    }

    int getCount() const override { return int(elements_.size()); }
    // The members themselves, for callers that move members out of the selection or reorder them.
    std::vector<std::unique_ptr<T>>& members() { return elements_; }
    T* at(std::size_t index) const { return elements_.at(index).get(); }
    std::size_t size() const { return elements_.size(); }
    bool empty() const { return elements_.empty(); }

private:
    std::vector<std::unique_ptr<T>> elements_;
};

} // namespace kestrova
