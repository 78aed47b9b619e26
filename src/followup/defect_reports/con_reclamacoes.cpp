#include "followup/defect_reports/con_reclamacoes.h"

#include "core/dialogs.h"
#include "core/generic.h"
#include "db/database.h"
#include "db/error_policy.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace followup {

namespace {

enum Coluna { Marca, Numero, Data, Hora, Problema, Colunas };

} // namespace

void ReclamacoesModel::setLinhas(QList<LinhaReclamacao> linhas) {
    beginResetModel();
    linhas_ = std::move(linhas);
    endResetModel();
}

void ReclamacoesModel::linhaMudou(int row) {
    emit dataChanged(index(row, 0), index(row, Colunas - 1));
}

int ReclamacoesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(linhas_.size());
}

int ReclamacoesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Colunas;
}

QVariant ReclamacoesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= linhas_.size())
        return {};
    const LinhaReclamacao& l = linhas_.at(index.row());
    if (index.column() == Marca)
        return role == Qt::CheckStateRole ? QVariant(l.marcada ? Qt::Checked : Qt::Unchecked)
                                          : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Numero:
            return QString::number(l.c.CD_NUM);
        case Data:
            return l.c.CD_DAT.toString(generic::formato_data);
        case Hora:
            return l.c.CD_HOR;
        case Problema:
            return l.textos[0];
        }
        return {};
    case Qt::ForegroundRole:
        return QColor(l.c.CD_STA == u"R" ? Qt::red : Qt::black);
    case Qt::TextAlignmentRole:
        return int(index.column() == Problema ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    }
    return {};
}

bool ReclamacoesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != Marca || role != Qt::CheckStateRole)
        return false;
    emit marcada(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ReclamacoesModel::flags(const QModelIndex& index) const {
    if (index.column() == Marca)
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled;
}

QVariant ReclamacoesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titulos{QString(), QStringLiteral("Nº"), QStringLiteral("DATA"),
                                     QStringLiteral("HORA"), QStringLiteral("PROBLEMA RELATADO")};
    return titulos.value(section);
}

TT_con_reclamacoes::TT_con_reclamacoes(db::Database& db, const QString& veiculo, QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , veiculo_(veiculo) {
    setObjectName(FormName);
    resize(760, 420);
    auto* layout = new QVBoxLayout(this);
    topo_ = new QWidget(this);
    auto* top = new QHBoxLayout(topo_);
    todas_ = new QCheckBox(QStringLiteral("Marcar Todas"), topo_);
    todas_->setObjectName(QStringLiteral("todas"));
    top->addWidget(todas_);
    top->addStretch();
    layout->addWidget(topo_);

    model_ = new ReclamacoesModel(this);
    grade_ = new QTableView(this);
    grade_->setObjectName(QStringLiteral("reclamacoes"));
    grade_->setModel(model_);
    grade_->verticalHeader()->setDefaultSectionSize(30);
    grade_->verticalHeader()->hide();
    grade_->horizontalHeader()->setStretchLastSection(true);
    grade_->setColumnWidth(Marca, 24);
    layout->addWidget(grade_);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* sair = new QPushButton(QStringLiteral("Confirmar"), this);
    sair->setObjectName(QStringLiteral("Sair"));
    botoes->addWidget(sair);
    layout->addLayout(botoes);

    telaSel_ = new QWidget(this);
    telaSel_->setObjectName(QStringLiteral("tela_sel"));
    telaSel_->setAutoFillBackground(true);
    auto* sel = new QVBoxLayout(telaSel_);
    auto* titulo = new QHBoxLayout;
    titulo->addWidget(new QLabel(QStringLiteral("SELECIONE OS ITENS RECLAMADOS"), telaSel_));
    auto* fechar = new QPushButton(QStringLiteral("x"), telaSel_);
    fechar->setObjectName(QStringLiteral("ed_fechar"));
    titulo->addWidget(fechar);
    sel->addLayout(titulo);
    for (int i = 0; i < 4; ++i) {
        itens_[i] = new QCheckBox(telaSel_);
        itens_[i]->setObjectName(QStringLiteral("item%1").arg(i + 1));
        sel->addWidget(itens_[i]);
    }
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), telaSel_);
    confirmar->setObjectName(QStringLiteral("BitBtn6"));
    sel->addWidget(confirmar);
    telaSel_->resize(420, 200);
    telaSel_->hide();

    connect(model_, &ReclamacoesModel::marcada, this,
            [this](int row, bool on) { reclamacoesCheckBoxClick(row, on); });
    connect(todas_, &QCheckBox::clicked, this, db::handled(this, &TT_con_reclamacoes::todasClick));
    connect(sair, &QPushButton::clicked, this, db::handled(this, &TT_con_reclamacoes::SairClick));
    connect(confirmar, &QPushButton::clicked, this,
            db::handled(this, &TT_con_reclamacoes::BitBtn6Click));
    connect(fechar, &QPushButton::clicked, this,
            db::handled(this, &TT_con_reclamacoes::ed_fecharClick));
}

