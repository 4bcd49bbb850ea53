// The program's own texts are drawn in the Gothic faces alone: every
// character they can hold is in both faces, so the controls built from the
// layouts do not look through the other installed fonts for missing ones,
// and a screen looks exactly as it would with that lookup.
#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QRawFont>
#include <QTest>

#include "drill/DrillScreen.h"
#include "drill/Layout.h"
#include "support/TestApp.h"

using namespace kaptest;

namespace {

// Every character past ASCII in the sources' string literals and the usage
// texts (comments too: a superset).
QSet<char32_t> programCharacters() {
    QSet<char32_t> chars;
    for (const char* dir : {"src", "data/se6a", "templates"}) {
        QDirIterator it(QString(KAP_SOURCE_DIR) + "/" + dir, {"*.cpp", "*.h", "*.inc", "*.txt"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            for (char32_t c : QString::fromUtf8(f.readAll()).toUcs4())
                if (c > 0x7e) chars.insert(c);
        }
    }
    return chars;
}

QImage shown(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

} // namespace

class TestGothicGlyphs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyCharacterIsInBothFaces() {
        kap::registerFontSubstitutions();
        const QSet<char32_t> chars = programCharacters();
        QVERIFY(chars.size() > 300);
        QVERIFY(chars.contains(U'○') && chars.contains(U'×') && chars.contains(U'分'));
        for (const char* family : {kap::kGothic, kap::kPGothic}) {
            // the face the name stands for on this computer
            QFont font(QFontInfo(QFont(QString::fromUtf8(family))).family());
            font.setPixelSize(16);
            const QRawFont raw = QRawFont::fromFont(font);
            QVERIFY(raw.familyName().startsWith("IPA"));
            QStringList missing;
            for (char32_t c : chars)
                if (!raw.supportsCharacter(c)) missing << QString("U+%1").arg(uint(c), 4, 16, QChar('0'));
            QVERIFY2(missing.isEmpty(), qPrintable(raw.familyName() + " lacks " + missing.join(' ')));
        }
    }

    // The menu and a unit in both layouts, painted with and without the
    // lookup of other fonts: the same pixels. A number box keeps the lookup
    // (a pupil may type anything).
    void screensLookTheSameWithoutTheLookup() {
        for (int layout : {1, 2}) {
            TestApp t;
            t.app->state().ResolutionMode = int16_t(layout);
            for (int step = 0; step < 3; ++step) {
                if (step == 0) t.app->showRecords();
                if (step == 1) t.app->showMenu();
                if (step == 2) {
                    t.app->setRandom(std::make_unique<kap::RealRandom>(20261213u));
                    t.app->openUnit(9);
                    QVERIFY(click(t.current(), "Command1"));
                }
                QWidget* s = t.current();
                const QList<QWidget*> controls = s->findChildren<QWidget*>();
                int alone = 0;
                for (QWidget* w : controls) {
                    const bool typed = qobject_cast<QLineEdit*>(w) != nullptr;
                    if (w->font().styleStrategy() & QFont::NoFontMerging) ++alone;
                    if (typed) QVERIFY(!(w->font().styleStrategy() & QFont::NoFontMerging));
                }
                QVERIFY2(alone > 10, qPrintable(s->objectName()));
                const QImage before = shown(s);
                for (QWidget* w : controls) {
                    QFont f = w->font();
                    f.setStyleStrategy(QFont::PreferDefault);
                    w->setFont(f);
                }
                QCOMPARE(shown(s), before);
            }
        }
    }
};

QTEST_MAIN(TestGothicGlyphs)
#include "test_gothic_glyphs.moc"
