/*
 * Derives an entry's name, extension, path and URL from the location its subclass supplies, and
 * passes renames and access rights to the host's input/output services. The getters work from
 * getLocation on each call, so nothing derived is cached. getPath adds the folder slash, and
 * getURL, both comparisons and grantUserAccess build on it.
 */
#include "Src/Environment/File.h"

#include <cstring>

#include "Src/Environment/HostAreas.h"

namespace kestrova {

namespace {

// The last local name of a path (a trailing "/" ignored), and the path without it.
std::string lastName(std::string path, std::string* rest = nullptr) {
    // The size check keeps the root "/" from being stripped to nothing.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // For "/a/b/" the stripped path is "/a/b", so the name is "b" and the rest "/a/".
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (rest)
        *rest = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return path == "/" ? std::string() : name;
}

} // namespace

File::~File() = default;

String File::getName() const {
    std::string rest;
    std::string name = lastName(getLocation().getText(), &rest);
    // A last part "rfs" is skipped in favour of its parent: "/x/Doc/rfs" gives "Doc".
    if (name == "rfs")
        name = lastName(rest);
    return String(name.c_str(), int(name.size()));
}

String File::getExtension() const {
    std::string name = lastName(getLocation().getText());
    size_t dot = name.rfind('.');
    // A leading dot starts a name, not an extension: ".profile" gives none, "a.tar.gz" gives "gz".
    if (dot == std::string::npos || dot == 0)
        return String();
    return String(name.c_str() + dot + 1, int(name.size() - dot - 1));
}

String File::getInfo() const {
    return String();
}

String File::getPath() const {
    String path = getLocation();
    if (path.isEmpty())
        return path;
    // Indexing the last byte relies on the empty path having returned above.
    if (isFolder() && path.getText()[path.getByteLength() - 1] != '/')
        path.append('/');
    return path;
}

String File::getURL() const {
    hostapi::InputOutputServices* io = host::inputOutput();
    String path = getPath();
    if (!io || path.isEmpty())
        return String();
    std::string url = io->toURL(path.getText());
    return String(url.c_str(), int(url.size()));
}

int File::getError() const {
    return error_;
}

void File::rename(const String& newName) {
    hostapi::InputOutputServices* io = host::inputOutput();
    if (!io) {
        error_ = hostapi::err::General;
        return;
    }
    error_ = io->rename(getLocation().getText(), newName.getText());
}

void File::setPath(const String& path) {
    setLocation(path);
}

bool File::operator==(const File& other) const {
    return getURL() == other.getURL();
}

// Compares path text alone and needs no host services, unlike operator==, which goes through
// getURL.
bool File::samePath(const File& a, const File& b) {
    return a.getPath() == b.getPath();
}

bool File::grantUserAccess(const File& entry, Access access) {
    hostapi::InputOutputServices* io = host::inputOutput();
    String path = entry.getPath();
    if (!io || path.isEmpty())
        return false;
    // The leading 2 in 02775 is the set-group-ID bit, which on POSIX systems commonly makes new
    // entries inherit the folder's group.
    unsigned mode =
        entry.isFolder() ? (access == Access::Common ? 02775u : 0700u) : (access == Access::Common ? 0664u : 0600u);
    return io->setAccess(path.getText(), mode) == 0;
}

bool File::isJoinableName(const String& name) {
    const char* text = name.getText();
    int bytes = name.getByteLength();
    // strlen stops at the first NUL, so "a\0b" measures 2 against 3 bytes and is refused. The C
    // string checks below therefore see the whole name.
    if (bytes == 0 || std::strlen(text) != size_t(bytes))
        return false;
    if (std::strpbrk(text, "/\\"))
        return false;
    return std::strcmp(text, ".") != 0 && std::strcmp(text, "..") != 0;
}

} // namespace kestrova
