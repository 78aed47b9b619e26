/*
 * Describes eight small registry tables as data and prints them with shared code. build fills one
 * CatalogueMember per table; rowsOf turns its column list into a SELECT and returns rows keyed by
 * column name, which the member's line function or the layout's cells then look up. The text
 * listing and the button check go through formRows, limited to the shared company, while the
 * layout reads the table without a company filter. The list is built on the first call of members
 * and is unchanged afterwards, so pointers and references into it stay valid.
 */
#include "reports/registry/catalogues/catalogue.h"

#include "db/query.h"
#include "printing/layout_kit.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"
#include "reports/registry/shared/listing_layout.h"

namespace reports::registry::catalogue {

namespace {

namespace rpt = printing::report;

QString s(const QVariantMap& r, const char* column) {
    return db::toText(r.value(QString::fromLatin1(column)));
}

// Code, fitted description and number, and the type label at columns 69-80 (pumps and tanks).
QString typed(const QString& left, const QString& type) {
    // Each label is 12 characters wide with the word at the right end. With a 3-character code the
    // part before it is 68 characters: 3 + 1 + 20 + 1 + 43 for tanks, 3 + 1 + 20 + 1 + 20 + 1 + 10
    // + 12 for pumps. A blank or unknown type falls to LUBRIFICANTE.
    const QString t = type.trimmed();
    return left + (t == QStringLiteral("D")   ? QStringLiteral("      DIESEL")
                   : t == QStringLiteral("A") ? QStringLiteral("        ARLA")
                                              : QStringLiteral("LUBRIFICANTE"));
}

// The entries are braced lists in the member order of CatalogueMember, so a field inserted there
// shifts the values here. cells, widths and centred run in parallel and need the same length, as
// layout indexes them together. A line function can look up just the names in its entry's columns.
QList<CatalogueMember> build() {
    using namespace reports::text;
    const QStringList cd{QStringLiteral("CODIGO"), QStringLiteral("DESCRIÇÃO")};
    QList<CatalogueMember> list;
    // The company in the order changes nothing in formRows, where it is fixed to one value; the
    // carrocerias entry sorts by code alone with the same effect. The layout does not use this
    // field.
    list.append({QStringLiteral("Tdvo_chas"),
                 QStringLiteral("Emissão do Cadastro de Chassis"),
                 QStringLiteral("MANCHASS"),
                 QStringLiteral("C_CO"),
                 QStringLiteral("C_EM"),
                 QStringLiteral("C_EM, C_CO"),
                 1,
                 QStringLiteral("CHASSIS"),
                 QStringLiteral("COD MARCA                MODELO               N.PNEUS"),
                 false,
                 {QStringLiteral("C_CO"), QStringLiteral("C_MA"), QStringLiteral("C_MO"),
                  QStringLiteral("C_NP")},
                 [](const QVariantMap& r) {
                     // With a 3-character code, 3 + 1 + 20 + 1 + 20 + 1 = 46 characters come
                     // before the tyre count, which puts it under N.PNEUS.
                     return (s(r, "C_CO") + u' ' + fit(s(r, "C_MA"), 20) + u' ' +
                             fit(s(r, "C_MO"), 20) + u' ' +
                             milhar(Fixed::fromVariant(r.value(QStringLiteral("C_NP")), 0), 0))
                         .left(80);
                 },
                 QStringLiteral("Cadastro de Chassis"),
                 QStringLiteral("CADASTRO DE CHASSIS"),
                 {{QStringLiteral("C_CO"), cd[0]},
                  {QStringLiteral("C_MA"), QStringLiteral("MARCA")},
                  {QStringLiteral("C_MO"), QStringLiteral("MODELO")},
                  {QStringLiteral("C_NP"), QStringLiteral("Nº PNEUS")}},
                 {70, 230, 230, 80},
                 {true, false, false, true}});
    list.append(
        {QStringLiteral("Tdvo_carce"),
         QStringLiteral("Emissão do Cadastro de Carrocerias"),
         QStringLiteral("MANCARCE"),
         QStringLiteral("A_CO"),
         QStringLiteral("A_EM"),
         QStringLiteral("A_CO"),
         2,
         QStringLiteral("CARROCERIAS"),
         QStringLiteral("COD MARCA                MODELO"),
         false,
         {QStringLiteral("A_CO"), QStringLiteral("A_MA"), QStringLiteral("A_MO")},
         [](const QVariantMap& r) {
             // The model comes last and is not fitted, so it has the rest of the 80 columns: 55
             // characters after a 3-character code.
             return (s(r, "A_CO") + u' ' + fit(s(r, "A_MA"), 20) + u' ' + s(r, "A_MO")).left(80);
         },
         QStringLiteral("Cadastro de Carrocerias"),
         QStringLiteral("CADASTRO DE CARROCERIAS"),
         {{QStringLiteral("A_CO"), cd[0]},
          {QStringLiteral("A_MA"), QStringLiteral("MARCA")},
          {QStringLiteral("A_MO"), QStringLiteral("MODELO")}},
         {70, 260, 260},
         {true, false, false}});
    list.append({QStringLiteral("Tdvo_freio"),
                 QStringLiteral("Emissão do Cadastro de Freios"),
                 QStringLiteral("MANFREIO"),
                 QStringLiteral("F_CO"),
                 QStringLiteral("F_EM"),
                 QStringLiteral("F_CO"),
                 3,
                 QStringLiteral("CADASTRO DE FREIOS"),
                 QStringLiteral("COD DESCRICAO"),
                 false,
                 {QStringLiteral("F_CO"), QStringLiteral("F_DE")},
                 [](const QVariantMap& r) { return s(r, "F_CO") + u' ' + s(r, "F_DE"); },
                 QStringLiteral("Cadastro de Freios"),
                 QStringLiteral("CADASTRO DE FREIOS"),
                 {{QStringLiteral("F_CO"), cd[0]}, {QStringLiteral("F_DE"), cd[1]}},
                 {70, 300},
                 {true, false}});
    list.append({QStringLiteral("Tdvo_trans"),
                 QStringLiteral("Emissão do Cadastro de Transmissão"),
                 QStringLiteral("MANTRANS"),
                 QStringLiteral("T_CO"),
                 QStringLiteral("T_EM"),
                 QStringLiteral("T_CO"),
                 4,
                 QStringLiteral("TRANSMISSAO"),
                 QStringLiteral("COD DESCRICAO"),
                 true,
                 {QStringLiteral("T_CO"), QStringLiteral("T_DE")},
                 [](const QVariantMap& r) { return s(r, "T_CO") + u' ' + s(r, "T_DE"); },
                 QStringLiteral("Cadastro de Transmissão"),
                 QStringLiteral("CADASTRO DE TRANSMISSÃO"),
                 {{QStringLiteral("T_CO"), cd[0]}, {QStringLiteral("T_DE"), cd[1]}},
                 {70, 300},
                 {true, false}});
    // v1 is no table column: layout adds it to the row from T_TIP, which therefore has to stay in
    // columns although no cell shows it. In the heading, 13 characters and 63 blanks put TIPO at
    // columns 77 to 80, above the end of the label.
    list.append({QStringLiteral("Tdvo_tanque"),
                 QStringLiteral("Emissão do Cadastro de Tanques"),
                 QStringLiteral("MANTANQU"),
                 QStringLiteral("T_COD"),
                 QStringLiteral("T_EMP"),
                 QStringLiteral("T_EMP, T_COD"),
                 6,
                 QStringLiteral("TANQUES"),
                 QStringLiteral("COD DESCRICAO") + blanks(63) + QStringLiteral("TIPO"),
                 true,
                 {QStringLiteral("T_COD"), QStringLiteral("T_DES"), QStringLiteral("T_TIP")},
                 [](const QVariantMap& r) {
                     return typed(s(r, "T_COD") + u' ' + fit(s(r, "T_DES"), 20) + u' ' + blanks(43),
                                  s(r, "T_TIP"))
                         .left(80);
                 },
                 QStringLiteral("Cadastro de Tanques"),
                 QStringLiteral("CADASTRO DE TANQUES"),
                 {{QStringLiteral("T_COD"), cd[0]},
                  {QStringLiteral("T_DES"), cd[1]},
                  {QStringLiteral("v1"), QStringLiteral("TIPO")}},
                 {70, 260, 130},
                 {true, false, false}});
    list.append({QStringLiteral("Tdvo_bomb"),
                 QStringLiteral("Emissão do Cadastro de Bombas"),
                 QStringLiteral("MANBOMBA"),
                 QStringLiteral("B_COD"),
                 QStringLiteral("B_EMP"),
                 QStringLiteral("B_EMP, B_COD"),
                 6,
                 QStringLiteral("BOMBAS"),
                 QStringLiteral("COD DESCRICAO            NUMERO               LOCALIZACAO        "
                                "           TIPO"),
                 false,
                 {QStringLiteral("B_COD"), QStringLiteral("B_DES"), QStringLiteral("B_NUM"),
                  QStringLiteral("B_LOC"), QStringLiteral("B_TIP")},
                 [](const QVariantMap& r) {
                     // The location is fitted to 10 characters, and the 12 blanks after it bring
                     // the type label to column 69.
                     return typed(s(r, "B_COD") + u' ' + fit(s(r, "B_DES"), 20) + u' ' +
                                      fit(s(r, "B_NUM"), 20) + u' ' + fit(s(r, "B_LOC"), 10) +
                                      blanks(12),
                                  s(r, "B_TIP"))
                         .left(80);
                 },
                 QStringLiteral("Cadastro de Bombas"),
                 QStringLiteral("CADASTRO DE BOMBAS"),
                 {{QStringLiteral("B_COD"), cd[0]},
                  {QStringLiteral("B_DES"), cd[1]},
                  {QStringLiteral("B_NUM"), QStringLiteral("NÚMERO")},
                  {QStringLiteral("B_LOC"), QStringLiteral("LOCALIZAÇÃO")},
                  {QStringLiteral("v1"), QStringLiteral("TIPO")}},
                 {60, 200, 110, 110, 110},
                 {true, false, true, true, false}});
    // The five empty fields at the end make this a text-only catalogue: an empty layoutTitle is
    // what the form tests to lock its output choice to text.
    list.append({QStringLiteral("Tdvo_motm"),
                 QStringLiteral("Relatório de Marcas de Componentes"),
                 QStringLiteral("MANMOTMA"),
                 QStringLiteral("M_CO"),
                 QStringLiteral("M_EM"),
                 QStringLiteral("M_EM, M_CO"),
                 11,
                 QStringLiteral("MARCA DE COMPONENTES"),
                 QStringLiteral("COD  DESCRICAO"),
                 false,
                 {QStringLiteral("M_CO"), QStringLiteral("M_DE")},
                 [](const QVariantMap& r) { return s(r, "M_CO") + blanks(2) + s(r, "M_DE"); },
                 {},
                 {},
                 {},
                 {},
                 {}});
    // Three blanks follow the code here and two in the brands above, so a 2-character code still
    // puts the description under its heading at column 6.
    list.append({QStringLiteral("Tdvo_mott"),
                 QStringLiteral("Relatório de Tipos de Componentes"),
                 QStringLiteral("MANMOTTI"),
                 QStringLiteral("T_CO"),
                 QStringLiteral("T_EM"),
                 QStringLiteral("T_EM, T_CO"),
                 12,
                 QStringLiteral("TIPO DE COMPONENTES"),
                 QStringLiteral("COD  DESCRICAO"),
                 false,
                 {QStringLiteral("T_CO"), QStringLiteral("T_DE")},
                 [](const QVariantMap& r) { return s(r, "T_CO") + blanks(3) + s(r, "T_DE"); },
                 {},
                 {},
                 {},
                 {},
                 {}});
    return list;
}

// The rows of `sql` with the member's columns by name.
QList<QVariantMap> rowsOf(db::Database& db, const CatalogueMember& m, const QString& where,
                          const QString& order, const QList<QVariant>& values) {
    // where is either empty or brings its own leading blank and keyword, and it needs one ? per
    // entry of values, in the same order. The SQL text is put together from the member's own
    // names; the values go in as bindings.
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT ") + m.columns.join(QStringLiteral(", ")) +
              QStringLiteral(" FROM ") + m.table + where + QStringLiteral(" ORDER BY ") + order);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    QList<QVariantMap> out;
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < m.columns.size(); ++i)
            row.insert(m.columns.at(i), q.value(i));
        out.append(row);
    }
    return out;
}

} // namespace

