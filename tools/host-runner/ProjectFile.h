#pragma once
// The stand-in's project file: a JSON document holding what the stand-in keeps of a project
// (its place, team-work state, language and every add-on's module data blocks).
#include <stdexcept>
#include <string>

#include "standin/Model.h"

namespace runner {

// A project or scenario file that cannot be read; what() is the one line shown to the user.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the file into the model's project (and language). Throws InputError; on failure the
// model is left as it was.
void readProjectFile(const std::string& path, standin::Model& model);

// Writes the model's project to the file: first to a temporary file beside it, then renamed over
// it, so a failed write never damages what is on disk. Throws InputError.
void writeProjectFile(const std::string& path, const standin::Model& model);

std::string projectToJson(const standin::Model& model);
void projectFromJson(const std::string& text, const std::string& origin, standin::Model& model);

} // namespace runner
