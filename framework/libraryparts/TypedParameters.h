#pragma once
// The typed parameters: one class per host parameter type, fixing its type code, its command type
// (1 text, 2 integer, 3 real), the text of a value and the setting a value is handed out in. No unit
// conversion happens here: lengths, angles and intensities are kept as the host records carry them.
// LongParameter shares type code 1 with IntegerParameter but holds 32-bit values: it is what integer
// command parameters arrive as.
#include "libraryparts/ParameterForm.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/LineStyle.h"
#include "model/Pen.h"

namespace kestrova {

class ParameterList;

// The overrides shared by the five value classes of one form.
#define KESTROVA_VALUE_PARAMETER(Class)                                                                                \
    Parameter* clone() const override {                                                                                \
        return new Class(*this);                                                                                       \
    }                                                                                                                  \
    std::int32_t getType() const override;                                                                             \
    std::int32_t getCommandType() const override;                                                                      \
    String getText(std::uint64_t row, std::uint64_t column) override;                                                  \
    void setText(const String& text, std::uint64_t row, std::uint64_t column) override;                                \
    Setting* makeSetting(std::uint64_t row, std::uint64_t column) override;

// A subclass that fixes only its class and type code.
#define KESTROVA_TYPED_PARAMETER(Class, Code)                                                                          \
    Parameter* clone() const override {                                                                                \
        return new Class(*this);                                                                                       \
    }                                                                                                                  \
    std::int32_t getType() const override {                                                                            \
        return Code;                                                                                                   \
    }

class IntegerParameter : public ParameterForm<short int> {
public:
    using ParameterForm::ParameterForm;
    KESTROVA_VALUE_PARAMETER(IntegerParameter)
};

class LongParameter : public ParameterForm<int> {
public:
    using ParameterForm::ParameterForm;
    LongParameter(const String& name, std::int32_t value) : ParameterForm(name, String(), value, 0, 1, 1, false) {}
    KESTROVA_VALUE_PARAMETER(LongParameter)
};

class RealParameter : public ParameterForm<double> {
public:
    using ParameterForm::ParameterForm;
    RealParameter(const String& name, double value) : ParameterForm(name, String(), value, 0, 1, 1, false) {}
    KESTROVA_VALUE_PARAMETER(RealParameter)
};

class LengthParameter : public RealParameter {
public:
    using RealParameter::RealParameter;
    KESTROVA_TYPED_PARAMETER(LengthParameter, hostapi::paramtypeid::Length)
    Setting* makeSetting(std::uint64_t row, std::uint64_t column) override; // a LengthSetting
};

class AngleParameter : public RealParameter {
public:
    using RealParameter::RealParameter;
    KESTROVA_TYPED_PARAMETER(AngleParameter, hostapi::paramtypeid::Angle)
};

class IntensityParameter : public RealParameter {
public:
    using RealParameter::RealParameter;
    KESTROVA_TYPED_PARAMETER(IntensityParameter, hostapi::paramtypeid::Intensity)
};

class BooleanParameter : public ParameterForm<bool> {
public:
    using ParameterForm::ParameterForm;
    KESTROVA_VALUE_PARAMETER(BooleanParameter)
    virtual void reserved() {} // the one operation more of the bool classes; it does nothing
};

class SwitchParameter : public BooleanParameter {
public:
    using BooleanParameter::BooleanParameter;
    KESTROVA_TYPED_PARAMETER(SwitchParameter, hostapi::paramtypeid::LightSwitch)
};

class StringParameter : public ParameterForm<String> {
public:
    using ParameterForm::ParameterForm;
    StringParameter(const String& name, const String& value) : ParameterForm(name, String(), value, 0, 1, 1, false) {}
    KESTROVA_VALUE_PARAMETER(StringParameter)
};

// The text at (row, column); the empty text outside the parameter's rows and columns, so that the read
// never grows the parameter.
String textAt(StringParameter& parameter, std::uint64_t row, std::uint64_t column);

class ColourParameter : public IntegerParameter {
public:
    using IntegerParameter::IntegerParameter;
    KESTROVA_TYPED_PARAMETER(ColourParameter, hostapi::paramtypeid::Colour)
};

// The attribute parameters hold attribute indices. bindAttribute gives the parameter of the list that
// now carries the attribute's index (owned by the list) and the row it was stored in, or null:
// mode -1 the first parameter of the class named so, made single-valued when there is none; mode -2
// the same without making one (an array found goes on as mode 0); mode 0 the first parameter of the
// class whose name matches letter case aside, made as an array when there is none, the index stored in
// the row that holds it (or in a new row); modes -3 and -4 none; any other mode a numbered family of
// single-valued parameters named prefix + number (the mode's count of digits, or all for modes below -4).
#define KESTROVA_ATTRIBUTE_PARAMETER(Class, AttributeClass, Code)                                                      \
    using IntegerParameter::IntegerParameter;                                                                          \
    Class(const String& name, const String& description, const AttributeClass& attribute, std::int16_t flags,          \
          std::uint64_t rows, std::uint64_t columns, bool isArray)                                                     \
        : IntegerParameter(name, description, attribute.getIndex().index, flags, rows, columns, isArray) {}            \
    KESTROVA_TYPED_PARAMETER(Class, Code)                                                                              \
    static Class* bindAttribute(const AttributeClass& attribute, ParameterList* list, const String& name,              \
                                const String& description, int mode, std::uint64_t& row);

class LineStyleParameter : public IntegerParameter {
public:
    KESTROVA_ATTRIBUTE_PARAMETER(LineStyleParameter, LineStyle, hostapi::paramtypeid::LineType)
    // The line type whose index is the first value.
    LineStyle getLineStyle() const;
};

class MaterialParameter : public IntegerParameter {
public:
    KESTROVA_ATTRIBUTE_PARAMETER(MaterialParameter, Finish, hostapi::paramtypeid::Material)
    // The finish of the first value, linked with the database (or the current project's), not loaded;
    // std::out_of_range without values.
    Finish getFinish(Specification* specification) const;
};

class FillParameter : public IntegerParameter {
public:
    KESTROVA_ATTRIBUTE_PARAMETER(FillParameter, Fill, hostapi::paramtypeid::FillPattern)
    Fill getFill(Specification* specification) const;
};

class PenParameter : public IntegerParameter {
public:
    KESTROVA_ATTRIBUTE_PARAMETER(PenParameter, Pen, hostapi::paramtypeid::Pen)
    Pen getPen(Specification* specification) const;
};

// Titles and separators: parameters without values.
class ValuelessParameter : public Parameter {
public:
    using Parameter::Parameter;
    String getText(std::uint64_t, std::uint64_t) override { return String(); }
    std::int32_t getCommandType() const override { return hostapi::paramtype::Integer; }
    bool setDim1(std::uint64_t) override { return false; }
    bool setDim2(std::uint64_t) override { return false; }
    void setText(const String&, std::uint64_t, std::uint64_t) override {}
    bool copyFrom(const Parameter& other, bool, bool) override { return other.getType() == getType(); }
    void resetValues() override {}
    void mergeChanges(const Parameter&, const Parameter&) override {}
    bool isEqual(const Parameter& other) const override { return other.getType() == getType(); }
    bool writeCommandValue(hostapi::CommandParam&) const override { return true; }
    bool writeChangeValue(hostapi::ParameterChange&) override { return true; }
    bool writeHostValues(hostapi::ParameterRecord&) const override { return true; }
    bool readCommandValue(const hostapi::CommandParam&) override { return true; }
    bool readHostValues(const hostapi::ParameterRecord&) override { return true; }
    bool addRows(std::uint64_t) override { return false; }
};

class SeparatorParameter : public ValuelessParameter {
public:
    using ValuelessParameter::ValuelessParameter;
    KESTROVA_TYPED_PARAMETER(SeparatorParameter, hostapi::paramtypeid::Separator)
};

class TitleParameter : public ValuelessParameter {
public:
    using ValuelessParameter::ValuelessParameter;
    KESTROVA_TYPED_PARAMETER(TitleParameter, hostapi::paramtypeid::Title)
    void resetValues() override; // empties name and description
};

// The host type code whose records Parameter::fromHostRecord makes into exactly this class; 0 for a
// class that none is made into alone.
template <class P> inline constexpr std::int32_t madeFromType = 0;
template <> inline constexpr std::int32_t madeFromType<IntegerParameter> = hostapi::paramtypeid::Integer;
template <> inline constexpr std::int32_t madeFromType<RealParameter> = hostapi::paramtypeid::Real;
template <> inline constexpr std::int32_t madeFromType<LengthParameter> = hostapi::paramtypeid::Length;
template <> inline constexpr std::int32_t madeFromType<AngleParameter> = hostapi::paramtypeid::Angle;
template <> inline constexpr std::int32_t madeFromType<BooleanParameter> = hostapi::paramtypeid::Boolean;
template <> inline constexpr std::int32_t madeFromType<StringParameter> = hostapi::paramtypeid::Text;

#undef KESTROVA_VALUE_PARAMETER
#undef KESTROVA_TYPED_PARAMETER
#undef KESTROVA_ATTRIBUTE_PARAMETER

} // namespace kestrova
