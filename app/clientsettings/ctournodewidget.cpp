/*
 * One card of the tour list: a title line with the name, the stay time and a delete button, above
 * a picture that opens the editor. The card changes no project itself: setProject() gives it an
 * index and texts, and clicks send that index out through the edit and remove signals for the
 * owner to act on.
 */
#include "ctournodewidget.h"

#include "celidedlabel.h"
#include "ctipname.h"
#include "ctournodewnd.h"
#include "ovkclient.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

CTourNodeWidget::CTourNodeWidget(QWidget* parent)
    : QWidget(parent), m_title(new CElidedLabel(QStringLiteral("Project 1"), this)),
      m_stay(new QLabel(this)), m_remove(new QToolButton(this)), m_picture(new CTourNodeWnd(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(150, 135);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The name the operator typed gives way; the stay, the program's text, shows whole.
    m_title->setFixedHeight(20);
    grid->addWidget(m_title, 0, 0);
    m_stay->setFixedHeight(20);
    m_stay->setTextFormat(Qt::PlainText);
    m_stay->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->addWidget(m_stay, 0, 1);
    // The name's column gets the spare width, so a long stay text narrows the name.
    grid->setColumnStretch(0, 1);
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
    // Both signals carry this index, so it has to be set before a click can name a project.
    m_index = index;
    const QString name =
        QString::fromLocal8Bit(project.Name, qstrnlen(project.Name, sizeof project.Name));
    m_title->setFullText(name);
    // A stay of 10 reads "--Stay 10 S" when untranslated.
    m_stay->setText(
        QStringLiteral("--%1 %2 %3").arg(tr("Stay"), QString::number(project.StayTime), tr("S")));
}

QString CTourNodeWidget::title() const
{
    return m_title->fullText() + m_stay->text();
}

void CTourNodeWidget::onEdit()
{
    emit edit(m_index);
}

void CTourNodeWidget::onClose()
{
    emit remove(m_index);
}
