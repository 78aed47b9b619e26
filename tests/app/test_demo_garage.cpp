// The demo garage of the first run, used as a person would: logged in as its administrator, every
// built registry form alters one of its records, includes a new one and deletes it again, every
// demo vehicle saves as it is, the follow-up forms find rows to work on, and the cost reports
// find costs whose sums agree with the rows they came from.

#include "app/form_registry.h"
#include "app/main_menu.h"
#include "app/menu_princ.h"
#include "controls/dataedit.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/database.h"
#include "db/query.h"
#include "form_steps.h"
#include "garage/demo.h"
#include "lookups/caller_table.h"
#include "page_checks.h"
#include "printing/report_layout.h"
#include "printing/report_render.h"
#include "reports/base/report_form.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"
#include "ui/company_combo.h"
#include "ui/outcome.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

// Says yes to every question and keeps what was said, as a user trying the demo would.
class AgreeingDialogs : public ScriptedDialogs {
public:
    // Queues the answer just before the base class handles the message, so each question meets one
    // fresh answer: Ok for an OK/Cancel question, Yes for the other kinds. A message with a lone
    // OK button gets nothing queued.
    dialogs::Answer message(QWidget* parent, const dialogs::Message& m) override {
        if (m.buttons == dialogs::Buttons::OkCancel)
            answer(dialogs::Answer::Ok);
        else if (m.buttons != dialogs::Buttons::Ok)
            answer(dialogs::Answer::Yes);
        return ScriptedDialogs::message(parent, m);
    }
    // What was said that was not a question.
    QStringList notices() const {
        // Tells notices from questions by their buttons alone. A form that refuses a step says so
        // with a lone OK, so tests that expect a smooth run compare this list with an empty one;
        // questions that were agreed to do not disturb them.
        QStringList out;
        for (const dialogs::Message& m : shown)
            if (m.buttons == dialogs::Buttons::Ok)
                out << m.text;
        return out;
    }
};

// The monitoring equipment registers: form, table, column prefix and code width.
struct MonitoringRegister {
    // The prefix is put before a column's short name to build the SQL: "G_" gives G_COD and G_MAR.
    // Two registers share "C_", which does no harm because each query names its own table.
    const char *form, *table, *prefix;
    int width;
    // Fills with zeros on the left up to the width of the stored key: code(2) gives "000002" at
    // width 6. A number longer than the width is kept whole, as rightJustified does not cut by
    // default.
    QString code(int n) const { return QString::number(n).rightJustified(width, u'0'); }
};
// Both the alteration and the inclusion tests loop over this table, so a register added here gets
// a row in each. Its form must have the edits cod, mar and ser and the buttons incluir and
// excluir, which those rows name.
const MonitoringRegister MonitoringRegisters[] = {{"TT_cad_gps", "MANCADGPS", "G_", 6},
                                                  {"TT_cad_dvr", "MANCADDVR", "D_", 6},
                                                  {"TT_cad_cam", "MANCADCAM", "C_", 6},
                                                  {"TT_cad_extintor", "MANCADEXT", "E_", 6},
                                                  {"TT_cad_brelum", "MANCADBRELUM", "C_", 15}};

// For queries that yield one number. A null result, such as a sum over no rows, reads as 0.
qint64 count(const QString& sql) {
    return db::scalar(db::Database::main(), sql).toLongLong();
}

// Indexed from zero, so callers subtract one from QDate::month(). The spelling has to match the
// entries of the month combo, since the names are used in a "choose:" step.
const QString MonthNames[] = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                              "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                              "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};

// Every text of the items of that name on every page of the form's last output.
QStringList reportTexts(QWidget* form, const QString& name) {
    // Reads the form's latest output, so a second output of the same form replaces what an earlier
    // call saw. A form that is no report stops the program, while a name that no item bears gives
    // an empty list.
    auto* report = qobject_cast<reports::ReportForm*>(form);
    if (!report)
        qFatal("%s is not a report form", qPrintable(form->objectName()));
    QStringList out;
    for (const printing::report::Page& page : report->lastPageModel().pages)
        out << page.texts(name);
    return out;
}

// A report's amount ("1,190.50") as a number; an empty cell is zero.
Fixed amount(const QString& text) {
    Fixed v;
    // Works on a copy because remove() changes the string in place; "1,190.50" is parsed as
    // "1190.50". Text that is no number stops the program, so a misprinted cell cannot slip into a
    // sum as zero.
    if (!text.trimmed().isEmpty() && !Fixed::parse(QString(text).remove(u','), &v))
        qFatal("not an amount: %s", qPrintable(text));
    return v;
}

// Adds in Fixed rather than in floating point, so the difference measured against a total comes
// only from the rounding of the printed lines. An empty list gives zero.
Fixed sumOf(const QStringList& texts) {
    Fixed sum;
    for (const QString& t : texts)
        sum += amount(t);
    return sum;
}

// The sum as the reports print it, with two decimals.
QString cents(const QVariant& sum) {
    // Rounds once, after the database has summed. A printed column is rounded line by line and can
    // therefore differ by fractions of a cent, which addsUp in the cost test allows for.
    return Fixed::fromVariant(sum).rounded(2).toString(2);
}

QString findChildText(QWidget* form, const char* name) {
    // A missing widget, or one without a text property, gives an empty string; a caller that turns
    // this into a number gets 0 and fails its comparison.
    auto* w = form->findChild<QWidget*>(QLatin1String(name));
    return w ? w->property("text").toString() : QString();
}

// Texts the export puts out of the page's order: a text wholly left of another on the page
// (a heading and the cells of the column before it, two cells of one line) must end before the
// other begins in the export, whatever their lines.
QStringList textsOutOfOrder(const printing::report::Page& page) {
    // Compares each piece with each other one, on different lines too, because a heading and the
    // cells below it share a column but never a line.
    const QList<printing::report::TextPiece> pieces = printing::report::textPieces(page);
    // At least one blank must separate the two in the export: a text of 5 characters at column 0
    // ends at 5, so a neighbour starting at column 5 is a fault and one at column 6 is not. At
    // most ten faults are kept per page.
    QStringList faults;
    for (const printing::report::TextPiece& a : pieces)
        for (const printing::report::TextPiece& b : pieces)
            if (a.rect.right() <= b.rect.left() + 0.01 && a.column + a.text.size() >= b.column &&
                faults.size() < 10)
                faults << QStringLiteral("\"%1\" (line %2, columns %3-%4) reaches \"%5\" (line %6, "
                                         "column %7)")
                              .arg(a.text)
                              .arg(a.line)
                              .arg(a.column)
                              .arg(a.column + a.text.size())
                              .arg(b.text)
                              .arg(b.line)
                              .arg(b.column);
    return faults;
}

// Items of one band that cover each other, texts wider than their items, a line whose cells are
// boxed for some columns and not others, and a text export that puts a heading off its column,
// on a laid-out page. `faults` holds one message per report and item. The daily report boxes every
// other column of its lines, as it always has.
void checkLayout(const QString& where, const printing::report::Page& page,
                 QMap<QString, QString>& faults) {
    // The test is on the start of the text because `where` may carry the chosen combo entry after
    // the form's name. Keys are made of place and fault, so the same fault on several pages is
    // kept once.
    if (!where.startsWith(QStringLiteral("Tdvo_diario")))
        for (const QString& fault : fixture::unevenFrames(page))
            faults.insert(where + fault, where + QStringLiteral(": ") + fault);
    for (const QString& fault : textsOutOfOrder(page))
        faults.insert(where + fault, where + QStringLiteral(" exported as text: ") + fault);
    using printing::report::ItemKind;
    // Groups the texts by band name for the overlap check below. The pointers lead into
    // page.items, which stays unchanged for the length of the call.
    QHash<QString, QList<const printing::report::PageItem*>> bands;
    for (const printing::report::PageItem& item : page.items) {
        // Frames, lines and pictures are meant to share space with texts, and a blank text covers
        // nothing that can be read.
        if (item.kind() == ItemKind::Rectangle || item.kind() == ItemKind::Line ||
            item.kind() == ItemKind::Picture || item.text.trimmed().isEmpty())
            continue;
        // The item joins its band before the word wrap test, so a wrapped text is still checked
        // for overlap and is excused only from the width check.
        bands[item.band()] << &item;
        if (item.wordWrap())
            continue;
        // Measured in millimetres, like the item's rectangle. A tenth of a millimetre is allowed
        // over the width, so rounding in the font metrics does not count as a fault.
        const double width = printing::report::textWidth(item.font(), item.text);
        // The first message for an item is the one kept; insert() alone would replace it with that
        // of a later line or page.
        if (width > item.rect.width() + 0.1 && !faults.contains(where + item.name()))
            faults.insert(where + item.name(), QStringLiteral("%1: %2 \"%3\" takes %4 of its %5 mm")
                                                   .arg(where, item.name(), item.text)
                                                   .arg(width, 0, 'f', 1)
                                                   .arg(item.rect.width(), 0, 'f', 1));
    }
    // Starting j after i takes each pair once and never sets an item against itself.
    for (const auto& items : std::as_const(bands))
        for (qsizetype i = 0; i < items.size(); ++i)
            for (qsizetype j = i + 1; j < items.size(); ++j) {
                // The shared area must exceed 0.1 mm both ways. Items from 10 to 30 and from 29.95
                // to 50 share 0.05 mm across and pass; neighbours that merely touch pass as well.
                const QRectF both = items.at(i)->rect.intersected(items.at(j)->rect);
                if (both.width() > 0.1 && both.height() > 0.1)
                    faults.insert(where + items.at(i)->name() + u'/' + items.at(j)->name(),
                                  QStringLiteral("%1: %2 and %3 of band %4 overlap")
                                      .arg(where, items.at(i)->name(), items.at(j)->name(),
                                           items.at(i)->band()));
            }
}

} // namespace

