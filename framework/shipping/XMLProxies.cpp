/*
 * Recycles the memory of small proxies, converts numbers and booleans to and from text, and
 * implements a few small XML types on top of both. The text functions use std::to_chars and
 * std::from_chars, so the process locale has no effect on them. The signature and range types hand
 * out their members by index as new proxies bound to their own fields, so a proxy must not outlive
 * its object. Their search by name turns the name into an index through a tag table and then takes
 * the same path.
 */
#include "shipping/XMLProxies.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

// Under the address sanitizer every proxy takes its own heap block, so that a use after delete shows.
#if defined(__SANITIZE_ADDRESS__)
#define KESTROVA_PROXY_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTROVA_PROXY_HEAP 1
#endif
#endif

namespace kestrova {

#ifndef KESTROVA_PROXY_HEAP
namespace {

// Set once the thread's store is gone (a proxy deleted while the thread ends then goes to the heap).
thread_local bool blocksGone = false;

// Freed proxy blocks by size class (16-byte steps up to 256 bytes), kept per thread.
class ProxyBlocks {
public:
    static constexpr std::size_t kStep = 16;
    static constexpr std::size_t kClasses = 16;
    // With 32 blocks in each of the 16 classes a thread holds at most 32 * (16 + 32 + ... + 256) =
    // 69632 bytes.
    static constexpr int kKept = 32;

    ~ProxyBlocks() {
        for (Class& c : classes_) {
            while (c.first) {
                // The link lives inside the block, so it has to be read before the block is
                // deleted.
                Free* next = c.first->next;
                ::operator delete(c.first);
                c.first = next;
            }
        }
        // The flag has no destructor, so it can still be read after the store is gone.
        blocksGone = true;
    }
    // Sizes 1 to 16 give class 0, 17 gives 1, 256 gives 15, and 257 gives 16, which is past the
    // last class. Size 0 is handled apart because size - 1 would wrap.
    static std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
    void* take(std::size_t size) {
        const std::size_t k = classOf(size);
        if (k >= kClasses)
            return ::operator new(size);
        Class& c = classes_[k];
        if (Free* block = c.first) {
            c.first = block->next;
            --c.count;
            return block;
        }
        // The block gets the full size of its class, not the size asked for, because a later take
        // may reuse it for any size in that class: 40 bytes are class 2 and get 48.
        return ::operator new((k + 1) * kStep);
    }
    // size has to fall in the same class as the size given to take, or the block ends up in a list
    // whose users expect more room than it has.
    void give(void* block, std::size_t size) noexcept {
        const std::size_t k = classOf(size);
        if (k >= kClasses || classes_[k].count >= kKept) {
            ::operator delete(block);
            return;
        }
        Class& c = classes_[k];
        // The freed block itself holds the link to the next one, so keeping it allocates nothing
        // and this can be noexcept. The smallest block, 16 bytes, has room for the pointer.
        c.first = new (block) Free{c.first};
        ++c.count;
    }

private:
    struct Free {
        Free* next;
    };
    struct Class {
        Free* first = nullptr;
        int count = 0;
    };
    Class classes_[kClasses];
};

ProxyBlocks& proxyBlocks() {
    thread_local ProxyBlocks blocks;
    return blocks;
}

} // namespace
#endif

void* ProxyMemory::operator new(std::size_t size) {
#ifdef KESTROVA_PROXY_HEAP
    return ::operator new(size);
#else
    // The flag is tested first, since proxyBlocks() would return an already destroyed store while
    // the thread ends.
    return blocksGone ? ::operator new(size) : proxyBlocks().take(size);
#endif
}

void ProxyMemory::operator delete(void* block, std::size_t size) noexcept {
    if (!block)
        return;
#ifdef KESTROVA_PROXY_HEAP
    (void)size;
    ::operator delete(block);
#else
    // A block taken from the store can go straight to the heap, as take got it from ::operator
    // new.
    if (blocksGone)
        ::operator delete(block);
    else
        proxyBlocks().give(block, size);
#endif
}

namespace shippingtext {

void appendSigned(String& out, long long value) {
    // The longest value, "-9223372036854775808", has 20 characters. to_chars writes no terminator,
    // so the length is passed on.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<int>(result.ptr - buffer));
}

void appendUnsigned(String& out, unsigned long long value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<int>(result.ptr - buffer));
}

void appendDouble(String& out, double value) {
    char buffer[64];
    if (!std::isfinite(value)) {
        // The stream's texts for values that are not numbers ("inf", "-inf", "nan", "-nan").
        auto text = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
        out.append(buffer, static_cast<int>(text.ptr - buffer));
        return;
    }
    // The shortest text that reads back has as many significant digits as the shortest scientific form;
    // "%g" with that many digits (at least 6) is then the shortest "%g" text that reads back.
    auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    int digits = 0;
    // Stops at 'e', so that the digits of the exponent are not counted.
    for (const char* p = buffer; p < shortest.ptr && *p != 'e'; ++p)
        digits += (*p >= '0' && *p <= '9') ? 1 : 0;
    // 1234567 has 7 significant digits and gives "1234567", where 6 would give "1.23457e+06". 0.1
    // has one, is raised to 6 and still gives "0.1".
    auto text = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, std::max(6, digits));
    out.append(buffer, static_cast<int>(text.ptr - buffer));
}

