/*
 * Gathers the keys of keynote labels from drawings into one list owned by the caller. Control
 * narrows from the project or its layouts to one layout, one view and one label; collectView and
 * collectLayout both end in addLabel, which drops hidden and missing keys and passes the rest to
 * merge. A drawing placed on a layout is first turned into a view link, layer map, clip polygon
 * and renovation filter for collectView. The output index and the database answers are filled on
 * first use and not refreshed, so a collector should not be kept across outside changes to either.
 */
#include "interface/KeynoteCollector.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "data/KeynoteDatabase.h"
#include "data/KeynoteList.h"
#include "data/KeynotesLabel.h"
#include "data/LabelAttachment.h"

#include "Src/Environment/Host.h"
#include "elements/DrawingIterator.h"
#include "elements/Hotlink.h"
#include "elements/PlacedDrawing.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "geometry/Matrix3x3.h"
#include "geometry/Matrix4x4.h"
#include "geometry/Rotater.h"
#include "interface/ProgressWindow.h"
#include "model/Layer.h"
#include "model/LayerCombination.h"
#include "model/Navigator.h"
#include "model/NavigatorView.h"
#include "model/Project.h"
#include "model/Storey.h"
#include "model/Views.h"

namespace keynotes {
namespace {

using kestrova::CadPolygon;
using kestrova::Drawing;
using kestrova::DrawingLink;
using kestrova::Element;
using kestrova::Guid;
using kestrova::LayerMap;

// One tolerance serves the corner test, the polygon overlap and the rotation of the clip polygon.
constexpr double kTolerance = 1e-5;

// Whether a label's box overlaps the boundary, as the box's polygon's overlaps answers, with the
// boundary's bounds found once per view: a box beside those bounds is out, a box with a corner inside the
// boundary is in, and any other box takes the whole test.
bool overlapsBoundary(const kestrova::Cube& box, const CadPolygon& boundary, const kestrova::Cube* bounds) {
    // Bounds are null when the boundary reports none, and then no label is taken.
    if (!bounds || !box.overlaps2D(*bounds))
        return false;
    // The corners are put in order first, so a box with x running from 5 to 2 still gives x0 = 2
    // and x1 = 5.
    const double x0 = std::min(box.min.getX(), box.max.getX()), x1 = std::max(box.min.getX(), box.max.getX());
    const double y0 = std::min(box.min.getY(), box.max.getY()), y1 = std::max(box.min.getY(), box.max.getY());
    const double z = std::min(box.min.getZ(), box.max.getZ());
    // A single corner strictly inside settles the matter without building a polygon. A corner on
    // the edge does not count here and goes on to the full test.
    for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x1, y1}, std::pair{x0, y1}})
        if (boundary.classifyPoint(kestrova::CadPoint(x, y, z), kTolerance) == kestrova::position::Inside)
            return true;
    // Reached by a box that encloses the boundary or crosses it with no corner inside, cases the
    // corner test cannot tell from a miss.
    return CadPolygon(box, 0.0).overlaps(boundary, kTolerance);
}
constexpr int kStrings = 32521;
constexpr std::int32_t kProjectMap = 1, kViewMap = 2, kLayoutBook = 4;
constexpr int kWithinMap = 4; // the navigator walk that stays in the map it starts in

kestrova::Project* project() {
    return kestrova::Host::instance().getProject();
}

void setPhase(const std::shared_ptr<kestrova::ProgressWindow>& progress, int item, int maximum) {
    if (progress)
        progress->setPhase(kestrova::Host::instance().getResourceString(kStrings, item), maximum);
}

void step(const std::shared_ptr<kestrova::ProgressWindow>& progress) {
    if (progress)
        progress->step();
}

bool hidesLayer(const LayerMap& layers, const kestrova::Layer& layer) {
    return (layers.getStatus(layer).flags & hostapi::layerflag::Hidden) != 0;
}

// Makes the drawing current again when the scope ends, however it ends.
class CurrentDrawingKeeper {
public:
    explicit CurrentDrawingKeeper(kestrova::Project* project)
        : project_(project), drawing_(project ? project->getCurrentDrawing() : nullptr) {}
    // With no project, or no current drawing at construction, there is nothing to go back to and
    // nothing is activated.
    ~CurrentDrawingKeeper() {
        if (project_ && drawing_)
            project_->activateDrawing(drawing_);
    }
    // A copy would activate the drawing a second time when it ended, so copying is ruled out.
    CurrentDrawingKeeper(const CurrentDrawingKeeper&) = delete;
    CurrentDrawingKeeper& operator=(const CurrentDrawingKeeper&) = delete;

private:
    // Both pointers are borrowed: the project and the drawing must outlive the keeper.
    kestrova::Project* project_;
    Drawing* drawing_;
};