// Runs all its tests on one demo database, built once, with a new main window and login for each
// test or data row. What a test writes stays for those after it, so the order of the slots
// matters: the include test expects its service request to get number 9, and so has to run before
// the follow-up test turns bookings into work orders.
class TestDemoGarage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void alterOneRecordPerForm_data();
    void alterOneRecordPerForm();
    void includeAndDeletePerForm_data();
    void includeAndDeletePerForm();
    void everyDemoVehicleSavesAsItIs();
    void followUpFormsHaveRowsToWorkOn();
    void maintenanceReportsShowRows_data();
    void maintenanceReportsShowRows();
    void shiftReportsHaveRows();
    void costReportsHaveRows();
    void registryListingsHaveRows();
    void everyGraphicLayoutReadsCleanly();
    void silentWritesSayWhatWasDone_data();
    void silentWritesSayWhatWasDone();
    void outcomesAreSaidInTheWindowInUse_data();
    void outcomesAreSaidInTheWindowInUse();

private:
    // Opens the form as the menu does and runs the steps; fails on a step that cannot be done.
    QWidget* run(const QString& formName, const QStringList& steps);

    // Lives for the whole run, while window_ and dialogs_ below are made in init() and dropped in
    // cleanup().
    std::unique_ptr<TestDb> t_;
    std::unique_ptr<app::TMenuPrinc> window_;
    std::unique_ptr<AgreeingDialogs> dialogs_;
    garage::Login login_;
};

void TestDemoGarage::initTestCase() {
    // Qt Test calls this once, before the first test. The demo data is laid out around the current
    // day, which is why the tests work out their periods from QDate::currentDate() instead of
    // using fixed dates.
    t_ = std::make_unique<TestDb>();
    login_ = garage::createDemoData(t_->db(), garage::demoSize(QDate::currentDate()));
    // The forms of the menu work on the program's connection, as they do in the program.
    db::Database& main = db::Database::main();
    // The main connection is pointed at the same test database that was just filled through
    // t_->db(), so the forms see the demo records.
    main.configure(t_->settings());
    QString error;
    QVERIFY2(main.open(&error), qPrintable(error));
    // run() looks the forms up by name, so they have to be registered before the first test; an
    // unknown name stops the program there.
    app::registerForms();
}

void TestDemoGarage::cleanupTestCase() {
    // Closed first, while the test database it is connected to still exists.
    db::Database::main().close();
    t_.reset();
}

void TestDemoGarage::init() {
    // Made before the window, so a message raised while the window is built or during the login
    // already meets the scripted answers.
    dialogs_ = std::make_unique<AgreeingDialogs>();
    window_ = std::make_unique<app::TMenuPrinc>(db::Database::main());
    window_->show();
    window_->activateWindow();
    // Keyboard focus is only given inside an active window, and the fields below are filled by key
    // strokes and left by Tab.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    auto type = [&](const char* field, const QString& text) {
        auto* e = window_->findChild<QLineEdit*>(QLatin1String(field));
        QVERIFY(e);
        e->setFocus(Qt::OtherFocusReason);
        e->clear();
        QTest::keyClicks(e, text);
        // Leaving the field by Tab lets it treat the text as finished input, as it would for a
        // user at the keyboard.
        QTest::keyClick(e, Qt::Key_Tab);
    };
    type("cod_emp", login_.company);
    type("cod_usu", login_.user);
    type("senha2", login_.password);
    window_->findChild<QPushButton*>(QStringLiteral("Seguir"))->click();
    // The login is judged by the global it sets. If it was refused, the failure prints what the
    // dialogs said, which is where the reason is found.
    QVERIFY2(generic::cod_usuario.trimmed() == login_.user,
             qPrintable(dialogs_->texts().join(u" | ")));
    QCOMPARE(generic::cod_empresa.trimmed(), login_.company);
    // Drops what was said while logging in, so each test starts with an empty list of messages.
    dialogs_->clear();
}

void TestDemoGarage::cleanup() {
    // The window goes before the dialogs, so anything it says while closing still has them in
    // place.
    window_.reset();
    dialogs_.reset();
    // The caller table and the session are singletons that outlive the window. Without clearing
    // them, the next test would log in on top of what this one left.
    lookups::CallerTable::instance().clear();
    Session::instance().logOff();
}

// Asks the registry for the form by name and carries out the steps in order. A second run of the
// same name within a test goes on with the same form and the fields as they were left, which the
// cost test uses to ask for another layout without typing the dates again. Failures end the
// program, so the returned form is never null.
QWidget* TestDemoGarage::run(const QString& formName, const QStringList& steps) {
    QWidget* form = app::FormRegistry::instance().longLived(formName, window_.get());
    if (!form)
        qFatal("form %s is not registered", qPrintable(formName));
    form->show();
    for (const QString& step : steps) {
        // An empty answer means the step was done; otherwise it holds the reason, reported
        // together with the notices the form gave so far.
        const QString failed = performStep(*form, step);
        if (!failed.isEmpty())
            qFatal("%s, %s: %s (said: %s)", qPrintable(formName), qPrintable(step),
                   qPrintable(failed), qPrintable(dialogs_->notices().join(u" | ")));
    }
    return form;
}

