/*
 * Gives the follow-up entry dialogs their common frame: window set-up, buttons, key fields, and
 * the cycle that writes a record and then empties the form. Button clicks and the form's own steps
 * run through db::runHandled, and writes go through ui::runWriteCycle. The object behind typed()
 * is told of the key fields, the buttons that act on a loaded record and each clearing, and is
 * asked before a company switch. The free functions below build single fields and judge what was
 * typed in them.
 */
#include "followup/shared/entry_form.h"
#include "ui/company_combo.h"

#include "controls/dataedit.h"
#include "controls/horaedit.h"
#include "controls/intedit.h"
#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "registry/shared/catalogue_form.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/vehicle_code.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace followup {

EntryForm::EntryForm(const QString& formName, const QString& caption, db::Database& db,
                     QWidget* parent, bool stayOnTop)
    : QDialog(parent)
    , db_(db) {
    typed().clearsOnClose([this] { db::runHandled([this] { LimparClick(); }, this); });
    setObjectName(formName);
    setWindowTitle(caption);
    // The flags are replaced as a whole, so only the title bar and close button are asked for. Qt
    // hides a window whose flags change, which is why this belongs before the first show.
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
}

// The result captures the form, so it must not outlive it; the connections made here use the form
// as context and end with it.
std::function<void()> EntryForm::handled(std::function<void()> handler) {
    return [this, handler = std::move(handler)] { db::runHandled(handler, this); };
}

bool EntryForm::write(Written done, const QString& confirmation, const QString& table,
                      const std::function<void()>& op) {
    // An operation that cannot refuse is adapted to one that can: no value means no refusal. It is
    // captured by reference, so the lambda must not be kept beyond this call.
    return writeOrRefuse(done, confirmation, table, [&]() -> std::optional<Refusal> {
        op();
        return std::nullopt;
    });
}

bool EntryForm::writeOrRefuse(Written done, const QString& confirmation, const QString& table,
                              const std::function<std::optional<Refusal>()>& op) {
    // The members are filled by position; the first is left at its default. The primary key
    // message is built from the window's title and the table.
    const ui::WriteCycle cycle{{},
                               confirmation,
                               op,
                               registry::primaryKeyGuardMessage(windowTitle().trimmed(), table),
                               done};
    const ui::WriteOutcome outcome = ui::runWriteCycle(
        db_, cycle, [this](const Refusal& r) { ui::showRefusal(r, this); }, this);
    // Any other outcome leaves the fields as they are, so the clerk can correct the entry and try
    // again.
    if (outcome != ui::WriteOutcome::Written)
        return false;
    // The record is already written here, so the clearing runs under its own handler and does not
    // change the result.
    db::runHandled([this] { clearShown(); }, this);
    return true;
}

void EntryForm::clearShown() {
    // The fields are emptied first and typed() is told afterwards, so that the changes made by
    // LimparClick come before that notice.
    LimparClick();
    typed().cleared();
}

bool EntryForm::erase(const QString& table, const std::function<std::optional<Refusal>()>& op) {
    // A deletion takes the same path as a write, so the form is also emptied after it succeeds.
    return writeOrRefuse(Written::Deleted, generic::Exclusao, table, op);
}

QPushButton* EntryForm::button(const QString& caption, const QString& name,
                               std::function<void()> handler) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could
    // then press one.
    b->setAutoDefault(false);
    if (handler)
        connect(b, &QPushButton::clicked, this, handled(std::move(handler)));
    return b;
}

void EntryForm::addBottomRow(QBoxLayout* layout, std::initializer_list<WriteButton> writes,
                             std::initializer_list<QLineEdit*> keys) {
    auto* row = new QHBoxLayout;
    QList<QPushButton*> made;
    for (const WriteButton& w : writes) {
        // A button with acts is made without a handler, so its click is not connected in button();
        // the handler goes to typed().actsOnLoaded instead, already wrapped by handled.
        w.member = button(w.caption, w.name, w.acts ? std::function<void()>() : w.handler);
        if (w.acts)
            typed().actsOnLoaded(w.member, *w.acts, handled(w.handler));
        made << w.member;
        row->addWidget(w.member);
    }
    row->addWidget(
        button(QStringLiteral("&Limpar"), QStringLiteral("limpar"), [this] { clearShown(); }));
    QPushButton* sair =
        button(QStringLiteral("&Sair"), QStringLiteral("sair"), [this] { SairClick(); });
    keyboardrules::setExit(this, sair);
    row->addWidget(sair);
    layout->addLayout(row);
    typed().addKeys(QList<QWidget*>(keys.begin(), keys.end()));
    // textEdited comes only from the user's typing, not from setText, so filling a key from code
    // leaves the buttons alone. Once a key is edited, the record shown may no longer be the one
    // the key names.
    for (QLineEdit* key : keys)
        connect(key, &QLineEdit::textEdited, this, [made] {
            // Only the write buttons are turned off, Limpar and Sair stay usable. The list is
            // captured by value because the local one is gone when the signal comes.
            for (QPushButton* b : made)
                b->setEnabled(false);
        });
}

