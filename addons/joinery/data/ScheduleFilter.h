#pragma once
// ScheduleFilter: the element ID filter expression of a schedule. A sequence of four-character tokens,
// each followed by its value (the text up to the next "<"): a condition ("<CO>" contains, "<SW>" starts
// with, "<EW>" ends with, "<NC>", "<NS>", "<NE>" their negations) with its value, then "<OR>" values
// (alternatives of that condition) and "<AN>" conditions (each must hold). Evaluation and description
// stop at the first token out of place and use what was read before it.
#include <cstdint>

#include "Src/Environment/String.h"

namespace kestrova {
class ListControl;
}

namespace joinery {

using kestrova::String;

class ScheduleFilter : public String {
public:
    ScheduleFilter() = default;
    explicit ScheduleFilter(const String& expression) : String(expression) {}
    ScheduleFilter(const ScheduleFilter&) = default;
    ScheduleFilter& operator=(const ScheduleFilter&) = default;
    ScheduleFilter& operator=(const String& expression) {
        String::operator=(expression);
        return *this;
    }

    // Whether the text passes; the empty expression passes every text.
    bool matches(const String& text) const;
    // Whether the text passes one value of an operator token; exact, case-sensitive, by characters. An
    // unknown operator passes.
    static bool testCondition(const String& text, const String& token, const String& value);
    // The expression as a sentence: each value as its token's label, a blank, the value and a blank; a
    // line feed and "And " before each condition after the first.
    String describe() const;

    // Appends one row per value: "And" in the connective column of each condition's row, the token's
    // label in the condition column and the value in the value column.
    void fillList(kestrova::ListControl& list, std::int16_t connective, std::int16_t condition,
                  std::int16_t valueColumn) const;
    // Rebuilds the expression from the rows, up to the first row without a condition, a known condition
    // label or a value; a row whose connective reads "And" begins a new condition.
    void readList(const kestrova::ListControl& list, std::int16_t connective, std::int16_t condition,
                  std::int16_t valueColumn);

    // The label of a token from STRS 32521 (filled on first use); empty for an unknown token.
    static String labelOf(const String& token);
    // Forgets the labels (the add-on's data is freed), so that the next life reads them afresh.
    static void releaseLabels();

private:
    // Walks the expression as the grammar allows, calling visit(token, value, startsCondition) for each
    // condition and "<OR>" token, and visitAnd() for each "<AN>"; either may answer false to stop.
    template <class Visit, class VisitAnd> void walk(Visit visit, VisitAnd visitAnd) const;
};

} // namespace joinery
