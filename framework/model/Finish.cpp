/*
 * Answers questions about a surface material from one of two sources: a copied ModelerAPI material
 * and texture, or the host's attribute record. Each getter picks its source on every call, and the
 * record's integer fields are scaled to match the fractions the modeler gives. Texture getters
 * first ask hasTexture and return a fixed default when it says no. After that they depend on the
 * texture object, which can be absent even when a material is present.
 */
#include "model/Finish.h"

#include <vector>

#include "Src/Environment/DataFile.h"

namespace kestrova {

namespace {
// Three components are taken over and the fourth is fixed at 1.0, as in fromRecord, so colours
// from both sources compare alike.
Colour fromModeler(const ModelerAPI::Color& c) {
    return Colour(c.red, c.green, c.blue, 1.0);
}
Colour fromRecord(const hostapi::RGBColour& c) {
    return Colour(c.red, c.green, c.blue, 1.0);
}
String fromUnits(const std::u16string& units) {
    return String(hostapi::UniString{units});
}
} // namespace

// Both objects are copied, so the finish does not depend on the lifetime of the arguments. A null
// sourceTexture leaves the texture pointer empty.
Finish::Finish(const ModelerAPI::Material& source, const ModelerAPI::Texture* sourceTexture)
    : TypedRecordAttribute(), material(std::make_shared<ModelerAPI::Material>(source)),
      texture(sourceTexture ? std::make_shared<ModelerAPI::Texture>(*sourceTexture) : nullptr) {
    record_.reset(); // no record
}

String Finish::getName() const {
    if (material) {
        // The zero fill ends the text for any name shorter than the buffer.
        std::vector<char> buffer(2048, '\0');
        material->GetName(buffer.data(), buffer.size());
        return String(buffer.data());
    }
    return Attribute::getName();
}

std::int32_t Finish::getMaterialType() const {
    return material ? material->GetType() : surface().materialType;
}
double Finish::getAmbient() const {
    // The record holds whole percents: 75 becomes 0.75. Diffuse, specular and transparency follow
    // the same scale.
    return material ? material->GetAmbientReflection() : surface().ambient / 100.0;
}
double Finish::getDiffuse() const {
    return material ? material->GetDiffuseReflection() : surface().diffuse / 100.0;
}
double Finish::getSpecular() const {
    return material ? material->GetSpecularReflection() : surface().specular / 100.0;
}
double Finish::getTransparency() const {
    return material ? material->GetTransparency() : surface().transparency / 100.0;
}
double Finish::getShininess() const {
    // The two sources use different scales: a modeler value of 25 and a record value of 2500 both
    // give 0.25.
    return material ? material->GetShining() / 100.0 : surface().shininess / 10000.0;
}
double Finish::getTransparencyAttenuation() const {
    // Only the record value is scaled: 200 / 400.0 gives 0.5.
    return material ? material->GetTransparencyAttenuation() : surface().transparencyAttenuation / 400.0;
}
double Finish::getEmissionAttenuation() const {
    // The record value spans 16 bits, so 65535 gives 1.0.
    return material ? material->GetEmissionAttenuation() : surface().emissionAttenuation / 65535.0;
}
Colour Finish::getSurfaceColour() const {
    return material ? fromModeler(material->GetSurfaceColor()) : fromRecord(surface().surfaceColour);
}
Colour Finish::getSpecularColour() const {
    return material ? fromModeler(material->GetSpecularColor()) : fromRecord(surface().specularColour);
}
Colour Finish::getEmissionColour() const {
    return material ? fromModeler(material->GetEmissionColor()) : fromRecord(surface().emissionColour);
}
bool Finish::hasTexture() const {
    // The material's texture index decides here, not the texture pointer, and index 0 means no
    // texture.
    if (material)
        return material->GetTextureIndex() != 0;
    return (surface().textureStatus & hostapi::texturestatus::HasTexture) != 0;
}

bool Finish::isMirroredX() const {
    if (!hasTexture())
        return false;
    // With a texture object its own flag counts; otherwise the bit is taken from the record's
    // status word.
    return texture ? texture->IsMirroredInX() : (surface().textureStatus & hostapi::texturestatus::MirroredX) != 0;
}
bool Finish::isMirroredY() const {
    if (!hasTexture())
        return false;
    return texture ? texture->IsMirroredInY() : (surface().textureStatus & hostapi::texturestatus::MirroredY) != 0;
}
bool Finish::isTextureMissing() const {
    if (!hasTexture())
        return true;
    return texture ? !texture->IsAvailable() : surface().textureMissing != 0;
}
double Finish::getTextureWidth() const {
    if (!hasTexture())
        return 1.0;
    return texture ? texture->GetXSize() : surface().textureXSize;
}
double Finish::getTextureHeight() const {
    if (!hasTexture())
        return 1.0;
    return texture ? texture->GetYSize() : surface().textureYSize;
}
double Finish::getTextureAngle() const {
    if (!hasTexture())
        return 0.0;
    // The angle belongs to the modeler material rather than to its texture, so this branch needs
    // both pointers.
    return texture && material ? material->GetTextureRotationAngle() : surface().textureAngle;
}
String Finish::getTextureName() const {
    if (!hasTexture())
        return String();
    return fromUnits(texture ? texture->GetName() : surface().textureName);
}

DataFile* Finish::getTextureFile() const {
    // A modeler finish has no record of its own, so it returns before the record is consulted.
    if (material)
        return nullptr;
    const hostapi::FileLocation* location = surface().textureFile;
    if (!location)
        return nullptr;
    return new DataFile(String(location->path.c_str()), hostapi::openmode::ReadWrite, false);
}

} // namespace kestrova
