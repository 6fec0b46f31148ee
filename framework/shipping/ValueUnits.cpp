/*
 * Converts date-times and reals to XML text and back, and ships a key object and a value object as
 * one element. A number unit stores 0 for text it cannot read, while a date-time leaves its member
 * alone and then fails validate(). The mode of a date-time decides both the text written and the
 * text accepted, so it has to be set before either call. A pair records what its two sides are
 * when it is made, and answers searches by tag and requests by index from that record, the key
 * before the value.
 */
#include "shipping/ValueUnits.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace kestrova {

namespace {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Two digits at position p of s, or -1.
int twoDigits(std::string_view s, std::size_t p) {
    // Both positions have to exist, so the last p that can succeed is s.size() - 2.
    if (p + 1 >= s.size() || !isDigit(s[p]) || !isDigit(s[p + 1]))
        return -1;
    return (s[p] - '0') * 10 + (s[p + 1] - '0');
}

// The number at the start of up to count characters of s from p, read as parseUnsigned reads it.
bool readUnsignedAt(std::string_view s, std::size_t p, std::size_t count, unsigned long long& value, bool& empty) {
    value = 0;
    // substr throws std::out_of_range for a start beyond the end, so that case is caught here and
    // counts as empty.
    if (p >= s.size()) {
        empty = true;
        return false;
    }
    std::string_view part = s.substr(p, count);
    empty = part.empty();
    return shippingtext::readUnsigned(part, value);
}

} // namespace

// XMLDateTime

XMLDateTime::XMLDateTime(DateTime* member, const char* tag, bool asAttribute, const char* prefix)
    : XMLUnit(asAttribute), member_(member), tag_(tag), prefix_(prefix) {}

// member_ points at own_ inside this same object, so a member-wise copy would go on writing to the
// first object's value.
XMLDateTime::XMLDateTime(const char* tag, bool asAttribute, const char* prefix)
    : XMLUnit(asAttribute), member_(&own_), own_(true), tag_(tag), prefix_(prefix) {}

bool XMLDateTime::getText(String& out) {
    // The text is put together in a local buffer and appended once.
    const DateTime& t = *member_;
    char text[160];
    int n = 0;
    auto two = [&](int value) {
        if (value >= 0 && value < 100) {
            text[n++] = char('0' + value / 10);
            text[n++] = char('0' + value % 10);
        } else {
            // Outside 0 to 99 the whole number is written. A 32-bit int takes at most 11
            // characters with its sign, so the limit of 16 never cuts it and n stays equal to what
            // was written.
            n += std::snprintf(text + n, 16, "%02d", value);
        }
    };
    if (mode_ != 2 && mode_ != 4) {
        two(t.getYear() / 100);
        two(t.getYear() % 100);
        text[n++] = '-';
        two(t.getMonth());
        text[n++] = '-';
        two(t.getDay());
    }
    if (mode_ == 0 || mode_ == 3)
        text[n++] = 'T';
    if (mode_ != 1) {
        two(t.getHour());
        text[n++] = ':';
        two(t.getMinute());
        text[n++] = ':';
        two(t.getSecond());
    }
    if (mode_ == 3 || mode_ == 4) {
        // Every offset but 0 is written, those under an hour too: read back as UTC, "+00:30" written as
        // "Z" would move the time by half an hour.
        const int offset = t.getOffset();
        if (offset == 0) {
            text[n++] = 'Z';
        } else {
            // The sign is written once and the parts come from the absolute value: -330 gives '-',
            // 330 / 60 = 5 and 330 % 60 = 30, so "-05:30".
            text[n++] = offset < 0 ? '-' : '+';
            two(std::abs(offset) / 60);
            text[n++] = ':';
            two(std::abs(offset) % 60);
        }
    }
    out.append(text, n);
    return true;
}

void XMLDateTime::clear() {
    member_->setToNow();
    if (mode_ == 1)
        member_->clearTime();
    else if (mode_ == 2)
        member_->clearDate();
    wasRead_ = false;
    valid_ = true;
}

