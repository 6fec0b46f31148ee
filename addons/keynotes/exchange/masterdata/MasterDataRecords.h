#pragma once
// The records in which Masterspec specification data crosses between the Masterspec add-on and this
// add-on: a list of specifications ("SpecData"), each with its work sections, their clauses and the
// clauses' keynotes, plus the custom keynotes made here ("Keynotes_Custom"). They live in memory only
// and are read from and written to XML; owned child lists are copied deeply and freed with their owner.
#include "Src/Environment/DateTime.h"
#include "Src/Environment/Event.h"
#include "Src/Environment/Guid.h"
#include "Src/Environment/String.h"
#include "shipping/Shipping.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace masterspec {

using kestrova::DateTime;
using kestrova::Guid;
using kestrova::String;

// An optional owned child whose copies are deep.
template <class T> class Owned {
public:
    Owned() = default;
    Owned(const Owned& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    Owned(Owned&&) noexcept = default;
    Owned& operator=(const Owned& other) {
        if (this != &other)
            value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }
    Owned& operator=(Owned&&) noexcept = default;

    T* get() const { return value_.get(); }
    T* operator->() const { return value_.get(); }
    explicit operator bool() const { return value_ != nullptr; }
    // Frees any earlier value and starts a new default one.
    T& renew(T value = T()) {
        value_ = std::make_unique<T>(std::move(value));
        return *value_;
    }
    void reset() { value_.reset(); }

private:
    std::unique_ptr<T> value_;
};

// A list element over records held by value: one item element per record, in list order.
template <class T> class RecordArray : public kestrova::XMLArray {
public:
    std::uint64_t getCount() const override { return items.size(); }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    void clear() override { items.clear(); }

    std::vector<T> items;

protected:
    // The proxy of a record appended for reading.
    kestrova::Shipping* append(T record);
};

// One keynote (11 members). The custom flag, fixed at construction and never written, selects the
// element name ("Keynote_Custom" or "Keynote") and the member names ("..._Custom" or the standard ones).
class Keynote : public kestrova::XMLAssembly {
public:
    explicit Keynote(bool custom = false) : custom_(custom) {}

    bool hasCustomFlag() const { return custom_; }
    // Custom for this add-on: the custom flag set or "IsMasterspecGenerated" false.
    bool isCustom() const { return custom_ || !isMasterspecGenerated; }

    const char* getName() const override { return custom_ ? "Keynote_Custom" : "Keynote"; }
    std::uint64_t getCount() const override { return 11; }
    // The Guid members (4, 8, 9, 10) are written only when not null, "IsMasterspecGenerated" only for a
    // standard keynote.
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    // Matched against the custom names while the keynote counts as custom (as read so far).
    kestrova::Shipping* findMember(const String& name, const String& prefix) override;
    // The defaults; the custom flag stays.
    void clear() override;

    Guid keynoteGuid;
    String keynoteId;
    String keynoteText;
    DateTime dateLastUpdated;
    Guid updatedBy;
    bool isDeleted = false;
    bool isActive = true;
    bool isMasterspecGenerated = true;
    Guid specId;
    Guid worksectionId;
    Guid clauseId;

private:
    // The member's proxy under the custom or the standard names.
    kestrova::Shipping* member(std::uint64_t index, bool customNames);
    bool custom_;
};

// Keynotes: "Keynotes_Custom" with the custom flag, else "Vurovuza". Both forms read "Keynote" as a
// standard and "Keynote_Custom" as a custom keynote.
class KeynoteList : public RecordArray<Keynote> {
public:
    explicit KeynoteList(bool custom = false) : custom_(custom) {}

    bool isCustom() const { return custom_; }
    const char* getName() const override { return custom_ ? "Keynotes_Custom" : "Vurovuza"; }
    kestrova::Shipping* makeItem(const String& name, const String& prefix) override;

private:
    bool custom_;
};

// A clause (element "Clause", 4 members) with its standard keynote list "Vurovuza".
class Clause : public kestrova::XMLAssembly {
public:
    const char* getName() const override { return "Clause"; }
    std::uint64_t getCount() const override { return 4; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& name, const String& prefix) override;
    void clear() override;

    Guid clauseGuid;
    std::int32_t clauseNumber = 0;
    String clauseTitle;
    Owned<KeynoteList> keynotes;
};

class ClauseList : public RecordArray<Clause> {
public:
    const char* getName() const override { return "Clauses"; }
    kestrova::Shipping* makeItem(const String& name, const String& prefix) override;
};

// A work section (element "WorkSection", 5 members).
class Worksection : public kestrova::XMLAssembly {
public:
    const char* getName() const override { return "WorkSection"; }
    std::uint64_t getCount() const override { return 5; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& name, const String& prefix) override;
    void clear() override;

    // The keynote name: the CBI number in decimal, directly followed by the suffix ("4213A").
    String keynoteName() const;

    Guid worksectionGuid;
    std::int32_t cbiNumber = 0;
    String suffix;
    String title;
    Owned<ClauseList> clauses;
};

class WorksectionList : public RecordArray<Worksection> {
public:
    const char* getName() const override { return "WorkSections"; }
    kestrova::Shipping* makeItem(const String& name, const String& prefix) override;
};

// A specification (element "Specification", 9 members).
class Specification : public kestrova::XMLAssembly {
public:
    const char* getName() const override { return "Specification"; }
    std::uint64_t getCount() const override { return 9; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& name, const String& prefix) override;
    void clear() override;

    // "Editing" 0, "Complete" 1, anything else (empty included) 2.
    int getStatus() const;
    // The keynote name: ProjectName + " - " + SpecificationName.
    String keynoteName() const;

    Guid specGuid;
    String projectName;
    String projectRef;
    String specificationName;
    String specStatus;
    DateTime dateCreated;
    DateTime dateUpdated;
    std::int32_t subSpecVersionId = 0;
    Owned<WorksectionList> worksections;
};

// The Masterspec add-on's answer (element "SpecData"): the notice texts (written only when not empty),
// the custom keynotes filed at specification level (written only when present), then the specifications.
class SpecificationList : public kestrova::XMLAssembly {
public:
    const char* getName() const override { return "SpecData"; }
    std::uint64_t getCount() const override { return specifications.size() + 4; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& name, const String& prefix) override;
    void clear() override;
    // Marks the list as read: a document whose top element is not "SpecData" leaves it unmarked.
    bool validate() override {
        read_ = true;
        return true;
    }
    bool wasRead() const { return read_; }

    String noticeTitle;
    String noticeMessage;
    String noticeLink;
    Owned<KeynoteList> customKeynotes;
    std::vector<Specification> specifications;

private:
    bool read_ = false;
};

// Whether a notice link may be opened with the system's "open" action: an address starting with
// "http://" or "https://" (any letter case), followed by a host, with no blank or control character.
// Another add-on supplies the text, so a file address, a program or a path is never launched.
bool isWebLink(std::string_view link);

// The reply of a specification load; clones share the list.
class SpecificationMessage : public kestrova::Message {
public:
    explicit SpecificationMessage(std::shared_ptr<SpecificationList> list) : list_(std::move(list)) {}
    SpecificationMessage* clone() const override { return new SpecificationMessage(*this); }
    const std::shared_ptr<SpecificationList>& getList() const { return list_; }

private:
    std::shared_ptr<SpecificationList> list_;
};

// Keeps the list of a SpecificationMessage; other messages are ignored.
class SpecificationReceiver : public kestrova::Receiver {
public:
    void receive(boost::shared_ptr<kestrova::Message> message) override;
    // Empty when no list came.
    const std::shared_ptr<SpecificationList>& getList() const { return list_; }

private:
    std::shared_ptr<SpecificationList> list_;
};

} // namespace masterspec
