// What every entry form has by being one, from its form base and not from a line of its own: what
// it showed when nothing was typed (as it opens, shows a stored record, saves, clears), the
// question "Descartar os valores digitados ?" only where typed values would go and there always,
// "&Limpar" that empties what it shows, and its actions on the record it loaded, checked against
// the record it still shows before anything else runs.

#include "app_fixture.h"
#include "controls/edit_control.h"
#include "controls/typed_guard.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/query.h"
#include "form_window.h"
#include "registry/monitoring_equipment/monitoring.h"
#include "registry/shared/catalogue_form.h"
#include "session_companies.h"
#include "test_registry.h"
#include "ui/rows_grid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QWindow>

namespace test_form_base {

namespace {

using fixture::settle;
using fixture::typeInto;
using fixture::typeKey;

// A registered form open as the menu opens it, company 001 current on 16/12/2026.
struct BaseWindow : fixture::OpenWindow {
    BaseWindow(const QString& name, TestDb& garage, const QStringList& rows = {})
        : OpenWindow(name, garage, rows, [] {
            fixture::resetState();
            fixture::companyChosen();
            Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        }) {}

    // The steps a clerk takes: "key:field=text" (typed and left with Enter), "type:field=text"
    // (typed, not left), "click:button" (with the mouse), "enter:control" (Enter in it), "ok" (the
    // next question answered OK).
    void take(const QStringList& steps) {
        for (const QString& step : steps) {
            const QString kind = step.section(u':', 0, 0);
            const QString what = step.section(u':', 1);
            if (kind == u"ok")
                dialogs.answer(dialogs::Answer::Ok);
            else if (kind == u"click") {
                // A check box or radio button takes clicks on its box and caption only.
                auto* b = fixture::child<QAbstractButton>(*form, what);
                QTest::mouseClick(b, Qt::LeftButton, {},
                                  b->isCheckable() && !qobject_cast<QPushButton*>(b)
                                      ? QPoint(6, b->height() / 2)
                                      : QPoint());
            } else if (kind == u"activate") {
                // Its first row the current one, activated as a double click does.
                if (auto* grid = form->findChild<ui::RowsGrid*>(what)) {
                    grid->setCurrentRow(0);
                    emit grid->rowActivated();
                } else {
                    auto* view = fixture::child<QAbstractItemView>(*form, what);
                    emit view->doubleClicked(view->model()->index(0, 0));
                }
            } else if (kind == u"enter") {
                auto* at = fixture::child<QWidget>(*form, what);
                at->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(at, Qt::Key_Return);
            } else
                typeKey(*form, what, kind == u"key");
            settle();
        }
    }
    // What `act` asks; "No" is the answer.
    QStringList asked(const std::function<void()>& act) {
        dialogs.clear();
        act();
        settle();
        const QStringList texts = dialogs.texts();
        dialogs.clear();
        return texts;
    }
    // What closing the form asks.
    QStringList close() {
        return asked([this] { form->close(); });
    }
    // What closing by "&Sair" (with the mouse) asks.
    QStringList sair() {
        QPushButton* exit = nullptr;
        for (QPushButton* b : form->findChildren<QPushButton*>())
            if (b->text() == u"&Sair" && b->window() == form.get() && b->isVisible())
                exit = b;
        if (!exit)
            return {QStringLiteral("<no \"&Sair\">")};
        return asked([exit] { QTest::mouseClick(exit, Qt::LeftButton); });
    }
    // What quitting the program asks.
    QStringList quit() {
        return asked([] { formrules::mayQuit(); });
    }
};

// A diesel pump of code `code` and its reading of 22/03/2024, 1,000 to 1,200.
QStringList pumpReading(const QString& code) {
    return {QStringLiteral("INSERT INTO MANBOMBA (B_EMP, B_COD, B_DES, B_NUM, B_LOC, B_TIP) VALUES "
                           "('001', '%1', 'BOMBA', '1', 'PATIO', 'D')")
                .arg(code),
            QStringLiteral("INSERT INTO MANMOVBO (M_EMP, M_BOM, M_DAT, M_INI, M_ENC, M_CAR, M_OUT, "
                           "M_TAN, M_ORI) VALUES ('001', '%1', '2024-03-22', 1000, 1200, 0, 0, '', "
                           "'A')")
                .arg(code)};
}

// A diesel tank of code `code` and its day of 22/03/2024: 500 at the start, 100 in.
QStringList tankDay(const QString& code) {
    return {QStringLiteral("INSERT INTO MANTANQU (T_EMP, T_COD, T_DES, T_TIP, T_ALM) VALUES "
                           "('001', '%1', 'TANQUE', 'D', '001')")
                .arg(code),
            QStringLiteral("INSERT INTO MANMOVTA (M_EMP, M_TAN, M_DAT, M_SIN, M_DOC, M_ENT, M_CAR, "
                           "M_OUT, M_PER, M_SFI, M_ORI, M_DOC2, M_ENT2) VALUES ('001', '%1', "
                           "'2024-03-22', 500, '', 100, 0, 0, 0, 600, 'A', '', 0)")
                .arg(code)};
}

// Each company's reading of the pump on 22/03/2024: "company start end other-uses".
QStringList readingsOf(db::Database& db, const QString& pump) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_EMP, M_INI, M_ENC, M_OUT FROM MANMOVBO WHERE M_BOM = ? AND "
                          "M_DAT = ? ORDER BY M_EMP"),
           {pump, QDate(2024, 3, 22)});
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(q.value(0).toString().trimmed(), q.fixed(1).toString(0),
                        q.fixed(2).toString(0), q.fixed(3).toString(0));
    return out;
}

