// A Masterspec specification built into keynotes, beside its peer, in the stand-in host with its call
// log switched off:
// - Import/<side>/<N> (N = 5,000, 10,000 keynotes): a "SpecData" text of one specification (10 clauses of
//   10 keynotes per work section, 5 % of them custom) read into a masterspec::SpecificationList and built
//   with MasterSpecHandler::addSpecification into an empty keynote database; the peer parses the same text
//   with pugixml and inserts keynotes of the same names, titles and keys into a std::map by Guid, with one
//   std::unordered_map name lookup per keynote. Checked: the same keys with the same names, titles,
//   parents and specification keys.
// A check that fails skips that pair with what differs.
#include <benchmark/benchmark.h>

#include "PairCheck.h"
#include "exchange/MasterDataHandler.h"
#include "shipping/ValueUnits.h"
#include "shipping/XMLReader.h"
#include "tests/BareHost.h"

#include "Src/Environment/DataBufferIn.h"

#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

using namespace kestrova;
using namespace keynotes;

// Reports by throwing, so an import can give up in mid-build and still return a plain pointer;
// Import wraps checkImport in paircheck::throwing for this.
[[noreturn]] void fail(const char* what) {
    throw paircheck::Differ(what);
}

// Makes a Guid text of 36 characters from a running number. The modulo holds the first group to
// six digits after 5A; the last group, n * 7919 + 1, keeps the texts distinct and is not zero even
// for n = 0. Number 1 gives 5A000001-0000-4000-8000-000000001EF0, as 7920 is 0x1EF0.
std::string guidText(std::size_t n) {
    char text[48];
    std::snprintf(text, sizeof text, "5A%06X-0000-4000-8000-%012llX", static_cast<unsigned>(n % 0xFFFFFF),
                  static_cast<unsigned long long>(n * 7919 + 1));
    return text;
}

// One specification of n keynotes: n / 100 work sections of 10 clauses of 10 keynotes; every twentieth
// keynote is custom.
std::string specDataOf(std::size_t n) {
    // One counter serves the specification, sections, clauses and keynotes, so no two of them
    // share a Guid, which both sides use as the record key.
    std::size_t id = 0;
    std::string out = "<SpecData><Specification><SpecGUID>" + guidText(id++) +
                      "</SpecGUID><ProjectName>Harbour School</ProjectName><SpecificationName>Architectural"
                      "</SpecificationName><SpecStatus>Editing</SpecStatus><WorkSections>";
    // Only whole hundreds are written: n = 250 would give 200 keynotes, while checkImport counts
    // on n itself, so the sizes must be multiples of 100.
    for (std::size_t w = 0; w < n / 100; ++w) {
        out += "<WorkSection><WorkSectionGUID>" + guidText(id++) + "</WorkSectionGUID><WorkSectionCBINumber>" +
               std::to_string(1000 + w) + "</WorkSectionCBINumber><WorkSectionSuffix>A</WorkSectionSuffix>" +
               "<WorkSectionTitle>Work section " + std::to_string(w) + "</WorkSectionTitle><Clauses>";
        for (std::size_t c = 0; c < 10; ++c) {
            out += "<Clause><ClauseGUID>" + guidText(id++) + "</ClauseGUID><ClauseNumber>" + std::to_string(c + 1) +
                   "</ClauseNumber><ClauseTitle>Clause " + std::to_string(c + 1) + "</ClauseTitle><Vurovuza>";
            for (std::size_t k = 0; k < 10; ++k) {
                const std::string number = std::to_string(k + 1);
                // c * 10 + k is the place within the work section, 0 to 99; the test hits 19, 39,
                // 59, 79 and 99, the last keynote of every second clause.
                if ((c * 10 + k) % 20 == 19) {
                    // The ID carries section and clause because the peer takes it as the whole
                    // name: w = 0, c = 1, k = 9 gives C0-1-10.
                    out += "<Keynote_Custom><KeynoteGUID_Custom>" + guidText(id++) +
                           "</KeynoteGUID_Custom><KeynoteID_Custom>C" + std::to_string(w) + "-" + std::to_string(c) +
                           "-" + number + "</KeynoteID_Custom><KeynoteText_Custom>Custom note " + number +
                           "</KeynoteText_Custom><DateLastUpdated_Custom>2024-02-02T10:00:00Z"
                           "</DateLastUpdated_Custom></Keynote_Custom>";
                } else {
                    // Here the ID is a bare number that recurs in other clauses; the clause name
                    // put before it makes the keynote's name unique.
                    out += "<Keynote><KeynoteGUID>" + guidText(id++) + "</KeynoteGUID><KeynoteID_Masterspec>" + number +
                           "</KeynoteID_Masterspec><KeynoteText>Keynote text " + number +
                           "</KeynoteText><IsMasterspecGenerated>1</IsMasterspecGenerated></Keynote>";
                }
            }
            out += "</Vurovuza></Clause>";
        }
        out += "</Clauses></WorkSection>";
    }
    return out + "</WorkSections></Specification></SpecData>";
}

