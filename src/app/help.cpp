#include "app/help.h"

#include "app/menu_table.h"
#include "core/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

// Resources of a static library are registered by name, outside any namespace.
static void registerHelpPages() {
    Q_INIT_RESOURCE(app);
}

namespace app {

namespace help {

namespace {
std::function<bool(const QUrl&)>& opener() {
    static std::function<bool(const QUrl&)> f;
    return f;
}

} // namespace

// Copies the pages from the resources (they link to each other).
void extractPages() {
    registerHelpPages();
    const QString dir = folder();
    QDir().mkpath(dir);
    const QStringList pages = QDir(QStringLiteral(":/help")).entryList(QDir::Files);
    for (const QString& page : pages) {
        QFile source(QStringLiteral(":/help/") + page);
        if (!source.open(QIODevice::ReadOnly))
            continue;
        // Written beside the old copy and renamed over it: another copy of the program opening
        // the page meanwhile finds the old page or the new one, never none.
        const QString target = dir + u'/' + page;
        QSaveFile copy(target);
        if (copy.open(QIODevice::WriteOnly) && copy.write(source.readAll()) == source.size() &&
            copy.commit())
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

QString pageName(int context) {
    switch (context) {
    case UserField:
    case PasswordField:
    case LoginButtons:
    case Cadastro:
    case Digitacao:
    case Mensal:
    case Consultas:
    case Relatorios:
    case Auxiliares:
        return QStringLiteral("%1.html").arg(context);
    default:
        return QStringLiteral("index.html");
    }
}

QString folder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    return base + QStringLiteral("/ajuda");
}

void setOpener(std::function<bool(const QUrl&)> f) {
    opener() = std::move(f);
}

int contextOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(Property);
        if (v.isValid())
            return v.toInt();
    }
    return Contents;
}

int formContext(const QString& formName) {
    for (const MenuEntry& e : menuTable()) {
        if (e.form != formName)
            continue;
        for (const MenuEntry* m = &e; m;
             m = m->parent.isEmpty() ? nullptr : findMenuEntry(m->parent))
            if (m->helpContext)
                return m->helpContext;
    }
    return Contents;
}

} // namespace help

namespace {

// The pages in the program itself, links between them followed.
void showInViewer(const QUrl& page) {
    QDialog viewer(QApplication::activeWindow());
    viewer.setObjectName(QStringLiteral("ajuda"));
    auto* layout = new QVBoxLayout(&viewer);
    auto* browser = new QTextBrowser(&viewer);
    browser->setObjectName(QStringLiteral("pagina"));
    browser->setOpenExternalLinks(false);
    browser->setSource(page);
    layout->addWidget(browser);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), &viewer);
    fechar->setObjectName(QStringLiteral("Fechar"));
    QObject::connect(fechar, &QPushButton::clicked, &viewer, &QDialog::accept);
    layout->addWidget(fechar, 0, Qt::AlignRight);
    // The caption is the page's title, as a browser's would be.
    const auto caption = [&viewer, browser] {
        const QString title = browser->documentTitle();
        viewer.setWindowTitle(title.isEmpty() ? QStringLiteral("Ajuda") : title);
    };
    QObject::connect(browser, &QTextBrowser::sourceChanged, &viewer, caption);
    caption();
    viewer.resize(640, 480);
    dialogs::execModal(&viewer);
}

} // namespace

void openHelp(int context) {
    help::extractPages();
    const QString target = help::folder() + u'/' + help::pageName(context);
    // Pages that could not be copied are read where the program keeps them.
    const QUrl url = QFile::exists(target)
                         ? QUrl::fromLocalFile(target)
                         : QUrl(QStringLiteral("qrc:/help/") + help::pageName(context));
    const bool opened = url.isLocalFile() &&
                        (help::opener() ? help::opener()(url) : QDesktopServices::openUrl(url));
    if (!opened)
        showInViewer(url);
}

} // namespace app
