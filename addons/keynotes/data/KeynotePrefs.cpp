/*
 * Implements the preference packages of the keynotes: how their fields are copied, reset, and
 * written to and read from XML. A package offers its stored fields by position through makeMember,
 * while findMember turns an element's tag into the same position and hands it back to makeMember,
 * so both directions share one proxy per field. Each assign passes prefs::assignAs a function that
 * copies the fields one by one, so a new field has to be added there as well. The file also holds
 * the text casing driven by the preferences and the upkeep of the recently used keynotes.
 */
#include "data/KeynotePrefs.h"

#include "data/PrefsMembers.h"
#include "shipping/PackageSupport.h"
#include "shipping/XMLProxies.h"

#include <algorithm>
#include <cstddef>

namespace keynotes {

using namespace kestrova;
using prefs::memberIndex;
using prefs::proxy;

namespace {

// The order is significant: findMember uses a tag's position here as the case number in
// makeMember. "textCaseType" is at position 2 and must stay matched to case 2. The palette's tags
// below follow the same rule.
const char* const kKeynotesTags[] = {"observed", "isCaseApplied", "textCaseType", "caseExceptionList"};
const char* const kReviewTags[] = {"changesOnly"};
const char* const kPaletteTags[] = {"isEditCollapsed", "isContentCollapsed", "isLiveEdit",       "isShown",
                                    "lastDepth",       "labelContent",       "previousPlacement"};
const char kNoticeTag[] = "noticeDisplayed";

} // namespace

// KeynotesPrefs

KeynotesPrefs::KeynotesPrefs() {
    // clear also allocates the exception list, which the copy constructor, assign and getCasedText
    // dereference, so exceptions_ must not be null once construction ends.
    clear();
}

// The exception list is copied in depth, so the two packages never share one and each can replace
// its own freely.
KeynotesPrefs::KeynotesPrefs(const KeynotesPrefs& other)
    : Shipping(other), XMLShipping(other), Package(other), observed(other.observed), isCaseApplied(other.isCaseApplied),
      textCaseType(other.textCaseType), exceptions_(std::make_unique<CaseExceptionList>(*other.exceptions_)) {}

Shipping* KeynotesPrefs::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        return proxy(&observed, kKeynotesTags[0]);
    case 1:
        return proxy(&isCaseApplied, kKeynotesTags[1]);
    case 2: {
        // A value that names no case is left out rather than cutting the document short.
        Shipping* member = proxy(&textCaseType, kKeynotesTags[2]);
        // The cast to unsigned makes a negative value huge, so one comparison rejects values on
        // both sides of the range: -1 becomes 4294967295, far above lower.
        member->setEnabled(unsigned(textCaseType) <= unsigned(lower));
        return member;
    }
    case 3:
        return new XMLArrayProxy(exceptions_.get());
    default:
        return nullptr;
    }
}

