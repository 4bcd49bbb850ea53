#include "drill/Accessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <algorithm>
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

    QAccessible::State state() const override;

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

// What every control of ours adds to a widget's state: a control lying
// under a cover is not drawn, so it is not showing; the marks a unit puts on
// it (checked, selected) as dynamic properties.
QAccessible::State withOurState(QAccessible::State s, const QWidget* w) {
    if (isCovered(w)) {
        s.invisible = true;
        s.focusable = false;
    }
    if (const QVariant c = w->property(kAccessibleChecked); c.isValid()) {
        s.checkable = true;
        s.checked = c.toBool();
    }
    if (const QVariant c = w->property(kAccessibleSelected); c.isValid()) {
        s.selectable = true;
        s.selected = c.toBool();
    }
    if (const QVariant c = w->property(kAccessibleFocused); c.isValid() && !s.invisible) {
        s.focusable = true;
        s.focused = c.toBool();
    }
    return s;
}

// The name of a control of ours: the words it is read as, else its part in
// the question with what it shows, else `plain`.
QString nameOf(const QWidget* w, const QString& plain, const QString& shown) {
    if (const QVariant v = w->property(kAccessibleSpoken); v.isValid() && !v.toString().isEmpty()) return v.toString();
    if (const QVariant v = w->property(kAccessiblePart); v.isValid() && !v.toString().isEmpty())
        return v.toString() + "　" + (shown.trimmed().isEmpty() ? QStringLiteral("空欄") : shown);
    return plain;
}

QAccessible::Role roleOf(const QWidget* w, QAccessible::Role fallback) {
    const QVariant r = w->property(kAccessibleRole);
    return r.isValid() ? QAccessible::Role(r.toInt()) : fallback;
}

// A button of ours: named by its meaning or its caption, pressed like a click.
class AccessibleButton : public QAccessibleWidget {
public:
    explicit AccessibleButton(KButton* w) : QAccessibleWidget(w, QAccessible::Button) {}
    KButton* button() const { return static_cast<KButton*>(widget()); }

