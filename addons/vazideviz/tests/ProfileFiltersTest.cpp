// The filters of the profile and upgrade commands on elements as the drawing makes them, and the
// profile type of each timber kind.
#include "TimberFixture.h"

#include "timber/ProfileFilters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vazideviztest {
namespace {

// Makes a fresh library part for each check, places it and asks the timber filters about the
// element the plan hands back. The first test takes a table of parameter scripts and placed data
// through getProfileKind, IsCustomTimber and IsObjectIndex; the second asks IsUpgradeable. The
// placing helper remembers the index of its last part, so a check by index must come before the
// next placement.
class ProfileFilters : public TimberTest {
protected:
    ProfileFilters() { fixtureCreators_ = false; }

    std::unique_ptr<Element> placed(const std::string& table, const std::string& data = std::string()) {
        const std::int32_t part = addPart("Part" + std::to_string(++parts_), table);
        const hostapi::Guid guid = place(part);
        if (!data.empty())
            setData(guid, data);
        lastPart_ = part;
        return std::unique_ptr<Element>(plan().getElement(ElementLink(Guid(guid), &plan())));
    }

    const Drawing::Filter base{Object::TypeCode, false, false, false};
    int parts_ = 0;
    std::int32_t lastPart_ = 0;
};

TEST_F(ProfileFilters, ProfileTimbersAndObjectsNamingAProfileKindAreCustomTimbers) {
    const std::string version = "parameter: morvia_version integer value 3\n";
    struct Case {
        std::string table, data;
        int kind;
        bool custom;
    };
    // The kind follows the placed data, so the rows with only an identifier give -1 and can still
    // be custom: "cust-001" and "Extr-7" match by their first letters in either case. morvia_ID
    // counts where there is no ID parameter; an ID that is present but empty still hides it.
    const std::vector<Case> cases = {
        {version, "CUST", 0, true},
        {version, "EXTR", 1, true},
        {version, "LATH", 2, true},
        {version, "RECT", -1, false},
        {"parameter: ID text value \"cust-001\"\n", "", -1, true},
        {"parameter: ID text value \"Extr-7\"\n", "", -1, true},
        {"parameter: ID text value \"RECT-001\"\n", "", -1, false},
        {"parameter: morvia_ID text value \"LATH-1\"\n", "", -1, true},
        {"parameter: ID text value \"\"\nparameter: morvia_ID text value \"LATH-1\"\n", "", -1, false},
        {"parameter: A length value 1\n", "", -1, false},
    };
    // Index 0 stands for no particular part, so this filter judges the element by its data and
    // identifiers. With a real index even the RECT row passes below.
    const IsCustomTimber anyPart(base, 0);
    for (const Case& c : cases) {
        std::unique_ptr<Element> element = placed(c.table, c.data);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(getProfileKind(*element), c.kind) << c.table << c.data;
        EXPECT_EQ(anyPart.accept(*element), c.custom) << c.table << c.data;
        // With a part index only the part counts.
        EXPECT_TRUE(IsCustomTimber(base, lastPart_).accept(*element));
        EXPECT_FALSE(IsCustomTimber(base, lastPart_ + 100).accept(*element));
        EXPECT_TRUE(IsObjectIndex(base, lastPart_).accept(*element));
        EXPECT_FALSE(IsObjectIndex(base, lastPart_ + 100).accept(*element));
    }
}

TEST_F(ProfileFilters, TimbersAreUpgradeableAndAnObjectWithoutABodyIsNot) {
    const IsUpgradeable upgradeable(base);
    EXPECT_TRUE(upgradeable.accept(*placed("parameter: morvia_version integer value 3\n", "CUST")));
    // BLOB is none of the profile kinds, so being upgradeable does not depend on the kind.
    EXPECT_TRUE(upgradeable.accept(*placed("parameter: morvia_version integer value 3\n", "BLOB")));
    std::unique_ptr<Element> bare = placed("parameter: A length value 1\n");
    EXPECT_FALSE(upgradeable.accept(*bare)); // no 3D representation
}

} // namespace
} // namespace vazideviztest
