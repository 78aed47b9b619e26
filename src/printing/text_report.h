#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

namespace printing {

// The user code as it goes into file and folder names: only letters, digits, "_" and "-", so it
// can never name another folder or file; a code that lost characters gets "~" and a digest of the
// whole code, so two codes never share a name.
QString safeUserCode(const QString& userCode);
// The user's own folder of text reports, spool/<user> under the program's folder when it is
// writable (otherwise under a per-user data folder): created when missing, open to its owner only
// (0700). Throws std::runtime_error when it cannot be made so.
QString spoolFolder(const QString& userCode);
// DVT_<user>.<nnn> in the user's spool folder.
QString spoolPath(int reportNumber, const QString& userCode);

// Tests: every write past `bytes` bytes of a report fails as on a full disk (negative: never).
void simulateFullDiskAfter(qint64 bytes);

// Writes one fixed-width text report: Windows-1252, CR LF, a six-line page header on every page,
// the form-feed line between pages and, in raw print mode, at the end.
class TextReportWriter {
public:
    struct Layout {
        QString title;        // line 4, left
        QStringList headings; // column heading lines (one or two)
        int width = 132;      // the report's right edge
        int counterStart = 5; // the line counter's value after the header
        bool condensed = false;
        int dateLineWidth = 0;   // where the date line ends; 0: at `width`
        int titleLineWidth = 0;  // where the title line's page number ends; 0: at `width`
        int firmLineWidth = 0;   // where the firm name ends; 0: at `width`
        bool controlLine = true; // the printer-control codes open each page
        QString rule;            // the line closing the header; empty: dashes across `width`
    };
    using Progress = std::function<void(int page)>;

    TextReportWriter(const QString& path, const Layout& layout, Progress progress = {});
    ~TextReportWriter();

    // Creates the file anew under a temporary name (exclusive create, owner-only 0600) that
    // replaces the report's name when closed, and writes the first header; throws
    // std::runtime_error when the file cannot be written (a full disk says so).
    void open();
    // One detail line. `linesUsed` is what the line counts for the page (a report that prints
    // several physical lines per row passes them together so they stay on one page).
    void line(const QString& text);
    void lines(const QStringList& text);
    // Ends the file (a last form feed when modo_impressao is "1") and closes it.
    void finish();
    // A plain file of report lines: opened without a page header, closed without a form feed.
    void openBare();
    void close();

    // For reports that place their own breaks and count lines their own way: a line written as
    // it is (not counted, no page test), the counter itself, and a break made now.
    void write(const QString& text);
    int counter() const { return counter_; }
    void setCounter(int counter) { counter_ = counter; }
    void add(int lines) { counter_ += lines; }
    // The counter has passed linhas_por_pagina: the next row goes on a new page.
    bool pageFull() const;
    // A new page now: the form-feed line, the header (with `headings` from here on when given),
    // the counter back at its start.
    void newPage(const QStringList& headings = {});
    void breakIfFull();
    // A new page without the form-feed line before it (reports whose summaries follow straight
    // on): the page number grows, the header is written (with `headings` from here on when
    // given), the counter is back at its start.
    void headerWithoutBreak(const QStringList& headings = {});
    // The page number from here on (a report numbering its summary pages from 1 sets 0).
    void setPage(int page) { page_ = page; }
    // The title of the headers from here on (a report whose summary pages have their own).
    void setTitle(const QString& title) { layout_.title = title; }

    int page() const { return page_; }
    QString path() const { return path_; }

    // "Imprimindo Página:     " followed by the page number: the progress label's text.
    static QString progressText(int page);
    // The six header lines for a page (the control text first).
    QStringList headerLines(int page) const;

private:
    void writeRaw(const QString& text);
    void breakPage();
    // Drops the unfinished file and throws the message of a failed write.
    [[noreturn]] void fail(int error, qint64 pending);
    QString path_;
    QFile file_;
    bool temporary_ = false;
    qint64 written_ = 0;
    QByteArray line_; // the bytes of the line being written, reused line after line
    Layout layout_;
    Progress progress_;
    int page_ = 0;
    int counter_ = 0;
};

} // namespace printing
