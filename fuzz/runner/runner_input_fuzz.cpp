// The runner's readers on arbitrary bytes: each input is read as a project file and as a scenario file.
// Either reader takes it or refuses it with one line naming the file, and a refused project changes
// nothing; a project it takes writes a text that reads back to the same project, written alike. The
// text is parsed once for both readers (they share the parser, and the parse was most of an input's
// time); a text the parser refuses is refused by both alike.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProjectFile.h"
#include "Scenario.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "%s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

void checkRefusal(const runner::InputError& e, const char* origin) {
    const std::string m = e.what();
    if (m.rfind(std::string(origin) + ": ", 0) != 0 || m.find('\n') != std::string::npos)
        fail("a refusal that is not one line naming the file", m);
}

void checkProject(const runner::Json& doc) {
    standin::Model model;
    model.language = "untouched";
    model.project.userId = 77;
    model.project.views.currentStorey = 9;
    try {
        runner::projectFromDocument(doc, "p.json", model);
    } catch (const runner::InputError& e) {
        checkRefusal(e, "p.json");
        if (model.language != "untouched" || model.project.userId != 77 || model.project.views.currentStorey != 9)
            fail("a refused project file changed the model");
        return;
    }
    // The written text holds every part of the project (blocks, views, flags, location): reading it
    // back and writing again gives the same text when nothing was lost or altered.
    const std::string written = runner::projectToJson(model);
    standin::Model back;
    try {
        runner::projectFromJson(written, "written.json", back);
    } catch (const runner::InputError& e) {
        fail("the written project does not read back", e.what());
    }
    if (back.language != model.language || runner::projectToJson(back) != written)
        fail("the written project reads back differently");
}

void checkScenario(const runner::Json& doc) {
    try {
        const runner::Scenario scenario = runner::scenarioFromDocument(doc, "s.json");
        for (const runner::Action& a : scenario.actions)
            if (a.describe().empty())
                fail("an action without a description");
    } catch (const runner::InputError& e) {
        checkRefusal(e, "s.json");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    runner::Json doc;
    try {
        doc = runner::parseDocument(text, "input.json", "project or scenario file");
    } catch (const runner::InputError& e) {
        checkRefusal(e, "input.json");
        return 0;
    }
    checkProject(doc);
    checkScenario(doc);
    return 0;
}
