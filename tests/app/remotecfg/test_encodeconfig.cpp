// The "Encode Config" function: its container around the encode page, and the bit-rate lists
// that travel between that page, the window and the library.
#include "cencodeconfig.h"
#include "configfixture.h"

#include <QTabWidget>

namespace {

// Stands in for the encode page: counts saves and hears the lists it is handed.
class MediaStandIn : public CConfigPageBase
{
    Q_OBJECT

public:
    MediaStandIn()
    {
        char* record = nullptr;
        bindConfigBuffer(OVK_CFG_ENCODE, &record, int(sizeof(ENCODE_CONFIG_INFO)));
    }

    void onSaveConfig() override { ++saves; }

    int saves = 0;
    QStringList heard;

signals:
    void getCodeStearmValue(char* record, int channel, int stream, int* list);
    void getCodeStreamValueByFrameChanged(char* record, int channel, char* format, int stream,
                                          int* list);

public slots:
    void onUpdateEncodeBitRateValue(int stream, char* list, int value)
    {
        heard << QString("rate %1 %2 %3").arg(stream).arg(int(list[0])).arg(value);
    }
    void onUpdateQualifiedRate(int stream, char* list)
    {
        heard << QString("qualified %1 %2").arg(stream).arg(int(list[0]));
    }
};

} // namespace

TEST_F(ConfigFixture, EncodeContainerRelaysItsPageAndActsOnIt)
{
    auto* page = new MediaStandIn;
    CEncodeConfig container(nullptr, page);
    EXPECT_TRUE(container.isAncestorOf(page));
    ASSERT_EQ(container.tabs()->count(), 1);
    EXPECT_EQ(container.tabs()->tabText(0), "Media");

    char list[128] = {7};
    emit container.updateEncodeBitRateValue(1, list, 512);
    emit container.updateQualifiedRate(0, list);
    EXPECT_EQ(page->heard, QStringList({"rate 1 7 512", "qualified 0 7"}));
    QStringList asked;
    QObject::connect(&container, &CEncodeConfig::getCodeStearmValue,
                     [&](char* record, int channel, int stream, int*) {
                         asked << QString("rates %1 %2 %3")
                                      .arg(record == page->configBuffer())
                                      .arg(channel)
                                      .arg(stream);
                     });
    QObject::connect(
        &container, &CEncodeConfig::getCodeStreamValueByFrameChanged,
        [&](char*, int channel, char* shown, int stream, int*) {
            asked << QString("by frame %1 %2 %3").arg(channel).arg(stream).arg(int(shown[0]));
        });
    char format[8] = {5};
    emit page->getCodeStearmValue(page->configBuffer(), 3, 1, nullptr);
    emit page->getCodeStreamValueByFrameChanged(page->configBuffer(), 2, format, 0, nullptr);
    EXPECT_EQ(asked, QStringList({"rates 1 3 1", "by frame 2 0 5"}));

    // Every showing starts on the first tab.
    container.tabs()->addTab(new QWidget, "Other");
    for (int shown = 0; shown < 2; ++shown) {
        container.tabs()->setCurrentIndex(1);
        container.show();
        EXPECT_EQ(container.tabs()->currentIndex(), 0);
        container.hide();
    }

    QSignalSpy returned(&container, &CEncodeConfig::returnToMainPanel);
    const struct
    {
        const char* button;
        int saves;
        int returns;
    } presses[] = {{"Apply", 1, 0}, {"OK", 2, 1}, {"Cancel", 2, 2}};
    for (const auto& press : presses) {
        childButton(&container, press.button)->click();
        EXPECT_EQ(page->saves, press.saves) << press.button;
        EXPECT_EQ(returned.count(), press.returns) << press.button;
    }
}

TEST_F(ConfigFixture, EncodeConfigOpensForAChannelAndItsListsTravelThroughTheWindow)
{
    const int id = startDevice(recorder());
    openWindow();
    bind(id, 0);
    auto* encode = qobject_cast<CEncodeConfig*>(m_window->functionPage(EncodeFunction));
    ASSERT_NE(encode, nullptr);
    EXPECT_EQ(encode->parent(), m_window);
    functionButton("Encode Config")->click();
    EXPECT_EQ(m_window->currentPage(), encode);

    // A bit-rate query goes out for the bound device and its answer comes back to the
    // container.
    QStringList heard;
    QObject::connect(encode, &CEncodeConfig::updateEncodeBitRateValue,
                     [&](int stream, char*, int) { heard << QString("rates %1").arg(stream); });
    QObject::connect(encode, &CEncodeConfig::updateQualifiedRate, [&](int stream, char* list) {
        heard << QString("qualified %1 %2").arg(stream).arg(int(list[0]));
    });
    std::vector<char> record(sizeof(ENCODE_CONFIG_INFO), 0);
    emit encode->getCodeStearmValue(record.data(), 0, 1, nullptr);
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !heard.isEmpty();
    }));
    EXPECT_EQ(heard, QStringList{"rates 1"});
    m_window->onUpdateQualifiedRate(id, 0, 1, QByteArray(128, 9));
    EXPECT_EQ(heard, QStringList({"rates 1", "qualified 1 9"}));

    childButton(encode, "Cancel")->click();
    EXPECT_EQ(m_window->currentPage(), m_window->panel());
}

#include "test_encodeconfig.moc"
