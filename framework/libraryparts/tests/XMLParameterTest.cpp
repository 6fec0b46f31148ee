// Parameter lists as XML: the element form, the type names, and reading back.
#include "libraryparts/XMLParameter.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "libraryparts/tests/ParameterFixture.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

using namespace kestrova;
using kestrova::testing::text;

namespace {

// The two helpers are a pair: write turns a list into XML text and read parses such text into a
// list, both under the root tag "parameters", so a test can compare the exact text and then feed
// it back.
class XMLParameters : public kestrova::testing::ParameterTest {
protected:
    static std::string write(ParameterList& list) {
        XMLParameterList xml(&list, "parameters");
        String out;
        {
            // The inner block destroys the writer and then the sink before out is read, so text
            // handed over only on destruction is in it by then.
            DataBufferOut sink(&out);
            XMLWriter writer(&sink);
            // This cannot be ASSERT_TRUE, because a fatal assertion may only stand in a function
            // that returns void.
            EXPECT_TRUE(writer.write(&xml, false, false, false, false));
        }
        return text(out);
    }
    static bool read(const std::string& xmlText, ParameterList& list) {
        XMLParameterList xml(&list, "parameters");
        DataBufferIn in(xmlText.data(), int(xmlText.size()), 99);
        return XMLReader(&in).read(&xml);
    }
};

TEST_F(XMLParameters, AnArrayIsOneElementWithItsValuesRowByRow) {
    ParameterList list;
    // The four cells show the order in the text: 2.5 at (0, 1) comes before 12345.678 at (1, 0),
    // so the column index runs fastest. Only the column count is written; 4 values over 2 columns
    // give the 2 rows back.
    auto* a = new LengthParameter(String("A"), String("Width"), 0.0, 0, 2, 2, true);
    a->putValue(1.0, 0, 0);
    a->putValue(2.5, 0, 1);
    a->putValue(12345.678, 1, 0);
    a->putValue(-0.125, 1, 1);
    list.addParameter(a);
    // The escape \xB6 ends at the o, which is no hex digit, so the literal needs no split. The two
    // UTF-8 bytes pass through as they are, while &, < and > become entities.
    list.addParameter(new StringParameter(String("q"), String("d\xC3\xB6or & <window>")));
    list.addParameter(new TitleParameter(String("T"), String(), 0, 0, 0, false)); // no type name: left out
    list.addParameter(new BooleanParameter(String("b"), String(), true, 0, 1, 1, false));

    const std::string xml = write(list);
    EXPECT_EQ(xml, "<parameters>"
                   "<parameter name=\"A\" type=\"length\" columnCount=\"2\">"
                   "<value>1</value><value>2.5</value><value>12345.678</value><value>-0.125</value></parameter>"
                   "<parameter name=\"q\" type=\"string\"><value>d\xC3\xB6or &amp; &lt;window&gt;</value></parameter>"
                   "<parameter name=\"b\" type=\"boolean\"><value>1</value></parameter>"
                   "</parameters>");

    ParameterList back;
    ASSERT_TRUE(read(xml, back));
    // Fatal, because the lines below index into back.
    ASSERT_EQ(back.getCount(), 3u);
    EXPECT_EQ(typeid(*back.getParameter(0)), typeid(LengthParameter));
    EXPECT_TRUE(back.getParameter(0)->isEqual(*a)); // 12345.678 survives
    EXPECT_TRUE(back.getParameter(0)->isArray());
    // The element has no place for the description "Width", so it comes back empty; isEqual above
    // holds in spite of that.
    EXPECT_TRUE(back.getParameter(0)->getDescription().isEmpty());
    EXPECT_TRUE(back.getParameter(1)->isEqual(*list.getParameter(1)));
    EXPECT_FALSE(back.getParameter(1)->isArray());
    // The title was not written, so the boolean at position 3 of the source list is at position 2
    // here.
    EXPECT_TRUE(back.getParameter(2)->isEqual(*list.getParameter(3)));
}

TEST_F(XMLParameters, TypeNamesMapBothWays) {
    // The rows pair a type name with its code and the class that makeParameter has to make.
    // "short" and "long" share code 1 but make different classes.
    const struct {
        const char* name;
        std::int32_t type;
        const std::type_info& made;
    } names[] = {{"short", 1, typeid(IntegerParameter)},
                 {"length", 2, typeid(LengthParameter)},
                 {"angle", 3, typeid(AngleParameter)},
                 {"float", 4, typeid(RealParameter)},
                 {"switch", 5, typeid(SwitchParameter)},
                 {"colour", 6, typeid(ColourParameter)},
                 {"intensity", 7, typeid(IntensityParameter)},
                 {"linestyle", 8, typeid(LineStyleParameter)},
                 {"material", 9, typeid(MaterialParameter)},
                 {"fill", 10, typeid(FillParameter)},
                 {"pen", 11, typeid(PenParameter)},
                 {"string", 12, typeid(StringParameter)},
                 {"boolean", 13, typeid(BooleanParameter)},
                 {"long", 1, typeid(LongParameter)}};
    for (const auto& n : names) {
        // The dimensions 2 and 3 differ so that swapped rows and columns would show.
        std::unique_ptr<Parameter> p(XMLParameter::makeParameter(String(n.name), String("x"), 2, 3));
        ASSERT_TRUE(p) << n.name;
        EXPECT_EQ(typeid(*p), n.made) << n.name;
        EXPECT_EQ(p->getType(), n.type) << n.name;
        EXPECT_EQ(p->getDim1(), 2u);
        EXPECT_EQ(p->getDim2(), 3u);
        // Code 1 maps back to "short", so "long" has no way back to its own name.
        if (std::string(n.name) != "long") {
            EXPECT_STREQ(XMLParameter::typeName(n.type), n.name);
        }
    }
    EXPECT_STREQ(XMLParameter::typeName(14), "Unknown");
    EXPECT_STREQ(XMLParameter::typeName(0), "Unknown");
    // Type names are matched with case: "length" makes a parameter, "Length" does not.
    EXPECT_EQ(XMLParameter::makeParameter(String("Length"), String("x"), 1, 1), nullptr);
    std::unique_ptr<Parameter> single(XMLParameter::makeParameter(String("pen"), String("x"), 1, 1));
    EXPECT_FALSE(single->isArray());
}

TEST_F(XMLParameters, ElementsThatDoNotMakeAParameterFailTheRead) {
    // In turn: no name, no type, no value, one value for two columns, zero columns, and the text
    // that typeName gives for a code it does not know, which is no type name itself.
    const char* bad[] = {
        "<parameters><parameter type=\"length\"><value>1</value></parameter></parameters>",
        "<parameters><parameter name=\"a\"><value>1</value></parameter></parameters>",
        "<parameters><parameter name=\"a\" type=\"length\"></parameter></parameters>",
        "<parameters><parameter name=\"a\" type=\"length\" columnCount=\"2\"><value>1</value></parameter></parameters>",
        "<parameters><parameter name=\"a\" type=\"length\" columnCount=\"0\"><value>1</value></parameter></parameters>",
        "<parameters><parameter name=\"a\" type=\"Unknown\"><value>1</value></parameter></parameters>",
    };
    for (const char* xml : bad) {
        // Each text gets a fresh list, so nothing from one failed read can reach the next.
        ParameterList list;
        EXPECT_FALSE(read(xml, list)) << xml;
    }

    // A bool's text "false" reads as true: only "0" is false. Reading appends to what the list holds,
    // whose values are reset first.
    ParameterList list;
    list.addParameter(new RealParameter(String("kept"), 4.0));
    ASSERT_TRUE(read("<parameters><parameter name=\"s\" type=\"switch\" columnCount=\"2\"><value>false</value>"
                     "<value>0</value></parameter></parameters>",
                     list));
    ASSERT_EQ(list.getCount(), 2u);
    EXPECT_EQ(dynamic_cast<RealParameter&>(*list.getParameter(0)).getValue(0, 0), 0.0);
    // A dynamic_cast to a reference throws when the class is wrong, so no null check is needed.
    auto& s = dynamic_cast<SwitchParameter&>(*list.getParameter(1));
    EXPECT_TRUE(s.getValue(0, 0));
    EXPECT_FALSE(s.getValue(0, 1));
    // One row of two columns is enough to count as an array.
    EXPECT_TRUE(s.isArray());
}

} // namespace