void TestDemoGarage::alterOneRecordPerForm_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("stored"); // the altered value, read back
    QTest::addColumn<QString>("expected");
    // Builds the row for the registers that have just a code in Ecodi and a text in Edesc. The
    // first call types 001, sets MERCEDES BENZ, clicks alterar and reads back SELECT C_MA FROM
    // MANCHASS WHERE C_CO = '001'. The typed code is also the key in the query, so it must be
    // given at its full stored width.
    auto description = [](const char* form, const char* code, const char* table, const char* column,
                          const char* key, const char* text) {
        // The texts go through fromUtf8 because some have accents, as in SUSPENSÃO A AR; the codes
        // and table names are plain ASCII.
        QTest::newRow(form) << QString::fromLatin1(form)
                            << QStringList{QStringLiteral("type:Ecodi=") + QLatin1String(code),
                                           QStringLiteral("set:Edesc=") + QString::fromUtf8(text),
                                           QStringLiteral("click:alterar")}
                            << QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'")
                                   .arg(QLatin1String(column), QLatin1String(table),
                                        QLatin1String(key), QLatin1String(code))
                            << QString::fromUtf8(text);
    };
    description("TT_cad_cha", "001", "MANCHASS", "C_MA", "C_CO", "MERCEDES BENZ");
    description("TT_cad_carr", "002", "MANCARCE", "A_MA", "A_CO", "MARCOPOLO S/A");
    description("TT_cad_frei", "001", "MANFREIO", "F_DE", "F_CO", "FREIO A AR COM ABS");
    description("TT_cad_tran", "003", "MANTRANS", "T_DE", "T_CO", "ALLISON T280R");
    description("TT_tip_componente", "05", "MANMOTTI", "T_DE", "T_CO", "ALTERNADOR 28V");
    description("TT_mar_componente", "009", "MANMOTMA", "M_DE", "M_CO", "BOSCH LTDA");
    description("TT_cad_setor", "03", "MANSETOR", "S_DE", "S_CO", "FUNILARIA E PINTURA");
    description("TT_cad_grupo", "04", "MANGRUPO", "G_DE", "G_CO", "SUSPENSÃO A AR");
    description("TT_cad_pane", "006", "MANPANE", "P_DE", "P_CO", "PORTA NÃO ABRE");
    // The code is typed as 12 and looked up as 012: the form is expected to fill it with zeros on
    // the left.
    QTest::newRow("TT_cad_serv") << "TT_cad_serv"
                                 << QStringList{"type:cod=12", "set:des2=ALINHA/BAL",
                                                "click:alterar"}
                                 << "SELECT S_DE2 FROM MANSERVI WHERE S_COD = '012'"
                                 << "ALINHA/BAL";
    // Checking the box must be stored as S, and both parts of the key count: the vehicle 1004 and
    // the service typed as 1 and stored as 001.
    QTest::newRow("TT_cad_km") << "TT_cad_km"
                               << QStringList{"type:cod=1", "type:car=1004", "check:pen=1",
                                              "click:alterar"}
                               << "SELECT K_PEN FROM MANKMSER WHERE K_CAR = '1004' AND "
                                  "K_SER = '001'"
                               << "S";
    QTest::newRow("TT_cad_para") << "TT_cad_para" << QStringList{"check:hor=0", "click:alterar"}
                                 << "SELECT P_HOR FROM MANPARAM WHERE P_EMP = '001'"
                                 << "N";
    QTest::newRow("TT_cad_veic") << "TT_cad_veic"
                                 << QStringList{"type:Ecodi=1007", "set:cor=PRATA E AZUL",
                                                "click:alterar"}
                                 << "SELECT C_COR FROM MANCARRO WHERE C_COD = '1007'"
                                 << "PRATA E AZUL";
    // The sequence typed as 3 is stored filled with zeros to the width of the key, so the query
    // has to spell it out in full.
    QTest::newRow("TT_cad_bateria")
        << "TT_cad_bateria" << QStringList{"type:seq=3", "set:marca=MOURA 2", "click:alterar"}
        << "SELECT B_MA FROM MANBATER WHERE B_NO = '00000000000000000003'"
        << "MOURA 2";
    QTest::newRow("TT_cad_componente")
        << "TT_cad_componente" << QStringList{"type:codi=M00001", "set:nf=77001", "click:alterar"}
        << "SELECT M_NF FROM MANMOTOR WHERE M_COD = 'M00001'"
        << "77001";
    // A closed work order reopened, another cancelled.
    QTest::newRow("TT_dig_serv3 reabertura")
        << "TT_dig_serv3" << QStringList{"type:ose=4", "click:reabertura"}
        << "SELECT M_SIT FROM MANMOVIM WHERE M_OSE = 4"
        << "P";
    // Uses another order than the row above, so reopening one and cancelling the other do not
    // meet. The same form has two rows here, which is why their names carry the operation.
    QTest::newRow("TT_dig_serv3 cancelamento")
        << "TT_dig_serv3" << QStringList{"type:ose=5", "click:cancelamento"}
        << "SELECT M_SIT FROM MANMOVIM WHERE M_OSE = 5"
        << "C";
    QTest::newRow("TT_cad_tanque")
        << "TT_cad_tanque"
        << QStringList{"type:cod=001", "set:des=TANQUE DIESEL 2", "click:alterar"}
        << "SELECT T_DES FROM MANTANQU WHERE T_COD = '001'"
        << "TANQUE DIESEL 2";
    QTest::newRow("TT_cad_bomb") << "TT_cad_bomb"
                                 << QStringList{"type:cod=001", "set:loc=GARAGEM", "click:alterar"}
                                 << "SELECT B_LOC FROM MANBOMBA WHERE B_COD = '001'"
                                 << "GARAGEM";
    // The current price period.
    QTest::newRow("TT_cad_precos")
        << "TT_cad_precos" << QStringList{"click:Alterar", "type:com1=6.09", "click:Gravar"}
        << "SELECT P_ODI FROM MANPRECOS WHERE P_DAT2 IS NULL"
        << "6.09";
    // Yesterday's readings of pump 001 and movements of tank 001, which the demo has.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // The same day is needed in two forms: day/month/year for the date edit and ISO for the text
    // of the query.
    const QString typedDay = QStringLiteral("type:dat=") + yesterday.toString("dd/MM/yyyy");
    const QString isoDay = yesterday.toString(Qt::ISODate);
    // Instead of reading a value back, this row counts records that match the key and the new
    // reading together. The expected 1 means the change reached that one record.
    QTest::newRow("TT_dig_mbom")
        << "TT_dig_mbom"
        << QStringList{typedDay, "type:bom=1", "type:cdi=7", "type:tan=1", "click:alterar"}
        << QStringLiteral("SELECT COUNT(*) FROM MANMOVBO WHERE M_EMP = '001' AND M_BOM = '001' "
                          "AND M_DAT = '%1' AND M_OUT = 7 AND M_TAN = '001'")
               .arg(isoDay)
        << "1";
    QTest::newRow("TT_dig_odom")
        << "TT_dig_odom" << QStringList{typedDay, "type:tan=1", "type:per=12", "click:alterar"}
        << QStringLiteral("SELECT COUNT(*) FROM MANMOVTA WHERE M_TAN = '001' AND M_DAT = '%1' "
                          "AND M_PER = 12")
               .arg(isoDay)
        << "1";
    // The monitoring equipment registers alter with the inclusion's button.
    for (const MonitoringRegister& r : MonitoringRegisters)
        QTest::newRow(r.form) << QString::fromLatin1(r.form)
                              << QStringList{QStringLiteral("type:cod=") + r.code(2),
                                             QStringLiteral("set:mar=MARCA NOVA"),
                                             QStringLiteral("click:incluir")}
                              << QStringLiteral("SELECT %1MAR FROM %2 WHERE %1COD = '%3'")
                                     .arg(QLatin1String(r.prefix), QLatin1String(r.table),
                                          r.code(2))
                              << QStringLiteral("MARCA NOVA");
}

void TestDemoGarage::alterOneRecordPerForm() {
    QFETCH(QString, form);
    QFETCH(QStringList, steps);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    run(form, steps);
    // Checked before the stored value, so a refusal by the form shows up with its own words and
    // not merely as a value that did not change.
    QCOMPARE(dialogs_->notices(), QStringList());
    QCOMPARE(db::toText(db::scalar(db::Database::main(), stored)), expected);
}

void TestDemoGarage::includeAndDeletePerForm_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("include");
    QTest::addColumn<QStringList>("erase");
    QTest::addColumn<QString>("counted"); // rows of the new record
    // The extra fields are set between the description and the click on incluir, for registers
    // that want more than a code and a text. The erase steps type the same code again, since they
    // run separately from the inclusion.
    auto description = [](const char* form, const char* code, const char* table, const char* key,
                          const QStringList& fields = {}) {
        const QString typed = QStringLiteral("type:Ecodi=") + QLatin1String(code);
        QTest::newRow(form) << QString::fromLatin1(form)
                            << (QStringList{typed, QStringLiteral("set:Edesc=NOVO")} + fields +
                                QStringList{QStringLiteral("click:incluir")})
                            << QStringList{typed, QStringLiteral("click:excluir")}
                            << QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'")
                                   .arg(QLatin1String(table), QLatin1String(key),
                                        QLatin1String(code));
    };
    description("TT_cad_cha", "077", "MANCHASS", "C_CO", {"set:modelo=OF-1721", "type:np=6"});
    description("TT_cad_carr", "077", "MANCARCE", "A_CO",
                {"set:modelo=VIALE", "type:lot=44", "type:are=27.5"});
    description("TT_cad_frei", "077", "MANFREIO", "F_CO");
    description("TT_cad_tran", "077", "MANTRANS", "T_CO");
    description("TT_tip_componente", "77", "MANMOTTI", "T_CO");
    description("TT_mar_componente", "077", "MANMOTMA", "M_CO");
    description("TT_cad_setor", "77", "MANSETOR", "S_CO");
    description("TT_cad_grupo", "77", "MANGRUPO", "G_CO");
    description("TT_cad_pane", "077", "MANPANE", "P_CO");
    // A service is included with a sector and a group that the demo already has. Its code is typed
    // as 77 and counted as 077.
    QTest::newRow("TT_cad_serv") << "TT_cad_serv"
                                 << QStringList{"type:cod=77", "type:setor=01", "type:grupo=01",
                                                "set:des1=TROCA DO FILTRO SECADOR", "click:incluir"}
                                 << QStringList{"type:cod=77", "click:excluir"}
                                 << "SELECT COUNT(*) FROM MANSERVI WHERE S_COD = '077'";
    QTest::newRow("TT_cad_veic") << "TT_cad_veic"
                                 << QStringList{"type:Ecodi=7777", "set:placa=DEM7A77",
                                                "type:cha_mar=1",  "type:cha_for=1",
                                                "type:car_mar=2",  "type:car_for=2",
                                                "type:mec_fre=1",  "type:mec_tra=1",
                                                "type:mot_mar=1",  "type:mot_tip=1",
                                                "click:incluir"}
                                 << QStringList{"type:Ecodi=7777", "click:excluir"}
                                 << "SELECT COUNT(*) FROM MANCARRO WHERE C_COD = '7777'";
    QTest::newRow("TT_cad_bateria")
        << "TT_cad_bateria"
        << QStringList{"type:seq=777", "set:marca=HELIAR", "type:forn=4", "click:incluir"}
        << QStringList{"type:seq=777", "click:excluir"}
        << "SELECT COUNT(*) FROM MANBATER WHERE B_NO = '00000000000000000777'";
    QTest::newRow("TT_cad_componente")
        << "TT_cad_componente"
        << QStringList{"type:codi=X77", "type:marc=7", "choose:tipo=02", "type:forn=3",
                       "click:incluir"}
        << QStringList{"type:codi=X77", "click:excluir"}
        << "SELECT COUNT(*) FROM MANMOTOR WHERE M_COD = 'X77'";
    // This form works without buttons: picking service 001 in DBGrid1 links it to service 5, and
    // picking it in DBGrid2 removes the link again.
    QTest::newRow("Tass_servicos")
        << "Tass_servicos" << QStringList{"type:cod=5", "pick:DBGrid1=001"}
        << QStringList{"type:cod=5", "pick:DBGrid2=001"}
        << "SELECT COUNT(*) FROM MANASSOCIA WHERE A_COD = '005' AND A_ASS = '001'";
    // A service request with one defect, under the next number (after the demo's orders and
    // requests).
    QTest::newRow("TT_dig_serv") << "TT_dig_serv"
                                 << QStringList{"type:ose=0",    "type:rev=1",    "choose:tip=4",
                                                "type:car=1025", "type:setor=1",  "type:grupo=1",
                                                "choose:tip2=4", "click:incluir", "click:fechar"}
                                 << QStringList{"type:ose=9", "click:excluir"}
                                 << "SELECT COUNT(*) FROM MANMOVIM M JOIN MANDEFEI D ON D.D_OSE = "
                                    "M.M_OSE WHERE M.M_OSE = 9 AND M.M_CAR = '1025'";
    QTest::newRow("TT_cad_tanque") << "TT_cad_tanque"
                                   << QStringList{"type:cod=077", "set:des=TANQUE ARLA",
                                                  "click:tipo3", "choose:alm=001", "click:incluir"}
                                   << QStringList{"type:cod=077", "click:excluir"}
                                   << "SELECT COUNT(*) FROM MANTANQU WHERE T_COD = '077'";
    QTest::newRow("TT_cad_bomb") << "TT_cad_bomb"
                                 << QStringList{"type:cod=077", "set:des=BOMBA NOVA", "set:num=77",
                                                "set:loc=PATIO", "click:incluir"}
                                 << QStringList{"type:cod=077", "click:excluir"}
                                 << "SELECT COUNT(*) FROM MANBOMBA WHERE B_COD = '077'";
    {
        // A fuelling of the first active vehicle on the demo's last day, then its deletion.
        const QDate day = garage::demoSize(QDate::currentDate()).lastDay;
        // Trimmed for typing into the edit; the queries below pad it back to 8 characters, the
        // width they compare A_CAR at.
        const QString vehicle =
            db::toText(db::scalar(db::Database::main(),
                                  QStringLiteral("SELECT MIN(C_COD) FROM MANCARRO WHERE C_EMP = "
                                                 "'001' AND C_CON = 'A'")))
                .trimmed();
        // The number the new fuelling is expected to get: one above the highest of that vehicle
        // and day, or 1 when it has none. It is worked out before the rows run, so no earlier row
        // may add a fuelling for the same vehicle and day.
        const QString seq = db::toText(db::scalar(
            db::Database::main(),
            QStringLiteral("SELECT COALESCE(MAX(A_SEQ), 0) + 1 FROM MANABAST WHERE A_EMP = '001' "
                           "AND A_CAR = ? AND A_DAT = ?"),
            {vehicle.leftJustified(8), day}));
        const QString dat =
            QStringLiteral("type:dat=") + day.toString(QStringLiteral("dd/MM/yyyy"));
        const QString car = QStringLiteral("type:car=") + vehicle;
        // The quantity 43.21 is part of the counting query, so the record found is the one typed
        // here. To delete it, the day, vehicle and sequence must all be given, as a vehicle can
        // have several fuellings in a day.
        QTest::newRow("TT_dig_aba")
            << "TT_dig_aba" << QStringList{dat, "type:ctan=001",  "type:cbom=001",
                                           car, "type:odi=43.21", "click:incluir"}
            << QStringList{dat, car, QStringLiteral("type:seq=") + seq, "click:excluir"}
            << QStringLiteral("SELECT COUNT(*) FROM MANABAST WHERE A_CAR = '%1' AND A_SEQ = %2 "
                              "AND A_ODI = 43.21")
                   .arg(vehicle.leftJustified(8), seq);
    }
    for (const MonitoringRegister& r : MonitoringRegisters) {
        // Shared by the inclusion and the deletion, so both address the same record; 777 becomes
        // 000777 at width 6.
        const QString typed = QStringLiteral("type:cod=") + r.code(777);
        QTest::newRow(r.form) << QString::fromLatin1(r.form)
                              << QStringList{typed, QStringLiteral("set:mar=NOVO"),
                                             QStringLiteral("set:ser=S77"),
                                             QStringLiteral("click:incluir")}
                              << QStringList{typed, QStringLiteral("click:excluir")}
                              << QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2COD = '%3'")
                                     .arg(QLatin1String(r.table), QLatin1String(r.prefix),
                                          r.code(777));
    }
}

