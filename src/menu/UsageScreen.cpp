#include "menu/UsageScreen.h"

#include <QPushButton>

#include "app/App.h"

namespace kap {

// Minimal usage screen: the way back.
UsageScreen::UsageScreen(App& app) : QWidget(nullptr), app_(app) {
    setObjectName("Form13");
    setWindowTitle("使い方の　説明");
    setFixedSize(805, 562);
    auto* back = new QPushButton("戻る", this);
    back->setObjectName("Command1");
    back->setGeometry(688, 544, 97, 41);
    connect(back, &QPushButton::clicked, this, [this] { app_.returnFromHelp(); });
}

} // namespace kap
