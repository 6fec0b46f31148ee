#pragma once
// kestrova-host as a function: the tool's whole run, its output on out and its errors on err, so that
// tests drive it as a user does.
#include <iosfwd>
#include <string>
#include <vector>

namespace runner {

// Exit codes of the tool.
enum Exit : int {
    Done = 0,         // every action done (and the project saved, with --save)
    ActionFailed = 1, // a scenario action failed: nothing was saved (unless the scenario continues on errors)
    BadInput = 2,     // bad arguments, an unusable input file or save target, or a file that cannot be written
    Internal = 3,     // an unexpected failure of the runner itself: please report it
};

int runHost(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

extern const char* const HelpText;

} // namespace runner
