// The "Tool Manager" function over an emulated recorder: restoring defaults, the restart
// question, reads and saves that go wrong, and pages dropped while their reads are out.
#include "cconfigpagebase.h"
#include "configfixture.h"
#include "cresumedefaultconfig.h"
#include "ctoolmanagerconfig.h"

#include <QCheckBox>
#include <QTabWidget>

class ToolManager : public ConfigFixture
{
protected:
    // A recorder offering common settings and encoding but no camera parameters, bound whole.
    void SetUp() override
    {
        ConfigFixture::SetUp();
        m_id = startDevice(recorder());
        std::vector<uint8_t> offered(sizeof(RESUME_DEFAULT_INFO), 0);
        offered[0] = 1;
        offered[2] = 1;
        ASSERT_TRUE(m_sim->configStore().setRecord(0, MORROW_CMD_DEFAULT_INFO, -1, offered));
        openWindow();
        bind(m_id, -1);
        m_tools = qobject_cast<CToolManagerConfig*>(m_window->functionPage(ToolManagerFunction));
        ASSERT_NE(m_tools, nullptr);
    }

    // Opens "Tool Manager" from the panel; its restore page once its record came.
    CResumeDefaultConfig* openTools(bool waitForRecord = true)
    {
        // The panel is disabled while it waits for its own record; the id is what it sends.
        if (waitForRecord)
            functionButton("Tool Manager")->click();
        else
            emit m_window->panel()->functionSelected(ToolManagerFunction);
        EXPECT_EQ(m_window->currentPage(), m_tools);
        auto* page = qobject_cast<CResumeDefaultConfig*>(m_tools->tabs()->widget(0));
        EXPECT_NE(page, nullptr);
        if (page && waitForRecord) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return page->isEnabled(); }, 10000));
        }
        return page;
    }

    QCheckBox* box(CResumeDefaultConfig* page, const char* name)
    {
        return page->findChild<QCheckBox*>(QLatin1String(name));
    }

    int m_id = 0;
    CToolManagerConfig* m_tools = nullptr;
};

TEST_F(ToolManager, AllDefaultAndOkRestoresEveryItemAndReturnsAtOnce)
{
    const std::vector<uint8_t> defaults = m_sim->configStore().record(0, MORROW_CMD_GENERAL, -1);
    std::vector<uint8_t> changed = defaults;
    changed[0] ^= 1;
    ASSERT_TRUE(m_sim->configStore().setRecord(0, MORROW_CMD_GENERAL, -1, changed));
    CResumeDefaultConfig* page = openTools();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(m_tools->tabs()->count(), 2);
    EXPECT_EQ(m_tools->tabs()->tabText(0), "Resume Default");
    EXPECT_EQ(m_tools->tabs()->tabText(1), "User Manager");
    EXPECT_FALSE(box(page, "checkBoxCommConfig")->isHidden());
    EXPECT_TRUE(box(page, "checkBoxCameraPara")->isHidden());
    EXPECT_FALSE(box(page, "checkBoxEncodeConfig")->isHidden());

    box(page, "checkBoxAllDefault")->setChecked(true);
    for (QCheckBox* item : page->findChildren<QCheckBox*>())
        EXPECT_TRUE(item->isChecked()) << item->objectName().toStdString();
    childButton(m_tools, "OK")->click();
    EXPECT_EQ(m_window->currentPage(), m_window->panel());

    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !m_sim->configStore().lastWrite(0, MORROW_CMD_RESUME_DEFAULT, -1).empty();
    }));
    const std::vector<uint8_t> written =
        m_sim->configStore().lastWrite(0, MORROW_CMD_RESUME_DEFAULT, -1);
    EXPECT_EQ(written, std::vector<uint8_t>({1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(waitForTip(" Save Config Success"));
    EXPECT_EQ(m_sim->configStore().record(0, MORROW_CMD_GENERAL, -1), defaults);
}

// The tab is smaller than the page's form when the window is at its least size.
TEST_F(ToolManager, PageButtonsShowInASmallTab)
{
    CResumeDefaultConfig* page = openTools();
    ASSERT_NE(page, nullptr);
    m_window->resize(1080, 560);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->height() < 500; }, 10000));
    for (const QString& text : {QStringLiteral("OK"), QStringLiteral("Cancel")}) {
        QToolButton* button = childButton(page, text);
        ASSERT_NE(button, nullptr) << text.toStdString();
        EXPECT_TRUE(page->rect().contains(button->geometry())) << text.toStdString();
    }
}

