/*
 * Goes through the current layout's selection and passes the first schedule in it to the template
 * preferences, which do the storing.
 */
#include "exchange/DefaultScheduleTool.h"

#include "data/SchedulePrefs.h"
#include "exchange/Schedule.h"
#include "exchange/ScheduleDialogs.h"

#include "Src/Environment/Host.h"
#include "model/Views.h"

#include <memory>

using namespace kestrova;

namespace keynotes {

bool DefaultScheduleTool::handleEvent(Event&) {
    auto* layout = dynamic_cast<Layout*>(Host::instance().getCurrentDrawing());
    const ElementLinkList* selection = layout ? layout->getSelection() : nullptr;
    TemplatePrefs* templates = findTemplatePrefs();
    // The selection is tested first: when it is not null there is a layout, so isMasterLayout has
    // an object to work on.
    if (!selection || !templates || layout->isMasterLayout())
        return true;
    for (const ElementLink* link : *selection) {
        // The element is owned here for one pass; the schedule pointer merely borrows it.
        std::unique_ptr<Element> element(link ? layout->getElement(*link) : nullptr);
        if (auto* schedule = dynamic_cast<Schedule*>(element.get())) {
            templates->setMasterTemplate(*layout, *schedule);
            break;
        }
    }
    return true;
}

} // namespace keynotes