bool XMLDateTime::setText(const String& text) {
    wasRead_ = true;
    // Set first, so that each early return below leaves the unit failing validate().
    valid_ = false;
    std::string_view s = shippingtext::view(text);
    // Every character tested here is a single byte, so byte positions are character positions for the
    // part of the text the reading looks at.
    const std::size_t minimum = mode_ == 1 ? 10 : (mode_ == 2 || mode_ == 4) ? 8 : 19;
    if (static_cast<std::size_t>(text.getLength()) < minimum)
        return false;

    // Parts the mode lacks reach set() as 0: the date in modes 2 and 4, the time in mode 1.
    int year = 0, month = 0, day = 0;
    std::size_t p = 0;
    if (mode_ == 0 || mode_ == 1 || mode_ == 3) {
        int century = twoDigits(s, 0), rest = twoDigits(s, 2);
        // twoDigits checks its own bounds, but s[4] and s[7] are read directly and rely on the
        // minimum length tested above.
        if (century < 0 || rest < 0 || s[4] != '-')
            return false;
        year = century * 100 + rest;
        month = twoDigits(s, 5);
        if (month < 1 || month > 12 || s[7] != '-')
            return false;
        day = twoDigits(s, 8);
        if (day < 1 || day > daysInMonth(year, month))
            return false;
        p = 10;
    }

    int hour = 0, minute = 0, second = 0;
    if (mode_ != 1) {
        if (mode_ == 0 || mode_ == 3) {
            if (p >= s.size() || s[p] != 'T')
                return false;
            ++p;
        }
        // p is 11 after a date and its 'T', and 0 in the modes without a date.
        hour = twoDigits(s, p);
        if (hour < 0 || hour > 23 || p + 2 >= s.size() || s[p + 2] != ':')
            return false;
        minute = twoDigits(s, p + 3);
        if (minute < 0 || minute > 59 || p + 5 >= s.size() || s[p + 5] != ':')
            return false;
        second = twoDigits(s, p + 6);
        if (second < 0 || second > 59)
            return false;
    }

    int offset = 0;
    if (mode_ == 0 || mode_ == 2) {
        offset = getUtcOffsetMinutes();
    } else if (mode_ == 3 || mode_ == 4) {
        std::size_t d = p + 8;
        if (d < s.size() && s[d] == '.')
            d = p + 10;
        if (d >= s.size()) {
            // No zone after the seconds: local time, as in the modes without a zone.
            offset = getUtcOffsetMinutes();
        } else if (s[d] == 'z' || s[d] == 'Z') {
            offset = 0;
        } else {
            const int sign = s[d] == '-' ? -1 : 1;
            const std::size_t q = d + 1;
            unsigned long long hours = 0, minutes = 0;
            bool empty = false;
            readUnsignedAt(s, q, 2, hours, empty);
            // "+05:30" has its minutes after the separator, "+0530" right after the hours.
            std::size_t m = (q + 2 < s.size() && isDigit(s[q + 2])) ? q + 2 : q + 3;
            bool minutesEmpty = false;
            // For "+05" nothing is left at m, so minutesEmpty becomes true and the offset is the
            // hours alone, 300.
            readUnsignedAt(s, m, 2, minutes, minutesEmpty);
            // A zone beyond 23 hours or 59 minutes has no text of its own to be written back as: such a
            // time would not read back as itself.
            if (hours > 23 || (!minutesEmpty && minutes > 59))
                return false;
            // The sign applies to hours and minutes alike: "-05:30" gives -300, then -30 more, so
            // -330.
            long long total = sign * static_cast<long long>(hours) * 60;
            if (!minutesEmpty)
                total += sign * static_cast<long long>(minutes);
            // The largest total is 23 * 60 + 59 = 1439, which fits in 16 bits.
            offset = static_cast<std::int16_t>(total);
        }
    }

    // Nothing above writes to the member, so a text that fails leaves the old date-time in place.
    member_->set(year, month, day, hour, minute, second);
    member_->setOffset(offset);
    valid_ = true;
    return true;
}

// XMLNumber family

bool XMLNumber::getText(String& out) {
    out.clear();
    shippingtext::appendFixed(out, *member_, getPrecision());
    return true;
}

bool XMLNumber::setText(const String& text) {
    double v = 0;
    // Text that is not a number gives 0 here, and setText still returns true.
    shippingtext::readDouble(shippingtext::view(text), v);
    *member_ = v;
    return true;
}

bool XMLCurrency::setText(const String& text) {
    double v = 0;
    shippingtext::readDouble(shippingtext::view(text), v);
    *member_ = v;
    // Rounds to the nearest hundredth: 2.346 becomes 234.6, then 235.1, 235 and at last 2.35.
    setValue(std::floor(v / 0.01 + 0.5) * 0.01);
    return true;
}

