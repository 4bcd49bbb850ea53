// Fractions, ratios and calculations read in words as a pupil says them, by
// one rule on every screen that shows them: the question line's words, the
// hint's calculation, the cells by their parts, ratios written in a line.
#include <QAccessible>
#include <QTest>

#include "drill/Accessible.h"
#include "drill/DrillScreen.h"
#include "support/TestApp.h"
#include "support/UnitScreen.h"

using namespace kaptest;

namespace {

using Terms = std::vector<kap::SpokenTerm>;
// Builds a plain number term. The flag whole marks it as the whole part of a mixed number, so in
// the "mixed number" row num("2", true) followed by frac("1", "3") reads as one "2と3分の1" and not
// as two separate terms.
kap::SpokenTerm num(const QString& t, bool whole = false) {
    kap::SpokenTerm s;
    s.text = t;
    s.wholePart = whole;
    return s;
}
kap::SpokenTerm sign(const QString& t) {
    kap::SpokenTerm s;
    s.kind = kap::SpokenTerm::Sign;
    s.text = t;
    return s;
}
// An empty numerator or denominator stands for a blank cell. So frac("", "") reads "空欄の分数" and
// frac("", "6") reads "6分の空欄".
kap::SpokenTerm frac(const QString& n, const QString& d) {
    kap::SpokenTerm s;
    s.kind = kap::SpokenTerm::Fraction;
    s.numerator = n;
    s.denominator = d;
    return s;
}
// The part names what the cell asks for and is read before "空欄". The shows text replaces the
// spoken "空欄" itself, so blank({}, "なに") in the "ratio asked" row reads "なに".
kap::SpokenTerm blank(const QString& part = {}, const QString& shows = {}) {
    kap::SpokenTerm s;
    s.kind = kap::SpokenTerm::Blank;
    s.part = part;
    s.text = shows;
    return s;
}

// Returns the accessible name of the control found by object name. Drill cells carry their words
// in the name, while question and hint lines carry theirs in the description that descriptionOf
// reads.
QString nameOf(QWidget* s, const QString& control) {
    return QAccessible::queryAccessibleInterface(find(s, control))->text(QAccessible::Name);
}
QString descriptionOf(QWidget* s, const QString& control) {
    return QAccessible::queryAccessibleInterface(find(s, control))->text(QAccessible::Description);
}

} // namespace

// Registers the term vector with the meta-type system, which QTest::addColumn<Terms> and QFETCH
// need to store it as row data and fetch it back.
Q_DECLARE_METATYPE(Terms)

