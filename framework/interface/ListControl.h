#pragma once
// ListControl: the wrapper over one host multi-selection list box of a panel. Rows and columns are
// 0-based here and 1-based in the host; the row count is DialogControl's item count and changes only
// through resize (or the row operations built on it). Each column has a ListColumnStyle (its tab
// record); a column may carry an editor, another control of the panel that the host places on the
// selected row, and then keeps a typed Setting per cell (ProxyList, FieldProxy). Host notifications
// become interface events through ListControl::Observer; Node and the iterators walk all rows or the
// selected ones.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/ListBoxes.h"
#include "interface/Controls.h"
#include "interface/ViewIterator.h"
#include "presets/Colour.h"
#include "shipping/Vector.h"

namespace kestrova {

class Setting;
class TextStyle;

// The host list boxes and pop-ups (null before the service table arrives).
hostapi::ListBoxServices* listServices();

class ListColumnStyle {
public:
    // Left edge: the position, 0 when negative; right edge: left + width, the left edge when the width
    // is negative.
    ListColumnStyle(std::int16_t width = 40, std::int16_t left = 0);
    ListColumnStyle(const ListColumnStyle&) = default;
    ListColumnStyle& operator=(const ListColumnStyle&) = default;
    virtual ~ListColumnStyle() = default;
    virtual ListColumnStyle* clone() const { return new ListColumnStyle(*this); }
    virtual hostapi::ListTabRecord* getTabRecord() { return &record; }
    const hostapi::ListTabRecord& tabRecord() const { return record; }
    std::int16_t getWidth() const { return std::int16_t(record.right - record.left); }

    hostapi::ListTabRecord record;
};

// One column's editor link and its stored cell values (index = row; null: none stored).
class FieldProxy {
public:
    explicit FieldProxy(DialogControl* editor = nullptr, std::size_t capacity = 50);
    FieldProxy(const FieldProxy& other);
    FieldProxy& operator=(const FieldProxy& other);
    FieldProxy(FieldProxy&&) noexcept = default;
    FieldProxy& operator=(FieldProxy&&) noexcept = default;
    virtual ~FieldProxy() = default;

    virtual void deleteRows(std::int32_t index, std::int32_t count);
    virtual void insertRows(std::int32_t index, std::int32_t count);
    // The stored value of the row (the values grow to it); not owned by the caller.
    Setting* getValue(std::int16_t row);
    // Takes the value; negative rows are ignored (and the value deleted).
    void setValue(Setting* value, std::int16_t row);
    std::size_t storedRows() const { return values.size(); }

    DialogControl* editor;
    bool enabled = true;
    Vector<Setting> values;
};

class ListControl : public DialogControl {
public:
    static constexpr std::uint32_t Kind = fourCC("LSTC");

    class ColumnList : public Vector<ListColumnStyle> {
    public:
        ColumnList() = default;
        virtual ~ColumnList() = default;
    };

    class ProxyList : public std::vector<FieldProxy> {
    public:
        ProxyList(std::int16_t columns, std::int16_t rows);
        ProxyList(const ProxyList&) = default;
        virtual ~ProxyList() = default;
        virtual void deleteRows(std::int32_t index, std::int32_t count);
        virtual void insertRows(std::int32_t index, std::int32_t count);
        virtual void insertColumns(std::int32_t index, std::int32_t count);
        virtual void deleteColumns(std::int32_t index, std::int32_t count);
    };

    // The row proxy: a control and a row (-1 none). It does not follow insertions or deletions.
    class Node : public EntryNode<Node, ListControl> {
    public:
        Node(const ListControl* control = nullptr, std::int16_t row = -1) : EntryNode(control, row) {}
        Node(const Node&) = default;
        Node& operator=(const Node&) = default;
        virtual ~Node() = default;
        virtual void setImage(const Image& image, std::int16_t column) const;
        virtual void setBackgroundColour(const Colour& colour) const;

