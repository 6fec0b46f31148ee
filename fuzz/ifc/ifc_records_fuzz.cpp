// Arbitrary IFC host records made into IFC data and written back: nothing may crash, hang or leak. What
// is made must agree with what it was made from: a property carries a name and a set name, so its head
// is complete; an enumeration never selects more values than it writes; a table writes rows in pairs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FuzzHost.h"
#include "elements/ifc/IFCData.h"
#include "elements/ifc/IFCDataList.h"
#include "hostapi/Ifc.h"
#include "standin/CompactGuid.h"

namespace {

// Each input is a stream of records: one byte modulo 3 picks a property, an attribute or a
// classification reference, and Bytes fills its fields from the bytes that follow. Every record
// goes through its own round trip first, then is kept so that all of them can be added to one
// IFCDataList at the end. A copy of that list must find each property its own index names. A
// broken expectation aborts, which the fuzzer reports as a crash.
const char* const TypeNames[] = {
    "IfcLabel", "IfcText",          "IfcBoolean",     "IfcLogical",      "IfcInteger",          "IfcCountMeasure",
    "IfcReal",  "IfcLengthMeasure", "IfcAreaMeasure", "IfcCalendarDate", "IfcGloballyUniqueId", "IfcPowerMeasure"};

// Past the end every read gives zero, so a record cut short is still filled in full. The bytes are
// not copied and must outlive the reader.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Big-endian: six zero bytes followed by 01 02 give 258. The shifting is done unsigned, so no
    // signed overflow can occur.
    std::int64_t wide() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v = v << 8 | byte();
        return std::int64_t(v);
    }
    double real() {
        const std::int64_t bits = wide();
        double d;
        static_assert(sizeof d == sizeof bits);
        // Copies the bit pattern instead of converting the number, so NaN, infinities and
        // denormals all turn up as property values.
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    // A text of up to 31 UTF-16 units (lone surrogates and zeros among them), or for length byte 32 a valid
    // compact Guid text, for 33 a Guid text.
    hostapi::UniString text() {
        // The length runs from 0 to 39. Values 34 to 39 take the plain path below, where the loop
        // stops them at 32 units.
        const int length = byte() % 40;
        hostapi::UniString u;
        if (length == 32 || length == 33) {
            // The braces fix left-to-right evaluation, so the first eight bytes always make the
            // first half; call parentheses would not promise that order.
            const hostapi::Guid g{std::uint64_t(wide()), std::uint64_t(wide())};
            const std::string t = length == 32 ? standin::compactGuidText(g) : hostapi::guidToText(g);
            for (char c : t)
                u.units.push_back(char16_t(c));
            return u;
        }
        for (int i = 0; i < length && i < 32; ++i) {
            const std::uint8_t b = byte();
            // Bytes 0xE0 to 0xEF become high surrogates and 0xF0 to 0xFF low ones: 0xE0 gives
            // 0xD800, 0xF0 gives 0xDC00, 0xFF gives 0xDFC0.
            u.units.push_back(b < 0xE0 ? char16_t(b) : char16_t(0xD800 + (b & 0x1F) * 0x40));
        }
        return u;
    }
    hostapi::UniString typeName() {
        const std::uint8_t b = byte();
        // With twelve names, bytes 0 to 11 pick a name, 12 to 23 the empty one, and 24 upwards an
        // arbitrary text.
        if (b < 2 * std::size(TypeNames)) {
            hostapi::UniString u;
            if (b < std::size(TypeNames))
                for (const char* c = TypeNames[b]; *c; ++c)
                    u.units.push_back(char16_t(*c));
            return u; // the empty name for the upper half
        }
        return text();
    }
    hostapi::IFCPropertyValue value() {
        hostapi::IFCPropertyValue v;
        // The remainder keeps the sign, so types from -5 to 5 occur; byte 0xFF gives -1.
        v.primitiveType = std::int8_t(byte()) % 6;
        v.realValue = real();
        v.intValue = wide();
        v.boolValue = byte() & 1;
        v.stringValue = text();
        v.valueType = typeName();
        return v;
    }
    std::vector<hostapi::IFCPropertyValue> values() {
        std::vector<hostapi::IFCPropertyValue> out(byte() % 6);
        for (auto& v : out)
            v = value();
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void check(bool condition) {
    if (!condition)
        std::abort();
}

// The object read back at the end is neither compared nor required to exist; that step only has to
// run through and free what it made.
void writeBack(const kestrova::IFCProperty& property) {
    hostapi::IFCProperty out;
    property.writeToHost(out);
    check(out.propertyType == property.getForm());
    check(!out.propertyName.isEmpty() && !out.propertySetName.isEmpty());
    check(out.enumSelectedValues.size() <= out.enumValues.size());
    check(out.tableDefiningValues.size() == out.tableDefinedValues.size());
    // What was written reads back.
    std::unique_ptr<kestrova::IFCProperty> again(kestrova::IFCProperty::fromHost(out));
    (void)again;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    Bytes in(data, size);
    {
        kestrova::IFCDataList list;
        std::vector<hostapi::IFCProperty> properties;
        std::vector<hostapi::IFCAttribute> attributes;
        std::vector<hostapi::IFCClassificationReference> references;
        while (!in.done()) {
            switch (in.byte() % 3) {
            case 0: {
                hostapi::IFCProperty p;
                p.propertyType = std::int8_t(in.byte()) % 8;
                p.propertyName = in.text();
                p.propertySetName = in.text();
                p.description = in.text();
                p.singleValue = in.value();
                p.upperBoundValue = in.value();
                p.lowerBoundValue = in.value();
                p.listValues = in.values();
                p.enumValues = in.values();
                p.enumSelectedValues = in.values();
                p.tableDefiningValues = in.values();
                p.tableDefinedValues = in.values();
                p.dateWord = in.byte() & 1;
                // The narrowing keeps the last two of the eight bytes read, so days, months and
                // years far outside the calendar occur.
                p.day = std::int16_t(in.wide());
                p.month = std::int16_t(in.wide());
                p.year = std::int16_t(in.wide());
                std::unique_ptr<kestrova::IFCProperty> made(kestrova::IFCProperty::fromHost(p));
                // A record may be refused with null, which is no failure; it still goes into the
                // list further down.
                if (made) {
                    writeBack(*made);
                    std::unique_ptr<kestrova::IFCProperty> copy(made->clone());
                    // The original goes before the copy is written, so a clone that still pointed
                    // into it would be caught by a memory checker.
                    made.reset();
                    writeBack(*copy);
                }
                properties.push_back(std::move(p));
                break;
            }
            case 1: {
                hostapi::IFCAttribute a;
                a.name = in.text();
                a.valueType = in.typeName();
                a.value = in.text();
                std::unique_ptr<kestrova::IFCAttribute> made(kestrova::IFCAttribute::fromHost(a));
                if (made) {
                    hostapi::IFCAttribute out;
                    check(made->writeToHost(out));
                }
                attributes.push_back(std::move(a));
                break;
            }
            default: {
                hostapi::IFCClassificationReference r;
                r.name = in.text();
                r.text2 = in.text();
                r.text3 = in.text();
                r.text4 = in.text();
                r.classification.source = in.text();
                r.classification.name = in.text();
                std::unique_ptr<kestrova::IFCClassificationReference> made(
                    kestrova::IFCClassificationReference::fromHost(r));
                // Unlike the other two kinds, a reference may never be refused, even when all its
                // texts are empty.
                check(made != nullptr);
                hostapi::IFCClassificationReference out;
                check(made->writeToHost(out));
                references.push_back(std::move(r));
                break;
            }
            }
        }
        list.addProperties(properties);
        list.addAttributes(attributes);
        list.addClassificationReferences(references);
        kestrova::IFCDataList copy(list);
        for (const auto& [set, names] : *copy.getPropertyIndex())
            for (const kestrova::String& name : names)
                check(copy.findProperty(name, set) != nullptr);
    }
    // Runs after the block above has closed, so the lists and records are already destroyed when
    // the tables are released.
    kestrova::IFCData::releaseTables();
    return 0;
}