// A record of a form that alters, deletes or stores a record it loaded: the rows written before
// the form opens, the steps that show it (as BaseWindow::take() takes them; "activate:grid" makes
// its first row the current one and activates it) and the tables its actions write.
struct Stored {
    QStringList rows;
    QStringList steps;
    QStringList tables;
    // Typed once it is shown, for its actions to be offered (a new number to renumber to).
    QStringList typed = {};
};

QString vehicleRow(const QString& code, const QString& condition = QStringLiteral("A")) {
    return QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CNU, C_CON, C_KM, C_CMA) "
                          "VALUES ('001', '%1', 'PLA0000', 'CHASSI', '%2', 1000, '061')")
        .arg(code.leftJustified(8), condition);
}

// A request or work order of its own vehicle and reviser, in situation `situation`.
QStringList orderRows(int number, const QString& situation, const QString& vehicle) {
    return {vehicleRow(vehicle),
            QStringLiteral("INSERT INTO FOLFUNCA (F_CO, F_DE, F_GR) VALUES ('%1', 'MECANICO', 5)")
                .arg(number),
            QStringLiteral("INSERT INTO FREFUNCI (F_EMP, F_COD, F_NOM, F_FUN) VALUES ('001', '%1', "
                           "'REVISOR', '%2')")
                .arg(number, 6, 10, QChar(u'0'))
                .arg(number),
            QStringLiteral("INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_NAT, M_DAB, M_HAB, M_TIP, "
                           "M_REV, M_CAR, M_CHA) VALUES ('001', %1, '%2', 'P', '2024-03-20', "
                           "'07:00', 2, '%3', '%4', 0)")
                .arg(number)
                .arg(situation, QStringLiteral("%1").arg(number, 6, 10, QChar(u'0')), vehicle)};
}

