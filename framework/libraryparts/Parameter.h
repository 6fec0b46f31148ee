#pragma once
// Parameter: one library-part parameter (name, index, type and values). The command-parameter kinds
// are here: every text travels as a StringParameter, every integer as a LongParameter, every real
// as a RealParameter.
#include <cstdint>

#include "Src/Environment/String.h"
#include "hostapi/Requests.h"

namespace kestrova {

class Parameter {
public:
    Parameter() = default;
    explicit Parameter(const String& name) : name(name) {}
    Parameter(const Parameter&) = default;
    Parameter& operator=(const Parameter&) = default;
    virtual ~Parameter() = default;

    virtual Parameter* clone() const = 0;
    virtual int getType() const = 0; // the host's library-part parameter type
    virtual void getValueText(String& out, int row = 0, int column = 0) const = 0;
    // The host's command-parameter record (type 1 text, 2 integer, 3 real); false for other kinds.
    virtual bool toCommandRecord(hostapi::CommandParam& record) const = 0;

    const String& getName() const { return name; }
    int getDim1() const { return 1; }
    int getDim2() const { return 1; }

    // A new parameter from a host command record: type 1 a StringParameter, 2 a LongParameter,
    // 3 a RealParameter; null for any other type.
    static Parameter* fromCommandRecord(const hostapi::CommandParam& record);

    String name;
    std::int16_t index = 0;
};

class LongParameter : public Parameter {
public:
    LongParameter(const String& name, std::int32_t value) : Parameter(name), value(value) {}
    Parameter* clone() const override { return new LongParameter(*this); }
    int getType() const override { return 1; }
    void getValueText(String& out, int, int) const override;
    bool toCommandRecord(hostapi::CommandParam& record) const override;
    std::int32_t getValue() const { return value; }
    void setValue(std::int32_t v) { value = v; }

    std::int32_t value;
};

class RealParameter : public Parameter {
public:
    RealParameter(const String& name, double value) : Parameter(name), value(value) {}
    Parameter* clone() const override { return new RealParameter(*this); }
    int getType() const override { return 4; }
    void getValueText(String& out, int, int) const override;
    bool toCommandRecord(hostapi::CommandParam& record) const override;
    double getValue() const { return value; }

    double value;
};

class StringParameter : public Parameter {
public:
    StringParameter(const String& name, const String& value) : Parameter(name), value(value) {}
    Parameter* clone() const override { return new StringParameter(*this); }
    int getType() const override { return 12; }
    void getValueText(String& out, int, int) const override { out = value; }
    bool toCommandRecord(hostapi::CommandParam& record) const override;
    const String& getValue() const { return value; }

    String value;
};

} // namespace kestrova