void TestDemoGarage::includeAndDeletePerForm() {
    QFETCH(QString, form);
    QFETCH(QStringList, include);
    QFETCH(QStringList, erase);
    QFETCH(QString, counted);
    // The code must be free beforehand, otherwise the 1 counted after the inclusion would prove
    // nothing.
    QCOMPARE(count(counted), 0);
    run(form, include);
    QCOMPARE(dialogs_->notices(), QStringList());
    QCOMPARE(count(counted), 1);
    // Runs on the same form right after the inclusion, and the final count of 0 also leaves the
    // database as the next row expects it.
    run(form, erase);
    QCOMPARE(dialogs_->notices(), QStringList());
    QCOMPARE(count(counted), 0);
}

void TestDemoGarage::everyDemoVehicleSavesAsItIs() {
    db::Query q(db::Database::main());
    // Takes the vehicles of every company, not only those of the company logged in, so the loop
    // below also exercises the change of company.
    q.exec(QStringLiteral("SELECT C_EMP, C_COD FROM MANCARRO ORDER BY C_EMP, C_COD"));
    QStringList vehicles;
    // Company and code are joined by a blank and split again by section(): "001 1004" gives 001
    // before the first blank and 1004 after it. This holds because a company code has no blank
    // inside.
    while (q.next())
        vehicles << q.text(0) + u' ' + q.text(1);
    QCOMPARE(vehicles.size(), garage::demoSize(QDate::currentDate()).vehicles);
    // Saving a vehicle unchanged must not alter its status either, so the number of active ones is
    // compared before and after the loop.
    const QString before = db::toText(db::scalar(
        db::Database::main(), QStringLiteral("SELECT COUNT(*) FROM MANCARRO WHERE C_CON = 'A'")));
    for (const QString& v : vehicles) {
        // A vehicle of another company switches to it, as the form asks.
        run(QStringLiteral("TT_cad_veic"),
            {QStringLiteral("type:Ecodi=") + v.section(u' ', 1), QStringLiteral("click:alterar")});
        QVERIFY2(dialogs_->notices().isEmpty(),
                 qPrintable(v + QStringLiteral(": ") + dialogs_->notices().join(u" | ")));
        // The question about changing company has been agreed to by the dialogs, so the current
        // company must now be the vehicle's own, whichever it was for the vehicle before.
        QCOMPARE(generic::cod_empresa.trimmed(), v.section(u' ', 0, 0));
        // Keeps a message from being blamed on the next vehicle.
        dialogs_->clear();
    }
    QCOMPARE(db::toText(db::scalar(db::Database::main(),
                                   QStringLiteral("SELECT COUNT(*) FROM MANCARRO WHERE "
                                                  "C_CON = 'A'"))),
             before);
}

