// Service requests without their form: the chassis km, the rule of simultaneous requests, the
// complaint, saving and deleting, the last revision and the look-ups of orders and requests.

#include "core/generic.h"
#include "db/query.h"
#include "maintenance/service_requests/service_request.h"
#include "shared/maintenance_fixture.h"
#include "test_registry.h"

#include <QTest>
#include <tuple>

namespace test_service_request {

using namespace maintenance;

namespace {

// One fuelling row without its vehicle. It stays a plain aggregate so the data rows below can
// write it as {"001", d9, 1, 1000}; reordering the members would silently change what those braces
// mean or stop them compiling.
struct RequestFuelling {
    QString emp;
    QDate dia;
    int seq;
    double hfi;
};

// The vehicle is a separate argument because one list of fuellings is stored for the vehicle under
// test and another row for a different one. Both callers leave hkm at 0, so the km expected by
// kmChassi can come only from A_HFI.
void abastece(db::Database& db, const QString& car, const RequestFuelling& a, double hkm = 0) {
    db::execute(db,
                "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_HFI, A_HKM) VALUES "
                "(?, ?, ?, ?, ?, ?)",
                {a.emp, a.dia, car, a.seq, a.hfi, hkm});
}

// Inserts straight into the table instead of going through saveRequest, so a test can set up
// states that a save would refuse or not produce: closed or partial requests, other companies, two
// requests on one vehicle. It writes no defect lines.
void solicitacao(db::Database& db, const QString& emp, int n, const QString& sit, const QDate& dab,
                 const QString& car, const QDate& dfe = {}) {
    // An invalid dfe is bound as a null that still carries the date type, so a request without a
    // closing day holds NULL in M_DFE.
    db::execute(db,
                "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_NAT, M_DAB, M_HAB, M_TIP, M_REV, "
                "M_CAR, M_CHA, M_DFE) VALUES (?, ?, ?, 'P', ?, '07:00', 3, '000010', ?, 0, ?)",
                {emp, n, sit, dab, car,
                 dfe.isValid() ? QVariant(dfe) : QVariant(QMetaType::fromType<QDate>())});
}

// Puts one service on an order, whatever its status. The order is not checked here, so call it
// with a number already stored by solicitacao or saveRequest.
void executado(db::Database& db, int ose, const QString& ser, const QString& exe = {}) {
    db::execute(db,
                "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_TIP, E_HKM, E_HEX, E_ZER, E_TOL, "
                "E_ZKM) VALUES (?, ?, 'X', 3, 0, 0, 'S', 'N', 'S')",
                {ose, ser});
    // The executor row is optional: without it the service exists but nobody is named, which is
    // how the "highest company" case of ultimaRevisao gets its empty executor.
    if (!exe.isEmpty())
        db::execute(db, "INSERT INTO MANEXECU (X_OSE, X_SER, X_EXE) VALUES (?, ?, ?)",
                    {ose, ser, exe});
}

// What a request names, registered: the morning's mechanic 000010, driver 000020 and vehicles
// (100 of 001, 200 of 002), a sold vehicle 300, line 021, complaint 55 (free), 56 (negative) and
// 57 (taken by order 9), sectors 01 and 03, group 02.
void referencias(db::Database& db) {
    fixture::workshopMorning(db);
    Clock::setFixed({});
    // Vehicle 300 belongs to 001, the company of pedido, so the only thing that can refuse it is
    // its "V" status and not its company.
    fixture::veiculo(db, "001", "300", "V");
    db::execute(db, "INSERT INTO RECLINHA (L_EMP, L_COD, L_DES) VALUES ('001', '021', 'CENTRO')");
    // Mind the sense of CD_OK: "S" is the value that makes a complaint negative. CD_OS_NUM 0 means
    // no order has taken it, so 55 passes, 56 fails on the flag and 57 fails on order 9.
    for (const auto& [num, ok, os] :
         {std::tuple{55, "N", 0}, std::tuple{56, "S", 0}, std::tuple{57, "N", 9}})
        db::execute(db,
                    "INSERT INTO COM_DEFEITOS (CD_EMP, CD_NUM, CD_DAT, CD_CAR, CD_OK, CD_STA, "
                    "CD_OS_NUM) VALUES ('001', ?, ?, '100', ?, '0', ?)",
                    {num, QDate(2024, 3, 8), QString::fromLatin1(ok), os});
    fixture::classificacoes(db, {"01", "03"}, {"02"});
}

// A request as the form gathers it, every reference known.
WorkOrderHeader pedido() {
    // Returned by value so each test can spoil or extend its own copy. It must stay acceptable to
    // saveRequest as it is: the refusal cases change a single thing and expect exactly that thing
    // to be refused. No complaint is set, so those checks start only when a test fills M_NRECL.
    WorkOrderHeader c;
    c.M_EMP = "001";
    c.M_OSE = 31;
    c.M_DAB = QDate(2024, 3, 10);
    c.M_HAB = "09:15";
    c.M_TIP = 4;
    c.M_REV = "000010";
    c.M_CAR = "100";
    c.M_MOT = "000020";
    c.M_LIN = "021";
    return c;
}

} // namespace

// QTest pairs each slot with the one of the same name ending in _data and runs it once per row. As
// init and cleanup surround each of those runs, every row starts from a new database and no row
// can lean on what another one stored.
class TestServiceRequest : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::OneCompanyDb> g_;
    // Valid only between init and cleanup, as g_ is empty outside them; the _data slots therefore
    // must not call it.
    db::Database& db() { return g_->db(); }

private slots:
    void init() { g_ = std::make_unique<fixture::OneCompanyDb>(); }
    void cleanup() { g_.reset(); }

