/*
 * Three maintenance dialogs built on one base: one compares and corrects odometer and km plan
 * values, one does so for the km of past executions, and one deletes executed services for good.
 * The base supplies the result lists, the button row, the progress bar and the clearing. Each
 * derived constructor lays out its filters, adds its lists through addList and ends with
 * addButtons, whose button leads to that dialog's IncluirClick. The work runs in the interface
 * thread, so each run calls advance to let the window repaint. Reading and writing the data is
 * left to the functions and classes called from IncluirClick.
 */
#include "maintenance/i_ajuste.h"

#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "maintenance/ajuste_km.h"
#include "maintenance/con_serv.h"
#include "maintenance/order_fields.h"
#include "maintenance/service_catalogue.h"
#include "registry/shared/form_parts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace maintenance {

namespace {

using registry::parts::named;

const QString Sucesso = QStringLiteral("Ajustes realizados com sucesso !");
const QString SemCorrecao =
    QStringLiteral("Leitura de Inconsistências realizada (não houve correção) !");

// A heading line with each title starting at its (1-based) position.
QString titulos(const QList<std::pair<int, QString>>& colunas) {
    QString linha;
    // Pads the line to posicao - 1 characters before adding a title. With positions 1 and 18,
    // "VEÍCULO" takes characters 1 to 7, the line is padded to 17, and "ATUAL" starts at 18.
    // Positions must rise: leftJustified does not cut, so a title that is too long pushes the next
    // one to the right.
    for (const auto& [posicao, titulo] : colunas)
        linha = linha.leftJustified(posicao - 1, u' ') + titulo;
    return linha;
}

// The message at the end of a procedure that writes corrections.
void informaGravacao(const QStringList& alterados, QWidget* form) {
    // An empty list means that no value was left uncorrected, so plain success is reported.
    if (alterados.isEmpty()) {
        dialogs::information(Sucesso, form);
        return;
    }
    dialogs::warning(QStringLiteral("Ajustes realizados, exceto os valores alterados em outra "
                                    "estação durante o ajuste (não corrigidos):\n") +
                         alterados.join(u'\n'),
                     form);
}

// Frames a from/to pair of filter fields. The fields are created by the caller and moved into the
// new group box, which owns them from then on.
QGroupBox* faixa(const QString& titulo, const QString& inicial, TTextEdit* de, const QString& final,
                 TTextEdit* ate, QWidget* parent) {
    auto* g = new QGroupBox(titulo, parent);
    de->setParent(g);
    ate->setParent(g);
    auto* l = new QGridLayout(g);
    l->addWidget(new QLabel(inicial, g), 0, 0);
    l->addWidget(de, 0, 1);
    l->addWidget(new QLabel(final, g), 1, 0);
    l->addWidget(ate, 1, 1);
    l->setColumnStretch(2, 1);
    return g;
}

} // namespace

// ---- the shared shape

