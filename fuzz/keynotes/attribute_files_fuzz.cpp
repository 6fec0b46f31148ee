// The files of the manager's dialogs. The first byte chooses the kind: an attribute-keynote file is read
// into a collection of copies of a small 'KNDB' and 'ALDB' and, when the read succeeds, merged into the
// working copies; a text-case file is read into a case exception list whose exceptions are then
// collected by add. No crash; a failed read leaves the working copies as they were; after a merge,
// following parent keys from any keynote ends at a null key or a missing parent without meeting a key
// twice; the collected exceptions hold no empty text and no exception twice.
#include "data/AttributeNotes.h"
#include "data/CaseException.h"
#include "data/KeynoteDatabase.h"
#include "interface/AttributeManagerPanel.h"
#include "tests/BareHost.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "shipping/Package.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace {

using namespace kestrova;
using namespace keynotes;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

TaggedIndex keyOf(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "%08X-0000-0000-0000-000000000000", static_cast<unsigned>(n));
    return TaggedIndex(Guid(String(text)));
}

void put(KeynoteDatabase& database, int n, const char* name, int parent) {
    auto keynote = std::make_shared<Keynote>();
    keynote->setName(String(name));
    if (parent != 0)
        keynote->setParent(keyOf(parent));
    database.getRecords().put(keyOf(n), keynote);
}

std::string xmlOf(XMLShipping* root) {
    String text;
    {
        DataBufferOut out(&text);
        XMLWriter(&out).write(root, false, false, false, false);
    }
    return std::string(text.getText(), std::size_t(text.getByteLength()));
}

bool readXml(const std::uint8_t* data, std::size_t size, XMLShipping* target) {
    DataBufferIn in(reinterpret_cast<const char*>(data), static_cast<int>(size), 99);
    return XMLReader(&in).read(target);
}

void attributeFile(const std::uint8_t* data, std::size_t size) {
    KeynoteDatabase keynotes;
    put(keynotes, 1, "1", 0);
    put(keynotes, 2, "1.1", 1);
    put(keynotes, 3, "2", 0);
    AttributeNotesDatabase notes;
    const Guid record = notes.insertRecord(Guid(), String("Brick Cut"), Guid());
    notes.findRecord(record, false)->setLink(AttributeLink(9, 4));
    notes.findRecord(record, false)->getKeynotes().push_back(keyOf(2));
    const std::string keynotesBefore = xmlOf(&keynotes), notesBefore = xmlOf(&notes);

    UserDatabaseCollection collection;
    keynotes.exportRecords(collection, true, {});
    notes.exportRecords(collection, true, {});
    if (!readXml(data, size, &collection)) {
        check(xmlOf(&keynotes) == keynotesBefore && xmlOf(&notes) == notesBefore, "a failed read changed a copy");
        return;
    }
    if (!AttributeManagerPanel::mergeAttributeKeynotes(collection, keynotes, notes))
        check(xmlOf(&keynotes) == keynotesBefore && xmlOf(&notes) == notesBefore, "a refused merge changed a copy");
    for (const auto& [key, keynote] : keynotes.getRecords()) {
        std::set<Guid> seen{key.getGuid()};
        for (auto at = keynote; at && at->getParent().isValid();) {
            check(seen.insert(at->getParent().getGuid()).second, "a parent chain meets a key twice");
            at = keynotes.findRecord(at->getParent(), false);
        }
    }
}

void textCaseFile(const std::uint8_t* data, std::size_t size) {
    CaseExceptionList read;
    if (!readXml(data, size, &read))
        return;
    CaseExceptionList collected;
    for (const CaseException* exception : read)
        collected.add(*exception);
    std::set<std::pair<std::string, int>> held;
    for (const CaseException* exception : collected) {
        const String& text = exception->getText();
        check(!text.isEmpty(), "an empty expression was collected");
        check(held.emplace(std::string(text.getText(), std::size_t(text.getByteLength())), exception->getPosition())
                  .second,
              "an exception was collected twice");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keynotestest::startBareHost();
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        attributeFile(data + 1, size - 1);
    else
        textCaseFile(data + 1, size - 1);
    return 0;
}