void TestDemoGarage::followUpFormsHaveRowsToWorkOn() {
    db::Database& db = db::Database::main();
    const QDate today = QDate::currentDate();
    // Gives -1 when the form has no such grid, a value that fails both the "more than zero" checks
    // and the comparisons with a count.
    const auto rowsOf = [](QWidget* form, const char* grid) {
        auto* view = form->findChild<QTableView*>(QLatin1String(grid));
        return view ? view->model()->rowCount() : -1;
    };
    const auto said = [&] { return dialogs_->texts().join(u" | ").toUtf8(); };

    // Revisions due, the bookings of today and tomorrow, and today's turned into a work order.
    const QString isoToday = today.toString(Qt::ISODate);
    // %1 is the day and %2 the flag in A_OSE, which goes from N to S once a booking has become a
    // work order.
    const QString bookedToday = QStringLiteral("SELECT COUNT(*) FROM MANAGENDAMENTO WHERE A_DAT "
                                               "= '%1' AND A_OSE = '%2'");
    // Counted before the conversion. The number marked S afterwards must equal it, which means
    // that each of today's bookings was converted and that none was marked already.
    const qint64 toConvert = count(bookedToday.arg(isoToday, QStringLiteral("N")));
    QVERIFY(toConvert > 0);
    const QString day = today.toString(QStringLiteral("dd/MM/yyyy"));
    QWidget* booking =
        run(QStringLiteral("TT_dvo_agendamento"),
            {QStringLiteral("type:dat1=") + day,
             QStringLiteral("type:dat2=") + today.addDays(1).toString(QStringLiteral("dd/MM/yyyy")),
             QStringLiteral("click:processar")});
    QVERIFY(rowsOf(booking, "vencidas") > 0);
    // The grid is compared with the whole table, without a date, so the demo may hold no bookings
    // outside the two days asked for.
    QCOMPARE(rowsOf(booking, "DBGrid1"), int(count(QStringLiteral("SELECT COUNT(*) FROM "
                                                                  "MANAGENDAMENTO"))));
    run(QStringLiteral("TT_dvo_agendamento"),
        {QStringLiteral("type:dat_rel=") + day, QStringLiteral("click:gerar")});
    // Searches all that was said, since the messages may also contain questions the dialogs agreed
    // to.
    QVERIFY2(dialogs_->texts().contains(QStringLiteral("O/S geradas com sucesso !")),
             said().constData());
    QCOMPARE(count(bookedToday.arg(isoToday, QStringLiteral("S"))), toConvert);
    dialogs_->clear();

    // A month of drivers' communications to follow up.
    QWidget* followUp = run(
        QStringLiteral("TT_dig_acompanhamento"),
        {QStringLiteral("type:dat1=") + today.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")),
         QStringLiteral("type:dat2=") + day});
    QVERIFY(rowsOf(followUp, "consulta2") > 0);
    // The figure in def5 must be larger than the number of rows listed. A missing widget reads as
    // 0 and fails here.
    QVERIFY(findChildText(followUp, "def5").toInt() > rowsOf(followUp, "consulta2"));

    // The complaints of an open order's vehicle, all taken by the order.
    db::Query q(db);
    // Takes the lowest numbered open order whose vehicle is active. The join needs company and
    // code together, because a vehicle code alone does not name its company here.
    q.exec(QStringLiteral("SELECT M.M_OSE, M.M_CAR FROM MANMOVIM M JOIN MANCARRO C ON C.C_EMP = "
                          "M.M_EMP AND C.C_COD = M.M_CAR WHERE M.M_EMP = ? AND M.M_SIT = 'A' AND "
                          "C.C_CON = 'A' ORDER BY M.M_OSE"),
           {login_.company});
    QVERIFY(q.next());
    const qint64 order = q.integer(0);
    const QString vehicle = q.text(1);
    // A complaint counts as open while its state is 0 or R and it is not marked done. The same
    // text is used again at the end, where it must count none.
    const QString open = QStringLiteral("SELECT COUNT(*) FROM COM_DEFEITOS WHERE CD_CAR = '%1' AND "
                                        "CD_STA IN ('0', 'R') AND CD_OK = 'N'")
                             .arg(vehicle);
    const qint64 complaints = count(open);
    QVERIFY(complaints > 0);
    const QString lines =
        QStringLiteral("SELECT COUNT(*) FROM MANDEFEI WHERE D_OSE = %1").arg(order);
    const qint64 before = count(lines);
    // Stays at -1 if the picker never opens, so the comparison with the number of complaints fails
    // instead of passing unnoticed.
    int listed = -1;
    // Stands in for running the picker modally: it notes the rows, ticks the box for all, leaves
    // by Sair and hands back the dialog's own result, as a modal run would. It writes to a local
    // variable by reference and so must not be called after this test ends.
    dialogs_->onModal = [&](QDialog* picker) {
        picker->show();
        listed = rowsOf(picker, "reclamacoes");
        picker->findChild<QCheckBox*>(QStringLiteral("todas"))->click();
        performStep(*picker, QStringLiteral("click:Sair"));
        return picker->result();
    };
    run(QStringLiteral("TT_dig_serv2a"), {QStringLiteral("type:ose=") + QString::number(order),
                                          QStringLiteral("click:bt_associar")});
    QCOMPARE(listed, int(complaints));
    // The order must have gained lines as well; a complaint closed without reaching the order
    // would satisfy the next check alone.
    QVERIFY2(count(lines) > before, said().constData());
    QCOMPARE(count(open), 0);
}

void TestDemoGarage::maintenanceReportsShowRows_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("steps");
    // A text the text report holds, or the layout item that must show a figure other than zero;
    // empty: any detail row.
    QTest::addColumn<QString>("printed");
    // {de} and {ate}: the last thirty days; {rev}: a revision of the catalogue.
    const QStringList month = {"type:dat1={de}", "type:dat2={ate}"};
    // The last argument picks the kind of check made for the report; left out, any item of a
    // detail band will do.
    const auto row = [](const char* form, const QStringList& steps, const char* printed = "") {
        QTest::newRow(form) << QString::fromLatin1(form) << steps << QString::fromLatin1(printed);
    };
    row("Tdvo_km", {});
    row("Tdvo_varnel", {});
    row("Tdvo_pane", month);
    row("Tdvo_pane2", {}, "cp10");
    row("Tdvo_indice", month);
    row("Tdvo_ocor", month);
    row("Tdvo_resumo", month);
    row("Tdvo_retidos", month);
    row("Tdvo_taco", month);
    row("Tdvo_retif", month, "M09001");
    row("Tdvo_troca", month, "M09002");
    row("Tdvo_eficacia", {"type:cod={rev}", "type:set1=01", "type:set2=99"});
    row("Tdvo_compara_os", {"type:dat={de}", "type:dat2={ate}"}, "hos");
}