EntryForm::DayAndVehicle EntryForm::addDayAndVehicle(QBoxLayout* layout, const QString& records,
                                                     const QString& recordsHint,
                                                     const QString& plate, const QString& chassis) {
    // The pointers returned are for the caller's use; the widgets belong to their Qt parents. The
    // grid comes back too, with rows 0 and 1 taken, so further rows start at 2.
    DayAndVehicle d;
    d.companies = new CompanyCombo(this);
    layout->addWidget(d.companies);
    auto* ident = new QGroupBox(QStringLiteral(" Identificação "), this);
    d.grid = new QGridLayout(ident);
    d.date = dateField(QStringLiteral("dat"), ident);
    addRow(d.grid, 0, QStringLiteral("Data:"), {d.date});
    d.vehicle = freeCodeField(QStringLiteral("car"), registry::VehicleCodeWidth, ident);
    d.records = searchButton(records, recordsHint, ident);
    // F4 in the vehicle opens the vehicles' look-up: the form's own is reached by Tab, and Enter
    // passes over it.
    d.records->setFocusPolicy(Qt::TabFocus);
    d.vehicles =
        searchButton(QStringLiteral("consulta_car"), QStringLiteral("Consulta Veículos"), ident);
    d.plate = descriptionPanel(plate, ident, 90);
    d.chassis = descriptionPanel(chassis, ident, 160);
    addRow(d.grid, 1, QStringLiteral("Veículo:"),
           {d.vehicle, d.records, d.vehicles, d.plate, d.chassis});
    layout->addWidget(ident);
    typed().addKeys({d.date, d.vehicle});
    clearsOnSwitch(d.companies);
    return d;
}

void EntryForm::clearsOnSwitch(CompanyCombo* companies) {
    // The check is asked before the company is left, while the typed data is still there; the
    // clearing follows only on the switched signal.
    companies->setLeaveCheck([this] { return typed().mayLose(); });
    connect(companies, &CompanyCombo::switched, this, handled([this] { clearShown(); }));
}

QGroupBox* EntryForm::radios(const QString& title, const QList<QPair<QString, QString>>& buttons,
                             QButtonGroup*& group, bool horizontal) {
    return radioBox(this, title, buttons, group, horizontal);
}

QGroupBox* radioBox(QWidget* parent, const QString& title,
                    const QList<QPair<QString, QString>>& buttons, QButtonGroup*& group,
                    bool horizontal) {
    auto* box = new QGroupBox(title, parent);
    // The casts give both branches one type, which the conditional operator needs.
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                                    : static_cast<QBoxLayout*>(new QVBoxLayout(box));
    group = new QButtonGroup(box);
    for (int i = 0; i < buttons.size(); ++i) {
        auto* r = new QRadioButton(buttons.at(i).second, box);
        r->setObjectName(buttons.at(i).first);
        layout->addWidget(r);
        // The id is the position in the list, so the group's checkedId() is an index into buttons.
        // In each pair the first text is the object name and the second the caption.
        group->addButton(r, i);
    }
    // With no buttons, button(0) would be null.
    if (!buttons.isEmpty())
        group->button(0)->setChecked(true);
    return box;
}

void EntryForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored;
    // FormActivate runs only when the program shows the form, and each time it does.
    if (!event->spontaneous())
        db::runHandled([this] { FormActivate(); }, this);
}

TTextEdit* digitField(const QString& name, int width, QWidget* parent) {
    auto* e = new TTextEdit(parent);
    e->setObjectName(name);
    // This is the control's own setMaxLength, which also sets the width for zero-filling;
    // freeCodeField avoids it.
    e->setMaxLength(width);
    return e;
}

