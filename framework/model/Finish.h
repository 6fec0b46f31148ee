#pragma once
// Finish: a surface material (host attribute type 6), either from the attribute database or from the
// host's 3D model, where a body names a ModelerAPI material and texture; every getter answers from
// those objects when present and from the host record otherwise. The record owns its texture file
// location: copies copy it, loading moves it.
#include <memory>

#include "Src/Environment/String.h"
#include "hostapi/ModelerAPI.h"
#include "model/RecordAttribute.h"
#include "presets/Colour.h"

namespace kestrova {

class DataFile;
class Image;

class Finish : public TypedRecordAttribute<6, Finish> {
public:
    using TypedRecordAttribute::TypedRecordAttribute;
    // The low 16 bits are the index (the current project's database).
    explicit Finish(std::int32_t index) : TypedRecordAttribute(linkByIndex(index, TypeCode)) {}
    explicit Finish(const String& name) : TypedRecordAttribute(AttributeLink()) {
        linkByName(name);
        blankUnlessValid(name);
    }
    // The host's record alone: the link from its header.
    explicit Finish(const hostapi::AttributeRecord& record)
        : TypedRecordAttribute(record, AttributeLink(record, nullptr)) {}
    // A finish of the 3D model: copies of the material and texture, no index, no database, no record.
    Finish(const ModelerAPI::Material& material, const ModelerAPI::Texture* texture);
    // The link, the shared ModelerAPI parts and a deep copy of the record.
    Finish(const Finish&) = default;
    Finish& operator=(const Finish&) = default;

    String getName() const override;
    std::int32_t getMaterialType() const;
    double getAmbient() const;
    double getDiffuse() const;
    double getSpecular() const;
    double getTransparency() const;
    double getShininess() const;
    double getTransparencyAttenuation() const;
    double getEmissionAttenuation() const;
    Colour getSurfaceColour() const;
    Colour getSpecularColour() const;
    Colour getEmissionColour() const;
    bool hasTexture() const;

    // Without a texture: false, false, true, 1.0, 1.0, 0.0, the empty text, null.
    bool isMirroredX() const;
    bool isMirroredY() const;
    bool isTextureMissing() const;
    double getTextureWidth() const;
    double getTextureHeight() const;
    double getTextureAngle() const;
    String getTextureName() const;
    // The texture's pixels as a new image (the caller owns it; framework/interface); null without a
    // ModelerAPI texture or when the host cannot make the pixel map.
    Image* getTextureImage() const;
    // A new file object on the record's texture location (the caller owns it); null for a finish of
    // the 3D model or without a location.
    DataFile* getTextureFile() const;

    const std::shared_ptr<ModelerAPI::Material>& getModelerMaterial() const { return material; }
    const std::shared_ptr<ModelerAPI::Texture>& getModelerTexture() const { return texture; }

protected:
    bool movesLoadedRecord() const override { return true; }

private:
    // A finish with a ModelerAPI material but no texture reads the texture fields of its (blank) record.
    const hostapi::SurfaceMaterialRecord& surface() const { return getRecord().surface; }
    std::shared_ptr<ModelerAPI::Material> material;
    std::shared_ptr<ModelerAPI::Texture> texture;
};

} // namespace kestrova
