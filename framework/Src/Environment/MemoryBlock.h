#pragma once
// MemoryBlock: owns one host handle (null when empty) and frees it when destroyed.
namespace kestrova {

class MemoryBlock {
public:
    MemoryBlock() noexcept = default;
    explicit MemoryBlock(int size);
    MemoryBlock(const void* bytes, int length);
    MemoryBlock(const MemoryBlock& other);
    MemoryBlock(MemoryBlock&& other) noexcept;
    MemoryBlock& operator=(const MemoryBlock& other);
    MemoryBlock& operator=(MemoryBlock&& other) noexcept;
    virtual ~MemoryBlock();
    virtual MemoryBlock* clone() const;

    void adopt(char** handle);
    void resize(int size);
    void append(const char* bytes, int length);
    void setHandle(char** handle);
    char** releaseHandle();

    char** getHandle() const { return handle_; }
    // The block's bytes, null when empty; valid until the block is resized or freed.
    char* getData() const { return handle_ ? *handle_ : nullptr; }
    int getSize() const;
    bool isEmpty() const { return getSize() == 0; }

private:
    char** handle_ = nullptr;
};

} // namespace kestrova
