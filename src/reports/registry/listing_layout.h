#pragma once

#include "reports/base/layout_kit.h"
#include "reports/base/report_form.h"

#include "printing/text_report.h"

#include <QHash>
#include <QPageLayout>

// The plain listing layout of the registry reports: the standard header with the title label
// `subtitulo` and one or two heading rows on the page header, one ruled detail row per record
// (`detalhes`), an empty summary band (`sumario`).
namespace reports::registry::listing {

LayoutRun portrait(const QString& title, const QString& subtitle, const layout::Grid& grid,
                   QPageLayout::Orientation orientation = QPageLayout::Portrait);

// A totals row: the grid's cells on `band` at `y` named with `prefix`, each showing its text of
// `texts` (blank when missing), bold; the first cell shows `caption`.
void totals(printing::report::Band& band, const layout::Grid& grid, double y, const QString& prefix,
            const QHash<QString, QString>& texts, const QString& caption);

// The text layout of a listing with one heading line; the counter restarts at 5.
printing::TextReportWriter::Layout text(const QString& title, int width, const QString& heading,
                                        bool condensed);

// The parameter form of a registry listing: no company combo, `consolidar` shown disabled.
ReportForm::Options formOptions();

// A listing form whose graphic output is one layout and whose text output is one spool file,
// both made from the same parameters.
template <class P> class Form : public ReportForm {
public:
    using Layout = LayoutRun (*)(db::Database&, const P&);
    using Writer = void (*)(db::Database&, const P&, const QString&,
                            const std::function<void(int)>&);
    Form(const QString& formName, const QString& caption, db::Database& db, QWidget* parent,
         int spool, Layout layout, Writer writer)
        : ReportForm(formName, caption, db, parent, formOptions())
        , spool_(spool)
        , layout_(layout)
        , writer_(writer) {}

    virtual P params() const = 0;

protected:
    void runGraphic(Output sender) override {
        graphicOutput(sender, {layout_(database(), params())});
    }
    void runText(Output sender) override {
        const P p = params();
        textOutput(sender, spool_, writer_, p, p.condensed);
    }

private:
    int spool_;
    Layout layout_;
    Writer writer_;
};

} // namespace reports::registry::listing
