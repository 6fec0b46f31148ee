/*
 * Searches a folder for a file whose name fits a pattern, stopping at the first hit. find() resets
 * the state and starts the walk, which calls back visitFile to set the result.
 */
#include "Src/Environment/FileNameFinder.h"

#include "Src/Environment/DataFile.h"

namespace kestrova {

void FileNameFinder::visitFile(DataFile& file) {
    if (matchFiles_ && pattern_.matches(file.getName())) {
        found_ = true;
        stop();
    }
}

bool FileNameFinder::find(Directory& folder, const WildcardPattern& pattern, bool matchFiles, bool matchFolders,
                          bool recursive) {
    pattern_ = WildcardPattern(String(), String("*"));
    pattern_ = pattern;
    matchFiles_ = matchFiles;
    matchFolders_ = matchFolders;
    found_ = false;
    walk(folder, recursive, false);
    return found_;
}

} // namespace kestrova
