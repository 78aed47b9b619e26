/*
 * Appends what a benchmarked program produces to one text file per pair. The path held by
 * current() is the switch: begin() sets it and removes the earlier file, the keeping functions
 * append while it is set, and end() clears it. With an empty path nothing is written, though
 * laidOut() still does its layout and returns it, so the same calls can stay in timed code.
 */
#include "bench_output.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHashFunctions>
#include <QTextStream>
#include <functional>
#include <stdexcept>

namespace bench::output {

namespace {

QString& current() {
    static QString path;
    return path;
}

// Appends to the pair's file: a pair's program may give several outputs.
void write(const std::function<void(QTextStream&)>& what) {
    if (current().isEmpty())
        return;
    QFile f(current());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error("cannot write " + current().toStdString());
    QTextStream out(&f);
    // The stream is declared after the file, so it is destroyed first and flushes its buffer while
    // the file is still open.
    what(out);
}

// Backslashes must be doubled first, or the one put in for a newline would be doubled too. A real
// newline gives \n and a typed backslash and n gives \\n, so the two stay distinct.
QString oneLine(QString text) {
    return text.replace(u'\\', QLatin1String("\\\\")).replace(u'\n', QLatin1String("\\n"));
}

// Seventeen significant digits tell any two doubles apart: 0.1 is written 0.10000000000000001.
QString real(double v) {
    return QString::number(v, 'g', 17);
}

} // namespace

QString folder() {
    return qEnvironmentVariable("DARVO_BENCH_OUTPUT");
}

void begin(const QString& server, const QString& pair) {
    QDir().mkpath(folder());
    // A slash in the pair's name would be taken as a folder, so "tipo/modelo" becomes
    // "tipo-modelo".
    current() = QDir(folder()).filePath(server + u' ' + QString(pair).replace(u'/', u'-') +
                                        QStringLiteral(".txt"));
    QFile::remove(current());
}

void end() {
    current().clear();
}

printing::report::PageModel laidOut(const reports::Composite& runs) {
    printing::report::PageModel model = reports::layOut(runs);
    write([&](QTextStream& out) {
        out << "model " << oneLine(model.title) << '\n';
        // Each style is told once, where it is first used, and numbered.
        QHash<QString, int> styles;
        int n = 0;
        for (const printing::report::Page& page : model.pages) {
            out << "page " << ++n << ' ' << real(page.size.width()) << ' '
                << real(page.size.height()) << ' ' << int(page.orientation) << ' '
                << int(page.sizeId) << '\n';
            for (const printing::report::PageItem& item : page.items) {
                const printing::report::ItemStyle& s = *item.style;
                // The picture counts by its size and a hash of its bytes, with the default fixed
                // seed, so the text doesn't vary from run to run.
                QString style;
                QTextStream(&style)
                    << s.name << ' ' << s.band << ' ' << int(s.kind) << ' ' << s.font.toString()
                    << ' ' << s.color.name(QColor::HexArgb) << ' '
                    << s.background.name(QColor::HexArgb) << ' ' << int(s.alignment) << ' '
                    << int(s.wordWrap) << ' ' << real(s.penWidth) << ' ' << s.picture.width() << 'x'
                    << s.picture.height() << ' '
                    << qHashBits(s.picture.constBits(), size_t(s.picture.sizeInBytes())) << ' '
                    << int(s.system);
                auto known = styles.constFind(style);
                if (known == styles.cend()) {
                    // The size is read before the insertion, so numbers start at 0: styles A, B, A
                    // give 0, 1, 0 and two style lines.
                    known = styles.insert(style, int(styles.size()));
                    out << "style " << *known << ' ' << style << '\n';
                }
                out << real(item.rect.x()) << ' ' << real(item.rect.y()) << ' '
                    << real(item.rect.width()) << ' ' << real(item.rect.height()) << ' ' << *known
                    << ' ' << oneLine(item.text) << '\n';
            }
        }
    });
    return model;
}

void keepCells(const QAbstractItemModel& model) {
    write([&](QTextStream& out) {
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c) {
                const QModelIndex i = model.index(r, c);
                const QVariant colour = model.data(i, Qt::ForegroundRole);
                out << r << ' ' << c << ' '
                    << (colour.isValid() ? colour.value<QColor>().name() : QStringLiteral("-"))
                    << ' ' << oneLine(model.data(i, Qt::DisplayRole).toString()) << '\n';
            }
    });
}

void keepFile(const QString& path) {
    // Tested before opening, so outside a kept run the source need not exist.
    if (current().isEmpty())
        return;
    QFile from(path), to(current());
    if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error("cannot copy " + path.toStdString());
    to.write(from.readAll());
}

} // namespace bench::output
