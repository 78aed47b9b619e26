/*
 * Gives a vehicle a new number, and possibly a new company, by copying its MANCARRO row under the
 * new key, pointing the related tables at that key and deleting the old row. The related tables
 * are described as data in one ordered list, from which the SQL, the progress count and the
 * handling of failures are derived. transferVehicle runs the whole sequence in one transaction
 * that is committed only at the end. checkNewNumber decides whether a number is free and serves
 * both the form and the transfer.
 */
#include "registry/renumbering/renumbering.h"

#include "core/session.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "registry/shared/vehicle_code.h"
#include "registry/shared/vehicle_identity.h"
#include "registry/shared/vehicles.h"

namespace registry {

namespace {

using G = TransferGuard;
using S = TransferScope;

// An empty `company` means the table's company column is not rewritten. The texts are copied into
// QStrings, so the caller's buffers need to live only until the call returns.
TransferStatement st(const char* stage, const char* table, const char* vehicle, const char* company,
                     G guard, const char* message) {
    TransferStatement s;
    s.stage = QString::fromUtf8(stage);
    s.table = QString::fromLatin1(table);
    s.vehicleColumn = QString::fromLatin1(vehicle);
    s.companyColumn = QString::fromLatin1(company);
    s.guard = guard;
    s.message = QString::fromUtf8(message);
    return s;
}

// Limits which rows are moved: `column` is compared with a company chosen by `scope`, and
// `condition` is literal SQL added to the WHERE. The condition must contain no placeholder, since
// transferVehicle binds nothing for it. `trimmed` makes both codes be bound without padding.
TransferStatement scoped(TransferStatement s, S scope, const char* column,
                         const char* condition = "", bool trimmed = false) {
    s.scope = scope;
    s.scopeColumn = QString::fromLatin1(column);
    s.condition = QString::fromLatin1(condition);
    s.trimmed = trimmed;
    return s;
}

// Marks a statement that runs without moving the progress bar. transferSteps and transferVehicle
// both read this flag, so the maximum and the steps agree.
TransferStatement quiet(TransferStatement s) {
    s.advances = false;
    return s;
}

// The order of the list is the order of execution. A new table belongs here and nowhere else: its
// SQL, its step and its failure handling follow from the entry.
QList<TransferStatement> makeStatements() {
    // Added on a second line to some messages; skippedText later keeps only the first line, so
    // this prompt does not reach the final list.
    const char* const again = "\r\nClique Ok para continuar";
    auto withAgain = [again](const char* m) { return QByteArray(m) + again; };
    // These byte arrays must stay named variables until the list is built, because constData()
    // points into them.
    const QByteArray batteries =
        withAgain("Alocação de Veículos no Cadastro de Baterias. Tabela MANBATER");
    // BATERIAS is updated twice. The first entry takes rows with P_EM 001 and P_CO '1' and lets
    // errors through; this later one drops the company restriction, so it finds only rows still
    // under the old number, and a failure there is merely noted.
    const QByteArray batteriesSibling =
        withAgain("Alocação de Veículos no Cadastro de Baterias. Tabela BATERIAS");
    const QByteArray fines = withAgain("Movimento de Multas de Trânsito. Tabela RECMULTA");
    return {
        quiet(st(" Transferindo movimento de Troca de Motores (MANTROCA)...", "MANTROCA", "T_CAR",
                 "", G::Stop, "Movimento de Troca de Motores. Tabela MANTROCA")),
        st(" Transferindo movimento de Km e Abastecimento (MANABAST)...", "MANABAST", "A_CAR",
           "A_EMP", G::Stop, "Movimento de Km e Abastacimento. Tabela MANABAST"),
        scoped(st(" Transferindo movimento de Ocorrência de Pane (MANOCORR)...", "MANOCORR",
                  "B_VEI", "", G::Stop, "Movimento de Ocorrência de Pane. Tabela MANOCORR"),
               S::SourceCompany, "B_EMP"),
        st(" Transferindo Serviços Executados (MANMOVIM)...", "MANMOVIM", "M_CAR", "M_EMP", G::Stop,
           "Movimento de Serviçoes Executados. Tabela MANMOVIM"),
        st(" Transferindo movimento de Tacógrafo (MANTACOG)...", "MANTACOG", "T_CAR", "T_EMP",
           G::Stop, "Movimento de Ocorrência de Tacógrafo. Tabela MANTACOG"),
        scoped(st(" Transferindo movimento de Troca de Pneus (PNEMOVTR)...", "PNEMOVTR", "MT_CAR",
                  "", G::Stop, "Movimento de Troca de Pneus. Tabela PNEMOVTR"),
               S::Company001, "MT_EMP", "", true),
        quiet(scoped(st(" Transferindo movimento de Troca de Baterias (BATMOVTR)...", "BATMOVTR",
                        "MT_CAR", "", G::Stop, "Movimento de Troca de Baterias. Tabela BATMOVTR"),
                     S::Company001, "MT_EMP", "", true)),
        scoped(st(" Transferindo movimento de Estoque (ESTMOVIM)...", "ESTMOVIM", "M_CAR", "M_EMP",
                  G::Continue, "Movimento de Itens de Estoque. Tabela ESTMOVIM"),
               S::SourceCompany, "M_EMP"),
        st(" Transferindo movimento de Saída de Estoque (ESTSAIDA)...", "ESTSAIDA", "S_CAR",
           "S_EMP", G::Continue, "Movimento de Saída de Estoque. Tabela ESTSAIDA"),
        scoped(st(" Transferindo Pneus alocados neste veículo (PNEPNEU)...", "PNEPNEU", "P_CA", "",
                  G::Unguarded, ""),
               S::Company001, "P_EM", "P_CO = '1'"),
        quiet(scoped(st(" Transferindo Baterias alocadas neste veículo (BATERIAS)...", "BATERIAS",
                        "P_CA", "", G::Unguarded, ""),
                     S::Company001, "P_EM", "P_CO = '1'")),
        st(" Transferindo KM de Serviços (MANKMSER)...", "MANKMSER", "K_CAR", "K_EMP", G::Stop,
           "Movimento de Km e Serviços. Tabela MANKMSER"),
        quiet(st(" Transferindo Alocação de Baterias (MANBATER)...", "MANBATER", "B_CA", "",
                 G::Continue, batteries.constData())),
        quiet(scoped(st("", "BATERIAS", "P_CA", "", G::Continue, batteriesSibling.constData()),
                     S::AnyCompany, "", "P_CO = '1'")),
        st(" Transferindo Movimento de Avarias (RECAVARI)...", "RECAVARI", "A_CAR", "", G::Continue,
           "Movimento de Avarias de Veículo. Tabela RECAVARI"),
        st(" Transferindo Movimento de Especial (RECESPEC)...", "RECESPEC", "E_CAR", "E_EMP",
           G::Stop, "Movimento de Especiais. Tabela RECESPEC"),
        st(" Transferindo Movimento de Infrações (RECINFMO)...", "RECINFMO", "I_CAR", "I_EMP",
           G::Continue, "Movimento de Infrações. Tabela RECINFMO"),
        st(" Transferindo Multas de Transito (RECMULTA)...", "RECMULTA", "M_NUM", "M_EMP",
           G::Continue, fines.constData()),
        st(" Transferindo Movimento de Viagens (RECVIAGE)...", "RECVIAGE", "V_VEI", "V_EMP",
           G::Stop, "Movimento de Viagens Realizadas. Tabela RECVIAGE"),
        st(" Transferindo Trocas de Carro (RECTROCA)...", "RECTROCA", "T_CAR", "", G::Unguarded,
           ""),
        st(" Transferindo Receita de Viagens (RECRECEI)...", "RECRECEI", "R_CAR", "", G::Unguarded,
           ""),
        st(" Transferindo Guias de Viagem (RECGUIAS)...", "RECGUIAS", "G_CAR", "", G::Continue,
           "Movimento de Guias de Viagem. Tabela RECGUIAS"),
        st(" Transferindo Movimento de hodômetro (MANODOME)...", "MANODOME", "O_CAR", "",
           G::Continue, "Movimento de Hodômetro. Tabela MANODOME"),
        st(" Transferindo Cadastro de Extintor (MANCADEXT)...", "MANCADEXT", "E_CAR", "",
           G::Continue, "Cadastro de Extintor. Tabela MANCADEXT"),
        st(" Transferindo Movimento de Extintor (MANMOVEXT)...", "MANMOVEXT", "EX_CAR", "",
           G::Continue, "Movimento de Extintor. Tabela MANMOVEXT"),
        st(" Transferindo Cadastro de GPS (MANCADGPS)...", "MANCADGPS", "G_CAR", "", G::Continue,
           "Cadastro de GPS. Tabela MANCADGPS"),
        st(" Transferindo Movimento de GPS (MANMOVGPS)...", "MANMOVGPS", "MG_CAR", "", G::Continue,
           "Movimento de GPS. Tabela MANMOVGPS"),
        st(" Transferindo Cadastro de Câmeras (MANCADCAM)...", "MANCADCAM", "C_CAR", "",
           G::Continue, "Cadastro de Câmeras. Tabela MANCADCAM"),
        st(" Transferindo Movimento de Câmeras (MANMOVCAM)...", "MANMOVCAM", "MC_CAR", "",
           G::Continue, "Movimento de Câmeras. Tabela MANMOVCAM"),
        st(" Transferindo Cadastro de DVR (MANCADDVR)...", "MANCADDVR", "D_CAR", "", G::Continue,
           "Cadastro de DVR. Tabela MANCADDVR"),
        st(" Transferindo Movimento de DVR (MANMOVDVR)...", "MANMOVDVR", "MD_CAR", "", G::Continue,
           "Movimento de DVR. Tabela MANMOVDVR"),
        // What is mounted on the vehicle and filed under it goes with it: components left behind
        // would stop receiving km, documents would vanish from the vehicle.
        scoped(st(" Transferindo Componentes montados no veículo (MANMOTOR)...", "MANMOTOR",
                  "M_CAR", "M_EMP", G::Stop, "Componentes montados no Veículo. Tabela MANMOTOR"),
               S::SourceCompany, "M_EMP"),
        scoped(st(" Transferindo Documentos do veículo (MANIMAGE_DOC)...", "MANIMAGE_DOC", "ID_COD",
                  "ID_EMP", G::Stop, "Documentos do Veículo. Tabela MANIMAGE_DOC"),
               S::SourceCompany, "ID_EMP"),
        st(" Transferindo Cadastro de Módulos Brelum (MANCADBRELUM)...", "MANCADBRELUM", "C_CAR",
           "", G::Stop, "Cadastro de Módulos Brelum. Tabela MANCADBRELUM"),
    };
}

// Builds the copy of the vehicle row from the shared column list, so a column added to
// vehicleColumns() is carried over without a change here. For C_EMP, C_COD, C_PLA, C_CON the
// select part reads "?, ?, C_PLA, ?".
QString copySql() {
    QStringList names, values;
    for (const QString& c : vehicleColumns()) {
        names << c;
        // These are the values that differ in the new row. transferVehicle binds company, code and
        // C_CON in that order, so vehicleColumns() must list them in that order too.
        if (c == u"C_EMP" || c == u"C_COD" || c == u"C_CON")
            values << QStringLiteral("?");
        else if (c == u"C_ANTERIOR")
            values << QStringLiteral("C_COD");
        else
            values << c;
    }
    return QStringLiteral("INSERT INTO MANCARRO (%1) SELECT %2 FROM MANCARRO WHERE C_EMP = ? AND "
                          "C_COD = ?")
        .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

QString guardText(const QString& message) {
    return QStringLiteral("Tentativa de violação de Chave Primária !\r\n") + message;
}

QString skippedText(const QStringList& skipped) {
    QString text = QStringLiteral("Mudança de Número de Ordem realizada, exceto nas tabelas "
                                  "abaixo, que continuam com o número anterior:");
    // Only the part before the first line break is used, so each table takes one line of the list.
    for (const QString& m : skipped)
        text += QStringLiteral("\r\n- ") + m.section(QStringLiteral("\r\n"), 0, 0);
    return text;
}

} // namespace

// Built at the first call and kept for the life of the program, so the returned reference stays
// valid and every caller sees the same entries.
const QList<TransferStatement>& transferStatements() {
    static const QList<TransferStatement> statements = makeStatements();
    return statements;
}

// The placeholders come in a fixed order: new code, new company if there is a company column, old
// code, then the scope's company. For MANABAST this gives "UPDATE MANABAST SET A_CAR = ?, A_EMP =
// ? WHERE A_CAR = ?". The binding in transferVehicle must change together with this.
QString transferSql(const TransferStatement& s) {
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ?").arg(s.table, s.vehicleColumn);
    if (!s.companyColumn.isEmpty())
        sql += QStringLiteral(", %1 = ?").arg(s.companyColumn);
    sql += QStringLiteral(" WHERE %1 = ?").arg(s.vehicleColumn);
    // For PNEPNEU the end becomes "WHERE P_CA = ? AND P_EM = ? AND P_CO = '1'". With AnyCompany
    // the old number alone selects the rows, whatever company they belong to.
    if (s.scope != TransferScope::AnyCompany)
        sql += QStringLiteral(" AND %1 = ?").arg(s.scopeColumn);
    if (!s.condition.isEmpty())
        sql += QStringLiteral(" AND ") + s.condition;
    return sql;
}

// The list has 34 statements, five of them quiet, so the result is 29 + 3 = 32.
int transferSteps() {
    int steps = 3; // the preparation, the copy and the deletion of the old row
    for (const TransferStatement& s : transferStatements())
        if (s.advances)
            ++steps;
    return steps;
}

QString transferNumberTakenElsewhere(const QString& company) {
    return QStringLiteral("Veículo já existe na empresa ") + company.trimmed();
}

// Looks for the code in the whole fleet, not just the target company. A blank code is no refusal
// here; transferVehicle reports it as missing.
std::optional<Refusal> checkNewNumber(db::Database& db, const TransferRequest& r) {
    const QString target = r.targetCompany.trimmed();
    const QString source = r.sourceCompany.trimmed();
    const QString code = r.newCode.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_EMP FROM MANCARRO WHERE C_COD = ? ORDER BY C_EMP"), {code});
    const auto refuse = [](const QString& message) {
        return Refusal{QStringLiteral("car2"), message};
    };
    // A match in a third company is only remembered, because a later row may be the target
    // company, whose message takes precedence. With rows in 001 and 003 and target 003, the answer
    // is the one for 003.
    std::optional<Refusal> elsewhere;
    while (q.next()) {
        const QString company = q.text(0);
        // Tested before the exemption below, so asking for the number and company the vehicle
        // already has is refused as taken.
        if (company == target)
            return refuse(TransferNumberTaken);
        // The vehicle itself, moving to another company under its own number.
        if (company == source && code == r.oldCode.trimmed())
            continue;
        if (!elsewhere)
            elsewhere = refuse(transferNumberTakenElsewhere(company));
    }
    return elsewhere;
}

// Each refusal returns before commit(), with `done` not set and a message for the user. The new
// row is inserted before the related tables are touched and the old one is deleted after them, so
// a vehicle row exists under both numbers while the references move.
TransferResult transferVehicle(db::Database& db, const TransferRequest& request,
                               const VehicleIdentity& loaded, const QStringList& userCompanies,
                               const TransferProgress& progress) {
    const QString source = request.sourceCompany.trimmed();
    const QString target = request.targetCompany.trimmed();
    // The related tables are searched and written with the padded codes unless their entry is
    // marked trimmed; MANCARRO is addressed with the old code trimmed.
    const QString oldCode = padVehicleCode(request.oldCode);
    const QString newCode = padVehicleCode(request.newCode);
    TransferResult result;
    if (newCode.isEmpty()) {
        result.message = TransferNumberMissing;
        return result;
    }
    // Checked before the transaction opens. A blank target is refused with the same message as a
    // company outside the user's list.
    if (target.isEmpty() || !userCompanies.contains(target)) {
        result.message = Session::refusedMessage();
        return result;
    }
    int step = 0;
    // With `advance` false the caption changes but the number stays, which is how quiet statements
    // are shown. The caller may pass an empty callback.
    auto report = [&](const QString& stage, bool advance) {
        if (advance)
            ++step;
        if (progress)
            progress(stage, step);
    };

    report(QStringLiteral(" Criando novo Número de Ordem..."), true);
    db::Transaction t(db);
    // Two workstations giving numbers at once see each other's rows.
    lockFleet(db);
    // Both checks come after lockFleet, so that their answers still hold when the copy is written.
    // The vehicle is checked against the identity the user saw, not just looked up by its number.
    if (auto changed =
            refuseUnlessVehicleFound(db, source, oldCode, loaded, KeyAction::Alteration)) {
        result.message = changed->message;
        return result;
    }
    // The form asked the same question when the field was left, but that was before the lock, and
    // another workstation may have taken the number since.
    if (auto taken = checkNewNumber(db, {source, oldCode, target, newCode})) {
        result.message = taken->message;
        return result;
    }
    // The first three values fill the select list built by copySql and the last two its WHERE.
    db::execute(db, copySql(), {target, newCode, QStringLiteral("A"), source, oldCode.trimmed()});
    // Counts the copy as the second step, with no caption of its own.
    report({}, true);

    for (const TransferStatement& s : transferStatements()) {
        report(s.stage, s.advances);
        db::Query q(db);
        // Kept as a function so the same preparation, binding and execution can run either
        // directly or inside db::guarded.
        auto run = [&] {
            q.prepare(transferSql(s));
            // For PNEMOVTR, which is trimmed and has no company column, the values are the trimmed
            // new code, the trimmed old code and "001".
            q.bind(s.trimmed ? newCode.trimmed() : newCode);
            if (!s.companyColumn.isEmpty())
                q.bind(target);
            q.bind(s.trimmed ? oldCode.trimmed() : oldCode);
            // AnyCompany binds nothing here, matching transferSql, which then leaves out the
            // company comparison.
            if (s.scope == TransferScope::SourceCompany)
                q.bind(source);
            else if (s.scope == TransferScope::Company001)
                q.bind(QStringLiteral("001"));
            q.exec();
        };
        // A database error in these statements is not turned into a message here; it leaves the
        // function before the commit and reaches the caller.
        if (s.guard == TransferGuard::Unguarded) {
            run();
            continue;
        }
        if (db::guarded(db, run))
            continue;
        const QString message = guardText(s.message);
        // Stop abandons the whole transfer: returning here skips the commit, so the tables already
        // updated are not committed either.
        if (s.guard == TransferGuard::Stop) {
            result.message = message;
            return result;
        }
        // Continue leaves this table under the old number and goes on; the stored message ends up
        // in the closing text through skippedText.
        result.skipped << s.message;
    }

    report(QStringLiteral(" Excluindo veículo anterior..."), true);
    // The old row goes last, once the references have been moved. If the deletion is refused, the
    // function returns without committing, the new row included.
    if (!db::guarded(db, [&] {
            db::execute(db, QStringLiteral("DELETE FROM MANCARRO WHERE C_EMP = ? AND C_COD = ?"),
                        {source, oldCode.trimmed()});
        })) {
        result.message = TransferCritical;
        return result;
    }
    // `done` is set only after the commit, so an error raised by the commit is never reported as a
    // finished transfer.
    t.commit();
    result.done = true;
    result.message = result.skipped.isEmpty() ? TransferDone : skippedText(result.skipped);
    return result;
}

} // namespace registry
