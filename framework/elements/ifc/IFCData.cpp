/*
 * Builds, copies and shares the data objects that hold an element's IFC attributes and properties.
 * Names go through internName and lookupValueType, which give a datum its pooled texts and the
 * kind of its values; makeHolder turns a kind into a default holder and createValue fills it. The
 * pools and the type table are process-wide pointers, made on first use and made again after a
 * release. Copies share the pooled parts but clone a held value, so changing a clone's value does
 * not touch its source.
 */
#include "elements/ifc/IFCData.h"

#include <new>
#include <set>

#include "model/Project.h"

namespace kestrova {

namespace {

// Compares texts by content, not by address. The mixed overloads and is_transparent let the pool
// be searched with a plain String, so a lookup that hits allocates no shared text.
struct TextLess {
    using is_transparent = void;
    bool operator()(const SharedText& a, const SharedText& b) const { return *a < *b; }
    bool operator()(const SharedText& a, const String& b) const { return *a < b; }
    bool operator()(const String& a, const SharedText& b) const { return a < *b; }
};

using TextPool = std::set<SharedText, TextLess>;
using ValuePool = std::set<SharedValue, ValueLess>;
using ValueTypeTable = std::map<String, std::int32_t>;

TextPool* textPool = nullptr;
ValuePool* valuePool = nullptr;
ValueTypeTable* valueTypes = nullptr;

// The project drops the pools whenever it resets its caches.
void installReleaseHook() {
    Project::hooks().releaseIfcData = &IFCData::releasePools;
}

TextPool& texts() {
    if (!textPool) {
        textPool = new TextPool;
        installReleaseHook();
    }
    return *textPool;
}

ValuePool& values() {
    if (!valuePool) {
        valuePool = new ValuePool;
        installReleaseHook();
    }
    return *valuePool;
}

// Held by pointer so that releaseTables can free it; the next lookup builds it again. It installs
// no hook, so a cache reset leaves it in place.
const ValueTypeTable& table() {
    if (!valueTypes) {
        valueTypes = new ValueTypeTable{
            {"IfcAreaMeasure", Setting::Real},
            {"IfcBoolean", Setting::Boolean},
            {"IfcCalendarDate", Setting::Time},
            {"IfcCountMeasure", Setting::Int64},
            {"IfcGloballyUniqueId", Setting::ID},
            {"IfcIdentifier", Setting::Text},
            {"IfcInteger", Setting::Int64},
            {"IfcLabel", Setting::Text},
            {"IfcLengthMeasure", Setting::Length},
            {"IfcLogical", Setting::Boolean},
            {"IfcMassMeasure", Setting::Real},
            {"IfcMassPerLengthMeasure", Setting::Real},
            {"IfcParameterValue", Setting::Real},
            {"IfcReal", Setting::Real},
            {"IfcText", Setting::Text},
            {"IfcVolumeMeasure", Setting::Real},
        };
    }
    return *valueTypes;
}

const String& emptyText() {
    static const String empty;
    return empty;
}

} // namespace

bool ValueLess::operator()(const SharedValue& a, const SharedValue& b) const {
    // With a null on either side the result is true only for null against non-null. Two nulls are
    // equal, as a set or map order requires.
    if (!a || !b)
        return !a && b;
    const int ka = a->getKind(), kb = b->getKind();
    if (ka != kb)
        return ka < kb;
    return a->isLess(*b);
}

const String& ValueType::getName() const {
    return name ? *name : emptyText();
}

// ---- pools and the value type table ----

SharedText IFCData::internName(const String& text) {
    // The empty text is represented by null and never enters the pool; the getters turn null back
    // into an empty String.
    if (text.isEmpty())
        return nullptr;
    TextPool& pool = texts();
    if (const auto it = pool.find(text); it != pool.end())
        return *it;
    auto shared = std::make_shared<const String>(text);
    pool.insert(shared);
    return shared;
}

ValueType IFCData::lookupValueType(const String& name) {
    ValueType type;
    type.name = internName(name);
    const ValueTypeTable& kinds = table();
    const auto it = kinds.find(name);
    // A name the table lacks gets the Text kind but keeps its own name: "IfcLengthMeasure" gives
    // Length, while "IfcPressureMeasure" gives Text.
    type.kind = it == kinds.end() ? Setting::Text : it->second;
    return type;
}

SharedValue IFCData::internValue(const SharedValue& value) {
    ValuePool& pool = values();
    // lower_bound finds the first entry not less than the value, which is the equal one unless the
    // value is less than it. With 3 and 8 of one kind pooled, 8 finds 8 and shares it; 5 also
    // finds 8, is less, and is inserted just before it.
    const auto it = pool.lower_bound(value);
    if (it != pool.end() && !ValueLess()(value, *it))
        return *it;
    pool.insert(it, value);
    return value;
}

// Only the pools' own references go. Equal texts interned before and after a release are different
// objects, so compare them by content, not by address. The pointers must become null, because
// texts() and values() test them to decide whether to build a new pool.
void IFCData::releasePools() {
    delete textPool;
    textPool = nullptr;
    delete valuePool;
    valuePool = nullptr;
}

void IFCData::releaseTables() {
    releasePools();
    delete valueTypes;
    valueTypes = nullptr;
}

// Null has two causes the caller cannot tell apart: a kind without a holder, or no memory.
// Setting::Time has no case here; dates are held in IFCCalendarDate's own TimeSetting.
Setting* IFCData::makeHolder(std::int32_t kind) {
    try {
        switch (kind) {
        case Setting::Boolean:
            return new BooleanSetting(false);
        case Setting::Int32:
            return new Int32Setting(0);
        case Setting::Int64:
            return new Int64Setting(0);
        case Setting::Real:
            return new RealSetting(0.0);
        case Setting::Length:
            return new LengthSetting(0.0);
        case Setting::Text:
            return new StringSetting();
        case Setting::ID:
            return new IDSetting(Guid(), false);
        default:
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// ---- IFCData ----

IFCData::IFCData(const String& name, const String& valueTypeName, bool flag)
    : name_(internName(name)), valueType_(lookupValueType(valueTypeName)), flag_(flag) {}

const String& IFCData::getName() const {
    return name_ ? *name_ : emptyText();
}

Setting* IFCData::createValue(const Setting* initial, const ValueType* type) const {
    // The holder's kind comes from the type, not from the initial value, which is only assigned
    // into it. Without one the holder keeps its default, such as 0.0 for a length.
    Setting* holder = makeHolder(typeOr(type).kind);
    if (holder && initial)
        holder->assign(*initial);
    return holder;
}

namespace {
// The heap copy behind every clone: null instead of an exception when memory runs out.
template <class T> T* heapCopy(const T& datum) {
    try {
        return new T(datum);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<Setting> cloned(const Setting* value) {
    return std::unique_ptr<Setting>(value ? value->clone() : nullptr);
}
} // namespace

// ---- IFCAttribute ----

IFCAttribute::IFCAttribute(const Setting* initial, const String& name, const String& valueTypeName, bool flag)
    : IFCData(name, valueTypeName, flag), value_(createValue(initial)) {}

// The base copy shares the interned texts; the held value is cloned, because each attribute owns
// its own.
IFCAttribute::IFCAttribute(const IFCAttribute& other) : IFCData(other), value_(cloned(other.value_.get())) {}

IFCAttribute* IFCAttribute::clone() const {
    return heapCopy(*this);
}

// Assigns into the existing holder, so a pointer got from getValue stays valid.
void IFCAttribute::setValue(const Setting& other) {
    if (value_)
        value_->assign(other);
}

// ---- IFCProperty ----

IFCProperty::IFCProperty(const String& name, const String& propertySetName, const String& valueTypeName,
                         const String& description)
    : IFCData(name, valueTypeName, false), propertySetName_(internName(propertySetName)),
      description_(internName(description)) {}

const String& IFCProperty::getPropertySetName() const {
    return propertySetName_ ? *propertySetName_ : emptyText();
}

const String& IFCProperty::getDescription() const {
    return description_ ? *description_ : emptyText();
}

// ---- IFCSingleValue ----

IFCSingleValue::IFCSingleValue(const Setting* initial, const String& name, const String& propertySetName,
                               const String& valueTypeName, const String& description)
    : IFCProperty(name, propertySetName, valueTypeName, description), value_(cloned(initial)) {}

IFCSingleValue::IFCSingleValue(const IFCSingleValue& other) : IFCProperty(other), value_(cloned(other.value_.get())) {}

IFCSingleValue* IFCSingleValue::clone() const {
    return heapCopy(*this);
}

void IFCSingleValue::setValue(const Setting& other) {
    if (value_)
        value_->assign(other);
}

// ---- IFCCalendarDate ----

namespace {
std::unique_ptr<TimeSetting> clonedDate(const TimeSetting* date) {
    return std::unique_ptr<TimeSetting>(date ? dynamic_cast<TimeSetting*>(date->clone()) : nullptr);
}
} // namespace

IFCCalendarDate::IFCCalendarDate(const TimeSetting* initial, const String& name, const String& propertySetName,
                                 const String& valueTypeName, const String& description)
    : IFCProperty(name, propertySetName, valueTypeName, description), date_(clonedDate(initial)) {}

IFCCalendarDate::IFCCalendarDate(const IFCCalendarDate& other)
    : IFCProperty(other), date_(clonedDate(other.date_.get())) {}

IFCCalendarDate* IFCCalendarDate::clone() const {
    return heapCopy(*this);
}

void IFCCalendarDate::setValue(const Setting& other) {
    if (date_)
        date_->assign(other);
}

// ---- IFCBoundedValue ----

IFCBoundedValue::IFCBoundedValue(const IFCBoundedValue& other)
    : IFCProperty(other), upper_(cloned(other.upper_.get())), lower_(cloned(other.lower_.get())) {}

IFCBoundedValue* IFCBoundedValue::clone() const {
    return heapCopy(*this);
}

// Changes an existing bound but cannot add one: an absent bound stays absent.
void IFCBoundedValue::setUpperValue(const Setting& other) {
    if (upper_)
        upper_->assign(other);
}

void IFCBoundedValue::setLowerValue(const Setting& other) {
    if (lower_)
        lower_->assign(other);
}

// ---- IFCListValue ----

IFCListValue::IFCListValue(const String& name, const String& propertySetName, const String& valueTypeName,
                           std::size_t capacity, const String& description)
    : IFCProperty(name, propertySetName, valueTypeName, description), Vector<Setting>(capacity) {}

IFCListValue* IFCListValue::clone() const {
    return heapCopy(*this);
}

// ---- IFCEnumeratedValue ----

IFCEnumeratedValue* IFCEnumeratedValue::clone() const {
    return heapCopy(*this);
}

// ---- IFCTableValue ----

IFCTableValue::IFCTableValue(const String& name, const String& propertySetName, const String& definingValueTypeName,
                             const String& valueTypeName, const String& description)
    : IFCProperty(name, propertySetName, valueTypeName, description),
      definingType_(lookupValueType(definingValueTypeName)) {}

IFCTableValue::IFCTableValue(const IFCTableValue& other)
    : IFCProperty(other), Rows(), definingType_(other.definingType_) {
    // The cells are unique_ptr, so the map cannot be copied whole: it starts empty and each row is
    // rebuilt with a shared key and a cloned cell. Rows arrive in key order, so end() is the right
    // hint for each.
    for (const auto& [key, defined] : other)
        emplace_hint(end(), key, cloned(defined.get()));
}

IFCTableValue* IFCTableValue::clone() const {
    return heapCopy(*this);
}

// ---- IFCClassificationReference ----

IFCClassificationReference* IFCClassificationReference::clone() const {
    return heapCopy(*this);
}

} // namespace kestrova