const QList<CatalogueMember>& members() {
    static const QList<CatalogueMember> list = build();
    return list;
}

// Exact, case-sensitive match on the form name; an unknown name gives null, which the caller has
// to test.
const CatalogueMember* member(const QString& form) {
    for (const CatalogueMember& m : members())
        if (m.form == form)
            return &m;
    return nullptr;
}

// Wording for the layout. The text listing has its own in typed, where D reads DIESEL, so a new
// type has to be added in both.
QString typeLabel(const QString& type) {
    const QString t = type.trimmed();
    return t == QStringLiteral("D")   ? QStringLiteral("OLEO DIESEL")
           : t == QStringLiteral("A") ? QStringLiteral("ARLA")
                                      : QStringLiteral("LUBRIFICANTE");
}

// For tanks the query ends in WHERE T_EMP = ? ORDER BY T_EMP, T_COD, with the shared company bound
// to the ?.
QList<QVariantMap> formRows(db::Database& db, const CatalogueMember& m) {
    // Every member reads the rows of "001", where the registry writes them (pumps included).
    return rowsOf(db, m, QStringLiteral(" WHERE ") + m.company + QStringLiteral(" = ?"), m.order,
                  {SharedCompany});
}

// Reads the whole listing to look at its first row. Rows further down do not count: a blank code
// sorted first gives false even when others follow.
bool hasFirstCode(db::Database& db, const CatalogueMember& m) {
    const QList<QVariantMap> rows = formRows(db, m);
    return !rows.isEmpty() && !db::toText(rows.first().value(m.code)).trimmed().isEmpty();
}

