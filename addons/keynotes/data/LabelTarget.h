#pragma once
// LabelTarget: a keynote label (or none) and the element it describes (or none), each with whether the
// target owns it. Owned parts are deleted with the target or when replaced; a copy clones the parts
// the source owns and shares the others.
namespace kestrova {
class Drawing;
class Element;
} // namespace kestrova

namespace keynotes {

class KeynotesLabel;

class LabelTarget {
public:
    LabelTarget() = default;
    LabelTarget(const LabelTarget& other) { *this = other; }
    ~LabelTarget() { release(); }
    // Deletes the owned parts, then takes the other's parts (clones of those it owns) and its flags.
    LabelTarget& operator=(const LabelTarget& other);

    KeynotesLabel* getLabel() const { return label_; }
    kestrova::Element* getElement() const { return element_; }
    bool ownsLabel() const { return ownsLabel_; }
    bool ownsElement() const { return ownsElement_; }
    bool isEmpty() const { return !label_ && !element_; }

    // The target of an element: an element that stands for one in another drawing (its link carries a
    // second Guid) is resolved there and owned by the target, whose label is then found beside that
    // element; when that element cannot be got the target stays empty. Any other element gives
    // findLabelTarget's pair. True when the target holds an element.
    static bool find(kestrova::Element& element, kestrova::Drawing* drawing, LabelTarget& target);

    // Replace one side; the previous part is deleted when it was owned and is not the new one.
    void setLabel(KeynotesLabel* label, bool owned);
    void setElement(kestrova::Element* element, bool owned);

private:
    void release();

    KeynotesLabel* label_ = nullptr;
    kestrova::Element* element_ = nullptr;
    bool ownsLabel_ = false;
    bool ownsElement_ = false;
};

} // namespace keynotes
