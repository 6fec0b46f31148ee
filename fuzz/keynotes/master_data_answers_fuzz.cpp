// Arbitrary bytes as the Masterspec add-on's answers (a size block, a data block, a synchronise block and
// a result code), played by the stand-in's Masterspec peer to the whole Vurovuza add-on: the load and the
// build into an empty keynote database, the replacement of a specification already there, and the send
// of a custom keynote. No crash, no hang, no read past a block, no answer above the cap taken; after a
// build or replacement that succeeds, following parent keys from any keynote ends at a null key or a
// missing parent without meeting a key twice; every host block is freed after each input.
#include "ZevoreroRedez.h"
#include "exchange/MasterDataHandler.h"

#include "MasterDataPeer.h"
#include "ModuleDataFuzz.h"
#include "standin/Memory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace {

using keynotes::KeynoteDatabase;
using keynotes::MasterSpecHandler;
using keynotes::TaggedIndex;

const char* const kSpecification = "5A000000-0000-4000-8000-000000000001";

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

standin::ResourceBuilder texts() {
    standin::ResourceBuilder resources;
    resources.strings(32700, standin::frameworkTexts())
        .strings(32527, {"Kestrova Vurovuza", "Keynotes.", "An internal error."})
        .moduleId(32500, 1262834515, 1447449677)
        .moduleId(32501, 1262834515, 1297305667);
    return resources;
}

void checkParentChains(const KeynoteDatabase& database) {
    for (const auto& [key, record] : database.getRecords()) {
        std::set<kestrova::Guid> met{key.getGuid()};
        for (std::shared_ptr<keynotes::Keynote> at = record; at && at->getParent().isValid();) {
            if (!met.insert(at->getParent().getGuid()).second)
                fail("a parent chain meets a key twice");
            at = database.findRecord(at->getParent(), false);
        }
    }
}

struct Run {
    fuzzhost::ModuleDataRun<keynotes::ZevoreroRedez> run{
        "keynotes", "masterspec-answers-fuzz",
        kestrova::EventType(keynotes::kCategory, keynotes::kind::RequestMigration), texts()};
    MasterSpecHandler* handler = nullptr;
    std::unique_ptr<KeynoteDatabase> holding; // one specification, built from the peer's own data

    Run() {
        standin::LoadedAddon& peer =
            run.host.loadInProcess(&masterspecpeer::getExported, &masterspecpeer::setImported, "masterspec");
        run.host.startUp(peer);
        run.host.openProject(run.projectPath);
        for (kestrova::Subscriber* tool :
             dynamic_cast<keynotes::ZevoreroRedez*>(kestrova::Host::instance().addon)->getTools())
            if (auto* found = dynamic_cast<MasterSpecHandler*>(tool))
                handler = found;
        if (!handler)
            fail("no Masterspec handler");
        const auto list = handler->loadSpecifications(kestrova::Guid(kestrova::String(kSpecification)));
        holding = std::make_unique<KeynoteDatabase>();
        if (!list || !handler->addSpecification(*holding, *list, nullptr))
            fail("the peer's own specification does not build");
    }
};

// Takes the first length bytes of the input (its first byte or two give length) as one answer.
std::string take(const std::uint8_t*& data, std::size_t& size, std::size_t lengthBytes) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < lengthBytes && size > 0; ++i, ++data, --size)
        length = length << 8 | *data;
    length = std::min(length, size);
    std::string out(reinterpret_cast<const char*>(data), length);
    data += length;
    size -= length;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Run* run = new Run;
    const int blocks = run->run.host.memory().liveBlocks();
    masterspecpeer::RawAnswers answers;
    answers.result = size > 0 && (*data & 1) ? hostapi::Result(0x81060001) : 0;
    if (size > 0) {
        ++data;
        --size;
    }
    answers.size = take(data, size, 1);
    answers.synchronise = take(data, size, 1);
    answers.data.assign(reinterpret_cast<const char*>(data), size);
    masterspecpeer::setRawAnswers(answers);
    {
        const auto list = run->handler->loadSpecifications(kestrova::Guid(kestrova::String(kSpecification)));
        if (list) {
            KeynoteDatabase built;
            if (run->handler->addSpecification(built, *list, nullptr)) {
                checkParentChains(built);
                std::unique_ptr<KeynoteDatabase> target(run->holding->copyFiltered(nullptr));
                const TaggedIndex oldKey{kestrova::Guid(kestrova::String(kSpecification))};
                if (run->handler->replaceSpecification(*target, built, oldKey,
                                                       TaggedIndex(list->specifications.front().specGuid)))
                    checkParentChains(*target);
            }
        }
        masterspec::KeynoteList customs(true);
        masterspec::Keynote custom(true);
        custom.keynoteGuid = kestrova::Guid(kestrova::String("5A000000-0000-4000-8000-0000000000C2"));
        custom.keynoteId = kestrova::String("C2");
        customs.items.push_back(custom);
        run->handler->synchroniseKeynotes(customs);
    }
    for (const masterspecpeer::Call& call : masterspecpeer::calls())
        if (call.blockSize > MasterSpecHandler::kMaxAnswerSize)
            fail("a block above the cap was given to the Masterspec add-on");
    masterspecpeer::reset();
    if (run->run.host.memory().liveBlocks() != blocks)
        fail("a host block of the exchange was not freed");
    return 0;
}
