/*
 * Turns a month's fuellings into a text file with a record for each vehicle and line. generate()
 * first loads chassis numbers, line km and fuelling sums with one query each, then splits a
 * vehicle's km and litres over its lines with rateia_por_linha and writes the shares. The three
 * result sets meet on the vehicle code with outer blanks trimmed, so a new look-up must trim as
 * well. Vehicles without a chassis number go to a list in the result instead of the file and stay
 * out of the total.
 */
#include "reports/fuel/diesel_tax_refund/tax_refund_file.h"

#include "core/generic.h"
#include "core/number_format.h"
#include "db/query.h"
#include "printing/text_report.h"
#include "reports/base/text_columns.h"
#include "reports/fuel/shared/line_split.h"

#include <QHash>
#include <QList>

namespace reports::fuel::tax_refund_file {

namespace {

const char* const Months[] = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                              "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                              "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};

// "#0", blanks on the left.
QString whole(Fixed value, int width) {
    // rightJustified pads but does not cut: a number longer than the width would push the later
    // fields of the record to the right.
    return controls::formatNumber(value, QStringLiteral("#0")).rightJustified(width, u' ');
}

} // namespace

QString monthLabel(const QDate& date) {
    // The names hold UTF-8 bytes (Ç takes two), hence fromUtf8. The date must be valid, as an
    // invalid QDate has month 0.
    return (QString::fromUtf8(Months[date.month() - 1]) + u'/' +
            QString::number(date.year()).rightJustified(4, u'0'))
        .left(20);
}

QString fileName(const QDate& date) {
    return monthLabel(date).left(3) + QString::number(date.year()).rightJustified(4, u'0') +
           QStringLiteral(".ICMS");
}

QString totalText(Fixed total) {
    QString s = total.toString();
    // The loop stops at the decimal point, so zeros of the whole part survive: 100.00 becomes 100.
    // and then 100, while -0.00 ends as 0.
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

Result generate(db::Database& db, const QString& company, const QDate& dat, const QDate& dat2,
                const QString& folder) {
    using namespace reports::text;
    Result res;
    if (dat.month() != dat2.month() || dat.year() != dat2.year()) {
        res.refusal = QStringLiteral("Indique um período dentro do mesmo Mês e Ano");
        return res;
    }
    const QString label = monthLabel(dat);
    const QString& emp = company;

    QHash<QString, QString> chassis; // vehicle code without trailing blanks -> C_CNU
    {
        db::Query q(db);
        q.prepare(QStringLiteral("SELECT C_COD, C_CNU FROM MANCARRO WHERE C_EMP = ?"));
        q.bind(emp);
        q.exec();
        while (q.next())
            chassis.insert(q.text(0).trimmed(), q.text(1));
    }
    // The line km of every vehicle of the month, read once and ordered by line code.
    QHash<QString, QList<LineRow>> lines;
    {
        db::Query q(db);
        q.prepare(QStringLiteral(
            "SELECT T_CAR, T_LIN, SUM(COALESCE(T_KM, 0) + COALESCE(T_KMI, 0)) FROM RECTROCA "
            "WHERE T_EMP = ? AND T_DAT >= ? AND T_DAT <= ? GROUP BY T_CAR, T_LIN "
            "ORDER BY T_CAR, T_LIN"));
        q.bind(emp);
        q.bind(dat);
        q.bind(dat2);
        q.exec();
        while (q.next())
            lines[q.text(0).trimmed()].append(LineRow{emp, q.text(1), q.fixed(2)});
    }
    struct Vehicle {
        QString car;
        Fixed km, litres;
    };
    QList<Vehicle> vehicles;
    {
        db::Query q(db);
        q.prepare(QStringLiteral("SELECT A_CAR, SUM(A_HKM), SUM(A_ODI) FROM MANABAST WHERE "
                                 "A_EMP = ? AND A_DAT >= ? AND A_DAT <= ? GROUP BY A_EMP, A_CAR "
                                 "ORDER BY A_EMP, A_CAR"));
        q.bind(emp);
        q.bind(dat);
        q.bind(dat2);
        q.exec();
        while (q.next())
            vehicles.append({q.text(0), q.fixed(1), q.fixed(2)});
    }

    res.path = folder + u'/' + fileName(dat);
    // Opened after the queries, so one that throws ends the run before the month's earlier file is
    // touched.
    printing::TextReportWriter w(res.path, {});
    w.openBare();
    QStringList left;
    for (const Vehicle& v : vehicles) {
        const QString code = fit(v.car, 8);
        const QString cnu = chassis.value(v.car.trimmed());
        // value() gives an empty text for an unregistered vehicle, which is thus treated like one
        // registered with a blank chassis number.
        if (cnu.trimmed().isEmpty()) {
            left << code + blanks(3) + valor(v.km, 10);
            continue;
        }
        const auto shares = rateia_por_linha(LineShareMode::Hundredths, v.km, v.litres,
                                             lines.value(v.car.trimmed()));
        for (const LineShare& s : shares) {
            // Fields of 8, 20, 3, 10 and 10 characters, each followed by a blank, put the month
            // label at character 57.
            const QString record = code + u' ' + asChar(cnu, 20) + u' ' + asChar(s.line, 3) + u' ' +
                                   whole(s.litres, 10) + u' ' + whole(s.km, 10) + u' ' + label;
            w.write(record.left(100));
        }
        res.total += v.km;
    }
    w.close();
    res.localizados = left.join(u'\n');
    return res;
}

} // namespace reports::fuel::tax_refund_file
