/*
 * Builds the form in code and passes a picture path and a map name to whoever is connected to
 * addMap. The path reaches its read-only field through setPicture, called by the browse button or
 * by the code that opens the dialog. OK reads both fields, refuses empty ones and emits before it
 * closes; Cancel closes without a signal. What becomes of the pair is left to the receiver.
 */
#include "ceditmapsources.h"

#include "cfieldnames.h"
#include "cfiledialogs.h"
#include "ctitlebanddialog.h"
#include "fancymessagebox.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CEditMapSources::CEditMapSources(QWidget* parent) : QDialog(parent)
{
    setObjectName("CEditMapSources");
    resize(443, 124);
    setWindowTitle("Form");
    CTitleBandDialog::frame(this);
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");

    auto* pictureLabel = new QLabel(tr("Picture"), this);
    pictureLabel->setObjectName("label");
    filepath = new QLineEdit(this);
    filepath->setObjectName("filepath");
    // Typing is shut off, so the path shown is one that came through setPicture.
    filepath->setReadOnly(true);
    filepath->setContextMenuPolicy(Qt::NoContextMenu);
    auto* browse = new QPushButton(tr("Browse"), this);
    browse->setObjectName("browse");
    grid->addWidget(pictureLabel, 0, 0);
    grid->addWidget(filepath, 0, 1, 1, 3);
    grid->addWidget(browse, 0, 4);

    auto* nameLabel = new QLabel(tr("Name"), this);
    nameLabel->setObjectName("label_2");
    mapName = new QLineEdit(this);
    mapName->setObjectName("mapName");
    mapName->setMaximumWidth(150);
    mapName->setContextMenuPolicy(Qt::NoContextMenu);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(mapName, 1, 1, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName("horizontalLayout");
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("ok");
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("cancel");
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0, 1, 5);
    CFieldNames::byLabels(this);

    connect(ok, &QPushButton::clicked, this, &CEditMapSources::on_ok_clicked);
    connect(cancel, &QPushButton::clicked, this, &CEditMapSources::on_cancel_clicked);
    connect(browse, &QPushButton::clicked, this, &CEditMapSources::on_browse_clicked);
}

void CEditMapSources::setPicture(const QString& path)
{
    filepath->setText(path);
}

void CEditMapSources::on_ok_clicked()
{
    picture = filepath->text();
    name = mapName->text();
    // The picture is checked before the name, so with both empty just the first message appears.
    // After either message the dialog stays open for another try.
    if (picture.isEmpty()) {
        FancyMessageBox::showMessage(tr("The path of picture is empty!"), filepath);
        return;
    }
    if (name.isEmpty()) {
        FancyMessageBox::showMessage(tr("The name of picture is empty!"), mapName);
        return;
    }
    // The signal goes out before accept(): a directly connected slot finishes its work, message
    // boxes included, while the dialog is still up.
    emit addMap(picture, name);
    accept();
}

void CEditMapSources::on_cancel_clicked()
{
    reject();
}

void CEditMapSources::on_browse_clicked()
{
    setPicture(
        CFileDialogs::openFile(this, tr("Browse"), QDir::currentPath(), "*.png *.xpm *.jpg *.bmp"));
}
