/*
 * Checks the workshop equipment register at three levels: the register functions called directly,
 * the page models of the listing and the checklist, and the TT_cad_equipamentos form driven
 * through its widgets. init gives each test a new FormSession, which carries both the database and
 * the scripted dialogs, and cleanup releases it. The direct tests call a function and then read
 * the tables back. The form tests store their rows, build the form, script the answer before the
 * action that asks for it, and compare widgets, dialog texts and stored rows.
 */
#include "scripted_dialogs.h"
#include "shared/form_fixture.h"
#include "shared/loaded_key_rows.h"
#include "shared/registry_fixture.h"
#include "shared/rows_fixture.h"
#include "test_registry.h"

#include "controls/dataedit.h"
#include "controls/intedit.h"
#include "core/clock.h"
#include "db/error_policy.h"
#include "printing/report_render.h"
#include "registry/workshop_equipment/cad_equipamentos.h"
#include "registry/workshop_equipment/workshop.h"
#include "registry/workshop_equipment/workshop_prints.h"
#include "ui/rows_grid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace test_workshop {

using namespace registry;

using namespace fixture::drive;

// The workshop equipment: its register with the services, the listing and the checklist, and
// the form.
class TestWorkshop : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void equipmentRegister();
    void serviceSequences();
    void listingPages();
    void checklistPagesAndPdf();
    void formRegisterAndLists();
    // Qt Test calls this slot first and then runs the slot of the same name without _data once for
    // each row it supplies.
    void formActsOnTheEquipmentLoaded_data();
    void formActsOnTheEquipmentLoaded();
    void formServicesPanel();
    void formPrintPanel();

private:
    // Holds the database and the dialogs that db() and d() hand out, so neither helper may be used
    // before init or after cleanup.
    std::unique_ptr<fixture::FormSession> session_;
    ScriptedDialogs& d() { return *session_->dialogs; }
    db::Database& db() { return session_->t->db(); }
    const QString company = QStringLiteral("001");
    // Window titles of the dialogs passed to onModal, in the order they opened; formPrintPanel
    // counts them to tell whether a click opened a preview.
    QStringList previews_;
    // Stores one equipment with its other texts derived from the arguments: code 1 with ELEVADOR
    // gets MARCA ELEVADOR and S1, with a null date and a 0 at the end. The parameter company hides
    // the member of the same name, which is how a test stores rows for 002. A failed QCOMPARE
    // marks the test as failed but returns from this helper alone, so the calling test still runs
    // on.
    void equipment(int code, const QString& description, const QString& company = "001") {
        QCOMPARE(includeEquipment(db(), company,
                                  {code, description, QStringLiteral("MARCA ") + description,
                                   QStringLiteral("S") + QString::number(code), QDate(), 0}),
                 std::nullopt);
    }
    // The register chooses the sequence itself, so only the absence of a refusal is checked here.
    // The default frequency 3 is the one printed as "Mensal".
    void service(int code, const QString& text, int frequency = 3) {
        QCOMPARE(addService(db(), company, code, text, frequency).refusal, std::nullopt);
    }
    // Reads the sequences straight from the table instead of through the register, so a test sees
    // what was really stored. The condition names company 001, which keeps rows of 002 out of the
    // result.
    QStringList sequences(int code) {
        return fixture::columnValues(db(), QStringLiteral("MANEQUIPA_DETALHES"),
                                     QStringLiteral("ED_SEQ"),
                                     QStringLiteral("ED_EMP = '001' AND ED_COD = ?"), {code});
    }
};

// The session must be created first, because d() in the last step reaches through session_.
void TestWorkshop::init() {
    session_ = std::make_unique<fixture::FormSession>();
    // With today held at 04/08/2025, formRegisterAndLists can compare the date the form fills in
    // with a fixed text.
    Clock::setFixed(QDateTime(QDate(2025, 8, 4), QTime(9, 0)));
    generic::nome_empresa = QStringLiteral("VIACAO TESTE");
    // A notice from the error policy fails the running test. QFAIL returns from the lambda alone,
    // so the code that raised the notice carries on afterwards.
    db::ErrorPolicy::setNotice([](db::Database&, const QString& m) { QFAIL(qPrintable(m)); });
    previews_.clear();
    // Notes the title and hands back Rejected as the dialog's result.
    d().onModal = [this](QDialog* dialog) {
        previews_ << dialog->windowTitle();
        return int(QDialog::Rejected);
    };
}

