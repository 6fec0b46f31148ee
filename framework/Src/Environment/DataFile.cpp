#include "Src/Environment/DataFile.h"

#include <algorithm>
#include <cstring>

#include "Src/Environment/HostAreas.h"
#include "Src/Environment/Memory.h"
#include "hostapi/Requests.h"

namespace kestrova {

namespace {

std::string text(const String& s) {
    return std::string(s.getText(), size_t(s.getByteLength()));
}

constexpr std::uint32_t kCreatorAny = 0x3F3F3F3Fu; // '????'
constexpr std::uint32_t kTypeText = hostapi::fourCC("TEXT");

DataFile* runDialog(int type, const String& title, const std::vector<String>& descriptions, unsigned& selectedFilter,
                    const String* startFolder, const std::vector<String>& extensions, int mode) {
    hostapi::FileDialogServices* dialogs = host::fileDialogs();
    hostapi::InputOutputServices* io = host::inputOutput();
    if (!dialogs || !io)
        return nullptr;
    hostapi::FileDialogRequest request;
    request.type = type;
    request.title = text(title);
    if (startFolder)
        request.folder = text(*startFolder);
    std::vector<unsigned> indexOfFilter; // the caller's index behind each filter of the dialog
    int preselect = -1;
    if (!descriptions.empty()) {
        for (unsigned i = 0; i < extensions.size() && i < descriptions.size(); ++i) {
            hostapi::FileTypeRecord fileType;
            fileType.extension = text(extensions[i]);
            fileType.creator = kCreatorAny;
            fileType.type = kTypeText;
            if (!io->searchForType(fileType))
                io->addType("kestrovaManager", fileType);
            request.filters.push_back({text(descriptions[i]) + " (*." + fileType.extension + ")", fileType.extension});
            indexOfFilter.push_back(i);
            if (i == selectedFilter)
                preselect = int(request.filters.size()) - 1;
        }
    }
    request.selectedFilter = preselect < 0 ? 0 : preselect;
    hostapi::FileDialogAnswer answer;
    if (!dialogs->invoke(request, answer))
        return nullptr;
    DataFile* file = DataFile::create(String(answer.path.c_str(), int(answer.path.size())), mode);
    selectedFilter =
        answer.filter >= 0 && size_t(answer.filter) < indexOfFilter.size() ? indexOfFilter[size_t(answer.filter)] : 0;
    return file;
}

} // namespace

DataFile::DataFile(const String& path, int mode, bool create) : mode_(mode) {
    makeHostFile(text(path), create ? hostapi::notfound::Create : hostapi::notfound::Fail);
}

DataFile::DataFile(Directory& folder, const String& name, int mode, bool create) : mode_(mode) {
    hostapi::InputOutputServices* io = host::inputOutput();
    if (!io || !folder.hasFolder()) {
        error_ = hostapi::err::General;
        return;
    }
    if (!isJoinableName(name)) {
        error_ = hostapi::err::BadFileName;
        return;
    }
    hostFile_.reset(io->newFileIn(folder.getFolderPath(), text(name),
                                  create ? hostapi::notfound::Create : hostapi::notfound::Fail));
    error_ = hostFile_->status();
}

DataFile::DataFile(const DataFile& other) : File(other), mode_(other.mode_) {
    if (other.hostFile_)
        makeHostFile(other.hostFile_->path(), hostapi::notfound::Fail);
}

DataFile& DataFile::operator=(const DataFile& other) {
    if (this == &other)
        return *this;
    dropHostFile();
    File::operator=(other);
    mode_ = other.mode_;
    markLength_ = 0;
    if (other.hostFile_)
        makeHostFile(other.hostFile_->path(), hostapi::notfound::Fail);
    return *this;
}

DataFile::~DataFile() {
    dropHostFile();
}

void DataFile::makeHostFile(const std::string& path, int notFound) {
    hostapi::InputOutputServices* io = host::inputOutput();
    if (!io) {
        error_ = hostapi::err::General;
        return;
    }
    hostFile_.reset(io->newFile(path, notFound));
    error_ = hostFile_->status();
}

void DataFile::dropHostFile() {
    close();
    hostFile_.reset();
}

File* DataFile::clone() const {
    return new DataFile(*this);
}

bool DataFile::isValid() const {
    if (!hostFile_)
        return false;
    return hostFile_->isOpen() || hostFile_->status() == 0;
}

String DataFile::getLocation() const {
    if (!hostFile_)
        return String();
    const std::string& path = hostFile_->path();
    return String(path.c_str(), int(path.size()));
}

DateTime DataFile::getModificationTime() const {
    if (!hostFile_)
        return DateTime();
    std::int64_t seconds = 0;
    std::int32_t micro = 0;
    error_ = hostFile_->getModificationTime(seconds, micro);
    hostapi::SystemServices* system = host::system();
    hostapi::TimeRecord record;
    if (error_ != 0 || !system || system->getTimeRecord(seconds, hostapi::timeflag::Local, record) != 0)
        return DateTime();
    return DateTime(record);
}

int DataFile::setLocation(const String& location) {
    dropHostFile();
    makeHostFile(text(location), hostapi::notfound::Fail);
    return error_;
}

DataFile* DataFile::create(const String& location, int mode) {
    auto* file = new DataFile();
    file->mode_ = mode;
    file->makeHostFile(text(location), hostapi::notfound::Create);
    if (!file->isValid()) {
        delete file;
        return nullptr;
    }
    return file;
}

DataFile* DataFile::chooseLocation(const String* start, bool flag, int mode) {
    hostapi::ServiceTable* services = hostServices();
    if (!services || !services->requests)
        return nullptr;
    hostapi::LocationChoice choice;
    if (start)
        choice.location = text(*start);
    choice.flag = !flag;
    if (services->requests->request(hostapi::Family::Interface, hostapi::code::ChooseLocation, &choice) != 0 ||
        !choice.chosen)
        return nullptr;
    return create(String(choice.location.c_str(), int(choice.location.size())), mode);
}

bool DataFile::open(int mode) {
    if (!hostFile_)
        return false;
    std::uint64_t position = 0;
    if (hostFile_->isOpen()) {
        if (mode == mode_)
            return true;
        hostFile_->getPosition(position);
        hostFile_->close();
    }
    error_ = hostFile_->open(mode);
    if (error_ != 0)
        return false;
    mode_ = mode;
    if (position > 0) {
        std::uint64_t skipped = 0;
        hostFile_->skip(position, skipped);
    }
    return true;
}

bool DataFile::close() {
    if (hostFile_ && hostFile_->isOpen())
        hostFile_->close();
    return true;
}

bool DataFile::isOpen() const {
    return hostFile_ && hostFile_->isOpen();
}

unsigned DataFile::getPosition() {
    if (!open(mode_))
        return 0;
    std::uint64_t position = 0;
    error_ = hostFile_->getPosition(position);
    return error_ == 0 ? unsigned(position) : 0;
}

unsigned DataFile::getSize() {
    if (!open(mode_))
        return 0;
    std::uint64_t length = 0;
    error_ = hostFile_->getDataLength(length);
    return error_ == 0 ? unsigned(length) : 0;
}

bool DataFile::readBytes(char* bytes, unsigned count, unsigned* got) {
    if (got)
        *got = 0;
    if (!open(mode_))
        return false;
    if (count == 0)
        return true;
    std::uint64_t read = 0;
    error_ = hostFile_->readBin(bytes, count, read);
    if (got)
        *got = unsigned(read);
    return error_ == 0;
}

bool DataFile::read(char** block, unsigned* length) {
    if (!block || !length)
        return false;
    if (!open(mode_))
        return false;
    unsigned count = *length == 0 ? unsigned(getPointerSize(*block)) : *length;
    if (count == 0)
        return true;
    if (!*block)
        return false;
    return readBytes(*block, count, length);
}

bool DataFile::read(String& out, unsigned* length) {
    if (!length)
        return false;
    out.clear();
    if (!open(mode_))
        return false;
    if (*length == 0)
        return true;
    std::string bytes(*length, '\0');
    const bool ok = readBytes(bytes.data(), *length, length);
    out.assign(bytes.data(), int(*length) + 1); // the NUL behind ends the text
    return ok;
}

unsigned DataFile::skip(unsigned count) {
    if (!open(mode_))
        return 0;
    std::uint64_t skipped = 0;
    error_ = hostFile_->skip(count, skipped);
    return unsigned(skipped);
}

Directory* DataFile::getDirectory() const {
    std::string path = text(getPath());
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return nullptr;
    std::string folder = path.substr(0, slash + 1);
    return new Directory(String(folder.c_str(), int(folder.size())), false);
}

bool DataFile::setPosition(unsigned position) {
    if (!open(mode_))
        return false;
    error_ = hostFile_->setPosition(position);
    return error_ == 0;
}

bool DataFile::setSize(unsigned size) {
    if (!open(mode_))
        return false;
    error_ = hostFile_->setDataLength(size);
    return error_ == 0;
}

bool DataFile::copyFrom(DataFile& source) {
    unsigned size = source.getSize();
    if (source.getError() != 0 || !source.setPosition(0)) // the whole source, from its start
        return false;
    char block[16384];
    for (unsigned done = 0; done < size;) {
        unsigned want = std::min<unsigned>(sizeof block, size - done), got = 0;
        if (!source.readBytes(block, want, &got) || got == 0)
            return false;
        if (!write(block, got))
            return false;
        done += got;
    }
    return true;
}

bool DataFile::write(const char* bytes, unsigned count) {
    if (!open(mode_))
        return false;
    if (count == 0)
        count = unsigned(getPointerSize(bytes));
    if (count == 0)
        return true;
    if (!bytes)
        return false;
    error_ = hostFile_->writeBin(bytes, count);
    return error_ == 0;
}

bool DataFile::write(const String& text) {
    if (!open(mode_))
        return false;
    if (text.isEmpty())
        return true;
    return write(text.getText(), unsigned(text.getByteLength()));
}

bool DataFile::remove() {
    close();
    hostapi::InputOutputServices* io = host::inputOutput();
    if (!io || !hostFile_)
        return false;
    error_ = io->remove(hostFile_->path());
    return error_ == 0;
}

int DataFile::flush() {
    return hostFile_ ? hostFile_->flush() : 0;
}

int DataFile::detectByteOrderMark(bool skip, bool* bigEndian) {
    if (bigEndian)
        *bigEndian = false;
    unsigned size = getSize();
    if (size < 3)
        return 0;
    unsigned p = getPosition();
    unsigned char b[4] = {};
    unsigned want = size >= 4 ? 4 : 3, got = 0;
    int code = 99, length = 0;
    bool big = false;
    if (!setPosition(0) || !readBytes(reinterpret_cast<char*>(b), want, &got) || got < 3) {
        code = 99; // a start that cannot be read carries no mark
        length = 0;
    } else if (got == 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) {
        code = 101, length = 4, big = true;
    } else if (got == 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) {
        code = 101, length = 4;
    } else if (b[0] == 0xFF && b[1] == 0xFE) {
        code = 100, length = 2;
    } else if (b[0] == 0xFE && b[1] == 0xFF) {
        code = 100, length = 2, big = true;
    } else if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        code = 99, length = 3;
    }
    markLength_ = length;
    if (bigEndian)
        *bigEndian = big;
    setPosition(skip && p < unsigned(length) ? unsigned(length) : p);
    return code;
}

