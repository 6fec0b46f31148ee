#pragma once
// The add-on interface proper: keep-loaded, registration, report window, debug output and load errors.
#include <cstdint>
#include <string>

#include "hostapi/Codes.h"

namespace hostapi {

// A host tool: a library-part subtype that the host shows in its toolbox, with its template part (a
// FILE resource), its texts (a string list), icons and part description (an ACP0 resource).
struct ToolRegistration {
    std::uint32_t subtype = 0;
    std::int16_t templateFileId = 0;
    bool registerFlag = false;
    std::int16_t nameListId = 0;
    std::int16_t smallIconId = 0;
    std::int16_t largeIconId = 0;
    std::int16_t toolboxGroup = 0;
    std::int32_t toolFlags = 0;
    std::int16_t descriptionId = 0;
};

class AddonServices {
public:
    virtual ~AddonServices() = default;
    // Asks the host to keep the library loaded (the host keeps it anyway; counted for tests).
    virtual Result keepLoaded(bool keep) = 0;
    // The argument-less registration request of add-ons that register with the host.
    virtual Result registerAddon() = 0;
    // Appends text (UTF-8) to the report window; withDialog also brings the window up.
    virtual Result writeReport(const char* text, bool withDialog) = 0;
    // The debug output (DBPrintf "%s").
    virtual void debugPrint(const char* text) = 0;
    // The system sleep; the stand-in records it and does not wait.
    virtual void sleep(std::int32_t milliseconds) = 0;
    // Why the add-on could not read its project data (UTF-8: the reader's package, element path, line and
    // column), for the one who mends the data; the user's alert stays the add-on's own.
    virtual void noteLoadError(const char* text) = 0;
    // Registers a host tool of the add-on.
    virtual Result registerTool(const ToolRegistration& tool) = 0;
    // The native path of the library the host loaded the add-on from; NotFound when the host gives none.
    virtual Result getOwnFilePath(std::string& path) = 0;
};

} // namespace hostapi
