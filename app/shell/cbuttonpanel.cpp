/*
 * Lays a row of buttons above a description line inside a titled group box. Each added button
 * joins the row for its place, the button group for its id and the panel's event filter for its
 * description. A click leaves through the group as btnClicked with that id, while mouse, hide and
 * enable events on the button fill or clear the line.
 */
#include "cbuttonpanel.h"

#include "cpanelbutton.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kSideSpacing = 20;
constexpr int kButtonSpacing = 20;
constexpr int kRowTopMargin = 15;
constexpr int kButtonTopMargin = 20;
constexpr int kTipHeight = 30;
} // namespace

CButtonPanel::CButtonPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ButtonPannel"));
    // A plain QWidget subclass paints a style sheet's background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);

    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("ButtonPanelGroup"));
    // The home page stacks three panels in a window of 720 px: the cards keep the space.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(kSideSpacing);
    layout->addWidget(m_group);
    layout->addSpacing(kSideSpacing);

    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(kButtonSpacing);
    m_stretch = new QFrame(m_group);
    m_stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_tip = new QLabel(m_group);
    m_tip->setObjectName(QStringLiteral("ButtonPannelTip"));
    m_tip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The fixed height keeps the buttons from shifting when the description comes and goes.
    m_tip->setFixedHeight(kTipHeight);

    auto* column = new QVBoxLayout(m_group);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_buttonRow);
    column->addWidget(m_tip);

    m_buttons = new QButtonGroup(this);
    connect(m_buttons, &QButtonGroup::idClicked, this, &CButtonPanel::btnClicked);
}

int CButtonPanel::addButton(const QString& text, const QString& description, const QIcon& icon,
                            int id, const QSize& buttonSize)
{
    auto* button = new CPanelButton(text, buttonSize, m_group);
    button->setIcon(icon);
    button->setObjectName(QStringLiteral("PannelButton"));
    button->setWhatsThis(description);
    button->setContentsMargins(0, kButtonTopMargin, 0, 0);
    button->installEventFilter(this);

    m_buttonRow->setContentsMargins(0, kRowTopMargin, 0, 0);
    m_buttonRow->addWidget(button);
    // The stretch goes back to the end so that it takes the spare width and the buttons stay
    // packed at the left: after A and B the row is A, B, stretch. On the first call it is not in
    // the row yet, and removing it does nothing.
    m_buttonRow->removeWidget(m_stretch);
    m_buttonRow->addWidget(m_stretch);

    // The id must be unique in the panel, as clicks and setButtonHidden know the button by it
    // alone.
    m_buttons->addButton(button, id);
    return id;
}

void CButtonPanel::setButtonHidden(int id, bool hidden)
{
    // An unknown id is ignored.
    if (QAbstractButton* button = m_buttons->button(id))
        button->setHidden(hidden);
}

void CButtonPanel::setTitle(const QString& title)
{
    m_group->setTitle(title);
}

// A button the mouse left without a Leave (hidden under a page, disabled) takes its
// description with it; a disabled one shows none.
bool CButtonPanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        m_tip->setText(button->isEnabled() ? button->whatsThis() : QString());
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        m_tip->clear();
        break;
    case QEvent::EnabledChange:
        // Enabling a button already under the mouse brings no text back; that waits for the next
        // Enter.
        if (!button->isEnabled())
            m_tip->clear();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
