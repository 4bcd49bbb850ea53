#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

#include "core/ClassTable.h"

class QPagedPaintDevice;

namespace kap {
class ClassModel;

// What goes on paper: A4 landscape pages in the program's Gothic font, each
// with a header line holding the date and the working folder and the page
// number in the footer.
struct ClassPrintJob {
    QString folder;           // the working folder, for the header
    QDateTime when;           // the date in the header
    const ClassModel* table = nullptr; // a table (the class or a unit), or none
    std::vector<int> order;   // its rows in the order shown (empty: as they are)
    std::vector<int> pupils;  // rows of the class table that get a page each
};

// Paints the job on the device (a printer or a PDF writer set to A4).
void paintClassPages(QPagedPaintDevice& device, const ClassTable& table, const ClassPrintJob& job);

// The class table and a page per readable pupil as a PDF document; the
// built-in record 123 only when withBuiltIn.
QByteArray classPdf(const ClassTable& table, const QString& folder, const QDateTime& when, bool withBuiltIn = false);

} // namespace kap
