/*
 * Lets the clerk choose a fuel-card export file, its layout and a period, runs the import over it
 * and shows the counts and the refused records. The constructor builds the fields and connects
 * them; leaving a field completes the period or looks up a code. IncluirClick gathers the fields
 * into a CardImportOptions, hands a CardImport on its stack to importCardFile, and repaints the
 * labels, counters and grid from a callback while the file is read. The grid model, the counters
 * and the reading labels are shared by that run and by LimparClick, which empties them. Printing
 * goes back to the database instead of to the grid.
 */
#include "fuel/card_import/i_shell.h"

#include "controls/dataedit.h"
#include "controls/given_actions.h"
#include "controls/horaedit.h"
#include "controls/intedit.h"
#include "controls/textedit.h"
#include "controls/typed_guard.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "db/system_parameters.h"
#include "fuel/card_import/fuel_card_import.h"
#include "fuel/card_import/incons_abast.h"
#include "lookups/caller_table.h"
#include "lookups/con_tanque.h"
#include "lookups/picker.h"
#include "lookups/tanks_pumps.h"
#include "printing/report_render.h"
#include "registry/shared/form_parts.h"
#include "ui/rows_model.h"

#include "printing/report_preview.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace fuel {

using registry::parts::named;

namespace {

// The order here is a contract: MaioresValores gives a sample width for the same eight positions,
// and mostraRecusas fills its rows in the same sequence. A column added or moved in one place must
// be changed in all three.
const QStringList Colunas{QStringLiteral("DATA"),      QStringLiteral("VEÍCULO"),
                          QStringLiteral("HOD FINAL"), QStringLiteral("HOD INICIAL"),
                          QStringLiteral("KM"),        QStringLiteral("BOMBA"),
                          QStringLiteral("LITs"),      QStringLiteral("INCONSISTÊNCIA")};

// The widest usual value of each column of the refused records.
const QStringList MaioresValores{QStringLiteral("00/00/0000"), QStringLiteral("00000000"),
                                 QStringLiteral("0000000"),    QStringLiteral("0000000.0"),
                                 QStringLiteral("00000"),      QStringLiteral("000"),
                                 QStringLiteral("0000.00"),    InconsistentLitres};

using importparts::blank;

} // namespace