// Every maintenance report finds rows to print on the demo garage.
void TestDemoGarage::maintenanceReportsShowRows() {
    QFETCH(QString, form);
    QFETCH(QStringList, steps);
    QFETCH(QString, printed);
    const QDate today = QDate::currentDate();
    // Taken from the catalogue instead of being fixed, so the step works with whichever revisions
    // the demo holds.
    const QString revision = db::toText(db::scalar(
        db::Database::main(), QStringLiteral("SELECT MIN(S_COD) FROM MANSERVI WHERE S_TIP = 'R'")));
    // The data rows hold placeholders and the dates are put in here. A step with no placeholder
    // passes through unchanged.
    for (QString& step : steps)
        step.replace(QStringLiteral("{de}"),
                     today.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")))
            .replace(QStringLiteral("{ate}"), today.toString(QStringLiteral("dd/MM/yyyy")))
            .replace(QStringLiteral("{rev}"), revision.trimmed());
    // Any window the report opens is dismissed at once; the laid out pages or the spool file stay
    // with the report form and are read from there.
    dialogs_->onModal = [](QDialog*) { return int(QDialog::Rejected); };
    QWidget* w = run(form, steps + QStringList{QStringLiteral("click:visualizar")});
    auto* report = qobject_cast<reports::ReportForm*>(w);
    QVERIFY(report);
    const QByteArray said = dialogs_->texts().join(u" | ").toUtf8();
    // A text that begins with M is looked for in the spool file of a text report, and any other is
    // taken as the name of a layout item. An item whose name begins with a capital M can therefore
    // not be checked through this column.
    if (printed.startsWith(u'M')) {
        QFile f(report->lastSpoolPath());
        QVERIFY2(f.open(QIODevice::ReadOnly), said.constData());
        QVERIFY2(f.readAll().contains(printed.toLatin1()), said.constData());
        return;
    }
    // An item has a figure unless its text is exactly one of these; the comparison is on text, not
    // on the number.
    static const QStringList zero = {QString(), QStringLiteral("0"), QStringLiteral("0.00")};
    int details = 0;
    // Each match adds 1. Without a name, the items of the band "detalhes" count; with a name, only
    // items bearing it that show something other than zero.
    for (const auto& page : report->lastPageModel().pages)
        for (const auto& item : page.items)
            details += printed.isEmpty() ? item.band() == u"detalhes"
                                         : item.name() == printed && !zero.contains(item.text);
    QVERIFY2(details > 0, said.constData());
}

// The month's shifts carry km: the reports by driver and the operational against real km list
// the first company's vehicles and drivers.
void TestDemoGarage::shiftReportsHaveRows() {
    const QDate today = QDate::currentDate();
    const QStringList period = {
        QStringLiteral("type:dat1=") + today.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")),
        QStringLiteral("type:dat2=") + today.toString(QStringLiteral("dd/MM/yyyy"))};
    // Returns the pages by value, so the first report's result is unaffected by the second. A form
    // that is no report gives an empty model, on which the size checks below fail.
    const auto laidOut = [&](const QString& form, QStringList steps) {
        steps << QStringLiteral("click:visualizar");
        auto* report = qobject_cast<reports::ReportForm*>(run(form, steps));
        return report ? report->lastPageModel() : printing::report::PageModel();
    };
    const printing::report::PageModel drivers = laidOut(QStringLiteral("Tdvo_km_mot"), period);
    // Comes before the call to first(), which must not be made on an empty list.
    QVERIFY2(drivers.texts(1, QStringLiteral("FP_COD")).size() >= 4,
             qPrintable(dialogs_->texts().join(u" | ")));
    QVERIFY(drivers.texts(1, QStringLiteral("media14")).first() != QStringLiteral(" "));
    QStringList compara = period;
    // This report names its first date edit dat, not dat1. Only the first step is changed, so dat2
    // stays as it is.
    compara[0].replace(QStringLiteral("dat1="), QStringLiteral("dat="));
    const printing::report::PageModel km = laidOut(QStringLiteral("Tdvo_compara"), compara);
    // As above, the size is checked before first() is called on the same page.
    QVERIFY(km.texts(1, QStringLiteral("T_CAR")).size() >= 8);
    QVERIFY(km.texts(1, QStringLiteral("operacional")).first() != QStringLiteral(" "));
}

// The demo's last four weeks through the three cost reports of the logged-in company: each has
// lines, its lines add up to its totals, and the totals are the stock issues and priced
// fuellings read straight from the tables (divisions through the movement's own division code).
void TestDemoGarage::costReportsHaveRows() {
    db::Database& db = db::Database::main();
    const QDate last = QDate::currentDate().addDays(-1);
    // Both ends count, so 27 days back makes 28 days: from the 1st to the 28th, for example.
    const QDate first = last.addDays(-27);
    const QString company = login_.company;
    const auto date = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    // Ends in AND so that each caller can add its own condition. The three placeholders are
    // company, first day and last day, in that order, and a caller's own value must follow them.
    // Both days are included.
    const QString issued = QStringLiteral(
        "SELECT SUM(M.M_QTD * M.M_VAL) FROM ESTMOVIM M JOIN ESTMATER I ON I.M_CO = M.M_MAT "
        "JOIN "
        "ESTMTM D ON D.MTM_CO = M.M_MTM JOIN MANCARRO C ON C.C_EMP = M.M_EMP AND C.C_COD = "
        "M.M_CAR WHERE M.M_EMP = ? AND M.M_TIP IN ('6', '8') AND C.C_TFO <> 2 AND M.M_DAT >= ? "
        "AND M.M_DAT <= ? AND ");
    // Issues of one division type, with the type as the fourth bound value.
    const auto ofType = [&](const char* type, const QDate& from, const QDate& to) {
        return cents(db::scalar(db, issued + QStringLiteral("D.MTM_TI = ?"),
                                {company, from, to, QString::fromLatin1(type)}));
    };
    // Issues of the divisions marked as cost; the condition is fixed text, so three bound values
    // are enough.
    const auto ofCost = [&](const QDate& from, const QDate& to) {
        return cents(
            db::scalar(db, issued + QStringLiteral("D.MTM_CUSTO = 'S'"), {company, from, to}));
    };
    // The top-up oil and the diesel of the fuellings, each day at the price in force.
    const auto priced = [&](const char* litres, const char* price, const QDate& from,
                            const QDate& to) {
        // The price of a day is that of the latest period starting on or before it: with periods
        // from the 1st and the 15th, a fuelling on the 14th takes the first price and one on the
        // 15th the second. A fuelling earlier than all periods finds no price and drops out of the
        // sum. Column names cannot be bound, so these two are put in by arg().
        return cents(db::scalar(
            db,
            QStringLiteral("SELECT SUM(A.%1 * P.%2) FROM MANABAST A JOIN MANCARRO C ON C.C_EMP = "
                           "A.A_EMP AND C.C_COD = A.A_CAR JOIN MANPRECOS P ON P.P_EMP = '001' AND "
                           "P.P_DAT1 = (SELECT MAX(P2.P_DAT1) FROM MANPRECOS P2 WHERE P2.P_EMP = "
                           "'001' AND P2.P_DAT1 <= A.A_DAT) WHERE A.A_EMP = ? AND C.C_TFO <> 2 "
                           "AND A.A_DAT >= ? AND A.A_DAT <= ?")
                .arg(QLatin1String(litres), QLatin1String(price)),
            {company, from, to}));
    };
    // Brings the printed total into the form cents() gives, "1,190.50" to "1190.50", so the two
    // compare as text. A missing item reads as zero.
    const auto total = [](QWidget* form, const char* name) {
        return amount(reportTexts(form, QLatin1String(name)).value(0)).toString(2);
    };
    // The lines of a column add up to `expected`, give or take the half cent each line rounds.
    const auto addsUp = [](QWidget* form, const char* name, const QString& expected) {
        // Each printed line may be off by half a cent, which is 50 raw units, so ten lines may
        // differ from the total by 500 units or 0.05. The difference is tested with both signs
        // because rounding can go either way.
        const QStringList lines = reportTexts(form, QLatin1String(name));
        const Fixed off = sumOf(lines) - amount(expected);
        const Fixed most = Fixed::fromRaw(50 * lines.size());
        if (off > most || -off > most)
            qWarning("%s adds up to %s, not %s", name, qPrintable(sumOf(lines).toString(2)),
                     qPrintable(expected));
        return off <= most && -off <= most;
    };

    // Operating cost per vehicle, "Modelo 1": every column of stock, the lubricant division as
    // fuel, the top-up oil priced by the day.
    QWidget* perVehicle =
        run(QStringLiteral("Tdvo_custo2_por_carro"),
            {QStringLiteral("type:dat1=") + date(first), QStringLiteral("type:dat2=") + date(last),
             QStringLiteral("click:visualizar")});
    QVERIFY(reportTexts(perVehicle, QStringLiteral("des1")).size() > 1);
    // Each entry names the item of the detail lines, the item of the total, and the sum the tables
    // give for it.
    for (const auto& [detail, sum, expected] :
         {std::tuple{"est1", "test1", ofType("1", first, last)},
          std::tuple{"est2", "test2", ofType("2", first, last)},
          std::tuple{"co2", "tco2", ofType("3", first, last)},
          std::tuple{"est3", "test3", ofType("4", first, last)},
          std::tuple{"est4", "test4", ofType("9", first, last)},
          std::tuple{"lu2", "tlu2", priced("A_REP", "P_MOT", first, last)}}) {
        // The expected sum must be above zero, as an empty column would otherwise agree with an
        // empty table.
        QVERIFY2(amount(expected) > Fixed(), detail);
        QCOMPARE(total(perVehicle, sum), expected);
        QVERIFY(addsUp(perVehicle, detail, expected));
    }
    // Has no query behind it: the report's overall column only has to agree with its own total.
    QVERIFY(addsUp(perVehicle, "tot_a", total(perVehicle, "tot_b")));
    // Looks at everything shown, so even a question the dialogs agreed to would fail here.
    QVERIFY(dialogs_->shown.isEmpty());

    // "Modelo 2": the diesel of the fuellings, every vehicle with a cost listed.
    run(QStringLiteral("Tdvo_custo2_por_carro"),
        {QStringLiteral("choose:lay=Modelo 2"), QStringLiteral("click:visualizar")});
    // The form is the same one as before with its dates still in place, so perVehicle now gives
    // the items of the new layout.
    QVERIFY(reportTexts(perVehicle, QStringLiteral("d1")).size() > 1);
    // Unlike priced(), this sums A_ODI itself, with neither a price nor the condition on C_TFO.
    QCOMPARE(
        total(perVehicle, "tco1"),
        cents(db::scalar(db,
                         QStringLiteral("SELECT SUM(A_ODI) FROM MANABAST WHERE A_EMP = ? AND A_DAT "
                                        ">= ? AND A_DAT <= ?"),
                         {company, first, last})));

    // Maintenance cost by periods: two fortnights side by side, divisions counted as cost.
    const QDate middle = first.addDays(13);
    // The second period starts the day after the first one ends, so no day is counted in both and
    // together they cover the 28 days.
    QWidget* periods =
        run(QStringLiteral("Tdvo_custo_manut_tessa"),
            {QStringLiteral("type:d1a=") + date(first), QStringLiteral("type:d1b=") + date(middle),
             QStringLiteral("type:d2a=") + date(middle.addDays(1)),
             QStringLiteral("type:d2b=") + date(last), QStringLiteral("click:visualizar")});
    QVERIFY(reportTexts(periods, QStringLiteral("des4")).size() > 1);
    for (const auto& [detail, sum, expected] :
         {std::tuple{"des5", "tot1", ofCost(first, middle)},
          std::tuple{"des6", "tot2", ofCost(middle.addDays(1), last)}}) {
        QVERIFY2(amount(expected) > Fixed(), detail);
        QCOMPARE(total(periods, sum), expected);
        QVERIFY(addsUp(periods, detail, expected));
    }

    // Per fleet type and model: the month of the last demo day.
    const QDate month(last.year(), last.month(), 1);
    // The month is that of the last demo day, not of today: on the 1st of May it is ABRIL, and on
    // the 1st of January it is DEZEMBRO with the year before.
    QWidget* perFleet = run(QStringLiteral("Tdvo_custo_frota"),
                            {QStringLiteral("choose:mes=") + MonthNames[last.month() - 1],
                             QStringLiteral("type:ano=") + QString::number(last.year()),
                             QStringLiteral("click:visualizar")});
    QVERIFY(!reportTexts(perFleet, QStringLiteral("des1")).isEmpty());
    // The period may be as short as a single day, so an expected sum of zero is accepted here,
    // unlike in the two reports above.
    for (const auto& [detail, sum, expected] :
         {std::tuple{"co2", "tco2", priced("A_ODI", "P_ODI", month, last)},
          std::tuple{"lu2", "tlu2", priced("A_REP", "P_MOT", month, last)},
          std::tuple{"pe1", "tpe1", ofType("1", month, last)},
          std::tuple{"pn1", "tpn1", ofType("4", month, last)}}) {
        QCOMPARE(total(perFleet, sum), expected);
        QVERIFY(addsUp(perFleet, detail, expected));
    }
    QVERIFY2(dialogs_->shown.isEmpty(), dialogs_->texts().join(u" | ").toUtf8().constData());
}

// The component listing finds mounted components; the vehicle listing saves a layout of its own,
// lists the vehicles whose plates end in a chosen digit, and prints their full sheets.
void TestDemoGarage::registryListingsHaveRows() {
    QWidget* components = run(QStringLiteral("Tdvo_motor"),
                              {QStringLiteral("click:c2"), QStringLiteral("click:visualizar")});
    QVERIFY(!reportTexts(components, QStringLiteral("M_COD")).isEmpty());
    // value(0) gives an empty string for an empty list, so this fails without trouble when no
    // vehicle code was printed.
    QVERIFY(!reportTexts(components, QStringLiteral("M_CAR")).value(0).isEmpty());

    QWidget* vehicles = run(QStringLiteral("Tdvo_veic"), {});
    // The demo ships two saved layouts, so the outputs can be tried at once.
    QCOMPARE(vehicles->findChild<QListWidget*>(QStringLiteral("m1"))->count(), 2);
    // Checked before anything is chosen or typed: the form must be ready to print from the saved
    // layouts alone.
    QVERIFY(vehicles->findChild<QPushButton*>(QStringLiteral("visualizar"))->isEnabled());
    auto* catalogue = vehicles->findChild<QListWidget*>(QStringLiteral("campos_total"));
    QVERIFY(catalogue);
    // Ticks the columns of the new layout. The captions must match the catalogue's entries to the
    // letter, since value(0) gives a null item for a caption that is not found.
    for (const char* caption : {"Nº de Ordem", "Placa", "Chassi - Km Atual"})
        catalogue->findItems(QString::fromUtf8(caption), Qt::MatchExactly)
            .value(0)
            ->setCheckState(Qt::Checked);
    const QString plate =
        db::scalar(
            db::Database::main(),
            QStringLiteral("SELECT MIN(C_PLA) FROM MANCARRO WHERE C_EMP = ? AND C_CON = 'A'"),
            {login_.company})
            .toString()
            .trimmed();
    // Taken from a plate that exists in this company, so the filter has at least one vehicle to
    // find; that plate is looked for in the list below.
    const QString digit = plate.right(1);
    for (const QString& step :
         {QStringLiteral("type:cabec=DEMO"), QStringLiteral("choose:garagem=<todas>")})
        QVERIFY(performStep(*vehicles, step).isEmpty());
    // Triggered after the columns, heading and garage have been set, so the new layout is saved
    // with them.
    vehicles->findChild<QAction*>(QStringLiteral("IncluircomoNovoRelatorio1"))->trigger();
    for (const QString& step :
         {QStringLiteral("choose:ordem=<POR"), QStringLiteral("set:final=") + digit,
          QStringLiteral("click:visualizar")})
        QVERIFY2(performStep(*vehicles, step).isEmpty(), qPrintable(step));
    // The plates of this layout are read from the items named z6. The chosen plate must be there,
    // and each plate listed must end in the digit, so the filter neither loses vehicles nor lets
    // others in.
    const QStringList plates = reportTexts(vehicles, QStringLiteral("z6"));
    QVERIFY2(plates.contains(plate), qPrintable(plate + u' ' + plates.join(u',')));
    for (const QString& p : plates)
        QVERIFY2(p.endsWith(digit), qPrintable(p));
    QVERIFY(performStep(*vehicles, QStringLiteral("choose:relatorio0=Completo")).isEmpty());
    QVERIFY(performStep(*vehicles, QStringLiteral("click:visualizar")).isEmpty());
    // The full sheet prints each vehicle's plate once, so the same filter must give as many sheets
    // as the list had lines.
    QCOMPARE(reportTexts(vehicles, QStringLiteral("C_PLA")).size(), plates.size());
    QVERIFY2(dialogs_->notices().isEmpty(), qPrintable(dialogs_->notices().join(u" | ")));
}

// Every graphic layout of every report, with each choice of its combos, laid out on the demo
// garage over the last thirty days: no two items of a band cover each other and no text is wider
// than its item.
void TestDemoGarage::everyGraphicLayoutReadsCleanly() {
    // Each output may open a window; refusing it at once keeps the loop going, and the pages are
    // then read from the report form.
    dialogs_->onModal = [](QDialog*) { return int(QDialog::Rejected); };
    const QDate today = QDate::currentDate();
    QMap<QString, QString> faults;
    int laidOut = 0;
    for (const QString& name : app::FormRegistry::instance().names()) {
        auto* report = qobject_cast<reports::ReportForm*>(
            app::FormRegistry::instance().longLived(name, window_.get()));
        // The registry also names forms that are not reports, and the cast gives null for those.
        if (!report)
            continue;
        report->show();
        QComboBox* tipo = report->findChild<QComboBox*>(QStringLiteral("tipo_imp"));
        QList<QComboBox*> choices;
        // Leaves out the output type, the company list and combos with more than six entries, such
        // as a list of months, which keeps the number of runs small. Hidden or disabled combos
        // cannot be chosen by a user either.
        for (QComboBox* c : report->findChildren<QComboBox*>())
            if (c != tipo && !c->inherits("CompanyCombo") && c->isVisibleTo(report) &&
                c->isEnabled() && c->count() > 1 && c->count() <= 6)
                choices << c;
        // The run as the form opens, then each item of each choice.
        QList<std::pair<QComboBox*, int>> runs = {{nullptr, 0}};
        // Tries each entry by itself, not every combination: combos of 3 and 4 entries make 1 + 3
        // + 4 = 8 runs instead of 12. Nothing here sets a combo back, so an earlier one stays on
        // its last entry while the next is tried.
        for (QComboBox* c : choices)
            for (int i = 0; i < c->count(); ++i)
                runs.append({c, i});
        for (const auto& [combo, index] : runs) {
            // Empty date edits are filled in turn with the day thirty days ago and today, which
            // makes sensible pairs as long as the edits come in from/to order. It is repeated on
            // each run because an earlier choice may have brought new edits into view; those
            // already filled are passed over.
            int dates = 0;
            for (TDataEdit* d : report->findChildren<TDataEdit*>())
                if (d->isVisibleTo(report) && d->isEnabled() &&
                    reports::ReportForm::isEmptyDate(d->text())) {
                    d->setText((dates++ % 2 == 0 ? today.addDays(-30) : today)
                                   .toString(QStringLiteral("dd/MM/yyyy")));
                    // Called after the text is set so the edit handles the date as if the user had
                    // typed it and moved on.
                    d->leave();
                }
            if (tipo)
                tipo->setCurrentIndex(0);
            QString where = name;
            if (combo) {
                combo->setCurrentIndex(index);
                // Setting the index does not emit activated, which Qt keeps for choices made by
                // the user, so it is emitted by hand for a form that reacts to it.
                emit combo->activated(index);
                where += u' ' + combo->itemText(index);
            }
            auto* show = report->findChild<QPushButton*>(QStringLiteral("visualizar"));
            if (!show || !show->isEnabled())
                continue;
            show->click();
            const printing::report::PageModel& model = report->lastPageModel();
            // Counts runs with at least one page, not reports, so a report with several choices
            // adds more than one.
            laidOut += model.pageCount() > 0;
            // Looks at the first three pages at most; the bound also covers an output without
            // pages.
            for (int p = 0; p < std::min<int>(model.pageCount(), 3); ++p)
                checkLayout(where, model.pages.at(p), faults);
        }
        report->hide();
    }
    // Without a lower limit the test would pass when the reports printed nothing, as there would
    // be no layout to find fault with.
    QVERIFY(laidOut > 40);
    // The vehicle listing's columns come from its saved layouts: the simple listing of each one
    // the demo ships, upright and lying.
    auto* veic = qobject_cast<reports::ReportForm*>(
        app::FormRegistry::instance().longLived(QStringLiteral("Tdvo_veic"), window_.get()));
    QVERIFY(veic);
    veic->show();
    auto* saved = veic->findChild<QListWidget*>(QStringLiteral("m1"));
    QVERIFY(saved && saved->count() >= 2);
    for (int i = 0; i < saved->count(); ++i)
        for (int orientation : {0, 1}) {
            // Selecting the row does not emit itemClicked, so the click is announced separately to
            // make the form load that layout.
            saved->setCurrentRow(i);
            emit saved->itemClicked(saved->item(i));
            // The combos are set again for each output, after the layout was chosen, so the
            // outputs differ only in the layout and the orientation.
            for (const auto& [combo, index] : {std::pair{"tipo_imp", 0},
                                               {"relatorio0", 0},
                                               {"cond", 0},
                                               {"ordem", 1},
                                               {"orientacao", orientation}})
                veic->findChild<QComboBox*>(QLatin1String(combo))->setCurrentIndex(index);
            veic->findChild<QPushButton*>(QStringLiteral("visualizar"))->click();
            const printing::report::PageModel& model = veic->lastPageModel();
            QVERIFY2(model.pageCount() > 0, qPrintable(dialogs_->texts().join(u" | ")));
            // A page with no items would pass the layout check without testing anything.
            QVERIFY(!model.pages.first().items.isEmpty());
            checkLayout(QStringLiteral("Tdvo_veic ") + saved->item(i)->text() + u' ' +
                            QString::number(orientation),
                        model.pages.first(), faults);
        }
    veic->hide();
    // The map is sorted by its keys, which begin with the report's name, so the faults come out
    // grouped by report. All are printed before the test fails, and one run shows the whole list.
    const QStringList all = faults.values();
    for (const QString& fault : all)
        qWarning("%s", qPrintable(fault));
    QVERIFY2(all.isEmpty(), qPrintable(QString::number(all.size()) + QStringLiteral(" faults")));
}

void TestDemoGarage::silentWritesSayWhatWasDone_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("said"); // the status bar after each button pressed by Enter
    const QStringList kinds = {QStringLiteral("Registro incluído."),
                               QStringLiteral("Registro alterado."),
                               QStringLiteral("Registro excluído.")};
    // Each form includes a record, alters it and deletes it, every button by the keyboard.
    QTest::newRow("catalogue") << "TT_cad_frei"
                               << QStringList{"key:Ecodi=078",   "set:Edesc=FREIO NOVO",
                                              "press:incluir",   "key:Ecodi=078",
                                              "set:Edesc=FREIO", "press:alterar",
                                              "key:Ecodi=078",   "press:excluir"}
                               << kinds;
    // A second kind of form goes through the same three steps, with the numbers typed in short
    // form as a user would.
    QTest::newRow("registry") << "TT_cad_bateria"
                              << QStringList{"key:seq=778",   "set:marca=HELIAR", "key:forn=4",
                                             "press:incluir", "key:seq=778",      "set:marca=MOURA",
                                             "press:alterar", "key:seq=778",      "press:excluir"}
                              << kinds;
    // The services panel only adds and deletes; the services list stays locked while it is open.
    QTest::newRow("equipment services")
        << "TT_cad_equipamentos"
        << QStringList{"pick:consulta1=2", "pick:consulta2=1", "set:ser_des=CALIBRAR MANOMETRO",
                       "press:ser_in",     "click:ser_sa",     "pick:consulta2=4",
                       "press:ser_ex"}
        << QStringList{kinds.at(0), kinds.at(2)};
    QTest::newRow("fuel") << "TT_cad_tanque"
                          << QStringList{"key:cod=078",         "set:des=TANQUE ARLA",
                                         "click:tipo3",         "choose:alm=001",
                                         "press:incluir",       "key:cod=078",
                                         "set:des=TANQUE AGUA", "press:alterar",
                                         "key:cod=078",         "press:excluir"}
                          << kinds;
    QTest::newRow("maintenance")
        << "TT_cad_serv" << QStringList{"key:cod=78",      "key:setor=01",
                                        "key:grupo=01",    "set:des1=TROCA DO FILTRO SECADOR",
                                        "press:incluir",   "key:cod=78",
                                        "set:des2=FILTRO", "press:alterar",
                                        "key:cod=78",      "press:excluir"}
        << kinds;
    QTest::newRow("follow-up") << "TT_cad_oco_tacografo"
                               << QStringList{"key:cod=77",     "set:des=TACOGRAFO PARADO",
                                              "press:incluir",  "key:cod=77",
                                              "set:des=PARADO", "press:alterar",
                                              "key:cod=77",     "press:excluir"}
                               << kinds;
}

