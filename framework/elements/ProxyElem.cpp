#include "elements/ProxyElem.h"

#include <memory>

#include "model/Drawing.h"
#include "model/ElementAreas.h"
#include "model/Project.h"
#include "model/Views.h"

namespace kestrova {

ProxyElem::ProxyElem(const hostapi::ElementRecord& source, const ElementLink& link) : Element(link) {
    record.header = source.header;
    record.sectionElem = source.sectionElem;
}

ProxyElem::ProxyElem() : Element(ElementLink(element_id(hostapi::elemtype::SectionElem), 0)) {
    loadDefaultRecord();
}

hostapi::ElementRecord* ProxyElem::makeHostRecord() const {
    auto* made = new hostapi::ElementRecord;
    made->header = record.header;
    made->sectionElem = record.sectionElem;
    link.writeHostHeader(made->header, true);
    return made;
}

Element* ProxyElem::getShownElement() const {
    Drawing* drawing = link.getDrawing();
    Project* project = drawing ? drawing->getProject() : nullptr;
    Plan* plan = project ? project->getPlan() : nullptr;
    if (!plan)
        return nullptr;
    ElementLink shown;
    if (!plan->getElementHeader(Guid(record.sectionElem.parentGuid), &shown, nullptr))
        return nullptr;
    return plan->getElement(shown);
}

void ProxyElem::loadDefaultRecord() {
    hostapi::ElementRecord defaults;
    if (loadDefaults(defaults, nullptr)) {
        record.header = defaults.header;
        record.sectionElem = defaults.sectionElem;
    }
    record.header.typeID = hostapi::elemtype::SectionElem;
    record.header.hasMemo = false;
}

Element* ProxyElem::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::SectionElem ? new ProxyElem(record, link) : nullptr;
}

} // namespace kestrova
