/*
 * Installs Japanese texts for Qt's own dialogs and builds the program's message boxes.
 * installQtJapanese adds DialogGaps once, then a translator loaded from Qt's translations folder
 * or the carried folder; Qt asks the most recently installed translator first, so Qt's file wins
 * wherever it has a text and DialogGaps fills only the rest. makeMessageBox sizes the fonts by the
 * layout factor and puts Japanese on any standard button still showing its English text.
 */
#include "app/MessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

#include "drill/Layout.h"

namespace kap {

namespace {

// Texts of the file and print dialogs that Qt's Japanese translation (6.4)
// leaves in English. Installed before it, so that where it has a text, its
// own wins.
class DialogGaps : public QTranslator {
public:
    explicit DialogGaps(QObject* parent) : QTranslator(parent) {}
    // Matches on context and source text alone; an empty result tells Qt to ask the next
    // translator or keep the English source.
    QString translate(const char* context, const char* source, const char*, int) const override {
        struct Gap {
            const char* context;
            const char* source;
            const char* japanese;
        };
        static const Gap gaps[] = {
            {"QAbstractFileIconProvider", "Drive", "ドライブ"},
            {"QAbstractFileIconProvider", "Folder", "フォルダ"},
            {"QPrintSettingsOutput", "Pages", "ページ指定"},
            {"QPrintSettingsOutput",
             "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a "
             "hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
             "印刷するページか範囲をコンマで区切って指定します。範囲は２つの番号をハイフンでつなぎます。"
             "例：3,5-7,9 で 3、5、6、7、9 ページを印刷します。"},
            {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
            {"QPrintSettingsOutput", "Off", "しない"},
            {"QPrintSettingsOutput", "Long side binding", "長辺とじ"},
            {"QPrintSettingsOutput", "Short side binding", "短辺とじ"},
            {"QPrintPropertiesWidget", "Advanced", "詳細"},
            {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
             "いくつかのオプションが矛盾しています。直してください。"},
        };
        for (const Gap& g : gaps)
            if (qstrcmp(context, g.context) == 0 && qstrcmp(source, g.source) == 0)
                return QString::fromUtf8(g.japanese);
        return {};
    }
    // A QTranslator with no file loaded reports itself empty, so this override makes the built-in
    // table count as translations.
    bool isEmpty() const override { return false; }
};

} // namespace

QTranslator* installQtJapanese(const QString& carriedDir) {
    // Set only when installation succeeds, so a failed attempt is retried on the next call.
    static bool gapsInstalled = false;
    if (!gapsInstalled) gapsInstalled = QCoreApplication::installTranslator(new DialogGaps(qApp));
    auto* t = new QTranslator(qApp);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // The carried folder is tried only when Qt's own folder has no matching qtbase file for the
    // Japanese locale.
    const bool loaded = t->load(japanese, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
                        (!carriedDir.isEmpty() && t->load(japanese, "qtbase", "_", carriedDir));
    if (loaded && QCoreApplication::installTranslator(t)) return t;
    // Reached when no file loaded or installation failed; the caller then gets nullptr.
    delete t;
    return nullptr;
}

namespace {

// The texts Qt's Japanese translation gives these buttons, for machines
// without it: a button still in English gets them.
struct ButtonText {
    QMessageBox::StandardButton button;
    const char* english;
    const char* japanese;
};
const ButtonText kButtonTexts[] = {
    {QMessageBox::Yes, "&Yes", "はい(&Y)"},
    {QMessageBox::No, "&No", "いいえ(&N)"},
    {QMessageBox::Ok, "OK", "OK"},
};

} // namespace

QMessageBox* makeMessageBox(QWidget* parent, const QString& title, const QString& text,
                            QMessageBox::StandardButtons buttons, double factor) {
    auto* box = new QMessageBox(QMessageBox::NoIcon, title, text, buttons, parent);
    box->setTextFormat(Qt::PlainText);
    QFont buttonFont(kGothic);
    buttonFont.setPixelSize(pointsToPx(kMessageButtonPt, factor));
    box->setFont(buttonFont);
    // The box's internal label is found by its object name; if it is not there, the message keeps
    // the button font.
    if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
        QFont f(kGothic);
        f.setPixelSize(pointsToPx(kMessageTextPt, factor));
        label->setFont(f);
    }
    for (const ButtonText& b : kButtonTexts) {
        QAbstractButton* button = box->button(b.button);
        // Only a button whose text still equals the English is changed, so one that Qt already
        // translated keeps Qt's text.
        if (button && button->text() == QLatin1String(b.english)) button->setText(QString::fromUtf8(b.japanese));
    }
    return box;
}

} // namespace kap
