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

QAccessibleInterface* ourControls(const QString&, QObject* o) {
    if (auto* im = qobject_cast<KImage*>(o)) return new AccessiblePicture(im);
    return nullptr;
}

} // namespace

void installAccessibleControls() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(ourControls); });
}

} // namespace kap
