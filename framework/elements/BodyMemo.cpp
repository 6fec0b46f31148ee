/*
 * Answers finish look-ups for bodies from a list indexed by material, and guards index access so
 * that a bad index gives an empty body or a default finish.
 */
#include "elements/BodyMemo.h"

#include "elements/HeldRecordParts.h"
#include "model/Finish.h"

namespace kestrova {

bool BodyMemo::writeTo(MemoStore& store) {
    Memo::load(getMemoMask());
    return !bodies || bodies->empty() || store.getBodies() != nullptr;
}

bool BodyMemo::readFrom(MemoStore&) {
    bodies.reset();
    setLoaded(false);
    return false;
}

Body BodyMemo::getBody(int index) {
    // The count is 0 without a list, so the null pointer is not followed below.
    if (index < 0 || index >= getBodyCount())
        return Body(nullptr, this);
    return Body((*bodies)[std::size_t(index)], this);
}

Finish BodyMemo::getBodyFinish(int index) const {
    if (index < 0 || index >= getFinishCount())
        return Finish(std::int32_t{0});
    return Finish((*finishes)[std::size_t(index)]);
}

void BodyMemo::setBodyFinish(const Attribute& finish, int index) {
    if (index >= 0 && index < getFinishCount())
        (*finishes)[std::size_t(index)] = heldrecord::finishValue(finish);
}

void BodyMemo::lookupFinish(Finish& finish, std::int16_t index) {
    // A negative index stays negative when widened and gets the finish of value 0.
    finish = getBodyFinish(index);
}

void BodyMemo::addBodyFinish(const Attribute& finish) {
    // With three entries present, the new one gets index 3.
    finishes->push_back(heldrecord::finishValue(finish));
}

} // namespace kestrova
