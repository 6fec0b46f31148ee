/*
 * Keeps keynotes linked to project attributes such as fills, composites and materials, and answers
 * which of them apply to an element. Each record pairs an attribute link with a keynote list, and
 * in XML the link is written as type word, name and index, so that it can be found again after
 * renumbering. Queries walk an element's attributes and look up each link, either by scanning the
 * records or through a LinkIndex built beforehand. The import reads older binary data attached to
 * the attributes and merges the keynotes it finds into these records.
 */
#include "data/AttributeNotes.h"

#include "data/PrefsMembers.h"
#include "elements/DrawingGuard.h"
#include "elements/ProxyElem.h"
#include "model/Attribute.h"
#include "model/AttributeDatabase.h"
#include "model/ComplexProfile.h"
#include "model/Composite.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/LineStyle.h"
#include "model/Material.h"
#include "model/Project.h"
#include "shipping/PackageSupport.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <type_traits>

using namespace kestrova;

namespace keynotes {

namespace {

// Read in both directions, word to number and number to word, so both columns must stay free of
// duplicates. The words are what the XML holds; changing one makes stored links of that type fail
// validate.
struct TypeWord {
    const char* word;
    std::uint8_t type;
};
constexpr TypeWord kTypeWords[] = {{"linestyle", 3}, {"fill", 4},     {"composite", 5},
                                   {"finish", 6},    {"profile", 11}, {"material", 17}};
// A tag's position is its member number less 3, so the order here must match the cases of
// makeMember.
const char* const kLinkTags[] = {"type", "name", "index"};
const char* const kNotesTags[] = {"attribute", "linkedKeynotes"};

// The name the project's attribute of the link has now; empty when there is none.
String currentName(const AttributeLink& link) {
    if (!link.isValid())
        return String();
    // The link's own specification goes first; the host's is used only when the link names none.
    Specification* specification = link.specification ? link.specification : Host::instance().getSpecification();
    if (!specification)
        return String();
    std::unique_ptr<Attribute> attribute(specification->makeAttribute(link));
    return attribute ? attribute->getName() : String();
}

// The text without a last character that the record's end cut short.
std::string_view wholeCharacters(std::string_view text) {
    // Steps back over at most three continuation bytes to the last lead byte and compares the
    // length it announces with the bytes present. A text ending in F0 9F 98 reaches F0 at k = 3,
    // needs 4 bytes and loses all three; one ending in E2 82 AC needs 3, has 3 and stays whole.
    for (std::size_t k = 1; k <= 3 && k <= text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[text.size() - k]);
        if ((c & 0xC0) == 0x80)
            continue;
        const std::size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return needed > k ? text.substr(0, text.size() - k) : text;
    }
    // Three continuation bytes in a row, as at the end of a complete four-byte character, or an
    // empty text: nothing is cut.
    return text;
}

} // namespace

// XMLAttributeLink

XMLAttributeLink::XMLAttributeLink(AttributeLink* link) : link_(link), index_(link->index) {
    // A type without a word leaves type_ empty. The name is looked up now, so what is written out
    // is the attribute's present name, not the one it had when the link was made.
    if (const char* word = typeWord(link->type))
        type_ = String(word);
    name_ = currentName(*link);
}

const char* XMLAttributeLink::typeWord(std::uint8_t type) {
    for (const TypeWord& entry : kTypeWords) {
        if (entry.type == type)
            return entry.word;
    }
    return nullptr;
}

// Returns 0 for an unknown word, which validate takes as a failure; no entry of the table may
// therefore use type 0.
std::uint8_t XMLAttributeLink::typeOfWord(const String& word) {
    for (const TypeWord& entry : kTypeWords) {
        if (word == entry.word)
            return entry.type;
    }
    return 0;
}

Shipping* XMLAttributeLink::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 3:
        return new XMLTypeProxy<String>(&type_, kLinkTags[0]);
    case 4:
        return new XMLTypeProxy<String>(&name_, kLinkTags[1]);
    case 5:
        return new XMLTypeProxy<AttributeIndex>(&index_, kLinkTags[2]);
    default:
        return nullptr;
    }
}

