#pragma once
// LabelAttachment: the keynote keys a keynote label carries, stored with the label element as its
// user data, an XML block "labelAttachment" holding one "keynoteList". A label without a readable
// block carries the keys that its "noteGUID" parameter rows name.
#include "data/KeynoteList.h"

namespace kestrova {
class Element;
class MemoryBlock;
class ParameterList;
} // namespace kestrova

namespace keynotes {

class KeynotesLabel;

class LabelAttachment : public kestrova::XMLAssembly {
public:
    LabelAttachment() = default;
    explicit LabelAttachment(const KeynoteList& keys) : keys_(keys) {}
    LabelAttachment(const LabelAttachment& other)
        : Shipping(other), XMLShipping(other), XMLAssembly(other), keys_(other.keys_) {}
    LabelAttachment& operator=(const LabelAttachment&) = delete;

    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    // No key.
    virtual bool isEmpty() const { return keys_.empty(); }

    const KeynoteList& getKeys() const { return keys_; }
    KeynoteList& getKeys() { return keys_; }

    // The attachment as UTF-8 XML text into the block; false when the writer fails.
    bool writeBlock(kestrova::MemoryBlock& block);
    // The keys from a block's XML text; false for an empty block or text that does not parse.
    bool readBlock(kestrova::MemoryBlock& block);
    // The attachment becomes the label's user data (replacing any); false when it cannot be written.
    bool store(kestrova::Element& label);
    // The label's stored keys when its block parses; otherwise the keys its "noteGUID" rows name, stored
    // back on the label in the host (flags 12) when there is at least one. False when neither gives keys
    // or the host refuses the write.
    static bool read(LabelAttachment& attachment, kestrova::Element& label);
    // Writes the label's note rows from a copy of the keys without the missing, cut and hidden ones:
    // in keynote order when the list is sorted, else in list order; then sets the row count to the
    // records walked. False without the project's keynote database, and when a key has no record or
    // the label refuses a row (the other rows are still written).
    bool writeToLabel(KeynotesLabel& label) const;
    // Drops the keys whose keynotes the project's database lacks or has cut; true when keys remain.
    bool removeMissing();
    // As removeMissing, then also drops the hidden keys, keeping the order of the rest.
    bool removeHidden();

    const char* getName() const override { return "labelAttachment"; }
    std::uint64_t getCount() const override { return 1; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    void clear() override { keys_.clear(); }

private:
    KeynoteList keys_;
};

// Appends the keys of the "noteGUID" string rows (column 0) of a label's parameters whose keynotes the
// project's database holds, cut ones included, in row order, each once (a key the list already holds
// is not appended again). False without the database or the parameter, and when none was appended.
bool appendNoteKeys(const kestrova::ParameterList& parameters, KeynoteList& keys);

} // namespace keynotes
