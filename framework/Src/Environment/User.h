#pragma once
// A user of the project as the host reports it; the unnamed user has id 0.
#include <cstdint>

#include "Src/Environment/Guid.h"
#include "Src/Environment/String.h"
#include "hostapi/ProjectServices.h"

namespace kestrova {

class User {
public:
    // A null Guid, an empty second name and the flag clear.
    User(const String& name, std::int16_t id) : firstName(name), userId(id) {}
    // From the host's user record: the record's second name first.
    explicit User(const hostapi::UserRecord& record)
        : guid(record.guid), firstName(record.secondName.c_str()), secondName(record.firstName.c_str()),
          userId(record.userId), otherValue(record.flag ? 1 : 0) {}
    User(const Guid& guid, const String& first, const String& second, std::int16_t id, std::int16_t other)
        : guid(guid), firstName(first), secondName(second), userId(id), otherValue(other) {}
    virtual ~User() = default;

    std::int16_t getId() const { return userId; }

    Guid guid;
    String firstName;
    String secondName;
    std::int16_t userId = 0;
    std::int16_t otherValue = 0;
};

} // namespace kestrova
