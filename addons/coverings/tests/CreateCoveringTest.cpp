// The covering creation commands through the stand-in host, as the user runs them: select hosts,
// choose the menu item, accept (or cancel) the tool's settings dialog.
#include "tools/CreateCovering.h"
#include "CoveringsFixture.h"
#include "data/ColumnCovering.h"
#include "data/RoofCovering.h"
#include "data/SlabCovering.h"
#include "tools/UpdateCoverings.h"

#include "elements/ElementSelection.h"
#include "elements/Roof.h"
#include "geometry/PolyEdge.h"
#include "geometry/Tolerance.h"
#include "libraryparts/TypedParameters.h"
#include "model/Views.h"
#include "presets/settings/Setting.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/LibraryParts.h"
#include "standin/Modeller.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace coveringstest {

namespace {

constexpr std::int16_t kMaterial = 3, kCoreFill = 5, kPlainLayer = 1, kFlaggedLayer = 7;

class CreateCoveringTest : public CoveringsTest {
protected:
    void SetUp() override {
        CoveringsTest::SetUp();
        standin::DatabaseRegistry& v = db().registry();
        v.storeys = {{0, 1, 0.0, "", 0}, {1, 2, 3.0, "", 0}};
        v.topLevel = 6.0;
        v.currentStorey = 0;
        standin::AttributeTable& t = standin::elementAreas().attributes;
        hostapi::AttributeRecord material;
        material.header.typeID = 17;
        material.header.index = kMaterial;
        material.buildingMaterial = {kCoreFill, 21, 22, 9, 0, 0, 0};
        t.setAttribute(material);
        hostapi::AttributeRecord fill;
        fill.header.typeID = 4;
        fill.header.index = kCoreFill;
        t.setAttribute(fill);
        t.setLayer(kPlainLayer, "Layer", 0);
        t.setLayer(kFlaggedLayer, "Flagged", hostapi::layerflag::StatusBit4);
        // The tools place their coverings on the plain layer.
        for (const std::uint32_t code : {fourCC("CCCV"), fourCC("CRCV"), fourCC("CSCV"), fourCC("CWCV")})
            host_->model().project.toolDefault(Object::TypeCode, code).record.header.layer = kPlainLayer;
        acceptSettings();
    }
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }

    // The settings dialog of a tool: accepted as it is, accepted after the script's change, or cancelled.
    void acceptSettings(std::function<void(standin::ToolDefault&)> change = {}) {
        host_->model().toolSettingsScript = [this, change](const hostapi::ToolBoxItem& item) {
            if (change)
                change(host_->model().project.toolDefault(item.typeId, item.variation));
            // The dialog has the tool's Styles page: accepted there.
            standin::elementAreas().dialogs.script(
                standin::DialogScript{32605, {}, {standin::DialogAction{standin::DialogAction::Kind::Ok}}});
            return true;
        };
    }
    void cancelSettings() {
        host_->model().toolSettingsScript = [](const hostapi::ToolBoxItem&) { return false; };
    }

