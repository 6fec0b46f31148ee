/*
 * Opens a dialog that draws the selected roof coverings, lets the user pick their sides, and sets
 * edge details per side or a configuration per covering. Each covering shown has an entry in
 * rendered, and its sides go into one shared primitive set; a SideKey holds the index in rendered
 * and the side number, which leads from a hit on screen back to the covering. Handlers change the
 * selection, the view or the rendered coverings, and changes to selection or coverings end in
 * updateMenus, which refills both pop-ups and redraws. Accepting the dialog runs the transaction
 * that stores the coverings in the plan.
 */
#include "tools/RoofEdgeEditing.h"

#include "tools/CommandTools.h"

#include "Src/Environment/Host.h"
#include "elements/Shelter.h"
#include "geometry/CadPolygon.h"
#include "geometry/Tolerance.h"
#include "interface/CheckboxControl.h"
#include "interface/Image.h"
#include "interface/InterfaceEvent.h"
#include "interface/ItemReceiver.h"
#include "interface/RenderControl.h"
#include "libraryparts/PrimitiveText.h"
#include "libraryparts/RenderContext.h"
#include "model/EditManager.h"
#include "model/ElementLinkList.h"
#include "model/Views.h"
#include "shipping/TextStyle.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace coverings {

using namespace kestrova;

namespace {

constexpr std::int16_t kDetailTexts = 32531, kConfigurationTexts = 32532, kEditorTexts = 32521, kUndoNames = 32526;
constexpr std::int16_t kFitIcon = 32659, kWandIcon = 32660;
// The host's partial-state mark of a pop-up item, and the text style of a partly allowed detail.
constexpr int kPartialIcon = -9;
const TextStyle kPartialStyle(2, 4.2333333333336);
constexpr std::int32_t kWandAction = 1, kFitAction = 2;

const Colour kWhite(std::uint16_t(65535), std::uint16_t(65535), std::uint16_t(65535), std::uint16_t(65535));
const Colour kBlack(std::uint16_t(0), std::uint16_t(0), std::uint16_t(0), std::uint16_t(65535));
const Colour kRed(std::uint16_t(65535), std::uint16_t(0), std::uint16_t(0), std::uint16_t(65535));

String text(std::int16_t list, int item) {
    return Host::instance().getResourceString(list, item);
}

// The inverse conversion is in pickSides, so the two must stay in step: covering 2, side 3 becomes
// id 2, subIndex 3, and back.
PrimitiveSet::Key primitiveKey(const SideKey& key) {
    return PrimitiveSet::Key{std::uint32_t(key.covering), std::uint16_t(key.side)};
}

// How far a label's text is moved back along its direction so that it stands centred on its side.
double labelShift(const EdgeLabel& label) {
    using namespace edgetype;
    // The sum is in screen units, since paint divides it by the scale. A ridge with a gutter gives
    // 17 + 18 = 35, which at scale 2 is 17.5 model units; a type not listed adds 0 and leaves only
    // the detail's share.
    const double u = label.type == Ridge || label.type == Valley  ? 17.0
                     : label.type == Hip                          ? 12.0
                     : label.type == Gable || label.type == Eaves ? 15.0
                                                                  : 0.0;
    const double v = label.detail == edgedetail::Gutter ? 18.0 : label.detail == edgedetail::Junction ? 20.0 : 15.0;
    return u + v;
}

} // namespace

// ---- the command ----

bool RoofEdgeEditor::handleEvent(Event&) {
    Host& host = Host::instance();
    Drawing* current = host.getCurrentDrawing();
    if (!current)
        return true;
    RoofCoveringSelection selection;
    // Only selected objects of the current drawing are offered; the selection takes those that are
    // roof coverings.
    selection.offerAll(*current, Drawing::Filter(element_id(Object::TypeCode), true, false, false));
    if (selection.size() == 0)
        return true;
    {
        // The inner block destroys the dialog before the drawing is switched back.
        RoofEdgeEditingDialog dialog(selection);
        dialog.open();
    }
    // showCoverings activates the floor plan, so the user's drawing is brought back here.
    host.activateDrawing(current);
    return true;
}

// ---- the pop-ups ----

EdgeDetailMenu::EdgeDetailMenu(const ControlLink& link, RoofEdgeEditingDialog& dialog)
    : PopupMenu(link, 0), dialog(dialog) {}

