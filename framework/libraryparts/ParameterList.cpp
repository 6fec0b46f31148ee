#include "libraryparts/ParameterList.h"

#include "Src/Environment/HostRequests.h"

namespace kestrova {

ParameterList::ParameterList(const ParameterList& other) {
    parameters.reserve(other.parameters.size());
    for (const Parameter* p : other.parameters)
        parameters.push_back(p->clone());
}

ParameterList& ParameterList::operator=(const ParameterList& other) {
    if (this != &other) {
        ParameterList copy(other);
        clear();
        parameters.swap(copy.parameters);
    }
    return *this;
}

ParameterList::~ParameterList() {
    clear();
}

void ParameterList::clear() {
    for (Parameter* p : parameters)
        delete p;
    parameters.clear();
}

void ParameterList::addParameter(Parameter* parameter) {
    if (parameter)
        parameters.push_back(parameter);
}

Parameter* ParameterList::findParameter(const String& name) const {
    const String wanted = name.toLower();
    for (Parameter* p : parameters)
        if (p->getName().toLower() == wanted)
            return p;
    return nullptr;
}

Parameter* ParameterList::getParameter(int index) const {
    return index >= 0 && index < getCount() ? parameters[std::size_t(index)] : nullptr;
}

bool ParameterList::readCommandParameters(hostapi::ParamList* list) {
    if (!list)
        return true; // no parameters
    std::int32_t count = 0;
    if (host::goodies(hostapi::code::CountParams, list, &count) != hostapi::err::NoError)
        return false;
    for (std::int32_t i = 1; i <= count; ++i) {
        hostapi::CommandParam record;
        if (host::goodies(hostapi::code::GetParam, list, &i, &record) != hostapi::err::NoError)
            return false;
        addParameter(Parameter::fromCommandRecord(record));
    }
    return true;
}

bool ParameterList::writeCommandParameters(hostapi::ParamList*& list, bool create, std::uint32_t commandId,
                                           std::int32_t commandVersion) const {
    if (create) {
        list = nullptr;
        if (host::goodies(hostapi::code::CreateParams, &list) != hostapi::err::NoError || !list)
            return false;
    }
    for (const Parameter* p : parameters) {
        hostapi::CommandParam record;
        if (!p->toCommandRecord(record))
            continue;
        if (host::goodies(hostapi::code::AppendParam, list, &record) != hostapi::err::NoError)
            return false;
    }
    if (commandId != 0) {
        const LongParameter id(String("command_id"), std::int32_t(commandId));
        const LongParameter version(String("command_version"), commandVersion);
        for (const LongParameter* p : {&id, &version}) {
            hostapi::CommandParam record;
            p->toCommandRecord(record);
            if (host::goodies(hostapi::code::AppendParam, list, &record) != hostapi::err::NoError)
                return false;
        }
    }
    return true;
}

} // namespace kestrova
