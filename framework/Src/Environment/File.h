#pragma once
// File: a file-system entry over the host's file library. Locations are native paths; a folder's path
// ends with "/". Every host call's result is kept in the entry (getError); nothing here shows a message.
#include "Src/Environment/DateTime.h"
#include "Src/Environment/String.h"

namespace kestrova {

class File {
public:
    // Who may use an entry whose rights grantUserAccess sets.
    enum class Access {
        PerUser, // folders 0700, files 0600
        Common,  // folders 2775 and files 0664: the owner and the group write, others read
    };

    File() = default;
    File(const File& other) = default;
    File& operator=(const File& other) = default;
    virtual ~File();

    virtual File* clone() const = 0;
    virtual String getName() const;
    virtual String getExtension() const;
    virtual String getInfo() const;
    virtual String getPath() const;
    virtual String getURL() const;
    virtual int getError() const;
    virtual bool isValid() const = 0;
    virtual bool isFolder() const = 0;
    virtual String getLocation() const = 0; // the native path, empty when there is no host object
    virtual DateTime getModificationTime() const = 0;
    virtual void rename(const String& newName);
    virtual void setPath(const String& path);
    virtual int setLocation(const String& location) = 0;

    bool operator==(const File& other) const;
    static bool samePath(const File& a, const File& b);
    // Sets the entry's access rights explicitly, whatever the process's umask; true when they were set.
    static bool grantUserAccess(const File& entry, Access access = Access::Common);

    // A name that may be joined onto a folder: no "/", "\" or NUL, and not "." or "..".
    static bool isJoinableName(const String& name);

protected:
    mutable int error_ = 0;
};

} // namespace kestrova
