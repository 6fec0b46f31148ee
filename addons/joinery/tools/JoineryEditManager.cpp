#include "tools/JoineryEditManager.h"

#include "Src/Environment/Host.h"
#include "elements/DatabaseEvent.h"
#include "elements/Ruzevuv.h"
#include "model/Drawing.h"
#include "model/Transformation.h"
#include "presets/settings/NumberSettings.h"

#include <memory>

namespace joinery {

using namespace kestrova;

namespace {

// The element notifications of a new, a changed and an edited element, and the host's codes 12 and 15,
// which are taken as changes.
bool isWatched(std::int32_t code) {
    return code == 1 || code == 3 || code == 4 || code == 12 || code == 15;
}

// Edits that move the element as a whole leave its shape as it was.
bool movesOnly(std::uint32_t editType) {
    return editType == Transformation::Drag || editType == Transformation::Elevation ||
           editType == Transformation::Mirror || editType == Transformation::Rotate;
}

} // namespace

JoineryEditManager::JoineryEditManager(std::int16_t elementType)
    : DatabaseSubscriber(ElementLink(element_id(std::uint8_t(elementType)), 0), true), elementType(elementType) {}

bool JoineryEditManager::handleElementEvent(DatabaseEvent& event) {
    const std::int32_t code = event.getCode();
    if (!isWatched(code))
        return false;
    if (code == 4)
        if (const auto* edit = dynamic_cast<ElementEditEvent*>(&event)) {
            const std::unique_ptr<Transformation> transformation(edit->getTransformation());
            if (transformation && movesOnly(transformation->getType()))
                return false;
        }
    Drawing* drawing = Host::instance().getCurrentDrawing();
    if (!drawing)
        return false;
    std::unique_ptr<Element> element(drawing->getElement(event.getElement()));
    auto* joinery = dynamic_cast<Ruzevuv*>(element.get());
    if (!joinery)
        return false;
    const String updateAll("updateAll");
    if (!joinery->findParameter(updateAll))
        return false;
    joinery->setValue(Int32Setting(1), updateAll, 0, 0);
    if (code == 1)
        joinery->setObserved(true);
    drawing->storeElement(*joinery, false, true);
    drawing->runParameterScript(joinery->getLink());
    return false;
}

} // namespace joinery
