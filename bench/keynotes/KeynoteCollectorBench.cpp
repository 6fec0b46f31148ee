// The keynotes a project shows, in the stand-in host with its call log off. One project per size N
// (25,000 and 50,000 keynote labels) of 100 views (10 floor-plan storeys, 90 sections) and 20 layouts,
// each layout holding 5 placed drawings of 5 views with a boundary that leaves a fifth of each view's
// labels outside. Every view hides the layer "Hidden" (own layer states); every 7th label lies on it,
// every 11th inside a hotlink whose outermost instance lies on it, every 13th inside one on a shown
// layer. Each label shows 1 to 5 of 2,000 keynotes (every 50th cut), every 9th key hidden.
// - CollectProject/<side>/<N>: ours KeynoteCollector::collectProject from views (not visibleOnly);
//   the peer walks the same project map and layout book over the stand-in's element lists (the plan at
//   each entry's storey), reads the same data blocks and parses them with pugixml into Guid lists.
// - CollectLayouts/<side>/<N>: ours collectLayouts with visibleOnly; the peer walks each layout's list,
//   finds each placed drawing's view in the navigator, and applies the same tests: the view's hidden
//   layers, the hotlink walk, the label box against the boundary taken back into the view
//   (Boost.Geometry), the plan's storey.
// Both sides drop unknown, cut and hidden keys through an unordered_set of the database's live keys and
// append new keys through an unordered_set of those collected. Checked: the same Guids in the same order.
#include "BenchEntry.h"
#include "PairCheck.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <pugixml.hpp>

#include "data/KeynoteDatabase.h"
#include "data/KeynoteList.h"
#include "data/KeynotesLabel.h"
#include "data/LabelAttachment.h"
#include "interface/KeynoteCollector.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/tests/TestProductEntry.h"
#include "elements/AnnotationCreators.h"
#include "elements/Element.h"
#include "elements/Hotlink.h"
#include "model/Project.h"
#include "standin/AttributeTable.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/NavigatorTree.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using namespace kestrova;
using namespace keynotes;

// kLayouts times kPerLayout must not exceed kViews: the placed drawings pick views[j * kPerLayout
// + k], here 0 to 99, so each view is placed exactly once.
constexpr int kViews = 100, kPlans = 10, kLayouts = 20, kPerLayout = 5, kKeynotes = 2000;
constexpr std::int16_t kShown = 1, kHidden = 2;
// The first halves keep the kinds of made-up Guids apart: 0x1000, 0x2000 and 0x4000 for navigator
// entries, 0x5EC7 for sections, 0x1A10 for layouts, with a running number as the second half. A
// new kind needs a first half of its own.
constexpr hostapi::Guid kProjectRoot{0x7001, 0}, kViewRoot{0x7002, 0}, kBookRoot{0x7004, 0}, kMaster{0x3A57, 1};

class BenchAddon : public Addon {
public:
    BenchAddon() { product_.name = String("Keynote collector bench"); }
    const Product& getProduct() const override { return product_; }
    String getVersionText() const override { return String("1.00"); }
    String getBuildText() const override { return String("1"); }
    void initialiseProduct() {
        KeynoteDatabase keynotes;
        registerPackage(keynotes, 0);
        registerAnnotationCreators();
        Element::registerCreator(Hotlink::TypeCode, &Hotlink::create, false);
        Element::registerCreator(Label::TypeCode, &KeynotesLabel::create, true);
    }

private:
    Product product_;
};

// Writes n as the last twelve hexadecimal digits of a fixed text, so n = 255 ends in 0000000000FF.
// The same n gives the same Guid, which lets the database, the labels and the live set be filled
// separately and still match. The text has 36 characters and fits the buffer with its terminator.
hostapi::Guid keynoteGuid(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "00000001-0000-4000-8000-%012X", unsigned(n));
    return hostapi::guidFromText(text);
}

// Mixes both halves, so Guids that differ in one half only still spread over the buckets; the
// product wraps around, which is harmless for a hash.
struct GuidHash {
    std::size_t operator()(const hostapi::Guid& g) const noexcept {
        return std::size_t(g.high * 0x9E3779B97F4A7C15ull ^ g.low);
    }
};
using GuidSet = std::unordered_set<hostapi::Guid, GuidHash>;

