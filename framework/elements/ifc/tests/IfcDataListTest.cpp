// An element's IFC data through the stand-in host: the three reads, look-ups by name, the indexes, and
// the writes and removals that go to the host at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "elements/ifc/IFCDataList.h"
#include "elements/ifc/tests/IfcFixture.h"

using namespace kestrova;
using namespace kestrova::testing;
namespace prop = hostapi::ifcproperty;
namespace err = hostapi::err;

namespace {

class IfcDataListTest : public IfcFixture {
protected:
    // An element with one property of each form (the first two in one set), two attributes, a record
    // refused for its empty set name, and two classification references.
    hostapi::Guid furnished() {
        const hostapi::Guid guid = newElement();
        // A reference to the host's own records, so what is added here is what later reads return
        // and what stores and removals change.
        standin::ElementIfcData& data = fixtures(guid);
        data.properties.push_back(single("FireRating", "Pset_WallCommon", value("IfcLabel", "REI 60")));
        hostapi::IFCProperty list = property(prop::ListValue, "Layers", "Pset_WallCommon");
        list.listValues = {value("IfcLabel", "a"), value("IfcLabel", "b")};
        data.properties.push_back(list);
        hostapi::IFCProperty bounded = property(prop::BoundedValue, "Range", "Pset_Limits");
        bounded.upperBoundValue = integer("IfcInteger", 9);
        bounded.lowerBoundValue = integer("IfcInteger", 1);
        data.properties.push_back(bounded);
        hostapi::IFCProperty enumerated = property(prop::EnumeratedValue, "Status", "Pset_Limits");
        enumerated.enumValues = {value("IfcLabel", "New"), value("IfcLabel", "Existing")};
        enumerated.enumSelectedValues = {value("IfcLabel", "New")};
        data.properties.push_back(enumerated);
        // Stands between good records on purpose: Loads and Installed come after it, so a read
        // that stopped at the first refusal would lose them.
        data.properties.push_back(single("Orphan", "", value("IfcLabel", "x")));
        hostapi::IFCProperty table = property(prop::TableValue, "Loads", "Pset_Limits");
        table.tableDefiningValues = {integer("IfcInteger", 1)};
        table.tableDefinedValues = {value("IfcLabel", "light")};
        data.properties.push_back(table);
        hostapi::IFCProperty date = property(prop::CalendarDate, "Installed", "Pset_Limits");
        date.day = 14, date.month = 7, date.year = 2017;
        data.properties.push_back(date);
        data.attributes.push_back(attribute("Name", "IfcLabel", "Wall 1"));
        data.attributes.push_back(attribute("GlobalId", "IfcGloballyUniqueId", "0123456789ABCDEFGHIJKL"));
        hostapi::IFCClassificationReference ref;
        ref.name = uni("21.22");
        data.classifications.push_back(ref);
        ref.name = uni("21.23");
        data.classifications.push_back(ref);
        return guid;
    }

