#pragma once
// BodyMemo: the memo part of a free form: its 3D bodies and the finishes of their material indices,
// by which it answers finish look-ups for the bodies' faces. Copies share both lists, so a finish
// changed through one copy is seen by every other. The host's body member is not read: the memo never
// counts as loaded, and every access asks the host again.
#include <cstdint>
#include <memory>
#include <vector>

#include "elements/FinishLookup.h"
#include "elements/Memo.h"
#include "libraryparts/Element3D.h"

namespace kestrova {

class Attribute;

class BodyMemo : public Memo, public FinishLookup {
public:
    // Finish link values (index in the low 16 bits, the override byte above) by material index.
    class FinishList : public std::vector<std::int32_t> {
    public:
        virtual ~FinishList() = default;
    };

    BodyMemo() : finishes(std::make_shared<FinishList>()) {}
    BodyMemo(const BodyMemo&) = default;
    BodyMemo& operator=(const BodyMemo&) = default;
    ~BodyMemo() override = default;

    bool isValid() const override { return true; }
    // Writes nothing: true when the memo holds no bodies or the target record already has its bodies.
    bool writeTo(MemoStore& store) override;
    // Reads nothing: drops the bodies and stays not loaded.
    bool readFrom(MemoStore& store) override;
    virtual std::uint64_t getMemoMask() const { return hostapi::memomask::All; }

    int getBodyCount() const { return bodies ? int(bodies->size()) : 0; }
    // A body sharing the entry at the index (its finishes looked up here); an empty body outside.
    Body getBody(int index);
    std::shared_ptr<Element3D::BodyDataList> getBodies() const { return bodies; }
    // Shares the list (null: no bodies).
    void setBodies(std::shared_ptr<Element3D::BodyDataList> list) { bodies = std::move(list); }

    int getFinishCount() const { return int(finishes->size()); }
    // The finish of the entry (the memo's getFinish by index); the finish of value 0 outside the list.
    Finish getBodyFinish(int index) const;
    // Replaces the entry at the index (the memo's setFinish by index); nothing outside the list.
    void setBodyFinish(const Attribute& finish, int index);
    // Appends an entry for the next material index.
    void addBodyFinish(const Attribute& finish);

    // The finish of the material index (widened with its sign).
    void lookupFinish(Finish& finish, std::int16_t index) override;

protected:
    std::shared_ptr<Element3D::BodyDataList> bodies;
    std::shared_ptr<FinishList> finishes;
};

} // namespace kestrova