class TestReadInWords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rule itself: fractions with blanks, mixed numbers, every sign,
    // ratios, a second answer beside the first.
    void theRule_data() {
        // Each row gives the terms in screen order and the words expected from termsInWords.
        // Fractions read denominator first with "分の", signs become words set between single
        // spaces, and "、" joins a further part after a blank.
        QTest::addColumn<Terms>("terms");
        QTest::addColumn<QString>("words");
        QTest::newRow("sum") << Terms{frac("1", "3"), sign("＋"), frac("4", "9"), sign("＝"), frac("", "")}
                             << "3分の1 たす 9分の4 は 空欄の分数";
        QTest::newRow("difference") << Terms{frac("5", "6"), sign("－"), frac("1", "4"), sign("＝")} << "6分の5 ひく 4分の1 は";
        QTest::newRow("product, whole factor") << Terms{frac("3", "4"), sign("×"), num("3"), sign("＝")} << "4分の3 かける 3 は";
        QTest::newRow("quotient") << Terms{frac("4", "9"), sign("÷"), frac("6", "5")} << "9分の4 わる 5分の6";
        QTest::newRow("numerator blank") << Terms{frac("", "6")} << "6分の空欄";
        // This is the only row where the denominator is the blank, and the reading changes form:
        // instead of putting "空欄" before "分の", the rule names both parts.
        QTest::newRow("denominator blank") << Terms{frac("3", "")} << "分母が空欄で分子が3の分数";
        QTest::newRow("mixed number") << Terms{num("2", true), frac("1", "3"), sign("＋"), num("1", true), frac("", "")}
                                      << "2と3分の1 たす 1と空欄の分数";
        QTest::newRow("reciprocal") << Terms{frac("2", "3"), sign("→"), frac("", ""), blank("整数の答え")}
                                    << "3分の2 の逆数は 空欄の分数、整数の答え 空欄";
        // Around "：" the rule writes "対" with no spaces, so "3：4" reads "3対4", while "＝" keeps its
        // spaces as " は ".
        QTest::newRow("ratio") << Terms{num("3"), sign("："), num("4"), sign("＝"), blank(), sign("："), num("8")}
                               << "3対4 は 空欄対8";
        QTest::newRow("ratio asked") << Terms{num("9"), sign("："), num("8"), sign("＝"), num("720"), sign("："), blank({}, "なに")}
                                     << "9対8 は 720対なに";
        // A fraction that follows a blank fraction with no sign between them starts a second
        // equation, and the two are joined with "、".
        QTest::newRow("two equations") << Terms{frac("1", "2"), sign("＝"), frac("", ""), frac("2", "3"), sign("＝"), frac("", "")}
                                       << "2分の1 は 空欄の分数、3分の2 は 空欄の分数";
        QTest::newRow("working") << Terms{frac("5かける1", "6かける10")} << "6かける10分の5かける1";
    }
    void theRule() {
        QFETCH(Terms, terms);
        QFETCH(QString, words);
        QCOMPARE(kap::termsInWords(terms), words);
    }

    // Rows for textInWords, which works on whole strings. A full-width colon between digits
    // becomes "対", a slash between digits becomes a fraction read denominator first, and operators
    // between numbers become spaced words. Text with no numbers comes back unchanged.
    void textsInWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words");
        QTest::newRow("ratio") << "　　30：36" << "　　30対36";
        QTest::newRow("ratio in a story") << "青と白のペンキを9：8の比に" << "青と白のペンキを9対8の比に";
        QTest::newRow("letters stay") << "　ａ：ｂ　（ａ対ｂと読む）" << "　ａ：ｂ　（ａ対ｂと読む）";
        QTest::newRow("slash fraction") << "3/4の量" << "4分の3の量";
        QTest::newRow("no numbers") << "次のたし算をしましょう。" << "次のたし算をしましょう。";
        QTest::newRow("estimate") << "300×40＝12000　　　約12000" << "300 かける 40 は 12000　　　約12000";
        QTest::newRow("quotient") << "1200÷30＝40" << "1200 わる 30 は 40";
        // An "＝" with nothing after it still becomes " は ", so each table step ends in a
        // half-width space before the full-width spaces that follow it.
        QTest::newRow("table hint") << "　9×1＝　　　9×2＝" << "　9 かける 1 は 　　　9 かける 2 は ";
        QTest::newRow("words between letters stay") << "　きまった数＝Ｂ÷Ａ" << "　きまった数＝Ｂ÷Ａ";
        QTest::newRow("sum and difference") << "1＋2－3" << "1 たす 2 ひく 3";
    }
    void textsInWords() {
        QFETCH(QString, text);
        QFETCH(QString, words);
        QCOMPARE(kap::textInWords(text), words);
    }

    // Every screen that shows fractions or ratios, with scripted draws: the
    // question line's words at the question's start, the cells' names, and
    // the hint's calculation in words on its first shown line.
    void everyScreenReadsInWords_data() {
        // The form and mode columns choose the unit that is opened and the Command16 mode button
        // that is pressed. The draws are queued in the scripted random source, so each row gets a
        // fixed question.
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("cells"); // "name=words"
        QTest::addColumn<QString>("hint");      // "line=words", or empty: none read
        // 約分・通分・逆数
        QTest::newRow("reduce") << 8 << 0 << QList<int>{1} << "4分の2 は 空欄の分数"
                                << QStringList{"Command4(1)=分子　空欄", "Command4(0)=分母　空欄"} << "";
        // Cells are listed by their array index, not in reading order. The numerator Command4(1)
        // comes before the denominator Command4(0), and the second answer uses indices 3 and 2.
        QTest::newRow("common denominator")
            << 8 << 1 << QList<int>{1} << "2分の1 は 空欄の分数、3分の2 は 空欄の分数"
            << QStringList{"Command4(1)=1つめの答えの分子　空欄", "Command4(0)=1つめの答えの分母　空欄",
                           "Command4(3)=2つめの答えの分子　空欄", "Command4(2)=2つめの答えの分母　空欄"}
            << "";
        QTest::newRow("reciprocal of a fraction")
            << 8 << 2 << QList<int>{1, 1} << "3分の2 の逆数は 空欄の分数、整数の答え 空欄"
            << QStringList{"Command4(1)=分子　空欄", "Command4(0)=分母　空欄", "Command4(4)=整数の答え　空欄"}
            << "Label4(1)=3分の2 の逆数は";
        QTest::newRow("reciprocal of a decimal") << 8 << 2 << QList<int>{2, 1} << "空欄の分数、整数の答え 空欄"
                                                 << QStringList{"Command4(4)=整数の答え　空欄"}
                                                 << "Label4(1)=10分の3 の逆数は";
        QTest::newRow("reciprocal of a whole number") << 8 << 2 << QList<int>{3, 9} << "空欄の分数"
                                                      << QStringList{"Command4(0)=分母　空欄"} << "Label4(1)=1分の9 の逆数は";
        // 分数のたし算・ひき算
        QTest::newRow("addition") << 9 << 0 << QList<int>{1} << "2分の1 たす 3分の1 は 空欄の分数"
                                  << QStringList{"Command5(1)=分母　空欄"} << "";
        QTest::newRow("subtraction") << 9 << 1 << QList<int>{1} << "2分の1 ひく 3分の1 は 空欄の分数" << QStringList{"Command5(1)=分母　空欄"} << "";
        // 分数のかけ算・わり算
        QTest::newRow("fraction times fraction") << 11 << 0 << QList<int>{1} << "2分の1 かける 2分の1 は 空欄の分数"
                                                 << QStringList{"Command5(1)=分母　空欄"} << "Label8=2かける2分の1かける1";
        QTest::newRow("fraction times whole") << 11 << 1 << QList<int>{1} << "2分の1 かける 1 は 空欄の分数" << QStringList{"Command5(1)=分母　空欄"}
                                              << "Label8=2かける1分の1かける1";
        QTest::newRow("division") << 11 << 3 << QList<int>{1} << "2分の3 わる 2分の9 は 空欄の分数、整数の答え 空欄"
                                  << QStringList{"Command5(1)=分母　空欄", "Command5(2)=整数の答え　空欄"} << "Label8=2かける9分の3かける2";
        // 比
        QTest::newRow("ratio as stated") << 10 << 0 << QList<int>{1, 3, 1} << "空欄対空欄"
                                         << QStringList{"Command4(0)=比の左の数　空欄", "Command4(1)=比の右の数　空欄"} << "";
        QTest::newRow("equal ratios") << 10 << 1 << QList<int>{3, 8, 9, 1} << "3対8 は 27対空欄"
                                      << QStringList{"Command4(3)=比の式の4つめの数　空欄"} << "";
        // An empty question means the first question line has no description. Here the question is
        // read from the hint line Label5(2), with "なに" standing for the unknown.
        QTest::newRow("ratio story") << 10 << 4 << QList<int>{1, 2, 1} << ""
                                     << QStringList{"Command4(4)=答え（円）　空欄"} << "Label5(2)=1対2 は 20対なに";
        // 全体を１と考える
        QTest::newRow("part in one minute") << 14 << 0 << QList<int>{3, 14, 22} << "空欄の分数"
                                            << QStringList{"Command4(1)=分子　空欄", "Command4(0)=分母　空欄"} << "";
        QTest::newRow("rest of the whole") << 14 << 2 << QList<int>{3, 1, 10} << "空欄の分数"
                                           << QStringList{"Command4(1)=分子　空欄"} << "Label5(1)=1 ひく 18分の1 かける 12";
        QTest::newRow("in turn") << 14 << 3 << QList<int>{1, 1} << "" << QStringList{"Command4(2)=答え（分）　空欄"}
                                 << "Label5(1)=3分の1 わる 30分の1";
        QTest::newRow("together") << 14 << 4 << QList<int>{1} << "" << QStringList{"Command4(2)=答え（分）　空欄"}
                                  << "Label5(0)=30分の1 たす 20分の1";
    }
    // Opens the unit, picks the mode and draws a scripted question. It then checks the first
    // question line's description, each listed cell's name, and, after pressing the hint button,
    // the descriptions of the hint lines.
    void everyScreenReadsInWords() {
        QFETCH(int, form);
        QFETCH(int, mode);
        QFETCH(QList<int>, draws);
        QFETCH(QString, question);
        QFETCH(QStringList, cells);
        QFETCH(QString, hint);
        TestApp t;
        kap::DrillScreen* s = openUnit(t, form, 1);
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowActive(s));
        QVERIFY(click(s, QString("Command16(%1)").arg(mode)));
        // The draws must be queued before Command1 draws the question; queued after it, they would
        // feed a later question.
        for (int d : draws) t.rng->push(d);
        QVERIFY(click(s, "Command1"));
        QVERIFY(s->questionOpen());
        const QString line = s->def().questionLines.front();
        QCOMPARE(descriptionOf(s, line), question);
        for (const QString& c : cells) {
            const QString control = c.section('=', 0, 0), words = c.section('=', 1);
            QCOMPARE(nameOf(s, control), words);
        }
        QVERIFY(click(s, s->def().hintButton));
        QStringList read;
        // Hint lines without a description are skipped, so the joined text lists only the lines
        // that are read. In every row above this is either empty or a single "line=words".
        for (const QString& n : s->def().hintLines)
            if (!descriptionOf(s, n).isEmpty()) read << n + "=" + descriptionOf(s, n);
        QCOMPARE(read.join(" / "), hint);
        if (!hint.isEmpty()) QVERIFY(visible(s, hint.section('=', 0, 0))); // on a line a pupil can reach
    }

    // The estimate's question and its explanation, calculations written in
    // a line, read with their signs in words.
    void calculationsInALine_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("product") << 0 << QList<int>{2, 3, 12, 7, 14} << "60" << "　212 かける 0.293"
                                 << "200 かける 0.3 は 60　　　約60";
        QTest::newRow("quotient") << 1 << QList<int>{46, 1, 12, 8, 4} << "30" << "　7488 わる 292"
                                  << "7500 わる 300 は 25　　　約30";
    }
    // Opens form 19, draws the question, reads Label6's name, then answers on the pad and checks
    // with Command13. The explanation in Text3 is compared only after the answer has been judged
    // "○".
    void calculationsInALine() {
        QFETCH(int, mode);
        QFETCH(QList<int>, draws);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        QFETCH(QString, explanation);
        TestApp t;
        kap::DrillScreen* s = openUnit(t, 19, 1);
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowActive(s));
        QVERIFY(click(s, QString("Command16(%1)").arg(mode)));
        for (int d : draws) t.rng->push(d);
        QVERIFY(click(s, "Command1"));
        QCOMPARE(nameOf(s, "Label6"), question);
        typeOnPad(s, answer);
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(nameOf(s, "Text3"), explanation);
    }

    // A ratio written in a question line is read "30対36".
    void ratioInALine() {
        // Draws the pair 1:2 scaled by 6, then compares the shown text of one label with its
        // accessible name: the text keeps "：" and only the name reads "対".
        TestApp t;
        kap::DrillScreen* s = openUnit(t, 10, 2);
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowActive(s));
        QVERIFY(click(s, "Command16(2)"));
        t.rng->push({1, 6}); // the pair 1:2 times 6
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label4(1)"), QString("　　6：12"));
        QCOMPARE(nameOf(s, "Label4(1)"), QString("　　6対12"));
        QCOMPARE(descriptionOf(s, "Label4(0)"), QString("空欄対空欄"));
    }
};

// QTEST_MAIN supplies main, which creates the application object the widgets need and runs every
// private slot as a test. The moc include is needed because the Q_OBJECT class is declared in this
// source file.
QTEST_MAIN(TestReadInWords)
#include "test_read_in_words.moc"
