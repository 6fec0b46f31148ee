/*
 * Holds one keynote and tracks its changes in two ways: the edit time, which is stored with the
 * record, and a change stamp drawn from a counter shared by all keynotes. Setters compare first,
 * so an equal value moves neither. ClockScope fixes the time that touch uses on its thread, giving
 * a group of edits one common time. Copying, clearing and handing out members also draw a new
 * stamp, since each may alter what a reader of the keynote sees.
 */
#include "data/Keynote.h"

#include "data/KeynoteText.h"
#include "shipping/XMLProxies.h"

#include <atomic>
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

// The tag must end in a null character. The callers pass data() of views over whole string
// literals, which do.
template <class T> Shipping* enabledProxy(T* member, const char* tag, bool enabled, bool asAttribute = false) {
    auto* proxy = new XMLTypeProxy<T>(member, tag, asAttribute);
    proxy->setEnabled(enabled);
    return proxy;
}

// The time of the innermost clock scope held on this thread, if any.
thread_local const DateTime* heldNow = nullptr;

// The last change stamp handed out to any keynote.
std::atomic<std::uint64_t> changes{0};

} // namespace

// fetch_add returns the value before the addition, so the first call stamps 1 and leaves the
// counter at 1. Calls on several threads get different numbers, but the relaxed order does not
// make other data written by one thread visible to another.
void Keynote::noteChange() {
    changeStamp_ = changes.fetch_add(1, std::memory_order_relaxed) + 1;
}

// A higher count does not prove that content differs: constructing a keynote or asking for a
// member raises it too.
std::uint64_t Keynote::getChangeCount() {
    return changes.load(std::memory_order_relaxed);
}

template <class T> void Keynote::store(T& stored, const T& value) {
    if (stored == value)
        return;
    touch();
    stored = value;
    noteChange();
}

// A nested scope copies the outer scope's time: if the outer holds 10:00:00 and the inner opens
// five seconds later, edits in both get 10:00:00. heldNow points into this object, so scopes must
// end on the thread that opened them, the innermost first.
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
Keynote::Keynote() {
    noteChange();
}

// The copy draws its own stamp, so it differs in stamp from its source although the content is
// equal.
Keynote::Keynote(const Keynote& other)
    : Shipping(other), XMLShipping(other), UserDataRecord(other), source_(other.source_),
      isMasterspecCustom_(other.isMasterspecCustom_), title_(other.title_), description_(other.description_),
      parent_(other.parent_), specificationId_(other.specificationId_), replacementId_(other.replacementId_),
      reference_(other.reference_) {
    noteChange();
}

String Keynote::getFullName() const {
    String full;
    writeFullName(full);
    return full;
}

void Keynote::writeFullName(String& out) const {
    const String& name = getRecordName();
    // Room for the name, ": " and the title as it is (the case rarely changes its length).
    out.clear();
    // For the name "A1" and the title "Bolt" this reserves 2 + 2 + 4 = 8 bytes, the length of "A1:
    // Bolt".
    out.reserve(unsigned(name.getByteLength() + 2 + title_.getByteLength()));
    out.append(name);
    if (title_.isEmpty())
        return;
    const int named = out.getByteLength();
    out.append(": ", 2);
    appendCasedText(out, title_);
    // With the name "A1", named is 2; a length of 4 after the append means that only ": " was
    // added, and it is cut off again.
    if (out.getByteLength() == named + 2)
        out.resize(unsigned(named)); // nothing of the title left in its case
}

String Keynote::getCasedTitle() const {
    return getCasedText(title_);
}

String Keynote::getCasedDescription() const {
    return getCasedText(description_);
}

// The name belongs to the record base, so store cannot be used; the comparison and the stamp are
// done here by the same rule, as in the two setters that follow.
void Keynote::setName(const String& name) {
    if (name == getRecordName())
        return;
    UserDataRecord::setName(name);
    noteChange();
}

void Keynote::setCut(bool cut) {
    if (cut == isCut())
        return;
    UserDataRecord::setCut(cut);
    noteChange();
}

