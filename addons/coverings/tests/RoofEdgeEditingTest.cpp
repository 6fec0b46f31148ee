// "Edit Roof Edges..." through the stand-in host as a user works it: roof coverings selected, the dialog
// opened from the menu, the drawing area clicked, wheeled and dragged, the hot keys and the pop-ups
// used, and OK or Esc. The dialog's state is read at checkpoints of the script (host steps).
#include "tools/RoofEdgeEditing.h"
#include "RoofEdgesFixture.h"

#include "interface/RenderControl.h"
#include "libraryparts/RenderContext.h"
#include "presets/settings/StringSetting.h"
#include "standin/DialogManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace coveringstest {

namespace {

using standin::DialogAction;
using Kind = DialogAction::Kind;

constexpr std::int16_t kArea = 3, kDetailMenu = 9, kConfigurationMenu = 11;

DialogAction userClick(const ScreenPoint& p, std::uint32_t modifiers = 0) {
    DialogAction a(Kind::UserClick, kArea);
    a.x = p.x;
    a.y = p.y;
    a.buttons = 1;
    a.modifiers = modifiers;
    return a;
}
DialogAction numbered(Kind kind, std::int16_t item, std::int32_t number) {
    DialogAction a(kind, item);
    a.number = number;
    return a;
}
// The script stops here and the test reads the dialog.
DialogAction checkpoint(std::int32_t n) {
    return numbered(Kind::RunTasks, 0, n);
}
// The hot keys as the dialog registers them: W first, then F.
DialogAction keyW() {
    return numbered(Kind::HotKey, 0, 1);
}
DialogAction keyF() {
    return numbered(Kind::HotKey, 0, 2);
}

// The lines of the drawing area's last paint drawn in red 2 wide (selected) and 3 wide (hovered).
struct Overlays {
    std::size_t selected = 0, hovered = 0;
};
Overlays overlaysOf(const standin::DrawRecord& record) {
    Overlays o;
    bool red = false;
    double width = 0;
    for (const standin::DrawCall& call : record.calls) {
        if (call.name == "SetForeColor" && call.args.size() > 2)
            red = call.args[0] == 255 && call.args[1] == 0 && call.args[2] == 0;
        else if (call.name == "SetLineWidth" && !call.args.empty())
            width = call.args[0];
        else if (call.name == "MoveTo") {
            o.selected += red && width == 2 ? 1 : 0;
            o.hovered += !red && width == 3 ? 1 : 0;
        }
    }
    return o;
}

class RoofEdgeEditingTest : public RoofEdgesTest {
public:
    void SetUp() override {
        RoofEdgesTest::SetUp();
        // A covering whose roof is not found (it has no related element), a hipped roof's covering and
        // an L-shaped plane's covering with a skylight's hole to its right.
        lost = coveringOf(addCoveredRoof({{-20, 0}, {-10, 0}, {-10, 6}, {-20, 6}}));
        db().relations().erase(lost);
        hipped = addCoveredRoof({{0, 0}, {10, 0}, {7, 3}, {3, 3}});
        lShaped = addCoveredRoof({{12, 0}, {16, 0}, {18, 2}, {22, 2}, {22, 6}, {12, 6}}, hostapi::Coord{14, 3});
        ASSERT_TRUE(db().userSelects({lost, coveringOf(hipped), coveringOf(lShaped)}));
        dialogs().hostStep = [this, previous = dialogs().hostStep](const DialogAction& action) {
            if (action.kind != Kind::RunTasks || action.number == 0)
                return previous ? previous(action) : false;
            auto* dialog = dynamic_cast<RoofEdgeEditingDialog*>(
                InterfacePanel::find(dialogs().lastPanelOf(RoofEdgeEditingDialog::ResourceId)));
            EXPECT_NE(dialog, nullptr);
            if (dialog && checks.count(action.number))
                checks[action.number](*dialog);
            return true;
        };
        // Where model points are on the screen after the first fit.
        run({checkpoint(1), DialogAction(Kind::Cancel)}, {{1, [this](RoofEdgeEditingDialog& d) {
                                                               const auto context =
                                                                   d.getDrawingArea()->getRenderContext();
                                                               scale = context->getScale();
                                                               origin = context->getOrigin();
                                                           }}});
    }
    void TearDown() override {
        dialogs().hostStep = nullptr;
        RoofEdgesTest::TearDown();
    }
    static standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }

