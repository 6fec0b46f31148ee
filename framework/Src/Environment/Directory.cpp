/*
 * Represents a host folder by the path that the host writes into path_, and makes files and
 * subfolders inside it. Operations that need the host fetch its input/output services first and
 * stop when there are none; the host's answers are kept in error_. hasFolder_ tells only that a
 * location was handed to the host, so isValid has to ask the host whether the folder can be
 * reached.
 */
#include "Src/Environment/Directory.h"

#include "Src/Environment/DataFile.h"
#include "Src/Environment/FileNameFinder.h"
#include "Src/Environment/HostAreas.h"
#include "Src/Environment/WildcardPattern.h"

namespace kestrova {

Directory::Directory(const String& path, bool create) {
    hostapi::InputOutputServices* io = host::inputOutput();
    if (!io) {
        error_ = hostapi::err::General;
        return;
    }
    error_ = io->newFolder(path.getText(), create ? hostapi::notfound::Create : hostapi::notfound::Fail, path_);
    // Set even when newFolder reports an error; callers learn the outcome from error_ or isValid.
    hasFolder_ = true;
}

Directory::Directory(const Directory& parent, const String& name, bool create) {
    hostapi::InputOutputServices* io = host::inputOutput();
    if (!io || !parent.hasFolder_) {
        error_ = hostapi::err::General;
        return;
    }
    // A refused name never reaches the host, and hasFolder_ stays false.
    if (!isJoinableName(name)) {
        error_ = hostapi::err::BadFileName;
        return;
    }
    error_ = io->newFolderIn(parent.path_, name.getText(), create ? hostapi::notfound::Create : hostapi::notfound::Fail,
                             path_);
    hasFolder_ = true;
}

// The path is resolved again through setLocation, which never creates a folder, so error_ ends up
// describing this new lookup and not the source's last operation.
Directory::Directory(const Directory& other) : File(other) {
    if (other.hasFolder_)
        setLocation(String(other.path_.c_str(), int(other.path_.size())));
}

Directory& Directory::operator=(const Directory& other) {
    // Without this test, self-assignment would wipe the path before it could be read back.
    if (this == &other)
        return *this;
    File::operator=(other);
    hasFolder_ = false;
    path_.clear();
    if (other.hasFolder_)
        setLocation(String(other.path_.c_str(), int(other.path_.size())));
    return *this;
}

Directory::~Directory() = default;

File* Directory::clone() const {
    return new Directory(*this);
}

bool Directory::isValid() const {
    hostapi::InputOutputServices* io = host::inputOutput();
    if (!hasFolder_ || !io)
        return false;
    // The resolved path goes to a throwaway string, so a validity check leaves path_ untouched
    // even though it updates error_.
    std::string ignored;
    error_ = io->newFolder(path_, hostapi::notfound::Fail, ignored);
    return error_ == 0;
}

String Directory::getLocation() const {
    return hasFolder_ ? String(path_.c_str(), int(path_.size())) : String();
}

DateTime Directory::getModificationTime() const {
    hostapi::InputOutputServices* io = host::inputOutput();
    if (!hasFolder_ || !io)
        return DateTime();
    // A folder's time through a host file object on it (which reports WrongKind as its status only).
    std::unique_ptr<hostapi::HostFile> file(io->newFile(path_, hostapi::notfound::Fail));
    std::int64_t seconds = 0;
    std::int32_t micro = 0;
    error_ = file->getModificationTime(seconds, micro);
    hostapi::SystemServices* system = host::system();
    hostapi::TimeRecord record;
    // The seconds are turned into local calendar fields, to which DateTime(record) adds the UTC
    // offset. A failure gives the default DateTime, with year 0.
    if (error_ != 0 || !system || system->getTimeRecord(seconds, hostapi::timeflag::Local, record) != 0)
        return DateTime();
    return DateTime(record);
}

int Directory::setLocation(const String& location) {
    // The old location is dropped first, so it is gone even when there is no host to ask.
    hasFolder_ = false;
    path_.clear();
    hostapi::InputOutputServices* io = host::inputOutput();
    if (!io)
        return error_ = hostapi::err::General;
    error_ = io->newFolder(location.getText(), hostapi::notfound::Fail, path_);
    hasFolder_ = true;
    return error_;
}

bool Directory::contains(const WildcardPattern& pattern, bool matchFiles, bool matchFolders, bool recursive) {
    FileNameFinder finder;
    return finder.find(*this, pattern, matchFiles, matchFolders, recursive);
}

bool Directory::remove() {
    hostapi::InputOutputServices* io = host::inputOutput();
    if (!io || !hasFolder_)
        return false;
    // path_ and hasFolder_ stay as they are after a removal; a later isValid asks the host afresh.
    error_ = io->remove(path_);
    return error_ == 0;
}

Directory* Directory::createSubfolder(const String& name, int& error) {
    auto* folder = new Directory(*this, name, true);
    // Read before isValid, which overwrites the folder's error_ with the result of its own lookup.
    error = folder->getError();
    if (!folder->isValid()) {
        delete folder;
        return nullptr;
    }
    return folder;
}

DataFile* Directory::createFile(const String& name, int mode, int& error, const String& extension) {
    error = 0;
    // The base name drops trailing dots: "report." with "csv" gives report.csv.
    std::string base = name.getText();
    while (!base.empty() && base.back() == '.')
        base.pop_back();
    std::string full = extension.isEmpty() ? base : base + "." + extension.getText();
    String fileName(full.c_str(), int(full.size()));
    // The base is tested by itself because an extension would hide an empty one: "..." with "csv"
    // leaves an empty base but the full name ".csv".
    if (base.empty() || !isJoinableName(String(base.c_str(), int(base.size()))) || !isJoinableName(fileName) ||
        !hasFolder_) {
        error = hostapi::err::BadFileName;
        return nullptr;
    }
    hostapi::InputOutputServices* io = host::inputOutput();
    if (!io) {
        error = hostapi::err::General;
        return nullptr;
    }
    auto* file = new DataFile(*this, fileName, mode, true);
    error = file->getError();
    if (!file->isValid()) {
        delete file;
        return nullptr;
    }
    // Closed before it is handed over; the caller owns the object.
    file->close();
    return file;
}

} // namespace kestrova
