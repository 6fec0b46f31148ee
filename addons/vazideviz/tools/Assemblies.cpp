/*
 * Creates, remakes and dissolves assemblies by regrouping elements in the current drawing. Each
 * event handler passes runAssemblyCommand() a small factory, which is called only when the
 * selection is not empty, so the transactions can rely on a first member. The transactions borrow
 * that selection and the drawing, change the groups and rebuild the database before they return.
 * They don't touch the host's group setting, which the shared command handles around them.
 */
#include "tools/Assemblies.h"

#include "timber/MemoNeeded.h"
#include "tools/CommandTools.h"

#include "input/UserPath.h"
#include "interface/Alert.h"

#include <memory>

namespace halvenk {

namespace {

constexpr std::int16_t kPrompts = 32522;
constexpr std::int16_t kMessages = 32524;
constexpr std::int16_t kUndoNames = 32526;
constexpr std::int32_t kSelectTimbers = 12;

String text(std::int16_t list, std::int32_t item) {
    return Host::instance().getResourceString(list, item);
}

} // namespace

bool passesGroupCheck(const Element& element) {
    return element.getGroupGuid() == element.queryGroupGuid();
}

void showAssemblyAlert(std::int32_t item) {
    ErrorAlert().show(text(kMessages, item));
}

bool NewAssembly::handleEvent(Event&) {
    // The only command here that asks for a MemoNeeded object, which lives until the transaction
    // has run and the group setting is back.
    runAssemblyCommand<FramingMember>(Groups::Restore, true, kSelectTimbers,
                                      [](ElementSelection<FramingMember>& selection, Drawing& drawing) {
                                          return NewAssemblyTransaction(selection, drawing);
                                      });
    return true;
}

bool UpdateAssembly::handleEvent(Event&) {
    // Selects framing members rather than only assemblies, because the new group is made from the
    // timbers as well as from the assembly among them.
    runAssemblyCommand<FramingMember>(Groups::Restore, false, kSelectAssembly,
                                      [](ElementSelection<FramingMember>& selection, Drawing& drawing) {
                                          return UpdateAssemblyTransaction(selection, drawing);
                                      });
    return true;
}

bool DetachAssembly::handleEvent(Event&) {
    // Takes only the assemblies from the selection; selected timbers are not needed, as the group
    // is found through its assembly.
    runAssemblyCommand<Assembly>(Groups::LeaveEnabled, false, kSelectAssembly,
                                 [](ElementSelection<Assembly>& selection, Drawing& drawing) {
                                     return DetachAssemblyTransaction(selection, drawing);
                                 });
    return true;
}

NewAssemblyTransaction::NewAssemblyTransaction(ElementSelection<FramingMember>& selection, Drawing& drawing)
    : Transaction(text(kUndoNames, 11)), selection(selection), drawing(drawing) {}

std::int32_t NewAssemblyTransaction::run() {
    std::vector<std::unique_ptr<FramingMember>>& members = selection.members();
    // Selected assemblies stay members. A selection within one group (or of ungrouped elements) that
    // holds an assembly already is that assembly; another one loses its group for the new one.
    const Guid firstGroup = members.front()->queryGroupGuid();
    bool assemblyMet = false;
    std::size_t walked = 0;
    // Stops at the first member of another group, so walked reaches the size only if all share one
    // group. For groups A, A, B it stops at 2, and the selection goes on to the prompt without
    // being ungrouped here.
    for (; walked < members.size(); ++walked) {
        if (members[walked]->queryGroupGuid() != firstGroup)
            break;
        assemblyMet = assemblyMet || dynamic_cast<const Assembly*>(members[walked].get());
    }
    if (walked == members.size()) {
        if (assemblyMet) {
            // The flag is set before the rebuild on both ways out of this method.
            Element::memoSuppressed = true;
            drawing.rebuildDatabase();
            return 0;
        }
        drawing.ungroup(selection);
    }

    UserPath path;
    path.pointPrompt = text(kPrompts, 2);
    // Without exactly one clicked point no assembly is made, and only the rebuild below remains.
    if (path.inputPoint() && path.getNodeCount() == 1) {
        const PolyPoint node = path.getNode(0);
        const ElementLink first = members.front()->getLink();
        auto assembly = std::make_unique<Assembly>();
        // The click gives x and y; the height comes from the first member.
        assembly->setPosition(CadPoint(node.x, node.y, members.front()->getPosition().z));
        assembly->setPlanHome();
        assembly->setModelHome();
        drawing.storeElement(*assembly, false, true);
        assembly->storeID();
        // The assembly has to join the selection before group() so that the new group includes it.
        // The pointer is empty after the move.
        members.push_back(std::move(assembly));
        drawing.group(selection);
        drawing.selectElement(first);
    }
    Element::memoSuppressed = true;
    drawing.rebuildDatabase();
    return 0;
}

UpdateAssemblyTransaction::UpdateAssemblyTransaction(ElementSelection<FramingMember>& selection, Drawing& drawing)
    : Transaction(text(kUndoNames, 12)), selection(selection), drawing(drawing) {}

std::int32_t UpdateAssemblyTransaction::run() {
    // The one assembly of the selection that belongs to its group leaves the selection for the walk.
    std::vector<std::unique_ptr<FramingMember>>& members = selection.members();
    ElementSelection<Assembly> found;
    for (std::size_t i = 0; i < members.size();) {
        auto* assembly = dynamic_cast<Assembly*>(members[i].get());
        // An assembly that fails the check stays in the selection and is grouped like a timber.
        if (!assembly || !passesGroupCheck(*assembly)) {
            ++i;
            continue;
        }
        // A second matching assembly ends the command before any group is changed, as it would be
        // unclear which one to keep.
        if (!found.empty()) {
            showAssemblyAlert(4);
            return 0;
        }
        // Ownership moves to found without a gap: the old pointer lets go first, so erasing its
        // empty entry does not delete the assembly.
        members[i].release();
        found.members().emplace_back(assembly);
        members.erase(members.begin() + std::ptrdiff_t(i));
    }
    if (found.empty())
        return 0;
    // Members of the old group that are not selected stay ungrouped.
    drawing.ungroup(found);
    // The assembly returns to the selection before grouping, so it is the same object that heads
    // the new group. Clearing found removes the empty pointer that release() leaves behind.
    members.emplace_back(found.members().front().release());
    found.members().clear();
    drawing.group(selection);
    drawing.rebuildDatabase();
    return 0;
}

DetachAssemblyTransaction::DetachAssemblyTransaction(ElementSelection<Assembly>& selection, Drawing& drawing)
    : Transaction(text(kUndoNames, 13)), selection(selection), drawing(drawing) {}

std::int32_t DetachAssemblyTransaction::run() {
    // Only the grouping is dissolved; the assembly objects and their former members are not
    // deleted here.
    drawing.ungroup(selection);
    drawing.rebuildDatabase();
    return 0;
}

} // namespace halvenk