    static hostapi::Guid coveringOf(const hostapi::Guid& roof) {
        Read r = read(roof);
        return r.covering ? r.covering->getLinkGuid().getRecord() : hostapi::Guid();
    }
    // The sides of all shown coverings span (0, 0) to (22, 6): the side set is centred on (11, 3).
    ScreenPoint at(double x, double y) const {
        return ScreenPoint(std::int16_t(std::lround(origin.x + (x - 11) * scale)),
                           std::int16_t(std::lround(origin.y - (y - 3) * scale)));
    }
    void run(std::vector<DialogAction> actions, std::map<int, std::function<void(RoofEdgeEditingDialog&)>> at) {
        checks = std::move(at);
        dialogs().script(standin::DialogScript{RoofEdgeEditingDialog::ResourceId, {}, std::move(actions)});
        EXPECT_EQ(host_->chooseMenuItem("Edit Roof Edges..."), 0);
        EXPECT_TRUE(dialogs().scriptFaults().empty());
    }
    // The side of a shown covering whose representative edge has its midpoint at the model point.
    static SideKey keyAt(const RoofEdgeEditingDialog& d, std::int32_t covering, double x, double y) {
        const CoveringSide* side = sideAt(*d.getRenderedCoverings()[std::size_t(covering)], x, y);
        EXPECT_NE(side, nullptr) << x << ", " << y;
        return side ? side->key : SideKey();
    }
    static std::vector<std::string> popUpTexts(std::int16_t item) {
        const std::int16_t panel = dialogs().lastPanelOf(RoofEdgeEditingDialog::ResourceId);
        std::vector<std::string> texts;
        for (std::int16_t i = 1; i <= dialogs().popUpItemCount(panel, item); ++i)
            texts.push_back(dialogs().popUpText(panel, item, std::uint16_t(i)));
        return texts;
    }

    hostapi::Guid lost, hipped, lShaped;
    std::map<int, std::function<void(RoofEdgeEditingDialog&)>> checks;
    double scale = 0;
    ScreenPoint origin;
};