// The records of the forms whose rows are their own; the catalogues and the monitoring units
// are made by their own rules (storedBy()).
const QMap<QString, Stored>& storedRecords() {
    static const QMap<QString, Stored> records = [] {
        QMap<QString, Stored> r;
        r["TT_dig_aba"] = {
            {QStringLiteral("INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO) VALUES ('001', '061', "
                            "'VOLVO', 'B10M')"),
             vehicleRow(QStringLiteral("V61")),
             QStringLiteral("INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_DTA, A_DBO, "
                            "A_ODI, A_HIN, A_HFI, A_HKM) VALUES ('001', '2024-03-05', 'V61     ', "
                            "1, '001', '002', 40, 800, 1000, 200)")},
            {"key:dat=05032024", "key:car=V61", "key:seq=1"},
            {"MANABAST", "MANCARRO"}};
        r["TT_dig_mbom"] = {
            pumpReading("061"), {"key:dat=22032024", "key:bom=61"}, {"MANMOVBO", "MANMOVTA"}};
        r["TT_dig_odom"] = {tankDay("061"), {"key:dat=22032024", "key:tan=61"}, {"MANMOVTA"}};
        r["TT_dig_esp"] = {{vehicleRow(QStringLiteral("V62")),
                            QStringLiteral("INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, "
                                           "A_HKM) VALUES ('001', '2024-03-14', 'V62     ', 9, "
                                           "1500)")},
                           {"key:dat=14032024", "key:car=V62"},
                           {"MANABAST", "MANCARRO"}};
        r["TT_dig_troca_hodometro"] = {
            {vehicleRow(QStringLiteral("9601")),
             QStringLiteral("INSERT INTO MAN_TROCA_HODOMETRO (TH_EMP, TH_DAT, TH_CAR, TH_HOD, "
                            "TH_IND) VALUES ('001', '2024-03-15', '9601    ', 300, 1)")},
            {"key:dat=15032024", "key:car=9601"},
            {"MAN_TROCA_HODOMETRO", "MANCARRO"}};
        r["TT_dig_retidos"] = {
            {vehicleRow(QStringLiteral("V63")),
             QStringLiteral("INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('63', 'SETOR 63')"),
             QStringLiteral("INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('63', 'GRUPO 63')"),
             QStringLiteral("INSERT INTO MANTECNI (T_EMP, T_DAT, T_CAR, T_SET, T_GRU, T_DES) "
                            "VALUES ('001', '2024-03-16', 'V63     ', '63', '63', 'RETIDO')")},
            {"key:dat=16032024", "key:car=V63", "key:setor=63", "key:grupo=63"},
            {"MANTECNI"}};
        r["TT_carros_impedidos"] = {
            {vehicleRow(QStringLiteral("V64")),
             QStringLiteral("INSERT INTO MANCARROS_IMPEDIDOS (CI_EMP, CI_DAT, CI_CAR, CI_CLA, "
                            "CI_MOT) VALUES ('001', '2024-03-17', 'V64     ', 1, 'MOTIVO')")},
            {"key:car=V64", "key:dat=17032024"},
            {"MANCARROS_IMPEDIDOS"}};
        r["TT_cad_km"] = {{vehicleRow(QStringLiteral("V65")),
                           QStringLiteral("INSERT INTO MANSERVI (S_COD, S_DE1) VALUES ('065', "
                                          "'SERVICO 65')"),
                           QStringLiteral("INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM) "
                                          "VALUES ('001', 'V65     ', '065', 5000)")},
                          {"key:cod=065", "key:car=V65"},
                          {"MANKMSER"}};
        r["TT_dig_ocor"] = {{QStringLiteral("INSERT INTO MANOCORR (B_EMP, B_NUM, B_LOC) VALUES "
                                            "('001', '000065', 'LOCAL 65')")},
                            {"key:cod=65"},
                            {"MANOCORR"}};
        r["TT_dig_reti"] = {{QStringLiteral("INSERT INTO MANRETIF (R_EMP, R_DAT, R_DOC, R_MOT, "
                                            "R_TIP) VALUES ('001', '2024-03-18', 'NF65      ', "
                                            "'M65', 'R')")},
                            {"key:dat=18032024", "key:doc=NF65"},
                            {"MANRETIF"}};
        r["TT_dig_troc"] = {{QStringLiteral("INSERT INTO MANTROCA (T_EMP, T_DAT, T_DOC, T_RET, "
                                            "T_CAR, T_COL) VALUES ('001', '2024-03-19', '0065', "
                                            "'M64', 'V64', 'M65')")},
                            {"key:dat=19032024", "key:doc=65"},
                            {"MANTROCA"}};
        r["TT_dig_serv"] = {orderRows(9651, QStringLiteral("A"), QStringLiteral("W51")),
                            {"key:ose=9651"},
                            {"MANMOVIM", "MANDEFEI"}};
        r["TT_dig_serv2a"] = {orderRows(9652, QStringLiteral("P"), QStringLiteral("W52")),
                              {"key:ose=9652"},
                              {"MANMOVIM", "MANDEFEI", "MANSEXEC"}};
        r["TT_dig_serv3"] = {orderRows(9653, QStringLiteral("F"), QStringLiteral("W53")),
                             {"key:ose=9653"},
                             {"MANMOVIM"}};
        r["TT_cad_bateria"] = {{QStringLiteral("INSERT INTO MANBATER (B_EM, B_NO, B_MA) VALUES "
                                               "('001', '00000000000000000065', 'MARCA 65')")},
                               {"key:seq=65"},
                               {"MANBATER"}};
        r["TT_cad_componente"] = {{QStringLiteral("INSERT INTO MANMOTOR (M_EMP, M_COD, M_NF) "
                                                  "VALUES ('001', 'CA65', 'NF65')")},
                                  {"key:codi=CA65"},
                                  {"MANMOTOR"}};
        r["TT_cad_veic"] = {
            {vehicleRow(QStringLiteral("V66"))}, {"key:Ecodi=V66"}, {"MANCARRO", "MANIMAGE_DOC"}};
        r["TT_cad_equipamentos"] = {
            {QStringLiteral("INSERT INTO MANEQUIPA_MASTER (EM_EMP, EM_COD, EM_DES, EM_MAR, "
                            "EM_SER, EM_CON) VALUES ('001', 65, 'ELEVADOR', 'MARCA', 'S65', "
                            "'0')")},
            {"key:cod=65"},
            {"MANEQUIPA_MASTER"}};
        r["TT_i_excluir"] = {{vehicleRow(QStringLiteral("V67"), QStringLiteral("V"))},
                             {"key:car=V67"},
                             {"MANCARRO"}};
        r["TT_i_troca"] = {
            {vehicleRow(QStringLiteral("V68"))}, {"key:car=V68"}, {"MANCARRO"}, {"key:car2=V98"}};
        r["TT_i_venda"] = {{vehicleRow(QStringLiteral("V69"))}, {"key:car=V69"}, {"MANCARRO"}};
        r["TT_dvo_agendamento"] = {
            {vehicleRow(QStringLiteral("V70")),
             QStringLiteral("INSERT INTO MANSERVI (S_COD, S_DE1) VALUES ('070', 'REVISAO 70')"),
             QStringLiteral("INSERT INTO MANAGENDAMENTO (A_EMP, A_DAT, A_CAR, A_SER, A_SIT, "
                            "A_TET, A_ATU, A_MAR, A_TIP, A_OSE, A_NUM) VALUES ('001', "
                            "'2024-03-21', 'V70     ', '070', 'A', 10000, 10100, 100, '0', 'N', "
                            "0)")},
            {"key:dat1=21032024", "key:dat2=21032024", "activate:DBGrid1"},
            {"MANAGENDAMENTO"}};
        r["TT_dig_acompanhamento"] = {
            {QStringLiteral("INSERT INTO COM_DEFEITOS (CD_EMP, CD_NUM, CD_DAT, CD_HOR, CD_MOT, "
                            "CD_CAR, CD_VAGO, CD_OK, CD_STA, CD_DE1, CD_COMP1) VALUES ('001', 65, "
                            "'2024-05-10', '07:45:10', '000123', 'V65', 'N', 'N', '0', '101', "
                            "'A')")},
            {"key:dat1=10052024", "key:dat2=10052024", "activate:consulta2"},
            {"COM_DEFEITOS", "COM_DEFEITOS_DETALHE"}};
        r["TT_cad_bomb"] = {{QStringLiteral("INSERT INTO MANBOMBA (B_EMP, B_COD, B_DES) VALUES "
                                            "('001', '065', 'BOMBA 65')")},
                            {"key:cod=65"},
                            {"MANBOMBA"}};
        r["TT_cad_tanque"] = {{QStringLiteral("INSERT INTO MANTANQU (T_EMP, T_COD, T_DES) VALUES "
                                              "('001', '065', 'TANQUE 65')")},
                              {"key:cod=65"},
                              {"MANTANQU"}};
        r["TT_cad_serv"] = {{QStringLiteral("INSERT INTO MANSERVI (S_COD, S_DE1) VALUES ('066', "
                                            "'SERVICO 66')")},
                            {"key:cod=66"},
                            {"MANSERVI"}};
        r["TT_cad_oco_tacografo"] = {{QStringLiteral("INSERT INTO MANOCOTACOG (OT_COD, OT_DES, "
                                                     "OT_TIP) VALUES (66, 'TIPO 66', 0)")},
                                     {"key:cod=66"},
                                     {"MANOCOTACOG"}};
        // The garage's parameter row and price periods, shown as the forms open: no keys and no
        // company tell them apart.
        r["TT_cad_para"] = {{}, {}, {"MANPARAM"}};
        r["TT_cad_precos"] = {{QStringLiteral("INSERT INTO MANPRECOS (P_EMP, P_DAT1, P_ODI) VALUES "
                                              "('001', '2024-01-01', 5.99)")},
                              {},
                              {"MANPRECOS"},
                              {"click:Alterar"}};
        return r;
    }();
    return records;
}