// Builds the groups in two columns with the refused records and the buttons below them, then
// connects the signals, and last reads the system parameters to decide whether the top-up group is
// shown. The widgets are made before the connections because those take the member pointers by
// value.
TT_i_shell::TT_i_shell(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    // Its fields choose what is imported.
    formrules::holdsNoValues(this);
    setWindowTitle(QStringLiteral("Integração de Sistemas de Abastecimento"));
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* layout = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(layout);
    columns->addLayout(right);
    outer->addLayout(columns);

    auto* competencia = new QGroupBox(QStringLiteral(" Competência "), this);
    auto* gc = new QGridLayout(competencia);
    comp_ = named(new TDataEdit(this), QStringLiteral("comp"));
    tan_ = importparts::codeField(this, QStringLiteral("tan"), QStringLiteral("SpeedButton1"),
                                  QStringLiteral("Consulta Tanques"));
    gc->addWidget(new QLabel(QStringLiteral("Data:"), this), 0, 0);
    gc->addWidget(comp_, 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("Nº Tanque:"), this), 1, 0);
    gc->addWidget(tan_.campo, 1, 1);
    gc->addWidget(tan_.consulta, 1, 2);
    gc->addWidget(tan_.descricao, 1, 3);
    layout->addWidget(competencia);

    // The group is built even when it will be hidden, so its fields always exist: the connections
    // below and LimparClick use them without a null check. Code that asks whether top-up applies
    // tests reposicao_ instead.
    reposicao_ =
        named(new QGroupBox(QStringLiteral(" Reposição "), this), QStringLiteral("reposicao"));
    auto* gr = new QGridLayout(reposicao_);
    rtan_ = importparts::codeField(this, QStringLiteral("rtan"), QStringLiteral("SpeedButton2"),
                                   QStringLiteral("Consulta Tanques"));
    rbom_ = importparts::codeField(this, QStringLiteral("rbom"), QStringLiteral("SpeedButton3"),
                                   QStringLiteral("Consulta Bombas"));
    int row = 0;
    // The pairs hold the addresses of the two members, so both rows are laid out from the fields
    // just created, tank first and pump below.
    for (const auto& [c, caption] : {std::pair{&rtan_, QStringLiteral("Nº Tanque:")},
                                     std::pair{&rbom_, QStringLiteral("Nº Bomba:")}}) {
        gr->addWidget(new QLabel(caption, this), row, 0);
        gr->addWidget(c->campo, row, 1);
        gr->addWidget(c->consulta, row, 2);
        gr->addWidget(c->descricao, row, 3);
        ++row;
    }
    layout->addWidget(reposicao_);

    auto* integracao = new QGroupBox(QStringLiteral(" Integração"), this);
    auto* gi = new QGridLayout(integracao);
    sis1_ = named(new QRadioButton(QStringLiteral("Sistema SHELL (Optlevel)"), this),
                  QStringLiteral("sis1"));
    sis2_ = named(new QRadioButton(QStringLiteral("Sistema Petrobras (BR)"), this),
                  QStringLiteral("sis2"));
    sis3_ =
        named(new QRadioButton(QStringLiteral("GTFrota (ExcelBR)"), this), QStringLiteral("sis3"));
    sis4_ =
        named(new QRadioButton(QStringLiteral("GTFrota - versão 2"), this), QStringLiteral("sis4"));
    // The layout moves the four radio buttons into the same group box, and Qt keeps radio buttons
    // with one parent mutually exclusive, so checking this one guarantees that exactly one layout
    // is chosen from the start.
    sis3_->setChecked(true);
    integ1_ =
        named(new QCheckBox(QStringLiteral("Integra Hodômetro"), this), QStringLiteral("integ1"));
    integ2_ = named(new QCheckBox(QStringLiteral("Integra Abastecimento"), this),
                    QStringLiteral("integ2"));
    integ1_->setChecked(true);
    integ2_->setChecked(true);
    gi->addWidget(sis1_, 0, 0);
    gi->addWidget(sis2_, 0, 1);
    gi->addWidget(sis3_, 1, 0);
    gi->addWidget(sis4_, 1, 1);
    gi->addWidget(integ1_, 2, 0);
    gi->addWidget(integ2_, 2, 1);
    layout->addWidget(integracao);

    auto* periodo = new QGroupBox(QStringLiteral(" Período de Apuração "), this);
    auto* gp = new QGridLayout(periodo);
    dat1_ = named(new TDataEdit(this), QStringLiteral("dat1"));
    dat2_ = named(new TDataEdit(this), QStringLiteral("dat2"));
    hor1_ = named(new THoraEdit(this), QStringLiteral("hor1"));
    hor2_ = named(new THoraEdit(this), QStringLiteral("hor2"));
    rota_ = named(new QLineEdit(this), QStringLiteral("rota"));
    // The path can't be typed; it comes from the file dialog in SpeedButton4Click, and
    // IncluirClick treats an empty one as not chosen yet.
    rota_->setReadOnly(true);
    auto* arquivo = registry::parts::searchButton(QStringLiteral("SpeedButton4"),
                                                  QStringLiteral("Localizar Arquivo"), this);
    gravar_ =
        named(new QCheckBox(QStringLiteral("Grava Movimento"), this), QStringLiteral("gravar"));
    gravar_->setChecked(true);
    gp->addWidget(new QLabel(QStringLiteral("Data Inicial:"), this), 0, 0);
    gp->addWidget(dat1_, 0, 1);
    gp->addWidget(hor1_, 0, 2);
    gp->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 1, 0);
    gp->addWidget(dat2_, 1, 1);
    gp->addWidget(hor2_, 1, 2);
    gp->addWidget(new QLabel(QStringLiteral("Localização:"), this), 2, 0);
    gp->addWidget(rota_, 2, 1, 1, 3);
    gp->addWidget(arquivo, 2, 4);
    gp->addWidget(gravar_, 3, 1);
    layout->addWidget(periodo);

    auto* leituras = new QGroupBox(QStringLiteral(" Leituras "), this);
    auto* gl = new QVBoxLayout(leituras);
    // The captions in mostraLeitura are padded with spaces to one length, which lines up the
    // colons only in a fixed-width font.
    const QFont fixo = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (auto [label, name] :
         {std::pair{&carro_, QStringLiteral("carro")},
          std::pair{&odometro_, QStringLiteral("odometro")},
          std::pair{&litros_, QStringLiteral("litros")}, std::pair{&kms_, QStringLiteral("kms")}}) {
        *label = named(new QLabel(this), name);
        (*label)->setFont(fixo);
        gl->addWidget(*label);
    }
    right->addWidget(leituras);

    auto* status = new QGroupBox(QStringLiteral(" Status "), this);
    auto* gs = new QGridLayout(status);
    // These two titles are members, unlike the one for the records read, because gravarClick
    // rewords them when the run is switched between writing and checking.
    rgTitulo_ = new QLabel(QStringLiteral("Gravados:"), this);
    rnTitulo_ = new QLabel(QStringLiteral("Não Gravados:"), this);
    int col = 0;
    // Each tuple carries the address of a member pointer, so the loop both creates the counter and
    // stores it in the class. They are display only: read-only, and left out of the tab order by
    // NoFocus.
    for (auto [edit, name, title] :
         {std::tuple{&rl_, QStringLiteral("rl"),
                     new QLabel(QStringLiteral("Registros Lidos:"), this)},
          std::tuple{&rg_, QStringLiteral("rg"), rgTitulo_},
          std::tuple{&rn_, QStringLiteral("rn"), rnTitulo_}}) {
        *edit = named(new TIntEdit(this), name);
        (*edit)->setReadOnly(true);
        (*edit)->setFocusPolicy(Qt::NoFocus);
        gs->addWidget(title, col, 0);
        gs->addWidget(*edit, col++, 1);
    }
    right->addWidget(status);
    right->addStretch();

    auto* naoGravados = new QGroupBox(QStringLiteral(" Registros não Gravados "), this);
    auto* gn = new QVBoxLayout(naoGravados);
    // The call hands back the grid's model through &rejeitados_; later code changes the rows
    // through that model and never touches the view.
    gn->addWidget(importparts::gradeRegistros(this, QStringLiteral("rejeitados"), Colunas,
                                              &rejeitados_, MaioresValores));
    outer->addWidget(naoGravados);

    const QList<QPushButton*> b =
        importparts::buttonStrip(this, outer,
                                 {{QStringLiteral("&Integrar"), QStringLiteral("Incluir")},
                                  {QStringLiteral("Im&primir"), QStringLiteral("Imprimir")},
                                  {QStringLiteral("&Limpar"), QStringLiteral("Limpar")},
                                  {QStringLiteral("&Sair"), QStringLiteral("Sair")}});
    // The positions follow the order of the captions passed to buttonStrip, so inserting a button
    // there shifts these indexes.
    incluir_ = b.at(0);
    QPushButton* imprimir = b.at(1);
    QPushButton* limpar = b.at(2);
    QPushButton* sair = b.at(3);
    // The run takes the competence and the period the clerk gave, never a day a date field
    // proposed.
    new GivenValueActions({comp_, dat1_, dat2_, tan_.campo}, {incluir_}, this);
    // Matches the GTFrota layout checked above, for which SpeedButton4Click sets no filter of its
    // own.
    filtro_ = FiltroTxt;

    // The casts give the list a single element type, since the date and time fields are different
    // classes. Leaving any of the five tries to complete the period.
    for (EditControl* e : {static_cast<EditControl*>(comp_), static_cast<EditControl*>(dat1_),
                           static_cast<EditControl*>(hor1_), static_cast<EditControl*>(dat2_),
                           static_cast<EditControl*>(hor2_)})
        connect(e, &EditControl::exited, this, db::handled(this, &TT_i_shell::periodoExit));
    connect(tan_.campo, &EditControl::exited, this, db::handled(this, &TT_i_shell::tanExit));
    connect(rtan_.campo, &EditControl::exited, this, db::handled(this, &TT_i_shell::rtanExit));
    connect(rbom_.campo, &EditControl::exited, this, db::handled(this, &TT_i_shell::rbomExit));
    lookups::connectPicker<lookups::TT_con_tanque>(tan_.consulta, this, QStringLiteral("G"),
                                                   tan_.campo, dat1_, db_);
    lookups::connectPicker<lookups::TT_con_tanque>(rtan_.consulta, this, QStringLiteral("H"),
                                                   rtan_.campo, rbom_.campo, db_);
    lookups::connectPicker<lookups::TT_con_bomb>(rbom_.consulta, this, QStringLiteral("F"),
                                                 rbom_.campo, dat1_, db_);
    connect(arquivo, &QPushButton::clicked, this,
            db::handled(this, &TT_i_shell::SpeedButton4Click));
    connect(gravar_, &QCheckBox::clicked, this, db::handled(this, &TT_i_shell::gravarClick));
    connect(incluir_, &QPushButton::clicked, this, db::handled(this, &TT_i_shell::IncluirClick));
    connect(imprimir, &QPushButton::clicked, this, db::handled(this, &TT_i_shell::ImprimirClick));
    connect(limpar, &QPushButton::clicked, this, db::handled(this, &TT_i_shell::LimparClick));
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);

    // Read once, while the window is being built, so a parameter changed later shows only in a new
    // window. A missing parameter record or an empty P_ABA (taken as -1) hides the group; it
    // appears only with P_ABA equal to 0 and P_TAN equal to "S".
    const std::optional<db::SystemParameters> p = db::loadParameters(db_);
    reposicao_->setVisible(p && p->P_ABA.value_or(-1) == 0 &&
                           p->P_TAN.trimmed() == QStringLiteral("S"));
}