Shipping* XMLAttributeLink::findMember(const String& tag, const String&) {
    const int index = prefs::memberIndex(tag, kLinkTags);
    // The tag "index" is at position 2, so it asks for member 5.
    return index < 0 ? nullptr : makeMember(std::uint64_t(index) + 3, false);
}

void XMLAttributeLink::clear() {
    type_.clear();
    name_.clear();
    index_ = AttributeIndex();
}

// The members are read into this object's own fields, and the target link is written only here. An
// unknown type word returns false and leaves the target as it was.
bool XMLAttributeLink::validate() {
    const std::uint8_t type = typeOfWord(type_);
    if (type == 0)
        return false;
    AttributeLink byName = name_.isEmpty() ? AttributeLink() : AttributeLink(name_, type);
    // A renumbered attribute is found by its name; a renamed one (or a name no longer there) by its index.
    *link_ = byName.isValid() ? byName : AttributeLink(index_, type);
    // True says only that the type word was known; a link made from the index is not tested here.
    return true;
}

// AttributeNotes

AttributeNotes::AttributeNotes(const AttributeNotes& other)
    : Shipping(other), XMLShipping(other), UserDataRecord(other), link_(other.link_), keynotes_(other.keynotes_) {}

Shipping* AttributeNotes::makeMember(std::uint64_t index, bool attributePass) {
    if (index < kBaseMembers)
        return UserDataRecord::makeMember(index, attributePass);
    if (attributePass)
        return nullptr;
    // The numbers 3 and 4 must equal kBaseMembers plus the tag's position in kNotesTags, since
    // findMember computes them that way.
    if (index == 3)
        return new XMLAttributeLink(&link_);
    if (index == 4)
        return new XMLArrayProxy(&keynotes_, kNotesTags[1]);
    return nullptr;
}

Shipping* AttributeNotes::findMember(const String& tag, const String& prefix) {
    const int index = prefs::memberIndex(tag, kNotesTags);
    // Tags that are not this class's own go to the base record, which has members of its own.
    if (index < 0)
        return UserDataRecord::findMember(tag, prefix);
    return makeMember(std::uint64_t(index) + kBaseMembers, false);
}

void AttributeNotes::clear() {
    link_ = AttributeLink();
    keynotes_.clear();
}

// AttributeNotesDatabase

void AttributeNotesDatabase::exportRecords(UserDatabaseCollection& collection, bool copyFirst,
                                           const FilterList& filters) {
    attachView(collection, copyFirst, filters, "keynotesAttributes");
}

Guid AttributeNotesDatabase::findFirstOfType(std::uint8_t type) const {
    for (const auto& [key, record] : getRecords()) {
        if (record && record->getLink().type == type)
            return key;
    }
    return Guid();
}

// Scans the records in their order and returns the first match, or a null Guid. With skipCut, cut
// records are passed over, so a later live record with the same link can still be found.
Guid AttributeNotesDatabase::findByLink(const AttributeLink& link, bool skipCut) const {
    for (const auto& [key, record] : getRecords()) {
        if (record && (!skipCut || !record->isCut()) && record->getLink() == link)
            return key;
    }
    return Guid();
}

// One pass notes for each link the first record of any state and the first that is not cut, giving
// the answers findByLink would give without its scan. If cut record A and live record B share a
// link, any is A and live is B. The index is a snapshot: records added, cut or relinked later are
// not seen, so it has to be built again after such changes.
AttributeNotesDatabase::LinkIndex::LinkIndex(const AttributeNotesDatabase& database) {
    first_.reserve(database.getRecords().size());
    for (const auto& [key, record] : database.getRecords()) {
        if (!record)
            continue;
        First& first = first_[record->getLink()];
        if (first.any.isNull())
            first.any = key;
        if (first.live.isNull() && !record->isCut())
            first.live = key;
    }
}

std::size_t AttributeNotesDatabase::LinkIndex::Hash::operator()(const AttributeLink& link) const {
    // Type 17 with index 5 gives 17 * 65536 + 5 = 1114117. The cast to 16 bits keeps a negative
    // index from spilling into the type's bits.
    const std::size_t value = (std::size_t(link.type) << 16) | std::uint16_t(link.index.index);
    return std::hash<std::size_t>()(value) ^ (std::hash<const void*>()(link.specification) << 1);
}

