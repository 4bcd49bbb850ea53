#include "drill/Accessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QRegularExpression>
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

// A screen of ours (a window named Form<n>: records, menu, usage, units) is
// a window to assistive technology, named by its title, not a bare pane.
class AccessibleScreen : public QAccessibleWidget {
public:
    explicit AccessibleScreen(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}
};

QAccessibleInterface* ourControls(const QString& className, QObject* o) {
    if (auto* w = qobject_cast<QWidget*>(o); w && isDecoration(w)) return new AccessibleDecoration(w);
    if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && className == w->metaObject()->className() &&
                                             w->objectName().startsWith("Form") && !w->inherits("QDialog"))
        return new AccessibleScreen(w);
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

namespace {

// The words of a sign, or empty when the text is no sign.
QString signWords(const QString& t) {
    static const QHash<QString, QString> words = {
        {"＋", "たす"}, {"+", "たす"},     {"－", "ひく"}, {"−", "ひく"}, {"-", "ひく"},
        {"×", "かける"}, {"*", "かける"}, {"÷", "わる"}, {"/", "わる"}, {"＝", "は"},
        {"=", "は"},     {"→", "の逆数は"}, {"：", "対"}, {":", "対"}};
    return words.value(t);
}

bool isNumberText(const QString& t) {
    bool number = !t.isEmpty();
    for (QChar c : t) number = number && (c.isDigit() || c == '.' || c == u'．');
    return number;
}

} // namespace

QString fractionInWords(const QString& numerator, const QString& denominator) {
    const QString num = numerator.trimmed(), den = denominator.trimmed();
    if (num.isEmpty() && den.isEmpty()) return QStringLiteral("空欄の分数");
    if (den.isEmpty()) return "分母が空欄で分子が" + num + "の分数";
    return den + "分の" + (num.isEmpty() ? QStringLiteral("空欄") : num);
}

QString termsInWords(const std::vector<SpokenTerm>& terms) {
    QString out;
    for (size_t i = 0; i < terms.size(); ++i) {
        const SpokenTerm& t = terms[i];
        const bool value = t.kind != SpokenTerm::Sign;
        const SpokenTerm* prev = i > 0 ? &terms[i - 1] : nullptr;
        QString word;
        switch (t.kind) {
        case SpokenTerm::Number: word = t.text; break;
        case SpokenTerm::Fraction: word = fractionInWords(t.numerator, t.denominator); break;
        case SpokenTerm::Blank: word = t.text.isEmpty() ? QStringLiteral("空欄") : t.text; break;
        case SpokenTerm::Sign: word = signWords(t.text).isEmpty() ? t.text : signWords(t.text); break;
        }
        if (prev) {
            const bool prevValue = prev->kind != SpokenTerm::Sign;
            const bool ratio = (t.kind == SpokenTerm::Sign && signWords(t.text) == "対") ||
                               (prev->kind == SpokenTerm::Sign && signWords(prev->text) == "対");
            if (ratio) {
                // a ratio is said in one breath: "3対4"
            } else if (prevValue && value && prev->wholePart) {
                out += "と"; // a mixed number: "2と3分の1"
            } else if (prevValue && value) {
                // two values side by side: a second answer, read with its part
                out += "、";
                if (!t.part.isEmpty()) word = t.part + " " + word;
            } else {
                out += " ";
            }
        }
        out += word;
    }
    return out;
}

QString textInWords(const QString& text) {
    QString out = text;
    // a ratio written in a text: "9：8" is "9対8"
    static const QRegularExpression ratio(QStringLiteral("(\\d)\\s*[：:]\\s*(\\d)"));
    out.replace(ratio, QStringLiteral("\\1対\\2"));
    // a fraction written with a slash: "3/4" is "4分の3"
    static const QRegularExpression slash(QStringLiteral("(\\d+)\\s*[/／]\\s*(\\d+)"));
    out.replace(slash, QStringLiteral("\\2分の\\1"));
    // a calculation between numbers: "300×40＝12000" is "300 かける 40 は 12000"
    static const QRegularExpression sign(QStringLiteral("(\\d)\\s*([＋+－×÷])\\s*(?=\\d)"));
    QRegularExpressionMatch m;
    while ((m = sign.match(out)).hasMatch())
        out.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + " " + signWords(m.captured(2)) + " ");
    static const QRegularExpression equals(QStringLiteral("(\\d)\\s*[＝=]"));
    while ((m = equals.match(out)).hasMatch()) out.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + " は ");
    return out;
}

