#pragma once
// The text of a PDF file as a PDF text tool reads it back (pdftotext, from
// poppler-utils), page by page separated by form feeds.
#include <QProcess>
#include <QString>

namespace kaptest {

inline QString pdfText(const QString& pdfFile) {
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", "-layout", pdfFile, "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return "<pdftotext failed: " + p.readAllStandardError() + ">";
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace kaptest
