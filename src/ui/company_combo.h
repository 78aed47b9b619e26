#pragma once

#include <QComboBox>
#include <functional>

// A form's company combo (`todas_as_empresas`): lists the companies the user may enter with the
// current one selected, refreshed whenever its window is activated or the company changes;
// choosing an item switches the company, and a refused switch puts the previous item back. A
// window that opens without a focus of its own opens on the first field after the combo, not on
// it: a date or code typed at once would choose a company there.
class CompanyCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CompanyCombo(QWidget* parent = nullptr);
    // Refills the items and selects the current company (none when it is not listed).
    void refresh();
    // Asked before a chosen company replaces the current one; false keeps the current one (a
    // form with typed, unsaved values asks the clerk first).
    void setLeaveCheck(std::function<bool()> mayLeave) { mayLeave_ = std::move(mayLeave); }

signals:
    // The company was switched from this combo (entry forms clear themselves on it).
    void switched();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int index);
    QObject* watchedWindow_ = nullptr;
    std::function<bool()> mayLeave_;
};