// One view: its database, its navigator entry and (a plan) the storey it shows.
struct ViewOf {
    // The plan views share one database reference with an empty Guid, so for them only the storey
    // tells one view from another.
    standin::DatabaseRef database;
    std::int16_t storey = 0;
    // The entry in the view map, not the one in the project map: placed drawings carry it as their
    // source Guid, and the peer finds the view's layer states through it.
    hostapi::Guid entry;
};

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostBox = bg::model::box<BoostPoint>;
using BoostPolygon = bg::model::polygon<BoostPoint>;

// The project of one size, made once per size (the host of the other size is gone first).
struct Project {
    // Builds the project in order of dependence: add-on and host, library parts, layers, keynotes,
    // storeys, views, then hotlinks, drawings and labels, which refer to what came before. The
    // project has to be open before its keynote database can be asked for.
    explicit Project(int labels) : size(labels) {
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&keynotesbench::getExported<BenchAddon, &keynotesbench::nothingMore, &keynotesbench::freeWithFactories>, &testentry::setImported, "bench");
        host.startUp(addon);
        host.openProject("/tmp/kestrova-keynote-collector-bench.pln");

        standin::LibraryParts& library = host.library();
        standin::StoredPart part;
        part.type = hostapi::libtype::Label;
        // Fills the library up to one place short of BuiltInPart, so that the next part added
        // takes that place.
        while (library.count() < KeynotesLabel::BuiltInPart - 1) {
            part.documentName = "Part " + std::to_string(library.count() + 1);
            library.addPart(part);
        }
        part.documentName = "Kestrova Keynote Labels";
        part.ownId = "{4B5D0C21-7A10-4E55-9C1B-0A7E6C130130}-{8F2E4D11-3B6A-4C70-A1D2-6E9F70130130}";
        library.addPart(part);
        part.documentName = "Kestrova Keynote Label";
        // The parent is copied from ownId before ownId gets its new value; the other way round the
        // part would name itself as its parent.
        part.parentId = part.ownId;
        part.ownId = "{4B5D0C21-7A10-4E55-9C1B-0A7E6C130131}-{8F2E4D11-3B6A-4C70-A1D2-6E9F70130131}";
        const std::int32_t labelPart = library.addPart(part);

        standin::AttributeTable& table = standin::elementAreas().attributes;
        // Both layers are set up alike here. What makes the second one hidden is the layer status
        // given to the saved views further down.
        table.setLayer(kShown, "Shown", 0);
        table.setLayer(kHidden, "Hidden", 0);

        KeynoteDatabase& keynotes = *findProjectKeynotes();
        for (int n = 0; n < kKeynotes; ++n) {
            auto keynote = std::make_shared<Keynote>();
            keynote->setName(String(("K" + std::to_string(n)).c_str()));
            // Keynotes 0, 50, 100 and so on to 1950 are cut, which leaves 1,960 live ones. The
            // condition for the live set below must stay the exact opposite of this one, or the
            // peer would drop other keys than the collector.
            keynote->setCut(n % 50 == 0);
            keynotes.getRecords().put(TaggedIndex(Guid(keynoteGuid(n))), keynote);
            if (n % 50 != 0)
                live.insert(keynoteGuid(n));
        }

