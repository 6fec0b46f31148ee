/*
 * Draws the dimension lines around schedule objects and replaces them on request.
 * dimensionScheduleItem sends the wanted kinds to the object's script, then turns the rows the
 * script answers with into linear dimensions. The transaction calls it for the objects on a
 * schedule's worksheet, after deleting the dimensions that TargetDimension finds tied to them.
 * prepare must succeed before run, because run uses the worksheet and the schedule without testing
 * them.
 */
#include "data/ScheduleDimensions.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "data/PageFlow.h"
#include "data/ScheduleDatabase.h"
#include "elements/Dimension.h"
#include "elements/ElementSelection.h"
#include "elements/Object.h"
#include "interface/Alert.h"
#include "interface/ProgressWindow.h"
#include "libraryparts/ParameterLink.h"
#include "libraryparts/TypedParameters.h"
#include "model/EditManager.h"
#include "model/Project.h"
#include "model/Views.h"
#include "presets/settings/NumberSettings.h"

#include <algorithm>
#include <memory>

namespace joinery {

using namespace kestrova;

namespace {

constexpr double kTolerance = 1e-5;

// Null both when the object lacks the parameter and when the parameter is of another type, so one
// test covers the two cases.
template <class T> T* find(Object& object, const char* name) {
    return dynamic_cast<T*>(object.findParameter(String(name)));
}

} // namespace

// Works in two passes: it sets and applies the switches so that the script fills its answer table,
// then reads that table row by row. A failure in the first pass returns before any dimension is
// stored.
void dimensionScheduleItem(ScheduleItem& item, const Schedule& schedule, Drawing& worksheet, EditManager& edits) {
    const std::shared_ptr<Object> object = item.getObject();
    if (!edits.makeEditable(*object, true, true, true))
        return;
    // The order is the row order of "kestShowDims": row 0 is the rough opening, 1 the overall
    // size, 2 the shape and 3 the sash.
    const bool shown[4] = {schedule.isRoughOpeningDimension, schedule.isOverallDimension, schedule.isShapeDimension,
                           schedule.isSashDimension};
    for (std::uint64_t row = 0; row < 4; ++row)
        object->setValue(BooleanSetting(shown[row]), String("kestShowDims"), row, 0);
    object->setValue(Int32Setting(1), String("updateAll"), 0, 0);
    // The answers are looked up further down, after this call, since they are what the script
    // produces from these two parameters.
    if (!object->applyParameters({ParameterLink(String("kestShowDims")), ParameterLink(String("updateAll"))}, false,
                                 false) ||
        !worksheet.storeElement(*object, false, true))
        return;
    // Taken before the dimensions are added, so the bounds start from the object in its stored
    // state and then grow line by line.
    item.refreshBounds();

    auto* a = find<LengthParameter>(*object, "A");
    auto* b = find<LengthParameter>(*object, "B");
    auto* lines = find<IntegerParameter>(*object, "kestDimensions");
    // Column 0 of a row is the side, column 2 the line's place counted from the object, column 4
    // the number of hotspots, and the hotspot numbers start at column 5. Fewer than five columns
    // would leave no count to read.
    if (!a || !b || !lines || lines->getDim2() <= 4)
        return;
    auto* hotspots = find<LengthParameter>(*object, "kestDimensionHotspots");
    // A hotspot needs an x and a y column; without both, points are made from the hotspot number
    // alone.
    if (hotspots && hotspots->getDim2() < 2)
        hotspots = nullptr;
    auto* sill = find<LengthParameter>(*object, "kestSillHeight");

    // Brings the style's offset and spacing to the drawing's scale: a scale of 50 gives 0.05.
    const double f = schedule.scale / 1000.0;
    const double width = a->getValue(0, 0);
    const double height = b->getValue(0, 0);
    const CadPoint at = object->getPosition();
    const std::int64_t columns = std::int64_t(lines->getDim2());
    const std::int16_t rows = std::int16_t(lines->getDim1());
    for (std::int16_t i = 0; i < rows; ++i) {
        const std::uint64_t row = std::uint64_t(i);
        // The count is held to the columns that exist: with 8 columns there is room for 3 hotspot
        // numbers, so a count of 5 becomes 3 and the loop below stays inside the row.
        const std::int64_t n = std::min<std::int64_t>(lines->getValue(row, 4), columns - 5);
        const int kind = lines->getValue(row, 0);
        if (kind == 0 || n < 2)
            continue;
        LinearDimension dimension(schedule.dimension);
        dimension.detach();
        for (std::int64_t j = 1; j <= n; ++j) {
            const std::int32_t k = lines->getValue(row, std::uint64_t(4 + j));
            if (k == 0)
                continue;
            // Hotspot numbers start at 1 and table rows at 0, hence k - 1. A number outside the
            // table, negative ones included, still makes a point, but without coordinates.
            if (hotspots && k > 0 && std::uint64_t(k) <= hotspots->getDim1()) {
                const CadPoint spot(hotspots->getValue(std::uint64_t(k - 1), 0),
                                    hotspots->getValue(std::uint64_t(k - 1), 1), 0.0);
                dimension.addPoint(new DimensionPoint(object->getLink(), k, &spot, 0, kTolerance), false);
            } else {
                dimension.addPoint(new DimensionPoint(object->getLink(), k, nullptr, 0, kTolerance), false);
            }
        }
        // Hotspot 0 names no point: a line left with fewer than two measures nothing.
        if (dimension.getPointCount() < 2)
            continue;
        const double d = f * ((lines->getValue(row, 2) - 1) * schedule.dimensionSpacing + schedule.dimensionOffset);
        // The kind picks the side of the object: 1 left and 2 right with a vertical line, 3 above
        // and 4 below with a horizontal one.
        switch (kind) {
        case 1:
            dimension.setDirection(CadPoint(0.0, 1.0, 0.0), true, kTolerance);
            dimension.setPosition(CadPoint(at.x - d, at.y, 0.0));
            break;
        case 2:
            dimension.setDirection(CadPoint(0.0, 1.0, 0.0), true, kTolerance);
            dimension.setPosition(CadPoint(at.x + width + d, at.y, 0.0));
            break;
        case 3: {
            // Lines above the object move up by the sill height as well, but only when the
            // schedule shows the sill dimension and the object has that parameter.
            const double raise = schedule.isSillDimension && sill ? sill->getValue(0, 0) : 0.0;
            dimension.setDirection(CadPoint(1.0, 0.0, 0.0), true, kTolerance);
            dimension.setPosition(CadPoint(at.x, at.y + height + raise + d, 0.0));
            break;
        }
        case 4:
            dimension.setDirection(CadPoint(1.0, 0.0, 0.0), true, kTolerance);
            dimension.setPosition(CadPoint(at.x, at.y - d, 0.0));
            break;
        default:
            break;
        }
        dimension.setUserData(new MemoryBlock(4));
        if (!worksheet.storeElement(dimension, false, true))
            continue;
        // The caller owns the box that getBounds returns. A dimension that could not be stored has
        // been skipped by now and does not widen the item.
        if (const std::unique_ptr<Cube> box(dimension.getBounds(false)); box)
            item.bounds.includeBox(*box);
    }
}

TargetDimension::TargetDimension(const ElementLink& link)
    : Filter(element_id(std::uint8_t(hostapi::elemtype::Dimension)), false, false, false), link_(link) {}

bool TargetDimension::accept(const Element& element) const {
    const auto* dimension = dynamic_cast<const LinearDimension*>(&element);
    if (!dimension)
        return false;
    // The search runs on a copy, so the element under test stays untouched; an answer other than
    // 0xFFFFFFFF means a point tied to the link was found.
    LinearDimension copy(*dimension);
    return copy.findPoint(link_, 0) != 0xFFFFFFFFu;
}

RedimensionScheduleTransaction::RedimensionScheduleTransaction()
    : Transaction(Host::instance().getResourceString(32526, 4)) {}

bool RedimensionScheduleTransaction::prepare() {
    Host& host = Host::instance();
    if (!host.getProject())
        return false;
    currentDrawing = host.getCurrentDrawing();
    scheduleDatabase = findProjectSchedules();
    if (!scheduleDatabase)
        return false;
    worksheet = dynamic_cast<Worksheet*>(currentDrawing);
    if (worksheet)
        schedule = scheduleDatabase->findByWorksheet(*worksheet).second;
    // The schedule is still null when the current drawing is no worksheet, so this one test and
    // message cover that case and a worksheet without a schedule.
    if (!schedule) {
        ErrorAlert().show(host.getResourceString(32524, 1));
        return false;
    }
    worksheet->loadSelection();
    const ElementLinkList* selection = worksheet->getSelection();
    // A non-empty selection limits the iteration to the selected objects; with none, the
    // worksheet's objects are all candidates.
    const Drawing::Filter filter(element_id(Object::TypeCode), selection && !selection->empty(), false, false);
    objects = worksheet->makeIterator(filter, false);
    if (!objects.get()) {
        WarnAlert().show(host.getResourceString(32523, 3));
        return false;
    }
    return true;
}

std::int32_t RedimensionScheduleTransaction::run() {
    // The extent is remembered before zooming to the page layout and put back once the worksheet
    // has been rebuilt.
    const std::unique_ptr<Cube> zoom(worksheet->getExtent(false));
    if (Cube page; findPageLayoutBounds(*worksheet, page))
        worksheet->zoomTo(page);
    Host& host = Host::instance();
    const Drawing::Filter dimensions(element_id(std::uint8_t(hostapi::elemtype::Dimension)), false, false, false);
    const std::shared_ptr<ProgressWindow> progress = ProgressWindow::create(host.getResourceString(32520, 3), 1);
    if (progress)
        progress->setPhase(host.getResourceString(32520, 4), int(worksheet->countElements(dimensions)));
    const ScheduleItemFilter scheduleObjects;
    for (; Element* element = objects.get(); objects.advance(true)) {
        const auto* object = dynamic_cast<const Object*>(element);
        const std::unique_ptr<Cube> box(object ? object->getBounds(false) : nullptr);
        // prepare's filter lets through library parts of other families, such as the page layout;
        // they are passed over here but still advance the progress bar.
        if (box && scheduleObjects.accept(*object)) {
            ElementSelection<LinearDimension> old;
            // The old dimensions must be collected and deleted before new ones are stored: the new
            // ones are tied to the same object and would match this filter too.
            old.offerAll(*worksheet, TargetDimension(object->getLink()));
            for (std::size_t i = 0; i < old.size(); ++i)
                editManager.makeEditable(*old.at(i), true, true, true);
            if (!old.empty())
                worksheet->deleteElementsFrom(old);
            // The item gets a clone that it owns through the shared pointer, so parameter changes
            // are made on that copy and not on the iterator's element.
            ScheduleItem item(std::shared_ptr<Object>(static_cast<Object*>(object->clone())), *box, String());
            dimensionScheduleItem(item, *schedule, *worksheet, editManager);
        }
        if (progress)
            progress->step();
    }
    host.activateDatabase(worksheet);
    worksheet->rebuild(true);
    if (zoom)
        worksheet->zoomTo(*zoom);
    return 0;
}

void RedimensionScheduleTransaction::finish(bool success) {
    if (success)
        if (Drawing* current = Host::instance().getCurrentDrawing())
            current->rebuildDatabase();
}

} // namespace joinery