void EdgeDetailMenu::update() {
    deleteItems(0, getCount());
    const std::vector<SideKey>& keys = dialog.getSelectedSides();
    const std::size_t n = keys.size();
    // Both arrays are indexed by the detail value: how many selected sides have it, and how many
    // may have it.
    std::size_t current[6] = {}, allowed[6] = {};
    for (const SideKey& key : keys) {
        const CoveringSide* side = dialog.findSide(key);
        // A key that leads to no side counts as detail None on an unclassified side, so the
        // current counts still add up to n.
        ++current[side ? side->detail : edgedetail::None];
        for (const EdgeDetail d : allowedDetails(side ? side->type : edgetype::Unclassified))
            ++allowed[d];
    }
    enable(n > 0);
    std::size_t distinct = 0;
    int only = 0;
    for (int d = edgedetail::None; d <= edgedetail::Junction; ++d) {
        appendItem(text(kDetailTexts, d));
        // Items are appended in the order of the detail values, so an item's index is its detail
        // minus 1; publish relies on this when it adds 1 back.
        const std::int16_t index = std::int16_t(d - 1);
        // With three sides selected, a detail allowed for all three looks normal, one allowed for
        // one or two gets the partial style, and one allowed for none is disabled.
        if (allowed[d] == 0) {
            enable(false, index);
        } else {
            if (allowed[d] < n)
                setTextStyle(kPartialStyle, index);
            // The mark means that some of the selected sides have this detail, but not all of
            // them.
            if (current[d] > 0 && current[d] < n)
                setImage(Image(kPartialIcon), index);
        }
        if (current[d] > 0) {
            ++distinct;
            only = d;
        }
    }
    // With no side selected the first item is chosen, and with one common detail that detail. Two
    // gutters and a junction make distinct 2, so an extra item standing for the mixed state is
    // appended and chosen.
    if (distinct < 2) {
        select(true, std::int16_t(distinct == 0 ? 0 : only - 1));
    } else {
        appendItem(text(kEditorTexts, 4));
        select(true, std::int16_t(getCount() - 1));
    }
}

// The base class handles the event first and the chosen item is read afterwards. The detail goes
// to each selected side, and updateMenus then refills this menu, which drops the mixed item once
// the sides agree.
bool EdgeDetailMenu::publish(Event& event) {
    const bool answer = PopupMenu::publish(event);
    if (dynamic_cast<ItemEvent*>(&event)) {
        const auto detail = EdgeDetail(getSelected() + 1);
        for (const SideKey& key : dialog.getSelectedSides())
            if (RenderedCovering* covering = dialog.findCovering(key))
                covering->setDetail(key, detail);
        dialog.updateMenus();
    }
    return answer;
}

ConfigurationMenu::ConfigurationMenu(const ControlLink& link, RoofEdgeEditingDialog& dialog)
    : PopupMenu(link, 0), dialog(dialog) {}

void ConfigurationMenu::update() {
    mixedIndex = -1;
    deleteItems(0, getCount());
    shown.clear();
    const std::vector<SideKey>& keys = dialog.getSelectedSides();
    // Counted per selected side, not per covering: three sides of one covering add 3 to its
    // configuration. This makes the counts comparable with keys.size() below.
    std::size_t counts[6] = {};
    for (const SideKey& key : keys)
        if (const RenderedCovering* covering = dialog.findCovering(key))
            ++counts[covering->getConfiguration()];
    // shown runs parallel to the menu items, so an item index is also an index into it. Custom is
    // offered only while a selected side belongs to a covering that already has it.
    shown = {roofconfig::HipGable, roofconfig::Monopitch, roofconfig::Parapet};
    if (counts[roofconfig::Custom] > 0)
        shown.push_back(roofconfig::Custom);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        appendItem(text(kConfigurationTexts, shown[i] + 1));
        if (counts[shown[i]] > 0 && counts[shown[i]] < keys.size())
            setImage(Image(kPartialIcon), std::int16_t(i));
    }
    const auto distinct = std::count_if(std::begin(counts), std::end(counts), [](std::size_t c) { return c > 0; });
    if (distinct < 2) {
        std::int16_t index = 0;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (counts[shown[i]] > 0)
                index = std::int16_t(i);
        select(true, index);
    } else {
        // The mixed item has no entry in shown; its index is kept so that selectedConfiguration
        // can tell it from a real choice.
        appendItem(text(kEditorTexts, 5));
        mixedIndex = std::int16_t(getCount() - 1);
        select(true, mixedIndex);
    }
}

