// The dialog that names a new map and chooses its picture.
#pragma once

#include <QDialog>

class QLineEdit;

class CEditMapSources : public QDialog
{
    Q_OBJECT

public:
    explicit CEditMapSources(QWidget* parent = nullptr);

    void setPicture(const QString& path);

signals:
    void addMap(QString picture, QString name);

public slots:
    void on_ok_clicked();
    void on_cancel_clicked();
    void on_browse_clicked();

private:
    QString picture;
    QString name;
    QLineEdit* filepath = nullptr;
    QLineEdit* mapName = nullptr;
};