// The view entry of the view map that a placed drawing shows: among the entries of its source
// database, the one of its source view's Guid.
std::unique_ptr<kestrova::View> findSourceView(const kestrova::PlacedDrawing& placed) {
    kestrova::Navigator* navigator = project() ? project()->getNavigator() : nullptr;
    const hostapi::DatabaseId& source = placed.getHostRecord().drawing.source;
    if (!navigator || source.kind == 0)
        return nullptr;
    const kestrova::Navigator::NodeListPtr nodes =
        navigator->findItems(DrawingLink(source.kind, Guid(source.databaseGuid)), kViewMap);
    if (!nodes)
        return nullptr;
    for (const kestrova::Navigator::Node& node : *nodes) {
        if (!node.isValid() || node.key() != placed.getSourceGuid())
            continue;
        // An entry with the right Guid that is not a view does not end the search. The clone
        // belongs to the caller, so it stays usable after the node list goes out of scope.
        if (auto* view = dynamic_cast<kestrova::View*>(&node.data()))
            return std::unique_ptr<kestrova::View>(view->clone());
    }
    return nullptr;
}

} // namespace

// The database chosen here is read only by the listing mode of collectProject. isLive looks up the
// project's keynotes for itself, so passing another database does not change which label keys are
// accepted.
KeynoteCollector::KeynoteCollector(KeynoteList& output, bool visibleOnly, KeynoteDatabase* database)
    : database(database ? database : findProjectKeynotes()), output(output), visibleOnly(visibleOnly) {}

void KeynoteCollector::collectProject(bool fromViews, const std::shared_ptr<kestrova::ProgressWindow>& progress) {
    const KeynotesLabel::FamilyCheckScope familyChecks; // the libraries stay as they are meanwhile
    if (!fromViews) {
        if (!database)
            return;
        const auto records = database->selectRecords(DatabaseSource::defaultSource, TaggedIndex(), true);
        setPhase(progress, 30, int(records->size()));
        for (const auto& [key, record] : *records) {
            // Stepping comes before the test, so skipped records count too and the steps add up to
            // the maximum set above.
            step(progress);
            // These keys bypass merge and its index, which is built once at the first merge, so on
            // one collector the listing belongs before any label is collected.
            if (key.getGuid().isValid() && record && !record->isCut())
                output.push_back(TaggedIndex(key.getGuid()));
        }
        return;
    }
    kestrova::Project* p = project();
    kestrova::Navigator* navigator = p ? p->getNavigator() : nullptr;
    if (!navigator)
        return;
    const CurrentDrawingKeeper keeper(p);
    // The number of items is not known yet, so 100 is only nominal: two maps of 30 items each make
    // 62 steps, one for each map and one for each item.
    setPhase(progress, 31, 100);
    // Each map's items in pre-order, the map's own node first: the walk within the map, with each
    // level's items asked of the host once.
    const auto walk = [&](std::int32_t map, const auto& visit) {
        const auto start = navigator->beginView(map, kWithinMap);
        if (start.atEnd())
            return;
        step(progress);
        const kestrova::Navigator::NodeListPtr items = navigator->collect(start, true);
        if (!items)
            return;
        for (const kestrova::Navigator::Node& item : *items) {
            step(progress);
            visit(item.data());
        }
    };
    // The project map goes first, so its keys stand ahead of those found only on layouts. The null
    // layer map and boundary switch off both label tests in collectView.
    walk(kProjectMap, [&](const kestrova::NavigationData& data) {
        if (const auto* target = dynamic_cast<const kestrova::ProjectTarget*>(&data))
            collectView(target->getLink(), nullptr, nullptr, Guid());
    });
    walk(kLayoutBook, [&](const kestrova::NavigationData& data) {
        const auto* target = dynamic_cast<const kestrova::LayoutTarget*>(&data);
        // A book entry whose link does not resolve to a layout is passed over.
        if (target && dynamic_cast<kestrova::Layout*>(p->getDrawing(target->getLink())))
            collectView(target->getLink(), nullptr, nullptr, Guid());
    });
}

void KeynoteCollector::collectLayouts(const std::shared_ptr<kestrova::ProgressWindow>& progress) {
    const KeynotesLabel::FamilyCheckScope familyChecks; // the libraries stay as they are meanwhile
    kestrova::Project* p = project();
    if (!p)
        return;
    const CurrentDrawingKeeper keeper(p);
    const int count = p->getLayoutCount();
    setPhase(progress, 42, count);
    for (int i = 0; i < count; ++i) {
        // Master and missing layouts are stepped as well, which keeps the steps equal to the
        // count.
        step(progress);
        kestrova::Layout* layout = p->getLayoutAt(i);
        if (layout && !layout->isMasterLayout())
            collectLayout(*layout);
    }
}

