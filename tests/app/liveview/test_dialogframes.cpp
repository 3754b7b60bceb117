// The program's dialogs that open over a page frame themselves, as no window manager may: in
// either skin each draws its own edge and its title in a band, and is dragged by that band.
#include "caddviewprojectdlg.h"
#include "cappsettings.h"
#include "ccapturedialog.h"
#include "ceditmapsources.h"
#include "ctitlebanddialog.h"
#include "ctourprojectconfig.h"
#include "cwizarddlg.h"
#include "dialogedge.h"
#include "gatewayfixture.h"
#include "skin.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using DialogFrames = GatewayFixture;

// Each dialog is first rendered without being shown, to judge its edge, title and layout, and then
// shown and dragged with synthetic mouse events, so that the drag does not depend on a window
// manager.
TEST_F(DialogFrames, EachDrawsItsEdgeAndTitleBandInEitherSkin)
{
    // Factories rather than ready dialogs, so that each one is built anew under each theme, after
    // the style sheet is in place.
    const struct
    {
        const char* name;
        std::function<QDialog*(QWidget*)> make;
    } dialogs[] = {
        {"Add View", [](QWidget* page) { return new CAddViewProjectDlg(page); }},
        {"capture", [](QWidget* page) { return new CCaptureDialog(page); }},
        {"tour", [](QWidget* page) { return new CTourProjectConfig(page); }},
        {"wizard", [](QWidget* page) { return new CWizardDlg(page); }},
        {"map sources", [](QWidget* page) { return new CEditMapSources(page); }},
    };
    for (const char* theme : {"default", "midnight"}) {
        CAppSettings::setTheme(QLatin1String(theme));
        loadSkin();
        qApp->setStyleSheet(skinStyleSheet());
        for (const auto& d : dialogs) {
            SCOPED_TRACE(std::string(theme) + " / " + d.name);
            QWidget page;
            // Declared after the page, so it is destroyed first; a parent destroyed earlier would
            // delete its child, and this pointer would then delete it again.
            const std::unique_ptr<QDialog> dialog(d.make(&page));
            // The skin gives the page under the dialog the dialog's own ground.
            const QColor ground = dialog->grab().toImage().pixelColor(4, dialog->height() / 2);
            EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
            EXPECT_GE(lowestEdgeContrast(dialog.get(), ground), kVisibleEdgeContrast)
                << "on " << qPrintable(ground.name());
            EXPECT_TRUE(titleDrawnInBand(dialog.get(), CTitleBandDialog::kBandBottom));
            EXPECT_TRUE(dialog->childrenRect().top() >= CTitleBandDialog::kBandBottom);

            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            const QPoint start = dialog->pos();
            const QPoint band(dialog->width() / 2, CTitleBandDialog::kBandBottom / 2);
            // No child may lie at the press point: it would receive the press in place of the
            // dialog, and the drag would not test the band.
            ASSERT_EQ(dialog->childAt(band), nullptr);
            QTest::mousePress(dialog.get(), Qt::LeftButton, {}, band);
            QTest::mouseMove(dialog.get(), band + QPoint(40, 25));
            QTest::mouseRelease(dialog.get(), Qt::LeftButton, {}, band + QPoint(40, 25));
            EXPECT_EQ(dialog->pos(), start + QPoint(40, 25));
        }
    }
    // The style sheet belongs to the application, so it would carry over into tests that run later
    // in the same process.
    qApp->setStyleSheet(QString());
}

} // namespace
