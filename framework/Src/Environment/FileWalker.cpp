/*
 * Runs a folder walk by adapting the host's tree enumerator to the overridable operations of
 * FileWalker. walk() puts an adapter on the stack, and the enumerator calls it for each entry; the
 * adapter builds temporary file or folder objects and forwards them. Stopping is a flag in the
 * walker that the adapter reports when asked.
 */
#include "Src/Environment/FileWalker.h"

#include "Src/Environment/DataFile.h"
#include "Src/Environment/Directory.h"
#include "Src/Environment/HostAreas.h"

namespace kestrova {

namespace {

String toString(const std::string& s) {
    return String(s.c_str(), int(s.size()));
}

// Turns the enumerator's callbacks into File-family objects for the walker.
class GSTreeWalker final : public hostapi::TreeVisitor {
public:
    GSTreeWalker(FileWalker& walker, bool recursive) : walker_(walker), recursive_(recursive) {}

    bool acceptName(const std::string&, const std::string& name, bool flag) override {
        return walker_.acceptName(toString(name), flag);
    }
    bool visitFile(const std::string& parent, const std::string& name) override {
        Directory folder(toString(parent), false);
        DataFile file(folder, toString(name), 3, false);
        walker_.visitFile(file);
        // A visit does not end the walk by its result; that goes through stopRequested.
        return true;
    }
    bool enterFolder(const std::string& parent, const std::string& name) override {
        // The parts are joined without a separator, so parent must end with "/": "/a/" and "b"
        // give "/a/b".
        Directory folder(toString(parent + name), false);
        // The walker is asked first, so it sees the folder even in a flat walk, where the answer
        // is then false.
        return walker_.enterFolder(folder) && recursive_;
    }
    bool acceptOther(const std::string& parent, const std::string& name) override {
        Directory folder(toString(parent), false);
        return walker_.acceptOther(toString(name), folder);
    }
    void folderEntered(const std::string& parent, const std::string& name) override {
        Directory folder(toString(parent + name), false);
        walker_.folderEntered(folder);
    }
    void folderLeft(const std::string& parent, const std::string& name) override {
        Directory folder(toString(parent + name), false);
        walker_.folderLeft(folder);
    }
    bool stopRequested() override { return walker_.isStopped(); }

private:
    FileWalker& walker_;
    bool recursive_;
};

} // namespace

FileWalker::~FileWalker() = default;
// The defaults accept names, enter folders and refuse other entries, so a subclass overrides only
// what it needs.
bool FileWalker::acceptName(const String&, bool) {
    return true;
}
bool FileWalker::acceptOther(const String&, Directory&) {
    return false;
}
void FileWalker::visitFile(DataFile&) {}
bool FileWalker::enterFolder(Directory&) {
    return true;
}
void FileWalker::folderEntered(Directory&) {}
void FileWalker::folderLeft(Directory&) {}
void FileWalker::stop() {
    stopped_ = true;
}
bool FileWalker::isStopped() const {
    return stopped_;
}

bool FileWalker::walk(Directory& folder, bool recursive, bool restrictLinks) {
    // Cleared on each walk so that a walker stopped earlier can be used again.
    stopped_ = false;
    hostapi::InputOutputServices* io = host::inputOutput();
    // Without host services or a folder the walk fails before any callback.
    if (!io || !folder.hasFolder())
        return false;
    GSTreeWalker enumerator(*this, recursive);
    return io->enumerate(folder.getFolderPath(), enumerator, restrictLinks) == 0;
}

} // namespace kestrova