Guid AttributeNotesDatabase::LinkIndex::find(const AttributeLink& link, bool skipCut) const {
    const auto found = first_.find(link);
    if (found == first_.end())
        return Guid();
    // The live key is null when the link has cut records only.
    return skipCut ? found->second.live : found->second.any;
}

// Only the first live record of the link is consulted. The optional index replaces the scan and
// must have been built from this database.
bool AttributeNotesDatabase::hasKeynote(const AttributeLink& link, const TaggedIndex& key,
                                        const LinkIndex* index) const {
    if (!link.isValid())
        return false;
    const RecordPtr record = findRecord(index ? index->find(link, true) : findByLink(link, true), false);
    if (!record)
        return false;
    for (const TaggedIndex& listed : record->getKeynotes()) {
        // Compared by Guid alone; whatever else the two keys carry plays no part.
        if (listed.getGuid() == key.getGuid())
            return true;
    }
    return false;
}

void AttributeNotesDatabase::addNotesOf(const AttributeLink& link, KeynoteList& list, const LinkIndex* index) const {
    if (!link.isValid())
        return;
    if (const RecordPtr record = findRecord(index ? index->find(link, true) : findByLink(link, true), false))
        list.merge(record->getKeynotes(), true, true, false);
}

namespace {

// Visits the element's attributes in the walk's order, each with its type code, until visit answers
// true; whether it did. A section element is walked as the model element it shows.
template <class Visit> bool walkAttributes(const Element& element, Visit&& visit) {
    if (const auto* proxy = dynamic_cast<const ProxyElem*>(&element)) {
        // Declared before the shown element, so it is destroyed after it: the guard is still in
        // place while that element is deleted.
        const DrawingGuard restore;
        const std::unique_ptr<Element> shown(proxy->getShownElement());
        return shown && walkAttributes(*shown, visit);
    }
    // Takes over the attribute the element hands out and deletes it after the visit, so a visitor
    // must not keep anything that points into it. A null attribute counts as not found and the
    // walk goes on.
    const auto owned = [&](auto* attribute, std::uint8_t code) {
        const std::unique_ptr<std::remove_pointer_t<decltype(attribute)>> held(attribute);
        return held && visit(static_cast<const Attribute&>(*held).getLink(), code);
    };
    for (int part = 1; part <= 2; ++part) {
        if (owned(element.getLineStyle(part), LineStyle::TypeCode))
            return true;
    }
    for (int part = 1; part <= 4; ++part) {
        const std::unique_ptr<Pattern> pattern(element.getFill(part));
        if (!pattern)
            continue;
        // A composite arrives through the same call as a plain fill and is told apart by its
        // class. It is visited itself first, then the materials of its cores; the pointer is only
        // a view of what pattern owns.
        auto* composite = dynamic_cast<Composite*>(pattern.get());
        if (visit(pattern->getLink(), composite ? Composite::TypeCode : Fill::TypeCode))
            return true;
        if (!composite)
            continue;
        const int cores = composite->getCoreCount();
        for (int i = 0; i < cores; ++i) {
            const ConstructionMemo::Core* core = composite->getCore(i);
            if (!core)
                continue;
            const Material material(std::int32_t{core->record.buildingMaterial});
            const AttributeLink cut = static_cast<const Attribute&>(material.getFill()).getLink();
            if (visit(cut, Fill::TypeCode) || visit(material.getLink(), Material::TypeCode) ||
                visit(material.getFinish().getLink(), Finish::TypeCode) || visit(cut, Fill::TypeCode))
                return true;
        }
    }
    for (int part = 1; part <= 9; ++part) {
        if (owned(element.getFinish(part), Finish::TypeCode))
            return true;
    }
    return owned(element.getComplexProfile(), ComplexProfile::TypeCode) ||
           owned(element.getMaterial(0), Material::TypeCode);
}

} // namespace

// Answers with the type code of the first attribute in the walk that lists the key, or 0 when none
// does. If both a line style and the element's material list it, the line style's code comes back,
// because line styles are visited first.
std::uint8_t AttributeNotesDatabase::findKeynoteSource(const Element& element, const TaggedIndex& key,
                                                       const LinkIndex* index) const {
    std::uint8_t source = 0;
    walkAttributes(element, [&](const AttributeLink& link, std::uint8_t code) {
        if (!hasKeynote(link, key, index))
            return false;
        source = code;
        return true;
    });
    return source;
}

