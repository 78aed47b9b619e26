/*
 * Runs the import dialog: the clerk gives a competence date, tank, pump and period, and one button
 * fetches, checks and optionally posts the fuellings. The constructor builds the fields and ties
 * their exits to handlers that clear the totals of the previous run. IncluirClick drives the whole
 * sequence on the interface thread, from settings to request, reading, check and writing, and
 * stops at the first step that fails with a message. One list of rows passes through these steps
 * and is shown twice, before and after the check, with the status label naming the current stage.
 */
#include "fuel/web_service_import/ipiranga.h"

#include "controls/dataedit.h"
#include "controls/given_actions.h"
#include "controls/horaedit.h"
#include "controls/textedit.h"
#include "controls/typed_guard.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "fuel/web_service_import/fuelling_service.h"
#include "lookups/caller_table.h"
#include "lookups/con_tanque.h"
#include "lookups/picker.h"
#include "lookups/tanks_pumps.h"
#include "registry/shared/form_parts.h"
#include "ui/rows_model.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace fuel {

using registry::parts::named;

namespace {

// The order is shared by three places: these titles, the widths in WidestValues and the values
// mostraLinhas puts in each row. A column added or moved in one must be added or moved in all
// three.
const QStringList RecordColumns{QStringLiteral("HORA DO ABASTECIMENTO"),
                                QStringLiteral("VEÍCULO"),
                                QStringLiteral("HOD FINAL"),
                                QStringLiteral("HOD INICIAL"),
                                QStringLiteral("KM"),
                                QStringLiteral("TANQUE"),
                                QStringLiteral("BOMBA"),
                                QStringLiteral("LITs"),
                                QStringLiteral("INCONSISTÊNCIA")};
// The widest usual value of each column.
const QStringList WidestValues{QStringLiteral("00/00/0000 00:00:00 a 00/00/0000 00:00:00"),
                               QStringLiteral("00000000"),
                               QStringLiteral("0000000.0"),
                               QStringLiteral("0000000.0"),
                               QStringLiteral("0000.0"),
                               QStringLiteral("000"),
                               QStringLiteral("000"),
                               QStringLiteral("0000.0"),
                               QStringLiteral("Diferença Hodometro (0000.0 e 000.0)")};

} // namespace

