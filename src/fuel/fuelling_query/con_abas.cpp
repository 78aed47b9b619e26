/*
 * Builds a look-up window over one day's fuellings, with filter fields above the grid and five
 * read-only totals below it. Leaving a filter field, clicking the check box or switching company
 * runs refresh, which loads the list through listFor with the values packed by filter() and then
 * adds up the rows now in the model. activate sets the date and the sort column before its
 * refresh. When the fuelling entry is the caller, returnChoice turns the current row into a key
 * with its tank and pump codes and passes it to onChoose.
 */
#include "fuel/fuelling_query/con_abas.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/query.h"
#include "ui/company_combo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace fuel {

namespace {

constexpr int Shown = 9;  // the grid's columns; the key and codes follow, hidden
constexpr int Summed = 5; // DIESEL, REPOS, ÁGUA, ARLA and KM are totalled

QString quantityText(const QVariant& v) {
    return generic::formatFloat(Fixed::fromVariant(v).toDouble(), 1, true);
}

lookups::Picker::Column number(const char* title) {
    return {QString::fromUtf8(title), quantityText, Qt::AlignRight | Qt::AlignVCenter};
}

} // namespace

// The columns stand in the order of the SELECT in fuellingList, and showTotals and returnChoice
// read them by number, so adding or moving one means changing all of these together.
TT_con_abas::TT_con_abas(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta Abastecimentos e Km"),
             {{QStringLiteral("VEÍCULO")},
              {QStringLiteral("SEQ"), {}, Qt::AlignRight | Qt::AlignVCenter},
              number("DIESEL"),
              number("REPOS"),
              number("ÁGUA"),
              number("ARLA"),
              number("HOD INICIAL"),
              number("HOD FINAL"),
              number("KM"),
              {QStringLiteral("EMP")},
              {QStringLiteral("DATA")},
              {QStringLiteral("TQ")},
              {QStringLiteral("BB")},
              {QStringLiteral("TQR")},
              {QStringLiteral("BBR")}},
             db, parent) {
    resize(760, 460);
    // Columns 9 to 14 stay in the model although the grid hides them, because returnChoice takes
    // the company, date, tank and pump codes from there.
    for (int c = Shown; c < model()->columnCount(); ++c)
        grid()->setColumnHidden(c, true);

    auto* filtro = new QGridLayout;
    empresas_ = new CompanyCombo(this);
    dat_ = new TDataEdit(this);
    dat_->setObjectName(QStringLiteral("dat"));
    consolidar_ = new QCheckBox(QStringLiteral("Consolidar Empresas"), this);
    consolidar_->setObjectName(QStringLiteral("consolidar"));
    const auto code = [this](const char* name) {
        auto* e = new TTextEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(3);
        connect(e, &EditControl::exited, this, &TT_con_abas::refresh);
        return e;
    };
    tan1_ = code("tan1");
    tan2_ = code("tan2");
    bom1_ = code("bom1");
    bom2_ = code("bom2");
    filtro->addWidget(empresas_, 0, 0, 1, 4);
    filtro->addWidget(new QLabel(QStringLiteral("Data:"), this), 1, 0);
    filtro->addWidget(dat_, 1, 1);
    filtro->addWidget(consolidar_, 1, 2, 1, 2);
    filtro->addWidget(new QLabel(QStringLiteral("Tanque Inicial:"), this), 2, 0);
    filtro->addWidget(tan1_, 2, 1);
    filtro->addWidget(new QLabel(QStringLiteral("até"), this), 2, 2);
    filtro->addWidget(tan2_, 2, 3);
    filtro->addWidget(new QLabel(QStringLiteral("Bomba Inicial:"), this), 3, 0);
    filtro->addWidget(bom1_, 3, 1);
    filtro->addWidget(new QLabel(QStringLiteral("até"), this), 3, 2);
    filtro->addWidget(bom2_, 3, 3);
    filterArea()->addLayout(filtro);

    auto* totais = new QHBoxLayout;
    const auto total = [&](const char* name, const char* caption) {
        auto* e = new TCurrencyEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        totais->addWidget(new QLabel(QString::fromUtf8(caption), this));
        totais->addWidget(e);
        return e;
    };
    tot1_ = total("tot1", "Diesel:");
    tot2_ = total("tot2", "Reposição:");
    tot3_ = total("tot3", "Água:");
    tot4_ = total("tot4", "ARLA:");
    tot5_ = total("tot5", "Km:");
    // The totals go between the grid and the buttons.
    auto* v = static_cast<QVBoxLayout*>(layout());
    v->insertLayout(v->count() - 1, totais);

    connect(dat_, &EditControl::exited, this, &TT_con_abas::refresh);
    // clicked fires only on the user's action, so setting the box from code would not read the
    // list again.
    connect(consolidar_, &QCheckBox::clicked, this, &TT_con_abas::refresh);
    connect(empresas_, &CompanyCombo::switched, this, &TT_con_abas::refresh);
}