// Returns -1 when the menu stands on the mixed item or on none, which the apply button reads as
// "no configuration chosen".
std::int32_t ConfigurationMenu::selectedConfiguration() const {
    const std::int16_t index = std::int16_t(getSelected());
    if (index == mixedIndex || index < 0 || std::size_t(index) >= shown.size())
        return -1;
    return shown[std::size_t(index)];
}

// ---- the transaction ----

EdgeEditTransaction::EdgeEditTransaction(const String& undoName, RoofCoveringSelection& selection)
    : Transaction(undoName), selection(selection) {}

// Also fetches the plan that run works on, so run must not be called unless this returned true.
bool EdgeEditTransaction::canRun() {
    plan = Host::instance().getPlan();
    return plan && selection.size() > 0;
}

std::int32_t EdgeEditTransaction::run() {
    for (std::size_t i = 0; i < selection.size(); ++i) {
        RoofCovering& covering = *selection.at(i);
        // A covering that cannot be made editable is passed over, and the others are still stored.
        if (!getEditManager().makeEditable(covering, true, true, false))
            continue;
        plan->storeElement(covering, false, true);
        // The script runs after storing, so that it works on the element with its new values.
        plan->runParameterScript(covering.getLink());
    }
    return 0;
}

// ---- the dialog ----

RoofEdgeEditingDialog::RoofEdgeEditingDialog(RoofCoveringSelection& selection)
    : Dialog(ResourceId, true), selection(selection), sides(false) {}

RoofEdgeEditingDialog::~RoofEdgeEditingDialog() = default;

// Gives null when the event's panel is not this dialog; each handler tests for that before it
// touches any state.
RoofEdgeEditingDialog* RoofEdgeEditingDialog::dialogOf(const InterfaceEvent& event) {
    return dynamic_cast<RoofEdgeEditingDialog*>(event.getPanel());
}

// Gives null for a negative or too large covering index, so callers can pass any key and test the
// result.
RenderedCovering* RoofEdgeEditingDialog::findCovering(const SideKey& key) const {
    return key.covering >= 0 && std::size_t(key.covering) < rendered.size() ? rendered[std::size_t(key.covering)].get()
                                                                            : nullptr;
}

const CoveringSide* RoofEdgeEditingDialog::findSide(const SideKey& key) const {
    const RenderedCovering* covering = findCovering(key);
    if (!covering || key.side < 0 || std::size_t(key.side) >= covering->getSides().size())
        return nullptr;
    return &covering->getSides()[std::size_t(key.side)];
}

void RoofEdgeEditingDialog::onOpen() {
    selected.clear();
    wandMode = false;
    panning = false;
    okButton = new Button(ControlLink(1, this));
    cancelButton = new Button(ControlLink(2, this));
    drawingArea = new RenderControl(ControlLink(3, this));
    fitIcon = new RadioControl(ControlLink(4, this), 2, 2);
    // Each icon is a radio control of two items, the icon itself and a partner; checking one
    // releases the other.
    fitIcon->bindItem(5, 1);
    wandIcon = new RadioControl(ControlLink(6, this), 2, 1);
    wandIcon->bindItem(7, 1);
    detailText = new StaticText(ControlLink(8, this));
    detailMenu = new EdgeDetailMenu(ControlLink(9, this), *this);
    roofTypeText = new StaticText(ControlLink(10, this));
    configurationMenu = new ConfigurationMenu(ControlLink(11, this), *this);
    applyButton = new Button(ControlLink(12, this));

    drawingArea->subscribe(&paintHandler);
    subscribe(&resizeHandler);
    drawingArea->subscribe(&clickHandler);
    drawingArea->subscribe(&moveHandler);
    drawingArea->subscribe(&zoomHandler);
    fitIcon->subscribe(&fitHandler);
    // Both: a drop event of the drawing area reaches the handler through the area and the dialog.
    drawingArea->subscribe(&dragHandler);
    subscribe(&dragHandler);
    wandIcon->subscribe(&wandHandler);
    applyButton->subscribe(&applyHandler);
    subscribe(&hotkeyHandler);
}