void KeynoteCollector::collectLayout(Drawing& layout) {
    const KeynotesLabel::FamilyCheckScope familyChecks; // the libraries stay as they are meanwhile
    // The element id is left at its default because the loop wants two classes, placed drawings
    // and labels. The renovation bit is set here whatever visibleOnly says, while collectView sets
    // it only for visible labels.
    Drawing::Filter filter(hostapi::filterbits::Renovation, kestrova::element_id(), false, false, false);
    filter.recordOnly = true;
    for (auto it = layout.makeIterator(filter, false); Element* element = it.get(); it.advance(true)) {
        if (auto* placed = dynamic_cast<kestrova::PlacedDrawing*>(element)) {
            if (placed->getDrawingLinkKind() == 2)
                continue;
            const std::unique_ptr<kestrova::View> view = findSourceView(*placed);
            if (!view)
                continue;
            // The layer map and polygon are owned here and only lent to collectView for the call.
            // A null polygon means that no label is clipped.
            const std::unique_ptr<LayerMap> layers(view->getLayerMap(false));
            const std::unique_ptr<CadPolygon> boundary(clipPolygon(*view, *placed));
            collectView(view->getLink(), layers.get(), boundary.get(), view->getRenovationFilter());
        } else if (auto* label = dynamic_cast<KeynotesLabel*>(element)) {
            // A label lying directly on the layout has no view and so no layer map; its own
            // layer's hidden state decides.
            if (!visibleOnly || !label->getLayer().isHidden())
                addLabel(*label);
        }
    }
}

void KeynoteCollector::collectView(const DrawingLink& view, const LayerMap* layers, const CadPolygon* boundary,
                                   const Guid& renovationFilter) {
    const KeynotesLabel::FamilyCheckScope familyChecks; // the libraries stay as they are meanwhile
    kestrova::Project* p = project();
    Drawing* drawing = p ? p->getDrawing(view) : nullptr;
    if (!drawing)
        return;
    // The type code admits labels of every kind; the cast in the loop picks out the keynote
    // labels.
    Drawing::Filter filter(kestrova::element_id(kestrova::Label::TypeCode), false, false, false);
    filter.recordOnly = true;
    // A section element stands for a model element the section cuts, never for a label.
    filter.resolveSectionElements = false;
    if (visibleOnly) {
        filter.filterBits |= hostapi::filterbits::Renovation;
        filter.renovationFilter = renovationFilter;
    }
    auto* plan = dynamic_cast<kestrova::Plan*>(drawing);
    std::optional<std::int16_t> remembered; // the plan's current storey, by index
    if (plan) {
        const kestrova::Storey* storey = view.getStorey();
        if (!storey)
            return;
        // The index is noted before the switch below, since afterwards the plan's own storey could
        // no longer be read.
        if (const kestrova::Storey* current = plan->getCurrentStorey())
            remembered = current->getIndex().index;
        if (!plan->setCurrentStorey(*storey, false))
            return;
        // This bit refers to the storey set just above, so the switch has to come before the
        // iterator is made.
        filter.filterBits |= hostapi::filterbits::CurrentStorey;
    }
    const std::unique_ptr<kestrova::Cube> boundaryBounds(boundary ? boundary->getBounds() : nullptr);
    for (auto it = drawing->makeIterator(filter, false); Element* element = it.get(); it.advance(true)) {
        auto* label = dynamic_cast<KeynotesLabel*>(element);
        // The layer test needs both visibleOnly and a map, but the boundary test below applies to
        // hidden labels too.
        if (!label || (visibleOnly && layers && !isShownInLayers(*drawing, *layers, *label)))
            continue;
        if (boundary) {
            const std::unique_ptr<kestrova::Cube> box(label->getBounds(true));
            // A box without any extent is skipped: (3,4) to (3,4) is out, while a flat one from
            // (3,4) to (9,4) is still tested.
            if (!box || (box->min.x == box->max.x && box->min.y == box->max.y) ||
                !overlapsBoundary(*box, *boundary, boundaryBounds.get()))
                continue;
        }
        addLabel(*label);
    }
    if (const kestrova::Storey* storey = plan && remembered ? plan->getStorey(*remembered) : nullptr)
        plan->setCurrentStorey(*storey, false);
}

