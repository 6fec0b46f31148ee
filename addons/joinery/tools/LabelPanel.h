#pragma once
// The Schedule Manager's Labels page: how each schedule item is labelled (shaded elevations, the element
// ID, master ID and type code, collated totals, the additional notes with their categories and the
// renovation status) and the two text styles, "idStyle" for the element ID and "noteStyle" for the
// notes. Every control writes one member of the selected schedules, storing a value only when it
// differs (and touching the schedule then); a style control changes one property of a copy of the style.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/ScheduleDatabase.h"

#include "interface/CheckboxControl.h"
#include "interface/CustomControl.h"
#include "interface/EditAttribute.h"
#include "interface/PopupMenu.h"
#include "interface/RealText.h"
#include "interface/TabControl.h"
#include "presets/UserDataListView.h"

namespace joinery {

class ScheduleDialog;

class LabelPanel : public kestrova::TabPanel {
public:
    static constexpr std::int16_t ResourceId = 32514;
    static constexpr std::int16_t ShadedItem = 2, ElementIDItem = 4, MasterIDItem = 5, TypeCodeItem = 6,
                                  CollatedTotalItem = 20, NotesItem = 22, CategoriesItem = 24, PhaseItem = 26;
    // The style controls of one column: the element ID's (left) or the notes' (right).
    struct StyleItems {
        std::int16_t font, size, penNumber, penMenu, bold, italic, underline;
    };
    static constexpr StyleItems IDStyleItems{7, 9, 12, 13, 15, 17, 19};
    static constexpr StyleItems NoteStyleItems{27, 29, 32, 33, 35, 37, 39};

    LabelPanel();
    ~LabelPanel() override;

    void onOpen() override;
    void showSchedule(const ScheduleDatabase::Pair& current);

private:
    using View = kestrova::UserDataListView<ScheduleDatabase>;
    using Entry = ScheduleDatabase::Pair;
    using Edit = kestrova::EditAttribute<ScheduleDatabase, ScheduleDialog, View>;

    // A checkbox bound to one member; with reshow, the page shows the schedule again afterwards, so that
    // the enable rules follow the new value.
    class EditSwitch : public Edit {
    public:
        EditSwitch(std::int16_t item, bool Schedule::*member, bool reshow)
            : Edit(false, true), item(item), member(member), reshow(reshow) {}
        bool apply(ScheduleDialog& dialog, const Entry& entry, const Position& position) override;
        std::int16_t item;
        bool Schedule::*member;
        bool reshow;
    };
    struct Column;
    // One control of a column's style: changes one property of a copy of the column's style.
    class EditStyle : public Edit {
    public:
        using Change = void (*)(Column&, kestrova::TextStyle&);
        EditStyle(Column LabelPanel::*column, Change change) : Edit(false, true), column(column), change(change) {}
        bool apply(ScheduleDialog& dialog, const Entry& entry, const Position& position) override;
        Column LabelPanel::*column;
        Change change;
    };
    // The controls of one column.
    struct Column {
        StyleItems items;
        kestrova::TextStyle Schedule::*style;
        kestrova::PopupMenu* font = nullptr;
        kestrova::RealText* size = nullptr;
        kestrova::IntText* penNumber = nullptr;
        kestrova::PenMenu* penMenu = nullptr;
        kestrova::CheckboxControl *bold = nullptr, *italic = nullptr, *underline = nullptr;
        std::vector<std::unique_ptr<EditStyle>> edits; // font, size, pen number, pen menu, bold, italic, underline
        std::vector<kestrova::DialogControl*> controls() const {
            return {font, size, penNumber, penMenu, bold, italic, underline};
        }
    };

    static LabelPanel* of(ScheduleDialog& dialog);
    kestrova::CheckboxControl* box(std::int16_t item) const;
    void makeColumn(Column& column);
    void fillFonts();
    void enableColumn(Column& column, bool on);

    std::vector<std::unique_ptr<EditSwitch>> switches_;
    std::vector<kestrova::CheckboxControl*> boxes_;
    Column id_, notes_;
};

} // namespace joinery
