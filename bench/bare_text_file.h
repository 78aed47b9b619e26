#pragma once

#include "core/clock.h"
#include "core/generic.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace bench {

// A text report's file as an engineer writes it with the driver alone: each line formatted by
// std::to_chars and plain copies into one buffer (the page header from its text made once, with
// the page number), the buffer written at once to a new file. The same bytes as the report
// (Windows-1252, CR LF, a page break after linhas_por_pagina lines in a paged report).
class BareTextFile {
public:
    BareTextFile(const QString& title, int width, const QStringList& headings, bool condensed,
                 QString path)
        : width_(width)
        , path_(std::move(path)) {
        const QString company = generic::ajusta_texto(generic::nome_empresa, 40);
        const QString firm = generic::nome_firma.toUpper();
        const QString today = Clock::today().toString(generic::formato_data);
        const auto blanks = [](qsizetype n) { return QString(std::max<qsizetype>(1, n), u' '); };
        top_ = bytes((condensed ? generic::codigos_condensado : generic::codigos_normal).str()) +
               bytes(company + blanks(width - company.size() - firm.size()) + firm) +
               bytes(QStringLiteral("DARVO") + blanks(width - 5 - today.size()) + today) +
               bytes(title + blanks(width - title.size() - 8) + QStringLiteral("Pag "));
        top_.resize(top_.size() - 2); // the page number follows on the title line
        rest_ = "\r\n";
        for (const QString& h : headings)
            rest_ += bytes(h);
        rest_ += std::string(size_t(width), '-') + "\r\n";
        pageBreak_ = bytes(generic::quebra_de_pagina.str());
        formFeedAtEnd_ = generic::modo_impressao == QStringLiteral("1");
    }
    // A plain file of lines, without pages: its `header` lines at the top, made once, then every
    // line as it is (not cut), no form feed at the end.
    BareTextFile(const QStringList& header, QString path)
        : width_(std::numeric_limits<int>::max())
        , path_(std::move(path))
        , paged_(false) {
        for (const QString& h : header)
            top_ += bytes(h);
    }

    void begin() {
        out_.clear();
        page_ = 1;
        counter_ = 5;
        header();
    }
    // A detail line, on a new page when this one is full.
    void line(const char* text, int n) {
        if (paged_ && counter_ > generic::linhas_por_pagina) {
            out_ += pageBreak_;
            ++page_;
            header();
            counter_ = 5;
        }
        write(text, n);
        ++counter_;
    }
    // A line as it is, not counted.
    void write(const char* text, int n) {
        out_.append(text, size_t(std::min(n, width_)));
        out_ += "\r\n";
    }
    void dashes() {
        out_.append(size_t(width_), '-');
        out_ += "\r\n";
    }
    void finish() {
        if (formFeedAtEnd_)
            out_ += pageBreak_;
        // The earlier file goes first: truncated in place, it would be written out to the disk
        // when closed.
        const QByteArray name = QFile::encodeName(path_);
        std::remove(name.constData());
        std::FILE* file = std::fopen(name.constData(), "wb");
        if (!file || std::fwrite(out_.data(), 1, out_.size(), file) != out_.size() ||
            std::fclose(file) != 0)
            throw std::runtime_error("bare text file not written");
    }

