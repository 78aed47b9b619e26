// Takes the README's pictures: the program on a 1366x768 screen, logged in to a new demo garage,
// with the vehicle record, a picker, the service grouping form, the fuelling entry and the work
// order opened from the menu and filled by the same steps a user takes, and the first page of a
// graphic report. Run by scripts/screenshots.
#include "app/form_registry.h"
#include "app/menu_princ.h"
#include "app/startup.h"
#include "controls/form_rules.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "db/database.h"
#include "form_steps.h"
#include "garage/demo.h"
#include "printing/report_render.h"
#include "reports/base/report_form.h"
#include "ui/install.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>

namespace {

const QSize Screen(1366, 768);

void say(const QString& text) {
    std::fputs(qPrintable(text + u'\n'), stderr);
}

// The screen: the windows shown, bottom first, each under a title bar drawn by the style (the
// offscreen platform has no window manager to draw one).
class Desktop {
public:
    void push(QWidget* w) { windows_.append(w); }
    void pop() { windows_.removeLast(); }

    QImage picture() const {
        QImage image(Screen, QImage::Format_RGB32);
        image.fill(QColor(0x2f, 0x4f, 0x6f));
        QPainter p(&image);
        for (const QPointer<QWidget>& w : windows_)
            if (w && w->isVisible())
                paintWindow(p, *w);
        return image;
    }

    static int titleHeight(const QWidget& w) {
        return w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w);
    }

private:
    static void paintWindow(QPainter& p, QWidget& w) {
        const QRect client = w.geometry();
        QStyleOptionTitleBar bar;
        bar.initFrom(&w);
        bar.rect =
            QRect(client.left(), client.top() - titleHeight(w), client.width(), titleHeight(w));
        bar.text = w.windowTitle();
        bar.icon = w.windowIcon();
        bar.titleBarState = Qt::WindowActive;
        bar.state |= QStyle::State_Active;
        bar.titleBarFlags =
            Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        bar.subControls = QStyle::SC_All;
        p.save();
        p.translate(bar.rect.topLeft());
        bar.rect.moveTopLeft(QPoint(0, 0));
        w.style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &p, &w);
        p.restore();
        p.drawPixmap(client.topLeft(), w.grab());
    }

    QList<QPointer<QWidget>> windows_;
};

void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QTest::qWait(50);
}

// Modal forms are shown without a modal loop: the steps for the form run, then it closes.
// Messages are printed and counted: the demo should need none.
class Dialogs : public dialogs::Provider {
public:
    explicit Dialogs(Desktop& desktop)
        : desktop_(desktop) {}

    QHash<QString, std::function<void(QDialog&)>> onForm;
    int messages = 0;