TT_ipiranga::TT_ipiranga(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    // Its fields choose what is imported.
    formrules::holdsNoValues(this);
    setWindowTitle(QStringLiteral("Integração Sistema Ipiranga - CTASmart"));
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    comp_ = named(new TDataEdit(this), QStringLiteral("comp"));
    tan_ = importparts::codeField(this, QStringLiteral("tan"), QStringLiteral("SpeedButton1"),
                                  QStringLiteral("Consulta Tanques"));
    bom_ = importparts::codeField(this, QStringLiteral("bom"), QStringLiteral("SpeedButton3"),
                                  QStringLiteral("Consulta Bombas"));
    dat1_ = named(new TDataEdit(this), QStringLiteral("dat1"));
    dat2_ = named(new TDataEdit(this), QStringLiteral("dat2"));
    hor1_ = named(new THoraEdit(this), QStringLiteral("hor1"));
    hor2_ = named(new THoraEdit(this), QStringLiteral("hor2"));
    // With these times, the same day in both date fields covers that day from its first to its
    // last minute.
    hor1_->setText(QStringLiteral("00:00"));
    hor2_->setText(QStringLiteral("23:59"));
    g->addWidget(new QLabel(QStringLiteral("Competência:"), this), 0, 0);
    g->addWidget(comp_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Tanque de Combustível:"), this), 1, 0);
    g->addWidget(tan_.campo, 1, 1);
    g->addWidget(tan_.consulta, 1, 2);
    g->addWidget(tan_.descricao, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nº Bomba:"), this), 2, 0);
    g->addWidget(bom_.campo, 2, 1);
    g->addWidget(bom_.consulta, 2, 2);
    g->addWidget(bom_.descricao, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Período Inicial:"), this), 3, 0);
    g->addWidget(dat1_, 3, 1);
    g->addWidget(hor1_, 3, 2);
    g->addWidget(new QLabel(QStringLiteral("Período Final:"), this), 4, 0);
    g->addWidget(dat2_, 4, 1);
    g->addWidget(hor2_, 4, 2);
    auto* integ1 =
        named(new QCheckBox(QStringLiteral("Integra Hodômetro"), this), QStringLiteral("integ1"));
    auto* integ2 = named(new QCheckBox(QStringLiteral("Integra Abastecimento"), this),
                         QStringLiteral("integ2"));
    integ1->setChecked(true);
    integ2->setChecked(true);
    integ2->setEnabled(false);
    // Starts unticked, so a run only fetches and checks until the clerk asks for the writing.
    gravar_ =
        named(new QCheckBox(QStringLiteral("Grava Movimento"), this), QStringLiteral("gravar"));
    g->addWidget(integ1, 5, 1);
    g->addWidget(integ2, 5, 3);
    g->addWidget(gravar_, 6, 1);
    layout->addLayout(g);
    status_ = named(new QLabel(this), QStringLiteral("status"));
    total_ = named(new QLabel(this), QStringLiteral("total"));
    qtd_ = named(new QLabel(this), QStringLiteral("qtd"));
    layout->addWidget(status_);
    layout->addWidget(importparts::gradeRegistros(this, QStringLiteral("registros"), RecordColumns,
                                                  &registros_, WidestValues));
    auto* totais = new QHBoxLayout;
    totais->addWidget(total_);
    totais->addStretch();
    totais->addWidget(qtd_);
    layout->addLayout(totais);

    const QList<QPushButton*> b =
        importparts::buttonStrip(this, layout,
                                 {{QStringLiteral("&Integrar"), QStringLiteral("Incluir")},
                                  {QStringLiteral("&Limpar"), QStringLiteral("Limpar")},
                                  {QStringLiteral("&Sair"), QStringLiteral("Sair")}});
    // The buttons come back as a list, and these indexes follow the order in which they were
    // described above.
    incluir_ = b.at(0);
    QPushButton* limpar = b.at(1);
    QPushButton* sair = b.at(2);
    // The run takes the competence, the period, the tank and the pump the clerk gave, never a day
    // a date field proposed.
    new GivenValueActions({comp_, dat1_, hor1_, dat2_, hor2_, tan_.campo, bom_.campo}, {incluir_},
                          this);

    // The casts give the list one element type, since the date and time fields are different
    // classes.
    for (EditControl* e : {static_cast<EditControl*>(comp_), static_cast<EditControl*>(dat1_),
                           static_cast<EditControl*>(hor1_), static_cast<EditControl*>(dat2_),
                           static_cast<EditControl*>(hor2_)})
        connect(e, &EditControl::exited, this, db::handled(this, &TT_ipiranga::periodoExit));
    // Tank and pump have exits of their own because their code must be looked up before the totals
    // are cleared.
    connect(tan_.campo, &EditControl::exited, this, db::handled(this, &TT_ipiranga::tanExit));
    connect(bom_.campo, &EditControl::exited, this, db::handled(this, &TT_ipiranga::bomExit));
    // Caller codes of this form's own: the pump picker lists every pump.
    lookups::connectPicker<lookups::TT_con_tanque>(tan_.consulta, this, QStringLiteral("J"),
                                                   tan_.campo, nullptr, db_);
    lookups::connectPicker<lookups::TT_con_bomb>(bom_.consulta, this, QStringLiteral("K"),
                                                 bom_.campo, nullptr, db_);
    connect(incluir_, &QPushButton::clicked, this, db::handled(this, &TT_ipiranga::IncluirClick));
    connect(limpar, &QPushButton::clicked, this, db::handled(this, &TT_ipiranga::LimparClick));
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

TT_ipiranga::~TT_ipiranga() = default;

void TT_ipiranga::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when the window is restored.
    // Focus goes to the competence only when the program itself shows the dialog, so a clerk
    // coming back keeps the field in use.
    if (!event->spontaneous())
        comp_->setFocus();
}

void TT_ipiranga::closeEvent(QCloseEvent* event) {
    // The fields are cleared before the dialog closes, so a dialog shown again does not start with
    // the previous competence, tank and pump.
    db::runHandled([this] { LimparClick(); }, this);
    QDialog::closeEvent(event);
}

// The totals describe the last run, and leaving one of its input fields may mean they no longer
// match. The grid keeps its rows until the next run or "&Limpar".
void TT_ipiranga::periodoExit() {
    total_->clear();
    qtd_->clear();
}

void TT_ipiranga::tanExit() {
    importparts::saidaCodigo(db_, tan_, true, lookups::Diesel, this);
    periodoExit();
}

void TT_ipiranga::bomExit() {
    // This form words the refusal of a pump of another product its own way.
    importparts::saidaCodigo(db_, bom_, false, lookups::Diesel, this, PumpNotDiesel);
    periodoExit();
}

void TT_ipiranga::mostraStatus(const QString& text) {
    status_->setText(text);
    // The run holds the interface thread, so without this the new text would not be painted until
    // the end. Leaving out user input keeps a second click from starting another run inside this
    // one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TT_ipiranga::mostraLinhas(const QList<ServiceFuelling>& linhas) {
    // The answer's rows carry no tank or pump here: both columns repeat what the form's fields
    // hold, the same on every row.
    const QString tanque = tan_.campo->text().trimmed();
    const QString bomba = bom_.campo->text().trimmed();
    db::Rows rows;
    for (const ServiceFuelling& l : linhas)
        rows.append(QVariantList{l.timeSpan(), l.vehicle, l.finalOdometer.toString(1),
                                 l.initialOdometer.toString(1), l.km.toString(1), tanque, bomba,
                                 l.litres.toString(1), l.inconsistency});
    // Replaces the grid's contents with the new set, which lets the same call serve both before
    // and after the check.
    registros_->setRows(rows);
}

void TT_ipiranga::IncluirClick() {
    // A disabled button emits no click, but the method can also be called directly, and this keeps
    // the same rule for that path.
    if (!incluir_->isEnabled())
        return;
    // Emptied before the first step that can fail, so that an error message is not shown over the
    // rows of an earlier run.
    registros_->clear();
    // Read again on each run, so a corrected settings file takes effect without reopening the
    // dialog.
    const ServiceSettings c = readServiceSettings(generic::arquivo_configuracao);
    if (!c.service) {
        ui::showRefusal(c.refusal.value_or(Refusal()), this);
        return;
    }
    mostraStatus(QStringLiteral("Conectando a Ipiranga. Aguarde..."));
    QString erro;
    // Blocks here until the answer, an error or the time limit. The period's dates and times are
    // taken from the fields at this moment.
    const std::optional<QByteArray> answer =
        queryService(*c.service,
                     queryUrl(*c.service, queryMoment(dat1_->date(), hor1_->text()),
                              queryMoment(dat2_->date(), hor2_->text())),
                     &erro);
    if (!answer) {
        // Each early return after the first status message clears it, or the label would go on
        // announcing a stage that has ended.
        status_->clear();
        dialogs::warning(erro, this);
        return;
    }
    mostraStatus(QStringLiteral("Lendo abastecimentos..."));
    // Kept as a changeable object because the check and the writing both alter its rows in place.
    ServiceAnswer r = readServiceAnswer(*answer);
    if (r.failure) {
        status_->clear();
        dialogs::warning(*r.failure, this);
        return;
    }
    // Adds up the litres of the whole answer before the check, so rows later found inconsistent
    // are included: 40.0 accepted and 25.5 refused still show 65.5.
    Fixed total;
    for (const ServiceFuelling& l : r.rows)
        total += l.litres;
    // This first display lets the clerk see the fuellings while the check, which queries the
    // database row by row, is running.
    mostraLinhas(r.rows);
    total_->setText(QStringLiteral("Total de Abastecimentos (litros): ") + total.toString(1) +
                    u' ');
    mostraStatus(QStringLiteral("Verificando inconsistências..."));
    int ok = 0, inconsistentes = 0;
    // Must come before the writing, which relies on the inconsistency texts to decide what to
    // skip. It also replaces vehicle codes and fills the initial odometers.
    checkServiceRows(db_, generic::cod_empresa.trimmed(), r.rows, &ok, &inconsistentes);
    // Both figures come from the check alone; a refusal met later, while writing, appears in the
    // grid's last column.
    qtd_->setText(QStringLiteral("Carros ok: ") + QString::number(ok) +
                  QStringLiteral("   Inconsistentes: ") + QString::number(inconsistentes));
    if (gravar_->isChecked()) {
        mostraStatus(QStringLiteral("Gravando..."));
        // The returned number of written rows is not used. Rows refused while posting carry their
        // reason back in the list.
        writeServiceRows(db_, generic::cod_empresa.trimmed(), comp_->date(),
                         tan_.campo->text().trimmed(), bom_.campo->text().trimmed(), r.rows);
    }
    // Shown again because the rows now hold the initial odometer and the inconsistency, which the
    // first display could not have.
    mostraLinhas(r.rows);
    status_->clear();
    dialogs::information(FimDoProcesso, this);
}

// Clears the competence, tank, pump, totals and grid. The period and the "Grava Movimento" tick
// stay as they are, ready for another run over the same days.
void TT_ipiranga::LimparClick() {
    status_->clear();
    total_->clear();
    qtd_->clear();
    comp_->setText(QString());
    // Pointers let the loop work on the members themselves rather than on copies of the two field
    // groups.
    for (const importparts::CodeField* c : {&tan_, &bom_}) {
        c->campo->setText(QString());
        c->descricao->clear();
    }
    registros_->clear();
    comp_->setFocus();
}

} // namespace fuel