bool DataFile::writeByteOrderMark(int codePage, bool bigEndian) {
    static const unsigned char utf8[] = {0xEF, 0xBB, 0xBF};
    static const unsigned char utf16le[] = {0xFF, 0xFE}, utf16be[] = {0xFE, 0xFF};
    static const unsigned char utf32le[] = {0xFF, 0xFE, 0, 0}, utf32be[] = {0, 0, 0xFE, 0xFF};
    const unsigned char* mark = nullptr;
    unsigned length = 0;
    if (codePage == 0 || codePage == 2)
        codePage = 99;
    switch (codePage) {
    case 99:
        mark = utf8, length = 3;
        break;
    case 100:
        mark = bigEndian ? utf16be : utf16le, length = 2;
        break;
    case 101:
        mark = bigEndian ? utf32be : utf32le, length = 4;
        break;
    default:
        return false;
    }
    unsigned before = getPosition();
    if (!setPosition(0) || !write(reinterpret_cast<const char*>(mark), length))
        return false;
    return before == 0 || setPosition(before + length);
}

DataFile* DataFile::chooseSaveFile(const String& title, const std::vector<String>& descriptions,
                                   unsigned& selectedFilter, const String* startFolder,
                                   const std::vector<String>& extensions, const std::vector<int>&, int mode) {
    return runDialog(hostapi::filedialog::Save, title, descriptions, selectedFilter, startFolder, extensions, mode);
}

DataFile* DataFile::chooseOpenFile(const String& title, const std::vector<String>& descriptions,
                                   unsigned& selectedFilter, const String* startFolder,
                                   const std::vector<String>& extensions, const std::vector<int>&, int mode) {
    return runDialog(hostapi::filedialog::Open, title, descriptions, selectedFilter, startFolder, extensions, mode);
}

DataFile* DataFile::chooseSaveFile(const String& title, const String& description, const String* startFolder,
                                   const String& extension, int typeCode, int mode) {
    unsigned selected = 0;
    return chooseSaveFile(title, {description}, selected, startFolder, {extension}, {typeCode}, mode);
}

DataFile* DataFile::chooseOpenFile(const String& title, const String& description, const String* startFolder,
                                   const String& extension, int typeCode, int mode) {
    unsigned selected = 0;
    return chooseOpenFile(title, {description}, selected, startFolder, {extension}, {typeCode}, mode);
}

} // namespace kestrova