    // A column on storey 2, 0.5 over it, turned by 30 degrees: core 0.4 x 0.3 of the material, veneer
    // 0.02 without a material.
    hostapi::Guid addColumn(std::int16_t layer = kPlainLayer) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Column;
        r.header.floorIndex = 1;
        r.header.layer = layer;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.column.origin = {1, 2};
        r.column.bottomOffset = 0.5;
        r.column.rotation = kPi / 6;
        r.column.width = 0.4;
        r.column.depth = 0.3;
        r.column.veneerThickness = 0.02;
        r.column.height = 2.7;
        r.column.material = kMaterial;
        return db().addElement(r);
    }
    hostapi::Guid addWall() {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Wall;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.wall.end = {4, 0};
        r.wall.thickness = 0.3;
        r.wall.height = 3;
        return db().addElement(r);
    }
    hostapi::Guid addSlab() {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Slab;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.slab.thickness = 0.2;
        r.slab.polygon = hostapi::PolygonCountsRecord{5, 1, 0};
        standin::MemoParts memo;
        memo.set(&hostapi::ElementMemo::coords,
                 std::vector<hostapi::Coord>{{0, 0}, {0, 0}, {6, 0}, {6, 4}, {0, 4}, {0, 0}});
        memo.set(&hostapi::ElementMemo::contourEnds, std::vector<std::int32_t>{0, 5});
        memo.set(&hostapi::ElementMemo::vertexIds, std::vector<std::uint32_t>{4, 1, 2, 3, 4, 1});
        return db().addElement(r, memo);
    }

    // The 6 x 4 slab with a 1 x 1 hole, its top at 0.25.
    hostapi::Guid addSlabWithHole() {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Slab;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.slab.thickness = 0.25;
        r.slab.level = 0.25;
        r.slab.pen = 3;
        r.slab.polygon = hostapi::PolygonCountsRecord{10, 2, 0};
        standin::MemoParts memo;
        memo.set(&hostapi::ElementMemo::coords,
                 std::vector<hostapi::Coord>{
                     {0, 0}, {0, 0}, {6, 0}, {6, 4}, {0, 4}, {0, 0}, {2, 1}, {2, 2}, {3, 2}, {3, 1}, {2, 1}});
        memo.set(&hostapi::ElementMemo::contourEnds, std::vector<std::int32_t>{0, 5, 10});
        memo.set(&hostapi::ElementMemo::vertexIds, std::vector<std::uint32_t>{8, 1, 2, 3, 4, 1, 5, 6, 7, 8, 5});
        return db().addElement(r, memo);
    }
    // The single-plane roof of the example: pitch 30 degrees, 0.2 thick, pivot line (0, 0) to (10, 0)
    // at 3.0, a 10 x 6 plan polygon.
    // With the side flag false the plane rises to the other side, where its polygon lies then.
    hostapi::Guid addRoof(bool side, std::int32_t status = 1) {
        const double y0 = side ? 0 : -6;
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Roof;
        r.header.renovationStatus = status;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.roof.pitch = kPi / 6;
        r.roof.thickness = 0.2;
        r.roof.elevation = 3.0;
        r.roof.pivotBegin = {0, 0};
        r.roof.pivotEnd = {10, 0};
        r.roof.side = side ? 1 : 0;
        r.roof.polygon = hostapi::PolygonCountsRecord{5, 1, 0};
        standin::MemoParts memo;
        memo.set(&hostapi::ElementMemo::coords,
                 std::vector<hostapi::Coord>{{0, 0}, {0, y0}, {10, y0}, {10, y0 + 6}, {0, y0 + 6}, {0, y0}});
        memo.set(&hostapi::ElementMemo::contourEnds, std::vector<std::int32_t>{0, 5});
        memo.set(&hostapi::ElementMemo::vertexIds, std::vector<std::uint32_t>{4, 1, 2, 3, 4, 1});
        return db().addElement(r, memo);
    }
    // A 1 x 1 skylight of the roof at (4, 2) (on the far side, where the roof lies when its side flag is
    // false, at (4, -3)).
    hostapi::Guid addSkylight(const hostapi::Guid& roof, double y, std::int32_t status = 1) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Skylight;
        r.header.renovationStatus = status;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.opening.owner = roof;
        r.opening.lengths[0] = 1;
        r.opening.lengths[1] = 1;
        r.opening.anchor = {4, y, 0};
        const hostapi::Guid guid = db().addElement(r);
        db().setBox(guid, {4, y, 3, 5, y + 1, 4});
        return guid;
    }

    // A closed polygon's memo handles: a placeholder, the vertices, the first again.
    static void setPolygon(standin::MemoParts& memo, std::vector<hostapi::Coord> vertices, bool pivot = false) {
        using M = hostapi::ElementMemo;
        std::vector<hostapi::Coord> coords{{0, 0}};
        coords.insert(coords.end(), vertices.begin(), vertices.end());
        coords.push_back(vertices.front());
        std::vector<std::uint32_t> ids{std::uint32_t(vertices.size())};
        for (std::size_t i = 1; i <= vertices.size(); ++i)
            ids.push_back(std::uint32_t(i));
        ids.push_back(1);
        memo.set(pivot ? &M::pivotCoords : &M::coords, coords);
        memo.set(pivot ? &M::pivotContourEnds : &M::contourEnds,
                 std::vector<std::int32_t>{0, std::int32_t(coords.size() - 1)});
        memo.set(pivot ? &M::pivotVertexIds : &M::vertexIds, ids);
    }
    // A hip roof over a 10 x 10 square: four planes pitched 30 degrees rising inwards, and a further
    // plane of the test whose first identifier is 0.
    hostapi::Guid addPolyRoof() {
        const std::vector<hostapi::Coord> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Roof;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.roof.roofClass = 1;
        r.roof.thickness = 0.2;
        r.roof.elevation = 3.0;
        r.roof.contour = r.roof.pivotPolygon = hostapi::PolygonCountsRecord{5, 1, 0};
        standin::MemoParts memo;
        setPolygon(memo, square);
        setPolygon(memo, square, true);
        memo.set(&hostapi::ElementMemo::pivotEdges,
                 std::vector<hostapi::PivotEdge>(5, hostapi::PivotEdge{kPi / 6, 1, 0, 0.0, 0.0}));
        const hostapi::Guid guid = db().addElement(r, memo);
        hostapi::ElementRecord extra = r;
        extra.header.guid = {};
        extra.roof.roofClass = 0;
        extra.roof.pitch = kPi / 4;
        extra.roof.side = 1;
        extra.roof.pivotEnd = {10, 0};
        extra.roof.polygon = r.roof.contour;
        standin::MemoParts plane;
        setPolygon(plane, square);
        db().addDecompositionPart(guid, extra, plane, hostapi::ElementPartId{0, 5});
        return guid;
    }

    // The five edge arrays of a roof covering with n edges, entry i of each telling edge i: edge_set
    // 0.01 i, eave_widths 1 + i, soffit_widths 10 + i, Edge_Type_ "type i", eName (by column) "edge i".
    void addEdgeArrays(const hostapi::Guid& covering, int n) {
        std::vector<standin::PartParameter>& parameters = *db().parameters(covering);
        std::vector<double> angles, eaves, soffits;
        standin::PartParameter types, names;
        types.name = "Edge_Type_";
        names.name = "eName";
        types.typeID = names.typeID = hostapi::paramtypeid::Text;
        types.array = names.array = true;
        types.rows = n;
        names.columns = n;
        for (int i = 0; i < n; ++i) {
            angles.push_back(0.01 * i);
            eaves.push_back(1 + i);
            soffits.push_back(10 + i);
            types.texts.push_back("type " + std::to_string(i));
            names.texts.push_back("edge " + std::to_string(i));
        }
        // Each array replaces one of its name the template declares.
        auto put = [&parameters](standin::PartParameter parameter) {
            std::erase_if(parameters, [&](const standin::PartParameter& p) { return p.name == parameter.name; });
            parameters.push_back(std::move(parameter));
        };
        using standin::PartParameter;
        put(PartParameter::grid("edge_set", hostapi::paramtypeid::Angle, n, 1, angles));
        put(PartParameter::grid("eave_widths", hostapi::paramtypeid::Length, n, 1, eaves));
        put(PartParameter::grid("soffit_widths", hostapi::paramtypeid::Length, n, 1, soffits));
        put(types);
        put(names);
    }
    // The coverings of a variation in the floor plan, read through the add-on's creators.
    template <class Kind> std::vector<std::unique_ptr<Kind>> coveringsOf() {
        Plan& plan = *Host::instance().getPlan();
        ElementSelection<Element> all;
        all.offerAll(plan, Drawing::Filter(0, element_id(Object::TypeCode), false, false, false));
        std::vector<std::unique_ptr<Kind>> found;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (auto* k = dynamic_cast<Kind*>(all.at(i)))
                found.emplace_back(k->clone());
        return found;
    }
    std::vector<std::string> undoNames() const {
        std::vector<std::string> names;
        for (const auto& step : host_->undoSteps())
            names.push_back(step.name);
        return names;
    }
};

