#pragma once
// The IFC data the host attaches to an element: attributes, properties in six forms and classification
// references, rooted in IFCData. Every value is held in a typed Setting whose kind follows from the IFC
// value type name given with it ("IfcLabel", "IfcLengthMeasure", ...).
//
// Names, set names, descriptions and value type names are immutable texts shared through the text pool;
// enumeration values and table keys are immutable Settings shared through the value pool, so that equal
// ones share one object across every element of the project. Held values (an attribute's, a single
// value, a date, the bounds, list entries, table cells) are owned by their datum. Both pools are
// process-wide, unguarded, and live until releasePools; the value type table until releaseTables.
#include <cstdint>
#include <map>
#include <memory>

#include "Src/Environment/String.h"
#include "presets/settings/Settings.h"
#include "shipping/Vector.h"

namespace hostapi {
struct IFCPropertyValue;
struct IFCProperty;
struct IFCAttribute;
struct IFCClassificationReference;
} // namespace hostapi

namespace kestrova {

using SharedText = std::shared_ptr<const String>;
using SharedValue = std::shared_ptr<const Setting>;

// The order of shared values: null first, then by kind code (values of different kinds never match),
// then by the first value's isLess.
struct ValueLess {
    bool operator()(const SharedValue& a, const SharedValue& b) const;
};

// The value type of an IFC datum: its shared name (null when empty) and the kind of its values.
struct ValueType {
    SharedText name;
    std::int32_t kind = 0;

    const String& getName() const;
    bool hasName() const { return name != nullptr; }
};

class IFCData {
public:
    // Form codes; 0 to 5 are the host's property types.
    enum Form {
        SingleValueForm = 0,
        ListValueForm = 1,
        BoundedValueForm = 2,
        EnumeratedValueForm = 3,
        TableValueForm = 4,
        CalendarDateForm = 5,
        AttributeForm = -1,
        ClassificationReferenceForm = -2
    };

    IFCData(const String& name, const String& valueTypeName, bool flag);
    virtual ~IFCData() = default;

    virtual IFCData* clone() const = 0;
    virtual int getForm() const = 0;
    // A new holder of the type's kind (the datum's own type when null), given the initial value when there
    // is one; null for kinds without a holder (0, 6). The caller owns it.
    virtual Setting* createValue(const Setting* initial, const ValueType* type = nullptr) const;
    // Sets the holder from a host value record by the type's kind; false for a null holder or a kind it
    // does not handle.
    virtual bool readValue(Setting* holder, const hostapi::IFCPropertyValue& record,
                           const ValueType* type = nullptr) const;
    // Writes the holder into a host value record; true when written and the type has a name.
    virtual bool writeValue(hostapi::IFCPropertyValue& record, const Setting* holder,
                            const ValueType* type = nullptr) const;

    const String& getName() const; // empty when null
    const SharedText& getSharedName() const { return name_; }
    const ValueType& getValueType() const { return valueType_; }
    bool getFlag() const { return flag_; }

    // The pooled text equal to the given one; null for the empty text.
    static SharedText internName(const String& text);
    // The value type of a name: the interned name and its kind from the value type table (7 when absent).
    static ValueType lookupValueType(const String& name);
    // The pooled value equal to the given one by ValueLess; the given value, inserted, when there is none.
    static SharedValue internValue(const SharedValue& value);
    // Empties and frees both pools; data built earlier keeps its texts and values alive.
    static void releasePools();
    // releasePools, then frees the value type table.
    static void releaseTables();
    // A new holder of a kind: false, 0, 0.0, the empty text or the null Guid; null for 0, 6 and any other code.
    static Setting* makeHolder(std::int32_t kind);

protected:
    IFCData() = default;
    IFCData(const IFCData&) = default;
    IFCData& operator=(const IFCData&) = delete;
    const ValueType& typeOr(const ValueType* type) const { return type ? *type : valueType_; }

