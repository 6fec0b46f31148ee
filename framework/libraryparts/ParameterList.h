#pragma once
// ParameterList: library-part parameters in order, found by name; it owns them. Also the form of a
// command's parameters between add-ons (read from and written to a host parameter list).
#include <cstdint>
#include <vector>

#include "Src/Environment/String.h"
#include "hostapi/Requests.h"
#include "libraryparts/Parameter.h"

namespace kestrova {

class ParameterList {
public:
    ParameterList() = default;
    ParameterList(const ParameterList& other);
    ParameterList& operator=(const ParameterList& other);
    virtual ~ParameterList();

    void addParameter(Parameter* parameter);            // takes ownership
    Parameter* findParameter(const String& name) const; // the first with that name (any case), or null
    int getCount() const { return int(parameters.size()); }
    Parameter* getParameter(int index) const;
    void clear();

    // Appends the parameters of a host command list (texts, integers, reals); false on a bad list.
    bool readCommandParameters(hostapi::ParamList* list);
    // Writes the parameters into a host list (a new one with create), then, for a command id other
    // than 0, "command_id" and "command_version"; false when the host refuses a record.
    bool writeCommandParameters(hostapi::ParamList*& list, bool create, std::uint32_t commandId,
                                std::int32_t commandVersion) const;

protected:
    std::vector<Parameter*> parameters;
};

} // namespace kestrova
