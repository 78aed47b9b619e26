#pragma once

#include "db/database.h"
#include "fuel/movement_queries/movement_lists.h"
#include "lookups/picker.h"

#include <QDate>
#include <functional>

class TDataEdit;
class TTextEdit;

// What the read-only look-ups of the daily movements share: pump readings, tank ledger, the daily
// diesel balance and the turnstile and odometer readings of the revenue system.
namespace fuel {

// The shape of the four: the period fields `dat1` and `dat2`, an optional code field, a grid
// re-read when a filter is left.
class MovementLookup : public lookups::Picker {
    Q_OBJECT
public:
    MovementFilter filter() const;
    void refresh();

protected:
    MovementLookup(const QString& formName, const QString& caption, QList<Column> columns,
                   db::Database& db, QWidget* parent);
    // A code field with its caption and width; `name2` adds a second one (its range end).
    void addCodeField(const QString& name, const QString& caption, int width,
                      const QString& name2 = {}, const QString& caption2 = {});
    std::optional<db::ListRequest> listFor(int column) override;
    virtual std::optional<db::ListRequest> list(const MovementFilter& f, int column) = 0;
    // The column a filter's exit orders by: the one last clicked, unless the look-up says.
    virtual int refreshColumn() const { return column_; }

    // The columns they show: the day, and litres with one decimal.
    static QString quantity(const QVariant& v);
    static Column number(const char* title);
    static Column dateColumn();

    TDataEdit* dat1() const { return dat1_; }
    TDataEdit* dat2() const { return dat2_; }
    TTextEdit* code() const { return code_; }
    int column() const { return column_; }

private:
    TDataEdit *dat1_, *dat2_;
    TTextEdit* code_ = nullptr;
    TTextEdit* code2_ = nullptr;
    int column_ = 0;
};

// What the entry forms hand their look-up and take back for the caller code "A".
struct EscolhaMovimento {
    QDate dia;
    QString codigo;
};

// "Consulta Movimentação de Bombas" / "Consulta de Movimentação de Tanques": the period and code
// come from the entry form ("A"), or today and "001" (menu); "&Ok" hands the row back to "A".
class EntryLookup : public MovementLookup {
    Q_OBJECT
public:
    void setCaller(const EscolhaMovimento& from) { caller_ = from; }
    std::function<void(const EscolhaMovimento&)> onChoose;

protected:
    using MovementLookup::MovementLookup;
    void activate() override;
    void returnChoice() override;

private:
    EscolhaMovimento caller_;
};

} // namespace fuel
