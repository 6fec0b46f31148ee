// The keynotes of a selection, in the stand-in host with its call log off:
// - SelectedKeynotes/<side>/<N>: collectSelectedKeynotes over N selected walls (N = 2,500 and 5,000 of
//   one project of 5,000), each of one of 50 composites of three cores (building materials with cut
//   fills and surfaces), every second wall with a keynote label of two stored keys. Ours: the project's
//   'ALDB' holds 2,000 records (for the fills, building materials, surfaces and composites the walls
//   use and for 1,650 attributes they do not), each listing two keynotes that no label holds; the peer: the same walk
//   over the same project with an empty 'ALDB'. Reading the elements and their attributes through the host is the same
//   work on both sides, so the ratio is what the attribute look-ups add. Checked: ours gives the peer's keys (the
//   labels') in the peer's order, and besides them hidden attribute keys only, and some.
#include "BenchEntry.h"
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include "data/AttributeNotes.h"
#include "data/ElementKeynotes.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynotesLabel.h"
#include "data/LabelAttachment.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/tests/TestProductEntry.h"
#include "elements/AnnotationCreators.h"
#include "elements/Element.h"
#include "model/ElementLinkList.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/AttributeTable.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ElementRoles.h"
#include "standin/Host.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kestrova;
using namespace keynotes;

constexpr int kWalls = 5000;
constexpr int kComposites = 50;
constexpr int kMaterials = 100; // building materials 1..100, fills 1..100, surfaces 1..100
constexpr int kRecords = 2000;
constexpr int kKeynotes = 500;
constexpr int kLabelKeynotes = 250; // the labels' keynotes; the attributes list the other 250

class BenchAddon : public Addon {
public:
    BenchAddon() { product_.name = String("Element keynotes bench"); }
    const Product& getProduct() const override { return product_; }
    String getVersionText() const override { return String("1.00"); }
    String getBuildText() const override { return String("1"); }
    void initialiseProduct() {
        KeynoteDatabase keynotes;
        registerPackage(keynotes, 0);
        AttributeNotesDatabase notes;
        registerPackage(notes, 0);
        Element::registerConstructionCreators();
        registerAnnotationCreators();
        Element::registerCreator(Label::TypeCode, &KeynotesLabel::create, true);
    }

private:
    Product product_;
};

using keynotesbench::guidOf;
using keynotesbench::keynoteKey;

