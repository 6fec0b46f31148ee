#pragma once
// Host result codes and four-character codes of the add-on interface.
#include <cstdint>

namespace hostapi {

using Result = std::int32_t; // 0 is success

// Four-character codes read big-endian: 'PSET' == 1347634516.
constexpr std::uint32_t fourCC(const char (&s)[5]) {
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

namespace err {
constexpr Result NoError = 0;
constexpr Result General = Result(0x81060001u);     // also "not ready" before the service table
constexpr Result Cancelled = Result(0x81060003u);   // progress cancelled
constexpr Result BadFileName = Result(0x81060067u); // also a navigator answer
constexpr Result MergeNoDestination = Result(0x81060068u);
constexpr Result NoData = Result(0x8106006Du); // no such data or user data
constexpr Result NoProject = Result(0x810600CBu);
constexpr Result NoSection = Result(0x810600CDu); // no such library-part section
constexpr Result FamilyDifferent = Result(0x810600D1u);
constexpr Result FamilyDescendant = Result(0x810600D2u);
constexpr Result NoUserDataOnNotify = Result(0x810600DCu); // notification element without user data
constexpr Result NoTableEntry = Result(0x81060387u);       // unknown request code
constexpr Result PrimitiveCallback = Result(0x81060388u);
constexpr Result UndoableThrew = Result(0x8106038Cu);
// Codes of the stand-in's own choosing, for answers the host interface leaves open.
constexpr Result MissingModule = Result(0x81060E01u);  // no loaded add-on has that module id
constexpr Result MissingCommand = Result(0x81060E02u); // the add-on serves no such (code, version)
constexpr Result BadParameter = Result(0x81060E03u);   // a record or handle the host does not know
constexpr Result Refused = Result(0x81060E04u);        // not now: e.g. a new database during a notification
} // namespace err

} // namespace hostapi
