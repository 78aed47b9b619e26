/*
 * Builds the widgets that the fuelling forms assemble and judges a typed tank or pump code when
 * its field is left. The code field and the grid are handed back for the caller to place, while
 * the button strip adds itself to the layout it is given. The field check works on the same three
 * widgets that the field builder returned, reading the code from one and writing the description
 * to another. Nothing is kept here between calls.
 */
#include "fuel/shared/import_form_parts.h"

#include "db/error_policy.h"

#include "controls/dataedit.h"
#include "controls/horaedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "lookups/tanks_pumps.h"
#include "registry/shared/form_parts.h"
#include "ui/rows_model.h"
#include "ui/write_cycle.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace fuel::importparts {

CodeField codeField(QWidget* form, const QString& name, const QString& button,
                    const QString& hint) {
    // Plain pointers: copies of the struct share the same three widgets and own none of them.
    CodeField c;
    c.campo = registry::parts::named(new TTextEdit(form), name);
    c.campo->setMaxLength(3);
    c.descricao = registry::parts::panel(QStringLiteral("des_") + name, form);
    c.consulta = registry::parts::searchButton(button, hint, form);
    return c;
}

void saidaCodigo(db::Database& db, const CodeField& c, bool tanque, const QString& product,
                 QWidget* form, const QString& otherProduct) {
    // Cleared before any check, so a refused or emptied code never keeps the description of the
    // one before it.
    c.descricao->clear();
    const QString code = c.campo->text().trimmed();
    if (code.isEmpty())
        return;
    // Stays without a value when the code is not found, which is how the checks below tell an
    // unknown code from one of another product.
    std::optional<QString> type;
    QString description;
    if (tanque) {
        if (const std::optional<lookups::Tank> t = lookups::findTank(db, code)) {
            type = t->T_TIP;
            description = t->T_DES;
        }
    } else if (const std::optional<lookups::Pump> p = lookups::findPump(db, code)) {
        type = p->B_TIP;
        description = p->B_DES;
    }
    std::optional<Refusal> refused =
        tanque ? lookups::tankRefusal(type, product) : lookups::pumpRefusal(type, product);
    // The form's own wording replaces the message only for a code that exists: a lubricant tank
    // typed for diesel gets it, an unknown code keeps the lookup's message.
    if (refused && type && !otherProduct.isEmpty())
        refused->message = otherProduct;
    if (refused) {
        ui::refuseTyped(*refused, c.campo, form);
        return;
    }
    c.descricao->setText(description);
}

QTableView* gradeRegistros(QWidget* form, const QString& name, const QStringList& titles,
                           ui::RowsModel** model, const QStringList& widest) {
    QList<ui::RowsModel::Column> columns;
    for (const QString& t : titles)
        columns.append({t});
    *model = new ui::RowsModel(columns, form);
    auto* grid = registry::parts::named(new QTableView(form), name);
    // Set before the loop below, because a resize mode can only be given to a header section that
    // exists.
    grid->setModel(*model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->setMinimumHeight(160);
    // The columns take their contents' width and the last one, the reason of each record, what
    // is left; the grid is wide enough for the widest usual value of each, so the reason is read
    // within the window, not past its edge.
    QHeaderView* header = grid->horizontalHeader();
    const QFontMetrics text(grid->font());
    const QFontMetrics heading(header->font());
    const int margins =
        2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
        2 * grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 8;
    // Starts from both frame edges and a vertical scroll bar, so the columns still fit once the
    // rows overflow.
    int width = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < titles.size(); ++c) {
        const bool last = c + 1 == titles.size();
        header->setSectionResizeMode(c,
                                     last ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
        // A column beyond the end of widest yields an empty text of width 0, so its title decides.
        // With a title of 60 pixels, a value of 85 and margins of 20, the column adds 105.
        width += std::max(heading.horizontalAdvance(titles.at(c)),
                          text.horizontalAdvance(widest.value(c))) +
                 margins;
    }
    grid->setMinimumWidth(width);
    return grid;
}

QList<QPushButton*> buttonStrip(QWidget* form, QBoxLayout* layout,
                                const QList<std::pair<QString, QString>>& buttons) {
    auto* strip = new QHBoxLayout;
    strip->addStretch();
    QList<QPushButton*> out;
    for (const auto& [caption, name] : buttons) {
        auto* b = registry::parts::named(new QPushButton(caption, form), name);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field
        // could then click one.
        b->setAutoDefault(false);
        strip->addWidget(b);
        out << b;
    }
    layout->addLayout(strip);
    return out;
}

BotoesEdicao faixaEdicao(QDialog* form, QBoxLayout* layout, const QString& incluir,
                         const QString& excluir, const std::function<void()>& aoIncluir,
                         const std::function<void()>& aoExcluir,
                         const std::function<void()>& aoLimpar) {
    // The positions in this list are what b.at(0) to b.at(3) rely on below, so a reordering must
    // change both.
    const QList<QPushButton*> b =
        buttonStrip(form, layout,
                    {{incluir, QStringLiteral("Incluir")},
                     {excluir, QStringLiteral("Excluir")},
                     {QStringLiteral("&Limpar"), QStringLiteral("Limpar")},
                     {QStringLiteral("&Sair"), QStringLiteral("Sair")}});
    const std::pair<QPushButton*, std::function<void()>> handlers[] = {
        {b.at(0), aoIncluir}, {b.at(1), aoExcluir}, {b.at(2), aoLimpar}};
    // Calling an empty std::function would throw, so such a button is left unconnected. Each
    // connection holds its own copy of the handler, as the array ends with this call.
    for (const auto& [button, handler] : handlers)
        if (handler)
            QObject::connect(button, &QPushButton::clicked, form,
                             [form, handler] { db::runHandled(handler, form); });
    QObject::connect(b.at(3), &QPushButton::clicked, form, &QDialog::reject);
    return {b.at(0), b.at(1)};
}

// The date and time masks are compared with the untrimmed text, so a partly filled date is not
// blank, while three spaces are.
bool blank(const QString& text) {
    return text.trimmed().isEmpty() || text == TDataEdit::Blank || text == THoraEdit::Blank;
}

} // namespace fuel::importparts
