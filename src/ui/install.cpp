#include "ui/install.h"

#include "core/dialogs.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "ui/erro_bd.h"
#include "ui/outcome.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <memory>
#include <utility>

namespace ui {

namespace {

using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Icon;
using dialogs::Message;

// Room the window frame's icon and buttons take beside a title.
constexpr int TitleButtons = 140;

// A short message must not cut the box's title: the box is made as wide as the title needs (its
// own layout decides its size, so the room is asked through the layout).
void holdTitle(QMessageBox& box) {
    QFont bold = box.font();
    bold.setBold(true);
    const int need = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + TitleButtons;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

// Qt's file model writes dates and sizes in the computer's language, and some file types in
// English whatever translation is loaded: the dialog shows them in Portuguese.
class PortugueseFiles final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : portuguese.formattedDataSize(info.size());
        case 2:
            if (info.isDir())
                return QStringLiteral("Pasta");
            return info.suffix().isEmpty() ? QStringLiteral("Arquivo")
                                           : QStringLiteral("Arquivo ") + info.suffix();
        default:
            return portuguese.toString(files->lastModified(source),
                                       QStringLiteral("dd/MM/yyyy HH:mm"));
        }
    }
};

QString chosenFile(QFileDialog* dialog) {
    const std::unique_ptr<QFileDialog> owned(dialog);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles().value(0);
}

class WidgetsProvider final : public dialogs::Provider {
public:
    Answer message(QWidget* parent, const Message& m) override {
        QMessageBox box(parent);
        switch (m.icon) {
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Icon::None:
            break;
        }
        box.setWindowTitle(m.caption.isEmpty() ? QApplication::applicationName() : m.caption);
        // Messages carry words of servers, files and records: shown as written, never as markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(m.text);
        holdTitle(box);
        switch (m.buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            if (m.defaultNo)
                box.setDefaultButton(QMessageBox::No);
            break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override {
        return chosenFile(fileDialog(parent, caption, dir, filter, false));
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override {
        return chosenFile(fileDialog(parent, caption, dir, filter, true));
    }
    int execModal(QDialog* dialog) override { return dialog->exec(); }
    void beep() override { QApplication::beep(); }
};

// The window in use when a box or modal form opens: the one that must get the keyboard back.
QPointer<QWidget> callingWindow(QWidget* owner) {
    if (QWidget* focus = QApplication::focusWidget())
        return focus->window();
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return owner ? owner->window() : nullptr;
}

// Once a box or modal form has closed, the program itself activates the calling window, on the
// field it had or the one the caller moved the focus to meanwhile: without a window manager the
// window system leaves the keyboard on no window at all.
void giveKeyboardBack(const QPointer<QWidget>& window) {
    if (!window || !window->isVisible())
        return;
    window->activateWindow();
    if (QWidget* f = window->focusWidget())
        f->setFocus(Qt::ActiveWindowFocusReason);
}

void reconnectingNotice(db::Database& database, const QString& message) {
    T_erro_bd form(database, message);
    dialogs::execModal(&form);
}

} // namespace

QFileDialog* fileDialog(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& filter, bool save) {
    auto* dialog = new QFileDialog(parent, caption, dir, filter);
    // Only Qt's own dialog takes a model in between.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setProxyModel(new PortugueseFiles(dialog));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    return dialog;
}

dialogs::Provider& widgetsProvider() {
    static WidgetsProvider p;
    return p;
}

void install() {
    dialogs::setStandardProvider(&widgetsProvider());
    dialogs::setWindowTracker([](QWidget* owner, QDialog* modal) {
        const QPointer<QWidget> window = callingWindow(modal ? modal->parentWidget() : owner);
        return dialogs::CallingWindow{window.data(), [window] { giveKeyboardBack(window); }};
    });
    db::ErrorPolicy::setStandardNotice(reconnectingNotice);
    // What a form did is said in the window the clerk is using, not only behind it.
    watchWindowInUse();
    static bool saying = false;
    if (!std::exchange(saying, true))
        QObject::connect(&Session::instance(), &Session::done, qApp,
                         [](const QString& what) { showOutcome(windowInUse(), what); });
}

} // namespace ui
