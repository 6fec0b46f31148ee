// A parameter list between two add-ons loaded in one stand-in host: the sender's exporter writes it
// into a host command-parameter list, the receiver's command event reads it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/Host.h"
#include "standin/Memory.h"
#include "standin/ParamLists.h"

namespace {

const std::string addons = KESTROVA_TEST_ADDON_DIR;

TEST(CommandParameters, TheReceiverReadsTheListInReverseWithTheCommandsIdentity) {
    standin::Host host;
    standin::LoadedAddon& sender = host.load(addons + "/test_parameter_sender.so");
    standin::LoadedAddon& receiver = host.load(addons + "/test_parameter_receiver.so");
    host.startUp(sender);
    host.startUp(receiver);

    // The host's command callback tells the add-on only the parameters: the call carries its identity.
    hostapi::ParamList* send = host.newParamList();
    send->params.push_back({"command_id", hostapi::paramtype::Integer, "", std::int32_t(hostapi::fourCC("SEND")), 0});
    ASSERT_EQ(host.callCommand(sender.moduleId(), hostapi::fourCC("SEND"), 1, send, nullptr), 0) << host.log().dump();
    host.freeParamList(send);
    const std::vector<std::string> expected = {
        "command_version LongParameter 0 \"\"",
        "command_id LongParameter 5 \"\"",
        "q StringParameter door \"\"",
        "p RealParameter 1.5 \"\"",
        "sent",
    };
    EXPECT_EQ(host.reportLines(), expected) << host.log().dump();
    EXPECT_EQ(host.log().count("request", "FCLP", "test_parameter_sender"), 1u);
    EXPECT_EQ(host.liveParamLists(), 0u);
    EXPECT_EQ(host.memory().liveBlocks(), 0);
}

} // namespace
