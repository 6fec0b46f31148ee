#pragma once
// The stand-in's GDL extension driver, in place of the host's GDL interpreter: loads an extension
// library, binds its three exports and calls them in the host's order, then plays OPEN, INPUT, OUTPUT and
// CLOSE as a library part's script would. It serves the extension's environment table: file names resolved
// within one GDL output folder, native images recorded like every other context, PNG encoding, the
// character conversion and the system area's scroll-bar width. Every call and answer goes into its log.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "hostapi/GdlExtension.h"
#include "standin/CallLog.h"
#include "standin/NativeContext.h"

namespace standin {

class GdlDriver {
public:
    // One value of a script's OUTPUT: a real, an integer or a string.
    using Argument = std::variant<double, std::int32_t, std::string>;

    // Files the extension writes land in outputFolder (made when missing).
    explicit GdlDriver(std::string outputFolder);
    ~GdlDriver();
    GdlDriver(const GdlDriver&) = delete;
    GdlDriver& operator=(const GdlDriver&) = delete;

    // True when the library exports SetACEnvAddrs, which tells a GDL extension from an add-on.
    static bool isGdlExtension(const std::string& libraryPath);
    // Loads the library and calls SetACEnvAddrs, SetImportedFuncAddrs and GetExportedFuncAddrs, then the
    // initialise callback; throws LoadError when the library or one of its exports is missing.
    void load(const std::string& libraryPath);
    void unload();

    std::int32_t open(const std::string& fileName, const std::string& parameters, std::int32_t channel = 1);
    // INPUT asking for valueCount values; the values written are left in values.
    std::int32_t input(std::int32_t valueCount, std::vector<hostapi::gdl::Value>& values, std::int32_t channel = 1);
    std::uint32_t output(const std::string& record, const std::string& field, const std::vector<Argument>& values,
                         std::int32_t channel = 1);
    std::int32_t close(std::int32_t channel = 1);

    const std::string& outputFolder() const { return folder_; }
    CallLog& log() { return log_; }
    // The images the extension made, in order; their records hold every drawing call.
    NativeContexts& drawing();
    // How often the extension opened and closed its resource-image cache.
    int cacheOpens() const;
    int cacheCloses() const;

    struct Services;

private:
    std::string folder_;
    CallLog log_;
    std::unique_ptr<Services> services_;
    void* library_ = nullptr;
    hostapi::gdl::CallbackTable callbacks_;
};

} // namespace standin
