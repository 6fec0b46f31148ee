#pragma once
// Colour: the framework's RGBA value, channels as doubles from 0 to 1 (alpha 1 is opaque), converted
// to the channel widths of the host's interfaces: 16 bits for dialog items and attributes, 8 bits
// for drawing. Header-only, so that every layer (pens, drawing, controls) can use it.
#include <cmath>
#include <cstdint>

namespace kestrova {

class Colour {
public:
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;

    Colour() = default;
    Colour(double red, double green, double blue, double alpha) : red(red), green(green), blue(blue), alpha(alpha) {}
    Colour(std::uint16_t red, std::uint16_t green, std::uint16_t blue, std::uint16_t alpha)
        : red(red / 65535.0), green(green / 65535.0), blue(blue / 65535.0), alpha(alpha / 65535.0) {}
    Colour(const Colour& other, double alpha) : red(other.red), green(other.green), blue(other.blue), alpha(alpha) {}
    static Colour opaque(const Colour& other) { return Colour(other, 1.0); }

    void getRGB(double& r, double& g, double& b) const {
        r = red;
        g = green;
        b = blue;
    }
    void getRGB16(std::uint16_t& r, std::uint16_t& g, std::uint16_t& b) const {
        r = to16(red);
        g = to16(green);
        b = to16(blue);
    }
    std::uint8_t getRed8() const { return to8(red); }
    std::uint8_t getGreen8() const { return to8(green); }
    std::uint8_t getBlue8() const { return to8(blue); }
    std::uint8_t getAlpha8() const { return to8(alpha); }

    bool operator==(const Colour& other) const {
        return std::fabs(red - other.red) <= 1e-5 && std::fabs(green - other.green) <= 1e-5 &&
               std::fabs(blue - other.blue) <= 1e-5 && std::fabs(alpha - other.alpha) <= 1e-5;
    }

private:
    static std::uint8_t to8(double channel) { return static_cast<std::uint8_t>(std::floor(channel * 255.0 + 0.5)); }
    static std::uint16_t to16(double channel) {
        return static_cast<std::uint16_t>(std::floor(channel * 65535.0 + 0.5));
    }
};

} // namespace kestrova
