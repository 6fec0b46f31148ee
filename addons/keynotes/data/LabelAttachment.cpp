#include "data/LabelAttachment.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/Element.h"
#include "libraryparts/ParameterMemo.h"
#include "model/Drawing.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <memory>

using namespace kestrova;

namespace keynotes {

namespace {
const char kKeysTag[] = "keynoteList";
// The user-data flags of a label's stored keys.
constexpr std::int32_t kAttachmentFlags = 12;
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
    if (std::unique_ptr<MemoryBlock> block(label.getUserData()); block && attachment.readBlock(*block))
        return true;
    attachment.clear();
    if (auto* parameters = dynamic_cast<ParameterMemo*>(&label))
        attachment.keys_ = collectNoteKeys(parameters->getParameters());
    if (attachment.keys_.empty())
        return false;
    Drawing* drawing = label.getDrawing();
    MemoryBlock block;
    if (!drawing || !attachment.writeBlock(block))
        return false;
    return drawing->setElementData(label.getLink(), &block, false, kAttachmentFlags, 1, 0);
}

KeynoteList collectNoteKeys(const ParameterList& parameters) {
    KeynoteList keys;
    const Parameter* rows = parameters.findParameter(String("noteGUID"));
    const KeynoteDatabase* database = findProjectKeynotes();
    if (!rows || !database)
        return keys;
    auto* readable = const_cast<Parameter*>(rows);
    for (std::uint64_t row = 0; row < rows->getDim1(); ++row) {
        for (std::uint64_t column = 0; column < rows->getDim2(); ++column) {
            const Guid guid(readable->getText(row, column));
            if (!guid.isValid() || !database->findRecord(TaggedIndex(guid), false))
                continue;
            bool held = false;
            for (const TaggedIndex& key : keys)
                held = held || key.getGuid() == guid;
            if (!held)
                keys.push_back(TaggedIndex(guid));
        }
    }
    return keys;
}

} // namespace keynotes