// The notice handler and the fixed clock are set through static calls and would outlast this
// object, so both are reset here and not left to the next test class.
void TestWorkshop::cleanup() {
    db::ErrorPolicy::setNotice({});
    Clock::setFixed({});
    session_.reset();
}

// Equipment belongs to its company; codes run from 1 to 9999; deleting one takes its services
// with it and nothing of another equipment or company.
void TestWorkshop::equipmentRegister() {
    // The code is stored for 002 first: the empty lookup for 001 shows that the search goes by
    // company, and the inclusion that follows shows that the same code may exist in both.
    equipment(1, QStringLiteral("COMPRESSOR"), QStringLiteral("002"));
    QCOMPARE(findEquipment(db(), company, 1), std::nullopt);
    equipment(1, QStringLiteral("ELEVADOR"));
    equipment(2, QStringLiteral("PRENSA"));
    // alterEquipment takes the record as it was read together with the record wanted, so the edits
    // go into a copy and loaded stays as it was read.
    const Equipment loaded = *findEquipment(db(), company, 1);
    Equipment e = loaded;
    QCOMPARE(e.description, QStringLiteral("ELEVADOR"));
    QCOMPARE(e.acquired, QDate());
    e.acquired = QDate(2020, 2, 3);
    e.condition = 1;
    e.brand = QStringLiteral("NOVA");
    QCOMPARE(alterEquipment(db(), company, loaded, e), std::nullopt);
    e = *findEquipment(db(), company, 1);
    QCOMPARE(e.acquired, QDate(2020, 2, 3));
    QCOMPARE(e.condition, 1);
    QCOMPARE(e.brand, QStringLiteral("NOVA"));
    // The condition names no company, so the two values belong to code 1 of 001 and code 1 of 002;
    // the column reads as empty after the inclusions and after the alteration.
    QCOMPARE(fixture::columnValues(db(), QStringLiteral("MANEQUIPA_MASTER"),
                                   QStringLiteral("EM_STA"), QStringLiteral("EM_COD = 1")),
             (QStringList{"", ""}));

    // The codes 0 and 10000 are the nearest ones outside the range, so the two refusals pin both
    // limits. A refusal carries the name of the field concerned along with its message.
    QCOMPARE(includeEquipment(db(), company, {0, "X", {}, {}, {}, 0}),
             (Refusal{QStringLiteral("cod"), EquipmentCodeOutOfRange}));
    QCOMPARE(includeEquipment(db(), company, {10000, "X", {}, {}, {}, 0}),
             (Refusal{QStringLiteral("cod"), EquipmentCodeOutOfRange}));
    // A description of 21 characters is refused too; the check asks for a refusal of some kind and
    // leaves its field and message open.
    QVERIFY(includeEquipment(db(), company, {3, QString(21, u'X'), {}, {}, {}, 0}));

    for (const char* s : {"A", "B", "C"})
        service(1, QString::fromLatin1(s));
    service(2, QStringLiteral("D"));
    // Written directly to the table with the same equipment code but the other company. A deletion
    // that went by code alone would take this row too, and the count below would be 0 instead of
    // 1.
    fixture::insertRow(db(), QStringLiteral("MANEQUIPA_DETALHES"),
                       {{QStringLiteral("ED_EMP"), "002"}, {QStringLiteral("ED_COD"), 1}});
    QCOMPARE(deleteEquipment(db(), company, *findEquipment(db(), company, 1)), std::nullopt);
    QCOMPARE(findEquipment(db(), company, 1), std::nullopt);
    QCOMPARE(sequences(1), QStringList());
    QCOMPARE(sequences(2), QStringList{"1"});
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANEQUIPA_DETALHES WHERE "
                                                 "ED_EMP = '002'")),
             1);
    QVERIFY(findEquipment(db(), QStringLiteral("002"), 1));
}