    // Gives the names in list order. Tests use it to check position as well as content, since a
    // stored datum moves to the end.
    static std::vector<std::string> names(const IFCDataList& list) {
        std::vector<std::string> out;
        for (const IFCData* d : list)
            out.emplace_back(d->getName().getText());
        return out;
    }
};

TEST_F(IfcDataListTest, ReadsPropertiesThenAttributesThenReferencesLeavingOutRefusedRecords) {
    const hostapi::Guid guid = furnished();
    std::unique_ptr<IFCDataList> list(IFCDataList::read(guid, false));
    EXPECT_EQ(names(*list), (std::vector<std::string>{"FireRating", "Layers", "Range", "Status", "Loads", "Installed",
                                                      "Name", "GlobalId", "21.22", "21.23"}));
    // Properties carry their form, 0 to 5, attributes -1 and references -2, which makes the order
    // of the three parts visible.
    const std::vector<int> forms = {0, 1, 2, 3, 4, 5, -1, -1, -2, -2};
    std::vector<int> got;
    for (const IFCData* d : *list)
        got.push_back(d->getForm());
    EXPECT_EQ(got, forms);
    // Each part once, with the negation of allData; the stand-in answers alike for both booleans.
    for (const char* c : {"GIFP", "GIFA", "GIFC"}) {
        const auto entries = host.log().find("request", c);
        // Asserted, not just expected, because the next line reads the first entry.
        ASSERT_EQ(entries.size(), 1u) << c;
        EXPECT_NE(entries[0].args.find(" true"), std::string::npos) << entries[0].args;
    }
    std::unique_ptr<IFCDataList> all(IFCDataList::read(guid, true));
    EXPECT_EQ(all->size(), list->size());
    // The log now holds two reads of properties; the last one belongs to the call with true, which
    // has to send false.
    EXPECT_NE(host.log().find("request", "GIFP").back().args.find(" false"), std::string::npos);

    // The bulk reads tell whether every record gave a datum.
    IFCDataList fresh;
    // Six of the seven records give a datum and Orphan does not, which is enough for false.
    EXPECT_FALSE(fresh.addProperties(fixtures(guid).properties));
    EXPECT_TRUE(fresh.addAttributes(fixtures(guid).attributes));
    EXPECT_TRUE(fresh.addClassificationReferences(fixtures(guid).classifications));
}

TEST_F(IfcDataListTest, AFailedReadLeavesOnlyItsPartEmpty) {
    const hostapi::Guid guid = furnished();
    // Makes the next attribute request fail. The two attributes go missing, leaving 8 of 10, while
    // the references, which come later in the list, must still be there.
    host.injector().failOnce("request", "GIFA");
    std::unique_ptr<IFCDataList> list(IFCDataList::read(guid, false));
    EXPECT_EQ(list->size(), 8u);
    EXPECT_EQ(list->findAttribute("Name"), nullptr);
    EXPECT_NE(list->findClassificationReference("21.23"), nullptr);

    // No valid Guid: an empty list, and nothing asked.
    const std::size_t before = calls("GIFP");
    std::unique_ptr<IFCDataList> none(IFCDataList::read(Guid(), false));
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(calls("GIFP"), before);
    // An element the host does not know reads nothing either.
    std::unique_ptr<IFCDataList> unknown(IFCDataList::read(Guid(hostapi::Guid{7, 7}), false));
    EXPECT_TRUE(unknown->empty());
    EXPECT_EQ(host.log().find("request", "GIFP").back().answer, err::BadParameter);
}

TEST_F(IfcDataListTest, LookUpsAndIndexesGoByName) {
    std::unique_ptr<IFCDataList> list(IFCDataList::read(furnished(), false));
    // With no set name given, the property name alone decides. The next line names the wrong set
    // and must find nothing, even though a Range exists elsewhere.
    EXPECT_EQ(list->findProperty("Range", "")->getPropertySetName(), "Pset_Limits");
    EXPECT_EQ(list->findProperty("Range", "Pset_WallCommon"), nullptr);
    EXPECT_EQ(list->findProperty("Name", ""), nullptr); // an attribute's name
    EXPECT_EQ(list->findAttribute("Range"), nullptr);
    EXPECT_EQ(text(list->findAttribute("Name")->getValue()), "Wall 1");
    EXPECT_EQ(list->getGlobalId(), "0123456789ABCDEFGHIJKL");

    const auto& properties = *list->getPropertyIndex();
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties.at("Pset_WallCommon"), (std::vector<String>{"FireRating", "Layers"}));
    // Names stay in the order of the records within their set, and the refused record leaves no
    // trace between Status and Loads.
    EXPECT_EQ(properties.at("Pset_Limits"), (std::vector<String>{"Range", "Status", "Loads", "Installed"}));
    EXPECT_EQ(list->getAttributeIndex()->at(""), (std::vector<String>{"Name", "GlobalId"}));
    EXPECT_EQ(list->getClassificationIndex()->at(""), (std::vector<String>{"21.22", "21.23"}));

    IFCDataList empty;
    EXPECT_EQ(empty.getGlobalId(), "");
    EXPECT_TRUE(empty.getPropertyIndex()->empty());
}

