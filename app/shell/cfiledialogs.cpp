#include "cfiledialogs.h"

#include <QEvent>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <algorithm>
#include <memory>

QFileDialog* CFileDialogs::create(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& filter)
{
    auto* dialog = new QFileDialog(parent, caption, folder, filter);
    new CFileDialogs(dialog);
    return dialog;
}

QString CFileDialogs::openFile(QWidget* parent, const QString& caption, const QString& folder,
                               const QString& filter)
{
    std::unique_ptr<QFileDialog> dialog(create(parent, caption, folder, filter));
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

QString CFileDialogs::existingFolder(QWidget* parent, const QString& caption, const QString& folder,
                                     QFileDialog::Options options)
{
    std::unique_ptr<QFileDialog> dialog(create(parent, caption, folder));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOptions(options);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

CFileDialogs::CFileDialogs(QFileDialog* dialog) : QObject(dialog), m_dialog(dialog)
{
    dialog->installEventFilter(this);
}

// Once only: a dialog the operator narrowed stays as narrow as it was made.
bool CFileDialogs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dialog && event->type() == QEvent::Show) {
        m_dialog->removeEventFilter(this);
        widen();
    }
    return QObject::eventFilter(watched, event);
}

// The detailed list's columns are sized for Latin names and dates: the titles and dates of some
// languages need more. A dialog of the desktop has no such list and keeps its size.
void CFileDialogs::widen()
{
    const auto* files = m_dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!files)
        return;
    const QScreen* screen = m_dialog->screen();
    const int widest = screen ? screen->availableGeometry().width() : QWIDGETSIZE_MAX;
    // The splitter beside the list may give it part of the added width only.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int over = files->header()->length() - files->viewport()->width();
        if (over <= 0 || m_dialog->width() >= widest)
            return;
        m_dialog->resize(std::min(m_dialog->width() + over, widest), m_dialog->height());
    }
}