    // The chassis km: the last fuelling up to the day in any company; a last odometer of 0 falls
    // back to the fuelling before it, also on an earlier day.
    void kmChassi_data() {
        // The type and name given here must match the QFETCH in kmChassi exactly, and each row
        // must stream its values in the order the columns were added; QTest checks this only at
        // run time.
        QTest::addColumn<QList<RequestFuelling>>("abastecimentos");
        QTest::addColumn<double>("km");
        const QDate d9(2024, 3, 9), d10(2024, 3, 10), d11(2024, 3, 11);
        QTest::newRow("none") << QList<RequestFuelling>{} << 0.0;
        // Two fuellings share 10 March, so the day alone does not decide: sequence 2 with 1150
        // wins over sequence 1 with 1100.
        QTest::newRow("last of the last day") << QList<RequestFuelling>{{"001", d9, 1, 1000},
                                                                        {"001", d10, 1, 1100},
                                                                        {"001", d10, 2, 1150}}
                                              << 1150.0;
        // The 1300 of 11 March is higher and newer but lies after the day asked for, so the answer
        // stays 1100.
        QTest::newRow("later days ignored")
            << QList<RequestFuelling>{{"001", d10, 1, 1100}, {"001", d11, 1, 1300}} << 1100.0;
        // Company 002 fuelled a day later than 001, so its 1200 wins; a filter by company would
        // give 1000.
        QTest::newRow("other company counts")
            << QList<RequestFuelling>{{"001", d9, 1, 1000}, {"002", d10, 1, 1200}} << 1200.0;
        QTest::newRow("zero: the sequence before")
            << QList<RequestFuelling>{{"001", d10, 1, 1100}, {"001", d10, 2, 0}} << 1100.0;
        // The fallback crosses to 9 March and still takes the last sequence of that day: 950, not
        // the 900 of sequence 1.
        QTest::newRow("zero: the day before")
            << QList<RequestFuelling>{{"001", d9, 1, 900}, {"001", d9, 2, 950}, {"001", d10, 1, 0}}
            << 950.0;
        // When the fallback finds nothing, the result is 0, the same as for a vehicle that was
        // never fuelled.
        QTest::newRow("zero and nothing before")
            << QList<RequestFuelling>{{"001", d10, 1, 0}} << 0.0;
    }
    void kmChassi() {
        QFETCH(QList<RequestFuelling>, abastecimentos);
        QFETCH(double, km);
        for (const RequestFuelling& a : abastecimentos)
            abastece(db(), "100", a);
        // A decoy on another vehicle for the very day asked for. If the look-up lost its vehicle
        // condition, 5000 could surface, most visibly in the "none" row, which expects 0.
        abastece(db(), "200", {"001", QDate(2024, 3, 10), 1, 5000});
        QCOMPARE(chassisKmOn(db(), "100", QDate(2024, 3, 10)), Fixed::fromDouble(km));
    }