double valueOf(Covering& covering, const char* name) {
    auto* p = covering.findParameter(String(name));
    std::unique_ptr<Setting> s(p ? p->makeSetting(0, 0) : nullptr);
    double v = std::nan("");
    if (s)
        s->getReal(v);
    return v;
}

TEST_F(CreateCoveringTest, AColumnSelectedWithAWallAndASlabGetsOneCovering) {
    const hostapi::Guid column = addColumn();
    ASSERT_TRUE(db().userSelects({addWall(), column, addSlab()}));
    EXPECT_EQ(host_->chooseMenuItem("Column Vozidoziz..."), 0);

    EXPECT_EQ(undoNames(), std::vector<std::string>{"Column Vozidoziz"});
    EXPECT_TRUE(host_->alerts().empty());
    auto coverings = coveringsOf<ColumnCovering>();
    ASSERT_EQ(coverings.size(), 1u);
    ColumnCovering& c = *coverings[0];
    EXPECT_EQ(c.getHostRecord().header.floorIndex, 1);
    EXPECT_NEAR(c.getElevation(false), 0.5, 1e-9);
    EXPECT_NEAR(c.getAngle(), 0.5235988, 1e-7);
    EXPECT_NEAR(c.getPosition().getX(), 1.0, 1e-9);
    EXPECT_NEAR(valueOf(c, "ac_column_height"), 2.7, 1e-9);
    EXPECT_NEAR(valueOf(c, "ac_core_width"), 0.4, 1e-9);
    EXPECT_NEAR(valueOf(c, "ac_core_depth"), 0.3, 1e-9);
    EXPECT_NEAR(valueOf(c, "ac_ven_thick"), 0.02, 1e-9);
    EXPECT_EQ(valueOf(c, "ac_circle_based"), 0.0);
    EXPECT_EQ(valueOf(c, "ac_core_fill"), kCoreFill);
    EXPECT_EQ(valueOf(c, "ac_ven_fill"), 0.0); // the template's value: the column gives no veneer fill

    // The covering and the column relate to each other with flag 0 and both are observed.
    Plan& plan = *Host::instance().getPlan();
    std::unique_ptr<Element> host(plan.getElement(ElementLink(Guid(column), &plan)));
    ASSERT_NE(host, nullptr);
    ElementLinkList related;
    EXPECT_EQ(host->getRelatedElements(related), 1);
    EXPECT_EQ(related[0]->getGuid(), c.getLinkGuid());
    EXPECT_EQ(host->getRelationFlags(c), 0u);
    ElementLinkList back;
    EXPECT_EQ(c.getRelatedElements(back), 1);
    EXPECT_TRUE(db().isObserved(column));
    EXPECT_TRUE(db().isObserved(c.getLinkGuid().getRecord()));

    const auto& progress = standin::elementAreas().dialogs.progress();
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].title, "Kestrova Vozidoziz");
    ASSERT_EQ(progress[0].phaseNames.size(), 1u);
    EXPECT_EQ(progress[0].phaseNames[0].first, "Generating coverings\u2026");
}

