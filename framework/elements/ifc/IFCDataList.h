#pragma once
// IFCDataList: the IFC data of one element (properties, attributes and classification references),
// in the order the host gave them. This is the list's least form, which the element memo needs to
// exist: it holds nothing until the IFC data classes fill it.
#include "Src/Environment/String.h"

namespace kestrova {

class IFCProperty;
class IFCAttribute;
class IFCClassificationReference;

class IFCDataList {
public:
    IFCDataList() = default;
    IFCDataList(const IFCDataList&) = default;
    virtual ~IFCDataList() = default;

    virtual IFCProperty* findProperty(const String&, const String&) const { return nullptr; }
    virtual IFCAttribute* findAttribute(const String&) const { return nullptr; }
    virtual IFCClassificationReference* findClassificationReference(const String&) const { return nullptr; }
    bool empty() const { return true; }
};

} // namespace kestrova
