#pragma once
// The XML form of a parameter list: XMLParameterList is the element (its name given by the owner)
// with one child "parameter" per parameter; XMLParameter is one such element, with the attributes
// "name", "type" and "columnCount" (only when not 1) and one child "value" per value, row by row.
// Reading a "parameter" element makes a new parameter of the type's class and appends it to the list.
#include <cstdint>

#include "Src/Environment/String.h"
#include "shipping/Shipping.h"
#include "shipping/Vector.h"

namespace kestrova {

class Parameter;
class ParameterList;

class XMLParameterList : public XMLArray {
public:
    XMLParameterList(ParameterList* list, const char* name) : list_(list), name_(name) {}

    Shipping* makeItem(const String& name, const String& prefix) override;
    std::uint64_t getCount() const override;
    // A parameter whose type has no name is left out.
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    // Resets the values of the parameters already in the list; the parameters stay.
    void clear() override;
    Shipping* createItem() override { return nullptr; }
    const char* getName() const override { return name_; }
    const char* getPrefix() const override { return nullptr; }

private:
    ParameterList* list_;
    const char* name_;
};

class XMLParameter : public XMLArray, public Vector<String> {
public:
    // The type name of a host type code ("short" ... "boolean"), or "Unknown".
    static const char* typeName(std::int32_t typeCode);
    // A new parameter of the class of a type name, with rows x columns default values; null for a name
    // that is none.
    static Parameter* makeParameter(const String& type, const String& name, std::uint64_t rows, std::uint64_t columns);

    // The reading form: empty, column count 1, bound to no parameter.
    explicit XMLParameter(ParameterList* list);
    // The writing form of the list's parameter at a position (std::out_of_range past the end).
    XMLParameter(ParameterList* list, std::uint64_t index);

    Shipping* makeItem(const String& name, const String& prefix) override;
    std::uint64_t getCount() const override { return size() + 4; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    void clear() override;
    // Builds the parameter that was read and puts it into the list.
    bool validate() override;
    const char* getName() const override { return "parameter"; }

    const String& getParameterName() const { return name_; }
    const String& getType() const { return type_; }
    std::int32_t getColumnCount() const { return columnCount_; }

private:
    ParameterList* list_;
    String name_;
    String type_;
    std::uint64_t index_ = 0;
    std::int32_t columnCount_ = 1;
    bool bound_ = false;
};

} // namespace kestrova
