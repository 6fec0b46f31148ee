/*
 * Carries out the profile commands on a selected timber: changing replaces its profile with a
 * drawn polygon, extracting turns the profile back into a drawing element. A transaction's run
 * calls work, which forwards to the command's function. Both commands here need a selected timber
 * with a known profile kind and work on copies of the timber and its part. Changing then rebuilds
 * the part if needed, places the polygon and applies the result to the timbers; extracting parses
 * the stored profile, orients it, lets the user place it and stores it.
 */
#include "timber/ProfileCommands.h"

#include "timber/CraftedObject.h"
#include "timber/ProfileFilters.h"
#include "timber/ProfilePlacement.h"
#include "timber/ProfileScript.h"
#include "timber/ProfileUpgrade.h"
#include "tools/ExtrusionTools.h"

#include "Src/Environment/Host.h"
#include "elements/DraftingLines.h"
#include "elements/Hatch.h"
#include "elements/Object.h"
#include "geometry/Cube.h"
#include "geometry/Matrix3x3.h"
#include "geometry/Rotater.h"
#include "input/IsPolygon.h"
#include "input/RubberLine.h"
#include "input/UserPath.h"
#include "interface/Alert.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "libraryparts/TypedParameters.h"
#include "model/Layer.h"
#include "model/Storey.h"
#include "model/Views.h"

#include <memory>
#include <numbers>

