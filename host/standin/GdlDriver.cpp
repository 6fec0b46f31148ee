/*
 * Loads one GDL extension at a time and calls it as a script would, logging each call with its
 * answer. load binds the exports, hands over the environment table and collects the callbacks;
 * open, input, output and close then go through those callbacks and throw LoadError when no
 * extension is loaded. Calls the extension makes in return land in Services, which writes to the
 * same log. Services belongs to the driver, not to the loaded library, so images, counts and log
 * entries outlast unload.
 */
#include "standin/GdlDriver.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"
#include "standin/ImageLibrary.h"

namespace standin {

namespace gdl = hostapi::gdl;
namespace err = hostapi::err;

namespace {

// Invalid bytes don't stop the conversion: each one becomes U+FFFD and the reading moves on by one
// byte, so the loop always ends.
hostapi::UniString fromUtf8(const std::string& text) {
    hostapi::UniString out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const int n = hostapi::utf8::charBytesWithin(p, int(end - p));
        const char32_t c = n > 0 ? hostapi::utf8::decode(p, n) : char32_t(0xFFFD);
        p += n > 0 ? n : 1;
        if (c >= 0x10000) {
            // Code points above U+FFFF take two units. U+1F600 less 0x10000 is 0xF600; its upper
            // ten bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
            out.units.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.units.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.units.push_back(char16_t(c));
        }
    }
    return out;
}

// A plain file name: not empty, no folder part, no NUL, not "." or "..".
bool isPlainFileName(const std::string& name) {
    // The length 3 is given because the set holds a NUL, at which a plain literal would be cut
    // short. Refusing both slashes keeps a name from leading out of the output folder.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

} // namespace

// The extension's image: a recorded context on a surface of its size.
struct GdlImage {
    // Shared with the context, so the drawing can still be read after the context is released.
    std::shared_ptr<DrawRecord> record;
    std::unique_ptr<RecordingContext> context;
};

// One object implements the five service interfaces, so load can enter the same pointer in several
// slots of the environment table. The extension may call these from inside its own callbacks, so
// their log entries can come before the entry of the callback that caused them.
struct GdlDriver::Services final : gdl::FileServices,
                                   gdl::NativeImages,
                                   gdl::ImageEncoding,
                                   gdl::SystemMetrics,
                                   gdl::ResourceImageCache {
    Services(GdlDriver& driver) : driver_(driver) {}

    void log(const std::string& service, const std::string& args, hostapi::Result answer) {
        driver_.log_.add(LogEntry{0, "gdl", service, "", args, answer, 0, ""});
    }

    hostapi::Result resolveName(const hostapi::UniString& fileName, std::string& path) override {
        const std::string name = toUtf8(fileName);
        // Emptied first, so a refused name leaves no old path behind.
        path.clear();
        hostapi::Result answer = err::BadFileName;
        if (isPlainFileName(name)) {
            std::error_code ec;
            // An error here is not reported by this call: the name still resolves, and a folder
            // that is missing shows up when writeFile cannot open the file.
            std::filesystem::create_directories(driver_.folder_, ec);
            path = (std::filesystem::path(driver_.folder_) / name).string();
            answer = err::NoError;
        }
        log("resolveName", "\"" + name + "\"", answer);
        return answer;
    }

    hostapi::Result writeFile(const std::string& path, const std::vector<unsigned char>& bytes) override {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // A stream that failed to open is left alone, and its failed state gives the General
        // answer below.
        if (out)
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        const hostapi::Result answer = out ? err::NoError : err::General;
        log("writeFile", "\"" + path + "\" " + std::to_string(bytes.size()) + " bytes", answer);
        return answer;
    }

    gdl::NativeImage* createImage(std::int32_t width, std::int32_t height, std::int16_t kind) override {
        // The sides are tested before the area, and the product is taken in 64 bits so that two
        // large 32-bit sides cannot overflow.
        const bool fits = width > 0 && height > 0 && width <= ImageLibrary::MaxSide &&
                          height <= ImageLibrary::MaxSide &&
                          std::int64_t(width) * std::int64_t(height) <= ImageLibrary::MaxPixels;
        log("createImage", std::to_string(width) + " " + std::to_string(height) + " " + std::to_string(kind),
            fits ? err::NoError : err::BadParameter);
        if (!fits)
            return nullptr;
        // The extension sees the image as an opaque NativeImage pointer and owns it until it calls
        // deleteImage. The other image calls cast the pointer back to GdlImage, so they accept
        // nothing but pointers made here.
        auto* image = new GdlImage;
        image->context.reset(static_cast<RecordingContext*>(contexts.createImageContext(width, height)));
        image->record = image->context->record();
        return reinterpret_cast<gdl::NativeImage*>(image);
    }

    hostapi::NativeContext* getContext(gdl::NativeImage* image) override {
        auto* own = reinterpret_cast<GdlImage*>(image);
        return own ? own->context.get() : nullptr;
    }

    void releaseContext(gdl::NativeImage* image) override {
        // Drops the context but keeps the record, so an extension can release the context first
        // and encode the image afterwards.
        if (auto* own = reinterpret_cast<GdlImage*>(image))
            own->context.reset();
        log("releaseContext", "", err::NoError);
    }

    void deleteImage(gdl::NativeImage* image) override {
        delete reinterpret_cast<GdlImage*>(image);
        log("deleteImage", "", err::NoError);
    }

    hostapi::Result encode(const gdl::NativeImage& image, std::int32_t encoding,
                           std::vector<unsigned char>& bytes) override {
        const auto& own = reinterpret_cast<const GdlImage&>(image);
        // Another encoding than PNG is refused before bytes is touched.
        const bool ok = encoding == gdl::encoding::Png && encodePng(*own.record, bytes);
        const hostapi::Result answer = ok ? err::NoError : err::BadParameter;
        log("encode", std::to_string(encoding), answer);
        return answer;
    }

    std::int32_t verticalScrollBarWidth() override {
        const std::int32_t width = environmentAreas().system.verticalScrollBarWidth();
        log("verticalScrollBarWidth", "", width);
        return width;
    }

    std::int32_t openModuleCache(const void* module) override {
        // The running count doubles as the handle: the first open gives 1, the second 2. Closing
        // counts calls without matching them to a handle, so a balanced extension ends with equal
        // counts.
        ++opens;
        log("openModuleCache", module ? "module" : "none", opens);
        return opens;
    }

    void closeModuleCache(std::int32_t handle) override {
        ++closes;
        log("closeModuleCache", std::to_string(handle), err::NoError);
    }

    GdlDriver& driver_;
    NativeContexts contexts;
    int opens = 0;
    int closes = 0;
};

// Services receives a reference to a driver still under construction. It just stores it, and log_
// is declared before services_, so it is ready for the first service call.
GdlDriver::GdlDriver(std::string outputFolder)
    : folder_(std::move(outputFolder)), services_(std::make_unique<Services>(*this)) {}

GdlDriver::~GdlDriver() {
    // Unloading comes before the members are destroyed, because the extension's free callback may
    // still use the services and the log.
    unload();
}

bool GdlDriver::isGdlExtension(const std::string& libraryPath) {
    // Lazy binding is enough to look up one symbol, and the library is closed again before the
    // answer is given.
    void* lib = dlopen(libraryPath.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!lib)
        return false;
    const bool found = dlsym(lib, "SetACEnvAddrs") != nullptr;
    dlclose(lib);
    return found;
}

void GdlDriver::load(const std::string& libraryPath) {
    // The previous extension goes first, so a load that fails leaves the driver with none.
    unload();
    void* lib = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        throw LoadError(libraryPath + ": cannot be loaded: " + (why ? why : "unknown error"));
    }
    auto setEnvironment = reinterpret_cast<gdl::SetACEnvAddrsProc>(dlsym(lib, "SetACEnvAddrs"));
    auto setImported = reinterpret_cast<gdl::SetImportedFuncAddrsProc>(dlsym(lib, "SetImportedFuncAddrs"));
    auto getExported = reinterpret_cast<gdl::GetExportedFuncAddrsProc>(dlsym(lib, "GetExportedFuncAddrs"));
    if (!setEnvironment || !setImported || !getExported) {
        // library_ is not set yet, so unload would do nothing and the handle has to be closed
        // here.
        dlclose(lib);
        throw LoadError(libraryPath + ": is not a GDL extension (it lacks one of SetACEnvAddrs, "
                                      "SetImportedFuncAddrs and GetExportedFuncAddrs)");
    }
    library_ = lib;
    // The table itself ends with this function; the services it points to live as long as the
    // driver, or the process for the character conversion.
    gdl::EnvironmentTable table;
    table.files = services_.get();
    table.images = services_.get();
    table.imageEncoding = services_.get();
    table.charConversion = &environmentAreas().charConversion;
    table.metrics = services_.get();
    table.imageCache = services_.get();
    log_.add(LogEntry{0, "gdl", "SetACEnvAddrs", "", "", setEnvironment(&table), 0, ""});
    const std::int16_t imported = 0;
    log_.add(LogEntry{0, "gdl", "SetImportedFuncAddrs", "", "", setImported(&imported), 0, ""});
    callbacks_ = {};
    // The answer is compared with the address of the free slot, and the log tells whether the
    // extension named that slot as the last one.
    void* last = getExported(&callbacks_);
    log_.add(
        LogEntry{0, "gdl", "GetExportedFuncAddrs", "", last == &callbacks_.free ? "last slot" : "other", 0, 0, ""});
    // free may be missing, and unload tests for it; the other five are called without a further
    // test and so must be there.
    if (!callbacks_.initialize || !callbacks_.open || !callbacks_.input || !callbacks_.output || !callbacks_.close) {
        unload();
        throw LoadError(libraryPath + ": left callback slots empty");
    }
    log_.add(LogEntry{0, "gdl", "initialize", "", "", callbacks_.initialize(), 0, ""});
}

