#pragma once
// Member proxies: short-lived lattice objects bound to one member of a persistent object and to the
// member's tag. Owners build them in makeMember / findMember / makeItem; the walker deletes them after
// one use. A proxy never owns what it is bound to; tags and prefixes point at static texts.
#include "shipping/Shipping.h"
#include "shipping/ShippingText.h"

#include <cstddef>

namespace kestrova {

// Proxies live for one step of a walk and are made by the hundred thousand, so they take their memory
// from a small per-thread store of freed blocks (a few dozen of each size at most) rather than from the
// general heap for each one.
class ProxyMemory {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}
};

// A unit that takes the empty text when its element is empty (<x></x> or <x/>), so that a cleared
// text survives a write and a read. Other value kinds keep their value for an empty element.
class EmptyTextTaker {
public:
    virtual ~EmptyTextTaker() = default;
};

// A value member of type T.
template <class T> class XMLTypeProxy : public XMLUnit, public ProxyMemory {
public:
    XMLTypeProxy(T* member, const char* tag, bool asAttribute = false, const char* prefix = nullptr)
        : XMLUnit(asAttribute), member_(member), tag_(tag), prefix_(prefix) {}

    bool getText(String& out) override { return ShippingText<T>::write(*member_, out); }
    virtual T* getMember() const { return member_; }
    virtual void setValue(const T& value) { *member_ = value; }

    void clear() override { *member_ = ShippingText<T>::empty(); }
    bool validate() override { return true; }
    bool setText(const String& text) override { return ShippingText<T>::read(text, *member_); }

    const char* getName() const override { return tag_; }
    const char* getPrefix() const override { return prefix_; }
    void setName(const char* name) override { tag_ = name; }

protected:
    T* member_;
    const char* tag_;
    const char* prefix_;
};

template <> class XMLTypeProxy<String> : public XMLUnit, public EmptyTextTaker, public ProxyMemory {
public:
    XMLTypeProxy(String* member, const char* tag, bool asAttribute = false, const char* prefix = nullptr)
        : XMLUnit(asAttribute), member_(member), tag_(tag), prefix_(prefix) {}

    bool getText(String& out) override {
        out.append(*member_);
        return true;
    }
    virtual String* getMember() const { return member_; }
    virtual void setValue(const String& value) { *member_ = value; }

    void clear() override { member_->clear(); }
    bool validate() override { return true; }
    bool setText(const String& text) override {
        *member_ = text;
        return true;
    }

    const char* getName() const override { return tag_; }
    const char* getPrefix() const override { return prefix_; }
    void setName(const char* name) override { tag_ = name; }

protected:
    String* member_;
    const char* tag_;
    const char* prefix_;
};

// A value proxy bound to a copy of a key value that it holds itself (the key of a map item).
template <class T> class XMLUnitKey : public XMLTypeProxy<T> {
public:
    XMLUnitKey(const T& key, const char* tag, bool asAttribute = true, const char* prefix = nullptr)
        : XMLTypeProxy<T>(nullptr, tag, asAttribute, prefix), key_(key) {
        this->member_ = &key_;
    }
    XMLUnitKey(const XMLUnitKey& other) : XMLTypeProxy<T>(other), key_(other.key_) { this->member_ = &key_; }
    XMLUnitKey& operator=(const XMLUnitKey&) = delete;
    const T& getKey() const { return key_; }

private:
    T key_;
};

// A value member that is itself an XMLUnit object: every operation goes to the bound unit.
class XMLUnitProxy : public XMLUnit, public ProxyMemory {
public:
    explicit XMLUnitProxy(XMLUnit* bound) : bound_(bound) {}

    bool getText(String& out) override { return bound_->getText(out); }
    bool isAttribute() const override { return bound_->isAttribute(); }
    void setAttribute(bool flag) override { bound_->setAttribute(flag); }
    void setEnabled(bool enabled) override { bound_->setEnabled(enabled); }
    void reset() override { bound_->reset(); }
    void clear() override { bound_->clear(); }
    bool validate() override { return bound_->validate(); }
    bool isEnabled() const override { return bound_->isEnabled(); }
    bool setText(const String& text) override { return bound_->setText(text); }
    const char* getName() const override { return bound_->getName(); }
    const char* getPrefix() const override { return bound_->getPrefix(); }
    void setName(const char*) override {}

    XMLUnit* getBound() const { return bound_; }

private:
    XMLUnit* bound_;
};

