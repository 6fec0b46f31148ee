/*
 * Answers the dispatcher's requests for the IFC properties, attributes and classifications of
 * elements, backed by one store shared by the whole process. Handlers follow the same path: check
 * the pointers, describe the request in r.args, check that the element is known, then read or
 * change its lists in the store. installIfcRequests must run on a dispatcher before it can serve
 * these codes. Classifications can only be read here, while properties can also be set and removed
 * and attributes set.
 */
#include "standin/IfcData.h"

#include <string>

#include "hostapi/Guid.h"
#include "standin/Dispatcher.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"

namespace standin {
namespace {

using hostapi::Family;
using hostapi::Result;
namespace err = hostapi::err;
namespace code = hostapi::code;

// An element counts as known if it has an entry in the IFC store, even when the element database
// does not hold it, or the other way round.
bool known(const hostapi::Guid& element) {
    return ifcStore().find(element) || elementAreas().elements.contains(element);
}

std::string quoted(const hostapi::UniString& text) {
    return "\"" + toUtf8(text) + "\"";
}

// Type and value are left out of the comparison, so setting a property again with another type
// replaces it instead of adding a second one.
bool sameProperty(const hostapi::IFCProperty& a, const hostapi::IFCProperty& b) {
    return a.propertySetName == b.propertySetName && a.propertyName == b.propertyName;
}

bool sameAttribute(const hostapi::IFCAttribute& a, const hostapi::IFCAttribute& b) {
    return a.name == b.name;
}

// The record replaces the first held one that is the same, or comes last.
template <class Record>
void replaceOrAppend(std::vector<Record>& list, const Record& record, bool (*same)(const Record&, const Record&)) {
    for (auto& held : list)
        if (same(held, record)) {
            // The whole record is overwritten in place, so the position in the list is kept.
            held = record;
            return;
        }
    list.push_back(record);
}

// A read: p1 const Guid*, p2 const bool*, p3 std::vector<Record>* (out, replaced).
template <class Record> void addRead(Dispatcher& d, std::uint32_t c, std::vector<Record> ElementIfcData::*member) {
    // The member pointer is captured by value because the handler runs after addRead has returned.
    d.add(Family::Ifc, c, [member](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* flag = static_cast<const bool*>(r.p2);
        auto* out = static_cast<std::vector<Record>*>(r.p3);
        if (!guid || !flag || !out)
            return err::BadParameter;
        // Written before the element check so that a refused request still shows which element was
        // asked for, but after the null checks because it dereferences the pointers.
        r.args = hostapi::guidToText(*guid) + (*flag ? " true" : " false");
        if (!known(*guid))
            return err::BadParameter;
        // A known element without IFC data gives an empty list and success, not an error. On the
        // error returns above, the caller's list is left as it was.
        const ElementIfcData* data = ifcStore().find(*guid);
        *out = data ? data->*member : std::vector<Record>();
        r.args += " " + std::to_string(out->size()) + " records";
        return err::NoError;
    });
}

} // namespace

// Looks up without adding an entry. The pointer leads into the store itself, not to a copy, and is
// null when the element has no entry.
const ElementIfcData* IfcStore::find(const hostapi::Guid& element) const {
    const auto it = elements_.find(element);
    return it == elements_.end() ? nullptr : &it->second;
}

IfcStore& ifcStore() {
    // Built on the first call and shared by all later ones, so what a set request stores is seen
    // by the reads.
    static IfcStore store;
    return store;
}

void installIfcRequests(Dispatcher& d) {
    addRead(d, code::GetIFCProperties, &ElementIfcData::properties);
    addRead(d, code::GetIFCAttributes, &ElementIfcData::attributes);
    addRead(d, code::GetIFCClassifications, &ElementIfcData::classifications);

    // A property replaces the one of the same set and name, an attribute the one of the same name.
    d.add(Family::Ifc, code::SetIFCProperty, [](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* property = static_cast<const hostapi::IFCProperty*>(r.p2);
        if (!guid || !property)
            return err::BadParameter;
        // The names are quoted so that empty names or names with spaces stay readable in the text.
        r.args = hostapi::guidToText(*guid) + " " + quoted(property->propertySetName) + " " +
                 quoted(property->propertyName) + " type " + std::to_string(property->propertyType);
        if (!known(*guid))
            return err::BadParameter;
        replaceOrAppend(ifcStore().of(*guid).properties, *property, &sameProperty);
        return err::NoError;
    });
    d.add(Family::Ifc, code::SetIFCAttribute, [](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* attribute = static_cast<const hostapi::IFCAttribute*>(r.p2);
        if (!guid || !attribute)
            return err::BadParameter;
        r.args = hostapi::guidToText(*guid) + " " + quoted(attribute->name) + " " + quoted(attribute->value);
        if (!known(*guid))
            return err::BadParameter;
        replaceOrAppend(ifcStore().of(*guid).attributes, *attribute, &sameAttribute);
        return err::NoError;
    });
    // The property of the record's set and name is erased; err::NoData when there is none.
    d.add(Family::Ifc, code::RemoveIFCProperty, [](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* property = static_cast<const hostapi::IFCProperty*>(r.p2);
        if (!guid || !property)
            return err::BadParameter;
        r.args =
            hostapi::guidToText(*guid) + " " + quoted(property->propertySetName) + " " + quoted(property->propertyName);
        if (!known(*guid))
            return err::BadParameter;
        // Must be a reference, since the erase has to act on the stored list and not on a copy.
        auto& list = ifcStore().of(*guid).properties;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (sameProperty(*it, *property)) {
                // Erasing invalidates the iterator, so the loop has to be left at once; one
                // request removes at most one property.
                list.erase(it);
                return err::NoError;
            }
        return err::NoData;
    });
}

} // namespace standin