void TestDemoGarage::silentWritesSayWhatWasDone() {
    QFETCH(QString, form);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, said);
    QWidget* w = app::FormRegistry::instance().longLived(form, window_.get());
    QVERIFY(w);
    w->show();
    QStringList told;
    // Unlike run(), a step that cannot be done fails only this row and lets the others go on.
    for (const QString& step : steps) {
        const QString failed = performStep(*w, step);
        QVERIFY2(failed.isEmpty(), qPrintable(step + QStringLiteral(": ") + failed + u' ' +
                                              dialogs_->texts().join(u" | ")));
        // Only buttons pressed by keyboard are recorded. The status text is cleared after each, so
        // a button that says nothing adds an empty entry and not the message of the one before.
        if (step.startsWith(u"press:")) {
            told << window_->statusPanel(1);
            Session::instance().tellDone(QString());
        }
    }
    QCOMPARE(dialogs_->notices(), QStringList());
    // Compares the lists as a whole, so the number of presses and their order count as well as the
    // words.
    QCOMPARE(told, said);
}

// What a form did is said in the window the clerk is using, with what names it: a work order's
// closing in the order's window (not only on the main window's status bar behind it), the stock
// issue's documents in its message, a PDF exported in the preview, with the file's path.
void TestDemoGarage::outcomesAreSaidInTheWindowInUse_data() {
    QTest::addColumn<QString>("item"); // the menu item that opens the form
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("said"); // a pattern of what the window in use shows
    db::Database& db = db::Database::main();
    // Looked up when the rows are built, after the earlier tests have closed, cancelled or created
    // orders, so the number is of an order that is open at that point.
    const qint64 order = db::scalar(db, QStringLiteral("SELECT MIN(M.M_OSE) FROM MANMOVIM M JOIN "
                                                       "MANCARRO C ON C.C_EMP = M.M_EMP AND "
                                                       "C.C_COD = M.M_CAR WHERE M.M_EMP = '001' "
                                                       "AND M.M_SIT = 'A' AND C.C_CON = 'A'"))
                             .toLongLong();
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QTest::newRow("work order closed")
        << "menu202"
        << QStringList{QStringLiteral("type:ose=%1").arg(order), "click:fechar",
                       QStringLiteral("type:daf=") + today, "type:hof=1200", "click:BitBtn6"}
        << QStringLiteral("^Ordem de Serviço %1 fechada\\.$").arg(order);
    // A day of fuellings from a tank whose warehouse issues stock.
    db::Query q(db);
    q.exec(QStringLiteral("SELECT MAX(A.A_DAT), MIN(T.T_ALM) FROM MANABAST A JOIN MANTANQU T ON "
                          "T.T_COD = A.A_DTA JOIN ESTALMOX E ON E.A_CO = T.T_ALM WHERE A.A_EMP = "
                          "'001'"));
    QVERIFY(q.next());
    const QDate day = q.value(0).toDate();
    const QString warehouse = q.text(1).trimmed();
    // Ends the query before the same connection is used for the next one.
    q.finish();
    const QString requester = db::toText(
        db::scalar(db, QStringLiteral("SELECT MIN(F_COD) FROM FREFUNCI WHERE F_EMP = '001'")));
    // Accepts one or more lines after the heading, as in "Documento 12 do almoxarifado 001." on a
    // line of its own. The dot in the pattern does not match a line break, so each line has to be
    // complete in itself.
    QTest::newRow("stock issue")
        << "menu211"
        << QStringList{QStringLiteral("type:dat=") + day.toString(QStringLiteral("dd/MM/yyyy")),
                       QStringLiteral("choose:todos_os_almox=") + warehouse, "click:procurar",
                       QStringLiteral("type:fun=") + requester.trimmed(), "click:fechar"}
        << QStringLiteral("^Saídas de Estoque realizadas com sucesso !(\\nDocumentos? [0-9]+.* "
                          "do almoxarifado \\S+\\.)+$");
    // The directory is made only when the test runs, so the pattern fixes the file's name and
    // leaves the path before it open.
    QTest::newRow("PDF exported") << "menu509" << QStringList{"click:visualizar"}
                                  << QStringLiteral("^PDF gravado em .*relatorio\\.pdf$");
}

