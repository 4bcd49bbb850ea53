#include "app/MessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

#include "drill/Layout.h"

namespace kap {

QTranslator* installQtJapanese() {
    auto* t = new QTranslator(qApp);
    if (t->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(t))
        return t;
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
    if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
        QFont f(kGothic);
        f.setPixelSize(pointsToPx(kMessageTextPt, factor));
        label->setFont(f);
    }
    for (const ButtonText& b : kButtonTexts) {
        QAbstractButton* button = box->button(b.button);
        if (button && button->text() == QLatin1String(b.english)) button->setText(QString::fromUtf8(b.japanese));
    }
    return box;
}

} // namespace kap
