// The extension's entry: the three exports, the seven callbacks, and OPEN, INPUT and CLOSE.
#include "ImageDrawing.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#define VELLAPIX_EXPORT extern "C" __attribute__((visibility("default")))

namespace vellapix {

std::unique_ptr<ImageDrawing> drawing;
gdl::EnvironmentTable environment;

namespace {

namespace querymode {
constexpr std::int16_t Drawing = 0;
constexpr std::int16_t IsMac = 1;
constexpr std::int16_t ProfilerLoaded = 2;
constexpr std::int16_t ScrollbarWidth = 3;
} // namespace querymode

std::int16_t queryMode = querymode::Drawing;
bool environmentSet = false;
std::int16_t importedValue = 0;
std::int32_t imageCache = 0;
const void* moduleHandle = nullptr;
// The module's own file, its native path (dladdr's text, valid while the module is loaded). A pointer,
// so that it needs no dynamic initialisation, which could run after the load constructor below.
const char* moduleLocation = nullptr;

// Gives the open drawing's image back to the host unwritten, and ends the drawing.
void discardDrawing() {
    if (drawing && drawing->image && environment.images) {
        environment.images->releaseContext(drawing->image);
        environment.images->deleteImage(drawing->image);
    }
    drawing.reset();
}

struct ColourRow {
    const char* name;
    Rgb pen;
    Rgb brush;
};

constexpr std::array<ColourRow, 17> colourTable{{
    {"BLACK", {0, 0, 0}, {0, 0, 0}},
    {"WHITE", {255, 255, 255}, {255, 255, 255}},
    {"GRAY", {127, 127, 127}, {127, 127, 127}},
    {"LIGHT GRAY", {192, 192, 192}, {192, 192, 192}},
    {"DARK GRAY", {64, 64, 64}, {63, 63, 63}},
    {"RED", {255, 0, 0}, {255, 0, 0}},
    {"BLUE", {0, 0, 255}, {0, 0, 255}},
    {"GREEN", {0, 255, 0}, {0, 255, 0}},
    {"YELLOW", {255, 255, 0}, {255, 255, 0}},
    {"CYAN", {0, 255, 255}, {0, 255, 255}},
    {"MAGENTA", {255, 0, 255}, {255, 0, 255}},
    {"DARK RED", {127, 0, 0}, {127, 0, 0}},
    {"DARK BLUE", {0, 0, 127}, {0, 0, 127}},
    {"DARK GREEN", {0, 127, 0}, {0, 127, 0}},
    {"DARK YELLOW", {127, 127, 0}, {127, 127, 0}},
    {"DARK CYAN", {0, 127, 127}, {0, 127, 127}},
    {"DARK MAGENTA", {127, 0, 127}, {127, 0, 127}},
}};

bool equalsIgnoringCase(const std::string& text, std::size_t at, const char* word) {
    const std::size_t n = std::strlen(word);
    return text.size() - at >= n && upperCase(text.substr(at, n)) == word;
}

// A decimal integer at text[i]: leading blanks, an optional sign, then digits; no digits give 0.
// Advances i past the digits; overflowed is set when the digits do not fit 32 bits.
std::int32_t readInteger(const std::string& text, std::size_t& i, bool& overflowed) {
    overflowed = false;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        if (value <= INT32_MAX)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (value > INT32_MAX) {
        overflowed = true;
        return 0;
    }
    return std::int32_t(negative ? -value : value);
}

void skipBlanks(const std::string& text, std::size_t& i) {
    while (i < text.size() && text[i] == ' ')
        ++i;
}

// Skips to the next ";" and over it; past the end when there is none.
void endItem(const std::string& text, std::size_t& i) {
    const std::size_t semicolon = text.find(';', i);
    i = semicolon == std::string::npos ? text.size() : semicolon + 1;
}

// One integer of a list: the separator after the previous one's digits and blanks, then the integer.
std::int32_t nextInteger(const std::string& text, std::size_t& i, bool& overflowed) {
    skipBlanks(text, i);
    if (i < text.size())
        ++i;
    return readInteger(text, i, overflowed);
}

// A side of the image as the text gives it: taken only when positive, within the host's limits and
// together with the other side within the pixel limit; otherwise the side keeps its value.
void takeSide(std::int32_t value, bool overflowed, std::int32_t& side, std::int32_t other) {
    if (!overflowed && value > 0 && value <= MaxSide && std::int64_t(value) * other <= MaxPixels)
        side = value;
}

void scanParameters(const std::string& text, ImageDrawing& d) {
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] != 'S' && text[i] != 'B')
            ++i;
        if (i >= text.size())
            break;
        bool overflowed = false;
        if (equalsIgnoringCase(text, i, "SIZE")) {
            i += 4;
            while (i < text.size() && (text[i] == ' ' || text[i] == '='))
                ++i;
            const std::int32_t width = readInteger(text, i, overflowed);
            takeSide(width, overflowed, d.width, d.height);
            const std::int32_t height = nextInteger(text, i, overflowed);
            takeSide(height, overflowed, d.height, d.width);
            endItem(text, i);
        } else if (equalsIgnoringCase(text, i, "BACKGROUND")) {
            i += 10;
            while (i < text.size() && (text[i] == ' ' || text[i] == '='))
                ++i;
            if (i < text.size() && text[i] == '\'') {
                const std::size_t close = text.find('\'', i + 1);
                const std::string name =
                    text.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
                const NamedColour named = colourByName(name, false);
                if (named.effect == NamedColour::Colour)
                    d.background = named.colour;
                if (close == std::string::npos)
                    break;
                i = close + 1;
            } else {
                const auto red = readInteger(text, i, overflowed);
                const auto green = nextInteger(text, i, overflowed);
                const auto blue = nextInteger(text, i, overflowed);
                d.background = Rgb{std::uint8_t(red & 0xFF), std::uint8_t(green & 0xFF), std::uint8_t(blue & 0xFF)};
            }
            endItem(text, i);
        } else {
            ++i;
        }
    }
}

