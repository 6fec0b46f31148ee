// Timbers copied by the user, in the stand-in host with its call log off:
// - CopySeries/<side>/<N>: N observed objects of the Zadovirev tool (1,000 and 2,000), each on a part
//   with its own "ID", copied once beforehand; the timed work is what a copy series asks of the add-on.
//   Ours: the host's series for the N copies (-1, a code 2 item per copy, -2) raised through the stand-in,
//   so that the timber database lists each copy as both its tool group and its object group hear of
//   it, and at the series' end reads every listed element and stores its identifier as its data block.
//   The peer: a plain loop over the same list (each copy twice, in the order the two groups list it)
//   that makes the same host requests directly: per entry the element read with its parameters, the
//   "ID" text found and upper-cased, and the data block written.
//   Checked: after each side's series, from copies whose blocks were cleared, every copy's data block
//   is the same.
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include "timber/CraftedObject.h"

#include "Src/Environment/HostServices.h"
#include "elements/Element.h"
#include "hostapi/Memory.h"
#include "hostapi/Parameters.h"
#include "hostapi/ServiceTable.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/LibraryParts.h"

#include <cctype>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

using namespace kestrova;
using namespace halvenk;

const char* const kPart = "name: Rectilinear Member\ntype: object\n"
                          "parameter: morvia_version integer value 3\n"
                          "parameter: ID text value \"rect-0\"\n"
                          "parameter: length length value 2\n"
                          "parameter: profWide length value 0.1\n"
                          "parameter: profDeep length value 0.2\n";

standin::ElementDatabase& elements() {
    return standin::elementAreas().elements;
}

struct Session {
    Session() {
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "vazideviz");
        host.startUp(addon);
        host.openProject("/tmp/kestrova-vazideviz-copy-bench.pln");
        standin::StoredPart made;
        std::string error;
        if (!standin::LibraryParts::readPartText(kPart, made, error))
            throw std::logic_error(error);
        part = host.library().addPart(made);
    }

    struct Frame {
        std::vector<hostapi::Guid> copies;
        std::vector<standin::NotificationItem> series; // the copy series, as the host raises it
    };

    // n members with their own identifiers, observed, and their copies.
    Frame& frame(int n) {
        if (auto found = frames.find(n); found != frames.end())
            return found->second;
        std::vector<hostapi::Guid> sources;
        for (int i = 0; i < n; ++i) {
            hostapi::ElementRecord r;
            r.header.typeID = Object::TypeCode;
            r.header.variationID = std::uint32_t(kTimberVariation);
            r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
            r.header.layer = 1;
            r.header.hasMemo = true;
            r.object.libraryPartIndex = part;
            r.object.a = r.object.b = 1.0;
            r.object.flags[4] = 1;
            r.object.position = {double(i % 50), double(i / 50)};
            const hostapi::Guid guid = elements().addElement(r);
            std::vector<standin::PartParameter>& parameters = *elements().parameters(guid);
            parameters = host.library().part(part)->parameters;
            for (standin::PartParameter& p : parameters)
                if (p.name == "ID")
                    p.texts = {"rect-" + std::to_string(n) + "-" + std::to_string(i)};
            hostapi::UserData data;
            data.dataVersion = 1;
            data.flags = 12;
            data.data.assign({'R', 'E', 'C', 'T'});
            elements().setUserData(guid, data);
            elements().attachObserver(guid);
            sources.push_back(guid);
        }
        Frame f;
        f.copies = elements().copyElements(sources, 0.0, 60.0);
        if (f.copies.size() != sources.size())
            throw std::logic_error("the members were not copied");
        for (std::size_t i = 0; i < sources.size(); ++i) {
            standin::NotificationItem item;
            item.code = hostapi::elemnotify::Copied;
            item.header = elements().stored(f.copies[i])->header;
            item.parent = *elements().stored(sources[i]);
            hostapi::UserData data;
            if (elements().getUserData(sources[i], data) == hostapi::err::NoError)
                item.parentUserData = data;
            f.series.push_back(std::move(item));
        }
        return frames.emplace(n, std::move(f)).first->second;
    }

    standin::Host host;
    std::int32_t part = 0;
    std::map<int, Frame> frames;
};