namespace halvenk {

namespace {

constexpr std::int16_t MessageList = 32524;
constexpr int ShapeUnreadable = 7;
constexpr int ChangeSelection = 23;
constexpr int ExtractSelection = 8;
constexpr int ChangeQuestion = 1; // of the warnings
constexpr int PlacePrompt = 27;   // of the prompts
constexpr double Pi = std::numbers::pi;

void showError(int item) {
    ErrorAlert().show(Host::instance().getResourceString(MessageList, item));
}

// The object's part as an object source, owned by the caller; null without one.
ObjectSource* partSourceOf(Object& object) {
    ComponentSource* source = object.getSource();
    auto* part = dynamic_cast<ObjectSource*>(source);
    return part ? static_cast<ObjectSource*>(part->clone()) : nullptr;
}

// The groups suspended while it lives, when they were not already.
class GroupsSuspended {
public:
    // The state is remembered so that an inner instance, finding groups off, leaves them off when
    // it ends.
    GroupsSuspended() : wereEnabled(Host::instance().areGroupsEnabled()) {
        if (wereEnabled)
            Host::instance().setGroupsEnabled(false);
    }
    ~GroupsSuspended() {
        if (wereEnabled)
            Host::instance().setGroupsEnabled(true);
    }
    GroupsSuspended(const GroupsSuspended&) = delete;
    GroupsSuspended& operator=(const GroupsSuspended&) = delete;

private:
    bool wereEnabled;
};

} // namespace

// ---- The transactions ----

ProfileTransaction::ProfileTransaction(int undoItem, Drawing* drawing)
    : Transaction(Host::instance().getResourceString(UndoNames, undoItem)), drawing(drawing) {}

std::int32_t ProfileTransaction::run() {
    // The answer of work is dropped: run returns 0 even when the command stopped early, and the
    // database is made current either way.
    work(*drawing);
    Host::instance().activateDatabase(drawing);
    return 0;
}

bool CreateProfileTransaction::work(Drawing& target) {
    return createProfile(target);
}

bool ChangeProfileTransaction::work(Drawing& target) {
    return changeProfile(target);
}

bool ExtractProfileTransaction::work(Drawing& target) {
    return extractProfile(target);
}

// ---- The selection ----

FramingMember* getSelectedProfileTimber(Drawing& drawing, int messageItem) {
    const IsCustomTimber filter(Drawing::Filter(Object::TypeCode, true, false, false), 0);
    auto it = drawing.makeIterator(filter, false);
    Element* found = it.get();
    if (!found) {
        showError(messageItem);
        return nullptr;
    }
    // The caller owns the clone, which outlives the iterator; a found element that is no
    // FramingMember gives null without a message.
    auto* member = dynamic_cast<FramingMember*>(found);
    return member ? member->clone() : nullptr;
}

CadPolygon* getShapePolygon(const Element& element) {
    return pathFromElement(element);
}

CadPolygon* getSelectedShape(Drawing& drawing, int messageItem, ElementLink* link) {
    const IsPolygon filter(true, false);
    bool any = false;
    // Goes on past polygons that cannot be read to the first that can; the message tells
    // unreadable shapes from none at all.
    for (auto it = drawing.makeIterator(filter, false); Element* element = it.get(); it.advance(true)) {
        any = true;
        if (CadPolygon* polygon = getShapePolygon(*element)) {
            if (link)
                *link = element->getLink();
            return polygon;
        }
    }
    showError(any ? ShapeUnreadable : messageItem);
    return nullptr;
}

// ---- Change Profile ----

bool changeProfile(Drawing& drawing) {
    std::unique_ptr<CadPolygon> polygon(getSelectedShape(drawing, ChangeSelection, nullptr));
    if (!polygon)
        return false;
    std::unique_ptr<FramingMember> timber(getSelectedProfileTimber(drawing, ChangeSelection));
    if (!timber)
        return false;
    const int kind = getProfileKind(static_cast<const Crafted&>(*timber));
    if (kind < 0)
        return false;
    Host& host = Host::instance();
    // Asked only once shape, timber and kind are known; any answer but 1 stops here.
    if (ConfirmAlert().ask(host.getResourceString(32523, ChangeQuestion)) != 1)
        return false;
    std::unique_ptr<ObjectSource> source(partSourceOf(*timber));
    if (!source || source->getLibPartName().isEmpty())
        return false;
    String partName;
    static_cast<Crafted&>(*timber).getPartName(partName);
    int scheme = 1;
    timber->getAnchorScheme(scheme);

    // Lives to the end of the function, so groups come back on each return below.
    GroupsSuspended suspended;
    CadPoint point;
    // Scheme 3 skips the rebuild and leaves point at its initial value. From here on the answer is
    // true even when nothing gets placed.
    if (scheme != 3 && !rebuildProfilePart(source, partName, kind, scheme, point))
        return true;
    // The value handed to placeProfile depends on the kind: the source's A by default, its Zzyzx
    // for an elevation profile, the sweep angle for a lathe, where a missing parameter counts as a
    // full turn of 2 pi.
    double value = source->getA();
    if (kind == ElevationProfile) {
        value = source->getZzyzx();
    } else if (kind == LatheProfile) {
        auto* sweep = dynamic_cast<AngleParameter*>(source->findParameter(String("latheSweep")));
        value = sweep ? sweep->getValue(0, 0) : 2.0 * Pi;
    }
    source->setDetailsFlag(1);
    if (!source->loadSections())
        return true;
    source->detachLibrary();
    host.activateDatabase(&drawing);
    double angle = 0.0;
    CadPoint anchor;
    if (placeProfile(*source, *polygon, kind, value, anchor, angle)) {
        Library* library = host.getLibrary();
        std::int32_t type = 4;
        const std::int32_t index = library ? library->findByName(source->getLibPartBaseName(), type) : 0;
        applyProfileToTimbers(drawing, index, *source, kind, scheme, point);
    }
    return true;
}

// ---- Extract Profile ----

RubberPoly::RubberPoly(const CadPolygon& shape) : shape(shape) {
    if (shape.getVertexCount() > 0) {
        const PolyPoint& first = shape.vertexAt(0);
        origin = CadPoint(first.x, first.y, first.z);
    }
}

void RubberPoly::draw(const CadPoint&, const PolyPoint& node, bool takeCursor, bool) {
    if (takeCursor && shape.getVertexCount() > 0) {
        const PolyPoint& first = shape.vertexAt(0);
        // The shape's current first node is subtracted, so repeated moves do not add up. With that
        // node at x 3, an origin of 1 and the cursor at 10, the shift is 10 - 3 + 1 = 8, which
        // puts the node at 11, the origin's distance from the cursor.
        shape += CadPoint(node.x - first.x + origin.x, node.y - first.y + origin.y, node.z - first.z + origin.z);
    }
    RubberLine(false, false).drawPolygon(shape);
}

bool extractProfile(Drawing& drawing) {
    std::unique_ptr<FramingMember> timber(getSelectedProfileTimber(drawing, ExtractSelection));
    if (!timber)
        return false;
    const int kind = getProfileKind(static_cast<const Crafted&>(*timber));
    if (kind < 0)
        return false;
    std::unique_ptr<ObjectSource> source(partSourceOf(*timber));
    if (!source)
        return false;
    String text;
    readProfileText(*source, text);
    CadPolygon polygon(5, 0, true);
    if (!parseStoredProfile(getProfileVersion(*source), text, polygon))
        return false;
    if (kind != ElevationProfile)
        ZRotater(Pi / 2, 1e-5).rotatePolygon(polygon);
    // Mirrors x after the quarter turn; in the other order the points would land on the opposite
    // side of the origin.
    if (kind == LatheProfile)
        polygon.transform(Matrix3x3(-1, 0, 0, 0, 1, 0, 0, 0, 1));

    Host& host = Host::instance();
    // RubberPoly moves its own copy of the shape, so polygon stays unplaced until the clicked
    // point is added below.
    UserPath path(new RubberPoly(polygon));
    path.pointPrompt = host.getResourceString(32522, PlacePrompt);
    host.activateDatabase(&drawing);
    if (!path.inputPoint() || path.getNodeCount() != 1)
        return false;
    const PolyPoint node = path.getNode(0);
    const CadPoint clicked(node.x, node.y, node.z);
    polygon += clicked;

    std::unique_ptr<Element> element;
    if (polygon.isClosed())
        element = std::make_unique<Hatch>(new CadPolygon(polygon));
    else
        element = std::make_unique<PolyLine>(new CadPolygon(polygon));
    Layer layer = timber->getLayer();
    // The local layer is a copy: falling back to index 0 leaves the timber's layer alone, and the
    // axis below gets the same choice.
    if (layer.isLocked() || layer.isHidden())
        layer.setLink(AttributeLink(std::int16_t(0), std::uint8_t(0)));
    element->setLayer(layer);
    if (auto* plan = dynamic_cast<Plan*>(&drawing))
        if (Storey* storey = plan->getCurrentStorey())
            element->setStorey(*storey, true);
    drawing.clearSelection();
    drawing.storeElement(*element, false, true);

    // A lathe profile also gets its axis, along y from the clicked point: clicked at y 3 with
    // bounds 5 deep, it ends at y 8.
    if (kind == LatheProfile) {
        std::unique_ptr<Cube> box(polygon.getBounds());
        const double depth = box ? box->getDepth() : 0.0;
        LineElement axis;
        axis.setPosition(clicked);
        axis.setEndPoint(CadPoint(clicked.x, clicked.y + depth, clicked.z));
        axis.setLayer(layer);
        drawing.storeElement(axis, false, true);
    }
    host.activateDatabase(&drawing);
    // The link is read from element after storing, so element is released only afterwards.
    drawing.selectElement(element->getLink());
    element.reset();
    drawing.rebuildDatabase();
    return true;
}

} // namespace halvenk
