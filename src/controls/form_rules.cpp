#include "controls/form_rules.h"

#include "controls/currencyedit.h"
#include "controls/edit_control.h"
#include "controls/keyboard_rules.h"
#include "controls/number_edit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMargins>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <limits>
#include <utility>

namespace formrules {

namespace {

// QLineEdit's own "no limit".
constexpr int Unlimited = 32767;
// Room the window frame's icon and buttons take beside the title.
constexpr int TitleButtons = 140;
// Widest gap between a field and its "..." button.
constexpr int ButtonGap = 40;
constexpr const char* SearchButtonProperty = "formrules_searchButton";
constexpr const char* TabStopProperty = "formrules_tabStop";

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

// Blank: nothing typed in a masked field. Its text is made anew at each read: read once.
bool isBlankMasked(const QLineEdit* field) {
    const auto* e = qobject_cast<const EditControl*>(field);
    if (!(e && !e->maskTemplate().isEmpty()) && field->inputMask().isEmpty())
        return false;
    const QString text = field->text();
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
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

// A read-only field shows the window's colour rather than a white box to type in, and Tab passes
// over it: there is nothing to type there. It takes Tab again once it may be typed into.
void lookReadOnly(QLineEdit* field) {
    if (field->isReadOnly() && (field->focusPolicy() & Qt::TabFocus)) {
        field->setProperty(TabStopProperty, int(field->focusPolicy()));
        field->setFocusPolicy(Qt::ClickFocus);
    } else if (const QVariant was = field->property(TabStopProperty);
               !field->isReadOnly() && was.isValid()) {
        field->setFocusPolicy(Qt::FocusPolicy(was.toInt()));
        field->setProperty(TabStopProperty, QVariant());
    }
    QPalette p = field->palette();
    const QColor base = field->isReadOnly() ? p.color(QPalette::Window)
                                            : QApplication::palette(field).color(QPalette::Base);
    if (p.color(QPalette::Base) == base)
        return;
    p.setColor(QPalette::Base, base);
    field->setPalette(p);
}

// Ctrl+Tab (Ctrl+Shift+Tab back) turns the page of the window's tabs from any field, inside the
// pages or outside them: the nearest tab widget round the field, else the window's only one.
bool turnPage(QWidget* from, bool forward) {
    QTabWidget* tabs = nullptr;
    for (QWidget* w = from; w && !tabs; w = w->isWindow() ? nullptr : w->parentWidget())
        tabs = qobject_cast<QTabWidget*>(w);
    if (!tabs) {
        const QList<QTabWidget*> all = from->window()->findChildren<QTabWidget*>();
        if (all.size() != 1)
            return false;
        tabs = all.first();
    }
    const int n = tabs->count();
    for (int step = 1; step < n; ++step) {
        const int i = (tabs->currentIndex() + (forward ? step : n - step)) % n;
        if (tabs->isTabVisible(i) && tabs->isTabEnabled(i)) {
            tabs->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// The cell after the current one of a grid in reading order (before it, backwards), passing over
// hidden rows and columns; none at the grid's end.
QModelIndex nextCell(const QAbstractItemView* grid, bool forward) {
    const QAbstractItemModel* model = grid->model();
    if (!model)
        return {};
    const QModelIndex root = grid->rootIndex();
    const int rows = model->rowCount(root);
    const int columns = model->columnCount(root);
    const auto* table = qobject_cast<const QTableView*>(grid);
    const auto* list = qobject_cast<const QListView*>(grid);
    const auto shown = [&](int row, int column) {
        if (table)
            return !table->isRowHidden(row) && !table->isColumnHidden(column);
        return !list || !list->isRowHidden(row);
    };
    const QModelIndex at = grid->currentIndex();
    int n = at.isValid() ? at.row() * columns + at.column() : (forward ? -1 : rows * columns);
    for (n += forward ? 1 : -1; n >= 0 && n < rows * columns; n += forward ? 1 : -1)
        if (shown(n / columns, n % columns))
            return model->index(n / columns, n % columns, root);
    return {};
}

// Tab and Shift+Tab take the keyboard out of a grid, to the controls around it, rather than from
// cell to cell; Ctrl+Tab and Ctrl+Shift+Tab move between its cells and keep the keyboard in it.
bool tabInGrid(QAbstractItemView* grid, const QKeyEvent* key) {
    grid->setTabKeyNavigation(false);
    if (!(key->modifiers() & Qt::ControlModifier))
        return false;
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    if (const QModelIndex next = nextCell(grid, forward); next.isValid())
        grid->setCurrentIndex(next);
    return true;
}

// The guard of a window the event is sent to.
TypedGuard* windowGuard(QObject* watched) {
    auto* w = qobject_cast<QWidget*>(watched);
    return w && w->isWindow() ? findGuard(w) : nullptr;
}

class FormRulesFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            if (watched->isWidgetType() && !event->spontaneous()) {
                auto* w = static_cast<QWidget*>(watched);
                if (w->isWindow() && appliesTo(w)) {
                    fitFields(w);
                    place(w);
                }
                if (TypedGuard* g = windowGuard(watched))
                    g->opening();
            }
            break;
        case QEvent::ShowToParent:
            if (TypedGuard* g = windowGuard(watched))
                g->opened();
            break;
        // Every way a window closes ("&Sair", Esc, its close box, a dialog's end, the program's
        // end) comes here first, before the window and its own filters see it.
        case QEvent::Close:
            if (TypedGuard* g = windowGuard(watched); g && !g->closing()) {
                event->ignore();
                return true;
            }
            break;
        case QEvent::ReadOnlyChange:
            if (auto* field = qobject_cast<QLineEdit*>(watched);
                field && isOwnField(field) && appliesTo(field->window()))
                lookReadOnly(field);
            break;
        case QEvent::KeyPress:
            if (const auto* key = static_cast<QKeyEvent*>(event);
                watched->isWidgetType() &&
                (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
                auto* w = static_cast<QWidget*>(watched);
                if (!w->hasFocus() || !appliesTo(w->window()))
                    break;
                if (auto* grid = qobject_cast<QAbstractItemView*>(w))
                    return tabInGrid(grid, key);
                if ((key->modifiers() & Qt::ControlModifier) &&
                    turnPage(w,
                             key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)))
                    return true;
            }
            if (auto* field = qobject_cast<QLineEdit*>(watched)) {
                const auto* key = static_cast<QKeyEvent*>(event);
                const bool open =
                    (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier) ||
                    (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier);
                if (open)
                    if (QPushButton* b = searchButtonOf(field); b && b->isEnabled()) {
                        b->click();
                        return true;
                    }
            }
            break;
        case QEvent::MouseButtonRelease:
            if (auto* field = qobject_cast<QLineEdit*>(watched); field && isBlankMasked(field)) {
                // Let the field take the click first, then start at the mask's first position.
                QPointer<QLineEdit> f(field);
                QMetaObject::invokeMethod(
                    field,
                    [f] {
                        if (f && isBlankMasked(f))
                            f->setCursorPosition(0);
                    },
                    Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }
};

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
        if (!view->model() || h->stretchLastSection())
            continue;
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QString text = view->model()->headerData(c, Qt::Horizontal).toString();
            const int need = h->fontMetrics().horizontalAdvance(text) + margin;
            if (!h->isSectionHidden(c) && h->sectionSize(c) > 0 && h->sectionSize(c) < need &&
                h->sectionResizeMode(c) == QHeaderView::Interactive)
                h->resizeSection(c, need);
        }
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

QPushButton* searchButtonOf(const QLineEdit* field) {
    if (auto* b = field->property(SearchButtonProperty).value<QPushButton*>())
        return b;
    QWidget* window = field->window();
    const QRect fr(field->mapTo(window, QPoint(0, 0)), field->size());
    QPushButton* best = nullptr;
    int bestGap = ButtonGap + 1;
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->text() != u"..." || !b->isVisibleTo(window))
            continue;
        const QRect br(b->mapTo(window, QPoint(0, 0)), b->size());
        if (std::abs(br.center().y() - fr.center().y()) > fr.height() / 2)
            continue;
        const int gap = br.left() - fr.right();
        if (gap >= -2 && gap < bestGap) {
            best = b;
            bestGap = gap;
        }
    }
    return best;
}

void setSearchButton(QLineEdit* field, QPushButton* button) {
    field->setProperty(SearchButtonProperty, QVariant::fromValue(button));
}

bool appliesTo(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog)
        return false;
    for (const char* qtOwn :
         {"QMainWindow", "QMessageBox", "QFileDialog", "QProgressDialog", "QInputDialog",
          "QColorDialog", "QFontDialog", "QErrorMessage", "QPrintDialog", "QPageSetupDialog",
          "QPrintPreviewDialog", "printing::report::ReportPreview"})
        if (window->inherits(qtOwn))
            return false;
    return true;
}

namespace {

constexpr const char* NotTypedProperty = "formrules_notTyped";

QString valueOf(const QWidget* w) {
    // A text of separators and blanks only (an empty mask, shown or not) holds nothing typed.
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        const QString t = e->text();
        return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); })
                   ? t
                   : QString();
    }
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return QString::number(c->currentIndex()) + u' ' + c->currentText();
    return {};
}

