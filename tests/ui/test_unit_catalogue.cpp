// Every unit of the catalogue, in both layouts: its definition is the one
// its row names, the menu and the usage explanation take its row, and every
// control name its definition, its generator's questions, its entry and its
// hooks use is a control of its built screen.
#include <QAbstractButton>
#include <QTest>
#include <filesystem>
#include <set>

#include "core/UnitCatalogue.h"
#include "drill/DrillScreen.h"
#include "menu/MenuScreen.h"
#include "menu/UsageScreen.h"
#include "support/FakeHost.h"
#include "units/Units.h"

using namespace kaptest;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The names the framework takes from a definition, for the grid columns and
// mode buttons it has.
QStringList definitionNames(const kap::UnitDefinition& d) {
    QStringList names = {"Command1", "Command13", "Text2", "Image1", "Image10", "Image11", "Shape1", "Picture1"};
    names << d.indicator << d.randomButton << d.hintButton << d.retryButton << d.answerBox << d.questionFrame
          << d.scorePanel;
    names << d.questionLines << d.hintLines << d.explanationLines;
    for (int i : d.shownModes) names << QString("Command16(%1)").arg(i);
    for (int i = 0; i < d.modeButtons; ++i)
        if (d.gridColumnShown(i))
            for (int r = 0; r < 3; ++r) names << d.gridCell(r, i);
    names.removeAll(QString());
    return names;
}

// The modes a question can be of: the shown ones and those random draws map to.
std::set<int> modesOf(const kap::UnitDefinition& d) {
    std::set<int> modes(d.shownModes.begin(), d.shownModes.end());
    for (int m = d.randomLo; m <= d.randomHi; ++m)
        modes.insert(d.randomMap.empty() ? m : d.randomMap[size_t(m)]);
    return modes;
}

// The names a unit's questions use: their texts, edits and hint edits, over
// many draws of every mode.
QStringList questionNames(const kap::UnitDefinition& d) {
    std::set<std::string> names;
    kap::RealRandom rng(31);
    for (int mode : modesOf(d))
        for (int n = 0; n < 60; ++n) {
            const kap::Question question = d.generate(rng, mode);
            for (const auto& [name, text] : question.texts) names.insert(name);
            for (const kap::ControlEdit& e : question.edits) names.insert(e.name);
            for (const kap::ControlEdit& e : question.hintEdits) names.insert(e.name);
        }
    QStringList out;
    for (const std::string& n : names) out << q(n);
    return out;
}

// Presses what a pupil could press on a question of the mode (-1: random
// mode): every entry
// button shown, the digit keys and moving keys, check, retry and hint, the
// pointer over the form.
void workThrough(kap::DrillScreen& s, int mode) {
    const kap::UnitDefinition& d = s.def();
    s.show();
    if (mode >= 0) s.modeClick(mode);
    else s.randomClick();
    s.startClick();
    const QStringList framework = {"Command1", "Command13", d.hintButton, d.retryButton, d.randomButton};
    for (int round = 0; round < 2; ++round) {
        for (auto* b : s.findChildren<QAbstractButton*>()) {
            const QString n = b->objectName();
            if (framework.contains(n) || n.startsWith("Command16(")) continue;
            if (b->isVisibleTo(&s) && b->isEnabled()) b->click();
        }
        for (int key : {Qt::Key_1, Qt::Key_2, Qt::Key_Period, Qt::Key_Tab, Qt::Key_Right, Qt::Key_Down})
            QTest::keyClick(&s, Qt::Key(key));
        s.checkClick();
        s.retryClick();
        if (round == 0) s.hintClick();
    }
    for (double y : {1000.0, 9000.0, 20000.0, 30000.0})
        for (double x : {1000.0, 15000.0, 30000.0}) s.formMouseMove(QPointF(x, y));
}

} // namespace

class TestUnitCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachRowNamesItsDefinition() {
        for (const kap::UnitInfo& u : kap::kUnits) {
            const kap::UnitDefinition* d = kap::unitDefinition(u.form);
            QVERIFY2(d, qPrintable(QString::number(u.form)));
            QCOMPARE(d->form, u.form);
            QCOMPARE(d->title, QString::fromUtf8(u.title));
            QVERIFY(d->modeButtons <= u.memorySlots);
            QVERIFY(d->generate && d->layout);
        }
        for (int form : {0, 1, 2, 13, 90}) QVERIFY(!kap::unitDefinition(form));
    }

    // The menu has one button per row, at its place with its title, in the
    // keyboard's order of the catalogue; the usage explanation takes the
    // title and its text file exists.
    void menuAndUsageFollowTheCatalogue() {
        FakeHost h;
        kap::MenuScreen menu(h);
        QWidget* previous = nullptr;
        for (const kap::UnitInfo& u : kap::kUnits) {
            QWidget* b = menu.control(QString("Command2(%1)").arg(u.form));
            QVERIFY(b);
            QCOMPARE(kap::controlText(b), QString::fromUtf8(u.title));
            // rows 840 twips apart; the left column's ninth just above the
            // question count (7800 less 48 and the button's 612)
            QCOMPARE(b->pos(), QPoint(kap::twipsToPx(u.menuColumn == 0 ? 1080 : 6360, 1.0),
                                      kap::twipsToPx(u.menuRow < 8 ? 600 + 840 * u.menuRow : 7140, 1.0)));
            if (previous) QCOMPARE(previous->nextInFocusChain(), b);
            previous = b;

            QCOMPARE(kap::UsageScreen::topicTitle(u.helpTopic()), QString::fromUtf8(u.title));
            const auto text = TestApp::assetDir() / "se6a" / ("he6a" + std::to_string(u.helpTopic()) + ".txt");
            QVERIFY2(std::filesystem::is_regular_file(text), text.c_str());
        }
    }

    // Every control name a unit uses is a control of its screen, in both
    // layouts: the definition's, the questions' (texts, edits, hint edits),
    // and those its entry and hooks ask the screen for while a pupil works.
    void everyNameIsAControl_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<double>("factor");
        for (const kap::UnitInfo& u : kap::kUnits)
            for (double factor : {1.0, 1.25})
                QTest::addRow("Form%d layout %d", u.form, factor == 1.0 ? 1 : 2) << u.form << factor;
    }
    void everyNameIsAControl() {
        QFETCH(int, form);
        QFETCH(double, factor);
        const kap::UnitDefinition& d = *kap::unitDefinition(form);
        QStringList missing;
        auto need = [&](const QStringList& names, const kap::Controls& controls, const QString& where) {
            for (const QString& n : names)
                if (!controls.has(n) && !missing.contains(n + " (" + where + ")")) missing << n + " (" + where + ")";
        };
        kap::DrillScreen::forgetUnknownNames();
        std::vector<int> runs(d.shownModes.begin(), d.shownModes.end());
        runs.insert(runs.end(), 6, -1); // random mode: the modes only a draw reaches
        for (int run = 0; run < int(runs.size()); ++run) {
            const int mode = runs[size_t(run)];
            FakeHost h;
            h.factor = factor;
            kap::RealRandom rng(unsigned(form * 100 + run));
            h.randomSource = &rng;
            kap::DrillScreen s(h, d);
            if (run == 0) {
                need(definitionNames(d), s.controls(), "definition");
                need(questionNames(d), s.controls(), "question");
            }
            workThrough(s, mode);
        }
        for (const QString& n : kap::DrillScreen::unknownNames()) missing << n;
        QVERIFY2(missing.isEmpty(), qPrintable("names without a control: " + missing.join(", ")));
    }
};

QTEST_MAIN(TestUnitCatalogue)
#include "test_unit_catalogue.moc"