Shipping* KeynotesPrefs::findMember(const String& tag, const String&) {
    const int index = memberIndex(tag, kKeynotesTags);
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

void KeynotesPrefs::clear() {
    observed = false;
    isCaseApplied = true;
    textCaseType = original;
    // The list object is replaced, not emptied, so a pointer to the former list is invalid
    // afterwards.
    exceptions_ = std::make_unique<CaseExceptionList>();
}

bool KeynotesPrefs::assign(const Package& other) {
    return prefs::assignAs(*this, other, [this](const KeynotesPrefs& from) {
        observed = from.observed;
        isCaseApplied = from.isCaseApplied;
        textCaseType = from.textCaseType;
        // The new copy is complete before the old list is released, so the source may even be this
        // package itself.
        exceptions_ = std::make_unique<CaseExceptionList>(*from.exceptions_);
    });
}

// Takes ownership of the list; null installs an empty one, which keeps exceptions_ non-null.
// Passing the list already held does nothing, because reset would delete the very object it then
// keeps.
void KeynotesPrefs::setCaseExceptions(CaseExceptionList* list) {
    if (list != exceptions_.get())
        exceptions_.reset(list ? list : new CaseExceptionList);
}

String KeynotesPrefs::getCasedText(const String& text) const {
    if (leavesTextsAsTheyAre())
        return text;
    String cased;
    switch (textCaseType) {
    case sentence:
        cased = text.toSentenceCase();
        break;
    case title:
        cased = text.toTitleCase();
        break;
    case upper:
        cased = text.toUpper();
        break;
    case lower:
        cased = text.toLower();
        break;
    // Covers original and values that name no case: the text is kept, but the exceptions below can
    // still change it.
    default:
        cased = text;
        break;
    }
    // The exceptions must come after the conversion, which would otherwise recase the words they
    // had put right.
    if (isCaseApplied)
        applyCaseExceptions(cased, *exceptions_);
    return cased;
}

KeynotesPrefs* findProjectKeynotesPrefs() {
    // The result is null when the project has no such package or the one found is of another type,
    // so callers have to check it.
    return dynamic_cast<KeynotesPrefs*>(findProjectPackage(KeynotesPrefs::kCode));
}

KeynoteTreeViewPrefs* findProjectTreeViewPrefs() {
    return dynamic_cast<KeynoteTreeViewPrefs*>(findProjectPackage(KeynoteTreeViewPrefs::kCode));
}

// DatabasePrefs

DatabasePrefs::DatabasePrefs() {
    clear();
}

DatabasePrefs::DatabasePrefs(const DatabasePrefs& other)
    : Shipping(other), XMLShipping(other), Package(other), recentKeynotes(other.recentKeynotes),
      maxRecent(other.maxRecent), lastUse(other.lastUse) {}

void DatabasePrefs::clear() {
    recentKeynotes.clear();
    maxRecent = 30;
    lastUse.clear();
}

bool DatabasePrefs::assign(const Package& other) {
    return prefs::assignAs(*this, other, [this](const DatabasePrefs& from) {
        recentKeynotes = from.recentKeynotes;
        maxRecent = from.maxRecent;
        lastUse = from.lastUse;
    });
}

// Keys are matched by Guid alone, so a keynote already listed keeps its existing entry and flags
// and only gets a new time. The sort at the end keeps the list latest first, which is what lets a
// full list give up its last entry as the least recent.
void DatabasePrefs::addRecentKeynote(const TaggedIndex& key) {
    const Guid& guid = key.getGuid();
    const auto listed = std::find_if(recentKeynotes.begin(), recentKeynotes.end(),
                                     [&](const TaggedIndex& entry) { return entry.getGuid() == guid; });
    if (listed == recentKeynotes.end()) {
        // A limit of 0 or less means no limit. With maxRecent 30 and 30 keys listed, a new key
        // takes the place of the last one and the length stays 30.
        if (maxRecent > 0 && std::int64_t(recentKeynotes.size()) >= maxRecent) {
            // The time has to go before the entry is overwritten, since its Guid is the only way
            // to find it.
            lastUse.erase(recentKeynotes.back().getGuid());
            recentKeynotes.back() = key;
        } else
            recentKeynotes.push_back(key);
    }
    lastUse[guid] = DateTime(true);
    // Most recent first; keynotes without a time last.
    std::sort(recentKeynotes.begin(), recentKeynotes.end(), [this](const TaggedIndex& a, const TaggedIndex& b) {
        const auto ta = lastUse.find(a.getGuid());
        const auto tb = lastUse.find(b.getGuid());
        // Two keynotes without a time compare as equal and a timed one precedes an untimed one,
        // which gives std::sort the consistent order it requires. Equal entries may end up in
        // either order, as the sort is not stable.
        if (ta == lastUse.end() || tb == lastUse.end())
            return ta != lastUse.end() && tb == lastUse.end();
        return ta->second > tb->second;
    });
}

void DatabasePrefs::addRecentKeynotes(const KeynoteList& keys) {
    // Adding a key re-sorts recentKeynotes, which would shift the entries under the loop if it
    // walked that same list; a copy is walked instead.
    if (&keys == &recentKeynotes) {
        const KeynoteList copy(keys);
        addRecentKeynotes(copy);
        return;
    }
    for (const TaggedIndex& key : keys)
        addRecentKeynote(key);
}

// KeynoteReviewPrefs

Shipping* KeynoteReviewPrefs::makeMember(std::uint64_t index, bool attributePass) {
    return attributePass || index != 0 ? nullptr : proxy(&changesOnly, kReviewTags[0]);
}

Shipping* KeynoteReviewPrefs::findMember(const String& tag, const String&) {
    return memberIndex(tag, kReviewTags) == 0 ? makeMember(0, false) : nullptr;
}

bool KeynoteReviewPrefs::assign(const Package& other) {
    return prefs::assignAs(*this, other, [this](const KeynoteReviewPrefs& from) { changesOnly = from.changesOnly; });
}

// KeynoteTreeViewPrefs

bool KeynoteTreeViewPrefs::assign(const Package& other) {
    return prefs::assignAs(*this, other,
                           [this](const KeynoteTreeViewPrefs& from) { expandedNodes = from.expandedNodes; });
}

void KeynoteTreeViewPrefs::clear() {
    expandedNodes.clear();
    // The default key starts expanded; other nodes have no entry and so count as collapsed.
    expandedNodes[KeynoteGroupKey{}] = true;
}

bool KeynoteTreeViewPrefs::isExpanded(const KeynoteGroupKey& node) const {
    const auto found = expandedNodes.find(node);
    // Looks the node up without inserting it, so asking about an unknown node does not grow the
    // map.
    return found != expandedNodes.end() && found->second;
}

// PalettePrefs

PalettePrefs::PalettePrefs(const PalettePrefs& other)
    : Shipping(other), XMLShipping(other), Package(other), isEditCollapsed(other.isEditCollapsed),
      isContentCollapsed(other.isContentCollapsed), isLiveEdit(other.isLiveEdit), isShown(other.isShown),
      lastDepth(other.lastDepth), labelContent(other.labelContent), previousPlacement(other.previousPlacement),
      labelStyle(other.labelStyle), editedLabel(other.editedLabel) {}

bool PalettePrefs::assign(const Package& other) {
    return prefs::assignAs(*this, other, [this](const PalettePrefs& from) {
        isEditCollapsed = from.isEditCollapsed;
        isContentCollapsed = from.isContentCollapsed;
        isLiveEdit = from.isLiveEdit;
        isShown = from.isShown;
        lastDepth = from.lastDepth;
        labelContent = from.labelContent;
        previousPlacement = from.previousPlacement;
        labelStyle = from.labelStyle;
        editedLabel = from.editedLabel;
    });
}

// Only the seven tagged fields are offered here; labelStyle and editedLabel travel by copy and
// assign but are not part of the XML.
Shipping* PalettePrefs::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        return proxy(&isEditCollapsed, kPaletteTags[0]);
    case 1:
        return proxy(&isContentCollapsed, kPaletteTags[1]);
    case 2:
        return proxy(&isLiveEdit, kPaletteTags[2]);
    case 3:
        return proxy(&isShown, kPaletteTags[3]);
    case 4:
        return proxy(&lastDepth, kPaletteTags[4]);
    case 5:
        return new XMLArrayProxy(&labelContent, kPaletteTags[5]);
    case 6:
        return new XMLArrayProxy(&previousPlacement, kPaletteTags[6]);
    default:
        return nullptr;
    }
}

