#pragma once

#include "db/database.h"
#include "followup/engines.h"
#include "followup/entry_form.h"
#include "followup/row_picker.h"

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

// The look-up of the engine records (rebuilds or exchanges) of the current company: date and
// engine ranges, the order, "&Selecionar". From the entry ("A") "&Ok" gives the date and the
// document back; from the menu it only lists.
class EngineRecordPicker : public RowPicker {
    Q_OBJECT
public:
    // The entry's date, before it is shown.
    void preset(const QString& date);
    void SelecionaClick();

protected:
    EngineRecordPicker(const QString& formName, const QString& caption, QList<Column> columns,
                       bool withType, db::Database& db, QWidget* parent);
    void activate() override;
    std::optional<lookups::ListRequest> listFor(int) override { return std::nullopt; }
    // The list of the filter as the fields show it.
    virtual lookups::ListRequest selection() const = 0;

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

// "Consulta Retíficas em Motores".
class TT_con_reti : public EngineRecordPicker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_reti");
    explicit TT_con_reti(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    lookups::ListRequest selection() const override;
};

// "Consulta Movimentação de Trocas de Motores".
class TT_con_troc : public EngineRecordPicker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_troc");
    explicit TT_con_troc(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    lookups::ListRequest selection() const override;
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

// "Digitação de Retífica/Troca de Anéis de Motores": a rebuild or ring change by date and
// document; recording it takes the engine back from the rebuilder. A long-lived window.
class TT_dig_reti : public EngineEntryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_reti");
    explicit TT_dig_reti(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void docExit() override;
    void motExit();
    void retExit();
    void IncluirClick();
    void ExcluirClick();
    void LimparClick() override;
    void consultaRetiClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lockGroups(bool locked);

    QLineEdit *mot_, *ret_;
    EngineCounters counters_;
    TCurrencyEdit* vlr_;
    QButtonGroup *tipo_, *destino_;
    QLabel* desRet_;
    QList<QGroupBox*> groups_;
};

// "Digitação de Trocas de Motores": an exchange by date and document; recording it takes the
// removed engine to stock and mounts the fitted one on the vehicle. A long-lived window.
class TT_dig_troc : public EngineEntryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_troc");
    explicit TT_dig_troc(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void docExit() override;
    void retExit();
    void colExit();
    void IncluirClick();
    void ExcluirClick();
    void LimparClick() override;
    void consultaTrocClick();

private:
    QLineEdit *ret_, *car_, *col_;
    EngineCounters removed_, fitted_;
    QGroupBox *ident_, *colocado_;
};

} // namespace followup
