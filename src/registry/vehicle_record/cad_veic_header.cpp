/*
 * Builds the grid above the tabs and connects its events to the form's handlers. Most inputs are
 * tied to one Vehicle member each, but the type and the hitched vehicle share a single binding of
 * three functions (show, store, empty), because the type decides what the other field means. The
 * company and the order number get no binding here. Typing an order number and picking one from
 * the search both use ecExit().
 */
#include "registry/vehicle_record/cad_veic.h"

#include "controls/intedit.h"
#include "controls/textedit.h"
#include "core/session.h"
#include "lookups/caller_table.h"
#include "lookups/picker.h"
#include "registry/vehicle_lookup/con_veic.h"
#include "ui/company_combo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The header above the tabs: company, fleet number, plate and the fields every tab shares.
namespace registry {

using parts::named;
using parts::panel;
using parts::searchButton;

QWidget* TT_cad_veic::buildHeader() {
    auto* header = new QWidget(this);
    auto* g = new QGridLayout(header);
    empresas_ = named(new CompanyCombo(header), QStringLiteral("todas_as_empresas"));
    g->addWidget(new QLabel(QStringLiteral("Empresa:"), header), 0, 0);
    g->addWidget(empresas_, 0, 1, 1, 3);

    // Made by hand and not through text(), which would ask for a Vehicle member: the order number
    // takes its effect through ecExit() when the field is left.
    ecodi_ = named(new TTextEdit(header), QStringLiteral("Ecodi"));
    ecodi_->setTag(1);
    // setMaxLength() is not virtual in QLineEdit, so the cast makes sure that the base class's own
    // limit is set, whatever TTextEdit declares under that name.
    static_cast<QLineEdit*>(ecodi_)->setMaxLength(8);
    auto* btEcodi =
        searchButton(QStringLiteral("bt_ecodi"), QStringLiteral("Consulta Veículos"), header);
    g->addWidget(new QLabel(QStringLiteral("Nº de Ordem:"), header), 1, 0);
    g->addWidget(ecodi_, 1, 1);
    g->addWidget(btEcodi, 1, 2);
    placa_ = text(&Vehicle::C_PLA, QStringLiteral("placa"), 8, header);
    parts::upperCase(placa_);
    btPlaca_ =
        searchButton(QStringLiteral("bt_placa"), QStringLiteral("Procurar pela Placa"), header);
    g->addWidget(new QLabel(QStringLiteral("Placa:"), header), 1, 3);
    g->addWidget(placa_, 1, 4);
    g->addWidget(btPlaca_, 1, 5);
    desCond_ = panel(QStringLiteral("des_cond"), header);
    g->addWidget(desCond_, 1, 6);
    // Shown for information: the field is filled from C_ANTERIOR, but the clerk cannot type in it.
    auto* ecodi2 = text(&Vehicle::C_ANTERIOR, QStringLiteral("Ecodi2"), 8, header);
    ecodi2->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("Nº Ordem anterior:"), header), 1, 7);
    g->addWidget(ecodi2, 1, 8);

    g->addWidget(new QLabel(QStringLiteral("ID Bilhetagem:"), header), 2, 0);
    g->addWidget(integer(&Vehicle::C_BIL, QStringLiteral("bil"), 5, header), 2, 1);
    g->addWidget(new QLabel(QStringLiteral("ID GPS:"), header), 2, 3);
    g->addWidget(integer(&Vehicle::C_GPS, QStringLiteral("gps"), 5, header), 2, 4);
    g->addWidget(new QLabel(QStringLiteral("ID Bilhetagem (2ª roleta):"), header), 2, 5);
    g->addWidget(integer(&Vehicle::C_BIL2, QStringLiteral("bil2"), 5, header), 2, 6);
    g->addWidget(new QLabel(QStringLiteral("Lotação:"), header), 2, 7);
    g->addWidget(integer(&Vehicle::C_LOT, QStringLiteral("lotacao"), 2, header), 2, 8);

    auto* garagem = named(new QComboBox(header), QStringLiteral("garagem"));
    garagem->addItems({QStringLiteral("G1"), QStringLiteral("G2")});
    binding_.bind(garagem, &Vehicle::C_GARAGEM);
    g->addWidget(new QLabel(QStringLiteral("Garagem:"), header), 3, 0);
    g->addWidget(garagem, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Início Operação:"), header), 3, 3);
    g->addWidget(date(&Vehicle::C_DAT_INICIO, QStringLiteral("dat_inicio"), header), 3, 4);
    g->addWidget(new QLabel(QStringLiteral("Saída de Operação:"), header), 3, 5);
    g->addWidget(date(&Vehicle::C_SOP, QStringLiteral("sop"), header), 3, 6);
    g->addWidget(new QLabel(QStringLiteral("Cor:"), header), 3, 7);
    QLineEdit* cor = text(&Vehicle::C_COR, QStringLiteral("cor"), 20, header);
    parts::upperCase(cor);
    g->addWidget(cor, 3, 8);

    tipoLabel_ = new QLabel(QStringLiteral("Tipo:"), header);
    tipo_ = named(new QComboBox(header), QStringLiteral("tipo"));
    tipo_->addItems({QStringLiteral("1 - Veículo"), QStringLiteral("2 - Carreta")});
    atreladoLabel_ = new QLabel(QStringLiteral("Atrelado a...:"), header);
    atrelado_ = named(new TTextEdit(header), QStringLiteral("atrelado"));
    atrelado_->setTag(1);
    static_cast<QLineEdit*>(atrelado_)->setMaxLength(8);
    g->addWidget(tipoLabel_, 4, 0);
    g->addWidget(tipo_, 4, 1);
    g->addWidget(atreladoLabel_, 4, 3);
    g->addWidget(atrelado_, 4, 4);
    // A trailer shows the vehicle it is hitched to and stores none; a vehicle its trailer.
    binding_.bind({[this](const Vehicle& v) {
                       // Zero is a vehicle and every other value a trailer. Storing writes back 0
                       // or 1, so a record holding 2 would show as a trailer and be saved as 1.
                       const bool trailer = v.C_TIPO != 0;
                       tipo_->setCurrentIndex(trailer ? 1 : 0);
                       // The link is kept on one side only. If vehicle 100 has C_CARRETA 900,
                       // record 100 shows 900 straight from its column, while record 900 has to
                       // search for the vehicle that tows it.
                       atrelado_->setText(trailer ? towingVehicle(db_, v.code()) : v.C_CARRETA);
                   },
                   [this](Vehicle& v) {
                       const bool trailer = tipo_->currentIndex() == 1;
                       v.C_TIPO = trailer ? 1 : 0;
                       // For a trailer the field holds a looked-up value, so it is dropped here;
                       // writing it would record the link a second time, in the wrong direction.
                       // For a vehicle, a field of blanks is trimmed and stored as empty.
                       v.C_CARRETA = trailer ? QString() : atrelado_->text().trimmed();
                   },
                   [this] {
                       tipo_->setCurrentIndex(0);
                       atrelado_->setText(QString());
                   }});

    connect(ecodi_, &EditControl::exited, this, &TT_cad_veic::ecExit);
    // The picker gets the order field, the handler that leaving this field runs, and the plate
    // field.
    connect(btEcodi, &QPushButton::clicked, this, [this] {
        lookups::openPicker<TT_con_veic>(this, QStringLiteral("A"),
                                         {ecodi_, [this] { ecExit(); }, placa_}, db_);
    });
    connect(btPlaca_, &QPushButton::clicked, this, &TT_cad_veic::bt_placaClick);
    // activated comes from the user's choice alone, so the setCurrentIndex() calls in the binding
    // above do not run tipoClick() while a record is loaded or emptied.
    connect(tipo_, &QComboBox::activated, this, &TT_cad_veic::tipoClick);
    connect(atrelado_, &EditControl::exited, this, &TT_cad_veic::atreladoExit);
    // Events for this field pass through the form's eventFilter() before the field itself handles
    // them.
    atrelado_->installEventFilter(this);
    return header;
}

} // namespace registry