TTextEdit* freeCodeField(const QString& name, int width, QWidget* parent) {
    auto* e = new TTextEdit(parent);
    e->setObjectName(name);
    e->setTag(1);
    // The line's own limit only: the control's width would zero-fill the code.
    static_cast<QLineEdit*>(e)->setMaxLength(width);
    return e;
}

TDataEdit* dateField(const QString& name, QWidget* parent, bool optional) {
    auto* e = new TDataEdit(parent);
    e->setObjectName(name);
    if (optional)
        e->setTag(1);
    return e;
}

THoraEdit* timeField(const QString& name, QWidget* parent) {
    auto* e = new THoraEdit(parent);
    e->setObjectName(name);
    return e;
}

TIntEdit* intField(const QString& name, int digits, QWidget* parent) {
    auto* e = new TIntEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(digits);
    return e;
}

TIntEdit* intCodeField(const QString& name, int digits, QWidget* parent) {
    TIntEdit* e = intField(name, digits, parent);
    e->setCodeDigits(digits);
    return e;
}

QLineEdit* textField(const QString& name, int width, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(width);
    return e;
}

QPushButton* searchButton(const QString& name, const QString& hint, QWidget* parent) {
    return registry::parts::searchButton(name, hint, parent);
}

QDate dateOf(const TDataEdit* field) {
    return field->date();
}

bool filled(const TDataEdit* field) {
    const QString t = field->text().trimmed();
    // A date mask with nothing typed, such as two blanks, a slash, two blanks, a slash and four
    // blanks, trims to the text compared here. A half-typed date counts as filled, so its validity
    // has to be checked apart.
    return !t.isEmpty() && t != u"/  /";
}

QString invalidDate(const QString& text) {
    return QStringLiteral("'%1' não é uma data válida").arg(text);
}

void addRow(QGridLayout* grid, int row, const QString& caption, QList<QWidget*> widgets) {
    // The caption takes column 0 and the widgets follow from 1. The grid must already be set on a
    // widget for the label to get a parent.
    grid->addWidget(new QLabel(caption, grid->parentWidget()), row, 0);
    int column = 1;
    for (QWidget* w : widgets)
        grid->addWidget(w, row, column++);
}

bool showOrRefuse(const Shown& result, QLineEdit* field, QLabel* panel, QWidget* parent) {
    if (result.ok()) {
        if (panel)
            panel->setText(result.text);
        return true;
    }
    dialogs::warning(result.refusal, parent);
    // After a refusal the field is emptied and takes the focus back, while the panel keeps its
    // former text. The panel may be null, the field may not.
    field->setText(QString());
    field->setFocus();
    return false;
}

VehicleExit followVehicle(db::Database& db, QLineEdit* car, QLabel* plate, QLabel* chassis,
                          QWidget* parent) {
    // Both panels are emptied before anything is judged, so a blank or refused code never stays
    // beside the previous vehicle's plate.
    plate->clear();
    chassis->clear();
    if (car->text().trimmed().isEmpty())
        return VehicleExit::Blank;
    const VehicleJudgement v =
        judgeVehicle(db, generic::cod_empresa.trimmed(), car->text(), VehicleScope::Followed);
    const auto refuse = [car] {
        car->setText(QString());
        car->setFocus();
        return VehicleExit::Refused;
    };
    // One of another company is followed there when the clerk agrees.
    if (v.status == VehicleJudgement::Status::OtherCompany) {
        // Declining the switch refuses the vehicle without a warning, since the clerk has just
        // answered a question about it. When the switch is made, the plate and chassis already
        // found are used without judging again.
        if (!Session::instance().switchForRecord(v.company, Session::vehicleQuestion(v.company)))
            return refuse();
    } else if (!v.found()) {
        dialogs::warning(v.refusal(), parent);
        return refuse();
    }
    plate->setText(v.plate);
    chassis->setText(v.chassisNumber);
    return VehicleExit::Found;
}

QLabel* descriptionPanel(const QString& name, QWidget* parent, int minimumWidth) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(minimumWidth);
    return l;
}

QString sessionCompany() {
    return generic::cod_empresa.trimmed();
}

} // namespace followup
