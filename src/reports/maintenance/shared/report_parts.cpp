/*
 * Builds the controls that the maintenance listings have in common and supports their
 * scratch-table runs. The builders rest on one another: requestBounds() extends periodBounds(),
 * which makes its pairs through bounds(), and that calls code() twice. Object names are composed
 * from stems along the way, and code() picks the behaviour of a field from its name.
 */
#include "reports/maintenance/shared/report_parts.h"

#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "registry/shared/vehicle_code.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reports::maintenance {

QLineEdit* ListingForm::code(QGridLayout* grid, int row, int column, const QString& name,
                             const QString& caption, int width, bool plain) {
    // The name alone decides: one that starts with "car" gives a plain edit with padding, whatever
    // `plain` says. The padding hangs on editingFinished, which setText() does not emit, so a code
    // set by the program stays as given.
    const bool vehicle = name.startsWith(QStringLiteral("car"));
    QLineEdit* e = vehicle || plain ? new QLineEdit(this) : new TTextEdit(this);
    e->setObjectName(name);
    e->setMaxLength(width);
    grid->addWidget(new QLabel(caption, this), row, column);
    grid->addWidget(e, row, column + 1);
    if (vehicle)
        connect(e, &QLineEdit::editingFinished, this,
                [e] { e->setText(registry::padVehicleCode(e->text())); });
    return e;
}

ListingForm::Bounds ListingForm::bounds(QGridLayout* grid, int row, const QString& stem,
                                        const QString& noun, int width, bool plain) {
    // A pair fills columns 0 to 3 of its row, as each code() call takes one for the caption and
    // one for the edit. The braces guarantee that the lower bound is created first, which also
    // puts it first in the default tab order.
    return {code(grid, row, 0, stem + u'1', noun + QStringLiteral(" Inicial:"), width, plain),
            code(grid, row, 2, stem + u'2', noun + QStringLiteral(" Final:"), width, plain)};
}

QGridLayout* ListingForm::periodBounds(TDataEdit*& dat1, TDataEdit*& dat2, Bounds& car,
                                       Bounds& mot) {
    QGridLayout* g = nullptr;
    group(QString(), &g);
    dat1 = dateField(g, 0, QStringLiteral("dat1"), QStringLiteral("Data Inicial:"));
    dat2 = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Data Final:"));
    car = bounds(g, 2, QStringLiteral("car"), QStringLiteral("Veículo"), 8);
    mot = bounds(g, 3, QStringLiteral("mot"), QStringLiteral("Motorista"), 6);
    return g;
}

ListingForm::RequestBounds ListingForm::requestBounds() {
    RequestBounds b;
    QGridLayout* g = periodBounds(b.dat1, b.dat2, b.car, b.mot);
    b.set = bounds(g, 4, QStringLiteral("set"), QStringLiteral("Setor"), 2);
    b.gru = bounds(g, 5, QStringLiteral("gru"), QStringLiteral("Grupo"), 2);
    return b;
}

void ListingForm::Bounds::into(QString& first, QString& last) const {
    first = lower->text();
    last = upper->text();
}

QButtonGroup* ListingForm::options(const QString& boxName, const QString& title,
                                   const QStringList& names, const QStringList& captions,
                                   int checked, QGridLayout* into, int row, int column) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(boxName);
    auto* v = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = new QRadioButton(captions.at(i), box);
        // A single name "x" with three captions gives x0, x1 and x2. Otherwise `names` needs an
        // entry for each caption, since at() does not accept an index past the end.
        r->setObjectName(names.size() == 1 ? names.first() + QString::number(i) : names.at(i));
        v->addWidget(r);
        group->addButton(r, i);
    }
    // `checked` must be an id from 0 to the number of captions less one; button() returns null for
    // any other.
    group->button(checked)->setChecked(true);
    if (into)
        into->addWidget(box, row, column);
    else
        body()->addWidget(box);
    return group;
}

void ListingForm::addStatus() {
    status_ = new QProgressBar(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setValue(0);
    body()->addWidget(status_);
}

// addStatus() must have run first, as `status_` is null until then. The returned callback holds
// `this` and must not outlive the form.
std::function<void(int, int)> ListingForm::statusProgress() {
    status_->setValue(0);
    return [this](int done, int total) {
        // The maximum goes first because QProgressBar ignores a value beyond its range: with the
        // default maximum of 100, step 150 of 200 would not show.
        status_->setMaximum(total);
        status_->setValue(done);
        // Leaving user input out keeps a click from starting something else in the middle of the
        // fill; such events stay queued for later.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void ListingForm::filling(const QString& failure, const std::function<void()>& fill) {
    try {
        fill();
    } catch (...) {
        dialogs::warning(failure, this);
        throw;
    }
}

void ListingForm::activated() {
    for (QLineEdit* e : cleared_) {
        // A date field is emptied by its own Blank text instead of clear(), so the cast has to
        // pick these fields out first.
        if (auto* d = qobject_cast<TDataEdit*>(e))
            d->setText(TDataEdit::Blank);
        else
            e->clear();
    }
}

} // namespace reports::maintenance
