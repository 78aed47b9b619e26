#pragma once

#include "db/database.h"
#include "followup/engines.h"
#include "followup/entry_form.h"
#include "followup/row_picker.h"

class QButtonGroup;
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

// "Digitação de Retífica/Troca de Anéis de Motores": a rebuild or ring change by date and
// document; recording it takes the engine back from the rebuilder. A long-lived window.
class TT_dig_reti : public EntryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_reti");
    explicit TT_dig_reti(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void FormActivate() override;
    // Leaving the date or the document: the record look-up.
    void docExit();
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

    TDataEdit* dat_;
    QLineEdit *doc_, *mot_, *ret_;
    TCurrencyEdit *km_, *kr_, *kt_, *vlr_;
    QButtonGroup *tipo_, *destino_;
    QLabel* desRet_;
    QList<QGroupBox*> groups_;
    QPushButton *incluir_, *excluir_;
};

// "Digitação de Trocas de Motores": an exchange by date and document; recording it takes the
// removed engine to stock and mounts the fitted one on the vehicle. A long-lived window.
class TT_dig_troc : public EntryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_troc");
    explicit TT_dig_troc(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void FormActivate() override;
    void docExit();
    void retExit();
    void colExit();
    void IncluirClick();
    void ExcluirClick();
    void LimparClick() override;
    void consultaTrocClick();

private:
    TDataEdit* dat_;
    TTextEdit* doc_;
    QLineEdit *ret_, *car_, *col_;
    TCurrencyEdit *km_, *ro_, *kt_, *km2_, *ro2_, *kt2_;
    QGroupBox *ident_, *colocado_;
    QPushButton *incluir_, *excluir_;
};

} // namespace followup
