/*
 * Keeps the IFC data of an element in one ordered list that owns its entries, and exchanges them
 * with the host. read fills a list from three host requests, one per sort of datum. Storing or
 * deleting a datum first turns it into a host record, then changes the list, then sends the
 * request. Single adds replace an entry of the same name (for properties, also the same set),
 * while bulk adds only append. Name indexes are built on first request; from then on single adds
 * and removals update them.
 */
#include "elements/ifc/IFCDataList.h"

#include <algorithm>

#include "Src/Environment/HostRequests.h"
#include "hostapi/Ifc.h"

namespace kestrova {

namespace code = hostapi::code;

// Entries are tested in list order, so the earliest of several matches wins. Asking for
// IFCProperty finds every form derived from it, and null entries fail the cast and are skipped.
template <class Datum, class Test> Datum* IFCDataList::findFirst(Test test) const {
    for (IFCData* datum : *this)
        if (auto* d = dynamic_cast<Datum*>(datum); d && test(*d))
            return d;
    return nullptr;
}

// A null index has not been built yet, so there is nothing to update.
void IFCDataList::indexName(NameIndex* index, const String& key, const String& name) {
    if (index)
        (*index)[key].push_back(name);
}

void IFCDataList::unindexName(NameIndex* index, const String& key, const String& name) {
    if (!index)
        return;
    const auto entry = index->find(key);
    if (entry == index->end())
        return;
    auto& names = entry->second;
    // Only one occurrence goes, since a name can be listed twice under a key. With "Width" there
    // twice, the first call leaves one and the second removes the key as well.
    if (const auto it = std::find(names.begin(), names.end(), name); it != names.end())
        names.erase(it);
    if (names.empty())
        index->erase(entry);
}

// An empty set name matches any set, so the first property of that name in list order is returned.
IFCProperty* IFCDataList::findProperty(const String& name, const String& propertySetName) const {
    return findFirst<IFCProperty>([&](const IFCProperty& p) {
        return p.getName() == name && (propertySetName.isEmpty() || p.getPropertySetName() == propertySetName);
    });
}

IFCAttribute* IFCDataList::findAttribute(const String& name) const {
    return findFirst<IFCAttribute>([&](const IFCAttribute& a) { return a.getName() == name; });
}

IFCClassificationReference* IFCDataList::findClassificationReference(const String& name) const {
    return findFirst<IFCClassificationReference>(
        [&](const IFCClassificationReference& r) { return r.getName() == name; });
}

void IFCDataList::addProperty(IFCProperty* property) {
    // This test has to come before removeProperty, which searches by name and set and would delete
    // the very object being added.
    if (!property || std::find(begin(), end(), property) != end())
        return;
    removeProperty(property);
    push_back(property);
    indexName(propertyIndex_.get(), property->getPropertySetName(), property->getName());
}

// Attributes have no set, so the name alone decides which one is replaced, and the index files
// them under the empty key.
void IFCDataList::addAttribute(IFCAttribute* attribute) {
    if (!attribute || std::find(begin(), end(), attribute) != end())
        return;
    removeAttribute(attribute);
    push_back(attribute);
    indexName(attributeIndex_.get(), String(), attribute->getName());
}

// The argument serves only as a key: the first held property with its name and set is deleted,
// which may be a different object.
void IFCDataList::removeProperty(const IFCProperty* property) {
    if (!property)
        return;
    // Copies: the property may be the held one destroyed below.
    const String name = property->getName(), set = property->getPropertySetName();
    unindexName(propertyIndex_.get(), set, name);
    for (auto it = begin(); it != end(); ++it)
        if (auto* p = dynamic_cast<IFCProperty*>(*it); p && p->getName() == name && p->getPropertySetName() == set) {
            delete takeAt(it);
            return;
        }
}

void IFCDataList::removeAttribute(const IFCAttribute* attribute) {
    if (!attribute)
        return;
    const String name = attribute->getName();
    unindexName(attributeIndex_.get(), String(), name);
    for (auto it = begin(); it != end(); ++it)
        if (auto* a = dynamic_cast<IFCAttribute*>(*it); a && a->getName() == name) {
            delete takeAt(it);
            return;
        }
}

namespace {
template <class Datum, class Record> bool appendAll(IFCDataList& list, const std::vector<Record>& records) {
    bool all = true;
    for (const Record& record : records) {
        std::unique_ptr<IFCData> datum(Datum::fromHost(record));
        if (!datum) {
            // A refused record does not stop the rest: of three records with one refused, two are
            // appended and the result is false.
            all = false;
            continue;
        }
        // The list takes the pointer before the unique_ptr lets go, so a push_back that throws
        // does not leak the datum.
        list.push_back(datum.get());
        datum.release();
    }
    return all;
}
} // namespace

bool IFCDataList::addProperties(const std::vector<hostapi::IFCProperty>& records) {
    return appendAll<IFCProperty>(*this, records);
}

bool IFCDataList::addAttributes(const std::vector<hostapi::IFCAttribute>& records) {
    return appendAll<IFCAttribute>(*this, records);
}

bool IFCDataList::addClassificationReferences(const std::vector<hostapi::IFCClassificationReference>& records) {
    return appendAll<IFCClassificationReference>(*this, records);
}

template <class Datum, class Key>
const IFCDataList::NameIndex* IFCDataList::builtIndex(std::unique_ptr<NameIndex>& index, Key key) const {
    if (!index) {
        // Filled on the side and moved in at the end, so an exception halfway leaves no partial
        // index and the next call starts afresh.
        auto made = std::make_unique<NameIndex>();
        for (const IFCData* datum : *this)
            if (auto* d = dynamic_cast<const Datum*>(datum))
                indexName(made.get(), key(*d), d->getName());
        index = std::move(made);
    }
    return index.get();
}

const IFCDataList::NameIndex* IFCDataList::getPropertyIndex() {
    return builtIndex<IFCProperty>(propertyIndex_, [](const IFCProperty& p) { return p.getPropertySetName(); });
}

const IFCDataList::NameIndex* IFCDataList::getAttributeIndex() {
    return builtIndex<IFCAttribute>(attributeIndex_, [](const IFCAttribute&) { return String(); });
}

const IFCDataList::NameIndex* IFCDataList::getClassificationIndex() {
    return builtIndex<IFCClassificationReference>(classificationIndex_,
                                                  [](const IFCClassificationReference&) { return String(); });
}

// ---- the host exchange ----

namespace {
// One of the three reads; the records are added only when the host reports no error.
template <class Record, class Add> void readPart(std::uint32_t c, hostapi::Guid guid, bool flag, Add add) {
    std::vector<Record> records;
    if (host::ifc(c, &guid, &flag, &records) == hostapi::err::NoError)
        add(records);
}
} // namespace

// An invalid element sends no request and gives an empty list, not null. The caller owns the
// result.
IFCDataList* IFCDataList::read(const Guid& element, bool allData) {
    auto list = std::make_unique<IFCDataList>();
    if (element.isValid()) {
        const hostapi::Guid guid = element.getRecord();
        const bool flag = !allData;
        IFCDataList& l = *list;
        readPart<hostapi::IFCProperty>(code::GetIFCProperties, guid, flag,
                                       [&l](const auto& records) { l.addProperties(records); });
        readPart<hostapi::IFCAttribute>(code::GetIFCAttributes, guid, flag,
                                        [&l](const auto& records) { l.addAttributes(records); });
        readPart<hostapi::IFCClassificationReference>(
            code::GetIFCClassifications, guid, flag,
            [&l](const auto& records) { l.addClassificationReferences(records); });
    }
    return list.release();
}

bool IFCDataList::storeProperty(const Guid& element, IFCProperty* property) {
    if (!property || !element.isValid())
        return false;
    hostapi::IFCProperty record;
    // Filling the record comes first, so an incomplete property leaves list and host untouched.
    // Once added, the property belongs to the list.
    if (!property->writeToHost(record))
        return false;
    addProperty(property);
    hostapi::Guid guid = element.getRecord();
    host::ifc(code::SetIFCProperty, &guid, &record);
    return true;
}

bool IFCDataList::storeAttribute(const Guid& element, IFCAttribute* attribute) {
    if (!attribute || !element.isValid())
        return false;
    hostapi::IFCAttribute record;
    if (!attribute->writeToHost(record))
        return false;
    addAttribute(attribute);
    hostapi::Guid guid = element.getRecord();
    host::ifc(code::SetIFCAttribute, &guid, &record);
    return true;
}

bool IFCDataList::deleteProperty(const Guid& element, const String& name, const String& propertySetName) {
    if (!element.isValid())
        return false;
    IFCProperty* property = findProperty(name, propertySetName);
    if (!property)
        return false;
    hostapi::IFCProperty record;
    if (!property->writeToHost(record))
        return false;
    // This destroys the property, so the record the host needs must be filled before it.
    removeProperty(property);
    hostapi::Guid guid = element.getRecord();
    host::ifc(code::RemoveIFCProperty, &guid, &record);
    return true;
}

void IFCDataList::deletePropertySet(const Guid& element, const String& propertySetName) {
    const NameIndex* index = getPropertyIndex();
    const auto entry = index->find(propertySetName);
    if (entry == index->end())
        return;
    // Copied because each deleteProperty reaches unindexName, which erases from the indexed vector
    // and drops the entry once it is empty.
    const std::vector<String> names = entry->second;
    for (const String& name : names)
        deleteProperty(element, name, propertySetName);
}

// The text stays empty when there is no such attribute or it holds no value.
String IFCDataList::getGlobalId() const {
    String text;
    if (const IFCAttribute* id = findAttribute("GlobalId"); id && id->getValue())
        id->getValue()->getText(text);
    return text;
}

} // namespace kestrova