// A mirrored template stores the angle turned by pi; a changed parameter of the accepted settings
// reaches the covering.
TEST_F(CreateCoveringTest, TheAcceptedSettingsReachTheCoverings) {
    acceptSettings([](standin::ToolDefault& d) {
        d.record.object.flags[3] = 1; // mirrored
        for (auto& p : d.parameters)
            if (p.name == "ac_accessory_debug")
                p.values = {1.0};
    });
    ASSERT_TRUE(db().userSelects({addColumn()}));
    EXPECT_EQ(host_->chooseMenuItem("Column Vozidoziz..."), 0);
    auto coverings = coveringsOf<ColumnCovering>();
    ASSERT_EQ(coverings.size(), 1u);
    EXPECT_TRUE(coverings[0]->isMirrored());
    EXPECT_NEAR(coverings[0]->getAngle(), kPi / 6, 1e-7);
    EXPECT_NEAR(coverings[0]->getHostRecord().object.angle, kPi / 6 + kPi, 1e-7);
    EXPECT_EQ(valueOf(*coverings[0], "ac_accessory_debug"), 1.0);
}

TEST_F(CreateCoveringTest, RefusalsChangeNothing) {
    // Nothing suitable selected: the roof tool's warning, no undo step.
    ASSERT_TRUE(db().userSelects({addWall()}));
    EXPECT_EQ(host_->chooseMenuItem("Roof Vozidoziz..."), 0);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].title, "Create Covering");
    EXPECT_EQ(host_->alerts()[0].largeText, addon_->resourceString(32523, 2));
    EXPECT_TRUE(undoNames().empty());

    // The roof template without its part and 'GLUI' failed for it: the error alert.
    host_->model().project.toolDefault(Object::TypeCode, fourCC("CRCV")).record.object.libraryPartIndex = 0;
    host_->injector().failOnce("request", "GLUI");
    ASSERT_TRUE(db().userSelects({addRoof(true)}));
    EXPECT_EQ(host_->chooseMenuItem("Roof Vozidoziz..."), 0);
    ASSERT_EQ(host_->alerts().size(), 2u);
    EXPECT_EQ(host_->alerts()[1].title, "Create Covering");
    EXPECT_EQ(host_->alerts()[1].largeText, addon_->resourceString(32524, 5));
    EXPECT_TRUE(undoNames().empty());

    // The settings dialog cancelled: nothing happens.
    cancelSettings();
    ASSERT_TRUE(db().userSelects({addColumn()}));
    EXPECT_EQ(host_->chooseMenuItem("Column Vozidoziz..."), 0);
    EXPECT_EQ(host_->alerts().size(), 2u);
    EXPECT_TRUE(undoNames().empty());
    EXPECT_TRUE(coveringsOf<ColumnCovering>().empty());
}

// A host on a layer with the flag 0x10 is covered and the layer has the flag again; groups enabled
// before are enabled again, also when nothing was covered.
TEST_F(CreateCoveringTest, LayerFlagsAndGroupsAreRestored) {
    for (const bool coverable : {true, false}) {
        SCOPED_TRACE(coverable);
        host_->model().groupsSuspended = false;
        const hostapi::Guid column = addColumn(kFlaggedLayer);
        if (!coverable)
            db().stored(column)->header.floorIndex = 9; // no such storey: the covering cannot be placed
        ASSERT_TRUE(db().userSelects({column}));
        const std::size_t before = coveringsOf<ColumnCovering>().size();
        EXPECT_EQ(host_->chooseMenuItem("Column Vozidoziz..."), 0);
        EXPECT_EQ(coveringsOf<ColumnCovering>().size(), before + (coverable ? 1 : 0));
        EXPECT_FALSE(host_->model().groupsSuspended);
        const standin::AttributeTable::Entry* layer = standin::elementAreas().attributes.find(2, kFlaggedLayer);
        ASSERT_NE(layer, nullptr);
        EXPECT_NE(layer->record.header.flags & hostapi::layerflag::StatusBit4, 0);
    }
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Column Vozidoziz", "Column Vozidoziz"}));
}

std::vector<double> columnOf(Covering& covering, const char* name, bool row) {
    auto* p = dynamic_cast<LengthParameter*>(covering.findParameter(String(name)));
    std::vector<double> values;
    if (p)
        for (std::uint64_t i = 0; i < (row ? p->getDim2() : p->getDim1()); ++i)
            values.push_back(row ? p->getValue(0, i) : p->getValue(i, 0));
    return values;
}

void expectNear(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-7) << i;
}

std::vector<std::vector<double>> coordsOf(Covering& covering) {
    auto* p = dynamic_cast<LengthParameter*>(covering.findParameter(String("ac_coords")));
    std::vector<std::vector<double>> rows;
    for (std::uint64_t r = 0; p && r < p->getDim1(); ++r)
        rows.push_back({p->getValue(r, 0), p->getValue(r, 1), p->getValue(r, 2)});
    return rows;
}

