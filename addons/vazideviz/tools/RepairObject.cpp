/*
 * Brings timbers back to a consistent state and writes them back. A menu event gathers the
 * selected repairable objects, or all of them after a question, collects their timbers and runs a
 * transaction; an event that is itself a timber selection is repaired directly. Both ways go
 * through Repairer, which checks an extrusion's part first and gives up on that timber if the part
 * isn't found, then works on position, calculations, spots, identifier and variation before
 * storing. The transaction empties the selection it is given.
 */
#include "tools/RepairObject.h"

#include "timber/ParameterAccess.h"
#include "timber/TimberCollection.h"
#include "timber/TimberKinds.h"
#include "tools/CommandTools.h"

#include "Src/Environment/GroupSuspension.h"
#include "Src/Environment/Host.h"
#include "elements/Object.h"
#include "interface/Alert.h"
#include "interface/ProgressWindow.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "model/Project.h"
#include "presets/settings/Setting.h"

#include <cmath>
#include <utility>

namespace halvenk {

namespace {

constexpr std::int16_t kProgressTexts = 32522;
constexpr std::int16_t kQuestions = 32523;
constexpr std::int16_t kUndoNames = 32526;
constexpr double kTiny = 0.00001;

String text(std::int16_t list, std::int32_t item) {
    return Host::instance().getResourceString(list, item);
}

const StringParameter* stringParameter(const Element& element, const char* name) {
    auto* object = dynamic_cast<const Object*>(&element);
    return object ? dynamic_cast<const StringParameter*>(object->findParameter(String(name))) : nullptr;
}

// The framing identifier's text as stored: "ID", else "morvia_ID"; false without either.
bool identifierText(Crafted& timber, String& value) {
    return readText(timber, "ID", value) || readText(timber, "morvia_ID", value);
}

// An older curved timber kept its radius offset as "zOffset" without a position: the offset's turn by
// the timber's incline, swivel and plan angle moves its position. The offset itself stays, being also
// the curve's radius offset.
void raiseOldCurve(Crafted& timber) {
    String id, vertical, horizontal;
    if (!identifierText(timber, id) || id != "CURV")
        return;
    double previous = 0.0, z = 0.0, incline = 0.0, swivel = 0.0;
    // Both anchors must be readable and empty, and prevLength must differ from zero by more than
    // 0.00001; otherwise the timber stays where it is.
    if (!readText(timber, "vAnchor", vertical) || !readText(timber, "hAnchor", horizontal) || !vertical.isEmpty() ||
        !horizontal.isEmpty() || !readLength(timber, "prevLength", previous) || std::fabs(previous) <= kTiny)
        return;
    if (!readLength(timber, "zOffset", z) || !read<AngleParameter>(timber, "incline", incline) ||
        !read<AngleParameter>(timber, "swivel", swivel))
        return;
    const double a = timber.getAngle();
    const double k = timber.isMirrored() ? 1.0 : -1.0;
    // The offset is split into h along the timber's plan direction, d square to it and v upward.
    // With z 0.2 and no incline or swivel, h and d are 0 and v is 0.2, so the timber only rises;
    // with an incline of 90 degrees instead, h is 0.2 and it moves along its plan angle.
    const double h = z * std::sin(incline) * std::cos(swivel);
    const double d = k * z * std::sin(swivel);
    const double v = z * std::cos(incline) * std::cos(swivel);
    const CadPoint at = timber.getPosition();
    timber.setPosition(CadPoint(at.getX() + h * std::cos(a) - d * std::sin(a),
                                at.getY() + h * std::sin(a) + d * std::cos(a), at.getZ() + v));
}

} // namespace

bool IsRepairable::accept(const Element& element) const {
    return dynamic_cast<const Crafted*>(&element) || stringParameter(element, "ID") ||
           stringParameter(element, "morvia_ID");
}

bool Repairer::repairExtrusion(Crafted& timber) const {
    Object& object = *timber.asObject();
    auto* source = dynamic_cast<ParametricSource*>(object.getSource());
    if (!source) {
        auto knows = [this](const ComponentLink& link) { return library && library->getSource(link) != nullptr; };
        ComponentLink link;
        String name;
        // The standard part's link wins if the library knows it, and name then stays empty.
        // Failing that, the part name is looked up, and an unknown name ends the repair. With no
        // name either, the link is reset so that the unknown standard link isn't written to the
        // object.
        if (!timber.getStandardPart(link) || !knows(link)) {
            if (timber.getPartName(name) && !name.isEmpty()) {
                link = ComponentLink(name, 4, library);
                if (!knows(link))
                    return false;
            } else {
                link = ComponentLink();
            }
        }
        // An empty link (no part named) leaves the element's own link as it is.
        if (!name.isEmpty() || link.index != 0)
            object.setComponent(link, true, true);
        source = dynamic_cast<ParametricSource*>(object.getSource());
    }
    if (source) {
        // A part that is found decides the section: the sizes the timber held are overwritten
        // without being compared.
        timber.setProfWide(source->getB());
        timber.setProfDeep(source->getZzyzx());
        return true;
    }
    double width = 0.0, depth = 0.0, length = 0.0;
    // Without a parametric source the timber's own sizes are read; NaN and infinity count as
    // unreadable.
    const bool readable = timber.getProfWide(width) && timber.getProfDeep(depth) && timber.getLength(length) &&
                          std::isfinite(width) && std::isfinite(depth) && std::isfinite(length);
    if (readable)
        return true;
    if (auto* own = dynamic_cast<ParametricSource*>(object.getSource())) {
        for (const char* name : {"profWide", "profDeep", "length"})
            if (Parameter* parameter = own->findParameter(String(name)))
                if (std::unique_ptr<Setting> setting{parameter->makeSetting(0, 0)})
                    timber.setValue(String(name), *setting, 0, 0);
        timber.sizeChanged();
    }
    return true;
}

void Repairer::repairTimber(Crafted& timber) const {
    if (progress)
        progress->step();
    // An extrusion whose named part is unknown is left before anything in it is changed; its
    // progress step is already counted, so the total still adds up.
    if (dynamic_cast<Extrusion*>(&timber) && !repairExtrusion(timber))
        return;
    // The move comes first, so that calculations and spots start from the final position.
    raiseOldCurve(timber);
    timber.requestCalculations();
    Drawing* drawing = timber.getLink().getDrawing();
    if (!drawing)
        return;
    timber.updateSpots(true);
    timber.storeID();
    String id;
    // A timber whose ID can't be read, or reads BLOB or BOLB, keeps its variation.
    if (timber.getVariation() != kTimberVariation && timber.getID(id) && id != "BLOB" && id != "BOLB")
        timber.setVariation(kTimberVariation);
    drawing->storeElement(*timber.asElement(), false, true);
}

UpdateSpotsTransaction::UpdateSpotsTransaction(TimberSelection& timbers, Drawing& drawing)
    : Transaction(text(kUndoNames, 5)), timbers(timbers), drawing(drawing) {}

std::int32_t UpdateSpotsTransaction::run() {
    {
        const std::shared_ptr<ProgressWindow> progress = ProgressWindow::create(text(kProgressTexts, 38), 1);
        if (progress && progress->ownsWindow())
            progress->setPhase(text(kProgressTexts, 39), int(timbers.size()));
        const Repairer repair(progress, drawing.getLibrary());
        // The members are moved into a temporary that lives until the loop ends, so the caller's
        // selection is empty from here on.
        for (auto& timber : std::exchange(timbers.members(), {}))
            repair(*timber);
    }
    Element::memoSuppressed = true;
    drawing.rebuildDatabase();
    return 0;
}

bool UpdateSpotsTool::handleEvent(Event& event) {
    Host& host = Host::instance();
    if (auto* published = dynamic_cast<TimberSelection*>(&event)) {
        if (Drawing* drawing = host.getCurrentDrawing()) {
            const Repairer repair(nullptr, drawing->getLibrary());
            for (std::size_t i = 0; i < published->size(); ++i)
                repair(*published->at(i));
        }
        return true;
    }
    Drawing* drawing = host.getCurrentDrawing();
    if (!drawing)
        return true;
    {
        const GroupSuspension groups;
        // The selected repairable objects, else every one of the drawing after the user agrees.
        ElementSelection<Object> objects;
        // Zero accepted objects, whether nothing is selected or nothing selected is repairable,
        // switches to the whole drawing.
        const bool allElements =
            objects.offerAll(*drawing, IsRepairable(19, element_id(Object::TypeCode), true, false, false)) == 0;
        if (allElements)
            objects.offerAll(*drawing, IsRepairable(19, element_id(Object::TypeCode), false, false, false));
        TimberSelection timbers;
        collectTimbers(*drawing, objects.members(), timbers, false);
        // Asked only after collecting, so a drawing without timbers raises no question; a
        // selection is repaired without asking.
        if (!timbers.empty() && (!allElements || ConfirmAlert().ask(text(kQuestions, 11)) == 1)) {
            drawing->clearSelection();
            UpdateSpotsTransaction transaction(timbers, *drawing);
            host.runTransaction(transaction);
        }
    }
    // Done also after a refusal, once the group suspension has ended.
    if (Project* project = drawing->getProject())
        project->activateDatabase(drawing);
    return true;
}

} // namespace halvenk
