#pragma once
// Roof coverings for the roof-edge tests: single-plane roofs of the stand-in (modeller on) covered by
// "Roof Vozidoziz...", and the covering with its roof read back from the plan.
#include "CoveringsFixture.h"
#include "data/RoofCovering.h"
#include "data/RoofEdges.h"

#include "elements/Shelter.h"
#include "geometry/CadPolygon.h"
#include "geometry/Tolerance.h"
#include "libraryparts/TypedParameters.h"
#include "model/ElementLinkList.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Modeller.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace coveringstest {

using namespace edgetype;
using namespace edgedetail;
using namespace roofconfig;
using edgetype::Gable;

using Outline = std::vector<hostapi::Coord>;

class RoofEdgesTest : public CoveringsTest {
public:
    void SetUp() override {
        CoveringsTest::SetUp();
        standin::setModellerOn(*host_, true);
        db().registry().storeys = {{0, 1, 0.0, "", 0}};
        standin::elementAreas().attributes.setLayer(1, "Layer", 0);
        host_->model().project.toolDefault(Object::TypeCode, fourCC("CRCV")).record.header.layer = 1;
        host_->model().toolSettingsScript = [](const hostapi::ToolBoxItem&) {
            standin::elementAreas().dialogs.script(
                standin::DialogScript{32605, {}, {standin::DialogAction{standin::DialogAction::Kind::Ok}}});
            return true;
        };
    }
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }

    // A single-plane roof over the outline, pitched 30 degrees up from its pivot line (0, 0) to (10, 0)
    // towards +y, covered by the roof tool; with a skylight corner, a 1 x 1 skylight there.
    hostapi::Guid addCoveredRoof(const Outline& outline, std::optional<hostapi::Coord> skylight = {}) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Roof;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.roof.pitch = kPi / 6;
        r.roof.thickness = 0.2;
        r.roof.elevation = 3.0;
        r.roof.pivotBegin = {0, 0};
        r.roof.pivotEnd = {10, 0};
        r.roof.side = 1;
        r.roof.polygon = hostapi::PolygonCountsRecord{std::int32_t(outline.size() + 1), 1, 0};
        std::vector<hostapi::Coord> coords{{0, 0}};
        coords.insert(coords.end(), outline.begin(), outline.end());
        coords.push_back(outline.front());
        std::vector<std::uint32_t> ids{std::uint32_t(outline.size())};
        for (std::size_t i = 1; i <= outline.size(); ++i)
            ids.push_back(std::uint32_t(i));
        ids.push_back(1);
        standin::MemoParts memo;
        memo.set(&hostapi::ElementMemo::coords, coords);
        memo.set(&hostapi::ElementMemo::contourEnds, std::vector<std::int32_t>{0, std::int32_t(coords.size() - 1)});
        memo.set(&hostapi::ElementMemo::vertexIds, ids);
        const hostapi::Guid roof = db().addElement(r, memo);
        if (skylight) {
            hostapi::ElementRecord k;
            k.header.typeID = hostapi::elemtype::Skylight;
            k.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
            k.opening.owner = roof;
            k.opening.lengths[0] = 1;
            k.opening.lengths[1] = 1;
            k.opening.anchor = {skylight->x, skylight->y, 0};
            db().setBox(db().addElement(k), {skylight->x, skylight->y, 3, skylight->x + 1, skylight->y + 1, 4});
        }
        EXPECT_TRUE(db().userSelects({roof}));
        EXPECT_EQ(host_->chooseMenuItem("Roof Vozidoziz..."), 0);
        return roof;
    }

    // The plan's roof covering and the roof, read afresh.
    struct Read {
        std::unique_ptr<RoofCovering> covering;
        std::unique_ptr<Shelter> roof;
    };
    static Read read(const hostapi::Guid& roof) {
        Plan& plan = *Host::instance().getPlan();
        Read r;
        std::unique_ptr<Element> e(plan.getElement(ElementLink(Guid(roof), &plan)));
        ElementLinkList related;
        if (e)
            e->getRelatedElements(related);
        for (const ElementLink* link : related) {
            std::unique_ptr<Element> k(link ? plan.getElement(*link) : nullptr);
            if (dynamic_cast<RoofCovering*>(k.get()) && !r.covering)
                r.covering.reset(static_cast<RoofCovering*>(k.release()));
        }
        if (dynamic_cast<Shelter*>(e.get()))
            r.roof.reset(static_cast<Shelter*>(e.release()));
        return r;
    }
};

// The covering with the model built over it (the model refers to the covering: declared first).
struct Rendered {
    std::unique_ptr<RoofCovering> covering;
    std::unique_ptr<RenderedCovering> model;
};

inline Rendered render(RoofEdgesTest::Read r) {
    Rendered out;
    out.covering = std::move(r.covering);
    out.model = std::make_unique<RenderedCovering>(out.covering.get(), r.roof.release());
    return out;
}

// The side whose representative edge has its midpoint at the plan point.
inline const CoveringSide* sideAt(const RenderedCovering& model, double x, double y) {
    for (const CoveringSide& side : model.getSides()) {
        PolyEdge r;
        if (side.getEdge(model.getEdges(), r) && r.getMidPoint().isEqual2D(CadPoint(x, y, 0), 1e-6))
            return &side;
    }
    return nullptr;
}

inline std::string textOf(RoofCovering& covering, const char* name) {
    auto* p = dynamic_cast<StringParameter*>(covering.findParameter(String(name)));
    return p ? std::string(textAt(*p, 0, 0).getText()) : std::string("(none)");
}

inline AngleParameter& edgeSet(RoofCovering& covering) {
    return *dynamic_cast<AngleParameter*>(covering.findParameter(String("edge_set")));
}

// Replaces the covering's edges by the contours of one face (its outline then its holes).
inline void setEdges(RoofCovering& covering, const std::vector<std::vector<CadPoint>>& contours) {
    auto* face = new CadPolygon();
    for (std::size_t c = 0; c < contours.size(); ++c) {
        CadPolygon* target = c == 0 ? face : face->addHole(new CadPolygon());
        for (const CadPoint& p : contours[c])
            target->addVertex(new PolyPoint(p, 0.0, 0), kNotFound);
    }
    PolyList faces;
    faces.append(face);
    covering.setEdgeCoordinates(faces, CadPolygon());
}

} // namespace coveringstest
