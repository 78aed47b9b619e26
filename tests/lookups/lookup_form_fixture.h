#pragma once

// The look-up rows and what the picker tests add to them: the form driver (with a picker's grid as
// the user sees it), and a small caller form.

#include "form_driver.h"
#include "lookup_fixture.h"

#include "controls/textedit.h"
#include "lookups/caller_table.h"
#include "lookups/picker.h"

#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

namespace fixture {

// A caller form: a code field whose exit handler is counted (and may refuse), and the control
// that gets the focus next.
class CallerForm : public QWidget {
public:
    CallerForm() {
        auto* l = new QVBoxLayout(this);
        field = new TTextEdit(this);
        field->setObjectName(QStringLiteral("cod"));
        field->setMaxLength(4);
        next = new QPushButton(QStringLiteral("próximo"), this);
        l->addWidget(field);
        l->addWidget(next);
        QObject::connect(field, &EditControl::exited, this, [this] {
            ++exits;
            seen << field->text();
            if (refuse)
                field->setText(QString());
        });
    }
    lookups::Target target() { return {field, lookups::leaving(field), next}; }

    TTextEdit* field;
    QPushButton* next;
    int exits = 0;
    QStringList seen; // the field's text at each exit
    bool refuse = false;
};

} // namespace fixture
