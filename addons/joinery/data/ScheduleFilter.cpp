/*
 * Evaluates, describes and edits a filter expression held as plain text. One walker, walk, parses
 * the tokens and enforces their order; matches, describe and fillList hand it callbacks and so
 * agree on where an expression stops being readable. readList goes the other way and builds the
 * text from list rows, recognising tokens by their labels. The labels are shared by all filters in
 * one static map, which labelOf fills when it finds it empty and releaseLabels clears.
 */
#include "data/ScheduleFilter.h"

#include "Src/Environment/Host.h"
#include "interface/ListControl.h"
#include "presets/settings/StringSetting.h"

#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace joinery {

namespace {

constexpr int kTokenLength = 4;
const char kAnd[] = "<AN>";
const char kOr[] = "<OR>";
// The condition tokens with their label items of STRS 32521, then the two connectives.
struct TokenLabel {
    const char* token;
    int item;
};
// readList searches in this order, so if two labels had the same text, the earlier token would be
// chosen.
constexpr TokenLabel kTokens[] = {{"<CO>", 10}, {"<SW>", 11}, {"<EW>", 12}, {"<NC>", 13},
                                  {"<NS>", 14}, {"<NE>", 15}, {kOr, 9},     {kAnd, 8}};

// The labels by token, filled from the add-on's texts once per life of the add-on.
std::map<std::string, String>& labels() {
    static std::map<std::string, String> map;
    return map;
}

bool isToken(const String& text) {
    for (const TokenLabel& t : kTokens)
        if (text == t.token)
            return true;
    return false;
}

// The first occurrence of value in text (character index); -1 when either is empty.
int firstOf(const String& text, const String& value) {
    // Because an empty value is never found, "<CO>" with no value fails on any text and "<NC>"
    // with no value passes.
    return text.isEmpty() || value.isEmpty() ? -1 : text.find(value);
}

// The last occurrence; an empty value occurs last at the end of a non-empty text.
int lastOf(const String& text, const String& value) {
    if (text.isEmpty())
        return -1;
    return value.isEmpty() ? text.getLength() : text.findLast(value);
}

bool endsWith(const String& text, const String& value) {
    const int length = text.getLength(), valueLength = value.getLength();
    // The length test is needed: for "ab" and "abc" the value is not found, giving -1, and 2 - 3
    // is -1 as well, which would count as a match. An empty text ends with nothing, not even an
    // empty value.
    return valueLength <= length && lastOf(text, value) == length - valueLength;
}

// A cell's text; empty when the list has no such cell.
String cellText(const kestrova::ListControl& list, std::int16_t row, std::int16_t column) {
    String text;
    if (const std::unique_ptr<kestrova::Setting> value(list.getValue(row, column)); value)
        value->getText(text);
    return text;
}

} // namespace

// A two-state parser: expectCondition is true at the start and after "<AN>", when a condition
// token must follow, and false after a value, when a connective must follow. Anything else ends
// the walk, with the earlier callbacks already made.
template <class Visit, class VisitAnd> void ScheduleFilter::walk(Visit visit, VisitAnd visitAnd) const {
    bool expectCondition = true;
    // Text before the first "<" is skipped. Since "<" also ends a value, a value cannot contain
    // that character.
    int at = find("<", 0);
    while (at >= 0) {
        const String token = getSubstring(unsigned(at), kTokenLength);
        if (!isToken(token))
            return;
        const unsigned valueStart = unsigned(at + kTokenLength);
        // When the token ends the text there is nowhere left to search; -1 then makes the value
        // the rest of the text, here empty.
        const int next = valueStart < unsigned(getLength()) ? find("<", valueStart) : -1;
        const String value = getSubstring(valueStart, next < 0 ? String::npos : unsigned(next) - valueStart);
        if (token == kAnd) {
            if (expectCondition || !visitAnd())
                return;
            expectCondition = true;
        } else {
            const bool isOr = token == kOr;
            // Refuses two cases at once: "<OR>" where a condition has to start, and a condition
            // token that follows a value without "<AN>".
            if (isOr == expectCondition)
                return;
            if (!visit(token, value, expectCondition))
                return;
            expectCondition = false;
        }
        at = next;
    }
}