// What the proxies of members that are themselves composites share: every operation goes to the bound
// object, but for the tag and prefix the proxy may name in its place.
template <typename Composite> class CompositeProxy : public Composite, public ProxyMemory {
public:
    CompositeProxy(Composite* bound, const char* tag, const char* prefix) : bound_(bound), tag_(tag), prefix_(prefix) {}

    std::uint64_t getCount() const override { return bound_->getCount(); }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override {
        return bound_->makeMember(index, attributePass);
    }
    void reset() override { bound_->clear(); }
    void clear() override { bound_->clear(); }
    bool validate() override { return bound_->validate(); }
    bool setText(const String& text) override { return bound_->setText(text); }
    bool hasAttributes(String&, bool) override { return true; }
    const char* getName() const override { return tag_ ? tag_ : bound_->getName(); }
    const char* getPrefix() const override { return prefix_ ? prefix_ : bound_->getPrefix(); }
    void setName(const char* name) override { tag_ = name; }

    Composite* getBound() const { return bound_; }

protected:
    Composite* bound_;
    const char* tag_;
    const char* prefix_;
};

// A member that is itself an XMLAssembly object.
class XMLAssemblyProxy : public CompositeProxy<XMLAssembly> {
public:
    XMLAssemblyProxy(XMLAssembly* bound, const char* tag = nullptr, const char* prefix = nullptr)
        : CompositeProxy(bound, tag, prefix) {}

    Shipping* findMember(const String& name, const String& prefix) override { return bound_->findMember(name, prefix); }
};

// A member that is itself an XMLArray object.
class XMLArrayProxy : public CompositeProxy<XMLArray> {
public:
    XMLArrayProxy(XMLArray* bound, const char* tag = nullptr, const char* prefix = nullptr)
        : CompositeProxy(bound, tag, prefix) {}

    Shipping* makeItem(const String& name, const String& prefix) override { return bound_->makeItem(name, prefix); }
};

// A member that is itself an XMLMap object.
class XMLMapProxy : public CompositeProxy<XMLMap> {
public:
    XMLMapProxy(XMLMap* bound, const char* tag = nullptr, const char* prefix = nullptr)
        : CompositeProxy(bound, tag, prefix) {}

    Shipping* makeItem(const String& name, const String& prefix) override { return bound_->makeItem(name, prefix); }
    bool insertItem(Shipping* item) override { return bound_->insertItem(item); }
};

// A shipped value naming a host application: 0 "All", 1 "ArchiCAD", 2 "Vectorworks", 3 "Revit".
class HostType : public XMLUnit {
public:
    HostType(int kind = 1, const char* tag = nullptr, bool asAttribute = false);
    HostType(const HostType& other);
    HostType& operator=(const HostType& other);

    bool getText(String& out) override;
    virtual int getKind() const { return kind_; }
    virtual String getKindName() const;
    virtual bool wasRead() const { return read_; }

    void clear() override;
    bool validate() override { return true; }
    bool setText(const String& text) override;
    const char* getName() const override { return tag_ ? tag_ : "host"; }
    const char* getPrefix() const override { return nullptr; }

    bool operator==(const HostType& other) const { return kind_ == other.kind_; }

private:
    int kind_;
    const char* tag_;
    bool read_ = false;
};

// One host platform, element "signature": the host as an attribute and the host version.
class PlatformSignature : public XMLAssembly {
public:
    PlatformSignature(const HostType& host = HostType(0), short version = 0, void* extra = nullptr);
    PlatformSignature(const PlatformSignature& other);
    PlatformSignature& operator=(const PlatformSignature& other);

    Shipping* findMember(const String& name, const String& prefix) override;
    virtual PlatformSignature* clone() const { return new PlatformSignature(*this); }

    std::uint64_t getCount() const override { return 2; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    void clear() override;
    bool validate() override { return true; }
    bool setText(const String&) override { return true; }
    const char* getName() const override { return "signature"; }

    const HostType& getHost() const { return host_; }
    short getVersion() const { return version_; }
    void* getExtra() const { return extra_; }

    bool operator<(const PlatformSignature& other) const;
    bool operator==(const PlatformSignature& other) const;
    String toString() const;

private:
    HostType host_;
    short version_;
    void* extra_;
};

// The XML shape of a range of rows: element "indexRange" with the attributes "row" and "count".
class IndexRange : public XMLAssembly {
public:
    IndexRange(unsigned long long row = 0, unsigned long long count = 0) : row_(row), count_(count) {}

    Shipping* findMember(const String& name, const String& prefix) override;
    std::uint64_t getCount() const override { return 2; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    const char* getName() const override { return "indexRange"; }
    // Before a read: row and count 0. A range read is valid only when its count is not 0.
    void clear() override {
        row_ = 0;
        count_ = 0;
    }
    bool validate() override { return count_ != 0; }

    unsigned long long getRow() const { return row_; }
    unsigned long long getRowCount() const { return count_; }
    void setRow(unsigned long long row) { row_ = row; }
    void setRowCount(unsigned long long count) { count_ = count; }
    // Whether row lies in the range.
    bool contains(unsigned long long row) const { return row >= row_ && row - row_ < count_; }

private:
    unsigned long long row_;
    unsigned long long count_;
};

} // namespace kestrova
