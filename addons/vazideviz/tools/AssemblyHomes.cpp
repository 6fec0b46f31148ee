/*
 * Stores the present placement of assemblies as a home, or moves assemblies with their groups to a
 * stored home. Each handler gives runHomeCommand a small factory that builds the transaction on
 * the selection. Going home runs from GotoHomeTransaction, which drops assemblies failing the
 * group check, through goHome, which gathers each group, to one HomeMove applied to each gathered
 * member. The host's group switch and the drawing's selection are shared state: groups are on
 * while a group is gathered and off while its members are stored.
 */
#include "tools/AssemblyHomes.h"

#include "timber/RotateMember.h"
#include "tools/CommandTools.h"

#include <algorithm>
#include <memory>

namespace halvenk {

namespace {

constexpr std::int16_t kUndoNames = 32526;
constexpr double kTolerance = 1e-5;

String homeUndoName(Home home, bool go) {
    // Going uses items 14 (plan) and 15 (model), storing uses 16 and 17.
    const std::int32_t item = go ? (home == Home::Plan ? 14 : 15) : (home == Home::Plan ? 16 : 17);
    return Host::instance().getResourceString(kUndoNames, item);
}

// Takes the getter as a member pointer, so the plan and the model getters share one fallback: when
// the getter answers false its output is ignored and the angle is 0.
double angleOr0(bool (Assembly::*get)(double&), Assembly& assembly) {
    double value = 0.0;
    return (assembly.*get)(value) ? value : 0.0;
}

template <class Make> void runHomeCommand(Groups groups, Make make) {
    runAssemblyCommand<Assembly>(groups, false, kSelectAssembly, make);
}

} // namespace

// Reads the assembly's placement and its home once, before a member moves, so that every apply
// call uses the same motion.
HomeMove::HomeMove(Drawing& drawing, Assembly& assembly, Home home)
    : drawing(drawing), assembly(assembly), present(assembly.getPosition()), origin(0.0, 0.0, 0.0) {
    double incline = 0.0, swivel = 0.0;
    assembly.getIncline(incline);
    assembly.getSwivel(swivel);
    undoSwivel.setAngle(-swivel, kTolerance);
    undoIncline.setAngle(-incline, kTolerance);
    undoAngle.setAngle(-assembly.getAngle(), kTolerance);
    const bool plan = home == Home::Plan;
    // The plan home is held in the 2D values, the model home in the 3D ones. The origin is set
    // again on failure, so nothing a failed getter may have written is used.
    if (!(plan ? assembly.getOrigin2D(origin) : assembly.getOrigin3D(origin)))
        origin = CadPoint(0.0, 0.0, 0.0);
    homeSwivel.setAngle(angleOr0(plan ? &Assembly::getSwivel2D : &Assembly::getSwivel3D, assembly), kTolerance);
    homeIncline.setAngle(angleOr0(plan ? &Assembly::getIncline2D : &Assembly::getIncline3D, assembly), kTolerance);
    homeAngle.setAngle(angleOr0(plan ? &Assembly::getRotate2D : &Assembly::getRotate3D, assembly), kTolerance);
}

// Reduces the member to a position and two directions, turns all three alike and has placeMember
// set the member from the result.
void HomeMove::apply(FramingMember& member) {
    member.refresh();
    double incline = 0.0, swivel = 0.0;
    // Leaves before anything is stored or a link is handed on.
    if (!member.getIncline(incline) || !member.getSwivel(swivel))
        return;
    // The member's own length and -y directions in the model.
    CadPoint u(1.0, 0.0, 0.0), v(0.0, -1.0, 0.0);
    const XRotater ownSwivel(swivel, kTolerance);
    const YRotater ownIncline(-incline, kTolerance);
    const ZRotater ownAngle(member.getAngle(), kTolerance);
    // The order counts: about x, then y, then z. With only an angle of 90 degrees, u becomes (0,
    // 1, 0) and v becomes (1, 0, 0).
    for (CadPoint* d : {&u, &v}) {
        ownSwivel.rotatePoint(*d);
        ownIncline.rotatePoint(*d);
        ownAngle.rotatePoint(*d);
    }
    // Taken relative to the assembly's position, which makes that the pivot of the turns; u and v
    // are directions and need no shift. With a present position (10, 0, 0), an angle of 90 degrees
    // and a home at the origin without angles, a member at (10, 5, 0) gives (0, 5, 0) and lands at
    // (5, 0, 0).
    CadPoint p = member.getPosition() - present;
    for (CadPoint* d : {&p, &u, &v}) {
        undoAngle.rotatePoint(*d);
        undoIncline.rotatePoint(*d);
        undoSwivel.rotatePoint(*d);
        homeSwivel.rotatePoint(*d);
        homeIncline.rotatePoint(*d);
        homeAngle.rotatePoint(*d);
    }
    placeMember(member, p + origin, u, v);
    drawing.storeElement(member, false, true);
    // Compared after the store, so the link passed on is the one the member has once written;
    // GotoHomeTransaction selects from the held assemblies afterwards.
    if (member.getLink() == assembly.getLink())
        assembly.setLink(member.getLink());
}

void goHome(ElementSelection<Assembly>& assemblies, Drawing& drawing, Home home) {
    Host& host = Host::instance();
    for (std::size_t i = 0; i < assemblies.size(); ++i) {
        Assembly& assembly = *assemblies.at(i);
        drawing.clearSelection();
        // Groups must be on before the assembly is selected, since its fellow members are
        // collected through that selection.
        host.setGroupsEnabled(true);
        drawing.selectElement(assembly.getLink());
        ElementSelection<FramingMember> members;
        members.offerAll(drawing, Drawing::Filter(19, element_id(Object::TypeCode), true, true, true));
        // Off again before the members are stored one by one. Groups stay off when goHome returns;
        // the caller has to switch them on.
        host.setGroupsEnabled(false);
        drawing.clearSelection();
        // One motion per assembly, built after the group is gathered and before its first member
        // is stored.
        HomeMove move(drawing, assembly, home);
        for (std::size_t m = 0; m < members.size(); ++m)
            move.apply(*members.at(m));
    }
}

SetHomeTransaction::SetHomeTransaction(ElementSelection<Assembly>& selection, Drawing& drawing, Home home)
    : Transaction(homeUndoName(home, false)), selection(selection), drawing(drawing), home(home) {}

// Assemblies that fail the group check are skipped but stay in the selection. Groups are left off
// at the end, and the two commands that run this pass Groups::Reenable.
std::int32_t SetHomeTransaction::run() {
    Host::instance().setGroupsEnabled(false);
    for (std::size_t i = 0; i < selection.size(); ++i) {
        Assembly& assembly = *selection.at(i);
        if (!passesGroupCheck(assembly))
            continue;
        if (home == Home::Plan)
            assembly.setPlanHome();
        else
            assembly.setModelHome();
        drawing.storeElement(assembly, false, true);
    }
    drawing.rebuildDatabase();
    return 0;
}

GotoHomeTransaction::GotoHomeTransaction(ElementSelection<Assembly>& selection, Drawing& drawing, Home home)
    : Transaction(homeUndoName(home, true)), selection(selection), drawing(drawing), home(home) {}

std::int32_t GotoHomeTransaction::run() {
    std::vector<std::unique_ptr<Assembly>>& list = selection.members();
    // goHome makes no group check of its own, so the failing assemblies go here. Erasing them
    // destroys the held objects, and they are therefore not reselected below either.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::unique_ptr<Assembly>& a) { return !passesGroupCheck(*a); }),
               list.end());
    Host& host = Host::instance();
    host.setGroupsEnabled(false);
    goHome(selection, drawing, home);
    drawing.clearSelection();
    // Switched on before the reselection, because goHome leaves groups off.
    host.setGroupsEnabled(true);
    drawing.addToSelectionFrom(selection);
    drawing.rebuildDatabase();
    return 0;
}

bool GotoPlanAssembly::handleEvent(Event&) {
    // The transaction keeps references to the selection and the drawing, so it must not outlive
    // either.
    runHomeCommand(Groups::Restore, [](ElementSelection<Assembly>& selection, Drawing& drawing) {
        return GotoHomeTransaction(selection, drawing, Home::Plan);
    });
    return true;
}

bool GotoModelAssembly::handleEvent(Event&) {
    runHomeCommand(Groups::Restore, [](ElementSelection<Assembly>& selection, Drawing& drawing) {
        return GotoHomeTransaction(selection, drawing, Home::Model);
    });
    return true;
}

bool SetPlanAssembly::handleEvent(Event&) {
    runHomeCommand(Groups::Reenable, [](ElementSelection<Assembly>& selection, Drawing& drawing) {
        return SetHomeTransaction(selection, drawing, Home::Plan);
    });
    return true;
}

bool SetModelAssembly::handleEvent(Event&) {
    runHomeCommand(Groups::Reenable, [](ElementSelection<Assembly>& selection, Drawing& drawing) {
        return SetHomeTransaction(selection, drawing, Home::Model);
    });
    return true;
}

} // namespace halvenk
