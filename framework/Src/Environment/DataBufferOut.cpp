/*
 * Bytes and values written here gather in one heap-allocated stage and move on in blocks to
 * whichever single target the last open chose. Numbers and booleans are turned into text first and
 * take the same path through write. That path fills the stage, asks makeRoom when it is full, and
 * reaches the target through deliver. Once the state is nonzero, writes and deliveries do nothing
 * until the next open clears it.
 */
#include "Src/Environment/DataBufferOut.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "Src/Environment/DataFile.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/NumberText.h"
#include "hostapi/Unicode.h"

namespace kestrova {

// With no target, bytes are staged as usual and dropped on delivery.
DataBufferOut::DataBufferOut() {
    open(nullptr, nullptr, nullptr, nullptr, true);
}
DataBufferOut::DataBufferOut(DataFile* file) {
    open(nullptr, file, nullptr, nullptr, true);
}
DataBufferOut::DataBufferOut(MemoryBlock* block) {
    open(block, nullptr, nullptr, nullptr, true);
}
DataBufferOut::DataBufferOut(String* text) {
    open(nullptr, nullptr, text, nullptr, true);
}
DataBufferOut::DataBufferOut(char** pointerHolder) {
    open(nullptr, nullptr, nullptr, pointerHolder, true);
}

DataBufferOut::~DataBufferOut() {
    try {
        // The last staged bytes go out here, so the target must outlive this object.
        flush();
        if (stage_)
            freePointer(&stage_);
    } catch (...) { // a destructor lets no memory failure out; what was staged is lost
    }
}

// Resets the counts without delivering, so bytes still staged are lost; the one-target overloads
// flush to the old target first. An existing stage is kept with its grown capacity.
void DataBufferOut::open(MemoryBlock* block, DataFile* file, String* text, char** pointerHolder, bool allocateStage) {
    state_ = 0;
    if (allocateStage && !stage_) {
        stage_ = allocatePointer(FirstStageSize + 1); // room for a NUL behind the staged bytes
        capacity_ = FirstStageSize;
    }
    staged_ = 0;
    written_ = 0;
    block_ = block;
    file_ = file;
    string_ = text;
    pointerHolder_ = pointerHolder;
    // Moves to the end of the file so that deliveries append.
    if (file_)
        file_->setPosition(file_->getSize());
}

bool DataBufferOut::open(DataFile* file) {
    flush();
    open(nullptr, file, nullptr, nullptr, true);
    // Moving to the end has already made the file open itself, so a failure there shows in this
    // result.
    return file ? file->getError() == 0 : true;
}

void DataBufferOut::open(MemoryBlock* block) {
    flush();
    open(block, nullptr, nullptr, nullptr, true);
}

void DataBufferOut::open(String* text) {
    flush();
    open(nullptr, nullptr, text, nullptr, true);
}

void DataBufferOut::open(char** pointerHolder) {
    flush();
    open(nullptr, nullptr, nullptr, pointerHolder, true);
}

int DataBufferOut::getError() const {
    if (file_)
        return file_->getError();
    if (block_)
        return lastMemoryError();
    return 0;
}

void DataBufferOut::deliver(bool whole) {
    // The test for an empty stage also protects file targets: DataFile::write takes a count of 0
    // as the size of a whole host pointer block.
    if (state_ != 0 || staged_ <= 0)
        return;
    int count = staged_;
    if (string_ && !whole) {
        // The stage may end inside a UTF-8 character: keep its first bytes for the next delivery.
        int start = count;
        // Looks back at most three bytes for the last one that is not a continuation byte. If a
        // full stage of 61440 ends in E2 82, the lead E2 needs 3 bytes but has 2, so count becomes
        // 61438 and both bytes wait. If no such byte is found, everything goes out.
        for (int k = 1; k <= 3 && count - k >= 0; ++k) {
            const unsigned char b = (unsigned char)stage_[count - k];
            if ((b & 0xC0) != 0x80) {
                start = count - k;
                break;
            }
        }
        if (start < count) {
            const unsigned char lead = (unsigned char)stage_[start];
            const int need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (count - start < need)
                count = start;
        }
    }
    if (file_) {
        if (!file_->write(stage_, unsigned(count)))
            setState(StateFail);
    } else if (block_) {
        block_->append(stage_, count);
    } else if (string_) {
        const char next = stage_[count];
        // When count equals the capacity, this lands in the extra byte allocated behind the stage.
        // Otherwise it covers the first byte of a held-back character, which is why it is restored
        // afterwards.
        stage_[count] = 0; // a text takes whole characters up to a NUL
        string_->append(stage_, count + 1);
        stage_[count] = next;
    } else if (pointerHolder_) {
        // written_ is 0 after an open, so an existing block is overwritten from its start, and it
        // is resized only when too small.
        if (!*pointerHolder_)
            *pointerHolder_ = allocatePointer(count);
        else if (getPointerSize(*pointerHolder_) < written_ + count)
            resizePointer(pointerHolder_, written_ + count); // the host grows the block in place with hidden room
        std::memcpy(*pointerHolder_ + written_, stage_, size_t(count));
        written_ += count;
    }
    // Held-back bytes move to the front, where the rest of their character will follow them.
    if (count < staged_)
        std::memmove(stage_, stage_ + count, size_t(staged_ - count));
    staged_ -= count;
}

DataBufferOut& DataBufferOut::write(const char* bytes, int count) {
    if (state_ != 0 || count < 1 || !bytes)
        return *this;
    if (!stage_) { // opened without a stage: it comes with the first bytes
        stage_ = allocatePointer(FirstStageSize + 1);
        capacity_ = FirstStageSize;
    }
    while (count > 0) {
        if (staged_ >= capacity_) { // a full stage goes out only when more bytes follow
            makeRoom(count);
            if (isBad())
                break;
        }
        const int n = std::min(count, capacity_ - staged_);
        std::memcpy(stage_ + staged_, bytes, size_t(n));
        staged_ += n;
        bytes += n;
        count -= n;
    }
    return *this;
}

void DataBufferOut::makeRoom(int wanted) {
    if (capacity_ >= StageSize) {
        deliver(false);
        return;
    }
    // At least doubles, up to StageSize: a full 1024-byte stage becomes 2048 for 1 more byte, but
    // 6024 for 5000 more.
    const int grown =
        int(std::min<std::int64_t>(StageSize, std::max<std::int64_t>(2 * capacity_, std::int64_t(staged_) + wanted)));
    resizePointer(&stage_, grown + 1);
    capacity_ = grown;
}

// Empties the stage only; the file's own flush is not called.
DataBufferOut& DataBufferOut::flush() {
    deliver(true);
    return *this;
}

DataBufferOut& DataBufferOut::operator<<(const String& text) {
    return write(text.getText(), text.getByteLength());
}

DataBufferOut& DataBufferOut::operator<<(const char* text) {
    return text ? write(text, int(std::strlen(text))) : *this;
}

template <typename T> DataBufferOut& DataBufferOut::writeInteger(T value) {
    // Enough for the longest value passed in, the 11 characters of -2147483648; no NUL is needed
    // because the length is passed on.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return write(digits, int(end - digits));
}

DataBufferOut& DataBufferOut::operator<<(int value) {
    return writeInteger(value);
}
DataBufferOut& DataBufferOut::operator<<(unsigned int value) {
    return writeInteger(value);
}
DataBufferOut& DataBufferOut::operator<<(short value) {
    return writeInteger(value);
}
DataBufferOut& DataBufferOut::operator<<(unsigned short value) {
    return writeInteger(value);
}

DataBufferOut& DataBufferOut::operator<<(double value) {
    char text[32];
    return write(text, writeGeneral(value, text));
}

DataBufferOut& DataBufferOut::operator<<(bool value) {
    if (flags_ & FlagBooleanWords)
        return *this << (value ? "true" : "false");
    return *this << (value ? "1" : "0");
}

} // namespace kestrova
