// The map's classes over the real library and item models: the administrator logged in, the
// skin loaded, and map documents built in memory or through the page.
#pragma once

#include "cemapview.h"
#include "cmapdocument.h"
#include "cmaplabelitem.h"
#include "cmapscene.h"
#include "cthumbnail.h"
#include "mapfiles.h"
#include "modelfixture.h"

#include <QGraphicsSceneMouseEvent>
#include <QMimeData>
#include <QTest>
#include <memory>
#include <ostream>
#include <tinyxml.h>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class EMapFixture : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        if (HasFatalFailure())
            return;
        logIn();
    }

    // A picture in the home's pictures folder.
    QString picture(const QString& name, int width = 800, int height = 600)
    {
        const QString path = m_home.filePath(name);
        EXPECT_TRUE(writePicture(path, width, height));
        return path;
    }

    // A Map element with this id, name and picture; linked under `parent` when given.
    TiXmlElement* mapElement(const char* id, const char* name, const QString& image,
                             TiXmlElement* parent)
    {
        auto* map = new TiXmlElement("Map");
        map->SetAttribute("id", id);
        map->SetAttribute("pos", "0:0");
        map->SetAttribute("name", name);
        map->SetAttribute("image", image.toUtf8().constData());
        parent->LinkEndChild(map);
        return map;
    }

    static TiXmlElement* camera(const char* id, const char* pos, TiXmlElement* map)
    {
        auto* element = new TiXmlElement("Camera");
        element->SetAttribute("id", id);
        element->SetAttribute("type", "1");
        element->SetAttribute("direction", "0");
        if (pos)
            element->SetAttribute("pos", pos);
        map->LinkEndChild(element);
        return element;
    }

    // The document's text as TinyXML prints it.
    static QByteArray printed(const TiXmlNode& node)
    {
        TiXmlPrinter printer;
        node.Accept(&printer);
        return QByteArray(printer.CStr());
    }

    // A mouse event on an item, in its own coordinates.
    static void sendMouse(CMapLabelItem* item, QEvent::Type type, Qt::MouseButton button,
                          QPointF itemPos)
    {
        QGraphicsSceneMouseEvent event(type);
        event.setButton(button);
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : button);
        event.setPos(itemPos);
        event.setScenePos(item->mapToScene(itemPos));
        event.setAccepted(true);
        item->scene()->sendEvent(item, &event);
    }

    // A drop on the view's viewport at this view position, as a drag from the page delivers it.
    static void drop(CEMapView* view, const QString& key, QPoint viewPos)
    {
        QMimeData mime;
        mime.setData("id", key.toUtf8());
        QDragEnterEvent enter(viewPos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &enter);
        QDropEvent event(QPointF(viewPos), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }
};
