/*
 * Finds the help page for the focused widget and opens it. A form with a description gets a page
 * written on the spot; otherwise the nearest help context up the parent chain picks a menu page.
 * Pages are copied from the resources to a cache folder and opened by the system's browser, or by
 * the opener set in its place. If that fails, the program shows the page in its own viewer.
 */
#include "app/help.h"

#include "app/menu_table.h"
#include "core/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

// Resources of a static library are registered by name, outside any namespace.
static void registerHelpPages() {
    // Calling this again does no harm, so each function that reads the resources calls it for
    // itself and does not depend on another having run first.
    Q_INIT_RESOURCE(app);
}

namespace app {

namespace help {

namespace {
std::function<bool(const QUrl&)>& opener() {
    // Empty until setOpener() is called; openHelpPage() then uses the system's browser.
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
        // A page that cannot be read is skipped and the rest are still copied; openHelpPage()
        // deals with a missing one.
        if (!source.open(QIODevice::ReadOnly))
            continue;
        // Written beside the old copy and renamed over it: another copy of the program opening
        // the page meanwhile finds the old page or the new one, never none.
        const QString target = dir + u'/' + page;
        QSaveFile copy(target);
        // The commit is reached only when the whole page was written. After a short write the
        // QSaveFile is destroyed uncommitted, and the old page stays.
        if (copy.open(QIODevice::WriteOnly) && copy.write(source.readAll()) == source.size() &&
            copy.commit())
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

QString pageName(int context) {
    switch (context) {
    // These contexts have a page named by their number; any other value, Contents included, leads
    // to the index.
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
    // Without a cache location the pages go under the temporary folder.
    if (base.isEmpty())
        base = QDir::tempPath();
    return base + QStringLiteral("/ajuda");
}

void setOpener(std::function<bool(const QUrl&)> f) {
    opener() = std::move(f);
}

int contextOf(const QWidget* widget) {
    // The nearest widget with the property wins, so a field's own context comes before that of its
    // form.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(Property);
        if (v.isValid())
            return v.toInt();
    }
    return Contents;
}

namespace {

// The descriptions, read once from the program's resources.
const QHash<QString, QString>& descriptions() {
    // Built on first use and kept for the run; if the resource cannot be opened, the empty table
    // is kept as well.
    static const QHash<QString, QString> all = [] {
        registerHelpPages();
        QHash<QString, QString> out;
        QFile file(QStringLiteral(":/ajuda_formularios/formularios.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return out;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            // A line is a form name, a tab and the text. Lines starting with "#", without a tab or
            // with nothing before it are passed over.
            const qsizetype tab = line.indexOf(u'\t');
            if (line.startsWith(u'#') || tab <= 0)
                continue;
            out.insert(line.left(tab), line.mid(tab + 1).trimmed());
        }
        return out;
    }();
    return all;
}

// "Digitação › Abastecimentos e Km": the way to an item through the menus.
QString menuPath(const MenuEntry& item) {
    // Climbs from the item to its top menu, putting each caption in front, so the outermost comes
    // first. The parents must not form a circle, or the loop would not end.
    QStringList steps;
    for (const MenuEntry* m = &item; m;
         m = m->parent.isEmpty() ? nullptr : findMenuEntry(m->parent))
        steps.prepend(QString(m->caption).remove(u'&'));
    return steps.join(QStringLiteral(" › "));
}

} // namespace

QString formDescription(const QString& formName) {
    return descriptions().value(formName);
}

QString formPageName(const QString& formName) {
    // An empty name means the form has no page of its own; the callers test for that.
    return formDescription(formName).isEmpty() ? QString() : formName + QStringLiteral(".html");
}

bool writeFormPage(const QWidget* form) {
    const QString name = form->objectName();
    const QString page = formPageName(name);
    if (page.isEmpty())
        return false;
    // Escaped once here, since it goes into both the title and the heading.
    const QString caption = form->windowTitle().toHtmlEscaped();
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta "
                       "charset=\"utf-8\"><title>%1 - Ajuda do Darvo</title><link "
                       "rel=\"stylesheet\" href=\"ajuda.css\"></head>\n<body><h1>%1</h1>\n")
            .arg(caption);
    html += QStringLiteral("<p>%1</p>\n").arg(formDescription(name).toHtmlEscaped());
    // A form may stand under several menu items; each path is listed, separated by semicolons.
    QStringList paths;
    for (const MenuEntry& e : menuTable())
        if (e.form == name)
            paths << menuPath(e).toHtmlEscaped();
    if (!paths.isEmpty())
        html += QStringLiteral("<p>No menu: %1.</p>\n").arg(paths.join(QStringLiteral("; ")));
    html += QStringLiteral("<nav><a href=\"teclas.html\">Teclas dos formulários</a> · ");
    if (const int context = formContext(name); context != Contents)
        html += QStringLiteral("<a href=\"%1\">Ajuda do menu</a> · ").arg(pageName(context));
    html +=
        QStringLiteral("<a href=\"index.html\">Conteúdo da ajuda</a></nav>\n</body>\n</html>\n");
    const QString dir = folder();
    QDir().mkpath(dir);
    QSaveFile file(dir + u'/' + page);
    // The page counts as written only after the commit; on false, openHelpFor() falls back to the
    // menu's page.
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit())
        return false;
    QFile::setPermissions(dir + u'/' + page, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

const QWidget* formWithPage(const QWidget* focus) {
    for (const QWidget* w = focus; w; w = w->parentWidget()) {
        // The name is tested before the stop below, so a form that is itself a window or carries a
        // context still gets its page. A nested widget with its own context ends the search, and
        // that context decides.
        if (!formPageName(w->objectName()).isEmpty())
            return w;
        if (w->isWindow() || w->property(Property).isValid())
            return nullptr;
    }
    return nullptr;
}

QString pageFor(const QWidget* focus) {
    if (const QWidget* form = formWithPage(focus))
        return formPageName(form->objectName());
    return pageName(contextOf(focus));
}

int formContext(const QString& formName) {
    for (const MenuEntry& e : menuTable()) {
        if (e.form != formName)
            continue;
        // Takes the nearest non-zero context, from the item up through its parents. An item whose
        // whole chain has none does not end the search: the form may appear again further down the
        // table.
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
    // The viewer lives on the stack and owns the layout, browser and button, so they go with it
    // when the modal run ends.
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
    // Called once by hand, because the first page was set before the signal was connected.
    caption();
    viewer.resize(640, 480);
    dialogs::execModal(&viewer);
}

} // namespace

void openHelp(int context) {
    openHelpPage(help::pageName(context));
}

void openHelpFor(const QWidget* focus) {
    // The form's page is written anew at each request, so it shows the window title of the moment.
    const QWidget* form = help::formWithPage(focus);
    // A page that cannot be written: the page of the form's menu instead.
    if (form && help::writeFormPage(form))
        openHelpPage(help::formPageName(form->objectName()));
    else
        openHelp(help::contextOf(focus));
}

void openHelpPage(const QString& page) {
    // Also brings the style sheet and the pages a form page links to. It overwrites just the names
    // found in the resources, so a form page written a moment ago stays.
    help::extractPages();
    const QString target = help::folder() + u'/' + page;
    // Pages that could not be copied are read where the program keeps them.
    const QUrl url = QFile::exists(target) ? QUrl::fromLocalFile(target)
                                           : QUrl(QStringLiteral("qrc:/help/") + page);
    // A page still in the resources has a qrc address, which an outside browser cannot read; it
    // goes straight to the viewer.
    const bool opened = url.isLocalFile() &&
                        (help::opener() ? help::opener()(url) : QDesktopServices::openUrl(url));
    if (!opened)
        showInViewer(url);
}

} // namespace app
