#pragma once

#include "db/database.h"

#include <QDialog>

class QBoxLayout;
class QGroupBox;
class QListWidget;
class QProgressBar;
class QPushButton;
class TTextEdit;

namespace maintenance {

// The shape of the monthly km procedures: "&Ajustar" and "&Sair", a progress bar, read-only
// lists of fixed-width lines emptied each time the form is shown, Enter moving on.
class AjusteForm : public QDialog {
    Q_OBJECT
public:
    virtual void IncluirClick() = 0;

protected:
    AjusteForm(const QString& formName, const QString& caption, db::Database& db, QWidget* parent);

    // A list under its heading lines, both in a fixed-width font, wide enough for lines of
    // `characters`.
    QListWidget* addList(QBoxLayout* layout, const QString& name, const QStringList& heading,
                         int characters);
    // The progress bar (with `progress`) and the buttons, at the bottom of `layout`.
    void addButtons(QBoxLayout* layout, bool progress);
    // Moves the progress bar and lets the window repaint.
    void advance(int value);
    // The lists emptied and the progress bar at 0.
    void clearLists();

    void showEvent(QShowEvent* event) override;

    // A heading line with each title starting at its (1-based) position.
    static QString headingLine(const QList<std::pair<int, QString>>& columns);
    // A range of two fields under a titled box.
    static QGroupBox* range(const QString& title, const QString& first, TTextEdit* from,
                            const QString& last, TTextEdit* to, QWidget* parent);
    // The message at the end of a procedure that writes corrections.
    void tellWritten(const QStringList& notCorrected);
    // The message of a reading that corrected nothing.
    void tellNothingCorrected();

    db::Database& db_;
    QPushButton* ajustar_ = nullptr;
    QProgressBar* progresso_ = nullptr;
    QList<QListWidget*> lists_;
};

} // namespace maintenance