    // "N" refuses only an open request of the same day (any company), "9" any open or partially
    // closed one; the request itself never counts.
    void regraSimultaneas_data() {
        // oss is the rule in force, sit and dab describe the request 7 already stored, and numero
        // is the number of the request being checked. An empty mensagem means that no refusal is
        // expected.
        QTest::addColumn<QString>("oss");
        QTest::addColumn<QString>("sit");
        QTest::addColumn<QDate>("dab");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("mensagem");
        const QDate hoje(2024, 3, 10), ontem(2024, 3, 9);
        // The two rules word their refusal differently: only the "N" text mentions the date. Both
        // end with the number of the request that stands in the way.
        const QString mesmoDia =
            "Nesta data, o veículo 100 já possui uma Solicitação de Serviço Aberta\r\n\r\n"
            "Solicitação 7";
        const QString qualquer =
            "O veículo 100 já possui uma Solicitação de Serviço Aberta\r\n\r\nSolicitação 7";
        QTest::newRow("N same day") << "N"
                                    << "A" << hoje << 8 << mesmoDia;
        QTest::newRow("N day before") << "N"
                                      << "A" << ontem << 8 << QString();
        QTest::newRow("N partial same day") << "N"
                                            << "P" << hoje << 8 << QString();
        // The number checked equals the stored 7, so the open request found is the one being
        // edited and must not block itself.
        QTest::newRow("N itself") << "N"
                                  << "A" << hoje << 7 << QString();
        QTest::newRow("9 partial day before") << "9"
                                              << "P" << ontem << 8 << qualquer;
        // A closed request does not count even under "9", the stricter rule.
        QTest::newRow("9 closed") << "9"
                                  << "F" << ontem << 8 << QString();
        // "S" lets through the same situation that "N" refuses in the first row: open, same day,
        // other number.
        QTest::newRow("S never") << "S"
                                 << "A" << hoje << 8 << QString();
    }
    void regraSimultaneas() {
        QFETCH(QString, oss);
        QFETCH(QString, sit);
        QFETCH(QDate, dab);
        QFETCH(int, numero);
        QFETCH(QString, mensagem);
        // Request 7 is stored under company 002, and the call below takes no company at all, so
        // each refusal expected here also shows that the rule looks across companies.
        solicitacao(db(), "002", 7, sit, dab, "100");
        const std::optional<Refusal> r =
            refuseSimultaneousRequest(db(), oss, numero, QDate(2024, 3, 10), "100");
        QCOMPARE(fixture::message(r), mensagem);
    }

    void reclamacao_data() {
        QTest::addColumn<QString>("ok");
        QTest::addColumn<int>("osNum");
        QTest::addColumn<int>("numero"); // the complaint typed
        QTest::addColumn<QStringList>("avisos");
        QTest::newRow("free") << "N" << 0 << 55 << QStringList{};
        // 12 is also the request number passed to checkComplaint below, so a complaint already
        // tied to the request being edited is accepted again.
        QTest::newRow("this request") << "N" << 12 << 55 << QStringList{};
        // Only complaint 55 is inserted by this test, so 56 does not exist here, unlike in
        // referencias.
        QTest::newRow("unknown") << "N" << 0 << 56 << QStringList{"Reclamação não encontrada"};
        QTest::newRow("other order")
            << "N" << 9 << 55 << QStringList{"Reclamação já atendida pela O/S Nº 9"};
        // The checks do not stop at the first problem: both warnings come back, the negative one
        // before the taken one, and the comparison depends on that order.
        QTest::newRow("negative and taken")
            << "S" << 9 << 55
            << QStringList{"Reclamação negativa (sem identificação de defeitos)",
                           "Reclamação já atendida pela O/S Nº 9"};
    }
    void reclamacao() {
        QFETCH(QString, ok);
        QFETCH(int, osNum);
        QFETCH(int, numero);
        QFETCH(QStringList, avisos);
        db::execute(db(),
                    "INSERT INTO COM_DEFEITOS (CD_EMP, CD_NUM, CD_DAT, CD_CAR, CD_OK, CD_STA, "
                    "CD_OS_NUM) VALUES ('001', 55, ?, '100', ?, '0', ?)",
                    {QDate(2024, 3, 8), ok, osNum});
        // The last argument is the request asking, compared with CD_OS_NUM to tell its own
        // complaint from one that another order has taken.
        const ComplaintCheck c = checkComplaint(db(), "001", numero, 12);
        QCOMPARE(c.warnings, avisos);
        // A single warning is enough to reject, and the complaint's date is handed over only on
        // acceptance; otherwise it stays invalid, so a caller cannot copy the date of a rejected
        // complaint.
        QCOMPARE(c.accepted, avisos.isEmpty());
        QCOMPARE(c.date, avisos.isEmpty() ? QDate(2024, 3, 8) : QDate());
    }

