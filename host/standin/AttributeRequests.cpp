// The goodies requests of the attribute area: 'GTLL' measures a line of text.
#include "hostapi/Requests.h"
#include "hostapi/TextLine.h"
#include "standin/AttributeTable.h"
#include "standin/Dispatcher.h"

namespace standin {

double measureTextLine(const hostapi::TextLineRecord& line) {
    if (!line.text)
        return 0.0;
    // Ten units of size with four UTF-16 units of bold text give 0.6 * 10 * 1.1 * 4 = 26.4;
    // without the bold bit, 24.
    const double perCharacter = 0.6 * line.size * ((line.face & 0x1) ? 1.1 : 1.0);
    return perCharacter * double(line.text->units.size());
}

void installAttributeRequests(Dispatcher& dispatcher) {
    dispatcher.add(hostapi::Family::Goodies, hostapi::code::TextLineLength, [](Request& r) -> hostapi::Result {
        auto* line = static_cast<const hostapi::TextLineRecord*>(r.p1);
        auto* out = static_cast<double*>(r.p2);
        // A missing text is refused here, although measureTextLine would answer 0 for it. Size
        // zero passes and measures 0.
        if (!line || !out || !line->text || line->size < 0.0)
            return hostapi::err::BadParameter;
        *out = measureTextLine(*line);
        return hostapi::err::NoError;
    });
}

} // namespace standin