TEST_F(IfcDataListTest, StoringReplacesTheHeldDatumAndWritesTheHostAtOnce) {
    const hostapi::Guid guid = furnished();
    std::unique_ptr<IFCDataList> list(IFCDataList::read(guid, false));
    // Asks for the index before the store, so that an index kept from this call and not brought up
    // to date would fail the check further down.
    list->getPropertyIndex();
    const StringSetting rating(String("REI 90"));
    // Made with new because the list keeps the property once the store succeeds; the test must not
    // delete it.
    auto* replacement = new IFCSingleValue(&rating, "FireRating", "Pset_WallCommon", "IfcLabel", "");
    ASSERT_TRUE(list->storeProperty(guid, replacement));
    EXPECT_EQ(list->findProperty("FireRating", "Pset_WallCommon"), replacement);
    EXPECT_EQ(names(*list).back(), "FireRating");
    EXPECT_EQ(list->size(), 10u);
    EXPECT_EQ(list->getPropertyIndex()->at("Pset_WallCommon"), (std::vector<String>{"Layers", "FireRating"}));
    ASSERT_EQ(calls("SIFP"), 1u);
    // The list moves the new datum to its end, but the host replaces its record where it stood, so
    // the two orders differ from here on.
    EXPECT_EQ(utf8(fixtures(guid).properties.front().singleValue.stringValue), "REI 90");
    // Storing a datum the list holds again leaves it in place.
    EXPECT_TRUE(list->storeProperty(guid, replacement));
    EXPECT_EQ(list->findProperty("FireRating", ""), replacement);

    // Without a set name nothing is stored and the host is not called; the caller keeps the property.
    IFCSingleValue orphan(&rating, "Note", "", "IfcLabel", "");
    EXPECT_FALSE(list->storeProperty(guid, &orphan));
    EXPECT_EQ(calls("SIFP"), 2u);
    EXPECT_EQ(list->findProperty("Note", ""), nullptr);
    IFCSingleValue kept(&rating, "Kept", "Pset_WallCommon", "IfcLabel", "");
    EXPECT_FALSE(list->storeProperty(Guid(), &kept)); // no valid Guid: nothing stored
    EXPECT_EQ(calls("SIFP"), 2u);

    auto* name = new IFCAttribute(&rating, "Name", "IfcLabel", false);
    ASSERT_TRUE(list->storeAttribute(guid, name));
    EXPECT_EQ(list->findAttribute("Name"), name);
    EXPECT_EQ(names(*list).back(), "Name");
    EXPECT_EQ(calls("SIFA"), 1u);
    EXPECT_EQ(utf8(fixtures(guid).attributes.front().value), "REI 90");
    IFCAttribute untyped(nullptr, "Tag", "", false);
    // Without a value type the attribute is refused before the host is asked, so the count of
    // calls stays at 1.
    EXPECT_FALSE(list->storeAttribute(guid, &untyped));
    EXPECT_EQ(calls("SIFA"), 1u);
}

TEST_F(IfcDataListTest, RemovingASetRemovesEachPropertyInIndexOrder) {
    const hostapi::Guid guid = furnished();
    std::unique_ptr<IFCDataList> list(IFCDataList::read(guid, false));
    list->deletePropertySet(guid, "Pset_Limits");
    const auto removals = host.log().find("request", "RIFP");
    // The host gets one request for each property and none for the set as a whole. If the index
    // shrank under the loop that walks it, a name would be missing here.
    ASSERT_EQ(removals.size(), 4u);
    const char* order[] = {"\"Range\"", "\"Status\"", "\"Loads\"", "\"Installed\""};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(removals[i].args.find(order[i]), std::string::npos) << removals[i].args;
        EXPECT_EQ(removals[i].answer, err::NoError);
    }
    EXPECT_EQ(list->getPropertyIndex()->count("Pset_Limits"), 0u);
    EXPECT_EQ(list->findProperty("Range", ""), nullptr);
    // Ten less the four of the set. The host goes from seven records to three, as it also keeps
    // the one that was never read.
    EXPECT_EQ(list->size(), 6u);
    EXPECT_EQ(fixtures(guid).properties.size(), 3u); // the two common ones and the refused record

    // Range went with its set, so there is nothing to remove and no request is sent. The count of
    // 5 below is the four from the set plus Layers.
    EXPECT_FALSE(list->deleteProperty(guid, "Range", ""));
    EXPECT_TRUE(list->deleteProperty(guid, "Layers", ""));
    EXPECT_EQ(list->getPropertyIndex()->at("Pset_WallCommon"), (std::vector<String>{"FireRating"}));
    EXPECT_FALSE(list->deleteProperty(Guid(), "FireRating", ""));
    EXPECT_EQ(calls("RIFP"), 5u);
}

TEST_F(IfcDataListTest, CopiesHoldTheirOwnData) {
    const hostapi::Guid guid = furnished();
    std::unique_ptr<IFCDataList> source(IFCDataList::read(guid, false));
    const std::size_t reads = calls("GIFP");
    IFCDataList copy(*source);
    // Copying clones the data in memory and asks the host nothing.
    EXPECT_EQ(calls("GIFP"), reads);
    EXPECT_EQ(names(copy), names(*source));
    EXPECT_NE(copy.front(), source->front());
    EXPECT_EQ(text(dynamic_cast<IFCSingleValue*>(copy.front())->getValue()), "REI 60");
    // Goes to the host at once, but only this list drops its datum. The source still holds
    // FireRating, so lists of the same element do not follow each other's changes.
    copy.deleteProperty(guid, "FireRating", "Pset_WallCommon");
    EXPECT_NE(source->findProperty("FireRating", ""), nullptr);
    // With the source gone, any datum the copy still shared with it would be dangling when the id
    // is read.
    source.reset();
    EXPECT_EQ(copy.getGlobalId(), "0123456789ABCDEFGHIJKL");
}

} // namespace
