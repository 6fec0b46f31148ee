// Pictures and placed drawings through the stand-in host: the picture's box, the placed drawing's texts
// by their kinds, its link ('GDLN'), its frame and data through the host, and the title's library part.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Src/Environment/MemoryBlock.h"
#include "elements/ImageElement.h"
#include "elements/PlacedDrawing.h"
#include "elements/tests/AnnotationFixture.h"
#include "elements/tests/ObjectFixture.h"
#include "geometry/Cube.h"
#include "interface/Image.h"
#include "model/ElementAreas.h"
#include "model/Pen.h"
#include "standin/ElementDatabase.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ImageLibrary.h"

using namespace kestrova;

namespace {

namespace t = hostapi::elemtype;

class PlacedDrawingTest : public kestrova::testing::AnnotationFixture {
protected:
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }
    Drawing& layout() { return *project().getDrawing(DrawingLink(hostapi::dbkind::Layout, Guid(LayoutA))); }

    // A closed square of the side, open as given.
    static CadPolygon* square(double side) {
        // The polygon is handed the new vertices, and the caller takes over the polygon.
        auto* polygon = new CadPolygon(4, 0, false);
        // The corners run counterclockwise and the first is not repeated. A side of 2 gives (0,0),
        // (2,0), (2,2), (0,2), so an area of 4.
        for (auto [x, y] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}})
            polygon->addVertex(new PolyPoint(CadPoint(x, y, 0), 0.0, 0), kNotFound);
        return polygon;
    }
    static std::unique_ptr<Image> smallImage() {
        hostapi::HostImage picture;
        picture.pixels.width = 3;
        picture.pixels.height = 2;
        // Four bytes for each pixel: 3 * 2 * 4 = 24 bytes, all with the value 90.
        picture.pixels.pixels.assign(3 * 2 * 4, 90);
        picture.type = hostapi::imagetype::Png;
        picture.colorDepth = 24;
        std::vector<unsigned char> png;
        // EXPECT rather than ASSERT, because the fatal assertions of googletest can only be used
        // in functions returning void.
        EXPECT_EQ(standin::imageLibrary().encode(picture, hostapi::imagetype::Png, 24, png), 0);
        MemoryBlock bytes(png.data(), int(png.size()));
        return std::make_unique<Image>(bytes, true);
    }
};

TEST_F(PlacedDrawingTest, APictureMovesItsBoxAndCarriesItsPicture) {
    ImageElement picture;
    EXPECT_EQ(picture.getHostRecord().picture.value, 4);
    // The corners (5, 6) and (1, 2) span a box of 4 by 4. Moving it to the origin keeps that size
    // and gives (0, 0) to (4, 4), with both heights at 0.
    picture.setBox(Cube(5, 6, 1, 1, 2, 3)); // corners in any order
    picture.setPosition(CadPoint(0, 0, 0));
    std::unique_ptr<Cube> box(picture.getBox());
    EXPECT_EQ(*box, Cube(0, 0, 0, 4, 4, 0));
    picture.setPosition(CadPoint(-1, 2, 0));
    EXPECT_EQ(picture.getPosition(), CadPoint(-1, 2, 0));

    // Without a picture nothing goes with it; with one the memo does.
    EXPECT_FALSE(std::unique_ptr<hostapi::ElementRecord>(picture.makeHostRecord())->header.hasMemo);
    // Starts at 1 so that the check for 0 proves the call clears the mask even when it returns no
    // memo.
    std::uint64_t mask = 1;
    EXPECT_EQ(picture.makeMemoRecord(mask), nullptr);
    EXPECT_EQ(mask, 0u);
    // Stored first without a picture, then again with one, so the second call has to bring the
    // memo to an element the plan has already been given.
    ASSERT_TRUE(plan().storeElement(picture));
    // The picture element takes over the released image.
    picture.setImage(smallImage().release());
    EXPECT_TRUE(std::unique_ptr<hostapi::ElementRecord>(picture.makeHostRecord())->header.hasMemo);
    ASSERT_TRUE(plan().storeElement(picture));
    // Read back as a new object, so the picture and the position below come from the host and not
    // from the element that was stored.
    std::unique_ptr<Element> back(plan().getElement(ElementLink(picture.getLinkGuid(), &plan())));
    auto* read = dynamic_cast<ImageElement*>(back.get());
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->getImage(), nullptr);
    // The size of the encoded picture, 3 by 2 pixels, so the image came back through the memo.
    EXPECT_EQ(read->getImage()->getRect(), ScreenRect(0, 0, 3, 2));
    EXPECT_EQ(read->getPosition(), CadPoint(-1, 2, 0));
    EXPECT_TRUE(db().stored(picture.getLinkGuid().getRecord())->header.hasMemo);

    // create answers null for a record of another element type instead of making a picture from
    // it.
    hostapi::ElementRecord other;
    other.header.typeID = t::Drawing;
    EXPECT_EQ(ImageElement::create(other, ElementLink()), nullptr);
}