// Codes are stored padded with blanks and shown trimmed as a field is left: trailing blanks make
// no other value.
bool sameValue(QStringView a, QStringView b) {
    while (a.endsWith(u' '))
        a.chop(1);
    while (b.endsWith(u' '))
        b.chop(1);
    return a == b;
}

// A field the clerk can type into now; what the program writes into a read-only or disabled
// one (a clock, a description) is none of the clerk's typing.
bool typable(const QWidget* w) {
    const auto* e = qobject_cast<const QLineEdit*>(w);
    return w->isEnabled() && !(e && e->isReadOnly());
}

} // namespace

void ShownValues::keep(const QList<QWidget*>& fields) {
    fields_.clear();
    texts_.clear();
    for (QWidget* f : fields) {
        fields_ << f;
        texts_ << valueOf(f);
    }
}

void ShownValues::keep(const QList<QLineEdit*>& fields) {
    keep(QList<QWidget*>(fields.begin(), fields.end()));
}

void ShownValues::keepAgain(const QList<QWidget*>& fields) {
    for (qsizetype i = 0; i < fields_.size(); ++i)
        if (fields_.at(i) && fields.contains(fields_.at(i).data()))
            texts_[i] = valueOf(fields_.at(i));
}

void ShownValues::restore() const {
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        QWidget* f = fields_.at(i);
        const QString& t = texts_.at(i);
        if (auto* e = qobject_cast<QLineEdit*>(f)) {
            e->setText(t);
            // A number field's value follows its text only when left: take it now, or the form
            // would act on the key just refused.
            if (auto* n = qobject_cast<NumberEdit*>(f); n && !t.trimmed().isEmpty())
                n->LeTexto();
        } else if (auto* l = qobject_cast<QLabel*>(f)) {
            if (l->text() != t)
                l->setText(t);
        } else if (auto* b = qobject_cast<QAbstractButton*>(f))
            b->setChecked(t == u"1");
        else if (auto* c = qobject_cast<QComboBox*>(f))
            c->setCurrentIndex(t.section(u' ', 0, 0).toInt());
    }
}