QString expressionInWords(const QWidget* screen, const QSet<QString>& only) {
    auto place = [screen](const QWidget* w) { return QRect(w->mapTo(screen, QPoint(0, 0)), w->size()); };
    auto counts = [&](const QWidget* w) { return only.isEmpty() || only.contains(w->objectName()); };
    // what is shown as text: labels and buttons without a picture
    QList<const QWidget*> shown;
    for (const QWidget* w : screen->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(screen) || isDecoration(w) || isCovered(w) || !counts(w)) continue;
        if (qobject_cast<const QLabel*>(w) && !qobject_cast<const KImage*>(w)) shown << w;
        else if (auto* b = qobject_cast<const KButton*>(w); b && b->picture().isNull()) shown << w;
    }
    auto textOf = [](const QWidget* w) {
        if (auto* l = qobject_cast<const QLabel*>(w)) return l->text().trimmed();
        return static_cast<const QAbstractButton*>(w)->text().trimmed();
    };
    auto isCell = [](const QWidget* w) { return qobject_cast<const KButton*>(w) != nullptr; };
    // one side of a fraction, its numbers and signs from the left ("6かける10")
    auto sideInWords = [&](QList<const QWidget*> side) {
        std::sort(side.begin(), side.end(), [&](const QWidget* a, const QWidget* b) { return place(a).left() < place(b).left(); });
        QString out;
        for (const QWidget* w : side) {
            const QString t = textOf(w);
            out += signWords(t).isEmpty() ? t : signWords(t);
        }
        return out;
    };
    struct Item {
        QRect place;
        SpokenTerm term;
    };
    std::vector<Item> items;
    QList<const QWidget*> used;
    QList<int> rows;
    for (const KLine* bar : screen->findChildren<KLine*>()) {
        if (!bar->isVisibleTo(screen) || bar->from().y() != bar->to().y() || !counts(bar)) continue;
        const int y = bar->from().y(), x1 = std::min(bar->from().x(), bar->to().x()), x2 = std::max(bar->from().x(), bar->to().x());
        QList<const QWidget*> top, bottom;
        QRect where(QPoint(x1, y), QPoint(x2, y));
        for (const QWidget* w : shown) {
            const QRect r = place(w);
            if (r.center().x() < x1 || r.center().x() > x2) continue;
            // close over the bar or close under it (an arrow's line runs further off)
            if (r.bottom() <= y + 2 && r.bottom() >= y - r.height() / 2) top << w;
            else if (r.top() >= y - 2 && r.top() <= y + r.height() / 2) bottom << w;
            else continue;
            where = where.united(r);
        }
        // a fraction with one of its cells not shown yet reads that one blank
        if (top.isEmpty() && bottom.isEmpty()) continue;
        SpokenTerm f;
        f.kind = SpokenTerm::Fraction;
        f.numerator = sideInWords(top);
        f.denominator = sideInWords(bottom);
        items.push_back({where, f});
        used << top << bottom;
        rows << y;
    }
    // a ratio's colon marks a row as a bar does
    for (const QWidget* w : shown)
        if (signWords(textOf(w)) == "対") rows << place(w).center().y();
    if (rows.isEmpty()) return {};
    // the signs, numbers and cells on the rows
    for (const QWidget* w : shown) {
        if (used.contains(w)) continue;
        const QRect r = place(w);
        bool onRow = false;
        for (int y : rows) onRow = onRow || (r.top() < y && r.bottom() > y);
        if (!onRow) continue;
        // a caption beside the fraction is no part of it
        const QString t = textOf(w);
        SpokenTerm term;
        if (isNumberText(t)) {
            term.kind = SpokenTerm::Number, term.text = t;
        } else if (!signWords(t).isEmpty()) {
            term.kind = SpokenTerm::Sign, term.text = t;
        } else if (isCell(w) && (t.isEmpty() || t == "？")) {
            term.kind = SpokenTerm::Blank, term.text = t.isEmpty() ? QString() : QStringLiteral("なに");
        } else {
            continue;
        }
        if (isCell(w)) term.part = w->property(kAccessiblePart).toString();
        items.push_back({r, term});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.place.left() < b.place.left(); });
    // a whole number just before a fraction, close to it: "1と2分の1"
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        Item &a = items[i], &b = items[i + 1];
        a.term.wholePart = a.term.kind != SpokenTerm::Sign && a.term.kind != SpokenTerm::Fraction &&
                           b.term.kind == SpokenTerm::Fraction && b.place.left() - a.place.right() < a.place.width() / 2;
    }
    std::vector<SpokenTerm> terms;
    for (const Item& i : items) terms.push_back(i.term);
    return termsInWords(terms);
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
