/*
 * Writes a fixed sample report and reads files back as bytes, so that a test can compare them with
 * a stored copy. sampleSettings has to run before writeSample, because the clock and the print
 * settings are globals that the writer works under; writeSample itself sets only the print mode.
 */
#pragma once

#include "core/clock.h"
#include "core/generic.h"
#include "printing/text_report.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace printing {

// A file that cannot be opened gives the same empty result as an empty one, so a caller has to
// rule that out itself.
inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The clock and the print settings the sample is written under.
inline void sampleSettings() {
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
    generic::nome_empresa = QStringLiteral("Viação Exemplo");
    generic::codigos_normal = generic::codigos_de_configuracao(QStringLiteral("#27+#18"));
    generic::linhas_por_pagina = 56;
    generic::quebra_de_pagina = QString(QChar(12));
    generic::formato_data = QStringLiteral("dd/MM/yyyy");
}

// A 60-line report in the print mode given (a page break after 52 lines).
inline QString writeSample(const QTemporaryDir& dir, const QString& mode,
                           QList<int>* pagesSeen = nullptr) {
    generic::modo_impressao = mode;
    const QString path = dir.filePath(QStringLiteral("sample_") + mode);
    TextReportWriter::Layout layout;
    layout.title = QStringLiteral("Listagem de Teste");
    layout.headings = {QStringLiteral("Linha  Descrição")};
    layout.width = 80;
    layout.counterStart = 5;
    TextReportWriter w(path, layout, [pagesSeen](int page) {
        if (pagesSeen)
            pagesSeen->append(page);
    });
    w.open();
    for (int i = 1; i <= 60; ++i)
        w.line(QStringLiteral("%1  Item número %2").arg(i, 5, 10, QChar(u'0')).arg(i));
    w.finish();
    return path;
}

} // namespace printing
