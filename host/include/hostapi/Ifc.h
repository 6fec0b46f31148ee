#pragma once
// The host's IFC data of an element: properties, attributes and classification references as
// named-field records, and the requests of the IFC family that read and write them by element Guid.
// A record the add-on fills starts empty: texts and arrays empty, every number and flag zero.
#include <cstdint>
#include <vector>

#include "hostapi/Elements.h"
#include "hostapi/Requests.h"
#include "hostapi/Unicode.h"

namespace hostapi {

// Property types (IFCProperty::propertyType).
namespace ifcproperty {
constexpr std::int32_t SingleValue = 0;
constexpr std::int32_t ListValue = 1;
constexpr std::int32_t BoundedValue = 2;
constexpr std::int32_t EnumeratedValue = 3;
constexpr std::int32_t TableValue = 4;
constexpr std::int32_t CalendarDate = 5;
} // namespace ifcproperty

// Primitive type codes of a value (IFCPropertyValue::primitiveType).
namespace ifcprimitive {
constexpr std::int32_t Integer = 0;
constexpr std::int32_t Real = 1;
constexpr std::int32_t Boolean = 2;
constexpr std::int32_t Logical = 3;
constexpr std::int32_t String = 4;
} // namespace ifcprimitive

// One value and its IFC value type name ("IfcLabel", "IfcLengthMeasure", ...).
struct IFCPropertyValue {
    std::int32_t primitiveType = 0;
    double realValue = 0.0;
    std::int64_t intValue = 0;
    bool boolValue = false;
    UniString stringValue;
    UniString valueType;
};

struct IFCProperty {
    UniString propertySetName;
    UniString propertyName;
    UniString description;
    std::int32_t propertyType = 0; // ifcproperty
    bool flag = false;
    IFCPropertyValue singleValue;
    IFCPropertyValue upperBoundValue;
    IFCPropertyValue lowerBoundValue;
    std::vector<IFCPropertyValue> listValues;
    std::vector<IFCPropertyValue> enumValues;
    std::vector<IFCPropertyValue> enumSelectedValues;
    std::vector<IFCPropertyValue> tableDefiningValues;
    std::vector<IFCPropertyValue> tableDefinedValues;
    // The calendar date: dateWord is 0 when day, month and year are given.
    std::int32_t dateWord = 0;
    std::int16_t day = 0;
    std::int16_t month = 0;
    std::int16_t year = 0;
};

struct IFCAttribute {
    UniString name;
    UniString valueType;
    UniString value;
    bool valueGiven = false;
    bool flag = false;
};

struct IFCClassification {
    UniString source;
    UniString edition;
    UniString date;
    UniString name;
};

struct IFCClassificationReference {
    UniString name;
    UniString text2;
    bool flag2 = false;
    UniString text3;
    bool flag3 = false;
    UniString text4;
    bool flag4 = false;
    IFCClassification classification;
};

// The IFC family's requests. Reads: p1 const Guid* (the element), p2 const bool*, p3 the out array
// (std::vector of the record). Writes and the removal: p1 const Guid*, p2 the record (const).
namespace code {
constexpr std::uint32_t GetIFCProperties = fourCC("GIFP");      // p3 std::vector<IFCProperty>*
constexpr std::uint32_t GetIFCAttributes = fourCC("GIFA");      // p3 std::vector<IFCAttribute>*
constexpr std::uint32_t GetIFCClassifications = fourCC("GIFC"); // p3 std::vector<IFCClassificationReference>*
constexpr std::uint32_t SetIFCProperty = fourCC("SIFP");        // p2 const IFCProperty*
constexpr std::uint32_t SetIFCAttribute = fourCC("SIFA");       // p2 const IFCAttribute*
constexpr std::uint32_t RemoveIFCProperty = fourCC("RIFP");     // p2 const IFCProperty*
} // namespace code

} // namespace hostapi
