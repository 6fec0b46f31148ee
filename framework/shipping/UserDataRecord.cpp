/*
 * Holds the name, edit time and flags shared by user-database records, and hands them to the XML
 * code as proxies. A member is reached by index through makeMember() or by tag through
 * findMember(), which turns the tag into an index. setName() and setCut() stamp the edit time, but
 * only on a real change. DeletedRecord adds one member after the shared three.
 */
#include "shipping/UserDataRecord.h"

#include "shipping/PackageSupport.h"
#include "shipping/ValueUnits.h"
#include "shipping/XMLProxies.h"

#include <string_view>

namespace kestrova {

// The position of a tag is its index in makeMember(), and findMember() relies on that, so both
// must change together.
const char* const UserDataRecord::kBaseTags[kBaseMembers] = {"cut", "edit", "name"};

UserDataRecord::UserDataRecord(const String& name) : name_(name) {
    if (!name_.isEmpty())
        editTime_.setToNow();
}

// Shipping and XMLShipping are virtual bases, so the most derived class has to initialise them
// itself. The use count and the mark are copied too, so a clone starts with the uses of its
// source.
UserDataRecord::UserDataRecord(const UserDataRecord& other)
    : Shipping(other), XMLShipping(other), XMLAssembly(other), useCount_(other.useCount_), cut_(other.cut_),
      marked_(other.marked_), name_(other.name_), editTime_(other.editTime_) {}

UserDataRecord& UserDataRecord::operator=(const UserDataRecord& other) {
    if (this != &other) {
        name_ = other.name_;
        editTime_ = other.editTime_;
        useCount_ = other.useCount_;
        cut_ = other.cut_;
        marked_ = other.marked_;
    }
    return *this;
}

// The use count and the mark do not take part, nor do members a derived record adds unless it
// overrides this.
bool UserDataRecord::operator==(const UserDataRecord& other) const {
    return name_ == other.name_ && editTime_ == other.editTime_ && cut_ == other.cut_;
}

bool UserDataRecord::operator<(const UserDataRecord& other) const {
    const int byName = name_.compare(other.name_);
    if (byName != 0)
        return byName < 0;
    if (editTime_ < other.editTime_)
        return true;
    // Neither earlier nor equal means later. With equal names and times, a cut record sorts before
    // one that is not cut.
    if (!(editTime_ == other.editTime_))
        return false;
    return cut_ && !other.cut_;
}

namespace {
std::uint64_t gRenames = 0;
}

void UserDataRecord::setName(const String& name) {
    if (name == name_)
        return;
    // touch() is virtual and runs while the old name is still in place. Assignment and clear()
    // change the name without counting a rename.
    touch();
    name_ = name;
    ++gRenames;
}

std::uint64_t UserDataRecord::getRenameCount() {
    return gRenames;
}

void UserDataRecord::setCut(bool cut) {
    if (cut == cut_)
        return;
    touch();
    cut_ = cut;
}

unsigned UserDataRecord::removeUse() {
    // Stops at 0, since an unsigned count would wrap to its largest value and the record would
    // look in use.
    if (useCount_ != 0)
        --useCount_;
    return useCount_;
}

Shipping* UserDataRecord::makeMember(std::uint64_t index, bool attributePass) {
    switch (index) {
    case 0: {
        // The proxies point into this record, so they must not be used after it is gone.
        auto* proxy = new XMLTypeProxy<bool>(&cut_, kBaseTags[0], true);
        proxy->setEnabled(cut_);
        return proxy;
    }
    case 1: {
        auto* proxy = new XMLDateTime(&editTime_, kBaseTags[1], true);
        proxy->setMode(3);
        return proxy;
    }
    case 2:
        // The name is a child element, so the attribute pass gets null; findMember() passes false
        // and can therefore reach it.
        return attributePass ? nullptr : new XMLTypeProxy<String>(&name_, kBaseTags[2], false);
    default:
        return nullptr;
    }
}

Shipping* UserDataRecord::findMember(const String& tag, const String&) {
    // Tag names compare byte for byte, as String's equality does, without a call per name to the host.
    const std::string_view name(tag.getText(), static_cast<std::size_t>(tag.getByteLength()));
    for (std::uint64_t i = 0; i < kBaseMembers; ++i) {
        if (name == kBaseTags[i])
            return UserDataRecord::makeMember(i, false);
    }
    return nullptr;
}

void UserDataRecord::clear() {
    name_.clear();
    // The time becomes the empty time, not now, and marked_ keeps its value.
    editTime_ = DateTime();
    cut_ = false;
    useCount_ = 0;
}

// DeletedRecord

namespace {
const char kDatabaseIdTag[] = "databaseID";
}

// The base constructor sees a non-empty name and stamps the time; an unnamed record keeps the
// empty one.
DeletedRecord::DeletedRecord(bool unnamed) : UserDataRecord(unnamed ? String() : frameworkText(32703, 23)) {}

DeletedRecord::DeletedRecord(const DeletedRecord& other)
    : Shipping(other), XMLShipping(other), UserDataRecord(other), databaseId_(other.databaseId_) {}

Shipping* DeletedRecord::makeMember(std::uint64_t index, bool attributePass) {
    if (index < kBaseMembers)
        return UserDataRecord::makeMember(index, attributePass);
    // The first index after the shared members, which makes getCount() 4. An id of 0 disables the
    // attribute.
    if (index == 3) {
        auto* proxy = new XMLTypeProxy<unsigned int>(&databaseId_, kDatabaseIdTag, true);
        proxy->setEnabled(databaseId_ != 0);
        return proxy;
    }
    return nullptr;
}

Shipping* DeletedRecord::findMember(const String& tag, const String& prefix) {
    if (std::string_view(tag.getText(), static_cast<std::size_t>(tag.getByteLength())) == kDatabaseIdTag)
        return makeMember(3, false);
    return UserDataRecord::findMember(tag, prefix);
}

} // namespace kestrova
