#include "libraryparts/Parameter.h"

#include <charconv>
#include <string>

namespace kestrova {

Parameter* Parameter::fromCommandRecord(const hostapi::CommandParam& record) {
    const String name(record.name.c_str());
    switch (record.type) {
    case hostapi::paramtype::Text:
        return new StringParameter(name, String(record.text.c_str()));
    case hostapi::paramtype::Integer:
        return new LongParameter(name, record.integer);
    case hostapi::paramtype::Real:
        return new RealParameter(name, record.real);
    default:
        return nullptr;
    }
}

void LongParameter::getValueText(String& out, int, int) const {
    out = std::to_string(value).c_str();
}

bool LongParameter::toCommandRecord(hostapi::CommandParam& record) const {
    record.name = name.getText();
    record.type = hostapi::paramtype::Integer;
    record.integer = value;
    return true;
}

void RealParameter::getValueText(String& out, int, int) const {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15).ptr;
    out = String(buf, int(end - buf));
}

bool RealParameter::toCommandRecord(hostapi::CommandParam& record) const {
    record.name = name.getText();
    record.type = hostapi::paramtype::Real;
    record.real = value;
    return true;
}

bool StringParameter::toCommandRecord(hostapi::CommandParam& record) const {
    record.name = name.getText();
    record.type = hostapi::paramtype::Text;
    record.text = value.getText();
    return true;
}

} // namespace kestrova