// Sequences start at 1 and follow the highest; the 100th service is refused before anything is
// written; a service for an equipment gone meanwhile is refused.
void TestWorkshop::serviceSequences() {
    equipment(5, QStringLiteral("ELEVADOR"));
    for (const char* s : {"A", "B", "C"})
        service(5, QString::fromLatin1(s));
    // The same record is used for two deletions: the first removes the row, and the second no
    // longer finds it and reports a change made elsewhere, tied to the field ser_des.
    const EquipmentService second = *findService(db(), company, 5, 2);
    QCOMPARE(deleteService(db(), company, 5, second), std::nullopt);
    QCOMPARE(deleteService(db(), company, 5, second),
             changedElsewhere(KeyAction::Deletion, QStringLiteral("ser_des")));
    // Sequences 1 and 3 are left, so the new one is 3 + 1 = 4 and the gap at 2 stays open.
    QCOMPARE(addService(db(), company, 5, QStringLiteral("D"), 0).sequence, 4);
    QCOMPARE(sequences(5), (QStringList{"1", "3", "4"}));

    // Adds the 95 sequences from 5 to 99 to the existing 1, 3 and 4, which makes 98 rows with 99
    // as the highest. The next sequence would be 100, so the service is refused although 2 is
    // free.
    for (int s = 5; s <= 99; ++s)
        fixture::insertRow(db(), QStringLiteral("MANEQUIPA_DETALHES"),
                           {{QStringLiteral("ED_EMP"), company},
                            {QStringLiteral("ED_COD"), 5},
                            {QStringLiteral("ED_SEQ"), s}});
    QCOMPARE(addService(db(), company, 5, QStringLiteral("E"), 0).refusal,
             (Refusal{QStringLiteral("ser_des"), ServicesFull}));
    // Still 98 rows, so the refused service left nothing behind.
    QCOMPARE(sequences(5).size(), 98);
    // Code 6 was not included in this test, and a missing equipment gets the same answer as one
    // deleted meanwhile.
    QCOMPARE(addService(db(), company, 6, QStringLiteral("E"), 0).refusal,
             (Refusal{QStringLiteral("ser_des"), EquipmentGone}));
}

// The listing: landscape, every service with its equipment, frequency words, a rule where the
// equipment changes; equipment without services left out.
void TestWorkshop::listingPages() {
    equipment(1, QStringLiteral("ELEVADOR"));
    equipment(2, QStringLiteral("SEM SERVICO"));
    equipment(3, QStringLiteral("PRENSA"));
    // The three frequencies 0, 4 and 5 come out below as "Diária", "Semestral" and "Anual".
    service(1, QStringLiteral("LUBRIFICAR"), 0);
    service(1, QStringLiteral("REVISAR CABOS"), 4);
    service(3, QStringLiteral("CALIBRAR"), 5);
    // The helper service() takes no such date, so it is set by SQL on the service of equipment 3;
    // the other two rows keep none and print an empty text.
    db::execute(db(), QStringLiteral("UPDATE MANEQUIPA_DETALHES SET ED_ULT = ? WHERE ED_COD = 3"),
                {QDate(2025, 1, 20)});
    const printing::report::PageModel m = equipmentListing(db(), company);
    QCOMPARE(m.pageCount(), 1);
    QCOMPARE(m.pages.at(0).orientation, QPageLayout::Landscape);
    QCOMPARE(m.texts(1, "sistema"), QStringList{"Sistema de Darvo e Abastecimento"});
    QCOMPARE(m.texts(1, "subtitulo"), QStringList{"Equipamentos de Manutenção"});
    QCOMPARE(m.texts(1, "span1"), QStringList{"SERVIÇOS DE REVISÃO"});
    // The listing repeats code and description on each service row, where the checklist prints
    // them once per equipment.
    QCOMPARE(m.texts(1, "em_cod"), (QStringList{"1", "1", "3"}));
    QCOMPARE(m.texts(1, "em_des"), (QStringList{"ELEVADOR", "ELEVADOR", "PRENSA"}));
    QCOMPARE(m.texts(1, "ed_des"), (QStringList{"LUBRIFICAR", "REVISAR CABOS", "CALIBRAR"}));
    QCOMPARE(m.texts(1, "ed_per"), (QStringList{"Diária", "Semestral", "Anual"}));
    QCOMPARE(m.texts(1, "ed_ult"), (QStringList{"", "", "20/01/2025"}));
    // One rule: above the first row of the second equipment.
    const auto rules = m.texts(1, "linha");
    QCOMPARE(rules.size(), 1);
    const printing::report::Page& page = m.pages.at(0);
    // Both start at -1, meaning not found. The checks above have already shown that the rule and
    // PRENSA are on the page, so the comparison at the end is between real positions.
    double ruleY = -1, pressY = -1;
    for (const printing::report::PageItem& i : page.items) {
        if (i.name() == u"linha")
            ruleY = i.rect.top();
        if (i.name() == u"em_des" && i.text == u"PRENSA")
            pressY = i.rect.top();
    }
    QCOMPARE(ruleY, pressY);
}

