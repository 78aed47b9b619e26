#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TTextEdit;

namespace db {
class Database;
}

namespace app {

class MainMenu;

// The main window: the log-in panel, the menu, the status bar and the company selection that
// every company switch of the program ends in (through the session).
class TMenuPrinc : public QMainWindow {
    Q_OBJECT
public:
    explicit TMenuPrinc(db::Database& db, QWidget* parent = nullptr);
    ~TMenuPrinc() override;

    // True when the database announces a newer version (the log-in then goes on with no rights).
    std::function<bool()> updateCheck = [] { return false; };
    // Runs once, on the window's first activation (the updater fetch).
    std::function<void()> firstActivation;

    MainMenu* mainMenu() const { return menu_; }
    // The updater download's progress bar, hidden except during a download.
    QProgressBar* downloadBar() const { return download_update_; }
    QString statusPanel(int index) const;
    // The rights string of the logged-in user; empty when logged off.
    const QString& rights() const { return rights_; }

    // Where a box of `box` size is centred in a window of `window` size.
    static QPoint centredPosition(QSize window, QSize box);

public slots:
    void cod_empExit();
    void cod_usuExit();
    void senha2Exit();
    void SeguirClick();
    void LimparClick();
    void FimClick();
    void finalClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLoginPanel(QWidget* central);
    void buildStatusBar();
    void centre();
    // The company selection; true when the company was found and is now current.
    bool runCompanySelection();
    // The session's selector: a switch asked for by a form. A company that is not found leaves
    // the log-in fields as they were.
    bool switchTo(const QString& code);
    void hideForms();
    // Closes the forms that are open; false when one stays open.
    bool closeForms();

    db::Database& db_;
    MainMenu* menu_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* nome_ = nullptr;
    QFrame* login_ = nullptr;
    TTextEdit* cod_emp_ = nullptr;
    QLabel* des_emp_ = nullptr;
    QLineEdit* cod_usu_ = nullptr;
    QLabel* des_usu_ = nullptr;
    QLineEdit* senha2_ = nullptr;
    QComboBox* todas_as_empresas_ = nullptr;
    QProgressBar* download_update_ = nullptr;
    QLabel* panels_[4] = {};
    QString rights_;
    int tag_ = 0; // 1 after the first activation
};

} // namespace app