// The fixed form with precision decimals, whatever the process locale (a host with a comma locale
// must not write "2,50").
void appendFixed(String& out, double value, int precision) {
    // A sign, 309 digits and a point leave room for 89 decimals, so only a larger precision can
    // need the string below.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (result.ec == std::errc()) {
        out.append(buffer, static_cast<int>(result.ptr - buffer));
        return;
    }
    // At most 309 digits before the point.
    std::string big(static_cast<std::size_t>(precision) + 320, '\0');
    result = std::to_chars(big.data(), big.data() + big.size(), value, std::chars_format::fixed, precision);
    if (result.ec == std::errc())
        out.append(big.data(), static_cast<int>(result.ptr - big.data()));
}

namespace {
// std::from_chars does not skip white space itself, so the readers call this first.
const char* skipSpace(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v'))
        ++p;
    return p;
}
} // namespace

bool readSigned(std::string_view text, long long& value) {
    const char* p = skipSpace(text.data(), text.data() + text.size());
    const char* end = text.data() + text.size();
    // std::from_chars takes a leading '-' but not a '+'.
    if (p < end && *p == '+')
        ++p;
    // Reading stops at the first character that does not belong to the number, and the rest is
    // ignored: "12 mm" gives 12. A number out of range fails and gives 0.
    auto result = std::from_chars(p, end, value);
    if (result.ec != std::errc()) {
        value = 0;
        return false;
    }
    return true;
}

bool readUnsigned(std::string_view text, unsigned long long& value) {
    const char* end = text.data() + text.size();
    const char* p = skipSpace(text.data(), end);
    bool negative = false;
    // For an unsigned type std::from_chars accepts no sign at all, so a minus is remembered and
    // applied afterwards: "-1" gives the largest value.
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    auto result = std::from_chars(p, end, value);
    if (result.ec != std::errc()) {
        value = 0;
        return false;
    }
    if (negative)
        value = 0 - value; // the stream's unsigned reading wraps a negated number
    return true;
}

bool readDouble(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    const char* p = skipSpace(text.data(), end);
    const char* start = p;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    // A number starts with a digit or a point (no "inf", "nan" or hexadecimal forms).
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.')) {
        value = 0;
        return false;
    }
    // p has moved past the sign, so parsing starts again from start to keep a minus. Only a plus
    // is left out, as std::from_chars rejects it.
    const char* numberStart = *start == '+' ? start + 1 : start;
    auto result = std::from_chars(numberStart, end, value, std::chars_format::general);
    if (result.ec != std::errc()) {
        value = 0;
        return false;
    }
    return true;
}

} // namespace shippingtext

bool ShippingText<bool>::read(const String& text, bool& value) {
    // Compared in lower case: "true" and "1" give true, "false" and "0" false, anything else fails.
    std::string_view v = shippingtext::view(text);
    // "false" is the longest accepted text. The limit also keeps the loop below inside lower. On
    // failure value stays as it was, unlike in the number readers, which set 0.
    if (v.size() > 5)
        return false;
    char lower[6] = {};
    for (std::size_t i = 0; i < v.size(); ++i)
        lower[i] = (v[i] >= 'A' && v[i] <= 'Z') ? char(v[i] - 'A' + 'a') : v[i];
    std::string_view l(lower, v.size());
    if (l == "true" || l == "1") {
        value = true;
        return true;
    }
    if (l == "false" || l == "0") {
        value = false;
        return true;
    }
    return false;
}

// HostType

namespace {
// The position in the table is the kind. getText, getKindName and setText have its size written
// into their bounds, so a new name means changing those too.
const char* const kHostNames[] = {"All", "ArchiCAD", "Vectorworks", "Revit"};
}

HostType::HostType(int kind, const char* tag, bool asAttribute) : XMLUnit(asAttribute), kind_(kind), tag_(tag) {}

// Virtual bases are built by the most derived class, so they are named here; left out, they would
// be default-constructed instead of copied.
HostType::HostType(const HostType& other)
    : Shipping(other), XMLShipping(other), XMLUnit(other), kind_(other.kind_), tag_(other.tag_), read_(other.read_) {}

