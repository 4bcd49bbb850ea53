// The template unit's screen as a pupil uses it: a known question of each
// mode answered wrong and then right, in both layouts, and its menu button.
#include <QTest>

#include "core/UnitCatalogue.h"
#include "drill/DrillScreen.h"
#include "support/TestApp.h"
#include "support/UnitScreen.h"

using namespace kaptest;

namespace {

constexpr int kForm = kap::formOf("templateUnit");

struct Case {
    int mode;
    std::vector<int> draws; // kind, a, b
    const char* question;
    const char* wrong;
    const char* answer;
    const char* explanation;
};
const Case kCases[] = {
    {0, {1, 7, 8}, "　7×8＝", "54", "56", "7×8＝56"},
    {1, {1, 6, 4}, "　24÷6＝", "6", "4", "24÷6＝4"},
};

} // namespace

class TestTemplateUnit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyModeWrongThenRight_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("index");
        for (int layout : {1, 2})
            for (int i = 0; i < int(std::size(kCases)); ++i)
                QTest::addRow("mode %d layout %d", kCases[i].mode, layout) << layout << i;
    }
    void everyModeWrongThenRight() {
        QFETCH(int, layout);
        QFETCH(int, index);
        const Case& c = kCases[index];
        TestApp t;
        kap::DrillScreen* s = openUnit(t, kForm, layout);
        QVERIFY(s);
        QCOMPARE(s->objectName(), QString("Form%1").arg(kForm));
        QVERIFY(s->windowTitle().startsWith("九九の復習"));
        QVERIFY(click(s, QString("Command16(%1)").arg(c.mode)));
        for (int d : c.draws) t.rng->push(d);
        QVERIFY(click(s, "Command1"));
        QVERIFY(t.rng->empty());
        QCOMPARE(textOf(s, "Label3"), QString::fromUtf8(c.question));

        typeOnPad(s, c.wrong);
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QVERIFY(click(s, "Command14"));
        typeOnPad(s, c.answer);
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(textOf(s, "Text3"), QString::fromUtf8(c.explanation));
        // one attempt, not right at the first try
        QCOMPARE(textOf(s, QString("Text6(%1)").arg(c.mode)), QString("1"));
        QCOMPARE(textOf(s, QString("Text7(%1)").arg(c.mode)), QString("0"));
        // the two modes of the unit and no third
        QVERIFY(!visible(s, "Command16(2)"));
    }

    void menuButtonOpensTheUnit() {
        TestApp t;
        t.app->state().RecordMode = 1;
        t.app->showMenu();
        QWidget* menu = t.current();
        QCOMPARE(textOf(menu, QString("Command2(%1)").arg(kForm)), QString("九九の復習"));
        t.rng->push({1, 1}); // the character frames
        QVERIFY(click(menu, QString("Command2(%1)").arg(kForm)));
        QTRY_COMPARE_WITH_TIMEOUT(t.current()->objectName(), QString("Form%1").arg(kForm), 5000);
    }
};

QTEST_MAIN(TestTemplateUnit)
#include "test_template_unit.moc"
