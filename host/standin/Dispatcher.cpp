#include "standin/Dispatcher.h"

namespace standin {

void Dispatcher::add(hostapi::Family family, std::uint32_t code, RequestHandler handler) {
    table_[keyOf(family, code)] = std::move(handler);
}

bool Dispatcher::has(hostapi::Family family, std::uint32_t code) const {
    return table_.count(keyOf(family, code)) > 0;
}

hostapi::Result Dispatcher::dispatch(Request& request) const {
    auto it = table_.find(keyOf(request.family, request.code));
    if (it == table_.end())
        return hostapi::err::NoTableEntry;
    return it->second(request);
}

const char* familyName(hostapi::Family family) {
    switch (family) {
    case hostapi::Family::Environment:
        return "environment";
    case hostapi::Family::Database:
        return "database";
    case hostapi::Family::Goodies:
        return "goodies";
    case hostapi::Family::Automation:
        return "automation";
    case hostapi::Family::Interface:
        return "interface";
    case hostapi::Family::ElementTool:
        return "elementtool";
    case hostapi::Family::LibraryPart:
        return "librarypart";
    case hostapi::Family::Ifc:
        return "ifc";
    case hostapi::Family::Model3D:
        return "model3d";
    case hostapi::Family::Element:
        return "element";
    }
    return "unknown";
}

} // namespace standin
