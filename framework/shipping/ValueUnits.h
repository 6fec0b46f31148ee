#pragma once
// Value units: XML units whose text form is more than a plain conversion of the bound member
// (date-times in five modes, fixed-point numbers) and XMLPair, the element of a key and a value.
#include "Src/Environment/DateTime.h"
#include "shipping/XMLProxies.h"

namespace kestrova {

// A packed date-time in one of the text modes:
//   0 date "T" time, 1 date, 2 time, 3 date "T" time zone, 4 time zone.
class XMLDateTime : public XMLUnit, public ProxyMemory {
public:
    XMLDateTime(DateTime* member, const char* tag, bool asAttribute = false, const char* prefix = nullptr);
    // Bound to its own value, which is set to now.
    explicit XMLDateTime(const char* tag, bool asAttribute = false, const char* prefix = nullptr);
    XMLDateTime(const XMLDateTime&) = delete;
    XMLDateTime& operator=(const XMLDateTime&) = delete;

    // Appends the text form to out.
    bool getText(String& out) override;
    virtual void setMode(int mode) { mode_ = mode; }
    virtual DateTime* getMember() const { return member_; }
    virtual int getMode() const { return mode_; }
    virtual bool wasRead() const { return wasRead_; }

    void clear() override;
    bool validate() override { return valid_; }
    bool setText(const String& text) override;
    const char* getName() const override { return tag_; }
    const char* getPrefix() const override { return prefix_; }

private:
    DateTime* member_;
    DateTime own_;
    const char* tag_;
    const char* prefix_;
    int mode_ = 0;
    bool wasRead_ = false;
    bool valid_ = true;
};

// A real in fixed-point notation with getPrecision digits after the point.
class XMLNumber : public XMLTypeProxy<double> {
public:
    using XMLTypeProxy<double>::XMLTypeProxy;
    // Replaces out by the fixed-point text.
    bool getText(String& out) override;
    bool setText(const String& text) override;
    virtual unsigned short getPrecision() const = 0;
};

// Money: two digits; reading rounds to the nearest hundredth.
class XMLCurrency : public XMLNumber {
public:
    XMLCurrency(double* member, const char* tag, bool asAttribute = false, const char* prefix = nullptr)
        : XMLNumber(member, tag, asAttribute, prefix) {}
    bool setText(const String& text) override;
    unsigned short getPrecision() const override { return 2; }
};

// A length with the digits its unit kind and accuracy call for.
class XMLLength : public XMLNumber {
public:
    XMLLength(double* member, int unitKind, const char* tag, bool asAttribute = false, const char* prefix = nullptr);
    XMLLength(double* member, int unitKind, double accuracy, const char* tag, bool asAttribute = false,
              const char* prefix = nullptr);
    unsigned short getPrecision() const override { return precision_; }
    static unsigned short lengthPrecision(int unitKind, double accuracy);

private:
    unsigned short precision_;
};

// A real in fixed-point notation with 6 digits after the point.
class XMLDecimal : public XMLTypeProxy<double> {
public:
    using XMLTypeProxy<double>::XMLTypeProxy;
    bool getText(String& out) override;
    bool setText(const String& text) override;
};

// A key object and a value object shipped as one element (the key's members first).
class XMLPair : public XMLAssembly {
public:
    // Takes ownership of key (may be null) and value.
    XMLPair(XMLShipping* key, XMLShipping* value, const char* name = nullptr, const char* prefix = nullptr);
    XMLPair(const XMLPair&) = delete;
    XMLPair& operator=(const XMLPair&) = delete;
    ~XMLPair() override;

    Shipping* findMember(const String& tag, const String& prefix) override;
    XMLShipping* getKey() const { return key_; }
    XMLShipping* getValue() const { return value_; }
    XMLShipping* releaseKey();
    XMLShipping* releaseValue();

    void clear() override;
    bool validate() override;
    bool setText(const String&) override { return true; }
    std::uint64_t getCount() const override { return keyCount_ + valueCount_; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;

    const char* getName() const override;
    const char* getPrefix() const override;
    void setName(const char* name) override { name_ = name; }

private:
    // What a side is, found once when the pair is made rather than for every child element read.
    struct Side {
        Shipping* shipping = nullptr;
        ShippingContainer* container = nullptr;
        XMLUnit* unit = nullptr;
        XMLAssembly* assembly = nullptr;
        XMLArray* array = nullptr;
    };
    static Side sideOf(XMLShipping* item);
    static Shipping* lookUp(const Side& side, const String& tag, const String& prefix);

    const char* name_;
    const char* prefix_;
    XMLShipping* key_;
    XMLShipping* value_;
    std::uint64_t keyCount_;
    std::uint64_t valueCount_;
    Side keySide_;
    Side valueSide_;
};

} // namespace kestrova
