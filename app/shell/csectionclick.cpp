#include "csectionclick.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMouseEvent>

void CSectionClick::install()
{
    if (qApp->findChild<CSectionClick*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new CSectionClick(qApp));
}

// At the release the press has put the cursor where the operator clicked; a drag that selected
// text keeps its selection.
bool CSectionClick::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    auto* text = qobject_cast<QLineEdit*>(watched);
    if (!text || text->hasSelectedText())
        return false;
    if (auto* box = qobject_cast<QDateTimeEdit*>(text->parentWidget()))
        box->setSelectedSection(box->currentSection());
    return false;
}
