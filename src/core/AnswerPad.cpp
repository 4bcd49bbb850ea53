/*
 * Builds a typed answer press by press as a count of thousandths, and keeps beside it the text the
 * box shows. The match functions then compare that count with expected answers in three styles.
 * pressesFor yields presses that press turns back into the value. clearKeepText and retry both
 * empty the entry; clearKeepText leaves the text for the next press to replace.
 */
#include "core/AnswerPad.h"

#include "core/NumberText.h"

#include <charconv>

namespace kap {

std::vector<int> AnswerPad::pressesFor(long long thousandths) {
    std::vector<int> keys;
    if (thousandths < 0) return keys;
    for (char c : std::to_string(thousandths / 1000)) keys.push_back(c - '0');
    if (const int frac = int(thousandths % 1000)) {
        keys.push_back(kPoint);
        // Adding 1000 keeps the fraction's leading zeros. For 2050 this gives "1050", then "050",
        // trimmed to "05", so the keys are 2, point, 0, 5.
        std::string f = std::to_string(1000 + frac).substr(1);
        while (!f.empty() && f.back() == '0') f.pop_back();
        for (char c : f) keys.push_back(c - '0');
    }
    return keys;
}

void AnswerPad::press(int index) {
    if (index < 0 || index > 10) return;
    if (digitsOnly_) {
        if (index == kPoint) return;
        // Past six digits a press changes nothing, but the box is still rewritten.
        if (integerDigits_ < 6) {
            entryValue_ = entryValue_ * 10 + index;
            ++integerDigits_;
        }
        text_ = numText(int(entryValue_));
        return;
    }
    const int before = decimalDigits_;
    if (index == kPoint) {
        if (pointPressed_) return; // the point button is hidden once used
        pointPressed_ = true;
    }
    if (!pointPressed_) {
        int k = integerDigits_;
        if (k < 4) {
            digits_[k] = index * 1000;
            // Before the point the value is always a whole number of thousands, so times ten
            // shifts the digits left: 2 then 3 gives 2000, then 23000.
            entryValue_ = entryValue_ * 10 + index * 1000;
            integerDigits_ = k + 1;
        }
        text_ = numText(entryValue_ / 1000.0);
        return;
    }
    // decimal part (the point press itself included)
    if (index != kPoint && before == 4 && index == 0) return; // nothing more to hold
    // decimalDigits_ counts the point as one. So 1 means the point only, and 2 to 4 mean one to
    // three decimals, adding 100, 10 or 1 thousandths.
    switch (decimalDigits_) {
    case 0: decimalDigits_ = 1; break;
    case 1: entryValue_ += 100 * index; decimalDigits_ = 2; break;
    case 2: entryValue_ += 10 * index; decimalDigits_ = 3; break;
    case 3: entryValue_ += index; decimalDigits_ = 4; break;
    default: break;
    }
    const std::string num = numText(entryValue_ / 1000.0);
    if (decimalDigits_ == 1) {
        text_ = num + ".";
    } else if (index == 0) {
        if (decimalDigits_ == 2) {
            text_ = num + ".0";
            zeroAfterPoint_ = true;
        } else if (decimalDigits_ == 3) {
            // A zero leaves the value unchanged, so it is put into the text by hand. 2 . 0 0 shows
            // "2.00", while after 2 . 5 a zero appends "0" to numText's text.
            text_ = zeroAfterPoint_ ? num + ".00" : num + "0";
        } else if (decimalDigits_ == 4) {
            // a zero in the third place is swallowed: the next digit takes it
            decimalDigits_ = 3;
        }
    } else {
        text_ = num;
    }
}

void AnswerPad::clearKeepText() {
    entryValue_ = 0;
    for (auto& d : digits_) d = 0;
    integerDigits_ = 0;
    pointPressed_ = false;
    decimalDigits_ = 0;
    zeroAfterPoint_ = false;
}

void AnswerPad::retry() {
    clearKeepText();
    text_.clear();
}

bool matchesThousandthsText(float expected, int32_t entryValue) {
    float x = expected * 1000.0f;
    return single7(x) == std::to_string(entryValue);
}

bool matchesNumeric(const std::string& expectedText, int32_t entryValue) {
    // from_chars reads a point as the decimal mark whatever the user's
    // locale is (strtod would stop at the point under a comma locale).
    const char* s = expectedText.data();
    const char* end = s + expectedText.size();
    while (s != end && *s == ' ') ++s;
    if (s != end && *s == '+') ++s;
    double v = 0;
    // An unreadable number leaves v at 0. "0.1" matches 100, since 100 / 1000.0 and the parsed
    // text round to the same double.
    if (std::from_chars(s, end, v).ec != std::errc()) v = 0;
    return double(entryValue) / 1000.0 == v;
}

bool matchesInteger(long long expected, int32_t entryValue) { return expected == entryValue; }

bool matchesThousandths(long long expectedMilli, int32_t entryValue) { return expectedMilli == entryValue; }

} // namespace kap
