/*
 * Enters and deletes the vehicle impediments of a day for the session's company. Leaving the date
 * runs datExit, which reopens the day's grid and, once a vehicle is typed, looks for its
 * impediment and enables either the inclusion or the deletion. Leaving the vehicle runs carExit,
 * which judges the vehicle and then goes on to datExit; a successful write and a double click on
 * the grid come back by the same path. class_ holds the class chosen and impediment_ the row last
 * looked up, which the deletion is compared with.
 */
#include "followup/vehicle_impediments/carros_impedidos.h"
#include "followup/shared/checks.h"

#include "controls/dataedit.h"
#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/query.h"
#include "followup/vehicle_impediments/impediments.h"
#include "registry/shared/vehicle_code.h"
#include "ui/company_combo.h"
#include "ui/rows_grid.h"

#include <QColor>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace followup {

namespace {

// Red for a priority, yellow otherwise.
QColor impedimentColour(int impedimentClass) {
    // A class other than Priority is yellow, just as impedimentCaption gives it the "se possível"
    // text, so the colour and the caption of a row agree.
    return impedimentClass == Priority ? QColor(Qt::red) : QColor(Qt::yellow);
}

// What the refusals of a record no longer shown call it.
const QString ImpedimentLookedUp = QStringLiteral("o impedimento consultado");
const QString Table = QStringLiteral("MANCARROS_IMPEDIDOS");

QFrame* shape(const QString& name, QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFixedSize(24, 16);
    // Without this the frame would not paint the Window colour that fill() puts in its palette.
    f->setAutoFillBackground(true);
    return f;
}

// Filled with its colour, or empty (no outline, no fill).
void fill(QFrame* f, const QColor& colour) {
    QPalette p = f->palette();
    // An invalid colour stands for an empty shape; showClass passes QColor() for a class that is
    // not the chosen one.
    p.setColor(QPalette::Window, colour.isValid() ? colour : QColor(Qt::transparent));
    f->setPalette(p);
    f->setFrameShape(colour.isValid() ? QFrame::Box : QFrame::NoFrame);
}

} // namespace

TT_carros_impedidos::TT_carros_impedidos(db::Database& db, QWidget* parent)
    : EntryForm(FormName, QStringLiteral("Digitação de Impedimentos de Carros"), db, parent,
                false) {
    resize(720, 520);
    auto* layout = new QVBoxLayout(this);
    companies_ = new CompanyCombo(this);
    layout->addWidget(companies_);
    auto* g = new QGridLayout;
    car_ = freeCodeField(QStringLiteral("car"), registry::VehicleCodeWidth, this);
    desCar_ = descriptionPanel(QStringLiteral("des_car"), this, 100);
    addRow(g, 0, QStringLiteral("Carro:"), {car_, desCar_});
    dat_ = dateField(QStringLiteral("dat"), this);
    addRow(g, 1, QStringLiteral("Data do Impedimento:"), {dat_});
    mot_ = textField(QStringLiteral("mot"), 60, this);
    g->addWidget(new QLabel(QStringLiteral("Motivo:"), this), 2, 0);
    g->addWidget(mot_, 2, 1, 1, 3);
    layout->addLayout(g);

    auto* classBox = new QGroupBox(QStringLiteral(" Classificação "), this);
    auto* c = new QHBoxLayout(classBox);
    cl1_ = shape(QStringLiteral("cl1"), classBox);
    op1_ = new QLabel(impedimentCaption(Priority), classBox);
    op1_->setObjectName(QStringLiteral("op1"));
    cl2_ = shape(QStringLiteral("cl2"), classBox);
    op2_ = new QLabel(impedimentCaption(IfPossible), classBox);
    op2_->setObjectName(QStringLiteral("op2"));
    for (QWidget* w : std::initializer_list<QWidget*>{cl1_, op1_, cl2_, op2_})
        c->addWidget(w);
    c->addStretch();
    for (QLabel* l : {op1_, op2_}) {
        l->setCursor(Qt::PointingHandCursor);
        // Chosen from the keyboard too: Tab reaches each class, Space or Enter chooses it.
        l->setFocusPolicy(Qt::StrongFocus);
        // A QLabel has no click signal, so eventFilter turns the mouse and key events of these two
        // into a choice.
        l->installEventFilter(this);
    }
    layout->addWidget(classBox);

    grid_ = new ui::RowsGrid(QStringLiteral("DBGrid1"),
                             {{QStringLiteral("DATA"), dateCell},
                              {QStringLiteral("CARRO")},
                              {QStringLiteral("MOTIVO")},
                              {QStringLiteral("CLASSIFICAÇÃO"),
                               {},
                               Qt::AlignLeft | Qt::AlignVCenter,
                               [](const QVariantList& row) {
                                   // Index 3 is CI_CLA in the select list of impedimentDay. A
                                   // change in the order of those columns must be followed here,
                                   // in the caption below and in DBGrid1DblClick, which takes the
                                   // vehicle from index 1.
                                   return impedimentColour(int(db::toInteger(row.value(3))));
                               },
                               -1,
                               [](const QVariantList& row) {
                                   return impedimentCaption(int(db::toInteger(row.value(3))));
                               }}},
                             this, ui::FetchedRows);
    layout->addWidget(grid_, 1);

    addBottomRow(layout,
                 {{incluir_, QStringLiteral("&Incluir"), QStringLiteral("incluir"),
                   [this] { IncluirClick(); }},
                  {excluir_, QStringLiteral("&Excluir"), QStringLiteral("excluir"),
                   [this] { ExcluirClick(); }, KeyAction::Deletion}},
                 {dat_, car_});
    typed().setRecordName(ImpedimentLookedUp);

    clearsOnSwitch(companies_);
    connect(dat_, &EditControl::exited, this, handled([this] { datExit(); }));
    connect(car_, &EditControl::exited, this, handled([this] { carExit(); }));
    connect(grid_, &ui::RowsGrid::rowActivated, this, handled([this] { DBGrid1DblClick(); }));
    // The button pointers are set by addBottomRow, so this has to come after it. Neither write is
    // offered until datExit has looked up the keys.
    incluir_->setEnabled(false);
    excluir_->setEnabled(false);
    showClass(-1);
    // Enter after the reason goes on to the class, and from the class chosen to "&Incluir".
    keyboardrules::setEnterGoesOn(mot_, {}, op1_);
    for (QLabel* l : {op1_, op2_})
        keyboardrules::setEnterGoesOn(l, {incluir_});
}

