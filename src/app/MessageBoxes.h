#pragma once
// The program's modal message boxes: the title and text exactly as given,
// in the Gothic font at a size a pupil reads at a glance, with Japanese
// button texts.
#include <QMessageBox>
#include <QString>

class QTranslator;
class QWidget;

namespace kap {

// Text of a message box and of its buttons, in points of the 800×600 layout
// (the 1024×768 layout multiplies them by 1.25 like every other text).
constexpr double kMessageTextPt = 18;
constexpr double kMessageButtonPt = 14.25;

// Loads Qt's own Japanese texts (standard buttons, the typing boxes' menus,
// the file and print dialogs) and installs them in the application: from
// Qt's translations folder, else the copy the program carries in
// `carriedDir` (share/kaperon6/translations). Returns the installed
// translator (owned by the application), or nullptr when neither is there;
// the message boxes then set their button texts themselves.
QTranslator* installQtJapanese(const QString& carriedDir = {});

// A message box, not yet shown: `title` as the window caption, `text` as
// its message, the given buttons. `factor` is the layout factor (1 or 1.25).
// The caller owns it (exec() it, or delete it).
QMessageBox* makeMessageBox(QWidget* parent, const QString& title, const QString& text,
                            QMessageBox::StandardButtons buttons, double factor);

} // namespace kap
