#include "elements/Ruzevuv.h"

namespace kestrova {

Ruzevuv::Ruzevuv(const Ruzevuv& other) : ComponentElem(other), IFCMemo(other), record(other.record) {}

Ruzevuv::Ruzevuv(const hostapi::ElementRecord& host, const ElementLink& link, const ComponentLink& component)
    : ComponentElem(link, component) {
    record.header = host.header;
    record.opening = host.opening;
}

Ruzevuv::Ruzevuv(const ElementLink& link, const ComponentLink& component) : ComponentElem(link, component) {}

Ruzevuv::~Ruzevuv() = default;

hostapi::ElementRecord* Ruzevuv::makeHostRecord() const {
    auto* made = new hostapi::ElementRecord;
    made->header = record.header;
    made->opening = record.opening;
    link.writeHostHeader(made->header, true);
    return made;
}

ElementLink Ruzevuv::getHostWallLink() const {
    return ElementLink(Guid(record.opening.owner), getDrawing());
}

void Ruzevuv::setHostWall(const ElementLink& wall) {
    record.opening.owner = wall.getGuid().getRecord();
}

} // namespace kestrova