// Handles the events of the two class labels and passes those of other objects to the base form. A
// mouse release, Space or Enter is consumed by returning true; a focus change only alters the
// frame and still goes on to the base.
bool TT_carros_impedidos::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label || !(label == op1_ || label == op2_))
        return EntryForm::eventFilter(watched, event);
    const int chosen = label == op1_ ? Priority : IfPossible;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        op1Click(chosen);
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Other keys, Tab among them, go on to the base filter, so moving between the fields still
        // works.
        if (!enter && key != Qt::Key_Space)
            break;
        op1Click(chosen);
        // Enter chooses and moves on, while Space chooses and leaves the keyboard on the label.
        if (enter)
            keyboardrules::moveOn(label);
        return true;
    }
    // The class that has the keyboard is framed, as a focused control is.
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        label->setFrameShape(event->type() == QEvent::FocusIn ? QFrame::Box : QFrame::NoFrame);
        break;
    default:
        break;
    }
    return EntryForm::eventFilter(watched, event);
}

void TT_carros_impedidos::FormActivate() {
    showClass(-1);
    companies_->refresh();
}

// After its initial -1, class_ is assigned only here, which keeps it in step with the two shapes.
// For example, 1 empties cl1_ and fills cl2_ yellow, while -1 empties both.
void TT_carros_impedidos::showClass(int impedimentClass) {
    class_ = impedimentClass;
    fill(cl1_, impedimentClass == Priority ? impedimentColour(Priority) : QColor());
    fill(cl2_, impedimentClass == IfPossible ? impedimentColour(IfPossible) : QColor());
}

void TT_carros_impedidos::op1Click(int impedimentClass) {
    showClass(impedimentClass);
}

