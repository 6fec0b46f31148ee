/*
 * Loads an element's IFC data lazily: look-ups, changes and removals first call load, which fills
 * the list once, and then pass the work to that list. The mix-in holds no reference to its element
 * but finds it by casting itself, and hands that element's Guid to the list with a change or
 * removal.
 */
#include "elements/IFCMemo.h"

#include "elements/Element.h"
#include "elements/ifc/IFCDataList.h"

namespace kestrova {

[[gnu::hot]] IFCMemo::IFCMemo() = default;

IFCMemo::IFCMemo(const IFCMemo& other)
    : list(other.list ? new IFCDataList(*other.list) : nullptr), allData(other.allData) {}

[[gnu::hot]] IFCMemo::~IFCMemo() = default;

const Element* IFCMemo::owner() const {
    // This casts sideways to the Element base of the complete object, so it gives null for a plain
    // IFCMemo and also while the constructor or destructor of IFCMemo runs.
    return dynamic_cast<const Element*>(this);
}

void IFCMemo::load() {
    if (list)
        return;
    const Element* element = owner();
    list.reset(IFCDataList::read(element ? element->getLinkGuid() : Guid(), allData));
}

Guid IFCMemo::ownerGuid() const {
    const Element* element = owner();
    return element ? element->getLinkGuid() : Guid();
}

IFCProperty* IFCMemo::findProperty(const String& name, const String& propertySetName) {
    load();
    return list->findProperty(name, propertySetName);
}

IFCAttribute* IFCMemo::findAttribute(const String& name) {
    load();
    return list->findAttribute(name);
}

IFCClassificationReference* IFCMemo::findClassificationReference(const String& name) {
    load();
    return list->findClassificationReference(name);
}

bool IFCMemo::setProperty(IFCProperty* property) {
    load();
    return list->storeProperty(ownerGuid(), property);
}

bool IFCMemo::setAttribute(IFCAttribute* attribute) {
    load();
    return list->storeAttribute(ownerGuid(), attribute);
}

bool IFCMemo::removeProperty(const String& name, const String& propertySetName) {
    load();
    return list->deleteProperty(ownerGuid(), name, propertySetName);
}

void IFCMemo::removePropertySet(const String& propertySetName) {
    load();
    list->deletePropertySet(ownerGuid(), propertySetName);
}

void IFCMemo::setAllData(bool on) {
    // Only a change to all data reads again: a list loaded with all data already holds it.
    if (on && !allData)
        list.reset();
    // Turning it off keeps a list already read with all data; the new setting counts only at the
    // next read.
    allData = on;
}

void IFCMemo::applyChanges(const Element& edited, const Element& previous) {
    // The const is cast away because load fills the list of the elements passed in; an element
    // without the mix-in gives null and ends the call.
    auto* e = const_cast<IFCMemo*>(dynamic_cast<const IFCMemo*>(&edited));
    auto* p = const_cast<IFCMemo*>(dynamic_cast<const IFCMemo*>(&previous));
    if (!e || !p)
        return;
    e->load();
    if (e->list->empty())
        return;
    p->load();
    if (p->list->empty())
        return;
    load();
}

} // namespace kestrova
