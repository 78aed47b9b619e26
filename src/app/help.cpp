#include "app/help.h"

#include "app/menu_table.h"
#include "core/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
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

// Copies the pages from the resources (they link to each other); the copies are rewritten each
// time so they match this build.
void extractAll() {
    registerHelpPages();
    const QString dir = folder();
    QDir().mkpath(dir);
    const QStringList pages = QDir(QStringLiteral(":/help")).entryList(QDir::Files);
    for (const QString& page : pages) {
        const QString target = dir + u'/' + page;
        QFile::remove(target);
        if (QFile::copy(QStringLiteral(":/help/") + page, target))
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}
} // namespace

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

void openHelp(int context) {
    help::extractAll();
    const QString target = help::folder() + u'/' + help::pageName(context);
    if (!QFile::exists(target))
        return;
    const QUrl url = QUrl::fromLocalFile(target);
    const bool opened = help::opener() ? help::opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        dialogs::warning(help::NoBrowser + QDir::toNativeSeparators(help::folder()),
                         QApplication::activeWindow());
}

} // namespace app