TEST_F(PlacedDrawingTest, NameAndNumberByTheirKinds) {
    hostapi::ElementRecord r;
    r.header.typeID = t::Drawing;
    std::strcpy(r.drawing.name, "Ground floor");
    std::strcpy(r.drawing.customNumber, "A-01");
    std::unique_ptr<Element> made(Element::create(r, ElementLink(r.header, nullptr)));
    auto* drawing = dynamic_cast<PlacedDrawing*>(made.get());
    ASSERT_NE(drawing, nullptr);
    // The texts are already in the record, but with the kinds at their defaults they are not used.
    // Only after both kinds are set to 2 below do the same bytes come back as name and number.
    EXPECT_TRUE(drawing->getName().isEmpty());
    EXPECT_TRUE(drawing->getNumber().isEmpty());
    drawing->getWritableHostRecord().drawing.nameKind = 2;
    drawing->getWritableHostRecord().drawing.numberKind = 2;
    EXPECT_EQ(drawing->getName(), String("Ground floor"));
    EXPECT_EQ(drawing->getNumber(), String("A-01"));
    // A text filling all 256 bytes ends there; one that is not UTF-8 reads empty.
    std::memset(drawing->getWritableHostRecord().drawing.name, 'n', 256);
    // No byte is left for a terminator, so the length has to come from the size of the field and
    // not from a search for the zero.
    EXPECT_EQ(drawing->getName().getByteLength(), 256);
    // The byte 0xFF never occurs in UTF-8. One such byte empties the whole text, although "-01"
    // after it is valid.
    drawing->getWritableHostRecord().drawing.customNumber[0] = char(0xFF);
    EXPECT_TRUE(drawing->getNumber().isEmpty());

    drawing->setPen(Pen(AttributeLink(std::int16_t(6), Pen::TypeCode)), 1);
    // Set through part 1 and read through part 0. Part 16 gives a pen with index 0, not null.
    EXPECT_EQ(std::unique_ptr<Pen>(drawing->getPen(0))->getIndex().index, 6);
    EXPECT_EQ(std::unique_ptr<Pen>(drawing->getPen(16))->getIndex().index, 0);
    const Guid source(hostapi::Guid{0x50, 7});
    EXPECT_EQ(PlacedDrawing(source).getSourceGuid(), source);
}

