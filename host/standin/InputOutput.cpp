/*
 * Carries out file and folder requests on the native file system and answers with the host's
 * result codes. InputOutput takes the requests, hands out a File object for each single file and
 * leaves folder listing to the recursive walk. Both classes draw on one list of injected failures
 * and one record: takeFailure is asked before the system call that a failure replaces, and a
 * creation, removal or rename is recorded only once it has succeeded. Calls that are logged do
 * their work first, because the answer is part of the log entry.
 */
#include "standin/InputOutput.h"

#include <cctype>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "standin/EnvironmentAreas.h"

namespace fs = std::filesystem;
using hostapi::Result;

namespace standin {

namespace {

// Errno values outside this list become the fallback, so each caller decides what an unexpected
// error means for its operation: a full disk comes back from writeBin as WriteFailed, and too many
// open files come back from openFile as AccessDenied.
Result fromErrno(int e, Result fallback) {
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        return hostapi::ioerr::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return hostapi::ioerr::AccessDenied;
    case EISDIR:
        return hostapi::ioerr::WrongKind;
    case EEXIST:
    case ENOTEMPTY:
        return hostapi::ioerr::Exists;
    default:
        return fallback;
    }
}

std::string joinName(const std::string& folder, const std::string& name) {
    return asFolderPath(folder) + name;
}

// Held by path and, while open, by descriptor. Reading, writing and positioning answer NotOpen
// without a descriptor, whereas length and modification time fall back to the path.
class File final : public hostapi::HostFile {
public:
    // The path is probed at once, so status() means something before open. A Create request makes
    // the file here, since openFile never creates one.
    File(InputOutput& io, std::string path, int notFound) : io_(io), path_(std::move(path)) {
        status_ = probe(notFound);
        logEnvironmentCall("files", "newFile", path_ + (notFound == hostapi::notfound::Create ? " create" : ""),
                           status_);
    }
    Result probe(int notFound) {
        struct stat st {};
        if (::stat(path_.c_str(), &st) == 0)
            return S_ISDIR(st.st_mode) ? hostapi::ioerr::WrongKind : 0;
        if (errno != ENOENT || notFound != hostapi::notfound::Create)
            return fromErrno(errno, hostapi::ioerr::NotFound);
        // O_EXCL turns a file that appeared since the stat into Exists instead of adopting it. A
        // missing parent folder still gives NotFound, as only the file itself is made. The
        // descriptor is closed again because openFile picks the access mode later.
        int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return fromErrno(errno, hostapi::ioerr::AccessDenied);
        ::close(fd);
        io_.note("create " + path_);
        return 0;
    }
    ~File() override { close(); }

    Result status() const override { return status_; }
    const std::string& path() const override { return path_; }

    Result open(int mode) override {
        return logEnvironmentCall("files", "open", path_ + " mode " + std::to_string(mode), openFile(mode));
    }
    Result openFile(int mode) {
        // Closing first keeps a reopened file from leaking its descriptor; it also means that a
        // failed reopen leaves the file closed.
        if (fd_ >= 0)
            close();
        if (Result r = io_.takeFailure("open"))
            return r;
        // No mode truncates. Writing starts at offset 0 over the old content, so replacing 10
        // bytes by 4 leaves 6 old ones unless setDataLength cuts them off.
        int flags = O_CLOEXEC;
        switch (mode) {
        case hostapi::openmode::Read:
            flags |= O_RDONLY;
            break;
        case hostapi::openmode::Write:
            flags |= O_WRONLY;
            break;
        default:
            flags |= O_RDWR;
            break;
        }
        fd_ = ::open(path_.c_str(), flags);
        if (fd_ < 0)
            return status_ = fromErrno(errno, hostapi::ioerr::AccessDenied);
        struct stat st {};
        // The system lets a folder be opened for reading, so this check is what rejects it in Read
        // mode; the writing modes already fail with EISDIR.
        if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            return status_ = hostapi::ioerr::WrongKind;
        }
        return status_ = 0;
    }
    Result close() override {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        return 0;
    }
    bool isOpen() const override { return fd_ >= 0; }

