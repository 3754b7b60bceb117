#include "cbackupwidget.h"

#include "cappexitcodes.h"
#include "capphome.h"
#include "cfieldnames.h"
#include "cfiledialogs.h"
#include "cgloballogic.h"
#include "cimportreport.h"
#include "cleastwidth.h"
#include "cmessagebox.h"
#include "fancymessagebox.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>

namespace {

QToolButton* backupButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    CLeastWidth::apply(button, 60);
    button->setFixedHeight(25);
    button->setObjectName(QStringLiteral("CommonToolButton"));
    return button;
}

} // namespace

CBackupWidget::CBackupWidget(QWidget* parent) : QWidget(parent)
{
    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("ButtonPanelGroup"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 4);
    layout->addWidget(panel);

    auto* rows = new QWidget(panel);
    rows->setFixedSize(700, 120);
    rows->move(30, 30);
    auto* grid = new QGridLayout(rows);
    const QString home = CAppHome::path();
    lineEditExportPath = new QLineEdit(home, rows);
    lineEditExportPath->setEnabled(false);
    lineEditImportPath = new QLineEdit(home, rows);
    lineEditImportPath->setEnabled(false);
    QToolButton* exportBrowse = backupButton(tr("Browse"), rows);
    QToolButton* exportButton = backupButton(tr("Export"), rows);
    QToolButton* importBrowse = backupButton(tr("Browse"), rows);
    QToolButton* importButton = backupButton(tr("Import"), rows);
    grid->addWidget(new QLabel(tr("Devices database export path:"), rows), 0, 0);
    grid->addWidget(lineEditExportPath, 0, 1);
    grid->addWidget(exportBrowse, 0, 2);
    grid->addWidget(exportButton, 0, 3);
    grid->addWidget(new QLabel(tr("Devices database import path:"), rows), 1, 0);
    grid->addWidget(lineEditImportPath, 1, 1);
    grid->addWidget(importBrowse, 1, 2);
    grid->addWidget(importButton, 1, 3);
    CFieldNames::byLabels(rows);

    connect(exportBrowse, &QToolButton::clicked, this,
            &CBackupWidget::onDevicesExportPathBtnClicked);
    connect(exportButton, &QToolButton::clicked, this, &CBackupWidget::onDevicesExportClicked);
    connect(importBrowse, &QToolButton::clicked, this,
            &CBackupWidget::onDevicesImportPathBtnClicked);
    connect(importButton, &QToolButton::clicked, this, &CBackupWidget::onDevicesImportClicked);
}

// A cancelled dialog answers an empty folder, which empties the field.
void CBackupWidget::browse(QLineEdit* field)
{
    field->setText(CFileDialogs::existingFolder(this, tr("browse folder"), QStringLiteral("/"),
                                                QFileDialog::ShowDirsOnly));
}

void CBackupWidget::onDevicesExportPathBtnClicked()
{
    browse(lineEditExportPath);
}

void CBackupWidget::onDevicesExportClicked()
{
    if (CGlobalLogic::instance()->exportDevicesDB(lineEditExportPath->text()) < 0)
        FancyMessageBox::showMessage(tr("Export devices database failed"));
    else
        FancyMessageBox::showMessage(tr("Export devices database succeed"));
}

void CBackupWidget::onDevicesImportPathBtnClicked()
{
    browse(lineEditImportPath);
}

// The running program keeps the list it loaded at login; only a restart shows the imported one,
// so nothing is asked when no device went in and some did not. Escape answers "No", so only a
// pressed "Yes" restarts. The counts keep devices already listed apart from failures, and what the
// library told of the lines follows: the devices added, and each line left out, by its number,
// and why. A report to read stays until the operator closes it, also when nothing went in.
void CBackupWidget::onDevicesImportClicked()
{
    std::optional<CGlobalLogic::ImportCounts> counts;
    if (CGlobalLogic::instance()->importDevicesDB(lineEditImportPath->text(), &counts) < 0) {
        FancyMessageBox::showMessage(tr("Import devices database failed"));
        return;
    }
    QString question = tr("Import devices list succeed, do you want to restart this application "
                          "immediately?");
    // Without the library's counts, or with no line to tell of, the import is told as a plain
    // success.
    const CGlobalLogic::ImportCounts told = counts.value_or(CGlobalLogic::ImportCounts{});
    const CImportReport report(told);
    const QString notes = report.notes();
    if (!notes.isEmpty()) {
        const QString outcome = report.counts() + '\n' + notes;
        if (told.imported == 0) {
            CMessageBox::showMessageBox(QApplication::activeWindow(), QMessageBox::Information,
                                        tr("Prompt"), outcome, QString());
            return;
        }
        question = outcome + '\n' + tr("Do you want to restart this application immediately?");
    }
    const int answer = CMessageBox::question(QApplication::activeWindow(), tr("Prompt"), question,
                                             tr("Yes"), tr("No"));
    if (answer == 0)
        QCoreApplication::exit(kRestartExitCode);
}
