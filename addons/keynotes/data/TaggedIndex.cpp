/*
 * Gives a key its copying rules and its element form. The shipping code reaches the three members
 * by position through makeMember or by tag through findMember, which turns the tag into its
 * position in kTags and calls makeMember. Order in kTags and in the switch must therefore agree.
 */
#include "data/TaggedIndex.h"

#include "shipping/XMLProxies.h"

#include <string_view>

namespace keynotes {

using namespace kestrova;

namespace {
const char* const kTags[3] = {"uniqueID", "isHidden", "isAttribute"};
}

TaggedIndex::TaggedIndex(const XMLAssembly& holder) {
    const XMLAssembly* bound = &holder;
    if (const auto* proxy = dynamic_cast<const XMLAssemblyProxy*>(bound))
        bound = proxy->getBound();
    // A cast of a null pointer gives null, so a proxy with nothing bound also ends as a null key.
    if (const auto* key = dynamic_cast<const TaggedIndex*>(bound)) {
        guid_ = key->guid_;
        isHidden_ = key->isHidden_;
        isAttribute_ = key->isAttribute_;
        isChanged_ = key->isChanged_;
    }
}

// Shipping is a virtual base, so this class must initialize it itself; left out, it would be
// default-made instead of copied.
TaggedIndex::TaggedIndex(const TaggedIndex& other)
    : Shipping(other), XMLShipping(other), XMLAssembly(other), guid_(other.guid_), isHidden_(other.isHidden_),
      isAttribute_(other.isAttribute_), isChanged_(other.isChanged_) {}

TaggedIndex& TaggedIndex::operator=(const TaggedIndex& other) {
    if (this != &other) {
        Shipping::setEnabled(other.isEnabled());
        guid_ = other.guid_;
        isHidden_ = other.isHidden_;
        isAttribute_ = other.isAttribute_;
        isChanged_ = other.isChanged_;
    }
    return *this;
}

Shipping* TaggedIndex::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        // The proxy points at the member itself, so it must not outlive this key.
        return new XMLTypeProxy<Guid>(&guid_, kTags[0]);
    case 1: {
        auto* proxy = new XMLTypeProxy<bool>(&isHidden_, kTags[1]);
        proxy->setEnabled(isHidden_);
        return proxy;
    }
    case 2: {
        auto* proxy = new XMLTypeProxy<bool>(&isAttribute_, kTags[2]);
        proxy->setEnabled(isAttribute_);
        return proxy;
    }
    default:
        return nullptr;
    }
}

Shipping* TaggedIndex::findMember(const String& tag, const String&) {
    const std::string_view name(tag.getText(), static_cast<std::size_t>(tag.getByteLength()));
    for (std::uint64_t i = 0; i < 3; ++i) {
        if (name == kTags[i])
            return makeMember(i, false);
    }
    return nullptr;
}

void TaggedIndex::clear() {
    guid_ = Guid();
    isHidden_ = false;
    isAttribute_ = false;
    isChanged_ = false;
}

} // namespace keynotes