// Picking sides by click, shift-click and the wand, and the detail chosen for the picked sides.
TEST_F(RoofEdgeEditingTest, PickingSidesAndChoosingTheirDetail) {
    const ScreenPoint eaves = at(5, 0), ridge = at(5, 3), insideFace = at(5, 1.5), empty = at(11, 0.5);
    const std::size_t steps = host_->undoSteps().size();
    DialogAction onEaves(Kind::UserMove, kArea), onRidge(Kind::UserMove, kArea);
    onEaves.x = eaves.x;
    onEaves.y = eaves.y;
    onRidge.x = ridge.x;
    onRidge.y = ridge.y;
    auto lastPaint = [] {
        const auto record = dialogs().userItemDrawing(dialogs().lastPanelOf(RoofEdgeEditingDialog::ResourceId), kArea);
        return record ? overlaysOf(*record) : Overlays{99, 99};
    };
    run({userClick(eaves),
         checkpoint(1),
         onEaves,
         checkpoint(11),
         onRidge,
         checkpoint(12),
         numbered(Kind::PickPopUp, kDetailMenu, 3),
         checkpoint(2),
         userClick(eaves, 4),
         checkpoint(3),
         keyW(),
         userClick(eaves),
         checkpoint(4),
         keyW(),
         userClick(insideFace),
         checkpoint(5),
         userClick(ridge),
         userClick(eaves, 4),
         checkpoint(6),
         keyW(),
         userClick(empty),
         checkpoint(7),
         keyW(),
         userClick(at(14.5, 3.5)),
         checkpoint(8),
         DialogAction(Kind::Ok)},
        {{1,
          [](RoofEdgeEditingDialog& d) {
              // The unfound covering takes no key: the hipped roof's covering is covering 0.
              ASSERT_EQ(d.getRenderedCoverings().size(), 2u);
              EXPECT_EQ(d.getSelectedSides(), (std::vector<SideKey>{keyAt(d, 0, 5, 0)}));
              EXPECT_EQ(popUpTexts(kDetailMenu),
                        (std::vector<std::string>{"None", "Gutter", "Barge/Fascia", "Apron", "Junction"}));
              // An eaves allows no junction; its current detail is None.
              const std::int16_t panel = dialogs().lastPanelOf(RoofEdgeEditingDialog::ResourceId);
              std::vector<std::int16_t> status;
              for (const auto& entry : dialogs().popUp(panel, kDetailMenu)->entries)
                  status.push_back(entry.status);
              EXPECT_EQ(status, (std::vector<std::int16_t>{0, 0, 0, 0, 2}));
              EXPECT_EQ(dialogs().popUpSelected(panel, kDetailMenu), 1);
          }},
         {11,
          [&](RoofEdgeEditingDialog&) {
              // The selected side under the mouse stays red.
              const Overlays o = lastPaint();
              EXPECT_EQ(o.selected, 1u);
              EXPECT_EQ(o.hovered, 0u);
          }},
         {12,
          [&](RoofEdgeEditingDialog&) {
              const Overlays o = lastPaint();
              EXPECT_EQ(o.selected, 1u);
              EXPECT_EQ(o.hovered, 1u);
          }},
         {2,
          [](RoofEdgeEditingDialog& d) {
              const SideKey key = keyAt(d, 0, 5, 0);
              EXPECT_EQ(d.findSide(key)->detail, BargeFascia);
              RoofCovering& covering = *d.getRenderedCoverings()[0]->getCovering();
              EXPECT_NEAR(edgeSet(covering).getValue(d.findSide(key)->edges[0], 0), -kHalfPi, 1e-12);
          }},
         {3, [](RoofEdgeEditingDialog& d) { EXPECT_TRUE(d.getSelectedSides().empty()); }},
         {4,
          [](RoofEdgeEditingDialog& d) {
              // Every eaves side of every shown covering.
              EXPECT_EQ(d.getSelectedSides(),
                        (std::vector<SideKey>{keyAt(d, 0, 5, 0), keyAt(d, 1, 14, 0), keyAt(d, 1, 20, 2)}));
          }},
         {5,
          [](RoofEdgeEditingDialog& d) {
              // The sides around the face; the plain click left wand mode.
              EXPECT_EQ(d.getSelectedSides().size(), 4u);
              for (const SideKey& key : d.getSelectedSides())
                  EXPECT_EQ(key.covering, 0);
              EXPECT_FALSE(d.isWandMode());
          }},
         {6,
          [](RoofEdgeEditingDialog& d) {
              EXPECT_EQ(d.getSelectedSides(), (std::vector<SideKey>{keyAt(d, 0, 5, 3), keyAt(d, 0, 5, 0)}));
              // A ridge allows no gutter and an eaves no junction: both are marked; the two current
              // details differ: "Mixed".
              const std::int16_t panel = dialogs().lastPanelOf(RoofEdgeEditingDialog::ResourceId);
              EXPECT_EQ(popUpTexts(kDetailMenu),
                        (std::vector<std::string>{"None", "Gutter", "Barge/Fascia", "Apron", "Junction", "Mixed"}));
              std::vector<bool> styled, marked;
              for (std::uint16_t i = 1; i <= 5; ++i) {
                  styled.push_back(dialogs().popUp(panel, kDetailMenu)->entries[i - 1].style != 0);
                  marked.push_back(dialogs().popUpIcon(panel, kDetailMenu, i) == -9);
              }
              EXPECT_EQ(styled, (std::vector<bool>{false, true, false, false, true}));
              EXPECT_EQ(marked, (std::vector<bool>{true, false, true, false, false}));
              EXPECT_EQ(dialogs().popUpSelected(panel, kDetailMenu), 6);
          }},
         {7,
          [](RoofEdgeEditingDialog& d) {
              EXPECT_TRUE(d.getSelectedSides().empty());
              EXPECT_FALSE(d.isWandMode());
          }},
         {8, [](RoofEdgeEditingDialog& d) {
              // Inside the hole: the hole's sides alone.
              ASSERT_EQ(d.getSelectedSides().size(), 4u);
              for (const SideKey& key : d.getSelectedSides())
                  EXPECT_GE(d.findSide(key)->type, HoleRidge);
          }}});

    // One undo step writes every covering of the selection, the unshown one unchanged, each with its
    // refresh request.
    ASSERT_EQ(host_->undoSteps().size(), steps + 1);
    EXPECT_EQ(host_->undoSteps().back().name, "Repair Vozidoziz");
    for (const hostapi::Guid& covering : {lost, coveringOf(hipped), coveringOf(lShaped)}) {
        const std::vector<standin::LogEntry> refreshed = host_->log().find("request", "RPAS");
        EXPECT_TRUE(std::any_of(refreshed.begin(), refreshed.end(), [&](const standin::LogEntry& e) {
            return e.args.find(hostapi::guidToText(covering)) != std::string::npos && e.undoStep == "Repair Vozidoziz";
        })) << hostapi::guidToText(covering);
    }
    const std::unique_ptr<Element> unshown(
        Host::instance().getPlan()->getElement(ElementLink(Guid(lost), Host::instance().getPlan())));
    auto* unshownCovering = dynamic_cast<RoofCovering*>(unshown.get());
    ASSERT_NE(unshownCovering, nullptr);
    EXPECT_EQ(edgeSet(*unshownCovering).getDim1(), 1u);
    EXPECT_NEAR(edgeSet(*unshownCovering).getValue(0, 0), kPi, 1e-12);
    Rendered r = render(read(hipped));
    const CoveringSide* side = sideAt(*r.model, 5, 0);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->detail, BargeFascia);
    EXPECT_NEAR(edgeSet(*r.covering).getValue(side->edges[0], 0), -kHalfPi, 1e-12);
}

