/*
 * Maps the specification records to XML elements and back. For writing, makeMember turns a member
 * index into a proxy on the field, or null where there is nothing to write; for reading,
 * findMember looks the element name up in a tag table and returns the proxy to fill, while
 * makeItem appends a new record to a list. A child list is started afresh when its element is
 * found, so a repeated element replaces the earlier list. Proxies point straight into the records,
 * which must therefore stay in place while a proxy is in use.
 */
#include "exchange/masterdata/MasterDataRecords.h"

#include "data/PrefsMembers.h"
#include "shipping/ValueUnits.h"
#include "shipping/XMLProxies.h"

using namespace kestrova;
using keynotes::prefs::memberIndex;
using keynotes::prefs::proxy;

namespace masterspec {

namespace {

// A name's position is its member index in Keynote::member, so names and switch cases must change
// together.
const char* const kStandardTags[] = {"KeynoteGUID",
                                     "KeynoteID_Masterspec",
                                     "KeynoteText",
                                     "DateLastUpdated",
                                     "PeopleGUID_UpdatedBy",
                                     "IsDeleted",
                                     "IsActive",
                                     "IsMasterspecGenerated",
                                     "specId",
                                     "worksectionId",
                                     "clauseId"};
const char* const kCustomTags[] = {"KeynoteGUID_Custom",
                                   "KeynoteID_Custom",
                                   "KeynoteText_Custom",
                                   "DateLastUpdated_Custom",
                                   "PeopleGUID_UpdatedBy_Custom",
                                   "IsDeleted_Custom",
                                   "IsActive_Custom",
                                   "specId",
                                   "worksectionId",
                                   "clauseId"};
// The member index of each custom name: the custom form has no "IsMasterspecGenerated".
constexpr std::uint64_t kCustomMembers[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10};
const char* const kClauseTags[] = {"ClauseGUID", "ClauseNumber", "ClauseTitle", "Vurovuza"};
const char* const kWorksectionTags[] = {"WorkSectionGUID", "WorkSectionCBINumber", "WorkSectionSuffix",
                                        "WorkSectionTitle", "Clauses"};
const char* const kSpecificationTags[] = {"SpecGUID",          "ProjectName",        "ProjectRef",
                                          "SpecificationName", "SpecStatus",         "DateCreated",
                                          "DateUpdated",       "MsSubSpecVersionID", "WorkSections"};
// The first four names sit at their member indices. "Specification" stands once for a repeated
// element: the specifications take the member indices from 4 on.
const char* const kListTags[] = {"noticeTitle", "noticeMessage", "noticeLink", "Keynotes_Custom", "Specification"};

Shipping* dateProxy(DateTime* member, const char* tag) {
    auto* made = new XMLDateTime(member, tag);
    made->setMode(3);
    return made;
}

// Unless always is set, a null Guid gives a disabled proxy, which keeps the element out of the
// written XML.
Shipping* guidProxy(Guid* member, const char* tag, bool always) {
    return proxy(member, tag, always || !member->isNull());
}

Shipping* textProxy(String* member, const char* tag, bool always) {
    return proxy(member, tag, always || !member->isEmpty());
}

} // namespace

// RecordArray

template <class T> Shipping* RecordArray<T>::makeMember(std::uint64_t index, bool attributePass) {
    // Nothing is offered on the attribute pass, here and in the records below, so the data is
    // carried by child elements only.
    if (attributePass || index >= items.size())
        return nullptr;
    return new XMLAssemblyProxy(&items[index]);
}

// The vector may move its records when it grows, which leaves proxies of earlier items dangling:
// one item has to be read completely before the next is appended. Child lists are held by pointer,
// so they keep their address when their owner moves.
template <class T> Shipping* RecordArray<T>::append(T record) {
    items.push_back(std::move(record));
    return new XMLAssemblyProxy(&items.back());
}

// The member templates are defined in this source file, so a list over another record type needs
// its own instantiation here.
template class RecordArray<Keynote>;
template class RecordArray<Clause>;
template class RecordArray<Worksection>;

// Keynote

Shipping* Keynote::member(std::uint64_t index, bool customNames) {
    // The custom table lacks member 7, so later members sit one place lower: member 8 takes
    // kCustomTags[7], "specId". The lookup comes before the switch, so the index must be below 11.
    const char* tag =
        customNames ? (index == 7 ? nullptr : kCustomTags[index < 7 ? index : index - 1]) : kStandardTags[index];
    switch (index) {
    case 0:
        return guidProxy(&keynoteGuid, tag, true);
    case 1:
        return textProxy(&keynoteId, tag, true);
    case 2:
        return textProxy(&keynoteText, tag, true);
    case 3:
        return dateProxy(&dateLastUpdated, tag);
    case 4:
        return guidProxy(&updatedBy, tag, false);
    case 5:
        return proxy(&isDeleted, tag);
    case 6:
        return proxy(&isActive, tag);
    case 7:
        return custom_ ? nullptr : proxy(&isMasterspecGenerated, kStandardTags[7]);
    case 8:
        return guidProxy(&specId, tag, false);
    case 9:
        return guidProxy(&worksectionId, tag, false);
    case 10:
        return guidProxy(&clauseId, tag, false);
    default:
        return nullptr;
    }
}

Shipping* Keynote::makeMember(std::uint64_t index, bool attributePass) {
    return attributePass ? nullptr : member(index, custom_);
}

Shipping* Keynote::findMember(const String& name, const String&) {
    if (isCustom()) {
        const int index = memberIndex(name, kCustomTags);
        if (index < 0)
            return nullptr;
        // The position in the custom table is turned back into a member index: "specId" is found
        // at 7 and gives member 8. No entry maps to 7, so the result is not null here.
        Shipping* made = member(kCustomMembers[index], true);
        // A record being read still has null Guids, and member makes their proxies disabled;
        // without this call the element just found would stay disabled.
        made->setEnabled(true);
        return made;
    }
    const int index = memberIndex(name, kStandardTags);
    if (index < 0)
        return nullptr;
    Shipping* made = member(std::uint64_t(index), false);
    made->setEnabled(true);
    return made;
}

// Assigning a fresh keynote resets all data fields at once, so a new field needs no line here,
// unlike in the clear methods of the other records.
void Keynote::clear() {
    *this = Keynote(custom_);
}

// KeynoteList

Shipping* KeynoteList::makeItem(const String& name, const String&) {
    // The item's name decides the keynote's custom flag, not the flag of the list; a name other
    // than these two gives null.
    if (name == "Keynote")
        return append(Keynote(false));
    if (name == "Keynote_Custom")
        return append(Keynote(true));
    return nullptr;
}

// Clause

Shipping* Clause::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        return proxy(&clauseGuid, kClauseTags[0]);
    case 1:
        return proxy(&clauseNumber, kClauseTags[1]);
    case 2:
        return proxy(&clauseTitle, kClauseTags[2]);
    case 3:
        // An absent list gives null, but a list that is present and empty still gets a proxy.
        return keynotes ? new XMLArrayProxy(keynotes.get(), kClauseTags[3]) : nullptr;
    default:
        return nullptr;
    }
}