XMLLength::XMLLength(double* member, int unitKind, const char* tag, bool asAttribute, const char* prefix)
    : XMLNumber(member, tag, asAttribute, prefix), precision_(lengthPrecision(unitKind, 0.0001)) {}

XMLLength::XMLLength(double* member, int unitKind, double accuracy, const char* tag, bool asAttribute,
                     const char* prefix)
    : XMLNumber(member, tag, asAttribute, prefix), precision_(lengthPrecision(unitKind, accuracy)) {}

unsigned short XMLLength::lengthPrecision(int unitKind, double accuracy) {
    // The digits for an accuracy of 0.0001; a coarser accuracy takes digits away and a finer one
    // adds some.
    int base = 4;
    if (unitKind == 1 || unitKind == 4)
        base = 2;
    else if (unitKind == 2)
        base = 1;
    else if (unitKind == 3)
        base = 3;
    // An accuracy that gives no finite logarithm (0, -0, NaN, an infinity) keeps the kind's default.
    if (!std::isfinite(accuracy) || accuracy == 0)
        return static_cast<unsigned short>(base);
    // For 0.01 the product is 100 and a is 2, so base 4 leaves 2 digits; for 0.00001 a is -1 and
    // base 4 grows to 5.
    const double a = std::floor(std::log10(std::fabs(accuracy) * 10000) + 0.5);
    // An accuracy such as 1e305 is finite, but its product with 10000 overflows to infinity.
    if (!std::isfinite(a))
        return static_cast<unsigned short>(base);
    const double precision = base - a;
    // Base 1 with accuracy 0.01 gives -1, and converting a negative double to an unsigned type is
    // undefined, so the result stops at 0.
    return precision < 0 ? 0 : static_cast<unsigned short>(precision);
}

bool XMLDecimal::getText(String& out) {
    out.clear();
    shippingtext::appendFixed(out, *member_, 6);
    return true;
}

bool XMLDecimal::setText(const String& text) {
    double v = 0;
    shippingtext::readDouble(shippingtext::view(text), v);
    *member_ = v;
    return true;
}

// XMLPair

namespace {

// The lattice faces of an item's class, found by dynamic_cast once per class: every object of one
// most-derived class has them at the same offsets from its XML face. A pair is made for every record
// read, and the cross casts through the virtual bases are the dearest part of making it.
struct Faces {
    // 0 cannot mean "no such face", since a face may lie at the very address of the XML face.
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    const std::type_info* type = nullptr;
    std::ptrdiff_t shipping = kNone, container = kNone, unit = kNone, assembly = kNone, array = kNone;
};

template <class T> T* faceAt(XMLShipping* item, std::ptrdiff_t offset) {
    return offset == Faces::kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(item) + offset);
}

// item must not be null, as typeid would throw std::bad_typeid. The cache is per thread and needs
// no lock. A returned reference holds only until its slot is reused, so callers read it at once.
const Faces& facesOf(XMLShipping* item) {
    thread_local std::array<Faces, 16> cache;
    thread_local std::size_t next = 0;
    const std::type_info* type = &typeid(*item);
    for (const Faces& faces : cache) {
        if (faces.type == type)
            return faces;
    }
    // Slots are refilled in turn: the 17th class met on a thread replaces the first.
    Faces& faces = cache[next++ % cache.size()];
    faces = Faces();
    faces.type = type;
    auto offset = [item](const void* face) {
        return face ? static_cast<const char*>(face) - reinterpret_cast<const char*>(item) : Faces::kNone;
    };
    faces.shipping = offset(dynamic_cast<Shipping*>(item));
    faces.container = offset(dynamic_cast<ShippingContainer*>(item));
    faces.unit = offset(dynamic_cast<XMLUnit*>(item));
    faces.assembly = offset(dynamic_cast<XMLAssembly*>(item));
    faces.array = offset(dynamic_cast<XMLArray*>(item));
    return faces;
}

// A unit without a prefix of its own accepts any prefix.
bool prefixMatches(const char* own, const String& prefix) {
    return !own || prefix == own;
}

