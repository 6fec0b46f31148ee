#pragma once
// The plate creator: a palette that lists every wall-plate part whose slots suit the components selected
// in the current view, each with its name and preview. A double click on a listed plate makes that plate
// from the selection, in two undo steps ("Intialise Plate", then "Create Plate"). While the palette is
// visible, every selection change rebuilds the list.
#include "data/ElectricalPlate.h"

#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"
#include "interface/ListViewControl.h"
#include "libraryparts/ComponentLink.h"
#include "presets/Transaction.h"

#include <cstdint>
#include <map>

namespace kestrova {
class Drawing;
}

namespace electrical {

class LinkComponentPalette : public kestrova::Dialog {
public:
    static constexpr std::int16_t ResourceId = 32510;
    static constexpr std::int16_t ListItem = 1, MessageItem = 2;
    static constexpr const char* PaletteGuid = "5D0F02FA-CB85-44BE-83EE-7A73B0721403";

    LinkComponentPalette();
    ~LinkComponentPalette() override;

    // The minimum size, the list and the message line, and the two handlers.
    void onOpen() override;
    // The list's host item exists now: the first refresh.
    void onOpened() override;
    // The list grows by the change; the message line moves down by dy and widens by dx.
    void resizeItems(std::int16_t dx, std::int16_t dy);

    kestrova::ListViewControl* getList() const { return list_; }
    kestrova::StaticText* getMessage() const { return message_; }
    // Row number to the part shown in that row; valid until the next refresh.
    std::map<std::int16_t, kestrova::ComponentLink>& rowMap() { return rows_; }

    // A double click in the list: the plate of the first selected row is made.
    class SelectPlate : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    // A finished resize of the palette moves and grows its items.
    class ResizeDialog : public kestrova::ResizeSubscriber {
    public:
        bool handleResize(kestrova::ResizeEvent& event) override;
    };

private:
    // The plate of the row's part from the selection; false when nothing was made.
    bool createPlate(std::uint64_t key);

    SelectPlate selectPlate_;
    ResizeDialog resizeDialog_;
    std::map<std::int16_t, kestrova::ComponentLink> rows_;
    kestrova::ListViewControl* list_ = nullptr; // the panel owns the controls
    kestrova::StaticText* message_ = nullptr;
};

// Rebuilds the palette's list from the current drawing's selection and sets its message line: 1 when the
// message was set, 0 (list empty, message unchanged) without a drawing, a library or the wall-plate part.
int refreshPlateList(LinkComponentPalette& palette);

// Writes a plate into the drawing: changes the plate the initialisation created, or creates it.
class PlateCreationTransaction : public kestrova::Transaction {
public:
    PlateCreationTransaction(ElectricalPlate& plate, kestrova::Drawing& drawing);

    std::int32_t run() override;

private:
    ElectricalPlate& plate;
    kestrova::Drawing& drawing;
};

} // namespace electrical