    // What the exits of the request refuse, the save refuses again inside its transaction
    // whatever path filled the form (a number typed while a loaded request stays on screen, an
    // action pressed by its Alt letter while the field still has the keyboard): nothing is
    // written and the refusal names the field.
    void gravacaoRecusaOQueASaidaRecusa_data() {
        // campo chooses what the test spoils and valor what it puts there, while recusado is the
        // field the refusal must name. They differ on purpose: an already open request is reported
        // on "car", and a bad sector or group on "Lanca".
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("oss");
        QTest::addColumn<QString>("recusado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("veículo desconhecido") << "car"
                                              << "999"
                                              << "S"
                                              << "car"
                                              << "Veículo não encontrado";
        QTest::newRow("veículo vendido") << "car"
                                         << "300"
                                         << "S"
                                         << "car"
                                         << "Veículo não encontra-se Ativo";
        // Vehicle 200 exists, but under 002, while the request is of 001; the message must give
        // the owning company instead of claiming the vehicle is unknown.
        QTest::newRow("veículo de outra empresa") << "car"
                                                  << "200"
                                                  << "S"
                                                  << "car"
                                                  << "Veículo pertence a empresa 002";
        QTest::newRow("outra aberta no dia") << "aberta"
                                             << "A"
                                             << "N"
                                             << "car"
                                             << "Nesta data, o veículo 100 já possui uma "
                                                "Solicitação de Serviço Aberta\r\n\r\n"
                                                "Solicitação 7";
        QTest::newRow("outra parcial") << "aberta"
                                       << "P"
                                       << "9"
                                       << "car"
                                       << "O veículo 100 já possui uma Solicitação de Serviço "
                                          "Aberta\r\n\r\nSolicitação 7";
        // 99 is outside the complaints 55 to 57 that referencias stores.
        QTest::newRow("reclamação desconhecida") << "reclama1"
                                                 << "99"
                                                 << "S"
                                                 << "reclama1"
                                                 << "Reclamação não encontrada";
        QTest::newRow("reclamação negativa")
            << "reclama1"
            << "56"
            << "S"
            << "reclama1"
            << "Reclamação negativa (sem identificação de defeitos)";
        QTest::newRow("reclamação já atendida") << "reclama1"
                                                << "57"
                                                << "S"
                                                << "reclama1"
                                                << "Reclamação já atendida pela O/S Nº 9";
        QTest::newRow("revisador desconhecido") << "rev"
                                                << "000099"
                                                << "S"
                                                << "rev"
                                                << "Revisador não encontrado";
        QTest::newRow("motorista desconhecido") << "mot"
                                                << "000099"
                                                << "S"
                                                << "mot"
                                                << "Motorista não encontrado";
        QTest::newRow("linha desconhecida") << "lin"
                                            << "999"
                                            << "S"
                                            << "lin"
                                            << "Linha não encontrada";
        // Sector and group live on a defect line and not in the header, hence the different field
        // name in the refusal of this case and the next.
        QTest::newRow("setor desconhecido") << "setor"
                                            << "77"
                                            << "S"
                                            << "Lanca"
                                            << "Setor não encontrado";
        QTest::newRow("grupo desconhecido") << "grupo"
                                            << "77"
                                            << "S"
                                            << "Lanca"
                                            << "Grupo não encontrado";
    }
    void gravacaoRecusaOQueASaidaRecusa() {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, oss);
        QFETCH(QString, recusado);
        QFETCH(QString, mensagem);
        referencias(db());
        WorkOrderHeader c = pedido();
        // One complete, valid defect line, so that the sector and group cases fail on the replaced
        // code alone and the header cases are not refused for their defects.
        QList<WorkOrderDefect> defeitos(1);
        defeitos[0].D_SET = "01";
        defeitos[0].D_GRU = "02";
        defeitos[0].D_TIP = 4;
        defeitos[0].D_DES = "VAZAMENTO";
        // Exactly one input is changed per row; the final else serves "grupo". "aberta" leaves the
        // request alone and stores a rival instead: status A on the same 10 March, as rule "N"
        // looks only at that day, and status P five days earlier, on 5 March, as rule "9" looks at
        // any day.
        if (campo == u"car")
            c.M_CAR = valor;
        else if (campo == u"aberta")
            solicitacao(db(), "002", 7, valor, valor == u"A" ? c.M_DAB : c.M_DAB.addDays(-5),
                        "100");
        else if (campo == u"reclama1")
            c.M_NRECL = valor.toInt();
        else if (campo == u"rev")
            c.M_REV = valor;
        else if (campo == u"mot")
            c.M_MOT = valor;
        else if (campo == u"lin")
            c.M_LIN = valor;
        else if (campo == u"setor")
            defeitos[0].D_SET = valor;
        else
            defeitos[0].D_GRU = valor;
        // Counted after the set-up, because the "aberta" rows have just added request 7
        // themselves; a fixed expected number would not fit all rows.
        const qint64 antes = fixture::conta(db(), "SELECT COUNT(*) FROM MANMOVIM");
        const SaveResult r = saveRequest(db(), c, defeitos, false, oss);
        QVERIFY(!r.saved);
        QCOMPARE(r.refusal.message, mensagem);
        QCOMPARE(r.refusal.field, recusado);
        // A refusal found inside the transaction must also end it; left open, it would swallow the
        // writes that follow on this connection.
        QVERIFY(!db().inTransaction());
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANMOVIM"), antes);
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANDEFEI"), 0);
    }