Shipping* PalettePrefs::findMember(const String& tag, const String&) {
    const int index = memberIndex(tag, kPaletteTags);
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

void PalettePrefs::clear() {
    isEditCollapsed = true;
    isContentCollapsed = false;
    isLiveEdit = true;
    isShown = false;
    lastDepth = 533;
    labelContent.clear();
    previousPlacement.clear();
    labelStyle = Guid();
}

// MasterSpecPrefs, MasterSpecUserPrefs

Shipping* MasterSpecPrefs::findMember(const String&, const String&) {
    // "available" names the flag, but the flag is never read: every child is skipped.
    return nullptr;
}

// The flag reaches another package by assign or copy, not through findMember.
bool MasterSpecPrefs::assign(const Package& other) {
    return prefs::assignAs(*this, other, [this](const MasterSpecPrefs& from) { available = from.available; });
}

bool MasterSpecUserPrefs::assign(const Package& other) {
    return prefs::assignAs(*this, other,
                           [this](const MasterSpecUserPrefs& from) { noticeDisplayed = from.noticeDisplayed; });
}

Shipping* MasterSpecUserPrefs::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass || index != 0)
        return nullptr;
    Shipping* member = proxy(&noticeDisplayed, kNoticeTag);
    // The element is left out while the flag is false, so its absence stands for false.
    member->setEnabled(noticeDisplayed);
    return member;
}

Shipping* MasterSpecUserPrefs::findMember(const String& tag, const String&) {
    return tag == kNoticeTag ? makeMember(0, false) : nullptr;
}

} // namespace keynotes
