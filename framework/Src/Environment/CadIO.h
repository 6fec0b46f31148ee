#pragma once
// CadIO: the common base of the byte streams, holding their state bits and the boolean-word flag.
#include <cstdint>

namespace kestrova {

class CadIO {
public:
    // State bits: 1 and 4 make a stream bad; 2 is the end of the data.
    static constexpr std::int16_t StateBad = 1;
    static constexpr std::int16_t StateEnd = 2;
    static constexpr std::int16_t StateFail = 4;
    // Flag bits: booleans are written and read as "true" and "false" instead of "1" and "0".
    static constexpr std::uint32_t FlagBooleanWords = 1;

    virtual ~CadIO();
    // The last host error code of the stream's source or target.
    virtual int getError() const = 0;

    std::int16_t getState() const { return state_; }
    void setState(std::int16_t bits) { state_ = std::int16_t(state_ | bits); }
    void clearState() { state_ = 0; }
    bool isBad() const { return (state_ & (StateBad | StateFail)) != 0; }
    bool isAtEnd() const { return (state_ & StateEnd) != 0; }
    bool isGood() const { return state_ == 0; }
    std::uint32_t getFlags() const { return flags_; }
    void setFlags(std::uint32_t flags) { flags_ = flags; }

protected:
    std::uint32_t flags_ = 0;
    std::int16_t state_ = 0;
};

} // namespace kestrova
