#pragma once
// The CSV side of the shipping lattice: tables of delimited text. A table is a CSVArray whose items
// are rows (CSVArrays of field units) or single CSVUnits; CSVWriter writes one line per row and
// CSVReader makes one item per record. The walkers accept only containers that are CSVShipping and
// store only into items that are.
#include "Src/Environment/String.h"
#include "shipping/Shipping.h"

#include <cstdint>

namespace kestrova {

// Marks an item or container as part of the CSV lattice.
class CSVShipping {
public:
    virtual ~CSVShipping() = default;
};

// One field value.
class CSVUnit : public ShippingUnit, public virtual Shipping, public virtual CSVShipping {
public:
    bool validate() override { return true; }
};

template <class T> class CSVTypeProxy;

// A field bound to a String member of another object; never owns the member.
template <> class CSVTypeProxy<String> : public CSVUnit {
public:
    explicit CSVTypeProxy(String* member) : member_(member) {}

    bool getText(String& out) override {
        out = *member_;
        return true;
    }
    virtual String* getMember() const { return member_; }
    virtual void setValue(const String& value) { *member_ = value; }

    void clear() override { member_->clear(); }
    bool setText(const String& text) override {
        *member_ = text;
        return true;
    }

private:
    String* member_;
};

// A table: its items are made by index when writing and appended by createItem when reading.
class CSVArray : public ShippingArray, public virtual CSVShipping {
public:
    // An object standing for the existing item index (owned by the caller); null when there is none.
    virtual Shipping* makeItem(std::uint64_t index) = 0;

    void clear() override {}
    bool setText(const String& text) override { return true; }
    bool isArray() const override { return true; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override { return nullptr; }
};

// A CSV container with a fixed set of members addressed by index; the walkers take it where they take
// a CSVArray (its item i is makeItem (i), reading fills its items in order).
class CSVAssembly : public ShippingAssembly, public virtual CSVShipping {
public:
    virtual Shipping* makeItem(std::uint64_t index) = 0;

    void clear() override {}
    bool setText(const String& text) override { return true; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override { return nullptr; }
};

// Item index of a CSV container (a CSVArray or a CSVAssembly); null for anything else.
inline Shipping* makeCSVItem(Shipping& container, std::uint64_t index) {
    if (auto* array = dynamic_cast<CSVArray*>(&container))
        return array->makeItem(index);
    if (auto* assembly = dynamic_cast<CSVAssembly*>(&container))
        return assembly->makeItem(index);
    return nullptr;
}

} // namespace kestrova