TEST_F(CreateCoveringTest, ASinglePlaneRoofGetsOneCoveringOfItsTopFace) {
    standin::setModellerOn(*host_, true);
    struct Case {
        bool side;
        double pitch;
        double skylightY;
    };
    for (const Case& c : {Case{true, 0.5235988, 2.0}, Case{false, -0.5235988, -3.0}}) {
        SCOPED_TRACE(c.side);
        const hostapi::Guid roof = addRoof(c.side);
        addSkylight(roof, c.skylightY);
        ASSERT_TRUE(db().userSelects({roof}));
        EXPECT_EQ(host_->chooseMenuItem("Roof Vozidoziz..."), 0);
        auto coverings = coveringsOf<RoofCovering>();
        ASSERT_EQ(coverings.size(), c.side ? 1u : 2u);
        RoofCovering& k = *coverings.back();
        EXPECT_TRUE(k.getPosition().isEqual(CadPoint(0, 0, 3), 1e-9));
        EXPECT_NEAR(k.getAngle(), 0.0, 1e-9);
        EXPECT_NEAR(valueOf(k, "ac_thickness"), 0.2309401, 1e-7);
        EXPECT_NEAR(valueOf(k, "ac_pitch"), c.pitch, 1e-7);
        EXPECT_EQ(valueOf(k, "ac_ref_height"), 0.0);
        expectNear(columnOf(k, "ac_plane_definition", false), {0, 0, 3, 0, -0.5, 0.8660254});
        expectNear(columnOf(k, "ac_ref_coords", true), {0, 0, 10, 0});
        const double y0 = c.side ? 0 : -6;
        expectNear(columnOf(k, "ac_whole_poly", true), {0, y0, 0, y0 + 6, 10, y0 + 6, 10, y0});
        // The closed outline and the skylight's hole.
        const auto rows = coordsOf(k);
        ASSERT_EQ(rows.size(), 10u);
        EXPECT_NEAR(rows[4][0], 0.0508, 1e-9);
        EXPECT_NEAR(rows[9][0], 0.0508, 1e-9);
        for (std::size_t r = 5; r < 9; ++r) {
            EXPECT_GE(rows[r][1], 4 - 1e-9);
            EXPECT_LE(rows[r][1], 5 + 1e-9);
        }
        // No data block.
        hostapi::UserData block;
        const hostapi::Result answer = db().getUserData(k.getLinkGuid().getRecord(), block);
        EXPECT_TRUE(answer != hostapi::err::NoError || block.data.empty());
    }
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Roof Vozidoziz", "Roof Vozidoziz"}));
}

// The skylight of a new roof demolished: its hole is not part of the covering.
TEST_F(CreateCoveringTest, ADemolishedSkylightOfANewRoofLeavesNoHole) {
    standin::setModellerOn(*host_, true);
    const hostapi::Guid roof = addRoof(true, 2);
    addSkylight(roof, 2.0, 3);
    ASSERT_TRUE(db().userSelects({roof}));
    EXPECT_EQ(host_->chooseMenuItem("Roof Vozidoziz..."), 0);
    auto coverings = coveringsOf<RoofCovering>();
    ASSERT_EQ(coverings.size(), 1u);
    EXPECT_EQ(coordsOf(*coverings[0]).size(), 5u);
}

TEST_F(CreateCoveringTest, ASlabGetsACoveringOnItsLongestEdge) {
    standin::setModellerOn(*host_, true);
    ASSERT_TRUE(db().userSelects({addSlabWithHole()}));
    EXPECT_EQ(host_->chooseMenuItem("Slab Vozidoziz..."), 0);
    auto coverings = coveringsOf<SlabCovering>();
    ASSERT_EQ(coverings.size(), 1u);
    SlabCovering& k = *coverings[0];
    EXPECT_TRUE(k.getPosition().isEqual(CadPoint(6, 4, 0.25), 1e-9));
    EXPECT_NEAR(k.getAngle(), kPi, 1e-9);
    EXPECT_NEAR(valueOf(k, "ac_thickness"), 0.25, 1e-9);
    EXPECT_EQ(valueOf(k, "ac_slab_pen"), 3.0);
    // The top face with its hole in the covering's frame: (6, 4) is the origin, x runs to -x.
    const auto rows = coordsOf(k);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_NEAR(rows[0][0], 0.0254, 1e-9);
    for (const auto& row : rows) {
        EXPECT_GE(row[1], -1e-9);
        EXPECT_LE(row[1], 6 + 1e-9);
        EXPECT_GE(row[2], -1e-9);
        EXPECT_LE(row[2], 4 + 1e-9);
    }
    // The hole (2, 1) to (3, 2) is (3, 2) to (4, 3) in the covering's frame.
    for (std::size_t r = 5; r < 10; ++r) {
        EXPECT_TRUE(std::fabs(rows[r][1] - 3) < 1e-9 || std::fabs(rows[r][1] - 4) < 1e-9) << r;
        EXPECT_TRUE(std::fabs(rows[r][2] - 2) < 1e-9 || std::fabs(rows[r][2] - 3) < 1e-9) << r;
    }
}

