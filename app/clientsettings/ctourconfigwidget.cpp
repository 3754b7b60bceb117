#include "ctourconfigwidget.h"

#include "cgloballogic.h"
#include "ctipname.h"
#include "ctournodewidget.h"
#include "ctourprojectconfig.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kCardsPerLine = 7;
// The fillers stand far right and far down so the cards keep to the top left.
constexpr int kFarCell = 500;

} // namespace

CTourConfigWidget::CTourConfigWidget(QWidget* parent) : QWidget(parent), m_add(new QToolButton)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(38, 18, 38, 18);
    auto* group = new QGroupBox(tr("Config Tour List"), this);
    group->setObjectName(QStringLiteral("ButtonPanelGroup"));
    layout->addWidget(group);
    m_grid = new QGridLayout(group);
    m_grid->setContentsMargins(10, 35, 10, 20);

    m_add->setParent(group);
    m_add->setObjectName(QStringLiteral("AddTourNodeButton"));
    m_add->setToolTip(tr("Add"));
    CTipName::apply(m_add);
    m_add->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_add->setFixedSize(150, 115);
    m_grid->addWidget(m_add, 1, kFarCell - 1, Qt::AlignCenter);
    auto* across = new QWidget(group);
    across->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_grid->addWidget(across, 1, kFarCell);
    auto* down = new QWidget(group);
    down->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_grid->addWidget(down, kFarCell, 0);

    CGlobalLogic* gateway = CGlobalLogic::instance();
    connect(gateway, &CGlobalLogic::projectAdded, this, &CTourConfigWidget::onProjectAdded);
    connect(m_add, &QToolButton::clicked, this, &CTourConfigWidget::onAddProject);
    connect(gateway, &CGlobalLogic::projectRemoved, this, &CTourConfigWidget::onProjectRemoved);
    gateway->loadTourProjects();
}

void CTourConfigWidget::placeCard(CTourNodeWidget* card, int position)
{
    m_grid->removeWidget(card);
    m_grid->addWidget(card, 2 * (position / kCardsPerLine), position % kCardsPerLine, 2, 1);
}

void CTourConfigWidget::placeAddButton()
{
    const int n = int(m_cards.size());
    m_grid->removeWidget(m_add);
    m_grid->addWidget(m_add, 2 * (n / kCardsPerLine) + 1, n % kCardsPerLine, Qt::AlignCenter);
}

void CTourConfigWidget::onProjectAdded(OVK_ProjectInfo project)
{
    auto* card = new CTourNodeWidget(m_grid->parentWidget());
    card->setProject(project.TourIndex, project);
    m_cards.insert(project.TourIndex, card);
    connect(card, &CTourNodeWidget::edit, this, &CTourConfigWidget::onEditProject);
    connect(card, &CTourNodeWidget::remove, this, &CTourConfigWidget::onRemoveProject);
    placeCard(card, int(m_cards.size()) - 1);
    placeAddButton();
}

void CTourConfigWidget::onProjectRemoved(int index)
{
    if (CTourNodeWidget* card = m_cards.take(index)) {
        m_grid->removeWidget(card);
        card->close();
        card->deleteLater();
    }
    int position = 0;
    for (CTourNodeWidget* card : std::as_const(m_cards))
        placeCard(card, position++);
    placeAddButton();
}

void CTourConfigWidget::onProjectEdited(OVK_ProjectInfo project)
{
    if (CTourNodeWidget* card = m_cards.value(project.TourIndex))
        card->setProject(project.TourIndex, project);
}

void CTourConfigWidget::onAddProject()
{
    onEditProject(-1);
}

void CTourConfigWidget::onEditProject(int index)
{
    if (!m_editor) {
        m_editor = new CTourProjectConfig(this);
        connect(m_editor, &CTourProjectConfig::projectEdited, this,
                &CTourConfigWidget::onProjectEdited);
    }
    m_editor->openProject(index);
    placeEditor();
    m_editor->showNormal();
}

// The editor opens in the middle of the window that shows the page, inside the screen, rather
// than wherever the window manager puts a window it maps again.
void CTourConfigWidget::placeEditor()
{
    const QWidget* host = window();
    QRect place(QPoint(), m_editor->frameGeometry().size());
    place.moveCenter(host->frameGeometry().center());
    if (const QScreen* screen = host->screen()) {
        const QRect area = screen->availableGeometry();
        place.moveLeft(qMax(area.left(), qMin(place.left(), area.right() + 1 - place.width())));
        place.moveTop(qMax(area.top(), qMin(place.top(), area.bottom() + 1 - place.height())));
    }
    m_editor->move(place.topLeft());
}

// The editor is a window of its own: it leaves with the page when another tab is chosen, and
// comes back with it, still holding what the operator bound and typing where the operator was:
// it comes back, it does not open again at its first field.
void CTourConfigWidget::hideEvent(QHideEvent* event)
{
    m_editorAway = m_editor && m_editor->isVisible();
    if (m_editorAway) {
        m_editorFocus = m_editor->focusWidget();
        m_editor->hide();
    }
    QWidget::hideEvent(event);
}

void CTourConfigWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_editorAway)
        return;
    m_editorAway = false;
    m_editor->show();
    if (m_editorFocus)
        m_editorFocus->setFocus();
}

void CTourConfigWidget::onRemoveProject(int index)
{
    CGlobalLogic::instance()->removeTourProject(index);
}
