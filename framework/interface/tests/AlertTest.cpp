// The framework's alerts over the stand-in's alert box: default titles and buttons from list 32700.
#include <gtest/gtest.h>

#include "Src/Environment/HostServices.h"
#include "interface/Alert.h"
#include "standin/TestAddon.h"

namespace {

using namespace kestrova;

// The add-on's entry function: it passes the host's service table to the framework, through which
// the alerts reach the test's host.
hostapi::Result install(hostapi::ServiceTable* t) {
    setHostServices(t);
    return 0;
}

class AlertTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources.strings(32700, standin::frameworkTexts());
        standin::loadBareAddon(host, "bare", resources.module(), &install);
    }
    // Runs before the host member is destroyed, so the framework keeps no table of a host that is
    // gone.
    void TearDown() override { setHostServices(nullptr); }
    standin::Host host;
    standin::ResourceBuilder resources;
};

TEST_F(AlertTest, EmptyTitlesBecomeTheKindsTitle) {
    // With no answer queued the alert returns 1. The four calls are recorded in order, so the
    // indexes below follow them; the kinds are -1 for error, -2 for warning and -3 for
    // notification.
    EXPECT_EQ(ErrorAlert().show(String("m")), 1);
    WarnAlert().show(String("m"));
    NotifyAlert().show(String("m"));
    ErrorAlert(String("Own")).show(String("m"));
    ASSERT_EQ(host.alerts().size(), 4u);
    EXPECT_EQ(host.alerts()[0].title, "Error");
    EXPECT_EQ(host.alerts()[0].kind, -1);
    EXPECT_EQ(host.alerts()[1].title, "Warning");
    EXPECT_EQ(host.alerts()[1].kind, -2);
    EXPECT_EQ(host.alerts()[2].title, "Notification");
    EXPECT_EQ(host.alerts()[2].kind, -3);
    EXPECT_EQ(host.alerts()[3].title, "Own");
    EXPECT_EQ(host.alerts()[0].buttons, (std::vector<std::string>{"OK"}));
}

TEST_F(AlertTest, ConfirmAndCustomButtons) {
    // Must be queued before the ask that takes it.
    host.queueAlertAnswer(2);
    EXPECT_EQ(ConfirmAlert().ask(String("Sure?")), 2);
    EXPECT_EQ(host.alerts()[0].title, "Confirmation");
    EXPECT_EQ(host.alerts()[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
    ConfirmAlert().ask(String("Sure?"), String("Yes"), String("No"));
    EXPECT_EQ(host.alerts()[1].buttons, (std::vector<std::string>{"Yes", "No"}));
    // Three empty labels still leave one button, "OK".
    CustomAlert(String("T"), String(), String(), String()).ask(String("m"), String("detail"));
    EXPECT_EQ(host.alerts()[2].buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(host.alerts()[2].smallText, "detail");
    // Answer 3 stands for the third button, "C", so all three labels are needed here.
    host.queueAlertAnswer(3);
    EXPECT_EQ(CustomAlert(String("T"), String("A"), String("B"), String("C")).ask(String("m"), String()), 3);
}

} // namespace