std::int32_t initialize() {
    (void)drawing.release(); // forgotten, not deleted: the host may have unloaded what it pointed into
    return 0;
}

std::int32_t optionQuery(std::int32_t, std::int32_t, std::int32_t, bool* answer) {
    if (answer)
        *answer = false;
    return 0;
}

std::int32_t openChannel(std::int32_t, const hostapi::UniString& fileName, const hostapi::UniString& parameters) {
    static const std::u16string isMac = u"isMac", profiler = u"profilerLoaded", scrollbar = u"Scrollbar_Width";
    if (parameters.units == isMac) {
        queryMode = querymode::IsMac;
        return 0;
    }
    if (parameters.units == profiler) {
        queryMode = querymode::ProfilerLoaded;
        return 0;
    }
    if (parameters.units == scrollbar) {
        queryMode = querymode::ScrollbarWidth;
        return 0;
    }
    queryMode = querymode::Drawing;
    discardDrawing();
    drawing = std::make_unique<ImageDrawing>();
    drawing->fileName = fileName;
    scanParameters(singleBytes(parameters), *drawing);
    if (!environment.images)
        return 0;
    ImageDrawing& d = *drawing;
    d.image = environment.images->createImage(d.width, d.height, d.imageKind);
    d.context = d.image ? environment.images->getContext(d.image) : nullptr;
    if (d.context) {
        const Rgb& b = d.background;
        d.context->SetForeColor(b.red, b.green, b.blue, 255);
        d.context->SetBackColor(b.red, b.green, b.blue, 255);
        d.context->FillRect(0, 0, d.width, d.height, b.red, b.green, b.blue, 255);
    }
    return 0;
}

std::int32_t inputValues(std::int32_t, const gdl::Value&, const gdl::Value&, std::int32_t& valueCount,
                         std::vector<gdl::Value>& values, const gdl::StringTable&) {
    if (queryMode == querymode::IsMac || queryMode == querymode::ScrollbarWidth) {
        values.assign(1, gdl::Value{});
        const std::int32_t width = environment.metrics ? environment.metrics->verticalScrollBarWidth() : 0;
        values[0].integer = queryMode == querymode::IsMac ? 0 : std::int16_t(width);
        valueCount = 1;
    }
    return 0;
}

