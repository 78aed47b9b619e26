#include "printing/text_report.h"

#include "core/clock.h"
#include "core/generic.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringEncoder>
#include <algorithm>
#include <stdexcept>

namespace printing {

namespace {

constexpr QFileDevice::Permissions OwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions OwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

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

TextReportWriter::TextReportWriter(const QString& path, const Layout& layout, Progress progress)
    : file_(path)
    , layout_(layout)
    , progress_(std::move(progress)) {}

TextReportWriter::~TextReportWriter() {
    if (file_.isOpen())
        file_.close();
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
    static thread_local QStringEncoder encoder("windows-1252");
    QByteArray bytes = encoder.encode(text);
    bytes += "\r\n";
    if (file_.write(bytes) != bytes.size())
        throw std::runtime_error(QStringLiteral("Erro gravando %1: %2")
                                     .arg(file_.fileName(), file_.errorString())
                                     .toStdString());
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
    // A report's earlier file is replaced by a new one created here alone, readable by its owner
    // only: whatever stood under the name (a link elsewhere too) is never written through.
    const QFileInfo fi(file_.fileName());
    if (fi.isSymLink() || fi.isFile())
        QFile::remove(file_.fileName());
    // A device (a printer port) is written as it is.
    const bool device = QFileInfo::exists(file_.fileName());
    if (!(device ? file_.open(QIODevice::WriteOnly)
                 : file_.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnlyFile)))
        throw std::runtime_error(QStringLiteral("Não foi possível criar %1: %2")
                                     .arg(file_.fileName(), file_.errorString())
                                     .toStdString());
    page_ = 1;
    counter_ = layout_.counterStart;
}

void TextReportWriter::close() {
    if (!file_.flush())
        throw std::runtime_error(QStringLiteral("Erro gravando %1: %2")
                                     .arg(file_.fileName(), file_.errorString())
                                     .toStdString());
    file_.close();
}

void TextReportWriter::breakPage() {
    writeRaw(generic::quebra_de_pagina);
    headerWithoutBreak();
}

void TextReportWriter::line(const QString& text) {
    lines({text});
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
