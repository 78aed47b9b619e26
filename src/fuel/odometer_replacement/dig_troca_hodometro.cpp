/*
 * Runs the dialog that adds or deletes one odometer replacement, identified by day and vehicle.
 * Leaving either key field looks the key up, and the result decides which button is enabled:
 * adding when nothing is stored, deleting when a replacement is found. The replacement found is
 * kept in record_ as it was read, and deletion compares it with the database again. The search
 * window feeds the same look-up. After a successful write the fields are cleared before the typed
 * guard is told and the clerk gets the message.
 */
#include "fuel/odometer_replacement/dig_troca_hodometro.h"

#include "fuel/odometer_replacement/con_troca_hodometro.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/intedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "db/query.h"
#include "fuel/odometer_replacement/odometer_replacement.h"
#include "fuel/shared/fuelling.h"
#include "fuel/shared/import_form_parts.h"
#include "lookups/caller_table.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/vehicle_code.h"
#include "registry/shared/vehicles.h"
#include "ui/write_cycle.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace fuel {

using registry::parts::named;

TT_dig_troca_hodometro::TT_dig_troca_hodometro(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Digitação de Troca de Hodômetro"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral(" Identificação "), this);
    auto* g = new QGridLayout(box);
    dat_ = named(new TDataEdit(this), QStringLiteral("dat"));
    car_ = registry::parts::freeCodeField("car", registry::VehicleCodeWidth, this);
    des_car_ = registry::parts::panel(QStringLiteral("des_car"), this);
    auto* consultaVeiculos = registry::parts::searchButton(
        QStringLiteral("consulta_veiculos"), QStringLiteral("Consulta Veículos"), this);
    auto* consulta = named(new QPushButton(QStringLiteral("Consulta Trocas de Hodômetro"), this),
                           QStringLiteral("BitBtn2"));
    // Otherwise Enter inside the dialog could press this button, since push buttons in a QDialog
    // are auto-default.
    consulta->setAutoDefault(false);
    hod_ = named(new TCurrencyEdit(this), QStringLiteral("hod"));
    hod_->setDisplayFormat(QStringLiteral("0.0"));
    hod_->setMaxLength(8);
    hod_->setAcceptsNegative(false);
    seq_ = named(new TIntEdit(this), QStringLiteral("seq"));
    seq_->hide();
    g->addWidget(new QLabel(QStringLiteral("Competência:"), this), 0, 0);
    g->addWidget(dat_, 0, 1);
    g->addWidget(consulta, 0, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Veículo:"), this), 1, 0);
    g->addWidget(car_, 1, 1);
    g->addWidget(consultaVeiculos, 1, 2);
    g->addWidget(des_car_, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Novo Hodômetro:"), this), 2, 0);
    g->addWidget(hod_, 2, 1);
    layout->addWidget(box);

    using Form = TT_dig_troca_hodometro;
    // The empty argument leaves the delete button without a handler here; actsOnLoaded binds it
    // below, so that deletion depends on the loaded key.
    const importparts::BotoesEdicao b = importparts::faixaEdicao(
        this, layout, QStringLiteral("&Incluir"), QStringLiteral("&Excluir"),
        [this] { IncluirClick(); }, {}, [this] { LimparClick(); });
    incluir_ = b.incluir;
    excluir_ = b.excluir;
    incluir_->setEnabled(false);
    excluir_->setEnabled(false);
    // "&Excluir" deletes the replacement of the date and vehicle shown, once they are those of
    // the one found.
    typed().actsOnLoaded(excluir_, KeyAction::Deletion, db::handled(this, &Form::ExcluirClick));
    typed().setRecordName(QStringLiteral("a troca de hodômetro consultada"));
    connect(dat_, &EditControl::exited, this, db::handled(this, &Form::datExit));
    connect(car_, &EditControl::exited, this, db::handled(this, &Form::carExit));
    connect(consulta, &QPushButton::clicked, this, db::handled(this, &Form::BitBtn2Click));
    typed().addKeys({dat_, car_});
    typed().clearsOnClose([this] { LimparClick(); });
}

void TT_dig_troca_hodometro::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance on restoring a minimised
    // window; the focus then stays where it was.
    if (event->spontaneous())
        return;
    dat_->setFocus();
}

void TT_dig_troca_hodometro::lookUpKey() {
    // Everything is withdrawn first, so an incomplete key or a failing read leaves no button
    // enabled and no earlier replacement in record_.
    incluir_->setEnabled(false);
    excluir_->setEnabled(false);
    record_.reset();
    const auto [t, show] = typed().lookUp([this]() -> std::optional<OdometerReplacement> {
        const QDate d = dat_->date();
        if (!d.isValid() || car_->text().trimmed().isEmpty())
            return std::nullopt;
        return readOdometerReplacement(db_, generic::cod_empresa.trimmed(), d, car_->text());
    });
    // An empty result also comes from an incomplete key; this test separates that from a key with
    // nothing stored, which alone enables adding.
    if (!dat_->date().isValid() || car_->text().trimmed().isEmpty())
        return;
    if (t) {
        excluir_->setEnabled(true);
        // Set even when the fields are not to be overwritten, because deletion works from record_
        // and not from the fields.
        record_ = t;
        if (show) {
            seq_->setValue(t->sequence);
            hod_->setValue(t->odometer);
        }
        return;
    }
    incluir_->setEnabled(true);
}

void TT_dig_troca_hodometro::datExit() {
    lookUpKey();
}

void TT_dig_troca_hodometro::carExit() {
    // The plate check goes first: it empties an unknown vehicle code, and the look-up then sees an
    // incomplete key and enables nothing.
    showPlate();
    lookUpKey();
}

void TT_dig_troca_hodometro::showPlate() {
    des_car_->clear();
    if (!car_->text().trimmed().isEmpty()) {
        if (const std::optional<QString> plate = vehiclePlate(db_, car_->text())) {
            des_car_->setText(*plate);
        } else {
            dialogs::warning(registry::VehicleNotFound, this);
            car_->setText(QString());
            car_->setFocus();
        }
    }
}

void TT_dig_troca_hodometro::BitBtn2Click() {
    // Set before the window is built; its returnChoice hands a row back just for caller code "A".
    generic::origem_consulta = QStringLiteral("A");
    auto lookup = std::make_unique<TT_con_troca_hodometro>(db_, this);
    lookup->onChoose = [this](const QDate& dia, const QString& veiculo) {
        dat_->setText(generic::texto_data(dia));
        car_->setText(veiculo);
        lookUpKey();
        car_->setFocus();
    };
    lookups::runPicker(std::move(lookup));
}

void TT_dig_troca_hodometro::IncluirClick() {
    if (!incluir_->isEnabled() || !generic::confirma_operacao(generic::Inclusao))
        return;
    // The sequence starts at 0 and is assigned by addOdometerReplacement.
    OdometerReplacement t{generic::cod_empresa.trimmed(), dat_->date(), car_->text().trimmed(),
                          hod_->value(), 0};
    if (const std::optional<Refusal> refused = addOdometerReplacement(db_, t)) {
        ui::showRefusal(*refused, this);
        // What was typed stays; looking up again resets the buttons, so a replacement saved
        // meanwhile under this key now offers deletion instead.
        lookUpKey();
        return;
    }
    LimparClick();
    typed().written();
    Session::instance().tellDone(Written::Included);
}

void TT_dig_troca_hodometro::ExcluirClick() {
    if (!excluir_->isEnabled() || !record_)
        return;
    // Deleted, or entered again, at another workstation since it was found: said before the
    // question, and by the deletion when it came meanwhile.
    const auto refused = [this](const std::optional<Refusal>& r) {
        if (r)
            registry::parts::sayDeleted(false, this, r->message);
        return r.has_value();
    };
    // Evaluated left to right and stopped by the first refusal or a declined question: check,
    // question, then a deletion that checks once more under a lock.
    if (refused(replacementChanged(db_, *record_)) ||
        !generic::confirma_operacao(generic::Exclusao) ||
        refused(deleteOdometerReplacement(db_, *record_)))
        return;
    LimparClick();
    typed().written();
    registry::parts::sayDeleted(true, this);
}

void TT_dig_troca_hodometro::LimparClick() {
    dat_->setText(QString());
    car_->setText(QString());
    des_car_->clear();
    hod_->setValue(Fixed());
    seq_->setValue(0);
    // With both off, the two click handlers return at their first test until a key is looked up
    // again.
    incluir_->setEnabled(false);
    excluir_->setEnabled(false);
    dat_->setFocus();
}

} // namespace fuel
