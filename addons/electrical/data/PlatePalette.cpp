/*
 * Fills the list by comparing the selection's part names with the names in each candidate's slots,
 * and turns a chosen row back into the part to build a plate from. Row number, stored user data
 * and key in rows_ are one and the same value, which is how a double click finds its part.
 * refreshPlateList renews all three together; createPlate looks the key up, initialises the plate
 * from the selection and hands it to the transaction. The controls exist only from onOpen on, so
 * the functions that use them test for null first.
 */
#include "data/PlatePalette.h"

#include "data/ElectricalComponent.h"
#include "data/PartParameters.h"
#include "data/PlateMatching.h"

#include "Src/Environment/GroupSuspension.h"
#include "Src/Environment/Host.h"
#include "elements/ParameterHandle.h"
#include "interface/Image.h"
#include "interface/InterfaceEvent.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "model/Drawing.h"
#include "model/ElementLinkList.h"
#include "model/Views.h"

#include <memory>
#include <vector>

using namespace kestrova;

namespace electrical {

namespace {

constexpr std::int16_t kMessages = 32521;
constexpr std::int16_t kUndoNames = 32526;
constexpr std::int16_t kCreateUndoItem = 4;

namespace message {
constexpr int NoPlate = 1;
constexpr int Listed = 2;
constexpr int NoSelection = 3;
constexpr int AlreadyPlated = 4;
} // namespace message

// Does nothing while the palette has no message line yet.
void showMessage(LinkComponentPalette& palette, int item) {
    if (StaticText* line = palette.getMessage())
        line->setItemText(Host::instance().getResourceString(kMessages, item));
}

// The part of the name, also tried as its file name.
std::int32_t findPart(Library& library, const String& name) {
    // Index 0 means not found, and only then is the name tried again with its file extension.
    std::int32_t type = 0;
    if (const std::int32_t index = library.findByName(name, type))
        return index;
    return library.findByName(name + String(".gsm"), type);
}

} // namespace

LinkComponentPalette::LinkComponentPalette() : Dialog(ResourceId, false) {
    setPaletteGuid(Guid(String(PaletteGuid)));
}

LinkComponentPalette::~LinkComponentPalette() {
    rows_.clear();
}

void LinkComponentPalette::onOpen() {
    setMinSize(ScreenPoint(220, 140), 0);
    list_ = new ListViewControl(ControlLink(ListItem, this));
    message_ = new StaticText(ControlLink(MessageItem, this));
    subscribe(&resizeDialog_);
    subscribe(&selectPlate_);
}

void LinkComponentPalette::onOpened() {
    rows_.clear();
    refreshPlateList(*this);
}

void LinkComponentPalette::resizeItems(std::int16_t dx, std::int16_t dy) {
    if (list_)
        list_->grow(ScreenPoint(dx, dy));
    if (message_)
        message_->moveAndGrow(ScreenPoint(dx, 0), ScreenPoint(0, dy));
}

bool LinkComponentPalette::ResizeDialog::handleResize(ResizeEvent& event) {
    auto* palette = dynamic_cast<LinkComponentPalette*>(event.getPanel());
    // Only code 1 with a real change in size is taken; other resize events are left to other
    // handlers.
    if (!palette || event.code != 1 || (event.horizontalChange == 0 && event.verticalChange == 0))
        return false;
    palette->resizeItems(event.horizontalChange, event.verticalChange);
    return true;
}

bool LinkComponentPalette::SelectPlate::handleAction(ActionEvent& event) {
    auto* palette = dynamic_cast<LinkComponentPalette*>(event.getPanel());
    if (!palette || event.subKind != 5 || !palette->getList())
        return false;
    ListViewControl& list = *palette->getList();
    // The row's user data, not the row number itself, is the key that createPlate looks up.
    return palette->createPlate(list.getUserData(std::int16_t(list.getSelected(0))));
}

bool LinkComponentPalette::createPlate(std::uint64_t key) {
    // The key is checked against the row limit before it is narrowed to 16 bits; 65537 would
    // otherwise wrap to 1 and pick the plate of row 1.
    const auto entry = key <= std::uint64_t(ListViewControl::MaxRows) ? rows_.find(std::int16_t(key)) : rows_.end();
    if (entry == rows_.end())
        return false;
    Host& host = Host::instance();
    Library* library = host.getLibrary();
    Plan* plan = host.getPlan();
    Storey* storey = plan ? plan->getCurrentStorey() : nullptr;
    if (!library || !storey)
        return false;
    std::unique_ptr<ComponentSource> source(library->getSource(entry->second));
    // Only an object part can become a plate, so any other source ends here before anything is
    // written.
    if (!dynamic_cast<ObjectSource*>(source.get()))
        return false;
    std::unique_ptr<ElectricalPlate> plate(makePlate(*source));
    plate->setStorey(*storey, true);
    if (Drawing* drawing = host.getCurrentDrawing()) {
        if (const ElementLinkList* selection = drawing->getSelection()) {
            // The links are copied, so the initialisation works on a fixed list even if the
            // selection changes meanwhile. With nothing selected the plate is stored without being
            // initialised.
            const ElementLinkList links(*selection);
            if (!links.empty())
                initialisePlate(*plate, links);
        }
        // The transaction holds references to the plate and the drawing, so both must outlive
        // runTransaction.
        PlateCreationTransaction creation(*plate, *drawing);
        host.runTransaction(creation);
    }
    return true;
}

int refreshPlateList(LinkComponentPalette& palette) {
    Host& host = Host::instance();
    Drawing* drawing = host.getCurrentDrawing();
    ListViewControl* list = palette.getList();
    if (!drawing || !list)
        return 0;
    // List and row map are emptied together before any later exit, so no row can point to a part
    // of the previous selection.
    list->resize(0, 1);
    auto& rows = palette.rowMap();
    rows.clear();
    std::int16_t r = 0;

    const ElementLinkList* selected = drawing->getSelection();
    if (!selected || selected->empty()) {
        showMessage(palette, message::NoSelection);
        return 1;
    }
    const ElementLinkList selection(*selected);
    std::vector<String> names;
    for (const ElementLink* link : selection) {
        std::unique_ptr<Element> element(link ? drawing->getElement(*link) : nullptr);
        // Elements that are no components add no name here but still count in c below. Two
        // components and a wall give c = 3 with two names, so a plate with three slots has one
        // name too many and does not match.
        if (auto* component = dynamic_cast<ElectricalComponent*>(element.get()))
            names.push_back(component->getPartName());
    }
    const String signature = selectionSignature(names);
    if (hasPlatedComponent(*drawing, selection)) {
        showMessage(palette, message::AlreadyPlated);
        return 1;
    }
    const auto c = std::int64_t(selection.size());
    Library* library = host.getLibrary();
    if (c == 0 || !library)
        return 0;

    const std::int32_t named = findPart(*library, String(kPlatePartName));
    if (!named)
        return 0;
    std::unique_ptr<ComponentSource> plate(library->getSource(ComponentLink(named, 0, library)));
    if (!plate)
        return 0;
    std::int32_t type = 0;
    // The named plate serves only to reach its parent family; the candidates are all the subtypes
    // of that family.
    const std::int32_t family = library->findByGuid(plate->getParentFamilyGuid(), type);
    if (!family)
        return 0;
    Library::LinkVector candidates;
    library->collectSubtypes(ComponentLink(family, type, library), candidates);
    // A candidate is tested on its parameters alone; only a match is read as a source, of its stored
    // type: the plates' family is an object family of the add-on's, outside the host's built-in ones.
    static const ParameterName slotCount("nComponents"), slotNames("componentName");
    const std::vector<const ParameterName*> tested{&slotCount, &slotNames};
    ParameterList parameters;
    for (const ComponentLink* link : candidates) {
        if (!link)
            continue;
        std::int32_t count = 0;
        double a = 0, b = 0;
        char** handle = Library::getParameters(library, *link, count, a, b);
        if (!handle)
            continue;
        const bool read = parameters.readFromHandle(handle, tested);
        // The handle is freed as soon as the parameters are read, before the result is tested, so
        // a failed read does not leak it.
        freeParameterHandle(&handle);
        if (!read)
            continue;
        const auto slots = integerValue(parameters, "nComponents");
        // The slot count is compared first, which spares building a signature for parts that
        // cannot match.
        if (!slots || *slots != c || plateSignature(parameters) != signature)
            continue;
        std::unique_ptr<ComponentSource> source(library->getStoredSource(*link));
        auto* object = dynamic_cast<ObjectSource*>(source.get());
        if (!object)
            continue;
        const std::unique_ptr<Image> preview(object->getPreviewImage());
        // A match without a preview image is left out of the list and does not use up a row
        // number.
        if (!preview)
            continue;
        // If the list takes no more rows, the search stops and the rows made so far stay usable.
        if (!list->appendRows(1))
            break;
        list->setText(object->getLibPartName(), r);
        list->setImage(*preview, r);
        // The user data and the map key must both be r, and r advances only once the row is
        // complete; createPlate depends on this.
        list->setUserData(std::uint64_t(r), r);
        rows.emplace(r, *link);
        ++r;
    }
    showMessage(palette, r > 0 ? message::Listed : message::NoPlate);
    return 1;
}

PlateCreationTransaction::PlateCreationTransaction(ElectricalPlate& plate, Drawing& drawing)
    : Transaction(Host::instance().getResourceString(kUndoNames, kCreateUndoItem)), plate(plate), drawing(drawing) {}

std::int32_t PlateCreationTransaction::run() {
    // The plate is made editable before it is stored, and the group suspension lasts until run
    // returns, so it covers the store.
    editManager.makeEditable(plate, true, true, true);
    GroupSuspension groups;
    drawing.storeElement(plate, false, true);
    return 0;
}

} // namespace electrical
