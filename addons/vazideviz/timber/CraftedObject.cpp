/*
 * Backs the storage of timber objects and answers their sizes from the part's parameters. The
 * operator new and delete of CraftedElement come through take, tryTake and give to one block
 * store. The size getters look up a length parameter by name and fall back to the host object's
 * own size, and getLength goes through getA to the same lookup.
 */
#include "timber/CraftedObject.h"

#include "Src/Environment/Host.h"
#include "elements/KeptBlocks.h"
#include "libraryparts/TypedParameters.h"

namespace halvenk {

namespace timberblocks {

namespace {
// Never defined: the tag only gives KeptBlocks an instantiation of its own.
struct TimberTag;
using Blocks = kestrova::KeptBlocks<TimberTag>;
} // namespace

[[gnu::hot]] void* take(std::size_t size) {
    return Blocks::take(size);
}

[[gnu::hot]] void* tryTake(std::size_t size) noexcept {
    return Blocks::tryTake(size);
}

[[gnu::hot]] void give(void* block, std::size_t size) noexcept {
    Blocks::give(block, size);
}

} // namespace timberblocks

namespace {

// The length parameter's value; fallback when the part has none.
double lengthOr(Crafted& timber, const char* name, double fallback) {
    // A parameter of another kind casts to null and so reads as the fallback too.
    auto* parameter = dynamic_cast<LengthParameter*>(timber.findParameter(String(name)));
    return parameter ? parameter->getValue(0, 0) : fallback;
}

} // namespace

CraftedObject::CraftedObject(const ComponentLink& part, std::int32_t variation) : CraftedElement(part, variation) {}

CraftedObject::CraftedObject(const ElementLink& link, const ComponentLink& part) : CraftedElement(link, part) {}

[[gnu::hot]] CraftedObject::CraftedObject(const hostapi::ElementRecord& record, const ElementLink& link)
    : CraftedElement(record, link) {}

double CraftedObject::getA() {
    // The qualified call bypasses the virtual getA, which would recurse, and it runs even when the
    // parameter exists.
    return lengthOr(*this, "length", Object::getA());
}

double CraftedObject::getB() {
    return lengthOr(*this, "profWide", Object::getB());
}

double CraftedObject::getZzyzx() {
    return lengthOr(*this, "profDeep", Object::getZzyzx());
}

FramingMember::FramingMember(const ComponentLink& part, std::int32_t variation) : CraftedObject(part, variation) {
    clearOffset();
}

[[gnu::hot]] FramingMember::FramingMember(const hostapi::ElementRecord& record, const ElementLink& link)
    : CraftedObject(record, link) {
    clearOffset();
}

FramingMember::FramingMember(std::int32_t variation)
    : CraftedObject(ElementLink(element_id(std::uint8_t(Object::TypeCode)), variation), ComponentLink()) {
    hostapi::ElementRecord loaded;
    // Only header and object are taken from the loaded record, before setComponent reads the part
    // index from it; after a failed load that index is the one the base constructor left.
    if (loadHostElement(loaded, nullptr)) {
        record.header = loaded.header;
        record.object = loaded.object;
    }
    Object::setComponent(
        ComponentLink(record.object.libraryPartIndex, hostapi::libtype::Object, Host::instance().getLibrary()), true,
        true);
}

bool FramingMember::isLengthLocked() {
    auto* parameter = dynamic_cast<BooleanParameter*>(findParameter(String("lockLength")));
    return parameter && parameter->getValue(0, 0);
}

double FramingMember::getLength() const {
    return const_cast<FramingMember*>(this)->getA();
}

} // namespace halvenk
