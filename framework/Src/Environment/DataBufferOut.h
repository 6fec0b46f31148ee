#pragma once
// DataBufferOut: a byte stream collected in a 61440-byte stage and handed on to one target: a file
// (appended to), a memory block, a text, or a host pointer block that it creates and grows to the exact
// size written.
#include "Src/Environment/CadIO.h"
#include "Src/Environment/String.h"

namespace kestrova {

class DataFile;
class MemoryBlock;

class DataBufferOut : public virtual CadIO {
public:
    static constexpr int StageSize = 61440;
    static constexpr int FirstStageSize = 1024;

    DataBufferOut();
    explicit DataBufferOut(DataFile* file);
    explicit DataBufferOut(MemoryBlock* block);
    explicit DataBufferOut(String* text);
    explicit DataBufferOut(char** pointerHolder);
    DataBufferOut(const DataBufferOut&) = delete;
    DataBufferOut& operator=(const DataBufferOut&) = delete;
    ~DataBufferOut() override;

    void open(MemoryBlock* block, DataFile* file, String* text, char** pointerHolder, bool allocateStage);
    bool open(DataFile* file);
    void open(MemoryBlock* block);
    void open(String* text);
    void open(char** pointerHolder);

    int getError() const override;

    DataBufferOut& write(const char* bytes, int count);
    DataBufferOut& operator<<(const String& text);
    DataBufferOut& operator<<(const char* text);
    DataBufferOut& operator<<(int value);
    DataBufferOut& operator<<(unsigned int value);
    DataBufferOut& operator<<(short value);
    DataBufferOut& operator<<(unsigned short value);
    DataBufferOut& operator<<(double value);
    DataBufferOut& operator<<(bool value);
    DataBufferOut& operator<<(char c) {
        if (state_ != 0)
            return *this;
        if (!stage_ || staged_ >= capacity_) {
            if (!stage_)
                return write(&c, 1);
            makeRoom(1);
            if (isBad())
                return *this;
        }
        stage_[staged_++] = c;
        return *this;
    }
    DataBufferOut& flush();

    int getStaged() const { return staged_; }
    int getWritten() const { return written_; }

private:
    // Hands the staged bytes to the target; a text target keeps back a character cut by a full stage
    // unless everything must go (whole).
    void deliver(bool whole);
    // Room for more bytes in a full stage: a stage short of StageSize grows (towards wanted more
    // bytes), a whole one is delivered.
    void makeRoom(int wanted);
    template <typename T> DataBufferOut& writeInteger(T value);

    DataFile* file_ = nullptr;
    MemoryBlock* block_ = nullptr;
    String* string_ = nullptr;
    char** pointerHolder_ = nullptr;
    char* stage_ = nullptr;
    int capacity_ = 0; // of the stage, up to StageSize: most buffers write a few bytes
    int staged_ = 0;
    int written_ = 0;
};

} // namespace kestrova