// Every row of `tables`, as text: what an action changed.
QStringList contentsOf(db::Database& db, const QStringList& tables) {
    QStringList out;
    for (const QString& table : tables) {
        db::Query q(db);
        // The names are the test's own.
        q.exec(QStringLiteral("SELECT * FROM ") + table);
        const int n = q.raw().record().count();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < n; ++i)
                cells << q.value(i).toString();
            out << table + u':' + cells.join(u'|');
        }
    }
    out.sort();
    return out;
}

// The record of a catalogue or a monitoring unit, written by its own rules once the form is open.
std::optional<Stored> storedBy(QWidget* form, db::Database& db) {
    if (auto* c = qobject_cast<registry::CatalogueForm*>(form)) {
        const registry::Catalogue& catalogue = *c->setup().catalogue;
        const QString code = registry::catalogueCode(catalogue, QStringLiteral("7"));
        // The code alone: no check of the catalogue's values stands in the way.
        if (!registry::findInCatalogue(db, catalogue, code)) {
            QStringList columns{catalogue.codeColumn};
            QVariantList values{code};
            if (!catalogue.companyColumn.isEmpty()) {
                columns << catalogue.companyColumn;
                values << QStringLiteral("001");
            }
            db::Query q(db);
            q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                          .arg(catalogue.table, columns.join(u','),
                               columns.size() > 1 ? QStringLiteral(", ?") : QString()));
            for (const QVariant& v : values)
                q.bind(v);
            q.exec();
        }
        return Stored{{}, {QStringLiteral("key:Ecodi=7")}, {catalogue.table}};
    }
    for (const registry::MonitoringKind& kind : registry::monitoringKinds())
        if (kind.formName == form->objectName()) {
            registry::Unit u;
            u.code = registry::normaliseUnitCode(kind, QStringLiteral("7"));
            if (!registry::findUnit(db, kind, u.code))
                registry::includeUnit(db, kind, u);
            return Stored{{}, {QStringLiteral("key:cod=7")}, {kind.table}};
        }
    return std::nullopt;
}