TT_i_shell::~TT_i_shell() = default;

// Spontaneous show events come from the window system, for instance when a minimized window is
// restored. Skipping them keeps the focus where the clerk left it.
void TT_i_shell::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        comp_->setFocus();
}

// Clears the form before closing, so the same window object shown again starts empty. The clearing
// goes through runHandled, as the connected slots go through db::handled, and the base class then
// carries on with the close.
void TT_i_shell::closeEvent(QCloseEvent* event) {
    db::runHandled([this] { LimparClick(); }, this);
    QDialog::closeEvent(event);
}

// Proposes the whole competence day as the period once the competence is given and valid and a
// tank is filled in. With competence 05/03/2024 and nothing else entered, the period becomes
// 05/03/2024 00:00 to 05/03/2024 23:59. Dates the clerk gave and times already filled are kept, so
// it can run on every field exit.
void TT_i_shell::periodoExit() {
    if (!comp_->holdsGivenValue() || !comp_->date().isValid() ||
        tan_.campo->text().trimmed().isEmpty())
        return;
    // A period day that its field proposed gives way to the competence, as an empty one does.
    if (!dat1_->holdsGivenValue())
        dat1_->setText(comp_->text());
    if (blank(hor1_->text()))
        hor1_->setText(QStringLiteral("00:00"));
    if (!dat2_->holdsGivenValue())
        dat2_->setText(comp_->text());
    if (blank(hor2_->text()))
        hor2_->setText(QStringLiteral("23:59"));
}