CadPolygon* KeynoteCollector::clipPolygon(const kestrova::View& view, const kestrova::PlacedDrawing& placed) {
    // Undoes the placement step by step: position, then angle, then size. With position (100,40),
    // angle 0, scale 0.5 and magnification 1, the corner (110,50) becomes (10,10) and then
    // (20,20). Rotating before taking off the position would swing the polygon round the wrong
    // point.
    std::unique_ptr<CadPolygon> polygon(placed.getBoundary());
    if (!polygon)
        return nullptr;
    *polygon -= placed.getPosition();
    kestrova::ZRotater(-placed.getAngle(), kTolerance).rotatePolygon(*polygon);
    // A zero scale names no size: the polygon keeps its own.
    if (const double factor = placed.getScale() * placed.getMagnification(); factor != 0.0)
        *polygon /= factor;
    // The fourth column holds the view's shift, which is taken off before the 3x3 part is applied.
    const kestrova::Matrix4x4 m = view.getTransformation();
    *polygon -= kestrova::CadPoint(m(0, 3), m(1, 3), m(2, 3));
    polygon->transform(
        kestrova::Matrix3x3(m(0, 0), m(1, 0), m(0, 2), m(0, 1), m(1, 1), m(1, 2), m(2, 0), m(2, 1), m(2, 2)));
    // Until this point the smart pointer frees the polygon if a step throws; from here the caller
    // must delete it.
    return polygon.release();
}

bool KeynoteCollector::isShownInLayers(Drawing& drawing, const LayerMap& layers, const Element& label) {
    if (hidesLayer(layers, label.getLayer()))
        return false;
    // Out through the hotlinked modules to the outermost instance, by their headers; bounded, as a
    // host's nesting loop must not hang the walk.
    Guid guid = label.getHotlinkGuid();
    // Each header names the next hotlink outward, and the one naming none is the outermost. For a
    // label in B, itself placed in A, the walk reads B, then A, and A's layer decides; B's layer
    // is not consulted.
    for (int depth = 0; guid.isValid() && depth < 1024; ++depth) {
        hostapi::ElementHeader header;
        header.guid = guid.getRecord();
        if (!drawing.getElementHeader(header) || header.typeID != kestrova::Hotlink::TypeCode)
            break;
        guid = Guid(header.hotlinkGuid);
        if (!guid.isValid())
            return !hidesLayer(layers,
                               kestrova::Layer(kestrova::AttributeLink(header.layer, kestrova::Layer::TypeCode)));
    }
    // Labels outside any hotlink end here, as do chains that break off or exceed the bound; all
    // count as shown.
    return true;
}

void KeynoteCollector::addLabel(KeynotesLabel& label) {
    LabelAttachment attachment;
    if (!LabelAttachment::read(attachment, label))
        return;
    // LabelAttachment::removeHidden, with the hidden keys dropped first and each key's record looked up
    // once per collector.
    KeynoteList& keys = attachment.getKeys();
    // The hidden test comes first, so a hidden key costs no database lookup.
    std::erase_if(keys, [this](const TaggedIndex& key) { return key.isHidden() || !isLive(key); });
    if (!keys.empty())
        merge(keys);
}

bool KeynoteCollector::isLive(const TaggedIndex& key) {
    // A separate flag is needed because null is a valid result: a project without keynotes is not
    // searched again for every key.
    if (!liveChecked) {
        keynotes = findProjectKeynotes();
        liveChecked = true;
    }
    if (!keynotes)
        return true; // without the project's database no key counts as missing
    // The false is only a placeholder, replaced at once for a new Guid. A key found on 200 labels
    // therefore costs one record lookup.
    const auto [found, added] = live.try_emplace(key.getGuid(), false);
    if (added)
        found->second = keynotes->findRecord(key, true) != nullptr;
    return found->second;
}

void KeynoteCollector::merge(const KeynoteList& keys) {
    if (!indexed) {
        positions.reserve(output.size() + keys.size());
        // If the caller's list already holds a Guid twice, the first entry keeps the position and
        // receives the updates.
        for (std::size_t i = 0; i < output.size(); ++i)
            positions.try_emplace(output[i].getGuid(), i);
        indexed = true;
    }
    for (const TaggedIndex& key : keys) {
        // The stored position is the one push_back is about to fill: with three entries held, a
        // new key gets 3. The two steps must stay together.
        const auto [found, added] = positions.try_emplace(key.getGuid(), output.size());
        if (added) {
            TaggedIndex copy(key);
            copy.setChanged(false);
            output.push_back(copy);
            continue;
        }
        TaggedIndex& held = output[found->second];
        // A key placed directly outranks one that comes from an attribute, in whichever order they
        // are met: it clears the attribute mark, and a later attribute key does not set it again.
        if (!key.isAttribute()) {
            held.setAttribute(false);
            held.setHidden(key.isHidden());
        }
        held.setChanged(false);
    }
}

} // namespace keynotes
