#pragma once
#include <QString>
#include <QWidget>

#include "drill/Layout.h"
#include "drill/ScreenHost.h"

class QCloseEvent;

namespace kap {

// The usage explanation of one topic (HelpTopic): the score data (1) or one
// unit screen (3..19). A title, the text read from se6a/he6a<topic>.txt and
// "戻る", which goes back to the screen that opened it.
class UsageScreen : public QWidget {
    Q_OBJECT
public:
    explicit UsageScreen(ScreenHost& host);

    QWidget* control(const QString& name) const { return controls_[name]; }
    // "戻る": the records screen afresh (topic 1) or the hidden unit screen.
    void back();

    // The title shown for a topic; empty for a topic without one.
    static QString topicTitle(int topic);
    // The line shown instead of the text when the file cannot be read.
    static QString notFoundText();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    ScreenHost& host_;
    Controls controls_;
    bool leaving_ = false;
};

} // namespace kap
