// The dialog that asks for the name under which the live-view page saves its windows as a view.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

class CAddViewProjectDlg : public QDialog
{
    Q_OBJECT

public:
    // Bytes of a view name the library keeps, without its closing zero.
    static constexpr int kNameBytes = 63;

    explicit CAddViewProjectDlg(QWidget* parent = nullptr);

    // The longest start of the name, ending on a letter boundary, whose local 8-bit form fits
    // the library's view name.
    static QString fitName(const QString& name);

signals:
    void viewSaved(QString name);

public slots:
    void onSave();

private:
    QLabel* m_nameLabel;
    QLineEdit* m_nameEdit;
};
