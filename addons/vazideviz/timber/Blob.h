#pragma once
// Blobs: ordinary library-part objects and lamps fitted with the timber parameters under names of
// their own, so that they turn in 3D, take cuts and hotspots and keep an identifier like the add-on's
// timbers. A blob has no timber length or section: its length is 1 and its sizes are the element's own.
#include "timber/CraftedObject.h"

namespace halvenk {

class Blob {
public:
    virtual ~Blob() = default;
    // The blob's name of the timber parameter of that index ("morvia_swivel" for the swivel).
    virtual const char* getParameterName(int index) const;
};

class BlobObject : public Blob, public CraftedObject {
public:
    using CraftedObject::CraftedObject;
    BlobObject(const BlobObject&) = default;
    BlobObject* clone() const override { return new (std::nothrow) BlobObject(*this); }

    const char* getParameterName(int index) const override { return Blob::getParameterName(index); }
    bool getLength(double& length) override {
        length = 1.0;
        return true;
    }
    using CraftedObject::getLength;
    double getA() override { return Object::getA(); }
    double getB() override { return Object::getB(); }
    double getZzyzx() override { return Object::getZzyzx(); }
    void setA(double value) override { Object::setA(value); }
    void setB(double value) override { Object::setB(value); }
    void setZzyzx(double value) override { Object::setZzyzx(value); }
};

class BlobLamp : public Blob, public CraftedLamp {
public:
    using CraftedLamp::CraftedLamp;
    BlobLamp(const BlobLamp&) = default;
    BlobLamp* clone() const override { return new (std::nothrow) BlobLamp(*this); }

    const char* getParameterName(int index) const override { return Blob::getParameterName(index); }
    bool getLength(double& length) override {
        length = 1.0;
        return true;
    }
    using CraftedLamp::getLength;
};

} // namespace halvenk
