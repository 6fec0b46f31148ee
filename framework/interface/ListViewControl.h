#pragma once
// ListViewControl: the wrapper over one host single-selection list view of a panel: rows of a text, an
// image, a text colour and a 64-bit user value, of which at most one is selected. Rows are 0-based here
// and 1-based in the host; the row count is DialogControl's item count (at most 32767). The selection
// change and the double click on a row become an item event and an action event for the panel; Node and
// the iterators walk all rows or the selected one, as ListControl's do.
#include <cstdint>
#include <memory>

#include "interface/Controls.h"
#include "interface/ViewIterator.h"
#include "presets/Colour.h"

namespace kestrova {

class ListViewControl : public DialogControl {
public:
    static constexpr std::uint32_t Kind = fourCC("LSTV");
    static constexpr std::int16_t MaxRows = 32767;

    // The row proxy: a control and a row (-1 none); stepping it off every row throws std::out_of_range.
    class Node : public EntryNode<Node, ListViewControl> {
    public:
        Node(const ListViewControl* control = nullptr, std::int16_t row = -1) : EntryNode(control, row) {}
        Node(const Node&) = default;
        Node& operator=(const Node&) = default;
        virtual ~Node() = default;

        String getText() const;
        Colour getItemColour() const;
        std::uint64_t getUserData() const;
        bool isSelected() const;
        void redraw() const;
        void setText(const String& text) const;
        void setItemColour(const Colour& colour) const;
        void setImage(const Image& image) const;
        void select(bool on) const;
        void setUserData(std::uint64_t value) const;
        std::int16_t getRow() const { return entry; }

        static std::int16_t firstSelectedFrom(const ListViewControl& control, int from) {
            return std::int16_t(control.getSelected(std::int16_t(from)));
        }
        static bool entrySelected(const ListViewControl& control, int row) {
            return control.isSelected(std::int16_t(row));
        }
    };
    using iterator = ViewIterator<Node>;
    using const_iterator = ViewIterator<const Node>;

    // Selection change: an ItemEvent (sub-kind 6); a double click on a row: an ActionEvent (sub-kind 5).
    // Every other notice of the list view keeps the host's default.
    class Observer : public ControlObserver {
    public:
        void attach(InterfacePanel& panel, DialogControl* control) override;
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };

    ListViewControl(const ControlLink& link, std::int16_t mode = 0);
    // A copy shares the source's host list view, whose rows exist already: no host calls.
    ListViewControl(const ListViewControl& other) = default;
    ~ListViewControl() override;

    DialogControl* clone() const override { return new ListViewControl(*this); }
    // The first selected row at or after the start row; 0xFFFF (-1 as a row) when there is none.
    std::uint16_t getSelected(std::int16_t start = 0) const override;
    bool isSelected(std::int16_t row) const override;
    // The row's text as a StringSetting (owned by the caller); null for an invalid row.
    Setting* getValue(std::int16_t row = 0, std::int16_t column = 0) const override;
    String getText(std::int16_t row = 0, std::int16_t column = 0) const override;
    // Sets the row count (the column count stays); deletes the surplus or appends the difference.
    bool resize(std::int16_t rows, std::int16_t newColumns) override;
    void setValue(const Setting& value, std::int16_t row = 0, std::int16_t column = 0) override;
    void setText(const String& text, std::int16_t row = 0, std::int16_t column = 0) override;
    // An empty image leaves the row's image.
    void setImage(const Image& image, std::int16_t row = 0, std::int16_t column = 0) override;
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override { return new Observer; }
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { item.reset(); }

    virtual const_iterator begin(int mode = 0) const;
    virtual iterator begin(int mode = 0);
    virtual const_iterator end() const;
    virtual iterator end();
    // Opaque black for an invalid row.
    virtual Colour getItemColour(std::int16_t row) const;
    // 0 for an invalid row.
    virtual std::uint64_t getUserData(std::int16_t row) const;
    virtual void selectRow(bool on, std::int16_t row);
    virtual void deselectAll();
    virtual void setItemColour(const Colour& colour, std::int16_t row);
    virtual void setUserData(std::uint64_t value, std::int16_t row);
    virtual bool appendRows(std::int32_t n) { return insertRows(-1, n); }
    // First row -1: the last row; a negative first row shortens the count. Deleting every row is one
    // host call.
    virtual bool deleteRows(std::int32_t first, std::int32_t n);
    // Position -1: the end; past the end the gap is filled with rows; a negative position shortens the
    // count. Refused (false) when the rows would pass MaxRows. Positions and counts are taken wide, so
    // that one past the row limit is refused rather than wrapped.
    virtual bool insertRows(std::int32_t position, std::int32_t n);

    void enableDraw(bool on);
    std::int16_t getMode() const { return mode; }
    bool hasHostItem() const { return item != nullptr; }

private:
    bool validRow(std::int16_t row) const { return isValidCell(row, 0); }

    std::shared_ptr<HostItem> item;
    std::int16_t mode;
};

} // namespace kestrova
