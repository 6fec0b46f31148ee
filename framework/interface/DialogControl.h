#pragma once
// DialogControl: the base of the framework's controls. A control wraps one host item of a panel, or a
// run of elements (rows) that share it, named by a ControlLink; it registers with its panel, which owns
// and deletes it. It remembers, per element, the position and size it last reported or was set to and
// reports those from then on; moves and resizes reach the host as differences. A control is a
// Publisher: the panel hands it every event of its item.
#include <cstdint>
#include <memory>
#include <vector>

#include "Src/Environment/Publisher.h"
#include "Src/Environment/String.h"
#include "hostapi/Dialogs.h"
#include "interface/ControlLink.h"
#include "interface/Image.h"
#include "interface/ScreenRect.h"

namespace kestrova {

class DialogControl;
class InterfacePanel;
class RenderContext;
class Setting;
class TextStyle;

// One host item observer per control kind and panel: attached to each control of its kind, it turns
// the host item's notifications into interface events for the panel.
class ControlObserver {
public:
    virtual ~ControlObserver() = default;
    // Attaches to the control's host item (the generic observer finds the item through the panel).
    virtual void attach(InterfacePanel& panel, DialogControl* control) = 0;
    // A notification of an item this observer is attached to; the answer goes back to the host.
    virtual std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) = 0;
};

class DialogControl : public Publisher {
public:
    // Registers with the link's panel when the link names a panel and an item other than -1.
    explicit DialogControl(const ControlLink& link, std::int16_t count = 1, std::int16_t columns = 1);
    // A copy keeps the subscribers and the remembered geometry, and is not in the panel's list.
    DialogControl(const DialogControl& other);
    DialogControl& operator=(const DialogControl&) = delete;
    ~DialogControl() override = default;

    virtual DialogControl* clone() const = 0;
    virtual ControlLink getLink() const { return link; }
    virtual std::int16_t getPanelId() const;
    virtual std::int16_t getItemId(std::int16_t index = 0) const;
    virtual bool hasItem(std::int16_t itemId) const;
    virtual ScreenRect getRect(std::int16_t index = 0);
    virtual ScreenPoint getPosition(std::int16_t index = 0);
    virtual ScreenPoint getSize(std::int16_t index = 0);
    virtual std::int16_t getWidth(std::int16_t index = 0);
    virtual std::int16_t getHeight(std::int16_t index = 0);
    virtual bool isEnabled(std::int16_t index = 0) const;
    virtual bool isVisible(std::int16_t index = 0) const;
    virtual std::uint16_t getSelected(std::int16_t from = 0) const;
    virtual bool isSelected(std::int16_t index) const;
    virtual bool isValidCell(std::int16_t row, std::int16_t column) const;
    virtual Setting* getValue(std::int16_t row = 0, std::int16_t column = 0) const = 0; // owned by the caller
    virtual String getText(std::int16_t row = 0, std::int16_t column = 0) const;
    virtual Image getImage(std::int16_t row = 0, std::int16_t column = 0) const;
    virtual void redraw(std::int16_t index = 0);
    // The context a control draws itself through (a RenderControl's); null for the others.
    virtual std::shared_ptr<RenderContext> getRenderContext() const { return nullptr; }
    virtual void* getData() const { return nullptr; }
    virtual void setPanel(const ControlLink& other, std::int16_t index = 0);
    virtual void bindItem(std::int16_t itemId, std::int16_t index = 0);
    virtual void setRect(const ScreenRect& rect, std::int16_t index = 0);
    virtual void setPosition(const ScreenPoint& point, std::int16_t index = 0);
    virtual void setSize(const ScreenPoint& size, std::int16_t index = 0);
    virtual void setWidth(std::int16_t width, std::int16_t index = 0);
    virtual void setHeight(std::int16_t height, std::int16_t index = 0);
    virtual void show(bool visible, std::int16_t index = 0);
    virtual void enable(bool enabled, std::int16_t index = 0);
    virtual void setTag(std::int16_t value) { tag = value; }
    virtual void setFocus(std::int16_t index = 0);
    virtual void moveBy(const ScreenPoint& delta, std::int16_t index = 0);
    virtual void grow(const ScreenPoint& growth, std::int16_t index = 0);
    virtual void moveAndGrow(const ScreenPoint& growth, const ScreenPoint& delta, std::int16_t index = 0);
    virtual void setFont(std::int16_t fontCode, std::int16_t index = 0);
    virtual bool resize(std::int16_t rows, std::int16_t newColumns);
    virtual void setValue(const Setting& value, std::int16_t row = 0, std::int16_t column = 0) = 0;
    virtual void setText(const String& text, std::int16_t row = 0, std::int16_t column = 0);
    virtual void setImage(const Image& image, std::int16_t row = 0, std::int16_t column = 0);
    // The host font code of the style's size: 8 for 1 to 9 points, 4 for 10 and 11, 0 otherwise.
    virtual void setTextStyle(const TextStyle& style);
    virtual std::uint32_t getKind() const = 0;
    virtual ControlObserver* createObserver() { return nullptr; }
    // Builds the control's host item object (the item exists in the host: this is the framework's
    // side of it) and gives it back.
    virtual void createItem(InterfacePanel&) {}
    virtual void releaseItem() {}
    virtual bool hasStoredPosition(std::int16_t index) const;
    virtual bool hasStoredSize(std::int16_t index) const;
    virtual void storePosition(const ScreenPoint& point, std::int16_t index);
    virtual void storeSize(const ScreenPoint& size, std::int16_t index);

    ScreenPoint getStoredPosition(std::int16_t index) const;
    ScreenPoint getStoredSize(std::int16_t index) const;
    InterfacePanel* getPanel() const { return link.panel; }
    std::int16_t getTag() const { return tag; }
    std::int16_t getCount() const { return count; }
    std::int16_t getColumns() const { return columns; }

    // The host font code of a size in points.
    static std::int16_t fontCodeOf(int points);

protected:
    ControlLink link;
    std::int16_t count;
    std::int16_t columns;
    std::int16_t tag = 0;

private:
    // What an element last reported or was set to. Elements below the count (at least one) may store; the
    // list holds entries only up to the last element that stored, so adding rows costs nothing here.
    struct StoredGeometry {
        ScreenPoint position;
        ScreenPoint size;
        bool hasPosition = false;
        bool hasSize = false;
    };
    const StoredGeometry* storedAt(std::int16_t index) const;
    StoredGeometry* storeAt(std::int16_t index);

    std::vector<StoredGeometry> stored;
};

// The host's dialog manager, or null before the service table arrives.
hostapi::DialogServices* dialogServices();

} // namespace kestrova
