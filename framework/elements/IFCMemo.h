#pragma once
// IFCMemo: the IFC data part of the element classes that carry IFC data (a mix-in beside Element).
// It reads the element's IFC data from the host on first use into an owned IFCDataList and answers
// look-ups by name; changes and removals go to the host at once.
#include <memory>

#include "Src/Environment/Guid.h"
#include "Src/Environment/String.h"

namespace kestrova {

class Element;
class IFCAttribute;
class IFCClassificationReference;
class IFCDataList;
class IFCProperty;

class IFCMemo {
public:
    IFCMemo();
    // Copies allData and, when the source holds a list, the list.
    IFCMemo(const IFCMemo& other);
    IFCMemo& operator=(const IFCMemo&) = delete;
    virtual ~IFCMemo();

    virtual IFCProperty* findProperty(const String& name, const String& propertySetName);
    virtual IFCAttribute* findAttribute(const String& name);
    virtual IFCClassificationReference* findClassificationReference(const String& name);
    // Store in the element and in the host; true when the list took the datum (it then owns it), false
    // (an incomplete datum, no element) leaves it with the caller.
    virtual bool setProperty(IFCProperty* property);
    virtual bool setAttribute(IFCAttribute* attribute);
    // Remove from the element and from the host; false when nothing was removed.
    virtual bool removeProperty(const String& name, const String& propertySetName);
    virtual void removePropertySet(const String& propertySetName);

    // Reads the element's IFC data from the host on first use (an empty list is a loaded one).
    void load();
    bool isLoaded() const { return list != nullptr; }
    const IFCDataList* getList() const { return list.get(); }
    // Turning allData on drops the loaded list so that the next use reads again, with all data; setting
    // the value it already has changes nothing.
    void setAllData(bool on);
    bool isAllData() const { return allData; }
    // Loads the IFC data of edited and previous (and then this) when both carry some; copies nothing.
    void applyChanges(const Element& edited, const Element& previous);

protected:
    // The element this memo is part of; null when it is part of none.
    const Element* owner() const;
    // The owning element's Guid (null without one).
    Guid ownerGuid() const;

    std::unique_ptr<IFCDataList> list;
    bool allData = false;
};

} // namespace kestrova