HostType& HostType::operator=(const HostType& other) {
    // The attribute flag belongs to the base, so it is carried over by hand.
    // PlatformSignature::clear relies on this to keep its host an attribute.
    XMLUnit::setAttribute(other.XMLUnit::isAttribute());
    kind_ = other.kind_;
    tag_ = other.tag_;
    read_ = other.read_;
    return *this;
}

bool HostType::getText(String& out) {
    if (kind_ < 0 || kind_ > 3)
        return false;
    out.append(kHostNames[kind_], -1);
    return true;
}

String HostType::getKindName() const {
    if (kind_ < 0 || kind_ > 3)
        return String();
    return String(kHostNames[kind_]);
}

// Goes back to kind 1, not to the 0 that PlatformSignature::clear gives its host, and leaves read_
// alone.
void HostType::clear() {
    kind_ = 1;
    tag_ = "host";
}

bool HostType::setText(const String& text) {
    // Set before the search, so an unknown name counts as read too, while kind_ keeps its old
    // value.
    read_ = true;
    for (int i = 0; i < 4; ++i) {
        if (text == kHostNames[i]) {
            kind_ = i;
            return true;
        }
    }
    return false;
}

// PlatformSignature

namespace {
const char* const kSignatureTags[] = {"host", "version", "signature"};
}

PlatformSignature::PlatformSignature(const HostType& host, short version, void* extra)
    : host_(host), version_(version), extra_(extra) {
    // The host is an attribute of the signature, whatever flag the given host carried.
    host_.setAttribute(true);
}

PlatformSignature::PlatformSignature(const PlatformSignature& other)
    : Shipping(other), XMLShipping(other), XMLAssembly(other), host_(other.host_), version_(other.version_),
      extra_(other.extra_) {}

PlatformSignature& PlatformSignature::operator=(const PlatformSignature& other) {
    host_ = other.host_;
    version_ = other.version_;
    // Only the pointer is copied, so both signatures then refer to the same object.
    extra_ = other.extra_;
    return *this;
}

Shipping* PlatformSignature::makeMember(std::uint64_t index, bool attributePass) {
    // Both members are attributes, so the pass for child elements gets nothing.
    if (!attributePass)
        return nullptr;
    if (index == 0) {
        auto* proxy = new XMLUnitProxy(&host_);
        // Kind 0 and version 0, the values clear() sets, leave their proxies disabled.
        proxy->setEnabled(host_.getKind() != 0);
        return proxy;
    }
    if (index == 1) {
        auto* proxy = new XMLTypeProxy<short>(&version_, kSignatureTags[1], true);
        proxy->setEnabled(version_ != 0);
        return proxy;
    }
    return nullptr;
}

Shipping* PlatformSignature::findMember(const String& name, const String&) {
    for (std::uint64_t i = 0; i < 2; ++i) {
        // A tag's position is also its index in makeMember, so the two orders have to stay the
        // same.
        if (name == kSignatureTags[i])
            return makeMember(i, true);
    }
    return nullptr;
}

void PlatformSignature::clear() {
    // Kind 0 ("All") under the host's own tag, so that an element without attributes reads as "All" 0.
    HostType all(0, nullptr, true);
    host_ = all;
    version_ = 0;
}

// Orders by kind, then by version. extra_ takes no part here or in operator==, so the two agree on
// which signatures are equal.
bool PlatformSignature::operator<(const PlatformSignature& other) const {
    if (host_.getKind() != other.host_.getKind())
        return host_.getKind() < other.host_.getKind();
    return version_ < other.version_;
}

bool PlatformSignature::operator==(const PlatformSignature& other) const {
    return host_.getKind() == other.host_.getKind() && version_ == other.version_;
}

// Kind 0 with version 27 gives "All 27". A kind outside the table gives an empty name, so the text
// starts with the space.
String PlatformSignature::toString() const {
    String text = host_.getKindName();
    text.append(" ", 1);
    shippingtext::appendSigned(text, version_);
    return text;
}

// IndexRange

namespace {
const char* const kIndexRangeTags[] = {"row", "count"};
}

// The pass is ignored: both attributes are handed out in either one, which is why findMember can
// pass false.
Shipping* IndexRange::makeMember(std::uint64_t index, bool) {
    if (index == 0)
        return new XMLTypeProxy<unsigned long long>(&row_, kIndexRangeTags[0], true);
    if (index == 1)
        return new XMLTypeProxy<unsigned long long>(&count_, kIndexRangeTags[1], true);
    return nullptr;
}

Shipping* IndexRange::findMember(const String& name, const String&) {
    for (std::uint64_t i = 0; i < 2; ++i) {
        if (name == kIndexRangeTags[i])
            return makeMember(i, false);
    }
    return nullptr;
}

} // namespace kestrova
