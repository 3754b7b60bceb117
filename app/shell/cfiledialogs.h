// The dialogs in which the operator picks a file or a folder. Where the desktop offers no dialog
// of its own, Qt's dialog opens as wide as its list's columns need, so that no column of the
// list, in any language, needs a sideways scroll at the first size.
#pragma once

#include <QFileDialog>
#include <QObject>

class CFileDialogs : public QObject
{
    Q_OBJECT

public:
    // The dialog, not yet shown, widening to its list's columns when it first shows.
    static QFileDialog* create(QWidget* parent, const QString& caption, const QString& folder,
                               const QString& filter = QString());
    // The file picked, empty when the operator cancels.
    static QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter);
    // The folder picked, empty when the operator cancels.
    static QString existingFolder(QWidget* parent, const QString& caption, const QString& folder,
                                  QFileDialog::Options options = QFileDialog::ShowDirsOnly);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CFileDialogs(QFileDialog* dialog);

    void widen();

    QFileDialog* m_dialog;
};
