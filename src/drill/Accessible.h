#pragma once
// What assistive technology is told about our own controls.

#include <QAccessible>
#include <QSet>
#include <QString>
#include <vector>
#include <functional>

class QWidget;

namespace kap {

// What a screen tells assistive technology about a control beyond its name,
// as dynamic properties of the control: "kapChecked" (bool: it can be
// checked, and is), "kapSelected" (bool: it can be chosen, and is) and
// "kapRole" (int, a QAccessible::Role instead of the control's own).
inline constexpr char kAccessibleChecked[] = "kapChecked";
inline constexpr char kAccessibleSelected[] = "kapSelected";
inline constexpr char kAccessibleRole[] = "kapRole";
// "kapFocused" (bool): a control the screen's own frame is on (a cell,
// square, face or edge, which never takes the focus itself) is focusable,
// and focused while the frame is on it.
inline constexpr char kAccessibleFocused[] = "kapFocused";
// "kapPart" (QString): its part in the question (分子, 分母, …), read
// before what it shows ("分子　3", "分母　空欄").
inline constexpr char kAccessiblePart[] = "kapPart";
// "kapSpoken" (QString): the words it is read as instead of its text (the
// verdict "○" read as 正解).
inline constexpr char kAccessibleSpoken[] = "kapSpoken";

// Tells assistive technology that a control's state or name changed, or
// that it has the keyboard now (Focus), or that it wants to be heard
// (Alert: the verdict, the explanation).
void announceState(QWidget* w, QAccessible::State changed);
void announce(QWidget* w, QAccessible::Event what);
// Every event the screens send that way passes `observer` first (Qt hands
// an event on only while a screen reader listens; the tests listen here).
// Null: none.
void observeAccessibleEvents(std::function<void(QAccessibleEvent*)> observer);

// Makes every clickable picture (KImage) appear as a button named by its
// meaning, with a press action that works like a click; the buttons and
// labels of the screens are read by their names or texts, with the state
// above, and a control under a cover (isCovered) is not showing.
// Idempotent; the controls call it themselves.
void installAccessibleControls();

// One rule reads every fraction, ratio and calculation a screen shows in
// words, as a pupil says them ("3分の1 たす 9分の4 は 空欄の分数").
//
// A term of an expression: a number, a sign, a fraction (its numerator and
// denominator said in words, empty when blank) or a blank cell (`text`
// what it shows instead of a number, "なに" for a "？"). `part` is a cell's
// part in the question, said before a second answer standing beside the
// first; `wholePart` a whole number just before a fraction (a mixed number).
struct SpokenTerm {
    enum Kind { Number, Sign, Fraction, Blank } kind = Number;
    QString text;
    QString numerator, denominator;
    QString part;
    bool wholePart = false;
};
// A fraction: "<denominator>分の<numerator>"; a blank numerator "6分の空欄",
// both blank "空欄の分数", a blank denominator "分母が空欄で分子が3の分数".
QString fractionInWords(const QString& numerator, const QString& denominator);
// The terms from the left: signs as words (＋ たす, － ひく, × かける,
// ÷ わる, ＝ は, → の逆数は, ： 対), a blank cell "空欄", a ratio in one
// breath ("3対4"), a mixed number "2と3分の1", a second answer beside the
// first after "、" with its part ("、整数の答え 空欄").
QString termsInWords(const std::vector<SpokenTerm>& terms);
// A text as it is read: ratios "9：8" as "9対8", fractions "3/4" as "4分の3",
// signs between numbers as words ("300×40＝12000": "300 かける 40 は 12000").
QString textInWords(const QString& text);

// The expression a screen shows on the rows of its fractions' bars and of
// its ratios' colons, read by termsInWords: a fraction is a bar with what
// stands over it and under it (a side not shown yet is blank), the numbers,
// signs and cells on those rows are its terms, other captions are left out.
// `only` (when not empty) limits it to the controls of those names (what a
// hint showed). Empty when the screen shows no fraction or ratio.
QString expressionInWords(const QWidget* screen, const QSet<QString>& only = {});

// Marks a control as decoration (a title's shadow, the character picture):
// assistive technology passes over it.
void markDecoration(QWidget* w);
bool isDecoration(const QWidget* w);

} // namespace kap
