#pragma once
// The notes records of NotesFixture with the stand-in's dialogs: a test dialog defined in code that runs
// a body while it is open, and the rows of a list item as the host keeps them.
#include "NotesFixture.h"

#include "interface/Dialog.h"
#include "standin/DialogManager.h"
#include "standin/ElementDatabaseAreas.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace joinerytest {

// A modal dialog of the tests that makes its controls and runs a body while it is open.
class TestDialog : public Dialog {
public:
    explicit TestDialog(std::int16_t resourceId) : Dialog(resourceId, true) {}
    void onOpen() override {
        if (makeControls)
            makeControls(*this);
    }
    void onOpened() override {
        if (whileOpen)
            whileOpen(*this);
    }
    std::function<void(TestDialog&)> makeControls, whileOpen;
};

// One row of a list item: its text column, icon, style and background.
struct ShownRow {
    std::string text;
    std::int16_t icon = 0;
    std::int16_t style = 0;
    bool grey = false;   // the category header's 57599 grey
    bool orange = false; // 65535, 42495, 255
    bool selected = false;
};

class NotesDialogTest : public NotesTest {
protected:
    static standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }
    // A dialog snapshot's file, kept in snapshots/ beside the test program (the build tree) to be looked at.
    static std::string snapshotFile(const std::string& name) {
        const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "snapshots";
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }

    // The rows of the list item, text from textColumn and icon from iconColumn.
    static std::vector<ShownRow> rows(std::int16_t panel, std::int16_t item, std::size_t textColumn = 1,
                                      std::size_t iconColumn = 0) {
        std::vector<ShownRow> out;
        const auto* list = dialogs().listBox(panel, item);
        if (!list)
            return out;
        for (const auto& r : list->rows) {
            ShownRow s;
            s.text = textColumn < r.texts.size() ? r.texts[textColumn] : std::string();
            s.icon = iconColumn < r.icons.size() ? r.icons[iconColumn] : std::int16_t(0);
            s.style = r.style;
            const auto* b = r.backgroundColour;
            s.grey = b[0] == 57599 && b[1] == 57599 && b[2] == 57599;
            s.orange = b[0] == 65535 && b[1] == 42495 && b[2] == 255;
            s.selected = r.selected;
            out.push_back(s);
        }
        return out;
    }
    static std::vector<std::string> texts(const std::vector<ShownRow>& shown) {
        std::vector<std::string> out;
        for (const ShownRow& r : shown)
            out.push_back(r.text);
        return out;
    }
    static hostapi::DialogItem item(std::int16_t id, std::int32_t kind, hostapi::PanelRect rect,
                                    const char* text = "") {
        hostapi::DialogItem i;
        i.id = id;
        i.kind = kind;
        i.rect = rect;
        i.text = text;
        return i;
    }
};

} // namespace joinerytest
