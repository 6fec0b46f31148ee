#pragma once
// TaggedIndex: the key of a keynote, a Guid with three flags. Keys are equal and ordered by their Guid
// alone, so a key read back with other flags still finds its record. As an element ("index", in key
// lists) it ships the Guid and the two lasting flags; as a single value (a record's parent, the map's
// "key" attribute) it ships the Guid text only.
#include "Src/Environment/Guid.h"
#include "shipping/Shipping.h"
#include "shipping/ShippingText.h"

#include <cstddef>
#include <cstdint>

namespace keynotes {

using kestrova::Guid;
using kestrova::GuidHash;
using kestrova::String;

class TaggedIndex : public kestrova::XMLAssembly {
public:
    TaggedIndex() = default;
    explicit TaggedIndex(const Guid& guid, bool hidden = false, bool attribute = false, bool changed = false)
        : guid_(guid), isHidden_(hidden), isAttribute_(attribute), isChanged_(changed) {}
    // The key held by an assembly that is a TaggedIndex or a proxy bound to one; a null key otherwise.
    explicit TaggedIndex(const kestrova::XMLAssembly& holder);
    TaggedIndex(const TaggedIndex& other);
    TaggedIndex& operator=(const TaggedIndex& other);

    const Guid& getGuid() const { return guid_; }
    // Replaces the Guid when it differs; the flags stay.
    void setGuid(const Guid& guid) {
        if (guid_ != guid)
            guid_ = guid;
    }
    bool isValid() const { return !guid_.isNull(); }
    bool isNull() const { return guid_.isNull(); }

    bool isHidden() const { return isHidden_; }
    bool isAttribute() const { return isAttribute_; }
    bool isChanged() const { return isChanged_; }
    void setHidden(bool flag) { isHidden_ = flag; }
    void setAttribute(bool flag) { isAttribute_ = flag; }
    void setChanged(bool flag) { isChanged_ = flag; }

    bool operator==(const TaggedIndex& other) const { return guid_ == other.guid_; }
    bool operator!=(const TaggedIndex& other) const { return guid_ != other.guid_; }
    bool operator<(const TaggedIndex& other) const { return guid_ < other.guid_; }

    // The element form "index": "uniqueID", then "isHidden" and "isAttribute" only when set.
    const char* getName() const override { return "index"; }
    std::uint64_t getCount() const override { return 3; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    // A null key with every flag false.
    void clear() override;

private:
    Guid guid_;
    bool isHidden_ = false;
    bool isAttribute_ = false;
    bool isChanged_ = false;
};

// Where a keynote came from.
enum class DatabaseSource : std::uint32_t { defaultSource = 0, masterspec = 1, externalFile = 2 };

} // namespace keynotes

namespace kestrova {

template <> struct EnumNames<keynotes::DatabaseSource> {
    static constexpr const char* names[] = {"default", "masterspec", "externalFile"};
};

// A key as one value: its Guid text. A text that is no Guid gives the null Guid; the flags stay as they
// were, and reading never fails.
template <> struct ShippingText<keynotes::TaggedIndex> {
    static bool write(const keynotes::TaggedIndex& value, String& out) {
        return ShippingText<Guid>::write(value.getGuid(), out);
    }
    static bool read(const String& text, keynotes::TaggedIndex& value) {
        Guid guid;
        ShippingText<Guid>::read(text, guid);
        value.setGuid(guid);
        return true;
    }
    static keynotes::TaggedIndex empty() { return keynotes::TaggedIndex(); }
};

} // namespace kestrova