template <class Record> std::vector<std::uint8_t> bytesOf(const std::vector<Record>& records) {
    std::vector<std::uint8_t> bytes(records.size() * sizeof(Record));
    std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

hostapi::AttributeRecord named(std::uint8_t type, int index, const std::string& name) {
    hostapi::AttributeRecord record;
    record.header.typeID = type;
    record.header.index = std::int16_t(index);
    record.header.name = name + " " + std::to_string(index);
    return record;
}

// The project of the benchmark: made once for the whole program.
struct Project5000 {
    Project5000() {
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&keynotesbench::getExported<BenchAddon>, &testentry::setImported, "bench");
        host.startUp(addon);
        host.openProject("/tmp/kestrova-element-keynotes-bench.pln");

        // The built-in label part at 130 and the placed part that descends from it.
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

        // Attributes: fills, surfaces and building materials 1..100 (the material i cuts with fill i
        // and shows surface i), and 1,650 more fills and surfaces no wall uses; composites of three cores.
        standin::AttributeTable& table = standin::elementAreas().attributes;
        for (int i = 1; i <= kMaterials + 825; ++i) {
            table.setAttribute(named(4, i, "Fill"));
            table.setAttribute(named(6, i, "Surface"));
        }
        for (int i = 1; i <= kMaterials; ++i) {
            hostapi::AttributeRecord material = named(17, i, "Material");
            material.buildingMaterial.fillIndex = std::int16_t(i);
            material.buildingMaterial.finishIndex = std::uint16_t(i);
            table.setAttribute(material);
        }
        for (int i = 1; i <= kComposites; ++i) {
            hostapi::AttributeRecord composite = named(5, i, "Composite");
            composite.composite.skinCount = 3;
            table.setAttribute(composite);
            standin::AttributeTable::Definitions skins;
            skins.skins = bytesOf(std::vector<hostapi::CompositeSkin>{{std::int16_t(2 * i - 1), 1, 0.1, 0},
                                                                      {std::int16_t(2 * i), 1, 0.2, 0},
                                                                      {std::int16_t(i % kMaterials + 1), 1, 0.1, 0}});
            skins.lines = bytesOf(std::vector<hostapi::CompositeLine>{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}});
            table.setDefinitions(5, std::int16_t(i), skins);
        }

        KeynoteDatabase& keynotes = *findProjectKeynotes();
        for (int n = 0; n < kKeynotes; ++n) {
            auto keynote = std::make_shared<Keynote>();
            keynote->setName(String(("K" + std::to_string(n)).c_str()));
            keynotes.getRecords().put(keynoteKey(n), keynote);
        }
        // 2,000 records: the 350 attributes the walls use (kinds in turn), then 1,650 fills and surfaces
        // they do not; keys in no relation to the attributes' order.
        int made = 0;
        const auto addRecord = [&](std::uint8_t type, int index) {
            auto record = std::make_shared<AttributeNotes>();
            record->setLink(AttributeLink(std::int16_t(index), type));
            record->getKeynotes().push_back(keynoteKey(kLabelKeynotes + made * 7 % kLabelKeynotes));
            record->getKeynotes().push_back(keynoteKey(kLabelKeynotes + (made * 7 + 3) % kLabelKeynotes));
            full.getRecords().put(guidOf(2, std::uint32_t(made * 2654435761u % 0xFFFFFFFu)), record);
            ++made;
        };
        for (int i = 1; i <= kMaterials; ++i) {
            addRecord(4, i);
            addRecord(6, i);
            addRecord(17, i);
        }
        for (int i = 1; i <= kComposites; ++i)
            addRecord(5, i);
        for (int i = kMaterials + 1; made < kRecords; ++i) {
            addRecord(4, i);
            if (made < kRecords)
                addRecord(6, i);
        }

        // The walls, every second one labelled with two keys.
        standin::ElementDatabase& db = standin::elementAreas().elements;
        for (int w = 0; w < kWalls; ++w) {
            hostapi::ElementRecord wall;
            wall.header.typeID = hostapi::elemtype::Wall;
            wall.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
            wall.header.layer = 1;
            wall.wall.structureType = 1;
            wall.wall.composite = std::int16_t(w % kComposites + 1);
            const hostapi::Guid g = db.addElement(wall);
            walls.push_back(g);
            if (w % 2)
                continue;
            KeynoteList keys(false);
            keys.push_back(TaggedIndex(keynoteKey(w % kLabelKeynotes).getGuid(), w % 4 == 0));
            keys.push_back(keynoteKey((w + 11) % kLabelKeynotes));
            MemoryBlock block;
            LabelAttachment(keys).writeBlock(block);
            hostapi::UserData data;
            data.dataVersion = 1;
            data.flags = 12;
            data.data.assign(block.getData(), block.getData() + block.getSize());
            hostapi::ElementRecord label;
            label.header.typeID = hostapi::elemtype::Label;
            label.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
            label.header.layer = 1;
            label.label.labelKind = Label::SymbolClass;
            label.label.libraryPartIndex = labelPart;
            const hostapi::Guid l = db.addElement(label, {}, data);
            standin::elementRoles().relate(db, {g, l, 0});
            standin::elementRoles().relate(db, {l, g, 0});
        }
        plan = Host::instance().getProject()->getPlan();
    }

    // The first n walls selected and the side's 'ALDB' in the project.
    void prepare(int n, bool withRecords) {
        AttributeNotesDatabase& notes = *findProjectAttributeNotes();
        notes.getRecords().eraseAll();
        if (withRecords) {
            for (const auto& [key, record] : full.getRecords())
                notes.getRecords().put(key, record);
        }
        ElementLinkList selection;
        for (int w = 0; w < n; ++w)
            selection.push_back(new ElementLink(Guid(walls[std::size_t(w)]), plan));
        plan->setSelection(selection);
    }
    KeynoteList walk() {
        KeynoteList keys;
        collectSelectedKeynotes(keys, plan);
        return keys;
    }

    standin::Host host;
    AttributeNotesDatabase full;
    std::vector<hostapi::Guid> walls;
    Plan* plan = nullptr;
};

Project5000& project() {
    static Project5000* made = new Project5000();
    return *made;
}

std::string compare(int n) {
    Project5000& p = project();
    p.prepare(n, true);
    const KeynoteList ours = p.walk();
    p.prepare(n, false);
    const KeynoteList peer = p.walk();
    std::size_t labelKeys = 0, attributeKeys = 0;
    for (const TaggedIndex& key : ours) {
        if (key.isAttribute()) {
            if (!key.isHidden())
                return "an attribute key shown";
            ++attributeKeys;
            continue;
        }
        if (labelKeys >= peer.size() || key.getGuid() != peer[labelKeys].getGuid())
            return "label key " + std::to_string(labelKeys);
        ++labelKeys;
    }
    if (labelKeys != peer.size())
        return "label keys: " + std::to_string(labelKeys) + " against " + std::to_string(peer.size());
    if (attributeKeys == 0)
        return "no attribute keys";
    return "";
}

void SelectedKeynotes(benchmark::State& state, bool ours) {
    const int n = int(state.range(0));
    if (!paircheck::agreedAtSize(state, "SelectedKeynotes", [&] { return compare(n); }))
        return;
    Project5000& p = project();
    p.prepare(n, ours);
    for (auto _ : state)
        benchmark::DoNotOptimize(p.walk().size());
}

} // namespace

BENCHMARK_CAPTURE(SelectedKeynotes, kestrova, true)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SelectedKeynotes, peer, false)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