// The tank is one of the conditions periodoExit checks, so it has to run again here: the clerk may
// fill in the tank after the competence.
void TT_i_shell::tanExit() {
    importparts::saidaCodigo(db_, tan_, true, lookups::Diesel, this);
    periodoExit();
}

void TT_i_shell::rtanExit() {
    importparts::saidaCodigo(db_, rtan_, true, lookups::Lubricant, this);
}

// Passes false where the two tank fields pass true, because this code is a pump; the product is
// the lubricant, as for the top-up tank.
void TT_i_shell::rbomExit() {
    importparts::saidaCodigo(db_, rbom_, false, lookups::Lubricant, this);
}

// Picks the dialog's filter from the chosen layout. The two GTFrota choices leave filtro_ as it
// last was. Cancelling the dialog returns an empty name, and the path already shown stays.
void TT_i_shell::SpeedButton4Click() {
    if (sis1_->isChecked())
        filtro_ = FiltroTxt;
    else if (sis2_->isChecked())
        filtro_ = FiltroRtf;
    const QString f =
        dialogs::openFileName(QStringLiteral("Localizar Arquivo"), QString(), filtro_, this);
    if (!f.isEmpty())
        rota_->setText(f); // as chosen: upper-casing would lose the file where case matters
}

// Without writing, CardImport counts accepted records that were never posted, so "Gravados" would
// be untrue. Only the titles change here; IncluirClick reads the box itself when the run starts.
void TT_i_shell::gravarClick() {
    const bool g = gravar_->isChecked();
    rgTitulo_->setText(g ? QStringLiteral("Gravados:") : QStringLiteral("Consistentes:"));
    rnTitulo_->setText(g ? QStringLiteral("Não Gravados:") : QStringLiteral("Inconsistentes:"));
}

