#pragma once
// For the time of a test, a process locale whose numbers have a decimal comma (LC_NUMERIC), as a host
// process in a German or French locale has. The locale is compiled from a small definition into a folder
// of the test's own (localedef), so no generated system locale is needed; "C" comes back at the end.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace kestrova::testing {

class CommaLocale {
public:
    CommaLocale() {
        char pattern[] = "/tmp/kestrova-locale-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
            folder_ = made;
        std::ofstream(folder_ + "/comma.def") << "comment_char %\nescape_char /\n"
                                                 "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
                                                 "grouping 3;3\nEND LC_NUMERIC\n";
        // -c: the definition holds LC_NUMERIC alone, which localedef reports with warnings.
        const std::string command = "localedef -c -i '" + folder_ + "/comma.def' -f ANSI_X3.4-1968 '" + folder_ +
                                    "/kestrova_comma' >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(command.c_str());
        if (const char* old = std::getenv("LOCPATH"))
            oldPath_ = old;
        ::setenv("LOCPATH", folder_.c_str(), 1);
        active_ = std::setlocale(LC_NUMERIC, "kestrova_comma") != nullptr;
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, "C");
        if (oldPath_)
            ::setenv("LOCPATH", oldPath_->c_str(), 1);
        else
            ::unsetenv("LOCPATH");
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Whether the locale is in force: the C library then writes 6.06 as "6,06".
    bool active() const {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", 6.06);
        return active_ && std::string(text) == "6,06";
    }

private:
    std::string folder_;
    std::optional<std::string> oldPath_;
    bool active_ = false;
};

} // namespace kestrova::testing