// The company is the session's current code, not a value read from the combo. It is passed on even
// when companies are consolidated, and fuellingList then leaves it out of the condition.
FuellingListFilter TT_con_abas::filter() const {
    return {dat_->date(),
            generic::cod_empresa.trimmed(),
            consolidar_->isChecked(),
            tan1_->text(),
            tan2_->text(),
            bom1_->text(),
            bom2_->text()};
}

std::optional<db::ListRequest> TT_con_abas::listFor(int column) {
    const std::optional<db::ListRequest> r = fuellingList(filter(), column);
    // The column is kept only when fuellingList accepts it: a request for column 9 or above
    // returns nothing and leaves column_ at the last valid sort, which refresh uses again.
    if (r)
        column_ = column;
    return r;
}

void TT_con_abas::refresh() {
    // The totals are summed from the model, so the list must be loaded before they are worked out.
    TitleClick(column_);
    showTotals();
}

void TT_con_abas::activate() {
    empresas_->refresh();
    const QDate d = callerCode() == u"A" && callerDate_.isValid() ? callerDate_ : Clock::today();
    dat_->setText(generic::texto_data(d));
    // Each activation starts again in vehicle order, whatever column was clicked before.
    column_ = 0;
    refresh();
}

// Sums the UserRole values rather than the text shown, so rounding for display does not build up:
// two rows of 10.04 add up to 20.08, not to twice 10.0. The column numbers skip 6 and 7, the
// odometer readings, whose sum would mean nothing. An empty list sets every total to zero.
void TT_con_abas::showTotals() {
    std::array<Fixed, Summed> sums{};
    static constexpr int columns[Summed] = {2, 3, 4, 5, 8};
    for (int r = 0; r < model()->rowCount(); ++r)
        for (int i = 0; i < Summed; ++i)
            sums[std::size_t(i)] +=
                Fixed::fromVariant(model()->index(r, columns[i]).data(Qt::UserRole).toString());
    int i = 0;
    for (TCurrencyEdit* e : {tot1_, tot2_, tot3_, tot4_, tot5_})
        e->setValue(sums[std::size_t(i++)]);
}

void TT_con_abas::returnChoice() {
    if (callerCode() != u"A" || !onChoose || model()->rowCount() == 0)
        return;
    // With no current row the first one is chosen; the row count check above ensures that it
    // exists.
    const int row = grid()->currentIndex().isValid() ? grid()->currentIndex().row() : 0;
    const auto at = [&](int c) { return model()->index(row, c).data(Qt::UserRole).toString(); };
    EscolhaAbastecimento e;
    e.A_CAR = at(0);
    e.A_SEQ = at(1).toInt();
    e.A_EMP = at(9);
    e.A_DAT = db::toDate(at(10));
    e.A_DTA = at(11);
    e.A_DBO = at(12);
    e.A_RTA = at(13);
    e.A_RBO = at(14);
    onChoose(e);
}

} // namespace fuel