    // The header with every column the request writes, its defects in line order (blank lines
    // left out) as pending, loaded back; then deleted with everything under its number.
    void gravaCarregaExclui() {
        referencias(db());
        // Starts from the valid request and fills the optional columns too, giving the three
        // mechanics different numbers so that swapped columns would show.
        WorkOrderHeader c = pedido();
        c.M_ME1 = 85;
        c.M_ME2 = 7;
        c.M_ME3 = 4;
        c.M_CHA = Fixed::fromDouble(1150.5);
        c.M_NRECL = 55;
        c.M_DRECL = QDate(2024, 3, 8);
        QList<WorkOrderDefect> defeitos(3);
        defeitos[0].D_SET = "01";
        defeitos[0].D_GRU = "02";
        defeitos[0].D_TIP = 4;
        defeitos[0].D_DES = "VAZAMENTO";
        defeitos[2] = defeitos[0];
        defeitos[2].D_SET = "03";
        // Type 0 next to a filled sector and description: the line is not blank and has to be
        // stored with its 0.
        defeitos[2].D_TIP = 0;
        defeitos[2].D_DES = "FAROL";
        const SaveResult r = saveRequest(db(), c, defeitos, false, "S");
        QVERIFY(r.saved);
        // The number was given and was free, so it is kept as it is.
        QCOMPARE(r.number, 31);

        db::Query q(db());
        // The checks below address these columns by position, 0 to 22. Adding or moving one here
        // means changing the loop bound and the indexes that follow it.
        q.exec("SELECT M_EMP, M_SIT, M_NAT, M_DAB, M_HAB, M_TIP, M_REV, M_ME1, M_ME2, M_ME3, "
               "M_ME4, M_ME5, M_CAR, M_CHA, M_MOT, M_LIN, M_DFE, M_HFE, M_ME6, M_TAN, M_BOM, "
               "M_NRECL, M_DRECL FROM MANMOVIM WHERE M_OSE = 31");
        QVERIFY(q.next());
        QStringList linha;
        // NULL becomes the word "null", so that a closing date that was never set can be told from
        // an empty text.
        for (int i = 0; i < 23; ++i)
            linha << (q.isNull(i) ? QStringLiteral("null") : q.text(i));
        // pedido sets neither the status nor the nature; "A" and "P" are filled in on the way to
        // the table.
        QCOMPARE(linha.mid(0, 3), (QStringList{"001", "A", "P"}));
        QCOMPARE(q.date(3), QDate(2024, 3, 10));
        QCOMPARE(linha.mid(4, 6), (QStringList{"09:15", "4", "000010", "85", "7", "4"}));
        // Positions 10, 11 and 18 are M_ME4, M_ME5 and M_ME6, the mechanics left unset.
        QCOMPARE(q.integer(10) + q.integer(11) + q.integer(18), 0);
        QCOMPARE(linha.at(12), QStringLiteral("100"));
        QCOMPARE(q.fixed(13), Fixed::fromDouble(1150.5));
        QCOMPARE(linha.mid(14, 2), (QStringList{"000020", "021"}));
        QCOMPARE(linha.at(16), QStringLiteral("null"));
        // M_HFE, M_TAN and M_BOM, checked only for empty text, so this passes whether they are
        // stored as NULL or as an empty string.
        QVERIFY(q.text(17).isEmpty() && q.text(19).isEmpty() && q.text(20).isEmpty());
        QCOMPARE(q.integer(21), 55);
        QCOMPARE(q.date(22), QDate(2024, 3, 8));

        const QList<WorkOrderDefect> lidos = readDefects(db(), 31);
        // Three lines went in and two come back: the third one typed, of sector 03, now has
        // sequence 2.
        QCOMPARE(lidos.size(), 2);
        QCOMPARE(lidos.at(0).D_SEQ, 1);
        QCOMPARE(lidos.at(1).D_SEQ, 2);
        QCOMPARE(lidos.at(1).D_SET, QStringLiteral("03"));
        QCOMPARE(lidos.at(1).D_TIP, 0);
        // The test sets neither D_NAT nor D_DEF; these are the values a newly saved defect carries
        // as pending.
        QCOMPARE(lidos.at(0).D_NAT, QStringLiteral("F"));
        QCOMPARE(lidos.at(0).D_DEF, 0);

        // The save writes no services, so one with an executor is added by hand; without it the
        // counts of MANSEXEC and MANEXECU below would be 0 even if the deletion skipped those
        // tables.
        executado(db(), 31, "010", "000030");
        // An empty result means the deletion went through; a refusal would make the optional true.
        QVERIFY(!deleteRequest(db(), *readWorkOrder(db(), 31)));
        for (const char* sql : {"SELECT COUNT(*) FROM MANMOVIM", "SELECT COUNT(*) FROM MANDEFEI",
                                "SELECT COUNT(*) FROM MANSEXEC", "SELECT COUNT(*) FROM MANEXECU"})
            QCOMPARE(fixture::conta(db(), sql), 0);
    }