bool ScheduleFilter::matches(const String& text) const {
    if (isEmpty())
        return true;
    // finished is the result of the groups closed by "<AN>", current that of the open group. For
    // "<CO>W<OR>D<AN><NC>X" and the text "D12", W fails and D passes, so "<AN>" sets finished to
    // true; X is absent, so current ends true and the text passes.
    bool finished = true, current = false;
    String op;
    walk(
        [&](const String& token, const String& value, bool startsCondition) {
            // An "<OR>" value is tested with the operator of the condition before it, so
            // "<NC>A<OR>B" passes "A1", which lacks B.
            if (startsCondition)
                op = token;
            if (testCondition(text, op, value))
                current = true;
            return finished;
        },
        [&] {
            finished = current;
            current = false;
            // A failed group settles the answer, so false ends the walk early.
            return finished;
        });
    return finished && current;
}

bool ScheduleFilter::testCondition(const String& text, const String& token, const String& value) {
    if (token == "<CO>")
        return firstOf(text, value) >= 0;
    if (token == "<SW>")
        return firstOf(text, value) == 0;
    if (token == "<EW>")
        return endsWith(text, value);
    if (token == "<NC>")
        return firstOf(text, value) < 0;
    if (token == "<NS>")
        return firstOf(text, value) != 0;
    if (token == "<NE>")
        return !endsWith(text, value);
    return true;
}

String ScheduleFilter::describe() const {
    String out;
    bool first = true;
    walk(
        [&](const String& token, const String& value, bool startsCondition) {
            // The "And" is written when the next condition arrives, not at the "<AN>" token, so an
            // "<AN>" with nothing after it leaves no dangling word.
            if (startsCondition && !first) {
                out += "\n";
                out += labelOf(String(kAnd));
                out += " ";
            }
            first = false;
            out += labelOf(token);
            out += " ";
            out += value;
            out += " ";
            return true;
        },
        [] { return true; });
    return out;
}

void ScheduleFilter::fillList(kestrova::ListControl& list, std::int16_t connective, std::int16_t condition,
                              std::int16_t valueColumn) const {
    walk(
        [&](const String& token, const String& value, bool startsCondition) {
            // A list that refuses a row ends the walk, and the rows added so far stay.
            if (!list.appendRows(1))
                return false;
            const auto row = std::int16_t(list.getCount() - 1);
            if (startsCondition)
                list.setValue(kestrova::StringSetting(labelOf(String(kAnd))), row, connective);
            list.setValue(kestrova::StringSetting(labelOf(token)), row, condition);
            list.setValue(kestrova::StringSetting(value), row, valueColumn);
            return true;
        },
        [] { return true; });
}

void ScheduleFilter::readList(const kestrova::ListControl& list, std::int16_t connective, std::int16_t condition,
                              std::int16_t valueColumn) {
    String expression;
    const String andLabel = labelOf(String(kAnd));
    for (std::int16_t row = 0; row < list.getCount(); ++row) {
        const String label = cellText(list, row, condition);
        const String value = cellText(list, row, valueColumn);
        // An incomplete row ends the expression; rows below it are ignored even when they are
        // filled in.
        if (label.isEmpty() || value.isEmpty())
            break;
        const TokenLabel* token = nullptr;
        // The condition column holds label text, so the token is recovered by comparing labels;
        // this depends on the rows having been filled from the same resource texts.
        for (const TokenLabel& t : kTokens)
            if (!token && labelOf(String(t.token)) == label)
                token = &t;
        if (!token)
            break;
        if (cellText(list, row, connective) == andLabel)
            expression += kAnd;
        expression += token->token;
        expression += value;
    }
    *this = expression;
}

String ScheduleFilter::labelOf(const String& token) {
    auto& map = labels();
    // An empty map means not loaded yet, so the first call, or the first after releaseLabels,
    // reads all the labels at once.
    if (map.empty()) {
        kestrova::Host& host = kestrova::Host::instance();
        for (const TokenLabel& t : kTokens)
            map[t.token] = host.getResourceString(32521, t.item);
    }
    const auto it = map.find(std::string(token.getText(), std::size_t(token.getByteLength())));
    return it == map.end() ? String() : it->second;
}

void ScheduleFilter::releaseLabels() {
    labels().clear();
}

} // namespace joinery
