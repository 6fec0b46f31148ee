#pragma once
// Hotlink: the host's hotlinked module instances (type 36), held as their record. The add-on that
// reads them registers the creator: the framework's registrations leave the type out.
#include "elements/Element.h"

namespace kestrova {

class Hotlink : public Element {
public:
    static constexpr std::int16_t TypeCode = hostapi::elemtype::Hotlink;

    Hotlink(const hostapi::ElementRecord& record, const ElementLink& link);
    Hotlink(const Hotlink& other) = default;
    ~Hotlink() override = default;

    Hotlink* clone() const override { return new Hotlink(*this); }
    // The creator for type 36, to be registered in the main list.
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // A new record holding the header (rewritten from the link) and the hotlink part.
    hostapi::ElementRecord* makeHostRecord() const override;
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }

protected:
    hostapi::ElementRecord record;
};

} // namespace kestrova