    Result getDataLength(std::uint64_t& length) override {
        length = 0;
        struct stat st {};
        // An open file is measured through its descriptor, which stays right even if the path has
        // been renamed or removed meanwhile.
        if (fd_ >= 0 ? ::fstat(fd_, &st) != 0 : ::stat(path_.c_str(), &st) != 0)
            return fromErrno(errno, hostapi::ioerr::NotFound);
        length = std::uint64_t(st.st_size);
        return 0;
    }
    Result setDataLength(std::uint64_t length) override {
        if (fd_ < 0)
            return hostapi::ioerr::NotOpen;
        if (Result r = io_.takeFailure("setLength"))
            return r;
        // The position stays where it was, and a longer length fills the new part with zero bytes.
        if (::ftruncate(fd_, off_t(length)) != 0)
            return fromErrno(errno, hostapi::ioerr::WriteFailed);
        return 0;
    }
    Result getPosition(std::uint64_t& position) override {
        position = 0;
        if (fd_ < 0)
            return hostapi::ioerr::NotOpen;
        off_t p = ::lseek(fd_, 0, SEEK_CUR);
        if (p < 0)
            return hostapi::ioerr::BadPosition;
        position = std::uint64_t(p);
        return 0;
    }
    Result setPosition(std::uint64_t position) override {
        if (fd_ < 0)
            return hostapi::ioerr::NotOpen;
        if (::lseek(fd_, off_t(position), SEEK_SET) < 0)
            return hostapi::ioerr::BadPosition;
        return 0;
    }
    Result skip(std::uint64_t count, std::uint64_t& skipped) override {
        skipped = 0;
        std::uint64_t position = 0, length = 0;
        // This comes first because it answers NotOpen for a closed file; getDataLength would
        // succeed through the path.
        if (Result r = getPosition(position))
            return r;
        if (Result r = getDataLength(length))
            return r;
        // The move stops at the end of the file: at position 10 of 12 bytes, a count of 5 gives
        // target 12 and skipped 2. A position already past the end, which setPosition permits,
        // stays put with skipped 0 rather than moving back.
        std::uint64_t target = std::min(length, position + count);
        if (target < position)
            target = position;
        if (Result r = setPosition(target))
            return r;
        skipped = target - position;
        return 0;
    }
    Result readBin(char* bytes, std::uint64_t count, std::uint64_t& read) override {
        read = 0;
        if (fd_ < 0)
            return hostapi::ioerr::NotOpen;
        if (Result r = io_.takeFailure("read"))
            return r;
        // One system call may deliver less than asked or be interrupted by a signal, so the loop
        // goes on until count is reached or the file ends. Requests are capped at 1 GiB each.
        // After an error, read still tells how many bytes arrived.
        while (read < count) {
            ssize_t n = ::read(fd_, bytes + read, size_t(std::min<std::uint64_t>(count - read, 1u << 30)));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return hostapi::ioerr::ReadFailed;
            }
            if (n == 0)
                break;
            read += std::uint64_t(n);
        }
        // A short read counts as success, so callers must look at read. Only getting nothing at
        // all when something was asked for, as at the end of the file, is a failure.
        return read == 0 && count > 0 ? hostapi::ioerr::ReadFailed : 0;
    }
    Result writeBin(const char* bytes, std::uint64_t count) override {
        if (fd_ < 0)
            return hostapi::ioerr::NotOpen;
        if (Result r = io_.takeFailure("write"))
            return r;
        std::uint64_t done = 0;
        // Short writes are continued from done. If a later round fails, the bytes already written
        // stay in the file.
        while (done < count) {
            ssize_t n = ::write(fd_, bytes + done, size_t(std::min<std::uint64_t>(count - done, 1u << 30)));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return fromErrno(errno, hostapi::ioerr::WriteFailed);
            }
            done += std::uint64_t(n);
        }
        return 0;
    }
    Result flush() override {
        // EINVAL is what fsync gives for a descriptor that cannot be synchronised, such as a pipe,
        // and is not counted as a failure. A closed file has nothing to flush and answers 0.
        return fd_ >= 0 && ::fsync(fd_) != 0 && errno != EINVAL ? hostapi::ioerr::WriteFailed : 0;
    }
    Result getModificationTime(std::int64_t& seconds, std::int32_t& microseconds) override {
        struct stat st {};
        seconds = 0;
        microseconds = 0;
        if (fd_ >= 0 ? ::fstat(fd_, &st) != 0 : ::stat(path_.c_str(), &st) != 0)
            return fromErrno(errno, hostapi::ioerr::NotFound);
        seconds = std::int64_t(st.st_mtim.tv_sec);
        microseconds = std::int32_t(st.st_mtim.tv_nsec / 1000);
        return 0;
    }

