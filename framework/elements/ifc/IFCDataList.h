#pragma once
// IFCDataList: an element's IFC data in host order (properties, then attributes, then classification
// references), owned, with name indexes built on first use; and the host exchange behind an element's
// IFC memo: reading the three parts of an element, and storing or removing a datum at once, in the
// list and in the host.
#include <map>
#include <memory>
#include <vector>

#include "Src/Environment/Guid.h"
#include "elements/ifc/IFCData.h"
#include "shipping/List.h"

namespace kestrova {

class IFCDataList : public List<IFCData> {
public:
    // Property set name to the names of its properties in list order; the attribute and classification
    // indexes keep every name under the empty key.
    using NameIndex = std::map<String, std::vector<String>>;

    IFCDataList() = default;
    // A clone of every datum, in order; no index.
    IFCDataList(const IFCDataList& other) : List<IFCData>(other) {}
    IFCDataList& operator=(const IFCDataList&) = delete;
    ~IFCDataList() override = default;

    // The first property of that name and, unless the set name is empty, of that set; null when none.
    virtual IFCProperty* findProperty(const String& name, const String& propertySetName) const;
    virtual IFCAttribute* findAttribute(const String& name) const;
    virtual IFCClassificationReference* findClassificationReference(const String& name) const;
    // Appends a datum (the list owns it), replacing a held one of the same name (and set); a datum the
    // list already holds stays where it is. Nothing for null.
    virtual void addProperty(IFCProperty* property);
    virtual void addAttribute(IFCAttribute* attribute);
    // Destroys the first held datum of the given one's name (and set), and takes the name off the index.
    virtual void removeProperty(const IFCProperty* property);
    virtual void removeAttribute(const IFCAttribute* attribute);

    // Appends a datum per host record, in order; true when no record was refused. Indexes untouched.
    bool addProperties(const std::vector<hostapi::IFCProperty>& records);
    bool addAttributes(const std::vector<hostapi::IFCAttribute>& records);
    bool addClassificationReferences(const std::vector<hostapi::IFCClassificationReference>& records);

    // The indexes, built on first use (never null).
    const NameIndex* getPropertyIndex();
    const NameIndex* getAttributeIndex();
    const NameIndex* getClassificationIndex();

    // ---- the host exchange ----

    // A new list (the caller owns it) of the element's properties, attributes and classification
    // references, each part read with the host boolean !allData; a part the host fails stays empty, and
    // an element without a valid Guid gives an empty list.
    static IFCDataList* read(const Guid& element, bool allData);
    // Writes the property into a host record; when complete, the list takes it (replacing one of the same
    // name and set) and the host's write-property service gets the record. False, with nothing stored
    // and nothing sent, for null, an incomplete record or an invalid Guid: the caller keeps the property.
    // The host's answer is not examined.
    bool storeProperty(const Guid& element, IFCProperty* property);
    bool storeAttribute(const Guid& element, IFCAttribute* attribute);
    // Finds the property, writes it into a host record and, when complete, destroys it in the list and
    // hands the record to the host's remove-property service. False when nothing was removed.
    bool deleteProperty(const Guid& element, const String& name, const String& propertySetName);
    // deleteProperty of every name the index holds for the set, in index order.
    void deletePropertySet(const Guid& element, const String& propertySetName);
    // The text of the "GlobalId" attribute's value; empty without one.
    String getGlobalId() const;

private:
    template <class Datum, class Test> Datum* findFirst(Test test) const;
    // The index of every Datum's name under its key, built when there is none.
    template <class Datum, class Key> const NameIndex* builtIndex(std::unique_ptr<NameIndex>& index, Key key) const;
    static void indexName(NameIndex* index, const String& key, const String& name);
    static void unindexName(NameIndex* index, const String& key, const String& name);

    std::unique_ptr<NameIndex> propertyIndex_;
    std::unique_ptr<NameIndex> attributeIndex_;
    std::unique_ptr<NameIndex> classificationIndex_;
};

} // namespace kestrova
