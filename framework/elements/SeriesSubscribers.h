#pragma once
// The element-notification subscriber kinds of a series and of copies: DataBeginSubscriber (the
// series begins, code -1), DataEndSubscriber (it ends, -2) and CopyElementSubscriber (an element was
// copied, 2). Each passes its own code to its handler; every other notification answers false.
#include "elements/DatabaseSubscriber.h"

namespace kestrova {

class DataBeginSubscriber : public DatabaseSubscriber {
public:
    DataBeginSubscriber(const ElementLink& filter, bool watchNew)
        : DatabaseSubscriber(filter, watchNew, hostapi::elemnotify::BeginSeries) {}
    ~DataBeginSubscriber() override = default;

    virtual bool onDataBegin(DatabaseEvent& event) = 0;
    bool handleElementEvent(DatabaseEvent& event) final;
};

class DataEndSubscriber : public DatabaseSubscriber {
public:
    DataEndSubscriber(const ElementLink& filter, bool watchNew)
        : DatabaseSubscriber(filter, watchNew, hostapi::elemnotify::EndSeries) {}
    ~DataEndSubscriber() override = default;

    virtual bool onDataEnd(DatabaseEvent& event) = 0;
    bool handleElementEvent(DatabaseEvent& event) final;
};

class CopyElementSubscriber : public DatabaseSubscriber {
public:
    CopyElementSubscriber(const ElementLink& filter, bool watchNew)
        : DatabaseSubscriber(filter, watchNew, hostapi::elemnotify::Copied) {}
    ~CopyElementSubscriber() override = default;

    virtual bool onElementCopy(DatabaseEvent& event) = 0;
    bool handleElementEvent(DatabaseEvent& event) final;
};

} // namespace kestrova