// Closes the grid and disables both buttons before any check, so that an early return for an empty
// or invalid date leaves no list and no write on offer.
void TT_carros_impedidos::datExit() {
    grid_->close();
    incluir_->setEnabled(false);
    excluir_->setEnabled(false);
    if (!filled(dat_))
        return;
    const QDate day = dateOf(dat_);
    if (!day.isValid()) {
        dialogs::error(invalidDate(dat_->text()), this);
        return;
    }
    // With no vehicle typed the lambda answers nothing without a query, which looks the same as a
    // vehicle without an impediment. The second test of car_ below tells the two apart, so that
    // inclusion is not enabled without a vehicle.
    const auto [i, show] = lookUpKeys([&]() -> std::optional<Impediment> {
        if (car_->text().trimmed().isEmpty())
            return std::nullopt;
        return findImpediment(database(), sessionCompany(), dateOf(dat_), car_->text());
    });
    // The day's list of the keys kept: over typed values they may have gone back.
    grid_->open(database(), impedimentDay(sessionCompany(), dateOf(dat_)));
    if (car_->text().trimmed().isEmpty())
        return;
    // When nothing is found this resets to a default Impediment, so the row of the earlier keys
    // does not linger as the one to delete.
    impediment_ = i.value_or(Impediment{});
    if (i) {
        // The stored reason and class replace those on the form only when the look-up says to show
        // them; the deletion is enabled either way.
        if (show) {
            mot_->setText(i->CI_MOT);
            showClass(i->CI_CLA);
        }
        excluir_->setEnabled(true);
    } else {
        incluir_->setEnabled(true);
    }
}

// The description goes first, so an emptied code does not keep the former vehicle's text.
void TT_carros_impedidos::carExit() {
    desCar_->clear();
    if (car_->text().trimmed().isEmpty())
        return;
    const VehicleJudgement v =
        judgeVehicle(database(), sessionCompany(), car_->text(), VehicleScope::AnyCompany);
    // A refused vehicle does not reach the impediment look-up. An accepted one continues as if the
    // date had been left, since the row is found by both keys.
    if (!showOrRefuse(v.shown(), car_, desCar_, this))
        return;
    datExit();
}

void TT_carros_impedidos::IncluirClick() {
    // Priority is 0 and a valid choice, so the test is for a value below zero and not for zero.
    if (class_ < 0) {
        dialogs::warning(ImpedimentUnclassified, this);
        return;
    }
    // The day, vehicle and class are taken before the write begins; the reason and the clock are
    // read when the lambda runs.
    const QDate day = dateOf(dat_);
    const QString vehicle = car_->text();
    const int chosen = class_;
    // After a successful write, datExit reads the row back: the grid shows it, impediment_ takes
    // its stored values and the deletion is offered in place of the inclusion.
    if (writeOrRefuse(Written::Included, generic::Inclusao, Table, [&] {
            return includeImpediment(database(), sessionCompany(), day, vehicle, chosen,
                                     mot_->text(), Clock::now());
        }))
        datExit();
}

void TT_carros_impedidos::ExcluirClick() {
    const QDate day = dateOf(dat_);
    const QString vehicle = car_->text();
    // impediment_ is what the last look-up found, and deleteImpediment refuses if the stored row
    // no longer equals it. After a deletion datExit finds no row, so it resets impediment_ and
    // offers the inclusion again.
    if (erase(Table, [&] {
            return deleteImpediment(database(), sessionCompany(), day, vehicle, impediment_);
        }))
        datExit();
}

// The focus goes to the first key still to be typed: the vehicle when a valid day remains,
// otherwise the day. impediment_ is not reset here; the disabled button keeps it out of use until
// datExit sets it again.
void TT_carros_impedidos::LimparClick() {
    incluir_->setEnabled(false);
    excluir_->setEnabled(false);
    car_->setText(QString());
    desCar_->clear();
    mot_->setText(QString());
    showClass(-1);
    grid_->close();
    // The day and its list stay.
    if (filled(dat_) && dateOf(dat_).isValid()) {
        grid_->open(database(), impedimentDay(sessionCompany(), dateOf(dat_)));
        car_->setFocus();
    } else {
        dat_->setFocus();
    }
}

void TT_carros_impedidos::DBGrid1DblClick() {
    if (!grid_->isOpen() || !grid_->currentIndex().isValid())
        return;
    // The vehicle must be read from the grid before carExit runs, because datExit closes and
    // reopens the grid and the current row goes with it.
    car_->setText(db::toText(grid_->current(1)));
    carExit();
    // If the chosen row was deleted meanwhile, the look-up finds nothing and enables the
    // inclusion; a double click on a listed row is not meant to offer that.
    incluir_->setEnabled(false);
}

} // namespace followup
