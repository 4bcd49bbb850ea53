#include "drill/Accessible.h"

#include <QAccessibleWidget>
#include <mutex>

#include "drill/Widgets.h"

namespace kap {

namespace {

class AccessiblePicture : public QAccessibleWidget {
public:
    explicit AccessiblePicture(KImage* w) : QAccessibleWidget(w, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled()) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override {
        if (name == pressAction() || name == showMenuAction()) {
            if (auto* im = qobject_cast<KImage*>(widget()); im && im->isEnabled()) im->press();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

// Decoration: a picture with no name, invisible to assistive technology,
// so it is neither read nor offered as something to press.
class AccessibleDecoration : public QAccessibleWidget {
public:
    explicit AccessibleDecoration(QWidget* w) : QAccessibleWidget(w, QAccessible::Graphic) {}
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
    QStringList actionNames() const override { return {}; }
};

QAccessibleInterface* ourControls(const QString&, QObject* o) {
    if (auto* w = qobject_cast<QWidget*>(o); w && isDecoration(w)) return new AccessibleDecoration(w);
    if (auto* im = qobject_cast<KImage*>(o)) return new AccessiblePicture(im);
    return nullptr;
}

} // namespace

void markDecoration(QWidget* w) {
    installAccessibleControls();
    w->setProperty("kapDecoration", true);
}

bool isDecoration(const QWidget* w) { return w->property("kapDecoration").toBool(); }

void installAccessibleControls() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(ourControls); });
}

} // namespace kap
