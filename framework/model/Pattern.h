#pragma once
// Pattern: the view shared by fills and composites, so that the fill an element reports for a part
// can be either. Each operation forwards to the attribute part of the object (a composite's index
// reads negated here too).
#include "Src/Environment/String.h"
#include "model/Attribute.h"

namespace kestrova {

class Pattern {
public:
    virtual ~Pattern() = default;
    virtual bool isValid() const = 0;
    virtual AttributeIndex getIndex() const = 0;
    virtual const AttributeLink& getLink() const = 0;
    virtual String getName() const = 0;
};

// Pattern's operations answered by the attribute part of Self.
template <class Self> class PatternOf : public Pattern {
public:
    bool isValid() const override { return attribute().isValid(); }
    AttributeIndex getIndex() const override { return attribute().getIndex(); }
    const AttributeLink& getLink() const override { return attribute().getLink(); }
    String getName() const override { return attribute().getName(); }

private:
    const Attribute& attribute() const { return static_cast<const Attribute&>(static_cast<const Self&>(*this)); }
};

} // namespace kestrova