// The wheel zooms about the mouse, F fits, a drag pans; the configuration pop-up and its apply button.
TEST_F(RoofEdgeEditingTest, ZoomPanAndConfigurations) {
    // The L-shaped plane's covering is Custom.
    {
        Plan& plan = *Host::instance().getPlan();
        Read r = read(lShaped);
        r.covering->setValue(StringSetting(String("Custom")), String("defaultType"), 0, 0);
        ASSERT_TRUE(plan.storeElement(*r.covering, false, true));
    }
    DialogAction in(Kind::Wheel, kArea);
    in.x = 100;
    in.y = 200;
    in.trackY = 1;
    DialogAction out = in;
    out.trackY = -1;
    DialogAction drag(Kind::UserDrag, kArea);
    drag.x = 100;
    drag.y = 100;
    drag.toX = 150;
    drag.toY = 130;
    drag.steps = 2;
    const std::size_t steps = host_->undoSteps().size();
    Cube fitted, zoomed;
    CadPoint underMouse;
    auto modelAt = [](RoofEdgeEditingDialog& d, std::int16_t x, std::int16_t y) {
        return d.getDrawingArea()->getRenderContext()->toModel(ScreenPoint(x, y));
    };
    run({checkpoint(1), in, checkpoint(2), out, checkpoint(3), keyF(), drag, checkpoint(4), keyF(),
         userClick(at(12, 3)), checkpoint(5), userClick(at(11, 0.5)), numbered(Kind::PickPopUp, kConfigurationMenu, 2),
         DialogAction(Kind::Click, 12), checkpoint(6), keyW(), DialogAction(Kind::Cancel), checkpoint(7),
         DialogAction(Kind::Cancel)},
        {{1,
          [&](RoofEdgeEditingDialog& d) {
              fitted = d.getModelBox();
              underMouse = modelAt(d, 100, 200);
          }},
         {2,
          [&](RoofEdgeEditingDialog& d) {
              // A tenth of the larger extent off each side, about the same centre; the model point under
              // the mouse stays there (to a pixel).
              zoomed = d.getModelBox();
              const double step = 0.1 * std::max(fitted.getSize(0), fitted.getSize(1));
              EXPECT_NEAR(zoomed.getSize(0), fitted.getSize(0) - 2 * step, 1e-9);
              EXPECT_NEAR(zoomed.getSize(1), fitted.getSize(1) - 2 * step, 1e-9);
              EXPECT_TRUE(zoomed.getCentre().isEqual2D(fitted.getCentre(), 1e-9));
              const double pixel = 1.0 / d.getDrawingArea()->getRenderContext()->getScale();
              EXPECT_NEAR(modelAt(d, 100, 200).x, underMouse.x, pixel);
              EXPECT_NEAR(modelAt(d, 100, 200).y, underMouse.y, pixel);
          }},
         {3,
          [&](RoofEdgeEditingDialog& d) {
              const double step = 0.1 * std::max(zoomed.getSize(0), zoomed.getSize(1));
              EXPECT_NEAR(d.getModelBox().getSize(0), zoomed.getSize(0) + 2 * step, 1e-9);
          }},
         {4,
          [&](RoofEdgeEditingDialog& d) {
              // Fitted again, then panned by the drag.
              EXPECT_TRUE(d.getModelBox().getMin().isEqual2D(fitted.getMin(), 1e-9));
              EXPECT_EQ(d.getPan(), ScreenPoint(50, 30));
              EXPECT_FALSE(d.isPanning());
          }},
         {5,
          [](RoofEdgeEditingDialog&) {
              // Only Custom coverings selected: Custom is listed and selected.
              const std::int16_t panel = dialogs().lastPanelOf(RoofEdgeEditingDialog::ResourceId);
              EXPECT_EQ(popUpTexts(kConfigurationMenu),
                        (std::vector<std::string>{"Hip/Gable", "Monopitch", "Parapet", "Custom"}));
              EXPECT_EQ(dialogs().popUpSelected(panel, kConfigurationMenu), 4);
          }},
         {6,
          [](RoofEdgeEditingDialog& d) {
              // Nothing selected: every shown covering is Monopitch.
              for (const auto& covering : d.getRenderedCoverings()) {
                  EXPECT_EQ(covering->getConfiguration(), Monopitch);
                  EXPECT_EQ(textOf(*covering->getCovering(), "defaultType"), "Monopitch");
              }
          }},
         {7, [](RoofEdgeEditingDialog& d) {
              // The first Esc leaves the wand and keeps the dialog.
              EXPECT_FALSE(d.isWandMode());
          }}});
    // The second Esc closed it without writing.
    EXPECT_EQ(host_->undoSteps().size(), steps);
    EXPECT_EQ(textOf(*read(hipped).covering, "defaultType"), "Hip/Gable");
}

