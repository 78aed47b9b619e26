#include "controls/layout_rules.h"

#include "controls/currencyedit.h"
#include "controls/edit_control.h"
#include "controls/form_windows.h"
#include "controls/number_edit.h"
#include "controls/textedit.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMargins>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>

namespace layoutrules {

namespace {

// QLineEdit's own "no limit".
constexpr int Unlimited = 32767;
// Room the window frame's icon and buttons take beside the title.
constexpr int TitleButtons = 140;

// What a clerk types in a free-text field: capitals, accented ones too, and digits.
const QString Typed = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÁÀÂÃÉÊÍÓÔÕÚÜÇ0123456789");
// A longer free text (remarks of 180 characters) cannot be shown whole on the screen: its field
// shows this many characters and scrolls the rest.
constexpr int LongestShownText = 80;

// A mask in Qt's syntax: each position as the widest character it takes, separators as they are.
QString filledQtMask(const QString& mask) {
    const QString shape = mask.section(u';', 0, 0);
    QString out;
    bool escaped = false;
    for (QChar c : shape) {
        if (escaped) {
            out += c;
            escaped = false;
            continue;
        }
        switch (c.unicode()) {
        case '\\':
            escaped = true;
            break;
        case '>':
        case '<':
        case '!':
            break;
        case 'A':
        case 'a':
        case 'N':
        case 'n':
        case 'X':
        case 'x':
            out += u'W';
            break;
        case '9':
        case '0':
        case 'D':
        case 'd':
        case '#':
        case 'H':
        case 'h':
        case 'B':
        case 'b':
            out += u'0';
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The font a field shows its text in while the clerk types: the data-entry controls turn bold.
QFont typingFont(const QLineEdit* field) {
    QFont font = field->font();
    if (qobject_cast<const EditControl*>(field))
        font.setBold(true);
    return font;
}

// `n` times the widest of `chars` in the field's typing font: any text of them fits in that.
QString widest(const QLineEdit* field, const QString& chars, int n) {
    const QFontMetrics fm(typingFont(field));
    QChar wide = chars.front();
    for (QChar c : chars)
        if (fm.horizontalAdvance(c) > fm.horizontalAdvance(wide))
            wide = c;
    return QString(std::min(n, LongestShownText), wide);
}

bool isNumeric(const QLineEdit* field) {
    if (qobject_cast<const NumberEdit*>(field))
        return true;
    const auto* code = qobject_cast<const TTextEdit*>(field);
    return code && code->tag() == 0;
}

// A field of a combo or spin box is sized by its owner.
bool isOwnField(const QLineEdit* field) {
    const QWidget* p = field->parentWidget();
    return !(qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p));
}

QStyleOptionFrame frameOption(const QLineEdit* field) {
    QStyleOptionFrame opt;
    opt.initFrom(field);
    opt.rect = field->rect();
    opt.lineWidth = field->hasFrame()
                        ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, field)
                        : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (field->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    opt.features = QStyleOptionFrame::None;
    return opt;
}

QWidget* ownerOf(const QWidget* window) {
    if (QWidget* p = window->parentWidget())
        return p->window();
    QWidget* active = QApplication::activeWindow();
    return active != window ? active : nullptr;
}

// The frame the window system puts round `window` (its title bar and borders): its own once it
// has framed the window, else its owner's, which it frames alike; none for a frameless window,
// or one without an owner before it is framed.
QMargins frameOf(const QWidget* window, const QWidget* owner) {
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    const auto margins = [](const QWidget* w) {
        const QRect outer = w->frameGeometry();
        const QRect inner = w->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    };
    const QMargins own = margins(window);
    return own.isNull() && owner ? margins(owner) : own;
}

// A list, text box or tab widget, or a box holding one (a combo's list is a window of its own).
bool usesWholeWidth(const QWidget* w) {
    const auto wide = [w](const QWidget* x) {
        return x->window() == w->window() &&
               (qobject_cast<const QAbstractScrollArea*>(x) || qobject_cast<const QTabWidget*>(x));
    };
    if (wide(w) || w->sizePolicy().horizontalStretch() > 0)
        return true;
    const QList<QWidget*> inside = w->findChildren<QWidget*>();
    return std::any_of(inside.begin(), inside.end(), wide);
}

// Fields no wider than they need leave room in a grid of labels and fields; without a rule the
// labels' columns take it and push each field, and its "..." button, away from its caption.
// An empty last column takes the room instead, unless the grid holds a list or another widget
// meant to use the whole width, or the form already says which column grows.
void packLeft(QGridLayout* grid) {
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->columnStretch(c) != 0)
            return;
    for (int i = 0; i < grid->count(); ++i)
        if (const QWidget* w = grid->itemAt(i)->widget(); w && usesWholeWidth(w))
            return;
    grid->setColumnStretch(grid->columnCount(), 1);
}

// A read-only field shows the window's colour rather than a white box to type in (the keyboard
// rules take it out of Tab's way).
void lookReadOnly(QLineEdit* field) {
    QPalette p = field->palette();
    const QColor base = field->isReadOnly() ? p.color(QPalette::Window)
                                            : QApplication::palette(field).color(QPalette::Base);
    if (p.color(QPalette::Base) == base)
        return;
    p.setColor(QPalette::Base, base);
    field->setPalette(p);
}

// The limit a field keeps: the control's own length, else the line's (some code fields limit only
// the line, so that the control does not zero-fill them). 0 when there is none.
int lengthLimit(const QLineEdit* field) {
    if (const auto* e = qobject_cast<const EditControl*>(field); e && e->maxLength() > 0)
        return e->maxLength();
    const int n = field->maxLength();
    return n > 0 && n < Unlimited ? n : 0;
}

// The text as the field draws it: a password as its dots.
QString shown(const QLineEdit* field, const QString& text) {
    if (field->echoMode() != QLineEdit::Password &&
        field->echoMode() != QLineEdit::PasswordEchoOnEdit)
        return text;
    QStyleOptionFrame opt;
    opt.initFrom(field);
    const QChar dot(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &opt, field));
    return QString(text.size(), dot);
}

// The property that marks a grid fitting its own columns.
constexpr char FitsItsColumns[] = "fitsItsColumns";

class LayoutFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            if (watched->isWidgetType() && !event->spontaneous()) {
                auto* w = static_cast<QWidget*>(watched);
                if (w->isWindow() && formrules::appliesTo(w)) {
                    fitFields(w);
                    place(w);
                }
            }
            break;
        case QEvent::ReadOnlyChange:
            if (auto* field = qobject_cast<QLineEdit*>(watched);
                field && isOwnField(field) && formrules::appliesTo(field->window()))
                lookReadOnly(field);
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

QString longestText(const QLineEdit* field) {
    if (const auto* e = qobject_cast<const EditControl*>(field);
        e && !e->maskTemplate().isEmpty()) {
        QString t = e->maskTemplate();
        t.replace(u' ', u'0');
        return t;
    }
    if (!qobject_cast<const EditControl*>(field) && !field->inputMask().isEmpty())
        return filledQtMask(field->inputMask());
    const int n = lengthLimit(field);
    if (n <= 0)
        return {};
    if (qobject_cast<const TCurrencyEdit*>(field))
        // Thousands separators and the parentheses of a negative value come with the digits.
        return QString(n + n / 3 + 2, u'0');
    if (isNumeric(field))
        return shown(field, widest(field, QStringLiteral("0123456789"), n));
    // Free text takes letters as well as digits (invoice and pump numbers), each as wide as the
    // widest of them: a field of ten shows "WWWWWWWWWW" whole, and so "BOMBA DOZE".
    return shown(field, widest(field, Typed, n));
}

int textRoom(const QLineEdit* field) {
    const QStyleOptionFrame opt = frameOption(field);
    QRect r = field->style()->subElementRect(QStyle::SE_LineEditContents, &opt, field);
    const QMargins m = field->textMargins();
    // QLineEdit keeps 2 pixels each side of its text.
    return r.width() - m.left() - m.right() - 4;
}

int neededWidth(const QLineEdit* field) {
    const QString text = longestText(field);
    if (text.isEmpty())
        return 0;
    const int advance = QFontMetrics(typingFont(field)).horizontalAdvance(text);
    // One pixel for the cursor after the last character.
    return advance + 1 + (field->width() - textRoom(field));
}

void fitFields(QWidget* window) {
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (!isOwnField(e))
            continue;
        lookReadOnly(e);
        const int need = neededWidth(e);
        if (need <= 0)
            continue;
        const int w = std::max(e->minimumWidth(), need);
        e->setMinimumWidth(w);
        if (e->maximumWidth() < w || e->maximumWidth() == QWIDGETSIZE_MAX)
            e->setMaximumWidth(w);
    }
    // A caption of a button keeps its margins; a heading of a grid shows whole.
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        QString caption = b->text();
        caption.remove(u'&');
        const int need = b->fontMetrics().horizontalAdvance(caption) +
                         2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                         (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        if (b->maximumWidth() < need)
            b->setMaximumWidth(need);
        if (b->minimumWidth() < need)
            b->setMinimumWidth(need);
        // A button placed by hand rather than by a layout.
        if (b->width() < need)
            b->resize(need, b->height());
    }
    for (QTableView* view : window->findChildren<QTableView*>()) {
        QHeaderView* h = view->horizontalHeader();
        if (!view->model() || h->stretchLastSection() || view->property(FitsItsColumns).toBool())
            continue;
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        // The room of every column, so that none lies off to the right of the grid.
        int room = 2 * view->frameWidth() +
                   view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        if (!view->verticalHeader()->isHidden())
            room += view->verticalHeader()->sizeHint().width();
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QString text = view->model()->headerData(c, Qt::Horizontal).toString();
            const int need = h->fontMetrics().horizontalAdvance(text) + margin;
            if (!h->isSectionHidden(c) && h->sectionSize(c) > 0 && h->sectionSize(c) < need &&
                h->sectionResizeMode(c) == QHeaderView::Interactive)
                h->resizeSection(c, need);
            if (!h->isSectionHidden(c))
                room += h->sectionSize(c);
        }
        if (view->minimumWidth() < room)
            view->setMinimumWidth(room);
    }
    for (QGridLayout* grid : window->findChildren<QGridLayout*>())
        packLeft(grid);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        tabs->setUsesScrollButtons(false);
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        bar->setUsesScrollButtons(false);
        bar->setElideMode(Qt::ElideNone);
    }
}

