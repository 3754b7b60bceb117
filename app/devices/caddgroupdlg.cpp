#include "caddgroupdlg.h"

#include "cfieldnames.h"
#include "cfreespotmover.h"
#include "cgloballogic.h"
#include "cleastwidth.h"
#include "cmodelmanager.h"
#include "ctextfieldlimit.h"
#include "ctitlebanddialog.h"
#include "cwindowplacement.h"
#include "fancymessagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The library's answer to a name another group has.
constexpr int kNameTaken = -1;

QToolButton* commonButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(QStringLiteral("CommonToolButton"));
    button->setFixedHeight(35);
    return button;
}

} // namespace

CAddGroupDlg::CAddGroupDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_name(new QLineEdit(this))
{
    setWindowTitle(tr("Add Group"));

    auto* label = new QLabel(tr("Name:"), this);
    label->setFixedHeight(30);
    m_name->setFixedHeight(30);
    m_name->setPlaceholderText(tr("Input group name please"));
    CTextFieldLimit::apply(m_name, label, 32, int(sizeof(OVK_DeviceGroupInfo::Name)) - 1);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(label);
    nameRow->addWidget(m_name);

    QToolButton* save = commonButton(tr("Save"), this);
    CLeastWidth::apply(save, 80);
    QToolButton* saveAndContinue = commonButton(tr("Save and Continue"), this);
    QToolButton* cancel = commonButton(tr("Cancel"), this);
    CLeastWidth::apply(cancel, 80);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(save);
    buttonRow->addWidget(saveAndContinue);
    buttonRow->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, CTitleBandDialog::kBandBottom + 20, 20, 10);
    layout->setSpacing(20);
    layout->addLayout(nameRow);
    layout->addLayout(buttonRow);
    CFieldNames::byLabels(this);
    CLeastWidth::apply(this, 350);
    setFixedHeight(200);
    CFreeSpotMover::install(this);
    CWindowPlacement::install(this);

    connect(save, &QToolButton::clicked, this, &CAddGroupDlg::onSave);
    connect(saveAndContinue, &QToolButton::clicked, this, &CAddGroupDlg::onSaveAndContinue);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
}

// A refused name stays in the field to be corrected, and the dialog stays open.
void CAddGroupDlg::onSave()
{
    if (addGroup())
        close();
}

void CAddGroupDlg::onSaveAndContinue()
{
    addGroup();
}

// Blanks alone are no name: the trees would show the group as a nameless folder. They are emptied
// so that the name can be typed. Blanks around a name hide in every list, so " Hall" and "Hall"
// would be two groups that read the same.
bool CAddGroupDlg::addGroup()
{
    const QString name = m_name->text();
    if (name.trimmed().isEmpty()) {
        m_name->clear();
        FancyMessageBox::showMessage(tr("Input group name!"), m_name);
        return false;
    }
    if (name.trimmed() != name) {
        FancyMessageBox::showMessage(tr("Group name cannot begin or end with a blank!"), m_name);
        return false;
    }
    // The library knows the default group by its stored name only; the lists show it translated,
    // and a group of that name would read as a second default group.
    const int result = name == CModelManager::defaultGroupName()
                           ? kNameTaken
                           : CGlobalLogic::instance()->addGroup(name);
    if (result <= 0) {
        if (result == kNameTaken)
            FancyMessageBox::showMessage(tr("Group name is already used!"), m_name);
        else
            FancyMessageBox::showMessage(CGlobalLogic::errorText(result));
        return false;
    }
    FancyMessageBox::showMessage(tr("Added Success!"));
    m_name->clear();
    return true;
}

void CAddGroupDlg::paintEvent(QPaintEvent* event)
{
    CTitleBandDialog::paintTitleBand(this);
    QDialog::paintEvent(event);
}

void CAddGroupDlg::resizeEvent(QResizeEvent* event)
{
    CTitleBandDialog::maskRoundedCorners(this);
    QDialog::resizeEvent(event);
}