void RoofEdgeEditingDialog::onOpened() {
    fitIcon->setImage(Image(kFitIcon), 0);
    wandIcon->setImage(Image(kWandIcon), 0);
    // Each icon is released by checking its partner, which is never shown.
    fitIcon->show(false, 1);
    wandIcon->show(false, 1);
    wandIcon->check(true, 1);
    fitIcon->check(true, 1);
    // A registration that returns 0 is ignored by setAction, so that key simply has no action.
    hotkeyHandler.setAction(registerHotKey('w'), kWandAction);
    hotkeyHandler.setAction(registerHotKey('f'), kFitAction);
    drawingArea->setFocus();
    enableDragAndDrop();
    // The order matters: fit measures the primitives that showCoverings adds, and updateMenus
    // redraws with the box that fit sets.
    showCoverings();
    fit();
    updateMenus();
}

void RoofEdgeEditingDialog::showCoverings() {
    Host& host = Host::instance();
    Plan* plan = host.getPlan();
    if (!plan)
        return;
    host.activateDrawing(plan);
    for (std::size_t i = 0; i < selection.size(); ++i) {
        RoofCovering* covering = selection.at(i);
        covering->setDrawing(*plan);
        ElementLinkList related;
        plan->addRelatedElements(covering->getLink(), related);
        // A covering is shown only if it is related to exactly one element and that element is a
        // shelter. Others get no entry in rendered and cannot be picked.
        if (related.size() != 1 || !related[0])
            continue;
        std::unique_ptr<Element> element(plan->getElement(*related[0]));
        auto* roof = dynamic_cast<Shelter*>(element.get());
        if (!roof)
            continue;
        // Ownership leaves the unique_ptr here, so the roof outlives this pass of the loop and can
        // be used by the rendered covering.
        element.release();
        rendered.push_back(std::make_unique<RenderedCovering>(covering, roof));
        // The key is the position in rendered, not in the selection: if the first selected
        // covering was skipped, the second one gets 0.
        rendered.back()->addPrimitives(sides, std::int32_t(rendered.size() - 1));
    }
}

// This is the one place in the dialog that runs the transaction; after a cancel nothing is stored
// in the plan by it.
void RoofEdgeEditingDialog::onAccept(ActionEvent&) {
    EdgeEditTransaction transaction(text(kUndoNames, 7), selection);
    Host::instance().runTransaction(transaction);
}

// Cancel first ends a running mode: the wand, or else a pan. Only in those cases is the event
// answered with a reply; with no mode active it goes on as an ordinary cancel.
void RoofEdgeEditingDialog::onCancel(ActionEvent& event) {
    if (wandMode) {
        setWand(false);
        redrawArea();
    } else if (panning) {
        panning = false;
    } else {
        return;
    }
    event.reply(boost::make_shared<ItemMessage>(0));
}

void RoofEdgeEditingDialog::fit() {
    Cube box = sides.getBounds();
    box.normalise();
    // The margin is 5% of the longer side: a box of 10 by 4 is inflated by 0.5.
    box.inflate(0.05 * std::max(box.getSize(0), box.getSize(1)));
    modelBox = box;
    pan = ScreenPoint();
}

void RoofEdgeEditingDialog::fitAndRedraw() {
    fit();
    redrawArea();
}

void RoofEdgeEditingDialog::redrawArea() {
    if (drawingArea)
        drawingArea->redraw();
}

// Item 0 shows the icon as pressed, item 1 releases it through its hidden partner. Nothing is
// redrawn here; callers do that.
void RoofEdgeEditingDialog::setWand(bool on) {
    wandMode = on;
    if (wandIcon)
        wandIcon->check(true, on ? 0 : 1);
}

// Call this after any change to the selected sides or their coverings, since both menus are
// computed from them.
void RoofEdgeEditingDialog::updateMenus() {
    detailMenu->update();
    configurationMenu->update();
    redrawArea();
}

// For a change of (40, 20) the buttons and icons move by (40, 20), the drawing area grows by as
// much, and the controls moved by down shift by (0, 20), keeping their horizontal place.
void RoofEdgeEditingDialog::layOut(const ScreenPoint& change) {
    const ScreenPoint down(0, change.y);
    for (DialogControl* control : {static_cast<DialogControl*>(okButton), static_cast<DialogControl*>(cancelButton),
                                   static_cast<DialogControl*>(fitIcon), static_cast<DialogControl*>(wandIcon)})
        control->moveBy(change, 0);
    drawingArea->grow(change);
    for (DialogControl* control :
         {static_cast<DialogControl*>(detailText), static_cast<DialogControl*>(roofTypeText),
          static_cast<DialogControl*>(detailMenu), static_cast<DialogControl*>(configurationMenu),
          static_cast<DialogControl*>(applyButton)})
        control->moveBy(down, 0);
}

