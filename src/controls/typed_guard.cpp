#include "controls/typed_guard.h"

#include "controls/dataedit.h"
#include "controls/edit_control.h"
#include "controls/form_windows.h"
#include "controls/number_edit.h"
#include "core/dialogs.h"
#include "core/generic.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <utility>

namespace formrules {

namespace {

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

bool isValueField(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           (b && b->isCheckable());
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

QList<QWidget*> ShownValues::typedFields(const QList<QWidget*>& among) const {
    QList<QWidget*> typed;
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        QWidget* f = fields_.at(i);
        if (!f || (!among.isEmpty() && !among.contains(f)) || sameValue(valueOf(f), texts_.at(i)) ||
            !typable(f))
            continue;
        // A field kept empty that its exit filled of its own (today's date in a day left for a
        // button) holds nothing the clerk typed.
        const auto* e = qobject_cast<const EditControl*>(f);
        if (texts_.at(i).isEmpty() && e && e->showsProposal())
            continue;
        typed << f;
    }
    return typed;
}

bool ShownValues::typedOver() const {
    return !typedFields().isEmpty();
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
constexpr const char* WatchedProperty = "formrules_watched";

// Every guard alive, to find a window's and to ask them all when the program ends.
QList<TypedGuard*>& guards() {
    static QList<TypedGuard*> all;
    return all;
}

// How many guards wait for the end of a handling to take what their form shows.
int& unsettled() {
    static int n = 0;
    return n;
}

// The button's caption as the clerk reads it.
QString caption(const QAbstractButton* b) {
    return b->text().remove(u'&').trimmed();
}

} // namespace

TypedGuard::TypedGuard(QWidget* form)
    : QObject(form)
    , form_(form) {
    guards() << this;
}

TypedGuard::~TypedGuard() {
    if (pending_ != Moment::None)
        --unsettled();
    guards().removeOne(this);
}

void TypedGuard::addKeys(const QList<QWidget*>& keys) {
    for (QWidget* k : keys)
        if (!keys_.contains(k))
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

QStringList TypedGuard::keysNow() const {
    if (keysOf_)
        return keysOf_();
    QStringList keys;
    for (const QWidget* k : keyFields())
        keys << valueOf(k).trimmed();
    return keys;
}

ShownKeys TypedGuard::shownNow() const {
    return {companyOwned_ ? generic::cod_empresa.trimmed() : QString(), keysNow()};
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

void TypedGuard::mark(Moment moment) {
    if (pending_ == Moment::None)
        ++unsettled();
    pending_ = moment;
    // The record loaded is the one of this moment, in the company the program works in now (a
    // company switched elsewhere before the clerk comes back to the form changes nothing here).
    switch (moment) {
    case Moment::Shown:
        loaded_ = shownNow();
        break;
    case Moment::Written: {
        const ShownKeys now = shownNow();
        const bool given = std::none_of(now.keys.begin(), now.keys.end(),
                                        [](const QString& k) { return k.isEmpty(); });
        loaded_ = given ? std::optional<ShownKeys>(now) : std::nullopt;
        break;
    }
    case Moment::Cleared:
        loaded_.reset();
        break;
    case Moment::Opened:
    case Moment::None:
        break;
    }
}

void TypedGuard::settle() {
    if (pending_ == Moment::None)
        return;
    pending_ = Moment::None;
    --unsettled();
    keepShown();
}

void TypedGuard::recordShown(const QString& company) {
    mark(Moment::Shown);
    if (companyOwned_ && !company.trimmed().isEmpty())
        loaded_->company = company.trimmed();
}

void TypedGuard::keysFound() {
    loaded_ = shownNow();
    keysShown_.keep(keyFields());
}

void TypedGuard::written() {
    mark(Moment::Written);
}

void TypedGuard::cleared() {
    // What was typed into a field and never left goes with the clear, as what was left does.
    QWidget* window = form_->window();
    for (EditControl* e : window->findChildren<EditControl*>())
        if (e->window() == window)
            e->dropTyping();
    mark(Moment::Cleared);
}

void TypedGuard::watchButtons() {
    QWidget* window = form_->window();
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->window() != window || b->property(WatchedProperty).toBool())
            continue;
        b->setProperty(WatchedProperty, true);
        // After the form's own handler: what a clear leaves is nothing typed, and what any action
        // leaves is taken as its handling ends.
        if (caption(b) == u"Limpar")
            connect(b, &QAbstractButton::clicked, this, [this] { cleared(); });
        connect(b, &QAbstractButton::clicked, this, [this] { settle(); });
    }
    // A group of choices tells the form after the button does.
    for (QButtonGroup* g : window->findChildren<QButtonGroup*>()) {
        if (g->property(WatchedProperty).toBool())
            continue;
        g->setProperty(WatchedProperty, true);
        connect(g, &QButtonGroup::buttonClicked, this, [this] { settle(); });
    }
}

void TypedGuard::actsOnLoaded(QAbstractButton* button, KeyAction action,
                              std::function<void()> handler, std::function<bool()> applies) {
    actions_ << Action{button, action, applies};
    connect(button, &QAbstractButton::clicked, this,
            [this, action, handler = std::move(handler), applies = std::move(applies)] {
                if ((applies && !applies()) || showsLoaded(action))
                    handler();
            });
}

std::optional<Refusal> TypedGuard::refuseUnlessShown(KeyAction action) {
    settle();
    // The keyboard goes to the key that no longer shows the record loaded, if one does not; a
    // company switched moves it nowhere.
    QString field;
    if (loaded_ && !keysOf_) {
        const QList<QWidget*> keys = keyFields();
        for (qsizetype i = 0; i < keys.size() && field.isEmpty(); ++i)
            if (valueOf(keys.at(i)).trimmed() != loaded_->keys.value(i))
                field = keys.at(i)->objectName();
    }
    return ::refuseUnlessShown(loaded_, shownNow(), action, recordName_, field);
}

bool TypedGuard::showsLoaded(KeyAction action) {
    const std::optional<Refusal> refused = refuseUnlessShown(action);
    if (!refused)
        return true;
    dialogs::warning(refused->message, form_);
    // An empty name would match any child.
    if (!refused->field.isEmpty())
        if (auto* w = form_->findChild<QWidget*>(refused->field))
            w->setFocus();
    return false;
}

std::optional<ShownKeys> TypedGuard::loaded() {
    settle();
    return loaded_;
}

bool TypedGuard::typedOver() {
    settle();
    return shown_.typedOver() || (kept_ && extra_ && extra_() != keptExtra_);
}

bool TypedGuard::typedOver(const QList<QWidget*>& fields) {
    settle();
    return !shown_.typedFields(fields).isEmpty();
}

bool TypedGuard::keysBeginARecord() {
    // A day alone names no record, nor does a key emptied: a code typed among the keys begins one.
    for (const QWidget* k : keysShown_.typedFields())
        if (!qobject_cast<const TDataEdit*>(k) && !valueOf(k).trimmed().isEmpty())
            return true;
    return false;
}

bool TypedGuard::wouldLose() {
    return typedOver() || keysBeginARecord();
}

bool TypedGuard::mayLose() {
    if (typedOver() && !discardTyped(form_))
        return false;
    mark(Moment::Cleared);
    return true;
}

bool TypedGuard::mayLose(const QList<QWidget*>& fields) {
    if (typedOver(fields) && !discardTyped(form_))
        return false;
    keepShown(fields);
    return true;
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

void TypedGuard::giveKeyboardBack(QWidget* field) {
    // The question gave the keyboard back to the window that asked (the main window, for the
    // program's end): the form's own window is asked to take it, a form whose owner is active
    // being active to Qt already.
    QWidget* window = form_->window();
    window->raise();
    if (QWindow* handle = window->windowHandle())
        handle->requestActivate();
    if (field && field->window() == window)
        field->setFocus(Qt::ActiveWindowFocusReason);
}

bool TypedGuard::closing() {
    if (keepsOnClose_ || !wouldLose())
        return true;
    QWidget* field = form_->window()->focusWidget();
    if (!discardTyped(form_)) {
        giveKeyboardBack(field);
        return false;
    }
    if (clear_) {
        clear_();
        cleared();
    } else {
        shown_.restore();
        keysShown_.restore();
        keyPanels_.restore();
        mark(Moment::Cleared);
    }
    settle();
    return true;
}

bool TypedGuard::quitting() {
    if (!wouldLose())
        return true;
    // The clerk sees what would be lost.
    QWidget* window = form_->window();
    QWidget* field = window->focusWidget();
    window->show();
    window->raise();
    window->activateWindow();
    if (!discardTyped(form_)) {
        giveKeyboardBack(field);
        return false;
    }
    keepShown();
    return true;
}

void TypedGuard::opening() {
    typedAtOpening_ = wouldLose();
    watchButtons();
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
    return *new TypedGuard(form);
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

namespace {

// The guard of a window the event is sent to.
TypedGuard* windowGuard(QObject* watched) {
    auto* w = qobject_cast<QWidget*>(watched);
    return w && w->isWindow() ? findGuard(w) : nullptr;
}

// An event by which the clerk acts on a window: what the last handling left is taken first.
bool actsOn(const QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

class GuardFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (unsettled() > 0 && actsOn(event) && watched->isWidgetType())
            if (TypedGuard* g = findGuard(static_cast<QWidget*>(watched)->window()))
                g->settle();
        switch (event->type()) {
        case QEvent::Show:
            if (watched->isWidgetType() && !event->spontaneous())
                if (TypedGuard* g = windowGuard(watched))
                    g->opening();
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
        default:
            break;
        }
        return false;
    }
};

} // namespace

QObject* guardFilter(QObject* parent) {
    // A field's exit (a look-up, a value refused) is a handling of its own: what it leaves is
    // taken as it ends.
    EditControl::setAfterExit([](EditControl* field) {
        if (TypedGuard* g = findGuard(field->window()))
            g->settle();
    });
    return new GuardFilter(parent);
}

} // namespace formrules
