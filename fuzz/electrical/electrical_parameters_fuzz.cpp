// Arbitrary parameter tables (kinds, shapes, values, texts, missing names) of a component, a plate and a
// circuit: the kind tests, the switch, plate and light rows of a circuit, the wiring kind and the plate
// layout with its components made in the host. Nothing but std::out_of_range (a cell outside a
// parameter's rows or columns) may leave an operation; no crash, no hang.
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

#include "data/ElectricalComponent.h"
#include "data/ElectricalPlate.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "libraryparts/Library.h"
#include "model/ElementLinkList.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/LibraryParts.h"
#include "standin/TestAddon.h"

namespace {

using namespace kestrova;

// Given to loadBareAddon by Run's constructor; it hands the host's service table to
// setHostServices and returns 0.
hostapi::Result installServices(hostapi::ServiceTable* table) {
    setHostServices(table);
    return 0;
}

// Three parts whose parameter tables each input replaces: a component, a second component (the plate's
// slots name it) and a circuit.
struct Run {
    // Runs once per process, before the first input is used. The order matters: the texts go into
    // resources before loadBareAddon takes its module, and the parts are added only after the
    // project is open. resources is static, so the module outlives this constructor.
    Run() {
        static standin::ResourceBuilder resources;
        resources.strings(32700, standin::frameworkTexts());
        Library::installProjectHooks();
        Library::registerFrameworkSourceCreators();
        standin::loadBareAddon(host, "bare", resources.module(), &installServices);
        Drawing::registerDrawingCreators();
        host.log().setEnabled(false);
        host.openProject("/tmp/kestrova-electrical-fuzz.pln");
        // The order fixes the indexes the fuzz entry relies on: parts[0] is the component,
        // parts[1] the second component and parts[2] the circuit. A name inserted in front would
        // turn the circuit into something else.
        for (const char* name : {"Switch", "Socket", "Kestrova Circuit Wiring"}) {
            standin::StoredPart part;
            part.documentName = name;
            // parts.size() is read before the push_back, so the three ids end in A1, B1 and C1 and
            // stay distinct. A seventh part would get the letter G, which is no hexadecimal digit.
            part.ownId = std::string("{00000000-0000-0000-0000-0000000000") + char('A' + parts.size()) + "1}";
            parts.push_back(host.library().addPart(part));
        }
        Element::memoSuppressed = true;
    }
    standin::Host host;
    // Library indexes as returned by addPart. They serve both to find a part's table and as the
    // libraryPartIndex of the objects placed from it.
    std::vector<std::int32_t> parts;
};

using fuzzinput::Input;

// One pool for all three parts: no name is reserved for the component or the circuit, so switch,
// plate and light names are offered to each table alike.
const char* const kNames[] = {"nComponents",
                              "componentSpacing",
                              "componentName",
                              "showInPlatesMVO",
                              "isLinkedToCircuit",
                              "linkedCircuitGUID",
                              "nSwitches",
                              "symbolLength",
                              "wallOffset",
                              "symbolPos",
                              "placementHeight",
                              "symbolNPoles",
                              "plateCurrentRating",
                              "symbolWiring",
                              "placementPlateOffset",
                              "alignToWall",
                              "presetFile_",
                              "presetGUID_",
                              "switchX",
                              "switchY",
                              "switchQ",
                              "switchL",
                              "switchOffset",
                              "switchDeleted",
                              "plateX",
                              "plateY",
                              "plateL",
                              "plateOffsetX",
                              "plateOffsetY",
                              "lightX",
                              "lightY",
                              "lightQ",
                              "lightM",
                              "lightDeleted",
                              "updateElectrical",
                              "elementGUID"};
// "Switch" and "Socket" equal the document names of the first two parts, so a text can name a part
// that exists. "switch" differs from one of them in case only, and "x" matches neither.
const char* const kTexts[] = {"", "Switch", "Socket", "Single", "2-Way", "Intermediate", "switch", "x"};

// Each call goes on reading where the last one stopped, so three calls on the same input give
// three separate tables.
std::vector<standin::PartParameter> table(Input& in) {
    return fuzzinput::parameterTable(in, {kNames, kTexts, 5, false, 3, -4.0, 11.0});
}

// Wraps one operation at a time, so a cell out of range in one does not skip those after it. An
// exception of another type passes through and ends the run as a failure.
template <class F> void guarded(F&& f) {
    try {
        f();
    } catch (const std::out_of_range&) {
    }
}

// Places one object in the floor plan and returns its guid. Type, variation, database and layer
// are fixed, while position, offset, angle and one flag are drawn from the input in that order, so
// a change in the order gives stored inputs another meaning.
hostapi::Guid addObject(Input& in, std::int32_t part, const std::vector<standin::PartParameter>& parameters) {
    standin::ElementDatabase& elements = standin::elementAreas().elements;
    hostapi::ElementRecord r;
    r.header.typeID = Object::TypeCode;
    r.header.variationID = electrical::kVariation;
    r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    r.header.layer = 1;
    r.header.hasMemo = true;
    r.object.libraryPartIndex = part;
    r.object.position = {in.real(), in.real()};
    r.object.offset = {in.real(), in.real()};
    r.object.angle = in.real();
    // Only the lowest bit counts, so the flag is 0 or 1: a byte of 7 gives 1 and a byte of 6 gives
    // 0.
    r.object.flags[3] = in.byte() & 1;
    // The element must be added first, because its parameter table is looked up by the guid this
    // returns. The table is then assigned by value, so the object has its own copy and not the
    // library part's.
    const hostapi::Guid guid = elements.addElement(r);
    *elements.parameters(guid) = parameters;
    return guid;
}

// Looks the element up again through the plan and builds a T from its host record and link. The
// looked-up element is freed on return; the caller owns the T. The result is null without a plan
// or when the element is no Object.
template <class T> std::unique_ptr<T> read(const hostapi::Guid& guid) {
    Plan* plan = Host::instance().getPlan();
    if (!plan)
        return nullptr;
    std::unique_ptr<Element> element(plan->getElement(ElementLink(Guid(guid), plan)));
    // A dynamic_cast of a null pointer gives null, so the one test below covers both a missing
    // element and one of another type.
    auto* record = dynamic_cast<Object*>(element.get());
    if (!record)
        return nullptr;
    return std::make_unique<T>(record->getHostRecord(), record->getLink());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Created at the first call and kept until the process ends. Later inputs share its host and
    // parts, so whatever one input changes has to be replaced or deleted for the next.
    static Run* run = new Run();
    Input in(data, size);
    standin::ElementDatabase& elements = standin::elementAreas().elements;
    // All three tables are drawn before anything is placed, and each assignment drops the table of
    // the previous input. The second component's table is replaced too, although no object is
    // placed from it here.
    for (const std::int32_t part : run->parts)
        run->host.library().part(part)->parameters = table(in);
    standin::LibraryParts& library = run->host.library();
    const hostapi::Guid componentGuid = addObject(in, run->parts[0], library.part(run->parts[0])->parameters);
    const hostapi::Guid circuitGuid = addObject(in, run->parts[2], library.part(run->parts[2])->parameters);
    // Collects the guids to delete at the end. The two objects are listed at once, so they are
    // removed even if reading them back gives null.
    std::vector<hostapi::Guid> made{componentGuid, circuitGuid};

    auto component = read<electrical::ElectricalComponent>(componentGuid);
    auto circuit = read<electrical::ElectricalCircuit>(circuitGuid);
    if (component && circuit) {
        guarded([&] { (void)component->isPlate(); });
        guarded([&] { (void)component->isOnPlate(); });
        guarded([&] { (void)component->isLinkedToCircuit(); });
        guarded([&] { (void)component->isSwitchFamily(); });
        guarded([&] { (void)component->isRemoteCircuit(); });
        guarded([&] { (void)component->switchCount(); });
        // Rows 0 to 5, for example a byte of 17 gives row 5. The byte is drawn outside the guarded
        // calls and shared by the switch and the plate switch, while the light draws its own.
        const std::uint64_t row = in.byte() % 6;
        guarded([&] { circuit->addSwitch(*component, row); });
        guarded([&] { circuit->addPlateSwitch(*component, row); });
        guarded([&] { circuit->addLight(*component, in.byte() % 6); });
        ElementLinkList links;
        links.push_back(new ElementLink(component->getLink()));
        // The signed cast lets negative wiring values through as well: a byte of 0xFF becomes -1
        // and 0x80 becomes -128.
        guarded([&] { electrical::setSwitchWiring(links, int(std::int8_t(in.byte()))); });
        guarded([&] { electrical::createPlateComponents(*component); });
        // The plate's components the host now holds go with it.
        ElementLinkList related;
        // Asked only after createPlateComponents, so that components it has just made can be among
        // the related elements. Null links are skipped.
        component->getRelatedElements(related);
        for (const ElementLink* link : related)
            if (link)
                made.push_back(link->getGuid().getRecord());
    }
    // Both objects are released before the host elements they were read from are deleted.
    component.reset();
    circuit.reset();
    elements.deleteElements(made);
    return 0;
}
