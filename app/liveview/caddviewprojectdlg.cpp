#include "caddviewprojectdlg.h"

#include "cfieldnames.h"
#include "cleastwidth.h"
#include "ctextfieldlimit.h"
#include "ctitlebanddialog.h"
#include "fancymessagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kMaxNameLength = 32;
constexpr int kRowHeight = 30;

QToolButton* commonButton(const QString& text)
{
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("CommonToolButton"));
    CLeastWidth::apply(button, 80);
    button->setFixedHeight(35);
    button->setText(text);
    return button;
}

} // namespace

CAddViewProjectDlg::CAddViewProjectDlg(QWidget* parent)
    : QDialog(parent), m_nameLabel(new QLabel(tr("Name:"))), m_nameEdit(new QLineEdit)
{
    setWindowTitle(tr("Add View"));
    setFixedSize(350, 200);
    // Without a window manager nothing else would tell it from the page under it.
    CTitleBandDialog::frame(this);

    m_nameLabel->setFixedHeight(kRowHeight);
    m_nameEdit->setFixedHeight(kRowHeight);
    m_nameEdit->setPlaceholderText(tr("Input view name please"));
    CTextFieldLimit::apply(m_nameEdit, m_nameLabel, kMaxNameLength, kNameBytes);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_nameLabel);
    nameRow->addWidget(m_nameEdit);

    QToolButton* save = commonButton(tr("Save"));
    connect(save, &QToolButton::clicked, this, &CAddViewProjectDlg::onSave);
    // Without a window manager the dialog has no close button of its own.
    QToolButton* cancel = commonButton(tr("Cancel"));
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(save);
    buttonRow->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 20, 60, 20);
    layout->setSpacing(20);
    layout->addLayout(nameRow);
    layout->addLayout(buttonRow);
    CFieldNames::byLabels(this);
}

QString CAddViewProjectDlg::fitName(const QString& name)
{
    if (name.toLocal8Bit().size() <= kNameBytes)
        return name;
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, name);
    qsizetype fits = 0;
    for (qsizetype end = letters.toNextBoundary(); end > 0; end = letters.toNextBoundary()) {
        if (QStringView(name).left(end).toLocal8Bit().size() > kNameBytes)
            break;
        fits = end;
    }
    return name.left(fits);
}

// The name goes out as typed, spaces and all, but no longer than the library keeps it: a cut
// in the middle of a letter would store a broken name.
void CAddViewProjectDlg::onSave()
{
    const QString name = m_nameEdit->text();
    if (name.isEmpty()) {
        FancyMessageBox::showMessage(tr("Input view name!"), m_nameEdit);
        return;
    }
    emit viewSaved(fitName(name));
    close();
}
