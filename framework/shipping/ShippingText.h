#pragma once
// Text forms of the plain value types shipped by XMLTypeProxy: one ShippingText<T> per type with
// write (append the text of a value), read (take a text; false rejects it) and empty (the cleared
// value). Numbers that do not read are stored as 0 and never rejected.
#include "Src/Environment/Guid.h"
#include "Src/Environment/String.h"
#include "model/AttributeLink.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace kestrova {

namespace shippingtext {
// Decimal texts and stream-style readers of numbers (leading white space skipped, the number ends at
// the first character that cannot continue it, what follows is ignored; failure gives false and 0).
void appendSigned(String& out, long long value);
void appendUnsigned(String& out, unsigned long long value);
// The shortest general-format text with at least 6 significant digits that reads back to value.
void appendDouble(String& out, double value);
// The fixed-point text with precision decimals, whatever the process locale.
void appendFixed(String& out, double value, int precision);
bool readSigned(std::string_view text, long long& value);
bool readUnsigned(std::string_view text, unsigned long long& value);
bool readDouble(std::string_view text, double& value);
inline std::string_view view(const String& text) {
    return std::string_view(text.getText(), static_cast<std::size_t>(text.getByteLength()));
}
} // namespace shippingtext

// Names of an enumeration's values 0 to K-1, supplied by the enumeration's owner:
//   template <> struct EnumNames<MyKind> { static constexpr const char* names[] = {"a", "b"}; };
template <class E> struct EnumNames;

template <class T, class Enable = void> struct ShippingText;

template <class T> struct ShippingText<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool write(const T& value, String& out) {
        if constexpr (std::is_signed_v<T>)
            shippingtext::appendSigned(out, static_cast<long long>(value));
        else
            shippingtext::appendUnsigned(out, static_cast<unsigned long long>(value));
        return true;
    }
    static bool read(const String& text, T& value) {
        if constexpr (std::is_same_v<T, unsigned long long> || std::is_same_v<T, unsigned long> ||
                      std::is_same_v<T, unsigned int>) {
            unsigned long long v = 0;
            shippingtext::readUnsigned(shippingtext::view(text), v);
            value = static_cast<T>(v);
        } else {
            // Signed 32-bit reading, the low bits kept (short keeps 16 bits).
            long long v = 0;
            if (!shippingtext::readSigned(shippingtext::view(text), v) || v < INT32_MIN || v > INT32_MAX)
                v = 0;
            value = static_cast<T>(v);
        }
        return true;
    }
    static T empty() { return T(0); }
};

template <> struct ShippingText<double> {
    static bool write(const double& value, String& out) {
        shippingtext::appendDouble(out, value);
        return true;
    }
    static bool read(const String& text, double& value) {
        double v = 0;
        shippingtext::readDouble(shippingtext::view(text), v);
        value = v;
        return true;
    }
    static double empty() { return 0.0; }
};

template <> struct ShippingText<bool> {
    static bool write(const bool& value, String& out) {
        out.append(value ? "1" : "0", 1);
        return true;
    }
    static bool read(const String& text, bool& value);
    static bool empty() { return false; }
};

// An attribute index writes its 16-bit index as unsigned text (toString); reading takes the low 16 bits
// of any decimal number (0 for a text that is none) and leaves the flag byte.
template <> struct ShippingText<AttributeIndex> {
    static bool write(const AttributeIndex& value, String& out) {
        out.append(toString(value));
        return true;
    }
    static bool read(const String& text, AttributeIndex& value) {
        long long number = 0;
        if (!shippingtext::readSigned(shippingtext::view(text), number))
            number = 0;
        value.index = static_cast<std::int16_t>(static_cast<std::uint16_t>(number & 0xFFFF));
        return true;
    }
    static AttributeIndex empty() { return AttributeIndex(); }
};

template <> struct ShippingText<String> {
    static bool write(const String& value, String& out) {
        out.append(value);
        return true;
    }
    static bool read(const String& text, String& value) {
        value = text;
        return true;
    }
    static String empty() { return String(); }
};

// The host's Guid text; a text that is no Guid reads as the null Guid.
template <> struct ShippingText<Guid> {
    // The host's text form (8-4-4-4-12 upper-case hexadecimal digits), put together without a format call.
    static bool write(const Guid& value, String& out) {
        static const char digits[] = "0123456789ABCDEF";
        const hostapi::Guid& g = value.getRecord();
        char text[36];
        int n = 0;
        auto hex = [&](std::uint64_t bits, int count) {
            for (int shift = 4 * (count - 1); shift >= 0; shift -= 4)
                text[n++] = digits[(bits >> shift) & 0xF];
        };
        hex(g.high >> 32, 8);
        text[n++] = '-';
        hex((g.high >> 16) & 0xFFFF, 4);
        text[n++] = '-';
        hex(g.high & 0xFFFF, 4);
        text[n++] = '-';
        hex(g.low >> 48, 4);
        text[n++] = '-';
        hex(g.low & 0xFFFFFFFFFFFFull, 12);
        out.append(text, n);
        return true;
    }
    static bool read(const String& text, Guid& value) {
        value.setText(text);
        return true;
    }
    static Guid empty() { return Guid(); }
};

template <class E> struct ShippingText<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr std::size_t count = sizeof(EnumNames<E>::names) / sizeof(EnumNames<E>::names[0]);
    static bool write(const E& value, String& out) {
        auto index = static_cast<std::make_unsigned_t<std::underlying_type_t<E>>>(value);
        if (index >= count)
            return false;
        out.append(EnumNames<E>::names[index], -1);
        return true;
    }
    static bool read(const String& text, E& value) {
        for (std::size_t i = 0; i < count; ++i) {
            if (text == EnumNames<E>::names[i]) {
                value = static_cast<E>(i);
                return true;
            }
        }
        return false;
    }
    static E empty() { return static_cast<E>(0); }
};

} // namespace kestrova