void Keynote::setMarked(bool marked) {
    if (marked == isMarked())
        return;
    UserDataRecord::setMarked(marked);
    noteChange();
}

void Keynote::setTitle(const String& text) {
    store(title_, text);
}

void Keynote::setDescription(const String& text) {
    store(description_, text);
}

void Keynote::setReference(const String& text) {
    store(reference_, text);
}

void Keynote::setSource(DatabaseSource source) {
    store(source_, source);
}

void Keynote::setParent(const TaggedIndex& key) {
    store(parent_, key);
}

void Keynote::setSpecificationId(const TaggedIndex& key) {
    store(specificationId_, key);
}

void Keynote::setReplacementId(const TaggedIndex& key) {
    store(replacementId_, key);
}

void Keynote::setMasterspecCustom(bool flag) {
    store(isMasterspecCustom_, flag);
}

// True when the custom keynote's parent is no longer the key in its specification id: an id of K1
// under parent K2 counts as relocated, under K1 not.
bool Keynote::isRelocatedCustom() const {
    return source_ == DatabaseSource::masterspec && isMasterspecCustom_ && specificationId_ != parent_;
}

// Each setter compares for itself, so equal content leaves the edit time and stamp alone. Source,
// parent, ids and the cut mark are not taken over.
void Keynote::assignContent(const Keynote& other) {
    setName(other.getRecordName());
    setTitle(other.title_);
    setDescription(other.description_);
    setReference(other.reference_);
}

void Keynote::copyFrom(const Keynote& other) {
    // The members are assigned directly, since store would stamp the current time for each
    // difference.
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
    // Needed even after setName and setCut, which draw no stamp when their values are equal, while
    // the direct assignments above draw none at all.
    noteChange();
}

bool Keynote::hasSameContent(const Keynote& other) const {
    return getRecordName() == other.getRecordName() && title_ == other.title_ && description_ == other.description_ &&
           reference_ == other.reference_;
}

// The comparison is one-sided: this keynote's stored text is held against the other's cased text.
// If the cased form of "Bolt" is "BOLT", a keynote storing "BOLT" matches one storing "Bolt", but
// not the other way round.
bool Keynote::matchesCasedContent(const Keynote& other) const {
    return getRecordName() == other.getRecordName() && title_ == other.getCasedTitle() &&
           description_ == other.getCasedDescription() && reference_ == other.reference_;
}

bool Keynote::isEditable() const {
    return source_ == DatabaseSource::defaultSource || (source_ == DatabaseSource::masterspec && isMasterspecCustom_);
}

Shipping* Keynote::makeMember(std::uint64_t index, bool attributePass) {
    // A member handed out may be read into.
    noteChange();
    if (index < kBaseMembers)
        return UserDataRecord::makeMember(index, attributePass);
    // The source is the one member of this class written as an attribute, so it must be answered
    // before the attribute pass returns null for the rest.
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
    noteChange();
    const std::string_view name(tag.getText(), static_cast<std::size_t>(tag.getByteLength()));
    // The position in kTags is the member number: "parent" is at 4 and leads to case 4 of
    // makeMember. Reordering the table without the switch would read values into the wrong
    // members.
    for (std::uint64_t i = 0; i < 11; ++i) {
        if (name.size() == kTags[i].size() && name == kTags[i])
            return makeMember(i, false);
    }
    return UserDataRecord::findMember(tag, prefix);
}

void Keynote::clear() {
    // The members are reset directly rather than through the setters, so no edit time is stamped
    // on the way; the single stamp at the end covers the whole reset.
    parent_ = TaggedIndex();
    specificationId_ = TaggedIndex();
    replacementId_ = TaggedIndex();
    title_.clear();
    description_.clear();
    reference_.clear();
    source_ = DatabaseSource::defaultSource;
    isMasterspecCustom_ = false;
    UserDataRecord::clear();
    noteChange();
}

} // namespace keynotes
