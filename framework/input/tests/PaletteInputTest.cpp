// A palette that restarts the running input: its button sends the cancel while the line request waits,
// played by the stand-in between the user's input steps.
#include "interface/tests/DialogFixture.h"

#include "input/UserPath.h"
#include "interface/Controls.h"
#include "interface/Dialog.h"

using namespace dialogtest;
using Step = standin::InputStep;

namespace {

class InputTools : public Dialog {
public:
    InputTools() : Dialog(1401, false) {}
    void onOpen() override {
        restart = new Button(ControlLink(1, this));
        restart->subscribe(&clicks);
    }
    Button* restart = nullptr;
    Recorder clicks{ActionEvent::Kind};
};

using PaletteInput = DialogFixture;

} // namespace

TEST_F(PaletteInput, APaletteClickCancelsTheRequestOrSendsItAgainFromThePendingNode) {
    InputTools palette;
    ASSERT_EQ(palette.open(), 0);
    UserPath path;
    bool pending = false;
    palette.clicks.onEvent = [&](InterfaceEvent&) {
        if (pending)
            path.setPendingNode(PolyPoint(CadPoint(1, 1, 0), 0.0, 0));
        EXPECT_TRUE(path.cancelInput());
    };
    standin::InputArea& input = host.input();
    input.queue({Step::click(0, 0), Step::palette(1), Step::click(4, 0)});
    EXPECT_FALSE(path.inputLine(false));
    EXPECT_EQ(input.inputRequests().back().answer, hostapi::inputerr::Cancelled);
    EXPECT_EQ(path.getNodeCount(), 0); // the first point went with the cancel
    EXPECT_EQ(input.queuedSteps(), 1u);

    pending = true;
    input.queue(Step::palette(1)); // after the click at (4, 0), which answers the first point
    input.queue(Step::click(2, 0));
    EXPECT_TRUE(path.inputLine(false));
    const auto& requests = input.inputRequests();
    ASSERT_EQ(requests.size(), 5u); // point, line (cancelled); point, line (cancelled), line again
    EXPECT_EQ(requests[3].answer, hostapi::inputerr::Cancelled);
    EXPECT_EQ(requests[4].answer, hostapi::err::NoError);
    EXPECT_EQ(requests[4].code, hostapi::code::InputLine);
    EXPECT_EQ(path.getNodeCount(), 2);
    EXPECT_EQ(palette.clicks.items, (std::vector<std::int32_t>{1, 1}));
}
