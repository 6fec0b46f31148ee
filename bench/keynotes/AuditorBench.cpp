// The audit of placed keynote labels, in the stand-in host with its call log off. One project per size N
// (5,000 and 10,000 keynote labels) spread over 20 views: the plan, whose labels lie on its four storeys
// in turn, and 19 sections in the project map. 'KNDB' holds 2,000 keynotes (every 50th cut) with the text
// case upper and 20 case exceptions; 'ALDB' holds 500 records. Each label carries three keys and shows
// them in its note rows in the project's case, but every 10th label's first row has a stale title and
// every 97th label's last key names no keynote. The labels describe no element (the walk of an element's
// attribute keynotes is measured by bench_element_keynotes).
// - Audit/<side>/<N>: ours AuditorPalette::refresh with the scope "Entire Project": scanDrawings over the
//   floor plan and the project map, then AuditTree::fill into the open palette's tree view. The peer walks
//   the same drawings through the same framework calls (the label iteration of each drawing, the label's
//   attachment and its note rows read) and counts each shown key's labels in a std::map by Guid, with no
//   classification, no order of full names and no tree.
// Checked: the same keys with the same number of labels each.
#include "BenchEntry.h"
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include "data/AttributeNotes.h"
#include "data/CaseException.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynotePrefs.h"
#include "data/KeynotesLabel.h"
#include "data/LabelAttachment.h"
#include "exchange/AuditorPalette.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/tests/TestProductEntry.h"
#include "elements/AnnotationCreators.h"
#include "elements/DrawingIterator.h"
#include "elements/Element.h"
#include "model/Navigator.h"
#include "model/NavigatorView.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/AttributeTable.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/NavigatorTree.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kestrova;
using namespace keynotes;

constexpr int kViews = 20, kStoreys = 4, kKeynotes = 2000, kNoteRecords = 500, kKeysPerLabel = 3;
constexpr hostapi::Guid kProjectRoot{0x7001, 0};

class BenchAddon : public Addon {
public:
    BenchAddon() { product_.name = String("Auditor bench"); }
    const Product& getProduct() const override { return product_; }
    String getVersionText() const override { return String("1.00"); }
    String getBuildText() const override { return String("1"); }
    void initialiseProduct() {
        KeynoteDatabase keynotes;
        registerPackage(keynotes, 0);
        AttributeNotesDatabase notes;
        registerPackage(notes, 0);
        KeynotesPrefs text;
        registerPackage(text, 0);
        registerAnnotationCreators();
        Element::registerCreator(Label::TypeCode, &KeynotesLabel::create, true);
    }

private:
    Product product_;
};

using keynotesbench::guidOf;
using keynotesbench::keynoteKey;

std::string bytes(const String& s) {
    return std::string(s.getText(), static_cast<std::size_t>(s.getByteLength()));
}

standin::PartParameter textRows(const char* name, std::int32_t columns, const std::vector<std::string>& cells) {
    standin::PartParameter p;
    p.name = name;
    p.typeID = hostapi::paramtypeid::Text;
    p.array = true;
    p.columns = columns;
    p.rows = std::int32_t(cells.size()) / columns;
    p.texts = cells;
    return p;
}

using Counts = std::map<Guid, std::size_t>;

// The project of one size, made once per size (the host of the other size is gone first).
struct Project {
    explicit Project(int labels) : size(labels) {
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&keynotesbench::getExported<BenchAddon, &keynotesbench::nothingMore, &keynotesbench::freeWithFactories>, &testentry::setImported, "bench");
        host.startUp(addon);
        Host::instance().resourceModule = &addonResourceModule();
        host.openProject("/tmp/kestrova-auditor-bench.pln");
        host.model().project.notes.projectName = "Audit Bench";

        standin::LibraryParts& library = host.library();
        standin::StoredPart part;
        part.type = hostapi::libtype::Label;
        while (library.count() < KeynotesLabel::BuiltInPart - 1) {
            part.documentName = "Part " + std::to_string(library.count() + 1);
            library.addPart(part);
        }
        part.documentName = "Kestrova Keynote Labels";
        part.ownId = "{4B5D0C21-7A10-4E55-9C1B-0A7E6C130130}-{8F2E4D11-3B6A-4C70-A1D2-6E9F70130130}";
        library.addPart(part);
        part.documentName = "Kestrova Keynote Label";
        part.parentId = part.ownId;
        part.ownId = "{4B5D0C21-7A10-4E55-9C1B-0A7E6C130131}-{8F2E4D11-3B6A-4C70-A1D2-6E9F70130131}";
        const std::int32_t labelPart = library.addPart(part);

