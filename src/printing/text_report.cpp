#include "printing/text_report.h"

#include "core/clock.h"
#include "core/generic.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>

namespace printing {

namespace {

constexpr QFileDevice::Permissions OwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions OwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

qint64 simulatedCapacity = -1;

// A write that failed for want of room: the system said so, or the disk has next to nothing left.
bool diskFull(int error, const QString& path, qint64 pending) {
    if (error == ENOSPC)
        return true;
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    return storage.isValid() && storage.bytesAvailable() >= 0 &&
           storage.bytesAvailable() <= std::max<qint64>(pending, 64 * 1024);
}

QString spoolBase() {
    const QString program = generic::pasta_sistema;
    if (!program.isEmpty()) {
        const QFileInfo fi(program);
        if (fi.isDir() && fi.isWritable())
            return program;
    }
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (data.isEmpty())
        data = QDir::tempPath();
    return data;
}

} // namespace

QString safeUserCode(const QString& userCode) {
    const QString code = userCode.trimmed();
    QString user;
    for (QChar c : code)
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' || c == u'-')
            user += c;
    if (user == code)
        return user;
    // Characters were dropped: a digest of the whole code keeps "A/B" and "AB" apart ("~" is
    // never in a kept code, so no code can take this name).
    return user + u'~' +
           QString::fromLatin1(
               QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

QString spoolFolder(const QString& userCode) {
    const QString folder = spoolBase() + QStringLiteral("/spool/") + safeUserCode(userCode);
    const QFileInfo fi(folder);
    if (fi.isSymLink() || (fi.exists() && !fi.isDir()))
        throw std::runtime_error(
            QStringLiteral("Pasta de relatórios inválida: %1").arg(folder).toStdString());
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, OwnerOnlyFolder))
        throw std::runtime_error(
            QStringLiteral("Não foi possível criar a pasta %1").arg(folder).toStdString());
    return folder;
}

QString spoolPath(int reportNumber, const QString& userCode) {
    return spoolFolder(userCode) + QStringLiteral("/DVT_") + safeUserCode(userCode) + u'.' +
           QString::number(reportNumber).rightJustified(3, u'0');
}

void simulateFullDiskAfter(qint64 bytes) {
    simulatedCapacity = bytes;
}

TextReportWriter::TextReportWriter(const QString& path, const Layout& layout, Progress progress)
    : path_(path)
    , layout_(layout)
    , progress_(std::move(progress)) {}

TextReportWriter::~TextReportWriter() {
    // A report left unfinished (an error, a cancellation) leaves nothing behind.
    if (file_.isOpen())
        file_.close();
    if (temporary_)
        QFile::remove(file_.fileName());
}

void TextReportWriter::fail(int error, qint64 pending) {
    const bool full = diskFull(error, path_, pending);
    const QString reason = full ? QStringLiteral("disco cheio") : file_.errorString();
    file_.close();
    if (temporary_)
        QFile::remove(file_.fileName());
    temporary_ = false;
    throw std::runtime_error(
        QStringLiteral("Erro gravando %1: %2").arg(path_, reason).toStdString());
}

QString TextReportWriter::progressText(int page) {
    return QStringLiteral("Imprimindo Página:     ") + QString::number(page);
}

QStringList TextReportWriter::headerLines(int page) const {
    const int w = layout_.width;
    auto edge = [](int column, const QString& left, const QString& right) {
        const int gap = column - int(left.size()) - int(right.size());
        return left + QString(gap > 1 ? gap : 1, u' ') + right;
    };
    QStringList h;
    if (layout_.controlLine)
        h << (layout_.condensed ? generic::codigos_condensado : generic::codigos_normal).str();
    h << edge(layout_.firmLineWidth > 0 ? layout_.firmLineWidth : w,
              generic::ajusta_texto(generic::nome_empresa, 40), generic::nome_firma.toUpper());
    const QString today = Clock::today().toString(generic::formato_data);
    const int dateEdge = layout_.dateLineWidth > 0 ? layout_.dateLineWidth : w;
    h << QStringLiteral("DARVO") + QString(std::max(1, dateEdge - 5 - int(today.size())), u' ') +
             today;
    // The gap is the one a four-digit page number leaves: a longer number pushes the line on.
    const int titleEdge = layout_.titleLineWidth > 0 ? layout_.titleLineWidth : w;
    h << layout_.title + QString(std::max(1, titleEdge - int(layout_.title.size()) - 8), u' ') +
             QStringLiteral("Pag ") + QString::number(page).rightJustified(4, u'0');
    h << layout_.headings;
    h << (layout_.rule.isEmpty() ? QString(w, u'-') : layout_.rule);
    return h;
}

void TextReportWriter::writeRaw(const QString& text) {
    // ASCII and Latin-1's letters and signs, nearly every line of a report, are the same in the
    // code page: copied byte by byte into the reused buffer, without the converter's cost on
    // each of many thousand lines.
    QByteArray& bytes = line_;
    const qsizetype n = text.size();
    bytes.resize(n + 2);
    char* out = bytes.data();
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype i = 0;
    while (i < n && (in[i] < 0x80 || (in[i] >= 0xa0 && in[i] <= 0xff))) {
        out[i] = char(in[i]);
        ++i;
    }
    if (i < n) {
        static thread_local QStringEncoder encoder("windows-1252");
        bytes = encoder.encode(text);
        bytes += "\r\n";
    } else {
        out[n] = '\r';
        out[n + 1] = '\n';
    }
    if (simulatedCapacity >= 0 && written_ + bytes.size() > simulatedCapacity)
        fail(ENOSPC, bytes.size());
    errno = 0;
    if (file_.write(bytes) != bytes.size())
        fail(errno, bytes.size());
    written_ += bytes.size();
}

void TextReportWriter::open() {
    openBare();
    if (progress_)
        progress_(page_);
    for (const QString& l : headerLines(page_))
        writeRaw(l);
}

void TextReportWriter::write(const QString& text) {
    writeRaw(text);
}

bool TextReportWriter::pageFull() const {
    return counter_ > generic::linhas_por_pagina;
}

void TextReportWriter::newPage(const QStringList& headings) {
    if (!headings.isEmpty())
        layout_.headings = headings;
    breakPage();
}

void TextReportWriter::headerWithoutBreak(const QStringList& headings) {
    if (!headings.isEmpty())
        layout_.headings = headings;
    ++page_;
    if (progress_)
        progress_(page_);
    for (const QString& l : headerLines(page_))
        writeRaw(l);
    counter_ = layout_.counterStart;
}

void TextReportWriter::breakIfFull() {
    if (pageFull())
        breakPage();
}

void TextReportWriter::openBare() {
    // The report is written under a temporary name of its own, created here alone and readable
    // by its owner only, and takes the report's name only when complete: a full disk leaves no
    // cut report behind, and whatever stood under the name (a link elsewhere too) is replaced,
    // never written through. A device (a printer port) is written as it is.
    const QFileInfo fi(path_);
    const bool device = fi.exists() && !fi.isFile() && !fi.isSymLink();
    bool opened = false;
    if (device) {
        file_.setFileName(path_);
        opened = file_.open(QIODevice::WriteOnly);
    } else {
        file_.setFileName(path_ + QStringLiteral(".tmp") +
                          QString::number(QRandomGenerator::global()->generate(), 36));
        opened = file_.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnlyFile);
    }
    if (!opened)
        throw std::runtime_error(QStringLiteral("Não foi possível criar %1: %2")
                                     .arg(path_, file_.errorString())
                                     .toStdString());
    temporary_ = !device;
    written_ = 0;
    page_ = 1;
    counter_ = layout_.counterStart;
}

