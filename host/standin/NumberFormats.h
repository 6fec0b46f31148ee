#pragma once
// The stand-in dialog manager's number texts: fixed, locale-free forms (host/README.md).
#include "hostapi/NumberFormats.h"

namespace standin {

class NumberFormats : public hostapi::NumberFormatServices {
public:
    std::string doubleToString(double value, short format) override;
    std::string longToString(long value, short format) override;
    hostapi::Result stringToDouble(const std::string& text, short format, double& value) override;
};

} // namespace standin
