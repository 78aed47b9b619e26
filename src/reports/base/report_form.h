#pragma once

#include "db/database.h"
#include "lookups/caller_table.h"
#include "printing/report_model.h"
#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPushButton>
#include <QString>
#include <functional>
#include <optional>

class CompanyCombo;
class EditControl;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;
class TDataEdit;

namespace reports {

// The parameter form every report shares: the company combo (`todas_as_empresas`, the companies
// the user may enter), `consolidar`, the output choice `tipo_imp`, `impressao`, the progress label
// `pagi` and the buttons `visualizar`, `Imprimir` and `BitBtn2`. A report derives from it, puts its
// own controls into body(), says when the output buttons are enabled, and writes runGraphic and
// runText; both buttons go through ButtonClick, which picks the path.
class ReportForm : public QDialog {
    Q_OBJECT
public:
    struct Options {
        bool companyCombo = true;
        bool consolidarEnabled = true;
        bool impressaoChecked = true;
        bool impressaoEnabled = true;
        bool outputs = true; // false: a look-up form without output buttons
    };

    ReportForm(const QString& formName, const QString& caption, db::Database& db,
               QWidget* parent = nullptr);
    ReportForm(const QString& formName, const QString& caption, db::Database& db, QWidget* parent,
               const Options& options);
    ~ReportForm() override;

    // The print handler of both buttons; errors are shown as any handler's are.
    void ButtonClick(Output sender);

    // What the last graphic run laid out, and the file the last text run wrote.
    const printing::report::PageModel& lastPageModel() const { return lastModel_; }
    QString lastSpoolPath() const { return lastSpool_; }

    // "  /  /    " and anything that trims to "/  /" is an empty date.
    static bool isEmptyDate(const QString& text);
    // The date of a field: nothing when it is empty; a filled text that is no date stops the
    // run with the conversion message.
    static std::optional<QDate> dateOf(const TDataEdit* field);
    static QDate requiredDate(const TDataEdit* field);

protected:
    db::Database& database() { return db_; }
    QVBoxLayout* body() { return body_; }
    CompanyCombo* companies() const { return companies_; }
    QCheckBox* consolidar() const { return consolidar_; }
    QCheckBox* impressao() const { return impressao_; }
    QComboBox* tipoImp() const { return tipoImp_; }
    QLabel* pagi() const { return pagi_; }
    QPushButton* visualizar() const { return visualizar_; }
    QPushButton* imprimir() const { return imprimir_; }
    bool consolidated() const;
    // The log-in's company and user, handed to the report's rules.
    static ReportSession session();

    // Small builders for the report's own controls, named as the report names them.
    QGroupBox* group(const QString& title, QGridLayout** grid);
    TDataEdit* dateField(QGridLayout* grid, int row, const QString& name, const QString& caption);
    QCheckBox* checkBox(const QString& name, const QString& caption, bool checked = false);

    // A look-up button ("...", with its hint) beside a code field: sets origem_consulta to
    // `callerCode`, opens the picker P and writes the chosen code into `field`; no exit handler of
    // the report runs, and the keyboard goes to `next` (lookups::Unchanged: it stays where it
    // was), or without one to the next field to fill. F4 in the field opens it too.
    template <class P>
    QPushButton* lookupButton(QLineEdit* field, const QString& callerCode, const QString& hint,
                              lookups::Focus next = {}) {
        QPushButton* b = makeLookupButton(field, hint);
        connect(b, &QPushButton::clicked, this, [this, field, callerCode, next] {
            backFromModal_ = true;
            lookups::openPicker<P>(this, callerCode, lookups::Target{field, {}, next}, db_);
        });
        return b;
    }
    // The same for a picker that `open` runs (the catalogue pickers), given the target.
    QPushButton* lookupButton(QLineEdit* field, const QString& hint,
                              std::function<void(lookups::Target)> open, lookups::Focus next = {}) {
        QPushButton* b = makeLookupButton(field, hint);
        connect(b, &QPushButton::clicked, this, [this, field, next, open] {
            backFromModal_ = true;
            open(lookups::Target{field, {}, next});
        });
        return b;
    }

    // The enabling policy of the output buttons: evaluated at start and whenever a watched field
    // is left. Without a rule the buttons are always enabled.
    void setEnabling(std::function<bool()> rule);
    // The same, where the grey buttons must say why: the rule gives the reason they are off, or
    // an empty text when they are on; the reason is their tooltip.
    void setEnablingReason(std::function<QString()> whyOff);
    void watchForEnabling(EditControl* field);
    void updateEnabling();
    // Both dates typed.
    static bool bothDates(const TDataEdit* a, const TDataEdit* b);

    // The control that gets the focus at every activation.
    void setFirstField(QWidget* field) { firstField_ = field; }
    // Enter moves to the next control in every edit, check box and radio button; called once the
    // report's controls are in place.
    void finishLayout();

    // At every activation (also after a preview or the viewer), after the focus is set.
    virtual void activated() {}
    // When the form closes (FormCloseQuery); the close is always allowed.
    virtual void closing() {}
    // Index 0 of `tipo_imp` is graphic output.
    virtual bool graphicChosen() const;
    virtual void runGraphic(Output sender) = 0;
    virtual void runText(Output sender) = 0;

    // Graphic path: lays the composite out and previews or prints it; an empty composite does
    // nothing.
    void graphicOutput(Output sender, const Composite& runs, bool offerTextExport = false);
    // The same for a layout laid out already (forms of other subsystems that build their pages).
    void graphicOutput(Output sender, const printing::report::PageModel& model,
                       bool offerTextExport = false);
    // Text path: `write` fills the spool file of `number` (the page shown in `pagi` as it goes);
    // then impressao_condensada := `condensed`, and the viewer or the printer routine.
    using SpoolWriter =
        std::function<void(const QString& path, const std::function<void(int page)>& progress)>;
    void textOutput(Output sender, int number, const SpoolWriter& write, bool condensed);
    // The same for a report's writer function taking the database, its parameters, the path and
    // the progress.
    template <class P>
    void textOutput(Output sender, int number,
                    void (*write)(db::Database&, const P&, const QString&,
                                  const std::function<void(int)>&),
                    const P& params, bool condensed) {
        textOutput(
            sender, number,
            [&](const QString& path, const std::function<void(int)>& progress) {
                write(db_, params, path, progress);
            },
            condensed);
    }
    // Writes the spool file only (file exports that are neither shown nor printed).
    QString writeSpool(int number, const SpoolWriter& write);

    bool event(QEvent* event) override;
    void done(int result) override;

private:
    void build(const Options& options);
    QPushButton* makeLookupButton(QLineEdit* field, const QString& hint);

    db::Database& db_;
    CompanyCombo* companies_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QCheckBox* consolidar_ = nullptr;
    QCheckBox* impressao_ = nullptr;
    QComboBox* tipoImp_ = nullptr;
    QLabel* pagi_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QWidget* firstField_ = nullptr;
    // Deactivated by a box or modal form over this one, or a look-up opened: the next activation
    // leaves the keyboard where it is.
    bool backFromModal_ = false;
    std::function<bool()> enabling_;
    std::function<QString()> whyOff_;
    printing::report::PageModel lastModel_;
    QString lastSpool_;
};

// A report printed only graphically: `tipo_imp` stays on its graphic item, disabled.
class GraphicReportForm : public ReportForm {
    Q_OBJECT
public:
    GraphicReportForm(const QString& formName, const QString& caption, db::Database& db,
                      QWidget* parent, const Options& options);

protected:
    bool graphicChosen() const final { return true; }
    void runText(Output) final {}
};

} // namespace reports
