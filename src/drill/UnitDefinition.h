#pragma once
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "core/Question.h"
#include "core/Random.h"
#include "core/UnitCatalogue.h"
#include "drill/AnswerEntry.h"
#include "drill/Layout.h"

namespace kap {

class DrillScreen;

enum class EntryStyle { Decimal, Digits };
// The typed number in thousandths, or the typed integer (the digits pad),
// against the question's expectedMilli.
enum class CompareStyle { Thousandths, Integer };

// The few places where a unit's screen departs from the common flow. Each
// runs after the common step of the same name; empty ones do nothing.
struct UnitHooks {
    std::function<void(DrillScreen&)> built;  // layout built, entry attached
    std::function<void(DrillScreen&)> begin;  // question start: generator, edits, figure and entry done
    std::function<void(DrillScreen&)> wrong;  // wrong path
    std::function<void(DrillScreen&)> retry;  // retry button
    std::function<void(DrillScreen&)> hint;   // hint button
    std::function<void(DrillScreen&)> right;  // correct path
    std::function<void(DrillScreen&, QPointF units)> pointer; // pointer over the form
    std::function<void(DrillScreen&, bool shown)> modeBar;     // mode bar shown or hidden
};

// One unit screen as data: its layout table, its modes, its generator, the
// names of the controls the framework handles, its answer entry and hooks.
// The drill framework does everything else and names a unit's controls only
// through this definition.
struct UnitDefinition {
    int form = 0;             // screen number, also the help topic
    QString title;            // window caption: unitTitle(form) for a unit of the catalogue
    int modeButtons = 0;      // mode buttons including placeholders
    std::vector<int> shownModes;
    std::vector<QString> modeCaptions;
    std::vector<QString> gridCaptions; // column headers (empty: the mode captions)
    std::vector<int> gridColumns;      // grid columns shown (empty: the shown modes)
    int randomLo = 0, randomHi = 0;
    std::vector<int> randomMap; // drawn mode -> mode used (empty: the same)
    // The pointer over the form, in drawing units from the top: at or above
    // modeBarPointerY it brings the mode bar back; the banner shows while it
    // is at or above bannerPointerY.
    double modeBarPointerY = 3500, bannerPointerY = 23000;
    bool narrow = false;        // smaller horizontal drawing unit
    bool explanation = false;   // explanation lines after a right answer
    bool randomTint = true;     // random mode tints the answer box
    // A hint taken before any wrong answer also counts as a check: a check
    // after it adds no further hint.
    bool hintCountsAsCheck = false;
    std::vector<Colour> gridTints; // pale tint of each mode column
    // Colour of mode button i when chosen (empty: the common mode colours).
    std::function<Colour(int)> modeColour;

    // Names of the controls the framework handles.
    QString indicator = "Shape3";
    QString randomButton = "Command22";
    QString hintButton = "Command10", retryButton = "Command14";
    QString answerBox = "Label4";        // emptied, tinted and shown at question start ("" none)
    // A button of the unit's own that Enter (when neither check nor
    // start/next is shown) and Space press while it is shown ("" none).
    QString keyButton;
    QString questionFrame = "Shape4";    // takes the mode colour as border at question start
    QString scorePanel = "Shape2";
    QStringList questionLines = {"Label3", "Label6", "Label7"};
    QStringList hintLines = {"Text1(0)", "Text1(1)", "Text1(2)"};
    QStringList explanationLines = {"Text3", "Text9"};
    // Grid cell of row r (0 attempts, 1 corrects, 2 percent) in column i.
    std::function<QString(int row, int column)> gridCell = [](int r, int i) {
        static const char* rows[] = {"Text6", "Text7", "Text8"};
        return QString("%1(%2)").arg(rows[r]).arg(i);
    };

    // Answer entry: the decimal or digits pad with its comparison, unless
    // the unit gives an entry of its own.
    EntryStyle entryStyle = EntryStyle::Decimal;
    CompareStyle compare = CompareStyle::Thousandths;
    std::function<std::unique_ptr<AnswerEntry>(const UnitDefinition&)> entry;

    UnitHooks hooks;

    // Modes whose questions are a self-check card, neither answered nor
    // counted (empty: every mode is scored). Such a question leaves the
    // entry at rest; check, retry and hint do nothing; the unit ends it with
    // DrillScreen::endUnscored().
    std::function<bool(int mode)> unscored;
    bool isUnscored(int mode) const { return unscored && unscored(mode); }

    std::function<LayoutTable(const UnitDefinition&)> layout;
    std::function<Question(RandomSource&, int mode)> generate;

    bool modeShown(int i) const;
    bool gridColumnShown(int i) const;
    Colour colourOfMode(int i) const;
    QString gridCaption(int i) const;
};

// The title of a unit screen in the catalogue ("" for another number).
inline QString unitTitle(int form) {
    const UnitInfo* u = unitInfo(form);
    return u ? QString::fromUtf8(u->title) : QString();
}

} // namespace kap