void writeText(db::Database& db, const CatalogueMember& m, const QString& path,
               const std::function<void(int page)>& progress) {
    const QList<QVariantMap> rows = formRows(db, m);
    printing::TextReportWriter w(path, listing::text(m.title, 80, m.heading, false), progress);
    w.open();
    for (const QVariantMap& r : rows)
        w.line(m.line(r));
    w.finish();
}

// Without the company filter the same code can appear once per company, which the text listing
// does not show. Text-only members have no cells and would give a grid without columns; the form's
// graphicChosen keeps them away.
LayoutRun layout(db::Database& db, const CatalogueMember& m) {
    QList<layout::ReportColumn> columns;
    for (int i = 0; i < m.cells.size(); ++i)
        columns.append({m.cells.at(i).first,
                        m.widths.at(i),
                        m.cells.at(i).second,
                        {},
                        m.centred.at(i) ? Qt::Alignment(Qt::AlignCenter)
                                        : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)});
    LayoutRun run = listing::portrait(m.layoutTitle, m.subtitle, layout::Grid({}, columns));
    QList<rpt::Row> rows;
    // Each row is taken as a copy because the loop changes it: the values become text first, then
    // the type label is added.
    for (QVariantMap r : rowsOf(db, m, {}, m.code, {})) {
        for (auto it = r.begin(); it != r.end(); ++it)
            it.value() = db::toText(it.value());
        // The presence of the type column tells a pump, or a tank in the next test, from the other
        // catalogues, which get no v1.
        if (r.contains(QStringLiteral("B_TIP")))
            r.insert(QStringLiteral("v1"), typeLabel(s(r, "B_TIP")));
        if (r.contains(QStringLiteral("T_TIP")))
            r.insert(QStringLiteral("v1"), typeLabel(s(r, "T_TIP")));
        rows.append(r);
    }
    run.rows = rpt::rowsOf(rows);
    return run;
}

} // namespace reports::registry::catalogue
