/*
 * Builds the request as lines of fixed-width text and sends them to a spool file. requestText does
 * the formatting alone, from values already looked up, and touches no file; writeRequestText
 * writes whatever lines it is given. The right border lines up only because the widths in each row
 * add up to 79, so a change to one label or field needs the same number of characters taken from
 * another.
 */
#include "maintenance/service_requests/service_request_print.h"

#include "core/generic.h"
#include "printing/text_report.h"

namespace maintenance {

QStringList requestText(const RequestPrintout& s) {
    using generic::ajusta_texto;
    const WorkOrderSheet& f = s.sheet;
    // The rows below count on ten characters from this, as in the temperature row: 15 + 10 + 15 +
    // 10 + 17 + 10 + 2 = 79.
    const auto number = [](double v) {
        QString out;
        generic::formata_milhar_1_decimal(10, out, v);
        return out;
    };
    const QString border = u'+' + QString(77, u'-') + u'+';
    const QString separator = u'|' + QString(77, u'-') + u'|';
    const QString blank = QStringLiteral(" ");
    QStringList l;
    l << border;
    l << QStringLiteral("| ") + ajusta_texto(f.companyName, 40) + QString(25, u' ') +
             f.openingDate + QStringLiteral(" |");
    l << QStringLiteral("| SOLICITACAO DE SERVICOS").leftJustified(72, u' ') + f.openingTime +
             QStringLiteral(" |");
    l << separator;
    l << QStringLiteral("| NUMERO DA SOLICITACAO: ") + ajusta_texto(QString::number(f.number), 10) +
             QString(21, u' ') + ajusta_texto(orderTypeText(f.type), 21) + QStringLiteral(" |");
    l << separator;
    l << QStringLiteral("| Veiculo  : ") + ajusta_texto(f.vehicle, 8) + QStringLiteral(" - ") +
             ajusta_texto(f.vehicleDescription, 8) + QString(21, u' ') +
             QStringLiteral("Km do Chassi: ") + number(f.chassisKm.toDouble()) +
             QStringLiteral(" |");
    // The row is left out when there is no line. The code goes in unpadded: 13 + 3 + 1 + 30 + 31 +
    // 1 = 79, so it must have three characters to keep the border in place.
    if (!s.line.trimmed().isEmpty())
        l << QStringLiteral("| Linha    : ") + s.line + blank + ajusta_texto(s.lineName, 30) +
                 QString(31, u' ') + u'|';
    // Likewise optional and unpadded, here with a driver code of six characters: 13 + 6 + 1 + 40 +
    // 18 + 1 = 79.
    if (!f.driver.trimmed().isEmpty())
        l << QStringLiteral("| Motorista: ") + f.driver + blank + ajusta_texto(f.driverName, 40) +
                 QString(18, u' ') + u'|';
    l << QStringLiteral("| Revisador: ") + f.reviser + blank + ajusta_texto(f.reviserName, 35) +
             QStringLiteral("    Liberacao: ___:___ |");
    l << separator;
    l << QStringLiteral("| Temperatura: ") + number(f.temperature) +
             QStringLiteral("   Pressao Ar: ") + number(f.airPressure) +
             QStringLiteral("   Pressao Oleo: ") + number(f.oilPressure) + QStringLiteral(" |");
    l << separator;
    l << QStringLiteral("| Ultima Revisao: ") + ajusta_texto(f.lastRevision.left(23), 23) +
             QStringLiteral(" Revisador: ") + ajusta_texto(f.lastExecutor, 6) + blank +
             QStringLiteral(" Data: ") + ajusta_texto(f.lastRevisionDate, 10) +
             QStringLiteral(" |");
    l << separator;
    l << QStringLiteral(
        "|                   D E F E I T O S       R E L A T A D O S                   |");
    l << separator;
    l << QStringLiteral(
        "|SET|GRU|TIP|                        DESCRICAO                            | P |");
    for (const WorkOrderDefect& d : s.defects) {
        if (d.D_SET.trimmed().isEmpty())
            continue;
        l << QStringLiteral(
            "|---+---+---+-------------------------------------------------------------+---|");
        // D_TIP counts from 0 and is printed from 1, so a stored 0 shows as 1. D_SET and D_GRU are
        // printed as they come and need two characters each to fill their columns.
        l << u'|' + d.D_SET + QStringLiteral(" |") + d.D_GRU + QStringLiteral(" | ") +
                 QString::number(d.D_TIP + 1) + QStringLiteral(" | ") + ajusta_texto(d.D_DES, 60) +
                 QStringLiteral("|   |");
    }
    l << separator;
    l << blank;
    l << separator;
    l << QStringLiteral(
        "|                  S E R V I C O S       E X E C U T A D O S                  |");
    l << separator;
    l << QStringLiteral(
        "|CODIGO|                DESCRICAO               | MATRIC |  DATA  |HO.IN|HO.FI|");
    // Ten empty rows, whatever the request holds: no service data comes in with it, so this is
    // just room to fill in.
    for (int i = 0; i < 10; ++i) {
        l << QStringLiteral(
            "|------+----------------------------------------+--------+--------+-----+-----|");
        l << QStringLiteral(
            "|      |                                        |        |        |     |     |");
    }
    l << QStringLiteral(
        "|--------------------------------------------------------+--------------------|");
    l << QStringLiteral(
        "| MOTORISTA:              | TRAFEGO:                     | OFICINA:           |");
    l << border;
    return l;
}

void writeRequestText(const QString& path, const QStringList& lines) {
    printing::TextReportWriter::Layout layout;
    // Must match the width requestText builds, 77 characters between two borders.
    layout.width = 79;
    printing::TextReportWriter w(path, layout);
    w.openBare();
    for (const QString& l : lines)
        w.write(l);
    w.finish();
}

} // namespace maintenance
