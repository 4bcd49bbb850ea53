#pragma once
#include <QWidget>

namespace kap {
class App;

// The menu: sixteen unit buttons, the question count and the colour schemes.
class MenuScreen : public QWidget {
    Q_OBJECT
public:
    explicit MenuScreen(App& app);

private:
    App& app_;
};

} // namespace kap
