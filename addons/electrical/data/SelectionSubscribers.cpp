/*
 * Reacts to each change of the host's selection. The selection manager first removes components
 * that are hidden while plates are displayed, then selects the links waiting in the add-on's
 * preferences. The plate selector owns the palette, opens it on its own event and refreshes it on
 * selection changes. The handlers return false, so other listeners still get the event.
 */
#include "data/SelectionSubscribers.h"

#include "ElectricalEvents.h"
#include "data/ElectricalPrefs.h"
#include "data/PartParameters.h"
#include "data/PlateFollowUp.h"
#include "data/PlatePalette.h"

#include "Src/Environment/Host.h"
#include "elements/ComponentElem.h"
#include "elements/Object.h"
#include "model/Drawing.h"
#include "model/Project.h"

#include <memory>

namespace electrical {

bool SelectionManager::handleSelection(kestrova::SelectionEvent&) {
    using namespace kestrova;
    Host& host = Host::instance();
    Drawing* drawing = host.getCurrentDrawing();
    if (!drawing)
        return false;
    if (queryPlateView() != 0)
        if (const ElementLinkList* selected = drawing->getSelection()) {
            // Components shown as part of their plate stay out of the selection.
            ElementLinkList onPlates;
            bool grouped = false;
            // The loop runs over a copy, apart from the drawing's own selection list.
            const ElementLinkList links(*selected);
            for (const ElementLink* link : links) {
                if (!link || link->getTypeID().toCode() != Object::TypeCode)
                    continue;
                std::unique_ptr<Element> element(drawing->getElement(*link));
                auto* part = dynamic_cast<ComponentElem*>(element.get());
                // Elements that came in through a hotlink are left selected.
                if (!part || !element->getHotlinkGuid().isNull())
                    continue;
                const auto shown = booleanValue(part->getParameters(), "showInPlatesMVO");
                // Only a parameter that exists and is false marks a component for deselection; an
                // object without it is left alone.
                if (!shown || *shown)
                    continue;
                onPlates.push_back(new ElementLink(*link));
                // One grouped element is enough to set this for the whole batch.
                grouped = grouped || !element->getGroupGuid().isNull();
            }
            if (!onPlates.empty()) {
                // Switched on for the deselection and left on.
                if (grouped)
                    host.setGroupsEnabled(false);
                drawing->deselect(onPlates);
            }
        }
    if (ElectricalPrefs* prefs = findElectricalPrefs(); prefs && !prefs->links.empty()) {
        drawing->select(prefs->links);
        // Cleared once selected, so the next notification does not select the same links again.
        prefs->clear();
    }
    return false;
}

// Constructor and destructor are defined here because the header only declares the palette class,
// and unique_ptr needs the complete type to delete it.
PlateSelector::PlateSelector() = default;

PlateSelector::~PlateSelector() = default;

LinkComponentPalette& PlateSelector::palette() {
    if (!palette_)
        palette_ = std::make_unique<LinkComponentPalette>();
    return *palette_;
}

void PlateSelector::getEventTypes(kestrova::EventTypeList& types) {
    types.emplace_back(kCategory, kind::PlateSelector);
    // The base class adds its own event types; without them the selection notifications would not
    // be asked for.
    SelectionSubscriber::getEventTypes(types);
}

bool PlateSelector::handleEvent(kestrova::Event& event) {
    if (event.type == kestrova::EventType(kCategory, kind::PlateSelector)) {
        palette().open();
        return false;
    }
    return SelectionSubscriber::handleEvent(event);
}

bool PlateSelector::handleSelection(kestrova::SelectionEvent&) {
    LinkComponentPalette& shown = palette();
    if (shown.isVisible()) {
        // refreshPlateList returns before its own clearing when there is no drawing, so the rows
        // are dropped here first and a later double click finds no outdated part.
        shown.rowMap().clear();
        refreshPlateList(shown);
    }
    return false;
}

} // namespace electrical