        Setting* getValue(std::int16_t column) const;
        String getText(std::int16_t column) const;
        Image getImage(std::int16_t column) const;
        Colour getItemColour() const;
        std::int32_t getItemStatus() const;
        std::uint64_t getUserData() const;
        bool isSelected() const;
        void redraw() const;
        void setValue(const Setting& value, std::int16_t column) const;
        void setText(const String& text, std::int16_t column) const;
        void setStyle(const TextStyle& style, std::int16_t column) const;
        void setItemColour(const Colour& colour) const;
        void setItemStatus(std::int32_t flags) const;
        void setUserData(std::uint64_t value) const;
        void select(bool on) const;
        std::int16_t getRow() const { return entry; }

        static std::int16_t firstSelectedFrom(const ListControl& control, int from) {
            return control.firstSelectedFrom(std::int16_t(from));
        }
        static bool entrySelected(const ListControl& control, int row) {
            return control.isSelected(std::int16_t(row), 0);
        }
    };
    using iterator = ViewIterator<Node>;
    using const_iterator = ViewIterator<const Node>;

    class Observer : public ControlObserver {
    public:
        void attach(InterfacePanel& panel, DialogControl* control) override;
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };

    // The click record of a click or double click (the event's value points to it).
    struct ClickRecord {
        std::int16_t listItem = 0;
        std::int16_t mouseX = 0;
        std::int16_t mouseY = 0;
        std::int16_t modifier = 0; // 1 command, else 2 option, else 4 shift, else 0
    };

    static constexpr std::int16_t MaxRows = 32767;

    ListControl(const ControlLink& link, std::int16_t rows, std::int16_t columns, const ListColumnStyle& style);
    // A copy shares the source's host list box, whose rows exist already: no host calls.
    ListControl(const ListControl& other);
    ~ListControl() override;

    bool publish(Event& event) override;
    DialogControl* clone() const override { return new ListControl(*this); }
    std::uint16_t getSelected(std::int16_t from = 0) const override;
    bool isSelected(std::int16_t row) const override { return isSelected(row, 0); }
    virtual bool isSelected(std::int16_t row, std::int16_t column) const;
    Setting* getValue(std::int16_t row = 0, std::int16_t column = 0) const override;
    String getText(std::int16_t row = 0, std::int16_t column = 0) const override;
    Image getImage(std::int16_t row = 0, std::int16_t column = 0) const override;
    void redraw(std::int16_t row = -1) override;
    bool resize(std::int16_t rows, std::int16_t newColumns) override;
    void setValue(const Setting& value, std::int16_t row = 0, std::int16_t column = 0) override;
    void setText(const String& text, std::int16_t row = 0, std::int16_t column = 0) override;
    void setImage(const Image& image, std::int16_t row = 0, std::int16_t column = 0) override;
    using DialogControl::setTextStyle;
    virtual void setTextStyle(const TextStyle& style, std::int16_t row, std::int16_t column);
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override { return new Observer; }
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { item.reset(); }

