#pragma once
// The host's file library: locations (native paths), files, folders, the tree enumerator and the
// file-type manager. Paths are native UTF-8 paths; a folder's path ends with "/".
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/Codes.h"

namespace hostapi {

namespace ioerr {
constexpr Result NotFound = Result(0x81061001u);     // no such file or folder
constexpr Result AccessDenied = Result(0x81061002u); // the system refused access
constexpr Result ReadFailed = Result(0x81061003u);   // a read failed or ran past the end
constexpr Result WriteFailed = Result(0x81061004u);  // a write failed (for example a full disk)
constexpr Result NotOpen = Result(0x81061005u);      // a data operation on a closed file
constexpr Result WrongKind = Result(0x81061006u);    // a folder where a file was expected, or the reverse
constexpr Result Exists = Result(0x81061007u);       // the target of a rename exists already
constexpr Result BadPosition = Result(0x81061008u);  // a position or length out of range
} // namespace ioerr

// Open modes of a host file.
namespace openmode {
constexpr int Read = 1;
constexpr int Write = 2;
constexpr int ReadWrite = 3; // the default
} // namespace openmode

// Not-found treatment when making a file or folder object.
namespace notfound {
constexpr int Fail = 0;   // report NotFound in the object's status
constexpr int Create = 1; // create it when it is missing
} // namespace notfound

// A host file object (not yet open when made). Owned by whoever asked for it; released by deleting it.
class HostFile {
public:
    virtual ~HostFile() = default;
    virtual Result status() const = 0;           // 0 when the file exists and is usable
    virtual const std::string& path() const = 0; // its location
    virtual Result open(int mode) = 0;
    virtual Result close() = 0;
    virtual bool isOpen() const = 0;
    virtual Result getDataLength(std::uint64_t& length) = 0;
    virtual Result setDataLength(std::uint64_t length) = 0;
    virtual Result getPosition(std::uint64_t& position) = 0;
    virtual Result setPosition(std::uint64_t position) = 0;
    virtual Result skip(std::uint64_t count, std::uint64_t& skipped) = 0;
    // Reads up to count bytes; read receives the count read. Reading past the end reads what is there
    // and answers ReadFailed only when nothing at all could be read.
    virtual Result readBin(char* bytes, std::uint64_t count, std::uint64_t& read) = 0;
    virtual Result writeBin(const char* bytes, std::uint64_t count) = 0;
    virtual Result flush() = 0;
    // Modification time in seconds since 1970-01-01 00:00:00 UTC and microseconds.
    virtual Result getModificationTime(std::int64_t& seconds, std::int32_t& microseconds) = 0;
};

// The six callbacks of the tree enumerator, with the folder the entry lies in (ending with "/").
// Entries of one folder come in byte order of their names; links to folders are never followed and
// are handed to acceptOther, like every entry that is neither a file nor a folder.
class TreeVisitor {
public:
    virtual ~TreeVisitor() = default;
    virtual bool acceptName(const std::string& parent, const std::string& name, bool isFolder) = 0; // false skips it
    virtual bool visitFile(const std::string& parent, const std::string& name) = 0;
    virtual bool enterFolder(const std::string& parent, const std::string& name) = 0; // true: walk into it
    virtual bool acceptOther(const std::string& parent, const std::string& name) = 0;
    virtual void folderEntered(const std::string& parent, const std::string& name) = 0;
    virtual void folderLeft(const std::string& parent, const std::string& name) = 0;
    virtual bool stopRequested() = 0; // asked after every callback: true ends the walk
};

struct FileTypeRecord {
    std::string description;
    std::string extension;
    std::uint32_t creator = 0; // '????' in every type the framework makes
    std::uint32_t type = 0;    // 'TEXT'
};

class InputOutputServices {
public:
    virtual ~InputOutputServices() = default;

    // Locations
    virtual std::string toURL(const std::string& path) = 0; // "file://" and the percent-encoded path
    virtual bool isFolderPath(const std::string& path) = 0; // an existing folder

    // Files: a new host file object on path, or on name in folder; status() tells whether it exists.
    virtual HostFile* newFile(const std::string& path, int notFoundTreatment) = 0;
    virtual HostFile* newFileIn(const std::string& folder, const std::string& name, int notFoundTreatment) = 0;

    // Folders: 0 when the folder exists (or was made); the path answered ends with "/".
    virtual Result newFolder(const std::string& path, int notFoundTreatment, std::string& folderPath) = 0;
    virtual Result newFolderIn(const std::string& parent, const std::string& name, int notFoundTreatment,
                               std::string& folderPath) = 0;

    // The file system
    virtual Result remove(const std::string& path) = 0; // a file, or a folder with what it holds
    virtual Result rename(const std::string& path, const std::string& newName) = 0;
    virtual Result setAccess(const std::string& path, unsigned mode) = 0; // permission bits, set as given
    virtual Result getSpecialLocation(int which, std::string& folderPath) = 0;
    virtual Result enumerate(const std::string& folder, TreeVisitor& visitor, bool restrictLinks) = 0;

    // The file-type manager
    virtual bool searchForType(const FileTypeRecord& type) = 0; // known to the host's root group
    virtual Result addType(const std::string& manager, const FileTypeRecord& type) = 0;

    // The file system's replacing rename: as rename, but an existing file of the new name is replaced in
    // one step (never a moment without either file); a folder of that name answers WrongKind.
    virtual Result renameReplacing(const std::string& path, const std::string& newName) = 0;
};

} // namespace hostapi
