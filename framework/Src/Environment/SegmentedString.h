#pragma once
// SegmentedString: a String cut into runs of letters, digits, white space, separators and other
// characters, with queries on the runs around a run (whole-word tests of the text-case settings).
#include <boost/shared_ptr.hpp>
#include <vector>

#include "Src/Environment/String.h"

namespace kestrova {

class SegmentedString : public String {
public:
    enum Kind { Letters = 1, Digits = 2, WhiteSpace = 4, Separators = 8, Other = 16 };
    struct Segment {
        std::int32_t start = 0;
        std::int32_t kind = 0;
    };

    SegmentedString(const String& text, const String& separators, int mask);
    SegmentedString(const SegmentedString& other) = default;
    ~SegmentedString() override;

    int getSegmentCount() const { return int(segments_->size()); }
    int getSegmentStart(int index) const { return at(index).start; }
    int getSegmentKind(int index) const { return at(index).kind; }
    int getSegmentLength(int index) const;
    String getSegment(int index) const;
    int findSegment(unsigned charIndex) const;
    int findNext(int index, int kinds, int stopKinds) const;
    int findPrevious(int index, int kinds, int stopKinds) const;
    bool isEnclosed(int index, int kinds, int stopKinds) const;
    // Copies share their runs.
    const std::vector<Segment>* getSegments() const { return segments_.get(); }

private:
    const Segment& at(int index) const;

    boost::shared_ptr<std::vector<Segment>> segments_;
};

} // namespace kestrova