// The checklist: code, description and brand once per equipment, in bold, on its first row; the
// signature lines after the last row; the PDF export renders.
void TestWorkshop::checklistPagesAndPdf() {
    equipment(1, QStringLiteral("ELEVADOR"));
    equipment(2, QStringLiteral("PRENSA"));
    for (const char* s : {"A", "B", "C"})
        service(1, QString::fromLatin1(s));
    service(2, QStringLiteral("D"));
    const printing::report::PageModel m = equipmentChecklist(db(), company);
    QCOMPARE(m.pages.at(0).orientation, QPageLayout::Portrait);
    QCOMPARE(m.texts(1, "subtitulo"),
             QStringList{"Check-List da Manutenção Preventiva dos Equipamentos (Predial)"});
    QCOMPARE(m.texts(1, "span2"), QStringList{"MATRICULA"});
    QCOMPARE(m.texts(1, "executor_cab"), QStringList{"EXECUTOR"});
    // The second and third rows of equipment 1 hold empty texts rather than no item at all, so the
    // column still has one entry for each of the four services.
    QCOMPARE(m.texts(1, "em_cod"), (QStringList{"1", "", "", "2"}));
    QCOMPARE(m.texts(1, "em_mar"), (QStringList{"MARCA ELEVADOR", "", "", "MARCA PRENSA"}));
    QVERIFY(m.pages.at(0).find(QStringLiteral("em_des"))->font().bold());
    QCOMPARE(m.texts(1, "ed_des"), (QStringList{"A", "B", "C", "D"}));
    QCOMPARE(m.texts(1, "ed_per"), (QStringList{"Mensal", "Mensal", "Mensal", "Mensal"}));
    // One change of equipment gives one rule, while each of the four service rows has its own line
    // to fill in.
    QCOMPARE(m.texts(1, "linha").size(), 1);
    QCOMPARE(m.texts(1, "executado_linha").size(), 4);
    QCOMPARE(m.texts(1, "data_resp"), QStringList{"Data:  ___/___/______"});
    QCOMPARE(m.texts(1, "assinatura_resp"),
             QStringList{"Assinatura do Responsável: __________________________________"});

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("checklist.pdf"));
    QVERIFY(printing::report::savePdf(m, pdf));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file's opening bytes and a size above 1000 show that a document was written, without
    // tying the test to its exact contents.
    QVERIFY(f.read(5) == "%PDF-");
    QVERIFY(f.size() > 1000);
}

// Codes 0 look nothing up; a code of another company reads "Incluir" and is created for this
// one; passing through an empty "Aquisição:" fills today; moving through the equipment list
// shows each equipment's services.
void TestWorkshop::formRegisterAndLists() {
    equipment(7, QStringLiteral("OUTRA"), QStringLiteral("002"));
    equipment(3, QStringLiteral("ELEVADOR"));
    service(3, QStringLiteral("LUBRIFICAR"), 1);
    // The rows are stored before the form is built, because the test expects its lists to be
    // filled as soon as it is shown.
    TT_cad_equipamentos form(db());
    form.show();
    QVERIFY(enabled(form, "Imprimir2"));
    QCOMPARE(child<ui::RowsGrid>(form, "consulta2")->columnTexts(2), QStringList{"Semanal"});

    typeAndLeave(form, "cod", QStringLiteral("0"));
    QVERIFY(!enabled(form, "incluir") && !enabled(form, "excluir"));
    // Code 7 exists for 002 alone, so for 001 there is nothing to delete and the button offers an
    // inclusion.
    typeAndLeave(form, "cod", QStringLiteral("7"));
    QCOMPARE(child<QPushButton>(form, "incluir")->text(), QStringLiteral("Incluir"));
    QVERIFY(!enabled(form, "excluir"));
    child<QLineEdit>(form, "des")->setText(QStringLiteral("PRENSA"));
    typeAndLeave(form, "aqu", QString());
    QCOMPARE(child<QLineEdit>(form, "aqu")->text(), QStringLiteral("04/08/2025"));
    child<QComboBox>(form, "con")->setCurrentIndex(1);
    // The answer has to be scripted before the click, since the form asks for confirmation while
    // IncluirClick is still running.
    d().answer(dialogs::Answer::Yes);
    form.IncluirClick();
    QCOMPARE(d().shown.last().caption, QStringLiteral("Darvo"));
    const auto e = findEquipment(db(), company, 7);
    QVERIFY(e);
    QCOMPARE(e->acquired, QDate(2025, 8, 4));
    QCOMPARE(e->condition, 1);
    // A successful inclusion empties the fields for the next equipment.
    QCOMPARE(child<QLineEdit>(form, "des")->text(), QString());

    auto* list = child<ui::RowsGrid>(form, "consulta1");
    QCOMPARE(list->columnTexts(0), (QStringList{"3", "7"}));
    // Row 1 is equipment 7, which has no services, so the second grid must become empty and not
    // keep those of equipment 3; going back to row 0 fills it again.
    list->setCurrentRow(1);
    QCOMPARE(child<ui::RowsGrid>(form, "consulta2")->rowCount(), 0);
    list->setCurrentRow(0);
    QCOMPARE(child<ui::RowsGrid>(form, "consulta2")->columnTexts(1), QStringList{"LUBRIFICAR"});
    // A double click loads the current row, here equipment 3, into the fields and turns the button
    // into "Alterar".
    form.consulta1DblClick();
    QCOMPARE(child<QLineEdit>(form, "des")->text(), QStringLiteral("ELEVADOR"));
    QCOMPARE(child<QPushButton>(form, "incluir")->text(), QStringLiteral("Alterar"));
    d().answer(dialogs::Answer::Yes);
    form.ExcluirClick();
    QCOMPARE(findEquipment(db(), company, 3), std::nullopt);
    QCOMPARE(sequences(3), QStringList());
}