void GdlDriver::unload() {
    if (!library_)
        return;
    // The callback's code lies in the library, so it has to run before dlclose. The table is
    // emptied afterwards because its pointers lead into unmapped code.
    if (callbacks_.free)
        log_.add(LogEntry{0, "gdl", "free", "", "", callbacks_.free(1), 0, ""});
    dlclose(library_);
    library_ = nullptr;
    callbacks_ = {};
}

std::int32_t GdlDriver::open(const std::string& fileName, const std::string& parameters, std::int32_t channel) {
    if (!library_)
        throw LoadError("no GDL extension is loaded");
    const std::int32_t answer = callbacks_.open(channel, fromUtf8(fileName), fromUtf8(parameters));
    log_.add(LogEntry{0, "gdl", "OPEN", "", "\"" + fileName + "\" \"" + parameters + "\"", answer, 0, ""});
    return answer;
}

std::int32_t GdlDriver::input(std::int32_t valueCount, std::vector<gdl::Value>& values, std::int32_t channel) {
    if (!library_)
        throw LoadError("no GDL extension is loaded");
    values.clear(); // the extension sizes the list for what it writes
    const gdl::StringTable strings;
    const gdl::Value none;
    std::int32_t count = valueCount;
    const std::int32_t answer = callbacks_.input(channel, none, none, count, values, strings);
    // The list is cut to the count reported but never grown: a count of 2 with three values
    // written keeps two, 5 keeps the three, and -1 keeps none.
    values.resize(std::size_t(std::clamp(count, 0, std::int32_t(values.size()))));
    std::ostringstream args;
    args << valueCount << " -> " << count;
    for (const auto& v : values)
        args << ' ' << (v.numericKind == 2 ? v.real : double(v.integer));
    log_.add(LogEntry{0, "gdl", "INPUT", "", args.str(), answer, 0, ""});
    return answer;
}

