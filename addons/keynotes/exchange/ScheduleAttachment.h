#pragma once
// ScheduleAttachment: the settings a placed keynote schedule carries in its data block, so that it can
// be updated later without asking again: which keynotes it lists, whether it was fitted to its layout
// (and so continued on further layouts), its page margin and the layouts of its other pages. Element
// "scheduleAttachment", UTF-8 XML without declaration or line breaks; every member a child element,
// each written only when it differs from its default.
#include "data/KeynoteList.h"
#include "data/SchedulePrefs.h"
#include "exchange/Schedule.h"

#include "model/ElementLink.h"
#include "shipping/Shipping.h"

#include <vector>

namespace kestrova {
class Element;
class MemoryBlock;
} // namespace kestrova

namespace keynotes {

// One layout reference of an attachment. Element "linkedLayout": "type" (the link's kind) and
// "uniqueID" (the layout's Guid); the storey is not kept. A read takes only a layout (kind 5) with a
// Guid into the bound link, and fails otherwise.
class XMLDrawingLink : public kestrova::XMLAssembly {
public:
    explicit XMLDrawingLink(kestrova::DrawingLink& link)
        : link_(link), type_(static_cast<std::int16_t>(link.kind)), guid_(link.databaseGuid) {}

    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    std::uint64_t getCount() const override { return 2; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    void clear() override;
    bool validate() override;
    const char* getName() const override { return "linkedLayout"; }

private:
    kestrova::DrawingLink& link_;
    std::int16_t type_;
    Guid guid_;
};

class ScheduleAttachment : public kestrova::XMLAssembly {
public:
    explicit ScheduleAttachment(Schedule::Criteria criteria = Schedule::all, bool external = false)
        : criteria(criteria), external(external) {}
    ScheduleAttachment(const ScheduleAttachment& other)
        : Shipping(other), XMLShipping(other), XMLAssembly(other), customKeynotes(other.customKeynotes),
          criteria(other.criteria), linkedLayouts(other.linkedLayouts), pageMargin(other.pageMargin),
          external(other.external), isFirstPage(other.isFirstPage) {}
    ScheduleAttachment& operator=(const ScheduleAttachment&) = delete;

    // The attachment as the element's data block (written into the host by the caller's element write);
    // false, the old block kept, when it cannot be written.
    bool store(kestrova::Element& schedule);
    // From the element's data block; false without a block, for an empty one (the attachment then
    // cleared) and for text that does not read.
    bool read(kestrova::Element& schedule);
    bool writeBlock(kestrova::MemoryBlock& block);
    bool readBlock(kestrova::MemoryBlock& block);

    // "linkedLayout" appends an empty link and answers for it.
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    // criteria, external, customKeynotes, isFirstPage, pageMargin, then one per linked layout.
    std::uint64_t getCount() const override { return 5 + linkedLayouts.size(); }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    // Every member back to its default but the margin, which stays.
    void clear() override;
    const char* getName() const override { return "scheduleAttachment"; }

    KeynoteList customKeynotes{true};
    Schedule::Criteria criteria;
    // A first page's: the layouts of its continuations in page order; a continuation's: its first page's.
    std::vector<kestrova::DrawingLink> linkedLayouts;
    PageMargin pageMargin;
    bool external;
    bool isFirstPage = false;
};

} // namespace keynotes