void TT_i_shell::mostraLeitura(const CardFuelling& r) {
    carro_->setText(QStringLiteral("Veículo    :  ") + r.vehicle);
    odometro_->setText(QStringLiteral("Hodômetro  :  ") + r.odometer);
    litros_->setText(QStringLiteral("Litros     :  ") + r.litres);
    kms_->setText(QStringLiteral("Km         :  ") + r.km);
}

// Rebuilds all the rows from the run's list each time instead of appending the new ones, so its
// cost grows with the number of refusals. That is why IncluirClick limits how often it is called.
void TT_i_shell::mostraRecusas(const CardImport& imp) {
    db::Rows rows;
    rows.reserve(imp.refusals().size());
    for (const RefusedCardLine& r : imp.refusals())
        rows.append(QVariantList{r.date, r.vehicle, r.finalOdometer, r.initialOdometer, r.km,
                                 r.pump, r.litres, r.message});
    rejeitados_->setRows(rows);
}

// Checks the form, copies it into the options, runs the import to its end on this thread and
// reports the result. Each failed check warns and returns before a CardImport exists, so nothing
// has been posted by then.
void TT_i_shell::IncluirClick() {
    if (!incluir_->isEnabled())
        return;
    // The counters are zeroed before the checks, whereas the grid is cleared only when the run is
    // about to start. After a failed check the previous refusals are therefore still listed beside
    // zero counts.
    rl_->setValue(0);
    rg_->setValue(0);
    rn_->setValue(0);
    // isHidden tells whether the group itself was hidden by the constructor; isVisible would also
    // depend on the window being on screen.
    if (!reposicao_->isHidden()) {
        for (const auto& [c, message] : {std::pair{&rtan_, InformeTanqueLubrificante},
                                         std::pair{&rbom_, InformeBombaLubrificante}}) {
            if (c->campo->text().trimmed().isEmpty()) {
                dialogs::warning(message, this);
                c->campo->setFocus();
                return;
            }
        }
    }
    const QString caminho = rota_->text().trimmed();
    if (caminho.isEmpty()) {
        dialogs::warning(PreenchaLocalizacao, this);
        rota_->setFocus();
        return;
    }
    // Turns a missing or oversized file into a plain warning. importCardFile raises an exception
    // for the same conditions, which would end the run through the catch below.
    if (const std::optional<QString> recusa = cardFileRefusal(caminho)) {
        dialogs::warning(*recusa, this);
        return;
    }
    CardImportOptions o;
    o.layout = sis1_->isChecked()   ? CardLayout::Shell
               : sis2_->isChecked() ? CardLayout::Petrobras
               : sis3_->isChecked() ? CardLayout::GtFrota
                                    : CardLayout::GtFrota2;
    o.company = generic::cod_empresa.trimmed();
    o.companyName = generic::nome_empresa;
    o.competence = comp_->date();
    o.tank = tan_.campo->text().trimmed();
    if (!reposicao_->isHidden()) {
        o.topUpTank = rtan_.campo->text().trimmed();
        o.topUpPump = rbom_.campo->text().trimmed();
    }
    o.integrateOdometer = integ1_->isChecked();
    o.integrateFuelling = integ2_->isChecked();
    o.write = gravar_->isChecked();
    const QDate d1 = dat1_->date();
    const QDate d2 = dat2_->date();
    // The date is written year first and at fixed width, so with a full "hh:mm" time the text
    // order of the keys is their time order: 05/03/2024 at 00:00 gives "2024030500:00", which
    // sorts before "2024030523:59".
    o.periodStart = d1.toString(QStringLiteral("yyyyMMdd")) + hor1_->text();
    o.periodEnd = d2.toString(QStringLiteral("yyyyMMdd")) + hor2_->text();
    rejeitados_->clear();
    CardImport imp(db_, o);
    // Captures imp by reference, so it shows the state at the moment of the call. The accepted
    // count moves when a batch is committed, so during a writing run it can lag behind the records
    // read.
    const auto contadores = [&] {
        rl_->setValue(imp.readCount());
        rg_->setValue(imp.acceptedCount());
        rn_->setValue(imp.refusedCount());
    };
    // Refusals already in the grid. Without it, a count resting at 200 would rebuild the grid
    // again for each accepted record that follows. With 250 refusals the grid is rebuilt for each
    // of the first 100 and at 200, and the last 50 appear with the final mostraRecusas.
    int recusasMostradas = 0;
    int falhas = 0;
    try {
        falhas = importCardFile(caminho, imp, [&](const CardFuelling* r) {
            if (r) {
                mostraLeitura(*r);
                contadores();
                // The grid follows at once while it is short, then every hundred refusals.
                if (imp.refusedCount() != recusasMostradas &&
                    (imp.refusedCount() <= 100 || imp.refusedCount() % 100 == 0)) {
                    mostraRecusas(imp);
                    recusasMostradas = imp.refusedCount();
                }
            }
            // Runs for skipped lines too, so the window keeps repainting through a long stretch
            // outside the period. Mouse and keyboard events are held back, so the clerk can't
            // press Integrar again or edit the form while imp is still using the connection.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (...) {
        // The counters say what was committed before the run ended.
        contadores();
        mostraRecusas(imp);
        // Passing the exception on skips the closing message, so an interrupted import is not
        // announced as finished, and leaves the error to the db::handled wrapper around this slot.
        throw;
    }
    contadores();
    mostraRecusas(imp);
    // falhas counts the refusals that could not be stored, and the warning appears once for each:
    // 3 failed rows give three dialogs before the closing message.
    for (int i = 0; i < falhas; ++i)
        dialogs::warning(RefusalStoreError, this);
    dialogs::information(FimDaIntegracao, this);
}

void TT_i_shell::ImprimirClick() {
    // The report gets the database and the company, not the grid's rows, so it can still be
    // printed after Limpar has emptied the grid. The unique_ptr deletes the preview on return;
    // without it, each preview would live on as a child of this window until the window itself is
    // destroyed.
    std::unique_ptr<printing::report::ReportPreview> d(printing::report::createPreview(
        Tqr_incons_abast(db_, generic::cod_empresa.trimmed(), generic::nome_empresa), this));
    dialogs::execModal(d.get());
}

// Empties the typed fields, the descriptions, the path and the results. The layout, the
// integration boxes and Grava Movimento keep their settings, so the next file can be imported the
// same way. Refusals already stored in the database are not touched.
void TT_i_shell::LimparClick() {
    for (TDataEdit* e : {comp_, dat1_, dat2_})
        e->setText(QString());
    for (THoraEdit* e : {hor1_, hor2_})
        e->setText(QString());
    for (const importparts::CodeField* c : {&tan_, &rtan_, &rbom_}) {
        c->campo->setText(QString());
        c->descricao->clear();
    }
    rota_->clear();
    for (QLabel* l : {carro_, odometro_, litros_, kms_})
        l->clear();
    rl_->setValue(0);
    rg_->setValue(0);
    rn_->setValue(0);
    rejeitados_->clear();
    comp_->setFocus();
}

} // namespace fuel