        KeynotesPrefs& prefs = *findProjectKeynotesPrefs();
        prefs.textCaseType = KeynotesPrefs::upper;
        prefs.isCaseApplied = true;
        auto* exceptions = new CaseExceptionList;
        for (int i = 0; i < 20; ++i)
            exceptions->add(
                CaseException(String(("mm" + std::to_string(i)).c_str()), static_cast<CaseException::Position>(i % 7)));
        prefs.setCaseExceptions(exceptions);
        KeynoteDatabase& keynotes = *findProjectKeynotes();
        for (int n = 0; n < kKeynotes; ++n) {
            auto keynote = std::make_shared<Keynote>();
            keynote->setName(String(("K" + std::to_string(n)).c_str()));
            keynote->setTitle(String(("Title " + std::to_string(n) + " in mm" + std::to_string(n % 20)).c_str()));
            keynote->setDescription(String(("Described " + std::to_string(n)).c_str()));
            keynote->setCut(n % 50 == 0);
            keynotes.getRecords().put(keynoteKey(n), keynote);
        }
        AttributeNotesDatabase& notes = *findProjectAttributeNotes();
        for (int i = 1; i <= kNoteRecords; ++i) {
            auto record = std::make_shared<AttributeNotes>();
            record->setLink(AttributeLink(std::int16_t(i), 4));
            record->getKeynotes().push_back(keynoteKey(i * 3 % kKeynotes));
            notes.getRecords().put(guidOf(2, std::uint32_t(i)), record);
        }

        standin::DatabaseRegistry& v = host.model().project.views;
        for (std::int16_t s = 0; s < kStoreys; ++s)
            v.storeys.push_back({s, s, 3.0 * s, "Storey " + std::to_string(s), 0});
        v.topLevel = 3.0 * kStoreys;
        v.currentStorey = 0;
        standin::NavigatorTree& tree = host.model().project.navigator;
        tree.addMap(1, "Project", kProjectRoot);
        std::vector<hostapi::DatabaseId> homes;
        for (int i = 0; i < kViews; ++i) {
            const bool plan = i == 0;
            const hostapi::DatabaseId home =
                plan ? hostapi::DatabaseId{hostapi::dbkind::FloorPlan, {}}
                     : hostapi::DatabaseId{hostapi::dbkind::Section, {0x5EC7, std::uint64_t(i)}};
            if (!plan) {
                hostapi::DatabaseInfo info;
                info.kind = home.kind;
                info.databaseGuid = home.databaseGuid;
                standin::setFieldText(info.text1, "S" + std::to_string(i));
                v.add(info);
            }
            hostapi::NavigatorItem item;
            standin::setNavigatorText(item.name, "View " + std::to_string(i));
            item.guid = {0x1000, std::uint64_t(i)};
            item.itemType = plan ? 2 : 3;
            item.dbKind = home.kind;
            item.dbGuid = home.databaseGuid;
            tree.addItem(kProjectRoot, item);
            homes.push_back(home);
        }

