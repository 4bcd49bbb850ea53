#pragma once
#include <QWidget>

namespace kap {
class App;

// The first screen: learning with or without a record, creating and
// deleting records, the layout choice.
class RecordsScreen : public QWidget {
    Q_OBJECT
public:
    explicit RecordsScreen(App& app);

private:
    App& app_;
};

} // namespace kap