// Without the modeller the slab has no 3D model: nothing is created and nothing is said, and the undo
// step is still recorded with answer 0.
TEST_F(CreateCoveringTest, WithoutAModelTheSlabGetsNothing) {
    ASSERT_TRUE(db().userSelects({addSlabWithHole()}));
    EXPECT_EQ(host_->chooseMenuItem("Slab Vozidoziz..."), 0);
    EXPECT_TRUE(coveringsOf<SlabCovering>().empty());
    EXPECT_TRUE(host_->alerts().empty());
    ASSERT_EQ(host_->undoSteps().size(), 1u);
    EXPECT_EQ(host_->undoSteps()[0].name, "Slab Vozidoziz");
    EXPECT_EQ(host_->undoSteps()[0].answer, 0);
}

// One covering per plane that carries an identifier, each with its identifiers as its data block.
TEST_F(CreateCoveringTest, APolyRoofGetsOneCoveringPerIdentifiedPlane) {
    standin::setModellerOn(*host_, true);
    ASSERT_TRUE(db().userSelects({addPolyRoof()}));
    EXPECT_EQ(host_->chooseMenuItem("Roof Vozidoziz..."), 0);
    auto coverings = coveringsOf<RoofCovering>();
    ASSERT_EQ(coverings.size(), 4u);
    std::vector<std::string> blocks;
    for (const auto& k : coverings) {
        hostapi::UserData block;
        ASSERT_EQ(db().getUserData(k->getLinkGuid().getRecord(), block), hostapi::err::NoError);
        blocks.emplace_back(block.data.begin(), block.data.end());
        EXPECT_EQ(block.flags, 0u);
        EXPECT_EQ(coordsOf(*k).size(), 5u);
    }
    EXPECT_EQ(blocks, (std::vector<std::string>{"1 1", "1 2", "1 3", "1 4"}));
}

// Of two coverings on one plane key, the update keeps the one nearer the start of the plane's pivot line.
TEST_F(CreateCoveringTest, TheUpdateKeepsOneCoveringPerPlane) {
    standin::setModellerOn(*host_, true);
    const hostapi::Guid roof = addPolyRoof();
    db().removeDecompositionParts(roof);
    ASSERT_TRUE(db().userSelects({roof}));
    ASSERT_EQ(host_->chooseMenuItem("Roof Vozidoziz..."), 0);
    std::vector<hostapi::Guid> before;
    for (const auto& k : coveringsOf<RoofCovering>())
        before.push_back(k->getLinkGuid().getRecord());
    ASSERT_EQ(before.size(), 4u);
    // A twin of the first covering, 20 farther along x, with its data block and tied to the roof.
    hostapi::ElementRecord twin = *db().stored(before[0]);
    twin.header.guid = {};
    twin.object.position.x += 20;
    hostapi::UserData block;
    ASSERT_EQ(db().getUserData(before[0], block), hostapi::err::NoError);
    const hostapi::Guid copy = db().addElement(twin, *db().memoParts(before[0]), block);
    {
        Plan& plan = *Host::instance().getPlan();
        std::unique_ptr<Element> host(plan.getElement(ElementLink(Guid(roof), &plan)));
        std::unique_ptr<Element> covering(plan.getElement(ElementLink(Guid(copy), &plan)));
        ASSERT_TRUE(host && covering);
        relateCoveringToHost(*host, *covering);
    }
    ASSERT_TRUE(db().userSelects({roof}));
    host_->chooseMenuItem("Update Vozidoziz...");
    std::vector<hostapi::Guid> after;
    for (const auto& k : coveringsOf<RoofCovering>())
        after.push_back(k->getLinkGuid().getRecord());
    EXPECT_EQ(after, before);
}

