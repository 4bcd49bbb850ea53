#pragma once
#include <QWidget>

namespace kap {
class App;

// The usage explanation of one topic, with a button back.
class UsageScreen : public QWidget {
    Q_OBJECT
public:
    explicit UsageScreen(App& app);

private:
    App& app_;
};

} // namespace kap