// Appends to keys what a click at the point would pick; click and drawHover share it, so the
// highlight and the result agree. Nothing is picked during a pan, without a context, or at a scale
// near zero, which would break the division below.
void RoofEdgeEditingDialog::pickSides(const ScreenPoint& point, std::vector<SideKey>& keys) const {
    const std::shared_ptr<RenderContext> context = drawingArea ? drawingArea->getRenderContext() : nullptr;
    if (panning || !context || std::fabs(context->getScale()) <= kTolerance)
        return;
    // Five screen units turned into model units, so the catching distance looks the same at every
    // zoom: at scale 50 it is 0.1.
    const double tolerance = 5.0 / context->getScale();
    const CadPoint m = context->toModel(point);
    std::vector<PrimitiveSet::Key> hits;
    sides.pick(m, tolerance, hits);
    if (!wandMode) {
        for (const PrimitiveSet::Key& hit : hits)
            keys.push_back(SideKey{std::int32_t(hit.id), std::int16_t(hit.subIndex)});
        return;
    }
    // The wand on a side picks the sides of the same type in every covering shown, not just in the
    // one that was hit.
    if (!hits.empty()) {
        std::set<EdgeType> types;
        for (const PrimitiveSet::Key& hit : hits)
            if (const CoveringSide* side = findSide(SideKey{std::int32_t(hit.id), std::int16_t(hit.subIndex)}))
                types.insert(side->type);
        for (const auto& covering : rendered)
            covering->selectSidesOfTypes(types, keys);
        return;
    }
    // The primitives are kept relative to the set's offset, while the faces are tested in model
    // coordinates, so the offset is added back.
    const CadPoint inModel = m + sides.getOffset();
    for (const auto& covering : rendered)
        covering->selectInsideFace(inModel, tolerance, keys);
}

void RoofEdgeEditingDialog::paint(RenderContext& context, const ScreenPoint& size) {
    context.clear();
    context.setRect(ScreenRect(0, 0, size.x, size.y));
    context.fitBox(modelBox);
    ScreenPoint origin = context.getOrigin();
    // fitBox sets the origin for the whole box; the pan is added on top of it, so it has to come
    // after.
    origin += pan;
    context.setOrigin(origin);
    context.fillBackground(kWhite);
    context.setLineWidth(1.0, true);
    const double scale = context.getScale();
    // Coverings and labels are in model coordinates and are drawn with the negated offset, which
    // puts them under the primitives, drawn below with none.
    const CadPoint offset = CadPoint() - sides.getOffset();
    std::vector<EdgeLabel> labels;
    for (const auto& covering : rendered) {
        covering->draw(context, scale, offset);
        covering->collectLabels(labels, modelBox, scale);
    }
    context.setColour(kBlack, true);
    for (const EdgeLabel& label : labels) {
        CadPoint anchor = label.position;
        // The label is first moved sideways from its line by its own offset, then back along its
        // direction by half its estimated extent in model units.
        anchor.movePolar(label.offset, label.angle + kHalfPi);
        if (std::fabs(scale) > kTolerance)
            anchor.movePolar(-labelShift(label) / scale, label.angle);
        context.drawText(PrimitiveText(edgeLabelText(label), anchor, label.angle, 0, AttributeIndex(1)), offset);
    }
    context.setColour(kBlack, true);
    context.setLineWidth(1.0, true);
    // Later drawing covers earlier: plain sides, then the red selection, then the hover.
    sides.draw(context, CadPoint());
    drawSelection(context);
    drawHover(context);
}

void RoofEdgeEditingDialog::drawSelection(RenderContext& context) const {
    if (selected.empty())
        return;
    context.setColour(kRed, true);
    context.setLineWidth(2.0, true);
    for (const SideKey& key : selected)
        if (const Primitive* primitive = sides.find(primitiveKey(key)))
            primitive->draw(context, CadPoint());
}

