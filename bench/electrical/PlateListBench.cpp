// The plate creator's list, in the stand-in host with its call log off:
// - PlateList/<side>/<N>: a switch and a socket selected, a library of N wall-plate parts (500 and 1,000)
//   under one family, each with two slots and a preview, a tenth of them naming the socket and the
//   switch; the timed work is one refresh of the open palette's list.
//   Both families (500 and 1,000 plates) are in the library throughout; the named plate is moved into the
//   one measured, so that its list offers that family.
//   Ours: refreshPlateList.
//   The peer: a plain loop over the same host: the selected parts' names, the named plate's parent family,
//   one pass over the library's part records for the family's descendants, each candidate's parameter
//   handle ("nComponents", "componentName"), and for a match its preview section converted to PNG; the
//   rows filled through the same list view.
//   Checked: after each side the list's rows (texts and user values) and the message line are the same.
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include "data/ElectricalComponent.h"
#include "data/ElectricalPlate.h"
#include "data/PlateMatching.h"
#include "data/PlatePalette.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "elements/ParameterHandle.h"
#include "hostapi/Parameters.h"
#include "hostapi/ServiceTable.h"
#include "interface/Image.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "model/Drawing.h"
#include "model/Project.h"
#include "standin/DialogManager.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/LibraryFixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

using namespace kestrova;
using namespace electrical;

standin::ElementDatabase& elements() {
    return standin::elementAreas().elements;
}

std::string familyOf(int size, int i) {
    // Both halves differ from part to part.
    char text[96];
    const int id = size * 10000 + i + 1;
    std::snprintf(text, sizeof text, "{B1000000-0000-0000-0000-%012d}-{C2000000-0000-0000-0000-%012d}", id, id);
    return text;
}

struct Session {
    Session() {
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "electrical");
        host.startUp(addon);
        standin::addElectricalFixtures(host.library());
        host.openProject("/tmp/kestrova-electrical-plate-bench.pln");
        std::int32_t type = 0;
        named = Host::instance().getLibrary()->findByName(String(kPlatePartName), type);
        if (!named)
            throw std::logic_error("no wall plate part");
        for (const char* part : {"Switch", "Socket"}) {
            ElectricalComponent component(ComponentLink(String(part), 0, Host::instance().getLibrary()));
            component.setPosition(CadPoint(1, 1, 0));
            if (!Host::instance().getPlan()->storeElement(component, true))
                throw std::logic_error("not placed");
            selection.push_back(component.getLinkGuid().getRecord());
        }
        // Both families are in the library from the start, so that both sizes walk the same library.
        for (const int n : {500, 1000})
            addFamily(n);
        palette = std::make_unique<LinkComponentPalette>();
        palette->open();
        if (!palette->isVisible())
            throw std::logic_error("the palette did not open");
    }

    // A family of n wall plates beside the fixture's.
    void addFamily(int n) {
        {
            standin::StoredPart family;
            family.type = hostapi::libtype::Macro;
            family.documentName = "Plates " + std::to_string(n);
            family.ownId = familyOf(n, -1);
            family.parentId = standin::fixture::ElectricalFamily;
            host.library().addPart(family);
            const standin::PartSection preview = *host.library().part(named)->section(hostapi::fourCC("GIFF"));
            for (int i = 0; i < n; ++i) {
                standin::StoredPart plate = *host.library().part(named);
                plate.documentName = "Plate " + std::to_string(n) + "-" + std::to_string(i);
                plate.fileName = plate.documentName + ".gsm";
                plate.ownId = familyOf(n, i);
                plate.parentId = family.ownId;
                for (standin::PartParameter& p : plate.parameters)
                    if (p.name == "componentName")
                        p.texts = i % 10 == 0 ? std::vector<std::string>{"Socket", "Switch"}
                                              : std::vector<std::string>{"Switch", "Dimmer"};
                plate.sections = {preview};
                host.library().addPart(plate);
            }
        }
    }
    // The named plate moves into the family of n plates, so that the list offers those.
    void use(int n) {
        host.library().part(named)->parentId = familyOf(n, -1);
        elements().userSelects(selection);
    }

    standin::Host host;
    std::int32_t named = 0;
    std::vector<hostapi::Guid> selection;
    std::unique_ptr<LinkComponentPalette> palette; // made once the add-on runs
};

Session& session() {
    static Session* s = new Session;
    return *s;
}

void ours() {
    refreshPlateList(*session().palette);
}

std::string familyText(const char (&field)[hostapi::FamilyIdBytes]) {
    return std::string(field, strnlen(field, sizeof field));
}

// The text values of a parameter of the handle, row by row; empty without it.
std::vector<std::string> texts(const hostapi::ParameterRecord* records, std::size_t count, const char* name) {
    for (std::size_t i = 0; i < count; ++i) {
        const hostapi::ParameterRecord& p = records[i];
        if (std::strncmp(p.name, name, hostapi::ParameterNameBytes) != 0 || p.typeID != hostapi::paramtypeid::Text)
            continue;
        std::vector<std::string> out;
        if (p.kind != hostapi::paramkind::Array) {
            out.push_back(String(p.value.text, unsigned(-1)).toLower().getText());
            return out;
        }
        const auto* units = reinterpret_cast<const unsigned short*>(p.value.array ? *p.value.array : nullptr);
        for (std::int32_t k = 0; units && k < p.dim1 * std::max(1, p.dim2); ++k) {
            out.push_back(String(units, unsigned(-1)).toLower().getText());
            while (*units)
                ++units;
            ++units;
        }
        return out;
    }
    return {};
}

double number(const hostapi::ParameterRecord* records, std::size_t count, const char* name) {
    for (std::size_t i = 0; i < count; ++i)
        if (std::strncmp(records[i].name, name, hostapi::ParameterNameBytes) == 0 &&
            records[i].kind != hostapi::paramkind::Array)
            return records[i].value.real;
    return -1;
}

