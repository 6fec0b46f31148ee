#pragma once
// FileWalker: the visitor of a folder walk over the host's tree enumerator, one operation per kind of entry.
// The entries handed to it are temporary: a walker that keeps one takes a copy (File::clone).
#include "Src/Environment/String.h"

namespace kestrova {

class DataFile;
class Directory;

class FileWalker {
public:
    virtual ~FileWalker();
    virtual bool acceptName(const String& name, bool flag);
    virtual bool acceptOther(const String& name, Directory& parent);
    virtual void visitFile(DataFile& file);
    virtual bool enterFolder(Directory& folder);
    virtual void folderEntered(Directory& folder);
    virtual void folderLeft(Directory& folder);
    virtual void stop();
    virtual bool isStopped() const;

    // Walks the folder in the host's order; true when the enumeration ended without error.
    bool walk(Directory& folder, bool recursive, bool restrictLinks);

private:
    bool stopped_ = false;
};

} // namespace kestrova
