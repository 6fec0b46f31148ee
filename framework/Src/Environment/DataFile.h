#pragma once
// DataFile: a data file of the host's file library, opened lazily in its stored mode on the first data
// operation; with byte-order marks and the standard open and save dialogs.
#include <memory>
#include <vector>

#include "Src/Environment/Directory.h"
#include "Src/Environment/File.h"
#include "hostapi/InputOutput.h"

namespace kestrova {

class DataFile : public File {
public:
    static constexpr int DefaultMode = hostapi::openmode::ReadWrite;

    DataFile() = default;
    DataFile(const String& path, int mode, bool create);
    DataFile(Directory& folder, const String& name, int mode, bool create);
    DataFile(const DataFile& other);
    DataFile& operator=(const DataFile& other);
    ~DataFile() override;

    File* clone() const override;
    bool isValid() const override;
    bool isFolder() const override { return false; }
    String getLocation() const override;
    DateTime getModificationTime() const override;
    int setLocation(const String& location) override;

    bool open(int mode);
    bool close();
    bool isOpen() const;
    unsigned getPosition();
    unsigned getSize();
    // *length 0: the whole size of the host pointer block *block.
    bool read(char** block, unsigned* length);
    bool read(String& out, unsigned* length);
    // Reads up to count bytes at bytes; got receives the count read.
    bool readBytes(char* bytes, unsigned count, unsigned* got);
    unsigned skip(unsigned count);
    Directory* getDirectory() const;
    bool setPosition(unsigned position);
    bool setSize(unsigned size);
    bool copyFrom(DataFile& source);
    // count 0: the whole host pointer block at bytes.
    bool write(const char* bytes, unsigned count);
    bool write(const String& text);
    bool remove();
    int flush();
    int getMode() const { return mode_; }

    // 101 (UTF-32), 100 (UTF-16), 99 (UTF-8, with or without its mark) or 0 for a file under 3 bytes;
    // bigEndian receives whether the mark was FE FF (00 00 FE FF).
    int detectByteOrderMark(bool skip, bool* bigEndian = nullptr);
    // False for a code page without a mark or a mark that could not be written.
    bool writeByteOrderMark(int codePage, bool bigEndian = false);
    int getByteOrderMarkLength() const { return markLength_; }

    static DataFile* create(const String& location, int mode);
    // The host's location dialog ('SLPD'); a new file on the chosen location, null when none was chosen.
    static DataFile* chooseLocation(const String* start, bool flag, int mode);

    // The standard dialogs: a new file on the chosen location (created when missing), null on cancel.
    // selectedFilter: in, the filter to preselect; out, the filter the user chose.
    static DataFile* chooseSaveFile(const String& title, const std::vector<String>& descriptions,
                                    unsigned& selectedFilter, const String* startFolder,
                                    const std::vector<String>& extensions, const std::vector<int>& typeCodes, int mode);
    static DataFile* chooseOpenFile(const String& title, const std::vector<String>& descriptions,
                                    unsigned& selectedFilter, const String* startFolder,
                                    const std::vector<String>& extensions, const std::vector<int>& typeCodes, int mode);
    static DataFile* chooseSaveFile(const String& title, const String& description, const String* startFolder,
                                    const String& extension, int typeCode, int mode);
    static DataFile* chooseOpenFile(const String& title, const String& description, const String* startFolder,
                                    const String& extension, int typeCode, int mode);

private:
    void makeHostFile(const std::string& path, int notFound);
    void dropHostFile();

    std::unique_ptr<hostapi::HostFile> hostFile_;
    int mode_ = DefaultMode;
    int markLength_ = 0;
};

} // namespace kestrova
