/*
 * Turns a schedule's settings into XML in an element's data block and back. store and read move
 * the block to and from the element, while writeBlock and readBlock run the XML writer and reader
 * over it. Members are found by tag through findMember, which passes on to makeMember by index, so
 * the tag tables, the switch cases and getCount have to agree. Each linked layout goes through an
 * XMLDrawingLink, which holds copies and changes the bound link only on validation.
 */
#include "exchange/ScheduleAttachment.h"

#include "data/PrefsMembers.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/Element.h"
#include "hostapi/Databases.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <memory>

using namespace kestrova;

namespace keynotes {

using prefs::memberIndex;
using prefs::proxy;

namespace {
const char* const kLinkTags[] = {"type", "uniqueID"};
// A tag's position is its case in makeMember. linkedLayout stands apart because it may repeat, and
// takes the indices from 5 on; a further tag here would move that 5 in getCount, findMember and
// makeMember.
const char* const kAttachmentTags[] = {"criteria", "external", "customKeynotes", "isFirstPage", "pageMargin"};
const char kLinkedLayoutTag[] = "linkedLayout";
} // namespace

// XMLDrawingLink

Shipping* XMLDrawingLink::findMember(const String& tag, const String&) {
    const int index = memberIndex(tag, kLinkTags);
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

Shipping* XMLDrawingLink::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        return proxy(&type_, kLinkTags[0]);
    case 1:
        return proxy(&guid_, kLinkTags[1]);
    default:
        return nullptr;
    }
}

void XMLDrawingLink::clear() {
    type_ = 0;
    guid_ = Guid();
}

// Only here do the values read reach the bound link; a wrong kind or a null Guid leaves it
// untouched.
bool XMLDrawingLink::validate() {
    if (type_ != hostapi::dbkind::Layout || guid_.isNull())
        return false;
    link_.kind = type_;
    link_.databaseGuid = guid_;
    return true;
}

// ScheduleAttachment

Shipping* ScheduleAttachment::findMember(const String& tag, const String&) {
    if (tag == kLinkedLayoutTag) {
        linkedLayouts.emplace_back();
        // The first link appended gets index 5 and the third index 7, which makeMember turns back
        // into positions 0 and 2.
        return makeMember(5 + linkedLayouts.size() - 1, false);
    }
    const int index = memberIndex(tag, kAttachmentTags);
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

Shipping* ScheduleAttachment::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        return proxy(&criteria, kAttachmentTags[0], criteria != Schedule::all);
    case 1:
        return proxy(&external, kAttachmentTags[1], external);
    case 2: {
        auto* member = new XMLArrayProxy(&customKeynotes, kAttachmentTags[2]);
        member->setEnabled(!customKeynotes.empty());
        return member;
    }
    case 3:
        return proxy(&isFirstPage, kAttachmentTags[3], isFirstPage);
    case 4: {
        auto* member = new XMLAssemblyProxy(&pageMargin, kAttachmentTags[4]);
        member->setEnabled(!pageMargin.isZero());
        return member;
    }
    default:
        // Indices 0 to 4 are taken by the cases above, so the unsigned subtraction cannot wrap.
        if (index - 5 < linkedLayouts.size())
            return new XMLDrawingLink(linkedLayouts[std::size_t(index - 5)]);
        return nullptr;
    }
}

void ScheduleAttachment::clear() {
    customKeynotes.clear();
    criteria = Schedule::all;
    external = false;
    isFirstPage = false;
    linkedLayouts.clear();
}

bool ScheduleAttachment::writeBlock(MemoryBlock& block) {
    DataBufferOut out(&block);
    XMLWriter writer(&out);
    const bool written = writer.write(this, false, false, false, true);
    out.flush();
    return written;
}

bool ScheduleAttachment::readBlock(MemoryBlock& block) {
    if (block.isEmpty())
        return false;
    DataBufferIn in(block, 99);
    XMLReader reader(&in);
    return reader.read(this);
}

bool ScheduleAttachment::store(Element& schedule) {
    auto block = std::make_unique<MemoryBlock>();
    if (!writeBlock(*block))
        return false;
    // Reached only after a successful write into a fresh block; release then gives that block up
    // to the element.
    schedule.setUserData(block.release());
    return true;
}

bool ScheduleAttachment::read(Element& schedule) {
    std::unique_ptr<MemoryBlock> block(schedule.getUserData());
    if (!block)
        return false;
    // An empty block resets the settings, whereas a missing one leaves them as they are.
    if (block->isEmpty()) {
        clear();
        return false;
    }
    return readBlock(*block);
}

} // namespace keynotes