        standin::DatabaseRegistry& v = host.model().project.views;
        // Storey s lies at 3.0 * s, so the ten storeys start at 0 to 27 and the top level set
        // below is 30.
        for (std::int16_t s = 0; s < kPlans; ++s)
            v.storeys.push_back({s, s, 3.0 * s, "Storey " + std::to_string(s), 0});
        v.topLevel = 3.0 * kPlans;
        v.currentStorey = 0;
        // Returns the registered entry itself, so that a caller can complete it in place, as the
        // layouts do with their master.
        const auto add = [&](std::int32_t kind, hostapi::Guid guid,
                             const std::string& name) -> standin::DatabaseEntry& {
            hostapi::DatabaseInfo info;
            info.kind = kind;
            info.databaseGuid = guid;
            standin::setFieldText(info.text1, name);
            return v.add(info);
        };
        add(hostapi::dbkind::MasterLayout, kMaster, "Master");
        standin::NavigatorTree& tree = host.model().project.navigator;
        tree.addMap(1, "Project", kProjectRoot);
        tree.addMap(2, "Views", kViewRoot);
        tree.addMap(4, "Layouts", kBookRoot);
        // Used for the project map, the view map and the layout book alike; the returned entry
        // lets the caller add view settings to it.
        const auto item = [&](hostapi::Guid parent, hostapi::Guid guid, std::int32_t type, std::int32_t kind,
                              hostapi::Guid db, std::int16_t floor) -> standin::NavigatorEntry& {
            hostapi::NavigatorItem r;
            standin::setNavigatorText(r.name, "Entry " + hostapi::guidToText(guid));
            r.guid = guid;
            r.itemType = type;
            r.dbKind = kind;
            r.dbGuid = db;
            r.floorNumber = floor;
            return tree.addItem(parent, r);
        };
        for (int i = 0; i < kViews; ++i) {
            ViewOf view;
            const bool plan = i < kPlans;
            view.database = plan ? standin::DatabaseRef{hostapi::dbkind::FloorPlan, {}}
                                 : standin::DatabaseRef{hostapi::dbkind::Section, {0x5EC7, std::uint64_t(i)}};
            view.storey = plan ? std::int16_t(i) : 0;
            view.entry = {0x2000, std::uint64_t(i)};
            // Only sections get a database entry of their own; the plans all refer to the one
            // floor plan.
            if (!plan)
                add(hostapi::dbkind::Section, view.database.guid, "Section " + std::to_string(i));
            item(kProjectRoot, {0x1000, std::uint64_t(i)}, plan ? 2 : 3, view.database.kind, view.database.guid,
                 view.storey);
            // The same view once more in the view map, this time with settings. The entry in the
            // project map gets none, and the peer's project walk applies no layer states.
            standin::NavigatorEntry& saved =
                item(kViewRoot, view.entry, plan ? 2 : 3, view.database.kind, view.database.guid, view.storey);
            // Without this flag the peer would skip the placed drawings of this view.
            saved.hasSettings = true;
            saved.settings.ownLayers = true;
            saved.settings.layerStatuses = {{kShown, 0, 0}, {kHidden, hostapi::layerflag::Hidden, 0}};
            views.push_back(view);
        }

        // Each view's hotlinks: one outermost instance on the hidden layer, one on a shown layer.
        standin::ElementDatabase& db = standin::elementAreas().elements;
        // Stands in the same order as views, so one index serves both: a label of view i takes its
        // hotlink from pair i and stays within its own database.
        std::vector<std::pair<hostapi::Guid, hostapi::Guid>> hotlinks;
        for (const ViewOf& view : views) {
            hostapi::ElementRecord h;
            h.header.typeID = hostapi::elemtype::Hotlink;
            h.header.homeDatabase = {view.database.kind, view.database.guid};
            h.header.floorIndex = view.storey;
            h.header.layer = kHidden;
            // The record is used twice: the instance on the hidden layer has to be added before
            // the layer is changed for the second one. Neither is given an outer hotlink, so both
            // are the outermost of their chain.
            const hostapi::Guid hidden = db.addElement(h);
            h.header.layer = kShown;
            hotlinks.emplace_back(hidden, db.addElement(h));
        }

        for (int j = 0; j < kLayouts; ++j) {
            const hostapi::Guid layout{0x1A10, std::uint64_t(j)};
            add(hostapi::dbkind::Layout, layout, "Layout " + std::to_string(j)).info.masterGuid = kMaster;
            item(kBookRoot, {0x4000, std::uint64_t(j)}, 14, hostapi::dbkind::Layout, layout, 0);
            for (int k = 0; k < kPerLayout; ++k) {
                // Layout 0 takes views 0 to 4 and layout 3 takes views 15 to 19. The plans are
                // thus on the first two layouts and the sections on the other eighteen.
                const ViewOf& view = views[std::size_t(j * kPerLayout + k)];
                hostapi::ElementRecord r;
                r.header.typeID = hostapi::elemtype::Drawing;
                r.header.homeDatabase = {hostapi::dbkind::Layout, layout};
                r.header.layer = kShown;
                r.drawing.source = {view.database.kind, view.database.guid};
                r.drawing.sourceGuid = view.entry;
                r.drawing.scale = 1.0;
                r.drawing.magnification = 1.0;
                r.drawing.position = {10.0, 0.0};
                // With the position taken off, this covers 0 to 80 across and 0 to 100 up in the
                // view. The labels stand at 1, 11 and so on to 91, so those at 81 and 91 fall
                // outside.
                r.drawing.boundary = {{10, 0}, {90, 0}, {90, 100}, {10, 100}};
                db.addElement(r);
            }
        }