    SharedText name_;
    ValueType valueType_;
    bool flag_ = false;
};

class IFCAttribute : public IFCData {
public:
    IFCAttribute(const Setting* initial, const String& name, const String& valueTypeName, bool flag);
    IFCAttribute(const IFCAttribute& other);
    // The attribute of a host record; null (refused) unless its name and value type name are given.
    static IFCAttribute* fromHost(const hostapi::IFCAttribute& record);

    IFCAttribute* clone() const override;
    int getForm() const override { return AttributeForm; }
    virtual const Setting* getValue() const { return value_.get(); }
    // The held value takes the other's value; nothing without a held value.
    virtual void setValue(const Setting& other);
    // Fills a record created empty; true when its name and value type name are given.
    virtual bool writeToHost(hostapi::IFCAttribute& record) const;

private:
    IFCAttribute() = default;
    std::unique_ptr<Setting> value_;
};

class IFCProperty : public IFCData {
public:
    IFCProperty(const String& name, const String& propertySetName, const String& valueTypeName,
                const String& description);
    // The property of a host record in the form of its property type; null when refused: a type outside 0
    // to 5, no name or set name, or (but for a date) no value type name on the value that gives the type.
    static IFCProperty* fromHost(const hostapi::IFCProperty& record);

    IFCProperty* clone() const override = 0;
    // Fills a record created empty; true when it is complete.
    virtual bool writeToHost(hostapi::IFCProperty& record) const = 0;
    // The part every form writes; true when the name and the set name are given.
    bool writeHead(hostapi::IFCProperty& record) const;

    const String& getPropertySetName() const;
    const String& getDescription() const;

protected:
    IFCProperty() = default;
    IFCProperty(const IFCProperty&) = default;
    // The common part of a host record: texts, no flag, the value type of the given name.
    void readHead(const hostapi::IFCProperty& record, const String& valueTypeName);
    // A holder of the own type read from a host value; null for kinds without a holder.
    std::unique_ptr<Setting> readOwn(const hostapi::IFCPropertyValue& record) const;

    SharedText propertySetName_;
    SharedText description_;
};

class IFCSingleValue : public IFCProperty {
public:
    IFCSingleValue(const Setting* initial, const String& name, const String& propertySetName,
                   const String& valueTypeName, const String& description);
    IFCSingleValue(const IFCSingleValue& other);

    IFCSingleValue* clone() const override;
    int getForm() const override { return SingleValueForm; }
    bool writeToHost(hostapi::IFCProperty& record) const override;
    virtual const Setting* getValue() const { return value_.get(); }
    virtual void setValue(const Setting& other);

private:
    friend class IFCProperty;
    explicit IFCSingleValue(const hostapi::IFCProperty& record); // fromHost checks the record
    std::unique_ptr<Setting> value_;
};

class IFCCalendarDate : public IFCProperty {
public:
    IFCCalendarDate(const TimeSetting* initial, const String& name, const String& propertySetName,
                    const String& valueTypeName, const String& description);
    IFCCalendarDate(const IFCCalendarDate& other);

    IFCCalendarDate* clone() const override;
    int getForm() const override { return CalendarDateForm; }
    bool writeToHost(hostapi::IFCProperty& record) const override;
    virtual const TimeSetting* getValue() const { return date_.get(); }
    virtual void setValue(const Setting& other);

private:
    friend class IFCProperty;
    explicit IFCCalendarDate(const hostapi::IFCProperty& record); // fromHost checks the record
    std::unique_ptr<TimeSetting> date_;
};

class IFCBoundedValue : public IFCProperty {
public:
    IFCBoundedValue(const IFCBoundedValue& other);

