#pragma once
// The stand-in's project file: a JSON document holding what the stand-in keeps of a project
// (its place, team-work state, language and every add-on's module data blocks).
// tools/host-runner/README.md describes the format.
#include <string>

#include "JsonInput.h"
#include "standin/Model.h"

namespace runner {

// Reads the file into the model's project (and language). Throws InputError; on failure the
// model is left as it was.
void readProjectFile(const std::string& path, standin::Model& model);

// Checks, before anything runs, that a project can be saved as path: its folder exists and may be
// written, and a file already there is a regular file the user may write (a write-protected file is
// refused even where the system would let the user replace it). Throws InputError with the system's reason.
void checkSaveTarget(const std::string& path);

// Writes text as the file: first to a new temporary file beside it, then renamed over it, so a failed
// write never damages what is on disk. A file replaced keeps its permissions; a symbolic link stays and
// its target is replaced. Throws InputError with the system's reason.
void writeFileAtomically(const std::string& path, const std::string& text);
void writeProjectFile(const std::string& path, const standin::Model& model);

// The database kind a file names ("floorPlan", "section", "layout", ...); 0 for a name it does not know.
std::int32_t databaseKindNamed(const std::string& name);
// The name of a database kind in the files; "" for a kind they do not name.
const char* databaseKindName(std::int32_t kind);

std::string projectToJson(const standin::Model& model);
void projectFromJson(const std::string& text, const std::string& origin, standin::Model& model);
// The same from a document already parsed (parseDocument), for a caller that reads one text several ways.
void projectFromDocument(const Json& doc, const std::string& origin, standin::Model& model);

} // namespace runner
