// The small modal dialog in which the operator creates device groups by name, one after another.
#pragma once

#include <QDialog>

class QLineEdit;

class CAddGroupDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CAddGroupDlg(QWidget* parent = nullptr);

public slots:
    void onSave();
    void onSaveAndContinue();

private:
    QLineEdit* m_name;
};
