#pragma once
// Project notifications: one handler per add-on with the mask of the codes it wants.
#include <cstdint>

#include "hostapi/Codes.h"

namespace hostapi {

namespace projectevent {
constexpr std::int32_t New = 1;
constexpr std::int32_t NewAndReset = 2;
constexpr std::int32_t Open = 4;
constexpr std::int32_t PreSave = 8;
constexpr std::int32_t Save = 16;
constexpr std::int32_t Close = 32;
constexpr std::int32_t Quit = 64;
constexpr std::int32_t TempSave = 128;
constexpr std::int32_t SendChanges = 0x8000;
constexpr std::int32_t ReceiveChanges = 0x10000;
constexpr std::int32_t ChangeWindow = 0x80000;
constexpr std::int32_t LibraryChanged = 0x200000;
constexpr std::uint32_t FrameworkMask = 0x33D8FFF;
} // namespace projectevent

using ProjectNotifyProc = Result (*)(std::int32_t code, std::int32_t param);

// A tool kind as the host reports it: the element type in the low byte of the first word, the
// library-part subtype in the second.
struct ToolKindRecord {
    std::uint32_t type = 0;
    std::uint32_t subtype = 0;
};
using ToolNotifyProc = Result (*)(const ToolKindRecord& kind);

class NotificationServices {
public:
    virtual ~NotificationServices() = default;
    // A null handler removes the add-on's project notification; installing again replaces it.
    virtual Result installProjectNotification(std::uint32_t mask, ProjectNotifyProc handler) = 0;
    // The user picked another tool; installing again keeps the one handler.
    virtual Result installToolChangeNotification(ToolNotifyProc handler) = 0;
    // The tool defaults of a kind changed: each install adds its filter (null: every kind); the add-on
    // is told once per change that one of its filters matches.
    virtual Result installDefaultsChangeNotification(const ToolKindRecord* filter, ToolNotifyProc handler) = 0;
};

} // namespace hostapi