// Answers every question as the clerk who goes on would: what an action would write, it writes.
class GoingOn : public ScriptedDialogs {
public:
    dialogs::Answer message(QWidget* parent, const dialogs::Message& m) override {
        ScriptedDialogs::message(parent, m);
        switch (m.buttons) {
        case dialogs::Buttons::Ok:
        case dialogs::Buttons::OkCancel:
            return dialogs::Answer::Ok;
        case dialogs::Buttons::YesNo:
        case dialogs::Buttons::YesNoCancel:
            break;
        }
        return dialogs::Answer::Yes;
    }
};

} // namespace

class TestFormBase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { garage_ = fixture::formsGarage(); }
    void cleanupTestCase() { garage_.reset(); }
    void cleanup() { Clock::setFixed({}); }

    // Where nothing typed would be lost, neither "&Sair" nor the program's end asks: after a
    // save, after "&Limpar", after refusals that emptied every field, over a day alone (a key,
    // which names no row without its pump or tank), after the adjustments were made.
    void noQuestionWhereNothingIsLost_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("written"); // "query=value": the steps acted
        const auto reading = [](const QString& pump) {
            return QStringList{"key:dat=22032024", "key:bom=" + pump};
        };
        QTest::newRow("pump readings, altered")
            << "TT_dig_mbom" << pumpReading("081")
            << (reading("81") + QStringList{"type:enc=1300", "ok", "click:alterar"})
            << "SELECT M_ENC FROM MANMOVBO WHERE M_BOM = '081'=1300";
        QTest::newRow("pump readings, cleared twice")
            << "TT_dig_mbom" << pumpReading("082")
            << (reading("82") + QStringList{"type:enc=1300", "click:limpar", "click:limpar"})
            << QString();
        QTest::newRow("pump readings, a day alone")
            << "TT_dig_mbom" << QStringList{} << QStringList{"key:dat=22032024"} << QString();
        QTest::newRow("pump readings, refused day and pump")
            << "TT_dig_mbom" << pumpReading("083")
            << (reading("83") + QStringList{"ok", "key:dat=01012099", "ok", "key:bom=999"})
            << QString();
        QTest::newRow("tank movements, altered")
            << "TT_dig_odom" << tankDay("084")
            << QStringList{"key:dat=22032024", "key:tan=84", "type:ent=150", "ok", "click:alterar"}
            << "SELECT M_ENT FROM MANMOVTA WHERE M_TAN = '084'=150";
        QTest::newRow("km adjustments, adjusted")
            << "TT_i_ajuste2" << QStringList{}
            << QStringList{"type:ser1=001", "click:gravar", "click:incluir"} << QString();
        QTest::newRow("revision booking, booked")
            << "TT_dvo_agendamento"
            << QStringList{"INSERT INTO MANSERVI (S_COD, S_DE1, S_TIP, S_CAR, S_TET, S_SET, "
                           "S_GRU, S_NIVEL) VALUES ('071', 'REVISAO', 'R', 'M', 10000, '01', "
                           "'02', '1')",
                           "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CMA, C_PISO, C_AMA, "
                           "C_PLA) VALUES ('001', 'V71', 'A', 'MBB', 0, 'CA1', 'PLA-V71')",
                           "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE) "
                           "VALUES ('001', 'V71     ', '071', 10500, 'N', 0)"}
            << QStringList{"key:dat1=16122026", "key:dat2=17122026", "key:car1=V71",
                           "key:car2=V71",      "click:processar",   "enter:vencidas",
                           "click:b_agendar"}
            << "SELECT COUNT(*) FROM MANAGENDAMENTO WHERE A_CAR = 'V71'=1";
    }
    void noQuestionWhereNothingIsLost() {
        QFETCH(QString, form);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, steps);
        QFETCH(QString, written);
        BaseWindow f(form, *garage_, rows);
        QVERIFY(f.main.opened && f.form && f.active);
        f.take(steps);
        if (!written.isEmpty())
            QCOMPARE(db::scalar(f.t.db(), written.section(u'=', 0, -2)).toString(),
                     written.section(u'=', -1));
        f.dialogs.clear();
        QCOMPARE(f.quit(), QStringList{});
        QCOMPARE(f.close(), QStringList{});
        QVERIFY(!f.form->isVisible());
    }

    // The vehicle record is freed when it closes: a change looked up and typed over ("Cor") is
    // asked about before Esc or "&Sair" would drop it, and "No" keeps it.
    void vehicleRecordAsksBeforeDroppingAChange() {
        BaseWindow f(QStringLiteral("TT_cad_veic"), *garage_,
                     {QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CON, C_COR) "
                                     "VALUES ('001', 'V93', 'PLA9300', 'A', 'BRANCA')")});
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        typeKey(*w, QStringLiteral("Ecodi=V93"));
        auto* cor = fixture::child<QLineEdit>(*w, QStringLiteral("cor"));
        QCOMPARE(cor->text(), QStringLiteral("BRANCA"));
        typeInto(cor, QStringLiteral("AZUL"));
        QCOMPARE(f.escape(), QStringList{formrules::DiscardTyped});
        QVERIFY(w->isVisible());
        QCOMPARE(cor->text(), QStringLiteral("AZUL"));
        QCOMPARE(f.sair(), QStringList{formrules::DiscardTyped});
        QVERIFY(w->isVisible());
        QCOMPARE(cor->text(), QStringLiteral("AZUL"));
    }

    // "&Limpar" empties what the fields show, a quantity typed and never left too: the fuelling
    // entry closed over a diesel typed and not left and opened again, "&Limpar" by its Alt letter
    // twice leaves the diesel at nothing, neither in bold nor read when the field is left later.
    void clearEmptiesWhatWasTypedAndNotLeft() {
        BaseWindow f(QStringLiteral("TT_dig_aba"), *garage_,
                     {QStringLiteral("INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO) VALUES "
                                     "('001', '092', 'VOLVO', 'B10M')"),
                      // Its stock item of diesel shows the diesel field.
                      QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_PLA, C_CMA, "
                                     "C_TAN, C_MTA, C_KM, P_MAT1) VALUES ('001', 'V92', 'A', "
                                     "'PLA9200', '092', 300, 30, 1000, 'D-0001')")});
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        typeKey(*w, QStringLiteral("dat=15122026"));
        typeKey(*w, QStringLiteral("car=V92"));
        auto* odi = fixture::child<EditControl>(*w, QStringLiteral("odi"));
        const QString empty = odi->text();
        typeInto(odi, QStringLiteral("66"));
        QVERIFY(odi->hasFocus() && odi->font().bold());
        QCOMPARE(f.escape(), QStringList{});
        QVERIFY(!w->isVisible());
        QVERIFY(f.reopened());
        for (int i = 0; i < 2; ++i) {
            QVERIFY(fixture::pressByAltLetter(*w, QStringLiteral("limpar"),
                                              QApplication::focusWidget()));
            settle();
        }
        QCOMPARE(odi->text(), empty);
        QVERIFY(!odi->font().bold());
        odi->setFocus();
        fixture::child<QWidget>(*w, QStringLiteral("dat"))->setFocus();
        QCOMPARE(odi->text(), empty);
    }

    // After "No" to the question of the program's end, the keyboard is back in the form and the
    // field it was in, not in the main window that asked.
    void noGivesTheKeyboardBackToTheField() {
        BaseWindow f(QStringLiteral("TT_dig_ocor"), *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        auto* loc = fixture::child<QLineEdit>(*w, QStringLiteral("loc"));
        typeInto(loc, QStringLiteral("GARAGEM"));
        f.owner->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), f.owner->windowHandle());
        QCOMPARE(f.quit(), QStringList{formrules::DiscardTyped});
        QTRY_COMPARE(QGuiApplication::focusWindow(), w->windowHandle());
        QCOMPARE(QApplication::focusWidget(), loc);
        QCOMPARE(loc->text(), QStringLiteral("GARAGEM"));
    }

    // The allocation panel of the DVR and GPS units: Esc over a vehicle typed asks before it goes,
    // and "No" keeps the panel and the vehicle.
    void allocationPanelAsksOverTypedValues_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("vehicle");
        QTest::newRow("DVR") << "TT_cad_dvr"
                             << "V91";
        QTest::newRow("GPS") << "TT_cad_gps"
                             << "V90";
    }
    void allocationPanelAsksOverTypedValues() {
        QFETCH(QString, form);
        QFETCH(QString, vehicle);
        BaseWindow f(form, *garage_,
                     {QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CON) VALUES "
                                     "('001', '%1', 'PLA0000', 'A')")
                          .arg(vehicle)});
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        QTest::mouseClick(fixture::child<QPushButton>(*w, QStringLiteral("procurar")),
                          Qt::LeftButton);
        settle();
        auto* panel = fixture::child<QWidget>(*w, QStringLiteral("alocacao"));
        QVERIFY(panel->isVisible());
        auto* car = fixture::child<QLineEdit>(*w, QStringLiteral("car2"));
        typeInto(car, vehicle);
        QCOMPARE(f.escape(), QStringList{formrules::DiscardTyped});
        QVERIFY(panel->isVisible());
        QCOMPARE(car->text(), vehicle);
        QCOMPARE(f.escape(dialogs::Answer::Yes), QStringList{formrules::DiscardTyped});
        QVERIFY(!panel->isVisible());
        QVERIFY(w->isVisible());
    }

    // A reading of company 001 on screen, company 002 chosen in another window (an open form is
    // not refreshed): "&Alterar" changes neither company's reading of that pump and day.
    void pumpReadingAfterACompanySwitch() {
        BaseWindow f(QStringLiteral("TT_dig_mbom"), *garage_,
                     pumpReading("086") +
                         QStringList{QStringLiteral(
                             "INSERT INTO MANMOVBO (M_EMP, M_BOM, M_DAT, M_INI, M_ENC, M_CAR, "
                             "M_OUT, M_TAN, M_ORI) VALUES ('002', '086', '2024-03-22', 7000, "
                             "7050, 0, 20, '', 'A')")});
        QVERIFY(f.main.opened && f.form && f.active);
        f.take({"key:dat=22032024", "key:bom=86", "type:enc=5200"});
        const fixture::SessionCompanies companies;
        QVERIFY(Session::instance().switchCompany(QStringLiteral("002")));
        f.dialogs.clear();
        f.take({"ok", "click:alterar"});
        QCOMPARE(readingsOf(f.t.db(), QStringLiteral("086")),
                 (QStringList{"001 1000 1200 0", "002 7000 7050 20"}));
        QCOMPARE(f.dialogs.texts().value(0).left(24), QStringLiteral("Atenção !  A empresa mud"));
    }

    // Every registered form that alters, deletes or stores a record it loaded (its base declares
    // those actions) has a record here: shown, neither the program's end nor the form's close
    // asks; company 002 chosen in another window (an open form is not refreshed), each action
    // writes nothing and says that the company changed, before any question; where the record
    // is the garage's, whichever company reads it, a key typed over and not left does the same;
    // back in company 001, an alteration written leaves nothing to ask about either.
    void actionsActOnTheRecordShown_data() { fixture::everyRegisteredForm(); }
    void actionsActOnTheRecordShown() {
        QFETCH(QString, form);
        BaseWindow f(form, *garage_, storedRecords().value(form).rows);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        formrules::TypedGuard* guard = formrules::findGuard(w);
        if (!guard || guard->actions().isEmpty())
            QSKIP("acts on no record loaded");
        Stored stored;
        if (storedRecords().contains(form))
            stored = storedRecords().value(form);
        else if (const std::optional<Stored> made = storedBy(w, f.t.db()))
            stored = *made;
        else
            QFAIL("alters or deletes a record it loaded, but this test has no record of it");
        Session::instance().setSelector([](const QString& code) {
            generic::cod_empresa = code;
            return true;
        });
        const auto back = qScopeGuard([] {
            Session::instance().setSelector({});
            generic::cod_empresa = QStringLiteral("001");
        });
        f.take(stored.steps);
        QCOMPARE(f.quit(), QStringList{});
        // Looked up and closed, nothing is lost either; opened again as the menu opens it, the
        // record is looked up again where the close let it go.
        QCOMPARE(f.close(), QStringList{});
        QVERIFY(!w->isVisible());
        QVERIFY(f.reopened());
        if (!guard->loaded())
            f.take(stored.steps);
        f.take(stored.typed);
        const QStringList before = contentsOf(f.t.db(), stored.tables);
        // The record shown is one its actions are offered for.
        const auto offered = [&] {
            for (const formrules::TypedGuard::Action& a : guard->actions())
                if (a.button->isEnabled() && (!a.applies || a.applies()))
                    return true;
            return false;
        };
        QVERIFY(offered());
        // `b` pressed, every question answered to go on: what was said. The test's own answers
        // (No) come back after it.
        const auto pressGoingOn = [&](QAbstractButton* b) {
            QStringList said;
            {
                GoingOn going;
                b->click();
                settle();
                said = going.texts();
            }
            dialogs::setProvider(&f.dialogs);
            return said;
        };
        QStringList faults;
        // Each action pressed: nothing may change, and the form says why.
        const auto pressEach = [&](const QString& why, const QString& said) {
            for (const formrules::TypedGuard::Action& a : guard->actions()) {
                QAbstractButton* b = a.button;
                const bool acts = b->isEnabled() && (!a.applies || a.applies());
                const QStringList texts = pressGoingOn(b);
                if (contentsOf(f.t.db(), stored.tables) != before)
                    faults << QStringLiteral("%1, %2: written").arg(why, fixture::nameOf(b));
                if (acts && !texts.value(0).startsWith(said))
                    faults << QStringLiteral("%1, %2: said %3")
                                  .arg(why, fixture::nameOf(b), texts.join(u'|'));
            }
        };
        if (guard->recordsOfACompany()) {
            QVERIFY(Session::instance().switchCompany(QStringLiteral("002")));
            pressEach(QStringLiteral("company switched"), QStringLiteral("Atenção !  A empresa"));
            QVERIFY(Session::instance().switchCompany(QStringLiteral("001")));
        } else if (auto* key = qobject_cast<QLineEdit*>(guard->keyFields().value(0))) {
            // Typed as the clerk types, the button pressed while the key keeps the keyboard.
            typeInto(key, QStringLiteral("9"));
            pressEach(QStringLiteral("another key"), QStringLiteral("Atenção !  A tela"));
            f.take(stored.steps);
        } else {
            QSKIP("the garage's one record, shown as the form opens: nothing tells another apart");
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));

        // The record altered as shown: nothing is left to ask about.
        for (const formrules::TypedGuard::Action& a : guard->actions())
            if (a.action == KeyAction::Alteration && a.button->isEnabled() &&
                (!a.applies || a.applies())) {
                pressGoingOn(a.button);
                break;
            }
        QCOMPARE(f.quit(), QStringList{});
        QCOMPARE(f.close(), QStringList{});
    }

private:
    std::unique_ptr<TestDb> garage_;
};

DARVO_TEST(TestFormBase)

} // namespace test_form_base

#include "test_form_base.moc"
