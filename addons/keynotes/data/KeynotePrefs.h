#pragma once
// The keynote add-on's small preference packages: the project's text case and case exceptions
// ('KNTP'), recent keynotes ('KDBP'), review filter ('KNRP'), tree-view state ('KTVP') and Masterspec
// availability ('MSSP'); the user's palette state ('KNPP') and Masterspec notice ('MSUP'). Every member
// is a child element; a reset returns each member to its default, and the framework resets a package
// before it reads it, so a missing element leaves the default.
#include "data/CaseException.h"
#include "data/KeynoteList.h"

#include "Src/Environment/DateTime.h"
#include "model/ElementLink.h"
#include "shipping/Package.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace keynotes {

// 'KNTP' (project): the case given to keynote titles and descriptions and the case exceptions.
class KeynotesPrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = 0x4B4E5450; // 'KNTP'
    enum CaseType : int { original, sentence, title, upper, lower };

    KeynotesPrefs();
    // The exception list is copied deeply.
    KeynotesPrefs(const KeynotesPrefs& other);

    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    Package* clone() const override { return new KeynotesPrefs(*this); }
    bool assign(const Package& other) override;
    std::uint32_t getCode() const override { return kCode; }
    std::uint64_t getCount() const override { return 4; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    // The defaults and a new empty exception list.
    void clear() override;
    const char* getName() const override { return "keynotesPrefs"; }

    const CaseExceptionList& getCaseExceptions() const { return *exceptions_; }
    CaseExceptionList& getCaseExceptions() { return *exceptions_; }
    // Takes ownership of list unless it is the list held.
    void setCaseExceptions(CaseExceptionList* list);

    // The text in the package's case, then with the exceptions applied when isCaseApplied is set.
    String getCasedText(const String& text) const;
    // Whether getCasedText gives every text as it is.
    bool leavesTextsAsTheyAre() const { return textCaseType == original && (!isCaseApplied || exceptions_->empty()); }

    bool observed = false;     // the keynote labels of the layouts were handed to the host's observer
    bool isCaseApplied = true; // apply the case exceptions
    CaseType textCaseType = original;

private:
    std::unique_ptr<CaseExceptionList> exceptions_;
};

// 'KDBP' (project): the keynotes placed most recently, most recent first. Nothing of it is shipped.
class DatabasePrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = 0x4B444250; // 'KDBP'

    DatabasePrefs();
    DatabasePrefs(const DatabasePrefs& other);

    kestrova::Shipping* findMember(const String&, const String&) override { return nullptr; }
    Package* clone() const override { return new DatabasePrefs(*this); }
    bool assign(const Package& other) override;
    std::uint32_t getCode() const override { return kCode; }
    bool isKeptOnReset() const override { return false; }
    bool hasContent() const override { return false; }
    std::uint64_t getCount() const override { return 1; }
    kestrova::Shipping* makeMember(std::uint64_t, bool) override { return nullptr; }
    void clear() override;
    const char* getName() const override { return "databasePrefs"; }

    // Moves a listed keynote (same Guid, whatever its flags) to the front, keeping its stored flags;
    // lists a new one, in place of the least recent when the list is full. Stamps it with now.
    void addRecentKeynote(const TaggedIndex& key);
    void addRecentKeynotes(const KeynoteList& keys);

    KeynoteList recentKeynotes;
    std::int64_t maxRecent = 30;
    std::map<Guid, kestrova::DateTime> lastUse;
};

// 'KNRP' (project): whether the keynote review lists only the changed keynotes.
class KeynoteReviewPrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = 0x4B4E5250; // 'KNRP'

    KeynoteReviewPrefs() { clear(); }
    KeynoteReviewPrefs(const KeynoteReviewPrefs& other)
        : Shipping(other), XMLShipping(other), Package(other), changesOnly(other.changesOnly) {}

    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    Package* clone() const override { return new KeynoteReviewPrefs(*this); }
    bool assign(const Package& other) override;
    std::uint32_t getCode() const override { return kCode; }
    std::uint64_t getCount() const override { return 1; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    void clear() override { changesOnly = true; }
    const char* getName() const override { return "keynoteReviewPrefs"; }

    bool changesOnly = true;
};

// A group item of the keynote tree view: its Guid and kind (the source of the keynotes it groups: 0
// the project's keynotes, 1 a specification's custom keynotes, 2 a linked file's). The greater kind
// orders first, then the Guid.
struct KeynoteGroupKey {
    Guid guid;
    std::int32_t kind = 0;
    bool operator<(const KeynoteGroupKey& other) const {
        if (kind != other.kind)
            return kind > other.kind;
        return guid < other.guid;
    }
    bool operator==(const KeynoteGroupKey& other) const { return kind == other.kind && guid == other.guid; }
};