    IFCBoundedValue* clone() const override;
    int getForm() const override { return BoundedValueForm; }
    bool writeToHost(hostapi::IFCProperty& record) const override;
    virtual const Setting* getUpperValue() const { return upper_.get(); }
    virtual const Setting* getLowerValue() const { return lower_.get(); }
    virtual void setUpperValue(const Setting& other);
    virtual void setLowerValue(const Setting& other);

private:
    friend class IFCProperty;
    explicit IFCBoundedValue(const hostapi::IFCProperty& record); // fromHost checks the record
    std::unique_ptr<Setting> upper_;
    std::unique_ptr<Setting> lower_;
};

// The values in order, owned; an entry may be null.
class IFCListValue : public IFCProperty, public Vector<Setting> {
public:
    IFCListValue(const String& name, const String& propertySetName, const String& valueTypeName, std::size_t capacity,
                 const String& description);
    IFCListValue(const IFCListValue& other) = default;

    IFCListValue* clone() const override;
    int getForm() const override { return ListValueForm; }
    bool writeToHost(hostapi::IFCProperty& record) const override;

private:
    friend class IFCProperty;
    explicit IFCListValue(const hostapi::IFCProperty& record); // fromHost checks the record
};

// Every enumeration value once (pooled), mapped to whether it is selected for the element.
class IFCEnumeratedValue : public IFCProperty, public std::map<SharedValue, bool, ValueLess> {
public:
    IFCEnumeratedValue(const IFCEnumeratedValue& other) = default;

    IFCEnumeratedValue* clone() const override;
    int getForm() const override { return EnumeratedValueForm; }
    bool writeToHost(hostapi::IFCProperty& record) const override;

private:
    friend class IFCProperty;
    explicit IFCEnumeratedValue(const hostapi::IFCProperty& record); // fromHost checks the record
};

// Pooled defining values mapped to owned defined values (a defined value may be null). The inherited
// value type is that of the defined values, definingType that of the keys.
class IFCTableValue : public IFCProperty, public std::map<SharedValue, std::unique_ptr<Setting>, ValueLess> {
public:
    using Rows = std::map<SharedValue, std::unique_ptr<Setting>, ValueLess>;

    IFCTableValue(const String& name, const String& propertySetName, const String& definingValueTypeName,
                  const String& valueTypeName, const String& description);
    IFCTableValue(const IFCTableValue& other);

    IFCTableValue* clone() const override;
    int getForm() const override { return TableValueForm; }
    bool writeToHost(hostapi::IFCProperty& record) const override;
    const ValueType& getDefiningType() const { return definingType_; }

private:
    friend class IFCProperty;
    explicit IFCTableValue(const hostapi::IFCProperty& record); // fromHost checks the record
    ValueType definingType_;
};

class IFCClassification {
public:
    IFCClassification() = default;
    IFCClassification(const String& source, const String& edition, const String& name)
        : source(source), edition(edition), name(name) {}
    virtual ~IFCClassification() = default;
    IFCClassification(const IFCClassification&) = default;
    IFCClassification& operator=(const IFCClassification&) = default;

    String source;
    String edition;
    String name;
};

// A classification reference: the name and three more texts with a flag each, mirroring the host
// record's members of the same digits, and its classification. Its value type stays empty.
class IFCClassificationReference : public IFCData {
public:
    IFCClassificationReference(const IFCClassificationReference& other) = default;
    // Never refused.
    static IFCClassificationReference* fromHost(const hostapi::IFCClassificationReference& record);

    IFCClassificationReference* clone() const override;
    int getForm() const override { return ClassificationReferenceForm; }
    // Writes every member back; always complete.
    virtual bool writeToHost(hostapi::IFCClassificationReference& record) const;

    const IFCClassification& getClassification() const { return classification_; }
    const String& getText2() const { return text2_; }
    const String& getText3() const { return text3_; }
    const String& getText4() const { return text4_; }
    bool getFlag2() const { return flag2_; }
    bool getFlag3() const { return flag3_; }
    bool getFlag4() const { return flag4_; }

private:
    IFCClassificationReference() = default;

    IFCClassification classification_;
    String text2_;
    String text4_;
    String text3_;
    bool flag2_ = false;
    bool flag3_ = false;
    bool flag4_ = false;
};

} // namespace kestrova
