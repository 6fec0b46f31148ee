// The stair tool's defaults: a change of them is answered by marking the default a new stair of this
// version, written back only when it was not.
#include "StairsFixture.h"
#include "data/Stair.h"

#include "standin/CallLog.h"

#include <string>

namespace stairstest {
namespace {

class StairToolTest : public StairsTest {
protected:
    standin::PartParameter& parameter(const char* name) {
        standin::ToolDefault* d = host_->model().project.findToolDefault(6, Stair::Variation);
        for (standin::PartParameter& p : d->parameters)
            if (p.name == name)
                return p;
        throw std::logic_error(name);
    }
    std::size_t writes() const { return host_->log().count("request", "ECDF"); }
};

TEST_F(StairToolTest, ADefaultOfAnOlderKindIsWrittenBackAsANewStair) {
    ASSERT_NE(host_->model().project.findToolDefault(6, Stair::Variation), nullptr);
    parameter("isNew").values = {0};
    parameter("kestVersionNumber").values = {0};
    host_->toolDefaultsChanged(nullptr, 6, Stair::Variation);
    EXPECT_EQ(parameter("isNew").values, std::vector<double>{1});
    EXPECT_EQ(parameter("kestVersionNumber").values, std::vector<double>{1});
    EXPECT_EQ(writes(), 1u);

    // Already right, or another tool's defaults: nothing is written.
    host_->toolDefaultsChanged(nullptr, 6, Stair::Variation);
    parameter("isNew").values = {0};
    host_->toolDefaultsChanged(nullptr, 6, fourCC("RLGT"));
    host_->pickTool(6, Stair::Variation);
    EXPECT_EQ(writes(), 1u);
    EXPECT_EQ(parameter("isNew").values, std::vector<double>{0});
}

} // namespace
} // namespace stairstest
