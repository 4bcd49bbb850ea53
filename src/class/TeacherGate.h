#pragma once
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The class screen is for teachers (core/TeacherAccess.h says where the rule
// is set): the records screen shows "クラスの成績" only where this allows it,
// and asks before it opens the class.
namespace kap {

// False only where a teachers' group is configured and the program does not
// run in it: the button is not there at all.
bool classButtonShown();

// Called when the button is pressed: true when the class may be shown. Where
// a teacher password is configured it is asked for; a wrong one is told
// through `tell` and gives false, as does a cancelled prompt.
bool teacherMayOpenClass(QWidget* parent, const std::function<void(const QString&)>& tell);

// The prompt for the teacher password (a dialog whose box shows no
// characters); nullopt when cancelled. Tests replace it.
std::function<std::optional<QString>(QWidget* parent)>& teacherPasswordPrompt();

} // namespace kap