        standin::ElementDatabase& db = standin::elementAreas().elements;
        for (int i = 0; i < labels; ++i) {
            KeynoteList keys(false);
            std::vector<std::string> guids, names, titles, descriptions, references, categories;
            for (int k = 0; k < kKeysPerLabel; ++k) {
                const bool orphan = k == kKeysPerLabel - 1 && i % 97 == 0;
                const TaggedIndex key =
                    orphan ? TaggedIndex(guidOf(3, std::uint32_t(i))) : keynoteKey((i * 7 + k * 131) % kKeynotes);
                keys.push_back(key);
                const auto record = keynotes.findRecord(key, false);
                guids.push_back(bytes(key.getGuid().toString()));
                names.push_back(record ? bytes(record->getRecordName()) : "9.9");
                titles.push_back(!record ? "Gone" : k == 0 && i % 10 == 0 ? "Stale" : bytes(record->getCasedTitle()));
                titles.insert(titles.end(), 3, "");
                descriptions.push_back(record ? bytes(record->getCasedDescription()) : "");
                references.push_back("");
                categories.insert(categories.end(), 2, "");
            }
            MemoryBlock block;
            LabelAttachment(keys).writeBlock(block);
            hostapi::UserData data;
            data.dataVersion = 1;
            data.flags = 12;
            data.data.assign(block.getData(), block.getData() + block.getSize());
            hostapi::ElementRecord label;
            label.header.typeID = hostapi::elemtype::Label;
            label.header.homeDatabase = homes[std::size_t(i % kViews)];
            label.header.floorIndex = i % kViews == 0 ? std::int16_t(i / kViews % kStoreys) : 0;
            label.header.layer = 1;
            label.label.labelKind = Label::SymbolClass;
            label.label.libraryPartIndex = labelPart;
            const hostapi::Guid g = db.addElement(label, {}, data);
            *db.parameters(g) = {textRows("noteGUID", 1, guids),
                                 textRows("noteKey", 1, names),
                                 textRows("noteTitle", 4, titles),
                                 textRows("noteDescription", 1, descriptions),
                                 textRows("noteSpecReference", 1, references),
                                 textRows("noteCategoryKey", 2, categories),
                                 textRows("noteCategory", 2, categories)};
        }
        palette = std::make_unique<AuditorPalette>();
        palette->open();
        palette->start(scopeEntireProject, 0);
    }
    ~Project() {
        if (palette && palette->isOpen())
            palette->close();
    }

    Counts ours() {
        Host::instance().resetCaches();
        palette->refresh();
        Counts counts;
        for (const auto& [key, list] : palette->getResult())
            for (const auto& data : list)
                counts[key.getGuid()] += data->countLabels();
        return counts;
    }

    // ---- The peer ----
    static void peerDrawing(Drawing& drawing, Counts& counts) {
        const Drawing::Filter filter(0, element_id(Label::TypeCode), false, true, false);
        for (auto it = drawing.makeIterator(filter, false); Element* element = it.get(); it.advance(true)) {
            auto* label = dynamic_cast<KeynotesLabel*>(element);
            if (!label)
                continue;
            KeynoteDatabase copies;
            label->readNotes(copies);
            LabelAttachment attachment;
            if (!LabelAttachment::read(attachment, *label))
                continue;
            for (const TaggedIndex& key : attachment.getKeys())
                if (!key.isHidden() && copies.findRecord(key, false))
                    ++counts[key.getGuid()];
        }
    }
    Counts peer() {
        Host::instance().resetCaches();
        const KeynotesLabel::FamilyCheckScope familyChecks;
        kestrova::Project* project = Host::instance().getProject();
        Drawing* current = project->getCurrentDrawing();
        Counts counts;
        peerDrawing(*project->getPlan(), counts);
        for (auto it = project->getNavigator()->beginView(1, 4); !it.atEnd(); ++it) {
            const auto* target = dynamic_cast<const ProjectTarget*>(&(*it).data());
            Drawing* drawing = target ? project->getDrawing(target->getLink()) : nullptr;
            if (drawing && drawing->getKind() != hostapi::dbkind::FloorPlan)
                peerDrawing(*drawing, counts);
        }
        if (current)
            project->activateDrawing(current);
        return counts;
    }

    int size;
    standin::Host host;
    std::unique_ptr<AuditorPalette> palette;
};

// The project of the size asked for; the one of the other size goes first. The last one is kept to the
// end of the program: the host outlives the benchmark library's teardown.
Project& project(int labels) {
    static Project* made = nullptr;
    if (!made || made->size != labels) {
        delete made;
        made = new Project(labels);
    }
    return *made;
}

std::string compare(int labels) {
    Project& p = project(labels);
    const Counts ours = p.ours(), peer = p.peer();
    if (ours.size() != peer.size())
        return "keys: " + std::to_string(ours.size()) + " against " + std::to_string(peer.size());
    for (const auto& [guid, count] : ours) {
        const auto found = peer.find(guid);
        if (found == peer.end() || found->second != count)
            return "the labels of " + bytes(guid.toString()) + " differ";
    }
    return ours.empty() ? "no keys" : "";
}

void Audit(benchmark::State& state, bool ours) {
    const int labels = int(state.range(0));
    if (!paircheck::agreedAtSize(state, "Audit", [&] { return compare(labels); }))
        return;
    Project& p = project(labels);
    for (auto _ : state)
        benchmark::DoNotOptimize(ours ? p.ours().size() : p.peer().size());
}

} // namespace

BENCHMARK_CAPTURE(Audit, kestrova, true)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Audit, peer, false)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