// Builds the text for a size once and keeps it; an empty entry means not built yet. The reference
// stays good when other sizes are added, since std::map does not move its elements.
const std::string& textFor(std::size_t n) {
    static std::map<std::size_t, std::string> cache;
    std::string& text = cache[n];
    if (text.empty())
        text = specDataOf(n);
    return text;
}

// Made at the first import, shared by the later ones and never destroyed, so nothing of it is torn
// down at exit.
MasterSpecHandler& handler() {
    static MasterSpecHandler* instance = new MasterSpecHandler();
    return *instance;
}

// The specification list is local, so freeing it counts in the timed import, as freeing the parsed
// document does in peerImport.
std::unique_ptr<KeynoteDatabase> ourImport(const std::string& text) {
    masterspec::SpecificationList list;
    DataBufferIn in(text.data(), static_cast<int>(text.size()), 99);
    XMLReader reader(&in);
    if (!reader.read(&list) || !list.wasRead())
        fail("the text does not read");
    auto database = std::make_unique<KeynoteDatabase>();
    if (!handler().addSpecification(*database, list, nullptr))
        fail("the Masterspec project does not build");
    return database;
}

// The peer: the same keynotes by key, each name looked up once among the names inserted so far.
struct PeerImport {
    std::map<TaggedIndex, std::shared_ptr<Keynote>> records;
    std::unordered_map<std::string, TaggedIndex> names;
    std::size_t clashes = 0;

    // Returns the key so that the caller can pass it as the parent of the next level; a parent
    // therefore has to be added before its children.
    TaggedIndex add(const char* guid, const std::string& name, const char* title, const TaggedIndex& parent,
                    const TaggedIndex& specification, bool custom) {
        const TaggedIndex key{Guid(String(guid))};
        auto keynote = std::make_shared<Keynote>();
        keynote->setName(String(name.c_str()));
        keynote->setSource(DatabaseSource::masterspec);
        keynote->setTitle(String(title));
        keynote->setParent(parent);
        keynote->setSpecificationId(specification);
        keynote->setMasterspecCustom(custom);
        // emplace leaves the first holder of a name in place, so a repeat is only counted here and
        // checkImport turns the count into a failure.
        if (!names.emplace(name, key).second)
            ++clashes;
        // A repeated key would be dropped here and show up in checkImport as too few records.
        records.emplace(key, std::move(keynote));
        return key;
    }
};

