// Every dialog of the program that opens for typing gives its first field to fill the keyboard
// focus, as the program's start-up arranges it: the first empty text field in the order Tab walks
// them, or the first one when each holds text already, so that the first keys typed go there.
// The dialogs are found, not listed: those the pages of the page table hold, those of the
// configuration window's pages and tool tabs, and those the pages make on demand; a dialog added
// later is swept too.
#include "caboutdialog.h"
#include "caddgroupdlg.h"
#include "caddviewprojectdlg.h"
#include "ccapturedialog.h"
#include "cconfigpageregistry.h"
#include "cdeviceconfigpanel.h"
#include "cdeviceconfigwidget.h"
#include "cdialogfocus.h"
#include "ceditmapsources.h"
#include "cfuncwidgetmanager.h"
#include "clogindlg.h"
#include "configfunction.h"
#include "configurationwalk.h"
#include "ctourconfigwidget.h"
#include "ctourprojectconfig.h"
#include "cusermanagermodifypassword.h"
#include "modelfixture.h"
#include "morrow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace {

QString describe(const QWidget* widget)
{
    return widget ? QStringLiteral("%1 \"%2\"")
                        .arg(QString::fromLatin1(widget->metaObject()->className()),
                             widget->objectName())
                  : QStringLiteral("nothing");
}

// The text a field shows, and whether the operator can type into it now.
QString textOf(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field))
        return spin->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText();
    if (const auto* text = qobject_cast<const QTextEdit*>(field))
        return text->toPlainText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return plain->toPlainText();
    return {};
}

bool typedInto(const QWidget* widget, const QWidget* window)
{
    if (!widget->isEnabled() || !widget->isVisibleTo(window) ||
        !(widget->focusPolicy() & Qt::TabFocus))
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(line->parentWidget()) &&
               !qobject_cast<QComboBox*>(line->parentWidget());
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return false;
}

// The text fields of a window in the order Tab walks them.
QList<QWidget*> fieldsInTabOrder(QWidget* window)
{
    QList<QWidget*> fields;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (w->window() == window && typedInto(w, window))
            fields << w;
    return fields;
}

// The window of a dialog that holds its fields: its own, or the frame window of a frameless one.
QWidget* fieldWindow(QDialog* dialog)
{
    if (!fieldsInTabOrder(dialog).isEmpty())
        return dialog;
    for (QWidget* child : dialog->findChildren<QWidget*>())
        if (child->isWindow() && !fieldsInTabOrder(child).isEmpty())
            return child;
    return nullptr;
}

// The field an operator fills first.
QWidget* fieldToFill(const QList<QWidget*>& fields)
{
    for (QWidget* field : fields)
        if (textOf(field).isEmpty())
            return field;
    return fields.value(0);
}

class DialogFocus : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        if (HasFatalFailure())
            return;
        logIn();
        CDialogFocus::install();
    }

    void TearDown() override
    {
        m_owned.clear();
        CFuncWidgetManager::destroyInstance();
        ModelFixture::TearDown();
    }

    // Opens the dialog as its page would and checks where the first keys go; a dialog without
    // a field to type into is left alone. True when the dialog was opened.
    bool open(QDialog* dialog, const QString& where)
    {
        QWidget* window = fieldWindow(dialog);
        if (!window)
            return false;
        SCOPED_TRACE(qPrintable(where + QStringLiteral(", ") + describe(dialog)));
        dialog->show();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return QApplication::focusWidget() && QApplication::focusWidget()->window() == window;
        })) << "the keys go to "
            << qPrintable(describe(QApplication::focusWidget()));
        const QList<QWidget*> fields = fieldsInTabOrder(window);
        QWidget* expected = fieldToFill(fields);
        QWidget* focus = QApplication::focusWidget();
        std::cout << qPrintable(where) << " | " << qPrintable(describe(dialog)) << " | "
                  << qPrintable(describe(expected)) << '\n';
        EXPECT_EQ(focus, expected) << "focus on " << qPrintable(describe(focus)) << ", not on "
                                   << qPrintable(describe(expected));
        if (focus == expected) {
            // A key as the keyboard sends it: to the window the operator faces.
            QTest::keyClicks(nullptr, QStringLiteral("7"));
            EXPECT_TRUE(textOf(expected).contains(QLatin1Char('7')))
                << qPrintable(describe(expected)) << " shows " << qPrintable(textOf(expected));
        }
        dialog->hide();
        ++m_opened;
        return true;
    }

    void openEachHeldBy(QWidget* root, const QString& where)
    {
        ASSERT_NE(root, nullptr) << qPrintable(where);
        for (QDialog* dialog : root->findChildren<QDialog*>())
            open(dialog, where);
    }

    QDialog* own(QDialog* dialog)
    {
        m_owned.emplace_back(dialog);
        return dialog;
    }

    int m_opened = 0;
    std::vector<std::unique_ptr<QWidget>> m_owned;
};

