#pragma once
// The stand-in's file library over the native file system, with a record of what it changed and
// failures that tests inject per operation.
#include <map>
#include <string>
#include <vector>

#include "hostapi/InputOutput.h"

namespace standin {

class InputOutput : public hostapi::InputOutputServices {
public:
    // Operations that a failure can be injected into: "open", "read", "write", "setLength", "newFolder",
    // "remove", "rename", "enumerate".
    struct Failure {
        std::string operation;
        hostapi::Result code = hostapi::ioerr::WriteFailed;
        int skip = 0;  // calls that still succeed before it fires
        int count = 1; // times it fires (-1: always)
    };

    std::string toURL(const std::string& path) override;
    bool isFolderPath(const std::string& path) override;
    hostapi::HostFile* newFile(const std::string& path, int notFoundTreatment) override;
    hostapi::HostFile* newFileIn(const std::string& folder, const std::string& name, int notFoundTreatment) override;
    hostapi::Result newFolder(const std::string& path, int notFoundTreatment, std::string& folderPath) override;
    hostapi::Result newFolderIn(const std::string& parent, const std::string& name, int notFoundTreatment,
                                std::string& folderPath) override;
    hostapi::Result remove(const std::string& path) override;
    hostapi::Result rename(const std::string& path, const std::string& newName) override;
    hostapi::Result setAccess(const std::string& path, unsigned mode) override;
    hostapi::Result getSpecialLocation(int which, std::string& folderPath) override;
    hostapi::Result enumerate(const std::string& folder, hostapi::TreeVisitor& visitor, bool restrictLinks) override;
    bool searchForType(const hostapi::FileTypeRecord& type) override;
    hostapi::Result addType(const std::string& manager, const hostapi::FileTypeRecord& type) override;
    hostapi::Result renameReplacing(const std::string& path, const std::string& newName) override;

    // Test control
    void injectFailure(const Failure& failure) { failures_.push_back(failure); }
    hostapi::Result takeFailure(const std::string& operation); // 0, or the code of a failure that fires now
    void setSpecialLocation(int which, const std::string& folderPath) { special_[which] = folderPath; }
    const std::vector<std::string>& record() const { return record_; } // "create <path>", "delete <path>", ...
    const std::vector<hostapi::FileTypeRecord>& managerTypes(const std::string& manager) { return managers_[manager]; }
    void note(const std::string& line) { record_.push_back(line); }
    void reset();

private:
    hostapi::Result makeFolder(const std::string& path, int notFoundTreatment, std::string& folderPath);
    hostapi::Result removeEntry(const std::string& path);
    hostapi::Result renameEntry(const std::string& path, const std::string& newName, bool replace);

    std::vector<Failure> failures_;
    std::map<int, std::string> special_;
    std::vector<std::string> record_;
    std::map<std::string, std::vector<hostapi::FileTypeRecord>> managers_;
};

// A name that may be joined onto a folder: not empty, no "/" or NUL, not "." or "..".
bool isPlainName(const std::string& name);
// The path with exactly one "/" at its end.
std::string asFolderPath(std::string path);

} // namespace standin
