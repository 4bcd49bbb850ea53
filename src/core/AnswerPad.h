#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kap {

// The on-screen number pad: up to four integer digits, a point and up to
// three decimals, held as a count of thousandths. The digits-only form
// types an integer of up to six digits.
class AnswerPad {
public:
    // Not explicit without an argument, so a record holding a pad can be
    // brace-initialised (DrillState{}).
    AnswerPad() = default;
    explicit AnswerPad(bool digitsOnly) : digitsOnly_(digitsOnly) {}

    static constexpr int kPoint = 10;

    // The presses that type a value of thousandths as a pupil would: the
    // integer digits, then the point and the decimals without trailing
    // zeros (2500 -> 2 . 5). Empty for a negative value.
    static std::vector<int> pressesFor(long long thousandths);

    // A press of button 0..9 or 10 (the point). Presses beyond the limits
    // are ignored.
    void press(int index);
    // Retry: everything empty, the box too.
    void retry();
    // After a wrong check: the entry is emptied but the box keeps showing
    // the wrong entry until the next press replaces it.
    void clearKeepText();

    int32_t EntryValue() const { return entryValue_; }
    const std::string& text() const { return text_; }
    bool pointAvailable() const { return !pointPressed_; }
    bool digitsOnly() const { return digitsOnly_; }
    int IntegerDigits() const { return integerDigits_; }
    int DecimalDigits() const { return decimalDigits_; }

private:
    bool digitsOnly_ = false;
    int32_t entryValue_ = 0;
    int32_t digits_[4] = {0, 0, 0, 0};
    int integerDigits_ = 0;
    bool pointPressed_ = false;
    int decimalDigits_ = 0;
    bool zeroAfterPoint_ = false;
    std::string text_;
};

// The three comparison styles of a typed entry.
// Thousandths text: expected × 1000 in single precision, written with at
// most seven significant digits, must read exactly as the entry's integer.
bool matchesThousandthsText(float expected, int32_t entryValue);
// The same check on an expected answer held exactly in thousandths.
bool matchesThousandths(long long expectedMilli, int32_t entryValue);
// Numeric: the entry / 1000 equals the number written in the text.
bool matchesNumeric(const std::string& expectedText, int32_t entryValue);
// Integer: the typed integer equals the expected one.
bool matchesInteger(long long expected, int32_t entryValue);

} // namespace kap
