#pragma once
// The host events of kind 'FILE': a file with its code, name and a value. No host callback raises
// them yet; File3DEvent adds a share of a host object (a thread-safe count, as the host's own).
#include <cstdint>
#include <memory>

#include "Src/Environment/DataFile.h"
#include "Src/Environment/HostEvents.h"
#include "Src/Environment/String.h"

namespace kestrova {

class FileEvent : public HostEvent {
public:
    // The event takes the file (null for none).
    FileEvent(std::int32_t value, std::int16_t fileCode, DataFile* file, const String& name, std::int32_t number,
              bool flag, Receiver* receiver = nullptr)
        : HostEvent(hostevent::File, value, receiver), fileCode(fileCode), file(file), name(name), number(number),
          flag(flag) {}
    FileEvent(const FileEvent& other)
        : HostEvent(other), fileCode(other.fileCode), file(other.file ? new DataFile(*other.file) : nullptr),
          name(other.name), number(other.number), flag(other.flag) {}
    FileEvent& operator=(const FileEvent& other) {
        if (this != &other) {
            HostEvent::operator=(other);
            std::unique_ptr<DataFile> copy(other.file ? new DataFile(*other.file) : nullptr);
            delete file;
            file = copy.release();
            fileCode = other.fileCode;
            name = other.name;
            number = other.number;
            flag = other.flag;
        }
        return *this;
    }
    ~FileEvent() override { delete file; }

    virtual std::int16_t getFileCode() const { return fileCode; }
    DataFile* getFile() const { return file; }

    std::int16_t fileCode;
    DataFile* file; // owned
    String name;
    std::int32_t number;
    bool flag;
};

class File3DEvent : public FileEvent {
public:
    File3DEvent(std::int32_t value, std::int16_t fileCode, DataFile* file, const String& name, std::int32_t number,
                bool flag, std::shared_ptr<void> hostObject, Receiver* receiver = nullptr)
        : FileEvent(value, fileCode, file, name, number, flag, receiver), hostObject(std::move(hostObject)) {}

    std::shared_ptr<void> hostObject;
};

} // namespace kestrova
