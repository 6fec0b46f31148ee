/*
 * Edits the label switches and the two text styles of schedules. The constructor builds the
 * handlers from tables, onOpen creates the controls and pairs them with those handlers by index,
 * and showSchedule copies a schedule into the controls. In the other direction a handler's apply
 * finds the page through the dialog, reads its control and writes the member it is bound to. The
 * handlers keep pointers to members and not to a schedule, so one handler serves whichever entry
 * it is given.
 */
#include "tools/LabelPanel.h"

#include "tools/ScheduleDialog.h"

#include "Src/Environment/Host.h"
#include "model/AttributeDatabase.h"
#include "model/Font.h"
#include "model/Pen.h"

namespace joinery {

using namespace kestrova;

// The handlers are made once here and live as long as the page, while the controls they serve are
// made in onOpen. A new checkbox needs just a row in this table; its place there also fixes its
// place in boxes_.
LabelPanel::LabelPanel() : TabPanel(ResourceId) {
    const struct {
        std::int16_t item;
        bool Schedule::*member;
        bool reshow;
    } switches[] = {{ShadedItem, &Schedule::isShadedElevations, false},
                    {ElementIDItem, &Schedule::isListingID, true},
                    {MasterIDItem, &Schedule::isMasterID, true},
                    {TypeCodeItem, &Schedule::isTypeCode, true},
                    {CollatedTotalItem, &Schedule::isCollatedTotal, false},
                    {NotesItem, &Schedule::isAdditionalNotes, true},
                    {CategoriesItem, &Schedule::isIncludeCategory, false},
                    {PhaseItem, &Schedule::isShowPhase, false}};
    for (const auto& s : switches)
        switches_.push_back(std::make_unique<EditSwitch>(s.item, s.member, s.reshow));
    id_.items = IDStyleItems;
    id_.style = &Schedule::idStyle;
    notes_.items = NoteStyleItems;
    notes_.style = &Schedule::noteStyle;
    // The order must match Column::controls(), since makeColumn pairs the two by index. An entry
    // out of place would let, say, the size field change the font.
    const EditStyle::Change changes[] = {
        [](Column& c, TextStyle& style) { style.setFont(Font(c.font->getSelectedText())); },
        [](Column& c, TextStyle& style) { style.size = c.size->getReal(); },
        [](Column& c, TextStyle& style) { // the pen pop-up follows the number
            const std::int16_t number = std::int16_t(c.penNumber->getInteger());
            c.penMenu->selectPen(number);
            style.setPen(Pen(AttributeLink(number, Pen::TypeCode)));
        },
        [](Column& c, TextStyle& style) { // and the number the pop-up
            const std::int16_t number = c.penMenu->getSelectedPen();
            c.penNumber->setInteger(number);
            style.setPen(Pen(AttributeLink(number, Pen::TypeCode)));
        },
        [](Column& c, TextStyle& style) { style.setFaceBit1(c.bold->isSelected(0)); },
        [](Column& c, TextStyle& style) { style.setFaceBit2(c.italic->isSelected(0)); },
        [](Column& c, TextStyle& style) { style.setFaceBit4(c.underline->isSelected(0)); },
    };
    // Both columns share the same changes. Each handler gets the column as a pointer to member,
    // which apply resolves on the page it finds.
    for (Column LabelPanel::*column : {&LabelPanel::id_, &LabelPanel::notes_})
        for (EditStyle::Change change : changes)
            (this->*column).edits.push_back(std::make_unique<EditStyle>(column, change));
}

LabelPanel::~LabelPanel() = default;

void LabelPanel::onOpen() {
    setMinSize(ScreenPoint(525, 761), 0);
    // Cleared so that box i belongs to switch i again if the page is opened another time;
    // showSchedule relies on that pairing.
    boxes_.clear();
    for (const auto& edit : switches_) {
        boxes_.push_back(new CheckboxControl(ControlLink(edit->item, this)));
        boxes_.back()->subscribe(edit.get());
    }
    makeColumn(id_);
    makeColumn(notes_);
    attachObservers();
    fillFonts();
    // Starting sizes that stay visible until a schedule is shown, because showSchedule returns
    // before it writes values when the entry is empty.
    id_.size->setReal(3.0);
    notes_.size->setReal(3.0);
    showSchedule(Entry());
}

void LabelPanel::makeColumn(Column& column) {
    const StyleItems& items = column.items;
    column.font = new PopupMenu(ControlLink(items.font, this), 0);
    column.size = new RealText(ControlLink(items.size, this));
    column.penNumber = new IntText(ControlLink(items.penNumber, this));
    column.penMenu = new PenMenu(ControlLink(items.penMenu, this));
    column.bold = new CheckboxControl(ControlLink(items.bold, this));
    column.italic = new CheckboxControl(ControlLink(items.italic, this));
    column.underline = new CheckboxControl(ControlLink(items.underline, this));
    // Taken only now, since controls() copies the pointers and would return nulls before the seven
    // controls exist.
    const std::vector<DialogControl*> controls = column.controls();
    for (std::size_t i = 0; i < column.edits.size(); ++i)
        controls[i]->subscribe(column.edits[i].get());
}

// Both font pop-ups list the project's fonts in the attribute set's order and select "Arial"; without
// an attribute set they keep the resource's items.
void LabelPanel::fillFonts() {
    Specification* specification = Host::instance().getSpecification();
    if (!specification)
        return;
    for (Column* column : {&id_, &notes_})
        column->font->deleteItems(0, column->font->getCount());
    const Specification::Filter fonts(Font::TypeCode, true, false);
    Specification::iterator it;
    specification->makeIterator(it, false, &fonts);
    for (; it != Specification::iterator(); it.advance())
        if (const auto* font = dynamic_cast<const Font*>(it.get()))
            for (Column* column : {&id_, &notes_})
                column->font->appendItem(font->getName());
    // A negative result means the project has no such font; the pop-up's selection is then left
    // alone.
    for (Column* column : {&id_, &notes_})
        if (const std::int16_t arial = column->font->findText(String("Arial")); arial >= 0)
            column->font->select(true, arial);
}

// Fills the page from the entry's schedule. An empty entry disables the controls and leaves their
// last values standing.
void LabelPanel::showSchedule(const Entry& current) {
    const Schedule* s = current.second.get();
    for (CheckboxControl* b : boxes_)
        b->enable(s != nullptr);
    // These calls must follow the loop above, which has just enabled every box. With isListingID
    // off and isMasterID on, for example, the master ID box is shown checked but disabled.
    box(MasterIDItem)->enable(s && s->isListingID);
    box(CategoriesItem)->enable(s && s->isAdditionalNotes);
    // The ID style also serves the type code, so either switch keeps its column enabled.
    enableColumn(id_, s && (s->isListingID || s->isTypeCode));
    enableColumn(notes_, s && s->isAdditionalNotes);
    if (!s)
        return;
    for (std::size_t i = 0; i < switches_.size(); ++i)
        boxes_[i]->setChecked(s->*switches_[i]->member);
    for (Column* column : {&id_, &notes_}) {
        const TextStyle& style = s->*column->style;
        // If the schedule's font is not in the pop-up, the entry shown before stays selected; the
        // schedule itself is not changed.
        if (const std::int16_t shown = column->font->findText(style.font.getName()); shown >= 0)
            column->font->select(true, shown);
        column->size->setReal(style.size);
        column->penNumber->setInteger(style.pen.getIndex().index);
        column->penMenu->selectPen(style.pen.getIndex().index);
        // The face is a set of bits: 1 is bold, 2 italic and 4 underline. A face of 5 checks bold
        // and underline and leaves italic clear.
        column->bold->setChecked((style.face & 0x1) != 0);
        column->italic->setChecked((style.face & 0x2) != 0);
        column->underline->setChecked((style.face & 0x4) != 0);
    }
}

void LabelPanel::enableColumn(Column& column, bool on) {
    column.font->enable(on); // the whole pop-up, not one of its items
    // The font is skipped because the call above has already handled it through its own type.
    for (DialogControl* control : column.controls())
        if (control != column.font)
            control->enable(on);
}

// Null for an item without a checkbox and before onOpen. showSchedule uses the result for
// MasterIDItem and CategoriesItem without a test, so both must stay in the constructor's table.
CheckboxControl* LabelPanel::box(std::int16_t item) const {
    for (CheckboxControl* b : boxes_)
        if (b->getItemId(0) == item)
            return b;
    return nullptr;
}

// The number is this page's place in the dialog, so it must follow any change in the order of
// pages. Null if another kind of page is there, and the handlers then return false.
LabelPanel* LabelPanel::of(ScheduleDialog& dialog) {
    return dynamic_cast<LabelPanel*>(dialog.getPage(3));
}

// ---- handlers

bool LabelPanel::EditSwitch::apply(ScheduleDialog& dialog, const Entry& entry, const Position&) {
    LabelPanel* page = of(dialog);
    CheckboxControl* b = page ? page->box(item) : nullptr;
    if (!b)
        return false;
    const bool value = b->isSelected(0);
    // Compared first, so that setting a box to the value a schedule already has does not touch it.
    if ((*entry.second).*member != value) {
        entry.second->touch();
        (*entry.second).*member = value;
    }
    // Needed even if the value was equal, since the boxes and columns that depend on this switch
    // must match the entry.
    if (reshow)
        page->showSchedule(entry);
    return true;
}

bool LabelPanel::EditStyle::apply(ScheduleDialog& dialog, const Entry& entry, const Position&) {
    LabelPanel* page = of(dialog);
    if (!page)
        return false;
    Column& c = page->*column;
    TextStyle& style = (*entry.second).*c.style;
    // The change works on a copy so that the whole style can be compared before the schedule is
    // touched. Pen changes also bring the other pen control into line, and that happens even when
    // the style turns out equal.
    TextStyle copy = style;
    change(c, copy);
    if (!copy.isEqual(style)) {
        entry.second->touch();
        style = copy;
    }
    return true;
}

} // namespace joinery
