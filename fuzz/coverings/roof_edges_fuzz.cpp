// Arbitrary roof coverings over one fixture roof through the roof-edge model and its drawing: the
// covering's ac_coords (any rows and row codes), its edge_set (any size and values) and its defaultType
// text, then the sides built against the roof's plane, details and a configuration set, the sides'
// primitives, the labels and a paint into a recording context. Nothing may crash or hang, and every
// side's edges are numbers of existing edges.
//
// Bytes: the rows of ac_coords (a count, then per row a code and two coordinates), the entries of
// edge_set, a defaultType text, then pairs of (side, detail) and a configuration.
#include "FuzzInput.h"
#include "data/RoofCovering.h"
#include "data/RoofEdges.h"

#include "Src/Environment/Host.h"
#include "elements/Shelter.h"
#include "geometry/Cube.h"
#include "interface/PrimitiveSet.h"
#include "libraryparts/RenderContext.h"
#include "libraryparts/TypedParameters.h"
#include "model/ElementLinkList.h"
#include "model/Views.h"
#include "presets/settings/NumberSettings.h"
#include "presets/settings/StringSetting.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"
#include "standin/Modeller.h"
#include "standin/NativeContext.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

using namespace kestrova;

struct Fixture {
    standin::Host* host = nullptr;
    hostapi::Guid roof;
    hostapi::Guid covering;
};

// The add-on started once, in a folder of the run's own, with a 10 x 6 roof pitched up from its pivot
// line (0, 0) to (10, 0) and covered by the roof tool.
const Fixture& fixture() {
    static const Fixture made = [] {
        Fixture f;
        standin::environmentAreas().system.setFolderRoot(
            (std::filesystem::temp_directory_path() / ("kestrova-roof-edges-fuzz-" + std::to_string(::getpid())))
                .string());
        f.host = new standin::Host();
        f.host->log().setEnabled(false);
        f.host->startUp(f.host->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "coverings"));
        standin::setModellerOn(*f.host, true);
        standin::ElementDatabase& db = standin::elementAreas().elements;
        db.registry().storeys = {{0, 1, 0.0, "", 0}};
        standin::elementAreas().attributes.setLayer(1, "Layer", 0);
        f.host->model().project.toolDefault(Object::TypeCode, fourCC("CRCV")).record.header.layer = 1;
        f.host->model().toolSettingsScript = [](const hostapi::ToolBoxItem&) {
            standin::elementAreas().dialogs.script(
                standin::DialogScript{32605, {}, {standin::DialogAction{standin::DialogAction::Kind::Ok}}});
            return true;
        };
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Roof;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.roof.pitch = kPi / 6;
        r.roof.thickness = 0.2;
        r.roof.elevation = 3.0;
        r.roof.pivotBegin = {0, 0};
        r.roof.pivotEnd = {10, 0};
        r.roof.side = 1;
        r.roof.polygon = hostapi::PolygonCountsRecord{5, 1, 0};
        standin::MemoParts memo;
        memo.set(&hostapi::ElementMemo::coords,
                 std::vector<hostapi::Coord>{{0, 0}, {0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}});
        memo.set(&hostapi::ElementMemo::contourEnds, std::vector<std::int32_t>{0, 5});
        memo.set(&hostapi::ElementMemo::vertexIds, std::vector<std::uint32_t>{4, 1, 2, 3, 4, 1});
        f.roof = db.addElement(r, memo);
        db.userSelects({f.roof});
        f.host->chooseMenuItem("Roof Vozidoziz...");
        Plan& plan = *Host::instance().getPlan();
        std::unique_ptr<Element> roof(plan.getElement(ElementLink(Guid(f.roof), &plan)));
        ElementLinkList related;
        if (roof)
            roof->getRelatedElements(related);
        for (const ElementLink* link : related)
            if (link)
                f.covering = link->getGuid().getRecord();
        return f;
    }();
    return made;
}

template <class T> std::unique_ptr<T> read(const hostapi::Guid& guid) {
    Plan& plan = *Host::instance().getPlan();
    std::unique_ptr<Element> e(plan.getElement(ElementLink(Guid(guid), &plan)));
    return std::unique_ptr<T>(dynamic_cast<T*>(e.get()) ? static_cast<T*>(e.release()) : nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fixture& f = fixture();
    std::unique_ptr<coverings::RoofCovering> covering = read<coverings::RoofCovering>(f.covering);
    if (!covering) {
        std::fprintf(stderr, "the fixture's covering is missing\n");
        std::abort();
    }
    fuzzinput::Input in(data, size);

    // ac_coords: rows of a code (mostly one of the two the add-on writes) and a point.
    if (auto* coords = dynamic_cast<LengthParameter*>(covering->findParameter(String("ac_coords")))) {
        const std::uint64_t rows = in.byte() % 48;
        coords->setDim2(3);
        coords->setDim1(rows);
        for (std::uint64_t r = 0; r < rows; ++r) {
            const std::uint8_t code = in.byte();
            coords->assignValue(code < 200   ? coverings::Covering::kIntegerUnit
                                : code < 240 ? 2 * coverings::Covering::kIntegerUnit
                                             : in.real(),
                                r, 0);
            coords->assignValue(in.real() + 5.0, r, 1);
            coords->assignValue(in.real() + 3.0, r, 2);
        }
    }
    // edge_set of any size and values.
    if (auto* set = dynamic_cast<AngleParameter*>(covering->findParameter(String("edge_set")))) {
        const std::uint64_t rows = in.byte() % 64;
        set->setDim1(rows);
        for (std::uint64_t r = 0; r < rows; ++r)
            set->assignValue(in.byte() < 128 ? (in.byte() % 8) * kHalfPi / 2.0 - kHalfPi : in.real(), r, 0);
    }
    static const char* const texts[] = {"Hip/Gable", "Monopitch", "Parapet", "Curved", "Custom", "invalid", "", "hip"};
    covering->setValue(StringSetting(String(texts[in.byte() % 8])), String("defaultType"), 0, 0);

    coverings::RenderedCovering model(covering.get(), read<Shelter>(f.roof).release());
    const std::size_t n = model.getEdges().size();
    for (const coverings::CoveringSide& side : model.getSides())
        for (const std::uint64_t e : side.edges)
            if (e >= n) {
                std::fprintf(stderr, "a side has edge %llu of %zu\n", static_cast<unsigned long long>(e), n);
                std::abort();
            }

    for (int pairs = in.byte() % 4; pairs > 0; --pairs)
        model.setDetail(coverings::SideKey{0, std::int16_t(in.byte() % 24 - 2)}, coverings::EdgeDetail(in.byte() % 7));
    if (in.byte() & 1)
        model.setConfiguration(coverings::RoofConfiguration(in.byte() % 6));

    PrimitiveSet sides;
    model.addPrimitives(sides, 0);
    Cube box = sides.getBounds();
    box.inflate(0.05 * std::max(box.getSize(0), box.getSize(1)));
    auto record = std::make_shared<standin::DrawRecord>();
    record->width = 200;
    record->height = 150;
    RenderContext context(std::make_shared<standin::RecordingContext>(record), ScreenRect(0, 0, 200, 150));
    context.fitBox(box);
    const double scale = context.getScale();
    model.draw(context, scale, CadPoint() - sides.getOffset());
    std::vector<coverings::EdgeLabel> labels;
    model.collectLabels(labels, box, scale);
    for (const coverings::EdgeLabel& label : labels)
        coverings::edgeLabelText(label);
    sides.draw(context, CadPoint());
    return 0;
}
