#pragma once
// The host's GDL extension interface: a shared library that the GDL interpreter loads for library-part
// scripts. It exports SetACEnvAddrs (the environment table), SetImportedFuncAddrs (a 16-bit value) and
// GetExportedFuncAddrs (the callback table it fills), which the host binds by name and calls in that
// order. A script's OPEN, INPUT, OUTPUT and CLOSE on the extension's channel reach the callbacks.
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/CharConversion.h"
#include "hostapi/Codes.h"
#include "hostapi/Drawing.h"
#include "hostapi/Unicode.h"

namespace hostapi::gdl {

// The one error code an extension answers besides 0.
constexpr std::int16_t ExtensionError = -7003;

// A GDL value: a number or a string. A number is a real when numericKind is 2, otherwise the 32-bit
// integer; a string holds the index of its text in the call's string table.
namespace valuekind {
constexpr std::int32_t Number = 1;
constexpr std::int32_t String = 2;
} // namespace valuekind

struct Value {
    std::int32_t kind = valuekind::Number;
    std::int32_t numericKind = 1; // 2: real
    double real = 0.0;
    std::int32_t integer = 0;
    std::int32_t stringIndex = -1;
};

// The texts that the values of one call refer to.
using StringTable = std::vector<UniString>;

// The seven callbacks, in the slots' order. Every answer is a host error code.
using InitializeProc = std::int32_t (*)();
// Writes into *answer whether the extension supports an option of the channel.
using OptionQueryProc = std::int32_t (*)(std::int32_t channel, std::int32_t option, std::int32_t reserved,
                                         bool* answer);
using OpenProc = std::int32_t (*)(std::int32_t channel, const UniString& fileName, const UniString& parameters);
// The host passes the number of values it wants and the list to fill; the extension sizes the list and
// sets the count to what it wrote.
using InputProc = std::int32_t (*)(std::int32_t channel, const Value& recordId, const Value& fieldId,
                                   std::int32_t& valueCount, std::vector<Value>& values, const StringTable& strings);
using OutputProc = std::int32_t (*)(std::int32_t channel, const Value& recordId, const Value& fieldId,
                                    const std::vector<Value>& values, const StringTable& strings);
using CloseProc = std::int32_t (*)(std::int32_t channel);
using FreeProc = std::int32_t (*)(std::int32_t channel);

struct CallbackTable {
    InitializeProc initialize = nullptr;
    OptionQueryProc optionQuery = nullptr;
    OpenProc open = nullptr;
    InputProc input = nullptr;
    OutputProc output = nullptr;
    CloseProc close = nullptr;
    FreeProc free = nullptr;
};

// The host's GDL file services: a file name of a script becomes a location within the host's GDL output
// folder; a name that would leave that folder, or that is not a plain file name, is refused.
class FileServices {
public:
    virtual ~FileServices() = default;
    virtual Result resolveName(const UniString& fileName, std::string& path) = 0;
    // Creates or replaces the file at a resolved location with the bytes.
    virtual Result writeFile(const std::string& path, const std::vector<unsigned char>& bytes) = 0;
};

// A native image of the drawing area, opaque to the extension.
struct NativeImage;

// The drawing area's native images: made of a size and kind, drawn through their context (fonts are
// given with each text), encoded, deleted.
class NativeImages {
public:
    virtual ~NativeImages() = default;
    // Null when the host cannot make an image of that size.
    virtual NativeImage* createImage(std::int32_t width, std::int32_t height, std::int16_t kind) = 0;
    // The image's drawing context, owned by the image; valid until it is released.
    virtual NativeContext* getContext(NativeImage* image) = 0;
    virtual void releaseContext(NativeImage* image) = 0;
    virtual void deleteImage(NativeImage* image) = 0;
};

namespace encoding {
constexpr std::int32_t Png = 1;
} // namespace encoding

class ImageEncoding {
public:
    virtual ~ImageEncoding() = default;
    virtual Result encode(const NativeImage& image, std::int32_t encoding, std::vector<unsigned char>& bytes) = 0;
};

class SystemMetrics {
public:
    virtual ~SystemMetrics() = default;
    // The width of a vertical scroll bar in pixels.
    virtual std::int32_t verticalScrollBarWidth() = 0;
};

// The host's cache of a module's resource images: opened once for a module, closed when it unloads.
class ResourceImageCache {
public:
    virtual ~ResourceImageCache() = default;
    virtual std::int32_t openModuleCache(const void* module) = 0; // a handle, 0 when refused
    virtual void closeModuleCache(std::int32_t handle) = 0;
};

// The environment table that SetACEnvAddrs receives: twelve entries, the unused ones null.
struct EnvironmentTable {
    FileServices* files = nullptr;
    NativeImages* images = nullptr;
    ImageEncoding* imageEncoding = nullptr;
    CharConversionServices* charConversion = nullptr; // Unicode to single bytes with the default code (0)
    SystemMetrics* metrics = nullptr;
    ResourceImageCache* imageCache = nullptr;
    void* reserved[6] = {};
};
static_assert(sizeof(EnvironmentTable) == 12 * sizeof(void*));

using GetExportedFuncAddrsProc = void* (*)(CallbackTable* table); // answers the address of the last slot
using SetACEnvAddrsProc = std::int32_t (*)(const EnvironmentTable* table);
using SetImportedFuncAddrsProc = std::int32_t (*)(const std::int16_t* value);

} // namespace hostapi::gdl
