#pragma once
// ImageMemo and DrawingDataMemo: the picture of a picture element and the data block of a placed
// drawing, each one handle of the memo record held as a copy.
#include <memory>

#include "Src/Environment/MemoryBlock.h"
#include "elements/Memo.h"
#include "hostapi/Elements.h"

namespace kestrova {

class Image;

class ImageMemo : public Memo {
public:
    ImageMemo();
    ImageMemo(const ImageMemo& other); // copies the picture
    ImageMemo& operator=(const ImageMemo& other);
    ~ImageMemo() override;

    bool isValid() const override { return true; }
    // The picture's encoded bytes into the store's picture handle (nothing without a picture); false
    // only when copying fails.
    bool writeTo(MemoStore& store) override;
    // A new picture from a copy of the store's picture handle (none without one); false only when
    // copying fails.
    bool readFrom(MemoStore& store) override;
    virtual std::uint64_t getMemoMask() const { return hostapi::memomask::All; }

    // The picture (loaded first), kept by the memo; null when none.
    Image* getImage();
    // Takes the picture (the old one is deleted); the memo counts as loaded.
    void setImage(Image* image);

protected:
    std::unique_ptr<Image> image;
};

class DrawingDataMemo : public Memo {
public:
    DrawingDataMemo() = default;
    DrawingDataMemo(const DrawingDataMemo& other);
    DrawingDataMemo& operator=(const DrawingDataMemo& other);
    ~DrawingDataMemo() override = default;

    bool isValid() const override { return true; }
    // A copy of the block into the store's drawing-data handle; false only when copying fails.
    bool writeTo(MemoStore& store) override;
    // A copy of the store's drawing-data block, or none.
    bool readFrom(MemoStore& store) override;
    virtual std::uint64_t getMemoMask() const { return hostapi::memomask::DrawingData; }

    // The block (loaded first), kept by the memo; null when none.
    MemoryBlock* getData();
    // Takes the block (the old one is released); the memo counts as loaded.
    void setData(MemoryBlock* block);
    void releaseData() { data.reset(); }

protected:
    std::unique_ptr<MemoryBlock> data;
};

} // namespace kestrova