TEST_F(PlacedDrawingTest, FrameDataAndLinkGoThroughTheHost) {
    PlacedDrawing drawing;
    EXPECT_EQ(drawing.getHostRecord().drawing.doubleValue, 1.0);
    EXPECT_FALSE(drawing.getHostRecord().header.hasMemo);
    // Not in the host yet: no link.
    EXPECT_TRUE(drawing.getDrawingLinkGuid().isNull());
    EXPECT_EQ(drawing.getDrawingLinkKind(), 0);

    drawing.setPolygon(square(2));
    // Nine bytes without the terminating zero, which is why the comparison further down builds its
    // string with an explicit length.
    drawing.setData(new MemoryBlock("view data", 9));
    drawing.setPosition(CadPoint(0.1, 0.05, 0));
    // Only the record changes here. The link getters answer from it once the drawing has been
    // stored: SectionA as the Guid and 1 as the kind.
    drawing.getWritableHostRecord().drawing.source = {hostapi::dbkind::Section, SectionA};
    std::uint64_t mask = 0;
    std::unique_ptr<hostapi::ElementMemo> memo(drawing.makeMemoRecord(mask));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(mask, hostapi::memomask::Polygon | hostapi::memomask::DrawingData);
    // The host frees what the memo's members hold; the unique_ptr deletes only the memo structure
    // itself. Both are needed, and the memo's contents must not be used after this call.
    host::elements()->disposeMemo(*memo);
    ASSERT_TRUE(layout().storeElement(drawing));
    // One contour: the square has an outline and no holes.
    EXPECT_EQ(db().stored(drawing.getLinkGuid().getRecord())->drawing.polygon.contours, 1);

    EXPECT_EQ(drawing.getDrawingLinkGuid(), Guid(SectionA));
    EXPECT_EQ(drawing.getDrawingLinkKind(), 1);

    std::unique_ptr<Element> back(layout().getElement(ElementLink(drawing.getLinkGuid(), &layout())));
    auto* read = dynamic_cast<PlacedDrawing*>(back.get());
    ASSERT_NE(read, nullptr);
    // getFootprint returns a polygon the caller owns, while getData below returns a pointer that
    // stays with the drawing.
    std::unique_ptr<CadPolygon> frame(read->getFootprint());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isClosed());
    // The side of 2 gives 2 * 2 = 4, so the frame came back with its size.
    EXPECT_NEAR(frame->getArea(true, false), 4.0, 1e-9);
    ASSERT_NE(read->getData(), nullptr);
    EXPECT_EQ(std::string(read->getData()->getData(), 9), "view data");
    // The position is kept apart from the frame, whose first corner is at the origin.
    EXPECT_EQ(read->getPosition(), CadPoint(0.1, 0.05, 0));

    // The data without a frame still goes to the host; a frame taken away is not read back over.
    read->setPolygon(nullptr);
    // The stored element still has its frame, so a getter that asked the host again would bring
    // back the one just removed.
    EXPECT_EQ(read->getFootprint(), nullptr);
    std::uint64_t dataOnly = 0;
    // reset deletes the first memo structure, whose contents were already disposed of above.
    memo.reset(read->makeMemoRecord(dataOnly));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(dataOnly, hostapi::memomask::DrawingData);
    host::elements()->disposeMemo(*memo);
    // The data alone is enough to set the flag.
    EXPECT_TRUE(std::unique_ptr<hostapi::ElementRecord>(read->makeHostRecord())->header.hasMemo);
}

// A fixture of its own, because the title is looked up by name and ObjectFixture supplies the
// library that holds the chair.
class PlacedDrawingTitle : public kestrova::testing::ObjectFixture {};

TEST_F(PlacedDrawingTitle, TheTitlePartComesFromTheLibraryByName) {
    PlacedDrawing drawing;
    drawing.setTitlePart(String("Chair"));
    EXPECT_EQ(drawing.getHostRecord().drawing.libraryPartIndex, Chair);
    drawing.setTitlePart(String("No such part"));
    // An unknown name does not keep the earlier part: the index goes from Chair back to 0.
    EXPECT_EQ(drawing.getHostRecord().drawing.libraryPartIndex, 0);
    // Set again first, so that the 0 expected after the empty name is a real change and not left
    // over from the unknown name.
    drawing.setTitlePart(String("Chair"));
    drawing.setTitlePart(String());
    EXPECT_EQ(drawing.getHostRecord().drawing.libraryPartIndex, 0);
}

} // namespace
