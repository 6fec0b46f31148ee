#pragma once
// What the keynote tree targets share: the add-on loaded once into a stand-in host, the dialogs they
// open defined afresh for every input, and the input's description of two keynote databases (parents by
// index, missing ones and cycles included, sources, specification keys, cut flags, names and titles)
// and a search text. keynote_trees_fuzz then plays the search and a list of drops on a keynote tree
// page; keynote_review_fuzz puts the two databases through the changes review. Both read the same
// layout, so that one input means the same databases to either.
#include "ZevoreroRedez.h"
#include "data/ExternalFile.h"
#include "data/KeynoteDatabase.h"
#include "exchange/KeynoteChangesDialog.h"

#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "shipping/PackageSupport.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"
#include "standin/TestAddon.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace keynotetreesfuzz {

using namespace kestrova;
using namespace keynotes;
using Kind = standin::DialogAction::Kind;

constexpr std::int16_t kDialog = 1950, kPage = 1951;

inline void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

inline hostapi::Result installHost(hostapi::ServiceTable* table) {
    setHostServices(table);
    return 0;
}

inline standin::DialogManager& dialogs() {
    return standin::elementAreas().dialogs;
}

inline hostapi::DialogItem itemOf(std::int16_t id, std::int32_t kind, std::int32_t top, std::int32_t bottom) {
    hostapi::DialogItem item;
    item.id = id;
    item.kind = kind;
    item.rect = {0, top, 300, bottom};
    return item;
}

// The host with the add-on loaded, for the whole run; name tells the target's folders apart.
struct Running {
    standin::Host host;
    standin::ResourceBuilder resources;
    std::string project;

    explicit Running(const std::string& name) : project("/tmp/kestrova-" + name + ".pln") {
        resources.strings(32700, standin::frameworkTexts())
            .strings(32527, {"Kestrova Vurovuza", "Keynotes.", "An internal error."})
            .moduleId(32500, 1262834515, 1447449677);
        standin::environmentAreas().system.setFolderRoot(
            (std::filesystem::temp_directory_path() / ("kestrova-" + name + "-" + std::to_string(::getpid())))
                .string());
        standin::loadBareAddon(host, "keynotes", resources.module(), &installHost);
        host.log().setEnabled(false);
        registerFrameworkFactories();
        auto* vurovuza = new ZevoreroRedez;
        Host::instance().addon = vurovuza;
        vurovuza->initialise();
        vurovuza->registerInterface();
        vurovuza->initialize();
    }
};

// The dialogs of the run, defined afresh with every input (the manager's records are dropped too).
inline void defineDialogs() {
    dialogs().reset();
    namespace k = hostapi::dgitem;
    dialogs().defineDialog(
        kDialog, {itemOf(1, k::Button, 400, 420), itemOf(2, k::Button, 430, 450), itemOf(3, k::TabControl, 0, 390)});
    dialogs().defineDialog(kPage,
                           {itemOf(1, k::TreeView, 30, 380), itemOf(2, k::EditText, 0, 20), itemOf(3, k::Icon, 0, 20)});
    std::vector<hostapi::DialogItem> review;
    for (std::int16_t id = 1; id <= 9; ++id)
        review.push_back(itemOf(id,
                                id >= 8              ? k::TabControl
                                : id == 4            ? k::CheckBox
                                : id == 3 || id == 5 ? k::StaticText
                                                     : k::Button,
                                id * 30, id * 30 + 20));
    dialogs().defineDialog(KeynoteChangesDialog::DialogId, review);
    std::vector<hostapi::DialogItem> page{itemOf(1, k::TreeView, 0, 190)};
    for (std::int16_t id = 2; id <= 8; ++id)
        page.push_back(itemOf(id, k::StaticText, 190 + id * 20, 205 + id * 20));
    dialogs().defineDialog(ChangesPanel::PageId, page);
}

// The input, read byte by byte; zeros past its end.
struct Input {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    std::uint8_t next() { return at < size ? data[at++] : 0; }
};

inline Guid keyGuid(std::uint8_t n) {
    hostapi::Guid g;
    g.high = 0x4B45590000000000ull + n;
    g.low = 0x1000 + n;
    return Guid(g);
}

// Up to 16 keynotes under the keys 1 to n: each names its parent by index (0 none, beyond n a missing
// one), a source, its specification (by index), cut, a name from a few and a title. Parent chains,
// cycles and missing parents need a few keys; every keynote more makes each fill and check longer.
constexpr std::uint8_t MaxKeynotes = 16;

inline void readDatabase(Input& in, KeynoteDatabase& database, const Guid& linkedFile) {
    const std::uint8_t count = std::uint8_t(in.next() % (MaxKeynotes + 1));
    static const char* const names[] = {"1", "1.2", "2", "A", "", "1.2.3", "S-100", "0"};
    for (std::uint8_t n = 1; n <= count; ++n) {
        const std::uint8_t parent = in.next(), flags = in.next(), text = in.next();
        auto keynote = std::make_shared<Keynote>();
        keynote->setName(String(names[text % 8]));
        keynote->setTitle(String((text & 8) ? "Walls" : (text & 16) ? "walls" : ""));
        keynote->setDescription(String((text & 32) ? "Brick" : ""));
        const auto source = DatabaseSource(flags % 3);
        keynote->setSource(source);
        if (parent % 32 != 0)
            keynote->setParent(TaggedIndex(keyGuid(std::uint8_t(parent % 32))));
        if (source == DatabaseSource::externalFile)
            keynote->setSpecificationId(TaggedIndex(linkedFile));
        else if (flags & 4)
            keynote->setSpecificationId(TaggedIndex(keyGuid(std::uint8_t(1 + (flags >> 4) % (count ? count : 1)))));
        keynote->setMasterspecCustom(flags & 8);
        keynote->setCut(text & 64);
        database.getRecords().put(TaggedIndex(keyGuid(n)), keynote);
    }
}

// One input's start: the dialogs defined, the project opened with its keynote database read from the
// input and one linked file, the incoming database and the search text read after it.
struct Described {
    KeynoteDatabase* project = nullptr;
    ExternalFileDatabase* files = nullptr;
    KeynoteDatabase incoming;
    std::string search;
};

inline void describe(Running& running, Input& in, Described& out) {
    defineDialogs();
    running.host.openProject(running.project);
    out.project = findProjectKeynotes();
    out.files = dynamic_cast<ExternalFileDatabase*>(findProjectPackage(ExternalFileDatabase::kPackageCode));
    check(out.project && out.files, "the project's packages are missing");
    out.project->clear();
    out.files->clear();
    const Guid linkedFile = keyGuid(200);
    auto file = std::make_shared<ExternalFile>();
    file->setName(String("/data/Notes.csv"));
    out.files->getRecords().put(linkedFile, file);
    readDatabase(in, *out.project, linkedFile);
    readDatabase(in, out.incoming, linkedFile);
    for (std::uint8_t n = in.next() % 4; n > 0; --n)
        out.search += "1.wWaAlb"[in.next() % 8];
}

} // namespace keynotetreesfuzz
