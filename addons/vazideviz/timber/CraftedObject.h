#pragma once
// The element classes that carry the timber interface: CraftedObject on an Object, CraftedLamp on a
// Lamp, and FramingMember, the base of the framing member kinds. They answer the interface's element
// operations from the host element's own services. An object's A, B and height are the timber's
// "length", "profWide" and "profDeep"; a lamp keeps its own sizes.
#include <cstddef>
#include <new>

#include "elements/Lamp.h"
#include "elements/Object.h"
#include "libraryparts/Element3D.h"
#include "model/ElementLink.h"
#include "timber/Crafted.h"

namespace halvenk {

// The tool code of the add-on's timber objects, the variation of the elements its classes create.
constexpr std::int32_t kTimberVariation = 0x486C764B; // 'HlvK'

// Blocks for timber objects: a series makes and lets go one timber per element it reads, so the
// blocks let go are kept per thread, each for a timber of its own size.
namespace timberblocks {
void* take(std::size_t size);
void* tryTake(std::size_t size) noexcept;
void give(void* block, std::size_t size) noexcept;
} // namespace timberblocks

// The interface joined to a host element class; the element's own sizes.
template <class Base> class CraftedElement : public Base, public Crafted {
public:
    using Base::Base;
    CraftedElement(const CraftedElement&) = default;
    // A timber copy of any element of the base class: its record, memo and parameters.
    explicit CraftedElement(const Base& other) : Base(other) {}

    static void* operator new(std::size_t size) { return timberblocks::take(size); }
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return timberblocks::tryTake(size); }
    static void operator delete(void* block, std::size_t size) noexcept { timberblocks::give(block, size); }
    // A constructor that threw under a non-throwing new.
    static void operator delete(void* block, const std::nothrow_t&) noexcept { ::operator delete(block); }

    using Base::findParameter;
    using Base::getLength;
    using Base::setComponent;
    using Base::setValue;
    using Base::writeUserData;
    using Crafted::getLength;
    // The timber's refresh; the part's own is ComponentElem::refresh.
    using Crafted::refresh;

    std::shared_ptr<Element3D> getElement3D() const override { return Base::getElement3D(); }
    std::int32_t getVariation() const override { return Base::getVariation(); }
    [[gnu::hot]] const ElementLink& getLink() const override { return Base::getLink(); }
    Parameter* findParameter(const String& name) override { return Base::findParameter(name); }
    [[gnu::hot]] Parameter* findParameter(const ParameterName& name) override { return Base::findParameter(name); }
    const Parameter* findParameter(const String& name) const override { return Base::findParameter(name); }
    [[gnu::hot]] const ParameterList* getParameterList() override { return this; }
    Setting* makeSetting(const String& name, std::uint64_t row, std::uint64_t column) override {
        return Base::makeSetting(name, row, column);
    }
    [[gnu::hot]] Element* asElement() override { return this; }
    [[gnu::hot]] Object* asObject() override { return this; }
    CadPoint getPosition() const override { return Base::getPosition(); }
    double getA() override { return Base::getA(); }
    double getB() override { return Base::getB(); }
    double getZzyzx() override { return Base::getZzyzx(); }
    double getAngle() const override { return Base::getAngle(); }
    bool isMirrored() const override { return Base::isMirrored(); }
    void setComponent(const ComponentLink& link, bool flag) override { Base::setComponent(link, flag, true); }
    bool setValue(const String& name, const Setting& setting, std::uint64_t row, std::uint64_t column) override {
        return Base::setValue(setting, name, row, column);
    }
    void setLink(const ElementLink& link) override { Base::setLink(link); }
    void detach() override { Base::detach(); }
    void setVariation(std::int32_t code) override { Base::setVariation(code); }
    void releaseElement3D() override { Base::releaseElement3D(); }
    bool writeUserData(MemoryBlock* block, bool) override { return Base::writeUserData(block, true, 12); }
    void setPosition(const CadPoint& point) override { Base::setPosition(point); }
    void setA(double value) override { Base::setA(value); }
    void setB(double value) override { Base::setB(value); }
    void setZzyzx(double value) override { Base::setZzyzx(value); }
    void setAngle(double angle) override { Base::setAngle(angle); }
    void setMirrored(bool flag) override { Base::setMirrored(flag); }
    const hostapi::ElementRecord& getHostRecord() const override { return Base::getHostRecord(); }
};

class CraftedObject : public CraftedElement<Object> {
public:
    // An object of the part with an element link of type 6 and the variation.
    CraftedObject(const ComponentLink& part, std::int32_t variation);
    CraftedObject(const ElementLink& link, const ComponentLink& part);
    CraftedObject(const hostapi::ElementRecord& record, const ElementLink& link);
    CraftedObject(const CraftedObject&) = default;
    explicit CraftedObject(const Object& other) : CraftedElement(other) {}

    CraftedObject* clone() const override { return new CraftedObject(*this); }
    Crafted* makeTemplateCopy() override { return makeTemplate(clone()); }

    // "length", "profWide" and "profDeep"; the object's own sizes when the part lacks them.
    double getA() override;
    double getB() override;
    double getZzyzx() override;
    void setA(double value) override { setLength(value, true); }
    void setB(double value) override { setProfWide(value); }
    void setZzyzx(double value) override { setProfDeep(value); }
};

class CraftedLamp : public CraftedElement<Lamp> {
public:
    using CraftedElement::CraftedElement;
    CraftedLamp(const CraftedLamp&) = default;

    CraftedLamp* clone() const override { return new CraftedLamp(*this); }
    Crafted* makeTemplateCopy() override { return makeTemplate(clone()); }
};

class FramingMember : public CraftedObject {
public:
    // A new member: the placement offset to the origin.
    FramingMember(const ComponentLink& part, std::int32_t variation);
    FramingMember(const hostapi::ElementRecord& record, const ElementLink& link);
    // A member on the part the framing tool of the variation has as its default.
    explicit FramingMember(std::int32_t variation);
    FramingMember(const FramingMember&) = default;
    // A member copied from any object, its offset kept.
    explicit FramingMember(const Object& other) : CraftedObject(other) {}

    FramingMember* clone() const override { return new FramingMember(*this); }

    using Crafted::getLength;
    // The member's A: its "length".
    double getLength() const override;
    // "lockLength" (false when missing): the length is kept along a bend.
    bool isLengthLocked();
};

} // namespace halvenk
