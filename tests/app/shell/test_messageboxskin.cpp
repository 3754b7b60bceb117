// The question or warning of every kind of message box the program shows reads in every skin:
// the program's own box over a window or without one (the device user page's delete question),
// and the standard boxes that the record settings, the start-up and the log store open.
#include "cmessagebox.h"
#include "contrastratio.h"
#include "skinhome.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cctype>
#include <functional>
#include <string>

namespace {

// Normal text, as the accessibility guidelines ask of it.
constexpr double kTextContrast = 4.5;

// The contrast of a label's text with its ground as its window shows them: the ground is the
// colour most of the label's pixels show, the text the pixel that differs most from it.
double textContrast(QLabel* label)
{
    QWidget* window = label->window();
    const QImage picture = window->grab().toImage();
    const QRect rect = QRect(label->mapTo(window, QPoint(0, 0)), label->size()) & picture.rect();
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ground))
            ground = it.key();
    double most = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        most = std::max(most, contrastRatio(QColor::fromRgb(it.key()), QColor::fromRgb(ground)));
    return most;
}

// The question label of the box that is up, once its window shows.
QLabel* shownQuestion()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* label = widget->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label && label->isVisible() && label->window()->isVisible())
            return label;
    }
    return nullptr;
}

struct BoxCase
{
    const char* name;
    std::function<void(QWidget* window)> open;
};

const BoxCase BOXES[] = {
    {"delete question without a window",
     [](QWidget*) {
         CMessageBox::question(nullptr, "Delete User", "Are you sure to delete this User?", "Yes",
                               "No", QString(), 0, 1);
     }},
    {"question over a window",
     [](QWidget* window) {
         CMessageBox::question(window, "Prompt", "Do you want to delete the record plan?", "Yes",
                               "No");
     }},
    {"warning over a window",
     [](QWidget* window) { CMessageBox::warning(window, "Prompt", "No record found", "OK"); }},
    {"standard warning over a window",
     [](QWidget* window) {
         QMessageBox::warning(window, "warning", "the start time is larger than the end time");
     }},
    {"standard box without a window",
     [](QWidget*) { QMessageBox::critical(nullptr, "Cannot open database", "Unable to open"); }},
};

class MessageBoxSkin : public SkinHome,
                       public testing::WithParamInterface<std::tuple<const char*, BoxCase>>
{};

TEST_P(MessageBoxSkin, QuestionReadsOnItsGround)
{
    const auto& [theme, box] = GetParam();
    useTheme(QLatin1String(theme));
    QWidget window;
    window.resize(640, 480);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    double contrast = 0;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QLabel* label = shownQuestion();
        if (!label)
            return;
        poll.stop();
        contrast = textContrast(label);
        QTest::keyClick(label->window(), Qt::Key_Escape);
    });
    poll.start();
    box.open(&window);
    EXPECT_GE(contrast, kTextContrast) << box.name << " in " << theme;
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxSkin,
                         testing::Combine(testing::Values("default", "midnight"),
                                          testing::ValuesIn(BOXES)),
                         [](const testing::TestParamInfo<std::tuple<const char*, BoxCase>>& info) {
                             std::string name = std::string(std::get<0>(info.param)) + "_" +
                                                std::get<1>(info.param).name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
