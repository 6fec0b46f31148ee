// The IFC data model: value kinds by value type name, value holders, the two pools and copies.
#include <gtest/gtest.h>

#include <memory>

#include "Src/Environment/Host.h"
#include "elements/ifc/IFCData.h"
#include "elements/ifc/tests/IfcFixture.h"
#include "model/Project.h"

using namespace kestrova;
using namespace kestrova::testing;

namespace {

class IfcData : public IfcFixture {};

TEST_F(IfcData, ValueTypeNamesGiveTheirKinds) {
    const struct {
        const char* name;
        int kind;
    } cases[] = {{"IfcLabel", 7},
                 {"IfcText", 7},
                 {"IfcIdentifier", 7},
                 {"IfcInteger", 3},
                 {"IfcCountMeasure", 3},
                 {"IfcBoolean", 1},
                 {"IfcLogical", 1},
                 {"IfcLengthMeasure", 5},
                 {"IfcGloballyUniqueId", 8},
                 {"IfcCalendarDate", 6},
                 {"IfcReal", 4},
                 {"IfcAreaMeasure", 4},
                 {"IfcVolumeMeasure", 4},
                 {"IfcMassMeasure", 4},
                 {"IfcMassPerLengthMeasure", 4},
                 {"IfcParameterValue", 4},
                 {"IfcPowerMeasure", 7},
                 {"ifclabel", 7},
                 {"", 7}};
    for (const auto& c : cases) {
        const ValueType type = IFCData::lookupValueType(c.name);
        EXPECT_EQ(type.kind, c.kind) << c.name;
        EXPECT_EQ(type.hasName(), *c.name != 0) << c.name;
        EXPECT_EQ(std::string(type.getName().getText()), c.name);
    }
}

TEST_F(IfcData, CreateValueMakesTheHolderOfTheKindAndTakesTheInitialValue) {
    const IFCAttribute datum(nullptr, "Name", "IfcLabel", false);
    const struct {
        const char* type;
        int kind; // 0: no holder
        const char* text;
    } cases[] = {{"IfcBoolean", 1, "0"},           {"IfcInteger", 3, "0"},     {"IfcReal", 4, "0.00"},
                 {"IfcLengthMeasure", 5, "0.000"}, {"IfcCalendarDate", 0, ""}, {"IfcLabel", 7, ""}};
    for (const auto& c : cases) {
        const ValueType type = IFCData::lookupValueType(c.type);
        std::unique_ptr<Setting> holder(datum.createValue(nullptr, &type));
        if (c.kind == 0) {
            EXPECT_EQ(holder, nullptr) << c.type;
            continue;
        }
        ASSERT_NE(holder, nullptr) << c.type;
        EXPECT_EQ(holder->getKind(), c.kind);
        EXPECT_EQ(text(holder.get()), c.text) << c.type;
    }
    const ValueType id = IFCData::lookupValueType("IfcGloballyUniqueId");
    std::unique_ptr<Setting> guid(datum.createValue(nullptr, &id));
    auto* idSetting = dynamic_cast<IDSetting*>(guid.get());
    ASSERT_NE(idSetting, nullptr);
    EXPECT_TRUE(idSetting->getValue().isNull());
    EXPECT_FALSE(idSetting->isCompact());
    // Kind 2 has no name, but still a holder; an unknown kind none.
    EXPECT_EQ(std::unique_ptr<Setting>(IFCData::makeHolder(2))->getKind(), 2);
    EXPECT_EQ(IFCData::makeHolder(9), nullptr);

    // The datum's own type when none is given; the initial value assigned (by text across kinds).
    const IFCAttribute count(nullptr, "Count", "IfcInteger", true);
    const StringSetting twelve(String("12"));
    std::unique_ptr<Setting> made(count.createValue(&twelve));
    EXPECT_EQ(made->int64Value(), 12);
    EXPECT_TRUE(count.getFlag());
    EXPECT_EQ(text(count.getValue()), "0");
}

TEST_F(IfcData, EqualNamesShareOneTextUntilThePoolsAreReleased) {
    const SharedText a = IFCData::internName("Pset_WallCommon");
    const SharedText b = IFCData::internName(String("Pset_WallCommon"));
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(IFCData::internName(""), nullptr);

    const IFCSingleValue held(nullptr, "FireRating", "Pset_WallCommon", "IfcLabel", "");
    EXPECT_EQ(held.getSharedName().get(), IFCData::internName("FireRating").get());
    EXPECT_EQ(held.getDescription(), "");
    IFCData::releasePools();
    EXPECT_EQ(held.getName(), "FireRating");
    EXPECT_EQ(held.getPropertySetName(), "Pset_WallCommon");
    const SharedText c = IFCData::internName("Pset_WallCommon");
    EXPECT_NE(c.get(), a.get());
    EXPECT_EQ(*c, *a);
}

TEST_F(IfcData, ValuesOfDifferentKindsNeverShareAPoolEntry) {
    const SharedValue yes = IFCData::internValue(std::make_shared<BooleanSetting>(true));
    const SharedValue one = IFCData::internValue(std::make_shared<Int64Setting>(1));
    EXPECT_NE(one.get(), yes.get());
    EXPECT_EQ(one->getKind(), 3);
    const SharedValue again = IFCData::internValue(std::make_shared<Int64Setting>(1));
    EXPECT_EQ(again.get(), one.get());
    EXPECT_NE(IFCData::internValue(std::make_shared<Int64Setting>(2)).get(), one.get());

    // Null comes first and equals null; then kinds in order.
    const ValueLess less;
    EXPECT_TRUE(less(nullptr, yes));
    EXPECT_FALSE(less(yes, nullptr));
    EXPECT_FALSE(less(nullptr, nullptr));
    EXPECT_TRUE(less(yes, one));
    EXPECT_FALSE(less(one, yes));
}

TEST_F(IfcData, ProjectResetReleasesThePools) {
    const SharedText before = IFCData::internName("Reference");
    Project* project = Host::instance().getProject();
    ASSERT_NE(project, nullptr);
    project->reset();
    EXPECT_NE(IFCData::internName("Reference").get(), before.get());
    delete project;
    Host::instance().project = nullptr;
}

TEST_F(IfcData, ValuesAreSetOnlyWhereTheDatumHoldsOne) {
    IFCAttribute length(nullptr, "Width", "IfcLengthMeasure", false);
    length.setValue(RealSetting(1.25));
    EXPECT_EQ(length.getValue()->getKind(), 5);
    EXPECT_DOUBLE_EQ(length.getValue()->realValue(), 1.25);
    IFCAttribute date(nullptr, "Made", "IfcCalendarDate", false);
    EXPECT_EQ(date.getValue(), nullptr);
    date.setValue(RealSetting(1.25)); // no holder: nothing
    EXPECT_EQ(date.getValue(), nullptr);

    IFCSingleValue none(nullptr, "Note", "Set", "IfcLabel", "");
    none.setValue(StringSetting(String("x")));
    EXPECT_EQ(none.getValue(), nullptr);
    const StringSetting initial(String("a"));
    IFCSingleValue label(&initial, "Note", "Set", "IfcLabel", "a note");
    EXPECT_NE(label.getValue(), &initial);
    label.setValue(StringSetting(String("b")));
    EXPECT_EQ(text(label.getValue()), "b");
    EXPECT_EQ(text(&initial), "a");
    EXPECT_EQ(label.getDescription(), "a note");
}

TEST_F(IfcData, ClonesOwnTheirValuesAndShareThePooledOnes) {
    hostapi::IFCProperty bounded = property(hostapi::ifcproperty::BoundedValue, "Range");
    bounded.upperBoundValue = integer("IfcInteger", 9);
    bounded.lowerBoundValue = integer("IfcInteger", 2);
    std::unique_ptr<IFCProperty> original(IFCProperty::fromHost(bounded));
    std::unique_ptr<IFCProperty> copy(original->clone());
    original.reset();
    auto& range = dynamic_cast<IFCBoundedValue&>(*copy);
    EXPECT_EQ(range.getUpperValue()->int64Value(), 9);
    EXPECT_EQ(range.getLowerValue()->int64Value(), 2);

    IFCListValue list("Sizes", "Set", "IfcInteger", 3, "");
    list.push_back(new Int64Setting(4));
    list.push_back(nullptr);
    std::unique_ptr<IFCListValue> listCopy(list.clone());
    ASSERT_EQ(listCopy->size(), 2u);
    EXPECT_NE((*listCopy)[0], list[0]);
    EXPECT_EQ((*listCopy)[0]->int64Value(), 4);
    EXPECT_EQ((*listCopy)[1], nullptr);

    hostapi::IFCProperty table = property(hostapi::ifcproperty::TableValue, "Rows");
    table.tableDefiningValues = {integer("IfcInteger", 1), integer("IfcInteger", 2)};
    table.tableDefinedValues = {value("IfcLabel", "a"), value("IfcLabel", "b")};
    std::unique_ptr<IFCProperty> rows(IFCProperty::fromHost(table));
    std::unique_ptr<IFCProperty> rowsCopy(rows->clone());
    auto& t = dynamic_cast<IFCTableValue&>(*rows);
    auto& tc = dynamic_cast<IFCTableValue&>(*rowsCopy);
    ASSERT_EQ(tc.size(), 2u);
    EXPECT_EQ(tc.begin()->first.get(), t.begin()->first.get()); // the pooled key is shared
    EXPECT_NE(tc.begin()->second.get(), t.begin()->second.get());
    EXPECT_EQ(tc.getDefiningType().kind, 3);
    EXPECT_EQ(tc.getDefiningType().name.get(), t.getDefiningType().name.get());
    rows.reset();
    EXPECT_EQ(text(tc.begin()->second.get()), "a");

    const IFCTableValue empty("Rows", "Set", "IfcReal", "IfcLabel", "");
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.getDefiningType().kind, 4);
    EXPECT_EQ(empty.getValueType().kind, 7);
}

} // namespace
