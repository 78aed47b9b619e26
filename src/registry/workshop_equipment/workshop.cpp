#include "registry/workshop_equipment/workshop.h"

#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "registry/shared/registry_prints.h"

#include <memory>

namespace registry {

namespace {

std::optional<Refusal> checkEquipment(const Equipment& e) {
    if (e.code < 1 || e.code > 9999)
        return Refusal{QStringLiteral("cod"), EquipmentCodeOutOfRange};
    if (auto r =
            refuseTooLong(QStringLiteral("des"), QStringLiteral("Descrição"), e.description, 20))
        return r;
    if (auto r = refuseTooLong(QStringLiteral("mar"), QStringLiteral("Marca/Modelo"), e.brand, 20))
        return r;
    return refuseTooLong(QStringLiteral("ser"), QStringLiteral("Nº de Série"), e.serial, 20);
}

void bindData(db::Query& q, const Equipment& e) {
    q.bind(e.description.trimmed()).bind(e.brand.trimmed()).bind(e.serial.trimmed());
    q.bind(e.acquired).bind(QString::number(e.condition));
}

} // namespace

QStringList equipmentConditionWords() {
    return {QStringLiteral("Em Uso"), QStringLiteral("Desativado")};
}

QStringList frequencyWords() {
    return {QStringLiteral("Diária"), QStringLiteral("Semanal"),   QStringLiteral("Quinzenal"),
            QStringLiteral("Mensal"), QStringLiteral("Semestral"), QStringLiteral("Anual")};
}

QString frequencyWord(int frequency) {
    return frequencyWords().value(frequency);
}

std::optional<Equipment> findEquipment(db::Database& db, const QString& company, int code) {
    if (code <= 0)
        return std::nullopt;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT EM_COD, EM_DES, EM_MAR, EM_SER, EM_AQU, EM_CON FROM "
                          "MANEQUIPA_MASTER WHERE EM_EMP = ? AND EM_COD = ?"),
           {company.trimmed(), code});
    if (!q.next())
        return std::nullopt;
    return Equipment{int(q.integer(0)), q.text(1), q.text(2),
                     q.text(3),         q.date(4), q.text(5) == u"1" ? 1 : 0};
}

std::optional<Refusal> includeEquipment(db::Database& db, const QString& company,
                                        const Equipment& e) {
    if (auto r = checkEquipment(e))
        return r;
    db::Transaction t(db);
    db::Query q(db);
    q.prepare(QStringLiteral("INSERT INTO MANEQUIPA_MASTER (EM_EMP, EM_COD, EM_DES, EM_MAR, "
                             "EM_SER, EM_AQU, EM_CON, EM_STA, EM_ULT) VALUES (?, ?, ?, ?, ?, ?, ?, "
                             "'', NULL)"));
    q.bind(company.trimmed()).bind(e.code);
    bindData(q, e);
    q.exec();
    t.commit();
    return std::nullopt;
}

std::optional<Refusal> alterEquipment(db::Database& db, const QString& company,
                                      const Equipment& e) {
    if (auto r = checkEquipment(e))
        return r;
    db::Transaction t(db);
    db::Query q(db);
    q.prepare(QStringLiteral("UPDATE MANEQUIPA_MASTER SET EM_DES = ?, EM_MAR = ?, EM_SER = ?, "
                             "EM_AQU = ?, EM_CON = ? WHERE EM_EMP = ? AND EM_COD = ?"));
    bindData(q, e);
    q.bind(company.trimmed()).bind(e.code);
    q.exec();
    t.commit();
    return std::nullopt;
}

void deleteEquipment(db::Database& db, const QString& company, int code) {
    db::Transaction t(db);
    db::execute(db,
                QStringLiteral("DELETE FROM MANEQUIPA_DETALHES WHERE ED_EMP = ? AND ED_COD = ?"),
                {company.trimmed(), code});
    db::execute(db, QStringLiteral("DELETE FROM MANEQUIPA_MASTER WHERE EM_EMP = ? AND EM_COD = ?"),
                {company.trimmed(), code});
    t.commit();
}

lookups::ListRequest equipmentList(const QString& company) {
    return {QStringLiteral("SELECT EM_COD, EM_DES, EM_MAR, EM_SER, EM_AQU FROM MANEQUIPA_MASTER "
                           "WHERE EM_EMP = ? ORDER BY EM_EMP, EM_COD"),
            {company.trimmed()}};
}