// A resize moves the buttons and icons with both changes, grows the drawing area and moves the rest
// down; its end phase redraws the dialog.
TEST_F(RoofEdgeEditingTest, ResizingMovesAndGrowsTheItems) {
    DialogAction resize(Kind::Resize);
    resize.x = 40;
    resize.y = 20;
    std::map<std::int16_t, hostapi::PanelRect> before, after;
    auto rects = [](std::map<std::int16_t, hostapi::PanelRect>& into) {
        const std::int16_t panel = dialogs().lastPanelOf(RoofEdgeEditingDialog::ResourceId);
        for (std::int16_t i = 1; i <= 12; ++i)
            into[i] = dialogs().item(panel, i)->rect;
    };
    auto dialogRedraws = [this] {
        const std::string panel = std::to_string(dialogs().lastPanelOf(RoofEdgeEditingDialog::ResourceId));
        std::size_t n = 0;
        for (const auto& entry : host_->log().find("dialogs", "redraw"))
            n += entry.args == panel;
        return n;
    };
    std::size_t redrawsBefore = 0, redrawsAfter = 0;
    run({checkpoint(1), resize, checkpoint(2), DialogAction(Kind::Cancel)},
        {{1,
          [&](RoofEdgeEditingDialog&) {
              rects(before);
              redrawsBefore = dialogRedraws();
          }},
         {2,
          [&](RoofEdgeEditingDialog&) {
              rects(after);
              redrawsAfter = dialogRedraws();
          }}});
    EXPECT_EQ(redrawsAfter, redrawsBefore + 1);
    for (std::int16_t i : {1, 2, 4, 6}) {
        EXPECT_EQ(after[i].left - before[i].left, 40) << i;
        EXPECT_EQ(after[i].top - before[i].top, 20) << i;
    }
    EXPECT_EQ(after[3].left, before[3].left);
    EXPECT_EQ(after[3].right - before[3].right, 40);
    EXPECT_EQ(after[3].bottom - before[3].bottom, 20);
    for (std::int16_t i : {8, 9, 10, 11, 12}) {
        EXPECT_EQ(after[i].left, before[i].left) << i;
        EXPECT_EQ(after[i].top - before[i].top, 20) << i;
    }
}

} // namespace
} // namespace coveringstest