// A covered poly-roof gains a covering for a plane added to it and loses the covering of a plane that
// vanished at the next "Update Vozidoziz..."; the other coverings are refreshed in place.
TEST_F(CreateCoveringTest, TheUpdateFollowsTheRoofsPlanes) {
    standin::setModellerOn(*host_, true);
    const hostapi::Guid roof = addPolyRoof();
    db().removeDecompositionParts(roof);
    ASSERT_TRUE(db().userSelects({roof}));
    ASSERT_EQ(host_->chooseMenuItem("Roof Vozidoziz..."), 0);
    // The coverings by their data blocks.
    auto byBlock = [this] {
        std::map<std::string, hostapi::Guid> found;
        for (const auto& k : coveringsOf<RoofCovering>()) {
            hostapi::UserData block;
            db().getUserData(k->getLinkGuid().getRecord(), block);
            found[std::string(block.data.begin(), block.data.end())] = k->getLinkGuid().getRecord();
        }
        return found;
    };
    auto update = [this](std::vector<hostapi::Guid> selection) {
        const std::size_t steps = host_->undoSteps().size();
        ASSERT_TRUE(db().userSelects(selection));
        host_->chooseMenuItem("Update Vozidoziz...");
        ASSERT_EQ(host_->undoSteps().size(), steps + 1);
        EXPECT_EQ(host_->undoSteps().back().name, "Update Vozidoziz");
    };
    auto addPlane = [&] {
        const std::vector<hostapi::Coord> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        hostapi::ElementRecord plane = *db().stored(roof);
        plane.header.guid = {};
        plane.roof.roofClass = 0;
        plane.roof.pitch = kPi / 4;
        plane.roof.side = 1;
        plane.roof.pivotEnd = {10, 0};
        plane.roof.polygon = plane.roof.contour;
        standin::MemoParts memo;
        setPolygon(memo, square);
        db().addDecompositionPart(roof, plane, memo, hostapi::ElementPartId{2, 1});
    };
    const std::map<std::string, hostapi::Guid> before = byBlock();
    ASSERT_EQ(before.size(), 4u);
    // Each covering's plane, found by a fresh index of the roof.
    {
        Plan& plan = *Host::instance().getPlan();
        std::unique_ptr<Element> element(plan.getElement(ElementLink(Guid(roof), &plan)));
        auto* shelter = dynamic_cast<Shelter*>(element.get());
        ASSERT_NE(shelter, nullptr);
        for (const auto& [block, guid] : before) {
            std::unique_ptr<Element> covering(plan.getElement(ElementLink(Guid(guid), &plan)));
            ASSERT_TRUE(covering);
            const Roof* plane = RoofCoveringIndex(*shelter).findPlane(*covering);
            ASSERT_NE(plane, nullptr) << block;
            EXPECT_EQ(std::to_string(plane->getPartId().main) + " " + std::to_string(plane->getPartId().sub), block);
        }
        // The template is the first covering as it was read, also when it is asked for after the
        // coverings were taken and changed, or after a plane was found.
        RoofCoveringIndex asRead(*shelter);
        ASSERT_NE(asRead.getTemplate(), nullptr);
        const CadPoint position = asRead.getTemplate()->getPosition();
        RoofCoveringIndex changed(*shelter);
        for (int i = 0; i < shelter->getPlaneCount(); ++i)
            if (RoofCovering* taken = changed.take(*shelter->getPlane(i)))
                taken->setPosition(CadPoint(500.0, 500.0, 0.0));
        ASSERT_NE(changed.getTemplate(), nullptr);
        EXPECT_EQ(changed.getTemplate()->getPosition().distance2D(position), 0.0);
        std::unique_ptr<Element> covering(plan.getElement(ElementLink(Guid(before.begin()->second), &plan)));
        RoofCoveringIndex found(*shelter);
        found.findPlane(*covering);
        ASSERT_NE(found.getTemplate(), nullptr);
        EXPECT_EQ(found.getTemplate()->getPosition().distance2D(position), 0.0);
    }

    addPlane();
    update({roof});
    std::map<std::string, hostapi::Guid> after = byBlock();
    ASSERT_EQ(after.size(), 5u);
    ASSERT_EQ(after.count("2 1"), 1u);
    for (const auto& [block, guid] : before)
        EXPECT_EQ(after[block], guid) << block;

    db().removeDecompositionParts(roof);
    update({roof});
    EXPECT_EQ(byBlock(), before);

    // A roof without coverings gets none.
    const hostapi::Guid bare = addRoof(true);
    update({bare});
    EXPECT_EQ(byBlock(), before);

    // The covering of a vanished plane that another team member reserves stays.
    addPlane();
    update({roof});
    after = byBlock();
    ASSERT_EQ(after.count("2 1"), 1u);
    host_->model().project.teamwork = true;
    db().stored(after["2 1"])->header.teamworkOwner = 99;
    db().removeDecompositionParts(roof);
    update({roof});
    EXPECT_EQ(byBlock(), after);
}