    QAccessible::Role role() const override { return roleOf(widget(), QAccessible::Button); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString n = widget()->accessibleName();
            return nameOf(widget(), n.isEmpty() ? button()->text() : n, button()->text());
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isDown()) s.pressed = true;
        return withOurState(s, widget());
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled() && role() != QAccessible::StaticText) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override {
        if (name == pressAction()) {
            if (widget()->isEnabled() && role() != QAccessible::StaticText) button()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

// A label of ours: its text, or the words it is read as.
class AccessibleLabel : public QAccessibleWidget {
public:
    explicit AccessibleLabel(QLabel* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QAccessible::Role role() const override { return roleOf(widget(), QAccessibleWidget::role()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString n = widget()->accessibleName();
            const QString text = static_cast<QLabel*>(widget())->text();
            return nameOf(widget(), n.isEmpty() ? text : n, text);
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override { return withOurState(QAccessibleWidget::state(), widget()); }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (qobject_cast<KClickLabel*>(widget()) && widget()->isEnabled()) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override {
        if (name == pressAction()) {
            if (auto* l = qobject_cast<KClickLabel*>(widget()); l && l->isEnabled()) l->press();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

QAccessible::State AccessiblePicture::state() const { return withOurState(QAccessibleWidget::state(), widget()); }

// A panel: what lies on it is read as its children are.
class AccessiblePanel : public QAccessibleWidget {
public:
    explicit AccessiblePanel(QWidget* w) : QAccessibleWidget(w, QAccessible::Pane) {}
    QAccessible::State state() const override { return withOurState(QAccessibleWidget::state(), widget()); }
};

QAccessibleInterface* ourControls(const QString&, QObject* o) {
    if (auto* w = qobject_cast<QWidget*>(o); w && isDecoration(w)) return new AccessibleDecoration(w);
    if (auto* im = qobject_cast<KImage*>(o)) return new AccessiblePicture(im);
    if (auto* b = qobject_cast<KButton*>(o)) return new AccessibleButton(b);
    if (auto* l = qobject_cast<KClickLabel*>(o)) return new AccessibleLabel(l, QAccessible::Button);
    if (auto* l = qobject_cast<KFitLabel*>(o)) return new AccessibleLabel(l, QAccessible::StaticText);
    if (auto* p = qobject_cast<KShape*>(o)) return new AccessiblePanel(p);
    return nullptr;
}

} // namespace

namespace {
std::function<void(QAccessibleEvent*)>& eventObserver() {
    static std::function<void(QAccessibleEvent*)> observer;
    return observer;
}
void send(QAccessibleEvent& ev) {
    if (eventObserver()) eventObserver()(&ev);
    QAccessible::updateAccessibility(&ev);
}
} // namespace

void observeAccessibleEvents(std::function<void(QAccessibleEvent*)> observer) { eventObserver() = std::move(observer); }

void announceState(QWidget* w, QAccessible::State changed) {
    if (!w) return;
    QAccessibleStateChangeEvent ev(w, changed);
    send(ev);
}

void announce(QWidget* w, QAccessible::Event what) {
    if (!w) return;
    QAccessibleEvent ev(w, what);
    send(ev);
}

QString expressionInWords(const QWidget* screen) {
    struct Item {
        QRect place;
        QString text;
    };
    auto place = [screen](const QWidget* w) { return QRect(w->mapTo(screen, QPoint(0, 0)), w->size()); };
    // what is shown as text: labels and buttons without a picture
    QList<const QWidget*> shown;
    for (const QWidget* w : screen->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(screen) || isDecoration(w) || isCovered(w)) continue;
        if (qobject_cast<const QLabel*>(w) && !qobject_cast<const KImage*>(w)) shown << w;
        else if (auto* b = qobject_cast<const KButton*>(w); b && b->picture().isNull()) shown << w;
    }
    auto textOf = [](const QWidget* w) {
        if (auto* l = qobject_cast<const QLabel*>(w)) return l->text().trimmed();
        return static_cast<const QAbstractButton*>(w)->text().trimmed();
    };
    QList<const KLine*> bars;
    for (const KLine* l : screen->findChildren<KLine*>())
        if (l->isVisibleTo(screen) && l->from().y() == l->to().y()) bars << l;
    std::vector<Item> items;
    QList<const QWidget*> used;
    QList<int> rows;
    for (const KLine* bar : bars) {
        const int y = bar->from().y(), x1 = std::min(bar->from().x(), bar->to().x()), x2 = std::max(bar->from().x(), bar->to().x());
        const QWidget *top = nullptr, *bottom = nullptr;
        for (const QWidget* w : shown) {
            const QRect r = place(w);
            if (r.center().x() < x1 || r.center().x() > x2) continue;
            if (r.bottom() <= y + 2 && r.bottom() >= y - r.height()) top = w;
            if (r.top() >= y - 2 && r.top() <= y + r.height()) bottom = w;
        }
        if (!top || !bottom) continue;
        auto part = [&](const QWidget* w) { const QString t = textOf(w); return t.isEmpty() ? QStringLiteral("□") : t; };
        items.push_back({place(top).united(place(bottom)), part(bottom) + "分の" + part(top)});
        used << top << bottom;
        rows << y;
    }
    if (items.empty()) return {};
    // the signs and numbers on the row of a bar
    static const QHash<QString, QString> words = {{"＋", "たす"}, {"+", "たす"}, {"－", "ひく"}, {"−", "ひく"},
                                                  {"-", "ひく"},  {"×", "かける"}, {"÷", "わる"}, {"＝", "は"},
                                                  {"=", "は"}};
    for (const QWidget* w : shown) {
        if (used.contains(w)) continue;
        const QRect r = place(w);
        bool onRow = false;
        for (int y : rows) onRow = onRow || (r.top() < y && r.bottom() > y);
        if (!onRow) continue;
        // a sign or a number; a caption beside the fraction is no part of it
        const QString t = textOf(w);
        const bool cell = qobject_cast<const KButton*>(w);
        bool number = !t.isEmpty();
        for (QChar c : t) number = number && (c.isDigit() || c == '.' || c == u'．');
        if (t.isEmpty() ? !cell : !(number || words.contains(t))) continue;
        items.push_back({r, t.isEmpty() ? QStringLiteral("□") : words.value(t, t)});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.place.left() < b.place.left(); });
    QString out;
    for (size_t i = 0; i < items.size(); ++i) {
        // a whole number just before a fraction: "1と2分の1"
        const bool whole = i + 1 < items.size() && items[i + 1].text.contains("分の") && !items[i].text.contains("分の") &&
                           !items[i].text.isEmpty() && items[i].text.at(0).isDigit() &&
                           items[i + 1].place.left() - items[i].place.right() < items[i].place.width();
        out += items[i].text;
        if (i + 1 < items.size()) out += whole ? "と" : " ";
    }
    return out;
}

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
