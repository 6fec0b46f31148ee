// The timber kinds through the stand-in: the factory by the data block's kind code, the members'
// paths, the kinds' own operations, assemblies' homes, blobs, and the rigid rotation of members.
#include "TimberFixture.h"

#include "timber/Assembly.h"
#include "timber/Blob.h"
#include "timber/RotateMember.h"
#include "timber/TimberDatabase.h"
#include "timber/TimberKinds.h"

#include "elements/Wall.h"
#include "interface/ProgressWindow.h"
#include "standin/DialogManager.h"

#include <cmath>
#include <numbers>
#include <typeindex>
#include <typeinfo>

namespace vazideviztest {
namespace {

constexpr double Pi = std::numbers::pi;

// A part with the anchor texts (the first anchor scheme) and the sizes.
const char* const kAnchored = "parameter: hAnchor text value \"Centre\"\n"
                              "parameter: vAnchor text value \"Centre\"\n"
                              "parameter: length length value 4\n"
                              "parameter: profWide length value 0.1\n"
                              "parameter: profDeep length value 0.2\n";

// Reads the plain element classes where the timber factory does not take an element.
class TimberKinds : public TimberTest {
protected:
    // With the fixture's own creators switched off, `element()` shows what the program's factory
    // makes, so a failed match comes back as a plain `Object`, `Lamp` or `Wall` rather than as a
    // class the fixture supplied.
    TimberKinds() { fixtureCreators_ = false; }

    // The element as the drawing makes it (owned).
    static std::unique_ptr<Element> element(const hostapi::Guid& guid) {
        // `getElement` hands back a raw pointer that the caller owns. Wrapping it at once means a
        // failed assertion later in a test cannot leak the element.
        return std::unique_ptr<Element>(plan().getElement(ElementLink(Guid(guid), &plan())));
    }
    // A placed element of its own part of the table, with the data block.
    hostapi::Guid timber(const std::string& table, const std::string& data, bool lamp = false) {
        // The counter goes up before each use, so the parts are named "Part1", "Part2" and so on,
        // and two elements in one test never share a parameter table. The lamp choice goes both to
        // the part and to the placed element, which have to agree.
        const hostapi::Guid guid = place(addPart("Part" + std::to_string(++parts_), table, lamp), lamp);
        if (!data.empty())
            setData(guid, data);
        return guid;
    }
    // Reads the element and keeps it only if it is a `T` or derives from `T`. Ownership moves from
    // `e` to the result just when the cast succeeds; otherwise `e` still deletes the element and
    // the caller gets null, so callers assert on the result before using it.
    template <class T> std::unique_ptr<T> kind(const std::string& table, const std::string& data) {
        std::unique_ptr<Element> e = element(timber(table, data));
        auto* kept = dynamic_cast<T*>(e.get());
        if (kept)
            e.release();
        return std::unique_ptr<T>(kept);
    }

