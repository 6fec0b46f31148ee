// Primitives made from drafting elements stored in the stand-in floor plan and read back, as a
// product turning a drawing into a library part's 2D script would: geometry, pen, line type and the
// script they write.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

#include "Src/Environment/DataBufferOut.h"
#include "elements/DraftingLines.h"
#include "elements/TextElement.h"
#include "elements/tests/AnnotationFixture.h"
#include "libraryparts/PrimitiveArc.h"
#include "libraryparts/PrimitiveLine.h"
#include "libraryparts/PrimitivePoint.h"
#include "libraryparts/PrimitiveText.h"
#include "model/LineStyle.h"
#include "model/Pen.h"

using namespace kestrova;

namespace {

constexpr double Pi = std::numbers::pi;

class PrimitiveElementTest : public kestrova::testing::AnnotationFixture {
protected:
    // The element the plan reads for one stored.
    template <class E> std::unique_ptr<E> readBack(Element& element) {
        EXPECT_TRUE(plan().storeElement(element));
        std::unique_ptr<Element> back(plan().getElement(ElementLink(element.getLinkGuid(), &plan())));
        E* typed = dynamic_cast<E*>(back.get());
        EXPECT_NE(typed, nullptr);
        back.release();
        return std::unique_ptr<E>(typed);
    }
    static void setAttributes(Element& element, std::int16_t pen, std::int32_t lineType) {
        element.setPen(Pen(AttributeLink(pen, Pen::TypeCode)), 0);
        element.setLineStyle(LineStyle(lineType), 0);
    }
    static std::string script2D(const Primitive& p) {
        String target;
        DataBufferOut out(&target);
        EXPECT_TRUE(p.writeScript2D(out, nullptr, CadPoint(), 0));
        out.flush();
        return std::string(target.getText(), std::size_t(target.getByteLength()));
    }
};

TEST_F(PrimitiveElementTest, LineTakesEndsPenAndLineType) {
    LineElement line;
    line.setPosition(CadPoint(1, 2, 0));
    line.setEndPoint(CadPoint(4, 6, 0));
    setAttributes(line, 5, 3);
    const PrimitiveLine p(*readBack<LineElement>(line));
    EXPECT_EQ(p.getPen().index, 5);
    EXPECT_EQ(p.getLineType().index, 3);
    EXPECT_TRUE(p.writes2D);
    EXPECT_FALSE(p.writes3D);
    EXPECT_FALSE(p.hatchLine);
    EXPECT_EQ(script2D(p), "line2 1, 2, 4, 6\n");
}

TEST_F(PrimitiveElementTest, ArcIsCircularWhateverTheElementsRatio) {
    Circle circle(CadArc(CadPoint(1, 1, 0), 2.0, Pi / 2, 0.0, Vector3(0, 0, 1)));
    circle.setRatio(0.5);
    circle.setReflected(true); // clockwise from 0 to the end angle pi/2
    setAttributes(circle, 7, 2);
    const PrimitiveArc p(*readBack<Circle>(circle));
    EXPECT_NEAR(p.getSweep(), -3 * Pi / 2, 1e-9);
    EXPECT_EQ(p.axisRatio, 1.0);
    EXPECT_EQ(p.axisAngle, 0.0);
    EXPECT_EQ(p.getPen().index, 7);
    EXPECT_EQ(p.getLineType().index, 2);
    // The clockwise sweep is written counter-clockwise, with no elliptic frame.
    EXPECT_EQ(script2D(p), "arc2 1, 1, 2, -270, 0\n");

    Circle full;
    const PrimitiveArc whole(*readBack<Circle>(full));
    EXPECT_EQ(script2D(whole).rfind("circle2 ", 0), 0u);
}

TEST_F(PrimitiveElementTest, HotspotAndTextTakePositionAndPen) {
    Hotspot hotspot;
    hotspot.setPosition(CadPoint(1, 2, 0));
    hotspot.setPen(Pen(AttributeLink(std::int16_t(9), Pen::TypeCode)), 0);
    const PrimitivePoint point(*readBack<Hotspot>(hotspot), true, true);
    EXPECT_EQ(point.getPen().index, 9);
    EXPECT_TRUE(point.writes3D);
    EXPECT_EQ(script2D(point), "hotspot2 1, 2\n");

    // The content comes from the stored element's memo; its one style gives the record its pen.
    StyledString content("plan");
    TextStyle style(0, 2.5);
    style.pen = Pen(AttributeLink(std::int16_t(4), Pen::TypeCode));
    content.applyStyle(style, 0, -1);
    Text text;
    text.setText(content, false);
    text.setPosition(CadPoint(3, -1.5, 0));
    std::unique_ptr<Text> back = readBack<Text>(text);
    const PrimitiveText label(*back);
    EXPECT_EQ(std::string(label.getText(), std::size_t(label.getByteLength())), "plan");
    EXPECT_EQ(label.getPen().index, 4);
    EXPECT_EQ(label.angle, 0.0);
    EXPECT_EQ(script2D(label), "text2 3, -1.5, \"plan\"\n");
}

} // namespace
