#include "reports/maintenance/work_order_hours/order_and_worked_hours.h"

#include "core/clock.h"
#include "core/generic.h"
#include "db/insert_rows.h"
#include "db/query.h"
#include "db/scratch.h"
#include "db/transaction.h"
#include "printing/layout_kit.h"
#include "reports/base/report_query.h"

#include <QDateTime>
#include <QHash>
#include <memory>
#include <stdexcept>
#include <utility>

namespace reports::maintenance::order_and_worked_hours {

namespace {

namespace rpt = printing::report;

const QString Table = QStringLiteral("DVOCOMPARA_TEMP");
const QString SessionColumn = QStringLiteral("T_SESSAO");

QString sessionOf(const Params& p) {
    return p.scratchKey.isEmpty() ? db::sessionKey() : p.scratchKey;
}

// "hh:mm" as minutes; nothing when the text is not a time.
std::optional<qint64> minutesOf(const QString& text) {
    bool okH = false, okM = false;
    const int h = text.mid(0, 2).toInt(&okH);
    const int m = text.mid(3, 2).toInt(&okM);
    if (!okH || !okM)
        return std::nullopt;
    return qint64(h) * 60 + m;
}

// The whole minutes from start to end, whichever comes first.
qint64 minutesBetween(const QDate& d1, const QString& h1, const QDate& d2, const QString& h2) {
    const std::optional<qint64> m1 = minutesOf(h1), m2 = minutesOf(h2);
    if (!d1.isValid() || !d2.isValid() || !m1 || !m2)
        return 0;
    return std::abs(d1.daysTo(d2) * 24 * 60 + *m2 - *m1);
}

struct OrderRow {
    qint64 ose = 0;
    QString ser, des, car, hin, hfi;
    QDate din, dfi;
};

// A staff member's day: his place in the staff list and the day's number, so that neither the
// rows read nor the look-ups of each day make or compare a text.
qint64 dayKey(qsizetype staff, const QDate& d) {
    return (qint64(staff) << 32) | (d.toJulianDay() & 0xffffffff);
}

struct Function {
    QString code, description;
    qint64 orders = 0, attendance = 0;
};

} // namespace

Fixed hoursOf(qint64 minutes) {
    if (minutes <= 0)
        return Fixed();
    const qint64 h = minutes / 60;
    return Fixed::fromRaw(h * Fixed::Scale + (minutes - 60 * h) * (Fixed::Scale / 100));
}

void gerarComparativo(db::Database& db, const Params& p,
                      const std::function<void(int, int)>& progress) {
    const QString emp = p.session.company;
    const QString scratchKey = sessionOf(p);

    // The maintenance staff first: the rows of anyone else are not kept.
    ReportConditions c;
    c.equals(QStringLiteral("FP_EMP"), emp)
        .range(QStringLiteral("FP_COD"), p.reg1, p.reg2)
        .range(QStringLiteral("FP_FUN"), p.fun1, p.fun2);
    db::Query s(db);
    readForwardOnly(s);
    c.prepare(s, QStringLiteral("SELECT FP_COD, FP_NOM, F_CO, F_DE FROM FOLFUNCI JOIN FOLFUNCA ON "
                                "F_CO = FP_FUN AND F_GR = 4 JOIN FOLCONDI ON C_CO = FP_CON AND "
                                "C_AT = 0") +
                     c.where() + QStringLiteral(" ORDER BY FP_COD"));
    s.exec();
    struct Staff {
        QString cod, nom, fun, funDes;
        qsizetype place; // the first of the list with the same code without its blanks
    };
    QList<Staff> staff;
    QHash<QString, qsizetype> places; // code without its blanks -> place
    while (s.next()) {
        const QString cod = s.text(0);
        auto place = places.find(cod.trimmed());
        if (place == places.end())
            place = places.insert(cod.trimmed(), staff.size());
        staff.append({cod, s.text(1), s.text(2), s.text(3), place.value()});
    }
    const auto placeOf = [&places](const QString& cod) { return places.value(cod.trimmed(), -1); };

    // Attendance minutes per staff member and day, read once. Only the listed staff's times are
    // checked: a bad time of anyone else (an inactive employee, a driver) is not read.
    QHash<qint64, qint64> attendance;
    db::Query a(db);
    readForwardOnly(a);
    a.exec(QStringLiteral("SELECT D_COD, D_DAT, D_CHO FROM FREDIARI WHERE D_EMP = ? AND D_DAT >= "
                          "? AND D_DAT <= ?"),
           {emp, p.dat, p.dat2});
    while (a.next()) {
        const qsizetype place = placeOf(a.text(0));
        if (place < 0)
            continue;
        const QString cho = a.text(2);
        // Only a bare ":" counts as no time; a blank one stops the run like any other bad time.
        if (cho.trimmed() == QStringLiteral(":"))
            continue;
        const std::optional<qint64> m = minutesOf(cho);
        if (!m)
            throw std::runtime_error(
                (u'\'' + cho + QStringLiteral("' não é um horário válido")).toStdString());
        attendance[dayKey(place, a.date(1))] += *m;
    }
    // The order rows of each executor and closing day, read once, in order number order.
    QHash<qint64, QList<OrderRow>> orders;
    db::Query o(db);
    readForwardOnly(o);
    o.exec(QStringLiteral("SELECT X_EXE, M_DFE, M_OSE, X_SER, E_DES, M_CAR, X_DIN, X_HIN, X_DFI, "
                          "X_HFI FROM MANMOVIM JOIN MANEXECU ON X_OSE = M_OSE JOIN MANSEXEC ON "
                          "E_OSE = X_OSE AND E_SER = X_SER WHERE M_EMP = ? AND M_DFE >= ? AND "
                          "M_DFE <= ? ORDER BY M_EMP, M_OSE, X_SER, X_DIN, X_HIN"),
           {emp, p.dat, p.dat2});
    while (o.next()) {
        const qsizetype place = placeOf(o.text(0));
        if (place >= 0)
            orders[dayKey(place, o.date(1))].append({o.integer(2), o.text(3), o.text(4), o.text(5),
                                                     o.text(7), o.text(9), o.date(6), o.date(8)});
    }

    db::Transaction t(db);
    db::clearScratch(db, Table, SessionColumn, scratchKey);
    db::InsertRows ins(db, Table,
                       {SessionColumn, QStringLiteral("T_EMP"), QStringLiteral("T_SEQ"),
                        QStringLiteral("T_GRU"), QStringLiteral("T_COD"), QStringLiteral("T_DAT"),
                        QStringLiteral("T_NOM"), QStringLiteral("T_FUN"), QStringLiteral("T_HOS"),
                        QStringLiteral("T_HFR"), QStringLiteral("T_TOT")});
    int seq = 1;
    const auto write = [&](const QString& gru, const QString& cod, const QDate& dat,
                           const QString& nom, const QString& fun, Fixed hos, Fixed hfr,
                           Fixed tot) {
        ins.add({scratchKey, emp, seq++, gru, cod, dat, nom.left(60), fun.left(20), hos.toVariant(),
                 hfr.toVariant(), tot.toVariant()});
    };
    QList<Function> functions;
    int done = 0;
    for (const Staff& st : staff) {
        if (progress)
            progress(++done, int(staff.size()));
        qsizetype f = 0;
        while (f < functions.size() && functions.at(f).code != st.fun)
            ++f;
        if (f == functions.size())
            functions.append({st.fun, st.funDes});
        QList<qint64> first; // each row's minutes when it opens its order, else 0
        for (QDate d = p.dat; d <= p.dat2; d = d.addDays(1)) {
            const qint64 key = dayKey(st.place, d);
            const qint64 att = attendance.value(key);
            const auto found = orders.constFind(key);
            static const QList<OrderRow> none;
            const QList<OrderRow>& rows = found == orders.constEnd() ? none : found.value();
            qint64 booked = 0;
            first.clear();
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const OrderRow& r = rows.at(i);
                const bool opens = i == 0 || rows.at(i - 1).ose != r.ose;
                const qint64 m = opens ? minutesBetween(r.din, r.hin, r.dfi, r.hfi) : 0;
                first.append(m);
                booked += m;
            }
            write(QStringLiteral("0"), st.cod, d, st.nom, st.funDes, hoursOf(booked), hoursOf(att),
                  rows.isEmpty() ? Fixed() : hoursOf(std::abs(att - booked)));
            if (p.analytic)
                for (qsizetype i = 0; i < rows.size(); ++i) {
                    const OrderRow& r = rows.at(i);
                    write(QStringLiteral("1"), r.ser, d, r.des, r.car,
                          hoursOf(minutesOf(r.hin).value_or(0)),
                          hoursOf(minutesOf(r.hfi).value_or(0)), hoursOf(first.at(i)));
                }
            functions[f].orders += booked;
            functions[f].attendance += att;
        }
    }
    const QDate today = Clock::today();
    for (const Function& fn : functions)
        write(QStringLiteral("2"), fn.code.trimmed(), today,
              fn.description.left(21).leftJustified(21).left(20), QString(), hoursOf(fn.orders),
              hoursOf(fn.attendance), hoursOf(std::abs(fn.orders - fn.attendance)));
    ins.flush();
    t.commit();
}

