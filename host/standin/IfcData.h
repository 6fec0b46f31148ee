#pragma once
// The stand-in's IFC data: per element, the arrays of property, attribute and classification
// reference records the IFC family's requests answer (hostapi/Ifc.h). Tests fill them as fixtures;
// the write requests replace or append records, the removal erases one. The read requests answer the
// same records whatever their boolean says (the call log shows the boolean).
#include <map>
#include <vector>

#include "hostapi/Ifc.h"

namespace standin {

class Dispatcher;

struct ElementIfcData {
    std::vector<hostapi::IFCProperty> properties;
    std::vector<hostapi::IFCAttribute> attributes;
    std::vector<hostapi::IFCClassificationReference> classifications;
};

class IfcStore {
public:
    // The element's records, made empty on first use (an element with IFC data is known to the requests).
    ElementIfcData& of(const hostapi::Guid& element) { return elements_[element]; }
    const ElementIfcData* find(const hostapi::Guid& element) const;
    void clear() { elements_.clear(); }

private:
    std::map<hostapi::Guid, ElementIfcData> elements_;
};

// One store for the process; the host clears it at reset.
IfcStore& ifcStore();

// The IFC family's requests: 'GIFP', 'GIFA', 'GIFC' (reads), 'SIFP', 'SIFA' (writes), 'RIFP' (removal).
// An element neither in the element database nor in the store answers err::BadParameter; a missing
// argument too.
void installIfcRequests(Dispatcher& dispatcher);

} // namespace standin
