// The runner's readers on arbitrary bytes: each input is read as a project file and as a scenario file.
// Either reader takes it or refuses it with one line naming the file; a project it takes writes back to
// a text that reads to the same project.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProjectFile.h"
#include "Scenario.h"

namespace {

bool sameBlocks(const standin::ProjectModel& a, const standin::ProjectModel& b) {
    if (a.moduleData.size() != b.moduleData.size())
        return false;
    for (auto i = a.moduleData.begin(), j = b.moduleData.begin(); i != a.moduleData.end(); ++i, ++j)
        if (i->first != j->first || i->second.dataVersion != j->second.dataVersion ||
            i->second.platformSign != j->second.platformSign || i->second.bytes != j->second.bytes)
            return false;
    return true;
}

void checkRefusal(const runner::InputError& e, const char* origin) {
    const std::string m = e.what();
    if (m.rfind(std::string(origin) + ": ", 0) != 0 || m.find('\n') != std::string::npos) {
        std::fprintf(stderr, "a refusal that is not one line naming the file: %s\n", m.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        standin::Model model;
        runner::projectFromJson(text, "p.json", model);
        standin::Model back;
        runner::projectFromJson(runner::projectToJson(model), "written.json", back);
        if (!sameBlocks(back.project, model.project) || back.language != model.language ||
            back.project.userId != model.project.userId || back.project.teamwork != model.project.teamwork ||
            back.project.untitled != model.project.untitled || back.project.location != model.project.location) {
            std::fprintf(stderr, "the written project reads back differently\n");
            std::abort();
        }
    } catch (const runner::InputError& e) {
        checkRefusal(e, "p.json");
    }
    try {
        const runner::Scenario scenario = runner::parseScenario(text, "s.json");
        for (const runner::Action& a : scenario.actions)
            if (a.describe().empty())
                std::abort();
    } catch (const runner::InputError& e) {
        checkRefusal(e, "s.json");
    }
    return 0;
}