    // The proposed number was taken by another workstation meanwhile: the automatic save takes
    // the next one and says which; a typed number already stored is refused with nothing
    // written.
    void numeroTomado() {
        referencias(db());
        // The number is taken by a request on vehicle 200, while the new one is for 100, so the
        // only conflict between them is the key.
        solicitacao(db(), "001", 6, "A", QDate(2024, 3, 9), "200");
        // Built by hand with only company, number, date, type and vehicle. The second save
        // succeeds with it, which also shows that inspector, driver, line and opening hour may be
        // left out.
        WorkOrderHeader c;
        c.M_EMP = "001";
        c.M_OSE = 6;
        c.M_DAB = QDate(2024, 3, 10);
        c.M_TIP = 0;
        c.M_CAR = "100";
        QList<WorkOrderDefect> defeitos(1);
        defeitos[0].D_SET = "01";
        defeitos[0].D_GRU = "02";
        defeitos[0].D_TIP = 0;
        // The refused save works on its own copy, so whatever it may do to its header cannot
        // influence the automatic save further down.
        WorkOrderHeader digitado = c;
        // false says the number was typed by the user: it must not be changed silently, so a clash
        // is refused.
        const SaveResult recusa = saveRequest(db(), digitado, defeitos, false, "S");
        QVERIFY(!recusa.saved);
        QCOMPARE(recusa.refusal.message,
                 QStringLiteral("Tentativa de violação de Chave Primária !\r\n"
                                "Solicitação de Serviço 6 já existe. Nada foi "
                                "gravado.\r\nTabela MANMOVIM"));
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANDEFEI"), 0);

        // The same header and defects with true, the automatic number: 6 is taken, so the request
        // is stored as 7 and the result reports it.
        const SaveResult r = saveRequest(db(), c, defeitos, true, "S");
        QVERIFY(r.saved);
        QCOMPARE(r.number, 7);
        // Header and defect line must both have moved to 7; a defect left under 6 would attach
        // itself to the other workstation's request.
        QCOMPARE(readHeader(db(), 7)->M_CAR, QStringLiteral("100"));
        QCOMPARE(readDefects(db(), 7).size(), 1);
    }

    // A request another workstation closed meanwhile is not deleted.
    void exclusaoDeSolicitacaoEncerrada() {
        // Status P, partially closed, is already enough to block the deletion; the request need
        // not be fully closed.
        solicitacao(db(), "001", 5, "P", QDate(2024, 3, 9), "100");
        executado(db(), 5, "010");
        QCOMPARE(fixture::message(deleteRequest(db(), *readWorkOrder(db(), 5))),
                 QStringLiteral("Atenção !  A Solicitação de Serviço 5 não está mais aberta. "
                                "Nada foi excluído."));
        // The service is still there, so the refusal came before any dependent row was removed.
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANSEXEC"), 1);
    }