lookups::ListRequest serviceList(const QString& company, int code) {
    return {QStringLiteral("SELECT ED_SEQ, ED_DES, ED_PER, ED_ULT FROM MANEQUIPA_DETALHES WHERE "
                           "ED_EMP = ? AND ED_COD = ? ORDER BY ED_EMP, ED_COD, ED_SEQ"),
            {company.trimmed(), code}};
}

ServiceAdded addService(db::Database& db, const QString& company, int code,
                        const QString& description, int frequency) {
    ServiceAdded result;
    if (auto r =
            refuseTooLong(QStringLiteral("ser_des"), QStringLiteral("Serviço"), description, 80)) {
        result.refusal = r;
        return result;
    }
    const QString emp = company.trimmed();
    db::Transaction t(db);
    result.sequence =
        int(db::nextNumber(db, QStringLiteral("MANEQUIPA_DETALHES"), QStringLiteral("ED_SEQ"),
                           QStringLiteral("ED_EMP = ? AND ED_COD = ?"), {emp, code}));
    if (!findEquipment(db, emp, code)) {
        result.refusal = Refusal{QStringLiteral("ser_des"), EquipmentGone};
        return result;
    }
    if (result.sequence > MaxServices) {
        result.refusal = Refusal{QStringLiteral("ser_des"), ServicesFull};
        return result;
    }
    db::execute(db,
                QStringLiteral("INSERT INTO MANEQUIPA_DETALHES (ED_EMP, ED_COD, ED_SEQ, ED_DES, "
                               "ED_PER, ED_ULT, ED_EXE) VALUES (?, ?, ?, ?, ?, NULL, NULL)"),
                {emp, code, result.sequence, description.trimmed(), frequency});
    t.commit();
    return result;
}

void deleteService(db::Database& db, const QString& company, int code, int sequence) {
    db::Transaction t(db);
    db::execute(db,
                QStringLiteral("DELETE FROM MANEQUIPA_DETALHES WHERE ED_EMP = ? AND ED_COD = ? "
                               "AND ED_SEQ = ?"),
                {company.trimmed(), code, sequence});
    t.commit();
}

namespace {

using printing::report::BandEvent;
using printing::report::Item;
using printing::report::Report;
using prints::PrintColumn;

const QString Title = QStringLiteral("Equipamentos de Manutenção");
const QString System = QStringLiteral("Sistema de Darvo e Abastecimento");

lookups::ListRequest printRows(const QString& company) {
    return {QStringLiteral("SELECT EM_COD, EM_DES, EM_MAR, ED_SEQ, ED_DES, ED_PER, ED_ULT FROM "
                           "MANEQUIPA_MASTER INNER JOIN MANEQUIPA_DETALHES ON ED_EMP = EM_EMP AND "
                           "ED_COD = EM_COD WHERE EM_EMP = ? ORDER BY EM_EMP, EM_COD, ED_SEQ"),
            {company.trimmed()}};
}

QString field(const BandEvent& e, const char* name) {
    return db::toText(e.value(QString::fromLatin1(name)));
}

// A line along the top of the band whenever the equipment changes (not on the first row).
// Returns whether this row opens an equipment.
bool markEquipment(BandEvent& e, const std::shared_ptr<QString>& previous) {
    const QString code = field(e, "EM_COD");
    const bool first = previous->isNull();
    const bool opens = first || code != *previous;
    e.setVisible(QStringLiteral("linha"), opens && !first);
    *previous = code;
    return opens;
}

double usableWidth(const Report& r) {
    return r.page.paperSize().width() - r.page.margins.left() - r.page.margins.right();
}

} // namespace

