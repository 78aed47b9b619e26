/*
 * Holds the filter fields and the re-reading shared by the daily movement look-ups. Leaving a date
 * or code field calls refresh, which asks the derived class for a list with the current filter and
 * either replays the title click or clears the grid. The entry variant fills the fields when
 * activated, from its caller or with today and a default code, and on return hands back a day and
 * code. setCaller therefore has to come before activation.
 */
#include "fuel/movement_queries/movement_lookup.h"

#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/clock.h"
#include "core/generic.h"
#include "db/query.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace fuel {

namespace {

QString date(const QVariant& v) {
    return generic::texto_data(db::toDate(v));
}

} // namespace

QString MovementLookup::quantity(const QVariant& v) {
    return generic::formatFloat(Fixed::fromVariant(v).toDouble(), 1, true);
}

lookups::Picker::Column MovementLookup::number(const char* title) {
    return {QString::fromUtf8(title), quantity, Qt::AlignRight | Qt::AlignVCenter};
}

lookups::Picker::Column MovementLookup::dateColumn() {
    return {QStringLiteral("DATA"), date};
}

MovementLookup::MovementLookup(const QString& formName, const QString& caption,
                               QList<Column> columns, db::Database& db, QWidget* parent)
    : Picker(formName, caption, std::move(columns), db, parent) {
    auto* g = new QGridLayout;
    const auto dateField = [&](const char* name, const char* label, int row) {
        auto* e = new TDataEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        g->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        g->addWidget(e, row, 1);
        connect(e, &EditControl::exited, this, &MovementLookup::refresh);
        return e;
    };
    dat1_ = dateField("dat1", "Data Inicial:", 0);
    dat2_ = dateField("dat2", "Data Final:", 1);
    filterArea()->addLayout(g);
}

void MovementLookup::addCodeField(const QString& name, const QString& caption, int width,
                                  const QString& name2, const QString& caption2) {
    // The constructor's grid must stay the first item of filterArea, since this cast is unchecked.
    auto* g = static_cast<QGridLayout*>(filterArea()->itemAt(0)->layout());
    const auto field = [&](const QString& n, const QString& c) {
        auto* e = new TTextEdit(this);
        e->setObjectName(n);
        // Pump and tank codes are zero-filled; vehicle codes compare as typed.
        if (name2.isEmpty()) {
            e->setMaxLength(width);
        } else {
            e->setTag(1);
            // The qualified call goes straight to QLineEdit's limit instead of the TTextEdit call
            // used for the zero-filled codes.
            e->QLineEdit::setMaxLength(width);
        }
        const int row = g->rowCount();
        g->addWidget(new QLabel(c, this), row, 0);
        g->addWidget(e, row, 1);
        connect(e, &EditControl::exited, this, &MovementLookup::refresh);
        return e;
    };
    code_ = field(name, caption);
    if (!name2.isEmpty())
        code2_ = field(name2, caption2);
}

MovementFilter MovementLookup::filter() const {
    return {generic::cod_empresa.trimmed(), dat1_->date(), dat2_->date(),
            code_ ? code_->text() : QString(), code2_ ? code2_->text() : QString()};
}

std::optional<db::ListRequest> MovementLookup::listFor(int column) {
    std::optional<db::ListRequest> r = list(filter(), column);
    // Remembered only when a list exists, so a title that cannot sort does not become the order of
    // later refreshes.
    if (r)
        column_ = column;
    return r;
}

void MovementLookup::refresh() {
    const int column = refreshColumn();
    // Tested through list and not listFor, so the check itself leaves column_ alone.
    if (list(filter(), column))
        TitleClick(column);
    else
        model()->clear();
}

void EntryLookup::activate() {
    const bool fromEntry = callerCode() == u"A";
    const QDate today = Clock::today();
    // A caller without a valid day gets today; both ends take the same date, so the first list
    // covers one day.
    const QDate d = fromEntry && caller_.dia.isValid() ? caller_.dia : today;
    const QString c = fromEntry ? caller_.codigo.trimmed() : QString();
    dat1()->setText(generic::texto_data(d));
    dat2()->setText(generic::texto_data(d));
    code()->setText(c.isEmpty() ? QStringLiteral("001") : c);
    TitleClick(0);
}

void EntryLookup::returnChoice() {
    if (callerCode() != u"A" || !onChoose || model()->rowCount() == 0)
        return;
    // With no current row the first one is returned; the row count was checked above, so row 0
    // exists.
    const int row = grid()->currentIndex().isValid() ? grid()->currentIndex().row() : 0;
    // The day comes from the row, but the code from its field, as the rows do not hold it.
    onChoose({db::toDate(model()->index(row, 0).data(Qt::UserRole)), code()->text().trimmed()});
}

} // namespace fuel