bool ShownValues::typedOver() const {
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        const QWidget* f = fields_.at(i);
        if (!f || sameValue(valueOf(f), texts_.at(i)) || !typable(f))
            continue;
        // A field kept empty that its exit filled of its own (today's date in a day left for a
        // button) holds nothing the clerk typed.
        const auto* e = qobject_cast<const EditControl*>(f);
        if (texts_.at(i).isEmpty() && e && e->showsProposal())
            continue;
        return true;
    }
    return false;
}

namespace {

bool isValueField(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           (b && b->isCheckable());
}

} // namespace

void setNotTyped(QWidget* control) {
    control->setProperty(NotTypedProperty, true);
}

bool notTyped(const QWidget* control) {
    return control->property(NotTypedProperty).toBool();
}

QList<QWidget*> valueFields(QWidget* form, const QList<QWidget*>& except) {
    const auto excluded = [&](const QWidget* w) {
        for (const QWidget* e : except)
            if (e == w || e->isAncestorOf(w))
                return true;
        return qobject_cast<const QComboBox*>(w->parentWidget()) != nullptr || notTyped(w);
    };
    QList<QWidget*> fields;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (w->window() == form->window() && !excluded(w) && isValueField(w))
            fields << w;
    return fields;
}

QList<QWidget*> panelsBeside(const QWidget* field) {
    QWidget* window = field->window();
    if (!field->isVisibleTo(window))
        return {};
    const QRect at(field->mapTo(window, QPoint(0, 0)), field->size());
    // Where a widget of the field's row starts, right of the field; -1 when it is elsewhere.
    const auto startOnRow = [&](const QWidget* w) {
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        const bool onRow = w != field && w->window() == window && w->isVisibleTo(window) &&
                           r.left() > at.right() &&
                           std::abs(r.center().y() - at.center().y()) <= at.height() / 2;
        return onRow ? r.left() : -1;
    };
    int end = std::numeric_limits<int>::max();
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (const int left = startOnRow(w); left >= 0 && isValueField(w))
            end = std::min(end, left);
    QList<QWidget*> panels;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (const int left = startOnRow(l);
            left >= 0 && left < end && l->frameShape() != QFrame::NoFrame)
            panels << l;
    return panels;
}

bool discardTyped(QWidget* form) {
    return dialogs::yesNo(DiscardTyped, {}, form, true);
}

namespace {

constexpr const char* HoldsNoValuesProperty = "formrules_holdsNoValues";

// Every guard alive, to find a window's and to ask them all when the program ends.
QList<TypedGuard*>& guards() {
    static QList<TypedGuard*> all;
    return all;
}

// The guard a form owns when it made none of its own.
class OwnedGuard : public QObject {
public:
    explicit OwnedGuard(QWidget* form)
        : QObject(form)
        , guard(form) {}
    TypedGuard guard;
};

} // namespace