// "Repair Vozidoziz..." of a roof covering whose edges the re-derivation renumbers: each edge keeps its
// entries of the five edge arrays under its new number. With another number of edges the covering keeps
// its outline and its arrays.
TEST_F(CreateCoveringTest, TheRepairCarriesEdgeDetailsToTheRenumberedEdges) {
    standin::setModellerOn(*host_, true);
    const hostapi::Guid roof = addRoof(true);
    ASSERT_TRUE(db().userSelects({roof}));
    ASSERT_EQ(host_->chooseMenuItem("Roof Vozidoziz..."), 0);
    auto only = [this] {
        auto found = coveringsOf<RoofCovering>();
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : std::move(found.front());
    };
    std::vector<PolyEdge> edges;
    only()->getEdges(edges, true);
    const int n = int(edges.size());
    ASSERT_GE(n, 4);
    addEdgeArrays(only()->getLinkGuid().getRecord(), n);
    // The roof's outline starts at another corner; the roof is not observed, so nothing follows it
    // before the repair.
    auto reshape = [&](std::vector<hostapi::Coord> corners) {
        Plan& plan = *Host::instance().getPlan();
        std::unique_ptr<Element> element(plan.getElement(ElementLink(Guid(roof), &plan)));
        ASSERT_TRUE(element && element->setObserved(false));
        standin::MemoParts memo;
        setPolygon(memo, corners);
        ASSERT_TRUE(db().reshapeElement(roof, memo));
    };
    auto repair = [&] {
        ASSERT_TRUE(db().userSelects({only()->getLinkGuid().getRecord()}));
        const std::size_t steps = host_->undoSteps().size();
        host_->chooseMenuItem("Repair Vozidoziz...");
        ASSERT_EQ(host_->undoSteps().size(), steps + 1);
    };
    reshape({{10, 6}, {0, 6}, {0, 0}, {10, 0}});
    repair();
    std::unique_ptr<RoofCovering> repaired = only();
    ASSERT_TRUE(repaired);
    std::vector<PolyEdge> now;
    repaired->getEdges(now, true);
    ASSERT_EQ(int(now.size()), n);
    auto number = [](const PolyEdge& e, const std::vector<PolyEdge>& in) {
        for (std::size_t j = 0; j < in.size(); ++j)
            if ((e.getStart().isEqual2D(in[j].getStart(), 1e-3) && e.getEnd().isEqual2D(in[j].getEnd(), 1e-3)) ||
                (e.getStart().isEqual2D(in[j].getEnd(), 1e-3) && e.getEnd().isEqual2D(in[j].getStart(), 1e-3)))
                return int(j);
        return -1;
    };
    auto real = [&](const char* name, int row) {
        auto* p = dynamic_cast<RealParameter*>(repaired->findParameter(String(name)));
        return p ? p->getValue(std::uint64_t(row), 0) : std::nan("");
    };
    auto textAt = [&](const char* name, int row, int column) {
        auto* p = dynamic_cast<StringParameter*>(repaired->findParameter(String(name)));
        return p ? p->getValue(std::uint64_t(row), std::uint64_t(column)).getText() : std::string();
    };
    int moved = 0;
    for (int i = 0; i < n; ++i) {
        const int was = number(now[std::size_t(i)], edges);
        ASSERT_GE(was, 0) << i;
        moved += was != i ? 1 : 0;
        EXPECT_NEAR(real("edge_set", i), 0.01 * was, 1e-9) << i;
        EXPECT_NEAR(real("eave_widths", i), 1 + was, 1e-9) << i;
        EXPECT_NEAR(real("soffit_widths", i), 10 + was, 1e-9) << i;
        EXPECT_EQ(textAt("Edge_Type_", i, 0), "type " + std::to_string(was)) << i;
        EXPECT_EQ(textAt("eName", 0, i), "edge " + std::to_string(was)) << i;
    }
    EXPECT_GT(moved, 0) << "the edges were not renumbered";

    // A corner cut off: one edge more, so the outline and the arrays stay.
    const auto coords = coordsOf(*repaired);
    reshape({{10, 6}, {0, 6}, {0, 0}, {9, 0}, {10, 1}});
    repair();
    repaired = only();
    ASSERT_TRUE(repaired);
    EXPECT_EQ(coordsOf(*repaired), coords);
    std::vector<PolyEdge> kept;
    repaired->getEdges(kept, true);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(real("eave_widths", i), 1 + number(kept[std::size_t(i)], edges), 1e-9) << i;
}

// Two coverings of one poly-roof repaired together: the roof is re-derived once, each of its four
// coverings written back once by the repair.
TEST_F(CreateCoveringTest, TheRepairReDerivesARoofOnce) {
    standin::setModellerOn(*host_, true);
    const hostapi::Guid roof = addPolyRoof();
    db().removeDecompositionParts(roof);
    ASSERT_TRUE(db().userSelects({roof}));
    ASSERT_EQ(host_->chooseMenuItem("Roof Vozidoziz..."), 0);
    const auto made = coveringsOf<RoofCovering>();
    ASSERT_EQ(made.size(), 4u);
    for (const auto& k : made)
        addEdgeArrays(k->getLinkGuid().getRecord(), 4);
    ASSERT_TRUE(db().userSelects({made[0]->getLinkGuid().getRecord(), made[1]->getLinkGuid().getRecord()}));
    host_->log().clear();
    host_->chooseMenuItem("Repair Vozidoziz...");
    // The repair's own writes (the covering editor's answers to them come inside their notifications).
    std::size_t created = 0, changed = 0;
    for (const auto& e : host_->log().entries())
        if (e.area == "elements" && e.depth == 1) {
            created += e.service == "createElement" ? 1 : 0;
            changed += e.service == "changeElement" ? 1 : 0;
        }
    EXPECT_EQ(created, 2u);
    EXPECT_EQ(changed, 4u);
    EXPECT_EQ(coveringsOf<RoofCovering>().size(), 4u);
}

} // namespace
} // namespace coveringstest