    dialogs::Answer message(QWidget*, const dialogs::Message& m) override {
        ++messages;
        say(QStringLiteral("mensagem: ") + m.text);
        return m.buttons == dialogs::Buttons::OkCancel ? dialogs::Answer::Cancel
                                                       : dialogs::Answer::No;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    int execModal(QDialog* dialog) override {
        desktop_.push(dialog);
        dialog->show();
        settle();
        if (const auto handler = onForm.value(dialog->objectName()))
            handler(*dialog);
        else
            say(QStringLiteral("sem roteiro para ") + dialog->objectName());
        dialog->hide();
        desktop_.pop();
        return QDialog::Rejected;
    }
    void beep() override {}

private:
    Desktop& desktop_;
};

} // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    // An offscreen screen of the size the forms are made for.
    const QString screen = work.filePath(QStringLiteral("screen.json"));
    {
        QFile f(screen);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(QStringLiteral(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": %1,
            "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                    .arg(Screen.width())
                    .arg(Screen.height())
                    .toUtf8());
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).toLocal8Bit());
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Darvo e Abastecimento"));
    // The same start as the program's: Qt's texts in Portuguese, the layout rules on.
    app::loadQtTranslations(QCoreApplication::applicationDirPath());
    formrules::install();
    ui::install();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        say(QStringLiteral("uso: darvo_screenshots <pasta das figuras>"));
        return 2;
    }
    const QDir out(args.at(1));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        say(QStringLiteral("não foi possível criar ") + out.path());
        return 1;
    }

    // The same day every time, so the pictures change only when the program does.
    Clock::setFixed(QDateTime(QDate(2025, 3, 14), QTime(9, 30)));
    garage::Login login;
    QString error;
    const QString config = work.filePath(QStringLiteral("darvo.ini"));
    if (!garage::createDemo(config, work.filePath(QStringLiteral("data/darvo.db")), Clock::today(),
                            &login, &error) ||
        !app::startUp(work.path(), config, db::Database::main(), &error)) {
        say(error);
        return 1;
    }
    app::registerForms();

    Desktop desktop;
    Dialogs provider(desktop);
    dialogs::setProvider(&provider);
    app::TMenuPrinc window(db::Database::main());
    window.setGeometry(0, Desktop::titleHeight(window), Screen.width(),
                       Screen.height() - Desktop::titleHeight(window));
    window.show();
    desktop.push(&window);
    settle();
    for (const auto& [field, text] :
         {std::pair{"cod_emp", login.company}, {"cod_usu", login.user}, {"senha2", login.password}})
        performStep(window, QStringLiteral("type:%1=%2").arg(QLatin1String(field), text));
    performStep(window, QStringLiteral("click:Seguir"));
    settle();

    int failures = 0;
    auto run = [&](QWidget& form, const QStringList& steps) {
        for (const QString& step : steps)
            if (const QString failed = performStep(form, step); !failed.isEmpty()) {
                say(form.objectName() + QStringLiteral(", ") + step + QStringLiteral(": ") +
                    failed);
                ++failures;
            }
        settle();
    };
    auto save = [&](const QString& name) {
        const QString path = out.filePath(name);
        if (!desktop.picture().save(path, "PNG")) {
            say(QStringLiteral("não foi possível gravar ") + path);
            ++failures;
            return;
        }
        say(path);
    };
    auto openFromMenu = [&](const char* item) {
        auto* action = window.findChild<QAction*>(QLatin1String(item));
        if (!action || !action->isEnabled()) {
            say(QStringLiteral("item de menu indisponível: ") + QLatin1String(item));
            ++failures;
            return;
        }
        action->trigger();
        settle();
    };

    // The vehicle record with a vehicle, then its picker opened from the fleet number's "...".
    provider.onForm.insert(QStringLiteral("TT_cad_veic"), [&](QDialog& form) {
        run(form, {QStringLiteral("type:Ecodi=1004")});
        save(QStringLiteral("vehicle-record.png"));
        run(form, {QStringLiteral("click:bt_ecodi")});
    });
    provider.onForm.insert(QStringLiteral("TT_con_veic"),
                           [&](QDialog&) { save(QStringLiteral("vehicle-picker.png")); });
    openFromMenu("menu111");
    // The services grouped under the 40,000 km revision.
    provider.onForm.insert(QStringLiteral("Tass_servicos"), [&](QDialog& form) {
        run(form, {QStringLiteral("type:cod=6")});
        save(QStringLiteral("service-grouping.png"));
    });
    openFromMenu("menu116");

    // The fuelling entry on the demo's last day, with a vehicle.
    openFromMenu("menu203");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"TT_dig_aba" && w->isVisible()) {
            desktop.push(w);
            run(*w, {QStringLiteral("type:dat=13/03/2025"), QStringLiteral("type:car=1004")});
            save(QStringLiteral("fuelling-entry.png"));
            desktop.pop();
            w->hide();
        }
    // The work order form as it opens.
    provider.onForm.insert(QStringLiteral("TT_dig_serv2a"),
                           [&](QDialog&) { save(QStringLiteral("work-order.png")); });
    openFromMenu("menu202");
    // The first page of the graphic km and fuelling report of the demo's last two weeks.
    provider.onForm.insert(QStringLiteral("Tdvo_kmXab"), [&](QDialog& form) {
        run(form, {QStringLiteral("type:dat=01/03/2025"), QStringLiteral("type:dat2=13/03/2025"),
                   QStringLiteral("click:visualizar")});
        const auto* report = qobject_cast<reports::ReportForm*>(&form);
        if (!report || report->lastPageModel().pages.isEmpty()) {
            say(QStringLiteral("relatório sem páginas"));
            ++failures;
            return;
        }
        const printing::report::Page& page = report->lastPageModel().pages.first();
        // 120 dots per inch: the page read as on a screen.
        const double dpm = 120 / 0.0254;
        QImage image(qRound(page.size.width() / 1000 * dpm),
                     qRound(page.size.height() / 1000 * dpm), QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(dpm));
        image.setDotsPerMeterY(qRound(dpm));
        image.fill(Qt::white);
        QPainter painter(&image);
        printing::report::paintPage(painter, page);
        painter.end();
        const QString path = out.filePath(QStringLiteral("fuelling-report.png"));
        if (image.save(path, "PNG"))
            say(path);
        else
            ++failures;
    });
    openFromMenu("menu516");

    dialogs::setProvider(nullptr);
    window.close();
    db::Database::main().close();
    if (failures > 0 || provider.messages > 0) {
        say(QStringLiteral("%1 falha(s), %2 mensagem(ns)").arg(failures).arg(provider.messages));
        return 1;
    }
    return 0;
}
