#include "data/Keynote.h"

#include "data/KeynoteText.h"
#include "shipping/XMLProxies.h"

#include <string_view>

namespace keynotes {

using namespace kestrova;

namespace {

// Every member's tag by index; members 0 to 2 are the record base's.
constexpr std::string_view kTags[11] = {"cut",
                                        "edit",
                                        "name",
                                        "source",
                                        "parent",
                                        "title",
                                        "description",
                                        "reference",
                                        "specificationId",
                                        "replacementId",
                                        "isMasterspecCustom"};

template <class T> Shipping* enabledProxy(T* member, const char* tag, bool enabled, bool asAttribute = false) {
    auto* proxy = new XMLTypeProxy<T>(member, tag, asAttribute);
    proxy->setEnabled(enabled);
    return proxy;
}

// The time of the innermost clock scope held on this thread, if any.
thread_local const DateTime* heldNow = nullptr;

// Stores a field by the touch-on-change rule (keys compare by Guid).
template <class T> void storeValue(Keynote& keynote, T& stored, const T& value) {
    if (stored == value)
        return;
    keynote.touch();
    stored = value;
}

} // namespace

Keynote::ClockScope::ClockScope() : now_(heldNow ? *heldNow : DateTime(true)), outer_(heldNow) {
    heldNow = &now_;
}

Keynote::ClockScope::~ClockScope() {
    heldNow = outer_;
}

void Keynote::touch() {
    if (heldNow)
        setEditTime(*heldNow);
    else
        UserDataRecord::touch();
}

// The members' initialisers are the state clear() leaves.
Keynote::Keynote() = default;

Keynote::Keynote(const Keynote& other)
    : Shipping(other), XMLShipping(other), UserDataRecord(other), source_(other.source_),
      isMasterspecCustom_(other.isMasterspecCustom_), title_(other.title_), description_(other.description_),
      parent_(other.parent_), specificationId_(other.specificationId_), replacementId_(other.replacementId_),
      reference_(other.reference_) {}

String Keynote::getFullName() const {
    const String title = getCasedTitle();
    if (title.isEmpty())
        return getRecordName();
    // One block for the whole text.
    String full;
    full.reserve(unsigned(getRecordName().getByteLength() + 2 + title.getByteLength()));
    full.append(getRecordName());
    full.append(": ", 2);
    full.append(title);
    return full;
}

String Keynote::getCasedTitle() const {
    return getCasedText(title_);
}

String Keynote::getCasedDescription() const {
    return getCasedText(description_);
}

void Keynote::setTitle(const String& text) {
    storeValue(*this, title_, text);
}

void Keynote::setDescription(const String& text) {
    storeValue(*this, description_, text);
}

void Keynote::setReference(const String& text) {
    storeValue(*this, reference_, text);
}

void Keynote::setSource(DatabaseSource source) {
    storeValue(*this, source_, source);
}

void Keynote::setParent(const TaggedIndex& key) {
    storeValue(*this, parent_, key);
}

void Keynote::setSpecificationId(const TaggedIndex& key) {
    storeValue(*this, specificationId_, key);
}

void Keynote::setReplacementId(const TaggedIndex& key) {
    storeValue(*this, replacementId_, key);
}

void Keynote::setMasterspecCustom(bool flag) {
    storeValue(*this, isMasterspecCustom_, flag);
}

bool Keynote::isRelocatedCustom() const {
    return source_ == DatabaseSource::masterspec && isMasterspecCustom_ && specificationId_ != parent_;
}

void Keynote::assignContent(const Keynote& other) {
    setName(other.getRecordName());
    setTitle(other.title_);
    setDescription(other.description_);
    setReference(other.reference_);
}

void Keynote::copyFrom(const Keynote& other) {
    source_ = other.source_;
    parent_ = other.parent_;
    specificationId_ = other.specificationId_;
    replacementId_ = other.replacementId_;
    title_ = other.title_;
    description_ = other.description_;
    reference_ = other.reference_;
    isMasterspecCustom_ = other.isMasterspecCustom_;
    setName(other.getRecordName());
    setCut(other.isCut());
    // Last: the name and the cut mark stamp the time when they change.
    setEditTime(other.getEditTime());
}

bool Keynote::hasSameContent(const Keynote& other) const {
    return getRecordName() == other.getRecordName() && title_ == other.title_ && description_ == other.description_ &&
           reference_ == other.reference_;
}

bool Keynote::matchesCasedContent(const Keynote& other) const {
    return getRecordName() == other.getRecordName() && title_ == other.getCasedTitle() &&
           description_ == other.getCasedDescription() && reference_ == other.reference_;
}

bool Keynote::isEditable() const {
    return source_ == DatabaseSource::defaultSource || (source_ == DatabaseSource::masterspec && isMasterspecCustom_);
}

Shipping* Keynote::makeMember(std::uint64_t index, bool attributePass) {
    if (index < kBaseMembers)
        return UserDataRecord::makeMember(index, attributePass);
    if (index == 3)
        return enabledProxy(&source_, kTags[3].data(), source_ != DatabaseSource::defaultSource, true);
    if (attributePass)
        return nullptr;
    switch (index) {
    case 4:
        return enabledProxy(&parent_, kTags[4].data(), parent_.isValid());
    case 5:
        return enabledProxy(&title_, kTags[5].data(), !title_.isEmpty());
    case 6:
        return enabledProxy(&description_, kTags[6].data(), !description_.isEmpty());
    case 7:
        return enabledProxy(&reference_, kTags[7].data(), !reference_.isEmpty());
    case 8:
        return enabledProxy(&specificationId_, kTags[8].data(), specificationId_.isValid());
    case 9:
        return enabledProxy(&replacementId_, kTags[9].data(), replacementId_.isValid());
    case 10:
        return enabledProxy(&isMasterspecCustom_, kTags[10].data(), isMasterspecCustom_);
    default:
        return nullptr;
    }
}

Shipping* Keynote::findMember(const String& tag, const String& prefix) {
    const std::string_view name(tag.getText(), static_cast<std::size_t>(tag.getByteLength()));
    for (std::uint64_t i = 0; i < 11; ++i) {
        if (name.size() == kTags[i].size() && name == kTags[i])
            return makeMember(i, false);
    }
    return UserDataRecord::findMember(tag, prefix);
}

void Keynote::clear() {
    parent_ = TaggedIndex();
    specificationId_ = TaggedIndex();
    replacementId_ = TaggedIndex();
    title_.clear();
    description_.clear();
    reference_.clear();
    source_ = DatabaseSource::defaultSource;
    isMasterspecCustom_ = false;
    UserDataRecord::clear();
}

} // namespace keynotes
