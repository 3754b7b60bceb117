#include "ctournodewidget.h"

#include "celidedlabel.h"
#include "ctipname.h"
#include "ctournodewnd.h"
#include "ovkclient.h"

#include <QGridLayout>
#include <QToolButton>

CTourNodeWidget::CTourNodeWidget(QWidget* parent)
    : QWidget(parent), m_title(new CElidedLabel(QStringLiteral("Project 1"), this)),
      m_remove(new QToolButton(this)), m_picture(new CTourNodeWnd(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(150, 135);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_title->setFixedHeight(20);
    grid->addWidget(m_title, 0, 0);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    m_remove->setObjectName(QStringLiteral("TabCloseButton"));
    m_remove->setFixedSize(20, 20);
    grid->addWidget(m_remove, 0, 2);
    m_picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    CTipName::apply(m_picture, tr("Edit Tour"));
    CTipName::apply(m_remove, tr("Delete Tour"));
    grid->addWidget(m_picture, 1, 0, 1, 3);
    connect(m_picture, &QToolButton::clicked, this, &CTourNodeWidget::onEdit);
    connect(m_remove, &QToolButton::clicked, this, &CTourNodeWidget::onClose);
}

void CTourNodeWidget::setProject(int index, const OVK_ProjectInfo& project)
{
    m_index = index;
    const QString name =
        QString::fromLocal8Bit(project.Name, qstrnlen(project.Name, sizeof project.Name));
    m_title->setFullText(QStringLiteral("%1--%2 %3 %4")
                             .arg(name, tr("Stay"), QString::number(project.StayTime), tr("S")));
}

QString CTourNodeWidget::title() const
{
    return m_title->fullText();
}

void CTourNodeWidget::onEdit()
{
    emit edit(m_index);
}

void CTourNodeWidget::onClose()
{
    emit remove(m_index);
}
