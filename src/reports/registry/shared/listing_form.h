#pragma once

#include "reports/base/report_form.h"
#include "reports/registry/shared/listing_layout.h"

namespace reports::registry::listing {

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
