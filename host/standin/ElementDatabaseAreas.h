#pragma once
// The stand-in's areas of elements, dialogs, drawing contexts, the 3D window and attributes: one
// process-wide set, entered into an add-on's service table by installElementAreas and cleared by
// resetElementAreas (tests: after loading an add-on, install them into its table).
#include "hostapi/ServiceTable.h"
#include "standin/AttributeTable.h"
#include "standin/DialogManager.h"
#include "standin/ElementDatabase.h"
#include "standin/NativeContext.h"
#include "standin/Projection.h"

namespace standin {

struct ElementAreas {
    ElementDatabase elements;
    DialogManager dialogs;
    NativeContexts drawing;
    Projection projection;
    AttributeTable attributes;
};

ElementAreas& elementAreas();
void installElementAreas(hostapi::ServiceTable& table);
void resetElementAreas();

} // namespace standin
