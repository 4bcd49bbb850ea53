// The class screen's file dialog (CSVで保存) and print dialog (印刷), with
// its options and its properties page, as a teacher sees them on a machine
// without Qt's own translations: this test program carries a qt.conf in its
// resources that points Qt's translations folder at a place that does not
// exist, so only the translation the program carries can give Japanese.
// First without any translation (the check finds the English words), then
// with the program's: no English word is left.
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>
#include <functional>
#include <memory>

#include "app/MessageBoxes.h"
#include "class/ClassScreen.h"
#include "support/ClassFixture.h"
#include "support/TestApp.h"

using namespace kaptest;

namespace {

// Every text a user can read in a dialog: its title, labels, buttons and
// their tips, group titles, tabs, list items, column headings.
QStringList textsOf(QWidget* dialog) {
    QStringList texts{dialog->windowTitle()};
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dialog)) continue;
        texts << w->toolTip();
        if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
        if (auto* e = qobject_cast<QLineEdit*>(w)) texts << e->placeholderText();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
        if (auto* h = qobject_cast<QHeaderView*>(w); h && h->model())
            for (int i = 0; i < h->count(); ++i) texts << h->model()->headerData(i, h->orientation()).toString();
    }
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

// The English words among the texts: runs of three or more Latin letters,
// but for the temporary folder's path and the names of file kinds and paper
// sizes ("A4 Extra", "PRC 16K", "ARCH A"), which Japanese keeps as they are.
QStringList englishWords(const QStringList& texts, const QString& folder) {
    static const QRegularExpression word("[A-Za-z]{3,}");
    static const QStringList same{"CSV", "csv", "PDF", "pdf", "ANSI", "JIS", "ISO",
                                  "Extra", "Plus", "Small", "Super", "ARCH", "PRC"};
    QStringList found;
    for (QString t : texts) {
        t.remove(folder);
        for (auto it = word.globalMatch(t); it.hasNext();) {
            const QString w = it.next().captured();
            if (!same.contains(w)) found << t;
        }
    }
    found.removeDuplicates();
    return found;
}

// Calls `open` (which shows a modal dialog) and, once the dialog is up,
// calls `look` with it; `look` must close it.
void whenShown(QWidget* owner, const std::function<void(QDialog*)>& look, const std::function<void()>& open) {
    auto* poll = new QTimer;
    bool seen = false;
    QObject::connect(poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d == owner || seen) return;
        seen = true;
        poll->stop();
        look(d);
    });
    poll->start(20);
    open();
    delete poll;
    QVERIFY2(seen, "the dialog was not shown");
}

QPushButton* buttonNamed(QWidget* d, const QString& objectName, const QString& textPart) {
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->objectName() == objectName || (!textPart.isEmpty() && b->text().contains(textPart))) return b;
    return nullptr;
}

} // namespace

class TestDialogLanguage : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;
    QTemporaryDir out;

    kap::ClassScreen* open() {
        t->app->start();
        if (!click(t->current(), "CommandClass")) return nullptr;
        return qobject_cast<kap::ClassScreen*>(t->current());
    }

    // The texts of the CSV file dialog (in the list and in the detail view).
    QStringList fileDialogTexts() {
        kap::ClassScreen* s = open();
        if (!s) return {"no class screen"};
        QStringList texts;
        whenShown(s, [&](QDialog* d) {
            texts << textsOf(d);
            if (auto* detail = d->findChild<QToolButton*>("detailModeButton")) detail->click();
            QCoreApplication::processEvents();
            texts << textsOf(d);
            d->reject();
        }, [&] { s->chooseCsvFile(out.filePath("クラスの成績.csv")); });
        return texts;
    }

    // The texts of the print dialog, its options shown, and of its
    // properties page.
    QStringList printDialogTexts() {
        kap::ClassScreen* s = open();
        if (!s) return {"no class screen"};
        QStringList texts;
        QPrinter printer(QPrinter::HighResolution);
        whenShown(s, [&](QDialog* d) {
            texts << textsOf(d);
            if (QPushButton* options = buttonNamed(d, "options", ">>")) options->click();
            QCoreApplication::processEvents();
            texts << textsOf(d);
            if (QPushButton* properties = buttonNamed(d, "properties", {})) {
                whenShown(d, [&](QDialog* p) {
                    texts << textsOf(p);
                    p->reject();
                }, [&] { properties->click(); });
            } else {
                texts << "no properties button";
            }
            d->reject();
        }, [&] { s->choosePrinter(printer); });
        return texts;
    }

private Q_SLOTS:
    void init() {
        t = std::make_unique<TestApp>();
        writeClassFixture(t->workdir());
    }
    void cleanup() { t.reset(); }

    void qtsOwnTranslationsAreOutOfReach() {
        QCOMPARE(QLibraryInfo::path(QLibraryInfo::TranslationsPath), QString(KAP_NO_TRANSLATIONS));
        QTranslator qt;
        QVERIFY(!qt.load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    }

    // Without a translation the check finds the English words.
    void withoutATranslationTheDialogsAreEnglish() {
        const QStringList file = englishWords(fileDialogTexts(), out.path());
        for (const char* w : {"Look in:", "File &name:", "&Save", "Cancel", "Files of type:", "Detail View", "Date Modified"})
            QVERIFY2(file.contains(w), qPrintable(file.join(" | ")));
        const QStringList print = englishWords(printDialogTexts(), out.path());
        for (const char* w : {"&Print", "Cancel", "P&roperties", "Copies:", "Advanced"})
            QVERIFY2(print.contains(w), qPrintable(print.join(" | ")));
    }

    // The program's own translation: Japanese everywhere.
    void withTheCarriedTranslationNoEnglishWordIsLeft() {
        QVERIFY(!kap::installQtJapanese()); // nothing to load but the carried copy
        QVERIFY(kap::installQtJapanese(QString(KAP_ASSET_DIR) + "/translations"));
        const QStringList file = fileDialogTexts();
        QCOMPARE(englishWords(file, out.path()), QStringList());
        for (const char* w : {"CSVで保存", "ファイル名(&N):", "保存(&S)", "キャンセル"})
            QVERIFY2(file.contains(QString::fromUtf8(w)), qPrintable(file.join(" | ")));
        const QStringList print = printDialogTexts();
        QVERIFY2(englishWords(print, out.path()).isEmpty(), qPrintable(englishWords(print, out.path()).join(" | ")));
        for (const char* w : {"印刷", "印刷(&P)", "キャンセル"})
            QVERIFY2(print.contains(QString::fromUtf8(w)), qPrintable(print.join(" | ")));
    }
};

QTEST_MAIN(TestDialogLanguage)
#include "test_dialog_language.moc"