private:
    // Held by reference for failures and the record, so the InputOutput must outlive its files.
    InputOutput& io_;
    std::string path_;
    Result status_ = 0;
    int fd_ = -1;
};

// Visits one folder level and calls itself for subfolders. The folder must end in "/" because
// names are appended directly. The visitor may stop after any callback; stopped then carries this
// up through all levels, while the result stays 0.
Result walk(InputOutput& io, const std::string& folder, hostapi::TreeVisitor& visitor, bool& stopped) {
    std::error_code ec;
    // The names are read completely before the first callback, so a visitor that adds or removes
    // entries does not disturb the iteration; sorting makes the order the same on every file
    // system.
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec)
        return fromErrno(ec.value(), hostapi::ioerr::NotFound);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string full = folder + name;
        struct stat own {};
        if (::lstat(full.c_str(), &own) != 0)
            continue; // vanished during the walk
        struct stat target {};
        bool linkOk = ::stat(full.c_str(), &target) == 0;
        // lstat decides what is a folder, so a link to a folder is never entered and a link cycle
        // cannot trap the walk. A link to a regular file counts as a file.
        bool isFolder = S_ISDIR(own.st_mode);
        bool isFile = S_ISREG(own.st_mode) || (S_ISLNK(own.st_mode) && linkOk && S_ISREG(target.st_mode));
        if (!isFolder && !isFile) {
            visitor.acceptOther(folder, name); // links to folders, devices, broken links
            if ((stopped = visitor.stopRequested()))
                return 0;
            continue;
        }
        bool accepted = visitor.acceptName(folder, name, isFolder);
        if ((stopped = visitor.stopRequested()))
            return 0;
        if (!accepted)
            continue;
        if (isFile) {
            visitor.visitFile(folder, name);
            if ((stopped = visitor.stopRequested()))
                return 0;
            continue;
        }
        bool enter = visitor.enterFolder(folder, name);
        if ((stopped = visitor.stopRequested()))
            return 0;
        if (!enter)
            continue;
        visitor.folderEntered(folder, name);
        if ((stopped = visitor.stopRequested()))
            return 0;
        walk(io, full + "/", visitor, stopped); // an unreadable subfolder is left out
        // A stop inside the subfolder skips folderLeft, so a visitor cannot count on each
        // folderEntered being paired.
        if (stopped)
            return 0;
        visitor.folderLeft(folder, name);
        if ((stopped = visitor.stopRequested()))
            return 0;
    }
    return 0;
}

} // namespace

