#include "elements/IFCMemo.h"

#include "elements/Element.h"
#include "elements/ifc/IFCDataList.h"

namespace kestrova {

IFCMemo::IFCMemo() = default;

IFCMemo::IFCMemo(const IFCMemo& other)
    : list(other.list ? std::make_unique<IFCDataList>(*other.list) : nullptr), allData(other.allData) {}

IFCMemo::~IFCMemo() = default;

const Element* IFCMemo::owner() const {
    return dynamic_cast<const Element*>(this);
}

void IFCMemo::load() {
    if (list)
        return;
    list = std::make_unique<IFCDataList>();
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

// The host writes come with the IFC data classes; until then nothing is taken, and the caller keeps
// what it passed.
void IFCMemo::setProperty(IFCProperty*) {
    load();
}

void IFCMemo::setAttribute(IFCAttribute*) {
    load();
}

void IFCMemo::removeProperty(const String&, const String&) {
    load();
}

void IFCMemo::removePropertySet(const String&) {
    load();
}

void IFCMemo::setAllData(bool on) {
    if (on == allData)
        return;
    if (on)
        list.reset();
    allData = on;
}

void IFCMemo::applyChanges(const Element& edited, const Element& previous) {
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
