// The element ID filter language: evaluation, one value's test and the sentence.
#include "data/ScheduleFilter.h"
#include "JoineryFixture.h"

namespace joinerytest {
namespace {

struct Case {
    const char* expression;
    const char* text;
    bool passes;
};

class ScheduleFilterTest : public JoineryTest {};

TEST_F(ScheduleFilterTest, Matches) {
    const Case cases[] = {
        {"", "D1", true},
        {"", "", true},
        {"12", "12", false}, // no token
        {"<CO>12<OR>14", "D12", true},
        {"<CO>12<OR>14", "W14", true},
        {"<CO>12<OR>14", "D13", false},
        {"<CO>1<AN><NS>D", "W1", true},
        {"<CO>1<AN><NS>D", "D1", false},
        {"<CO>1<AN><NS>D", "W2", false},
        {"<EW>AB", "XAB", true},
        {"<EW>AB", "AB", true},
        {"<EW>AB", "B", false},
        {"<EW>AB", "ABC", false},
        {"<EW>ABC", "AB", false},
        {"<SW>d", "D1", false}, // case matters
        {"<CO>1<SW>2", "21", true},
        {"<CO>1<SW>2", "31", true}, // the misplaced condition and what follows are ignored
        {"<CO>1<SW>2", "2", false},
        {"<CO>", "D1", false}, // an empty value is never found
        {"<NC>", "D1", true},
        {"<EW>", "D1", true}, // it occurs last at the end
        {"<NE>", "D1", false},
        {"<CO>1", "", false}, // an empty text contains nothing
        {"<NE>1", "", true},
        {"<AN><CO>1", "1", false},
        {"<CO>1<AN>", "1", false},
        {"<OR>1", "1", false},
        {"x<CO>1", "1", true},      // text before the first token is ignored
        {"<XX>1<CO>1", "1", false}, // an unknown token stops at once
        {"<EW>1",
         "\xC3\xA9"
         "1",
         true}, // lengths in characters
        {"<NE>1",
         "\xC3\xA9"
         "1",
         false},
        {"<SW>\xC3\xA9",
         "\xC3\xA9"
         "1",
         true},
    };
    for (const Case& c : cases) {
        const ScheduleFilter filter{String(c.expression)};
        EXPECT_EQ(filter.matches(String(c.text)), c.passes) << c.expression << " on " << c.text;
    }
    // An unknown operator passes a value.
    EXPECT_TRUE(ScheduleFilter::testCondition(String("A"), String("<OR>"), String("B")));
}

TEST_F(ScheduleFilterTest, DescribesTheExpression) {
    const Case cases[] = {
        {"<CO>12<OR>14<AN><NS>D", "Contains 12 Or 14 \nAnd Does Not Start With D ", true},
        {"<SW>A<AN><EW>B<AN><NC>C<OR><NE>", "Starts With A \nAnd Ends With B \nAnd Does Not Contain C Or  ", true},
        {"<NE>Z<CO>1", "Does Not End With Z ", true}, // stops at the misplaced condition
        {"<AN><CO>1", "", true},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScheduleFilter(String(c.expression)).describe(), c.text) << c.expression;
}

} // namespace
} // namespace joinerytest
