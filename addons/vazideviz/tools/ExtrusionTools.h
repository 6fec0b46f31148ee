#pragma once
// The subscribers of the extrusion and slab-edge tools. The element subscribers listen to the element
// notifications and consume nothing yet (they install no notification of their own); the two tool
// subscribers only listen to the tool events of the add-on (they register no tool).
#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"
#include "input/ToolSubscriber.h"

namespace halvenk {

// An element-notification listener that does not act yet.
class ElementListener : public kestrova::CommandTool {
protected:
    ElementListener()
        : CommandTool({kestrova::EventType(kestrova::hostevent::Category, kestrova::hostevent::Database)}) {}
};

class PolyExtrusionCreator : public ElementListener {};
class PolyExtrusionEditor : public ElementListener {};
class SlabEdgeCreator : public ElementListener {};
class SlabEdgeEditor : public ElementListener {};
class SlabEditor : public ElementListener {};

// Keeps the extrusion tool's defaults in step; receives the add-on's tool events.
class PolyExtrusionToolSubscriber : public kestrova::ToolSubscriber {
public:
    PolyExtrusionToolSubscriber() : ToolSubscriber(kestrova::ElementLink()) {}
};

// Keeps the slab-edge tool's defaults in step; receives the add-on's tool events.
class SlabEdgeToolSubscriber : public kestrova::ToolSubscriber {
public:
    SlabEdgeToolSubscriber() : ToolSubscriber(kestrova::ElementLink()) {}
};

} // namespace halvenk