        for (int i = 0; i < labels; ++i) {
            const ViewOf& view = views[std::size_t(i % kViews)];
            KeynoteList keys(false);
            for (int k = 0; k <= i % 5; ++k)
                keys.push_back(TaggedIndex(Guid(keynoteGuid((i * 7 + k * 131) % kKeynotes)), (i + k) % 9 == 0));
            MemoryBlock block;
            // The label's data is written by the product's own class, so the collector and the
            // peer read the same bytes. They are copied into the record's data before the block
            // goes out of scope.
            LabelAttachment(keys).writeBlock(block);
            hostapi::UserData data;
            data.dataVersion = 1;
            data.flags = 12;
            data.data.assign(block.getData(), block.getData() + block.getSize());
            hostapi::ElementRecord label;
            label.header.typeID = hostapi::elemtype::Label;
            label.header.homeDatabase = {view.database.kind, view.database.guid};
            label.header.floorIndex = view.storey;
            label.header.layer = i % 7 == 0 ? kHidden : kShown;
            const auto& [hiddenLink, shownLink] = hotlinks[std::size_t(i % kViews)];
            // The hidden instance wins where both rules apply, as for label 143. Label 11 lies on
            // the shown layer itself, so only its hotlink can hide it; label 13 stays visible
            // through its hotlink on the shown layer.
            label.header.hotlinkGuid = i % 11 == 0 ? hiddenLink : i % 13 == 0 ? shownLink : hostapi::Guid{};
            label.label.labelKind = Label::SymbolClass;
            label.label.libraryPartIndex = labelPart;
            const hostapi::Guid g = db.addElement(label, {}, data);
            // The division comes first: labels 0 to 99, one per view, stand at 1, the next hundred
            // at 11, and label 850 at 81. With 25,000 labels a view has 250, 25 at each of the ten
            // places, and 50 of them lie outside the boundary.
            const double x = (i / kViews % 10) * 10.0 + 1.0;
            db.setBox(g, {x, 50.0, 0.0, x + 0.5, 50.5, 0.0});
        }
    }

    // Runs the collector once and turns its keys into plain Guids in their order, for the
    // comparison with the peer. The caches are reset on each call, so no run profits from the one
    // before; that reset and the conversion are part of the measured time.
    std::vector<hostapi::Guid> ours(bool layouts) {
        Host::instance().resetCaches();
        KeynoteList out(false);
        KeynoteCollector collector(out, layouts);
        if (layouts)
            collector.collectLayouts(nullptr);
        else
            collector.collectProject(true, nullptr);
        std::vector<hostapi::Guid> guids;
        guids.reserve(out.size());
        for (const TaggedIndex& key : out)
            guids.push_back(key.getGuid().getRecord());
        return guids;
    }

    // ---- The peer ----
    struct Collected {
        // The set decides whether a key is new and the vector keeps the order of first sight; both
        // have to grow together.
        GuidSet seen;
        std::vector<hostapi::Guid> guids;
    };

    // Adds the keys one label shows. A label without data or with data that does not parse adds
    // nothing, and where a node is missing pugixml gives an empty range, so the loop simply does
    // not run.
    void peerLabel(standin::ElementDatabase& db, const hostapi::Guid& label, Collected& out) {
        hostapi::UserData data;
        if (db.getUserData(label, data) != 0)
            return;
        pugi::xml_document doc;
        if (!doc.load_buffer(data.data.data(), data.data.size()))
            return;
        for (pugi::xml_node index : doc.child("labelAttachment").child("keynoteList").children("index")) {
            // A missing or empty isHidden reads as false, so such a key counts as shown.
            if (index.child("isHidden").text().as_bool())
                continue;
            const hostapi::Guid guid = hostapi::guidFromText(index.child_value("uniqueID"));
            // The live test comes first, so cut and unknown keys never enter the set; the
            // insertion then reports true only the first time a Guid is met.
            if (live.count(guid) && out.seen.insert(guid).second)
                out.guids.push_back(guid);
        }
    }

    // The labels of one view's database: hidden layers and boundary given only for a placed drawing.
    void peerView(const ViewOf& view, const std::set<std::int16_t>* hidden, const BoostPolygon* boundary,
                  Collected& out) {
        standin::ElementDatabase& db = standin::elementAreas().elements;
        standin::DatabaseRegistry& registry = host.model().project.views;
        // The database, and for a plan the storey, are set before the listing. Without the storey
        // and its filter bit the ten plan entries would all ask for the same list.
        registry.current = view.database;
        std::uint32_t bits = hidden ? hostapi::filterbits::Renovation : 0;
        if (view.database.kind == hostapi::dbkind::FloorPlan) {
            registry.currentStorey = view.storey;
            bits |= hostapi::filterbits::CurrentStorey;
        }
        std::vector<hostapi::Guid> labels;
        db.listFiltered(hostapi::elemtype::Label, bits, 0, {}, labels);
        for (const hostapi::Guid& label : labels) {
            if (hidden) {
                hostapi::ElementRecord record;
                record.header.guid = label;
                // The label's own layer is tested before its hotlinks, which spares the walk for
                // labels that are hidden anyway.
                if (db.getElement(record) != 0 || hidden->count(record.header.layer))
                    continue;
                bool shown = true;
                // Goes outwards from instance to instance. Only the last one, which has no outer
                // hotlink, decides by its layer; the layers of inner instances are passed over. If
                // the chain meets an element that cannot be read or is no hotlink, the label stays
                // shown.
                for (hostapi::Guid outer = record.header.hotlinkGuid; !outer.isNull();) {
                    hostapi::ElementRecord hotlink;
                    hotlink.header.guid = outer;
                    if (db.getElement(hotlink) != 0 || hotlink.header.typeID != hostapi::elemtype::Hotlink)
                        break;
                    outer = hotlink.header.hotlinkGuid;
                    if (outer.isNull())
                        shown = !hidden->count(hotlink.header.layer);
                }
                if (!shown)
                    continue;
            }
            if (boundary) {
                hostapi::Box3D box;
                // Only the plan extent of the box counts, and a label that merely touches or
                // crosses the boundary is kept. A label without a box is left out.
                if (db.elementBox(label, box) != 0 ||
                    !bg::intersects(BoostBox({box.xMin, box.yMin}, {box.xMax, box.yMax}), *boundary))
                    continue;
            }
            peerLabel(db, label, out);
        }
        // Back to the storey the constructor set. The current database is left changed, and the
        // caller has to put it back.
        registry.currentStorey = 0;
    }

    std::vector<hostapi::Guid> peer(bool layouts) {
        standin::ElementDatabase& db = standin::elementAreas().elements;
        standin::DatabaseRegistry& registry = host.model().project.views;
        // Kept so that both ways out can restore it; otherwise the next run, ours or the peer's,
        // would start from whichever database was walked last.
        const standin::DatabaseRef current = registry.current;
        standin::NavigatorTree& tree = host.model().project.navigator;
        Collected out;
        if (!layouts) {
            for (const hostapi::Guid& entry : tree.find(kProjectRoot)->children) {
                const hostapi::NavigatorItem& item = tree.find(entry)->item;
                peerView(ViewOf{{item.dbKind, item.dbGuid}, item.floorNumber, entry}, nullptr, nullptr, out);
            }
            // The layouts of this project hold drawings only, so this part costs a listing for
            // each layout but adds no keys.
            for (const hostapi::Guid& entry : tree.find(kBookRoot)->children) {
                const hostapi::NavigatorItem& item = tree.find(entry)->item;
                peerView(ViewOf{{item.dbKind, item.dbGuid}, 0, entry}, nullptr, nullptr, out);
            }
            registry.current = current;
            return out.guids;
        }
        for (const hostapi::Guid& layout : registry.guidsOf(hostapi::dbkind::Layout)) {
            registry.current = {hostapi::dbkind::Layout, layout};
            std::vector<hostapi::Guid> elements;
            db.listFiltered(0, hostapi::filterbits::Renovation, 0, {}, elements);
            for (const hostapi::Guid& element : elements) {
                hostapi::ElementRecord placed;
                placed.header.guid = element;
                if (db.getElement(placed) != 0 || placed.header.typeID != hostapi::elemtype::Drawing)
                    continue;
                // A drawing whose source is not in the navigator, or whose entry has no settings,
                // is passed over, since there would be no layer states to test against.
                const standin::NavigatorEntry* entry = tree.find(placed.drawing.sourceGuid);
                if (!entry || !entry->hasSettings)
                    continue;
                std::set<std::int16_t> hidden;
                for (const hostapi::LayerStateRecord& state : entry->settings.layerStatuses)
                    if (state.flags & hostapi::layerflag::Hidden)
                        hidden.insert(state.index);
                // The boundary back into the view: position, angle, scale, then the view's matrix.
                const hostapi::PlacedDrawingRecord& d = placed.drawing;
                const double* m = entry->settings.matrix.tmx;
                // Undoing the placement means turning by the negative angle and dividing by the
                // full scale, which therefore must not be zero.
                const double c = std::cos(-d.angle), s = std::sin(-d.angle), scale = d.scale * d.magnification;
                BoostPolygon boundary;
                for (const hostapi::Coord& p : d.boundary) {
                    const double x0 = p.x - d.position.x, y0 = p.y - d.position.y;
                    // m[3] and m[7] are taken off as the shift, and the next line multiplies by
                    // the transposed matrix in place of an inverse. That is right as long as the
                    // matrix only turns or mirrors and does not scale. Corner (90, 100) with
                    // position (10, 0), no angle, scale 1 and a unit matrix gives (80, 100).
                    const double x1 = (x0 * c - y0 * s) / scale - m[3], y1 = (x0 * s + y0 * c) / scale - m[7];
                    bg::append(boundary.outer(), BoostPoint(m[0] * x1 + m[4] * y1, m[1] * x1 + m[5] * y1));
                }
                // The corners come open and counter-clockwise, while Boost's default polygon is
                // closed and clockwise; this closes the ring and turns it round, without which the
                // intersection test could not be relied on.
                bg::correct(boundary);
                peerView(ViewOf{{placed.drawing.source.kind, placed.drawing.source.databaseGuid},
                                entry->item.floorNumber,
                                entry->item.guid},
                         &hidden, &boundary, out);
                // peerView has left the view's database current, so the layout is set again for
                // the drawings still to be read.
                registry.current = {hostapi::dbkind::Layout, layout};
            }
        }
        registry.current = current;
        return out.guids;
    }

    int size;
    standin::Host host;
    std::vector<ViewOf> views;
    GuidSet live;
};

