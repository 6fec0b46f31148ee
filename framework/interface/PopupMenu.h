#pragma once
// PopupMenu: the wrapper over one pop-up item of a panel, in the dialog manager's form (control kind
// -1) or the user-control library's (any other kind, passed to the library as its control kind; the
// button then shows the chosen item's text and icon by kind: 0 both, 1 the icon, 2 the text). Items
// are 0-based here, 1-based in the host. A change of the selection is published as an ItemEvent.
// UserDataStatusMenu is the status chooser of user-database dialogs: "All", "Current", "Deleted".
#include <cstdint>
#include <memory>

#include "interface/Controls.h"
#include "interface/ViewIterator.h"

namespace kestrova {

class PopupMenu : public DialogControl {
public:
    static constexpr std::uint32_t HostKind = fourCC("POPM");
    static constexpr std::uint32_t UCKind = fourCC("UCPM");

    // The item proxy: a menu and an item index (-1 none).
    class Node : public EntryNode<Node, PopupMenu> {
    public:
        Node(const PopupMenu* menu = nullptr, std::int16_t index = -1) : EntryNode(menu, index) {}
        Node(const Node&) = default;
        Node& operator=(const Node&) = default;
        virtual ~Node() = default;
        virtual void setImage(const Image& image) const;

        Setting* getValue() const;
        String getText() const;
        Image getImage() const;
        Colour getItemColour() const;
        std::uint64_t getUserData() const;
        bool isSelected() const;
        void redraw() const;
        void setValue(const Setting& value) const;
        void setText(const String& text) const;
        void setItemColour(const Colour& colour) const;
        void setTextStyle(const TextStyle& style) const;
        void select(bool on) const;
        void setUserData(std::uint64_t value) const;
        std::int16_t getIndex() const { return entry; }

        static std::int16_t firstSelectedFrom(const PopupMenu& menu, int from) {
            return menu.selectedIndex(std::int16_t(from));
        }
        static bool entrySelected(const PopupMenu& menu, int index) { return menu.isSelected(std::int16_t(index)); }
    };
    using iterator = ViewIterator<Node>;
    using const_iterator = ViewIterator<const Node>;

    class DGObserver : public ControlObserver {
    public:
        void attach(InterfacePanel& panel, DialogControl* control) override;
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };
    class UCObserver : public DGObserver {
    public:
        void attach(InterfacePanel& panel, DialogControl* control) override;
    };

    // Starts with the items the host item has; a positive requested count adds or deletes items to it.
    PopupMenu(const ControlLink& link, std::int16_t requestedCount, std::int32_t controlKind = -1);
    PopupMenu(const PopupMenu& other) = default;
    ~PopupMenu() override { releaseItem(); }

    bool publish(Event& event) override;
    DialogControl* clone() const override { return new PopupMenu(*this); }
    std::uint16_t getSelected(std::int16_t from = 0) const override;
    bool isSelected(std::int16_t index) const override;
    Setting* getValue(std::int16_t row = 0, std::int16_t column = 0) const override; // a MenuSetting
    String getText(std::int16_t index = 0, std::int16_t column = 0) const override;
    Image getImage(std::int16_t index = 0, std::int16_t column = 0) const override;
    void enable(bool on, std::int16_t index = -1) override;
    bool resize(std::int16_t items, std::int16_t newColumns = 1) override;
    void setValue(const Setting& value, std::int16_t row = 0, std::int16_t column = 0) override;
    void setText(const String& text, std::int16_t index = 0, std::int16_t column = 0) override;
    void setImage(const Image& image, std::int16_t index = 0, std::int16_t column = 0) override;
    using DialogControl::setTextStyle;
    virtual void setTextStyle(const TextStyle& style, std::int16_t index);
    std::uint32_t getKind() const override { return isHostPopUp() ? HostKind : UCKind; }
    ControlObserver* createObserver() override;
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override {
        hostPopUp.reset();
        ucPopUp.reset();
    }

    virtual const_iterator begin(int kind = 0) const;
    virtual iterator begin(int kind = 0);
    virtual const_iterator end() const;
    virtual iterator end();
    virtual const_iterator last(int kind = 0) const;
    virtual iterator last(int kind = 0);
    virtual std::int32_t getControlKind() const { return controlKind; }
    virtual bool isHostPopUp() const { return controlKind == -1; }
    virtual String getSelectedText() const;
    virtual Colour getItemColour(std::int16_t) const { return Colour(); }
    virtual std::uint64_t getUserData(std::int16_t index) const;
    // Selects the item with the text, else the fallback (clamped to the last item); the text of the
    // item it selects.
    virtual String selectText(const String& text, std::int16_t fallback);
    virtual void select(bool on, std::int16_t index);
    virtual void setItemColour(const Colour&, std::int16_t) {}
    virtual void setUserData(std::uint64_t value, std::int16_t index);
    virtual bool appendItem(const String& text, std::int16_t iconId = 0, std::uint64_t userData = 0);
    virtual bool appendItems(std::int16_t n) { return insertItems(-1, n); }
    virtual bool deleteItems(std::int16_t index, std::int16_t n);
    virtual bool insertItems(std::int16_t index, std::int16_t n);

    bool insertSeparator(std::int16_t index);
    // The last index whose text equals the text; -1 none.
    std::int16_t findText(const String& text) const;
    std::int16_t selectedIndex(std::int16_t from = 0) const;

private:
    bool validIndex(std::int16_t index) const { return index >= 0 && index < count; }
    std::int16_t hostSelected() const;

    std::shared_ptr<HostItem> hostPopUp;
    std::shared_ptr<HostItem> ucPopUp;
    std::int32_t controlKind;
    std::int16_t selectionCache = -1;
};

class UserDataStatusMenu : public PopupMenu {
public:
    explicit UserDataStatusMenu(const ControlLink& link) : PopupMenu(link, 3, -1) {}
    UserDataStatusMenu(const UserDataStatusMenu&) = default;
    ~UserDataStatusMenu() override = default;
    DialogControl* clone() const override { return new UserDataStatusMenu(*this); }

    void fillItems(std::int16_t status);
    void setStatus(std::int16_t status) { select(true, status); }
    // 0 All, 1 Current, 2 Deleted; no selection reads as All.
    std::int16_t getStatus() const;
};

} // namespace kestrova