LayoutRun layout(db::Database& db, const Params& p) {
    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Comparativo Horas Ordem de Serviço");
    r.printIfEmpty = true;
    constexpr double width = 190;
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    r.pageHeader.height = layout::addHeader(
        r.pageHeader, width, QStringLiteral("subtitulo"),
        QStringLiteral("COMPARATIVO ORDEM DE SERVIÇO X HORAS TRABALHADAS (") +
            (p.analytic ? QStringLiteral("Analítico") : QStringLiteral("Sintético")) + u')');

    // The group header's headings follow the kind of the rows under it.
    struct Columns {
        double x, w;
        const char* name;
    };
    static const Columns cols[] = {{0, 20, "tit1"},   {20, 70, "tit2"},  {90, 40, "tit3"},
                                   {130, 20, "tit4"}, {150, 13, "tit5"}, {163, 13, "tit6"},
                                   {176, 14, "tit7"}};
    rpt::Group g;
    g.name = QStringLiteral("grupo1");
    g.key = [](const rpt::Row& row) { return rpt::rowValue(row, QStringLiteral("T_GRU")); };
    g.header = rpt::Band(QStringLiteral("grupo1"), rpt::BandKind::GroupHeader, rpt::px(36));
    g.header.add(rpt::Item::label(QStringLiteral("tit0"), {0, 0, 60, 4.5}, {}).bold());
    g.header.add(rpt::Item::label(QStringLiteral("tit0a"), {60, 0, 130, 4.5},
                                  QStringLiteral("PERÍODO:  ") + p.datText +
                                      QStringLiteral("  A  ") + p.dat2Text)
                     .align(Qt::AlignRight | Qt::AlignVCenter));
    for (const Columns& c : cols)
        g.header.add(rpt::Item::label(QString::fromLatin1(c.name), {c.x, rpt::px(22), c.w, 3.6}, {})
                         .bold()
                         .pointSize(7)
                         .fill(QColor(192, 192, 192)));
    g.header.beforePrint = [](rpt::BandEvent& ev) {
        const QString gru = ev.value(QStringLiteral("T_GRU")).toString();
        struct Kind {
            QStringList titles; // tit0, tit1..tit7
            bool period;
            double top, height;
        };
        static const QHash<QString, Kind> kinds = {
            {QStringLiteral("0"),
             {{QStringLiteral("FUNCIONÁRIO"), QStringLiteral("REGISTRO"), QStringLiteral("NOME"),
               QStringLiteral("FUNÇÃO"), QStringLiteral("DATA"), QStringLiteral("Hr. O/S"),
               QStringLiteral("Hr. Freq"), QStringLiteral("Diferença")},
              true,
              22,
              36}},
            {QStringLiteral("1"),
             {{QStringLiteral("SERVIÇO EXECUTADO"), QStringLiteral("CÓDIGO"),
               QStringLiteral("SERVIÇO EXECUTADO"), QStringLiteral("CARRO"), QStringLiteral("DATA"),
               QStringLiteral("Hr. Início"), QStringLiteral("Hr. Fim"), QStringLiteral("Hr. O/S")},
              false,
              5,
              20}},
            {QStringLiteral("2"),
             {{QStringLiteral("RESUMO POR FUNÇÃO"), QStringLiteral("CÓDIGO"),
               QStringLiteral("FUNÇÃO"), QStringLiteral(" "), QStringLiteral(" "),
               QStringLiteral("Hr. O/S"), QStringLiteral("Hr. Freq"), QStringLiteral("Diferença")},
              true,
              22,
              36}}};
        const Kind k = kinds.value(gru, kinds.value(QStringLiteral("0")));
        ev.setText(QStringLiteral("tit0"), k.titles.at(0));
        ev.setVisible(QStringLiteral("tit0"), k.period);
        ev.setVisible(QStringLiteral("tit0a"), k.period);
        for (int i = 1; i <= 7; ++i) {
            rpt::Item& item = ev.item(QStringLiteral("tit%1").arg(i));
            item.text = k.titles.at(i);
            item.rect.moveTop(rpt::px(k.top));
        }
        ev.band.height = rpt::px(k.height);
    };
    r.groups.append(g);

    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 4);
    static const Columns fields[] = {{0, 20, "cod"},   {20, 70, "nom"},  {90, 40, "fun"},
                                     {130, 20, "dat"}, {150, 13, "hos"}, {163, 13, "hfr"},
                                     {176, 14, "hdi"}};
    for (const Columns& c : fields)
        r.detail.add(rpt::Item::dataField(QString::fromLatin1(c.name), {c.x, 0.2, c.w, 3.6},
                                          QString::fromLatin1(c.name))
                         .pointSize(7)
                         .align(c.x >= 150 ? Qt::AlignRight | Qt::AlignVCenter
                                           : Qt::AlignLeft | Qt::AlignVCenter));
    r.detail.add(rpt::Item::hline(QStringLiteral("topo"), 0, 0, width));
    auto remembered = std::make_shared<QString>();
    r.detail.beforePrint = [remembered](rpt::BandEvent& ev) {
        const QString cod = ev.value(QStringLiteral("cod")).toString();
        ev.setVisible(QStringLiteral("topo"), cod != *remembered);
        *remembered = cod;
        const bool italic = ev.value(QStringLiteral("T_GRU")).toString() == QStringLiteral("1");
        // Set only where it changes: setting a shared font copies it, on every item of every
        // row.
        for (rpt::Item& item : ev.band.items)
            if (item.font.italic() != italic)
                item.font.setItalic(italic);
        ev.setVisible(QStringLiteral("dat"),
                      ev.value(QStringLiteral("T_GRU")).toString() != QStringLiteral("2"));
        const bool difference = ev.value(QStringLiteral("positivo")).toBool();
        ev.setVisible(QStringLiteral("hdi"), difference);
        ev.item(QStringLiteral("hdi")).color =
            ev.value(QStringLiteral("vermelho")).toBool() ? QColor(Qt::red) : QColor(Qt::black);
    };

    // The rows are made as the layout reads them: no list of every row before the first page.
    auto q = std::make_shared<db::Query>(db);
    readForwardOnly(*q);
    q->exec(QStringLiteral("SELECT T_GRU, T_COD, T_NOM, T_FUN, T_DAT, T_HOS, T_HFR, T_TOT FROM "
                           "DVOCOMPARA_TEMP WHERE T_SESSAO = ? AND T_EMP = ? ORDER BY T_EMP, "
                           "T_SEQ, T_DAT, T_COD"),
            {sessionOf(p), p.session.company});
    run.rows = [q, remembered, first = true]() mutable -> std::optional<rpt::Row> {
        if (!q->next())
            return std::nullopt;
        const Fixed hos = q->fixed(5, 2), hfr = q->fixed(6, 2), tot = q->fixed(7, 2);
        if (first) // the first row draws no top line
            *remembered = q->text(1);
        first = false;
        return rpt::Row{{QStringLiteral("T_GRU"), q->text(0)},
                        {QStringLiteral("cod"), q->text(1)},
                        {QStringLiteral("nom"), q->text(2)},
                        {QStringLiteral("fun"), q->text(3)},
                        {QStringLiteral("dat"), q->date(4).toString(QStringLiteral("dd/MM/yyyy"))},
                        {QStringLiteral("hos"), hos.toString(2)},
                        {QStringLiteral("hfr"), hfr.toString(2)},
                        {QStringLiteral("hdi"), tot.toString(2)},
                        {QStringLiteral("positivo"), tot > Fixed()},
                        {QStringLiteral("vermelho"), hfr < hos}};
    };
    return run;
}

} // namespace reports::maintenance::order_and_worked_hours
