// The stand-in's dialog manager on its own: panels, items and the messages delivered to an observer.
#include <gtest/gtest.h>

#include "standin/DialogManager.h"

namespace {

class Recorder : public hostapi::PanelObserver {
public:
    std::int32_t panelMessage(const hostapi::DialogMessage& message) override {
        codes.push_back(message.code);
        if (message.code == hostapi::dgmsg::CharEntered) {
            auto* typed = reinterpret_cast<hostapi::CharEnterRecord*>(static_cast<std::uintptr_t>(message.value));
            characters.push_back(typed->charCode);
            typed->deny = typed->charCode > 0x7F;
        }
        return 7;
    }
    std::vector<std::int32_t> codes;
    std::vector<std::uint16_t> characters;
};

} // namespace

TEST(DialogManager, PanelsItemsAndMessages) {
    standin::DialogManager dialogs;
    hostapi::DialogItem edit;
    edit.id = 2;
    edit.kind = hostapi::dgitem::EditText;
    edit.maxLength = 3;
    dialogs.defineDialog(100, {edit});
    Recorder recorder;
    std::int16_t id = 0;
    ASSERT_EQ(dialogs.openPanel(100, &recorder, id), 0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(dialogs.getItemCount(id), 1);
    ASSERT_EQ(dialogs.setItemText(id, 2, "abcdef"), 0);
    hostapi::DialogItem read;
    ASSERT_EQ(dialogs.getItem(id, 2, read), 0);
    EXPECT_EQ(read.text, "abc");
    EXPECT_NE(dialogs.getItem(id, 9, read), 0);

    EXPECT_EQ(dialogs.click(id, 2), 7);
    EXPECT_TRUE(dialogs.typeCharacter(id, 2, u'x'));
    EXPECT_FALSE(dialogs.typeCharacter(id, 2, u'\u00E9'));
    EXPECT_EQ(recorder.characters, (std::vector<std::uint16_t>{'x', 0xE9}));
    EXPECT_EQ(recorder.codes, (std::vector<std::int32_t>{4, 10, 10}));

    ASSERT_EQ(dialogs.closePanel(id), 0);
    EXPECT_EQ(dialogs.click(id, 2), 0);
    EXPECT_EQ(dialogs.messages().back().answer, 0);
    std::int16_t second = 0;
    dialogs.openPanel(100, nullptr, second);
    EXPECT_EQ(second, 2); // ids are not reused
}
