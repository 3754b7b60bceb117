// The tour list page and the tour editor over the real library and item models, with an
// emulated four-channel recorder "hall" and a single camera "gate" in the group "yard".
#pragma once

#include "cmylistview.h"
#include "ctourconfigwidget.h"
#include "ctournodewidget.h"
#include "ctournodewnd.h"
#include "ctourprojectconfig.h"
#include "ctourviewwidget.h"
#include "cvideownd.h"
#include "cvtoolbtnpanel.h"
#include "qsubwidget.h"
#include "treefixture.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>
#include <cstring>
#include <map>
#include <tuple>

// A grid cell as (row, column).
using Cell = std::pair<int, int>;

// storeProject puts the result in a slot: binding(m_hall, 2, 1) under key 3 binds window index 3
// to channel 2, stream 1.
inline OVK_ProjectWindow binding(int device, int channel, int stream)
{
    OVK_ProjectWindow w;
    w.isValid = 1;
    w.DeviceID = device;
    w.Channel = channel;
    w.Stream = stream;
    return w;
}

// Tests store projects first or through the editor, and page() builds the page on its first call.
// cellOf and layoutNow read m_page directly, so page() or openEditor() must have run before them.
class TourFixture : public DeviceTreeFixture
{
protected:
    void SetUp() override
    {
        DeviceTreeFixture::SetUp();
        // A fatal failure in the base leaves only the base's SetUp, so it has to be looked for
        // here before devices are added.
        if (HasFatalFailure())
            return;
        m_yard = addGroup("yard");
        m_hall = addConnected(m_yard, Recorder, "hall");
        m_gate = addConnected(m_yard, Camera, "gate");
        // HasFailure also counts the non-fatal failures of the helpers above; the assertion makes
        // them fatal, so the test body does not run.
        ASSERT_FALSE(HasFailure());
    }

    void TearDown() override
    {
        // The page goes while the library and models it shows still exist.
        m_page.reset();
        DeviceTreeFixture::TearDown();
    }

    // Stores a project through the gateway; its new index.
    int storeProject(const char* name, int stay, int windows,
                     const std::map<int, OVK_ProjectWindow>& bound = {})
    {
        OVK_ProjectInfo p;
        std::strncpy(p.Name, name, sizeof p.Name - 1);
        p.StayTime = stay;
        p.WindowMode = windows;
        // Each key must be a valid index of p.Windows; slots not named keep their initial state.
        for (const auto& [slot, w] : bound)
            p.Windows[slot] = w;
        EXPECT_GT(m_gateway->appendTourProject(&p), 0);
        return p.TourIndex;
    }

    static OVK_ProjectInfo stored(int index)
    {
        OVK_ProjectInfo p;
        // An assertion that returns cannot stand in a function with a result, so a failed read is
        // reported and p still goes back.
        EXPECT_EQ(OVK_Client_GetTourProject(index, &p), 1) << index;
        return p;
    }

    CTourConfigWidget* page()
    {
        if (!m_page) {
            m_page = std::make_unique<CTourConfigWidget>();
            m_page->resize(1400, 800);
            m_page->show();
        }
        return m_page.get();
    }

    // The editor as the page opens it for a card, or for Add with -1.
    CTourProjectConfig* openEditor(int index)
    {
        // Any negative index means Add; otherwise the index is a place in cards() and must exist,
        // since value() gives null past the end.
        if (index < 0)
            page()->addButton()->click();
        else
            page()->cards().value(index)->picture()->click();
        CTourProjectConfig* editor = page()->editor();
        EXPECT_TRUE(editor && editor->isVisible());
        return editor;
    }

    Cell cellOf(QWidget* widget) const
    {
        QGridLayout* grid = m_page->cardGrid();
        int row = -1;
        int column = -1;
        int rows = 0;
        int columns = 0;
        const int at = grid->indexOf(widget);
        // indexOf gives -1 for a widget outside the grid, and the cell then stays (-1, -1). The
        // spans are read only because the call demands them.
        if (at >= 0)
            grid->getItemPosition(at, &row, &column, &rows, &columns);
        return {row, column};
    }

    // Card positions in index order, then the Add button's.
    std::vector<Cell> layoutNow() const
    {
        std::vector<Cell> cells;
        for (CTourNodeWidget* card : m_page->cards())
            cells.push_back(cellOf(card));
        cells.push_back(cellOf(m_page->addButton()));
        return cells;
    }

    static QString windowText(CTourProjectConfig* editor, int window)
    {
        CVideoWnd* grid = editor->grid();
        return grid->widgetOf(grid->windowAt(window))->surface()->text();
    }

    static QStringList windowTexts(CTourProjectConfig* editor, int count)
    {
        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts << windowText(editor, i);
        return texts;
    }

    // Opens a channel from the editor's tree with a double click.
    void openFromTree(CTourProjectConfig* editor, int device, int channel)
    {
        // A negative channel picks the device's own item. The parameters hide the lookup methods
        // of the same names, hence this->.
        QStandardItem* item = channel < 0 ? this->device(CM::DeviceTree, device)
                                          : this->channel(CM::DeviceTree, device, channel);
        doubleClick(editor->deviceTree(), onText(editor->deviceTree(), item));
    }

    void split(CTourProjectConfig* editor, int count)
    {
        // The button is known by its tooltip alone: count 4 looks for "4 Split".
        for (QToolButton* b : editor->splitPanel()->findChildren<QToolButton*>())
            if (b->toolTip() == QStringLiteral("%1 Split").arg(count)) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no split button for " << count;
    }

    std::unique_ptr<CTourConfigWidget> m_page;
    int m_yard = 0;
    int m_hall = 0;
    int m_gate = 0;
};
