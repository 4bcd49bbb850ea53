#include "menu/MenuScreen.h"

#include <QPushButton>

#include "app/App.h"

namespace kap {

// Minimal menu: the speed unit and the end button.
MenuScreen::MenuScreen(App& app) : QWidget(nullptr), app_(app) {
    setObjectName("Form2");
    setWindowTitle("カペロン算数　小学６年生　　　メニュー　　　　　" + QString::fromStdString(app.state().PupilName));
    setFixedSize(805, 562);
    auto* speed = new QPushButton("速さ", this);
    speed->setObjectName("Command2(12)");
    speed->setGeometry(424, 96, 313, 41);
    connect(speed, &QPushButton::clicked, this, [this] { app_.openUnit(12); });
    auto* end = new QPushButton("終わり", this);
    end->setObjectName("Command1");
    end->setGeometry(632, 504, 105, 41);
    connect(end, &QPushButton::clicked, this, [this] { app_.endProgram(); });
}

} // namespace kap
