#pragma once
// The element-notification subscriber kinds of a series and of copies: DataBeginSubscriber (the
// series begins, code -1), DataEndSubscriber (it ends, -2) and CopyElementSubscriber (an element was
// copied, 2). Each passes its own code to its handler; every other notification answers false.
#include "elements/DatabaseSubscriber.h"

namespace kestrova {

class DataBeginSubscriber : public DatabaseSubscriber {
public:
    using DatabaseSubscriber::DatabaseSubscriber;
    ~DataBeginSubscriber() override = default;

    virtual bool onDataBegin(DatabaseEvent& event) = 0;
    bool handleElementEvent(DatabaseEvent& event) final;

protected:
    bool hearsCode(std::int32_t code) const final { return code == hostapi::elemnotify::BeginSeries; }
};

class DataEndSubscriber : public DatabaseSubscriber {
public:
    using DatabaseSubscriber::DatabaseSubscriber;
    ~DataEndSubscriber() override = default;

    virtual bool onDataEnd(DatabaseEvent& event) = 0;
    bool handleElementEvent(DatabaseEvent& event) final;

protected:
    bool hearsCode(std::int32_t code) const final { return code == hostapi::elemnotify::EndSeries; }
};

class CopyElementSubscriber : public DatabaseSubscriber {
public:
    using DatabaseSubscriber::DatabaseSubscriber;
    ~CopyElementSubscriber() override = default;

    virtual bool onElementCopy(DatabaseEvent& event) = 0;
    bool handleElementEvent(DatabaseEvent& event) final;

protected:
    bool hearsCode(std::int32_t code) const final { return code == hostapi::elemnotify::Copied; }
};

} // namespace kestrova
