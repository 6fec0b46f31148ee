#pragma once
// ProxyElem: the section element (host type 29), the element a section, elevation or interior
// elevation shows in place of a model element. It keeps the header and the section-element part of
// the host record, which names the model element it shows.
#include "elements/Element.h"

namespace kestrova {

class ProxyElem : public Element {
public:
    ProxyElem(const hostapi::ElementRecord& record, const ElementLink& link);
    // A new section element with the host's defaults.
    ProxyElem();
    ProxyElem(const ProxyElem& other) = default;
    ProxyElem* clone() const override { return new ProxyElem(*this); }

    hostapi::ElementRecord* makeHostRecord() const override;
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }

    // The model element shown, read in the project's floor plan (the caller owns it); null when gone.
    virtual Element* getShownElement() const;
    // The host's default section element: header and section-element part, without the memo flag.
    virtual void loadDefaultRecord();

    // The creator of the registry: type 29 only.
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

private:
    hostapi::ElementRecord record;
};

} // namespace kestrova
