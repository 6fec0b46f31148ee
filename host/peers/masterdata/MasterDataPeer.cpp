/*
 * Holds one XML document of specifications and answers the 'MSGS' command from it, writing each
 * answer into the block the caller supplies. A call arrives in serve, which copies the parameters
 * into a Call record, picks a branch by the switches set and the parameters present, and logs the
 * call with its result. Data answers are built afresh from the stored document, while synchronise
 * requests change that document. Everything shares one State object, so the service table has to
 * be set before registration, initialisation or any call.
 */
#include "MasterDataPeer.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <sstream>

#include <pugixml.hpp>

#include "hostapi/Commands.h"
#include "hostapi/Memory.h"
#include "hostapi/Requests.h"
#include "hostapi/Resources.h"
#include "hostapi/ServiceTable.h"
#include "hostapi/System.h"

// The peer's resource module (kestrova-rc over MasterData.resources, its namespace renamed so that it
// cannot meet the module of an add-on linked into the same test): MDID 32500 and DATA 'SPEC' 1.
namespace masterspec_resources {
const hostapi::ResourceModule& addonResourceModule();
} // namespace masterspec_resources

namespace masterspecpeer {

namespace {

constexpr std::uint32_t kCommand = hostapi::fourCC("MSGS");
constexpr std::int32_t kVersion = 2;
constexpr hostapi::Result kError = 0x81060001;
// Least block size accepted for a size answer; a smaller block gets kError even when the digits
// would fit.
constexpr std::size_t kSizeBlock = 50;

// What the peer remembers between calls. Tests change it through the public functions, and reset
// covers every member except table, so a loaded peer goes on serving afterwards.
struct State {
    hostapi::ServiceTable* table = nullptr;
    pugi::xml_document data;
    Fault fault = Fault::none;
    // Set by setRawAnswers and cleared by reset; while true, serve does not look at fault at all.
    bool raw = false;
    RawAnswers rawAnswers;
    std::vector<Call> calls;
    std::vector<std::string> synchronised;
};

State& state() {
    static State s;
    return s;
}

// Searches the resource entries for 'SPEC' 1. The bytes are copied by their stated size, so they
// need no NUL; without such an entry the empty root element still satisfies setSpecData.
std::string compiledData() {
    const hostapi::ResourceModule& module = masterspec_resources::addonResourceModule();
    for (std::uint32_t i = 0; i < module.count; ++i) {
        const hostapi::ResourceEntry& e = module.entries[i];
        if (e.type == hostapi::fourCC("SPEC") && e.id == 1)
            return std::string(reinterpret_cast<const char*>(e.data), e.size);
    }
    return "<SpecData/>";
}

// Writes no indentation, line breaks or XML declaration, so an answer begins directly with its
// root element.
std::string text(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

pugi::xml_node child(pugi::xml_node node, const char* name) {
    pugi::xml_node found = node.child(name);
    return found ? found : node.append_child(name);
}

// The answer to a data request: every specification with the notice and without work sections, or the one
// asked for with its work sections and, in the list's "Keynotes_Custom", its custom keynotes at
// specification level.
std::string answer(const std::string& specificationId) {
    State& s = state();
    // A data fault replaces the whole answer, whatever specification was asked for. The size
    // request measures this same text, so the size still agrees with the faulty data.
    switch (s.fault) {
    case Fault::dataNotSpecData:
        return "<Catalogue><Item>1</Item></Catalogue>";
    case Fault::dataNotUtf8:
        // The space after \xFF also ends the hex escape; a hex digit there would be read as part
        // of it.
        return "<SpecData><noticeTitle>Bad \xFF text</noticeTitle></SpecData>";
    case Fault::dataDuplicateGuid:
        return "<SpecData><Specification><SpecGUID>5A000000-0000-4000-8000-0000000000F1</SpecGUID>"
               "<ProjectName>Twice</ProjectName><WorkSections><WorkSection>"
               "<WorkSectionGUID>5A000000-0000-4000-8000-0000000000F2</WorkSectionGUID>"
               "<WorkSectionCBINumber>1</WorkSectionCBINumber><Clauses><Clause>"
               "<ClauseGUID>5A000000-0000-4000-8000-0000000000F2</ClauseGUID><ClauseNumber>1</ClauseNumber>"
               "</Clause></Clauses></WorkSection></WorkSections></Specification></SpecData>";
    default:
        break;
    }
    // A separate document, so that the removals below act on copies and the stored specifications
    // keep their work sections and keynotes.
    pugi::xml_document out;
    pugi::xml_node list = out.append_child("SpecData");
    const pugi::xml_node root = s.data.child("SpecData");
    for (const char* notice : {"noticeTitle", "noticeMessage", "noticeLink"}) {
        if (pugi::xml_node n = root.child(notice))
            list.append_copy(n);
    }
    // An empty id selects every specification. An id that matches none leaves a list with just the
    // notice elements, which is still a successful answer.
    for (pugi::xml_node spec : root.children("Specification")) {
        if (specificationId.empty()) {
            pugi::xml_node copy = list.append_copy(spec);
            copy.remove_child("WorkSections");
            copy.remove_child("Keynotes_Custom");
        } else if (spec.child_value("SpecGUID") == specificationId) {
            // The custom keynotes are copied to the list ahead of their specification and then
            // dropped from its copy, so they do not appear twice.
            if (pugi::xml_node customs = spec.child("Keynotes_Custom"))
                list.append_copy(customs);
            list.append_copy(spec).remove_child("Keynotes_Custom");
        }
    }
    return text(out);
}

std::string sizeText(const std::string& data) {
    switch (state().fault) {
    case Fault::sizeWithoutNul:
        // Exactly kSizeBlock characters, which is what makes serve leave out the NUL.
        return std::string(kSizeBlock, '1');
    case Fault::sizeNegative:
        return "-5";
    case Fault::sizeNotNumber:
        return "abc";
    case Fault::sizeZero:
        return "0";
    case Fault::sizeEmpty:
        return "";
    case Fault::sizeTrailing:
        return "12x";
    case Fault::sizeAboveCap:
        return "268435457";
    default:
        return std::to_string(data.size());
    }
}

// Reads the host's clock rather than the machine's, so stamps follow the time the host gives.
// Microseconds are cut to whole seconds: 1704067200999999 becomes 1704067200, written as
// 2024-01-01T00:00:00Z.
std::string nowText() {
    const std::int64_t micro = state().table->system->nowMicroseconds();
    const std::time_t seconds = static_cast<std::time_t>(micro / 1000000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char out[32];
    // The Z in the format is a literal, true only because gmtime_r fills utc in UTC.
    std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return out;
}

// A "Keynote" without "IsMasterspecGenerated", or with any text but "0" in it, does not count as
// custom; the comparison is of text, so "00" fails too.
bool isCustomKeynote(const pugi::xml_node& k) {
    return std::strcmp(k.name(), "Keynote_Custom") == 0 ||
           (std::strcmp(k.name(), "Keynote") == 0 && k.child("IsMasterspecGenerated") &&
            std::strcmp(k.child_value("IsMasterspecGenerated"), "0") == 0);
}

// The custom GUID element wins whenever it exists, even if empty. The pointer refers to text owned
// by the node's document and must not outlive it.
const char* keynoteGuid(const pugi::xml_node& k) {
    return k.child("KeynoteGUID_Custom") ? k.child_value("KeynoteGUID_Custom") : k.child_value("KeynoteGUID");
}

// Files one custom keynote of a synchronise block under its "Specification" element: in the clause named by
// its "clauseId" when that element has the clause, else directly under it; an earlier keynote of
// the same GUID is replaced.
void file(pugi::xml_node keynote, const std::string& stamp) {
    pugi::xml_node root = state().data.child("SpecData");
    pugi::xml_node spec = root.find_child([&](const pugi::xml_node& n) {
        return std::strcmp(n.name(), "Specification") == 0 &&
               n.child_value("SpecGUID") == std::string(keynote.child_value("specId"));
    });
    // A keynote whose "specId" matches no stored specification is dropped without an error, and
    // the request still succeeds.
    if (!spec)
        return;
    const std::string guid = keynoteGuid(keynote);
    // The search covers the whole specification, so a keynote sent again with another "clauseId"
    // moves instead of being doubled. Matches are collected first, so that no node is destroyed
    // while the query's results are being read.
    std::vector<pugi::xml_node> earlier;
    for (const pugi::xpath_node& n : spec.select_nodes(".//Keynote | .//Keynote_Custom")) {
        if (isCustomKeynote(n.node()) && guid == keynoteGuid(n.node()))
            earlier.push_back(n.node());
    }
    for (pugi::xml_node n : earlier)
        n.parent().remove_child(n);

    pugi::xml_node target;
    const std::string clauseId = keynote.child_value("clauseId");
    if (!clauseId.empty()) {
        for (const pugi::xpath_node& c : spec.select_nodes(".//Clause")) {
            if (c.node().child_value("ClauseGUID") == clauseId) {
                target = child(c.node(), "Vurovuza");
                break;
            }
        }
    }
    // Reached when "clauseId" is missing or empty, and when no clause of this specification
    // carries it.
    if (!target)
        target = child(spec, "Keynotes_Custom");
    // A deep copy owned by the stored document; the incoming keynote disappears with the request's
    // own document when synchronise returns.
    pugi::xml_node filed = target.append_copy(keynote);
    // An incoming "Keynote" marked "0" is stored under the same element name as the others.
    filed.set_name("Keynote_Custom");
    child(filed, "DateLastUpdated_Custom").text().set(stamp.c_str());
}

// Parses the block as a "Keynotes_Custom" document, files its custom keynotes and reports success
// by overwriting the first byte with 'T'. The length comes from the memory service, so the XML may
// fill the block without a NUL.
hostapi::Result synchronise(char* block) {
    State& s = state();
    const std::int64_t size = s.table->memory->getPtrSize(block);
    if (!block || size <= 0)
        return kError;
    // Recorded before the refusal and the parse, so refused and malformed blocks also appear in
    // synchronisedBlocks.
    s.synchronised.emplace_back(block, static_cast<std::size_t>(size));
    // Answers 0 without filing anything, so only the absent 'T' tells the caller of the refusal.
    if (s.fault == Fault::synchroniseRefused)
        return 0;
    pugi::xml_document in;
    if (!in.load_buffer(block, static_cast<std::size_t>(size)) || !in.child("Keynotes_Custom"))
        return kError;
    // Taken once, so that all keynotes of one request carry the same time.
    const std::string stamp = nowText();
    for (pugi::xml_node k : in.child("Keynotes_Custom").children())
        if (isCustomKeynote(k))
            file(k, stamp);
    block[0] = 'T';
    return 0;
}

// The bytes set for the request's kind, as far as they fit into the block; the rest of the block stays as
// it came.
hostapi::Result rawAnswer(const Call& call, char* block) {
    const RawAnswers& raw = state().rawAnswers;
    // "synchronise" is tested first, as in serve; a call with neither parameter gets the data
    // bytes.
    const std::string& bytes = call.has("synchronise")            ? raw.synchronise
                               : call.parameter("getSize") == "1" ? raw.size
                                                                  : raw.data;
    const std::int64_t size = block ? state().table->memory->getPtrSize(block) : 0;
    if (size > 0)
        std::memcpy(block, bytes.data(), std::min<std::size_t>(bytes.size(), std::size_t(size)));
    return raw.result;
}

// Tries raw answers, then the errorCode fault, then "synchronise", then "getSize". A request that
// fits none of them, or whose block is too small, keeps kError; whatever the outcome, the call is
// logged.
hostapi::Result serve(hostapi::ParamList* params, void* resultData, bool) {
    State& s = state();
    hostapi::RequestServices& requests = *s.table->requests;
    Call call;
    std::int32_t count = 0;
    requests.request(hostapi::Family::Goodies, hostapi::code::CountParams, params, &count);
    for (std::int32_t i = 1; i <= count; ++i) {
        hostapi::CommandParam p;
        // Indexes run from 1 to count. The service takes the index by pointer, so it is given a
        // copy and cannot disturb the loop.
        std::int32_t index = i;
        if (requests.request(hostapi::Family::Goodies, hostapi::code::GetParam, params, &index, &p) != 0)
            continue;
        // A type other than text or integer is recorded as a real with six decimals, so 1.5
        // becomes "1.500000".
        call.parameters.emplace_back(p.name, p.type == hostapi::paramtype::Text      ? p.text
                                             : p.type == hostapi::paramtype::Integer ? std::to_string(p.integer)
                                                                                     : std::to_string(p.real));
    }
    auto* block = static_cast<char*>(resultData);
    hostapi::Result result = kError;
    if (s.raw) {
        result = rawAnswer(call, block);
    } else if (s.fault == Fault::errorCode) {
        result = kError;
    } else if (call.has("synchronise")) {
        result = synchronise(block);
    } else if (call.has("getSize")) {
        // Built in full for both passes. The announced size fits the data only if the caller
        // repeats the same "specificationId" and the stored document does not change in between.
        const std::string data = answer(call.parameter("specificationId"));
        const std::int64_t size = block ? s.table->memory->getPtrSize(block) : 0;
        if (call.parameter("getSize") == "1") {
            const std::string count = sizeText(data);
            // For "12x" the NUL goes to index 3; for 50 digits this is false and the block is
            // filled without one.
            const bool terminated = count.size() < kSizeBlock;
            if (size >= std::int64_t(kSizeBlock)) {
                std::memcpy(block, count.data(), count.size() < kSizeBlock ? count.size() : kSizeBlock);
                if (terminated)
                    block[count.size()] = '\0';
                result = 0;
            }
        } else if (size >= std::int64_t(data.size())) {
            // A block of exactly the data's length is enough, as no NUL is added.
            std::memcpy(block, data.data(), data.size());
            result = 0;
        }
    }
    call.answer = result;
    call.blockSize = block ? s.table->memory->getPtrSize(block) : 0;
    s.calls.push_back(std::move(call));
    return result;
}

// Takes the first 'MDID' entry of at least 8 bytes; which must be 0 (bytes 0 to 3) or 1 (bytes 4
// to 7). Without such an entry the identity is 0. Copying with memcpy avoids any demand on the
// data's alignment.
std::int32_t mdid(int which) {
    const hostapi::ResourceModule& module = masterspec_resources::addonResourceModule();
    for (std::uint32_t i = 0; i < module.count; ++i) {
        const hostapi::ResourceEntry& e = module.entries[i];
        if (e.type == hostapi::fourCC("MDID") && e.size >= 8) {
            std::int32_t v;
            std::memcpy(&v, reinterpret_cast<const char*>(e.data) + 4 * which, 4);
            return v;
        }
    }
    return 0;
}

// Loaded like the add-ons (a check answer of 0 would keep it from starting); its name and description
// tell a person reading the runner's listing what it is.
hostapi::Result checkEnvironment(hostapi::EnvironmentRecord* record) {
    if (record) {
        record->name.units = u"Masterspec (stand-in peer)";
        record->description.units = u"Plays the Masterspec add-on for the keynote add-on: its 'MSGS' command.";
    }
    return 2;
}

// Only announces the command; initialize installs its handler under the same code and version.
// Both go through the stored table, so setImported must come first.
hostapi::Result registerInterface() {
    return state().table->commands->registerCommand(kCommand, kVersion);
}

hostapi::Result initialize() {
    return state().table->commands->installCommandHandler(kCommand, kVersion, &serve);
}

hostapi::Result freeData() {
    return 0;
}

} // namespace

std::int32_t developerId() {
    return mdid(0);
}

std::int32_t localId() {
    return mdid(1);
}

hostapi::Result getExported(hostapi::EntryRecord* record) {
    record->interfaceVersion = hostapi::InterfaceVersion;
    record->checkEnvironment = &checkEnvironment;
    record->registerInterface = &registerInterface;
    record->initialize = &initialize;
    record->freeData = &freeData;
    record->resources = &masterspec_resources::addonResourceModule();
    // Loads the compiled-in data only when none is held, so data set before the peer is loaded
    // survives.
    if (!state().data.child("SpecData"))
        reset();
    return 0;
}

hostapi::Result setImported(hostapi::ServiceTable* table) {
    state().table = table;
    return 0;
}

// The first of several equal names wins. An empty result may also mean that the parameter was
// given empty; has tells the two apart.
std::string Call::parameter(const std::string& name) const {
    for (const auto& [n, v] : parameters) {
        if (n == name)
            return v;
    }
    return {};
}

bool Call::has(const std::string& name) const {
    for (const auto& p : parameters) {
        if (p.first == name)
            return true;
    }
    return false;
}

void reset() {
    State& s = state();
    setSpecData(compiledData());
    s.fault = Fault::none;
    s.raw = false;
    s.rawAnswers = RawAnswers();
    s.calls.clear();
    s.synchronised.clear();
}

// Parses into a local document first, so text that is refused leaves the stored data as it was.
bool setSpecData(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str()) || !doc.child("SpecData"))
        return false;
    state().data.reset(doc);
    return true;
}

void setNotice(const std::string& title, const std::string& message, const std::string& link) {
    pugi::xml_node root = state().data.child("SpecData");
    const std::pair<const char*, const std::string*> notices[] = {
        {"noticeTitle", &title}, {"noticeMessage", &message}, {"noticeLink", &link}};
    // Each element is put at the front, so three texts are stored as link, message, title. The
    // answer still starts with the title, because it copies them by name in its own order. An
    // empty text removes its element.
    for (const auto& [name, value] : notices) {
        root.remove_child(name);
        if (!value->empty())
            root.prepend_child(name).text().set(value->c_str());
    }
}

void setFault(Fault fault) {
    state().fault = fault;
}

void setRawAnswers(const RawAnswers& answers) {
    state().raw = true;
    state().rawAnswers = answers;
}

// This is the live log, not a copy: later calls extend it and may move its elements, and reset or
// clearCalls empties it.
const std::vector<Call>& calls() {
    return state().calls;
}

void clearCalls() {
    state().calls.clear();
}

std::string specData() {
    return text(state().data);
}

std::vector<CustomKeynote> customKeynotes() {
    std::vector<CustomKeynote> out;
    for (const pugi::xpath_node& n : state().data.select_nodes("//Keynote | //Keynote_Custom")) {
        const pugi::xml_node k = n.node();
        if (!isCustomKeynote(k))
            continue;
        // A keynote filed in a clause sits in a list element there, so its grandparent is the
        // clause. At specification level the grandparent is the "Specification", and the clause
        // GUID stays empty.
        const pugi::xml_node clause = k.parent().parent();
        // The ancestor axis finds the specification from either depth, so the GUID reported is
        // that of the holder, not the keynote's own "specId" text.
        const pugi::xml_node spec = k.select_node("ancestor::Specification").node();
        out.push_back({keynoteGuid(k), k.child_value("KeynoteID_Custom"), k.child_value("KeynoteText_Custom"),
                       spec.child_value("SpecGUID"),
                       std::strcmp(clause.name(), "Clause") == 0 ? clause.child_value("ClauseGUID") : "",
                       k.child_value("DateLastUpdated_Custom")});
    }
    return out;
}

const std::vector<std::string>& synchronisedBlocks() {
    return state().synchronised;
}

} // namespace masterspecpeer
