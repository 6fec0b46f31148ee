// The stand-in's IFC requests on their own: reads whatever the boolean, writes that replace or append,
// the removal, unknown elements and the reset.
#include <gtest/gtest.h>

#include <vector>

#include "hostapi/Ifc.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/IfcData.h"

namespace {

namespace err = hostapi::err;
namespace code = hostapi::code;
using hostapi::Family;

// Turns each char into one unit, which is right for ASCII only: a UTF-8 sequence would become one
// unit per byte.
hostapi::UniString uni(const char* text) {
    hostapi::UniString u;
    for (const char* c = text; *c; ++c)
        u.units.push_back(char16_t(*c));
    return u;
}

hostapi::IFCProperty property(const char* set, const char* name, const char* text) {
    hostapi::IFCProperty p;
    p.propertySetName = uni(set);
    p.propertyName = uni(name);
    p.singleValue.stringValue = uni(text);
    return p;
}

class IfcRequests : public ::testing::Test {
protected:
    // The parameters travel as untyped pointers, so each caller must pass the types that the
    // request code expects; the compiler can't check them.
    hostapi::Result ask(std::uint32_t c, void* p1, void* p2 = nullptr, void* p3 = nullptr) {
        return host.request(nullptr, Family::Ifc, c, p1, p2, p3);
    }
    // The guid and the flag are taken by value, so that their addresses can be passed as plain
    // void pointers.
    std::vector<hostapi::IFCProperty> properties(hostapi::Guid guid, bool flag) {
        std::vector<hostapi::IFCProperty> out;
        EXPECT_EQ(ask(code::GetIFCProperties, &guid, &flag, &out), err::NoError);
        return out;
    }
    standin::Host host;
};

TEST_F(IfcRequests, ReadsAnswerTheFixturesWhateverTheBooleanAndLogIt) {
    const hostapi::Guid guid{0x1FC, 1};
    // The store is reached through a global function and not through the fixture's host, so the
    // tests use guids of their own.
    standin::ifcStore().of(guid).properties = {property("S", "A", "1"), property("S", "B", "2")};
    EXPECT_EQ(properties(guid, true).size(), 2u);
    EXPECT_EQ(properties(guid, false).size(), 2u);
    const auto reads = host.log().find("request", "GIFP");
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].args, "ifc " + hostapi::guidToText(guid) + " true 2 records");
    EXPECT_EQ(reads[1].args, "ifc " + hostapi::guidToText(guid) + " false 2 records");

    // An element of the element database without fixtures has none; an unknown one is refused.
    hostapi::ElementRecord record;
    record.header.typeID = hostapi::elemtype::Wall;
    hostapi::Guid wall = standin::elementAreas().elements.addElement(record);
    // Starts with three entries, so that an empty list afterwards shows that the request cleared
    // it.
    std::vector<hostapi::IFCAttribute> attributes(3);
    bool flag = true;
    EXPECT_EQ(ask(code::GetIFCAttributes, &wall, &flag, &attributes), err::NoError);
    EXPECT_TRUE(attributes.empty());
    hostapi::Guid unknown{0x1FC, 9};
    EXPECT_EQ(ask(code::GetIFCAttributes, &unknown, &flag, &attributes), err::BadParameter);
    EXPECT_EQ(ask(code::GetIFCAttributes, &wall, nullptr, &attributes), err::BadParameter);
    // Failable like every request.
    host.injector().failOnce("request", "GIFC", err::General);
    std::vector<hostapi::IFCClassificationReference> references;
    EXPECT_EQ(ask(code::GetIFCClassifications, &wall, &flag, &references), err::General);
}

TEST_F(IfcRequests, WritesReplaceTheSameRecordOrAppendAndTheRemovalErasesIt) {
    hostapi::Guid guid{0x1FC, 2};
    // Both properties are named "A" in different sets. Changing the one in "T" shows that set and
    // name together pick the record; by name alone the first would be hit.
    standin::ifcStore().of(guid).properties = {property("S", "A", "1"), property("T", "A", "2")};
    hostapi::IFCProperty changed = property("T", "A", "3");
    EXPECT_EQ(ask(code::SetIFCProperty, &guid, &changed), err::NoError);
    hostapi::IFCProperty added = property("S", "B", "4");
    EXPECT_EQ(ask(code::SetIFCProperty, &guid, &added), err::NoError);
    const auto held = properties(guid, true);
    ASSERT_EQ(held.size(), 3u);
    // The changed property keeps its place at index 1, and the new one is appended behind it.
    EXPECT_EQ(held[1].singleValue.stringValue, uni("3"));
    EXPECT_EQ(held[2].propertyName, uni("B"));

    // The text is empty while the stored one is "1": the value plays no part in finding the record
    // to remove.
    hostapi::IFCProperty first = property("S", "A", "");
    EXPECT_EQ(ask(code::RemoveIFCProperty, &guid, &first), err::NoError);
    // The first removal took the record away, so repeating it reports that there is no data.
    EXPECT_EQ(ask(code::RemoveIFCProperty, &guid, &first), err::NoData);
    EXPECT_EQ(properties(guid, true).size(), 2u);

    hostapi::IFCAttribute name;
    name.name = uni("Name");
    name.value = uni("old");
    EXPECT_EQ(ask(code::SetIFCAttribute, &guid, &name), err::NoError);
    // The same name with another value replaces the attribute, so one remains and not two.
    name.value = uni("new");
    EXPECT_EQ(ask(code::SetIFCAttribute, &guid, &name), err::NoError);
    ASSERT_EQ(standin::ifcStore().of(guid).attributes.size(), 1u);
    EXPECT_EQ(standin::ifcStore().of(guid).attributes[0].value, uni("new"));

    hostapi::Guid unknown{0x1FC, 9};
    EXPECT_EQ(ask(code::SetIFCProperty, &unknown, &added), err::BadParameter);
    // Uses find and not of, which the tests also use to set up entries: a refused write must leave
    // no entry behind.
    EXPECT_EQ(standin::ifcStore().find(unknown), nullptr);

    // The reset must reach the IFC store too, although that is not a member of the fixture.
    host.reset();
    EXPECT_EQ(standin::ifcStore().find(guid), nullptr);
}

} // namespace
