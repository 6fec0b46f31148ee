#pragma once
// The subscribers of the extrusion and slab-edge tools, and the path input of the extrusion tool.
//
// A new extrusion whose "isNew" is set asks for its path at once: with Space held while placing, the
// outline of the polygon element at the clicked point (polyline, fill, slab, line, circle or arc);
// otherwise node by node with the poly-path input and the "Extrusion Placement" palette, whose length
// field gives the z of the nodes clicked. The placed object is replaced by a new one on the path.
#include <memory>

#include "Src/Environment/HostEvents.h"
#include "elements/DatabaseSubscriber.h"
#include "input/ToolSubscriber.h"
#include "input/UserPolyPath.h"
#include "model/ElementLink.h"

namespace kestrova {
class CadPolygon;
class Drawing;
class Element;
class LengthText;
class Slab;
class StaticText;
} // namespace kestrova

namespace halvenk {

class PolyExtrusion;

// Asks a new extrusion for its path and replaces it by one on the path.
class PolyExtrusionCreator : public kestrova::DatabaseSubscriber {
public:
    PolyExtrusionCreator();
    bool handleElementEvent(kestrova::DatabaseEvent& event) override;
};

// Keeps a copied, changed or edited extrusion's part recalculating.
class PolyExtrusionEditor : public kestrova::DatabaseSubscriber {
public:
    PolyExtrusionEditor();
    bool handleElementEvent(kestrova::DatabaseEvent& event) override;
};

// Turns each placed slab edge into slab edges along the clicked edge or contour of a slab, has the host
// watch the slabs of copied slab edges and deletes copies without a slab. The notifications of a batch
// are only sorted; the host changes follow at its end: new, then watched, then deleted.
class SlabEdgeCreator : public kestrova::DatabaseSubscriber {
public:
    SlabEdgeCreator();
    ~SlabEdgeCreator() override;
    bool handleElementEvent(kestrova::DatabaseEvent& event) override;

private:
    struct Lists;
    std::unique_ptr<Lists> lists; // only within a batch
};

// Puts an edited slab edge back onto its edge.
class SlabEdgeEditor : public kestrova::DatabaseSubscriber {
public:
    SlabEdgeEditor();
    bool handleElementEvent(kestrova::DatabaseEvent& event) override;
};

// Carries the slab edges along with their slab: moved, elevated, mirrored or rotated with it, refitted
// (or deleted when their edge is gone) when it changes otherwise, deleted with it.
class SlabEditor : public kestrova::DatabaseSubscriber {
public:
    SlabEditor();
    bool handleElementEvent(kestrova::DatabaseEvent& event) override;
};

// Keeps the extrusion tool's defaults new, so that every placed extrusion asks for its path.
class PolyExtrusionToolSubscriber : public kestrova::ToolSubscriber {
public:
    PolyExtrusionToolSubscriber() : ToolSubscriber(kestrova::ElementLink()) {}
    bool handleToolEvent(kestrova::ToolChangeEvent& event) override;
};

// Keeps the slab-edge tool's defaults new, so that every placed slab edge is turned into real ones.
class SlabEdgeToolSubscriber : public kestrova::ToolSubscriber {
public:
    SlabEdgeToolSubscriber() : ToolSubscriber(kestrova::ElementLink()) {}
    bool handleToolEvent(kestrova::ToolChangeEvent& event) override;
};

// The slab whose outline or a hole passes through the plan point; null, after telling the user, when
// none does. The caller owns it.
kestrova::Slab* findSlabAt(kestrova::Drawing& drawing, const kestrova::CadPoint& point);

// The extrusion tool's palette: the edge kinds, and a length field (item 8) with its label (item 7)
// for the coordinate of the nodes clicked next.
class CoordinatePalette : public kestrova::PolyPathPalette {
public:
    CoordinatePalette();
    ~CoordinatePalette() override;

    // The length field's value; 0 without it.
    double getValue() const;

    double initialValue = 0.0;
    bool useY = false;

protected:
    void createControls() override;

private:
    kestrova::LengthText* valueField = nullptr;
    kestrova::StaticText* valueLabel = nullptr;
};

// A poly path whose nodes take the palette's value as their z, or without a palette the given z.
class ExtrusionPath : public kestrova::UserPolyPath {
public:
    ExtrusionPath(kestrova::RubberBander* bander, CoordinatePalette* palette, double z = 0.0);
    ~ExtrusionPath() override = default;

    kestrova::UserPoint* makeNode(const kestrova::PolyPoint& point) override;

private:
    CoordinatePalette* coordinatePalette = nullptr; // owned by the path's palette part
    double fixedZ = 0.0;
};

// The path of an element: its polygon (at least two vertices), a line's two ends, a full circle as two
// half circles, an arc's ends; null for anything else. The caller owns it.
kestrova::CadPolygon* pathFromElement(const kestrova::Element& element);

// The extrusion's path, picked (Space held) or clicked; the source element of a pick goes to source.
// True when the path has at least two nodes.
bool inputExtrusionPath(kestrova::Drawing& drawing, PolyExtrusion& extrusion, kestrova::CadPolygon& path,
                        kestrova::ElementLink& source);

} // namespace halvenk
