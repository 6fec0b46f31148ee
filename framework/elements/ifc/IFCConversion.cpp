// The IFC data to and from the host's records: the value conversions, the data made from host records
// (or refused), and every writer, each filling a record created empty and telling whether it is complete.
#include <algorithm>
#include <new>
#include <set>

#include "Src/Environment/NumberText.h"
#include "elements/ifc/IFCData.h"
#include "hostapi/Ifc.h"

namespace kestrova {

namespace {

// A host text up to its first 0 unit: a String holds no NUL character.
String textOf(const hostapi::UniString& text) {
    const auto end = std::find(text.units.begin(), text.units.end(), u'\0');
    return end == text.units.begin() ? String() : String(text, 0, unsigned(end - text.units.begin()));
}

hostapi::UniString hostText(const String& text) {
    return text.isEmpty() ? hostapi::UniString() : text.toUniString();
}

// The text of a value whose text member is empty, from its primitive type.
String primitiveText(const hostapi::IFCPropertyValue& record) {
    switch (record.primitiveType) {
    case hostapi::ifcprimitive::Integer:
    case hostapi::ifcprimitive::Logical:
        return toString((long long)record.intValue);
    case hostapi::ifcprimitive::Real:
        return toString(record.realValue);
    case hostapi::ifcprimitive::Boolean:
        return record.boolValue ? "1" : "0";
    default:
        return String();
    }
}

// A datum made from a host record, or null when memory runs out.
template <class Make> auto guarded(Make make) -> decltype(make()) {
    try {
        return make();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

// ---- values ----

bool IFCData::readValue(Setting* holder, const hostapi::IFCPropertyValue& record, const ValueType* type) const {
    if (!holder)
        return false;
    switch (typeOr(type).kind) {
    case Setting::Boolean:
        holder->setInt32(record.boolValue ? 1 : 0);
        return true;
    case Setting::Int32:
    case Setting::Int64:
        holder->setInt64(record.intValue);
        return true;
    case Setting::Real:
    case Setting::Length:
        holder->setReal(record.realValue);
        return true;
    case Setting::Text: {
        String text = textOf(record.stringValue);
        if (text.isEmpty())
            text = primitiveText(record);
        holder->setText(text);
        return true;
    }
    case Setting::ID:
        holder->setText(textOf(record.stringValue));
        return true;
    default:
        return false;
    }
}

bool IFCData::writeValue(hostapi::IFCPropertyValue& record, const Setting* holder, const ValueType* type) const {
    const ValueType& own = typeOr(type);
    if (own.hasName())
        record.valueType = hostText(own.getName());
    if (!holder)
        return false;
    switch (own.kind) {
    case Setting::Boolean:
        record.boolValue = !holder->isEmpty();
        break;
    case Setting::Int32:
        record.intValue = holder->int32Value();
        break;
    case Setting::Int64:
        record.intValue = holder->int64Value();
        break;
    case Setting::Real:
    case Setting::Length:
        record.realValue = holder->realValue();
        break;
    case Setting::Text:
        record.stringValue = hostText(holder->textValue());
        break;
    case Setting::ID: {
        // Always the 22-character IFC form, whichever form the holder keeps.
        IDSetting id(Guid(), true);
        id.assign(*holder);
        id.setCompact(true);
        record.stringValue = hostText(id.textValue());
        break;
    }
    default:
        return false;
    }
    return own.hasName();
}

// ---- attributes ----

IFCAttribute* IFCAttribute::fromHost(const hostapi::IFCAttribute& record) {
    return guarded([&record]() -> IFCAttribute* {
        const auto& rec = record;
        const String name = textOf(rec.name), typeName = textOf(rec.valueType);
        if (name.isEmpty() || typeName.isEmpty())
            return nullptr;
        std::unique_ptr<IFCAttribute> made(new IFCAttribute());
        made->name_ = internName(name);
        made->valueType_ = lookupValueType(typeName);
        made->value_.reset(made->createValue(nullptr));
        if (made->value_)
            made->value_->setText(textOf(rec.value));
        return made.release();
    });
}

bool IFCAttribute::writeToHost(hostapi::IFCAttribute& record) const {
    record.name = hostText(getName());
    if (valueType_.hasName())
        record.valueType = hostText(valueType_.getName());
    String text;
    if (value_)
        value_->getText(text);
    record.value = hostText(text);
    record.valueGiven = !text.isEmpty();
    record.flag = flag_;
    return !record.name.isEmpty() && !record.valueType.isEmpty();
}

// ---- properties ----

IFCProperty* IFCProperty::fromHost(const hostapi::IFCProperty& record) {
    return guarded([&record]() -> IFCProperty* {
        const auto& rec = record;
        // The value that gives the property's value type must name one (a date needs none).
        auto named = [](const std::vector<hostapi::IFCPropertyValue>& values) {
            return !values.empty() && !values.front().valueType.isEmpty();
        };
        bool typed = false;
        switch (rec.propertyType) {
        case hostapi::ifcproperty::SingleValue:
            typed = !rec.singleValue.valueType.isEmpty();
            break;
        case hostapi::ifcproperty::ListValue:
            typed = named(rec.listValues);
            break;
        case hostapi::ifcproperty::BoundedValue:
            typed = !rec.upperBoundValue.valueType.isEmpty();
            break;
        case hostapi::ifcproperty::EnumeratedValue:
            typed = named(rec.enumSelectedValues);
            break;
        case hostapi::ifcproperty::TableValue:
            typed = named(rec.tableDefinedValues);
            break;
        case hostapi::ifcproperty::CalendarDate:
            typed = true;
            break;
        default:
            return nullptr;
        }
        if (!typed || textOf(rec.propertyName).isEmpty() || textOf(rec.propertySetName).isEmpty())
            return nullptr;
        switch (rec.propertyType) {
        case hostapi::ifcproperty::SingleValue:
            return new IFCSingleValue(rec);
        case hostapi::ifcproperty::ListValue:
            return new IFCListValue(rec);
        case hostapi::ifcproperty::BoundedValue:
            return new IFCBoundedValue(rec);
        case hostapi::ifcproperty::EnumeratedValue:
            return new IFCEnumeratedValue(rec);
        case hostapi::ifcproperty::TableValue:
            return new IFCTableValue(rec);
        default:
            return new IFCCalendarDate(rec);
        }
    });
}

void IFCProperty::readHead(const hostapi::IFCProperty& record, const String& valueTypeName) {
    name_ = internName(textOf(record.propertyName));
    propertySetName_ = internName(textOf(record.propertySetName));
    description_ = internName(textOf(record.description));
    flag_ = false;
    valueType_ = lookupValueType(valueTypeName);
}

std::unique_ptr<Setting> IFCProperty::readOwn(const hostapi::IFCPropertyValue& record) const {
    std::unique_ptr<Setting> holder(createValue(nullptr));
    readValue(holder.get(), record);
    return holder;
}

bool IFCProperty::writeHead(hostapi::IFCProperty& record) const {
    record.propertyType = getForm();
    record.propertyName = hostText(getName());
    record.propertySetName = hostText(getPropertySetName());
    record.description = hostText(getDescription());
    record.flag = flag_;
    return !record.propertyName.isEmpty() && !record.propertySetName.isEmpty();
}

IFCSingleValue::IFCSingleValue(const hostapi::IFCProperty& record) {
    readHead(record, textOf(record.singleValue.valueType));
    value_ = readOwn(record.singleValue);
}

bool IFCSingleValue::writeToHost(hostapi::IFCProperty& record) const {
    const bool head = writeHead(record);
    const bool value = writeValue(record.singleValue, value_.get());
    return head && value;
}

IFCBoundedValue::IFCBoundedValue(const hostapi::IFCProperty& record) {
    readHead(record, textOf(record.upperBoundValue.valueType));
    upper_ = readOwn(record.upperBoundValue);
    lower_ = readOwn(record.lowerBoundValue);
}

bool IFCBoundedValue::writeToHost(hostapi::IFCProperty& record) const {
    const bool head = writeHead(record);
    const bool upper = writeValue(record.upperBoundValue, upper_.get());
    const bool lower = writeValue(record.lowerBoundValue, lower_.get());
    return head && upper && lower;
}

IFCListValue::IFCListValue(const hostapi::IFCProperty& record) {
    readHead(record, textOf(record.listValues.front().valueType));
    reserve(record.listValues.size());
    for (const auto& value : record.listValues) {
        std::unique_ptr<Setting> holder = readOwn(value);
        push_back(holder.get());
        holder.release();
    }
}

bool IFCListValue::writeToHost(hostapi::IFCProperty& record) const {
    const bool head = writeHead(record);
    for (const Setting* value : *this) {
        hostapi::IFCPropertyValue written;
        if (writeValue(written, value))
            record.listValues.push_back(std::move(written));
    }
    return head && !record.listValues.empty();
}

IFCEnumeratedValue::IFCEnumeratedValue(const hostapi::IFCProperty& record) {
    readHead(record, textOf(record.enumSelectedValues.front().valueType));
    std::set<SharedValue, ValueLess> chosen;
    for (const auto& value : record.enumSelectedValues)
        if (std::unique_ptr<Setting> holder = readOwn(value))
            chosen.insert(SharedValue(std::move(holder)));
    for (const auto& value : record.enumValues) {
        std::unique_ptr<Setting> holder = readOwn(value);
        if (!holder)
            continue;
        const SharedValue pooled = internValue(SharedValue(std::move(holder)));
        emplace(pooled, false).first->second = chosen.count(pooled) != 0;
    }
}

bool IFCEnumeratedValue::writeToHost(hostapi::IFCProperty& record) const {
    const bool head = writeHead(record);
    for (const auto& [value, selected] : *this) {
        if (!value)
            continue;
        hostapi::IFCPropertyValue written;
        if (!writeValue(written, value.get()))
            continue;
        if (selected)
            record.enumSelectedValues.push_back(written);
        record.enumValues.push_back(std::move(written));
    }
    return head && !record.enumValues.empty();
}

IFCTableValue::IFCTableValue(const hostapi::IFCProperty& record) {
    readHead(record, textOf(record.tableDefinedValues.front().valueType));
    const std::size_t rows = std::min(record.tableDefiningValues.size(), record.tableDefinedValues.size());
    for (std::size_t i = 0; i < rows; ++i) {
        const hostapi::IFCPropertyValue& defining = record.tableDefiningValues[i];
        if (definingType_.kind == 0)
            definingType_ = lookupValueType(textOf(defining.valueType));
        std::unique_ptr<Setting> defined = readOwn(record.tableDefinedValues[i]);
        std::unique_ptr<Setting> key(createValue(nullptr, &definingType_));
        if (!key)
            continue;
        readValue(key.get(), defining, &definingType_);
        // A key equal to an earlier row's replaces that row's defined value.
        (*this)[internValue(SharedValue(std::move(key)))] = std::move(defined);
    }
}

bool IFCTableValue::writeToHost(hostapi::IFCProperty& record) const {
    const bool head = writeHead(record);
    for (const auto& [key, defined] : *this) {
        if (!key || !defined)
            continue;
        hostapi::IFCPropertyValue a, b;
        if (writeValue(a, key.get(), &definingType_) && writeValue(b, defined.get())) {
            record.tableDefiningValues.push_back(std::move(a));
            record.tableDefinedValues.push_back(std::move(b));
        }
    }
    return head && !record.tableDefiningValues.empty() &&
           record.tableDefiningValues.size() == record.tableDefinedValues.size();
}

IFCCalendarDate::IFCCalendarDate(const hostapi::IFCProperty& record) {
    readHead(record, record.dateWord == 0 ? String("IfcCalendarDate") : String());
    // A record without a given date holds the moment it was read.
    date_ = std::make_unique<TimeSetting>(DateTime(true));
    if (record.dateWord == 0) {
        DateTime date;
        date.clearTime();
        date.set(record.year & 0x7FFF, record.month & 0xF, record.day & 0x1F, 0, 0, 0);
        date_->setTime(date);
    }
}

bool IFCCalendarDate::writeToHost(hostapi::IFCProperty& record) const {
    const bool head = writeHead(record);
    if (!head || !date_)
        return head;
    const DateTime date = date_->timeValue();
    record.dateWord = 0;
    record.day = std::int16_t(date.getDay());
    record.month = std::int16_t(date.getMonth());
    record.year = std::int16_t(date.getYear());
    return true;
}

// ---- classification references ----

IFCClassificationReference* IFCClassificationReference::fromHost(const hostapi::IFCClassificationReference& record) {
    return guarded([&record]() -> IFCClassificationReference* {
        const auto& rec = record;
        std::unique_ptr<IFCClassificationReference> made(new IFCClassificationReference());
        made->name_ = internName(textOf(rec.name));
        made->text2_ = textOf(rec.text2);
        made->text3_ = textOf(rec.text3);
        made->text4_ = textOf(rec.text4);
        made->flag2_ = rec.flag2;
        made->flag3_ = rec.flag3;
        made->flag4_ = rec.flag4;
        made->classification_ = IFCClassification(textOf(rec.classification.source), textOf(rec.classification.edition),
                                                  textOf(rec.classification.name));
        return made.release();
    });
}

bool IFCClassificationReference::writeToHost(hostapi::IFCClassificationReference& record) const {
    record.name = hostText(getName());
    record.text2 = hostText(text2_);
    record.flag2 = flag2_;
    record.text3 = hostText(text3_);
    record.flag3 = flag3_;
    record.text4 = hostText(text4_);
    record.flag4 = flag4_;
    record.classification.source = hostText(classification_.source);
    record.classification.edition = hostText(classification_.edition);
    record.classification.name = hostText(classification_.name);
    return true;
}

} // namespace kestrova
