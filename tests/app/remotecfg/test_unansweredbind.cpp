// An open page moved to a channel of a device that cannot answer its read (a Dahua recorder, an
// ONVIF camera): whatever the page showed of the device before is gone from it, nothing can be
// edited or sent, and moving back to the device shows its values again. The function panel of
// such a device is closed and its tool tip says why.
#include "configfixture.h"
#include "onvifdevicesim.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QToolTip>

namespace {

struct PageCase
{
    ConfigFunction function;
    // Labels that show values of the record rather than captions.
    std::vector<const char*> valueLabels;
};

std::ostream& operator<<(std::ostream& out, const PageCase& c)
{
    return out << "function " << int(c.function);
}

// "Tool Manager" is left out: it builds its pages anew each time it is shown.
const PageCase PAGES[] = {
    {NetworkFunction, {}},
    {EncodeFunction, {}},
    {PtzFunction, {}},
    {CameraFunction, {"labelDNCValue", "labelAEValue"}},
    {AbnormalityFunction, {}},
    {VideoDetectFunction, {}},
    {AlarmInputFunction, {}},
    {AlarmOutputFunction, {}},
    {DiskFunction, {}},
    {RecordScheduleFunction, {}},
    {SnapScheduleFunction, {}},
    {SystemFunction, {}},
    {VersionFunction,
     {"labelVersionInfo", "labelCloudID", "labelBuilTimeInfo", "labelRunStatusInfo",
      "labelRecordChansInfo", "labelAlarmInChannels", "labelAlarmOutChannels", "labelNatStatus"}},
    {OverlayFunction, {"label_5"}},
};

// The page's own window holds its editors; a list's or a date's popup is a window of its own.
template <class W> QList<W*> editorsOf(QWidget* page)
{
    QList<W*> found;
    for (W* widget : page->findChildren<W*>())
        if (widget->window() == page->window())
            found << widget;
    return found;
}

bool insideEditor(const QWidget* widget)
{
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up))
            return true;
    return false;
}

// An empty line edit with an input mask shows the mask's separators.
bool blankEdit(const QLineEdit* edit)
{
    QLineEdit empty;
    empty.setInputMask(edit->inputMask());
    return edit->text() == empty.text();
}

std::string lines(const QStringList& list)
{
    return list.join('\n').toStdString();
}

QString nameOf(const QObject* object, int index)
{
    return object->objectName().isEmpty() ? QString("#%1").arg(index) : object->objectName();
}

// What the page shows of its record: one line per editor that shows something, and one per
// value label.
QStringList shownValues(QWidget* page, const PageCase& c)
{
    QStringList shown;
    int i = 0;
    for (QLineEdit* edit : editorsOf<QLineEdit>(page))
        if (!insideEditor(edit) && !blankEdit(edit))
            shown << QString("edit %1 %2").arg(nameOf(edit, i++), edit->text());
    for (QComboBox* combo : editorsOf<QComboBox>(page))
        if (combo->currentIndex() >= 0)
            shown << QString("list %1 %2").arg(nameOf(combo, i++), combo->currentText());
    for (QAbstractButton* box : editorsOf<QAbstractButton>(page))
        if (box->isCheckable() && box->isChecked())
            shown << QString("box %1").arg(nameOf(box, i++));
    for (QAbstractSpinBox* spin : editorsOf<QAbstractSpinBox>(page))
        if (!spin->text().trimmed().isEmpty())
            shown << QString("spin %1 %2").arg(nameOf(spin, i++), spin->text());
    for (QAbstractItemView* view : editorsOf<QAbstractItemView>(page))
        if (!insideEditor(view) && view->model() && view->model()->rowCount() > 0)
            shown << QString("rows %1 %2").arg(nameOf(view, i++)).arg(view->model()->rowCount());
    for (const char* name : c.valueLabels) {
        auto* label = page->findChild<QLabel*>(QLatin1String(name));
        EXPECT_NE(label, nullptr) << name;
        if (label && !label->text().isEmpty())
            shown << QString("label %1 %2").arg(name, label->text());
    }
    return shown;
}

// Editors the operator could still change.
QStringList editable(QWidget* page)
{
    QStringList open;
    int i = 0;
    const auto check = [&](QWidget* widget, const char* kind) {
        if (widget->isEnabled() && !insideEditor(widget))
            open << QString("%1 %2").arg(kind, nameOf(widget, i++));
    };
    for (QLineEdit* edit : editorsOf<QLineEdit>(page))
        check(edit, "edit");
    for (QComboBox* combo : editorsOf<QComboBox>(page))
        check(combo, "list");
    for (QAbstractButton* box : editorsOf<QAbstractButton>(page))
        if (box->isCheckable())
            check(box, "box");
    for (QAbstractSpinBox* spin : editorsOf<QAbstractSpinBox>(page))
        check(spin, "spin");
    for (QAbstractSlider* slider : editorsOf<QAbstractSlider>(page))
        if (!qobject_cast<QScrollBar*>(slider))
            check(slider, "slider");
    return open;
}