// 'KTVP' (project): which groups of the keynote tree view are expanded. Nothing of it is shipped.
class KeynoteTreeViewPrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = 0x4B545650; // 'KTVP'

    KeynoteTreeViewPrefs() { clear(); }
    KeynoteTreeViewPrefs(const KeynoteTreeViewPrefs& other)
        : Shipping(other), XMLShipping(other), Package(other), expandedNodes(other.expandedNodes) {}

    kestrova::Shipping* findMember(const String&, const String&) override { return nullptr; }
    Package* clone() const override { return new KeynoteTreeViewPrefs(*this); }
    bool assign(const Package& other) override;
    std::uint32_t getCode() const override { return kCode; }
    bool isKeptOnReset() const override { return false; }
    bool hasContent() const override { return false; }
    std::uint64_t getCount() const override { return 0; }
    kestrova::Shipping* makeMember(std::uint64_t, bool) override { return nullptr; }
    // Only the root (null Guid, kind 0), expanded.
    void clear() override;
    const char* getName() const override { return "keynoteTreeViewPrefs"; }

    // False for a node never stored.
    bool isExpanded(const KeynoteGroupKey& node) const;
    bool hasNode(const KeynoteGroupKey& node) const { return expandedNodes.count(node) != 0; }
    void setExpanded(const KeynoteGroupKey& node, bool expanded) { expandedNodes[node] = expanded; }

    std::map<KeynoteGroupKey, bool> expandedNodes;
};

// 'KNPP' (user file): the state of the keynote palette.
class PalettePrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = 0x4B4E5050; // 'KNPP'

    PalettePrefs() { clear(); }
    PalettePrefs(const PalettePrefs& other);

    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    Package* clone() const override { return new PalettePrefs(*this); }
    bool assign(const Package& other) override;
    std::uint32_t getCode() const override { return kCode; }
    bool isKeptOnReset() const override { return false; }
    std::uint64_t getCount() const override { return 7; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    // The shipped members and the label style; the edited label stays.
    void clear() override;
    const char* getName() const override { return "keynotePalettePrefs"; }

    bool isEditCollapsed = true;
    bool isContentCollapsed = false;
    bool isLiveEdit = true;
    bool isShown = false;
    std::int16_t lastDepth = 533; // pixels
    KeynoteList labelContent;
    KeynoteList previousPlacement;
    // In memory only: the label style chosen in the palette and the label taken into live editing.
    Guid labelStyle;
    kestrova::ElementLink editedLabel;
};

// 'MSSP' (project): whether the Masterspec add-on answers. A run-time value, set after every load:
// the element is written empty and its content is skipped.
class MasterSpecPrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = 0x4D535350; // 'MSSP'

    MasterSpecPrefs() = default;
    MasterSpecPrefs(const MasterSpecPrefs& other)
        : Shipping(other), XMLShipping(other), Package(other), available(other.available) {}

    // "available" is recognised, but no member is made for it.
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    Package* clone() const override { return new MasterSpecPrefs(*this); }
    bool assign(const Package& other) override;
    std::uint32_t getCode() const override { return kCode; }
    bool hasContent() const override { return false; }
    std::uint64_t getCount() const override { return 1; }
    kestrova::Shipping* makeMember(std::uint64_t, bool) override { return nullptr; }
    void clear() override { available = false; }
    const char* getName() const override { return "masterSpecPrefs"; }

    bool available = false;
};

// 'MSUP' (user file): whether the Masterspec notice was shown to this user; written only once true.
class MasterSpecUserPrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = 0x4D535550; // 'MSUP'

    MasterSpecUserPrefs() = default;
    MasterSpecUserPrefs(const MasterSpecUserPrefs& other)
        : Shipping(other), XMLShipping(other), Package(other), noticeDisplayed(other.noticeDisplayed) {}

    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    Package* clone() const override { return new MasterSpecUserPrefs(*this); }
    bool assign(const Package& other) override;
    std::uint32_t getCode() const override { return kCode; }
    std::uint64_t getCount() const override { return 1; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    void clear() override { noticeDisplayed = false; }
    const char* getName() const override { return "masterSpecUserPrefs"; }

    bool noticeDisplayed = false;
};

// The open project's 'KNTP' package; null without one or when the package found is of another class.
KeynotesPrefs* findProjectKeynotesPrefs();
// The project's 'KTVP'; null when the project has none.
KeynoteTreeViewPrefs* findProjectTreeViewPrefs();

} // namespace keynotes

template <> struct kestrova::EnumNames<keynotes::KeynotesPrefs::CaseType> {
    static constexpr const char* names[] = {"original", "sentence", "title", "upper", "lower"};
};