    // The last revision: revision services of the vehicle on any company's orders, never a low
    // priority one; the highest company first, then the latest closing.
    void ultimaRevisao_data() {
        // caso names the set of orders that ultimaRevisao builds; ordem 0 with an empty executor
        // is the answer for a vehicle without any revision.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<qint64>("ordem");
        QTest::addColumn<QString>("executor");
        QTest::newRow("latest closing") << "datas" << qint64(2) << "000031";
        QTest::newRow("highest company") << "empresas" << qint64(3) << "";
        QTest::newRow("low priority ignored") << "nivel" << qint64(1) << "000030";
        QTest::newRow("none") << "nenhuma" << qint64(0) << "";
    }
    void ultimaRevisao() {
        QFETCH(QString, caso);
        QFETCH(qint64, ordem);
        QFETCH(QString, executor);
        // Three services that differ in one respect each: R01 is a revision of normal level, R09 a
        // revision of level "1", the low priority one, and N01 is not a revision.
        fixture::serviceRow(db(), "R01", "R", "2");
        fixture::serviceRow(db(), "R09", "R", "1");
        fixture::serviceRow(db(), "N01", "N", "2");
        // Order 1, closed on 5 January by 000030, is the baseline in every case but "nenhuma": the
        // other orders must either beat it or be ignored in its favour.
        if (caso != "nenhuma") {
            solicitacao(db(), "001", 1, "F", QDate(2024, 1, 1), "100", QDate(2024, 1, 5));
            executado(db(), 1, "R01", "000030");
        }
        if (caso == "datas") {
            // Order 2 closes on 5 February and beats order 1. Order 4 closes later still, on 5
            // March, but its service is N01, so the answer stays 2.
            solicitacao(db(), "001", 2, "F", QDate(2024, 2, 1), "100", QDate(2024, 2, 5));
            executado(db(), 2, "R01", "000031");
            solicitacao(db(), "001", 4, "F", QDate(2024, 3, 1), "100", QDate(2024, 3, 5));
            executado(db(), 4, "N01", "000032"); // not a revision
        } else if (caso == "empresas") {
            // Closed a full year before order 1 and still the answer, because company 002 ranks
            // above 001 before the dates are compared.
            solicitacao(db(), "002", 3, "F", QDate(2023, 1, 1), "100", QDate(2023, 1, 5));
            executado(db(), 3, "R01");
        } else if (caso == "nivel") {
            // Order 5 has the latest closing, 5 March, but its only service is the low priority
            // R09, so order 1 remains the last revision.
            solicitacao(db(), "001", 5, "F", QDate(2024, 3, 1), "100", QDate(2024, 3, 5));
            executado(db(), 5, "R09", "000033");
        }
        const LastRevision u = maintenance::lastRevision(db(), "100");
        QCOMPARE(u.order, ordem);
        QCOMPARE(u.executor, executor);
        // Every order that can win carries R01, so one description fits all cases; without a
        // revision there is nothing to check in these two members.
        if (ordem > 0) {
            QCOMPARE(u.description, QStringLiteral("SERVICO R01"));
            QVERIFY(u.date.isValid());
        }
    }

    // An unknown code and a known service of another kind get different messages, so the existence
    // check has to come before the kind is judged.
    void servicoDeRevisao() {
        fixture::serviceRow(db(), "R01", "R", "2");
        fixture::serviceRow(db(), "N01", "N", "2");
        QVERIFY(!refuseRevisionService(db(), "R01"));
        QCOMPARE(fixture::message(refuseRevisionService(db(), "N01")),
                 QStringLiteral("Serviço não é de Revisão"));
        QCOMPARE(fixture::message(refuseRevisionService(db(), "X99")),
                 QStringLiteral("Serviço não encontrado"));
    }

