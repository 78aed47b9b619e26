/*
 * Builds small input fields for the maintenance forms and handles the moment a code field is left.
 * The employee, line, sector and group exits share one path: wipe the name shown, accept a blank
 * code silently, look the code up, then show its text or empty the field and return the focus to
 * it. The vehicle exit shows no name itself; it hands the record back and leaves the choice
 * between taking, switching company and refusing to vehicleTaking(). Company checks compare with
 * generic::cod_empresa as it stands when the field is left, not when the form was built.
 */
#include "maintenance/shared/order_fields.h"

#include "controls/textedit.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/query.h"
#include "maintenance/catalogues/catalogues.h"
#include "maintenance/shared/vehicle_taking.h"
#include "maintenance/shared/work_order.h"
#include "registry/shared/code_catalogues.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/vehicle_code.h"

#include <QComboBox>
#include <QLabel>

namespace maintenance::fields {

TTextEdit* vehicleFilterField(QWidget* parent, const QString& name) {
    auto* e = new TTextEdit(parent);
    e->setObjectName(name);
    e->setTag(1);
    // The qualified call picks QLineEdit's own setter, even if TTextEdit declares one of the same
    // name.
    e->QLineEdit::setMaxLength(registry::VehicleCodeWidth);
    // With the field itself as context object, the connection ends when the field is destroyed, so
    // the captured pointer cannot outlive it. A blank code is left alone, which keeps an unused
    // filter empty, and the company name is read on each exit.
    QObject::connect(e, &EditControl::exited, e, [e] {
        if (!e->text().trimmed().isEmpty())
            e->setText(registry::normaliseVehicleCode(e->text(), generic::nome_empresa));
    });
    return e;
}

TTextEdit* serviceFilterField(QWidget* parent, const QString& name) {
    auto* e = new TTextEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(3);
    return e;
}

QComboBox* orderTypeCombo(QWidget* parent, const QString& name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(orderTypes());
    // Qt selects the first item when items are added to an empty combo, so the choice is cleared
    // after filling, not before.
    c->setCurrentIndex(-1);
    return c;
}

bool blank(const QString& s) {
    // Trimming an empty time mask leaves ":" and an empty date mask "  /  /    " leaves "/  /". A
    // partly typed value such as "1 :" matches neither and counts as filled.
    return s.trimmed().isEmpty() || s.trimmed() == u":" || s.trimmed() == u"/  /";
}

QString dateAndTime(const QDate& d, const QString& h) {
    return generic::texto_data(d) + u' ' + h;
}

void fitWidth(QLineEdit* e, int characters) {
    // Two spare digits and 8 pixels leave room for the frame and margins. With digits 7 pixels
    // wide, a 3-character field gets 7 * 5 + 8 = 43 pixels. The font must be set beforehand, since
    // the width is fixed here.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (characters + 2) + 8);
}

TTextEdit* code(QWidget* parent, const QString& name, int width) {
    auto* e = registry::parts::named(new TTextEdit(parent), name);
    e->setMaxLength(width);
    return e;
}

QString hourMinuteNow() {
    // Without an AM/PM marker "hh" is the 24-hour clock, zero-padded: five past nine in the
    // morning gives "09:05".
    return Clock::now().toString(QStringLiteral("hh:mm"));
}

QString dateColumn(const QVariant& v) {
    return generic::texto_data(db::toDate(v));
}

// The list order is the priority, and one message at most is shown per call. The conditions were
// already evaluated when the caller built the list, so an earlier entry cannot guard a later one
// against a bad access. A failed entry needs a non-null widget to focus.
bool firstMissing(const QList<std::tuple<bool, QString, QWidget*>>& checks, QWidget* form) {
    for (const auto& [failed, message, focus] : checks)
        if (failed) {
            dialogs::warning(message, form);
            focus->setFocus();
            return true;
        }
    return false;
}

namespace {

// The constant false lets an exit refuse a code with a single return statement. The panel may be
// null.
bool clearAndRefocus(TTextEdit* field, QLabel* panel) {
    field->setText(QString());
    if (panel)
        panel->clear();
    field->setFocus();
    return false;
}

} // namespace

std::optional<registry::Vehicle> vehicleExit(db::Database& db, QWidget* form, TTextEdit* field,
                                             bool activeOnly) {
    const std::optional<registry::Vehicle> v = registry::findVehicle(db, field->text());
    switch (vehicleTaking(v, generic::cod_empresa, activeOnly)) {
    case VehicleTaking::Take:
        return v;
    case VehicleTaking::SwitchCompany:
        if (Session::instance().switchForRecord(v->company(),
                                                Session::vehicleQuestion(v->company())))
            return v;
        // A declined switch shows no further warning and falls through to the clearing below, as
        // an unknown code does after its message.
        break;
    case VehicleTaking::NotFound:
        dialogs::warning(registry::VehicleNotFound, form);
        break;
    }
    field->setText(QString());
    field->setFocus();
    return std::nullopt;
}

bool employeeExit(db::Database& db, QWidget* form, TTextEdit* field, const QString& role,
                  const QString& notFound, bool driver,
                  const std::function<void(const QString&)>& showName) {
    // Wiped before the lookup, so that the previous employee's name does not stay beside a blank
    // or refused code.
    showName(QString());
    if (field->text().trimmed().isEmpty())
        return false;
    const auto refuse = [&] {
        field->setText(QString());
        showName(QString());
        field->setFocus();
        return false;
    };
    const std::optional<Employee> f = readEmployee(db, field->text());
    if (!f) {
        dialogs::warning(notFound, form);
        return refuse();
    }
    // The driver question comes before the company question, and declining either one refuses the
    // code. An employee who is a driver of the current company passes without being asked
    // anything.
    if (driver && f->F_GR != 2 &&
        !dialogs::okCancel(QStringLiteral("Funcionário não é um Motorista. Você Confirma ?"), form,
                           dialogs::Icon::Warning))
        return refuse();
    if (f->F_EMP != generic::cod_empresa.trimmed() &&
        !dialogs::okCancel(role + QStringLiteral(" pertence a empresa ") + f->F_EMP +
                               QStringLiteral(" Confirme !"),
                           form, dialogs::Icon::Warning))
        return refuse();
    showName(f->F_NOM);
    return true;
}

bool busLineExit(db::Database& db, QWidget* form, TTextEdit* field, QLabel* panel) {
    panel->clear();
    if (field->text().trimmed().isEmpty())
        return false;
    const std::optional<BusLine> l = readBusLine(db, field->text());
    if (!l) {
        dialogs::warning(QStringLiteral("Linha não encontrada"), form);
        return clearAndRefocus(field, panel);
    }
    if (l->company != generic::cod_empresa.trimmed() &&
        !dialogs::okCancel(QStringLiteral("Linha pertence a empresa ") + l->company +
                               QStringLiteral(" Confirme !"),
                           form, dialogs::Icon::Warning))
        return clearAndRefocus(field, panel);
    panel->setText(l->description);
    return true;
}

bool sectorExit(db::Database& db, QWidget* form, TTextEdit* field, QLabel* panel) {
    panel->clear();
    if (field->text().trimmed().isEmpty())
        return false;
    if (const auto r = registry::findInCatalogue(db, sectorCatalogue(), field->text())) {
        panel->setText(r->values.value(QStringLiteral("S_DE")).toString());
        return true;
    }
    dialogs::warning(QStringLiteral("Setor não encontrado"), form);
    return clearAndRefocus(field, panel);
}

bool defectGroupExit(db::Database& db, QWidget* form, TTextEdit* field, QLabel* panel,
                     QLineEdit* description, const QString& notFound) {
    panel->clear();
    if (field->text().trimmed().isEmpty())
        return false;
    if (const auto r = registry::findInCatalogue(db, groupCatalogue(), field->text())) {
        const QString text = r->values.value(QStringLiteral("G_DE")).toString();
        panel->setText(text);
        // Only a blank description is filled, so text the clerk already typed survives a change of
        // group.
        if (description->text().trimmed().isEmpty())
            description->setText(text);
        return true;
    }
    dialogs::warning(notFound, form);
    return clearAndRefocus(field, panel);
}

} // namespace maintenance::fields