    virtual const_iterator begin(int kind = 0) const;
    virtual iterator begin(int kind = 0);
    virtual const_iterator end() const;
    virtual iterator end();
    virtual const_iterator last(int kind = 0) const;
    virtual iterator last(int kind = 0);
    virtual Colour getItemColour(std::int16_t row) const;
    virtual std::int32_t getItemStatus(std::int16_t row) const;
    virtual std::uint64_t getUserData(std::int16_t row) const;
    virtual std::int32_t getHScrollPosition() const;
    virtual std::int32_t getScrollPosition() const;
    virtual ScreenPoint getClickPosition() const { return clickPosition; }
    virtual std::int16_t columnAt(const ScreenPoint& point, bool controlRelative);
    virtual std::int16_t rowAt(const ScreenPoint& point, bool controlRelative);
    virtual void select(bool on, std::int16_t row);
    virtual void selectAll();
    virtual void deselectAll();
    virtual void setItemColour(const Colour& colour, std::int16_t row);
    virtual void setItemStatus(std::int32_t flags, std::int16_t row);
    virtual void setUserData(std::uint64_t value, std::int16_t row);
    virtual void setHScrollPosition(std::int32_t position);
    virtual void setScrollPosition(std::int32_t position);
    virtual void setBackgroundColour(const Colour& colour, std::int16_t row);
    virtual bool appendRows(std::int16_t count) { return insertRows(-1, count); }
    virtual bool deleteRows(std::int16_t position, std::int16_t count);
    virtual bool insertRows(std::int16_t position, std::int16_t count);
    virtual bool appendColumns(const ListColumnStyle& style, std::int16_t count) {
        return insertColumns(columns, style, count);
    }
    virtual bool insertColumns(std::int16_t position, const ListColumnStyle& style, std::int16_t count);
    virtual bool deleteColumns(std::int16_t position, std::int16_t count);
    // std::out_of_range for a column outside the list.
    virtual ListColumnStyle& getColumnStyle(std::int16_t column);
    virtual const ListColumnStyle& getColumnStyle(std::int16_t column) const;
    virtual std::int16_t getColumnGap() const { return columnGap; }
    virtual std::int16_t getItemHeight() const;
    virtual void setColumnStyle(const ListColumnStyle& style, std::int16_t column);
    virtual void setColumnGap(std::int16_t gap);
    virtual void getHeaderFlags(bool& a, bool& b, bool& c) const;
    virtual std::int16_t getHeaderHeight() const;
    virtual std::int16_t getHeaderItemCount() const;
    virtual String getHeaderItemText(std::int16_t header) const;
    virtual std::int16_t getHeaderItemSize(std::int16_t header) const;
    virtual std::int16_t getHeaderItemArrowType(std::int16_t header) const;
    virtual void setHeaderFlags(std::uint8_t a, std::uint8_t b, std::uint8_t c);
    virtual void setHeaderItemCount(std::int16_t count);
    virtual void setHeaderItemText(const String& text, std::int16_t header);
    virtual void setHeaderItemFont(const TextStyle& style, std::int16_t header);
    virtual void setHeaderItemFlags(std::uint16_t flags, std::uint8_t flag, std::int16_t header);
    virtual void setHeaderItemSize(std::int16_t size, std::int16_t header);
    virtual void setHeaderItemMinSize(std::int16_t size, std::int16_t header);
    virtual void setHeaderItemArrowType(std::int16_t arrow, std::int16_t header);
    // Links an editor: same panel, an item id below the list's, a column below the count (a null
    // control unlinks the column). False when refused.
    virtual bool setColumnControl(DialogControl* control, std::int16_t column);
    virtual String getCellText(std::int16_t row, std::int16_t column) const;
    virtual void setCellText(const String& text, std::int16_t row, std::int16_t column);
    // The same with the text's bytes (well-formed UTF-8).
    void setCellText(std::string_view text, std::int16_t row, std::int16_t column);
    virtual void applyColumns();

    // While drawing is off, row insertions and deletions leave it off (a refill turns it on once).
    void enableDraw(bool on);
    // Commits the editors into editedRow and loads them from the row (-1: none).
    void editRow(std::int16_t row);
    void enableColumnControl(bool on, std::int16_t column = -1);
    DialogControl* getColumnControl(std::int16_t column) const;
    bool isColumnControlEnabled(std::int16_t column) const;
    FieldProxy* findColumnProxy(std::int16_t column) const;
    std::int16_t getEditedRow() const { return editedRow; }
    bool hasHostItem() const { return item != nullptr; }

private:
    bool validRow(std::int16_t row) const { return isValidCell(row, 0); }
    std::int16_t firstSelectedFrom(std::int16_t row) const;
    void placeField(std::int16_t column, std::int16_t fieldItem);
    std::int16_t hostHeader(std::int16_t header) const;

    std::shared_ptr<HostItem> item;
    std::unique_ptr<ColumnList> columnStyles;
    std::unique_ptr<ProxyList> proxies;
    std::int16_t editedRow = -1;
    ScreenPoint clickPosition;
    std::int16_t columnGap = 0;
    bool drawing = true;
    std::string cellBytes; // the text of the byte form of setCellText, kept for its buffer
};

} // namespace kestrova
