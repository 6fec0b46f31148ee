/*
 * Moves a picture or a drawing's data block between an owned object and one handle of a memo
 * store, copying the bytes in both directions so that neither side depends on the other's memory.
 * Getters and writeTo call load first, while readFrom and the setters mark the memo as loaded.
 * Exceptions derived from std::exception during a transfer become a false result.
 */
#include "elements/PictureMemos.h"

#include <exception>

#include "Src/Environment/Memory.h"
#include "interface/Image.h"

namespace kestrova {
namespace {

// A new handle in the member with the bytes (freed first; none for no bytes).
void putBytes(char*** member, const char* bytes, int size) {
    // The old handle goes before the copy is made, so the bytes must not point into it.
    freeHandle(member);
    if (size <= 0)
        return;
    *member = allocateHandle(size);
    if (!*member)
        throwMemoryError();
    copyMemory(**member, bytes, size);
}

} // namespace

ImageMemo::ImageMemo() = default;
// Defined here because unique_ptr needs the complete Image type to delete it, and the header only
// declares the class.
ImageMemo::~ImageMemo() = default;

ImageMemo::ImageMemo(const ImageMemo& other)
    : Memo(other), image(other.image ? std::make_unique<Image>(*other.image) : nullptr) {}

ImageMemo& ImageMemo::operator=(const ImageMemo& other) {
    if (this != &other) {
        Memo::operator=(other);
        image = other.image ? std::make_unique<Image>(*other.image) : nullptr;
    }
    return *this;
}

bool ImageMemo::writeTo(MemoStore& store) {
    load(getMemoMask());
    if (!image)
        return true;
    try {
        MemoryBlock& bytes = image->getData();
        putBytes(store.targetPicture(), bytes.getData(), bytes.getSize());
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool ImageMemo::readFrom(MemoStore& store) {
    try {
        char** handle = store.getPicture();
        if (handle) {
            MemoryBlock copy(*handle, getHandleSize(handle));
            image = std::make_unique<Image>(copy, true);
        }
    } catch (const std::exception&) {
        return false;
    }
    // Reached only without an exception; a failed read leaves the loaded mark as it was.
    loaded = 1;
    return true;
}

Image* ImageMemo::getImage() {
    load(getMemoMask());
    return image.get();
}

void ImageMemo::setImage(Image* made) {
    // Passing back the pointer from getImage must do nothing, as reset would delete the picture
    // and keep a dangling pointer.
    if (made != image.get())
        image.reset(made);
    loaded = 1;
}

DrawingDataMemo::DrawingDataMemo(const DrawingDataMemo& other)
    : Memo(other), data(other.data ? std::make_unique<MemoryBlock>(*other.data) : nullptr) {}

DrawingDataMemo& DrawingDataMemo::operator=(const DrawingDataMemo& other) {
    if (this != &other) {
        Memo::operator=(other);
        data = other.data ? std::make_unique<MemoryBlock>(*other.data) : nullptr;
    }
    return *this;
}

bool DrawingDataMemo::writeTo(MemoStore& store) {
    load(getMemoMask());
    try {
        // Without data the target handle is still freed, so no earlier block stays in the store.
        char*** member = store.targetDrawingData();
        if (data)
            putBytes(member, data->getData(), data->getSize());
        else
            freeHandle(member);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool DrawingDataMemo::readFrom(MemoStore& store) {
    try {
        char** handle = store.getDrawingData();
        // A null handle clears the held block, so data left from an earlier read does not survive.
        data = handle ? std::make_unique<MemoryBlock>(*handle, getHandleSize(handle)) : nullptr;
    } catch (const std::exception&) {
        return false;
    }
    loaded = 1;
    return true;
}

MemoryBlock* DrawingDataMemo::getData() {
    load(getMemoMask());
    return data.get();
}

void DrawingDataMemo::setData(MemoryBlock* block) {
    if (block != data.get())
        data.reset(block);
    loaded = 1;
}

} // namespace kestrova