    int parts_ = 0;
};

// The kind is the first four characters of the data block, read forwards or backwards: "TCER-1"
// and "RECT-1" both give `Rectilinear`, and "VRUC" is "CURV" reversed. Text after the four
// characters does not matter, while the three letters of "REC" match no kind. The code alone is
// not enough, as the last row shows: "RECT" on a part with neither anchor texts nor a version
// stays an `Object`.
TEST_F(TimberKinds, TheKindCodeChoosesTheClassInEitherOrder) {
    const std::string version = "parameter: morvia_version integer value 3\n";
    struct Case {
        const char* data;
        bool lamp;
        std::string table;
        // A `type_index` rather than a `type_info`, because `type_info` cannot be copied into a
        // table row.
        std::type_index made;
    };
    const std::string plain = "parameter: length length value 1\n"; // no anchor scheme
    // "BLOB" is the code here whose class depends on the element: a lamp gives `BlobLamp`, an
    // object `BlobObject`. "RECT" gives `Rectilinear` for both. "ZZZZ" shows that an unknown code
    // of the right length falls back to the plain class instead of failing.
    const Case cases[] = {
        {"TCER-1", false, kAnchored, typeid(Rectilinear)},
        {"RECT-1", false, kAnchored, typeid(Rectilinear)},
        {"RECT", true, kAnchored, typeid(Rectilinear)},
        {"BLOB", true, version, typeid(BlobLamp)},
        {"BOLB", false, version, typeid(BlobObject)},
        {"ASSM-1", false, version, typeid(Assembly)},
        {"MSSA-1", false, version, typeid(Assembly)},
        {"ROTA", false, version, typeid(RoundTaper)},
        {"CAMB", false, version, typeid(Camber)},
        {"VRUC", false, version, typeid(Curved)},
        {"CUST", false, version, typeid(Custom)},
        {"EXTR", false, version, typeid(Extrusion)},
        {"TPEG", false, version, typeid(Peg)},
        {"HTAL", false, version, typeid(Lathe)},
        {"JOWL", false, version, typeid(Jowl)},
        {"ROUN", false, version, typeid(Round)},
        {"SQRO", false, version, typeid(SquareRound)},
        {"RPAT", false, version, typeid(Taper)},
        {"SECT", false, version, typeid(ConstSection)},
        {"ZZZZ", false, version, typeid(Object)},
        {"REC", false, version, typeid(Object)},
        {"", false, version, typeid(Object)},
        {"", true, version, typeid(Lamp)},
        {"RECT", false, plain, typeid(Object)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.data) + (c.lamp ? " lamp" : " object"));
        std::unique_ptr<Element> e = element(timber(c.table, c.data, c.lamp));
        ASSERT_TRUE(e);
        // `typeid` of the dereferenced pointer gives the exact class made. A `dynamic_cast` would
        // also accept a derived class, so the `Object` rows could pass with a timber in hand.
        EXPECT_EQ(std::type_index(typeid(*e)), c.made);
    }
}

// The same "RECT" block that turns an object into a `Rectilinear` is put on a wall. The element's
// type has to be looked at before the block, or the wall would be read as a timber and its own
// record misused.
TEST_F(TimberKinds, AWallNeverReachesTheTimberFactory) {
    hostapi::ElementRecord r;
    r.header.typeID = hostapi::elemtype::Wall;
    r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    r.header.layer = 1;
    const hostapi::Guid wall = elements().addElement(r);
    setData(wall, "RECT");
    std::unique_ptr<Element> e = element(wall);
    EXPECT_TRUE(dynamic_cast<Wall*>(e.get()));
    EXPECT_FALSE(dynamic_cast<Crafted*>(e.get()));
}

// The test has to run in this order: without a data block the part is no timber despite its "ID";
// `setUpNewTimber` then writes the identifier in capitals as the block; and only a fresh read of
// the same element passes through the factory again and yields the `Rectilinear`.
TEST_F(TimberKinds, ALowerCaseIdentifierYieldsItsKindOnceStored) {
    const hostapi::Guid guid = timber(std::string(kAnchored) + "parameter: ID text value \"rect-9\"\n", "");
    EXPECT_FALSE(dynamic_cast<Crafted*>(element(guid).get()));
    TimberDatabase* database = halvenkAddon()->getTimberDatabase();
    ASSERT_TRUE(database);
    EXPECT_TRUE(database->setUpNewTimber(ElementLink(Guid(guid), &plan())));
    EXPECT_EQ(dataOf(guid), "RECT-9");
    EXPECT_TRUE(dynamic_cast<Rectilinear*>(element(guid).get()));
}

// The identifier stored is the text of "ID", else of "morvia_ID" when "ID" is missing or not a text;
// the anchor scheme's version counts only as an integer.
TEST_F(TimberKinds, TheStoredIdentifierAndTheSchemeTakeTheirParametersOnlyOfTheirType) {
    // Row two has an "ID" that is an integer, so the text of "morvia_ID" is taken. Row three lists
    // "morvia_ID" first and still stores "CUST-4", so the order in the table does not decide. In
    // the last row neither name gives a text.
    const struct {
        std::string table;
        bool stored;
        std::string block;
    } cases[] = {
        {"parameter: ID text value \"rect-9\"\n", true, "RECT-9"},
        {"parameter: ID integer value 5\nparameter: morvia_ID text value \"blob-2\"\n", true, "BLOB-2"},
        {"parameter: morvia_ID text value \"sect-1\"\nparameter: ID text value \"cust-4\"\n", true, "CUST-4"},
        {"parameter: morvia_ID length value 2\n", false, "ZZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // Each element starts with the block "ZZ", so a call that stores nothing can be told from
        // one that does: the last row must still read "ZZ" afterwards.
        const hostapi::Guid guid = timber(std::string(kAnchored) + c.table, "ZZ");
        std::unique_ptr<Element> e = element(guid);
        ASSERT_TRUE(e);
        String text;
        EXPECT_EQ(storeIdentifier(*e, text), c.stored);
        EXPECT_EQ(dataOf(guid), c.block);
    }
    // Without anchor texts a known code makes a timber only with an integer version.
    const std::string plain = "parameter: length length value 1\n";
    // Both parts carry a version of 3 and the code "RECT"; they differ just in the parameter's
    // type. As an integer it makes a `Rectilinear`, as a length it counts as missing and the
    // element stays a plain one.
    EXPECT_TRUE(dynamic_cast<Rectilinear*>(
        element(timber(plain + "parameter: morvia_version integer value 3\n", "RECT")).get()));
    EXPECT_FALSE(
        dynamic_cast<Crafted*>(element(timber(plain + "parameter: morvia_version length value 3\n", "RECT")).get()));
}

TEST_F(TimberKinds, AClonedTimberKeepsItsClassRecordAndParameters) {
    for (const char* code : {"RECT", "ASSM", "BLOB", "SECT", "EXTR"}) {
        SCOPED_TRACE(code);
        std::unique_ptr<Element> e =
            element(timber(std::string(kAnchored) + "parameter: morvia_version integer value 3\n"
                                                    "parameter: prevWide length value 0\n",
                           code));
        auto* original = dynamic_cast<Crafted*>(e.get());
        ASSERT_TRUE(original);
        // `clone()` returns a new object that the caller owns, while `e` goes on owning the
        // original. The two must not share what they delete, since both are destroyed at the end
        // of each round.
        std::unique_ptr<Crafted> copy(original->clone());
        ASSERT_TRUE(copy);
        // Compares the exact classes, because a kind that inherited its parent's `clone()` would
        // give back a parent object that still passes as a `Crafted`.
        EXPECT_EQ(std::type_index(typeid(*copy)), std::type_index(typeid(*original)));
        EXPECT_EQ(copy->getHostRecord().header.guid, original->getHostRecord().header.guid);
        EXPECT_EQ(length(*copy, "profWide"), length(*original, "profWide"));
        // Compared with the original rather than with the table's 0, because making an extrusion
        // changes this value to "profWide". The clone has to carry the parameters as they stand in
        // memory, not as the part first had them.
        EXPECT_EQ(length(*copy, "prevWide"), length(*original, "prevWide"));
    }
}

// Merely reading the element has an effect here: the factory sees the pending request in
// "editFraming", writes the element's own Guid as text into "elementGUID" and sets "editFraming"
// from 2 to 1.
TEST_F(TimberKinds, APartAskingForItsIdentityIsStoredByTheFactory) {
    const hostapi::Guid guid = timber(std::string(kAnchored) + "parameter: editFraming integer value 2\n"
                                                               "parameter: elementGUID text value \"\"\n",
                                      "RECT");
    std::unique_ptr<Element> read = element(guid);
    auto* made = dynamic_cast<Rectilinear*>(read.get());
    ASSERT_TRUE(made);
    const std::string own = Guid(guid).toString().getText();
    EXPECT_EQ(stored(guid, "editFraming").value(), 1.0);
    EXPECT_EQ(stored(guid, "elementGUID").texts.at(0), own);
    // The element read after the factory's store holds the stored values, not those read before it.
    EXPECT_EQ(double(typed<IntegerParameter>(*made, "editFraming").getValue(0, 0)), 1.0);
    EXPECT_EQ(text(*made, "elementGUID"), own);
}

TEST_F(TimberKinds, ThePendingShiftsTheFactoryAppliesWithoutStoringGiveWayToTheStoredValues) {
    const hostapi::Guid guid = timber("parameter: morvia_version integer value 3\n"
                                      "parameter: length length value 2\n"
                                      "parameter: xOffset length value 0.3\n"
                                      "parameter: yOffset length value 0.4\n"
                                      "parameter: zOffset length value 0.5\n"
                                      "parameter: editFraming integer value 0\n"
                                      "parameter: elementGUID text value \"\"\n"
                                      "parameter: shiftAnchorUVW length rows [0.1] [0] [0.2]\n"
                                      "parameter: shiftAnchorXYZ length rows [1] [0] [0]\n",
                                      "RECT");
    // Its own identity already: the factory applies the shifts and stores nothing.
    for (standin::PartParameter& p : *elements().parameters(guid))
        if (p.name == "elementGUID")
            p.texts = {Guid(guid).toString().getText()};
    // The identity had to be filled in between placing and reading, since the Guid exists only
    // once the element is placed, and this read is what runs the factory.
    std::unique_ptr<Element> read = element(guid);
    auto* made = dynamic_cast<Rectilinear*>(read.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(stored(guid, "xOffset").value(), 0.3);
    // Applying the requests would take 0.1 and 0.2 off the offsets and leave 0.2 and 0.5 - 0.2 =
    // 0.3. Seeing 0.3 and 0.5 instead shows that the element returned holds the database's values.
    EXPECT_NEAR(length(*made, "xOffset"), 0.3, 1e-12);
    EXPECT_NEAR(length(*made, "zOffset"), 0.5, 1e-12);
    // The requests are still pending, not set back to zero, so the next refresh that does store
    // can carry them out once. Had they been cleared here, the shift would be lost; had the
    // offsets kept it, it would be applied twice.
    EXPECT_EQ(typed<LengthParameter>(*made, "shiftAnchorUVW").getValues(), (std::vector<double>{0.1, 0, 0.2}));
    EXPECT_EQ(typed<LengthParameter>(*made, "shiftAnchorXYZ").getValues(), (std::vector<double>{1, 0, 0}));
}

// ---- Paths ----

using Path = std::vector<CadPoint>;

// Uses `EXPECT_TRUE` because an `ASSERT` macro returns without a value and so cannot stand in a
// function that returns one. After a failure the path may be empty, which is why the callers check
// its size before they index it.
Path pathOf(Crafted& timber) {
    Path points;
    EXPECT_TRUE(timber.getPath(points));
    return points;
}

void expectPoint(const CadPoint& p, double x, double y, double z) {
    EXPECT_NEAR(p.getX(), x, 1e-9);
    EXPECT_NEAR(p.getY(), y, 1e-9);
    EXPECT_NEAR(p.getZ(), z, 1e-9);
}

// Makes a part of length 4 with an integer version, which the factory needs to accept it without
// anchor texts. Every line in `more` has to end in a newline. The tolerance comes as text so that
// values such as "5e-324" reach the parser unchanged; `std::to_string` would round them to six
// decimals.
std::string bent(const std::string& more, const char* tolerance = "0.002") {
    return std::string("parameter: morvia_version integer value 3\n"
                       "parameter: length length value 4\n"
                       "parameter: arcToler length value ") +
           tolerance + "\n" + more;
}

// The rise is the height of the arc over the middle of the chord from (0, 0, 0) to (4, 0, 0). Both
// signs are run, as a negative rise must mirror the arc to the other side without changing the
// number of vertices.
TEST_F(TimberKinds, ASidewaysRiseBendsThePathThroughItsMidSpan) {
    for (double rise : {0.1, -0.1}) {
        SCOPED_TRACE(rise);
        auto member = kind<ConstSection>(
            bent("parameter: hPath length value " + std::to_string(rise) + "\nparameter: vPath length value 0\n"),
            "SECT");
        ASSERT_TRUE(member);
        const Path path = pathOf(*member);
        // On a radius of 20.05 a chord that strays 0.002 from the arc spans about 0.0282 radians.
        // The whole arc of 0.1998 holds about 7.07 of these, and the path has seven segments,
        // hence eight vertices. With an even count no vertex lies at mid-span, so the loop below
        // checks the circle rather than the crown.
        ASSERT_EQ(path.size(), 8u); // n = 7
        expectPoint(path.front(), 0, 0, 0);
        expectPoint(path.back(), 4, 0, 0);
        // Every vertex on the circle of radius 20.05 through (2, rise).
        const double t1 = 4.0 * std::atan(0.05), r1 = 4.0 / (2.0 * std::sin(t1 / 2.0));
        EXPECT_NEAR(r1, 20.05, 0.005);
        // The centre lies on the side away from the rise: at y = -19.95 for a rise of 0.1 and at
        // 19.95 for -0.1.
        const double centreY = rise > 0 ? 0.1 - r1 : r1 - 0.1;
        for (const CadPoint& p : path) {
            EXPECT_NEAR(std::hypot(p.getX() - 2.0, p.getY() - centreY), r1, 1e-9);
            EXPECT_EQ(p.getZ(), 0.0);
            // The circle test alone would accept points that go the long way round through the far
            // side. The product is positive when y and the rise share a sign, and the small margin
            // lets the two ends be zero up to rounding.
            EXPECT_GE(p.getY() * rise, -1e-12);
        }
    }
}

TEST_F(TimberKinds, AnUpwardRiseAloneLiesInTheElevation) {
    auto member = kind<Round>(bent("parameter: vPath length value 0.2\nparameter: hPath length value 0\n"), "ROUN");
    ASSERT_TRUE(member);
    const Path path = pathOf(*member);
    // An odd number of vertices puts one exactly at mid-span, which is what lets the next line
    // index the middle and expect the full rise of 0.2 there. It also fails on an empty path
    // before anything is indexed.
    ASSERT_EQ(path.size() % 2, 1u);
    expectPoint(path[path.size() / 2], 2, 0, 0.2);
    for (const CadPoint& p : path)
        EXPECT_NEAR(p.getY(), 0.0, 1e-12);
}

TEST_F(TimberKinds, EndDisplacementsAndExtensionsShapeThePath) {
    // Straight: the far end moves.
    auto straight =
        kind<ConstSection>(bent("parameter: hEnd length value 0.3\nparameter: vEnd length value 0\n"), "SECT");
    ASSERT_TRUE(straight);
    Path path = pathOf(*straight);
    ASSERT_EQ(path.size(), 2u);
    expectPoint(path[0], 0, 0, 0);
    expectPoint(path[1], 4, 0.3, 0);
    // A sideways end displacement slants the member but does not bend it, so the two questions are
    // answered separately and the path stays at two points.
    EXPECT_FALSE(straight->isBent());
    EXPECT_TRUE(straight->hasEndOffsets());

    // Bent into 4 segments: each vertex moves a quarter more of the end displacement.
    const std::string fourSegments = "parameter: hPath length value 0.05\nparameter: vPath length value 0\n";
    // The looser tolerance of 0.0025 brings this arc down to four segments. The same bend is built
    // with and without the end displacement, so that subtracting the two leaves just the
    // displacement: 0.3 · k / 4, which is 0.15 at the middle vertex and the full 0.3 at the last.
    auto plainBend = kind<ConstSection>(bent(fourSegments, "0.0025"), "SECT");
    auto displaced = kind<ConstSection>(bent(fourSegments + "parameter: hEnd length value 0.3\n", "0.0025"), "SECT");
    ASSERT_TRUE(plainBend && displaced);
    const Path arc = pathOf(*plainBend), moved = pathOf(*displaced);
    ASSERT_EQ(arc.size(), 5u);
    ASSERT_EQ(moved.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_NEAR(moved[k].getY() - arc[k].getY(), 0.075 * double(k), 1e-12);

    // A rise within the tolerance's sagitta: two segments.
    auto flat = kind<ConstSection>(bent("parameter: hPath length value 0.001\n"), "SECT");
    ASSERT_TRUE(flat);
    // Even a rise smaller than the tolerance has to keep a vertex between the ends, because a
    // single segment would be the straight chord and the bend would vanish.
    EXPECT_EQ(pathOf(*flat).size(), 3u);

    // A negative start extension adds nothing; a negative end extension adds a point back along the
    // tangent, 0.1 from the end.
    auto extended = kind<ConstSection>(bent("parameter: hPath length value 0.1\n"
                                            "parameter: startExtend length value -0.2\n"
                                            "parameter: endExtend length value -0.1\n"),
                                       "SECT");
    ASSERT_TRUE(extended);
    path = pathOf(*extended);
    // The bend alone gives eight vertices, as for the rise of 0.1 above, and the end extension
    // adds the ninth. The far end therefore stays at index 7, and the start at index 0 shows that
    // no point was put in front of it.
    ASSERT_EQ(path.size(), 9u);
    expectPoint(path[0], 0, 0, 0);
    expectPoint(path[7], 4, 0, 0);
    EXPECT_LT(path[8].getX(), 4.0);
    EXPECT_NEAR(std::hypot(path[8].getX() - 4.0, path[8].getY()), 0.1, 1e-12);

    // Without a length there is no path.
    auto lengthless = kind<ConstSection>("parameter: morvia_version integer value 3\n"
                                         "parameter: hPath length value 0.1\n",
                                         "SECT");
    ASSERT_TRUE(lengthless);
    // The vector starts with a point in it to show that a failed `getPath` empties it. A caller
    // that overlooks the answer then draws nothing rather than an earlier member's path.
    Path none{CadPoint(1, 1, 1)};
    EXPECT_FALSE(lengthless->getPath(none));
    EXPECT_TRUE(none.empty());
}

TEST_F(TimberKinds, ACurvedTimberRisesInItsElevationAndNeedsItsTimberWidth) {
    auto curved =
        kind<Curved>(bent("parameter: vPath length value 0.5\nparameter: profWide length value 0.2\n"), "CURV");
    ASSERT_TRUE(curved);
    double width = 0.0, depth = 0.0;
    // The section cannot be given although "profWide" is there, yet the path is still built below.
    // Code that needs both has to ask for each and cannot conclude one from the other.
    EXPECT_FALSE(curved->getSection(width, depth));
    EXPECT_TRUE(curved->isShaped());
    const Path path = pathOf(*curved);
    ASSERT_GE(path.size(), 3u);
    expectPoint(path.front(), 0, 0, 0);
    expectPoint(path.back(), 4, 0, 0);
    double top = 0.0;
    for (const CadPoint& p : path) {
        EXPECT_NEAR(p.getY(), 0.0, 1e-12);
        top = std::max(top, p.getZ());
    }
    // The vertices need not include the crown itself, so the highest of them may lie below 0.5 by
    // as much as the arc tolerance of 0.002.
    EXPECT_NEAR(top, 0.5, 0.002);
}

TEST_F(TimberKinds, ACurvedPathStaysWithinItsSegmentsAtAnyTolerance) {
    // From one just too fine for the bound to one so small that the chord angle bottoms out at the
    // stepper's finest step, where a tolerance scaled from the first try changes nothing.
    for (const char* tolerance : {"0.0000001", "1e-12", "1e-300", "5e-324"}) {
        SCOPED_TRACE(tolerance);
        auto curved = kind<Curved>(
            bent("parameter: vPath length value 0.5\nparameter: profWide length value 0.2\n", tolerance), "CURV");
        ASSERT_TRUE(curved);
        const Path path = pathOf(*curved);
        ASSERT_GE(path.size(), 3u);
        // At most 4096 segments, however small the tolerance. The last value is the smallest
        // positive double, so any further scaling down would reach zero.
        EXPECT_LE(path.size(), 4097u);
        // The bound has to be met by coarser steps along the whole curve. Cutting the list off at
        // the limit would pass the size check but lose the far end at (4, 0, 0).
        expectPoint(path.front(), 0, 0, 0);
        expectPoint(path.back(), 4, 0, 0);
    }
}

// ---- The kinds' own operations ----

TEST_F(TimberKinds, ACustomMemberAnchorsAlongItsLengthAndChord) {
    struct Case {
        const char* pick;
        const char* bend; // extra lines
        double x;
    };
    // In these rows the second letter picks the place along the length: "L" gives 0 and "R" the
    // full extent back. With the length locked, 2 is the length of the arc itself; a rise of 0.2
    // then gives a half angle of 0.4055 and a chord of 2 · sin(0.4055) / 0.4055 = 1.94563.
    // Unlocked, 2 is the chord and the bend changes nothing.
    const Case cases[] = {
        {"TR", "", -2.0},
        {"TL", "", 0.0},
        {"TR", "parameter: hPath length value 0.2\nparameter: lockLength boolean value 1\n", -1.94563},
        {"TR", "parameter: hPath length value 0.2\nparameter: lockLength boolean value 0\n", -2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pick) + " " + c.bend);
        auto custom = kind<Custom>(std::string("parameter: morvia_version integer value 3\n"
                                               "parameter: length length value 2\n"
                                               "parameter: profWide length value 0.2\n"
                                               "parameter: profDeep length value 0.3\n"
                                               "parameter: anchorType text value \"Standard\"\n"
                                               "parameter: xOffset length value 9\n"
                                               "parameter: yOffset length value 9\n"
                                               "parameter: zOffset length value 9\n"
                                               "parameter: anchorPick text value \"") +
                                       c.pick + "\"\n" + c.bend,
                                   "CUST");
        ASSERT_TRUE(custom);
        // The offsets start at 9, so each value checked below must have been written by this call.
        // The sideways offset is the whole width, -0.2, and the first one is compared to 5e-6
        // because the table gives it to five decimals.
        EXPECT_TRUE(custom->applyAnchor());
        EXPECT_NEAR(length(*custom, "xOffset"), c.x, 5e-6);
        EXPECT_NEAR(length(*custom, "yOffset"), -0.2, 1e-12);
        EXPECT_EQ(length(*custom, "zOffset"), 0.0);
    }
}

TEST_F(TimberKinds, StandardPartsAndTheExtrusionsSection) {
    ComponentLink part;
    auto lathe = kind<Lathe>(kAnchored, "LATH");
    auto custom = kind<Custom>(kAnchored, "CUST");
    ASSERT_TRUE(lathe && custom);
    // These two kinds have no standard part to name, so the answer is false. The other kinds
    // tested look theirs up by name, which needs such a part to be present.
    EXPECT_FALSE(lathe->getStandardPart(part));
    EXPECT_FALSE(custom->getStandardPart(part));
    struct Named {
        const char* code;
        const char* name;
    };
    for (const Named& n : {Named{"TPEG", "Peg"}, Named{"ASSM", "Assembly"}, Named{"RECT", "Rectilinear"},
                           Named{"CURV", "Curved Timber"}, Named{"ROTA", "Round Tapered"}}) {
        SCOPED_TRACE(n.code);
        // The standard part is added before the lookup and its index kept. The element itself is
        // placed from a different part, so a match proves the lookup went by name and did not
        // return the element's own part.
        const std::int32_t named = addPart(n.name, kAnchored);
        std::unique_ptr<Element> e = element(timber(kAnchored, n.code));
        auto* t = dynamic_cast<Crafted*>(e.get());
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->getStandardPart(part));
        EXPECT_EQ(part.index, named);
    }
    auto extrusion = kind<Extrusion>(std::string(kAnchored) + "parameter: prevWide length value 0\n"
                                                              "parameter: prevDeep length value 0\n",
                                     "EXTR");
    ASSERT_TRUE(extrusion);
    // Making an extrusion brings the remembered section up to date, from 0 to the present 0.1 by
    // 0.2. The comparison is exact because the values are copied, not computed.
    EXPECT_EQ(length(*extrusion, "prevWide"), 0.1);
    EXPECT_EQ(length(*extrusion, "prevDeep"), 0.2);
}

// ---- Assemblies and blobs ----

TEST_F(TimberKinds, AnAssemblyStoresItsHomesWhereItsPartHasThem) {
    // Every target starts at 9, so whatever was not written can be recognised. "zOrig3D" is left
    // out on purpose, which makes the plan home complete and the model home incomplete.
    const std::string homes = "parameter: morvia_version integer value 3\n"
                              "parameter: swivel angle value 0.2\nparameter: incline angle value 0.1\n"
                              "parameter: swivel2D angle value 9\nparameter: incline2D angle value 9\n"
                              "parameter: rotate2D angle value 9\nparameter: xOrig2D length value 9\n"
                              "parameter: yOrig2D length value 9\nparameter: zOrig2D length value 9\n"
                              "parameter: swivel3D angle value 9\nparameter: incline3D angle value 9\n"
                              "parameter: rotate3D angle value 9\nparameter: xOrig3D length value 9\n"
                              "parameter: yOrig3D length value 9\n";
    const hostapi::Guid guid = timber(homes, "ASSM");
    // The stored record is changed before the element is read, because the element takes its
    // record over when it is made.
    elements().stored(guid)->object.flags[3] = 1; // mirrored, its record angle 0
    elements().stored(guid)->object.position = {1.5, 2.5};
    std::unique_ptr<Element> e = element(guid);
    auto* assembly = dynamic_cast<Assembly*>(e.get());
    ASSERT_TRUE(assembly);

    EXPECT_TRUE(assembly->setPlanHome());
    double value = 0.0;
    EXPECT_TRUE(assembly->getRotate2D(value));
    // Mirroring adds a half turn to the record's angle: 0 becomes Pi.
    EXPECT_NEAR(value, Pi, 1e-12);
    EXPECT_TRUE(assembly->getIncline2D(value));
    EXPECT_NEAR(value, 0.1, 1e-12);
    CadPoint origin(7, 7, 7);
    EXPECT_TRUE(assembly->getOrigin2D(origin));
    expectPoint(origin, 1.5, 2.5, 0.0);

    // Without "zOrig3D" the model home has no origin, and none of its three is written.
    EXPECT_FALSE(assembly->setModelHome());
    // A false answer from `setModelHome` does not mean that nothing changed: the rotation is
    // stored all the same, and just the origin is held back as a whole.
    EXPECT_TRUE(assembly->getRotate3D(value));
    EXPECT_NEAR(value, Pi, 1e-12);
    CadPoint unchanged(7, 7, 7);
    EXPECT_FALSE(assembly->getOrigin3D(unchanged));
    expectPoint(unchanged, 7, 7, 7);
    EXPECT_FALSE(assembly->setOrigin3D(CadPoint(1, 2, 3)));
    EXPECT_EQ(length(*assembly, "xOrig3D"), 9.0);
    EXPECT_EQ(length(*assembly, "yOrig3D"), 9.0);
}

TEST_F(TimberKinds, ABlobUsesItsOwnParameterNamesAndSizes) {
    const std::string table = "parameter: morvia_version integer value 3\n"
                              "parameter: morvia_cutCount integer value 3\n"
                              "parameter: numCuts integer value 5\n"
                              "parameter: morvia_ID text value \"blob-7\"\n"
                              "parameter: morvia_incline angle value 0.5\n"
                              "parameter: profWide length value 0.4\n";
    // The table has two cut counts, and the blob must take 3 from "morvia_cutCount" rather than 5
    // from "numCuts". It has no "length", and the blob then reports 1.0.
    const hostapi::Guid guid = timber(table, "BLOB");
    elements().stored(guid)->object.angle = Pi / 2.0;
    elements().stored(guid)->object.position = {1.0, 2.0};
    std::unique_ptr<Element> e = element(guid);
    auto* blob = dynamic_cast<BlobObject*>(e.get());
    ASSERT_TRUE(blob);
    int cuts = 0;
    EXPECT_TRUE(blob->getNumCuts(cuts));
    EXPECT_EQ(cuts, 3);
    String id;
    EXPECT_TRUE(blob->getID(id));
    EXPECT_EQ(id, String("BLOB-7"));
    double blobLength = 0.0;
    EXPECT_TRUE(blob->getLength(blobLength));
    EXPECT_EQ(blobLength, 1.0);
    CadPoint end;
    blob->getEndPoint(end);
    // The angle of 90 degrees turns the unit length towards y, and a positive incline lowers the
    // end. From (1, 2, 0) this leads to about (1, 2.878, -0.479).
    expectPoint(end, 1.0, 2.0 + std::cos(0.5), -std::sin(0.5));

    // Unlike a framing member, a blob writes its own B and leaves "profWide" at 0.4. The qualified
    // call goes past any override to show that it is the object's value that changed.
    blob->setB(0.7);
    EXPECT_EQ(blob->Object::getB(), 0.7);
    EXPECT_EQ(length(*blob, "profWide"), 0.4);
    EXPECT_EQ(blob->getB(), 0.7);
}

// ---- Rotation ----

// A framing member of orientation parameters at a place.
class Rotation : public TimberKinds {
protected:
    // Position, level and angle belong to the record, incline and swivel to the parameters. The
    // record has to be filled between placing and reading, which is why this cannot go through
    // `kind`.
    std::unique_ptr<Rectilinear> member(CadPoint at, double angle, double incline, double swivel) {
        const hostapi::Guid guid =
            timber(std::string(kAnchored) + "parameter: incline angle value " + std::to_string(incline) +
                       "\nparameter: swivel angle value " + std::to_string(swivel) + "\n",
                   "RECT");
        elements().stored(guid)->object.position = {at.getX(), at.getY()};
        elements().stored(guid)->object.level = at.getZ();
        elements().stored(guid)->object.angle = angle;
        std::unique_ptr<Element> e = element(guid);
        auto* kept = dynamic_cast<Rectilinear*>(e.get());
        if (kept)
            e.release();
        return std::unique_ptr<Rectilinear>(kept);
    }
    static double incline(Crafted& t) {
        double v = 0.0;
        t.getIncline(v);
        return v;
    }
    static double swivel(Crafted& t) {
        double v = 0.0;
        t.getSwivel(v);
        return v;
    }
    // Brings an angle into one positive turn so that equal directions compare equal. `fmod` keeps
    // the sign of its first argument, so -Pi stays -Pi and needs the added turn to become Pi.
    static double turn(double a) {
        a = std::fmod(a, 2.0 * Pi);
        return a < 0 ? a + 2.0 * Pi : a;
    }
};

TEST_F(Rotation, ATinyAngleLeavesTheMemberAsItWas) {
    auto m = member(CadPoint(1, 2, 0.5), 0.7, 0.2, 0.3);
    ASSERT_TRUE(m);
    // Carried out, this turn would move the position by about 5.6e-6, far more than the 1e-9
    // allowed below, so the test does tell a skipped rotation from a small one.
    rotateMember(*m, Line(CadPoint(0, 0, 0), CadPoint(0, 1, 0)), 5e-6);
    expectPoint(m->getPosition(), 1, 2, 0.5);
    EXPECT_NEAR(m->getAngle(), 0.7, 1e-12);
    EXPECT_NEAR(incline(*m), 0.2, 1e-12);
    EXPECT_NEAR(swivel(*m), 0.3, 1e-12);
}

TEST_F(Rotation, AHalfTurnAboutAPerpendicularAxisReversesTheMember) {
    // The member runs along x and inclines; the axis runs along y through its position.
    auto m = member(CadPoint(2, 1, 0), 0.0, 0.3, 0.0);
    ASSERT_TRUE(m);
    // The position lies on the axis and stays put. Turning the direction by half a turn about y
    // reverses both its x and its z part, so the angle goes from 0 to Pi and the incline from 0.3
    // to -0.3.
    rotateMember(*m, Line(CadPoint(2, 0, 0), CadPoint(2, 5, 0)), Pi);
    expectPoint(m->getPosition(), 2, 1, 0);
    EXPECT_NEAR(turn(m->getAngle()), Pi, 1e-9);
    EXPECT_NEAR(incline(*m), -0.3, 1e-9);
}

TEST_F(Rotation, AMemberOnTheAxisOnlySwivels) {
    for (double angle : {0.4, -0.4}) {
        SCOPED_TRACE(angle);
        auto m = member(CadPoint(1, 0, 0), 0.0, 0.0, 0.1);
        ASSERT_TRUE(m);
        rotateMember(*m, Line(CadPoint(0, 0, 0), CadPoint(3, 0, 0)), angle);
        expectPoint(m->getPosition(), 1, 0, 0);
        EXPECT_NEAR(turn(m->getAngle()), 0.0, 1e-9);
        EXPECT_NEAR(incline(*m), 0.0, 1e-9);
        const double change = turn(swivel(*m) - 0.1);
        // Accepts a change in either sense: a swivel less by 0.4 appears as 2 · Pi - 0.4, and the
        // smaller of the two distances is 0.4 again. The test fixes the amount of the swivel, not
        // its direction.
        EXPECT_NEAR(std::min(change, 2.0 * Pi - change), 0.4, 1e-9);
    }
}

TEST_F(Rotation, ACancelledProgressWindowStopsAfterTheMemberInHand) {
    auto a = member(CadPoint(1, 0, 0), 0.0, 0.0, 0.0), b = member(CadPoint(2, 0, 0), 0.0, 0.0, 0.0);
    ASSERT_TRUE(a && b);
    auto progress = ProgressWindow::create(String("Rotate"), 1);
    progress->setPhase(String("Members"), 2);
    // The user cancels while the second member turns.
    standin::elementAreas().dialogs.cancelProgressAfter(2);
    // `apply` answers true when the caller should stop. The cancellation is noticed after the
    // turn, so the second member is complete when true comes back; a loop over members has to
    // leave on true and must not count that member as untouched.
    RotateMember rotate(Line(CadPoint(0, 0, 0), CadPoint(0, 1, 0)), Pi, progress);
    EXPECT_FALSE(rotate.apply(*a));
    EXPECT_TRUE(rotate.apply(*b));
    // Both turned.
    EXPECT_NEAR(a->getPosition().getX(), -1.0, 1e-9);
    // A half turn about the y axis takes x to -x, so 1 and 2 become -1 and -2.
    EXPECT_NEAR(b->getPosition().getX(), -2.0, 1e-9);
}

} // namespace
} // namespace vazideviztest
