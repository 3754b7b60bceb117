/*
 * Stacks a page's form over its row of command buttons. The constructor adds the row first,
 * addForm() later inserts above it, and each button is watched so that its height can be set again
 * when it shows.
 */
#include "cconfigpagelayout.h"

#include "cleastwidth.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 35;
constexpr int kButtonGap = 10;

} // namespace

CConfigPageLayout::CConfigPageLayout(QWidget* page)
    : QVBoxLayout(page), m_page(page), m_commands(new QHBoxLayout)
{
    setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_commands->setSpacing(kButtonGap);
    // The stretch stands before the buttons, so they gather at the right in the order of their
    // addCommand() calls.
    m_commands->addStretch();
    addLayout(m_commands);
}

void CConfigPageLayout::addForm(QLayout* form)
{
    // The command row is the last item, so count() - 1 puts the form just above it; stretch 1
    // gives the form the spare height.
    insertLayout(count() - 1, form, 1);
}

void CConfigPageLayout::addForm(QWidget* form)
{
    insertWidget(count() - 1, form, 1);
}

QToolButton* CConfigPageLayout::addCommand(const QString& text)
{
    auto* button = new QToolButton(m_page);
    button->setText(text);
    // Longer translations widen a button; its height stays that of the row.
    CLeastWidth::apply(button, kButtonWidth);
    button->setObjectName(QStringLiteral("CommonToolButton"));
    button->installEventFilter(this);
    m_commands->addWidget(button);
    return button;
}

bool CConfigPageLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        static_cast<QWidget*>(watched)->setFixedHeight(kButtonHeight);
    return QVBoxLayout::eventFilter(watched, event);
}