AjusteForm::AjusteForm(const QString& formName, const QString& caption, db::Database& db,
                       QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(formName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
}

// Adds a heading and the list below it. Both use the same fixed-width font, because the columns
// are made with spaces and line up only when every character is equally wide.
QListWidget* AjusteForm::addList(QBoxLayout* layout, const QString& name,
                                 const QStringList& heading, int characters) {
    const QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* titulo = new QLabel(heading.join(u'\n'), this);
    titulo->setFont(fixa);
    auto* lista = named(new QListWidget(this), name);
    lista->setFont(fixa);
    lista->setSelectionMode(QAbstractItemView::NoSelection);
    // Wide enough for the longest expected line plus two characters: with characters = 52, the
    // width of 54 zeros.
    lista->setMinimumWidth(QFontMetrics(fixa).horizontalAdvance(QString(characters + 2, u'0')));
    layout->addWidget(titulo);
    layout->addWidget(lista, 1);
    // Registered here so that clearLists empties it without each dialog naming its own lists.
    lists_ << lista;
    return lista;
}

// Adds the bottom row and, if asked, the bar above it. With progress false no bar is made, which
// is why advance and clearLists test progresso_ first.
void AjusteForm::addButtons(QBoxLayout* layout, bool progress) {
    if (progress) {
        progresso_ = named(new QProgressBar(this), QStringLiteral("progresso"));
        // A range of 0 to 0 would make Qt show a moving busy bar, so the idle bar runs from 0 to
        // 1.
        progresso_->setRange(0, 1);
        progresso_->setValue(0);
        layout->addWidget(progresso_);
    }
    auto* row = new QHBoxLayout;
    ajustar_ = named(new QPushButton(QStringLiteral("&Ajustar"), this), QStringLiteral("incluir"));
    auto* sair = named(new QPushButton(QStringLiteral("&Sair"), this), QStringLiteral("sair"));
    row->addStretch();
    row->addWidget(ajustar_);
    row->addWidget(sair);
    layout->addLayout(row);
    // Calls the IncluirClick of the derived dialog, inside runHandled so that a database error in
    // a run is dealt with in one place for all three dialogs.
    connect(ajustar_, &QPushButton::clicked, this,
            [this] { db::runHandled([this] { IncluirClick(); }, this); });
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    registry::parts::enterMovesFocus(this);
}

// Moves the bar, if there is one, and lets pending repaints happen during a long run. User input
// is held back meanwhile, so a second click on the button cannot start IncluirClick inside itself.
void AjusteForm::advance(int value) {
    if (progresso_)
        progresso_->setValue(value);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void AjusteForm::clearLists() {
    for (QListWidget* l : std::as_const(lists_))
        l->clear();
    if (progresso_)
        progresso_->setValue(0);
}

void AjusteForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Opening the dialog again starts with empty lists, while restoring it from minimised is a
    // spontaneous show and keeps the results.
    if (!event->spontaneous())
        clearLists();
}

// ---- odometer and km plan

TT_i_ajuste::TT_i_ajuste(db::Database& db, QWidget* parent)
    : AjusteForm(FormName, QStringLiteral("Ajuste de Km´s (Hodômetro/Serviços e Agregados/Chassi)"),
                 db, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* filtros = new QHBoxLayout;
    car1_ = fields::vehicleFilterField(this, QStringLiteral("car1"));
    car2_ = fields::vehicleFilterField(this, QStringLiteral("car2"));
    ser1_ = fields::serviceFilterField(this, QStringLiteral("ser1"));
    ser2_ = fields::serviceFilterField(this, QStringLiteral("ser2"));
    filtros->addWidget(faixa(QStringLiteral(" Veículo "), QStringLiteral("Inicial:"), car1_,
                             QStringLiteral("Final:"), car2_, this));
    filtros->addWidget(faixa(QStringLiteral(" Serviço "), QStringLiteral("Inicial:"), ser1_,
                             QStringLiteral("Final:"), ser2_, this));
    auto* opcoes = new QVBoxLayout;
    // The two radio buttons have the same parent, so Qt keeps them exclusive, and IncluirClick
    // needs to read only cara2_.
    cara1_ = named(new QRadioButton(QStringLiteral("Exec Única"), this), QStringLiteral("cara1"));
    cara2_ = named(new QRadioButton(QStringLiteral("Sequencial"), this), QStringLiteral("cara2"));
    cara2_->setChecked(true);
    gravar_ =
        named(new QCheckBox(QStringLiteral("Gravar Ajustes"), this), QStringLiteral("gravar"));
    gravar_->setChecked(true);
    // The element type is spelled out because the list mixes radio buttons and a check box, from
    // which no common pointer type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{cara1_, cara2_, gravar_})
        opcoes->addWidget(w);
    filtros->addLayout(opcoes);
    layout->addLayout(filtros);

    auto* listas = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    hodometro_ = addList(esquerda, QStringLiteral("hodometro"),
                         {QStringLiteral("INCONSISTÊNCIAS - HODÔMETRO"),
                          titulos({{1, QStringLiteral("VEÍCULO")},
                                   {18, QStringLiteral("ATUAL")},
                                   {28, QStringLiteral("CORRIGIDO")},
                                   {42, QStringLiteral("DIFERENÇA")}})},
                         52);
    servicos_ = addList(direita, QStringLiteral("servicos"),
                        {QStringLiteral("INCONSISTÊNCIAS - SERVIÇOS E AGREGADOS"),
                         titulos({{1, QStringLiteral("VEÍCULO")},
                                  {12, QStringLiteral("SERV")},
                                  {21, QStringLiteral("KM ATUAL")},
                                  {33, QStringLiteral("CORRIGIDA")},
                                  {46, QStringLiteral("DIFERENÇA")}})},
                        63);
    listas->addLayout(esquerda);
    listas->addLayout(direita);
    layout->addLayout(listas, 1);
    addButtons(layout, true);
}

// Gathers the filter once, then handles one vehicle per pass, so the lists and the bar grow while
// the run goes on. Changes made to the fields later do not affect a run already started.
void TT_i_ajuste::IncluirClick() {
    clearLists();
    FiltroAjusteKm f;
    f.car1 = car1_->text();
    f.car2 = car2_->text();
    f.ser1 = ser1_->text();
    f.ser2 = ser2_->text();
    f.sequencial = cara2_->isChecked();
    // Travels with the filter to AjusteKm. In this method it only chooses the closing message; the
    // differences are listed either way.
    f.gravar = gravar_->isChecked();
    AjusteKm ajuste(db_, f);
    const QList<VeiculoAjuste> veiculos = ajuste.veiculos();
    // At least 1, so that a filter matching no vehicle does not turn the bar into a busy
    // indicator. With 40 vehicles the maximum is 40 and the last pass sets the bar to 40.
    progresso_->setMaximum(qMax(1, int(veiculos.size())));
    QStringList alterados;
    for (int i = 0; i < veiculos.size(); ++i) {
        const AjusteVeiculo a = ajuste.ajusta(veiculos.at(i));
        // The odometer result is optional, so a vehicle without one adds no line to the left list,
        // while its services can still add lines to the right one.
        if (a.hodometro)
            hodometro_->addItem(linhaHodometro(a.veiculo.C_COD, *a.hodometro));
        for (const AjusteServicoKm& s : a.servicos)
            servicos_->addItem(linhaServicoKm(a.veiculo.C_COD, s));
        // Collected over all vehicles, so the user gets one message at the end instead of one for
        // each vehicle.
        alterados << a.alterados;
        advance(i + 1);
    }
    if (f.gravar)
        informaGravacao(alterados, this);
    else
        dialogs::information(SemCorrecao, this);
}

// ---- km recorded on past executions

TT_i_ajuste2::TT_i_ajuste2(db::Database& db, QWidget* parent)
    : AjusteForm(FormName, QStringLiteral("Ajuste de Km (Serviços Executados)"), db, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    ser1_ = fields::serviceFilterField(this, QStringLiteral("ser1"));
    ser2_ = fields::serviceFilterField(this, QStringLiteral("ser2"));
    topo->addWidget(faixa(QStringLiteral(" Filtro "), QStringLiteral("Serviço Inicial:"), ser1_,
                          QStringLiteral("Serviço Final:"), ser2_, this));
    auto* opcoes = new QVBoxLayout;
    gravar_ =
        named(new QCheckBox(QStringLiteral("Gravar Ajustes"), this), QStringLiteral("gravar"));
    // Tab passes over this box. Together with its unchecked start, that makes writing a choice the
    // user takes with the mouse; otherwise the run only lists.
    gravar_->setFocusPolicy(Qt::ClickFocus);
    somente_ = named(new QCheckBox(QStringLiteral("Mostrar somente Inconsistências"), this),
                     QStringLiteral("somente"));
    opcoes->addWidget(gravar_);
    opcoes->addWidget(somente_);
    topo->addLayout(opcoes);
    topo->addStretch();
    layout->addLayout(topo);
    // The first heading line holds just the upper halves of two-line titles: "KM" at 75 and 96
    // stands above "EXECUÇÃO" and "APURAÇÃO" at the same positions.
    lista_ = addList(layout, QStringLiteral("lista"),
                     {titulos({{75, QStringLiteral("KM")}, {96, QStringLiteral("KM")}}),
                      titulos({{1, QStringLiteral("O/S")},
                               {10, QStringLiteral("DATA")},
                               {21, QStringLiteral("VEÍCULO")},
                               {30, QStringLiteral("COD")},
                               {34, QStringLiteral("DESCRIÇÃO")},
                               {75, QStringLiteral("EXECUÇÃO")},
                               {85, QStringLiteral("ULT DATA")},
                               {96, QStringLiteral("APURAÇÃO")},
                               {108, QStringLiteral("DIFERENÇA")}})},
                     118);
    addButtons(layout, true);
}

// First goes through the services and lists their executions, and writes only after the whole
// reading is done, in a single call to gravaExecucoes.
void TT_i_ajuste2::IncluirClick() {
    clearLists();
    const QList<ServicoAjuste> servicos = servicosParaAjuste(db_, ser1_->text(), ser2_->text());
    progresso_->setMaximum(qMax(1, int(servicos.size())));
    ApuracaoExecucoes apuracao(db_, generic::cod_empresa.trimmed());
    QList<ExecucaoAjuste> inconsistentes;
    for (int i = 0; i < servicos.size(); ++i) {
        // Services without zeraKm are passed over, but still move the bar, since its maximum
        // counts them too.
        if (servicos.at(i).zeraKm)
            for (const ExecucaoAjuste& e : apuracao.execucoes(servicos.at(i).S_COD)) {
                // Collecting and showing are separate: the check box narrows the list, never what
                // is written. A consistent execution is listed only while the box is unchecked and
                // is not collected in either case.
                if (e.inconsistente)
                    inconsistentes << e;
                if (e.inconsistente || !somente_->isChecked())
                    lista_->addItem(linhaExecucao(e));
            }
        advance(i + 1);
    }
    if (!gravar_->isChecked()) {
        dialogs::information(SemCorrecao, this);
        return;
    }
    informaGravacao(gravaExecucoes(db_, inconsistentes).alterados, this);
}

// ---- definitive deletion

TT_i_ajuste3::TT_i_ajuste3(db::Database& db, QWidget* parent)
    : AjusteForm(FormName, QStringLiteral("Exclusão DEFINITIVA de Serviços Executados"), db,
                 parent) {
    auto* layout = new QVBoxLayout(this);
    auto* filtro = new QGroupBox(QStringLiteral(" Filtro "), this);
    auto* g = new QGridLayout(filtro);
    ser1_ = fields::serviceFilterField(filtro, QStringLiteral("ser1"));
    ser2_ = fields::serviceFilterField(filtro, QStringLiteral("ser2"));
    desSer1_ = registry::parts::panel(QStringLiteral("des_ser1"), filtro);
    desSer2_ = registry::parts::panel(QStringLiteral("des_ser2"), filtro);
    const QString dica = QStringLiteral("Consulta Serviços e Agregados");
    // Each pass fills one row of the grid, so both ends of the range get the same field, search
    // button and description panel.
    int linha = 0;
    for (auto [campo, painel, botao] : {std::tuple{ser1_, desSer1_, QStringLiteral("consulta1")},
                                        std::tuple{ser2_, desSer2_, QStringLiteral("consulta2")}}) {
        QPushButton* consulta = registry::parts::searchButton(botao, dica, filtro);
        g->addWidget(new QLabel(QStringLiteral("Serviço:"), filtro), linha, 0);
        g->addWidget(campo, linha, 1);
        g->addWidget(consulta, linha, 2);
        g->addWidget(painel, linha, 3);
        // A plain copy for the lambda to capture, as structured bindings cannot be captured before
        // C++20.
        TTextEdit* c = campo;
        connect(c, &EditControl::exited, this, [this, c] { ser1Exit(c); });
        lookups::connectPicker<TT_con_serv>(consulta, this, QStringLiteral("C"), c, c, db_);
        ++linha;
    }
    g->setColumnStretch(3, 1);
    layout->addWidget(filtro);
    // Checked and locked, so it tells the user what the run includes but offers no choice. Only
    // cadastro_ below is read into the request.
    movimento_ = named(new QCheckBox(QStringLiteral("Excluir Movimento O/S"), this),
                       QStringLiteral("movimento"));
    movimento_->setChecked(true);
    movimento_->setEnabled(false);
    cadastro_ = named(new QCheckBox(QStringLiteral("Excluir Serviços/Agregados"), this),
                      QStringLiteral("cadastro"));
    layout->addWidget(movimento_);
    layout->addWidget(cadastro_);
    status_ = named(new QLabel(this), QStringLiteral("status"));
    layout->addWidget(status_);
    lista_ = addList(layout, QStringLiteral("lista"),
                     {titulos({{10, QStringLiteral("DATA")},
                               {21, QStringLiteral("VEÍCULO")},
                               {30, QStringLiteral("COD")},
                               {34, QStringLiteral("DESCRIÇÃO")},
                               {95, QStringLiteral("EXECUÇÃO")},
                               {104, QStringLiteral("O/S")}})},
                     108);
    // No bar here: progress is told through status_ and the refreshed list.
    addButtons(layout, false);
}

// Serves both fields: the one that was left decides which panel shows the description. An unknown
// code is reported, erased and given the focus again.
void TT_i_ajuste3::ser1Exit(TTextEdit* field) {
    QLabel* painel = field == ser1_ ? desSer1_ : desSer2_;
    painel->clear();
    const QString codigo = field->text().trimmed();
    if (!codigo.isEmpty()) {
        db::runHandled(
            [&] {
                if (const std::optional<Servico> s = leServico(db_, codigo)) {
                    painel->setText(s->S_DE1);
                    return;
                }
                dialogs::warning(QStringLiteral("Serviço não encontrado."), this);
                field->setText(QString());
                field->setFocus();
            },
            this);
    }
    // Evaluated after the lookup, which may have erased the code, so the button is enabled only
    // with both ends filled in.
    ajustar_->setEnabled(!ser1_->text().trimmed().isEmpty() && !ser2_->text().trimmed().isEmpty());
}

// Checks the range, asks for confirmation, deletes, and leaves the list of affected executions on
// screen.
void TT_i_ajuste3::IncluirClick() {
    ExclusaoServicos pedido;
    pedido.empresa = generic::cod_empresa.trimmed();
    pedido.ser1 = ser1_->text().trimmed();
    pedido.ser2 = ser2_->text().trimmed();
    pedido.excluirCadastro = cadastro_->isChecked();
    // The button is enabled when the dialog is built and follows the fields only after one has
    // been left, so empty ends are checked here as well. An empty end must not be taken as an open
    // range.
    if (pedido.ser1.isEmpty() || pedido.ser2.isEmpty())
        return;
    if (!dialogs::okCancel(QStringLiteral("Confirme a operação..."), this))
        return;
    // Replaces the list instead of adding to it, because it is called at each reported stage and
    // once more with the final result.
    const auto mostra = [this](const QList<LinhaExclusao>& linhas) {
        lista_->clear();
        for (const LinhaExclusao& l : linhas)
            lista_->addItem(linhaExclusao(l));
    };
    // The callback runs during the deletion, at the stages excluiServicosExecutados reports.
    // Without a bar, advance(0) serves only to repaint the status text and the list before the
    // work goes on.
    const QList<LinhaExclusao> linhas = excluiServicosExecutados(
        db_, pedido, [&](const QString& etapa, const QList<LinhaExclusao>& lidas) {
            status_->setText(etapa);
            mostra(lidas);
            advance(0);
        });
    mostra(linhas);
    status_->clear();
    dialogs::information(QStringLiteral("Exclusão realizada com sucesso !"), this);
    // Empties the range and disables the button, so another deletion needs its codes entered
    // again. The result list is kept for the user to read.
    for (TTextEdit* e : {ser1_, ser2_})
        e->setText(QString());
    desSer1_->clear();
    desSer2_->clear();
    ajustar_->setEnabled(false);
    ser1_->setFocus();
}

} // namespace maintenance