void TT_con_reclamacoes::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    db::runHandled([this] { FormActivate(); }, this);
}

void TT_con_reclamacoes::FormActivate() {
    descricoes_.carrega(db_);
    QList<LinhaReclamacao> linhas;
    for (const Comunicacao& c : reclamacoesDoVeiculo(db_, generic::cod_empresa, veiculo_)) {
        LinhaReclamacao l;
        l.c = c;
        for (int i = 0; i < 4; ++i)
            l.textos[i] = textoReclamacao(c, i, descricoes_);
        linhas.append(l);
    }
    model_->setLinhas(linhas);
}

void TT_con_reclamacoes::reclamacoesCheckBoxClick(int row, bool on) {
    if (row < 0 || row >= model_->linhas().size())
        return;
    LinhaReclamacao& l = model_->linhas()[row];
    l.marcada = on;
    itens_[0]->setChecked(true);
    for (int i = 1; i < 4; ++i)
        itens_[i]->setChecked(false);
    if (on) {
        l.escolhidos = {true, false, false, false};
        if (!l.textos[1].trimmed().isEmpty()) {
            linhaSel_ = row;
            for (int i = 0; i < 4; ++i) {
                itens_[i]->setText(l.textos[i]);
                itens_[i]->setVisible(i == 0 || !l.textos[i].trimmed().isEmpty());
            }
            telaSel_->move((width() - telaSel_->width() - 20) / 2,
                           (height() - telaSel_->height() - 20) / 2);
            telaSel_->show();
            telaSel_->raise();
            topo_->setEnabled(false);
            grade_->setEnabled(false);
        }
    }
    if (on)
        grade_->selectRow(row);
    else
        grade_->clearSelection();
    model_->linhaMudou(row);
}

void TT_con_reclamacoes::BitBtn6Click() {
    if (linhaSel_ >= 0 && linhaSel_ < model_->linhas().size()) {
        LinhaReclamacao& l = model_->linhas()[linhaSel_];
        for (int i = 0; i < 4; ++i)
            l.escolhidos[i] = itens_[i]->isChecked();
    }
    fechaSelecao();
}

void TT_con_reclamacoes::ed_fecharClick() {
    fechaSelecao();
}

void TT_con_reclamacoes::fechaSelecao() {
    linhaSel_ = -1;
    telaSel_->hide();
    topo_->setEnabled(true);
    grade_->setEnabled(true);
}

// Every complaint with every defect it reports.
void TT_con_reclamacoes::todasClick() {
    const bool on = todas_->isChecked();
    QList<LinhaReclamacao>& linhas = model_->linhas();
    for (int row = 0; row < linhas.size(); ++row) {
        LinhaReclamacao& l = linhas[row];
        l.marcada = on;
        for (int i = 0; i < 4; ++i)
            l.escolhidos[i] = on && !l.c.CD_DE[i].trimmed().isEmpty();
        model_->linhaMudou(row);
    }
}

void TT_con_reclamacoes::SairClick() {
    accept();
}

QList<maintenance::ChosenComplaint> TT_con_reclamacoes::escolhidas() const {
    QList<maintenance::ChosenComplaint> out;
    for (const LinhaReclamacao& l : model_->linhas()) {
        if (!l.marcada)
            continue;
        for (int i = 0; i < 4; ++i)
            if (l.escolhidos[i])
                out.append({l.c.CD_NUM, l.textos[i]});
    }
    return out;
}

maintenance::ComplaintPicker seletorReclamacoes(db::Database& db) {
    return [&db](QWidget* owner, const QString& caption, const QString& veiculo) {
        TT_con_reclamacoes picker(db, veiculo, owner);
        picker.setWindowTitle(caption);
        if (dialogs::execModal(&picker) != QDialog::Accepted)
            return QList<maintenance::ChosenComplaint>();
        return picker.escolhidas();
    };
}

} // namespace followup