// "Alterar" and "&Excluir" act on the equipment the code's exit loaded: a code typed over without
// leaving the field, a code emptied, or the company switched elsewhere since the load writes
// nothing and says why; the form keeps what it shows.
void TestWorkshop::formActsOnTheEquipmentLoaded_data() {
    // "Alterar" is the include button's caption for an equipment found.
    fixture::loadedKeyRows({{"excluir", true}, {"incluir", false}},
                           QStringLiteral("o registro consultado"), QStringLiteral("3"),
                           QStringLiteral("4"), QStringLiteral("001"));
}

void TestWorkshop::formActsOnTheEquipmentLoaded() {
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    equipment(3, QStringLiteral("ELEVADOR"));
    equipment(4, QStringLiteral("PRENSA"));
    // Shares code 3 with the loaded equipment, so a write made after the switch to 002 would show
    // up as a changed COMPRESSOR.
    equipment(3, QStringLiteral("COMPRESSOR"), QStringLiteral("002"));
    TT_cad_equipamentos form(db());
    form.show();
    typeAndLeave(form, "cod", QStringLiteral("3"));
    // This unsaved text must still be in the field at the end and must not have reached any of the
    // three stored records.
    child<QLineEdit>(form, "des")->setText(QStringLiteral("NOVA"));
    // The value 002 means a switch of company; other values replace the code. setText does not
    // leave the field, so equipment 3 remains the one loaded.
    if (shown == u"002")
        QVERIFY(Session::instance().switchCompany(shown));
    else
        child<QLineEdit>(form, "cod")->setText(shown);
    // Yes is scripted although a refusal is expected: if the form did ask for confirmation, the
    // write would go ahead and the checks below would show it.
    d().answer(dialogs::Answer::Yes);
    // Pressed as the clerk presses it: the form checks the record shown first.
    child<QAbstractButton>(form, button)->click();
    QCOMPARE(d().texts(), QStringList{message});
    QCOMPARE(child<QLineEdit>(form, "des")->text(), QStringLiteral("NOVA"));
    QCOMPARE(findEquipment(db(), company, 3)->description, QStringLiteral("ELEVADOR"));
    QCOMPARE(findEquipment(db(), company, 4)->description, QStringLiteral("PRENSA"));
    QCOMPARE(findEquipment(db(), QStringLiteral("002"), 3)->description,
             QStringLiteral("COMPRESSOR"));
}

