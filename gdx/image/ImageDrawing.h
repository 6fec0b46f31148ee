#pragma once
// Vellapix's one image drawing: what OPEN makes, OUTPUT draws into and CLOSE writes as an image file,
// and the host environment the extension was given.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hostapi/GdlExtension.h"

namespace vellapix {

namespace gdl = hostapi::gdl;

// The answer of every failed call.
constexpr std::int32_t Failed = gdl::ExtensionError;

// Images the host can make: at most this many pixels a side and in all.
constexpr std::int32_t MaxSide = 16384;
constexpr std::int64_t MaxPixels = std::int64_t(16) * 1024 * 1024;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

namespace transformkind {
constexpr int Translate = 0;
constexpr int Scale = 1;
constexpr int Rotate = 2;
} // namespace transformkind

// One coordinate transformation: translate (a, b) = (dx, dy); scale (a, b) = the factors; rotate about
// (a, b) by c degrees.
struct ImageTransform {
    int kind = transformkind::Translate;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

struct ImageDrawing {
    gdl::NativeImage* image = nullptr;
    hostapi::NativeContext* context = nullptr;
    hostapi::TextFont font{"Tahoma", 11.0, 0};
    std::int32_t fontCharCode = 4;
    std::int32_t width = 444;
    std::int32_t height = 266;
    Rgb brush;
    Rgb pen;
    Rgb background{255, 255, 255};
    bool penOff = false;
    bool brushOff = false;
    std::int32_t penWidth = 1;
    hostapi::UniString fileName;
    std::int32_t textAnchor = 5;
    std::int16_t imageKind = 8;
    std::vector<ImageTransform> transforms;
};

// What a colour name sets: a colour, or the thing switched off or on with its colour unchanged.
struct NamedColour {
    enum Effect { Colour, Off, On } effect = On;
    Rgb colour;
};
// The colour names of pens (brush false) and brushes (brush true); backgrounds use the pen column.
NamedColour colourByName(const std::string& name, bool brush);

// Process-wide state: the drawing (null when there is none) and the host environment.
extern std::unique_ptr<ImageDrawing> drawing;
extern gdl::EnvironmentTable environment;

// The text of a host string as single bytes; characters outside ASCII become "?".
std::string singleBytes(const hostapi::UniString& text);
std::string upperCase(std::string text);

// The OUTPUT callback.
std::int32_t output(std::int32_t channel, const gdl::Value& recordId, const gdl::Value& fieldId,
                    const std::vector<gdl::Value>& values, const gdl::StringTable& strings);

} // namespace vellapix