TypedGuard::TypedGuard(QWidget* form, const QList<QWidget*>& keys)
    : form_(form) {
    addKeys(keys);
    guards() << this;
}

TypedGuard::~TypedGuard() {
    guards().removeOne(this);
}

void TypedGuard::addKeys(const QList<QWidget*>& keys) {
    for (QWidget* k : keys)
        keys_ << k;
}

void TypedGuard::addChoices(const QList<QWidget*>& choices) {
    for (QWidget* c : choices)
        choices_ << c;
}

QList<QWidget*> TypedGuard::keyFields() const {
    QList<QWidget*> choices;
    for (const QPointer<QWidget>& c : choices_)
        if (c)
            choices << c;
    QList<QWidget*> fields;
    for (const QPointer<QWidget>& k : keys_) {
        if (!k)
            continue;
        const QList<QWidget*> inner = valueFields(k, choices);
        fields << (inner.isEmpty() ? QList<QWidget*>{k} : inner);
    }
    return fields;
}

void TypedGuard::keepLookedUp() {
    const QList<QWidget*> keys = keyFields();
    lookedUp_.keep(keys);
    QList<QWidget*> panels;
    for (const QWidget* k : keys)
        panels << panelsBeside(k);
    keyPanels_.keep(panels);
}

void TypedGuard::keepShown() {
    QList<QWidget*> notValues;
    for (const QList<QPointer<QWidget>>* list : {&keys_, &choices_})
        for (const QPointer<QWidget>& w : *list)
            if (w)
                notValues << w;
    shown_.keep(valueFields(form_, notValues));
    keepLookedUp();
    keysShown_.keep(keyFields());
    keptExtra_ = extra_ ? extra_() : QString();
    kept_ = true;
}

void TypedGuard::keepShown(const QList<QWidget*>& fields) {
    shown_.keepAgain(fields);
    // A key the program wrote (a proposed number) is the key the form holds now.
    lookedUp_.keepAgain(fields);
    keysShown_.keepAgain(fields);
}

void TypedGuard::keysFound() {
    keysShown_.keep(keyFields());
}

bool TypedGuard::typedOver() const {
    return shown_.typedOver() || (kept_ && extra_ && extra_() != keptExtra_);
}

bool TypedGuard::wouldLose() const {
    return typedOver() || keysShown_.typedOver();
}

bool TypedGuard::mayLose() {
    return !typedOver() || discardTyped(form_);
}

bool TypedGuard::mayShow(bool found) {
    if (found && typedOver()) {
        if (!lookedUp_.typedOver())
            return false;
        if (!discardTyped(form_)) {
            lookedUp_.restore();
            keyPanels_.restore();
            return false;
        }
    }
    keepLookedUp();
    return true;
}

void TypedGuard::clearsOnClose(std::function<void()> clear) {
    clear_ = std::move(clear);
}

bool TypedGuard::closing() {
    if (keepsOnClose_ || !wouldLose())
        return true;
    if (!discardTyped(form_))
        return false;
    if (clear_) {
        clear_();
    } else {
        shown_.restore();
        keysShown_.restore();
        keyPanels_.restore();
    }
    keepShown();
    return true;
}

bool TypedGuard::quitting() {
    if (!wouldLose())
        return true;
    // The clerk sees what would be lost.
    QWidget* window = form_->window();
    window->show();
    window->raise();
    window->activateWindow();
    if (!discardTyped(form_))
        return false;
    keepShown();
    return true;
}

void TypedGuard::opening() {
    typedAtOpening_ = wouldLose();
}

void TypedGuard::opened() {
    if (!typedAtOpening_)
        keepShown();
}

TypedGuard* findGuard(const QWidget* window) {
    for (TypedGuard* g : guards())
        if (g->form()->window() == window)
            return g;
    return nullptr;
}

TypedGuard& guardOf(QWidget* form) {
    for (TypedGuard* g : guards())
        if (g->form() == form)
            return *g;
    return (new OwnedGuard(form))->guard;
}

void holdsNoValues(QWidget* form) {
    form->setProperty(HoldsNoValuesProperty, true);
}

void entryForm(QWidget* form) {
    if (!form->property(HoldsNoValuesProperty).toBool())
        guardOf(form);
}

bool mayQuit() {
    // A guard asked may go with its form meanwhile: each is looked for again.
    const QList<TypedGuard*> all = guards();
    for (TypedGuard* g : all)
        if (guards().contains(g) && !g->quitting())
            return false;
    return true;
}

void install() {
    static FormRulesFilter* rules = nullptr;
    if (rules || !qApp)
        return;
    rules = new FormRulesFilter(qApp);
    qApp->installEventFilter(rules);
    qApp->installEventFilter(keyboardrules::create(qApp));
}

} // namespace formrules
