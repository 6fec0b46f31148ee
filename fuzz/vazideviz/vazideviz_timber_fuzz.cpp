// Arbitrary parameter tables (kinds, shapes, values, missing names) and data blocks of a placed object
// through the timber factory and the timber interface: the kind made, the path, the cuts, the hotspots
// with a fixture model, the pending edits, the anchor, the turn along the longest side and the set-up of
// a new timber. Nothing but std::out_of_range (a cell outside a parameter's columns) may leave an
// operation; a block that names no kind makes no timber; no crash, no hang.
#include "FuzzInput.h"
#include "PartParameterTable.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "timber/CraftedObject.h"
#include "timber/TimberDatabase.h"
#include "timber/TimberKinds.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "geometry/Plane.h"
#include "libraryparts/Library.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/LibraryParts.h"
#include "standin/Model3D.h"
#include "standin/TestAddon.h"

namespace {

using namespace kestrova;

// Callback for loadBareAddon: forwards the service table to setHostServices and answers 0.
hostapi::Result installServices(hostapi::ServiceTable* table) {
    setHostServices(table);
    return 0;
}

// Creator registered for placed objects. It answers null for a record of another type; otherwise
// the caller receives a new framing member.
Element* makeMember(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == Object::TypeCode ? new halvenk::FramingMember(record, link) : nullptr;
}

// Lives from the first input to the end of the process. The stored part is added without
// parameters here, because each input writes its own table into it.
struct Run {
    Run() {
        static standin::ResourceBuilder resources;
        resources.strings(32700, standin::frameworkTexts())
            .strings(32521, {"Bottom", "Centre", "Top", "Right", "Centre", "Left"});
        Library::installProjectHooks();
        Library::registerFrameworkSourceCreators();
        standin::loadBareAddon(host, "bare", resources.module(), &installServices);
        Drawing::registerDrawingCreators();
        // The timber factory first; objects of no kind become plain framing members.
        database = halvenk::createTimberDatabase();
        Element::registerCreator(Object::TypeCode, &makeMember, true);
        host.log().setEnabled(false);
        host.openProject("/tmp/kestrova-timber-fuzz.pln");
        standin::StoredPart part;
        part.documentName = "Member";
        part.ownId = "{00000000-0000-0000-0000-000000000059}";
        partIndex = host.library().addPart(part);
        Element::memoSuppressed = true;
    }
    standin::Host host;
    std::int32_t partIndex = 0;
    // Set by the constructor from createTimberDatabase; the set-up step at the end of an input is
    // skipped if this is null.
    halvenk::TimberDatabase* database = nullptr;
};

// Used from both sides: block plants these codes and namesKind recognises them. A kind that the
// factory makes but that is absent here would stop the run at the trap after create, so the list
// has to keep pace with the factory.
const char* const kCodes[] = {"ASSM", "ROTA", "BLOB", "CAMB", "CURV", "CUST", "EXTR", "TPEG",
                              "LATH", "JOWL", "ROUN", "SQRO", "TAPR", "RECT", "SECT"};

using fuzzinput::Input;

// Names offered to parameterTable for the input's parameters. A name left out of a table exercises
// the timber code's handling of a missing parameter.
const char* const kNames[] = {"length",
                              "prevLength",
                              "uiPage",
                              "profWide",
                              "prevWide",
                              "profDeep",
                              "prevDeep",
                              "xOffset",
                              "yOffset",
                              "zOffset",
                              "anchorType",
                              "anchorPick",
                              "vAnchor",
                              "hAnchor",
                              "prevAnchor",
                              "anchorY",
                              "anchorZ",
                              "morvia_version",
                              "isSmooth",
                              "runCalculations",
                              "editFraming",
                              "elementGUID",
                              "shiftAnchorUVW",
                              "shiftAnchorXYZ",
                              "numCuts",
                              "swivel",
                              "incline",
                              "cutAngle",
                              "cutOffset",
                              "cutZOffset",
                              "isStretchy",
                              "spots",
                              "spotCount",
                              "ID",
                              "arcToler",
                              "hPath",
                              "vPath",
                              "hEnd",
                              "vEnd",
                              "startExtend",
                              "endExtend",
                              "lockLength",
                              "TimberWid",
                              "morvia_ID",
                              "morvia_cutCount",
                              "morvia_swivel",
                              "morvia_incline",
                              "morvia_spotCount"};
// Texts offered for parameter values. Top, Left and Centre also occur in string list 32521 loaded
// by Run, so a value can match one of those strings.
const char* const kTexts[] = {"", "Top", "Left", "Centre", "Standard", "Custom", "Profile", "M", "BR", "xyz"};

// Makes a new table for each input. The caller stores it in the library part first and then copies
// it to the placed element, so both begin with the same parameters.
std::vector<standin::PartParameter> table(Input& in) {
    return fuzzinput::parameterTable(in, {kNames, kTexts, 7, true, 4, -32768.0, 32767.0});
}

// A data block: mostly a kind code (either order) with a tail, else any bytes; at most 8 bytes.
std::string block(Input& in) {
    // The bits of this byte shape the block: bit 0 plants a code, bit 1 reverses it, bit 2 keeps
    // all four letters, and the bits from 3 up, modulo 5, give the tail length. For example 0x1F
    // gives a reversed whole code and three tail bytes, seven in all, while 0 gives an empty
    // block.
    const std::uint8_t form = in.byte();
    std::string bytes;
    if (form & 1) {
        std::string code = kCodes[in.byte() % (sizeof kCodes / sizeof *kCodes)];
        if (form & 2)
            std::reverse(code.begin(), code.end());
        // Without bit 2 only 0 to 3 letters stay, which gives blocks too short to name a kind
        // unless the tail happens to complete the code.
        bytes = code.substr(0, form & 4 ? 4 : std::size_t(in.byte() % 4));
    }
    for (int n = (form >> 3) % 5; n > 0; --n)
        bytes += char(in.byte());
    return bytes;
}

// The yardstick for the factory check. It looks at the bytes themselves, not at how block made
// them, since random bytes can spell a code by chance. Fewer than four bytes name nothing, and
// bytes after the fourth are ignored.
bool namesKind(const std::string& bytes) {
    if (bytes.size() < 4)
        return false;
    // Copied with memcpy because the string's bytes need not be aligned for a 32-bit read. The
    // value is in the machine's byte order, and isKind does the comparison.
    std::uint32_t code = 0;
    std::memcpy(&code, bytes.data(), 4);
    for (const char* c : kCodes)
        if (halvenk::isKind(code, c))
            return true;
    return false;
}

// Lets an operation end in std::out_of_range and nothing else. Each operation gets its own call,
// so one that throws does not keep the later ones from running.
template <class F> void guarded(F&& f) {
    try {
        f();
    } catch (const std::out_of_range&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Run* run = new Run();
    Input in(data, size);
    standin::ElementDatabase& elements = standin::elementAreas().elements;
    // The part is shared between inputs, so its table is replaced before the element that refers
    // to it is added.
    run->host.library().part(run->partIndex)->parameters = table(in);

    hostapi::ElementRecord r;
    r.header.typeID = Object::TypeCode;
    r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    r.header.layer = 1;
    r.header.hasMemo = true;
    r.object.libraryPartIndex = run->partIndex;
    r.object.angle = in.real();
    r.object.flags[3] = in.byte() & 1;
    const hostapi::Guid guid = elements.addElement(r);
    *elements.parameters(guid) = run->host.library().part(run->partIndex)->parameters;
    // Gives the element a body in the fixture model, keyed by its guid, before any operation that
    // may look for its geometry.
    run->host.model3D().setElementBodies(guid, {standin::Model3D::boxWithPocket()});
    const std::string bytes = block(in);
    // An empty block stores no user data at all, so the factory also meets elements that carry
    // none.
    if (!bytes.empty()) {
        hostapi::UserData user;
        user.dataVersion = 1;
        user.flags = 12;
        user.data.assign(bytes.begin(), bytes.end());
        elements.setUserData(guid, user);
    }

    Plan* plan = Host::instance().getPlan();
    if (plan) {
        const ElementLink link(Guid(guid), plan);
        std::unique_ptr<Element> made;
        // If create throws, the reset never happens and made stays null, so the check below passes
        // and the timber steps are skipped.
        guarded([&] { made.reset(halvenk::TimberDatabase::create(*elements.stored(guid), link)); });
        // The check goes one way: a block that names a kind may still yield no timber, but a
        // timber without a named kind is an error.
        if (made && !namesKind(bytes))
            __builtin_trap(); // a block that names no kind made a timber
        // The cast gives null both when nothing was made and when the object is not a Crafted.
        if (auto* timber = dynamic_cast<halvenk::Crafted*>(made.get())) {
            std::vector<CadPoint> path;
            guarded([&] { timber->getPath(path); });
            guarded([&] { timber->getNegativeYReach(); });
            guarded([&] { timber->orientAlongLongestSide(); });
            guarded([&] { timber->refreshAfterChange(); });
        }
    }
    // A second object for the same element, this time through the plan and its registered
    // creators. The one from the factory is already destroyed, but changes it stored in the
    // element would still be there.
    std::unique_ptr<Element> element(plan ? plan->getElement(ElementLink(Guid(guid), plan)) : nullptr);
    if (auto* member = dynamic_cast<halvenk::FramingMember*>(element.get())) {
        halvenk::CutList cuts;
        guarded([&] { member->getCutPlanes(cuts); });
        // The normal's three numbers come straight from the input and are not scaled to unit
        // length here.
        const Plane plane(CadPoint(in.real(), in.real(), in.real()), Vector3(in.real(), in.real(), in.real()));
        // The last argument stays within 0 to 29: a byte of 31 gives 1.
        guarded([&] { member->addCut(plane, CadPoint(in.real(), 0.0, 0.0), in.byte() % 30); });
        guarded([&] { member->sortSpots(); });
        guarded([&] { member->updateSpots(in.byte() & 1); });
        guarded([&] { member->applyPendingEdits(true); });
        // Both picks run from -128 to 127, so byte 0xFE is tried as -2. The anchor is set before
        // applyAnchor and getAnchorPick, which then work on the member as this call left it.
        guarded([&] { member->setAnchor(int(std::int8_t(in.byte())), int(std::int8_t(in.byte()))); });
        guarded([&] { member->applyAnchor(); });
        int h = 0, v = 0;
        guarded([&] { member->getAnchorPick(h, v); });
    }
    // Releases the member before the set-up reaches the same element through its link, and before
    // the element is deleted.
    element.reset();
    // The set-up needs an element that still exists, so the guid is looked up again after all the
    // operations above.
    if (run->database && plan && elements.contains(guid))
        guarded([&] { run->database->setUpNewTimber(ElementLink(Guid(guid), plan)); });
    // Removes every placed object, not just the one added above, so that one created along the way
    // cannot carry over into the next input.
    std::vector<hostapi::Guid> left;
    elements.listElements(Object::TypeCode, left);
    elements.deleteElements(left);
    return 0;
}
