#include "caddgroupdlg.h"

#include "cfieldnames.h"
#include "cgloballogic.h"
#include "cleastwidth.h"
#include "fancymessagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* commonButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(QStringLiteral("CommonToolButton"));
    button->setFixedHeight(35);
    return button;
}

} // namespace

CAddGroupDlg::CAddGroupDlg(QWidget* parent) : QDialog(parent), m_name(new QLineEdit(this))
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Add Group"));

    auto* label = new QLabel(tr("Name:"), this);
    label->setFixedHeight(30);
    m_name->setFixedHeight(30);
    m_name->setPlaceholderText(tr("Input group name please"));
    m_name->setMaxLength(32);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(label);
    nameRow->addWidget(m_name);

    QToolButton* save = commonButton(tr("Save"), this);
    CLeastWidth::apply(save, 80);
    QToolButton* saveAndContinue = commonButton(tr("Save and Continue"), this);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(save);
    buttonRow->addWidget(saveAndContinue);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 30, 60, 10);
    layout->setSpacing(20);
    layout->addLayout(nameRow);
    layout->addLayout(buttonRow);
    CFieldNames::byLabels(this);
    CLeastWidth::apply(this, 350);
    setFixedHeight(200);

    connect(save, &QToolButton::clicked, this, &CAddGroupDlg::onSave);
    connect(saveAndContinue, &QToolButton::clicked, this, &CAddGroupDlg::onSaveAndContinue);
}

void CAddGroupDlg::onSave()
{
    onSaveAndContinue();
    close();
}

// A refused name is emptied without a word, so the next one can be typed. Blanks alone are no
// name: the trees would show the group as a nameless folder.
void CAddGroupDlg::onSaveAndContinue()
{
    if (m_name->text().trimmed().isEmpty()) {
        m_name->clear();
        FancyMessageBox::showMessage(tr("Input group name!"));
        return;
    }
    if (CGlobalLogic::instance()->addGroup(m_name->text()) > 0)
        FancyMessageBox::showMessage(tr("Added Success!"));
    m_name->clear();
}
