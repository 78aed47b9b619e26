#pragma once

#include "core/shown_keys.h"
#include "db/database.h"
#include "followup/engine_moves/engine_moves.h"
#include "followup/shared/entry_form.h"
#include "followup/shared/row_picker.h"

#include <array>
#include <functional>
#include <memory>

class QBoxLayout;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TCurrencyEdit;
class TDataEdit;
class TTextEdit;

namespace followup {

// The company the engine records are kept under: the current one.
QString engineCompany();
// An engine code field: six characters shown in upper case.
TTextEdit* engineField(const QString& name, QWidget* parent);
QGroupBox* titledGroup(const QString& title, QWidget* parent);
struct EngineCounters;
// An engine's counters in a group of `title`; `names`: total, rebuild, ring change.
QGroupBox* counterGroup(const QString& title, const std::array<const char*, 3>& names,
                        EngineCounters& counters, QWidget* parent);
// A km counter cell with one decimal.
QString kmCell(const QVariant& v);

// The look-up of the engine records (rebuilds or exchanges) of the current company: date and
// engine ranges, the order, "&Selecionar". From the entry ("A") "&Ok" gives the date and the
// document back; from the menu it only lists.
class EngineRecordPicker : public RowPicker {
    Q_OBJECT
public:
    // The entry's date, before it is shown.
    void preset(const QString& date);
    void selectClick();

protected:
    EngineRecordPicker(const QString& formName, const QString& caption, QList<Column> columns,
                       bool withType, db::Database& db, QWidget* parent);
    void activate() override;
    std::optional<db::ListRequest> listFor(int) override { return std::nullopt; }
    // The list of the filter as the fields show it.
    virtual db::ListRequest selection() const = 0;

    QDate dat1() const;
    QDate dat2() const;
    QString mot1() const;
    QString mot2() const;
    bool byEngine() const;
    // 0 Retífica, 1 Troca de Anéis, 2 Ambos.
    int type() const;

private:
    TDataEdit *dat1_, *dat2_;
    TTextEdit *mot1_, *mot2_;
    QButtonGroup *ordem_, *tipo_ = nullptr;
};

// What the rebuild and exchange entries share: a record by date and document, offered for
// inclusion when it is not there and for deletion when it is (its fields locked); the look-up
// of the records.
class EngineEntryForm : public EntryForm {
    Q_OBJECT
public:
    void FormActivate() override;
    // Leaving the date or the document: the record look-up.
    virtual void docExit() = 0;

protected:
    using EntryForm::EntryForm;

    // "Data:" and "Documento:" on the first rows of `grid`; `document` makes the document field.
    void addKeyRows(QGridLayout* grid, QWidget* ident,
                    const std::function<TTextEdit*(QWidget*)>& document);
    // "&Incluir", "&Excluir", "&Limpar" and "&Sair"; the key fields' exits look the record up.
    // "&Excluir" deletes the record shown only while the key and the company are those it was
    // found by.
    void addButtons(QBoxLayout* layout, const std::function<void()>& include,
                    const std::function<void()>& erase);
    // The key looked up: a record not there is offered for inclusion; one shown is offered for
    // deletion, with the focus on "&Excluir".
    void offer(bool found);
    // A field the entry needs: false, with the warning and the focus on it, when it is blank.
    bool required(QLineEdit* field, const QString& message);
    // The key blank, nothing offered, the focus on the date.
    void clearKey();
    // The look-up of the records from the date typed; the row chosen gives its key back.
    void pickRecord(std::unique_ptr<EngineRecordPicker> picker);

    TDataEdit* dat_ = nullptr;
    TTextEdit* doc_ = nullptr;
    QPushButton *incluir_ = nullptr, *excluir_ = nullptr;
};

// The three counters of an engine, read-only: total, since the last rebuild, since the last
// ring change.
struct EngineCounters {
    TCurrencyEdit *km = nullptr, *kr = nullptr, *kt = nullptr;
    // The engine's counters, or zeros.
    void show(const std::optional<Engine>& e) const;
};

} // namespace followup