// The project of the size asked for; the one of the other size goes first. The last one is kept to the
// end of the program: the host outlives the benchmark library's teardown.
Project& project(int labels) {
    static Project* made = nullptr;
    if (!made || made->size != labels) {
        // Deleted before the new one is made, so two hosts never exist together. A reference from
        // an earlier call is dead once another size is asked for, so callers must not keep one
        // across such a call.
        delete made;
        made = new Project(labels);
    }
    return *made;
}

// Gives an empty text when both sides agree, otherwise the first difference. The sizes are
// compared first, which keeps the index within both lists, and two empty lists count as a failure
// because they would prove nothing.
std::string compare(int labels, bool layouts) {
    Project& p = project(labels);
    const std::vector<hostapi::Guid> ours = p.ours(layouts), peer = p.peer(layouts);
    if (ours.size() != peer.size())
        return "keys: " + std::to_string(ours.size()) + " against " + std::to_string(peer.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        if (!(ours[i] == peer[i]))
            return "key " + std::to_string(i) + " differs";
    return ours.empty() ? "no keys" : "";
}

void Collect(benchmark::State& state, bool layouts, bool ours) {
    const int labels = int(state.range(0));
    if (!paircheck::agreedAtSize(state, layouts ? "CollectLayouts" : "CollectProject",
                                 [&] { return compare(labels, layouts); }))
        return;
    // Outside the timed loop, so a project that still has to be built for this size is not
    // measured.
    Project& p = project(labels);
    // Both sides end in a list of Guids, and handing its size to the library keeps the compiler
    // from dropping the work.
    for (auto _ : state)
        benchmark::DoNotOptimize(ours ? p.ours(layouts).size() : p.peer(layouts).size());
}

void CollectProject(benchmark::State& state, bool ours) {
    Collect(state, false, ours);
}
void CollectLayouts(benchmark::State& state, bool ours) {
    Collect(state, true, ours);
}

} // namespace

// The second size doubles the labels over the same views, layouts and keynotes, so the two times
// show how the cost grows with the labels alone.
BENCHMARK_CAPTURE(CollectProject, kestrova, true)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CollectProject, peer, false)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CollectLayouts, kestrova, true)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CollectLayouts, peer, false)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