printing::report::PageModel equipmentListing(db::Database& db, const QString& company) {
    Report r;
    r.title = Title;
    r.page.orientation = QPageLayout::Landscape;
    const QList<PrintColumn> columns = {
        {QStringLiteral("em_cod"), QStringLiteral("CODIGO"), 16, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("em_des"), QStringLiteral("DESCRIÇÃO"), 60},
        {QStringLiteral("em_mar"), QStringLiteral("MARCA/MODELO"), 40},
        {QStringLiteral("ed_seq"), QStringLiteral("SEQ"), 10, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("ed_des"), QStringLiteral("DESCRIÇÃO"), 98},
        {QStringLiteral("ed_per"), QStringLiteral("PERIODIC"), 24},
        {QStringLiteral("ed_ult"), QStringLiteral("ULT EXEC"), 22}};
    prints::setPageHeader(r, System, Title,
                          {{QString(), 3}, {QStringLiteral("SERVIÇOS DE REVISÃO"), 4}}, columns);
    prints::addCells(r.detail, columns, 4.5);
    r.detail.add(Item::hline(QStringLiteral("linha"), 0, 0, usableWidth(r)));
    auto previous = std::make_shared<QString>();
    r.detail.beforePrint = [previous](BandEvent& e) {
        markEquipment(e, previous);
        for (const char* n : {"EM_COD", "EM_DES", "EM_MAR", "ED_SEQ", "ED_DES"})
            e.setText(QString::fromLatin1(n).toLower(), field(e, n));
        e.setText(QStringLiteral("ed_per"),
                  frequencyWord(int(db::toInteger(e.value(QStringLiteral("ED_PER"))))));
        const QDate last = db::toDate(e.value(QStringLiteral("ED_ULT")));
        e.setText(QStringLiteral("ed_ult"),
                  last.isValid() ? last.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    };
    return prints::layOut(db, r, printRows(company));
}

printing::report::PageModel equipmentChecklist(db::Database& db, const QString& company) {
    Report r;
    r.title = Title;
    const QList<PrintColumn> columns = {
        {QStringLiteral("em_cod"), QStringLiteral("COD"), 10, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("em_des"), QStringLiteral("DESCRIÇÃO"), 38},
        {QStringLiteral("em_mar"), QStringLiteral("EQUIP"), 26},
        {QStringLiteral("ed_des"), QStringLiteral("ITENS A SEREM VERIFICADOS"), 50},
        {QStringLiteral("ed_per"), QStringLiteral("FREQ"), 16},
        {QStringLiteral("executado"), QStringLiteral("SERVIÇO EXECUTADO"), 30},
        {QStringLiteral("executor"), QStringLiteral("EXECUTOR"), 20}};
    prints::setPageHeader(
        r, System, QStringLiteral("Check-List da Manutenção Preventiva dos Equipamentos (Predial)"),
        {{QString(), 3},
         {QStringLiteral("SERVIÇOS DE REVISÃO"), 3},
         {QStringLiteral("MATRICULA"), 1}},
        columns);
    const double height = 6;
    prints::addCells(r.detail, columns, height);
    for (Item& i : r.detail.items)
        if (i.name.startsWith(u"em_"))
            i.bold();
    // The hand-filled area: a rule under "SERVIÇO EXECUTADO" and under the executor.
    r.detail.add(Item::hline(QStringLiteral("executado_linha"), 141, height - 0.8, 28));
    r.detail.add(Item::hline(QStringLiteral("executor_linha"), 171, height - 0.8, 18));
    r.detail.add(Item::hline(QStringLiteral("linha"), 0, 0, usableWidth(r)));
    auto previous = std::make_shared<QString>();
    r.detail.beforePrint = [previous](BandEvent& e) {
        const bool opens = markEquipment(e, previous);
        for (const char* n : {"EM_COD", "EM_DES", "EM_MAR"})
            e.setText(QString::fromLatin1(n).toLower(), opens ? field(e, n) : QString());
        e.setText(QStringLiteral("ed_des"), field(e, "ED_DES"));
        e.setText(QStringLiteral("ed_per"),
                  frequencyWord(int(db::toInteger(e.value(QStringLiteral("ED_PER"))))));
    };
    r.summary.height = 30;
    r.summary.add(Item::label(QStringLiteral("data_resp"), {0, 8, 120, 5},
                              QStringLiteral("Data:  ___/___/______")));
    r.summary.add(Item::label(QStringLiteral("nome_resp"), {0, 15, 160, 5},
                              QStringLiteral("Nome do Responsável: "
                                             "__________________________________")));
    r.summary.add(Item::label(QStringLiteral("assinatura_resp"), {0, 22, 160, 5},
                              QStringLiteral("Assinatura do Responsável: "
                                             "__________________________________")));
    return prints::layOut(db, r, printRows(company));
}

} // namespace registry
