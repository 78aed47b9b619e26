/*
 * Builds a lookup window for services, whose filter fields are turned into a list request and
 * whose chosen code is handed back to the caller. The constructor lays out the filters, and every
 * change to them ends in filtroAlterado, which asks the base for the description column and then
 * sets the OK button again. listFor supplies the request for a column, with filtro reading the
 * fields at that moment, so no copy of the filter is kept. returnChoice passes on the code that
 * codigoAtual takes from the grid.
 */
#include "maintenance/service_catalogue/con_serv.h"

#include "controls/textedit.h"
#include "lookups/caller_table.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace maintenance {

namespace {

// Positions in the heading list given to Picker, counted from 0; reordering the headings means
// changing these too.
constexpr int ColunaCodigo = 2;
constexpr int ColunaDescricao = 3;

TTextEdit* codigo2(QWidget* parent, const char* name) {
    auto* e = new TTextEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(2);
    return e;
}

} // namespace

TT_con_serv::TT_con_serv(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta de Serviços e Agregados"),
             {{QStringLiteral("SETOR")},
              {QStringLiteral("GRUPO")},
              {QStringLiteral("CÓDIGO")},
              {QStringLiteral("DESCRIÇÃO")}},
             db, parent) {
    resize(620, 460);
    auto* filtros = new QHBoxLayout;

    auto* grupoTipo = new QGroupBox(QStringLiteral(" Tipo "), this);
    auto* lt = new QVBoxLayout(grupoTipo);
    // The index ties these names and captions to tipos in filtro: button 2, "Tarefas", must stay
    // ServiceLookupType::Task there.
    const char* nomes[] = {"s1", "s2", "s3", "s4"};
    const QString textos[] = {QStringLiteral("Serviço Normal"), QStringLiteral("Revisão"),
                              QStringLiteral("Tarefas"), QStringLiteral("Todos")};
    for (int i = 0; i < 4; ++i) {
        tipo_[i] = new QRadioButton(textos[i], grupoTipo);
        tipo_[i]->setObjectName(QString::fromLatin1(nomes[i]));
        lt->addWidget(tipo_[i]);
        // clicked is not emitted by setChecked, so the default set below does not start a search
        // while razao_ and the bounds are still uncreated.
        connect(tipo_[i], &QRadioButton::clicked, this, &TT_con_serv::filtroAlterado);
    }
    tipo_[3]->setChecked(true);
    filtros->addWidget(grupoTipo);

    auto* grupoFiltro = new QGroupBox(QStringLiteral(" Filtro "), this);
    auto* lf = new QGridLayout(grupoFiltro);
    razao_ = new QLineEdit(grupoFiltro);
    razao_->setObjectName(QStringLiteral("razao"));
    razao_->setMaxLength(80);
    connect(razao_, &QLineEdit::textEdited, this, &TT_con_serv::filtroAlterado);
    set1_ = codigo2(grupoFiltro, "set1");
    set2_ = codigo2(grupoFiltro, "set2");
    gru1_ = codigo2(grupoFiltro, "gru1");
    gru2_ = codigo2(grupoFiltro, "gru2");
    lf->addWidget(new QLabel(QStringLiteral("Descrição:"), grupoFiltro), 0, 0);
    // The description, as wide as its 80 characters, spans an empty last column that takes the
    // room the bounds leave: the final bounds' captions stay beside their fields.
    lf->addWidget(razao_, 0, 1, 1, 4);
    lf->setColumnStretch(4, 1);
    lf->addWidget(new QLabel(QStringLiteral("Setor Inicial:"), grupoFiltro), 1, 0);
    lf->addWidget(set1_, 1, 1);
    lf->addWidget(new QLabel(QStringLiteral("Setor Final:"), grupoFiltro), 1, 2);
    lf->addWidget(set2_, 1, 3);
    lf->addWidget(new QLabel(QStringLiteral("Grupo Inicial:"), grupoFiltro), 2, 0);
    lf->addWidget(gru1_, 2, 1);
    lf->addWidget(new QLabel(QStringLiteral("Grupo Final:"), grupoFiltro), 2, 2);
    lf->addWidget(gru2_, 2, 3);
    // The bounds apply on leaving the field, not per keystroke like the description, so a
    // half-typed code does not filter.
    for (TTextEdit* e : {set1_, set2_, gru1_, gru2_})
        connect(e, &EditControl::exited, this, &TT_con_serv::filtroAlterado);
    filtros->addWidget(grupoFiltro, 1);
    filterArea()->addLayout(filtros);

    // The base enables "&Ok" by the first column (the sector); here the code decides.
    connect(grid()->horizontalHeader(), &QHeaderView::sectionClicked, this, &TT_con_serv::ajustaOk);
}

// The column is cast straight to ServiceLookupOrder, so that enum must follow the grid's column
// order; listFor has already refused values outside 0..3.
ServiceFilter TT_con_serv::filtro(int column) const {
    ServiceFilter f;
    const ServiceLookupType tipos[] = {ServiceLookupType::Normal, ServiceLookupType::Revision,
                                       ServiceLookupType::Task, ServiceLookupType::All};
    for (int i = 0; i < 4; ++i)
        if (tipo_[i]->isChecked())
            f.type = tipos[i];
    f.description = razao_->text();
    f.firstSector = set1_->text();
    f.lastSector = set2_->text();
    f.firstGroup = gru1_->text();
    f.lastGroup = gru2_->text();
    f.order = static_cast<ServiceLookupOrder>(column);
    return f;
}

std::optional<db::ListRequest> TT_con_serv::listFor(int column) {
    if (column < 0 || column > ColunaDescricao)
        return std::nullopt;
    return serviceLookupRequest(filtro(column));
}

// Any filter change goes back to description order, even if another heading was clicked before.
// ajustaOk comes last because it reads the model's rows.
void TT_con_serv::filtroAlterado() {
    TitleClick(ColunaDescricao);
    ajustaOk();
}

void TT_con_serv::activate() {
    filtroAlterado();
}

// With no current row the first one counts as chosen; an empty list gives an empty string.
QString TT_con_serv::codigoAtual() const {
    if (model()->rowCount() == 0)
        return {};
    const int row = grid()->currentIndex().isValid() ? grid()->currentIndex().row() : 0;
    return model()->data(model()->index(row, ColunaCodigo), Qt::UserRole).toString();
}

// Tests row 0, whatever row is current: a first row with a blank code disables the button just as
// an empty list does.
void TT_con_serv::ajustaOk() {
    okButton()->setEnabled(model()->rowCount() > 0 &&
                           !model()->data(model()->index(0, ColunaCodigo)).toString().isEmpty());
}

void TT_con_serv::returnChoice() {
    lookups::returnTo(FormName, callerCode(), codigoAtual());
}

} // namespace maintenance
