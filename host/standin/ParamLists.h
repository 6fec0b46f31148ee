#pragma once
// Command parameter lists ('ICLP', 'ACLP', 'NCLP', 'GCLP', 'FCLP'): host-owned lists of named texts,
// integers and reals. 'FCLP' frees the list with its names and texts.
#include <vector>

#include "hostapi/Requests.h"

struct hostapi::ParamList {
    std::vector<hostapi::CommandParam> params;
};