void TextReportWriter::close() {
    errno = 0;
    if (!file_.flush())
        fail(errno, 0);
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        fail(errno, 0);
    if (!temporary_)
        return;
    // Renamed over an earlier file, the new one is first written out to the disk by the file
    // system (so that a crash cannot leave it empty): milliseconds each run, more than a short
    // report's own work. The earlier report (or a link) goes first; a folder stays, and the
    // rename reports it.
    const std::filesystem::path target(path_.toStdU16String());
    std::error_code gone;
    const std::filesystem::file_type standing =
        std::filesystem::symlink_status(target, gone).type();
    if (standing != std::filesystem::file_type::not_found &&
        standing != std::filesystem::file_type::directory)
        std::filesystem::remove(target, gone);
    std::error_code replaced;
    std::filesystem::rename(file_.fileName().toStdU16String(), target, replaced);
    if (replaced)
        fail(replaced.value(), 0);
    temporary_ = false;
}

void TextReportWriter::breakPage() {
    writeRaw(generic::quebra_de_pagina);
    headerWithoutBreak();
}

void TextReportWriter::line(const QString& text) {
    // Without a list of one: a long report writes hundreds of thousands of lines.
    if (counter_ > generic::linhas_por_pagina)
        breakPage();
    writeRaw(text);
    ++counter_;
}

void TextReportWriter::lines(const QStringList& text) {
    if (counter_ > generic::linhas_por_pagina)
        breakPage();
    for (const QString& l : text)
        writeRaw(l);
    counter_ += int(text.size());
}

void TextReportWriter::finish() {
    if (generic::modo_impressao == QStringLiteral("1"))
        writeRaw(generic::quebra_de_pagina);
    // Writes are buffered: a full disk shows only when the buffer goes out.
    close();
}

} // namespace printing
