#pragma once
// ImageElement: the host's picture (type 31): a box on the plan and the picture itself in the image memo
// part (memo mask: every part).
#include "elements/DraftingLines.h"
#include "elements/PictureMemos.h"

namespace kestrova {

class Cube;

class ImageElement : public DraftingElement, public ImageMemo {
public:
    ImageElement(const hostapi::ElementRecord& record, const ElementLink& link);
    // A new picture of the host's defaults, without picture.
    ImageElement();
    ImageElement* clone() const override { return new ImageElement(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // The element's validity (the memo part is always valid).
    bool isValid() const override { return DraftingElement::isValid(); }
    // Fetches only a memo not loaded yet, so that a picture the program gave is not read over.
    bool load(std::uint64_t mask) override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    // The picture in a new memo record and the memo mask; null (mask 0) without a picture.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    // The record with the has-memo flag set when a picture is held.
    hostapi::ElementRecord* makeHostRecord() const override;

    // The box's first corner (minimum x and y).
    CadPoint getPosition() const override;
    // Moves the box so that its first corner lands on the point.
    void setPosition(const CadPoint& point) override;

    // A new box (z 0; the caller owns it).
    virtual Cube* getBox() const;
    // Stores the cube's plan box.
    virtual void setBox(const Cube& box);
    virtual void loadDefaultRecord();

protected:
    void copyPart(const hostapi::ElementRecord& from, hostapi::ElementRecord& to) const override {
        to.picture = from.picture;
    }
};

} // namespace kestrova
