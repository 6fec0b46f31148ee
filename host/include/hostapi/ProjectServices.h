#pragma once
// The project-wide services beside the element database: the users and team-work reservations of a
// shared project, the project notes, the location, the current layer combination, the tools'
// default elements with their user data, the object settings dialog, and an element's part name and
// refresh. Codes that Requests.h names already ('SHAR', 'GPRN', 'GPLA', 'CPLA', 'GCLC', 'GULN',
// 'RFSH', 'OBJS') take the records below.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hostapi/Codes.h"
#include "hostapi/Elements.h"

namespace hostapi {

namespace code {
// Environment, team work. p1 bool* (out).
constexpr std::uint32_t IsShared = fourCC("TWSH");
constexpr std::uint32_t IsTeamworkConnected = fourCC("TWCO");
// p1 const std::vector<Guid>*, p2 std::map<Guid, std::int16_t>* (out: element to the user holding it).
constexpr std::uint32_t ReserveElements = fourCC("TWRE");
// p1 const std::vector<Guid>*.
constexpr std::uint32_t ReleaseElements = fourCC("TWRL");
// p1 const std::string* (the set's name), p2 Guid* (out; null when there is no such set).
constexpr std::uint32_t LockableSet = fourCC("TWLS");
// p1 const Guid* (the set), p2 bool* (out): the two right queries.
constexpr std::uint32_t ReserveRight = fourCC("TWR1");
constexpr std::uint32_t ChangeRight = fourCC("TWR2");
// p1 const Guid*, p2 std::int32_t* (out: 1 reservable, 2 held by this user, 3 held by another).
constexpr std::uint32_t LockableStatus = fourCC("TWST");
// p1 const Guid*.
constexpr std::uint32_t ReserveSet = fourCC("TWRS");
constexpr std::uint32_t ReleaseSet = fourCC("TWFS");
// Element tool: the tool default of a type and variation. p1 ElementRecord* (in: the header's type
// and variation; out: the default record), p2 ElementMemo* (out; may be null).
constexpr std::uint32_t GetToolDefaults = fourCC("GDFE");
// Element tool: the user data of a tool default. p1 ToolUserData* (in: type and variation; out: the
// data); 'STUD' stores it (an empty block removes it).
constexpr std::uint32_t GetToolUserData = fourCC("GTUD");
constexpr std::uint32_t SetToolUserData = fourCC("STUD");
} // namespace code

// Lockable-set statuses.
namespace lockstatus {
constexpr std::int32_t Reservable = 1;
constexpr std::int32_t HeldByMe = 2;
constexpr std::int32_t HeldByOther = 3;
} // namespace lockstatus

// 'SHAR': the users of a shared project, in the host's order.
struct UserRecord {
    Guid guid;
    std::string firstName; // UTF-8
    std::string secondName;
    std::int16_t userId = 0;
    bool flag = false;
};
struct SharedProjectInfo {
    std::vector<UserRecord> users; // out
};

// 'GPRN': the project notes, UTF-8 texts in the host's order.
struct ProjectNotes {
    std::string client;
    std::string projectName;
    std::string company;
    std::string street;
    std::string city;
    std::string country;
    std::string text7;
    std::string text8;
};

// 'GPLA' (out) and 'CPLA' (in): the project's location: longitude, latitude, altitude, sun angle and
// north angle as five reals, and a 16-bit member.
struct LocationRecord {
    double values[5] = {};
    std::int16_t member = 0;
};

// 'GCLC': p1 std::int16_t* (out: the current layer combination's index).

// 'GTUD', 'STUD'.
struct ToolUserData {
    std::int16_t typeId = 0;
    std::uint32_t variation = 0;
    UserData data;
};

// 'OBJS': the object settings dialog over an element record (in and out), a mask record (0xFF bytes:
// every member) and a parameter handle (in; out: the handle the dialog gives back, owned by the
// caller; the one passed in is then freed by the host).
struct ObjectSettingsRequest {
    ElementRecord element;
    std::vector<std::uint8_t> mask;
    char** parameters = nullptr;
};

// 'GULN': p1 const Guid* (the element), p2 std::string* (out: its library part's name).
// 'RFSH': p1 const ElementHeader* (the element, with its storey).

} // namespace hostapi
