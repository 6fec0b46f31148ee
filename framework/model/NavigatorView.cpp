/*
 * Holds a view's link to its drawing and fetches its settings from the host on first use. The
 * settings accessors go through getSettings, which sends one request and keeps the result in a
 * block shared by copies and clones. That request identifies the view by its record, so the
 * settings must be read before the guid is cleared. Without settings the getters fall back to null
 * or default values.
 */
#include "model/NavigatorView.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "geometry/Matrix4x4.h"
#include "model/AttributeLink.h"
#include "model/LayerCombination.h"
#include "model/Project.h"
#include "model/Views.h"

namespace kestrova {

View::Container::~Container() {
    freeHandle(&record.layerStatuses);
}

View::View(const hostapi::NavigatorItem& from)
    : NavigationTarget(from, 2), link(from.dbKind, from.dbGuid, AttributeIndex(from.floorNumber)) {}

// Copying source shares its settings block, so a later setSettingValue shows in both views. The
// settings should be read beforehand, as createView does, because a read after this point would
// send a record with a zero guid.
View::View(const View& source, const Drawing& drawing, const String& name, const String& id, int, const Storey* storey)
    : View(source) {
    record.customName = !name.isEmpty();
    if (!name.isEmpty())
        writeNavigatorText(record.name, name);
    record.customId = !id.isEmpty();
    if (!id.isEmpty())
        writeNavigatorText(record.id, id);
    // Drops the template's identity and drawing before the new drawing is applied. A template on
    // floor 3 rebuilt without a storey therefore ends with floor number 0.
    record.guid = record.sourceGuid = hostapi::Guid{};
    key.guid = Guid();
    record.dbGuid = hostapi::Guid{};
    record.dbKind = 0;
    record.floorNumber = 0;
    applyDrawing(drawing, storey);
}

View::View(const Drawing& drawing, const String& name, const String& id, int value, const Storey* storey)
    : NavigationTarget(drawing.getNavigatorType(), 2, name, id) {
    settings->container = std::make_unique<Container>();
    settings->container->record.value = value;
    settings->container->record.valueSet = true;
    // Marks the fresh container as read, so that getSettings returns it and sends no host request.
    settings->read = true;
    applyDrawing(drawing, storey);
}

void View::applyDrawing(const Drawing& drawing, const Storey* storey) {
    link = drawing.getLink();
    record.dbKind = drawing.getKind();
    record.dbGuid = drawing.getGuid().getRecord();
    record.itemType = drawing.getNavigatorType();
    // Comes after the link is assigned, which would otherwise overwrite the storey set here.
    if (storey) {
        link.setStorey(*storey);
        record.floorNumber = storey->getIndex().index;
    }
}

void View::clearGuid() {
    getSettings();
    NavigationItem::clearGuid();
}

Storey* View::setLink(const DrawingLink& value) {
    link = value;
    record.dbKind = value.kind;
    record.dbGuid = value.databaseGuid.getRecord();
    Storey* storey = value.getStorey();
    if (storey)
        record.floorNumber = storey->getIndex().index;
    return storey;
}

View::Container* View::getSettings() const {
    if (!settings->read) {
        // Set before the request, so a failure is remembered too: later calls return null without
        // asking again.
        settings->read = true;
        auto read = std::make_unique<Container>();
        // The host gets a copy, so nothing it writes there reaches the view's own record.
        hostapi::NavigatorItem item = record;
        if (host::environment(hostapi::code::NavigatorView, &item, &read->record) == 0)
            settings->container = std::move(read);
    }
    return settings->container.get();
}

LayerCombination* View::getLayerCombination() const {
    const Container* s = getSettings();
    if (!s || !s->record.ownLayers)
        return nullptr;
    const char* name = s->record.layerCombination;
    // strnlen bounds the read to the field, which covers a name that fills it without a
    // terminating zero.
    AttributeLink link(String(name, int(strnlen(name, sizeof s->record.layerCombination))), 8);
    if (!link.isValid())
        return nullptr;
    return new LayerCombination(link);
}

// Tries the layer combination's map first, then the view's own layer statuses, then the default if
// asked for. Each result is a new object for the caller to delete; the combination's map is copied
// because the combination is freed on return.
LayerMap* View::getLayerMap(bool makeDefault) const {
    const Container* s = getSettings();
    if (!s)
        return nullptr;
    if (s->record.ownLayers) {
        std::unique_ptr<LayerCombination> combination(getLayerCombination());
        if (combination && combination->getMap())
            return new LayerMap(*combination->getMap());
        if (s->record.layerStatuses)
            return new LayerMap(s->record.layerStatuses);
    }
    return makeDefault ? new LayerMap(true) : nullptr;
}

Matrix4x4 View::getTransformation() const {
    const Container* s = getSettings();
    return s ? Matrix4x4(s->record.matrix) : Matrix4x4();
}

Guid View::getRenovationFilter() const {
    const Container* s = getSettings();
    return s ? Guid(s->record.renovationFilter) : Guid();
}

// 0 can be the stored value or mean that there are no settings; hasSettings tells them apart.
std::int32_t View::getSettingValue() const {
    const Container* s = getSettings();
    return s ? s->record.value : 0;
}

void View::setSettingValue(std::int32_t value) {
    if (Container* s = getSettings())
        s->record.value = value;
}

// Looks the floor number up in the current plan. Views of other drawing kinds have no storey,
// whatever number their record holds.
Storey* View::getStorey() const {
    if (link.kind != hostapi::dbkind::FloorPlan)
        return nullptr;
    Plan* plan = Host::instance().getPlan();
    return plan ? plan->getStorey(record.floorNumber) : nullptr;
}

} // namespace kestrova
