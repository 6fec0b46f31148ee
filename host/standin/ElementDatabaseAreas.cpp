#include "standin/ElementDatabaseAreas.h"

namespace standin {

ElementAreas& elementAreas() {
    static ElementAreas areas;
    return areas;
}

void installElementAreas(hostapi::ServiceTable& table) {
    ElementAreas& a = elementAreas();
    table.elements = &a.elements;
    table.dialogs = &a.dialogs;
    table.drawing = &a.drawing;
    table.projection = &a.projection;
    table.attributes = &a.attributes;
}

void resetElementAreas() {
    ElementAreas& a = elementAreas();
    a.elements.reset();
    a.elements.setScheduler(nullptr);
    a.dialogs.reset();
    a.drawing.reset();
    a.projection.reset();
    a.attributes.reset();
}

} // namespace standin