Shipping* memberOf(XMLShipping* item, std::uint64_t index, bool attributePass) {
    const Faces& faces = facesOf(item);
    if (auto* container = faceAt<ShippingContainer>(item, faces.container))
        return container->makeMember(index, attributePass);
    // A plain unit is one member, whatever the index and pass. It goes out behind a new proxy
    // because the pair goes on owning the unit.
    if (auto* unit = faceAt<XMLUnit>(item, faces.unit))
        return new XMLUnitProxy(unit);
    return nullptr;
}

} // namespace

XMLPair::XMLPair(XMLShipping* key, XMLShipping* value, const char* name, const char* prefix)
    : name_(name), prefix_(prefix), key_(key), value_(value), keySide_(sideOf(key)), valueSide_(sideOf(value)) {
    // A null side counts 0, a container its members, anything else 1. The counts are taken once,
    // so members a container gains later have no index here.
    keyCount_ = !key ? 0 : keySide_.container ? keySide_.container->getCount() : 1;
    valueCount_ = !value ? 0 : valueSide_.container ? valueSide_.container->getCount() : 1;
}

XMLPair::Side XMLPair::sideOf(XMLShipping* item) {
    Side side;
    if (!item)
        return side;
    const Faces& faces = facesOf(item);
    side.shipping = faceAt<Shipping>(item, faces.shipping);
    side.container = faceAt<ShippingContainer>(item, faces.container);
    // A side is a unit, an assembly or an array, whichever it is first.
    if ((side.unit = faceAt<XMLUnit>(item, faces.unit)))
        return side;
    if ((side.assembly = faceAt<XMLAssembly>(item, faces.assembly)))
        return side;
    side.array = faceAt<XMLArray>(item, faces.array);
    return side;
}

Shipping* XMLPair::lookUp(const Side& side, const String& tag, const String& prefix) {
    if (side.unit) {
        // A unit without a name matches no tag.
        const char* name = side.unit->getName();
        if (name && tag == name && prefixMatches(side.unit->getPrefix(), prefix))
            return new XMLUnitProxy(side.unit);
        return nullptr;
    }
    if (side.assembly)
        return side.assembly->findMember(tag, prefix);
    if (side.array)
        return side.array->makeItem(tag, prefix);
    return nullptr;
}

// A released side is null by now, so only what the pair still owns is deleted.
XMLPair::~XMLPair() {
    delete key_;
    delete value_;
}

XMLShipping* XMLPair::releaseKey() {
    XMLShipping* key = key_;
    key_ = nullptr;
    // The side's pointers lead into the object the caller now owns, so they are dropped. keyCount_
    // stays: the value's members keep their indexes, and the key's indexes give null in
    // makeMember.
    keySide_ = Side();
    return key;
}

XMLShipping* XMLPair::releaseValue() {
    XMLShipping* value = value_;
    value_ = nullptr;
    valueSide_ = Side();
    return value;
}

Shipping* XMLPair::findMember(const String& tag, const String& prefix) {
    // A tag that both sides know goes to the key.
    if (Shipping* member = lookUp(keySide_, tag, prefix))
        return member;
    return lookUp(valueSide_, tag, prefix);
}

Shipping* XMLPair::makeMember(std::uint64_t index, bool attributePass) {
    if (index < keyCount_)
        return key_ ? memberOf(key_, index, attributePass) : nullptr;
    // index is at least keyCount_ here, so the subtraction cannot wrap. With one key member and
    // three value members, index 2 is the value's member 1 and index 4 is past the end.
    if (index - keyCount_ < valueCount_ && value_)
        return memberOf(value_, index - keyCount_, attributePass);
    return nullptr;
}

void XMLPair::clear() {
    if (keySide_.shipping)
        keySide_.shipping->clear();
    if (valueSide_.shipping)
        valueSide_.shipping->clear();
}

bool XMLPair::validate() {
    // A missing side counts as valid, and the value is not asked once the key has failed.
    return (!keySide_.shipping || keySide_.shipping->validate()) &&
           (!valueSide_.shipping || valueSide_.shipping->validate());
}

const char* XMLPair::getName() const {
    if (name_)
        return name_;
    // Without a name of its own the pair goes by the value's, so none is left after releaseValue.
    return value_ ? value_->getName() : nullptr;
}

const char* XMLPair::getPrefix() const {
    if (prefix_)
        return prefix_;
    return value_ ? value_->getPrefix() : nullptr;
}

} // namespace kestrova
