#pragma once
// Attribute notes: the keynotes carried by project attributes (line types, fills, composites, surfaces,
// profiles, building materials), so that every element using the attribute is noted. AttributeNotes is
// one record (the attribute's link and its keynote keys); AttributeNotesDatabase is the project's
// 'ALDB', emptied when a project closes. A stored link is found again by the attribute's name, else by
// its stored index, each time the database is read.
#include "data/KeynoteList.h"
#include "model/AttributeLink.h"

#include <unordered_map>

namespace kestrova {
class Element;
}

namespace keynotes {

// The XML form of an attribute link: element "attribute" with the children "type" (one of six words),
// "name" (the attribute's name in the project now) and "index". Made around a record's link; once its
// element is read, it resolves the link by name and type, else by the stored index, and stores it.
class XMLAttributeLink : public kestrova::XMLAssembly, public kestrova::ProxyMemory {
public:
    explicit XMLAttributeLink(kestrova::AttributeLink* link);

    // The word of a type code ("fill" for 4); null for a type that is none of the six.
    static const char* typeWord(std::uint8_t type);
    // The type code of a word, compared exactly; 0 for any other text.
    static std::uint8_t typeOfWord(const String& word);

    const char* getName() const override { return "attribute"; }
    std::uint64_t getCount() const override { return 6; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    // Empty type and name texts, index 0.
    void clear() override;
    // Fails for a type word that is none of the six; otherwise stores the resolved link.
    bool validate() override;

private:
    kestrova::AttributeLink* link_;
    String type_;
    String name_;
    kestrova::AttributeIndex index_;
};

class AttributeNotes : public kestrova::UserDataRecord {
public:
    AttributeNotes() = default;
    AttributeNotes(const AttributeNotes& other);
    AttributeNotes& operator=(const AttributeNotes&) = delete;

    AttributeNotes* clone() const override { return new AttributeNotes(*this); }

    const kestrova::AttributeLink& getLink() const { return link_; }
    void setLink(const kestrova::AttributeLink& link) { link_ = link; }
    const KeynoteList& getKeynotes() const { return keynotes_; }
    KeynoteList& getKeynotes() { return keynotes_; }

    // The record base's members, "attribute", then "linkedKeynotes"; both always written.
    const char* getName() const override { return "attributeLink"; }
    std::uint64_t getCount() const override { return 5; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    // The default link and an empty sorted list; the record base's part stays.
    void clear() override;

private:
    kestrova::AttributeLink link_;
    KeynoteList keynotes_;
};

class AttributeNotesDatabase : public kestrova::UserDatabase<AttributeNotes, AttributeNotesDatabase> {
public:
    static constexpr std::uint32_t kPackageCode = hostapi::fourCC("ALDB");

    AttributeNotesDatabase() = default;
    AttributeNotesDatabase(const AttributeNotesDatabase& other)
        : Shipping(other), XMLShipping(other), UserDatabase(other) {}

    std::uint32_t getCode() const override { return kPackageCode; }
    const char* getName() const override { return "attributeLinkDatabase"; }
    // Closing the project empties it.
    bool isKeptOnReset() const override { return false; }
    // Root "keynotesAttributes".
    void exportRecords(kestrova::UserDatabaseCollection& collection, bool copyFirst,
                       const FilterList& filters) override;

    // The key of the first record in key order whose link has the type, cut ones included; null when none.
    virtual kestrova::Guid findFirstOfType(std::uint8_t type) const;
    // The key of the first record in key order whose link equals the given one, cut records passed over
    // with skipCut; null when none.
    virtual kestrova::Guid findByLink(const kestrova::AttributeLink& link, bool skipCut) const;

    // The first keys by link of the database as it is when made, for a walk over many elements during
    // which the database does not change: the answers of findByLink without a scan per attribute.
    class LinkIndex {
    public:
        explicit LinkIndex(const AttributeNotesDatabase& database);
        // What findByLink of the database answers.
        kestrova::Guid find(const kestrova::AttributeLink& link, bool skipCut) const;

    private:
        struct Hash {
            std::size_t operator()(const kestrova::AttributeLink& link) const;
        };
        struct First {
            kestrova::Guid any;
            kestrova::Guid live;
        };
        std::unordered_map<kestrova::AttributeLink, First, Hash> first_;
    };

    // Whether the live record of a valid link lists a key of the keynote's Guid. The index, when given,
    // answers the look-up by link.
    bool hasKeynote(const kestrova::AttributeLink& link, const TaggedIndex& key,
                    const LinkIndex* index = nullptr) const;
    // Merges the live record's keys of a valid link into the list (update and accept, not sorted).
    void addNotesOf(const kestrova::AttributeLink& link, KeynoteList& list, const LinkIndex* index = nullptr) const;

    // The attribute type of the first of the element's attributes whose live record lists the key, 0
    // when none does. The attributes are tried in this order: the line types of parts 1 and 2; the
    // patterns of parts 1 to 4 (a composite 5, a fill 4), a composite followed by each of its cores:
    // the cut fill of the core's building material (4), the building material (17), its surface (6),
    // its cut fill again; the surfaces of parts 1 to 9 (6); the profile (11); the building material
    // (17). A section element answers for the model element it shows; the current drawing is made
    // current again afterwards, whatever happens.
    std::uint8_t findKeynoteSource(const kestrova::Element& element, const TaggedIndex& key,
                                   const LinkIndex* index = nullptr) const;
    // The same walk, merging the keys of every attribute visited into the list (addNotesOf).
    void collectNotes(const kestrova::Element& element, KeynoteList& list, const LinkIndex* index = nullptr) const;

    // Moves the keynotes that older projects kept in the attributes' add-on data into records: one record
    // per attribute, made when there is none, stamped and changed only when its keys or link change. The
    // attributes' data stays as it is. Nothing without a keynote database or an attribute database.
    void importAttributeData();
};

// The keynote keys of one attribute's add-on data block: fixed-size text records (10 bytes below data
// version 2, else 37), each a key text or, from version 2 and 36 bytes long, a Guid text. A key text
// names the first keynote of that name; keys whose keynote the database lacks, and records whose text
// is not well-formed UTF-8, give nothing.
KeynoteList keysOfAttributeData(const char* bytes, std::size_t size, std::int32_t version,
                                const KeynoteDatabase& keynotes);

// The project's attribute-notes database; null when the project has none.
AttributeNotesDatabase* findProjectAttributeNotes();

} // namespace keynotes