Shipping* Clause::findMember(const String& name, const String&) {
    const int index = memberIndex(name, kClauseTags);
    // Handled apart from makeMember, which would return null as long as the clause has no list.
    // The list is made with the custom flag off, so that it bears the name "Vurovuza".
    if (index == 3)
        return new XMLArrayProxy(&keynotes.renew(KeynoteList(false)), kClauseTags[3]);
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

void Clause::clear() {
    clauseGuid = Guid();
    clauseNumber = 0;
    clauseTitle.clear();
    keynotes.reset();
}

Shipping* ClauseList::makeItem(const String& name, const String&) {
    return name == "Clause" ? append(Clause()) : nullptr;
}

// Worksection

Shipping* Worksection::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        return proxy(&worksectionGuid, kWorksectionTags[0]);
    case 1:
        return proxy(&cbiNumber, kWorksectionTags[1]);
    case 2:
        return proxy(&suffix, kWorksectionTags[2]);
    case 3:
        return proxy(&title, kWorksectionTags[3]);
    case 4:
        return clauses ? new XMLArrayProxy(clauses.get(), kWorksectionTags[4]) : nullptr;
    default:
        return nullptr;
    }
}

Shipping* Worksection::findMember(const String& name, const String&) {
    const int index = memberIndex(name, kWorksectionTags);
    // The clause list has to exist before its proxy can point to it, so it is made here and not
    // through makeMember.
    if (index == 4)
        return new XMLArrayProxy(&clauses.renew(), kWorksectionTags[4]);
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

void Worksection::clear() {
    worksectionGuid = Guid();
    cbiNumber = 0;
    suffix.clear();
    title.clear();
    clauses.reset();
}

String Worksection::keynoteName() const {
    String name;
    name.assignNumber(int(cbiNumber));
    name.append(suffix);
    return name;
}

Shipping* WorksectionList::makeItem(const String& name, const String&) {
    return name == "WorkSection" ? append(Worksection()) : nullptr;
}

// Specification

Shipping* Specification::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        return proxy(&specGuid, kSpecificationTags[0]);
    case 1:
        return proxy(&projectName, kSpecificationTags[1]);
    case 2:
        return proxy(&projectRef, kSpecificationTags[2]);
    case 3:
        return proxy(&specificationName, kSpecificationTags[3]);
    case 4:
        return proxy(&specStatus, kSpecificationTags[4]);
    case 5:
        return dateProxy(&dateCreated, kSpecificationTags[5]);
    case 6:
        return dateProxy(&dateUpdated, kSpecificationTags[6]);
    case 7:
        return proxy(&subSpecVersionId, kSpecificationTags[7]);
    case 8:
        return worksections ? new XMLArrayProxy(worksections.get(), kSpecificationTags[8]) : nullptr;
    default:
        return nullptr;
    }
}