std::unique_ptr<PeerImport> peerImport(const std::string& text) {
    auto peer = std::make_unique<PeerImport>();
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size()))
        fail("the peer does not parse the text");
    const pugi::xml_node spec = doc.child("SpecData").child("Specification");
    // The names put together from here on must match those addSpecification gives, character for
    // character, or checkImport fails. This one comes out as "Harbour School - Architectural".
    const std::string specName =
        std::string(spec.child_value("ProjectName")) + " - " + spec.child_value("SpecificationName");
    // The specification itself has an empty title and default keys for parent and specification;
    // everything below it takes top as its specification.
    const TaggedIndex top = peer->add(spec.child_value("SpecGUID"), specName, "", TaggedIndex(), TaggedIndex(), false);
    for (const pugi::xml_node ws : spec.child("WorkSections").children("WorkSection")) {
        const std::string wsName =
            std::string(ws.child_value("WorkSectionCBINumber")) + ws.child_value("WorkSectionSuffix");
        const TaggedIndex wsKey =
            peer->add(ws.child_value("WorkSectionGUID"), wsName, ws.child_value("WorkSectionTitle"), top, top, false);
        for (const pugi::xml_node clause : ws.child("Clauses").children("Clause")) {
            // Section 1000 with suffix A and clause 1 give "1000A 4.1", and the clause's first
            // keynote becomes "1000A 4.1.1".
            const std::string clauseName = wsName + " 4." + clause.child_value("ClauseNumber");
            const TaggedIndex clauseKey = peer->add(clause.child_value("ClauseGUID"), clauseName,
                                                    clause.child_value("ClauseTitle"), wsKey, top, false);
            // Walks the children whatever their element name, so custom and ordinary keynotes stay
            // in the order of the text.
            for (const pugi::xml_node k : clause.child("Vurovuza").children()) {
                if (std::string_view(k.name()) == "Keynote_Custom")
                    peer->add(k.child_value("KeynoteGUID_Custom"), k.child_value("KeynoteID_Custom"),
                              k.child_value("KeynoteText_Custom"), clauseKey, top, true);
                else
                    peer->add(k.child_value("KeynoteGUID"), clauseName + "." + k.child_value("KeynoteID_Masterspec"),
                              k.child_value("KeynoteText"), clauseKey, top, false);
            }
        }
    }
    return peer;
}

void checkImport(std::size_t n) {
    const std::string& text = textFor(n);
    const auto ours = ourImport(text);
    const auto peer = peerImport(text);
    if (peer->clashes != 0)
        fail("the peer met a name twice");
    // One specification, eleven records per work section (itself and ten clauses) and n keynotes:
    // for n = 5,000 that is 1 + 550 + 5,000 = 5,551.
    if (ours->size() != peer->records.size() || peer->records.size() != 1 + n / 100 * 11 + n)
        fail("the build holds another number of keynotes than the peer");
    // With the sizes equal, finding each of the peer's keys in our database also proves that ours
    // holds no further key.
    for (const auto& [key, keynote] : peer->records) {
        const auto mine = ours->findRecord(key, false);
        if (!mine || !(mine->getRecordName() == keynote->getRecordName()) ||
            !(mine->getTitle() == keynote->getTitle()) || !(mine->getParent() == keynote->getParent()) ||
            !(mine->getSpecificationId() == keynote->getSpecificationId()) ||
            mine->isMasterspecCustom() != keynote->isMasterspecCustom())
            fail("a keynote is built otherwise than the peer's");
    }
}

void Import(benchmark::State& state, bool ours) {
    // Google Benchmark may enter this function several times for one size, so the call has to bear
    // repetition.
    keynotestest::startBareHost();
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    if (!paircheck::agreedAtSize(state, "Import", paircheck::throwing([n] { checkImport(n); })))
        return;
    // Fetched ahead of the loop, so that writing the text is not timed.
    const std::string& text = textFor(n);
    for (auto _ : state) {
        if (ours) {
            auto database = ourImport(text);
            benchmark::DoNotOptimize(database->size());
            // The result is freed with the clock stopped; without the explicit reset it would be
            // destroyed at the end of the block, after the timing has resumed.
            state.PauseTiming();
            database.reset();
            state.ResumeTiming();
        } else {
            auto peer = peerImport(text);
            benchmark::DoNotOptimize(peer->records.size());
            state.PauseTiming();
            peer.reset();
            state.ResumeTiming();
        }
    }
    // Counts keynotes only: 5,000 per pass, not the 5,551 records built.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

} // namespace

BENCHMARK_CAPTURE(Import, kestrova, true)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Import, peer, false)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
