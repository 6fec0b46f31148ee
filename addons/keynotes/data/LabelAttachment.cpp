#include "data/LabelAttachment.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/MemoryBlock.h"
#include "data/KeynotesLabel.h"
#include "elements/Element.h"
#include "hostapi/Guid.h"
#include "libraryparts/ParameterMemo.h"
#include "libraryparts/TypedParameters.h"
#include "model/Drawing.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

using namespace kestrova;

namespace keynotes {

namespace {
const char kKeysTag[] = "keynoteList";
// The user-data flags of a label's stored keys.
constexpr std::int32_t kAttachmentFlags = 12;

// The block in the one form the writer gives it: no declaration, spaces, entities or other members;
// the list's "sorted" attribute only when unsorted; per key its Guid and the flags that are set. Such
// a text is read here directly, into keys as the XML reader would fill them, since a collection reads
// thousands of them; false, keys untouched, for any other text, which is then the reader's.
bool readWrittenForm(std::string_view text, KeynoteList& keys) {
    const auto take = [&text](std::string_view literal) {
        if (!text.starts_with(literal))
            return false;
        text.remove_prefix(literal.size());
        return true;
    };
    // A flag element's text, when it is the writer's "0" or "1".
    const auto flag = [&](std::string_view open, std::string_view close, bool& value) {
        if (!take(open))
            return true;
        if (text.empty() || (text.front() != '0' && text.front() != '1'))
            return false;
        value = text.front() == '1';
        text.remove_prefix(1);
        return take(close);
    };
    // The characters of a Guid's text forms: the reader hands them over as they stand.
    const auto isGuidCharacter = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == '-' || c == '{' ||
               c == '}';
    };
    if (!take("<labelAttachment><keynoteList"))
        return false;
    const bool sorted = !take(" sorted=\"0\"");
    if (!take(">"))
        return false;
    KeynoteList::Keys read;
    // Room for every key: each takes at least 72 bytes of the text.
    read.reserve(text.size() / 72 + 1);
    while (take("<index><uniqueID>")) {
        // The Guid's text runs to the closing tag; a valid Guid is made of Guid characters only.
        const std::string_view guidText = text.substr(0, std::min(text.find('<'), text.size()));
        const hostapi::Guid parsed = hostapi::guidFromText(guidText);
        if (guidText.empty() || (parsed.isNull() && !std::all_of(guidText.begin(), guidText.end(), isGuidCharacter)))
            return false;
        const Guid guid(parsed);
        text.remove_prefix(guidText.size());
        bool hidden = false, attribute = false;
        if (!take("</uniqueID>") || !flag("<isHidden>", "</isHidden>", hidden) ||
            !flag("<isAttribute>", "</isAttribute>", attribute) || !take("</index>"))
            return false;
        read.push_back(TaggedIndex(guid, hidden, attribute));
    }
    if (!take("</keynoteList></labelAttachment>") || !text.empty())
        return false;
    keys.swap(read);
    keys.setSorted(sorted);
    return true;
}
} // namespace

Shipping* LabelAttachment::findMember(const String& tag, const String&) {
    return tag == kKeysTag ? makeMember(0, false) : nullptr;
}

Shipping* LabelAttachment::makeMember(std::uint64_t index, bool attributePass) {
    if (index != 0 || attributePass)
        return nullptr;
    return new XMLArrayProxy(&keys_, kKeysTag);
}

bool LabelAttachment::writeBlock(MemoryBlock& block) {
    DataBufferOut out(&block);
    XMLWriter writer(&out);
    const bool written = writer.write(this, false, false, false, false);
    out.flush();
    return written;
}

bool LabelAttachment::readBlock(MemoryBlock& block) {
    if (block.isEmpty())
        return false;
    if (readWrittenForm(std::string_view(block.getData(), std::size_t(block.getSize())), keys_))
        return true;
    DataBufferIn in(block, 99);
    XMLReader reader(&in);
    return reader.read(this);
}

bool LabelAttachment::store(Element& label) {
    auto block = std::make_unique<MemoryBlock>();
    if (!writeBlock(*block))
        return false;
    label.setUserData(block.release());
    return true;
}

bool LabelAttachment::read(LabelAttachment& attachment, Element& label) {
    // The written form is read from the label's own block, without the copy getUserData makes.
    label.loadUserData();
    if (const MemoryBlock* held = label.heldUserData();
        held && !held->isEmpty() &&
        readWrittenForm(std::string_view(held->getData(), std::size_t(held->getSize())), attachment.keys_))
        return true;
    if (std::unique_ptr<MemoryBlock> block(label.getUserData()); block && attachment.readBlock(*block))
        return true;
    attachment.clear();
    const auto* parameters = dynamic_cast<const ParameterMemo*>(&label);
    if (!parameters || !appendNoteKeys(parameters->getParameters(), attachment.keys_))
        return false;
    Drawing* drawing = label.getDrawing();
    MemoryBlock block;
    if (!drawing || !attachment.writeBlock(block))
        return false;
    return drawing->setElementData(label.getLink(), &block, false, kAttachmentFlags, 1, 0);
}

bool LabelAttachment::writeToLabel(KeynotesLabel& label) const {
    KeynoteDatabase* database = findProjectKeynotes();
    if (!database)
        return false;
    LabelAttachment shown(*this);
    shown.removeHidden();
    const KeynoteList& keys = shown.getKeys();
    bool written = true;
    unsigned row = 0;
    const auto records = keys.getRecords(true, database);
    for (const auto& [position, record] : *records) {
        if (!record) {
            written = false;
            continue;
        }
        written = label.writeNote(keys[position], *record, row++) && written;
    }
    return label.setNoteCount(row) && written;
}

bool LabelAttachment::removeMissing() {
    keys_.removeMissing();
    return !keys_.empty();
}

bool LabelAttachment::removeHidden() {
    removeMissing();
    std::erase_if(keys_, [](const TaggedIndex& key) { return key.isHidden(); });
    return !keys_.empty();
}

bool appendNoteKeys(const ParameterList& parameters, KeynoteList& keys) {
    const auto* rows = dynamic_cast<const StringParameter*>(parameters.findParameter(String("noteGUID")));
    const KeynoteDatabase* database = findProjectKeynotes();
    if (!rows || !database)
        return false;
    auto* readable = const_cast<StringParameter*>(rows);
    bool appended = false;
    for (std::uint64_t row = 0; row < rows->getDim1(); ++row) {
        const Guid guid(readable->getText(row, 0));
        if (!guid.isValid() || !database->findRecord(TaggedIndex(guid), false))
            continue;
        bool held = false;
        for (const TaggedIndex& key : keys)
            held = held || key.getGuid() == guid;
        if (!held) {
            keys.push_back(TaggedIndex(guid));
            appended = true;
        }
    }
    return appended;
}

} // namespace keynotes