void setFitsItsColumns(QWidget* grid) {
    grid->setProperty(FitsItsColumns, true);
}

void place(QWidget* window) {
    if (QLayout* l = window->layout())
        l->activate();
    QSize want = window->size();
    if (!window->testAttribute(Qt::WA_Resized) && window->sizeHint().isValid())
        want = window->sizeHint();
    want = want.expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
    QFont titleFont = window->font();
    titleFont.setBold(true);
    const int title = QFontMetrics(titleFont).horizontalAdvance(window->windowTitle());
    if (!window->windowTitle().isEmpty())
        want.setWidth(std::max(want.width(), title + TitleButtons));
    want = want.boundedTo(window->maximumSize());

    QWidget* owner = ownerOf(window);
    QScreen* screen = owner ? owner->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    // The main window's status bar tells what the forms did: a form opens above it.
    if (const auto* main = qobject_cast<const QMainWindow*>(owner)) {
        const QStatusBar* bar = main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (bar && bar->isVisible())
            avail.setBottom(std::min(avail.bottom(), bar->mapToGlobal(QPoint(0, 0)).y() - 1));
    }
    // The window and its frame on the screen, its title bar included.
    const QMargins frame = frameOf(window, owner);
    want = want.boundedTo(avail.size().shrunkBy(frame));
    window->resize(want);

    QRect r(QPoint(), want.grownBy(frame));
    r.moveCenter(owner ? owner->frameGeometry().center() : avail.center());
    r.moveLeft(
        std::clamp(r.left(), avail.left(), std::max(avail.left(), avail.right() - r.width() + 1)));
    r.moveTop(
        std::clamp(r.top(), avail.top(), std::max(avail.top(), avail.bottom() - r.height() + 1)));
    // Until the window system has framed it (it is being shown), a window is moved by its
    // inside; once framed, by its frame.
    if (window->frameGeometry() == window->geometry())
        r.translate(frame.left(), frame.top());
    window->move(r.topLeft());
}

QObject* create(QObject* parent) {
    return new LayoutFilter(parent);
}

} // namespace layoutrules
