#pragma once
// The materials and textures of the host's 3D model interface, as plain objects: the model view hands
// them to the framework, tests make them. Colours are 0..1 components; a texture's pixel map holds ARGB
// pixels, four bytes each.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ModelerAPI {

struct Color {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

class Material {
public:
    std::string name;
    std::int32_t type = 0;
    double ambientReflection = 0.0; // 0..1
    double diffuseReflection = 0.0;
    double specularReflection = 0.0;
    double transparency = 0.0;
    double shining = 0.0; // 0..100
    double transparencyAttenuation = 0.0;
    double emissionAttenuation = 0.0;
    Color surfaceColor;
    Color specularColor;
    Color emissionColor;
    std::int32_t textureIndex = 0; // 0: no texture
    double textureRotationAngle = 0.0;

    // The name into a buffer of size bytes, cut at a whole character and NUL-terminated.
    void GetName(char* buffer, std::size_t size) const {
        if (!buffer || size == 0)
            return;
        std::size_t n = name.size() < size - 1 ? name.size() : size - 1;
        while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
            --n;
        std::memcpy(buffer, name.data(), n);
        buffer[n] = '\0';
    }
    std::int32_t GetType() const { return type; }
    double GetAmbientReflection() const { return ambientReflection; }
    double GetDiffuseReflection() const { return diffuseReflection; }
    double GetSpecularReflection() const { return specularReflection; }
    double GetTransparency() const { return transparency; }
    double GetShining() const { return shining; }
    double GetTransparencyAttenuation() const { return transparencyAttenuation; }
    double GetEmissionAttenuation() const { return emissionAttenuation; }
    Color GetSurfaceColor() const { return surfaceColor; }
    Color GetSpecularColor() const { return specularColor; }
    Color GetEmissionColor() const { return emissionColor; }
    std::int32_t GetTextureIndex() const { return textureIndex; }
    double GetTextureRotationAngle() const { return textureRotationAngle; }
};

class Texture {
public:
    std::u16string name;
    bool mirroredInX = false;
    bool mirroredInY = false;
    bool available = true;
    double xSize = 1.0;
    double ySize = 1.0;
    std::int32_t pixelMapXSize = 0;
    std::int32_t pixelMapYSize = 0;
    std::vector<std::uint8_t> pixels; // ARGB, pixelMapXSize x pixelMapYSize

    std::u16string GetName() const { return name; }
    bool IsMirroredInX() const { return mirroredInX; }
    bool IsMirroredInY() const { return mirroredInY; }
    bool IsAvailable() const { return available; }
    double GetXSize() const { return xSize; }
    double GetYSize() const { return ySize; }
    std::int32_t GetPixelMapXSize() const { return pixelMapXSize; }
    std::int32_t GetPixelMapYSize() const { return pixelMapYSize; }
    // Pixels of the map (x size times y size).
    std::int64_t GetPixelMapSize() const { return std::int64_t(pixelMapXSize) * pixelMapYSize; }
    // Fills 4 x GetPixelMapSize() bytes (what the texture holds; the rest zero).
    void GetPixelMap(std::uint8_t* buffer) const {
        const std::size_t bytes = std::size_t(GetPixelMapSize()) * 4;
        const std::size_t have = pixels.size() < bytes ? pixels.size() : bytes;
        if (have)
            std::memcpy(buffer, pixels.data(), have);
        if (bytes > have)
            std::memset(buffer + have, 0, bytes - have);
    }
};

} // namespace ModelerAPI