// Worked out anew at each paint from the mouse position. Sides already selected are left out, so
// they keep their red line.
void RoofEdgeEditingDialog::drawHover(RenderContext& context) const {
    std::vector<SideKey> hovered;
    pickSides(drawingArea->getMousePosition(), hovered);
    if (hovered.empty())
        return;
    context.setColour(kBlack, true);
    context.setLineWidth(3.0, true);
    for (const SideKey& key : hovered)
        if (std::find(selected.begin(), selected.end(), key) == selected.end())
            if (const Primitive* primitive = sides.find(primitiveKey(key)))
                primitive->draw(context, CadPoint());
}

void RoofEdgeEditingDialog::click() {
    panning = false;
    std::vector<SideKey> hits;
    // The hits are taken before setWand(false) below, because pickSides depends on the wand mode.
    pickSides(drawingArea->getMousePosition(), hits);
    const std::uint32_t modifiers = drawingArea->getModifiers();
    // A plain click replaces the selection, so a click on nothing clears it, and it ends the wand
    // mode.
    if (modifiers == 0) {
        selected = hits;
        setWand(false);
    } else if (modifiers == 4) {
        // With this modifier a click toggles single sides, but the wand only adds: a second wand
        // click must not remove sides picked before. Any other modifier leaves the selection as it
        // is.
        for (const SideKey& hit : hits) {
            const auto at = std::find(selected.begin(), selected.end(), hit);
            if (at == selected.end())
                selected.push_back(hit);
            else if (!wandMode)
                selected.erase(at);
        }
    }
    updateMenus();
}

void RoofEdgeEditingDialog::zoom(const WheelEvent& event) {
    const std::shared_ptr<RenderContext> context = drawingArea->getRenderContext();
    if (!context)
        return;
    const ScreenPoint mouse = event.getMousePosition();
    // Read while the context still has the view last painted, including the old pan.
    const CadPoint before = context->toModel(mouse);
    const double y = event.getTrackValues().y;
    const double step = std::fabs(y) <= kTolerance ? 0.0 : (y > 0.0 ? 1.0 : -1.0);
    modelBox.normalise();
    // One step changes the box by a tenth of its longer side: for 100 by 60, a positive y inflates
    // it by -10, which enlarges the drawing, and a negative y by 10.
    modelBox.inflate(-0.1 * std::max(modelBox.getSize(0), modelBox.getSize(1)) * step);
    context->fitBox(modelBox);
    const CadPoint after = context->toModel(mouse);
    const double scale = context->getScale();
    // Keeps the model point under the mouse in place. If the mouse was at x = 10 and is at 12
    // after fitBox, at scale 50 the pan becomes 100. The pan is replaced, not added to, because
    // fitBox has dropped the old one; y is negated since screen y runs downward.
    pan = ScreenPoint(std::int16_t((after.x - before.x) * scale), std::int16_t(-(after.y - before.y) * scale));
    redrawArea();
}

// ---- the handlers ----

bool RoofEdgeEditingDialog::PaintHandler::handlePaintEvent(PaintEvent& event) {
    RoofEdgeEditingDialog* dialog = dialogOf(event);
    if (!dialog || !dialog->drawingArea)
        return false;
    if (const std::shared_ptr<RenderContext> context = dialog->drawingArea->getRenderContext())
        dialog->paint(*context, dialog->drawingArea->getSize());
    return false;
}

bool RoofEdgeEditingDialog::ResizeDialog::handleResize(ResizeEvent& event) {
    RoofEdgeEditingDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    if (event.code == 2) {
        dialog->redraw();
        return false;
    }
    // A resize without any change in size is left unhandled, so the controls are not moved for
    // nothing.
    if (event.code == 1 && (event.horizontalChange != 0 || event.verticalChange != 0)) {
        dialog->layOut(ScreenPoint(event.horizontalChange, event.verticalChange));
        return true;
    }
    return false;
}

bool RoofEdgeEditingDialog::EditorClickHandler::handleAction(ActionEvent& event) {
    RoofEdgeEditingDialog* dialog = dialogOf(event);
    if (!dialog || event.isDoubleClick() || !dialog->drawingArea)
        return false;
    if (dialog->drawingArea->getButtons() != 1 || !dialog->drawingArea->getRenderContext())
        return false;
    dialog->click();
    return true;
}

// Each mouse move repaints the area, because the hover highlight is worked out during painting.
bool RoofEdgeEditingDialog::MouseMoveHandler::handleMoveEvent(MoveEvent& event) {
    if (RoofEdgeEditingDialog* dialog = dialogOf(event))
        dialog->redrawArea();
    return false;
}