// A native recorder, a Dahua recorder and an ONVIF camera, logged in.
class ThreeVendors : public ConfigFixture
{
protected:
    void TearDown() override
    {
        ConfigFixture::TearDown();
        m_camera.reset();
    }

    // A native recorder and a Dahua recorder from one emulator, and an ONVIF camera, logged in.
    void startDevices()
    {
        DevSimDevice native = recorder(4);
        native.users = {{"admin", "pw", false}};
        DevSimDevice dahua = recorder(4);
        dahua.serial = "SNDAHUA";
        dahua.vendor = DevSimDevice::kDahua;
        dahua.users = {{"admin", "pw", false}};
        DevSimConfig config;
        config.devices = {native, dahua};
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        m_camera = std::make_unique<devsim::OnvifDeviceSim>();
        ASSERT_TRUE(m_camera->start());

        QueuedSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
        // The library keeps its device list for the whole run, and names are unique in it.
        const QString run = QString::number(++s_added);
        m_native = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                        "admin", "pw", "native" + run, OVK_VENDOR_NATIVE);
        m_dahua = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(1), QString(),
                                       "admin", "pw", "dahua" + run, OVK_VENDOR_DAHUA);
        m_onvif = m_gateway->addDevice(0, false, "127.0.0.1", m_camera->httpPort(), QString(),
                                       "admin", "admin", "onvif" + run, OVK_VENDOR_ONVIF);
        ASSERT_GT(m_native, 0);
        ASSERT_GT(m_dahua, 0);
        ASSERT_GT(m_onvif, 0);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (long id : {m_native, m_dahua, m_onvif}) {
                    bool seen = false;
                    for (qsizetype i = 0; i < connected.size(); ++i)
                        seen = seen || connected.at(i).at(0).toLongLong() == id;
                    if (!seen)
                        return false;
                }
                return true;
            },
            20000));
    }

    std::unique_ptr<devsim::OnvifDeviceSim> m_camera;
    long m_native = 0;
    long m_dahua = 0;
    long m_onvif = 0;
};

class UnansweredBind : public ThreeVendors, public testing::WithParamInterface<PageCase>
{
protected:
    // The record page the function shows: the page itself, or its container's current tab.
    CConfigPageBase* shownPage()
    {
        QWidget* current = m_window->currentPage();
        if (auto* page = qobject_cast<CConfigPageBase*>(current))
            return page;
        auto* tabs = current->findChild<QTabWidget*>();
        return tabs ? qobject_cast<CConfigPageBase*>(tabs->currentWidget()) : nullptr;
    }

    // A tab container that offers the bound device no tab shows nothing at all.
    bool showsNoTab() const
    {
        auto* tabs = m_window->currentPage()->findChild<QTabWidget*>();
        return tabs && tabs->count() == 0;
    }

    // The page the function shows once its read of channel 0 of the device was answered; null
    // when the function shows no page for the device and may show none.
    CConfigPageBase* answeredPage(long device, bool mayShowNone = true)
    {
        CConfigPageBase* page = nullptr;
        EXPECT_TRUE(waitFor([&] {
            QCoreApplication::processEvents();
            page = shownPage();
            if (!page)
                return mayShowNone && showsNoTab();
            return page->isEnabled() &&
                   CConfigRequests::instance().readsInFlight(page->configBuffer()) == 0 &&
                   CConfigRequests::instance().lastReadResult(page->configBuffer(), device, 0) !=
                       -2;
        }));
        return page;
    }

    CConfigPageBase* moveTo(long device, bool mayShowNone = true)
    {
        emit m_window->deviceTree()->channelClicked(device, 0);
        return answeredPage(device, mayShowNone);
    }

    // What the library sent after a read's answer (the encode page's bit-rate lists) is in.
    void settle()
    {
        waitForLibraryToCatchUp();
        QCoreApplication::processEvents();
    }

    int readResult(CConfigPageBase* page, long device) const
    {
        return CConfigRequests::instance().lastReadResult(page->configBuffer(), device, 0);
    }

