// The alarm input page over the library and an emulated device: for a device with local inputs
// only, with digital channels only, and with both, the page offers and loads the inputs the
// channel has, and a save changes the shown input's element and sends every other byte back as
// the device holds it. The library saves every alarm input record as the local inputs' command,
// which the emulated device takes only for a channel that has a local input.
#include "calarminputconfig.h"
#include "configfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Every element's bytes set, so that a byte the page must not write shows.
void pattern(std::vector<uint8_t>& bytes)
{
    for (size_t i = sizeof(AlarmInHeader); i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + 1);
}

QByteArray element(const std::vector<uint8_t>& record, int index)
{
    return QByteArray(reinterpret_cast<const char*>(record.data()) + sizeof(AlarmInHeader) +
                          size_t(index) * sizeof(AlarmInElement),
                      int(sizeof(AlarmInElement)));
}

} // namespace

TEST_F(ConfigFixture, AlarmInputSavesTheShownElementOnly)
{
    DevSimDevice local = recorder(4);
    DevSimDevice digital = recorder(4);
    digital.alarmInputs = 0;
    digital.digitalChannels = 4;
    DevSimDevice both = recorder(4);
    both.alarmInputs = 8;
    both.digitalChannels = 4;
    const struct
    {
        const char* what;
        DevSimDevice device;
        int channel;
        int32_t command;
        QStringList offered;
        bool saves;
    } cases[] = {
        {"local inputs only", local, 0, MORROW_CMD_ALARM_IN, {"Local Alarm"}, true},
        {"digital channels only", digital, 5, MORROW_CMD_ALARM_IN_DIGITAL, {"IPC Alarm"}, false},
        {"both", both, 5, MORROW_CMD_ALARM_IN, {"Local Alarm", "IPC Alarm"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = startDevice(c.device);
        std::vector<uint8_t> held = m_sim->configStore().record(0, c.command, c.channel);
        ASSERT_EQ(held.size(), sizeof(ALARM_IN_CONFIG_INFO));
        pattern(held);
        ASSERT_TRUE(m_sim->configStore().setRecord(0, c.command, c.channel, held));
        openWindow();
        bind(id, c.channel);
        m_window->onFunctionSelected(AlarmInputFunction);
        auto* page = qobject_cast<CAlarmInputConfig*>(m_window->functionPage(AlarmInputFunction));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->isEnabled(); }, 10000));
        auto* types = page->findChild<QComboBox*>(QStringLiteral("comboBoxAlarmType"));
        QStringList offered;
        for (int i = 0; i < types->count(); ++i)
            offered << types->itemText(i);
        ASSERT_EQ(offered, c.offered);

        const int ipc = c.channel - 4;
        const int elements[] = {c.offered.first() == QLatin1String("Local Alarm")
                                    ? int(MORROW_LOCAL_ALARM_IN_ELEMENT)
                                    : ipc,
                                ipc};
        for (int shown = 0; shown < c.offered.size(); ++shown) {
            types->setCurrentIndex(shown);
            ALARM_IN_CONFIG_INFO served;
            std::memcpy(&served, held.data(), sizeof served);
            EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("lineEditInterval"))->text(),
                      QString::number(served.elements[elements[shown]].handler.interval));
            if (!c.saves)
                continue;
            page->findChild<QLineEdit*>(QStringLiteral("lineEditInterval"))
                ->setText(QString::number(100 + shown));
            // The library saves every alarm input record as the local inputs' command.
            const int writes = m_sim->configStore().writeCount(0, MORROW_CMD_ALARM_IN);
            page->onApply();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return m_sim->configStore().writeCount(0, MORROW_CMD_ALARM_IN) == writes + 1;
                },
                10000));
            const std::vector<uint8_t> written =
                m_sim->configStore().lastWrite(0, MORROW_CMD_ALARM_IN, c.channel);
            ASSERT_EQ(written.size(), held.size());
            EXPECT_EQ(std::memcmp(written.data(), held.data(), sizeof(AlarmInHeader)), 0);
            for (int i = 0; i <= MORROW_LOCAL_ALARM_IN_ELEMENT; ++i) {
                if (i != elements[shown]) {
                    EXPECT_EQ(element(written, i), element(held, i)) << i;
                }
            }
            ALARM_IN_CONFIG_INFO sent;
            std::memcpy(&sent, written.data(), sizeof sent);
            EXPECT_EQ(sent.elements[elements[shown]].handler.interval, 100 + shown);
            held = written;
        }
        delete m_window;
        m_window = nullptr;
    }
}