TEST_F(DialogFocus, EveryDialogOfThePageTable)
{
    CFuncWidgetManager* pages = CFuncWidgetManager::instance();
    for (int id = 0; id < 64; ++id)
        if (pages->hasPage(id))
            openEachHeldBy(pages->getFuncWidget(id), QStringLiteral("page %1").arg(id));
    EXPECT_GT(m_opened, 0);
}

TEST_F(DialogFocus, EveryDialogOfTheConfigurationPagesAndToolTabs)
{
    ConfigurationWalk walked;
    ASSERT_TRUE(walkConfiguration(
        [this](QWidget* page, const QString& where) { openEachHeldBy(page, where); }, m_owned,
        &walked));
    EXPECT_GT(walked.functions, 0);
    EXPECT_GT(m_opened, 0);
}

TEST_F(DialogFocus, EveryDialogAPageMakesOnDemand)
{
    const std::vector<std::pair<const char*, std::function<QDialog*()>>> dialogs = {
        {"login", [] { return new CLoginDlg; }},
        {"add group", [] { return new CAddGroupDlg; }},
        {"add view", [] { return new CAddViewProjectDlg; }},
        {"tour project", [] { return new CTourProjectConfig; }},
        {"map sources", [] { return new CEditMapSources; }},
        {"capture", [] { return new CCaptureDialog; }},
        {"about", [] { return new CAboutDialog; }},
    };
    int withFields = 0;
    for (const auto& [name, make] : dialogs)
        withFields += open(own(make()), QStringLiteral("dialog %1").arg(QLatin1String(name)));
    EXPECT_GE(withFields, 4);
}

// The dialogs the operator named: the tour editor's name, with its default selected so that
// typing replaces it, and Modify Password's old password, each at every opening.
TEST_F(DialogFocus, TheTourEditorAndModifyPasswordStartWhereTheOperatorTypes)
{
    auto* tour = static_cast<CTourProjectConfig*>(own(new CTourProjectConfig));
    auto* password = static_cast<CUserManagerModifyPassword*>(own(new CUserManagerModifyPassword));
    auto* oldPassword = password->findChild<QLineEdit*>(QStringLiteral("lineEditOldPassword"));
    ASSERT_NE(oldPassword, nullptr);
    const struct
    {
        const char* name;
        QDialog* dialog;
        QLineEdit* field;
        // Where the operator went on typing before the dialog closed.
        QWidget* left;
    } cases[] = {
        {"tour editor", tour, tour->nameEdit(), tour->stayEdit()},
        {"modify password", password, oldPassword,
         password->findChild<QLineEdit*>(QStringLiteral("lineEditNewPassword"))},
    };
    for (int opening = 0; opening < 2; ++opening) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", opening " << opening);
            if (c.dialog == tour)
                tour->openProject(-1);
            else
                oldPassword->clear();
            c.dialog->show();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == c.field; }))
                << "the keys go to " << qPrintable(describe(QApplication::focusWidget()));
            QTest::keyClicks(nullptr, QStringLiteral("North"));
            EXPECT_EQ(c.field->text(), QStringLiteral("North"));
            ASSERT_NE(c.left, nullptr);
            c.left->setFocus();
            c.dialog->hide();
        }
    }
}

// The tour editor leaves with its page and comes back with it: it was not opened again, and the
// keys still go where the operator was typing.
TEST_F(DialogFocus, TheTourEditorComesBackWithItsPageTypingWhereItWas)
{
    QStackedWidget tabs;
    auto* page = new CTourConfigWidget;
    QWidget other;
    tabs.addWidget(page);
    tabs.addWidget(&other);
    tabs.show();
    page->addButton()->click();
    CTourProjectConfig* editor = page->editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == editor->nameEdit(); }));
    QTest::mouseClick(editor->stayEdit(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), editor->stayEdit());

    tabs.setCurrentWidget(&other);
    ASSERT_FALSE(editor->isVisible());
    tabs.setCurrentWidget(page);
    ASSERT_TRUE(editor->isVisible());
    // The field that takes the keys as soon as the editor is the active window again.
    EXPECT_EQ(editor->focusWidget(), editor->stayEdit());
}

} // namespace
