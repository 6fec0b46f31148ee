// The element requests of the dispatcher: 'GEFA' (an element by Guid from any database), 'RPAS' (the
// parameter script of an element's library part), the ID texts 'GCIS' and 'GEIS', and the group,
// order and lock commands of the element tool family. They serve the element database.
#include <cstring>
#include <vector>

#include "hostapi/Guid.h"
#include "hostapi/Requests.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/Memory.h"

namespace standin {
namespace {

using hostapi::Family;
using hostapi::Result;
namespace err = hostapi::err;
namespace code = hostapi::code;

ElementDatabase& database() {
    return elementAreas().elements;
}

} // namespace

void installElementRequests(Host& host) {
    Dispatcher& d = host.dispatcher();

    // p1 ElementRecord* (in: the header's Guid; out: the record), whatever the current database.
    d.add(Family::Database, code::ElementByGuid, [](Request& r) -> Result {
        auto* record = static_cast<hostapi::ElementRecord*>(r.p1);
        if (!record)
            return err::BadParameter;
        r.args = hostapi::guidToText(record->header.guid);
        return database().getElement(*record);
    });
    // p1 ElementHeader* (the element): the stand-in's library parts have no scripts, so running one
    // changes nothing; an unknown element is refused.
    d.add(Family::Goodies, code::ParameterScript, [](Request& r) -> Result {
        auto* header = static_cast<const hostapi::ElementHeader*>(r.p1);
        if (!header)
            return err::BadParameter;
        r.args = hostapi::guidToText(header->guid);
        return database().contains(header->guid) ? err::NoError : err::General;
    });
    // p1 const Guid*, p2 std::string* (out, UTF-8): the ID text, and the compound one (the ID text
    // after the reference id of a view's database and a colon; on the floor plan the ID text itself).
    for (std::uint32_t c : {code::ElementIdText, code::ChangeElementIdText})
        d.add(Family::Database, c, [c](Request& r) -> Result {
            auto* guid = static_cast<const hostapi::Guid*>(r.p1);
            auto* text = static_cast<std::string*>(r.p2);
            if (!guid || !text)
                return err::BadParameter;
            r.args = hostapi::guidToText(*guid);
            return database().idText(*guid, c == code::ChangeElementIdText, *text);
        });
    namespace tool = hostapi::code;
    for (std::uint32_t c : {tool::Group, tool::Ungroup, tool::BringForward, tool::BringToFront, tool::SendBackward,
                            tool::SendToBack, tool::Lock, tool::Unlock})
        d.add(Family::ElementTool, c, [c, &host](Request& r) -> Result {
            auto** handle = static_cast<char**>(r.p1);
            auto* count = static_cast<const std::int32_t*>(r.p2);
            if (!handle || !count || *count <= 0)
                return err::BadParameter;
            const std::int64_t size = host.memory().getHandleSize(handle);
            if (size < std::int64_t(*count) * std::int64_t(sizeof(hostapi::ElementHeader)))
                return err::BadParameter;
            r.args = std::to_string(*count) + " elements";
            std::vector<hostapi::ElementHeader> headers(static_cast<std::size_t>(*count));
            std::memcpy(headers.data(), *handle, headers.size() * sizeof(hostapi::ElementHeader));
            const Result result = database().elementTool(headers, c);
            if (result == err::NoError)
                std::memcpy(*handle, headers.data(), headers.size() * sizeof(hostapi::ElementHeader));
            return result;
        });
}

} // namespace standin
