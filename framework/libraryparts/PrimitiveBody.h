#pragma once
// PrimitiveBody: the 3D bodies of an element written as GDL 3D script: per body its vertices
// ("vert"), edges ("edge"), normal vectors ("vect"), polygons ("pgon") and the closing "body"
// statement. Edge pens and face materials go through the binding. The anchor moves with the
// primitive; the vertices take only the offset the writer is given.
#include <cstdint>
#include <memory>

#include "geometry/CadPoint.h"
#include "libraryparts/Primitive.h"

namespace kestrova {

class Element3D;

class PrimitiveBody : public CadPoint, public Primitive {
public:
    // Anchor at the origin, pen 1, line type 1.
    PrimitiveBody(std::shared_ptr<Element3D> bodies, bool writes2D, bool writes3D);
    PrimitiveBody(const PrimitiveBody&) = default;
    ~PrimitiveBody() override = default;

    void move(const CadPoint& offset) override;
    bool containsPoint(const CadPoint& point, double tolerance) const override;
    Cube* getBounds() const override;
    bool writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                       std::uint16_t indent) const override;
    // Every body's vert, edge, vect, pgon and body statements; true whatever the stream's state.
    // Nothing at all and false when a vertex (with the offset) or a normal is not writable.
    bool writeScript3D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                       std::uint16_t indent) const override;
    bool draw(RenderContext& context, const CadPoint& offset) const override;

    const std::shared_ptr<Element3D>& getElement3D() const { return bodies; }
    const CadPoint& getAnchor() const { return *this; }

private:
    std::shared_ptr<Element3D> bodies;
};

} // namespace kestrova
