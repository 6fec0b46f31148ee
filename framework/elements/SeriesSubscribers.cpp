#include "elements/SeriesSubscribers.h"

#include "elements/DatabaseEvent.h"

namespace kestrova {

bool DataBeginSubscriber::handleElementEvent(DatabaseEvent& event) {
    return event.getCode() == hostapi::elemnotify::BeginSeries && onDataBegin(event);
}

bool DataEndSubscriber::handleElementEvent(DatabaseEvent& event) {
    return event.getCode() == hostapi::elemnotify::EndSeries && onDataEnd(event);
}

[[gnu::hot]] bool CopyElementSubscriber::handleElementEvent(DatabaseEvent& event) {
    return event.getCode() == hostapi::elemnotify::Copied && onElementCopy(event);
}

} // namespace kestrova
