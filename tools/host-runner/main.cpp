// kestrova-host: how a person runs the add-ons here. Loads every add-on of a folder into the
// stand-in host, opens a project file, plays a scenario of user actions, prints what the add-ons
// showed, and saves the project.
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include <filesystem>

#include "DialogScripts.h"
#include "ProjectFile.h"
#include "Scenario.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/NativeContext.h"

namespace {

// An empty string means the option was not given, and the rest of the program tests for just that.
// `--save ""` therefore acts as if the option had been left out.
struct Options {
    std::string addons, project, scenario, save, snapshots;
};

constexpr const char* Usage =
    "usage: kestrova-host --addons DIR [--project FILE] [--scenario FILE] [--save FILE] [--snapshots DIR]";

// Returns false both for a request for help and for a bad command line; the caller tells them
// apart by `error`, which is empty for help. An option given twice keeps its last value.
bool parseArguments(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string* target = a == "--addons"      ? &o.addons
                              : a == "--project"   ? &o.project
                              : a == "--scenario"  ? &o.scenario
                              : a == "--save"      ? &o.save
                              : a == "--snapshots" ? &o.snapshots
                                                   : nullptr;
        if (a == "--help" || a == "-h") {
            error.clear();
            return false;
        }
        if (!target) {
            error = "unknown argument \"" + a + "\"";
            return false;
        }
        // The argument after an option is taken as its value whatever it looks like, so `--save
        // --help` names a file "--help" and shows no usage. Only an option at the very end lacks a
        // value.
        if (i + 1 >= argc) {
            error = a + " needs a value";
            return false;
        }
        *target = argv[++i];
    }
    if (o.addons.empty()) {
        error = "--addons is required";
        return false;
    }
    return true;
}

// Needs the add-on to have been started, since it prints how the environment check was answered.
// On answer 0 it stops after the name, without description or menus.
void printAddon(std::ostream& out, standin::LoadedAddon& addon) {
    out << "add-on " << addon.name() << "\n";
    if (addon.checkAnswer() == 0) {
        out << "  (did not start: check environment answered 0)\n";
        return;
    }
    out << "  name: " << addon.environmentName() << "\n";
    std::istringstream description(addon.environmentDescription());
    std::string line;
    bool first = true;
    while (std::getline(description, line)) {
        // Lines after the first are indented two spaces deeper, so a description of several lines
        // reads as one block.
        out << (first ? "  " : "    ") << line << "\n";
        first = false;
    }
    for (const auto& [id, menu] : addon.menus()) {
        out << "  menu " << id << ":";
        // Items are joined on the menu's line, as in "menu 5: Open | Close".
        for (std::size_t i = 0; i < menu.items.size(); ++i)
            out << (i ? " | " : " ") << menu.items[i];
        out << "\n";
    }
}

// Shared between main and saveTo through the untyped context pointer. `written` tells main that
// the file was already written during the scenario, so that it does not write it again at the end.
struct SaveTarget {
    std::string path;
    bool written = false;
};

// The context must point to a SaveTarget. Without a path the host saves with whatever writer it
// has; with one, a writer for that path is put in place for this one save.
void saveTo(standin::Host& host, void* context) {
    auto* target = static_cast<SaveTarget*>(context);
    if (target->path.empty()) {
        host.saveProject();
        return;
    }
    // The path the host passes in is ignored in favour of the target's. `written` is set after
    // writeProjectFile returns, so a write that throws leaves it false.
    host.projectWriter = [&host, target](const std::string&) {
        runner::writeProjectFile(target->path, host.model());
        target->written = true;
        return hostapi::Result(0);
    };
    host.saveProject();
    // The writer refers to `host` and `target`, so it is taken out again once the save is over.
    host.projectWriter = nullptr;
    std::cout << "  saved " << target->path << "\n";
}

} // namespace

// Exit codes: 0 when all went well or help was asked for, 1 when the player reports a failed
// action, 2 for bad arguments, bad input or add-ons that could not be loaded, 3 for any other
// exception.
int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseArguments(argc, argv, options, error)) {
        if (error.empty()) {
            std::cout << Usage << "\n";
            return 0;
        }
        std::cerr << "kestrova-host: " << error << "\n" << Usage << "\n";
        return 2;
    }
    try {
        // Read and check every input before anything runs, so bad input changes nothing.
        std::vector<runner::Action> actions;
        if (!options.scenario.empty())
            actions = runner::readScenarioFile(options.scenario);
        standin::Model staged;
        if (!options.project.empty())
            runner::readProjectFile(options.project, staged);

        if (!options.snapshots.empty() && !std::filesystem::is_directory(options.snapshots))
            throw runner::InputError(options.snapshots + ": the snapshot folder does not exist");

        // Pictures drew text: the rasteriser's font caches are freed once the host is gone.
        struct ReleaseRaster {
            bool drew;
            ~ReleaseRaster() {
                if (drew)
                    standin::releaseRasterCaches();
            }
        } releaseRaster{!options.snapshots.empty()};
        // Declared after releaseRaster because locals are destroyed in reverse order: the host
        // goes first, then the caches, also on an early return or an exception.
        standin::Host host;
        if (!options.snapshots.empty())
            runner::writeDialogSnapshots(standin::elementAreas().dialogs, options.snapshots);
        std::vector<standin::LoadedAddon*> addons;
        try {
            addons = host.loadFolder(options.addons);
        } catch (const standin::LoadError& e) {
            std::cerr << "kestrova-host: " << e.what() << "\n";
            return 2;
        }
        if (addons.empty()) {
            std::cerr << "kestrova-host: " << options.addons << ": no add-ons found\n";
            return 2;
        }
        for (auto* addon : addons) {
            host.startUp(*addon);
            printAddon(std::cout, *addon);
        }

        runner::ScenarioPlayer player(host, std::cout);
        if (!options.project.empty()) {
            // The staged project is copied in marked as not open, leaving the opening to
            // openProject. By then the add-ons have started, and printNews shows what they did in
            // response.
            host.model().project = staged.project;
            host.model().language = staged.language;
            host.model().project.open = false;
            host.openProject(options.project);
            std::cout << "opened " << options.project << "\n";
            player.printNews();
        }

        SaveTarget target{options.save};
        bool ok = player.play(actions, &saveTo, &target);
        // Without a quit action the project is saved first, while the host is still running, and
        // then the host quits. After a quit action the file is written straight from the model,
        // without asking the host to save.
        if (!player.quitted()) {
            if (!options.save.empty() && !target.written)
                saveTo(host, &target);
            host.quit();
            player.printNews();
        } else if (!options.save.empty() && !target.written) {
            runner::writeProjectFile(options.save, host.model());
            std::cout << "saved " << options.save << "\n";
        }
        return ok ? 0 : 1;
    } catch (const runner::InputError& e) {
        std::cerr << "kestrova-host: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "kestrova-host: " << e.what() << "\n";
        return 3;
    }
}