// The services panel: a loaded service edited and "&Incluir"-ed is added as a new one; the
// shown one is deleted by "&Excluir"; the panel stays open and ready.
void TestWorkshop::formServicesPanel() {
    equipment(4, QStringLiteral("ELEVADOR"));
    service(4, QStringLiteral("LUBRIFICAR"), 0);
    TT_cad_equipamentos form(db());
    form.show();
    // No row is chosen first, so the double click acts on the grid's current row, the single
    // service of equipment 4.
    form.consulta2DblClick();
    QVERIFY(child<QGroupBox>(form, "servicos")->isVisible());
    // The equipment fields are locked while the services panel is open; closing it with ser_sa
    // unlocks them, as the end of the test checks.
    QVERIFY(!child<QGroupBox>(form, "cadastro")->isEnabled());
    QCOMPARE(child<QLabel>(form, "ser_equ")->text(), QStringLiteral("4"));
    QCOMPARE(child<QLabel>(form, "ser_seq")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>(form, "ser_des")->text(), QStringLiteral("LUBRIFICAR"));
    QVERIFY(enabled(form, "ser_ex"));
    child<QLineEdit>(form, "ser_des")->setText(QStringLiteral("LUBRIFICAR CORRENTE"));
    child<QComboBox>(form, "ser_per")->setCurrentIndex(2);
    d().answer(dialogs::Answer::Yes);
    child<QPushButton>(form, "ser_in")->click();
    QCOMPARE(child<ui::RowsGrid>(form, "consulta2")->columnTexts(1),
             (QStringList{"LUBRIFICAR", "LUBRIFICAR CORRENTE"}));
    QCOMPARE(child<ui::RowsGrid>(form, "consulta2")->columnTexts(2),
             (QStringList{"Diária", "Quinzenal"}));
    // After the inclusion the panel is blank and the sequence reads 0, so the service loaded
    // earlier is no longer the one shown.
    QCOMPARE(child<QLineEdit>(form, "ser_des")->text(), QString());
    QCOMPARE(child<QLabel>(form, "ser_seq")->text(), QStringLiteral("0"));
    QVERIFY(child<QGroupBox>(form, "servicos")->isVisible());

    // Closing the panel and opening it from row 0 loads service 1 again. Deleting it leaves
    // sequence 2 as it is, with no renumbering.
    child<QPushButton>(form, "ser_sa")->click();
    child<ui::RowsGrid>(form, "consulta2")->setCurrentRow(0);
    form.consulta2DblClick();
    d().answer(dialogs::Answer::Yes);
    child<QPushButton>(form, "ser_ex")->click();
    QCOMPARE(sequences(4), QStringList{"2"});

    // Deleted meanwhile at another workstation: said so, not passed off as deleted here.
    child<ui::RowsGrid>(form, "consulta2")->setCurrentRow(0);
    form.consulta2DblClick();
    // Removing the row by SQL after the form has loaded it leaves the panel showing a service that
    // no longer exists.
    db::execute(db(), QStringLiteral("DELETE FROM MANEQUIPA_DETALHES WHERE ED_COD = 4"));
    d().clear();
    d().answer(dialogs::Answer::Yes);
    child<QPushButton>(form, "ser_ex")->click();
    QCOMPARE(d().lastText(), changedElsewhere(KeyAction::Deletion).message);
    child<QPushButton>(form, "ser_sa")->click();
    QVERIFY(!child<QGroupBox>(form, "servicos")->isVisible());
    QVERIFY(child<QGroupBox>(form, "cadastro")->isEnabled());
}

// The checklist asks for the reference date only when the field is still empty at the click.
void TestWorkshop::formPrintPanel() {
    equipment(4, QStringLiteral("ELEVADOR"));
    service(4, QStringLiteral("LUBRIFICAR"));
    TT_cad_equipamentos form(db());
    form.show();
    // The panel opens with the listing chosen, which needs no filter, so filtro stays hidden until
    // imp2 is picked.
    form.Imprimir2Click();
    QVERIFY(!child<QGroupBox>(form, "filtro")->isVisible());
    child<QPushButton>(form, "visualizar")->click();
    QCOMPARE(previews_, QStringList{"Equipamentos de Manutenção"});
    child<QRadioButton>(form, "imp2")->click();
    QVERIFY(child<QGroupBox>(form, "filtro")->isVisible());
    d().clear();
    // dat20 has not been entered yet, so the click gives the message and opens nothing; the count
    // of previews stays at 1.
    child<QPushButton>(form, "visualizar")->click();
    QCOMPARE(d().texts(), QStringList{ReferenceDateMissing});
    QCOMPARE(previews_.size(), 1);
    // Passing through the empty field is enough to have it filled, so the same click now opens the
    // second preview.
    typeAndLeave(form, "dat20", QString());
    child<QPushButton>(form, "visualizar")->click();
    QCOMPARE(previews_.size(), 2);
    // Label15 is a push button in spite of its name, and it closes the print panel.
    child<QPushButton>(form, "Label15")->click();
    QVERIFY(!child<QGroupBox>(form, "impressao")->isVisible());
}

DARVO_TEST(TestWorkshop)

} // namespace test_workshop

#include "test_workshop.moc"
