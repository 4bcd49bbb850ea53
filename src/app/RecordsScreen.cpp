#include "app/RecordsScreen.h"

#include <QPushButton>

#include "app/App.h"

namespace kap {

// Minimal records screen: learning without a record only.
RecordsScreen::RecordsScreen(App& app) : QWidget(nullptr), app_(app) {
    setObjectName("Form1");
    setWindowTitle(QString::fromUtf8(kAppTitle));
    setFixedSize(805, 562);
    auto* ok = new QPushButton("ＯＫ", this);
    ok->setObjectName("Command11");
    ok->setGeometry(480, 232, 97, 41);
    connect(ok, &QPushButton::clicked, this, [this] {
        app_.state().RecordMode = 1;
        app_.showMenu();
    });
}

} // namespace kap
