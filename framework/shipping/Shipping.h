#pragma once
// The shipping lattice: every persistent object exposes its members through these classes, and the
// generic walkers (the XML reader and writer, the CSV shipping) walk the tree of members without
// knowing any concrete type. Objects handed out by makeMember, findMember and makeItem belong to the
// caller, which deletes them through the virtual destructor.
#include <cstdint>

namespace kestrova {

class String;

// Any shipped item: a value or a container. Virtual base of every lattice class.
class Shipping {
public:
    virtual ~Shipping() = default;
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    virtual void reset() { clear(); }
    // Empties the value or the container before it is read.
    virtual void clear() = 0;
    // Called when the item has been read completely; false fails the read.
    virtual bool validate() { return true; }
    virtual bool isEnabled() const { return enabled_; }
    // Takes the character data of the item's element; false fails the read.
    virtual bool setText(const String& text) = 0;

private:
    bool enabled_ = true;
};

// The XML half: the element or attribute name and the namespace prefix of an item.
class XMLShipping {
public:
    virtual ~XMLShipping() = default;
    virtual const char* getName() const = 0;
    virtual const char* getPrefix() const { return nullptr; }
    virtual void setName(const char* name) {}
};

// An item with members.
class ShippingContainer : public virtual Shipping {
public:
    void clear() override {}
    bool setText(const String& text) override { return true; }

    virtual std::uint64_t getCount() const = 0;
    virtual bool isArray() const = 0;
    // Whether the writer makes its attribute pass over the members.
    virtual bool hasAttributes(String& tagText, bool withPrefixes) { return true; }
    // A new object standing for member index, or null. attributePass tells which pass of the writer
    // asks; a class may give null for the members the pass does not write.
    virtual Shipping* makeMember(std::uint64_t index, bool attributePass) = 0;
};

// A fixed set of named members.
class ShippingAssembly : public ShippingContainer {
public:
    bool isArray() const override { return false; }
};

// Repeated items.
class ShippingArray : public ShippingContainer {
public:
    bool isArray() const override { return true; }
    // A new item without a tag (the CSV reader makes its rows with it); null in the XML classes.
    virtual Shipping* createItem() = 0;
};

// One value.
class ShippingUnit : public virtual Shipping {
public:
    // Writes the value as text into out; false when there is nothing to write.
    virtual bool getText(String& out) = 0;
};

// An element with named members.
class XMLAssembly : public ShippingAssembly, public virtual XMLShipping {
public:
    void clear() override {}
    bool setText(const String& text) override { return true; }
    // The member for a child element of that name; null when the name is not a member.
    virtual Shipping* findMember(const String& name, const String& prefix) = 0;
};

// An element with repeated child elements.
class XMLArray : public ShippingArray, public virtual XMLShipping {
public:
    void clear() override {}
    bool setText(const String& text) override { return true; }
    Shipping* createItem() override { return nullptr; }
    // The object into which a child element of that name is read (as a rule a proxy bound to a new
    // element the array has just appended); null when the array does not take that name.
    virtual Shipping* makeItem(const String& name, const String& prefix) = 0;
};

// An array whose items go into a keyed map.
class XMLMap : public XMLArray {
public:
    // Called with each item once it has been read; the map copies what it needs; false fails the read.
    virtual bool insertItem(Shipping* item) = 0;
};

// One value, written as element text or as an attribute of the parent element.
class XMLUnit : public ShippingUnit, public virtual XMLShipping {
public:
    explicit XMLUnit(bool asAttribute = false) : asAttribute_(asAttribute) {}
    virtual bool isAttribute() const { return asAttribute_; }
    virtual void setAttribute(bool flag) { asAttribute_ = flag; }

private:
    bool asAttribute_;
};

} // namespace kestrova
