/*
 * Decides whether the class button shows and whether a press opens the class, reading
 * teacherAccess() afresh at each call. The password prompt is a replaceable static function that
 * teacherMayOpenClass calls through its accessor.
 */
#include "class/TeacherGate.h"

#include <QInputDialog>
#include <QLineEdit>

#include "core/AppState.h"
#include "core/TeacherAccess.h"

namespace kap {

bool classButtonShown() {
    const TeacherAccess a = teacherAccess();
    return a.rule != TeacherAccess::Rule::Group || runsInGroup(a.group);
}

std::function<std::optional<QString>(QWidget* parent)>& teacherPasswordPrompt() {
    static std::function<std::optional<QString>(QWidget*)> prompt = [](QWidget* parent) -> std::optional<QString> {
        bool ok = false;
        const QString typed = QInputDialog::getText(parent, QString::fromUtf8(kAppTitle), "先生のパスワードを入れてください。",
                                                    QLineEdit::Password, QString(), &ok);
        if (!ok) return std::nullopt;
        return typed;
    };
    return prompt;
}

bool teacherMayOpenClass(QWidget* parent, const std::function<void(const QString&)>& tell) {
    const TeacherAccess a = teacherAccess();
    // A configuration that needs no password opens at once. Past that, only the Password rule can
    // still allow; any other rule refuses without asking.
    if (classOpenWithoutPassword(a)) return true;
    if (a.rule != TeacherAccess::Rule::Password) return false;
    // An emptied prompt function counts as a cancel.
    const std::optional<QString> typed = teacherPasswordPrompt() ? teacherPasswordPrompt()(parent) : std::nullopt;
    if (!typed) return false;
    std::string password = typed->toStdString();
    const bool ok = teacherPasswordMatches(password, a.passwordHash);
    // The std::string copy of the typed text is zeroed after the comparison, whether it matched or
    // not.
    std::fill(password.begin(), password.end(), '\0');
    if (!ok && tell) tell("パスワードがちがいます。");
    return ok;
}

} // namespace kap