bool RoofEdgeEditingDialog::ZoomHandler::handleWheelEvent(WheelEvent& event) {
    RoofEdgeEditingDialog* dialog = dialogOf(event);
    // No zoom during a pan: zoom replaces pan, while the drag still measures from an anchor based
    // on the old value.
    if (dialog && event.getPhase() == 1 && !dialog->panning)
        dialog->zoom(event);
    return true;
}

bool RoofEdgeEditingDialog::ResetZoomHandler::handleItem(ItemEvent& event) {
    RoofEdgeEditingDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    dialog->fitAndRedraw();
    // Fitting is a single action, so the icon is released at once, unlike the wand icon, which
    // stays pressed while its mode lasts.
    dialog->fitIcon->check(true, 1);
    return true;
}

bool RoofEdgeEditingDialog::MagicWandHandler::handleItem(ItemEvent& event) {
    RoofEdgeEditingDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    dialog->setWand(true);
    dialog->redrawArea();
    return true;
}

bool RoofEdgeEditingDialog::DragHandler::onDragStart(DropEvent& event) {
    if (RoofEdgeEditingDialog* dialog = dialogOf(event)) {
        // The anchor is the start position less the current pan, so a new drag continues from the
        // old one. With pan 10 and a start at 100 the anchor is 90; at 130 the pan becomes 40.
        dialog->dragAnchor = event.getDropPosition();
        dialog->dragAnchor -= dialog->pan;
        dialog->panning = true;
    }
    return DropSubscriber::onDragStart(event);
}

bool RoofEdgeEditingDialog::DragHandler::onDragOver(DropEvent& event) {
    RoofEdgeEditingDialog* dialog = dialogOf(event);
    if (!dialog || !dialog->drawingArea)
        return false;
    // The drag's positions are item pixels in every phase.
    ScreenPoint p = event.getDropPosition();
    p -= dialog->dragAnchor;
    dialog->pan = ScreenPoint(p.x, p.y);
    dialog->redrawArea();
    return false;
}

// Picking and zooming work again from here on.
bool RoofEdgeEditingDialog::DragHandler::onDragEnd(DropEvent& event) {
    if (RoofEdgeEditingDialog* dialog = dialogOf(event))
        dialog->panning = false;
    return false;
}

bool RoofEdgeEditingDialog::SetEdgesHandler::handleAction(ActionEvent& event) {
    RoofEdgeEditingDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    const std::int32_t chosen = dialog->configurationMenu->selectedConfiguration();
    // With sides selected, only their coverings are set; with none, a chosen configuration goes to
    // every covering shown. A mixed menu and no selection changes nothing.
    if (!dialog->selected.empty()) {
        // Without a definite choice each covering is given its own configuration again. A covering
        // with several selected sides is set once per side.
        for (const SideKey& key : dialog->selected)
            if (RenderedCovering* covering = dialog->findCovering(key))
                covering->setConfiguration(chosen < 0 ? covering->getConfiguration() : RoofConfiguration(chosen));
    } else if (chosen >= 0) {
        for (const auto& covering : dialog->rendered)
            covering->setConfiguration(RoofConfiguration(chosen));
    }
    dialog->updateMenus();
    return true;
}

// Key 0 stands for a failed registration and must not enter the map, where an event with value 0
// would find it.
void RoofEdgeEditingDialog::HotkeyHandler::setAction(std::int16_t hotKey, std::int32_t action) {
    if (hotKey != 0)
        actions[hotKey] = action;
}

bool RoofEdgeEditingDialog::HotkeyHandler::handleDialogEvent(DialogEvent& event) {
    RoofEdgeEditingDialog* dialog = dialogOf(event);
    if (!dialog || event.getSubKind() != 11)
        return false;
    const auto found = actions.find(std::int16_t(event.getValue()));
    if (found == actions.end())
        return false;
    // The key switches the wand on but never off; a plain click or cancel ends it.
    if (found->second == kWandAction)
        dialog->setWand(true);
    else if (found->second == kFitAction)
        dialog->fit();
    dialog->redrawArea();
    // Only a known hot key is answered; the early returns above leave other events without a
    // reply.
    event.reply(boost::make_shared<ItemMessage>(1));
    return false;
}

} // namespace coverings
