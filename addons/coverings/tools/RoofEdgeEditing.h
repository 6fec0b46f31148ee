#pragma once
// Edit Roof Edges: a modal dialog showing the selected roof coverings from above, their sides labelled
// with type and detail. The user picks sides (one, several with shift, or with the wand every side of
// a type or around a face), chooses the picked sides' detail and applies roof configurations; the
// drawing zooms with the wheel, pans by dragging and fits to the window. OK writes the coverings back
// as one undo step; Cancel drops the changes.
#include "data/RoofCovering.h"
#include "data/RoofEdges.h"

#include "elements/ElementSelection.h"
#include "geometry/Cube.h"
#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/DropSubscriber.h"
#include "interface/ItemSubscriber.h"
#include "interface/PopupMenu.h"
#include "interface/PrimitiveSet.h"
#include "interface/ScreenPoint.h"
#include "presets/Transaction.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kestrova {
class Drawing;
class RadioControl;
class RenderControl;
class RenderContext;
} // namespace kestrova

namespace coverings {

class RoofEdgeEditingDialog;

using RoofCoveringSelection = kestrova::ElementSelection<RoofCovering>;

// The detail pop-up: the details of the selected sides, partly allowed ones and partly present ones
// marked; choosing one gives it to every selected side that allows it.
class EdgeDetailMenu : public kestrova::PopupMenu {
public:
    EdgeDetailMenu(const kestrova::ControlLink& link, RoofEdgeEditingDialog& dialog);
    void update();
    bool publish(kestrova::Event& event) override;

private:
    RoofEdgeEditingDialog& dialog;
};

// The configuration pop-up: Hip/Gable, Monopitch, Parapet, Custom when a selected side's covering has
// it, and "Mixed" when the selected sides' coverings differ.
class ConfigurationMenu : public kestrova::PopupMenu {
public:
    ConfigurationMenu(const kestrova::ControlLink& link, RoofEdgeEditingDialog& dialog);
    void update();
    // The configuration of the selected item; -1 for "Mixed".
    std::int32_t selectedConfiguration() const;
    std::int16_t getMixedIndex() const { return mixedIndex; }

private:
    RoofEdgeEditingDialog& dialog;
    std::vector<RoofConfiguration> shown;
    std::int16_t mixedIndex = -1;
};

// Writes each covering of the selection into the plan, with its refresh request.
class EdgeEditTransaction : public kestrova::Transaction {
public:
    EdgeEditTransaction(const kestrova::String& undoName, RoofCoveringSelection& selection);
    // A plan and a selection that is not empty.
    bool canRun() override;
    std::int32_t run() override;

private:
    RoofCoveringSelection& selection;
    kestrova::Drawing* plan = nullptr;
};

class RoofEdgeEditingDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t ResourceId = 32511;

    explicit RoofEdgeEditingDialog(RoofCoveringSelection& selection);
    ~RoofEdgeEditingDialog() override;

    // The controls and their handlers.
    void onOpen() override;
    // The icons released, the hot keys, focus and drag and drop, the coverings shown and fitted.
    void onOpened() override;
    // Writes the coverings back as one undo step; never vetoes.
    void onAccept(kestrova::ActionEvent& event) override;
    // Leaves the wand or ends panning and keeps the dialog open; otherwise closes it.
    void onCancel(kestrova::ActionEvent& event) override;

    // The sides under a point of the drawing area.
    void pickSides(const kestrova::ScreenPoint& point, std::vector<SideKey>& keys) const;
    // The model box around the sides with a margin of 5 % of its larger extent; no pan.
    void fit();
    // Moves and grows the items after a size change.
    void layOut(const kestrova::ScreenPoint& change);
    void updateMenus();
    void drawSelection(kestrova::RenderContext& context) const;
    void drawHover(kestrova::RenderContext& context) const;

    const std::vector<std::unique_ptr<RenderedCovering>>& getRenderedCoverings() const { return rendered; }
    RenderedCovering* findCovering(const SideKey& key) const;
    const CoveringSide* findSide(const SideKey& key) const;
    const std::vector<SideKey>& getSelectedSides() const { return selected; }
    bool isWandMode() const { return wandMode; }
    bool isPanning() const { return panning; }
    const kestrova::Cube& getModelBox() const { return modelBox; }
    const kestrova::ScreenPoint& getPan() const { return pan; }
    kestrova::RenderControl* getDrawingArea() const { return drawingArea; }

private:
    class PaintHandler : public kestrova::PaintSubscriber {
    public:
        bool handlePaintEvent(kestrova::PaintEvent& event) override;
    };
    class ResizeDialog : public kestrova::ResizeSubscriber {
    public:
        bool handleResize(kestrova::ResizeEvent& event) override;
    };
    class EditorClickHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class MouseMoveHandler : public kestrova::MoveSubscriber {
    public:
        bool handleMoveEvent(kestrova::MoveEvent& event) override;
    };
    class ZoomHandler : public kestrova::WheelSubscriber {
    public:
        bool handleWheelEvent(kestrova::WheelEvent& event) override;
    };
    class ResetZoomHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class DragHandler : public kestrova::DropSubscriber {
    public:
        bool onDragStart(kestrova::DropEvent& event) override;
        bool onDragOver(kestrova::DropEvent& event) override;
        bool onDragEnd(kestrova::DropEvent& event) override;
    };
    class MagicWandHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class SetEdgesHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class HotkeyHandler : public kestrova::DialogSubscriber {
    public:
        bool handleDialogEvent(kestrova::DialogEvent& event) override;
        // Nothing for id 0.
        void setAction(std::int16_t hotKey, std::int32_t action);

    private:
        std::map<std::int16_t, std::int32_t> actions;
    };

    static RoofEdgeEditingDialog* dialogOf(const kestrova::InterfaceEvent& event);
    void paint(kestrova::RenderContext& context, const kestrova::ScreenPoint& size);
    void click();
    void zoom(const kestrova::WheelEvent& event);
    void setWand(bool on);
    void fitAndRedraw();
    void redrawArea();
    void showCoverings();

    PaintHandler paintHandler;
    ResizeDialog resizeHandler;
    EditorClickHandler clickHandler;
    MouseMoveHandler moveHandler;
    ZoomHandler zoomHandler;
    ResetZoomHandler fitHandler;
    DragHandler dragHandler;
    MagicWandHandler wandHandler;
    SetEdgesHandler applyHandler;
    HotkeyHandler hotkeyHandler;

    RoofCoveringSelection& selection;
    std::vector<std::unique_ptr<RenderedCovering>> rendered;
    kestrova::PrimitiveSet sides;
    std::vector<SideKey> selected;
    bool wandMode = false;
    kestrova::Cube modelBox;
    kestrova::ScreenPoint pan;
    kestrova::ScreenPoint dragAnchor;
    bool panning = false;

    kestrova::Button* okButton = nullptr;
    kestrova::Button* cancelButton = nullptr;
    kestrova::RenderControl* drawingArea = nullptr;
    kestrova::RadioControl* fitIcon = nullptr;
    kestrova::RadioControl* wandIcon = nullptr;
    kestrova::StaticText* detailText = nullptr;
    kestrova::StaticText* roofTypeText = nullptr;
    EdgeDetailMenu* detailMenu = nullptr;
    ConfigurationMenu* configurationMenu = nullptr;
    kestrova::Button* applyButton = nullptr;
};

} // namespace coverings