std::uint32_t GdlDriver::output(const std::string& record, const std::string& field,
                                const std::vector<Argument>& values, std::int32_t channel) {
    if (!library_)
        throw LoadError("no GDL extension is loaded");
    gdl::StringTable strings;
    // Strings travel beside the values: each is added to the table and its value carries the
    // index. The record gets 0, the field 1 and the first string argument 2, so record and field
    // have to be added before the arguments.
    auto text = [&strings](const std::string& s) {
        gdl::Value v;
        v.kind = gdl::valuekind::String;
        // The size before the push is the index the string is about to get.
        v.stringIndex = std::int32_t(strings.size());
        strings.push_back(fromUtf8(s));
        return v;
    };
    const gdl::Value recordId = text(record);
    const gdl::Value fieldId = text(field);
    std::vector<gdl::Value> list;
    std::ostringstream args;
    args << '"' << record << "\" \"" << field << '"';
    for (const auto& a : values) {
        if (const auto* real = std::get_if<double>(&a)) {
            gdl::Value v;
            v.numericKind = 2;
            v.real = *real;
            list.push_back(v);
            args << ' ' << *real;
        } else if (const auto* integer = std::get_if<std::int32_t>(&a)) {
            gdl::Value v;
            v.integer = *integer;
            list.push_back(v);
            args << ' ' << *integer;
        } else {
            list.push_back(text(std::get<std::string>(a)));
            args << " \"" << std::get<std::string>(a) << '"';
        }
    }
    // The caller gets the answer as unsigned bits, while the log keeps it as a signed Result.
    const auto answer = std::uint32_t(callbacks_.output(channel, recordId, fieldId, list, strings));
    log_.add(LogEntry{0, "gdl", "OUTPUT", "", args.str(), hostapi::Result(answer), 0, ""});
    return answer;
}

std::int32_t GdlDriver::close(std::int32_t channel) {
    if (!library_)
        throw LoadError("no GDL extension is loaded");
    const std::int32_t answer = callbacks_.close(channel);
    log_.add(LogEntry{0, "gdl", "CLOSE", "", "", answer, 0, ""});
    return answer;
}

NativeContexts& GdlDriver::drawing() {
    return services_->contexts;
}

// Both cache counts run on over successive loads, since neither load nor unload sets them back.
int GdlDriver::cacheOpens() const {
    return services_->opens;
}

int GdlDriver::cacheCloses() const {
    return services_->closes;
}

} // namespace standin