    // The look-up of orders: the company's orders of the chosen status within the period and
    // vehicle range, in the clicked column's order; a column outside the list gives no list.
    void listaDeOrdens_data() {
        // An invalid date or an empty vehicle leaves that end of the range open. column is the
        // index of the clicked column: 0 sorts by number and 5 by vehicle.
        QTest::addColumn<int>("status");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("firstVehicle");
        QTest::addColumn<QString>("lastVehicle");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("orders");
        const QDate d1(2024, 3, 1), d2(2024, 3, 2), d3(2024, 3, 3);
        // The status travels through the table as an int and is cast back to LookupStatus in the
        // test, which spares registering the enum for QTest.
        const int open = int(LookupStatus::Open), closed = int(LookupStatus::Closed);
        QTest::newRow("open, by number") << open << QDate() << QDate() << ""
                                         << "" << 0 << QStringList{"1", "2", "4"};
        // The vehicles of orders 1, 2 and 4 are 300, 200 and 100, so sorting by vehicle reverses
        // the order of the numbers.
        QTest::newRow("open, by vehicle") << open << QDate() << QDate() << ""
                                          << "" << 5 << QStringList{"4", "2", "1"};
        QTest::newRow("closed") << closed << QDate() << QDate() << ""
                                << "" << 0 << QStringList{"3"};
        // Both ends are included: order 2 is of 2 March and order 4 of 3 March, while order 1, of
        // 1 March, falls out.
        QTest::newRow("period") << open << d2 << d3 << ""
                                << "" << 0 << QStringList{"2", "4"};
        QTest::newRow("until") << open << QDate() << d1 << ""
                               << "" << 0 << QStringList{"1"};
        // The vehicle range also includes both ends, 200 and 300; only order 4, on vehicle 100, is
        // left out.
        QTest::newRow("vehicles") << open << QDate() << QDate() << "200"
                                  << "300" << 0 << QStringList{"1", "2"};
        QTest::newRow("column outside") << open << QDate() << QDate() << ""
                                        << "" << 8 << QStringList{"none"};
    }
    void listaDeOrdens() {
        QFETCH(int, status);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, firstVehicle);
        QFETCH(QString, lastVehicle);
        QFETCH(int, column);
        QFETCH(QStringList, orders);
        solicitacao(db(), "001", 1, "A", QDate(2024, 3, 1), "300");
        solicitacao(db(), "001", 2, "A", QDate(2024, 3, 2), "200");
        solicitacao(db(), "001", 3, "F", QDate(2024, 3, 2), "200", QDate(2024, 3, 4));
        solicitacao(db(), "001", 4, "A", QDate(2024, 3, 3), "100");
        // Order 5, with status C, belongs to neither the open nor the closed list, and order 6 is
        // open but of company 002. Both must stay out of every result.
        solicitacao(db(), "001", 5, "C", QDate(2024, 3, 2), "200");
        solicitacao(db(), "002", 6, "A", QDate(2024, 3, 2), "200");
        const std::optional<db::ListRequest> list = workOrderList(
            {"001", LookupStatus(status), from, to, firstVehicle, lastVehicle}, column);
        // "none" stands for a refused column, so that no list at all cannot be confused with a
        // list that has no rows.
        QStringList got;
        if (!list)
            got << "none";
        else
            for (const QVariantMap& row : listRows(db(), *list))
                got << QString::number(db::toInteger(row.value("M_OSE")));
        QCOMPARE(got, orders);
    }

    // The look-up of requests: one row per defect, in the defects' order within each request;
    // a request without defects does not show; the description column orders nothing.
    void listaDeSolicitacoes() {
        // Stored out of order, 3 before 2, and with request 4 left without defects, so that
        // neither the sorting nor the omission can come out right by accident.
        solicitacao(db(), "001", 3, "A", QDate(2024, 3, 2), "100");
        solicitacao(db(), "001", 2, "A", QDate(2024, 3, 1), "100");
        solicitacao(db(), "001", 4, "A", QDate(2024, 3, 1), "100");
        // For request 3 the second defect goes in before the first; insertion order would show
        // FREIO ahead of MOTOR.
        for (const auto& [ose, seq, des] :
             {std::tuple{3, 2, "FREIO"}, std::tuple{3, 1, "MOTOR"}, std::tuple{2, 1, "FAROL"}})
            db::execute(db(),
                        "INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, D_DES, D_NAT, "
                        "D_DEF) VALUES (?, ?, '01', '02', 0, ?, 'F', 0)",
                        {ose, seq, des});
        QVERIFY(!requestList({"001"}, 9));
        const std::optional<db::ListRequest> list = requestList({"001"}, 0);
        QVERIFY(list);
        QStringList got;
        for (const QVariantMap& row : listRows(db(), *list))
            got << QString::number(db::toInteger(row.value("M_OSE"))) + u'/' +
                       row.value("D_DES").toString();
        // Sorted by request and then by defect sequence: request 2 first, request 3 twice, and no
        // line for request 4.
        QCOMPARE(got, (QStringList{"2/FAROL", "3/MOTOR", "3/FREIO"}));

        // The rows for the printed sheet follow the defect sequence too, so MOTOR, sequence 1,
        // leads although it was inserted second.
        const QList<QVariantMap> sheet = sheetDefectRows(db(), 3);
        QCOMPARE(sheet.size(), 2);
        QCOMPARE(sheet.first().value("D_DES").toString(), QStringLiteral("MOTOR"));
        // QVariantMap keeps its keys sorted, so this list is alphabetical whatever the order of
        // the selected columns. It pins the exact set: one column more or less fails the test.
        QCOMPARE(sheet.first().keys(), (QStringList{"D_DEF", "D_DES", "D_GRU", "D_SET", "D_TIP"}));
    }
};

// The .moc include that closes the file must stay, because a class with Q_OBJECT declared in a
// .cpp has its generated code compiled there.
DARVO_TEST(TestServiceRequest)

} // namespace test_service_request

#include "test_service_request.moc"