    // A NUMERIC value in ten-thousandths, as the server gives it (a number or its text).
    static qint64 tenThousandths(const QVariant& v) {
        return v.isNull() ? 0 : std::llround(v.toDouble() * 10'000);
    }
    // dd/mm/yyyy from a date or its ISO text.
    static int date(char* to, const QVariant& v) {
        if (v.typeId() == QMetaType::QDate) {
            const QDate d = v.toDate();
            const auto two = [](char* at, int value) {
                at[0] = char('0' + value / 10);
                at[1] = char('0' + value % 10);
            };
            two(to, d.day());
            to[2] = '/';
            two(to + 3, d.month());
            to[5] = '/';
            two(to + 6, d.year() / 100);
            two(to + 8, d.year() % 100);
            return 10;
        }
        const QString iso = v.toString();
        const QChar* c = iso.constData();
        const int from[] = {8, 9, -1, 5, 6, -1, 0, 1, 2, 3};
        for (int i = 0; i < 10; ++i)
            to[i] = from[i] < 0 ? '/' : char(c[from[i]].unicode());
        return 10;
    }
    // "#,##0.0" (one place) or "#,##0.00" (two) right-aligned in `width` places: rounded half
    // away from zero.
    static int number(char* to, qint64 value, int places, int width) {
        const qint64 unit = places == 1 ? 1000 : 100;
        const bool minus = value < 0;
        const qint64 scaled = ((minus ? -value : value) + unit / 2) / unit;
        const qint64 ten = places == 1 ? 10 : 100;
        const bool sign = minus && scaled > 0;
        char whole[24];
        const int count = int(std::to_chars(whole, whole + sizeof whole, scaled / ten).ptr - whole);
        const int length = int(sign) + count + (count - 1) / 3 + 1 + places;
        int n = 0;
        while (n < width - length)
            to[n++] = ' ';
        if (sign)
            to[n++] = '-';
        for (int i = 0; i < count; ++i) {
            if (i > 0 && (count - i) % 3 == 0)
                to[n++] = ',';
            to[n++] = whole[i];
        }
        to[n++] = '.';
        if (places == 2)
            to[n++] = char('0' + scaled % 100 / 10);
        to[n++] = char('0' + scaled % 10);
        return n;
    }
    // "#0" right-aligned in `width` places: rounded to a whole half away from zero.
    static int whole(char* to, qint64 value, int width) {
        const bool minus = value < 0;
        const qint64 scaled = ((minus ? -value : value) + 5'000) / 10'000;
        char digits[24];
        const int count = int(std::to_chars(digits, digits + sizeof digits, scaled).ptr - digits);
        const bool sign = minus && scaled > 0;
        int n = 0;
        while (n < width - count - int(sign))
            to[n++] = ' ';
        if (sign)
            to[n++] = '-';
        std::memcpy(to + n, digits, size_t(count));
        return n + count;
    }
    // A text cut to `width`, its blanks trimmed, blank-padded to `width` (ajusta_texto).
    static int fit(char* to, const QString& text, int width) {
        qsizetype from = 0, end = std::min<qsizetype>(text.size(), width);
        while (from < end && text.at(from).isSpace())
            ++from;
        while (end > from && text.at(end - 1).isSpace())
            --end;
        int n = 0;
        for (qsizetype i = from; i < end; ++i)
            to[n++] = char(text.at(i).unicode());
        while (n < width)
            to[n++] = ' ';
        return n;
    }
    // "TOTAL" and blanks to `width`: the start of a totals line.
    static int total(char* to, int width) {
        std::memcpy(to, "TOTAL", 5);
        std::memset(to + 5, ' ', size_t(width - 5));
        return width;
    }
    // km / diesel as Fixed divides: to four places, half away from zero.
    static qint64 ratio(qint64 km, qint64 diesel) {
        return km > 0 && diesel > 0 ? (km * 10'000 + diesel / 2) / diesel : 0;
    }

private:
    // A line of the report's text in its code page, CR LF at its end.
    static std::string bytes(const QString& text) {
        QStringEncoder cp1252("windows-1252");
        return std::string(QByteArray(cp1252.encode(text)).constData()) + "\r\n";
    }

    void header() {
        char number[16];
        out_ += top_;
        if (!paged_)
            return;
        const int digits = int(std::to_chars(number, number + sizeof number, page_).ptr - number);
        out_.append(size_t(std::max(0, 4 - digits)), '0');
        out_.append(number, size_t(digits));
        out_ += rest_;
    }

    int width_;
    QString path_;
    std::string top_, rest_, pageBreak_, out_;
    bool formFeedAtEnd_ = false;
    bool paged_ = true;
    int page_ = 1, counter_ = 5;
};

} // namespace bench