// The restore write reports the device's own word, so a change that needs a restart is shown
// on a page whose write is mapped: the system settings.
TEST_F(ToolManager, RestartQuestionRebootsOnlyOnYes)
{
    CConfigPageBase page;
    char* record = nullptr;
    page.bindConfigBuffer(OVK_CFG_GENERAL, &record, int(sizeof(GENERAL_CONFIG_INFO)));
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.isEnabled(); }, 10000));
    // Reads of the command would fail as well: the device turns to it after the read.
    m_sim->configStore().answerCommand(MORROW_CMD_GENERAL, -11400);
    struct Answer
    {
        const char* what;
        std::function<void(CMessageBox*)> act;
        int reboots;
    };
    const Answer answers[] = {
        {"No", [](CMessageBox* b) { QuestionAnswerer::press(b, "No"); }, 0},
        {"Escape", [](CMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, 0},
        {"Yes", [](CMessageBox* b) { QuestionAnswerer::press(b, "Yes"); }, 1},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.what);
        QuestionAnswerer answerer(a.act);
        page.onSaveConfig();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.text.isEmpty(); }, 10000))
            << m_tips.join('|').toStdString();
        EXPECT_EQ(answerer.text, "Save ConfigSuccess,Take effect affter reboot device,Whether to "
                                 "restart immediately?");
        EXPECT_EQ(rebootsServed(), a.reboots);
    }
    EXPECT_EQ(m_sim->state(0).reboots, 1);
    EXPECT_TRUE(m_tips.filter("Save Config").isEmpty());
}

// The page writes nothing into a buffer it may not send: a read may be filling it meanwhile.
TEST_F(ToolManager, FailedReadAllowsNoSave)
{
    m_sim->configStore().answerCommand(MORROW_CMD_DEFAULT_INFO, -10002);
    CResumeDefaultConfig* page = openTools();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(waitForTip(" Get Config Invalid Param"));
    box(page, "checkBoxAllDefault")->setChecked(true);
    const std::vector<char> before(page->configBuffer(),
                                   page->configBuffer() + sizeof(RESUME_DEFAULT_INFO));
    childButton(m_tools, "OK")->click();
    EXPECT_EQ(m_tips.filter("Save Config"),
              QStringList{"Save Config: the page holds no values from the device, so nothing "
                          "was saved"});
    EXPECT_EQ(
        std::vector<char>(page->configBuffer(), page->configBuffer() + sizeof(RESUME_DEFAULT_INFO)),
        before);
    EXPECT_EQ(m_sim->configStore().writeCount(0, MORROW_CMD_RESUME_DEFAULT), 0);
}

// Pages dropped while their reads are out keep their buffers until the answers came.
TEST_F(ToolManager, DroppedPagesWaitForTheirAnswers)
{
    m_sim->setAnswerDelay(100);
    int loads = 0;
    QObject receiver;
    QObject::connect(m_window, &CDeviceConfigWidget::updateConfig, &receiver,
                     [&](int code, long, int) { loads += code == OVK_CFG_RESUME_DEFAULT; });
    for (int i = 0; i < 10; ++i) {
        openTools(false);
        m_window->onReturnMainPanel();
    }
    EXPECT_GT(CConfigRequests::instance().keptCount(), 0);
    CResumeDefaultConfig* last = openTools(false);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return last->isEnabled(); }, 20000));
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return CConfigRequests::instance().keptCount() == 0;
    }));
    EXPECT_EQ(m_tools->tabs()->count(), 2);
    // The dropped pages' answers reach no page.
    EXPECT_EQ(loads, 1);
    m_sim->setAnswerDelay(0);
}
