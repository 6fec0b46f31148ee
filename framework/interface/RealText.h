#pragma once
// Four thin controls over single host items: RealText, an edit field for a real number whose host
// item keeps, limits and shows the number (host number format 3); IntText, the same for a 32-bit whole
// number, shown as decimal text; GroupBox, the titled frame, which
// has no observer and publishes nothing; and Icon, an image in a host icon item that reports clicks
// (ActionEvent sub-kind 0) and double clicks (sub-kind 5).
#include <cstdint>
#include <memory>

#include "hostapi/Dialogs.h"
#include "interface/Controls.h"

namespace kestrova {

class RealText : public SingleText {
public:
    static constexpr std::uint32_t Kind = fourCC("RLTX");

    explicit RealText(const ControlLink& link) : SingleText(link) {}
    RealText(const RealText&) = default;
    ~RealText() override { releaseItem(); }

    DialogControl* clone() const override { return new RealText(*this); }
    Setting* getValue(std::int16_t row = 0, std::int16_t column = 0) const override; // a new RealSetting
    // Any setting, read as a real.
    void setValue(const Setting& value, std::int16_t row = 0, std::int16_t column = 0) override;
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override;
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { item.reset(); }
    String getItemText() const override;           // the host's text of the number
    void setItemText(const String& text) override; // the text's real reading
    virtual double getReal() const;
    virtual void setReal(double value);
    const std::shared_ptr<HostItem>& getHostItem() const { return item; }

    class Observer : public ItemObserverOf<RealText> {
    public:
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };

protected:
    // The kind of host edit createItem makes; kinds in the host's own units override it.
    virtual std::int32_t hostItemKind() const { return hostapi::dgitem::RealEdit; }

private:
    std::shared_ptr<HostItem> item;
};

class IntText : public SingleText {
public:
    static constexpr std::uint32_t Kind = fourCC("INTT");

    explicit IntText(const ControlLink& link) : SingleText(link) {}
    IntText(const IntText&) = default;
    ~IntText() override { releaseItem(); }

    DialogControl* clone() const override { return new IntText(*this); }
    Setting* getValue(std::int16_t row = 0, std::int16_t column = 0) const override; // a new Int32Setting
    // Any setting, read as a 32-bit integer.
    void setValue(const Setting& value, std::int16_t row = 0, std::int16_t column = 0) override;
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override;
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { item.reset(); }
    // The value as decimal text; text is read as a 32-bit integer by the setting family's rules.
    String getText(std::int16_t row = 0, std::int16_t column = 0) const override;
    void setText(const String& text, std::int16_t row = 0, std::int16_t column = 0) override;
    String getItemText() const override { return getText(); }
    void setItemText(const String& text) override { setText(text); }
    virtual std::int32_t getInteger() const;
    virtual void setInteger(std::int32_t value);
    const std::shared_ptr<HostItem>& getHostItem() const { return item; }

    class Observer : public ItemObserverOf<IntText> {
    public:
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };

private:
    std::shared_ptr<HostItem> item;
};

class GroupBox : public SingleText {
public:
    static constexpr std::uint32_t Kind = fourCC("GRPB");

    explicit GroupBox(const ControlLink& link) : SingleText(link) {}
    GroupBox(const GroupBox&) = default;
    ~GroupBox() override { releaseItem(); }

    DialogControl* clone() const override { return new GroupBox(*this); }
    std::uint32_t getKind() const override { return Kind; }
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { item.reset(); }
    const std::shared_ptr<HostItem>& getHostItem() const { return item; }

private:
    std::shared_ptr<HostItem> item;
};

class Icon : public DialogControl {
public:
    static constexpr std::uint32_t Kind = fourCC("ICON");

    explicit Icon(const ControlLink& link) : DialogControl(link, 1, 1) {}
    Icon(const Icon&) = default;
    ~Icon() override { releaseItem(); }

    DialogControl* clone() const override { return new Icon(*this); }
    Setting* getValue(std::int16_t, std::int16_t) const override { return nullptr; }
    Image getImage(std::int16_t row = 0, std::int16_t column = 0) const override;
    void setValue(const Setting&, std::int16_t, std::int16_t) override {}
    // An empty image leaves the shown one.
    void setImage(const Image& image, std::int16_t row = 0, std::int16_t column = 0) override;
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override;
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { item.reset(); }
    const std::shared_ptr<HostItem>& getHostItem() const { return item; }

    class Observer : public ItemObserverOf<Icon> {
    public:
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };

private:
    std::shared_ptr<HostItem> item;
};

} // namespace kestrova
