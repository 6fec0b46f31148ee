#pragma once
// Directory: a folder of the host's file library.
#include "Src/Environment/File.h"

namespace kestrova {

class DataFile;
class WildcardPattern;

class Directory : public File {
public:
    Directory() = default;
    Directory(const String& path, bool create);
    Directory(const Directory& parent, const String& name, bool create);
    Directory(const Directory& other);
    Directory& operator=(const Directory& other);
    ~Directory() override;

    File* clone() const override;
    bool isValid() const override;
    bool isFolder() const override { return true; }
    String getLocation() const override;
    DateTime getModificationTime() const override;
    int setLocation(const String& location) override;

    // Whether a file of this folder (of its subfolders, when recursive) fits the pattern.
    bool contains(const WildcardPattern& pattern, bool matchFiles, bool matchFolders, bool recursive);
    bool remove();
    bool hasFolder() const { return hasFolder_; }
    const std::string& getFolderPath() const { return path_; } // ends with "/"

    Directory* createSubfolder(const String& name, int& error);
    DataFile* createFile(const String& name, int mode, int& error, const String& extension);

private:
    bool hasFolder_ = false;
    std::string path_;
};

} // namespace kestrova
