/*
 * Keeps the reading settings of a linked file and maps them to XML members. makeMember serves
 * writing, where the file type decides which members are enabled, while findMember serves reading
 * and enables whatever it finds. Both number the members from kBaseMembers on, so the tag table,
 * the switch and getCount must change together.
 */
#include "data/ExternalFile.h"

#include "data/PrefsMembers.h"
#include "data/WordProxy.h"

#include <string_view>

using namespace kestrova;

namespace keynotes {

namespace {

// The words stand in the order of the FileType values: xml 0, csv 1, txt 2.
const char* const kTypeWords[] = {"xml", "csv", "txt"};
const char* const kFileTags[] = {"type", "separator", "isQuoted", "isHeader", "mappings"};

// The last component of a path, cut before its last ".".
String fileBaseName(const String& path) {
    std::string_view text(path.getText(), std::size_t(path.getByteLength()));
    // The folders go before the dot is looked for, so a dot in a folder name does no harm:
    // "/jobs.v2/Notes" gives "Notes". A name whose only dot comes first, such as ".csv", gives an
    // empty text.
    if (const auto slash = text.find_last_of('/'); slash != std::string_view::npos)
        text.remove_prefix(slash + 1);
    if (const auto dot = text.find_last_of('.'); dot != std::string_view::npos)
        text = text.substr(0, dot);
    return String(text.data(), int(text.size()));
}

} // namespace

// Shipping and XMLShipping are virtual bases, which the most derived class initialises itself;
// left out of this list, they would be default-constructed instead of copied.
ExternalFile::ExternalFile(const ExternalFile& other)
    : Shipping(other), XMLShipping(other), UserDataRecord(other), type_(other.type_), separator_(other.separator_),
      isQuoted_(other.isQuoted_), isHeader_(other.isHeader_), mappings_(other.mappings_) {}

void ExternalFile::getDisplayName(String& out) const {
    out = fileBaseName(getRecordName());
}

void ExternalFile::getLongName(String& out) const {
    out = fileBaseName(getRecordName());
}

void ExternalFile::setMappings(const MappingList& mappings) {
    touch();
    mappings_ = mappings;
}

Shipping* ExternalFile::makeMember(std::uint64_t index, bool attributePass) {
    if (index < kBaseMembers)
        return UserDataRecord::makeMember(index, attributePass);
    if (attributePass)
        return nullptr;
    // For an xml file members 4 to 7 are still made, but disabled.
    const bool table = type_ != xml;
    switch (index) {
    case 3:
        return new WordProxy<FileType, std::size(kTypeWords)>(&type_, kFileTags[0], kTypeWords, std::nullopt);
    case 4:
        return prefs::proxy(&separator_, kFileTags[1], table);
    case 5:
        return prefs::proxy(&isQuoted_, kFileTags[2], table);
    case 6:
        return prefs::proxy(&isHeader_, kFileTags[3], table);
    case 7: {
        auto* proxy = new XMLArrayProxy(&mappings_, kFileTags[4]);
        proxy->setEnabled(table);
        return proxy;
    }
    default:
        return nullptr;
    }
}

Shipping* ExternalFile::findMember(const String& tag, const String& prefix) {
    // The position in kFileTags plus kBaseMembers is the member's number: "separator" is at 1 and
    // leads to case 4. If it is read before "type", type_ may still be xml and its proxy comes
    // back disabled, hence the enabling below.
    const int index = prefs::memberIndex(tag, kFileTags);
    if (index < 0)
        return UserDataRecord::findMember(tag, prefix);
    // Reading takes every member, whatever the type read so far.
    Shipping* member = makeMember(std::uint64_t(index) + kBaseMembers, false);
    member->setEnabled(true);
    return member;
}

void ExternalFile::clear() {
    type_ = xml;
    separator_.clear();
    isQuoted_ = false;
    isHeader_ = false;
    mappings_.clear();
}

void ExternalFileDatabase::exportRecords(UserDatabaseCollection& collection, bool copyFirst,
                                         const FilterList& filters) {
    attachView(collection, copyFirst, filters, "keynotesAttributes");
}

} // namespace keynotes