Shipping* Specification::findMember(const String& name, const String&) {
    const int index = memberIndex(name, kSpecificationTags);
    // As with the clauses of a work section, a new list is made first, and any work sections read
    // earlier are freed.
    if (index == 8)
        return new XMLArrayProxy(&worksections.renew(), kSpecificationTags[8]);
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

void Specification::clear() {
    specGuid = Guid();
    projectName.clear();
    projectRef.clear();
    specificationName.clear();
    specStatus.clear();
    dateCreated = DateTime();
    dateUpdated = DateTime();
    subSpecVersionId = 0;
    worksections.reset();
}

int Specification::getStatus() const {
    if (specStatus == "Editing")
        return 0;
    if (specStatus == "Complete")
        return 1;
    return 2;
}

String Specification::keynoteName() const {
    String name(projectName);
    // The dash is added even when a part is empty, so two empty names give " - ".
    name.append(String(" - "));
    name.append(specificationName);
    return name;
}

// SpecificationList

Shipping* SpecificationList::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        return textProxy(&noticeTitle, kListTags[0], false);
    case 1:
        return textProxy(&noticeMessage, kListTags[1], false);
    case 2:
        return textProxy(&noticeLink, kListTags[2], false);
    case 3:
        return customKeynotes ? new XMLArrayProxy(customKeynotes.get(), kListTags[3]) : nullptr;
    default:
        // The cases above take 0 to 3, so the unsigned subtraction cannot wrap. With two
        // specifications getCount is 6, and indices 4 and 5 reach specifications[0] and [1].
        return index - 4 < specifications.size() ? new XMLAssemblyProxy(&specifications[index - 4]) : nullptr;
    }
}

Shipping* SpecificationList::findMember(const String& name, const String&) {
    const int index = memberIndex(name, kListTags);
    switch (index) {
    case 3:
        return new XMLArrayProxy(&customKeynotes.renew(KeynoteList(true)), kListTags[3]);
    case 4:
        // Each "Specification" element adds a record. Growth may move the earlier ones, so a proxy
        // must be finished with before the next element is looked up.
        specifications.emplace_back();
        return new XMLAssemblyProxy(&specifications.back());
    default:
        return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
    }
}

void SpecificationList::clear() {
    noticeTitle.clear();
    noticeMessage.clear();
    noticeLink.clear();
    customKeynotes.reset();
    specifications.clear();
    // Dropping the mark makes wasRead tell only of a validate that came after this clear.
    read_ = false;
}

// Notice links

bool isWebLink(std::string_view link) {
    const auto startsWith = [link](std::string_view scheme) {
        if (link.size() < scheme.size())
            return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            const char c = link[i];
            if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != scheme[i])
                return false;
        }
        return true;
    };
    // The offset of the first character after the scheme, 8 or 7.
    std::size_t host = 0;
    if (startsWith("https://"))
        host = 8;
    else if (startsWith("http://"))
        host = 7;
    else
        return false;
    if (host >= link.size() || link[host] == '/' || link[host] == '?' || link[host] == '#')
        return false;
    for (const char c : link) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below as if
        // they were control characters; the cast lets non-ASCII text pass.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

// SpecificationReceiver

void SpecificationReceiver::receive(boost::shared_ptr<Message> message) {
    // The cast gives null for a null message as well as for another type, and the list kept so far
    // then stays. A later specification message replaces it; the shared pointer keeps the list
    // alive after the message is gone.
    if (const auto* reply = dynamic_cast<const SpecificationMessage*>(message.get()))
        list_ = reply->getList();
}

} // namespace masterspec
