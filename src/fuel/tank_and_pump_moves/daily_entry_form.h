#pragma once

#include "controls/typed_guard.h"
#include "core/fixed.h"
#include "core/generic.h"
#include "core/session.h"
#include "core/shown_keys.h"
#include "db/database.h"
#include "fuel/movement_queries/movement_lookup.h"
#include "fuel/shared/pump_and_tank_days.h"
#include "lookups/caller_table.h"

#include <QWidget>
#include <functional>
#include <optional>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class TCurrencyEdit;
class TDataEdit;
class TTextEdit;

namespace fuel {

// What the pump readings entry and the tank movements entry share: the day and the code (pump
// or tank) that name one row, the date exit that refuses a future or closed day and loads the row
// when both are given, "&Incluir"/"&Alterar" enabled by what was found, and "&Limpar" that clears
// the code first and the date on a second click. Long-lived windows, always on top; closing
// clears them. Values typed and not saved are never lost without asking: passing through the
// day and code of the row they belong to keeps them, and loading another row or closing asks.
class DailyEntryForm : public QWidget {
    Q_OBJECT
public:
    void datExit();
    void LimparClick();
    virtual void IncluirClick() = 0;
    virtual void AlterarClick() = 0;

protected:
    DailyEntryForm(const QString& formName, const QString& caption, const QString& codeName,
                   const QString& codeCaption, db::Database& db, QWidget* parent);

    // A decimal field ",0.0;(,0.0)" in the given group row.
    TCurrencyEdit* decimal(const QString& name, const QString& caption, QGridLayout* grid, int row,
                           int width = 8);
    // Adds a group box of fields and returns its grid.
    QGridLayout* group(const QString& title);
    // A small button beside the code (or in the form) that opens a look-up.
    QPushButton* lookupButton(const QString& name, const QString& hint);
    // A three-digit pump or tank code.
    TTextEdit* codeField(const QString& name);
    // Opens the form's movements look-up with the caller code "A": it starts at the form's day
    // and code; the chosen row fills them and runs `codeExit`.
    template <class L> void openEntryLookup(std::function<void()> codeExit) {
        generic::origem_consulta = QStringLiteral("A");
        auto lookup = std::make_unique<L>(db_, this);
        lookup->setCaller({day(), codeText()});
        lookup->onChoose = [this, codeExit](const EscolhaMovimento& e) { take(e, codeExit); };
        lookups::runPicker(std::move(lookup));
    }
    // Adds the buttons, "&Saldos" first when given, after the fields in the Tab order, and
    // watches Enter on every field; Enter in `lastField` goes on to the save button.
    void finish(QWidget* lastField, QPushButton* extra = nullptr);
    // The keyboard to "&Incluir" or "&Alterar", whichever saves what is shown.
    void focusSave();
    // Before a row is loaded over the fields: true when they hold typed, unsaved values that stay
    // (the row they belong to, or the clerk kept them: the day and code shown go back to it).
    bool keepTyped();
    // The form's part that keeps what the clerk typed and the row loaded. "&Incluir" and
    // "&Alterar" write only while the day, the code and the company are those whose look-up
    // enabled them (a day or code typed and not left names another row, a company switched in
    // another window another company's).
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }
    // Shows `refusal`, if any; true when there was one.
    bool refused(const std::optional<Refusal>& refusal);

    // The date exit after the common steps: loads the row of a valid day and a filled code.
    virtual void beforeLoad() {}
    virtual void load() = 0;
    // "&Limpar" of the form's own fields.
    virtual void clearFields() = 0;

    QDate day() const;
    QString codeText() const;
    db::Database& database() const { return db_; }
    template <class C> auto handled(void (C::*handler)()) {
        return [this, handler] { run([this, handler] { (static_cast<C*>(this)->*handler)(); }); };
    }
    void run(const std::function<void()>& handler);
    // After a write went through: the form cleared and what was done on the status bar.
    void written(Written done);

    void showEvent(QShowEvent* event) override;

    TDataEdit* dat_;
    TTextEdit* cod_;
    QLabel* des_;
    QPushButton *incluir_, *alterar_;
    QGridLayout* identificacao_;

private:
    void take(const EscolhaMovimento& chosen, const std::function<void()>& codeExit);

    db::Database& db_;
};

} // namespace fuel
