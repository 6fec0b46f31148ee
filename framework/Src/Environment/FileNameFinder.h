#pragma once
// FileNameFinder: the walker that answers whether a folder holds a file whose name fits a pattern.
#include "Src/Environment/FileWalker.h"
#include "Src/Environment/WildcardPattern.h"

namespace kestrova {

class FileNameFinder : public FileWalker {
public:
    void visitFile(DataFile& file) override;
    bool find(Directory& folder, const WildcardPattern& pattern, bool matchFiles, bool matchFolders, bool recursive);
    bool isFound() const { return found_; }

private:
    WildcardPattern pattern_;
    bool matchFiles_ = false;
    bool matchFolders_ = false; // stored only
    bool found_ = false;
};

} // namespace kestrova
