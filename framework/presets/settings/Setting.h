#pragma once
// Setting: the abstract typed value that every subsystem passes between controls, list cells,
// library-part parameters, preset fields and preferences without knowing its type. Each concrete
// setting holds one value and answers every typed request by its own conversion rules. Setting is
// a virtual base, so MenuSetting (a StringSetting and an Int32Setting) holds one Setting part.
#include <cstdint>
#include <new>

#include "Src/Environment/DateTime.h"
#include "Src/Environment/String.h"
#include "shipping/Vector.h"

namespace kestrova {

class Setting {
public:
    // Kind codes answered by getKind.
    enum Kind { Boolean = 1, Int32 = 2, Int64 = 3, Real = 4, Length = 5, Time = 6, Text = 7, ID = 8 };

    virtual ~Setting() = default;
    // A new heap setting of the same class and value; null when memory cannot be had.
    virtual Setting* clone() const = 0;
    // Takes the other's value (by default through its text); nothing when other is this setting.
    virtual Setting& assign(const Setting& other);
    virtual void getInt64(std::int64_t& out) const = 0;
    virtual void getTime(DateTime& out) const = 0;
    virtual void getInt32(std::int32_t& out) const = 0;
    virtual void getBool(bool& out) const; // getInt32 is not 0
    virtual void getReal(double& out) const = 0;
    virtual void getText(String& out) const = 0;
    virtual bool isEqual(const Setting& other) const = 0;
    virtual bool isLess(const Setting& other) const = 0;
    virtual bool isEmpty() const = 0;
    virtual int getKind() const = 0;
    virtual void clear() = 0;
    virtual void setInt64(const std::int64_t& value) = 0;
    virtual void setTime(const DateTime& value) = 0;
    virtual void setInt32(const std::int32_t& value) = 0;
    virtual void setBool(const bool& value); // setInt32 with 1 or 0
    virtual void setReal(double value) = 0;
    virtual void setText(const String& value) = 0;

    // The getters as values, for callers that need one conversion.
    std::int64_t int64Value() const {
        std::int64_t v = 0;
        getInt64(v);
        return v;
    }
    std::int32_t int32Value() const {
        std::int32_t v = 0;
        getInt32(v);
        return v;
    }
    bool boolValue() const {
        bool v = false;
        getBool(v);
        return v;
    }
    double realValue() const {
        double v = 0;
        getReal(v);
        return v;
    }
    String textValue() const {
        String v;
        getText(v);
        return v;
    }
    DateTime timeValue() const {
        DateTime v;
        getTime(v);
        return v;
    }

protected:
    Setting() = default;
    Setting(const Setting&) = default;
    Setting& operator=(const Setting&) = default;

    // The heap copy behind every clone: null instead of an exception when memory runs out.
    template <class T> static Setting* copyOf(const T& setting) {
        try {
            return new T(setting);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
};

// A double truncated toward zero into an integer type, limited to its range (NaN gives 0).
std::int32_t truncateToInt32(double value);
std::int64_t truncateToInt64(double value);

} // namespace kestrova