void AttributeNotesDatabase::collectNotes(const Element& element, KeynoteList& list, const LinkIndex* index) const {
    walkAttributes(element, [&](const AttributeLink& link, std::uint8_t) {
        addNotesOf(link, list, index);
        // False keeps the walk going, so the notes of every visited attribute are merged.
        return false;
    });
}

// Cuts the block into fixed records of 10 bytes before version 2 and 37 from then on, and turns
// each into a key. Bytes after the last full record are ignored: 80 bytes of version 2 give
// records at 0 and 37, and the last 6 are left. Order is kept, and duplicates are not removed
// here.
KeynoteList keysOfAttributeData(const char* bytes, std::size_t size, std::int32_t version,
                                const KeynoteDatabase& keynotes) {
    KeynoteList keys;
    const std::size_t recordSize = version < 2 ? 10 : 37;
    if (!bytes)
        return keys;
    for (std::size_t at = 0; at + recordSize <= size; at += recordSize) {
        std::string_view text(bytes + at, recordSize);
        if (const auto nul = text.find('\0'); nul != std::string_view::npos)
            text = text.substr(0, nul);
        // Must come before the well-formedness test; a name whose last character was cut by the
        // record's end would otherwise be dropped whole.
        text = wholeCharacters(text);
        if (!String::isWellFormed(text.data(), int(text.size())))
            continue;
        const String record(text.data(), int(text.size()));
        TaggedIndex key;
        // A Guid's text has 36 characters, so anything shorter is looked up as a name, even in
        // version 2 data.
        if (version < 2 || text.size() < 36)
            key = keynotes.findNameClash(record, TaggedIndex());
        else
            key = TaggedIndex(Guid(record));
        // Keys whose keynote is not in the database are left out.
        if (!key.isNull() && keynotes.findRecord(key, false))
            keys.push_back(key);
    }
    return keys;
}

void AttributeNotesDatabase::importAttributeData() {
    const KeynoteDatabase* keynotes = findProjectKeynotes();
    Specification* specification = Host::instance().getSpecification();
    if (!keynotes || !specification)
        return;
    Specification::iterator it;
    specification->makeIterator(it, false, nullptr);
    // The iterator advances in the loop header, so each continue below still moves on to the next
    // attribute.
    for (; it != Specification::iterator(); it.advance()) {
        const Attribute& attribute = *it;
        std::int32_t version = 0;
        std::unique_ptr<MemoryBlock> block(attribute.loadData(&version));
        if (!block || block->isEmpty())
            continue;
        const KeynoteList keys =
            keysOfAttributeData(block->getData(), std::size_t(block->getSize()), version, *keynotes);
        if (keys.empty())
            continue;
        const AttributeLink& link = attribute.getLink();
        // Cut records count here too, so an attribute that has one gets its keynotes added there
        // instead of a second record.
        Guid key = findByLink(link, false);
        // The new record has no link yet; it is set at the end of this pass, where the links are
        // compared.
        if (key.isNull())
            key = insertRecord(Guid(), String(), Guid());
        const RecordPtr record = findRecord(key, false);
        if (!record)
            continue;
        // Merged in a copy first, so the record is touched only when the list really changes.
        // Importing the same data again then leaves it unmarked.
        KeynoteList merged(record->getKeynotes());
        merged.merge(keys, false, true, false);
        const auto sameGuid = [](const TaggedIndex& a, const TaggedIndex& b) { return a.getGuid() == b.getGuid(); };
        const KeynoteList& stored = record->getKeynotes();
        // The form with both ends also finds lists of different length unequal, so an added
        // keynote is noticed.
        if (!std::equal(merged.begin(), merged.end(), stored.begin(), stored.end(), sameGuid)) {
            record->touch();
            record->getKeynotes() = merged;
        }
        if (record->getLink() != link) {
            record->touch();
            record->setLink(link);
        }
    }
}

// Null without an open project, and also when the project has no such package.
AttributeNotesDatabase* findProjectAttributeNotes() {
    Project* project = Host::instance().getProject();
    return project ? dynamic_cast<AttributeNotesDatabase*>(project->findPackage(AttributeNotesDatabase::kPackageCode))
                   : nullptr;
}

} // namespace keynotes