    // Apply, on the page or on its container.
    QToolButton* applyButton() const
    {
        for (QToolButton* button : m_window->currentPage()->findChildren<QToolButton*>())
            if (button->text() == "Apply" && button->isVisible())
                return button;
        return nullptr;
    }
};

TEST_P(UnansweredBind, LeavesNothingOfTheDeviceBeforeAndSendsNothing)
{
    const PageCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startDevices());
    openWindow();
    bind(m_native, 0);
    m_window->onFunctionSelected(c.function);
    CConfigPageBase* page = moveTo(m_native);
    ASSERT_NE(page, nullptr);
    ASSERT_GT(readResult(page, m_native), 0);
    settle();
    const QStringList before = shownValues(page, c);
    ASSERT_FALSE(before.isEmpty()) << "the page shows nothing of the native device";
    const QStringList openBefore = editable(page);

    QueuedSpy saved(m_gateway, &CGlobalLogic::deviceConfigSaved);
    for (long other : {m_dahua, m_onvif}) {
        SCOPED_TRACE(other == m_dahua ? "Dahua" : "ONVIF");
        m_tips.clear();
        page = moveTo(other);
        if (page) {
            const int result = readResult(page, other);
            ASSERT_LE(result, 0);
            EXPECT_TRUE(waitForTip(CConfigPageBase::resultTip(page->configCode(), false, result)))
                << lines(m_tips);
            settle();
            EXPECT_EQ(lines(shownValues(page, c)), "");
            EXPECT_EQ(lines(editable(page)), "");

            // Apply sends nothing and says why.
            if (QToolButton* apply = applyButton()) {
                apply->click();
                EXPECT_TRUE(waitForTip(CConfigPageBase::nothingSavedTip(page->configCode())))
                    << lines(m_tips);
            }
        } else {
            EXPECT_TRUE(showsNoTab());
        }

        // Back on the native device the page shows its values and is open for editing again,
        // a tab container's tabs included.
        page = moveTo(m_native, false);
        ASSERT_NE(page, nullptr);
        ASSERT_GT(readResult(page, m_native), 0);
        settle();
        EXPECT_EQ(lines(shownValues(page, c)), lines(before));
        EXPECT_EQ(lines(editable(page)), lines(openBefore));
    }
    waitForLibraryToCatchUp();
    for (qsizetype i = 0; i < saved.size(); ++i)
        ADD_FAILURE() << "sent code " << saved.at(i).at(2).toInt() << " to device "
                      << saved.at(i).at(0).toLongLong();
}

INSTANTIATE_TEST_SUITE_P(Pages, UnansweredBind, testing::ValuesIn(PAGES),
                         [](const testing::TestParamInfo<PageCase>& info) {
                             return std::to_string(int(info.param.function));
                         });

// The operator picks each device in the window's tree and points at the panel's Network button:
// a native device opens its functions; a Dahua recorder or an ONVIF camera keeps them closed, and
// the tool tip says whose and why.
class FunctionPanelByVendor : public ThreeVendors, public testing::WithParamInterface<int>
{};

TEST_P(FunctionPanelByVendor, ClosedPanelSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(startDevices());
    openWindow();
    const long device = GetParam() == OVK_VENDOR_NATIVE  ? m_native
                        : GetParam() == OVK_VENDOR_DAHUA ? m_dahua
                                                         : m_onvif;
    OVK_DeviceInfo info;
    ASSERT_EQ(m_gateway->getDeviceInfo(device, &info), 1);
    emit m_window->deviceTree()->channelClicked(device, 0);
    // The panel's own read is answered, served or refused.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return m_window->panel()->isEnabled();
    }));
    QToolButton* network = functionButton("Network");
    ASSERT_NE(network, nullptr);
    const bool served = GetParam() == OVK_VENDOR_NATIVE;
    EXPECT_EQ(network->isEnabled(), served);

    QToolTip::hideText();
    const QPoint at = network->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, network->mapToGlobal(at));
    QApplication::sendEvent(network, &hover);
    EXPECT_EQ(QToolTip::text(),
              served ? QString()
                     : QString("%1: Function is not supported").arg(QLatin1String(info.Name)));
    QToolTip::hideText();
}

INSTANTIATE_TEST_SUITE_P(Vendors, FunctionPanelByVendor,
                         testing::Values(OVK_VENDOR_NATIVE, OVK_VENDOR_DAHUA, OVK_VENDOR_ONVIF),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == OVK_VENDOR_NATIVE  ? std::string("Native")
                                    : info.param == OVK_VENDOR_DAHUA ? std::string("Dahua")
                                                                     : std::string("Onvif");
                         });

} // namespace
