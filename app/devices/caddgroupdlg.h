// The small modal dialog in which the operator creates device groups by name, one after another.
// It frames itself, with a title band and a Cancel button, as it shows without a window manager
// too.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // True when the group went in.
    bool addGroup();

    QLineEdit* m_name;
};