Session& session() {
    static Session* s = new Session;
    return *s;
}

void ours(Session::Frame& f) {
    elements().raiseSeries(f.series);
}

// The "ID" text of a parameter handle, upper-cased (the identifiers are ASCII); empty without one.
std::string identifierOf(char** params) {
    const auto count = std::size_t(hostServices()->memory->getHandleSize(params)) / sizeof(hostapi::ParameterRecord);
    const auto* records = reinterpret_cast<const hostapi::ParameterRecord*>(params ? *params : nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        const hostapi::ParameterRecord& p = records[i];
        if (p.typeID != hostapi::paramtypeid::Text || std::strncmp(p.name, "ID", hostapi::ParameterNameBytes) != 0)
            continue;
        std::string text;
        for (int u = 0; u < hostapi::ParameterTextUnits && p.value.text[u] != 0; ++u)
            text += char(std::toupper(int(p.value.text[u])));
        return text;
    }
    return std::string();
}

void peer(Session::Frame& f) {
    hostapi::ElementServices& host = *hostServices()->elements;
    // Each copy listed twice: the tool group and the object group both hear of it.
    std::vector<hostapi::Guid> listed;
    listed.reserve(2 * f.copies.size());
    for (const hostapi::Guid& guid : f.copies) {
        listed.push_back(guid);
        listed.push_back(guid);
    }
    for (const hostapi::Guid& guid : listed) {
        hostapi::ElementRecord record;
        record.header.guid = guid;
        if (host.getElement(record) != hostapi::err::NoError)
            continue;
        hostapi::ElementMemo memo;
        if (host.getMemo(guid, memo, hostapi::memomask::Parameters) != hostapi::err::NoError)
            continue;
        const std::string id = identifierOf(memo.params);
        host.disposeMemo(memo);
        if (id.empty())
            continue;
        hostapi::UserData data;
        data.dataVersion = 1;
        data.platformSign = 0x5757;
        data.flags = 12;
        data.data.assign(id.begin(), id.end());
        host.setUserData(guid, data);
    }
}

// Every copy's data block after a side's series, from cleared blocks.
std::string blocksAfter(Session::Frame& f, void (*side)(Session::Frame&)) {
    for (const hostapi::Guid& guid : f.copies)
        elements().setUserData(guid, hostapi::UserData{});
    side(f);
    std::string out;
    for (const hostapi::Guid& guid : f.copies) {
        hostapi::UserData data;
        if (elements().getUserData(guid, data) == hostapi::err::NoError)
            out.append(data.data.begin(), data.data.end());
        out += '\n';
    }
    return out;
}

bool checked(benchmark::State& state) {
    return paircheck::agreedAtSize(state, "CopySeries", [&] {
        Session::Frame& f = session().frame(int(state.range(0)));
        const std::string a = blocksAfter(f, &ours), b = blocksAfter(f, &peer);
        if (a.find("RECT-") == std::string::npos)
            return std::string("no identifier was stored");
        return paircheck::difference(a, b, "data blocks");
    });
}

// The timed series as a function of its own, which a profiler can collect apart from the check's.
[[gnu::noinline]] void oursTimed(Session::Frame& f) {
    ours(f);
}

void BM_CopySeriesOurs(benchmark::State& state) {
    if (!checked(state))
        return;
    Session::Frame& f = session().frame(int(state.range(0)));
    for (auto _ : state)
        oursTimed(f);
}

void BM_CopySeriesPeer(benchmark::State& state) {
    if (!checked(state))
        return;
    Session::Frame& f = session().frame(int(state.range(0)));
    for (auto _ : state)
        peer(f);
}

} // namespace

BENCHMARK(BM_CopySeriesOurs)->Name("CopySeries/kestrova")->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySeriesPeer)->Name("CopySeries/peer")->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