void TestDemoGarage::outcomesAreSaidInTheWindowInUse() {
    QFETCH(QString, item);
    QFETCH(QStringList, steps);
    QFETCH(QString, said);
    // Removed together with the exported PDF when the test function ends.
    QTemporaryDir dir;
    QStringList seen;
    QStringList failed;
    // The form runs modally as the menu runs it; a preview it opens is the window in use while
    // it is open.
    dialogs_->onModal = [&](QDialog* d) {
        // Modal as its run makes it, so that it takes the keyboard from the window behind.
        d->setModal(true);
        d->show();
        d->activateWindow();
        // If the window does not become active, the handler gives up without recording anything,
        // and the test then fails for lack of a matching text.
        if (!QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }))
            return int(QDialog::Rejected);
        if (d->objectName() == u"preview") {
            // The file name is queued before the export is triggered, because the export asks for
            // it while it runs.
            dialogs_->answerFile(dir.filePath(QStringLiteral("relatorio.pdf")));
            d->findChild<QAction*>(QStringLiteral("exportarPdf"))->trigger();
        } else {
            // A step here can open the preview, which calls this same handler again before the
            // step returns. The preview's text is therefore recorded before that of the form.
            for (const QString& step : steps)
                if (const QString why = performStep(*d, step); !why.isEmpty())
                    failed << step + QStringLiteral(": ") + why;
        }
        // Read after the steps and while the window still exists; this is what the user would see
        // in it.
        seen << ui::outcomeShown(d);
        return int(QDialog::Rejected);
    };
    // The handler runs within this call, so the lists are complete when it returns.
    window_->mainMenu()->action(item)->trigger();
    // Comes before the search for the outcome, since a step that could not be done explains a
    // missing text better than the pattern does.
    QVERIFY2(failed.isEmpty(),
             qPrintable(failed.join(u" | ") + u' ' + dialogs_->texts().join(u" | ")));
    // The messages said in the form's window.
    seen << dialogs_->notices();
    const QRegularExpression pattern(said);
    // One matching text is enough, whether it was shown in a window or said in a message; on
    // failure all those seen are printed.
    QVERIFY2(std::any_of(seen.begin(), seen.end(),
                         [&](const QString& text) { return pattern.match(text).hasMatch(); }),
             qPrintable(seen.join(QStringLiteral(" | "))));
}

// The .moc file is included after the class because a class with Q_OBJECT declared in a .cpp file
// has no header whose generated code could be built separately.
DARVO_TEST(TestDemoGarage)
#include "test_demo_garage.moc"
