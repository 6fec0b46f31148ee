#pragma once
// BaseAttrSelection and AttributeSelection<Kind>: an owning selection of attributes of one kind that
// hands out its links and can be stored back as a whole.
#include "model/AttributeDatabase.h"
#include "model/ElementLinkList.h"
#include "shipping/Vector.h"

namespace kestrova {

class BaseAttrSelection {
public:
    virtual ~BaseAttrSelection() = default;
    // A new list of the selection's links, in order (the caller owns it).
    virtual AttrRefList* makeLinkList() const = 0;
    // Takes the attribute over when it is of the selection's kind; false (the caller keeps it) otherwise.
    virtual bool add(Attribute* attribute) = 0;
};

// A selection of items of one kind stored through their container.
template <class Item, class Kind, class Container> class Selection {
public:
    virtual ~Selection() = default;
    virtual bool add(Item* item) = 0;
    // Stores every item through the container (or each item's own when none is given); true when all
    // were stored.
    virtual bool storeAll(Container* container) = 0;
};

template <class Kind>
class AttributeSelection : public BaseAttrSelection,
                           public Selection<Attribute, Kind, Specification>,
                           public Vector<Kind> {
public:
    AttributeSelection() = default;
    ~AttributeSelection() override = default;

    AttrRefList* makeLinkList() const override {
        auto* list = new AttrRefList;
        for (const Kind* item : *this)
            list->push_back(new AttributeLink(item->getLink()));
        return list;
    }
    bool add(Attribute* attribute) override {
        auto* item = dynamic_cast<Kind*>(attribute);
        if (!item)
            return false;
        this->push_back(item);
        return true;
    }
    bool storeAll(Specification* specification) override {
        bool all = true;
        for (Kind* item : *this) {
            Specification* through = specification ? specification : item->getLink().specification;
            if (!through || !through->storeAttribute(*item))
                all = false;
        }
        return all;
    }
};

} // namespace kestrova
