#pragma once
#include <QWidget>

#include "core/ClassTable.h"
#include "core/History.h"

namespace kap {

// A pupil's units and modes as bars (Qt Charts): one bar a mode, as long as
// the questions answered, its green part those right at the first try and
// its red part the rest, the units from top to bottom in record order. The
// chart is as tall as its bars need and scrolls. The modes only the
// history keeps (the nets unit's levels 2 and 3) come after their unit's
// own; below, the weeks of the table's period with learning, a bar per
// unit learned in the week ("12月7日の週　体積"), oldest at the top.
// Last, "学習の記録": the pupil's history entries of the period, newest
// first, each with its day and time, computer, unit and mode, questions,
// first-try rights and minutes.
QWidget* makePupilChart(const ClassTable& table, const ClassRow& row, double factor, QWidget* parent,
                        const std::vector<HistoryEntry>& entries = {});

// One entry as the pupil's page lists it:
// "2026年12月8日 15:00　PC-12　速さ：速さ　3問　一回で正解 3問　3分".
QString entryText(const ClassTable& table, const HistoryEntry& e);

} // namespace kap