// A file name the script may write: a plain name, no folder part, never leaving the output folder.
bool isPlainFileName(const std::u16string& name) {
    return !name.empty() && name != u"." && name != u".." && name.find_first_of(u"/\\") == std::u16string::npos &&
           name.find(u'\0') == std::u16string::npos;
}

std::int32_t closeChannel(std::int32_t) {
    if (!drawing)
        return 0;
    std::unique_ptr<ImageDrawing> d = std::move(drawing);
    std::int32_t answer = Failed;
    if (d->image && environment.images) {
        environment.images->releaseContext(d->image);
        std::string path;
        std::vector<unsigned char> bytes;
        if (isPlainFileName(d->fileName.units) && environment.files && environment.imageEncoding &&
            environment.files->resolveName(d->fileName, path) == 0 &&
            environment.imageEncoding->encode(*d->image, gdl::encoding::Png, bytes) == 0 &&
            environment.files->writeFile(path, bytes) == 0)
            answer = 0;
        environment.images->deleteImage(d->image);
    }
    return answer;
}

std::int32_t freeChannel(std::int32_t) {
    // A drawing still open when the extension is freed is never written; its image goes back to the host.
    discardDrawing();
    return 0;
}

// The module's handle and own file, remembered at load; the image cache closed at unload.
__attribute__((constructor)) void moduleLoaded() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&moduleLoaded), &info) != 0) {
        moduleHandle = info.dli_fbase;
        moduleLocation = info.dli_fname;
    }
}

__attribute__((destructor)) void moduleUnloaded() {
    if (imageCache != 0 && environment.imageCache)
        environment.imageCache->closeModuleCache(imageCache);
    imageCache = 0;
    moduleLocation = nullptr;
}

} // namespace

NamedColour colourByName(const std::string& name, bool brush) {
    const std::string upper = upperCase(name);
    for (const auto& row : colourTable)
        if (upper == row.name)
            return NamedColour{NamedColour::Colour, brush ? row.brush : row.pen};
    if (upper == "NULL" || upper == "NONE")
        return NamedColour{NamedColour::Off, {}};
    return NamedColour{NamedColour::On, {}};
}

std::string upperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

std::string singleBytes(const hostapi::UniString& text) {
    if (auto* conversion = environment.charConversion) {
        hostapi::ConversionCache* cache = nullptr;
        const int count = text.getLength();
        const int size = conversion->unicodeToAnsi(text.units.data(), count, nullptr, 0, 0, true, &cache);
        std::string bytes(std::size_t(std::max(0, size)), '\0');
        const int written = conversion->unicodeToAnsi(text.units.data(), count, bytes.data(), size, 0, true, &cache);
        bytes.resize(std::size_t(std::clamp(written, 0, size)));
        if (cache)
            conversion->freeCache(cache);
        return bytes;
    }
    std::string bytes;
    for (char16_t unit : text.units)
        bytes.push_back(unit < 0x80 ? char(unit) : '?');
    return bytes;
}

} // namespace vellapix

using namespace vellapix;

VELLAPIX_EXPORT void* GetExportedFuncAddrs(gdl::CallbackTable* table) {
    table->initialize = &initialize;
    table->optionQuery = &optionQuery;
    table->open = &openChannel;
    table->input = &inputValues;
    table->output = &output;
    table->close = &closeChannel;
    table->free = &freeChannel;
    return &table->free;
}

VELLAPIX_EXPORT std::int32_t SetACEnvAddrs(const gdl::EnvironmentTable* table) {
    if (table) {
        std::memcpy(&environment, table, sizeof environment);
        environmentSet = true;
    }
    if (imageCache == 0 && environment.imageCache)
        imageCache = environment.imageCache->openModuleCache(moduleHandle);
    return 0;
}

VELLAPIX_EXPORT std::int32_t SetImportedFuncAddrs(const std::int16_t* value) {
    if (value)
        importedValue = *value;
    return 0;
}
