#pragma once
// The stand-in's Masterspec peer: a small add-on of its own that serves 'MSGS' version 2 the way the
// keynote add-on expects of the Masterspec add-on. It uses the host interface alone (no framework) and
// pugixml for its XML. This is its logic as a C++ API, for tests that load the peer in process; the
// shared library (peers/masterdata.so) adds only the two entry exports.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hostapi/Codes.h"
#include "hostapi/Entry.h"

namespace masterspecpeer {

// The identity under which it serves (the keynote add-on's MDID 32501).
std::int32_t developerId();
std::int32_t localId();

// The entry exports, for Host::loadInProcess.
hostapi::Result getExported(hostapi::EntryRecord* record);
hostapi::Result setImported(hostapi::ServiceTable* table);

// Answers its next calls wrongly, until reset.
enum class Fault {
    none,
    sizeWithoutNul,     // 50 digits, no NUL
    sizeNegative,       // "-5"
    sizeNotNumber,      // "abc"
    sizeZero,           // "0"
    sizeEmpty,          // ""
    sizeTrailing,       // "12x"
    sizeAboveCap,       // "268435457"
    dataNotSpecData,    // a well-formed document of another kind
    dataNotUtf8,        // a SpecData with a byte 0xFF in a text
    dataDuplicateGuid,  // a SpecData whose work section and clause share one GUID
    synchroniseRefused, // the block's first byte is left as it came
    errorCode,          // every call answers 0x81060001
};

// One call as it came: its parameters in order (integers as decimal text), its block's size and its answer.
struct Call {
    std::vector<std::pair<std::string, std::string>> parameters;
    hostapi::Result answer = 0;
    std::int64_t blockSize = 0; // the size of the result block it was given
    // The value of a parameter; empty when it was not given.
    std::string parameter(const std::string& name) const;
    bool has(const std::string& name) const;
};

// Back to the compiled-in data, no fault, no calls.
void reset();
// Replaces every specification and the notice with the "SpecData" text given (the layout of PeerData.xml:
// a specification's own custom keynotes are kept in its "Keynotes_Custom" child). False when it does not parse.
bool setSpecData(const std::string& xml);
void setNotice(const std::string& title, const std::string& message, const std::string& link);
void setFault(Fault fault);
// Answers its next calls, until reset, with bytes of any kind: each call copies the bytes of its kind into
// the block, as many as fit, and answers with the result code.
struct RawAnswers {
    std::string size;        // a "getSize" 1 request
    std::string data;        // a "getSize" 0 request
    std::string synchronise; // a "synchronise" request
    hostapi::Result result = 0;
};
void setRawAnswers(const RawAnswers& answers);
const std::vector<Call>& calls();
void clearCalls();
// The data it holds now, in the layout of PeerData.xml.
std::string specData();
// Every custom keynote it holds ("Keynote_Custom" and keynotes with "IsMasterspecGenerated" 0), each as
// (its GUID text, its "specId", the clause GUID it is filed under or empty at specification level, its
// "DateLastUpdated_Custom").
struct CustomKeynote {
    std::string guid;
    std::string id;
    std::string text;
    std::string specId;
    std::string clauseId;
    std::string updated;
};
std::vector<CustomKeynote> customKeynotes();
// The blocks that synchronise calls brought, in order.
const std::vector<std::string>& synchronisedBlocks();

} // namespace masterspecpeer