// A NUL is refused because the system calls take C strings and would cut the name off there.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// "a", "a/" and "a//" all become "a/"; "/" stays as it is, and an empty path becomes "/".
std::string asFolderPath(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// The first entry for the operation governs, and later ones for it wait until that one is used up.
// With skip 2 and count 1, two calls get 0, the third gets the code and removes the entry, and the
// fourth succeeds again.
Result InputOutput::takeFailure(const std::string& operation) {
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        if (it->operation != operation)
            continue;
        if (it->skip > 0) {
            --it->skip;
            return 0;
        }
        // Copied out first, as erasing the entry invalidates the iterator. A count of -1 is never
        // lowered, so such an entry stays until reset.
        Result code = it->code;
        if (it->count > 0 && --it->count == 0)
            failures_.erase(it);
        record_.push_back("fail " + operation);
        return code;
    }
    return 0;
}

// Clears the bookkeeping only; files and folders made on disk remain.
void InputOutput::reset() {
    failures_.clear();
    special_.clear();
    record_.clear();
    managers_.clear();
}

std::string InputOutput::toURL(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    // Bytes are taken as unsigned, since a negative char would be invalid for isalnum and would
    // index before the digits. A space, 0x20, becomes "%20".
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            url += char(c);
        else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

bool InputOutput::isFolderPath(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

hostapi::HostFile* InputOutput::newFile(const std::string& path, int notFoundTreatment) {
    // A File comes back even when the probe failed, so callers check status(). No pointer to it is
    // kept here.
    return new File(*this, path, notFoundTreatment);
}

hostapi::HostFile* InputOutput::newFileIn(const std::string& folder, const std::string& name, int notFoundTreatment) {
    return new File(*this, joinName(folder, name), notFoundTreatment);
}

Result InputOutput::newFolder(const std::string& path, int notFoundTreatment, std::string& folderPath) {
    const Result answer = makeFolder(path, notFoundTreatment, folderPath);
    // Plain lookups are left out of the log; only requests that may create a folder are logged,
    // whether they succeed or not.
    if (notFoundTreatment == hostapi::notfound::Create)
        logEnvironmentCall("files", "newFolder", folderPath + " create", answer);
    return answer;
}

Result InputOutput::makeFolder(const std::string& path, int notFoundTreatment, std::string& folderPath) {
    // Set before any check, so the caller has the normalised path even when the answer is an
    // error.
    folderPath = asFolderPath(path);
    struct stat st {};
    if (::stat(folderPath.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : hostapi::ioerr::WrongKind;
    if (errno != ENOENT || notFoundTreatment != hostapi::notfound::Create)
        return fromErrno(errno, hostapi::ioerr::NotFound);
    if (Result r = takeFailure("newFolder"))
        return r;
    // Only the last level is made; a missing parent gives NotFound.
    if (::mkdir(folderPath.c_str(), 0777) != 0)
        return fromErrno(errno, hostapi::ioerr::AccessDenied);
    record_.push_back("create " + folderPath);
    return 0;
}

Result InputOutput::newFolderIn(const std::string& parent, const std::string& name, int notFoundTreatment,
                                std::string& folderPath) {
    if (!isPlainName(name)) {
        folderPath.clear();
        return hostapi::err::BadFileName;
    }
    return newFolder(joinName(parent, name), notFoundTreatment, folderPath);
}

Result InputOutput::remove(const std::string& path) {
    return logEnvironmentCall("files", "remove", path, removeEntry(path));
}

Result InputOutput::removeEntry(const std::string& path) {
    if (Result r = takeFailure("remove"))
        return r;
    std::string p = path;
    // With a trailing "/", lstat would follow a link to its folder; stripped, the link itself is
    // examined and removed.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return fromErrno(errno, hostapi::ioerr::NotFound);
    std::error_code ec;
    fs::remove_all(p, ec); // never follows links
    if (ec)
        return fromErrno(ec.value(), hostapi::ioerr::AccessDenied);
    record_.push_back("delete " + path);
    return 0;
}

Result InputOutput::rename(const std::string& path, const std::string& newName) {
    return logEnvironmentCall("files", "rename", path + " " + newName, renameEntry(path, newName, false));
}

Result InputOutput::renameReplacing(const std::string& path, const std::string& newName) {
    return logEnvironmentCall("files", "renameReplacing", path + " " + newName, renameEntry(path, newName, true));
}

Result InputOutput::renameEntry(const std::string& path, const std::string& newName, bool replace) {
    if (!isPlainName(newName))
        return hostapi::err::BadFileName;
    if (Result r = takeFailure("rename"))
        return r;
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    std::string target = fs::path(p).parent_path().string() + "/" + newName;
    struct stat st {};
    // lstat also finds a broken link, so such a name counts as taken.
    if (::lstat(target.c_str(), &st) == 0) {
        if (!replace)
            return hostapi::ioerr::Exists;
        // Replacing is for files only; an existing folder is refused even if empty.
        if (S_ISDIR(st.st_mode))
            return hostapi::ioerr::WrongKind;
    }
    // POSIX rename replaces an existing file in one step.
    if (::rename(p.c_str(), target.c_str()) != 0)
        return fromErrno(errno, hostapi::ioerr::AccessDenied);
    record_.push_back((replace ? "rename replacing " : "rename ") + path + " " + newName);
    return 0;
}

Result InputOutput::setAccess(const std::string& path, unsigned mode) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", mode);
    // Recorded before chmod runs, so the record holds attempts as well as successes. Mode 420 is
    // written as "0644".
    record_.push_back("access " + path + " " + octal);
    const Result answer = ::chmod(path.c_str(), mode_t(mode)) != 0 ? fromErrno(errno, hostapi::ioerr::AccessDenied) : 0;
    return logEnvironmentCall("files", "setAccess", path + " " + octal, answer);
}

Result InputOutput::getSpecialLocation(int which, std::string& folderPath) {
    folderPath.clear();
    auto it = special_.find(which);
    std::string path;
    // A location set by a test wins over the defaults. Setting an empty one makes the request
    // answer NotFound, as does an unset HOME.
    if (it != special_.end())
        path = it->second;
    else {
        const char* home = std::getenv("HOME");
        switch (which) {
        case 4: // the user's documents
            if (home)
                path = std::string(home) + "/Documents";
            break;
        case 6: { // the temporary folder
            std::error_code ec;
            path = fs::temp_directory_path(ec).string();
            break;
        }
        case 17: // the user's home folder
            if (home)
                path = home;
            break;
        default:
            break;
        }
    }
    if (path.empty())
        return hostapi::ioerr::NotFound;
    folderPath = asFolderPath(path);
    return 0;
}

Result InputOutput::enumerate(const std::string& folder, hostapi::TreeVisitor& visitor, bool restrictLinks) {
    Result answer = takeFailure("enumerate");
    // An injected failure takes precedence over the folder check, and either one keeps the visitor
    // from being called at all.
    if (answer == 0 && !isFolderPath(folder))
        answer = hostapi::ioerr::NotFound;
    bool stopped = false;
    if (answer == 0)
        answer = walk(*this, asFolderPath(folder), visitor, stopped);
    return logEnvironmentCall("files", "enumerate", folder + (stopped ? " stopped" : ""), answer);
}

bool InputOutput::searchForType(const hostapi::FileTypeRecord& type) {
    static const char* known[] = {"txt", "csv", "xml", "pdf", "png", "jpg", "html"};
    for (const char* k : known)
        if (type.extension == k)
            return true;
    // Types added under any manager count. The comparison is exact, so "PNG" does not match the
    // built-in "png".
    for (auto& [name, types] : managers_)
        for (auto& t : types)
            if (t.extension == type.extension)
                return true;
    return false;
}

Result InputOutput::addType(const std::string& manager, const hostapi::FileTypeRecord& type) {
    managers_[manager].push_back(type);
    return logEnvironmentCall("files", "addType", manager + " " + type.extension, 0);
}

} // namespace standin