void peer() {
    Host& host = Host::instance();
    Drawing& drawing = *host.getCurrentDrawing();
    LinkComponentPalette& palette = *session().palette;
    ListViewControl& list = *palette.getList();
    list.resize(0, 1);
    palette.rowMap().clear();
    const ElementLinkList selection(*drawing.getSelection());
    std::vector<std::string> names;
    for (const ElementLink* link : selection) {
        std::unique_ptr<Element> element(drawing.getElement(*link));
        if (auto* component = dynamic_cast<ElectricalComponent*>(element.get()))
            names.push_back(component->getPartName().toLower().getText());
    }
    std::sort(names.begin(), names.end());
    // The named plate's parent family, then the descendants of that family from one pass over the parts.
    Library& library = *host.getLibrary();
    std::int32_t type = 0;
    hostapi::LibPart named;
    named.index = library.findByName(String(kPlatePartName), type);
    host::libraryPart(hostapi::code::GetLibPart, &named);
    freeHandle(&named.location);
    std::int32_t count = 0;
    host::libraryPart(hostapi::code::LibPartCount, &count);
    std::vector<std::pair<std::string, std::string>> families(std::size_t(count) + 1);
    for (std::int32_t i = 1; i <= count; ++i) {
        hostapi::LibPart part;
        part.index = i;
        if (host::libraryPart(hostapi::code::GetLibPart, &part) == hostapi::err::NoError)
            families[std::size_t(i)] = {familyText(part.ownUnID), familyText(part.parentUnID)};
        freeHandle(&part.location);
    }
    std::set<std::string> within{familyText(named.parentUnID)};
    std::vector<bool> candidate(families.size(), false);
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 1; i < families.size(); ++i)
            if (!candidate[i] && within.count(families[i].second)) {
                candidate[i] = true;
                grew = within.insert(families[i].first).second || grew;
            }
    }
    std::int16_t r = 0;
    for (std::size_t i = 1; i < candidate.size(); ++i) {
        if (!candidate[i])
            continue;
        hostapi::PartParametersRequest q;
        q.index = std::int32_t(i);
        if (host::libraryPart(hostapi::code::LibPartParameters, &q) != hostapi::err::NoError) {
            freeParameterHandle(&q.params);
            continue;
        }
        const auto* records = reinterpret_cast<const hostapi::ParameterRecord*>(*q.params);
        const auto n = std::size_t(q.count);
        std::vector<std::string> slots = texts(records, n, "componentName");
        const double components = number(records, n, "nComponents");
        freeParameterHandle(&q.params);
        if (components != double(selection.size()) || slots.size() < names.size())
            continue;
        slots.resize(names.size());
        std::sort(slots.begin(), slots.end());
        if (slots != names)
            continue;
        hostapi::SectionRequest section;
        section.index = std::int32_t(i);
        section.header.sectType = hostapi::fourCC("GIFF");
        if (host::libraryPart(hostapi::code::GetSection, &section) != hostapi::err::NoError || !section.data)
            continue;
        hostapi::ImageConversion conversion;
        conversion.input = section.data;
        std::memcpy(conversion.outputMime, "image/png", sizeof "image/png");
        conversion.flag = true;
        conversion.value1 = conversion.value2 = 7;
        const bool converted = host::goodies(hostapi::code::ConvertImage, &conversion) == hostapi::err::NoError;
        freeHandle(&section.data);
        if (!converted || !conversion.output) {
            freeHandle(&conversion.output);
            continue;
        }
        MemoryBlock bytes;
        bytes.adopt(conversion.output);
        const Image preview(bytes, true);
        hostapi::LibPart part;
        part.index = std::int32_t(i);
        host::libraryPart(hostapi::code::GetLibPart, &part);
        freeHandle(&part.location);
        list.appendRows(1);
        list.setText(String(part.docuName, unsigned(-1)), r);
        list.setImage(preview, r);
        list.setUserData(std::uint64_t(r), r);
        palette.rowMap().emplace(r, ComponentLink(std::int32_t(i), 0, &library));
        ++r;
    }
    palette.getMessage()->setItemText(host.getResourceString(32521, r > 0 ? 2 : 1));
}

// The list's rows and the message line after a side's refresh, from an emptied list.
std::string listAfter(void (*side)()) {
    session().palette->getList()->resize(0, 1);
    side();
    standin::DialogManager& dialogs = standin::elementAreas().dialogs;
    const std::int16_t panel = session().palette->getHostPanel();
    std::string out;
    for (const auto& row : dialogs.listBox(panel, LinkComponentPalette::ListItem)->rows)
        out += (row.texts.empty() ? "" : row.texts[0]) + " " + std::to_string(row.userData) + "\n";
    return out + dialogs.item(panel, LinkComponentPalette::MessageItem)->text;
}

bool checked(benchmark::State& state) {
    return paircheck::agreedAtSize(state, "PlateList", [&] {
        session().use(int(state.range(0)));
        const std::string a = listAfter(&ours), b = listAfter(&peer);
        if (a.find("Plate ") == std::string::npos)
            return std::string("no plate was listed");
        return paircheck::difference(a, b, "plate lists");
    });
}

void PlateListOurs(benchmark::State& state) {
    if (!checked(state))
        return;
    session().use(int(state.range(0)));
    for (auto _ : state)
        ours();
}

void PlateListPeer(benchmark::State& state) {
    if (!checked(state))
        return;
    session().use(int(state.range(0)));
    for (auto _ : state)
        peer();
}

BENCHMARK(PlateListOurs)->Name("PlateList/kestrova")->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlateListPeer)->Name("PlateList/peer")->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
